// Payments in the fixed layout on both engines: header, party and company, the applications
// under their heading band with page breaks, the footer with its block break and comment, the
// switches, and vendor payments reading Vendor and PaymentDetailVen.
#include "fixedprint/documentfixture.h"
#include "fixedprint/documentpages.h"

#include "fixedprint/fixedpreviewload.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The second base brings the page, its settings folder and the US English locale, under which
// dates print as 3/10/2024. Both bases are constructed before SetUp runs, and gtest builds a new
// object for each test, so no settings carry over between tests.
class Payments : public DocumentFixture, protected DocumentPages {
protected:
    // Builds the pages of the given documents from scratch, so a test may call it repeatedly with
    // other heights or settings.
    void load(const QString& kind, const QVector<long>& keys, long pageHeight = 15840)
    {
        // A new model drops the items and page counts of an earlier load, and with them the
        // measurer, path and amount format, which therefore have to be set again before loading.
        page = FixedPageModel();
        page.Measurer = &measurer;
        page.SettingsPath = dir.filePath("Stocklane.ini");
        page.Amounts = PreparedNumberFormat("###,##0.00");
        page.PageHeight = pageHeight;
        LoadFixedPreviewPages(page, *conn, kind, keys);
    }
};

// The dividers of the heading band, which is 400 high. The dividers beside the rows are separate
// lines starting at 4090, so a switch can remove those and leave these.
const QStringList bandDividers = {"2250,3690-2250,4090/2", "3630,3690-3630,4090/2", "5160,3690-5160,4090/2",
                                  "6855,3690-6855,4090/2"};

} // namespace

TEST_P(Payments, HeaderApplicationsAndFooter)
{
    load("Payment", {1});
    // Rows are 340 high and their text sits 50 below the row's top: 4090 + 50 = 4140, then 4480.
    // The footer counts from the end of the rows, 4770: captions at + 50, deposit at + 405,
    // comment at + 450 and closing rule at + 1000.
    expectAll(texts(1),
              {"8000,405>:Payment", "9510,405>:P-1", "0,60:Stocklane Test Co", "15,300:Main Street 1", "15,540:Springfield",
               "15,1020:", "30,1260:Phone:", "1000,1260:555-1", "8000,885>:Date:", "9510,885>:3/10/2024",
               "8000,1275>:Date Paid:", "9510,1275>:3/11/2024", "30,1725:Customer:", "1215,1725:Birch & Co",
               "30,1980:Bill to:", "795,1980:1 Elm St", "795,2220:Oakville", "30,2925:Phone:", "795,2925:555-11",
               "7125,1995>:Account Number:", "8500,1995>:C-1", "7125,2265>:Kind of payment:", "7170,2265:Check",
               "7125,2535>:Paid Amount:", "8500,2535>:60.00", "30,3195:Reference:", "2000,3195:CHK-42",
               "30,3435:Payment Application:", "100,3740:Document", "2200,3740>:Number", "2310,3740:Date",
               "3720,3740:Balance Due", "5235,3740:Applied Amount", "7440,3740:Notes",
               // the applications, by PayDetKey
               "0,4140:Invoice", "2200,4140>:0001234", "3465,4140>:3/5/2024", "5055,4140>:114.50", "6780,4140>:50.00",
               "7000,4140:part", "0,4480:Order", "2200,4480>:SO-1", "6780,4480>:10.00", "7000,4480:",
               // the footer below the last row
               "0,4820:Comments:", "4000,4820:Total:", "6780,4820>:60.00", "4000,5175:Deposit:", "6780,5175>:0.00",
               "0,5220:Thank you"},
              "payment");
    EXPECT_TRUE(find(1, "Customer:")->Bold);
    EXPECT_TRUE(find(1, "Birch & Co")->Bold);
    EXPECT_FALSE(find(1, "1 Elm St")->Bold);
    EXPECT_TRUE(find(1, "Document")->Bold);
    EXPECT_EQ(pictures(1).size(), 1);
    expectAll(lines(1),
              QStringList{"0,1650-9600,1650/2", "0,3180-9600,3180/2", "0,3690-9600,3690/2", "0,4090-9600,4090/2",
                          "0,4430-9600,4430/1", "2250,4090-2250,4430/1", "6855,4430-6855,4770/1", "0,4770-9600,4770/2",
                          "0,5770-9600,5770/2"}
                  + bandDividers,
              "payment lines");
}

// No applications (and a customer that does not exist): the footer follows the band at 4090;
// the party's items are empty under their captions.
TEST_P(Payments, NoApplicationsAndAMissingParty)
{
    // The footer stands 680 higher than for payment 1, the height of the two missing rows: 4820
    // becomes 4140.
    load("Payment", {2});
    expectAll(texts(1),
              {"30,1725:Customer:", "1215,1725:", "795,1980:", "8500,1995>:", "8500,2535>:0.00", "0,4140:Comments:",
               "4000,4140:Total:", "6780,4140>:7.00", "6780,4495>:0.00", "0,4540:"},
              "no applications");
    expectAll(lines(1), {"0,4090-9600,4090/2", "0,5090-9600,5090/2"}, "footer rules");
}

TEST_P(Payments, RowsBreakToANewPageUnderFreshHeadings)
{
    // Room for one row: the second starts page 2 under the band at 250 to 650, rows from 700.
    load("Payment", {1}, 6560);
    // The limit is 6560 - 700 = 5860. The first row gives 700 + 4090 + 50 + 2 x 340 = 5520 and
    // stays; the second gives 5860, and reaching the limit already breaks.
    EXPECT_EQ(page.BuildPage, 2);
    EXPECT_TRUE(texts(1).contains("0,4140:Invoice"));
    expectAll(texts(2),
              {"9600,0>:Payment # P-1      Page  2", "100,300:Document", "7440,300:Notes", "0,700:Order", "0,1040:Comments:"},
              "page 2");
    expectAll(lines(2), {"0,250-9600,250/2", "0,650-9600,650/2", "2250,250-2250,650/2"}, "page 2 band");

    // A footer that does not fit under the last row moves whole, with a page caption.
    load("Payment", {1}, 7400);
    // With the limit at 6700 both rows stay on page 1 and just the footer moves. Its caption and
    // comment keep their distance of 400, and no heading band is repeated above them.
    EXPECT_EQ(page.BuildPage, 2);
    expectAll(texts(2), {"9600,0>:Payment # P-1      Page  2", "0,350:Comments:", "0,750:Thank you"}, "moved footer");
}

TEST_P(Payments, Switches)
{
    // One switch per case, with what must appear and what must be gone. Hidden parts may remain as
    // empty items: Check0 leaves texts without content and a divider from 4090 to 4090, and Check6
    // leaves row rules of no length.
    const struct {
        const char* check;
        QStringList texts, lines, absentTexts, absentLines;
        int pictures;
    } cases[] = {
        {"Check0", {"100,3740:", "2200,3740>:", "0,4140:", "2200,4140>:"}, {"2250,4090-2250,4090/1"}, {}, {"2250,3690-2250,4090/2"}, 1},
        {"Check3", {}, {"0,5770-9600,5770/2"}, {"4000,5175:Deposit:", "6780,5175>:0.00"}, {}, 1},
        {"Check5", {}, bandDividers, {}, {"2250,4090-2250,4430/1", "6855,4090-6855,4430/1"}, 1},
        {"Check6", {}, {"0,4430-0,4430/1", "0,4770-0,4770/1"}, {}, {"0,4430-9600,4430/1"}, 1},
        {"Check7", {}, {}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        // Removing the file clears the switch of the case before, so each case sees its own switch
        // alone. On the first pass there is nothing to remove, and the result is ignored.
        QFile::remove(dir.filePath("Stocklane.ini"));
        setting("Payment", c.check, "1");
        load("Payment", {1});
        expectAll(texts(1), c.texts, c.check);
        expectAll(lines(1), c.lines, c.check);
        for (const QString& t : c.absentTexts)
            EXPECT_FALSE(texts(1).contains(t)) << c.check << " " << t.toStdString();
        // An absent list that is empty checks nothing, so Check7 rests on the picture count alone.
        for (const QString& l : c.absentLines)
            EXPECT_FALSE(lines(1).contains(l)) << c.check << " " << l.toStdString();
        EXPECT_EQ(pictures(1).size(), c.pictures) << c.check;
    }
}

TEST_P(Payments, VendorPaymentReadsVendorAndItsApplications)
{
    // Payment has a key 1 as well, so the kind alone decides between P-1 and VP-1. The caption
    // stays "Customer:" although the name comes from Vendor.
    load("PaymentVen", {1});
    expectAll(texts(1),
              {"8000,405>:PaymentVen", "9510,405>:VP-1", "30,1725:Customer:", "1215,1725:Acme Supply", "795,1980:9 Mill Rd",
               "8500,1995>:V-1", "7170,2265:Wire", "0,4140:Receive", "2200,4140>:R-1", "6780,4140>:20.00", "0,4480:POrder",
               "2200,4480>:PO-1", "6780,4480>:5.00", "0,4820:Comments:", "6780,4820>:25.00", "0,5220:"},
              "vendor payment");
}

// A long comment keeps its control characters and prints every line, over further pages.
TEST_P(Payments, EveryCommentLinePrints)
{
    QStringList words;
    for (int i = 1; i <= 400; ++i)
        words << QString("w%1").arg(i);
    // Replaces the short comment before loading; the tab is bound, so it is stored as a real
    // character.
    exec("UPDATE Payment SET Comments = ? WHERE PaymentKey = 1", {"tab\there " + words.join(' ')});
    load("Payment", {1});
    // Fatal, since the checks below mean nothing unless the comment ran over to a further page.
    ASSERT_GT(page.BuildPage, 1);
    // The comment's lines: at dx 0 from RunningY + h + 60 (4770 + 300) on, and on the pages after.
    QStringList printed;
    // On page 1 the height limit leaves out the rows and the "Comments:" caption, which also start
    // at the left margin. On later pages the caption is set at the right edge, so the position
    // alone is enough.
    for (const PreviewTextItem& t : page.Lists.TextItems)
        if (t.X == 700 && (t.Page > 1 || t.Y >= 700 + 5070))
            printed << t.Text;
    // Joining without a separator shows that a wrapped line keeps the space it broke at, and that
    // no piece is lost or printed twice.
    EXPECT_EQ(printed.join(""), "tab\there " + words.join(' '));
    const long last = page.BuildPage;
    EXPECT_TRUE(texts(last).contains(QString("9600,0>:Payment # P-1      Page  %1").arg(last)));
    const PreviewTextItem* w400 = nullptr;
    // Looks at the end of the item, because the last word shares its line with the words before
    // it.
    for (const PreviewTextItem& t : page.Lists.TextItems)
        if (t.Text.endsWith("w400"))
            w400 = &t;
    ASSERT_NE(w400, nullptr);
    EXPECT_EQ(w400->Page, last);
    // After a long comment the closing rule follows the last line, 300 below its top, instead of
    // standing at a fixed distance from the rows.
    EXPECT_TRUE(lines(last).contains(QString("0,%1-9600,%1/2").arg(w400->Y - 700 + 300)));
}

// TEST_P bodies run only when the suite is instantiated; this does it for both engines.
STOCKLANE_BOTH_ENGINES(Payments);
