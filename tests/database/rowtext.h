#pragma once
// Query results as short strings, one per row ("a|b|c"; Null "-"; numbers without trailing
// zeros), so a wrong column or order shows in one line.
#include "core/data/connection.h"
#include "core/data/recordset.h"

#include <QDateTime>
#include <QStringList>
#include <ostream>

// Readable failures: gtest prints texts, not their bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline QString CellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return "-";
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 12);
    case QMetaType::QDateTime:
        return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
    default:
        return v.toString();
    }
}

// Every row of a query; a failing query gives one row "ERROR: <errors>".
inline QStringList RowTexts(Connection& conn, const QString& sql, const QVariantList& binds = {})
{
    auto rs = conn.query(sql, binds);
    if (!rs) {
        QStringList errors;
        for (const DbError& e : conn.errors())
            errors << e.description;
        return {"ERROR: " + errors.join("; ")};
    }
    QStringList rows;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i)
            cells << CellText(rs->value(i));
        rows << cells.join('|');
    }
    return rows;
}

// The column names of a query, in order and in lower case (PostgreSQL folds unquoted names).
inline QStringList ColumnNames(Connection& conn, const QString& sql)
{
    auto rs = conn.query(sql);
    if (!rs)
        return {"ERROR"};
    QStringList names;
    for (int i = 0; i < rs->fieldCount(); ++i)
        names << rs->field(i).name.toLower();
    return names;
}
