// The HTML page of orders, invoices, purchase orders and receipts, on both engines.
#include "htmlfixture.h"
#include "mail/documentshtml.h"
#include "mail/htmlpage.h"

#include "core/base/apperror.h"

namespace {

// Renders the fixture's documents with DocumentsHtml and checks the markup by exact fragments, one
// invoice also against a golden page. This helper wraps a text in the default font markup, so a
// match means the whole text of a cell and not a part of it. The line tests first cut the page
// down with linesOf, so that a heading or a total cannot satisfy them. Switches are written to the
// settings file before the page is rendered, because the renderer picks them up from there.
QString f(const QString& text) { return "<FONT FACE=\"Arial\" SIZE= 4>" + text + "</FONT>"; }

// The rows of the lines between the column rule and the footer rule.
QString linesOf(const QString& page)
{
    const QString start = HtmlRuleRow(HtmlRule::C);
    const int from = page.indexOf(start) + start.size();
    // The footer rule is searched from the end of the column rule onwards, and the difference of
    // the two positions is the length to cut.
    return page.mid(from, page.indexOf(HtmlRuleRow(HtmlRule::D), from) - from);
}

class DocumentsHtmlTest : public HtmlFixture {};

TEST_P(DocumentsHtmlTest, InvoiceMatchesItsGoldenPage)
{
    expectGolden(DocumentsHtml(*conn, "Invoice", {1}), "invoice.htm");
}

TEST_P(DocumentsHtmlTest, KeysGiveOneTableEachOrNothing)
{
    // The keys are given in descending order on purpose: invoice 2 must come first, which shows
    // that the page follows the list and not the order of the keys in the database.
    const QString two = DocumentsHtml(*conn, "Invoice", {2, 1});
    EXPECT_EQ(two.count("<TABLE border=0   WIDTH=100%>"), 2);
    EXPECT_EQ(two.count("<TR><TD height=50></TD></TR><TR></TR></TABLE>\r\n"), 2);
    EXPECT_LT(two.indexOf(f("0000002")), two.indexOf(f("0000001")));
    EXPECT_TRUE(two.endsWith("</TABLE>\r\n</body>\r\n</html>"));

    // An empty list of keys still gives the empty frame, whereas a kind this renderer does not
    // handle gives an empty string. The code page is 1252 because the fixture sets MainCharset to
    // 0.
    EXPECT_EQ(DocumentsHtml(*conn, "Invoice", {}), HtmlPageStart(1252) + HtmlPageEnd());
    for (const char* kind : {"SaleReceipt", "Estimate", "WorkOrder", "Transfer", "Payment"})
        EXPECT_EQ(DocumentsHtml(*conn, kind, {1}), "") << kind;
    // Key 1 exists and key 99 does not, so the error has to replace the whole page, including the
    // invoice that could be rendered. The exception is caught by hand to compare its text.
    try {
        DocumentsHtml(*conn, "Invoice", {1, 99});
        ADD_FAILURE() << "a missing second key was rendered";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), "Invoice 99 was not found.");
    }
}

TEST_P(DocumentsHtmlTest, ColumnSwitchesKeepTheTableShape)
{
    const struct {
        // One digit for each switch: 0 prints the column and 1 hides it. The table normally has
        // seven columns, of which the description spans two: 1 + 2 + 1 + 3. Without the code the
        // description spans three, 3 + 1 + 3, so the width stays seven; without the tax column as
        // well it is 3 + 3. A hidden extension keeps its cell with a blank in it.
        const char* checks; // Check0 (code), Check1 (tax), Check2 (ext)
        const char* firstLine;
        const char* headingStart;
    } cases[] = {
        {"000",
         "<TR><TD  align=left>{P1}</TD>\r\n<TD colspan=2 align=left>{Bolt ; Serial #SN-1}</TD>\r\n<TD  align=center>{Y}</TD>\r\n"
         "<TD  align=right>{ 3}</TD>\r\n<TD  align=right>{2.50}</TD>\r\n<TD  align=right>{7.50}</TD></TR>\r\n",
         "<TR><TD  valign=middle align=center>{Product Code:}</TD>"},
        {"100",
         "<TR><TD colspan=3 align=left>{Bolt ; Serial #SN-1}</TD>\r\n<TD  align=center>{Y}</TD>\r\n"
         "<TD  align=right>{ 3}</TD>\r\n<TD  align=right>{2.50}</TD>\r\n<TD  align=right>{7.50}</TD></TR>\r\n",
         "<TR><TD  valign=middle align=center>{}</TD>"},
        {"110", // six columns: the description spans three
         "<TR><TD colspan=3 align=left>{Bolt ; Serial #SN-1}</TD>\r\n"
         "<TD  align=right>{ 3}</TD>\r\n<TD  align=right>{2.50}</TD>\r\n<TD  align=right>{7.50}</TD></TR>\r\n",
         "<TR><TD  valign=middle align=center>{}</TD>"},
        {"001",
         "<TR><TD  align=left>{P1}</TD>\r\n<TD colspan=2 align=left>{Bolt ; Serial #SN-1}</TD>\r\n<TD  align=center>{Y}</TD>\r\n"
         "<TD  align=right>{ 3}</TD>\r\n<TD  align=right>{2.50}</TD>\r\n<TD  align=right> </TD></TR>\r\n",
         "<TR><TD  valign=middle align=center>{Product Code:}</TD>"},
    };
    // Braces in the expected texts stand for the font markup. The parameter is taken by value
    // because replace changes the string in place.
    const auto fonts = [](QString t) { return t.replace("{", "<FONT FACE=\"Arial\" SIZE= 4>").replace("}", "</FONT>"); };
    for (const auto& c : cases) {
        // All three switches are written on each pass, since the settings file keeps the values of
        // the case before.
        for (int i = 0; i < 3; ++i)
            setting("Invoice", QString("Check%1").arg(i), QString(QChar(c.checks[i])));
        const QString page = DocumentsHtml(*conn, "Invoice", {1});
        EXPECT_TRUE(linesOf(page).startsWith(fonts(c.firstLine))) << c.checks << "\n" << linesOf(page).toStdString();
        EXPECT_TRUE(page.contains(fonts(c.headingStart))) << c.checks;
        // The heading must go together with its column, otherwise headings and lines would no
        // longer stand under each other.
        EXPECT_EQ(page.contains(fonts("<TD  valign=middle align=center>{Tax:}</TD>")), c.checks[1] == '0') << c.checks;
        EXPECT_EQ(page.contains(fonts("<TD  valign=middle align=center>{Extention:}</TD></TR>")), c.checks[2] == '0') << c.checks;
    }
}

TEST_P(DocumentsHtmlTest, TotalSwitchesLeaveTheirValuesOut)
{
    for (const char* check : {"Check14", "Check13", "Check8", "Check9", "Check3", "Check4"})
        setting("Invoice", check, "1");
    const QString page = DocumentsHtml(*conn, "Invoice", {1});
    // The row itself stays, with an empty text in the caption's markup, so the rows around it keep
    // their places.
    EXPECT_TRUE(page.contains("<TR><TD></TD><TD></TD><TD></TD><TD valign=top align=right><B>" + f("") + "</B></TD><TR>"))
        << "shipping without caption and value";
    EXPECT_FALSE(page.contains(f("35.80"))) << "total";
    EXPECT_FALSE(page.contains(f("25.80"))) << "balance";
    EXPECT_FALSE(page.contains(f("8.250 %")));
    // The fixed footer prints every total and both discount figures whatever the switches.
    const QString fixed = DocumentsHtml(*conn, "Invoice", {1}, DocumentsHtmlForm::FixedFooter);
    for (const char* text : {"5.00", "35.80", "25.80", "8.250 %", "Shipping:", "Total:", "Balance Due:", "Discount %:"})
        EXPECT_TRUE(fixed.contains(f(text))) << text;
    // The percent comes from DiscountProc, which is 0 for invoice 1.
    EXPECT_TRUE(fixed.contains("<TD  align=center>" + f(" 0") + "</TD>")) << "a zero percent prints";
}

TEST_P(DocumentsHtmlTest, UseCommentShowsTheProductsComments)
{
    // The comments take the place of the whole description, serial number suffix included. Product
    // 1 has comments; product 2 has NULL there and falls back to its description.
    setting("Invoice", "Check10", "1");
    const QString lines = linesOf(DocumentsHtml(*conn, "Invoice", {1}));
    EXPECT_TRUE(lines.contains(f("Zinc bolt, M8"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(f("Bolt ; Serial #SN-1")));
    EXPECT_TRUE(lines.contains(f("Nut"))) << "a product without comments keeps its description";
    // The switch is still on here, so this shows that the form overrides it.
    EXPECT_TRUE(linesOf(DocumentsHtml(*conn, "Invoice", {1}, DocumentsHtmlForm::NoComments)).contains(f("Bolt ; Serial #SN-1")));
}

TEST_P(DocumentsHtmlTest, ADocumentWithoutPaidRowIsPaidZero)
{
    // The fixture gives invoice 3 the status of a returned document, which has no row in the paid
    // view. The amount must then read 0.00 and not be blank, nor may the invoice drop out.
    const QString page = DocumentsHtml(*conn, "Invoice", {3});
    EXPECT_TRUE(page.contains("<B>" + f("Paid Amount:") + "</B></TD><TD  valign=top align=right>" + f("0.00") + "</TD></TR>"))
        << page.toStdString();
}

TEST_P(DocumentsHtmlTest, ReceiptShowsItsOwnRows)
{
    const QString page = DocumentsHtml(*conn, "Receiver", {1});
    for (const char* text : {"Receiver", "Purchase Order #:", "PO-1", "Date Received:", "3/13/2024", "Vendor Invoice:", "VI-55",
                             "Vendor:  Acme Supply", "V-1", "20.00"})
        EXPECT_TRUE(page.contains(f(text))) << text;
    for (const char* text : {"Sub Total:", "Shipping:", "Tax Rate %:", "Paid Amount:", "Balance Due:", "Discount:"})
        EXPECT_FALSE(page.contains(f(text))) << text;
    const QString lines = linesOf(page);
    EXPECT_LT(lines.indexOf(f("P1")), lines.indexOf(f("P2"))) << "by RecDetKey";
    EXPECT_TRUE(lines.contains("<TD  align=right>" + f(" 4") + "</TD>"));
}

TEST_P(DocumentsHtmlTest, PurchaseOrderNamesItsVendor)
{
    const QString page = DocumentsHtml(*conn, "POrder", {1});
    for (const char* text : {"POrder", "PO-1", "Expected Date:", "3/20/2024", "Vendor:  Acme Supply", "Ship to: ", "Our dock"})
        EXPECT_TRUE(page.contains(f(text))) << text;
    EXPECT_TRUE(linesOf(page).contains(f("Bolt")));
}

TEST_P(DocumentsHtmlTest, DatabaseAndSettingsTextStandsAsText)
{
    // The company name comes from the database and the label from the settings file; both have to
    // be escaped on their way into the page.
    exec("update Company set CompanyName = ?", {"A<b>&\"C\""});
    setting("Invoice", "Label6", "<script>");
    const QString page = DocumentsHtml(*conn, "Invoice", {1});
    EXPECT_TRUE(page.contains(f("A&lt;b&gt;&amp;&quot;C&quot;")));
    EXPECT_TRUE(page.contains(f("&lt;script&gt;")));
    EXPECT_FALSE(page.contains("<script>"));
}

// Parameterized tests run only once their suite is instantiated, so each TEST_P above depends on
// this line.
STOCKLANE_BOTH_ENGINES(DocumentsHtmlTest);

} // namespace
