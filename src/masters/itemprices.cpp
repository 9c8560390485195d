/*
 * Works out an item's vendor price first and its sales price second, because a discount sales
 * price starts from the vendor price. The method constants feed both the combo lists and the
 * comparisons, so a text that is offered is also recognised. A text that matches none of them
 * leaves its price alone.
 */
#include "itemprices.h"

#include "core/base/values.h"

namespace {

const char* const Markup = "% Markup from Cost";
const char* const Margin = "Margin from Cost";
const char* const Discount = "Discount from List";

double number(const QVariant& v) { return ToDouble(NzZero(v)); }

} // namespace

QStringList ListPriceMethods() { return {QStringLiteral("Manual "), QString::fromLatin1(Markup), QString::fromLatin1(Margin)}; }

QStringList SalesPriceMethods()
{
    return {QStringLiteral("Manual"), QString::fromLatin1(Markup), QString::fromLatin1(Margin), QString::fromLatin1(Discount)};
}

QString MarginRefusedText(const QString& price)
{
    return QStringLiteral("The ") + price
        + QStringLiteral(" was not calculated: a margin must be below 100. It keeps its value.");
}

ItemPriceResult CalculateItemPrices(const ItemPriceInput& in)
{
    ItemPriceResult r;
    const double cost = number(in.cost);
    double listPrice = number(in.listPrice);

    const QString methodList = in.methodList.trimmed();
    const double percentList = number(in.percentList);
    if (methodList == QLatin1String(Markup)) {
        // Cost 80 with 25 percent gives 80 * 125 / 100 = 100.
        listPrice = cost * (100 + percentList) / 100;
        r.listChanged = true;
    } else if (methodList == QLatin1String(Margin)) {
        // 100 divides by zero, and more would turn the price negative.
        if (percentList >= 100) {
            r.refused << QStringLiteral("Vendors Price");
        } else {
            // The percent is a share of the price, not of the cost: cost 80 at 20 gives 80 / 0.8 =
            // 100.
            listPrice = cost / ((100 - percentList) / 100);
            r.listChanged = true;
        }
    }
    // Without listChanged the result's price stays 0, so a caller must test the flag first.
    if (r.listChanged)
        r.listPrice = listPrice;

    const QString methodSales = in.methodSales.trimmed();
    const double percentSales = number(in.percentSales);
    if (methodSales == QLatin1String(Markup)) {
        r.salesPrice = cost * (100 + percentSales) / 100;
        r.salesChanged = true;
    } else if (methodSales == QLatin1String(Margin)) {
        if (percentSales >= 100) {
            r.refused << QStringLiteral("Sales Price");
        } else {
            r.salesPrice = cost / ((100 - percentSales) / 100);
            r.salesChanged = true;
        }
    } else if (methodSales == QLatin1String(Discount)) {
        // Starts from the vendor price just calculated, or from the one passed in when that was
        // kept: 100 less 10 percent gives 90.
        r.salesPrice = listPrice * (100 - percentSales) / 100;
        r.salesChanged = true;
    }
    return r;
}
