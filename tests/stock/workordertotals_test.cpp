// The totals of a work order or transfer as a table of documents: no lines, plain lines kept
// unrounded, percent and discount lines, subtotals inside and outside a group, group feet, the
// discount percent, the taxes with and without Calc Tax, header boxes shown with grouping, and
// prices from amounts.
#include "stock/workordertotals.h"

#include "support/localescope.h"

#include <gtest/gtest.h>

namespace {

using T = WorkOrderTotals;

// Builds a line with the amount and the reset flag left at their defaults for `run` to fill. In
// the tables below, type 6 is a subtotal, 7 opens a group, 77 is its foot, 8 is a discount line
// and 100 a percent line; 0 is a plain line.
T::Line L(double quantity, double price, const char* taxable = "Y", long type = 0)
{
    T::Line l;
    l.quantity = quantity;
    l.unitPrice = price;
    l.taxable = QString::fromLatin1(taxable);
    l.itemType = type;
    return l;
}

// Ten significant digits hide binary rounding noise but would still show an amount rounded to
// cents: 3 × 0.3333 must read 0.9999. The output does not depend on the locale.
QString N(double v) { return QString::number(v, 'g', 10); }

// Puts a whole outcome into one string, so a table row can state it as a literal. The lines must
// already have been through `run`, which writes amounts and reset flags into them. A star marks a
// reset line, and "kept" means the result holds no new value for that header box.
QString Text(const QVector<T::Line>& lines, const T::Result& r)
{
    QStringList amounts;
    for (const T::Line& l : lines)
        amounts << N(l.extention) + (l.reset ? QStringLiteral("*") : QString());
    return QStringLiteral("amounts %1; discount %2; sub %3; tax %4; tax2 %5; total %6; due %7")
        .arg(amounts.join(' '), r.discount ? N(*r.discount) : QStringLiteral("kept"), N(r.subTotal),
             r.tax ? N(*r.tax) : QStringLiteral("kept"), r.tax2 ? N(*r.tax2) : QStringLiteral("kept"), N(r.total),
             N(r.balanceDue));
}

} // namespace

TEST(WorkOrderTotalsTest, DocumentsAsATable)
{
    // The shipping text "1,250.00" below uses a comma for grouping and a point for decimals, so
    // the numbers must be read as US English.
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    T::Header plain;
    // The headers are built by copying one another, so a field set on one carries over to those
    // copied from it later.
    T::Header discountBox = plain;
    discountBox.discount = "-5";
    T::Header stored = plain;
    stored.tax = "3";
    stored.tax2 = "2";
    stored.shipping = "1,250.00";
    T::Header percent = plain;
    percent.discountPercent = "10";
    T::Header percentText = percent;
    percentText.discountPercent = "ten";
    // With "ten" unreadable as a percentage, this stored discount applies instead: 200 - 7 = 193.
    percentText.discount = "-7";
    T::Header calcTax = plain;
    // The discount lowers the taxable part in proportion: half of the 200 is taxable, so 5% is
    // taken of 90, not 100, giving 4.5. The stored tax of 99 must give way to it.
    calcTax.discount = "-20";
    calcTax.calcTax = true;
    calcTax.taxRate = "5";
    calcTax.tax = "99";
    // Starts from the first tax's setup, so the discount, the flag and the stored tax have to be
    // cleared again. The second tax is then 10% of 100 taxable plus 50 shipping, which is 15.
    T::Header calcTax2 = calcTax;
    calcTax2.discount = "";
    calcTax2.calcTax = false;
    calcTax2.tax = "";
    calcTax2.calcTax2 = true;
    calcTax2.taxShipping2 = true;
    calcTax2.taxRate2 = "10";
    calcTax2.shipping = "50";
    T::Header fromAmounts = plain;
    fromAmounts.calcPrice = true;

    struct Case {
        const char* name;
        QVector<T::Line> lines;
        T::Header header;
        const char* expected;
    } cases[] = {
        {"no lines", {}, discountBox, "amounts ; discount kept; sub -5; tax kept; tax2 kept; total -5; due -5"},
        {"no lines, stored taxes and a grouped shipping box", {}, stored,
         "amounts ; discount kept; sub 0; tax kept; tax2 kept; total 1255; due 1255"},
        {"two lines", {L(2, 1.5), L(3, 2.25)}, plain,
         "amounts 3 6.75; discount kept; sub 9.75; tax kept; tax2 kept; total 9.75; due 9.75"},
        {"nothing rounded", {L(3, 0.3333)}, plain,
         "amounts 0.9999; discount kept; sub 0.9999; tax kept; tax2 kept; total 0.9999; due 0.9999"},
        {"percent line after 250", {L(1, 250), L(1, 10, "Y", 100)}, plain,
         "amounts 250 25; discount kept; sub 275; tax kept; tax2 kept; total 275; due 275"},
        {"percent line first", {L(1, 10, "Y", 100), L(1, 4)}, plain,
         "amounts 0 4; discount kept; sub 4; tax kept; tax2 kept; total 4; due 4"},
        {"discount line after 200", {L(1, 200), L(1, -5, "N", 8)}, plain,
         "amounts 200 -10; discount kept; sub 190; tax kept; tax2 kept; total 190; due 190"},
        {"subtotal", {L(1, 10), L(1, 20), L(5, 5, "Y", 6), L(1, 5)}, plain,
         "amounts 10 20 30* 5; discount kept; sub 35; tax kept; tax2 kept; total 35; due 35"},
        {"group foot", {L(1, 0, "Y", 7), L(1, 4), L(1, 6), L(1, 99, "Y", 77)}, plain,
         "amounts 0 4 6 10*; discount kept; sub 10; tax kept; tax2 kept; total 10; due 10"},
        {"subtotal inside a group", {L(1, 3), L(1, 0, "Y", 7), L(1, 4), L(1, 6), L(0, 0, "N", 6), L(1, 0, "N", 77)},
         plain, "amounts 3 0 4 6 10* 10*; discount kept; sub 13; tax kept; tax2 kept; total 13; due 13"},
        {"discount percent", {L(1, 200)}, percent,
         "amounts 200; discount -20; sub 180; tax kept; tax2 kept; total 180; due 180"},
        {"discount percent not a number", {L(1, 200)}, percentText,
         "amounts 200; discount kept; sub 193; tax kept; tax2 kept; total 193; due 193"},
        {"calc tax on the taxable part", {L(1, 100, "Y"), L(1, 100, "N")}, calcTax,
         "amounts 100 100; discount kept; sub 180; tax 4.5; tax2 kept; total 184.5; due 184.5"},
        {"second tax on shipping", {L(1, 100, "y"), L(1, 100, "N")}, calcTax2,
         "amounts 100 100; discount kept; sub 200; tax kept; tax2 15; total 265; due 265"},
        {"prices from amounts", {[] { T::Line l = L(4, 0); l.extention = 10; return l; }(), L(0, 3)}, fromAmounts,
         "amounts 10 0; discount kept; sub 10; tax kept; tax2 kept; total 10; due 10"},
    };
    // The reference is not const because `run` changes the row's own lines, which `Text` then
    // reads.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const T::Result r = T::run(c.lines, c.header);
        EXPECT_EQ(Text(c.lines, r), QString::fromLatin1(c.expected));
    }
}

TEST(WorkOrderTotalsTest, SubtotalAndFootLinesAreReset)
{
    // The foot and the subtotal start with nonzero quantities and prices and with "Y", so the
    // checks below can tell a reset from untouched defaults. The group's only member amounts to 2
    // × 4 = 8; adding the foot again would make the subtotal 16.
    QVector<T::Line> lines = {L(1, 0, "Y", 7), L(2, 4), L(1, 8, "Y", 77), L(3, 3, "Y", 6)};
    T::run(lines, {});
    // An ordinary member keeps its price; only the foot and the subtotal are cleared.
    EXPECT_EQ(lines[1].unitPrice, 4);
    for (int i : {2, 3}) {
        EXPECT_EQ(lines[i].quantity, 0) << i;
        EXPECT_EQ(lines[i].unitPrice, 0) << i;
        EXPECT_EQ(lines[i].taxable, "N") << i;
    }
    EXPECT_EQ(lines[2].extention, 8);
    EXPECT_EQ(lines[3].extention, 8) << "the subtotal after a foot counts the group's members";
}
