// Documents in the fixed layout on both engines: captions, header values, party and company
// blocks, lines with wrapped descriptions, switches and page breaks; the totals block with its
// omissions, formats, comment, block break and balance; receipts and purchase orders; and the
// faults the loading reports instead of printing half a document.
#include "fixedprint/documentfixture.h"
#include "fixedprint/documentpages.h"

#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "fixedprint/documentlayout.h"
#include "fixedprint/documentquery.h"
#include "fixedprint/documenttotals.h"
#include "fixedprint/fixedpreviewload.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class Documents : public DocumentFixture, protected DocumentPages {
protected:
    void load(const QString& kind, const QVector<long>& keys, long pageHeight = 15840)
    {
        page.PageHeight = pageHeight;
        LoadFixedPreviewPages(page, *conn, kind, keys);
    }
    // The totals block of one document alone, from offset y of a fresh page.
    void totals(const QString& kind, long key, double y = 1000)
    {
        page.startRecord();
        page.Section = kind;
        const DocumentQuery query(*conn, *FixedDocumentKindOf(kind));
        const std::unique_ptr<Recordset> header = query.headerRow(key);
        ASSERT_FALSE(header->eof());
        page.DocNumber = VariantText(header->value(query.kind().numberField));
        AddTotalsCaptions(page, *header, y);
        const std::unique_ptr<Recordset> paid = query.paidRow(key);
        AddTotalsValues(page, *header, paid.get(), y);
    }
};

} // namespace

TEST_P(Documents, InvoiceCaptionsHeaderAndFirstRows)
{
    load("Invoice", {1});
    expectAll(texts(1),
              {"8000,405>:Invoice", "9500,405>:0001234", "8000,885>:Date:", "9500,885>:3/5/2024", "45,1485:Phone:",
               "45,2115:Bill to:", "4335,2115:Ship to:", "45,3180:Payment Terms:", "5490,3180:Account Number:",
               "45,3465:Reference:", "5445,3465:Salesperson:", "1710,3180:Net 30", "1140,3465:ref", "7120,3465:Ann",
               "5505,2130:Ship 1", "5235,2370:Ship 2", "5235,2850:", "7605,3180:C-1", "1445,1845:Birch & Co",
               "810,2130:1 Elm St", "810,2370:Oakville", "0,90:Stocklane Test Co", "15,375:Main Street 1", "15,660:Springfield",
               "945,1515:555-1", "45,3900:Product Code:", "2100,3900:Description:", "5595,3900:Tax:", "6285,3900:Quantity:",
               "7410,3900:Price:", "8580,3900:Extention:",
               // line 1 with its serial; line 2 wrapped at its last blank within 36 characters; no price; a tab
               "0,4250:P1", "1575,4250:Blue widget; Serial #SN-7", "5745,4250:Y", "7200,4250>:2", "8430,4250>:1.50",
               "9750,4250>:3.00", "1575,4590:Green gadget with a very long ", "1575,4930:description that wraps over two rows",
               "7200,5270>:2.5", "8430,5270>:", "9750,5270>:", "1575,5610:Tab|here"},
              "invoice page 1");
    EXPECT_FALSE(texts(1).contains("45,1845:Vendor:"));
    EXPECT_TRUE(find(1, "Birch & Co")->Bold);
    EXPECT_TRUE(find(1, "Date:")->Bold);
    EXPECT_EQ(find(1, "0001234")->FontSize, 12);
    EXPECT_EQ(find(1, "Product Code:")->FontSize, 10); // an absent Font3Size prints at 10
    ASSERT_EQ(pictures(1).size(), 1);
    EXPECT_EQ(pictures(1)[0].X, 700 + 3675);
    // Band rules and dividers; the wrapped line's rule below its second row; dividers per row.
    expectAll(lines(1),
              {"0,1800-9750,1800/2", "0,3135-9750,3135/2", "0,3800-9750,3800/2", "0,4200-9750,4200/2",
               "1515,3800-1515,4200/2", "8490,3800-8490,4200/2", "0,4540-9750,4540/1", "1515,4200-1515,4540/1",
               "0,5220-9750,5220/1", "5550,4880-5550,5220/1"},
              "invoice lines");
    EXPECT_FALSE(lines(1).contains("0,4880-9750,4880/1"));
}

// The rows go on under a repeated heading band with the page caption; the totals follow the last row.
TEST_P(Documents, LinesBreakToContinuationPages)
{
    load("Invoice", {1});
    ASSERT_EQ(page.BuildPage, 3);
    expectAll(texts(2),
              {"9600,0>:Invoice # 0001234      Page  2", "45,300:Product Code:", "2100,300:Description:", "8580,300:Extention:",
               "1575,700:Item line 28"},
              "page 2");
    expectAll(lines(2), {"0,250-9750,250/2", "0,650-9750,650/2", "1515,250-1515,650/2", "8490,250-8490,650/2"}, "page 2 lines");
    EXPECT_EQ(find(2, "Invoice # 0001234      Page  2")->FontSize, 8);
    EXPECT_FALSE(find(2, "Invoice # 0001234      Page  2")->Bold);
    EXPECT_TRUE(texts(1).contains("1575,13430:Item line 27"));
    expectAll(texts(3), {"9600,0>:Invoice # 0001234      Page  3", "1575,700:Item line 67", "1575,8520:Item line 90",
                         "0,8860:Comments:", "9750,10035>:114.50"},
              "page 3");
    EXPECT_EQ(page.DocPage, 3);
}

TEST_P(Documents, SwitchesOfTheLines)
{
    setting("Invoice", "Check0", "1");
    setting("Invoice", "Check1", "1");
    setting("Invoice", "Check5", "2"); // any non-zero value drops the row dividers
    setting("Invoice", "Check6", "1");
    setting("Invoice", "Check7", "1");
    setting("Invoice", "Check10", "1");
    load("Invoice", {1});
    // Code column off: the description at 75, wrapped at 5500; the comment of P1 in place of its
    // description, P2's blank comment leaving its own.
    expectAll(texts(1),
              {"45,3900:", "5595,3900:", "0,4250:", "75,4250:Comment of P1", "5745,4250:",
               "75,4590:Green gadget with a very long description that ", "75,4930:wraps over two rows"},
              "switched");
    expectAll(lines(1), {"1515,3800-1515,3800/2", "5550,3800-5550,3800/2", "6210,3800-6210,4200/2", "0,4540-0,4540/1"},
              "switched lines");
    EXPECT_TRUE(lines(1).filter(QRegularExpression("/1$")).filter(QRegularExpression("^[1-9]")).isEmpty());
    EXPECT_TRUE(pictures(1).isEmpty());
}

TEST_P(Documents, DescriptionWraps)
{
    const auto width = [](const QString& t) { return 100.0 * t.size(); };
    const QString x36(36, 'x');
    const struct {
        const char* text;
        double column;
        QStringList rows;
        bool lastWhole;
    } cases[] = {
        {"short\r\nnext", 4000, {"short ", " next"}, true},         // CR LF cuts even a short text
        {"a\nb", 4000, {"a|b"}, false},                             // a lone line feed prints "|"
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx abcd #12345 rest of it", 4000, {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx ", "abcd #12345 rest of it"}, true},
        {"aaaaaaaaaa,bbbbbbbbbb,cccccccccc,dddddddddd,eeeeeeeeee,ffffffffff,gggggggggg,hhhhhhhhhh,iiii", 4000,
         {"aaaaaaaaaa,bbbbbbbbbb,cccccccccc,ddd", "ddddddd,eeeeeeeeee,ffffffffff,", "gggggggggg,hhhhhhhhhh,iiii"}, true},
        {"ab;cd efgh", 400, {"ab;", "cd ", "efgh"}, true},          // ";" cuts on every row
        {"", 4000, {""}, false},
    };
    for (const auto& c : cases) {
        const DescriptionWrap w = DescriptionRows(c.text, c.column, width);
        EXPECT_EQ(w.rows, c.rows) << c.text;
        EXPECT_EQ(w.lastWhole, c.lastWhole) << c.text;
    }
    // No cut point: n characters (36 of 4000 at 100 a character, 50 of 5500).
    EXPECT_EQ(DescriptionRows(QString(50, 'x'), 4000, width).rows, QStringList({x36, QString(14, 'x')}));
    EXPECT_EQ(DescriptionRows(QString(60, 'x'), 5500, width).rows, QStringList({QString(50, 'x'), QString(10, 'x')}));
    // A font so large that no character fits still moves on one character a row.
    const auto huge = [](const QString& t) { return 5000.0 * t.size(); };
    EXPECT_EQ(DescriptionRows("abc", 4000, huge).rows, QStringList({"a", "b", "c"}));
    // 5,000 characters without a blank print whole.
    const QStringList rows = DescriptionRows(QString(5000, 'z'), 4000, width).rows;
    EXPECT_EQ(rows.join("").size(), 5000);
    EXPECT_EQ(rows.size(), 139);
}

TEST_P(Documents, ReceiptAndPurchaseOrder)
{
    load("Receiver", {1});
    expectAll(texts(1),
              {"8000,405>:Receiver", "9500,405>:R-1", "45,1845:Vendor:", "4335,2115:Vendor Invoice:",
               "8000,1185>:Purchase Order #:", "8000,1485>:Date Received:", "6105,2130:VI-9", "9500,1185>:PO-1",
               "9500,1485>:3/22/2024", "1445,1845:Acme Supply", "7605,3180:V-1", "810,2130:9 Mill Rd",
               // by key, whatever the order of insertion; received quantity and cost
               "1575,4250:First; Serial #SR-1", "7200,4250>:4", "8430,4250>:4.50", "9750,4250>:18.00", "1575,4590:Second",
               // a receipt's block: comment and total alone
               "0,4930:Comments:", "7185,5165:Total:", "9750,5165>:20.00", "0,5330:Received in full"},
              "receipt");
    for (const char* absent : {"Bill to:", "Ship to:", "Sub Total:", "Paid Amount:", "Balance Due:"})
        EXPECT_EQ(find(1, absent), nullptr) << absent;

    page.Lists.clear();
    page.BuildPage = 0;
    load("POrder", {1});
    expectAll(texts(1),
              {"8000,405>:POrder", "8000,1185>:Expected Date:", "9500,1185>:3/20/2024", "45,1845:Vendor:",
               "4335,2115:Ship to:", "1575,4250:Bolts", "7200,4250>:100", "8430,4250>:0.10", "9750,4250>:10.00"},
              "purchase order");
}

// Bound numbers and keys: an apostrophe or "%" finds its own lines; a document without a party
// prints no party block; a missing record leaves its page empty.
TEST_P(Documents, NumbersPartiesAndMissingRecords)
{
    load("Invoice", {2, 6, 77});
    EXPECT_EQ(page.BuildPage, 3);
    EXPECT_TRUE(texts(1).contains("1575,4250:Own line"));
    EXPECT_EQ(find(1, "Other line"), nullptr);
    EXPECT_TRUE(texts(2).contains("1575,4250:Partyless line"));
    EXPECT_EQ(find(2, "Birch & Co"), nullptr);
    EXPECT_TRUE(texts(2).filter(QRegularExpression("^(7605,3180|810,2130):")).isEmpty());
    EXPECT_TRUE(texts(2).contains("0,90:Stocklane Test Co"));
    EXPECT_TRUE(texts(3).isEmpty());
}

// The lines step no longer goes on past errors: a failing line query or comment lookup fails the
// loading, as the header steps do.
TEST_P(Documents, AFailingLineQueryFailsTheLoading)
{
    exec("DROP VIEW InvoiceDetailq");
    EXPECT_THROW(load("Invoice", {1}), AppError);

    setting("Order", "Check10", "1");
    exec(engine() == Engine::PostgreSQL ? "DROP TABLE Product CASCADE" : "DROP TABLE Product");
    FixedPageModel order = page;
    EXPECT_THROW(LoadFixedPreviewPages(order, *conn, "Order", {1}), AppError);
}

TEST_P(Documents, TotalsOmissionsAndFormats)
{
    const struct {
        const char* kind;
        long key;
        const char* check;
        QStringList wanted;
    } cases[] = {
        {"Invoice", 1, nullptr,
         {"0,1050:Comments:", "4800,1050:Discount %:", "7000,1050>:.5 %", "7185,1050:Discount:", "9750,1050>:0.50",
          "7185,1285:Sub Total:", "9750,1285>:100.00", "7185,1520:Shipping:", "9750,1520>:5.00", "7185,1755:Tax:",
          "9750,1755>:8.00", "4800,1755:Tax Rate %:", "7000,1755>:8.000 %", "7185,1990:Tax2:", "9750,1990>:2.00",
          // a second tax without a rate: no rate caption or value
          "4800,1990:", "7000,1990>:", "7185,2225:Total:", "9750,2225>:114.50", "7000,2460:Paid Amount:",
          "9750,2460>:50.00", "7000,2695:Balance Due:", "9750,2695>:64.50"}},
        {"Invoice", 4, nullptr, {"4800,1050:", "7000,1050>:", "7185,1050:", "9750,1050>:", "4800,1755:", "7000,1755>:"}},
        {"Invoice", 1, "Check13", {"7185,1755:", "9750,1755>:", "4800,1755:", "7000,1755>:", "7185,1990:Tax2:"}},
        {"Invoice", 1, "Check8", {"7185,1990:", "9750,1990>:", "7185,1755:Tax:"}},
        {"Invoice", 1, "Check14", {"7185,1520:", "9750,1520>:"}},
        {"Invoice", 1, "Check3", {"7000,2460:", "9750,2460>:", "9750,2695>:64.50"}},
        {"Invoice", 1, "Check4", {"7000,2695:", "9750,2695>:"}},
        {"Receiver", 1, "Check9", {"0,1050:Comments:", "7185,1285:", "9750,1285>:"}},
    };
    for (const auto& c : cases) {
        page = FixedPageModel();
        page.Measurer = &measurer;
        page.SettingsPath = dir.filePath("Stocklane.ini");
        page.Amounts = PreparedNumberFormat("###,##0.00");
        QFile::remove(page.SettingsPath);
        if (c.check)
            setting(c.kind, c.check, "1");
        totals(c.kind, c.key);
        expectAll(texts(1), c.wanted, c.check ? c.check : c.kind);
        if (QLatin1String(c.kind) == QLatin1String("Receiver"))
            EXPECT_EQ(texts(1).size(), 4); // "Comments:", "Total:" (empty), the comment, the total (empty)
        expectAll(lines(1), {"0,1000-9750,1000/2", "7000,2940-9750,2940/2", "0,2940-9750,2940/2"}, "block rules");
    }
    EXPECT_EQ(PlainDecimalText(0.5), ".5");
    EXPECT_EQ(PlainDecimalText(-0.25), "-.25");
    EXPECT_EQ(PlainDecimalText(12), "12");
    EXPECT_EQ(PlainDecimalText(12.5), "12.5");
}

// The balance due is the total less what the paid view counts when it has a row; else the
// stored balance (a sales receipt, a cancelled invoice).
TEST_P(Documents, BalanceDue)
{
    const struct {
        const char* kind;
        long key;
        const char* paid;
        const char* balance;
    } cases[] = {
        {"Invoice", 1, "50.00", "64.50"}, // 50 applied after the save: the stored 114.50 is stale
        {"Invoice", 4, "0.00", "0.00"},   // sales receipt: no paid row, the stored balance
        {"Invoice", 5, "0.00", "44.00"},  // cancelled: no paid row
        {"Order", 1, "10.00", "30.00"},
        {"POrder", 1, "5.00", "5.00"},
    };
    for (const auto& c : cases) {
        page = FixedPageModel();
        page.Measurer = &measurer;
        page.SettingsPath = dir.filePath("Stocklane.ini");
        page.Amounts = PreparedNumberFormat("###,##0.00");
        totals(c.kind, c.key);
        const QStringList t = texts(1);
        EXPECT_TRUE(t.contains(QString("9750,2460>:%1").arg(c.paid))) << c.kind << c.key << "\n" << t.join('\n').toStdString();
        EXPECT_TRUE(t.contains(QString("9750,2695>:%1").arg(c.balance))) << c.kind << c.key;
    }
}

TEST_P(Documents, TotalsCommentAndBlockBreak)
{
    // Two short words with a line break: two lines at h + 60 apart, H = 3(h + 60) below 1940.
    totals("Invoice", 1);
    expectAll(texts(1), {"0,1300:Thanks ", "0,1600: Bye"}, "two lines");
    EXPECT_TRUE(lines(1).contains("0,2940-9750,2940/2"));

    // A block that does not fit moves whole to a new page at 300, under the page caption.
    page = FixedPageModel();
    page.Measurer = &measurer;
    page.SettingsPath = dir.filePath("Stocklane.ini");
    page.Amounts = PreparedNumberFormat("###,##0.00");
    totals("Invoice", 1, 12500);
    EXPECT_EQ(page.BuildPage, 2);
    EXPECT_TRUE(texts(1).isEmpty());
    expectAll(texts(2), {"9600,0>:Invoice # 0001234      Page  2", "0,350:Comments:", "9750,1995>:64.50"}, "moved block");
    EXPECT_TRUE(lines(2).contains("0,300-9750,300/2"));

    // A comment longer than the page goes on over further pages; the closing rule follows it.
    QStringList comment;
    for (int i = 1; i <= 300; ++i)
        comment << QString("Line %1").arg(i);
    exec("UPDATE Invoice SET Comments = ? WHERE InvKey = 1", {comment.join("\r\n")});
    page = FixedPageModel();
    page.Measurer = &measurer;
    page.SettingsPath = dir.filePath("Stocklane.ini");
    page.Amounts = PreparedNumberFormat("###,##0.00");
    totals("Invoice", 1);
    EXPECT_EQ(page.BuildPage, 7);
    QStringList printed;
    for (const PreviewTextItem& t : page.Lists.TextItems)
        if (t.Text.trimmed().startsWith("Line "))
            printed << t.Text.trimmed();
    EXPECT_EQ(printed, comment);
    EXPECT_TRUE(texts(1).contains("0,13900: Line 43 ")) << texts(1).join('\n').toStdString();
    expectAll(texts(2), {"9600,0>:Invoice # 0001234      Page  2", "0,300: Line 44 "}, "comment page 2");
    const QStringList last = texts(7);
    ASSERT_TRUE(last.contains("0,6600: Line 300")) << last.join('\n').toStdString();
    EXPECT_TRUE(lines(7).contains("0,7100-9750,7100/2"));
    EXPECT_FALSE(lines(1).contains("0,2940-9750,2940/2"));
}

TEST(DocumentComment, LinesCutAtPairsSeparatorsOrNMinusOne)
{
    const struct {
        const char* text;
        int n;
        QStringList lines;
    } cases[] = {
        {"Thanks||Bye", 44, {"Thanks ", " Bye"}},
        {"one two three four", 8, {"one two ", "three ", "four"}},
        {"abcdefghij", 4, {"abc", "def", "ghij"}},
        {"a|b", 44, {"a|b"}},             // a lone "|" stays
        {"abc", 1, {"a", "b", "c"}},      // n of 1 still moves on
        {"abc", 0, {"a", "b", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TotalsCommentLines(c.text, c.n), c.lines) << c.text;
}

STOCKLANE_BOTH_ENGINES(Documents);
