#pragma once
// Pieces the document saves share when they write a header and its lines: blank tests of
// stored values, the location a line or header falls back to, a value of a header row by
// column name, the keys of stored rows, and the rewrite of stored rows in place.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <optional>

#include <functional>

class Connection;
class Recordset;
struct DbError;

// The stored columns of an InvoiceDetail line as the saves bind them, in this order.
const QStringList& InvoiceLineColumns();

// Where the blank test of a line looks: a line with no item code, no description, no quantity
// and no price is blank.
struct BlankLineColumns {
    int code;
    int description;
    int quantity;
    int price;
};
// The values of cols (Null where lines lack a column) of every row of lines in grid order, less a
// trailing blank line (a new document's first, say), which is not stored.
QVector<QVariantList> LineRowsToStore(const Recordset& lines, const QStringList& cols, const BlankLineColumns& blank);

// Null, blank or 0 as a number.
bool IsBlankNumber(const QVariant& v);
// Null or blank after trimming as a text.
bool IsBlankText(const QVariant& v);
// A location key, 1 (the own location) when it is blank or 0.
QVariant LocationOr1(const QVariant& v);
// The location a line of item type type is stored at: for a type kept in stock the header's
// where the lines keep no location of their own (itemLocation false) or the line has none; else
// the line's own; 1 (the own location) where that is blank.
QVariant StoredLineLocation(long type, const QVariant& own, bool itemLocation, const QVariant& headerLocation);
// The item type a stock document's line is stored with: its own, else 2 (an inventory part) for a
// line with an item code, set in type. Settled before the location, which goes by it.
long StoredStockLineType(QVariant& type, const QVariant& code);
// The value of column name (letter case aside) among names; invalid when it is not there.
QVariant ValueOfColumn(const QVariantList& values, const QStringList& names, const QString& name);

// The columns and values of the current row of header to write, all but keyColumn, each value
// as adjust gives it (from its column name, letter case aside, and stored value); on a new row
// a column left without a valid value is left out, so the table's default applies.
void HeaderRowValues(const Recordset& header, const QString& keyColumn, bool isNew,
                     const std::function<QVariant(const QString& name, const QVariant& value)>& adjust,
                     QStringList* names, QVariantList* values);
// Puts errors (kept over a rollback) back as the connection's only errors; a copy, as they may
// be the connection's own list, which this clears first.
void RestoreErrors(Connection& db, QList<DbError> errors);

// The first column of every row sql gives for bind, as keys; nullopt on a database error.
std::optional<QVector<qlonglong>> StoredKeys(Connection& db, const QString& sql, const QVariant& bind);
// Rewrites the stored rows keys of table with rows, in order (cols bound in order): the first
// rows over the stored keys (keyColumn), the rest inserted, stored rows left over deleted. An
// inserted row also takes insertOnlyValues in insertOnlyColumns. False on a database error.
bool RewriteRows(Connection& db, const QString& table, const QString& keyColumn, const QStringList& cols,
                 const QVector<qlonglong>& keys, const QVector<QVariantList>& rows,
                 const QStringList& insertOnlyColumns = {}, const QVariantList& insertOnlyValues = {});
