/*
 * Works out the figures in one forward pass over the lines, carrying running sums from line to
 * line, then derives the header's figures from those sums. linesOf copies the record set's rows
 * into plain lines, run rewrites them, and writeLines puts the results back by row number, so the
 * record set must keep its row order between the two calls. A line's result can depend on the
 * lines above it, so their order matters too.
 */
#include "workordertotals.h"

#include "core/base/values.h"
#include "core/data/recordset.h"

namespace {

double boxValue(const QString& text) { return ParseNumber(text).value_or(0); }

bool isTaxable(const QString& flag) { return flag == QLatin1String("Y") || flag == QLatin1String("y"); }

} // namespace

WorkOrderTotals::Result WorkOrderTotals::run(QVector<Line>& lines, const Header& h)
{
    // sum and taxableSum cover the whole document, while the special lines below restart
    // sinceSubtotal, sinceHead and groupSum. previous is the amount of the line just above.
    double sum = 0, taxableSum = 0, sinceSubtotal = 0, sinceHead = 0, groupSum = 0, previous = 0;
    bool inGroup = false;
    for (Line& l : lines) {
        l.reset = false;
        if (h.calcPrice)
            l.unitPrice = l.quantity != 0 ? l.extention / l.quantity : 0;
        else
            l.extention = l.unitPrice * l.quantity;
        // Replaces the amount set above: the price is read as a percentage of the preceding line,
        // so -10 after an amount of 200 gives -20. After a subtotal the percentage covers that
        // subtotal.
        if (l.itemType == DiscountLine || l.itemType == PercentLine)
            l.extention = l.unitPrice * previous / 100;
        // Subtotals and feet repeat amounts already added; counting them here would double them.
        if (l.itemType != SubtotalLine && l.itemType != GroupFoot) {
            sum += l.extention;
            sinceSubtotal += l.extention;
            sinceHead += l.extention;
            groupSum += l.extention;
            if (isTaxable(l.taxable))
                taxableSum += l.extention;
        }
        // Cleared after the head's own amount was added, so that amount counts in the document but
        // not in its group.
        if (l.itemType == GroupHead) {
            sinceHead = 0;
            groupSum = 0;
            inGroup = true;
        } else if (l.itemType == SubtotalLine || l.itemType == GroupFoot) {
            // With 10, a head of 0, 20, a subtotal, 30, a foot and a subtotal, the three results
            // are 20, 50 and 30: the inner subtotal restarts sinceSubtotal but not groupSum, and
            // the foot leaves sinceSubtotal running.
            l.extention = l.itemType == GroupFoot ? groupSum : inGroup ? sinceHead : sinceSubtotal;
            l.quantity = 0;
            l.unitPrice = 0;
            l.taxable = QStringLiteral("N");
            l.reset = true;
            sinceHead = 0;
            if (l.itemType == SubtotalLine) {
                sinceSubtotal = 0;
            } else {
                inGroup = false;
                groupSum = 0;
            }
        }
        previous = l.extention;
    }

    Result r;
    const std::optional<double> percent = ParseNumber(h.discountPercent);
    if (percent && *percent != 0)
        r.discount = -sum * *percent / 100;
    const double discount = r.discount ? *r.discount : boxValue(h.discount);
    r.subTotal = sum + discount;
    // Spreads the discount in proportion: with lines of 200, 150 of them taxable, and 10 percent
    // off, the discount of -20 takes 15 off the taxable sum, leaving 135. A sum of 0 would divide
    // by zero.
    if (sum != 0)
        taxableSum += discount * taxableSum / sum;
    const double shipping = boxValue(h.shipping);
    if (h.calcTax)
        r.tax = (taxableSum + (h.taxShipping ? shipping : 0)) * boxValue(h.taxRate) / 100;
    // Uses the same base as the first tax, so neither tax is charged on the other.
    if (h.calcTax2)
        r.tax2 = (taxableSum + (h.taxShipping2 ? shipping : 0)) * boxValue(h.taxRate2) / 100;
    const double tax = r.tax ? *r.tax : boxValue(h.tax);
    const double tax2 = r.tax2 ? *r.tax2 : boxValue(h.tax2);
    r.total = r.subTotal + shipping + tax + tax2;
    r.balanceDue = r.total - boxValue(h.paid);
    return r;
}

QVector<WorkOrderTotals::Line> WorkOrderTotals::linesOf(const Recordset& lines)
{
    QVector<Line> out;
    if (!lines.isOpen())
        return out;
    const int quantity = lines.fieldIndex(QStringLiteral("Quantity"));
    const int price = lines.fieldIndex(QStringLiteral("UnitPrice"));
    const int amount = lines.fieldIndex(QStringLiteral("Extention"));
    const int taxable = lines.fieldIndex(QStringLiteral("Taxable"));
    const int type = lines.fieldIndex(QStringLiteral("ItemType"));
    const int n = lines.recordCount();
    out.reserve(n);
    for (int row = 0; row < n; ++row) {
        Line l;
        l.quantity = ToDouble(NzZero(lines.valueAt(row, quantity)));
        l.unitPrice = ToDouble(NzZero(lines.valueAt(row, price)));
        l.extention = ToDouble(NzZero(lines.valueAt(row, amount)));
        l.taxable = NzText(lines.valueAt(row, taxable)).toString();
        l.itemType = ToLong(NzZero(lines.valueAt(row, type)));
        out.append(l);
    }
    return out;
}

void WorkOrderTotals::writeLines(Recordset& lines, const QVector<Line>& computed, bool calcPrice)
{
    if (!lines.isOpen())
        return;
    const int quantity = lines.fieldIndex(QStringLiteral("Quantity"));
    const int price = lines.fieldIndex(QStringLiteral("UnitPrice"));
    const int amount = lines.fieldIndex(QStringLiteral("Extention"));
    const int taxable = lines.fieldIndex(QStringLiteral("Taxable"));
    const int before = lines.absolutePosition();
    // A row or computed line without a partner is left alone.
    const int n = qMin(lines.recordCount(), int(computed.size()));
    for (int row = 0; row < n; ++row) {
        const Line& l = computed[row];
        // Positions count from 1, computed lines from 0.
        lines.setAbsolutePosition(row + 1);
        lines.setValue(amount, l.extention);
        if (calcPrice || l.reset)
            lines.setValue(price, l.unitPrice);
        if (l.reset) {
            lines.setValue(quantity, 0.0);
            lines.setValue(taxable, QStringLiteral("N"));
        }
    }
    if (before > 0)
        lines.setAbsolutePosition(before);
}
