// Sales document figures: line prices and amounts, subtotal and group lines, discount, the two
// taxes, total and balance, from the values the window hands over.
#include "sales/salestotals.h"

#include "support/localescope.h"

#include <gtest/gtest.h>

namespace {

// The brace list is filled in the order quantity, unit price, amount, taxable flag, item type, so
// swapping two number arguments still compiles and gives wrong figures. The defaults make an
// untaxed line of type 0.
TotalsLine L(double q, double p, double a, const char* tax = "N", long type = 0) { return {q, p, a, tax, type}; }

// QString::number writes a double with six significant digits, so 10 reads "10" but 1234.567 would
// read "1234.57"; the expected strings keep to small whole amounts.
QString Amounts(const QVector<TotalsLine>& lines)
{
    QStringList out;
    for (const TotalsLine& l : lines)
        out << QString::number(l.extention);
    return out.join(' ');
}

} // namespace

class SalesTotalsTest : public ::testing::Test {
protected:
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// The worked example: 2 x 10.125 taxable and 1 x 5.00, 10 % discount, 8 % tax, shipping 3.00.
TEST_F(SalesTotalsTest, WorkedExampleEndsAt2718)
{
    QVector<TotalsLine> lines{L(2, 10.125, 0, "Y"), L(1, 5, 0, "N")};
    TotalsHeader h;
    h.discountPercent = "10";
    h.shipping = "3.00";
    h.calcTax = true;
    h.taxRate = "8";
    const TotalsResult t = SalesTotals::recalc(lines, h);
    // The price is rounded before it is multiplied: 10.125 goes to the even cent, 10.12, and 2 x
    // 10.12 = 20.24. The raw price would give 20.25.
    EXPECT_DOUBLE_EQ(lines[0].unitPrice, 10.12);
    EXPECT_DOUBLE_EQ(lines[0].extention, 20.24);
    ASSERT_TRUE(t.discount);
    // 10 % of 20.24 + 5.00 = 25.24 is 2.524, rounded to 2.52 and held as a negative amount.
    EXPECT_DOUBLE_EQ(*t.discount, -2.52);
    EXPECT_DOUBLE_EQ(t.subTotal, 22.72);
    // The taxed line bears its share of the discount: 20.24 less 10 % is about 18.22, and 8 % of
    // that is 1.46. Taking the whole 2.52 off it would give 1.42.
    EXPECT_DOUBLE_EQ(t.tax, 1.46);
    EXPECT_NEAR(t.total, 27.18, 1e-9);
    EXPECT_NEAR(t.balanceDue, 27.18, 1e-9);
}

// Subtotal lines and group feet take the sums the walk kept.
TEST_F(SalesTotalsTest, SubtotalAndGroupLines)
{
    struct Case {
        const char* name;
        QVector<TotalsLine> lines;
        const char* amounts;
        double subTotal;
    };
    // Type 7 is a group head, 77 its foot and 6 a subtotal. In the second case the foot's 13 = 10
    // + 3 leaves out the head's own 1, which the document subtotal of 14 includes.
    const Case cases[] = {
        {"subtotal outside a group sums since the previous one, a second one shows 0",
         {L(1, 2, 0), L(1, 3, 0), L(0, 0, 0, "Y", 6), L(0, 0, 0, "Y", 6), L(1, 4, 0), L(0, 0, 0, "N", 6)},
         "2 3 5 0 4 4", 9},
        {"subtotal right after a head shows 0; the foot keeps the whole group",
         {L(1, 1, 0, "N", 7), L(0, 0, 0, "N", 6), L(2, 5, 0), L(0, 0, 0, "N", 6), L(1, 3, 0), L(1, 0, 0, "N", 77)},
         "1 0 10 10 3 13", 14},
        {"a foot does not reset the subtotal since the last subtotal line",
         {L(1, 1, 0, "N", 7), L(1, 2, 0), L(1, 0, 0, "N", 77), L(1, 4, 0), L(0, 0, 0, "N", 6)}, "1 2 2 4 7", 7},
    };
    for (const Case& c : cases) {
        QVector<TotalsLine> lines = c.lines;
        const TotalsResult t = SalesTotals::recalc(lines, TotalsHeader{});
        EXPECT_EQ(Amounts(lines), c.amounts) << c.name;
        EXPECT_DOUBLE_EQ(t.subTotal, c.subTotal) << c.name;
        // The cases start some subtotal lines as "Y" and the feet with quantity 1, so these checks
        // fail unless recalc resets both fields.
        for (const TotalsLine& l : lines)
            if (l.itemType == 6 || l.itemType == 77) {
                EXPECT_EQ(l.taxable, "N") << c.name;
                EXPECT_EQ(l.quantity, 0) << c.name;
            }
    }
}

// "Calculate Price": the price follows the amount; quantity 0 gives price 0; the amount stays.
TEST_F(SalesTotalsTest, CalculatePriceFromAmounts)
{
    // 10 / 3 gives the price 3.33 and replaces the 99, while the amount stays 10 and does not
    // become 3 x 3.33 = 9.99.
    QVector<TotalsLine> lines{L(3, 99, 10), L(0, 7, 4)};
    TotalsHeader h;
    h.calcPrice = true;
    const TotalsResult t = SalesTotals::recalc(lines, h);
    EXPECT_DOUBLE_EQ(lines[0].unitPrice, 3.33);
    EXPECT_DOUBLE_EQ(lines[0].extention, 10);
    EXPECT_DOUBLE_EQ(lines[1].unitPrice, 0);
    EXPECT_DOUBLE_EQ(lines[1].extention, 4);
    EXPECT_DOUBLE_EQ(t.subTotal, 14);
}

// Header boxes as they show: typed discount and tax kept, shipping with grouping, no lines,
// a sales receipt's balance.
TEST_F(SalesTotalsTest, HeaderBoxes)
{
    struct Case {
        const char* name;
        QVector<TotalsLine> lines;
        TotalsHeader h;
        std::optional<double> discount;
        double subTotal, tax, total, balance;
    };
    TotalsHeader typedDiscount;
    typedDiscount.discountPercent = "abc";
    typedDiscount.discount = "-10.00";
    typedDiscount.calcTax = true;
    typedDiscount.taxRate = "10";
    TotalsHeader typedTax;
    // 1.235 rounds to 1.24, so the total is 11.24 and the 5 paid leaves 6.24.
    typedTax.tax = "1.235";
    typedTax.paid = 5;
    TotalsHeader shipping;
    shipping.shipping = "1,250.00";
    shipping.calcTax = true;
    shipping.taxShipping = true;
    shipping.taxRate = "10";
    TotalsHeader noLines;
    // The percentage wins over the typed -3: 5 % of nothing is a discount of 0.0, which is a value
    // and not nullopt.
    noLines.discountPercent = "5";
    noLines.discount = "-3";
    TotalsHeader receipt;
    receipt.saleReceipt = true;
    receipt.paid = 1;
    const Case cases[] = {
        {"non-numeric Discount % keeps the typed discount, which lowers the taxable part",
         {L(1, 100, 0, "Y")}, typedDiscount, std::nullopt, 90, 9, 99, 99},
        {"Calc Tax off keeps the typed tax, rounded", {L(1, 10, 0)}, typedTax, std::nullopt, 10, 1.24, 11.24, 6.24},
        {"shipping 1,250.00 is taxed as 1250", {}, shipping, std::nullopt, 0, 125, 1375, 1375},
        {"no lines: subtotal is the discount box, a percentage gives 0", {}, noLines, 0.0, 0, 0, 0, 0},
        {"a sales receipt owes nothing", {L(2, 3, 0)}, receipt, std::nullopt, 6, 0, 6, 0},
    };
    for (const Case& c : cases) {
        QVector<TotalsLine> lines = c.lines;
        const TotalsResult t = SalesTotals::recalc(lines, c.h);
        // Presence is compared first, because nullopt (no new discount worked out) must not pass
        // for a discount of 0.
        EXPECT_EQ(t.discount.has_value(), c.discount.has_value()) << c.name;
        if (t.discount && c.discount)
            EXPECT_DOUBLE_EQ(*t.discount, *c.discount) << c.name;
        EXPECT_NEAR(t.subTotal, c.subTotal, 1e-9) << c.name;
        EXPECT_NEAR(t.tax, c.tax, 1e-9) << c.name;
        EXPECT_NEAR(t.total, c.total, 1e-9) << c.name;
        EXPECT_NEAR(t.balanceDue, c.balance, 1e-9) << c.name;
    }
}
