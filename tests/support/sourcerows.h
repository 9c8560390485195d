#pragma once
// Rows of an import source as short strings: each value as its kind and text ("i:1", "d:2.5",
// "b:1", "t:2000-06-17 20:36:24", "s:Anna", "x:3 bytes"), a Null as its kind and "null"
// ("s:null"), so that a wrong kind, value or order shows in one line.
#include "core/data/sourcedatabase.h"

#include <QDateTime>
#include <QStringList>

inline QString SourceValueText(const QVariant& v)
{
    QString kind;
    switch (v.metaType().id()) {
    case QMetaType::LongLong: kind = "i"; break;
    case QMetaType::Double: kind = "d"; break;
    case QMetaType::Bool: kind = "b"; break;
    case QMetaType::QDateTime: kind = "t"; break;
    case QMetaType::QString: kind = "s"; break;
    case QMetaType::QByteArray: kind = "x"; break;
    default: return QStringLiteral("?:") + v.typeName();
    }
    if (v.isNull())
        return kind + ":null";
    switch (v.metaType().id()) {
    case QMetaType::Double: return kind + ':' + QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return kind + ':' + (v.toBool() ? "1" : "0");
    case QMetaType::QDateTime: return kind + ':' + v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    case QMetaType::QByteArray: return kind + ':' + QString::number(v.toByteArray().size()) + " bytes";
    default: return kind + ':' + v.toString();
    }
}

inline QString SourceRowText(const QVariantList& row)
{
    QStringList parts;
    for (const QVariant& v : row)
        parts << SourceValueText(v);
    return parts.join(" | ");
}

// Every row of a table, one line each; a failure adds "error: " and the errors' descriptions.
inline QStringList ReadSourceRows(SourceDatabase& db, const QString& table, const QStringList& columns)
{
    QStringList rows;
    const bool ok = db.readRows(table, columns, [&](const QVariantList& row) {
        rows << SourceRowText(row);
        return true;
    });
    if (!ok) {
        QStringList errors;
        for (const DbError& e : db.errors())
            errors << e.description;
        rows << "error: " + errors.join("; ");
    }
    return rows;
}
