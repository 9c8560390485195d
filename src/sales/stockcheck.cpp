#include "stockcheck.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "lineoperations.h"
#include "masters/itemstock.h"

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

std::optional<QString> StockShortage(const QString& fullName, const QString& quantityText, Connection& db, long location)
{
    const QString name = fullName.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    auto item = QueryOrThrow(
        db, QStringLiteral("select NonStock, NonDepleting, ProductKey, ProdType from Product where FullName = ?"), {name});
    if (item->eof())
        return std::nullopt;
    if (ToLong(NzZero(item->value(0))) != 0 || ToLong(NzZero(item->value(1))) != 0
        || !IsStockedItemType(ToLong(NzZero(item->value(3)))))
        return std::nullopt;
    auto stock = QueryOrThrow(db, QStringLiteral("select On_Hand from Stock where FullName = ?"), {name});
    if (stock->eof())
        return std::nullopt;
    const double onHand = location > 0 ? OnHandAt(db, ToLong(item->value(2)), location) : ToDouble(NzZero(stock->value(0)));
    if (AskedQuantity(quantityText) > onHand)
        return StockShortageMessage(onHand);
    return std::nullopt;
}
