// Statements in the template preview on both engines: the same statement as the fixed preview's
// except the party line (with the party's number) and the payment list; the payment list with
// its totals, switches and fresh headings on a new page; parties on their own pages; a period
// without dates refused before anything is placed.
#include "fixedprint/statementfixture.h"

#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "fixedprint/fixedpreviewload.h"
#include "printing/statementrender.h"
#include "support/localescope.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string joined(const QStringList& l) { return l.join(" | ").toStdString(); }

QStringList compact(const QList<PreviewTextItem>& items, long page = 0)
{
    QStringList out;
    for (const PreviewTextItem& t : items.mid(1))
        if (page == 0 || t.Page == page)
            out << QString("%1,%2,%3:%4").arg(t.X - 700).arg(t.Y - 700).arg(t.Page).arg(t.Text);
    return out;
}

class StatementRender : public StatementFixture {
protected:
    void SetUp() override
    {
        StatementFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        context.db = conn.get();
        context.measurer = &measurer;
        context.SettingsPath = dir.filePath("Stocklane.ini");
        context.amountFormat = PreparedNumberFormat("###,##0.00");
        context.PageHeight = 15840;
        context.pbDateFrom = march1();
        context.pbDateTo = march31();
    }
    void setting(const QString& section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(WriteIniString(context.SettingsPath, section, key, value));
    }
    QList<PreviewRecord> load(const QString& kind, const QVector<long>& keys)
    {
        context.pbRegim = kind;
        return RenderStatementRecords(context, keys, {});
    }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    QTemporaryDir dir;
    FixedAdvanceMeasurer measurer{10};
    RenderContext context;
};

TEST_P(StatementRender, TheFixedStatementWithThePartyNumberAndThePayments)
{
    const struct {
        const char* kind;
        QString fixedParty, templateParty;
        QStringList payments; // the payment rows and the totals row
    } cases[] = {
        {"Customer", "Customer :  Birch & Co", "Customer :  C-1   Birch & Co",
         {"0:3/1/2024", "1300:P-2", "2500:", "6500:5.00", "8000:5.00", "9500:0.00", "1500:Total", "6500:5.00", "8000:5.00",
          "9500:0.00"}},
        {"Vendor", "Vendor :  Acme Supply", "Vendor :  V-1   Acme Supply",
         {"0:3/20/2024", "1300:V-2", "2500:", "6500:3.00", "8000:3.00", "9500:0.00", "1500:Total", "6500:3.00", "8000:3.00",
          "9500:0.00"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        FixedPageModel fixed;
        fixed.Measurer = &measurer;
        fixed.SettingsPath = context.SettingsPath;
        fixed.Amounts = context.amountFormat;
        LoadFixedPreviewPages(fixed, *conn, k.kind, {1}, march1(), march31());
        const QList<PreviewRecord> records = load(k.kind, {1});
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first().lastPage, 1);
        EXPECT_EQ(context.PageCount, 1);

        // Up to the documents' totals row the two agree but for the party line; the vendor's
        // number heading is this window's "Receive #".
        QStringList want = compact(fixed.Lists.TextItems);
        want.removeLast(); // the fixed foot, which here follows the payments
        want.replaceInStrings(k.fixedParty, k.templateParty);
        want.replaceInStrings("Receipt #", "Receive #");
        const QStringList got = compact(context.lists.TextItems);
        ASSERT_GT(got.size(), want.size());
        EXPECT_EQ(joined(got.mid(0, want.size())), joined(want));

        // Then the payment headings, the period's payments and their totals row, and the foot.
        const QStringList rest = got.mid(want.size());
        ASSERT_EQ(rest.size(), 6 + k.payments.size() + 1);
        EXPECT_EQ(rest.at(0).section(':', 1), "Date");
        EXPECT_EQ(rest.at(1).section(':', 1), "Payment #");
        EXPECT_EQ(rest.at(4).section(':', 1), "Applay Paid");
        QStringList rows;
        for (const QString& r : rest.mid(6, k.payments.size()))
            rows << r.section(',', 0, 0) + ":" + r.section(':', 1);
        EXPECT_EQ(joined(rows), joined(k.payments));
    }
}

TEST_P(StatementRender, SwitchesEmptyThePaymentCells)
{
    setting("Customer", "Check3", "1");
    setting("Customer", "Check9", "1");
    setting("Customer", "Check10", "1");
    load("Customer", {1});
    const QStringList got = compact(context.lists.TextItems);
    const qsizetype at = got.lastIndexOf(QRegularExpression("^0,\\d+,1:3/1/2024$")); // the payment, after the invoice
    ASSERT_GE(at, 0);
    QStringList row;
    for (const QString& r : got.mid(at, 10))
        row << r.section(':', 1);
    // Number, comment, total, applied, deposit; then "Total" and the three sums.
    EXPECT_EQ(joined(row), joined(QStringList{"3/1/2024", "", "", "5.00", "", "", "Total", "5.00", "", ""}));
}

TEST_P(StatementRender, PaymentsBreakUnderFreshHeadingsAndPartiesTakeTheirOwnPages)
{
    for (int i = 0; i < 40; ++i)
        exec("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, Total, PaidAmount, Deposit, Status) "
             "values (?, ?, 1, ?, 1, 0, 1, 0)",
             {100 + i, QString("Q-%1").arg(i, 2, 10, QChar('0')), at("2024-03-20 00:00")});
    const QList<PreviewRecord> records = load("Customer", {1, 999, 2});
    ASSERT_EQ(records.size(), 2); // no party row for 999
    EXPECT_EQ(records.at(0).firstPage, 1);
    EXPECT_EQ(records.at(0).lastPage, 2);
    EXPECT_EQ(records.at(1).firstPage, 3);
    EXPECT_EQ(context.PageCount, 3);
    const QStringList page2 = compact(context.lists.TextItems, 2);
    ASSERT_FALSE(page2.isEmpty());
    EXPECT_EQ(page2.first(), "100,350,2:Date"); // the payment headings at 350
    EXPECT_TRUE(page2.contains("9600,0,2:      Page  2"));
    EXPECT_TRUE(compact(context.lists.TextItems, 3).join("|").contains("3000,1900,3:Customer :  C-2   ")); // no company name
}

TEST_P(StatementRender, APeriodWithoutDatesIsRefusedBeforeAnythingIsPlaced)
{
    load("Customer", {1});
    ASSERT_FALSE(context.lists.TextItems.isEmpty());
    context.pbDateTo = QDate();
    EXPECT_THROW(load("Customer", {1}), AppError);
    EXPECT_FALSE(context.lists.TextItems.isEmpty()); // the earlier pages stay until a load succeeds
}

} // namespace

STOCKLANE_BOTH_ENGINES(StatementRender);
