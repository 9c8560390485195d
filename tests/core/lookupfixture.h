#pragma once
// A company database with every table on one engine, the administrator logged in and the
// recording presenter cleared, for the lookup, combo, numbering and line tests.
#include "core/appstate.h"
#include "core/lookups.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "support/recordingpresenter.h"
#include "support/testdb.h"

#include <QStringList>
#include <memory>
#include <ostream>
#include <tuple>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{\"" << l.join("\", \"").toStdString() << "\"}";
}

class LookupDbTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        InstallSchemaInfo();
        ASSERT_TRUE(CreateTables(*conn)) << errorText().toStdString();
        TestPresenter().clear();
        AdminMode = true;
    }

    void TearDown() override
    {
        AdminMode = true;
        EngineTest::TearDown();
    }

    QString errorText() const
    {
        QStringList lines;
        for (const DbError& e : conn->errors())
            lines << QString::number(e.number) + " " + e.description;
        return lines.join('\n');
    }

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(conn->execute(sql, binds)) << sql.toStdString() << "\n" << errorText().toStdString();
    }

    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return conn->scalar(sql, binds); }

    int count(const QString& table, const QString& where = "1=1", const QVariantList& binds = {})
    {
        return conn->scalar("select count(*) from " + table + " where " + where, binds).toInt();
    }

    // The rows of a query as "a|b|c" lines, for whole-row comparisons.
    QStringList rows(const QString& sql, const QVariantList& binds = {}) { return QueryRows(*conn, sql, binds); }
};

// The save-time additions of missing items: lines of invoice 1, and the question answered
// from a queue (its questions kept).
class MissingItemsTest : public LookupDbTest {
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        if (IsSkipped())
            return;
        SetMissingItemQuestion([this](const QString& q) {
            questions << q;
            return answers.isEmpty() ? MissingItemAnswer{} : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        SetMissingItemQuestion({});
        LookupDbTest::TearDown();
    }

    // Lines of invoice 1: (ProductKey, ProductCode, Description, UnitPrice).
    std::unique_ptr<Recordset> lines(const QList<std::tuple<int, QString, QString, double>>& data)
    {
        for (const auto& [key, code, description, price] : data)
            exec("insert into InvoiceDetail (InvNomer, ProductKey, ProductCode, Description, UnitPrice) "
                 "values ('1', ?, ?, ?, ?)",
                 {key, code, description, price});
        auto rs = std::make_unique<Recordset>();
        EXPECT_TRUE(rs->open("select * from InvoiceDetail order by InvDetKey", *conn, CursorType::Static,
                             LockType::BatchOptimistic))
            << errorText().toStdString();
        return rs;
    }

    static QStringList lineKeys(Recordset& rs)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value("ProductCode").toString() + "=" + QString::number(rs.value("ProductKey").toLongLong());
        return out;
    }

    // The lines' ItemType, "~" for none, joined by "|".
    static QString lineTypes(Recordset& rs)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << (rs.value("ItemType").isNull() ? QStringLiteral("~") : rs.value("ItemType").toString());
        return out.join('|');
    }

    long itemKey(const QString& name) { return scalar("select ProductKey from Product where FullName=?", {name}).toLongLong(); }

    QStringList questions;
    QList<MissingItemAnswer> answers;
};
