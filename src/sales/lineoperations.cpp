/*
 * Fills, expands, rescales, deletes and searches document lines, reaching each field through a
 * column map. The lookups turn a Product row into a LineItem, which then fills one line or, for a
 * group, a block of head, members and foot. Nothing stored links the rows of a block: they belong
 * together by position alone, and its ends are found by scanning the item types. Inserts and
 * deletes must therefore keep a block contiguous and in order. ExpandGroup does not write the
 * head's key or type, so FillLineFromItem has to run on that line first.
 */
#include "lineoperations.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/linerecordsetmodel.h"
#include "core/data/recordset.h"
#include "core/doclines.h"
#include "core/lookups.h"

#include <algorithm>

namespace {

// Missing values become 0 or empty text, but the print flag is passed on as read, so that
// ExpandGroup can tell Null from false.
LineItem itemOf(const Recordset& rs, const QString& priceColumn)
{
    LineItem item;
    item.key = ToLong(NzZero(rs.value(QStringLiteral("ProductKey"))));
    item.fullName = NzText(rs.value(QStringLiteral("FullName"))).toString();
    item.description = NzText(rs.value(QStringLiteral("InvDescription"))).toString();
    item.type = ToLong(NzZero(rs.value(QStringLiteral("ProdType"))));
    item.taxable = ToLong(NzZero(rs.value(QStringLiteral("TaxInv")))) != 0;
    item.price = ToDouble(NzZero(rs.value(priceColumn)));
    item.printItemsGroup = rs.value(QStringLiteral("PrintItemsGroup"));
    return item;
}

// Only the price columns of Product may name the price (the column goes into the text).
QString checkedPriceColumn(const QString& column)
{
    // The spelling returned is the list's, not the caller's: "listprice" gives "ListPrice", and an
    // unknown name falls back to SalesPrice.
    static const QStringList allowed{"SalesPrice", "ListPrice", "YourCost"};
    for (const QString& a : allowed)
        if (a.compare(column, Qt::CaseInsensitive) == 0)
            return a;
    return QStringLiteral("SalesPrice");
}

// A column of -1 is skipped here and read as an empty value by at(), so callers need not test
// whether the grid has it.
void set(LineRecordsetModel& lines, int row, int column, const QVariant& v)
{
    if (column >= 0)
        lines.setValue(row, column, v);
}

QVariant at(const LineRecordsetModel& lines, int row, int column)
{
    return column >= 0 ? lines.value(row, column) : QVariant();
}

// Without an item type column every line reads as type 0, so no head or foot is ever found.
long typeAt(const LineRecordsetModel& lines, const LineColumns& c, int row)
{
    return ToLong(NzZero(at(lines, row, c.itemType)));
}

// Asks the recordset because the model's own count lags while a BulkChange holds its signals, and
// the group operations call this inside one.
int lineCount(const LineRecordsetModel& lines)
{
    return lines.recordset() && lines.recordset()->isOpen() ? lines.recordset()->recordCount() : 0;
}

QString yn(bool taxable) { return taxable ? QStringLiteral("Y") : QStringLiteral("N"); }

} // namespace

LineColumns SalesLineColumns() { return LineColumns{}; }

std::optional<LineItem> FindTypedItem(const QString& text, const QString& priceColumn, Connection& db)
{
    const auto rs = OpenTypedItem(text, db);
    if (!rs || rs->eof())
        return std::nullopt;
    return itemOf(*rs, checkedPriceColumn(priceColumn));
}

std::optional<LineItem> ReadItemByKey(long key, bool* inactive, const QString& priceColumn, Connection& db)
{
    auto rs = QueryOrThrow(db, QStringLiteral("select * from Product where ProductKey = ?"), {qlonglong(key)});
    if (rs->eof())
        return std::nullopt;
    // Written only when the item exists; for an unknown key the caller's variable keeps its old
    // value.
    if (inactive)
        *inactive = ToLong(NzZero(rs->value(QStringLiteral("HoldSales")))) != 0;
    return itemOf(*rs, checkedPriceColumn(priceColumn));
}

QList<GroupComponent> ReadGroupComponents(long groupKey, const QString& priceColumn, Connection& db)
{
    // The left join keeps a component whose product is gone: it comes back with key 0 and price 0
    // rather than dropping out of the group.
    auto rs = QueryOrThrow(db,
                           QStringLiteral("select ProductSet.Quantity as SetQuantity, Product.* from ProductSet "
                                          "left join Product on ProductSet.Component = Product.ProductKey "
                                          "where ProductGroup = ? order by ProductSet.Pkey"),
                           {qlonglong(groupKey)});
    QList<GroupComponent> out;
    const QString price = checkedPriceColumn(priceColumn);
    for (; !rs->eof(); rs->moveNext())
        out << GroupComponent{itemOf(*rs, price), ToDouble(NzZero(rs->value(QStringLiteral("SetQuantity"))))};
    return out;
}

// Setting the type to 0 also takes away a head or foot mark, so the line no longer bounds a group
// block.
void ClearLineItem(LineRecordsetModel& lines, const LineColumns& c, int row)
{
    set(lines, row, c.productKey, -1);
    set(lines, row, c.taxable, QString());
    set(lines, row, c.price, 0);
    set(lines, row, c.quantity, 0);
    set(lines, row, c.amount, 0);
    set(lines, row, c.itemType, 0);
}

// Writing the type makes a group item's line a head at once, before its members exist.
void FillLineFromItem(LineRecordsetModel& lines, const LineColumns& c, int row, const LineItem& item)
{
    set(lines, row, c.productKey, qlonglong(item.key));
    set(lines, row, c.item, item.fullName);
    set(lines, row, c.description, item.description);
    set(lines, row, c.itemType, qlonglong(item.type));
    set(lines, row, c.taxable, yn(item.taxable));
    set(lines, row, c.price, item.price);
    set(lines, row, c.quantity, 1);
    set(lines, row, c.amount, item.price);
}

// With the head at row 3 and components of 2 at 10.00 and 1 at 5.00, the members go to rows 4 and
// 5 and the foot to row 6 with 25.00; 6 is returned. Without components the foot follows the head
// directly with 0.
int ExpandGroup(LineRecordsetModel& lines, const LineColumns& c, int row, const LineItem& group,
                const QList<GroupComponent>& components)
{
    LineRecordsetModel::BulkChange hold(lines);
    if (c.printItemsGroup >= 0)
        set(lines, row, c.printItemsGroup, group.printItemsGroup.isNull() ? QVariant(false) : group.printItemsGroup);
    set(lines, row, c.description, QString::fromLatin1(GroupHeadDescription));
    set(lines, row, c.price, 0);
    set(lines, row, c.quantity, 1);
    set(lines, row, c.amount, 0);
    // InsertBlankLines is given no row, so the head must be current before the call; the loop
    // below then fills from row + 1. The extra line is for the foot.
    lines.moveTo(row);
    InsertBlankLines(*lines.recordset(), int(components.size()) + 1, true);
    double sum = 0;
    int r = row;
    for (const GroupComponent& m : components) {
        ++r;
        const double amount = m.quantity * m.item.price;
        set(lines, r, c.productKey, qlonglong(m.item.key));
        set(lines, r, c.item, m.item.fullName);
        set(lines, r, c.description, m.item.description);
        set(lines, r, c.itemType, qlonglong(m.item.type));
        set(lines, r, c.taxable, yn(m.item.taxable));
        set(lines, r, c.quantity, m.quantity);
        set(lines, r, c.price, m.item.price);
        set(lines, r, c.amount, amount);
        sum += amount;
    }
    // The foot takes the group's real description, which the head gave up for the asterisks, and
    // the group's key and tax flag.
    ++r;
    set(lines, r, c.productKey, qlonglong(group.key));
    set(lines, r, c.description, group.description);
    set(lines, r, c.item, QString::fromLatin1(GroupFootItem));
    set(lines, r, c.itemType, qlonglong(GroupFootType));
    set(lines, r, c.taxable, yn(group.taxable));
    set(lines, r, c.price, sum);
    set(lines, r, c.quantity, 1);
    set(lines, r, c.amount, sum);
    return r;
}

bool IsGroupHead(const LineRecordsetModel& lines, const LineColumns& c, int row)
{
    return typeAt(lines, c, row) == GroupHeadType;
}

bool IsGroupFoot(const LineRecordsetModel& lines, const LineColumns& c, int row)
{
    return typeAt(lines, c, row) == GroupFootType;
}

// Any row that is not a foot is treated as a head. With a head at 2 and its foot at 5, both give
// {2, 5}, but member row 3 gives {3, 5}. The row is not range-checked here.
std::pair<int, int> GroupBlockRows(const LineRecordsetModel& lines, const LineColumns& c, int row)
{
    const int count = lineCount(lines);
    int first = row, last = row;
    if (IsGroupFoot(lines, c, row)) {
        while (first > 0) {
            --first;
            if (IsGroupHead(lines, c, first))
                break;
        }
    } else {
        while (last + 1 < count) {
            ++last;
            if (IsGroupFoot(lines, c, last))
                break;
        }
    }
    return {first, last};
}

int DeleteGroupBlock(LineRecordsetModel& lines, const LineColumns& c, int row, bool keepRow)
{
    LineRecordsetModel::BulkChange hold(lines);
    const int count = lineCount(lines);
    // A row out of range deletes nothing and returns the last line, or -1 when there are no lines.
    if (row < 0 || row >= count)
        return count > 0 ? count - 1 : -1;
    auto [first, last] = GroupBlockRows(lines, c, row);
    // For a block at 2 to 5, keeping the head deletes 3 to 5 and keeping the foot deletes 2 to 4.
    // Nothing is deleted if the range comes out empty.
    if (keepRow && IsGroupFoot(lines, c, row))
        last = row - 1;
    else if (keepRow)
        first = row + 1;
    // From the bottom up, because each removal shifts the lines below it and would spoil the
    // remaining row numbers.
    for (int r = last; r >= first; --r)
        lines.removeLine(r);
    const int left = lineCount(lines);
    if (left == 0)
        return -1;
    if (keepRow)
        return IsGroupFoot(lines, c, first) ? first : row; // a kept foot moved up to first
    // The line after the block has moved up to first. If the block was at the end, first lies past
    // the last line and is pulled back.
    return std::min(first, left - 1);
}

// The line already holds the new quantity, so the old one must come from the caller. From 2 to 3
// the ratio is 1.5: a member of 4 at 10.00 becomes 6 with amount 60.00.
void RescaleGroup(LineRecordsetModel& lines, const LineColumns& c, int row, double oldQuantity)
{
    LineRecordsetModel::BulkChange hold(lines);
    double now = ToDouble(NzZero(at(lines, row, c.quantity)));
    // A ratio of 0 would wipe out the members' quantities, and no later rescale could bring them
    // back.
    if (now == 0) {
        now = 1;
        set(lines, row, c.quantity, 1);
    }
    const double ratio = now / (oldQuantity == 0 ? 1 : oldQuantity);
    const int count = lineCount(lines);
    double sum = 0;
    // Stops at the first foot; if there is none, the lines down to the last are scaled and no sum
    // is written.
    for (int r = row + 1; r < count; ++r) {
        if (IsGroupFoot(lines, c, r)) {
            set(lines, r, c.quantity, 1);
            set(lines, r, c.price, sum);
            set(lines, r, c.amount, sum);
            break;
        }
        const double q = ToDouble(NzZero(at(lines, r, c.quantity))) * ratio;
        const double amount = q * ToDouble(NzZero(at(lines, r, c.price)));
        set(lines, r, c.quantity, q);
        set(lines, r, c.amount, amount);
        sum += amount;
    }
    lines.moveTo(row);
}

int FindLine(const LineRecordsetModel& lines, const QString& text, int current)
{
    const QString wanted = text.toUpper();
    const Recordset* rs = lines.recordset();
    const int count = lineCount(lines);
    // Blank text is refused because an empty string is contained in every field. Otherwise the
    // text is used untrimmed, so its spaces count.
    if (text.trimmed().isEmpty() || count == 0)
        return -1;
    // With 5 lines, current 1 starts at 2, while current 4 or -1 starts at 0. A search begun in
    // the middle does not wrap round.
    const int from = current < 0 || current >= count - 1 ? 0 : current + 1;
    const int fields = rs->fieldCount();
    for (int r = from; r < count; ++r)
        for (int f = 1; f < fields; ++f) {
            const FieldType type = rs->field(f).type;
            const QVariant v = lines.value(r, f);
            // A stored 12.5 is searched as "12.50", so both "12.5" and "2.50" find it.
            const QString shown = type == FieldType::Integer || type == FieldType::Double
                ? QString::number(ToDouble(NzZero(v)), 'f', 2)
                : NzText(v).toString();
            if (shown.toUpper().contains(wanted))
                return r;
        }
    return -1;
}

QString TaxFlagOf(const QString& text)
{
    return text.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0 ? QStringLiteral("N") : QStringLiteral("Y");
}

// An empty cell counts as taxable, so the first toggle gives "N".
QString ToggledTaxFlag(const QString& text)
{
    return text.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y") : QStringLiteral("N");
}

// With the last entered line blank at 3, position 4 is refused; with it at 1, position 2 is still
// allowed.
bool NewLineRefused(int currentPosition, const QString& leftText, int leftPosition)
{
    return currentPosition > 2 && leftText.isEmpty() && currentPosition == leftPosition + 1;
}
