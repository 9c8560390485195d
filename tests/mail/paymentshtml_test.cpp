// The HTML page of payments, on both engines.
#include "htmlfixture.h"
#include "mail/htmlpage.h"
#include "mail/paymentshtml.h"

#include "core/base/apperror.h"

namespace {

// Wraps a text in the page's own font tag, spacing included, so that contains() finds a cell's
// whole text and not the same letters elsewhere on the page.
QString f(const QString& text) { return "<FONT FACE=\"Arial\" SIZE= 4>" + text + "</FONT>"; }

class PaymentsHtmlTest : public HtmlFixture {};

TEST_P(PaymentsHtmlTest, PaymentMatchesItsGoldenPage)
{
    expectGolden(PaymentsHtml(*conn, "Payment", {1}), "payment.htm");
}

TEST_P(PaymentsHtmlTest, SwitchesEmptyColumnsAndLeaveTheDepositOut)
{
    setting("Payment", "Check0", "1");
    setting("Payment", "Check3", "1");
    const QString page = PaymentsHtml(*conn, "Payment", {1});
    // With the switches set, the first two columns lose heading and value but keep their cells, so
    // the date stays in the third column.
    EXPECT_TRUE(page.contains("<TR><TD  valign=middle align=center>" + f("") + "</TD>\r\n<TD  valign=middle align=center>" + f("") +
                              "</TD>\r\n<TD  valign=middle align=center>" + f("Date") + "</TD>"));
    EXPECT_TRUE(page.contains("<TR><TD ></TD><TD></TD><TD  align=center>" + f("3/5/2024") + "</TD>")) << page.toStdString();
    EXPECT_FALSE(page.contains(f("0000001")));
    EXPECT_TRUE(page.contains("<TR><TD colspan=3 rowspan=5 valign=top>" + f("Part") + "</TD>\r\n</TR>"));
    EXPECT_FALSE(page.contains(f("Deposit:")));

    setting("Payment", "Check3", "x"); // no number counts 0: the deposit shows
    EXPECT_TRUE(PaymentsHtml(*conn, "Payment", {1}).contains(f("Deposit:")));
}

TEST_P(PaymentsHtmlTest, VendorPaymentsNameTheVendor)
{
    const QString page = PaymentsHtml(*conn, "PaymentVen", {1});
    for (const char* text : {"PaymentVen", "VP-1", "Customer:  Acme Supply", "   V-1", "   Wire", "Receive", "R-0001", "20.00"})
        EXPECT_TRUE(page.contains(f(text))) << text;
    // An empty list still gives a page, its start and end with nothing between, while a kind that
    // has no such page gives no bytes at all.
    EXPECT_EQ(PaymentsHtml(*conn, "PaymentVen", {}), HtmlPageStart(1252) + HtmlPageEnd());
    EXPECT_EQ(PaymentsHtml(*conn, "Invoice", {1}), "");
    try {
        // Payment 1 exists, so the 9 alone causes the error: one missing payment fails the whole
        // call instead of being left out of the page.
        PaymentsHtml(*conn, "Payment", {1, 9});
        ADD_FAILURE() << "a missing payment was rendered";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), "Payment 9 was not found.");
    }
}

STOCKLANE_BOTH_ENGINES(PaymentsHtmlTest);

} // namespace
