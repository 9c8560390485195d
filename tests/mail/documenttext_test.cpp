// The plain-text rendering of orders and invoices, on both engines.
#include "htmlfixture.h"
#include "mail/documenttext.h"

#include "support/recordingpresenter.h"

namespace {

// Checks the lines DocumentText produces for a given width, and what it does when there is no such
// document. The layout is compared by position after splitting at CR LF, so one line more or less
// near the top shifts the later checks. Padding depends on the lengths of the texts, which is why
// the tests set their own address, codes and descriptions.
class DocumentTextTest : public HtmlFixture {};

TEST_P(DocumentTextTest, LaysTheInvoiceOutForTheWidth)
{
    exec("update Company set BillingAddress1 = ?", {"12345678901234567890"}); // 20 characters
    const QStringList lines = DocumentText(*conn, 1, "Invoice", 80).split("\r\n");
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines[0], "Wren & Co");
    // 80 - 7 ("INVOICE") - 16 - 20 = 37, twice over: 74 blanks.
    EXPECT_EQ(lines[1], "12345678901234567890" + QString(74, ' ') + "INVOICE" + QString(18, ' ') + "0000001");
    EXPECT_EQ(lines[2], "Springfield");
    // The blanks are counted twice over here too: 2 * (80 - 5 - 16 - 8) = 102 before the date
    // caption and 2 * (16 - 8) = 16 after it. The line is therefore 139 characters long, well over
    // the width of 80.
    EXPECT_EQ(lines[3], "IL 62701" + QString(2 * (80 - 5 - 16 - 8), ' ') + "Date:" + QString(2 * (16 - 8), ' ') + "3/5/2024");
    EXPECT_EQ(lines[6], QString(75, '_'));
    EXPECT_EQ(lines[7], "Customer:          Birch Ltd");
    EXPECT_EQ(lines[8], "Bill to: " + QString(50, ' ') + "Ship to:");
    EXPECT_EQ(lines[9], "1 Elm St" + QString(54, ' ') + "Dock 4");
    // The left half is 40 wide: 6 characters of terms and 14 of caption leave 20, doubled to 40
    // blanks.
    EXPECT_EQ(lines[14], "Payment Terms:Net 30" + QString(2 * (40 - 6 - 14), ' ') + "Account Number:  C-1");
    EXPECT_EQ(lines[15], "Reference:Ref 7" + QString(2 * (40 - 5 - 10), ' ') + "Salesperson:Ann");
    EXPECT_EQ(lines[16], QString(80, '_'));
    EXPECT_EQ(lines[19], "P1" + QString(24, ' ') + "Bolt");
    EXPECT_EQ(lines[20], "P2" + QString(24, ' ') + "Nut");
    EXPECT_EQ(lines.last(), "") << "the text ends with the last line's CR LF";
}

TEST_P(DocumentTextTest, LongCodesAndDescriptionsGoToTheirOwnLine)
{
    exec("update InvoiceDetail set Description = ? where InvDetKey = 1", {QString(31, 'd')});
    exec("update InvoiceDetail set ProductCode = ? where InvDetKey = 2", {QString(15, 'c')});
    const QString text = DocumentText(*conn, 1, "Invoice", 80);
    EXPECT_TRUE(text.contains("P1\r\n" + QString(10, ' ') + QString(31, 'd') + "\r\n"));
    EXPECT_TRUE(text.contains(QString(15, 'c') + "\r\n" + QString(10, ' ') + "Nut\r\n"));
}

TEST_P(DocumentTextTest, AnAbsentDocumentIsSaidAndGivesNothing)
{
    // Earlier messages are cleared so that the count of one below belongs to the call that
    // follows.
    TestPresenter().clear();
    EXPECT_EQ(DocumentText(*conn, 99, "Invoice", 80), "");
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Document is absent!");
    EXPECT_EQ(DocumentText(*conn, 1, "POrder", 80), "");
    EXPECT_TRUE(DocumentText(*conn, 1, "Order", 80).contains("ORDER"));
}

STOCKLANE_BOTH_ENGINES(DocumentTextTest);

} // namespace
