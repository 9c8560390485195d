// The line operations the document grids share, over the sales columns on both engines: typed
// lookup, group expansion, deletion and rescale, Find, the Tax flag and the new-row guard.
#include "salesdb.h"

#include "sales/lineoperations.h"

class LineOperationsTest : public SalesDbTest {
protected:
    const LineColumns c = SalesLineColumns();
    // A line typed with an item, expanded when it is a group.
    void typeItem(int row, const QString& text)
    {
        auto item = FindTypedItem(text, "SalesPrice", *conn);
        ASSERT_TRUE(item) << text.toStdString();
        FillLineFromItem(model, c, row, *item);
        if (item->type == GroupHeadType)
            ExpandGroup(model, c, row, *item, ReadGroupComponents(item->key, "SalesPrice", *conn));
    }
};

// Code, name or full name, a code match first, so both engines take the same item; nothing for
// no match.
TEST_P(LineOperationsTest, TypedLookupTakesTheSameItemOnBothEngines)
{
    const struct {
        const char* typed;
        long key;
    } cases[] = {{"A1", 1}, {" apple ", 1}, {"B2", 2}, {"bolt", 2}, {"x9", 3}, {"tools:b2", 3}, {"nothing", 0}, {"  ", 0}};
    for (const auto& t : cases) {
        const auto item = FindTypedItem(t.typed, "SalesPrice", *conn);
        EXPECT_EQ(item ? item->key : 0, t.key) << t.typed;
    }
    const auto apple = FindTypedItem("A1", "SalesPrice", *conn);
    EXPECT_EQ(apple->fullName, "Apple");
    EXPECT_TRUE(apple->taxable);
    EXPECT_DOUBLE_EQ(apple->price, 2.5);
}

// A group typed on a line: head, members, foot with the members' sum; deleting from the head
// or the foot removes the block, and keeping the head leaves it alone.
TEST_P(LineOperationsTest, GroupExpandsAndDeletes)
{
    openLines("Invoice", "none");
    model.appendLine();
    typeItem(0, "B2");
    model.appendLine();
    typeItem(1, "KIT");
    model.appendLine();
    typeItem(5, "SVC");
    EXPECT_EQ(column(c.item), "Bolt|Kit|Apple|Bolt|* Subtotal *|Service");
    EXPECT_EQ(column(c.itemType), "2|7|2|2|77|1");
    EXPECT_EQ(column(c.description), "Steel bolt|  *****|Red apple|Steel bolt|Apple kit|Labour");
    EXPECT_EQ(column(c.quantity), "1|1|2|5|1|1");
    EXPECT_EQ(column(c.amount), "0.4|0|5|2|7|30");
    EXPECT_EQ(column(c.taxable), "N|Y|Y|N|Y|N");
    EXPECT_EQ(column(c.productKey), "2|4|1|2|4|5");

    EXPECT_EQ(DeleteGroupBlock(model, c, 4, false), 1) << "from the foot back through the head";
    EXPECT_EQ(column(c.item), "Bolt|Service");
    typeItem(1, "KIT");
    EXPECT_EQ(DeleteGroupBlock(model, c, 1, true), 1) << "an item typed over the head keeps its line";
    EXPECT_EQ(column(c.item), "Bolt|Kit");
    typeItem(1, "KIT");
    EXPECT_EQ(DeleteGroupBlock(model, c, 1, false), 0) << "the last line follows when none does";
    EXPECT_EQ(column(c.item), "Bolt");
}

// Rescale by the head's quantity: 1 -> 3 triples members; from 0 the ratio is the new
// quantity; a head set to 0 or blank becomes 1.
TEST_P(LineOperationsTest, GroupRescalesByItsHead)
{
    const struct {
        const char* name;
        double old;
        QVariant head;
        const char* quantities;
        const char* amounts;
    } cases[] = {
        {"1 to 3", 1, 3, "3|6|15|1", "0|15|6|21"},
        {"from 0 to 2", 0, 2, "2|4|10|1", "0|10|4|14"},
        {"to 0 the head becomes 1", 2, 0, "1|1|2.5|1", "0|2.5|1|3.5"},
        {"cleared, the head becomes 1", 2, QVariant(), "1|1|2.5|1", "0|2.5|1|3.5"},
    };
    for (const auto& t : cases) {
        openLines("Invoice", "none");
        model.appendLine();
        typeItem(0, "KIT");
        model.setValue(0, c.quantity, t.head);
        RescaleGroup(model, c, 0, t.old);
        EXPECT_EQ(column(c.quantity), t.quantities) << t.name;
        EXPECT_EQ(column(c.amount), t.amounts) << t.name;
    }
}

// Find: from the line after the current one, from the first when on the last, numbers as
// "0.00", without regard to case; a text above the cursor is not found.
TEST_P(LineOperationsTest, FindRules)
{
    openLines("Invoice", "none");
    for (const char* code : {"A1", "B2", "SVC"}) {
        const int row = model.appendLine();
        typeItem(row, code);
    }
    model.setValue(1, c.price, 12.5);
    const struct {
        const char* text;
        int current;
        int found;
    } cases[] = {{"12.50", 0, 1}, {"labour", 0, 2}, {"red", 2, 0}, {"red", 1, -1}, {"STEEL", -1, 1}, {"zzz", 0, -1}};
    for (const auto& t : cases)
        EXPECT_EQ(FindLine(model, t.text, t.current), t.found) << t.text << " from " << t.current;
}

TEST(LineRules, TaxFlagAndNewRowGuard)
{
    EXPECT_EQ(TaxFlagOf("n"), "N");
    EXPECT_EQ(TaxFlagOf("N"), "N");
    EXPECT_EQ(TaxFlagOf("x"), "Y");
    EXPECT_EQ(TaxFlagOf(""), "Y");
    EXPECT_EQ(ToggledTaxFlag("n"), "Y");
    EXPECT_EQ(ToggledTaxFlag("Y"), "N");
    EXPECT_EQ(ToggledTaxFlag(""), "N");
    EXPECT_TRUE(NewLineRefused(4, "", 3));
    EXPECT_FALSE(NewLineRefused(4, "A1", 3));
    EXPECT_FALSE(NewLineRefused(2, "", 1)) << "near the top a line is always added";
    EXPECT_FALSE(NewLineRefused(5, "", 3));
}

STOCKLANE_BOTH_ENGINES(LineOperationsTest);
