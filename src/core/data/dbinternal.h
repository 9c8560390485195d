#pragma once
// Internals of the data layer shared by Connection and Recordset (not for other code).
#include "schemainfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

// One result column as the engine describes it; `type` is settled by the caller before rows
// are converted (FieldType::Empty: each value keeps the engine's own kind).
struct FetchedColumn {
    QString name;
    QString baseTable;  // table the column comes from, when the engine knows
    QString baseColumn; // its name there
    FieldType type = FieldType::Empty;
    int definedSize = 0;
};

// The rows of a result as the engine gave them; values are made on reading, so a large
// result costs little more than the engine's own walk over it.
class RowStore {
public:
    virtual ~RowStore() = default;
    virtual QVariant value(int row, int column) const = 0;
};

// Values already made (drivers without a compact form).
class VariantRowStore : public RowStore {
public:
    VariantRowStore(QVector<QVariant> cells, int columns) : cells_(std::move(cells)), columns_(columns) {}
    QVariant value(int row, int column) const override { return cells_[qsizetype(row) * columns_ + column]; }

private:
    QVector<QVariant> cells_;
    int columns_;
};

// Rows read from the engine as the reader moves (a forward-only, read-only walk), so a large
// result never sits in memory whole. Stands on the first row (or past the end) when made.
class RowStream {
public:
    virtual ~RowStream() = default;
    // Whether it stands on a row: false past the last row and after a failure.
    virtual bool atRow() const = 0;
    // Moves to the next row; false past the last one or on a failure (error() tells which).
    virtual bool next() = 0;
    // A value of the row it stands on.
    virtual QVariant value(int column) const = 0;
    // The failure that ended the rows; number 0 when none.
    virtual long errorNumber() const = 0;
    virtual QString errorText() const = 0;
    // The row it stands on and every row after it, read whole (the stream ends); nullptr on a
    // failure, with nothing of the rows kept.
    virtual std::shared_ptr<const RowStore> rest(int* rows) = 0;
};

// Rows of another store from a first one on.
class OffsetRowStore : public RowStore {
public:
    OffsetRowStore(std::shared_ptr<const RowStore> base, int first) : base_(std::move(base)), first_(first) {}
    QVariant value(int row, int column) const override { return base_->value(first_ + row, column); }

private:
    std::shared_ptr<const RowStore> base_;
    int first_;
};

// A whole result: columns and rows.
struct FetchedRows {
    QVector<FetchedColumn> columns;
    std::shared_ptr<const RowStore> store;
    int rowCount = 0;
    QVariant cell(int row, int column) const { return store->value(row, column); }
};

// Called once the columns are known and before any row is converted.
using ColumnResolver = std::function<void(QVector<FetchedColumn>&)>;

namespace dbi {

// The null value of a field kind (valid, isNull()).
QVariant nullOf(FieldType t);
// UTF-8 text as a value, made in place in the value returned: no count of references taken
// and dropped, no value moved (this runs for every text a result gives).
inline QVariant textValue(const char* p, qsizetype len)
{
    QVariant text{QString()}; // a null text is copied without counting: cheaper than making one by type
    *static_cast<QString*>(text.data()) = QString::fromUtf8(p, len);
    return text;
}
// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" (or with T); invalid QDateTime when not so.
QDateTime parseIsoDateTime(const char* s, int len);
// Forgets the date-times parsed so far (each result read starts afresh, in case the zone changed).
void resetDateCache();
// A driver's type name (SQLite declared type) as a field kind; Empty when it says nothing.
FieldType typeFromDeclared(const QByteArray& decl, int* size);
// Converts a value read as engine text or number into the kind of its field.
QVariant coerce(const QVariant& v, FieldType t);

// Identifier tokens of an SQL text, folded name -> first spelling (quoted identifiers unquoted).
QHash<QString, QString> identifierSpellings(const QString& sql);
// What an SQL text says about the spelling of its result columns.
struct SqlNames {
    QHash<QString, QString> spellings; // identifierSpellings of the text
    QHash<QString, QString> aliases;   // folded -> the spelling written after AS
    QStringList relations;             // tables and views read (after FROM, JOIN and the commas of a FROM list)
};
SqlNames sqlNames(const QString& sql);
// The single base table of a SELECT (FROM one table, no join, comma or subquery); empty otherwise.
QString baseTableOf(const QString& sql);
// Rewrites ? placeholders as $1, $2 … outside literals, quoted names and comments.
QByteArray numberedPlaceholders(const QString& sql, int* count);
// A bare table name given as a recordset source becomes "select * from <name>".
QString expandTableSource(const QString& source);

// What a PostgreSQL connection string opens: host ("localhost" when none is given), port,
// database, login and the seconds to wait for the server (15 when the string gives none).
// User and password, when given, override those of the string.
struct PgTarget {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    int timeoutSeconds = 15;
};
PgTarget pgTargetOf(const QString& connectionString, const QString& user = QString(),
                    const QString& password = QString());

} // namespace dbi
