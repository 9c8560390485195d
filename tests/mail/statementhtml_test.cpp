// The HTML page of customer and vendor statements, on both engines: the same rows and balances
// as the printed statement.
#include "htmlfixture.h"
#include "mail/htmlpage.h"
#include "mail/statementhtml.h"

#include "core/base/apperror.h"
#include "fixedprint/statementquery.h"

namespace {

// Wraps text as the page does. The tests look for exact substrings, so the space after "SIZE="
// counts.
QString f(const QString& text) { return "<FONT FACE=\"Arial\" SIZE= 4>" + text + "</FONT>"; }

// Customer 3: invoices of 60 and 40 and a payment of 40 before March 2024, an invoice of 25 in
// it; a sales receipt, a returned invoice and a work order that count nowhere; invoices on the
// period's first and last day (at 23:00) and one the day after.
class StatementHtmlTest : public HtmlFixture {
protected:
    void SetUp() override
    {
        HtmlFixture::SetUp();
        // GTEST_SKIP and a fatal assertion leave only the function they stand in. Without this
        // check the inserts would still run after a base SetUp that gave up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The angle brackets in the name make the tests show that the page escapes it as &lt; and
        // &gt;.
        exec("insert into Customer (CustomerKey, CustomNomer, CompanyName, BillingAddress1) values (3, 'C-3', 'Dune <Co>', '3 Pine St')");
        // S-1 and W-1 are kept out by their txnType, 1 and 2, and B-4 by its status 2. B-2 with
        // status 1 does count.
        const struct {
            int key;
            const char* number;
            int txnType;
            QDateTime date;
            double total;
            int status;
        } invoices[] = {
            {10, "B-1", 0, at("2024-02-01"), 60, 0},
            {11, "B-2", 0, at("2024-02-02"), 40, 1},
            {12, "B-3", 0, at("2024-03-15"), 25, 0},
            {13, "S-1", 1, at("2024-03-16"), 50, 0},
            {14, "B-4", 0, at("2024-03-17"), 70, 2},
            {15, "W-1", 2, at("2024-03-18"), 33, 0},
        };
        for (const auto& i : invoices)
            exec("insert into Invoice (InvKey, InvNomer, TxnType, Customer, Date, Total, Status) values (?, ?, ?, 3, ?, ?, ?)",
                 {i.key, i.number, i.txnType, i.date, i.total, i.status});
        // Dated before March, so the payment lowers the opening balance and makes no row in the
        // period.
        exec("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, Total, PaidAmount, Deposit, Status) "
             "values (2, 'P-2', 3, ?, 40, 40, 0, 0)",
             {at("2024-02-15")});
    }
    static QDate march1() { return QDate(2024, 3, 1); }
    static QDate march31() { return QDate(2024, 3, 31); }
};

// The opening balance is 60 + 40 - 40 = 60, and the one invoice in March brings the closing one to
// 60 + 25 = 85.
TEST_P(StatementHtmlTest, BalancesAndRowsAreThoseOfThePrintedStatement)
{
    const QString page = StatementHtml(*conn, "Customer", {3}, march1(), march31());
    EXPECT_TRUE(page.contains("<B>" + f("Begining balance:") + "</B></TD><TD  valign=center align=right>" + f("60.00") + "</TD>"));
    EXPECT_TRUE(page.contains("<B>" + f("Current balance:") + "</B></TD><TD  valign=center align=right>" + f("85.00") + "</TD>"));
    EXPECT_TRUE(page.contains(f("  C-3:  Dune &lt;Co&gt;")));
    EXPECT_TRUE(page.contains(f("Date from: ") + "</B></TD><TD  valign=center align=right>" + f("3/1/2024")));
    EXPECT_TRUE(page.contains(f(" to:  3/31/2024")));
    // These three are dated inside the period, so it is their type or status that keeps them out,
    // not the date.
    for (const char* notCounted : {"S-1", "B-4", "W-1"})
        EXPECT_FALSE(page.contains(f(notCounted))) << notCounted;
    // The last figure is what remains of this row, 25.00 - 0.00, and not the running balance,
    // which would be 85.00.
    EXPECT_TRUE(page.contains("<TR><TD  align=center>" + f("3/15/2024") + "</TD>\r\n<TD  align=left>" + f("B-3") + "</TD>\r\n"
                              "<TD  align=left>" + f("") + "</TD>\r\n<TD  align=right>" + f("25.00") + "</TD>\r\n"
                              "<TD  align=right>" + f("0.00") + "</TD>\r\n<TD  align=right>" + f("25.00") + "</TD></TR>\r\n"));

    // The same figures are read through StatementQuery, so the page and the query behind the
    // printed statement cannot drift apart unnoticed. The loop then looks for the number of each
    // row on the page.
    const StatementQuery q(*conn, "Customer", march1(), march31());
    const StatementBalances b = q.balances(3);
    EXPECT_DOUBLE_EQ(b.opening(), 60);
    EXPECT_DOUBLE_EQ(b.closing(), 85);
    for (const StatementRow& r : q.rows(3))
        EXPECT_TRUE(page.contains(f(r.number.toString()))) << r.number.toString().toStdString();
}

TEST_P(StatementHtmlTest, PeriodEdgesCountWhole)
{
    // The totals 1, 2 and 4 give each combination its own sum. Closing at 85 + 1 + 2 = 88 shows
    // that E-3 is out; losing E-2, at 23:00 on the last day, would give 86.
    exec("insert into Invoice (InvKey, InvNomer, TxnType, Customer, Date, Total, Status) values "
         "(20, 'E-1', 0, 3, ?, 1, 0), (21, 'E-2', 0, 3, ?, 2, 0), (22, 'E-3', 0, 3, ?, 4, 0)",
         {at("2024-03-01"), QDateTime(QDate(2024, 3, 31), QTime(23, 0)), at("2024-04-01")});
    const QString page = StatementHtml(*conn, "Customer", {3}, march1(), march31());
    // The closing balance would be 88 even if E-1 were counted as opening, so its row has to be
    // looked for as well.
    EXPECT_TRUE(page.contains(f("E-1")));
    EXPECT_TRUE(page.contains(f("E-2")));
    EXPECT_FALSE(page.contains(f("E-3")));
    EXPECT_TRUE(page.contains(f("88.00"))) << "closing balance 85 + 1 + 2";
}

TEST_P(StatementHtmlTest, AnEmptyPeriodShowsZeroTotals)
{
    // January 2020 lies before all the records this fixture adds for customer 3, so there is
    // nothing to list or to carry over.
    const QString page = StatementHtml(*conn, "Customer", {3}, QDate(2020, 1, 1), QDate(2020, 1, 31));
    const QString zeroTotals = HtmlRuleRow(HtmlRule::D, 6) + "<TR><TD colspan=2 align=right><B>Total:</B></TD><TD></TD>\r\n"
                               "<TD align=right><B>0.00</B></TD>\r\n<TD align=right><B>0.00</B></TD>\r\n"
                               "<TD align=right><B>0.00</B></TD></TR>\r\n";
    // The zero row is expected twice because the statement has two lists, each closed by its own
    // rule and totals.
    EXPECT_EQ(page.count(zeroTotals), 2) << page.toStdString();
    // Item rows begin with this cell, so its absence means that no row was written.
    EXPECT_FALSE(page.contains("<TR><TD  align=center>"));
}

TEST_P(StatementHtmlTest, SwitchesEmptyTheirColumns)
{
    // With these two switches on, the invoice number and the deposit disappear. The number column
    // keeps its cells, so the other columns do not shift; its heading holds an empty font tag and
    // its rows nothing at all.
    setting("Customer", "Check0", "1");
    setting("Customer", "Check10", "1");
    const QString page = StatementHtml(*conn, "Customer", {3}, march1(), march31());
    EXPECT_TRUE(page.contains("<TD colspan=1 valign=middle align=center>" + f("") + "</TD>")) << "number heading";
    EXPECT_TRUE(page.contains("<TR><TD  align=center>" + f("3/15/2024") + "</TD>\r\n<TD  align=left></TD>\r\n"));
    EXPECT_FALSE(page.contains(f("B-3")));
    EXPECT_FALSE(page.contains(f("Deposit")));
    // The heading of the payment numbers is not touched by these switches.
    EXPECT_TRUE(page.contains(f("Payment #")));
}

TEST_P(StatementHtmlTest, TwoPartiesAndAVendor)
{
    // Two keys make one page with a table for each party, Birch before Dune. Customer 1 and its
    // payment come from the base fixture.
    const QString page = StatementHtml(*conn, "Customer", {1, 3}, march1(), march31());
    EXPECT_EQ(page.count("<TABLE border=0   WIDTH=100%>"), 2);
    EXPECT_LT(page.indexOf(f("  C-1:  Birch Ltd")), page.indexOf(f("  C-3:  Dune &lt;Co&gt;")));
    // In a payment row too the last figure is the difference of the two before it: 15.00 - 10.00 =
    // 5.00.
    EXPECT_TRUE(page.contains("<TR><TD  align=center>" + f("3/10/2024") + "</TD>\r\n<TD  align=left>" + f("P-1") + "</TD>\r\n"
                              "<TD  align=left>" + f("Part") + "</TD>\r\n<TD  align=right>" + f("15.00") + "</TD>\r\n"
                              "<TD  align=right>" + f("10.00") + "</TD>\r\n<TD  align=right>" + f("5.00") + "</TD></TR>\r\n"))
        << "a payment row in font 5";

    // The vendor page keeps the caption "Customer: " in front of the vendor's number and name.
    const QString vendor = StatementHtml(*conn, "Vendor", {1}, march1(), march31());
    for (const char* text : {"Vendor", "Customer: ", "  V-1:  Acme Supply", "R-0001", "VP-1"})
        EXPECT_TRUE(vendor.contains(f(text))) << text;
    // A kind without statements gives an empty string, while a known kind without keys gives a
    // page with nothing between its start and end.
    EXPECT_EQ(StatementHtml(*conn, "Invoice", {1}, march1(), march31()), "");
    EXPECT_EQ(StatementHtml(*conn, "Vendor", {}, march1(), march31()), HtmlPageStart(1252) + HtmlPageEnd());
}

TEST_P(StatementHtmlTest, MissingRecordsFailByName)
{
    // Returns the error's text, or "rendered" when nothing was thrown, so a page made by mistake
    // fails the comparison instead of passing silently.
    const auto message = [&](const QVector<long>& keys) {
        try {
            StatementHtml(*conn, "Customer", keys, march1(), march31());
        } catch (const AppError& e) {
            return e.description();
        }
        return QString("rendered");
    };
    // Customer 3 exists, yet one missing key fails the whole page; no partial statement is
    // returned.
    EXPECT_EQ(message({3, 99}), "Customer 99 was not found.");
    // Done after the check above, since from here on even customer 3 cannot be rendered.
    exec("delete from Company");
    EXPECT_EQ(message({3}), "The company record is missing.");
    EXPECT_THROW(StatementHtml(*conn, "Customer", {3}, QDate(), march31()), AppError);
}

// TEST_P only defines the tests; they run once the suite is instantiated, here for both engines.
STOCKLANE_BOTH_ENGINES(StatementHtmlTest);

} // namespace
