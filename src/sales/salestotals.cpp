/*
 * Works out a sales document's figures in one pass over the lines, followed by a step over the
 * header boxes. The pass prices each line, adds it to running sums and fills subtotal lines and
 * group feet from them, so the order of the lines matters. The header step takes the discount,
 * lowers the taxable sum by its share, and adds shipping and taxes.
 */
#include "salestotals.h"

#include "core/base/roundhalfeven.h"
#include "core/base/values.h"

namespace {

double boxValue(const QString& text) { return ParseNumber(text).value_or(0); }

} // namespace

TotalsResult SalesTotals::recalc(QVector<TotalsLine>& lines, const TotalsHeader& h)
{
    double sum = 0, taxableSum = 0, sinceSubtotal = 0, sinceHead = 0, groupSum = 0;
    bool inGroup = false;
    for (TotalsLine& l : lines) {
        if (h.calcPrice) {
            l.unitPrice = l.quantity != 0 ? RoundHalfEven(l.extention / l.quantity, h.priceDecimals) : 0;
        } else {
            l.unitPrice = RoundHalfEven(l.unitPrice, h.priceDecimals);
            l.extention = RoundHalfEven(l.unitPrice * l.quantity, h.amountDecimals);
        }
        // Subtotals and feet repeat amounts already counted, so they stay out of the sums.
        if (l.itemType != 6 && l.itemType != 77) {
            const double a = l.extention;
            sum += a;
            sinceSubtotal += a;
            sinceHead += a;
            groupSum += a;
            if (l.taxable == QLatin1String("Y") || l.taxable == QLatin1String("y"))
                taxableSum += a;
        }
        if (l.itemType == 7) {
            sinceHead = 0;
            groupSum = 0;
            inGroup = true;
        } else if (l.itemType == 6) {
            // A group of 10, 20, subtotal, 5, foot gives 30 at the subtotal and 35 at the foot,
            // since groupSum runs on past subtotals.
            l.extention = inGroup ? sinceHead : sinceSubtotal;
            l.quantity = 0;
            l.unitPrice = 0;
            l.taxable = QStringLiteral("N");
            sinceSubtotal = 0;
            sinceHead = 0;
        } else if (l.itemType == 77) {
            l.extention = groupSum;
            l.quantity = 0;
            l.unitPrice = 0;
            l.taxable = QStringLiteral("N");
            inGroup = false;
            sinceHead = 0;
            groupSum = 0;
        }
    }

    TotalsResult r;
    const double percent = boxValue(h.discountPercent);
    double discount = boxValue(h.discount);
    if (percent != 0) {
        // Discounts are negative and get added: 10 percent of 200 gives -20.
        discount = RoundHalfEven(-sum * percent / 100, h.amountDecimals);
        r.discount = discount;
    }
    r.subTotal = sum + discount;
    // With 150 of 200 taxable, a discount of -20 takes off 15 and leaves 135.
    if (sum != 0)
        taxableSum += discount * taxableSum / sum;
    const double shipping = boxValue(h.shipping);
    auto taxOf = [&](bool calc, bool onShipping, const QString& rate, const QString& typed) {
        const double t = calc ? (taxableSum + (onShipping ? shipping : 0)) * boxValue(rate) / 100 : boxValue(typed);
        return RoundHalfEven(t, h.amountDecimals);
    };
    r.tax = taxOf(h.calcTax, h.taxShipping, h.taxRate, h.tax);
    r.tax2 = taxOf(h.calcTax2, h.taxShipping2, h.taxRate2, h.tax2);
    r.subTotal = RoundHalfEven(r.subTotal, h.amountDecimals);
    r.shipping = RoundHalfEven(shipping, h.amountDecimals);
    // Adds the rounded parts, so the total agrees with the figures shown.
    r.total = r.subTotal + r.shipping + r.tax + r.tax2;
    r.balanceDue = h.saleReceipt ? 0 : r.total - h.paid;
    return r;
}
