// Screen templates: the parsing rules every reader shares, the 44-line writer, the catalogue per
// kind, and the template row read on both engines.
#include "sales/screentemplate.h"

#include "support/schematest.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Parsed lines as "item:state:caption" ("~" for a line without a caption), joined by " ; ".
std::string Lines(const QString& text)
{
    QStringList out;
    // The caption is filled in last, so a "%1" inside it would stay as text and not be taken for a
    // place marker. The "~" keeps a missing caption apart from an empty one.
    for (const ScreenTemplateLine& l : ParseScreenTemplate(text))
        out << QStringLiteral("%1:%2:%3").arg(l.item).arg(l.shown ? 1 : 0).arg(l.caption ? *l.caption : "~");
    return out.join(" ; ").toStdString();
}

struct ParseCase {
    const char* what;
    const char* text;
    const char* lines;
};

} // namespace

TEST(ScreenTemplateParse, FollowsTheRulesLineByLine)
{
    // Expected strings list the surviving lines, so "" means that all were dropped. "scrHead,ch"
    // is exactly ten characters long; "scrHead,check" is longer but lacks the item and state
    // fields. The state is compared untrimmed, which is why " 1" reads as hidden.
    const ParseCase cases[] = {
        {"a whole line", "scrHead,check,5,1,Date", "5:1:Date"},
        {"an empty caption", "scrHead,check,5,1,", "5:1:"},
        {"four fields keep the caption", "scrHead,check,5,1", "5:1:~"},
        {"too few fields", "scrHead,check,5", ""},
        {"ten characters or fewer", "scrHead,ch\r\nscrHead,check", ""},
        {"other first words", "scrhead,check,5,1,X\r\nscrHead,Check,5,1,X\r\nlabel,check,5,1,X", ""},
        {"an item that is no number is item 0", "scrHead,check,x,1,Title", "0:1:Title"},
        {"items outside 0 to 43", "scrHead,check,44,1,X\r\nscrHead,check,-1,1,X\r\nscrHead,check,43,1,Y", "43:1:Y"},
        {"a comma cuts the caption", "scrHead,check,9,1,Ship, date,extra", "9:1:Ship"},
        {"only \"1\" shows", "scrHead,check,5, 1,A\r\nscrHead,check,6,2,B\r\nscrHead,check,7,0,C", "5:0:A ; 6:0:B ; 7:0:C"},
        {"a blank caption is empty, others untrimmed", "scrHead,check,5,1,   \r\nscrHead,check,6,1, Due ",
         "5:1: ; 6:1: Due "},
        {"lines in text order", "scrHead,check,17,1,Loc\r\nscrHead,check,17,0,Loc", "17:1:Loc ; 17:0:Loc"},
        {"a leading empty line and no final line end", "\r\nscrHead,check,1,1,Customer\r\nscrHead,check,2,0,Bill",
         "1:1:Customer ; 2:0:Bill"},
        {"a bad line does not stop the reading", "scrHead,check,1\r\ngarbage\r\nscrHead,check,3,1,Ship to\r\n",
         "3:1:Ship to"},
        {"empty text", "", ""},
    };
    // The row's description goes into the failure message, since the loop runs all cases under one
    // test name.
    for (const ParseCase& c : cases)
        EXPECT_EQ(Lines(QString::fromUtf8(c.text)), c.lines) << c.what;
}

// The windows apply every line in order (the last line for an item wins); the HTML output takes
// the first line of an item.
TEST(ScreenTemplateParse, FirstLineOfAnItem)
{
    // Both lines name item 17 but differ in state and caption, so taking the last one would fail
    // both checks below. Item 16 has no line and gives an empty optional.
    const auto lines = ParseScreenTemplate("scrHead,check,17,1,Loc\r\nscrHead,check,17,0,Other\r\n");
    const auto first = FirstScreenTemplateLine(lines, 17);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->shown);
    EXPECT_EQ(*first->caption, "Loc");
    EXPECT_FALSE(FirstScreenTemplateLine(lines, 16));
}

// The writer's 44 lines read back as written; an item the kind does not offer is written hidden.
TEST(ScreenTemplateWriter, WritesFortyFourLinesThatReadBack)
{
    ScreenTemplateItems items;
    // The states are mixed on purpose: multiples of 3 (0, 3, up to 42) are hidden and the others
    // shown, so a writer that used one state throughout, or shifted the items by one, would be
    // caught.
    for (int i = 0; i < ScreenTemplateItemCount; ++i)
        items[size_t(i)] = {i % 3 != 0, QStringLiteral("Caption %1").arg(i)};
    const QString text = ScreenTemplateText(items);
    // 44 line ends for 44 items means that the last line is closed too; the parser must not turn
    // that final line end into a 45th line.
    EXPECT_EQ(text.count("\r\n"), 44);
    EXPECT_TRUE(text.startsWith("scrHead,check,0,0,Caption 0\r\nscrHead,check,1,1,Caption 1\r\n"));
    EXPECT_TRUE(text.endsWith("scrHead,check,43,1,Caption 43\r\n"));
    const auto lines = ParseScreenTemplate(text);
    // The loop below indexes the parsed lines by item, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), 44);
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        EXPECT_EQ(lines[i].item, i);
        EXPECT_EQ(lines[i].shown, i % 3 != 0) << i;
        EXPECT_EQ(*lines[i].caption, QStringLiteral("Caption %1").arg(i));
    }

    // For a transfer, item 1 (not offered) is hidden whatever it holds; item 2 is offered.
    const auto transfer = ParseScreenTemplate(ScreenTemplateText(items, "Transfer"));
    // Items 1 and 2 both went in as shown, as neither is a multiple of 3, so the difference comes
    // from the kind alone. The caption of the hidden item is still written.
    EXPECT_FALSE(transfer[1].shown);
    EXPECT_TRUE(transfer[2].shown);
    EXPECT_EQ(*transfer[1].caption, "Caption 1");
}

TEST(ScreenTemplateCatalogue, OffersEachKindItsItems)
{
    struct Case {
        const char* kind;
        int item;
        bool offered;
        const char* caption;
    };
    // An entry that is not offered still carries a caption: "Paid Amount" for item 19 of an
    // invoice, but "Check1" for item 42 of an order. Changing the offered flag therefore must not
    // clear the text.
    const Case cases[] = {
        {"Invoice", 4, true, "Invoice #"},         {"SaleReceipt", 0, true, "Receipt"},
        {"SaleReceipt", 4, true, "Receipt #"},     {"SaleReceipt", 42, true, "Warranty"},
        {"Order", 0, true, "Sales Order"},         {"Estimate", 0, true, "Estimate"},
        {"Estimate", 6, true, "Due Date"},         {"Order", 42, false, "Check1"},
        {"WorkOrder", 1, true, "Inventory Assembly"}, {"Transfer", 1, false, "Check1"},
        {"Transfer", 10, true, "Destin. Location"}, {"Receiver", 34, true, "Customer:Job"},
        {"Receiver", 43, true, "Costs"},           {"Receiver", 19, false, "Paid"},
        {"Invoice", 19, false, "Paid Amount"},     {"Invoice", 25, false, "Balance Due"},
        {"POrder", 41, true, "Received"},          {"Payment", 1, true, "Customer"},
        {"PaymentVen", 1, true, "Vendor"},         {"PaymentVen", 21, true, "Credit"},
        {"Payment", 21, true, "Deposit"},          {"Invoice", 40, true, "Calculate Price as Amount / Quantity"},
        {"Product", 0, false, "Check1"},
    };
    for (const Case& c : cases) {
        const auto catalogue = ScreenTemplateCatalogue(c.kind);
        // The catalogue is an optional that is dereferenced next, so an unknown kind has to end
        // the test here.
        ASSERT_TRUE(catalogue) << c.kind;
        const ScreenCatalogueEntry& e = (*catalogue)[size_t(c.item)];
        EXPECT_EQ(e.offered, c.offered) << c.kind << " " << c.item;
        EXPECT_EQ(e.caption, c.caption) << c.kind << " " << c.item;
    }
    // A known kind that offers nothing differs from an unknown one: "Customer" returns a catalogue
    // whose entries are all not offered, while "Letter" returns no catalogue.
    const auto customer = ScreenTemplateCatalogue("Customer");
    ASSERT_TRUE(customer);
    // The loop walks a named variable; dereferencing the call's temporary result in the loop
    // header could leave the range dangling before C++23.
    for (const ScreenCatalogueEntry& e : *customer)
        EXPECT_FALSE(e.offered);
    EXPECT_FALSE(ScreenTemplateCatalogue("Letter"));
}

class ScreenTemplateRowTest : public SchemaTest {
protected:
    ScreenTemplateRowTest() : SchemaTest(Objects::Tables) {}
};

// No row for a key of 0 or one that no row has; a Null text reads as empty.
TEST_P(ScreenTemplateRowTest, ReadsTheRowOfAKey)
{
    // The keys are given explicitly, so the reads below can name them and 3 is sure to be free.
    // Row 2 stores NULL, not an empty string.
    exec("insert into Template (PKey, FormName, TemplateName, TemplateScreen, Inactive) values "
         "(1, 'Invoice', 'A', 'scrHead,check,0,1,Bill', 0), (2, 'Invoice', 'B', NULL, 0)");
    // The fallback "none" separates the two outcomes: a row with a Null text gives "", whereas a
    // row that was not found would give "none" and fail.
    EXPECT_EQ(ReadScreenTemplate(*conn, 1).value_or("none"), "scrHead,check,0,1,Bill");
    EXPECT_EQ(ReadScreenTemplate(*conn, 2).value_or("none"), "");
    EXPECT_FALSE(ReadScreenTemplate(*conn, 3));
    EXPECT_FALSE(ReadScreenTemplate(*conn, 0));
}
// TEST_P bodies run only through an instantiation of their suite, so a new parameterised fixture
// needs its own line like this one.
STOCKLANE_BOTH_ENGINES(ScreenTemplateRowTest);
