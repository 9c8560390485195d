/*
 * Computes a receipt's money figures in two passes over the lines. The first rounds and sums the
 * amounts, from which discount, tax and total follow; the unit costs need a second pass because
 * they depend on the finished subtotal and shipping. linesOf() and writeLines() match lines by
 * position alone, so the line set must keep its order between them.
 */
#include "receipttotals.h"

#include "core/base/roundhalfeven.h"
#include "core/base/values.h"
#include "core/data/recordset.h"

namespace {

double number(const QVariant& v) { return ToDouble(NzZero(v)); }

bool blank(const QVariant& v) { return !v.isValid() || v.isNull() || TrimBlanks(v.toString()).isEmpty(); }

} // namespace

RecalcReceiptTotals::RecalcReceiptTotals(int amountDecimals, int priceDecimals)
    : amountDecimals_(amountDecimals), priceDecimals_(priceDecimals)
{
}

RecalcReceiptTotals::Result RecalcReceiptTotals::run(const QVector<Line>& lines, const Header& header) const
{
    Result r;
    r.amounts.reserve(lines.size());
    r.costs.reserve(lines.size());
    double sum = 0;
    double taxable = 0;
    for (const Line& line : lines) {
        const double amount = RoundHalfEven(number(line.price) * number(line.quantity), amountDecimals_);
        r.amounts.append(amount);
        sum += amount;
        if (line.taxable.toString() == QLatin1String("Y"))
            taxable += amount;
    }

    const double percent = header.discountPercent.value_or(0);
    double discount = number(header.storedDiscount);
    if (percent != 0) {
        // A discount is negative and gets added to the sum: 10 percent of 200 gives -20. The
        // percent also shrinks the taxable part, so 100 taxable becomes 90; a stored discount
        // leaves that part as it is.
        discount = RoundHalfEven(-sum * percent / 100, amountDecimals_);
        r.discount = discount;
        taxable *= 1 - percent / 100;
    }
    r.subTotal = discount + sum;

    const double shipping = header.shipping.value_or(number(header.storedShipping));
    const double rate = header.taxRate.value_or(0);
    double tax = 0;
    if (header.calcTax)
        tax = (header.taxShipping ? taxable + shipping : taxable) * rate / 100;
    else
        tax = header.typedTax.value_or(number(header.storedTax));
    r.tax = RoundHalfEven(tax, amountDecimals_);
    r.total = r.tax + shipping + r.subTotal;
    r.balanceDue = RoundHalfEven(r.total - header.paid, amountDecimals_);

    // With a sum of 200, a discount of -20 and shipping of 30 the factor is 210 / 200 = 1.05, so a
    // price of 50 lands at 52.5. A sum of 0 cannot be divided by; costs then equal the rounded
    // prices.
    const double factor = sum == 0 ? 1 : (r.subTotal + shipping) / sum;
    for (const Line& line : lines)
        r.costs.append(blank(line.price) ? QVariant(QMetaType::fromType<double>())
                                         : QVariant(RoundHalfEven(factor * number(line.price), priceDecimals_)));
    return r;
}

QVector<RecalcReceiptTotals::Line> RecalcReceiptTotals::linesOf(const Recordset& lines)
{
    QVector<Line> out;
    if (!lines.isOpen())
        return out;
    const int quantity = lines.fieldIndex(QStringLiteral("ToDayReceiv"));
    const int price = lines.fieldIndex(QStringLiteral("ReceivPrice"));
    const int taxable = lines.fieldIndex(QStringLiteral("Taxable"));
    const int n = lines.recordCount();
    out.reserve(n);
    for (int row = 0; row < n; ++row)
        out.append({lines.valueAt(row, quantity), lines.valueAt(row, price), lines.valueAt(row, taxable)});
    return out;
}

void RecalcReceiptTotals::writeLines(Recordset& lines, const Result& result)
{
    if (!lines.isOpen())
        return;
    const int amount = lines.fieldIndex(QStringLiteral("Extention"));
    const int cost = lines.fieldIndex(QStringLiteral("Costs"));
    const int before = lines.absolutePosition();
    // Stays within both sizes if the line set no longer has as many lines as the result.
    const int n = qMin(lines.recordCount(), int(result.amounts.size()));
    for (int row = 0; row < n; ++row) {
        // Positions count from 1, result rows from 0.
        lines.setAbsolutePosition(row + 1);
        lines.setValue(amount, result.amounts[row]);
        lines.setValue(cost, result.costs[row]);
    }
    if (before > 0)
        lines.setAbsolutePosition(before);
}
