/*
 * Turns a product record, or a text that names no product, into the cell values a receipt line
 * takes, and checks typed cells. ReceiptItemByKey reads the record; the fill functions then return
 * ordered pairs of column and value and write nothing themselves, so applying them is up to the
 * caller. ReceiptLineColumns maps the receipt's columns onto the roles that the shared line code
 * works with.
 */
#include "receiptlines.h"

#include "receiptlayout.h"
#include "receiptqueries.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

// Any value other than 0 counts as true, so 1 and -1 mean the same.
bool flag(const QVariant& v) { return ToLong(v) != 0; }

// Needs the recordset to be on a row. Descriptions and prices are kept as read; GroupLineItem
// converts the ones it uses.
ReceiptItem itemOf(const Recordset& rs)
{
    ReceiptItem i;
    i.key = ToLong(rs.value(QStringLiteral("ProductKey")));
    i.fullName = NzText(rs.value(QStringLiteral("FullName"))).toString();
    i.invDescription = rs.value(QStringLiteral("InvDescription"));
    i.poDescription = rs.value(QStringLiteral("PODescription"));
    i.taxInv = flag(rs.value(QStringLiteral("TaxInv")));
    i.taxPO = flag(rs.value(QStringLiteral("TaxPO")));
    i.salesPrice = rs.value(QStringLiteral("SalesPrice"));
    i.yourCost = rs.value(QStringLiteral("YourCost"));
    i.prodType = ToLong(NzZero(rs.value(QStringLiteral("ProdType"))));
    i.holdSales = flag(rs.value(QStringLiteral("HoldSales")));
    i.printItemsGroup = flag(rs.value(QStringLiteral("PrintItemsGroup")));
    return i;
}

QString yesNo(bool yes) { return yes ? QStringLiteral("Y") : QStringLiteral("N"); }

// The line starts with nothing ordered, nothing received before and 1 received now. PickedItemFill
// relies on the order of these pairs.
ReceiptLineFill itemFill(long key, const QString& fullName, const QVariant& description, bool taxable,
                         const QVariant& salesPrice, long type)
{
    using namespace ReceiptColumn;
    return {qMakePair(int(ProductKey), QVariant(qlonglong(key))), qMakePair(int(ProductCode), QVariant(fullName)),
            qMakePair(int(Description), description), qMakePair(int(Taxable), QVariant(yesNo(taxable))),
            qMakePair(int(UnitPrice), salesPrice), qMakePair(int(Quantity), QVariant(0)),
            qMakePair(int(Received), QVariant(0)), qMakePair(int(ToDayReceiv), QVariant(1)),
            qMakePair(int(ItemType), QVariant(qlonglong(type)))};
}

} // namespace

LineColumns ReceiptLineColumns()
{
    using namespace ReceiptColumn;
    LineColumns c;
    c.lineKey = RecDetKey;
    c.item = ProductCode;
    c.description = Description;
    c.taxable = Taxable;
    // The shared code's quantity is the one received now (column 6), not the ordered Quantity
    // (column 8), and its price is UnitPrice (column 12), not the ReceivPrice of column 7.
    c.quantity = ToDayReceiv;
    c.price = UnitPrice;
    c.amount = Extention;
    c.productKey = ProductKey;
    c.warehouse = Warehouse;
    c.itemType = ItemType;
    c.printItemsGroup = PrintItemsGroup;
    return c;
}

std::optional<ReceiptItem> ReceiptItemByKey(long key, Connection& db)
{
    auto rs = QueryOrThrow(db, ReceiptItemByKeyQuery(), {qlonglong(key)});
    if (rs->eof())
        return std::nullopt;
    return itemOf(*rs);
}

// Uses the inventory description and tax flag, where PickedItemFill uses the purchase order ones.
LineItem GroupLineItem(const ReceiptItem& item)
{
    LineItem g;
    g.key = item.key;
    g.fullName = item.fullName;
    g.description = NzText(item.invDescription).toString();
    g.type = item.prodType;
    g.taxable = item.taxInv;
    g.price = ToDouble(NzZero(item.salesPrice));
    g.printItemsGroup = item.printItemsGroup;
    return g;
}

ReceiptLineFill TypedItemFill(const LineItem& item)
{
    return itemFill(item.key, item.fullName, item.description, item.taxable, item.price, item.type);
}

ReceiptLineFill PickedItemFill(const ReceiptItem& item)
{
    ReceiptLineFill f =
        itemFill(item.key, item.fullName, item.poDescription, item.taxPO, item.salesPrice, item.prodType);
    // Position 5 puts the cost right after UnitPrice and before Quantity; adding or moving pairs
    // in itemFill changes where it lands.
    f.insert(5, qMakePair(int(ReceiptColumn::ReceivPrice), item.yourCost));
    return f;
}

// ProductCode is not among the pairs, so the fill leaves the typed text alone. The key of -1 marks
// a line without a known item.
ReceiptLineFill UnknownItemFill(bool emptyText)
{
    using namespace ReceiptColumn;
    ReceiptLineFill f;
    f << qMakePair(int(ProductKey), QVariant(-1)) << qMakePair(int(Description), QVariant(QString()))
      << qMakePair(int(Taxable), QVariant(QStringLiteral("Y"))) << qMakePair(int(UnitPrice), QVariant(0))
      << qMakePair(int(Quantity), QVariant(0));
    if (emptyText)
        f << qMakePair(int(Received), QVariant(0));
    f << qMakePair(int(ToDayReceiv), QVariant(0));
    if (!emptyText)
        f << qMakePair(int(Extention), QVariant(0));
    f << qMakePair(int(ItemType), QVariant(0));
    return f;
}

CellCheck CheckReceiptCell(int column, const QString& text)
{
    // Relies on columns 6 to 9 being adjacent, so ReceivPrice is checked as a number along with
    // the three quantities.
    if (column >= ReceiptColumn::ToDayReceiv && column <= ReceiptColumn::Received)
        return ParseNumber(text) ? CellCheck::Accept : CellCheck::Refuse;
    // A code of 50 characters still passes; 51 is refused.
    if (column == ReceiptColumn::ProductCode && text.size() > 50)
        return CellCheck::TooLargeName;
    return CellCheck::Accept;
}
