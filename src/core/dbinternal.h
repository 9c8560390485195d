#pragma once
// Internals of the data layer shared by Connection and Recordset (not for other code).
#include "schemainfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// One result column as the engine describes it; `type` is settled by the caller before rows
// are converted (FieldType::Empty: each value keeps the engine's own kind).
struct FetchedColumn {
    QString name;
    QString baseTable;  // table the column comes from, when the engine knows
    QString baseColumn; // its name there
    FieldType type = FieldType::Empty;
    int definedSize = 0;
};

// A whole result: columns and the values row by row (rowCount * columns.size() cells).
struct FetchedRows {
    QVector<FetchedColumn> columns;
    QVector<QVariant> cells;
    int rowCount = 0;
};

// Called once the columns are known and before any row is converted.
using ColumnResolver = std::function<void(QVector<FetchedColumn>&)>;

namespace dbi {

// The null value of a field kind (valid, isNull()).
QVariant nullOf(FieldType t);
// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" (or with T); invalid QDateTime when not so.
QDateTime parseIsoDateTime(const char* s, int len);
// A driver's type name (SQLite declared type) as a field kind; Empty when it says nothing.
FieldType typeFromDeclared(const QByteArray& decl, int* size);
// Converts a value read as engine text or number into the kind of its field.
QVariant coerce(const QVariant& v, FieldType t);

// Identifier tokens of an SQL text, folded name -> first spelling (quoted identifiers unquoted).
QHash<QString, QString> identifierSpellings(const QString& sql);
// The single base table of a SELECT (FROM one table, no join, comma or subquery); empty otherwise.
QString baseTableOf(const QString& sql);
// Rewrites ? placeholders as $1, $2 … outside literals, quoted names and comments.
QByteArray numberedPlaceholders(const QString& sql, int* count);
// A bare table name given as a recordset source becomes "select * from <name>".
QString expandTableSource(const QString& source);

} // namespace dbi
