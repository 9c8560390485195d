// The item price calculation as one table: markups, margins, the discount from the vendor
// price of the same run, manual and typed methods, blank values, and margins of 100 or more.
#include "masters/itemprices.h"

#include <gtest/gtest.h>

// Feeds CalculateItemPrices a table of inputs and compares the new list price, the new sales price
// and the refused margins. The list price is worked out first, because a discount on the sales
// side starts from the list price of the same run. A price that is not calculated is reported as
// unchanged, and an impossible margin also adds its caption to the refusals.
TEST(ItemPrices, MethodsDeriveThePricesFromTheCostOrTheVendorPrice)
{
    const QVariant blank = QString(" ");
    const QVariant none; // Null
    const struct {
        const char* what;
        // In order: cost, list price, sales price, list percent, sales percent, then the two
        // methods. Markup: 80 * 1.25 = 100, and 10 % off gives 90. Margin: 60 / (1 - 0.40) = 100.
        ItemPriceInput in;
        // When the list price is kept, a discount uses the old one: with a refused margin of 150
        // and a list price of 5, 20 % off gives 4.
        QVariant list, sales; // the new prices; invalid: kept
        QStringList refused;
    } cases[] = {
        {"markup, then discount from that list price",
         {80, 0, 0, 25, 10, "% Markup from Cost", "Discount from List"}, 100.0, 90.0, {}},
        {"margin", {60, 5, 7, 0, 40, "Manual ", "Margin from Cost"}, QVariant(), 100.0, {}},
        {"vendor price by margin", {60, 5, 7, 40, 0, " Margin from Cost ", "Manual"}, 100.0, QVariant(), {}},
        {"discount from a manual list price", {1, 50, 7, 0, 20, "Manual ", "Discount from List"}, QVariant(), 40.0, {}},
        {"sales markup", {10, 0, 0, 0, 15, "Manual", "% Markup from Cost"}, QVariant(), 11.5, {}},
        {"both manual", {80, 5, 7, 25, 10, "Manual ", "Manual"}, QVariant(), QVariant(), {}},
        {"typed and blank methods", {80, 5, 7, 25, 10, "Cost plus", " "}, QVariant(), QVariant(), {}},
        {"blank percent: markup gives the cost", {80, 5, 7, blank, none, "% Markup from Cost", "Margin from Cost"},
         80.0, 80.0, {}},
        {"blank cost counts as 0", {none, 5, 7, 25, 10, "% Markup from Cost", "Margin from Cost"}, 0.0, 0.0, {}},
        {"margin of 100 keeps the price", {60, 5, 7, 100, 100, "Margin from Cost", "Margin from Cost"}, QVariant(),
         QVariant(), {"Vendors Price", "Sales Price"}},
        {"margin of 150 keeps it, the rest goes on", {60, 5, 7, 150, 20, "Margin from Cost", "Discount from List"},
         QVariant(), 4.0, {"Vendors Price"}},
        {"sales margin above 100 with a vendor markup", {60, 5, 7, 50, 150, "% Markup from Cost", "Margin from Cost"},
         90.0, QVariant(), {"Sales Price"}},
    };
    for (const auto& c : cases) {
        const ItemPriceResult r = CalculateItemPrices(c.in);
        EXPECT_EQ(r.listChanged, c.list.isValid()) << c.what;
        // The price is compared only where a change is expected. The comparison allows for
        // rounding, as 1 - 0.40 is not exact in binary.
        if (c.list.isValid())
            EXPECT_DOUBLE_EQ(r.listPrice, c.list.toDouble()) << c.what;
        EXPECT_EQ(r.salesChanged, c.sales.isValid()) << c.what;
        if (c.sales.isValid())
            EXPECT_DOUBLE_EQ(r.salesPrice, c.sales.toDouble()) << c.what;
        // The order counts too: the vendor price is refused before the sales price.
        EXPECT_EQ(r.refused, c.refused) << c.what;
    }
    EXPECT_EQ(MarginRefusedText("Sales Price"),
              "The Sales Price was not calculated: a margin must be below 100. It keeps its value.");
    // "Manual " ends in a blank here but not in the sales list. The table above also passes
    // methods with blanks around them, and they still match.
    EXPECT_EQ(ListPriceMethods(), (QStringList{"Manual ", "% Markup from Cost", "Margin from Cost"}));
    EXPECT_EQ(SalesPriceMethods(), (QStringList{"Manual", "% Markup from Cost", "Margin from Cost", "Discount from List"}));
}
