// Statements on both engines: the figures (which documents and payments count, period edges,
// row order, paid amounts, the balance identity) and the printed layout (header, rows, breaks to
// continuation pages, the totals row, the comment wrap, switches, the foot, several parties).
#include "fixedprint/statementfixture.h"

#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/data/recordset.h"
#include "fixedprint/fixedpreviewload.h"
#include "fixedprint/statementlayout.h"
#include "fixedprint/statementquery.h"
#include "support/localescope.h"

#include <QTemporaryDir>
#include <cmath>

namespace {

QString rowsText(const QList<StatementRow>& rows)
{
    QStringList out;
    for (const StatementRow& r : rows)
        out << QString("%1 %2 %3/%4").arg(r.number.toString()).arg(r.total).arg(r.paidAmount()).arg(r.balance());
    return out.join(", ");
}

class Statements : public StatementFixture {
protected:
    void SetUp() override
    {
        StatementFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        page.Measurer = &measurer;
        page.SettingsPath = dir.filePath("Stocklane.ini");
        page.Amounts = PreparedNumberFormat("###,##0.00");
    }

    // Lays out the statements of keys into a fresh page model of the given page height.
    void load(const QString& kind, const QVector<long>& keys, long pageHeight = 15840, QDate from = march1(),
              QDate to = march31())
    {
        page.PageHeight = pageHeight;
        LoadFixedPreviewPages(page, *conn, kind, keys, from, to);
    }
    void setting(const QString& section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(WriteIniString(page.SettingsPath, section, key, value));
    }

    // The texts of a page as "dx,dy[>]:text" (">" right-aligned), offsets from the margins.
    QStringList texts(long pageNo) const
    {
        QStringList out;
        for (const PreviewTextItem& t : page.Lists.TextItems)
            if (t.Page == pageNo && t.Page > 0)
                out << QString("%1,%2%3:%4").arg(t.X - 700).arg(t.Y - 700).arg(t.Align == 1 ? ">" : "").arg(t.Text);
        return out;
    }
    const PreviewTextItem* find(long pageNo, const QString& text) const
    {
        for (const PreviewTextItem& t : page.Lists.TextItems)
            if (t.Page == pageNo && t.Text == text)
                return &t;
        return nullptr;
    }
    QStringList lines(long pageNo) const
    {
        QStringList out;
        for (const PreviewLineItem& l : page.Lists.LineItems)
            if (l.Page == pageNo && l.Page > 0)
                out << QString("%1,%2-%3,%4/%5").arg(l.X1 - 700).arg(l.Y1 - 700).arg(l.X2 - 700).arg(l.Y2 - 700).arg(l.Width);
        return out;
    }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    QTemporaryDir dir;
    FixedAdvanceMeasurer measurer{10}; // 10 points: 100 twips a character, lines 240 high, rows 340
    FixedPageModel page;
};

} // namespace

// Documents and payments count when their status is below 2 or empty; a customer's documents are
// its invoices alone, a vendor's all its receipts; the last day counts whole, the first day not
// in the opening balance; and closing = opening + rows - payments of the period.
TEST_P(Statements, WhatCountsAndTheBalanceIdentity)
{
    const struct {
        const char* kind;
        double opening, closing;
        const char* rows;
        const char* payments;
    } cases[] = {
        {"Customer", 67, 107, "A-010 25 15/10, A-009 6 0/6, A-011 4 0/4, A-012 10 0/10", "P-2 5"},
        {"Vendor", 14, 30, "R-2 8 0/8, R-4 11 11/0", "V-2 3"},
    };
    for (const auto& c : cases) {
        const StatementQuery q(*conn, c.kind, march1(), march31());
        const StatementBalances b = q.balances(1);
        EXPECT_DOUBLE_EQ(b.opening(), c.opening) << c.kind;
        EXPECT_DOUBLE_EQ(b.closing(), c.closing) << c.kind;
        const QList<StatementRow> rows = q.rows(1);
        EXPECT_EQ(rowsText(rows), c.rows) << c.kind;
        QStringList payments;
        double paymentSum = 0, rowSum = 0;
        for (const StatementPayment& p : q.payments(1)) {
            payments << QString("%1 %2").arg(p.number.toString()).arg(p.total);
            paymentSum += p.total;
        }
        for (const StatementRow& r : rows)
            rowSum += r.total;
        EXPECT_EQ(payments.join(", "), c.payments) << c.kind;
        EXPECT_DOUBLE_EQ(b.opening() + rowSum - paymentSum, b.closing()) << c.kind;
    }
    // The last day's document at 23:00 is listed; a day later nothing of April shows.
    EXPECT_EQ(StatementQuery(*conn, "Customer", march31(), march31()).rows(1).size(), 3);
    EXPECT_TRUE(StatementQuery(*conn, "Customer", QDate(2024, 4, 3), QDate(2024, 3, 1)).rows(1).isEmpty());
}

TEST_P(Statements, RefusedKindsAndPeriodsRunNoQuery)
{
    const struct {
        const char* kind;
        QDate from, to;
        const char* message;
    } cases[] = {
        {"WorkOrder", march1(), march31(), "The preview has no layout for \"WorkOrder\"."},
        {"Transferm", march1(), march31(), "The preview has no layout for \"Transferm\"."},
        {"Estimate", march1(), march31(), "The preview has no layout for \"Estimate\"."},
        {"Customer", QDate(), march31(), "The statement period needs a first and a last date."},
        {"Vendor", march1(), QDate(2024, 2, 30), "The statement period needs a first and a last date."},
    };
    for (const auto& c : cases) {
        FixedPageModel fresh;
        try {
            LoadFixedPreviewPages(fresh, *conn, c.kind, {1}, c.from, c.to);
            ADD_FAILURE() << c.kind << " was laid out";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), c.message);
        }
        EXPECT_EQ(fresh.BuildPage, 0) << c.kind;
    }
    FixedPageModel labels;
    LoadFixedPreviewPages(labels, *conn, "Label", {1, 2});
    EXPECT_EQ(labels.BuildPage, 0);
}

TEST_P(Statements, FirstPageHeader)
{
    load("Customer", {1});
    const QStringList t = texts(1);
    // Title, own company, period and balances (captions 300 twips before their values).
    for (const char* expected : {"5000,405:Statement", "50,350:Stocklane Test Co", "15,600:Main Street 1", "15,850:Springfield",
                                 "15,1100:", "50,1600:Phone: 555-1", "4800,800:Date from:", "6100,800:3/1/2024",
                                 "7200,800:to:", "7800,800:3/31/2024", "4800,1100:Begining balance:", "6800,1100:67.00",
                                 "4800,1400:Current balance:", "6700,1400:107.00", "3000,1900:Customer :  Birch & Co",
                                 "3000,2150:1 Elm St", "3000,3150:Phone: 555-11", "100,3450:Date", "2200,3450>:Invoice #",
                                 "2550,3450:Comment", "5260,3450:Total", "6750,3450:Paid Amount", "8200,3450:Balance Due"})
        EXPECT_TRUE(t.contains(expected)) << expected << "\n" << t.join('\n').toStdString();
    EXPECT_TRUE(find(1, "Stocklane Test Co")->Bold);
    EXPECT_FALSE(find(1, "Springfield")->Bold);
    EXPECT_TRUE(find(1, "Statement")->Bold);
    EXPECT_EQ(find(1, "Statement")->FontSize, 14);
    EXPECT_TRUE(find(1, "Paid Amount")->Bold);
    ASSERT_EQ(page.Lists.PictureItems.size(), 2); // the blank record and the logo
    EXPECT_EQ(QString("%1,%2 %3x%4").arg(page.Lists.PictureItems[1].X - 700).arg(page.Lists.PictureItems[1].Y - 700)
                  .arg(page.Lists.PictureItems[1].Width).arg(page.Lists.PictureItems[1].Height),
              "3175,15 1440x1440");
    const QStringList l = lines(1);
    for (const char* expected : {"0,1850-9600,1850/2", "0,3400-9600,3400/2", "0,3800-9600,3800/2", "1250,3400-1250,3800/2",
                                 "2450,3400-2450,3800/2", "8100,3400-8100,3800/2"})
        EXPECT_TRUE(l.contains(expected)) << expected;
    EXPECT_EQ(l.count("0,3400-9600,3400/2"), 2);

    // A party without a company name shows its trimmed full name; a vendor's first page says Receipt #.
    load("Customer", {2});
    EXPECT_TRUE(texts(2).contains("3000,1900:Customer :  Cedar Person")) << texts(2).join('\n').toStdString();
    load("Vendor", {1});
    EXPECT_TRUE(texts(3).contains("2200,3450>:Receipt #"));
    EXPECT_TRUE(texts(3).contains("3000,1900:Vendor :  Acme Supply"));
}

// Rows by date then number, their cells, rules and dividers; the totals row below the last.
TEST_P(Statements, RowsAndTotals)
{
    load("Customer", {1});
    const QStringList t = texts(1);
    // Rows of 340 from 3800: texts 50 below each top edge.
    for (const char* expected : {"0,3850:3/1/2024", "1300,3850:A-010", "2500,3850:first day", "6500,3850>:25.00",
                                 "8000,3850>:15.00", "9500,3850>:10.00", "1300,4190:A-009", "1300,4530:A-011",
                                 "0,4870:3/31/2024 23:00:00", "1300,4870:A-012", "1500,5210:Total", "6500,5210>:45.00",
                                 "8000,5210>:15.00", "9500,5210>:30.00"})
        EXPECT_TRUE(t.contains(expected)) << expected << "\n" << t.join('\n').toStdString();
    EXPECT_TRUE(find(1, "Total")->Bold);
    EXPECT_FALSE(find(1, "A-010")->Bold);
    const QStringList l = lines(1);
    for (const char* expected : {"0,4140-9750,4140/1", "1250,3800-1250,4140/1", "8100,4820-8100,5160/1"})
        EXPECT_TRUE(l.contains(expected)) << expected;
    EXPECT_DOUBLE_EQ(page.RunningY, 3800 + 5 * 340 + 400);
    // The comment box: the default text " " at p + 450, rules at p and p + 1000.
    EXPECT_TRUE(lines(1).contains("0,5900-9600,5900/2"));
    EXPECT_TRUE(lines(1).contains("0,6900-9600,6900/2"));
    EXPECT_EQ(page.BuildPage, 1);
}

// A row goes on the page while the row two places down would still start above the limit;
// the next page repeats the headings under "      Page  2" and the totals row follows the last row.
TEST_P(Statements, BreakToAContinuationPage)
{
    load("Customer", {1}, 6000); // limit 5300: the second row breaks
    EXPECT_EQ(page.BuildPage, 2);
    EXPECT_TRUE(texts(1).contains("1300,3850:A-010"));
    EXPECT_FALSE(texts(1).contains("1500,4190:Total"));
    const QStringList t = texts(2);
    for (const char* expected : {"9600,0>:      Page  2", "100,300:Date", "2200,300>:Invoice #", "8200,300:Balance Due",
                                 "1300,700:A-009", "1300,1040:A-011", "1300,1380:A-012", "1500,1720:Total"})
        EXPECT_TRUE(t.contains(expected)) << expected << "\n" << t.join('\n').toStdString();
    const PreviewTextItem* caption = find(2, "      Page  2");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->FontSize, 8);
    EXPECT_FALSE(caption->Bold);
    EXPECT_TRUE(find(2, "Date")->Bold); // headings of later pages: bold as set, default on
    EXPECT_EQ(page.DocPage, 2);
    const QStringList l = lines(2);
    for (const char* expected : {"0,250-9750,250/2", "0,650-9750,650/2", "5160,250-5160,650/2"})
        EXPECT_TRUE(l.contains(expected)) << expected;

    // A vendor's continuation heading also reads "Invoice #".
    load("Vendor", {1}, 6000);
    EXPECT_TRUE(texts(4).contains("2200,300>:Invoice #")) << texts(4).join('\n').toStdString();
}

// With 1940 twips or less left below the totals, the box starts at 300 on a new page whose
// caption is Label6, " # ", "      Page " and the number.
TEST_P(Statements, FootOpensANewPage)
{
    setting("Customer", "Label6", "Statement");
    setting("Customer", "Label17", "Thank you");
    load("Customer", {1}, 7800); // RunningY 5900: 700 + 5900 + 1940 passes 7100
    EXPECT_EQ(page.BuildPage, 2);
    EXPECT_EQ(texts(2), QStringList({"9600,0>:Statement #       Page  2", "0,750:Thank you"}));
    EXPECT_EQ(lines(2), QStringList({"0,300-9600,300/2", "0,1300-9600,1300/2"}));
}

TEST_P(Statements, EmptyPeriodAndSwitches)
{
    setting("Customer", "Check0", "1");
    setting("Customer", "Check1", "1");
    setting("Customer", "Check5", "1");
    setting("Customer", "Check6", "1");
    setting("Customer", "Check7", "1");
    load("Customer", {1}, 15840, QDate(2023, 1, 1), QDate(2023, 1, 31));
    const QStringList t = texts(1);
    for (const char* expected : {"100,3450:", "2200,3450>:", "6750,3450:", "1500,3850:Total", "6500,3850>:0.00",
                                 "8000,3850>:", "9500,3850>:0.00", "4800,1100:Begining balance:", "6800,1100:0.00"})
        EXPECT_TRUE(t.contains(expected)) << expected << "\n" << t.join('\n').toStdString();
    EXPECT_EQ(page.Lists.PictureItems.size(), 1); // no logo
    EXPECT_FALSE(lines(1).contains("2450,3400-2450,3800/2"));
    EXPECT_FALSE(lines(1).contains("8100,3400-8100,3800/2"));
    EXPECT_DOUBLE_EQ(page.RunningY, 3800 + 340 + 400);

    // Rows under the same switches: no dividers, rules without length, number cells empty.
    load("Customer", {1});
    const QStringList rows = texts(2);
    EXPECT_TRUE(rows.contains("1300,3850:"));
    EXPECT_TRUE(rows.contains("0,3850:3/1/2024"));
    EXPECT_TRUE(rows.contains("8000,3850>:"));
    EXPECT_TRUE(lines(2).contains("0,4140-0,4140/1"));
    EXPECT_FALSE(lines(2).contains("1250,3800-1250,4140/1"));
}

// Check0: continuation pages keep the date heading, their 2450 divider has no length, and a
// wrapped comment's second row starts at dx 75.
TEST_P(Statements, NumberColumnOffOnContinuationPagesAndWrappedComments)
{
    setting("Customer", "Check0", "1");
    exec("update Invoice set Notes = 'Paid by cheque;ref #1234567890' where InvKey = 6");
    load("Customer", {1}, 6000);
    EXPECT_TRUE(texts(1).contains("75,4190:ref #1234567890")) << texts(1).join('\n').toStdString();
    const QStringList t = texts(2);
    EXPECT_TRUE(t.contains("100,300:Date"));
    EXPECT_TRUE(t.contains("2200,300>:"));
    EXPECT_TRUE(lines(2).contains("2450,250-2450,250/2"));
}

// A comment of exactly 2700 twips stays on its row; a wider one is cut after the last ";" or
// blank not followed by "#" and continues on a second row; without a cut point the whole comment
// goes to the second row.
TEST_P(Statements, CommentWrap)
{
    const struct {
        const char* notes;
        const char* first;
        const char* second; // nullptr: one row
    } cases[] = {
        {"123456789012345678901234567", "123456789012345678901234567", nullptr},
        {"Paid by cheque;ref #1234567890", "Paid by cheque;", "ref #1234567890"},
        {"Paid in part #12345678901234567", "Paid in ", "part #12345678901234567"},
        {"1234567890123456789012345678", "", "1234567890123456789012345678"},
    };
    for (const auto& c : cases) {
        exec("update Invoice set Notes = ? where InvKey = 6", {c.notes});
        FixedPageModel fresh;
        fresh.Measurer = &measurer;
        fresh.SettingsPath = page.SettingsPath;
        LoadFixedPreviewPages(fresh, *conn, "Customer", {1}, march1(), march31());
        QStringList row;
        for (const PreviewTextItem& t : fresh.Lists.TextItems)
            if (t.X == 700 + 2500 && (t.Y == 700 + 3850 || t.Y == 700 + 4190))
                row << t.Text;
        // Unwrapped, the second place holds the next row's (empty) comment.
        const QStringList expected{c.first, c.second ? c.second : ""};
        EXPECT_EQ(row, expected) << c.notes;
        // A wrapped row takes two rows: the next number sits one row further down.
        bool nextRowFound = false;
        for (const PreviewTextItem& t : fresh.Lists.TextItems)
            nextRowFound |= t.Text == "A-009" && t.Y == 700 + 3850 + (c.second ? 2 : 1) * 340;
        EXPECT_TRUE(nextRowFound) << c.notes;
    }
    EXPECT_EQ(StatementCommentCut("no cut point here at all!!", 3000), 21); // the blank before "all"
    EXPECT_EQ(StatementCommentCut("abcdefghijklmnopqrstuvwxyzABCD", 3000), 0);
}

// The box text wider than 3300 twips is cut at blanks, commas or semicolons; every piece takes
// at least one character and the last piece always prints, however far down.
TEST(StatementFoot, Pieces)
{
    const struct {
        const char* text;
        double width;
        QStringList pieces;
    } cases[] = {
        {"Short", 500, {"Short"}},
        {"one two,three;four five", 4600, {"one two,three;", "four five"}},
        {"abcdefghij", 33000, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {"abcdefghijkl", 6600, {"abcde", "fghij", "kl"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatementFootPieces(c.text, c.width), c.pieces) << c.text;
}

TEST_P(Statements, FootBoxWrapsAndItsLowerRuleMoves)
{
    // 60 characters at 100 twips: k = 33, pieces of at most 33 characters.
    setting("Customer", "Label17", "Please pay within thirty days, thank you for your business!!");
    load("Customer", {1});
    const double p = 3800 + 5 * 340 + 400, m = 240 + 60;
    QStringList box;
    for (const PreviewTextItem& t : page.Lists.TextItems)
        if (t.Y >= 700 + p)
            box << QString("%1:%2").arg(t.Y - 700 - p).arg(t.Text);
    EXPECT_EQ(box, QStringList({QString("%1:Please pay within thirty days, ").arg(m), QString("%1:thank you for your business!!").arg(2 * m)}));
    // (i + 1) x m = 600 is below 1000: the lower rule stays at p + 1000.
    EXPECT_TRUE(lines(1).contains(QString("0,%1-9600,%1/2").arg(p + 1000)));

    // 30 words of four letters (149 characters): four pieces of 30 and the rest; (i + 1) x m =
    // 1500 passes 1000, so the lower rule goes to p + (i + 2) x m.
    QStringList words;
    for (int i = 0; i < 30; ++i)
        words << QString(4, QChar('a' + i % 26));
    setting("Customer", "Label17", words.join(' '));
    load("Customer", {1});
    int pieces = 0;
    for (const PreviewTextItem& t : page.Lists.TextItems)
        pieces += t.Page == 2 && t.Y > 700 + p ? 1 : 0;
    EXPECT_EQ(pieces, 5);
    EXPECT_TRUE(lines(2).contains(QString("0,%1-9600,%1/2").arg(p + (pieces + 1) * m))) << lines(2).join(' ').toStdString();
}

// Each party starts on a new page with its own DocPage 1; a missing party keeps its empty page.
TEST_P(Statements, SeveralPartiesAndAMissingOne)
{
    load("Customer", {1, 99, 2}, 6000);
    // Customer 1 on pages 1-2, 99 empty, customer 2 on page 4 and its foot on page 5.
    EXPECT_EQ(page.BuildPage, 5);
    EXPECT_TRUE(texts(3).isEmpty());
    EXPECT_TRUE(texts(4).contains("5000,405:Statement"));
    EXPECT_TRUE(texts(4).contains("1300,3850:B-001"));
    EXPECT_TRUE(texts(4).contains("6800,1100:0.00"));
    EXPECT_TRUE(texts(5).contains("9600,0>:Customer #       Page  2")) << texts(5).join('\n').toStdString();
    EXPECT_EQ(page.DocPage, 2);
}

STOCKLANE_BOTH_ENGINES(Statements);
