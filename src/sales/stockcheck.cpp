#include "stockcheck.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/lookups.h"
#include "lineoperations.h"
#include "masters/itemstock.h"
#include "salessave.h"

#include <cmath>

double AskedQuantity(const QString& cellText)
{
    return ParseNumber(cellText).value_or(1);
}

QString StockShortageMessage(double onHand)
{
    QString figure = QString::number(onHand, 'g', 15);
    if (onHand >= 0)
        figure.prepend(QLatin1Char(' '));
    return QStringLiteral("We have only  ") + figure + QStringLiteral(" units of this product");
}

namespace {

// The item's stock at one location; 0 where nothing lies (the per-location rows leave those out).
double OnHandAt(Connection& db, long itemKey, long location)
{
    auto rs = OpenLocationStock(db, itemKey);
    for (; !rs->eof(); rs->moveNext())
        if (ToLong(rs->value(QStringLiteral("PKey"))) == location)
            return ToDouble(NzZero(rs->value(QStringLiteral("On_Hand"))));
    return 0;
}

} // namespace

long SalesStockLocation(long type, const QVariant& own, bool itemLocation, const QVariant& headerLocation,
                        bool locationBlank, Connection& db)
{
    // With one location its figure and the company's are the same stock; the company's also
    // counts lines stored before locations were kept.
    auto locations = QueryOrThrow(db, QStringLiteral("select count(*) from Warehouse where PKey > 0"));
    if (ToLong(NzZero(locations->value(0))) <= 1)
        return 0;
    return ToLong(SalesLineLocation(type, own, itemLocation, headerLocation, locationBlank));
}

HeldStock HeldStock::Read(const QString& number, Connection& db)
{
    // Counted as the stock figures count: at a location every line there; in the company the
    // sales lines (InvKey 0 and up) and the components of a work order (InvKey -3 under a header
    // of TxnType 2).
    auto rs = QueryOrThrow(
        db,
        QStringLiteral(
            "select d.ProductKey, d.Warehouse, Sum(d.Quantity), Sum(case when d.InvKey >= 0 or (d.InvKey = -3 and "
            "exists (select 1 from Invoice h where h.InvNomer = d.InvNomer and h.TxnType = 2)) then d.Quantity else 0 "
            "end) from InvoiceDetail d where d.InvNomer = ? and (d.Status < 2 or d.Status is null) "
            "group by d.ProductKey, d.Warehouse"),
        {number});
    HeldStock held;
    for (; !rs->eof(); rs->moveNext()) {
        const long item = ToLong(NzZero(rs->value(0)));
        held.atLocation_[{item, ToLong(NzZero(rs->value(1)))}] += ToDouble(NzZero(rs->value(2)));
        held.inCompany_[item] += ToDouble(NzZero(rs->value(3)));
    }
    return held;
}

double HeldStock::of(long item, long location) const
{
    return location > 0 ? atLocation_.value({item, location}) : inCompany_.value(item);
}

std::optional<QString> StockShortage(const QString& itemText, const QString& quantityText, Connection& db, long location,
                                     const HeldStock* held, long itemKey)
{
    const std::unique_ptr<Recordset> item =
        itemKey > 0 ? QueryOrThrow(db, QStringLiteral("select * from Product where ProductKey = ?"), {qlonglong(itemKey)})
                    : OpenTypedItem(itemText, db);
    if (!item || item->eof())
        return std::nullopt;
    if (ToLong(NzZero(item->value(QStringLiteral("NonStock")))) != 0
        || ToLong(NzZero(item->value(QStringLiteral("NonDepleting")))) != 0
        || !IsStockedItemType(ToLong(NzZero(item->value(QStringLiteral("ProdType"))))))
        return std::nullopt;
    const long key = ToLong(item->value(QStringLiteral("ProductKey")));
    // The Stock view keeps the item's key as CustomerKey.
    auto stock = QueryOrThrow(db, QStringLiteral("select On_Hand from Stock where CustomerKey = ?"), {qlonglong(key)});
    if (stock->eof())
        return std::nullopt;
    const double onHand = location > 0 ? OnHandAt(db, key, location) : ToDouble(NzZero(stock->value(0)));
    const double own = held ? held->of(key, location) : 0;
    // Received 0.1 and 0.2 less 0.3 sold is 0, not a stray remainder.
    double mayTake = onHand + own;
    if (std::abs(mayTake) < StockTolerance)
        mayTake = 0;
    const double asked = AskedQuantity(quantityText);
    if (asked > mayTake + StockTolerance && asked > own + StockTolerance)
        return StockShortageMessage(mayTake);
    return std::nullopt;
}
