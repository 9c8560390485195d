// The template preview's built-in document and payment layouts on both engines: the same
// records as the fixed preview's but for their differences (one description cut, the totals
// comment and closing rule, a receipt's total kept under Check9, a sales receipt's number and
// captions only, no payment footer).
#include "fixedprint/documentfixture.h"
#include "fixedprint/documentpages.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "fixedprint/fixedpreviewload.h"
#include "printing/fixedrender.h"

#include <gtest/gtest.h>

namespace {

std::string joined(const QStringList& l) { return l.join(" | ").toStdString(); }

QStringList compact(const QList<PreviewTextItem>& items)
{
    QStringList out;
    for (const PreviewTextItem& t : items.mid(1))
        out << QString("%1,%2,%3:%4").arg(t.X - 700).arg(t.Y - 700).arg(t.Page).arg(t.Text);
    return out;
}

class FixedRender : public DocumentFixture, protected DocumentPages {
protected:
    // A document or payment laid out as the window's load and its caller would: header row,
    // paid row, then the blocks.
    RenderContext& render(const QString& kind, const QString& headerSql, long key, const QString& paidSql = QString())
    {
        c.db = conn.get();
        c.pbRegim = kind;
        c.PageHeight = 15840;
        c.measurer = &measurer;
        c.SettingsPath = page.SettingsPath;
        c.amountFormat = page.Amounts;
        c.priceFormat = page.Prices;
        c.RecordFirstPage = c.PageCount = 1;
        c.RecordPageNumber = 1;
        c.HeaderRecordset = conn->query(headerSql, {qlonglong(key)});
        if (!paidSql.isEmpty())
            c.PaidRecordset = conn->query(paidSql, {qlonglong(key)});
        if (kind.startsWith("Payment")) {
            RenderFixedPayment(c);
            return c;
        }
        RenderFixedHeaderCaptions(c);
        RenderFixedHeaderValues(c);
        double top = c.CurrentTop;
        RenderFixedTotalsCaptions(c, top);
        RenderFixedTotalsValues(c, top);
        return c;
    }
    RenderContext c;
};

TEST_P(FixedRender, AnInvoiceAsTheFixedPreviewShowsItButForTheDescriptionCutAndTheTotals)
{
    LoadFixedPreviewPages(page, *conn, "Invoice", {1});
    render("Invoice", "select * from Invoice where InvKey=?", 1, "select Paid from InvPay where InvKey=?");
    const QStringList fixed = compact(page.Lists.TextItems), twin = compact(c.lists.TextItems);
    // Everything up to the long description of the second line agrees.
    const qsizetype cut = fixed.indexOf(QRegularExpression(".*:Green gadget.*"));
    ASSERT_GT(cut, 0);
    EXPECT_EQ(joined(twin.mid(0, cut)), joined(fixed.mid(0, cut)));
    // One cut: the rest whole on the next row.
    EXPECT_TRUE(twin.at(cut).endsWith(":Green gadget with a very long "));
    EXPECT_TRUE(twin.at(cut + 5).endsWith(":description that wraps over two rows")) << twin.at(cut + 5).toStdString();
    EXPECT_EQ(c.PageCount, page.BuildPage);
    EXPECT_EQ(c.DocumentNumber, "0001234");
    // The totals: both rules run from x 0 and the one closing rule stands at top + 1940.
    const PreviewLineItem& closing = c.lists.LineItems.last();
    EXPECT_EQ(closing.X1, 700);
    const PreviewLineItem& second = c.lists.LineItems.at(c.lists.LineItems.size() - 2);
    EXPECT_EQ(second.X1, 700);
    EXPECT_EQ(closing.Y1, second.Y1);
}

TEST_P(FixedRender, ASalesReceiptGetsItsNumberAndCaptionsOnly)
{
    render("SaleReceipt", "select * from Invoice where InvKey=?", 4);
    const QString texts = compact(c.lists.TextItems).join("|");
    EXPECT_TRUE(texts.contains("9500,405,1:S-1"));
    EXPECT_TRUE(texts.contains(":Bill to:"));
    EXPECT_FALSE(texts.contains("Birch & Co")); // no party
    EXPECT_FALSE(texts.contains("Vendor:"));
    EXPECT_EQ(c.DocumentNumber, "S-1");
}

TEST_P(FixedRender, AReceiptKeepsItsTotalUnderCheck9)
{
    setting("Receiver", "Check9", "1");
    render("Receiver", "select * from Receiver where ReceiverKey=?", 1, "select Paid from ReceivPay where InvKey=?");
    const QStringList texts = compact(c.lists.TextItems);
    QStringList at285;
    for (const QString& t : texts)
        if (t.startsWith("9750,") || t.startsWith("7185,"))
            at285 << t.section(':', 1);
    // The caption is empty, the value stays.
    EXPECT_TRUE(at285.contains("")) << joined(at285);
    EXPECT_FALSE(at285.filter(QRegularExpression("^[0-9.,]+$")).isEmpty()) << joined(at285);
}

TEST_P(FixedRender, APaymentAsTheFixedPreviewShowsItWithoutItsFooter)
{
    const struct {
        const char* kind;
        const char* sql;
    } cases[] = {{"Payment", "select * from Payment where PaymentKey=?"},
                 {"PaymentVen", "select * from PaymentVen where PaymentKey=?"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        FixedPageModel fixed;
        fixed.Measurer = &measurer;
        fixed.SettingsPath = page.SettingsPath;
        fixed.Amounts = page.Amounts;
        fixed.Prices = page.Prices;
        LoadFixedPreviewPages(fixed, *conn, k.kind, {1});
        c = RenderContext();
        render(k.kind, k.sql, 1);
        const QStringList want = compact(fixed.Lists.TextItems), got = compact(c.lists.TextItems);
        ASSERT_LT(got.size(), want.size());
        EXPECT_EQ(joined(got), joined(want.mid(0, got.size())));
        EXPECT_TRUE(got.join("|").contains("30,1725,1:Customer:")); // for a vendor too
    }
}

} // namespace

STOCKLANE_BOTH_ENGINES(FixedRender);
