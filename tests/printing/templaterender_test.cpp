#include "renderfixture.h"
#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "printing/defaulttemplatetexts.h"
#include "printing/renderqueries.h"
#include "printing/templaterender.h"
#include "printing/textlayout.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const FixedAdvanceMeasurer kMeasurer(10);

using namespace templatelines;

const QString kInvoiceTemplate =
    bands() + text("picHead", "label", 0, 0, 3000, "Invoice") + text("picHead", "field", 300, 0, 3000, "aInvNomer") +
    text("picHead", "field", 300, 4000, 3000, "bCompanyName") + text("picHead", "field", 600, 0, 3000, "cCompanyName") +
    text("picHead", "field", 600, 4000, 3000, "pPaidAmount", "DecimalExt") +
    text("picHead", "field", 900, 0, 3000, "aNoSuchColumn") + text("picHead", "field", 900, 4000, 3000, "dDescription") +
    text("picItemHead", "label", 100, 0, 2000, "Item") + text("picItemHead", "field", 100, 6000, 2000, "aInvNomer") +
    text("picItem", "field", 0, 0, 1500, "dProductCode") + text("picItem", "field", 0, 1600, 4000, "dDescriptionS") +
    text("picItem", "field", 0, 6000, 1500, "dExtention", "DecimalExt") + text("picFooter", "label", 100, 0, 2000, "Total") +
    text("picFooter", "field", 100, 6000, 1500, "aTotal", "DecimalExt") +
    text("picFooter", "field", 400, 6000, 1500, "wTotalWeight");

class TemplateRender : public RenderFixtureTest {
protected:
    void SetUp() override
    {
        RenderFixtureTest::SetUp();
        PriceFormat = "###,##0.000";
        AmountFormat = "###,##0.00";
        TestPresenter().clear();
    }
    void TearDown() override
    {
        PriceFormat.clear();
        AmountFormat.clear();
        RenderFixtureTest::TearDown();
    }

    std::unique_ptr<RenderContext> context(const QString& kind)
    {
        auto c = std::make_unique<RenderContext>();
        c->db = conn.get();
        c->pbRegim = kind;
        c->PageHeight = 15840;
        c->measurer = &kMeasurer;
        return c;
    }

    // What the preview's load does for a document: its header row, then the pass.
    void renderDocument(RenderContext& c, const QString& headerSql, long key, const QString& templateText)
    {
        c.HeaderRecordset = conn->query(headerSql, {qlonglong(key)});
        ASSERT_TRUE(c.HeaderRecordset && !c.HeaderRecordset->eof());
        c.RecordFirstPage = c.PageCount + 1;
        c.RecordPageNumber = 0;
        RenderTemplate(c, templateText);
    }
    void renderInvoice(RenderContext& c, long key, const QString& templateText = kInvoiceTemplate)
    {
        renderDocument(c, "select * from Invoice where InvKey=?", key, templateText);
    }

    // What it does for a label.
    void renderLabel(RenderContext& c, const QString& sql, long key, const QString& templateText)
    {
        c.HeaderRecordset = conn->query(sql, {qlonglong(key)});
        c.RecordFirstPage = c.PageCount + 1;
        c.RecordPageNumber = 0;
        c.NextTop = c.TopMargin;
        ++c.PageCount;
        RenderFooterBand(c, templateText);
        c.RecordFirstPage = c.PageCount;
    }
};

// The text records of a page as "y:text" (page-number lines included), in list order.
QStringList textsOn(const RenderContext& c, long page)
{
    QStringList out;
    for (const PreviewTextItem& t : c.lists.TextItems)
        if (t.Page == page && !t.Text.isEmpty())
            out << QString("%1:%2").arg(t.Y).arg(t.Text);
    return out;
}

const PreviewTextItem* textOf(const RenderContext& c, const QString& text)
{
    for (const PreviewTextItem& t : c.lists.TextItems)
        if (t.Text == text)
            return &t;
    return nullptr;
}

} // namespace

TEST_P(TemplateRender, InvoiceRowsHeadsPageLinesAndFooter)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    auto c = context("Invoice");
    c->PaidRecordset = conn->query("select 25.5 as Paid, 25.5 as PaidAmount from Company");
    renderInvoice(*c, 1);
    EXPECT_EQ(TestPresenter().shown.size(), 0);
    EXPECT_EQ(c->DocumentNumber, "0000123");
    EXPECT_EQ(c->PageCount, 2);
    EXPECT_EQ(c->RecordFirstPage, 2);
    EXPECT_EQ(c->RecordPageNumber, 2);

    // The head band resolves "a", "b", "c" and "p"; an absent column and a "d" code print nothing.
    const QStringList page1 = textsOn(*c, 1);
    EXPECT_EQ(page1.mid(0, 5), (QStringList{"700:Invoice", "1000:0000123", "1000:Stocklane Test Co", "1300:Birch & Co",
                                            "1300:25.50"}));
    // The item head below the head band, then the rows from 2240; the serial joins the description.
    EXPECT_EQ(page1.mid(5, 5), (QStringList{"1940:Item", "1940:0000123", "2240:BOLT", "2240:Bolt; Serial #SN-1", "2240:3.00"}));
    EXPECT_EQ(page1.mid(10, 3), (QStringList{"2540:NUT", "2540:Nut", "2540:1.50"}));
    EXPECT_EQ(page1.last(), "14540:1.00"); // the 42nd row; the 43rd would end at the usable height
    EXPECT_FALSE(page1.join('|').contains("Page"));

    // Page 2: the item head again at the top margin, the page-number line, the last row, the
    // footer with the total and the weight (2 x 2.5, the nut weighs nothing, 41 x 2.5).
    EXPECT_EQ(textsOn(*c, 2), (QStringList{"800:Item", "800:0000123", "350:# 0000123   Page 2", "1100:BOLT", "1100:Line 43",
                                           "1100:1.00", "1500:Total", "1500:107.50", "1800:107.5"}));
    EXPECT_DOUBLE_EQ(c->TotalWeight, 107.5);
    EXPECT_EQ(c->NextTop, 1400);

    // The next document starts on page 3 and finds its lines by a number with an apostrophe.
    c->PaidRecordset.reset();
    renderInvoice(*c, 2);
    EXPECT_EQ(c->DocumentNumber, "00'0124");
    EXPECT_EQ(c->PageCount, 3);
    EXPECT_TRUE(textsOn(*c, 3).contains("2240:Quoted one"));
    EXPECT_TRUE(textsOn(*c, 3).contains("2540:Quoted two"));
    EXPECT_TRUE(textsOn(*c, 3).contains("1300:Cedar Ltd"));
    EXPECT_FALSE(textsOn(*c, 3).contains("1300:25.50")); // no payment summary: "p" prints nothing
}

// Head elements past the usable height move to the next page by their kind's rule; the page is
// counted once and gets its page-number line; the item head follows on it.
TEST_P(TemplateRender, HeadElementsFoldByKind)
{
    const QString layout =
        bands(20000) + text("picHead", "label", 14300, 0, 2000, "Bottom reached") +
        "picHead,label,2,5000,0,11000,2000,0,0,norm,norm,Arial,8,Tall,,0,data\r\n"
        "picHead,image,1,14600,100,500,500,\r\n"
        "picHead,barcode,1,14600,1000,500,1500,0,Arial,8,norm,norm,norm,norm,aInvNomer,Code39,,50,1,,0\r\n"
        "picHead,line,1,14300,3000,1000,200,100,100,100,900,1,2,0,\r\n" +
        text("picItemHead", "label", 0, 0, 2000, "Item head");
    auto c = context("Invoice");
    renderInvoice(*c, 32, layout);
    const PreviewTextItem* bottom = textOf(*c, "Bottom reached");
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->Page, 2);
    EXPECT_EQ(bottom->Y, 15000 - 15140 + 700);
    EXPECT_EQ(textOf(*c, "Tall")->Y, 700); // would start above the page: the top margin
    EXPECT_EQ(textOf(*c, "Tall")->Page, 2);
    ASSERT_EQ(c->lists.PictureItems.size(), 2);
    EXPECT_EQ(c->lists.PictureItems[1].Y, 15300 - 15140);
    EXPECT_EQ(c->lists.PictureItems[1].Page, 2);
    EXPECT_TRUE(c->lists.PictureItems[1].Picture.isNull());
    ASSERT_EQ(c->lists.BarcodeItems.size(), 2);
    EXPECT_EQ(c->lists.BarcodeItems[1].Top, 160);
    EXPECT_EQ(c->lists.BarcodeItems[1].Value, "0000126");
    const PreviewLineItem& line = c->lists.LineItems[1];
    EXPECT_EQ(line.Page, 2);
    EXPECT_EQ(QList<double>({line.Y1, line.Y2}), QList<double>({660, 1460})); // moved whole
    EXPECT_EQ(textsOn(*c, 2).count("350:# 0000126   Page 2"), 1);
    // Head and item head together pass the usable height: the item head is on page 2.
    const PreviewTextItem* head = textOf(*c, "Item head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Page, 2);
    EXPECT_EQ(head->Y, 2 * 700 + 20000 - 15140);
    EXPECT_EQ(c->PageCount, 2);
}

// A description wrapped past the page's foot: the rows after it go on below its last line, on
// its page, and no row covers another.
TEST_P(TemplateRender, RowsAfterAWrappedValueContinueBelowIt)
{
    auto c = context("Invoice");
    renderInvoice(*c, 3);
    EXPECT_EQ(textsOn(*c, 1).mid(textsOn(*c, 1).indexOf("14540:one"), 3),
              (QStringList{"14540:one", "14780:two", "15020:three"}));
    EXPECT_EQ(textsOn(*c, 2).mid(0, 5),
              (QStringList{"700:four", "350:# 0000125   Page 2", "700:1.00", "1000:BOLT", "1000:Row 43"}));
    EXPECT_EQ(c->PageCount, 2);
}

// A malformed row element stops the rows with a message; the footer follows below the rows placed.
TEST_P(TemplateRender, FailingItemBandShowsItsErrorAndTheFooterFollows)
{
    const QString layout = bands() + text("picItem", "field", 0, 0, 1500, "dProductCode") +
                           "picItem,field,2,0,2000,240\r\n" + text("picFooter", "label", 100, 0, 2000, "Footer");
    auto c = context("Invoice");
    renderInvoice(*c, 32, layout);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt.toStdString(),
              "Line 7 of the print template: the field has 6 fields, field 7 is missing.");
    EXPECT_EQ(textsOn(*c, 1), (QStringList{"2240:BOLT", "2640:Footer"}));

    // In the head band the pass ends with the error; what was placed stays.
    const QString broken = bands() + text("picHead", "label", 0, 0, 2000, "Placed") + "picHead,label,2,0,x\r\n";
    auto d = context("Invoice");
    try {
        renderInvoice(*d, 32, broken);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains("\"x\" (field 5) is not a number")) << e.description().toStdString();
    }
    EXPECT_EQ(textsOn(*d, 1), QStringList{"700:Placed"});
}

TEST_P(TemplateRender, WholeDocFooterEndsAtTheUsableHeight)
{
    const QString layout = bands(1140, 400, 300, 800) + text("picFooter", "label", 560, 0, 2000, "Last line");
    auto c = context("Invoice");
    c->WholeDoc = true;
    renderInvoice(*c, 32, layout);
    EXPECT_EQ(textOf(*c, "Last line")->Y + 240, 15140);

    // Rows already below where the footer would start: it goes to the next page, its pictures
    // ending at the usable height there, its texts the top margin lower.
    const QString tall = bands(1140, 400, 300, 14000) + text("picFooter", "label", 100, 0, 2000, "Moved") +
                         "picFooter,image,1,100,0,13900,500,\r\n";
    auto d = context("Invoice");
    d->WholeDoc = true;
    renderInvoice(*d, 32, tall);
    const PreviewTextItem* moved = textOf(*d, "Moved");
    EXPECT_EQ(moved->Page, 2);
    EXPECT_EQ(moved->Y, 2 * 15140 - 14000 + 100 - 15140 + 700);
    EXPECT_EQ(d->lists.PictureItems[1].Y + 13900, 15140);
    EXPECT_TRUE(textsOn(*d, 2).contains("350:# 0000126   Page 2"));

    // Labels ignore it.
    auto l = context("CustomerLabel");
    l->WholeDoc = true;
    renderLabel(*l, "select * from Customer where CustomerKey = ?", 1, text("picFooter", "field", 0, 0, 2000, "aCompanyName"));
    EXPECT_EQ(textsOn(*l, 1), QStringList{"700:Birch & Co"});
}

// A footer line across the usable height is cut there: 400 twips on the page, 600 from the
// next page's top margin.
TEST_P(TemplateRender, FooterLineAcrossThePageFootIsCut)
{
    // Three rows leave NextTop at 3140; the line runs from 14740 to 15740.
    const QString layout = bands() + "picFooter,line,1,11500,2000,1200,200,100,100,100,1100,1,2,255,\r\n";
    auto c = context("Invoice");
    renderInvoice(*c, 32, layout);
    ASSERT_EQ(c->lists.LineItems.size(), 3);
    const PreviewLineItem& top = c->lists.LineItems[1];
    const PreviewLineItem& rest = c->lists.LineItems[2];
    EXPECT_EQ(QList<double>({top.Y1, top.Y2, double(top.Page)}), QList<double>({14740, 15140, 1}));
    EXPECT_EQ(QList<double>({rest.Y1, rest.Y2, double(rest.Page)}), QList<double>({700, 1300, 2}));
    EXPECT_EQ(rest.Color, 255);
    EXPECT_EQ(rest.X1, top.X1);
    EXPECT_EQ(c->PageCount, 2);
}

// Three customers give three pages of one label each; company codes resolve on customer labels
// but not on item labels; a label running past the foot continues with an empty number.
TEST_P(TemplateRender, LabelsOnePagePerRecord)
{
    const QString layout = text("picFooter", "field", 0, 0, 3000, "aCompanyName") +
                           text("picFooter", "field", 300, 0, 3000, "bCompanyName") +
                           text("picFooter", "field", 600, 0, 3000, "cCompanyName");
    auto c = context("CustomerLabel");
    for (long key : {3, 1, 2})
        renderLabel(*c, "select * from Customer where CustomerKey = ?", key, layout);
    EXPECT_EQ(c->PageCount, 3);
    EXPECT_EQ(textsOn(*c, 1), (QStringList{"700:Maple Inc", "1000:Stocklane Test Co"}));
    EXPECT_EQ(textsOn(*c, 2), (QStringList{"700:Birch & Co", "1000:Stocklane Test Co"}));
    EXPECT_EQ(textsOn(*c, 3), (QStringList{"700:Cedar Ltd", "1000:Stocklane Test Co"}));

    auto items = context("Product");
    const QString itemLayout = text("picFooter", "field", 0, 0, 3000, "aFullName") +
                               text("picFooter", "field", 300, 0, 3000, "bCompanyName") +
                               text("picFooter", "label", 15000, 0, 3000, "Far down");
    renderLabel(*items, "select * from Product where ProductKey= ?", 1, itemLayout);
    EXPECT_EQ(textsOn(*items, 1), QStringList{"700:Bolt M8"});
    EXPECT_EQ(textsOn(*items, 2), (QStringList{"1260:Far down", "350:#    Page 2"}));

    // A barcode bound to a Null column encodes an empty text, one bound to no column its constant.
    const QString codes = "picFooter,barcode,1,0,0,720,1956,0,Arial,8,norm,norm,norm,norm,aKeyCode,Code39,,50,1205,,204\r\n"
                          "picFooter,barcode,2,0,0,720,1956,0,Arial,8,norm,norm,norm,norm,aNoColumn,Code39,,50,1205,,204\r\n"
                          "picFooter,barcode,3,0,0,720,1956,0,Arial,8,norm,norm,norm,norm,aProductCode,Code39,,50,1205,,204\r\n";
    renderLabel(*items, "select * from Product where ProductKey= ?", 2, codes);
    ASSERT_EQ(items->lists.BarcodeItems.size(), 4);
    EXPECT_EQ(items->lists.BarcodeItems[1].Value, "");
    EXPECT_EQ(items->lists.BarcodeItems[2].Value, "1205");
    EXPECT_EQ(items->lists.BarcodeItems[3].Value, "NUT");
    EXPECT_EQ(items->lists.BarcodeItems[3].Section, 3);
    EXPECT_EQ(items->lists.BarcodeItems[3].Page, 3);
}

// The built-in invoice lays a document out end to end.
TEST_P(TemplateRender, BuiltInInvoice)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    auto c = context("Invoice");
    renderInvoice(*c, 1, DefaultPrintTemplateText("Invoice"));
    EXPECT_EQ(TestPresenter().shown.size(), 0);
    QStringList all;
    for (const PreviewTextItem& t : c->lists.TextItems)
        all << t.Text;
    // The built-in shows the description without the serial.
    for (const char* expected : {"Invoice", "Stocklane Test Co", "Birch & Co", "0000123", "Bolt", "Line 43", "107.50",
                                 "Net 30", "# 0000123   Page 2"})
        EXPECT_TRUE(all.contains(expected)) << expected;
    EXPECT_GE(c->PageCount, 2);
    EXPECT_EQ(c->lists.PictureItems.size(), 2); // the logo, missing here: an empty picture
    EXPECT_TRUE(c->lists.PictureItems[1].Picture.isNull());
}

// Pictures load from the element's path, each path once per rendering.
TEST_P(TemplateRender, PicturesOfImageElements)
{
    QTemporaryDir dir;
    QImage png(2, 2, QImage::Format_RGB32);
    png.fill(Qt::green);
    ASSERT_TRUE(png.save(dir.filePath("logo.png"), "PNG"));
    const QString layout = bands() + "picHead,image,1,0,0,500,500," + dir.filePath("LOGO.PNG") + "\r\n" +
                           "picItem,image,1,0,0,100,100," + dir.filePath("logo.png") + "\r\n";
    auto c = context("Invoice");
    renderInvoice(*c, 32, layout);
    ASSERT_EQ(c->lists.PictureItems.size(), 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(c->lists.PictureItems[i].Picture.image().pixel(0, 0), QColor(Qt::green).rgb());
}

// The lines of every kind, in line order, with the same columns on both engines.
TEST_P(TemplateRender, DetailQueriesOfEveryKind)
{
    const struct {
        const char* kind;
        const char* number;
        const char* rows; // DescriptionS/Quantity/UnitPrice/TotalWeight/party per row
    } cases[] = {
        {"Invoice", "00'0124", "Quoted one/1/1//|Quoted two/2/1//"},
        {"Order", "0000200", "Order bolt; Serial #S2/4//10/|"},
        {"Estimate", "0000300", "Estimate nut/5///|"},
        {"POrder", "0000400", "Bought bolt; Serial #P1/6//15/Birch|"},
        {"Receiver", "0000500", "Received bolt/4/2.25/10/Birch|"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        const BoundQuery q = DetailQuery(k.kind, k.number, conn->dialect());
        auto rs = conn->query(q.sql, q.binds);
        ASSERT_TRUE(rs) << ErrorsText(*conn).toStdString() << q.sql.toStdString();
        const QString party = QString(k.kind) == "POrder" || QString(k.kind) == "Receiver" ? "CustomerName" : "VendorName";
        QStringList names;
        for (int i = 0; i < rs->fieldCount(); ++i)
            names << rs->field(i).name;
        for (const QString& alias : {QString("DescriptionS"), QString("TotalWeight"), QString("StorageLoc"), party, QString("BarCode")})
            EXPECT_TRUE(names.contains(alias)) << alias.toStdString() << " in " << names.join(',').toStdString();
        QString got;
        for (; !rs->eof(); rs->moveNext()) {
            QString partyName = VariantText(rs->value(party));
            got += QString("%1/%2/%3/%4/%5|")
                       .arg(VariantText(rs->value("DescriptionS")), VariantText(rs->value("Quantity")),
                            VariantText(rs->value("UnitPrice")), VariantText(rs->value("TotalWeight")), partyName);
        }
        EXPECT_EQ(got.toStdString(), std::string(k.rows) + (QString(k.rows).endsWith('|') ? "" : "|"));
    }
    auto payments = conn->query(DetailQuery("Payment", "P-1", conn->dialect()).sql, {"P-1"});
    ASSERT_TRUE(payments);
    EXPECT_EQ(FieldFromHere(*payments, "InvNomer"), "0000123,00'0124");
    payments->moveFirst();
    EXPECT_EQ(FieldFromHere(*payments, "OldPaid"), "60,3");
    auto vendor = conn->query(DetailQuery("PaymentVen", "PV-1", conn->dialect()).sql, {"PV-1"});
    ASSERT_TRUE(vendor);
    EXPECT_EQ(FieldFromHere(*vendor, "Notes"), "all");
}

// The party record by kind: a transfer shows its first receiving line, a work order the line it
// builds; "Invoicem" and empty keys have none.
TEST_P(TemplateRender, PartyRecordsByKind)
{
    const auto partyOf = [&](const QString& kind, const QString& sql, long key, const QString& column) {
        auto header = conn->query(sql, {qlonglong(key)});
        const auto q = PartyQuery(kind, *header);
        if (!q)
            return QString("none");
        auto party = conn->query(q->sql, q->binds);
        return party && !party->eof() ? VariantText(party->value(column)) : QString("no row");
    };
    EXPECT_EQ(partyOf("Transfer", "select * from Invoice where InvKey=?", 31, "Description"), "first");
    EXPECT_EQ(partyOf("WorkOrder", "select * from Invoice where InvKey=?", 30, "Description"), "Built kit");
    EXPECT_EQ(partyOf("Receiver", "select * from Receiver where ReceiverKey=?", 1, "CompanyName"), "Acme Supply");
    EXPECT_EQ(partyOf("Invoicem", "select * from Invoice where InvKey=?", 1, "CompanyName"), "none");
    EXPECT_EQ(partyOf("Invoice", "select * from Invoice where InvKey=?", 30, "CompanyName"), "none");
}

STOCKLANE_BOTH_ENGINES(TemplateRender);
