// The HTML page of a sales document laid out by its screen template, on both engines.
#include "htmlfixture.h"
#include "mail/htmlpage.h"
#include "mail/templatedocumenthtml.h"

#include "core/base/apperror.h"

namespace {

// The page's font wrapping. An empty text still yields the tags, which is how the tests tell an
// emptied caption from a missing cell.
QString f(const QString& text) { return "<FONT FACE=\"Arial\" SIZE= 4>" + text + "</FONT>"; }

// A template showing every item with the caption "I<n>", but for the items given hidden.
QString templateText(std::initializer_list<int> hidden)
{
    ScreenTemplateItems items;
    // An item is shown when the search runs off the end of the hidden list. templateText({26})
    // gives item 26 the flag false and caption "I26", so a caption found on a page names its item.
    for (int i = 0; i < ScreenTemplateItemCount; ++i)
        items[i] = {std::find(hidden.begin(), hidden.end(), i) == hidden.end(), QString("I%1").arg(i)};
    return ScreenTemplateText(items);
}

// Cuts out the item rows between the first C rule and the next D rule. The second search starts
// behind the first hit, so a D rule higher up is not taken. Both rules must be on the page.
QString linesOf(const QString& page)
{
    const QString start = HtmlRuleRow(HtmlRule::C);
    const int from = page.indexOf(start) + start.size();
    return page.mid(from, page.indexOf(HtmlRuleRow(HtmlRule::D), from) - from);
}

class TemplateDocumentHtmlTest : public HtmlFixture {
protected:
    // Replaces the stored templates by one with key 5, so a test can render several times with
    // different hidden items. The last one stays in the table for calls made directly afterwards.
    QString render(std::initializer_list<int> hidden, const QString& kind = "Invoice", long key = 1)
    {
        exec("delete from Template");
        exec("insert into Template (PKey, FormName, TemplateName, TemplateScreen, Inactive) values (5, ?, 'T', ?, 0)",
             {kind, templateText(hidden)});
        return TemplateDocumentHtml(*conn, 5, kind, key);
    }
};

TEST(ScreenTemplateLabel, ReadsTheFirstLineOfAnItem)
{
    // The third field is the item, the fourth the shown flag and the fifth the caption. Item 5
    // stands twice and the first line wins, a caption of blanks becomes empty, and item 9 counts
    // as shown without any caption field.
    const QVector<ScreenTemplateLine> lines =
        ParseScreenTemplate("scrHead,check,5,1,Date:\r\nscrHead,check,5,0,Other\r\nscrHead,check,6,0,Due\r\n"
                            "scrHead,check,7,1,   \r\nscrHead,check,9,1\r\nshort\r\n");
    const struct {
        int item;
        bool shown;
        const char* caption;
    } cases[] = {{5, true, "Date:"}, {6, false, "Due"}, {7, true, ""}, {9, true, ""}, {8, false, "kept"}};
    for (const auto& c : cases) {
        // Set anew for each case: item 8 is not in the template, and its caption must come back
        // untouched.
        QString caption = "kept";
        EXPECT_EQ(ScreenTemplateLabel(c.item, lines, caption), c.shown) << c.item;
        EXPECT_EQ(caption, c.caption) << c.item;
    }
}

TEST_P(TemplateDocumentHtmlTest, HiddenItemsLeaveCaptionAndValueOut)
{
    // With nothing hidden, this page is the yardstick for the cases below.
    const QString all = render({});
    EXPECT_TRUE(all.contains("<TD rowspan=2 colspan=3 valign=center align=right>" + f("I0") +
                             "</TD><TD rowspan=2 valign=center align=right>" + f("0000001") + "</TD></TR>"));
    EXPECT_TRUE(all.contains(f("I12 ") + "</B>" + f("UPS")));
    EXPECT_TRUE(all.contains(f("I10 ") + "</B>" + f("Net 30")));
    EXPECT_TRUE(all.contains(f("I3: ") + "</B>" + f("Dock 4")));
    EXPECT_TRUE(linesOf(all).startsWith("<TR><TD  align=left>" + f("P1") + "</TD>\r\n<TD colspan=2 align=left>" +
                                        f(" Bolt  / SN-1 / Main / 2025-03-05") + "</TD>\r\n<TD  align=center>" + f("Y") +
                                        "</TD>\r\n<TD  align=right>" + f(" 3") + "</TD>\r\n"))
        << linesOf(all).toStdString();

    // Hiding item 29 empties the quantity heading and the quantity cell of both lines, hence the
    // count of 2. The cells themselves remain, so the table keeps its columns.
    const QString noQuantity = render({29});
    EXPECT_TRUE(noQuantity.contains("<TD  valign=middle align=center>" + f("I28") + "</TD>\r\n<TD  valign=middle align=center>" +
                                    f("") + "</TD>\r\n"));
    EXPECT_EQ(linesOf(noQuantity).count("<TD  align=right>" + f("") + "</TD>"), 2);

    // Code hidden, taxable shown: the description spans three columns and the tax cell stays.
    const QString noCode = render({26});
    EXPECT_TRUE(linesOf(noCode).startsWith("<TR><TD colspan=3 align=left>" + f(" Bolt  / SN-1 / Main / 2025-03-05") +
                                           "</TD>\r\n<TD  align=center>" + f("Y") + "</TD>\r\n"));

    // Serial and location without the description: " / " even for an empty serial.
    const QString noDescription = render({27, 42});
    // The heading is joined from the captions still shown, and each joined part brings its own " /
    // ", even when the description before it is gone.
    EXPECT_TRUE(noDescription.contains("<TD colspan=2 valign=middle align=center>" + f(" / I32 / I33") + "</TD>"));
    EXPECT_TRUE(linesOf(noDescription).contains(f(" / SN-1 / Main")));
    EXPECT_TRUE(linesOf(noDescription).contains(f(" /  / Main")));

    const QString hidden = render({12, 7, 6, 15});
    // The blank after the caption is not part of it, so a hidden "I12 " leaves " " behind,
    // followed by an empty value.
    EXPECT_TRUE(hidden.contains(f(" ") + "</B>" + f("") + "</TD></TR>")) << "ship via";
    EXPECT_FALSE(hidden.contains(f("CPO-9")));
    EXPECT_FALSE(hidden.contains(f("4/4/2024")));
    EXPECT_FALSE(hidden.contains(f("Thank you")));
}

// With a percentage the caption stands before both 5 % and 10. At zero per cent the percentage
// cell is dropped and both captions are emptied, but the amount of 10 still prints.
TEST_P(TemplateDocumentHtmlTest, DiscountCaptionStandsBeforeEachFigure)
{
    exec("update Invoice set DiscountProc = 5, Discount = 10 where InvKey = 1");
    EXPECT_TRUE(render({}).contains("<TD></TD><TD colspan=2 align=right><B>" + f("I35") + "</B></TD><TD  align=center>" + f(" 5 %") +
                                    "</TD><TD valign=top align=right><B>" + f("I35") + "</B></TD><TD valign=top align=right>" +
                                    f(" 10") + "</TD></TR>"));
    // Discount keeps the 10 set above; just the percentage changes.
    exec("update Invoice set DiscountProc = 0 where InvKey = 1");
    EXPECT_TRUE(render({}).contains("<TD></TD><TD colspan=2 align=right><B>" + f("") + "</B></TD><TD valign=top align=right><B>" +
                                    f("") + "</B></TD><TD valign=top align=right>" + f(" 10") + "</TD></TR>"));
}

TEST_P(TemplateDocumentHtmlTest, PaidRowsByKind)
{
    // The row has the same frame for the three kinds. An invoice shows its 10.00, an estimate
    // leaves caption and figure empty, and an order shows the caption with 0.00.
    const QString paidRow = "<TR><TD></TD><TD></TD><TD colspan=2 valign=top align=right><B>";
    EXPECT_TRUE(render({}).contains(paidRow + f("I19") + "</B></TD><TD  valign=top align=right>" + f("10.00")));
    EXPECT_TRUE(render({}, "Estimate", 1).contains(paidRow + f("") + "</B></TD><TD  valign=top align=right>" + f("") + "</TD></TR>"));
    EXPECT_TRUE(render({}, "Order", 1).contains(paidRow + f("I19") + "</B></TD><TD  valign=top align=right>" + f("0.00")));
}

TEST_P(TemplateDocumentHtmlTest, RefusalsAndFailures)
{
    // The page is not used; the call stores template 5, which the calls below need.
    render({});
    // Template key 0 and the kind SaleReceipt are refused with an empty string, whereas a record
    // or template that cannot be found throws an AppError naming its key.
    EXPECT_EQ(TemplateDocumentHtml(*conn, 0, "Invoice", 1), "");
    EXPECT_EQ(TemplateDocumentHtml(*conn, 5, "SaleReceipt", 1), "");
    const auto message = [&](long templateKey, long key) {
        try {
            TemplateDocumentHtml(*conn, templateKey, "Invoice", key);
        } catch (const AppError& e) {
            return e.description();
        }
        return QString("rendered");
    };
    EXPECT_EQ(message(5, 99), "Invoice 99 was not found.");
    EXPECT_EQ(message(6, 1), "Template 6 was not found.");

    // The purchase variant: the vendor, no order numbers, address lines 4 and 5.
    const QString receipt = TemplatePurchaseHtml(*conn, 5, "Receiver", 1);
    for (const char* text : {"Acme Supply", "I2: ", "Vendor Invoice:: ", "VI-55", "Dept 5", "P2"})
        EXPECT_TRUE(receipt.contains(f(text))) << text;
    // Item 7 is shown in the template, so its caption is missing because of the purchase variant
    // and not because it is hidden.
    EXPECT_FALSE(receipt.contains(f("I7 ")));
    // The purchase function refuses a sales kind in the same quiet way. The receipt above was
    // rendered with a template stored for "Invoice", so the form name does not have to match
    // there.
    EXPECT_EQ(TemplatePurchaseHtml(*conn, 5, "Invoice", 1), "");
}

// Without this instantiation the TEST_P cases above would not run; the plain TEST of
// ScreenTemplateLabel needs no database and runs once.
STOCKLANE_BOTH_ENGINES(TemplateDocumentHtmlTest);

} // namespace
