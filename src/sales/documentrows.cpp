/*
 * Prepares document headers and lines for storing and writes the lines over those already stored.
 * Lines become value lists in the order of a column list, and that same order carries through to
 * the statements' binds, so names and values must stay parallel. Item type and location have
 * fallbacks here, the type being settled first because the location depends on it. Stored keys are
 * then matched to the new rows purely by position.
 */
#include "documentrows.h"

#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "lineoperations.h"

const QStringList& InvoiceLineColumns()
{
    static const QStringList c{"ProductCode", "Description", "Taxable",  "Quantity", "UnitPrice",       "Extention",
                               "ProductKey",  "InvNomer",    "Serial",   "OrdDetKey", "Warehouse",      "VendorK",
                               "ItemType",    "PrintItemsGroup", "Warranty", "Status"};
    return c;
}

// The members of blank are positions in cols, not field numbers of lines, because the test reads
// the finished row; for InvoiceLineColumns the code is 0, the description 1, the quantity 3 and
// the price 4. Only one row can be dropped: a blank line in the middle is kept, and of two blank
// ones at the end the first stays.
QVector<QVariantList> LineRowsToStore(const Recordset& lines, const QStringList& cols, const BlankLineColumns& blank)
{
    QVector<int> fields;
    for (const QString& c : cols)
        fields << lines.fieldIndex(c);
    QVector<QVariantList> rows;
    const int count = lines.recordCount();
    for (int pos = 0; pos < count; ++pos) {
        QVariantList v;
        for (int i = 0; i < cols.size(); ++i)
            v << (fields[i] >= 0 ? lines.valueAt(pos, fields[i]) : QVariant());
        rows << v;
    }
    if (!rows.isEmpty()) {
        const QVariantList& last = rows.last();
        if (IsBlankText(last[blank.code]) && IsBlankText(last[blank.description]) && IsBlankNumber(last[blank.quantity])
            && IsBlankNumber(last[blank.price]))
            rows.removeLast();
    }
    return rows;
}

bool IsBlankNumber(const QVariant& v) { return ToDouble(NzZero(v)) == 0; }

bool IsBlankText(const QVariant& v) { return NzText(v).toString().trimmed().isEmpty(); }

QVariant LocationOr1(const QVariant& v) { return IsBlankNumber(v) ? QVariant(1) : v; }

// With header location 3, a stocked line with own location 4 is stored at 4 if itemLocation is
// true and at 3 if it is false. A line of a type not stocked ignores the header, so a blank own
// location gives 1.
QVariant StoredLineLocation(long type, const QVariant& own, bool itemLocation, const QVariant& headerLocation)
{
    // A stocked line without a location of its own goes where the document does.
    const bool header = IsStockedItemType(type) && (!itemLocation || IsBlankNumber(own));
    return LocationOr1(header ? headerLocation : own);
}

// A line with neither type nor code returns 0 and leaves type as it was, possibly Null.
long StoredStockLineType(QVariant& type, const QVariant& code)
{
    const long t = ToLong(NzZero(type));
    if (t != 0 || IsBlankText(code))
        return t;
    type = 2;
    return 2;
}

QVariant ValueOfColumn(const QVariantList& values, const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return values.at(i);
    return {};
}

// Appends to names and values without clearing them. The key column is skipped before adjust is
// called. On an existing row an invalid value is still written, so the column is overwritten
// rather than left alone; on a new row a typed null counts as valid and is written too.
void HeaderRowValues(const Recordset& header, const QString& keyColumn, bool isNew,
                     const std::function<QVariant(const QString& name, const QVariant& value)>& adjust,
                     QStringList* names, QVariantList* values)
{
    for (int i = 0; i < header.fieldCount(); ++i) {
        const QString name = header.field(i).name;
        if (name.compare(keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        const QVariant v = adjust(name, header.value(i));
        if (isNew && !v.isValid())
            continue;
        *names << name;
        *values << v;
    }
}

void RestoreErrors(Connection& db, QList<DbError> errors)
{
    db.clearErrors();
    for (const DbError& e : errors)
        db.addError(e.number, e.description);
}

// An empty list means no stored rows, unlike nullopt. The order sql returns decides which stored
// row each line overwrites in RewriteRows.
std::optional<QVector<qlonglong>> StoredKeys(Connection& db, const QString& sql, const QVariant& bind)
{
    auto rs = db.query(sql, {bind});
    if (!rs)
        return std::nullopt;
    QVector<qlonglong> keys;
    for (; !rs->eof(); rs->moveNext())
        keys << rs->value(0).toLongLong();
    return keys;
}

// Keys 10, 11, 12 with two rows update 10 and 11 and delete 12; with four rows, three are updated
// and one inserted. The first failure returns at once and nothing done before it is undone here,
// so a caller that needs all or nothing must hold a transaction around the call.
bool RewriteRows(Connection& db, const QString& table, const QString& keyColumn, const QStringList& cols,
                 const QVector<qlonglong>& keys, const QVector<QVariantList>& rows,
                 const QStringList& insertOnlyColumns, const QVariantList& insertOnlyValues)
{
    QStringList sets;
    for (const QString& c : cols)
        sets << c + QStringLiteral(" = ?");
    const QStringList inserted = insertOnlyColumns + cols;
    const QString update = QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(", ")
                           + QStringLiteral(" where ") + keyColumn + QStringLiteral(" = ?");
    // Each column adds "?, " and the last two characters are cut: three columns give "?, ?, ?".
    const QString insert = QStringLiteral("insert into ") + table + QStringLiteral(" (") + inserted.join(", ")
                           + QStringLiteral(") values (")
                           + QStringLiteral("?, ").repeated(int(inserted.size())).chopped(2) + QStringLiteral(")");
    for (int i = 0; i < rows.size(); ++i) {
        if (i < keys.size()) {
            QVariantList binds = rows[i];
            // The key is bound last because its placeholder, in the where clause, follows those of
            // cols.
            binds << keys[i];
            if (!db.executePrepared(update, binds))
                return false;
        } else if (!db.executePrepared(insert, insertOnlyValues + rows[i])) {
            return false;
        }
    }
    const QString remove = QStringLiteral("delete from ") + table + QStringLiteral(" where ") + keyColumn
                           + QStringLiteral(" = ?");
    for (int i = int(rows.size()); i < keys.size(); ++i)
        if (!db.executePrepared(remove, {keys[i]}))
            return false;
    return true;
}
