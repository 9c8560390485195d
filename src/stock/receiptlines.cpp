#include "receiptlines.h"

#include "receiptlayout.h"
#include "receiptqueries.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

bool flag(const QVariant& v) { return ToLong(v) != 0; }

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

ReceiptLineFill itemFill(const ReceiptItem& item, bool picked)
{
    using namespace ReceiptColumn;
    ReceiptLineFill f;
    f << qMakePair(int(ProductKey), QVariant(qlonglong(item.key))) << qMakePair(int(ProductCode), QVariant(item.fullName))
      << qMakePair(int(Description), picked ? item.poDescription : item.invDescription)
      << qMakePair(int(Taxable), QVariant(yesNo(picked ? item.taxPO : item.taxInv)))
      << qMakePair(int(UnitPrice), item.salesPrice);
    if (picked)
        f << qMakePair(int(ReceivPrice), item.yourCost);
    f << qMakePair(int(Quantity), QVariant(0)) << qMakePair(int(Received), QVariant(0))
      << qMakePair(int(ToDayReceiv), QVariant(1)) << qMakePair(int(ItemType), QVariant(qlonglong(item.prodType)));
    return f;
}

} // namespace

std::optional<ReceiptItem> FindTypedReceiptItem(const QString& text, Connection& db)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return std::nullopt;
    auto rs = QueryOrThrow(db, ReceiptTypedItemQuery(), {t, t, t});
    if (rs->eof())
        return std::nullopt;
    return itemOf(*rs);
}

std::optional<ReceiptItem> ReceiptItemByKey(long key, Connection& db)
{
    auto rs = QueryOrThrow(db, ReceiptItemByKeyQuery(), {qlonglong(key)});
    if (rs->eof())
        return std::nullopt;
    return itemOf(*rs);
}

ReceiptLineFill TypedItemFill(const ReceiptItem& item) { return itemFill(item, false); }
ReceiptLineFill PickedItemFill(const ReceiptItem& item) { return itemFill(item, true); }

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

ReceiptLineFill NewRowFill(const QString& receiptNumber)
{
    using namespace ReceiptColumn;
    return {qMakePair(int(ProductCode), QVariant(QStringLiteral(" "))),
            qMakePair(int(Description), QVariant(QStringLiteral(" "))),
            qMakePair(int(Taxable), QVariant(QStringLiteral("Y"))),
            qMakePair(int(ReceiverNomer), QVariant(receiptNumber))};
}

CellCheck CheckReceiptCell(int column, const QString& text)
{
    if (column >= ReceiptColumn::ToDayReceiv && column <= ReceiptColumn::Received)
        return ParseNumber(text) ? CellCheck::Accept : CellCheck::Refuse;
    if (column == ReceiptColumn::ProductCode && text.size() > 50)
        return CellCheck::TooLargeName;
    return CellCheck::Accept;
}

QString TypedTaxFlag(const QString& text)
{
    return text == QLatin1String("N") || text == QLatin1String("n") ? QStringLiteral("N") : QStringLiteral("Y");
}

QString FlippedTaxFlag(const QVariant& flag)
{
    return flag.toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                                : QStringLiteral("N");
}
