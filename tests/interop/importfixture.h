#pragma once
// Databases of this program for the import tests: an older database to import from and the
// company database it goes into, each on either engine. SQLite ones are copies of the starter
// template "Dinvent.ddb"; PostgreSQL ones are made as the new-database command makes them.
// The helpers add items, locations and the document lines that give stock.
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/seed.h"
#include "support/testdb.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

// A company database on an engine, with its tables, views and standard rows.
inline std::unique_ptr<TestDatabase> MakeCompanyDatabase(Engine engine)
{
    InstallSchemaInfo();
    auto db = TestDatabase::create(engine);
    if (!db)
        return db;
    if (engine == Engine::SQLite) {
        const QString file = db->name();
        QFile::remove(file);
        if (!QFile::copy(":/templates/Dinvent.ddb", file)) {
            ADD_FAILURE() << "the starter template is not embedded";
            return nullptr;
        }
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        return db;
    }
    auto c = db->connect();
    if (!CreateDatabaseObjects(*c) || !SeedLookupTables(*c)) {
        ADD_FAILURE() << ErrorsText(*c).toStdString();
        return nullptr;
    }
    return db;
}

// A test on both engines over a company database that SetUp makes (PostgreSQL skipped when its
// server is not configured): database, and db a connection to it.
class CompanyDatabaseTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL && !PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured (STOCKLANE_PG_* unset)";
        database = MakeCompanyDatabase(GetParam());
        ASSERT_TRUE(database);
        db = database->connect();
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Connection> db;
};

// Runs a statement of a test's set-up, failing the test with the engine's errors.
inline void Exec(Connection& c, const QString& sql, const QVariantList& binds = {})
{
    ASSERT_TRUE(c.execute(sql, binds)) << sql.toStdString() << "\n" << ErrorsText(c).toStdString();
}

// Adds a row and gives its key.
inline long Insert(Connection& c, const QString& sql, const QVariantList& binds, const QString& key)
{
    const QVariant k = c.insertReturningKey(sql, binds, key);
    EXPECT_TRUE(k.isValid()) << sql.toStdString() << "\n" << ErrorsText(c).toStdString();
    return long(k.toLongLong());
}

inline long AddItem(Connection& c, const QString& name, const QVariant& cost, bool taxable = false)
{
    return Insert(c, "insert into Product (FullName, ProductCode, InvDescription, YourCost, TaxInv, ProdType) "
                     "values (?,?,?,?,?,2)",
                  {name, name, name + " desc", cost, taxable ? 1 : 0}, "ProductKey");
}

inline long AddLocation(Connection& c, const QString& name)
{
    return Insert(c, "insert into Warehouse (FullName) values (?)", {name}, "PKey");
}

// A receipt line (status: Null when invalid) and an invoice line of an item on a location.
inline void Receive(Connection& c, long item, long location, double quantity, const QVariant& status = 0)
{
    Exec(c, "insert into ReceiverDetail (ReceiverNomer, ProductKey, Warehouse, ToDayReceiv, Status) values "
            "('r', ?,?,?,?)",
         {qlonglong(item), qlonglong(location), quantity, status.isValid() ? status : QVariant(QMetaType(QMetaType::Int))});
}

inline void Issue(Connection& c, long item, long location, double quantity, const QVariant& status = 0)
{
    Exec(c, "insert into InvoiceDetail (InvNomer, InvKey, ProductKey, Warehouse, Quantity, Status) values "
            "('i', 1, ?,?,?,?)",
         {qlonglong(item), qlonglong(location), quantity, status.isValid() ? status : QVariant(QMetaType(QMetaType::Int))});
}

// The rows of a query as "a|b|c" lines (Null as "~", numbers as their shortest text).
inline QStringList Rows(Connection& c, const QString& sql, const QVariantList& binds = {})
{
    QStringList out;
    auto rs = c.query(sql, binds);
    EXPECT_TRUE(rs) << sql.toStdString() << "\n" << ErrorsText(c).toStdString();
    if (!rs)
        return out;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->value(i);
            if (v.isNull())
                fields << "~";
            else if (v.typeId() == QMetaType::Bool)
                fields << (v.toBool() ? "1" : "0");
            else if (v.typeId() == QMetaType::Double)
                fields << QString::number(v.toDouble());
            else
                fields << v.toString();
        }
        out << fields.join('|');
    }
    return out;
}

inline int Count(Connection& c, const QString& table, const QString& where = "1=1", const QVariantList& binds = {})
{
    return c.scalar("select count(*) from " + table + " where " + where, binds).toInt();
}

// A pair of engines: where the import reads from and where it writes to.
struct EnginePair {
    Engine source;
    Engine target;
};

inline std::string PairName(const ::testing::TestParamInfo<EnginePair>& i)
{
    return EngineName(i.param.source) + "To" + EngineName(i.param.target);
}

#define STOCKLANE_ENGINE_PAIRS(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                              \
                             ::testing::Values(EnginePair{Engine::SQLite, Engine::SQLite},                \
                                               EnginePair{Engine::SQLite, Engine::PostgreSQL},            \
                                               EnginePair{Engine::PostgreSQL, Engine::SQLite},            \
                                               EnginePair{Engine::PostgreSQL, Engine::PostgreSQL}),       \
                             PairName)

// An older database and the company database, on the engines of the pair.
class ImportPairTest : public ::testing::TestWithParam<EnginePair> {
protected:
    void SetUp() override
    {
        if ((GetParam().source == Engine::PostgreSQL || GetParam().target == Engine::PostgreSQL) && !PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured (STOCKLANE_PG_* unset)";
        sourceDb = MakeCompanyDatabase(GetParam().source);
        targetDb = MakeCompanyDatabase(GetParam().target);
        ASSERT_TRUE(sourceDb && targetDb);
        source = sourceDb->connect();
        target = targetDb->connect();
        ASSERT_TRUE(source->isOpen() && target->isOpen());
    }
    void TearDown() override
    {
        source.reset();
        target.reset();
        sourceDb.reset();
        targetDb.reset();
    }

    std::unique_ptr<TestDatabase> sourceDb, targetDb;
    std::unique_ptr<Connection> source, target;
};
