// The receipt's totals and landed costs as a table of receipts: the worked example, its tax on
// shipping, no lines, quantity 0, the percent set back to 0, typed taxes rounded half to even,
// what counts as taxable, amounts rounded before summing, and the balance due.
#include "stock/receipttotals.h"

#include <gtest/gtest.h>

namespace {

using Totals = RecalcReceiptTotals;

// Flattens a whole result into one string, so each table row is checked by a single comparison. A
// null cost prints as "-" and an absent discount as "kept", which tells them apart from a real
// 0.00.
QString Text(const Totals::Result& r)
{
    QStringList amounts;
    QStringList costs;
    for (double a : r.amounts)
        amounts << QString::number(a, 'f', 2);
    for (const QVariant& c : r.costs)
        costs << (c.isNull() ? QStringLiteral("-") : QString::number(c.toDouble(), 'f', 2));
    // The first arg call fills %1 to %3 together; each later call fills the lowest marker left, so
    // their order must follow %4 to %7.
    return QStringLiteral("amounts %1; costs %2; discount %3; sub %4; tax %5; total %6; due %7")
        .arg(amounts.join(' '), costs.join(' '),
             r.discount ? QString::number(*r.discount, 'f', 2) : QStringLiteral("kept"))
        .arg(r.subTotal, 0, 'f', 2)
        .arg(r.tax, 0, 'f', 2)
        .arg(r.total, 0, 'f', 2)
        .arg(r.balanceDue, 0, 'f', 2);
}

// The price is a QVariant so that a row can pass a line with no price at all; lines are taxable
// unless the row says otherwise.
Totals::Line L(double quantity, QVariant price, const char* taxable = "Y")
{
    return {quantity, price, QString::fromLatin1(taxable)};
}

} // namespace

TEST(RecalcReceiptTotalsTest, ReceiptsAsATable)
{
    struct Case {
        const char* name;
        QVector<Totals::Line> lines;
        Totals::Header header;
        const char* expected;
    };
    // Lines of 20 and 20 less 10% give 36; 5% tax is 1.80, and with 8 shipping the total is 45.80.
    // Shipping less discount, 8 - 4, is spread over the 40 by amount, so a price of 2.00 costs
    // 2.20; tax stays out of the cost.
    Totals::Header example;
    example.discountPercent = 10;
    example.shipping = 8;
    example.taxRate = 5;
    example.calcTax = true;
    Totals::Header taxShipping = example;
    // Shipping joins the tax base: 5% of 36 + 8 is 2.20.
    taxShipping.taxShipping = true;
    Totals::Header onShippingAlone = taxShipping;
    Totals::Header percentBackToZero;
    // A percent of 0 computes no new discount, yet the stored -4 still counts: 40 - 4 = 36, and a
    // price of 2.00 costs 1.80.
    percentBackToZero.discountPercent = 0;
    percentBackToZero.storedDiscount = -4.0;
    Totals::Header notANumber = percentBackToZero;
    notANumber.discountPercent.reset();
    Totals::Header typedDown;
    // 12.125 and 12.375 are exact in binary, so both are true ties: the even digit gives 12.12 and
    // 12.38, where rounding half up would give 12.13.
    typedDown.typedTax = 12.125;
    Totals::Header typedUp;
    typedUp.typedTax = 12.375;
    Totals::Header typedKept;
    typedKept.storedTax = 3.5;
    Totals::Header taxed;
    taxed.calcTax = true;
    taxed.taxRate = 10;
    Totals::Header paid30;
    // The payment lowers only the balance due, 45.50 - 30 = 15.50; shipping still raises the cost,
    // 10 x 45.50 / 40 = 11.375, shown as 11.38.
    paid30.paid = 30;
    paid30.shipping = 5.5;
    Totals::Header storedShipping;
    // With no shipping entered the stored 2.00 is used: the only priced line bears it all, 5 + 2 =
    // 7.
    storedShipping.storedShipping = 2.0;

    const Case cases[] = {
        {"worked example", {L(10, 2.0), L(5, 4.0)}, example,
         "amounts 20.00 20.00; costs 2.20 4.40; discount -4.00; sub 36.00; tax 1.80; total 45.80; due 45.80"},
        {"tax on shipping", {L(10, 2.0), L(5, 4.0)}, taxShipping,
         "amounts 20.00 20.00; costs 2.20 4.40; discount -4.00; sub 36.00; tax 2.20; total 46.20; due 46.20"},
        {"no lines", {}, onShippingAlone,
         "amounts ; costs ; discount 0.00; sub 0.00; tax 0.40; total 8.40; due 8.40"},
        {"quantity 0 still costed", {L(0, 3.0), L(2, 5.0)}, example,
         "amounts 0.00 10.00; costs 5.10 8.50; discount -1.00; sub 9.00; tax 0.45; total 17.45; due 17.45"},
        {"percent back to 0 keeps the discount", {L(10, 2.0), L(5, 4.0)}, percentBackToZero,
         "amounts 20.00 20.00; costs 1.80 3.60; discount kept; sub 36.00; tax 0.00; total 36.00; due 36.00"},
        {"a percent that is no number as well", {L(10, 2.0)}, notANumber,
         "amounts 20.00; costs 1.60; discount kept; sub 16.00; tax 0.00; total 16.00; due 16.00"},
        {"typed tax 12.125", {L(1, 1.0)}, typedDown,
         "amounts 1.00; costs 1.00; discount kept; sub 1.00; tax 12.12; total 13.12; due 13.12"},
        {"typed tax 12.375", {L(1, 1.0)}, typedUp,
         "amounts 1.00; costs 1.00; discount kept; sub 1.00; tax 12.38; total 13.38; due 13.38"},
        {"tax box with no number keeps the stored tax", {L(1, 1.0)}, typedKept,
         "amounts 1.00; costs 1.00; discount kept; sub 1.00; tax 3.50; total 4.50; due 4.50"},
        {"only Y is taxable", {L(1, 10.0, "y"), L(1, 10.0, " "), L(1, 10.0, "N"), L(1, 10.0, "Y")}, taxed,
         "amounts 10.00 10.00 10.00 10.00; costs 10.00 10.00 10.00 10.00; discount kept; sub 40.00; tax 1.00; "
         "total 41.00; due 41.00"},
        {"amounts rounded before the sum", {L(1, 0.333), L(1, 0.333), L(1, 0.333)}, Totals::Header{},
         "amounts 0.33 0.33 0.33; costs 0.33 0.33 0.33; discount kept; sub 0.99; tax 0.00; total 0.99; due 0.99"},
        {"balance due less the paid", {L(4, 10.0)}, paid30,
         "amounts 40.00; costs 11.38; discount kept; sub 40.00; tax 0.00; total 45.50; due 15.50"},
        {"a line without a price has no cost", {L(2, QVariant()), L(1, 5.0)}, storedShipping,
         "amounts 0.00 5.00; costs - 7.00; discount kept; sub 5.00; tax 0.00; total 7.00; due 7.00"},
    };
    const Totals totals(2, 2);
    for (const Case& c : cases)
        EXPECT_EQ(Text(totals.run(c.lines, c.header)), c.expected) << c.name;
}

// Unit costs take the price places, amounts the amount places.
TEST(RecalcReceiptTotalsTest, CostsTakeThePricePlaces)
{
    Totals::Header h;
    h.shipping = 1;
    // 3 x 0.3333 = 0.9999 becomes 1.00 at two places. The shipping of 1 then doubles the unit cost
    // to 0.6666, which two price places would turn into 0.67.
    const Totals::Result r = Totals(2, 4).run({L(3, 0.3333)}, h);
    EXPECT_EQ(r.amounts.value(0), 1.0);
    EXPECT_DOUBLE_EQ(r.costs.value(0).toDouble(), 0.6666);
    EXPECT_DOUBLE_EQ(r.total, 2.0);
}
