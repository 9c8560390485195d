// The preview's load on both engines: header queries of every kind, template choice, the
// missing-template message, payment summaries, pages numbered over all records, labels, the
// refused-barcode report, and the settings of section Printer.
#include "renderfixture.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/data/recordset.h"
#include "core/data/recordsetfields.h"
#include "printing/previewload.h"
#include "support/recordingpresenter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace templatelines;

namespace {

// The contexts built by context() hold this object's address, so it has to outlive them. At
// namespace scope it does.
const FixedAdvanceMeasurer kMeasurer(10);

// A document template whose head shows a caption and the number, the item head a caption and
// the number again, and the rows their descriptions.
QString documentTemplate(const QString& caption, int itemHeight = 300)
{
    // The third argument of text() is the offset from the top of its band and the fifth the width.
    // The caption comes first because TemplateChoice reads the first text of a page as the head's
    // caption. The number is 3000 wide in the head but 2000 in the item head, which is how
    // ItemHeadRepeatsOnEveryPageWithItsValues tells the two apart, so keep these widths different.
    // A larger itemHeight spreads the same rows over more pages.
    return bands(1140, 400, itemHeight) + text("picHead", "label", 0, 0, 3000, caption) +
           text("picHead", "field", 300, 0, 3000, "aInvNomer") + text("picHead", "field", 600, 0, 3000, "pPaidAmount", "DecimalExt") +
           text("picItemHead", "label", 100, 0, 2000, "Item") + text("picItemHead", "field", 100, 3000, 2000, "aInvNomer") +
           text("picItem", "field", 0, 0, 4000, "dDescription");
}

// A label: the customer's or vendor's company name and a Code-like barcode of its number.
QString labelTemplate(const QString& barcodeType = QString())
{
    // The name is the first element, so it is the first text of a label's page, which the label
    // test compares.
    QString t = bands() + text("picFooter", "field", 0, 0, 4000, "aCompanyName");
    // Without a type the label has no barcode at all, so tests that are not about barcodes have
    // none to be refused.
    if (!barcodeType.isEmpty())
        t += QString("picFooter,barcode,1,400,0,1000,3000,0,Arial,8,norm,norm,norm,norm,aCustomNomer,%1,,50,,,0\r\n")
                 .arg(barcodeType);
    return t;
}

// The tests add templates and change rows, take a fresh RenderContext from context(), run
// RenderPreviewRecords on it and then read the laid out texts back from c.lists by page number.
// The page ranges come from the returned records.
class PreviewLoad : public RenderFixtureTest {
protected:
    PreviewLoad() : RenderFixtureTest(Objects::TablesAndViews) {}
    void SetUp() override
    {
        // The base prepares the test first and may skip or fail it. A skip or fatal failure there
        // only leaves the base's function, so it has to be asked for here before going on.
        RenderFixtureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // These formats are globals, not part of the context. The "60.00" expected in
        // RecordsFollowOnConsecutivePages depends on them.
        AmountFormat = "###,##0.00";
        PriceFormat = "###,##0.00";
        // Several tests compare the complete list of messages, so one left by an earlier test
        // would fail them.
        TestPresenter().clear();
    }
    void TearDown() override
    {
        // Emptied again so that the formats do not leak into other tests of the same program.
        AmountFormat.clear();
        PriceFormat.clear();
        RenderFixtureTest::TearDown();
    }

    // Adds an active template. The key matters beyond identity: when a kind has several templates,
    // the one with the lowest key is the fallback.
    void addTemplate(long key, const QString& formName, const QString& print)
    {
        exec("insert into Template (PKey, FormName, TemplateName, TemplatePrint, Inactive) values (?, ?, ?, ?, 0)",
             {qlonglong(key), formName, QString("T%1").arg(key), print});
    }

    // Only the fields a load needs are set. The margins stay at the defaults of RenderContext,
    // which is why positions in these tests start at 700. The context borrows the connection and
    // the measurer, so it must not outlive either.
    RenderContext context(const QString& kind)
    {
        RenderContext c;
        c.db = conn.get();
        c.pbRegim = kind;
        c.PageHeight = 15840;
        c.measurer = &kMeasurer;
        return c;
    }

    // The non-empty texts of a page, in list order.
    static QStringList textsOn(const RenderContext& c, long page)
    {
        // Empty texts are left out so that value(0) gives the first text a reader would see on the
        // page.
        QStringList out;
        for (const PreviewTextItem& t : c.lists.TextItems)
            if (t.Page == page && !t.Text.isEmpty())
                out << t.Text;
        return out;
    }
    static QString pages(const QList<PreviewRecord>& records)
    {
        // Writes the page ranges as one string: "1:1-2 2:3-3" means that record 1 takes pages 1 to
        // 2 and record 2 page 3.
        QStringList out;
        for (const PreviewRecord& r : records)
            out << QString("%1:%2-%3").arg(r.key).arg(r.firstPage).arg(r.lastPage);
        return out.join(' ');
    }
};

} // namespace

TEST_P(PreviewLoad, RecordsFollowOnConsecutivePages)
{
    addTemplate(1, "Invoice", documentTemplate("Invoice"));
    RenderContext c = context("Invoice");
    // Keys and numbers are parallel lists. The apostrophe in the second number checks that it
    // comes through the load unchanged.
    const QList<PreviewRecord> records = RenderPreviewRecords(c, 0, {1, 2}, {"0000123", "00'0124"});
    EXPECT_EQ(pages(records), "1:1-2 2:3-3");
    EXPECT_EQ(c.PageCount, 3);
    EXPECT_EQ(records.value(0).number, "0000123");
    EXPECT_EQ(records.value(1).number, "00'0124");
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    // The payment summary's "p" field, the second document's number on its own page.
    EXPECT_TRUE(textsOn(c, 1).contains("60.00")) << textsOn(c, 1).join('|').toStdString();
    EXPECT_TRUE(textsOn(c, 3).contains("00'0124"));
    // The load lets go of all four recordsets before it returns, so a context kept for its pages
    // holds no open query.
    EXPECT_FALSE(c.HeaderRecordset || c.PaidRecordset || c.PartyRecordset || c.CompanyRecordset);
}

// The order of choice is the opener's template, then the record's own, then the first of the kind.
// Template 12 belongs to another form and still serves invoices when it is named by key, so only
// the last step looks at FormName. An opener's key that no longer exists goes straight to the
// first of the kind and skips the record's own: 77 with 11 and 12 gives Alpha twice.
TEST_P(PreviewLoad, TemplateChoice)
{
    addTemplate(10, "Invoice", documentTemplate("Alpha"));
    addTemplate(11, "Invoice", documentTemplate("Beta"));
    addTemplate(12, "Other", documentTemplate("Gamma"));
    const struct {
        long chosen;       // by the opener
        QVariant first;    // TemplateKey of invoice 1 (0000123)
        QVariant second;   // of invoice 2
        const char* heads; // the head captions of the two documents
    } cases[] = {
        {0, 11, 12, "Beta,Gamma"},                // each record its own
        {12, 11, 10, "Gamma,Gamma"},              // the opener's serves every record
        {0, 99, 99, "Alpha,Alpha"},               // a deleted row: the kind's first (lowest key)
        {0, QVariant(), 11, "Alpha,Beta"},        // none: the kind's first, then its own
        {77, 11, 12, "Alpha,Alpha"},              // the opener's is deleted: the kind's first
    };
    for (const auto& k : cases) {
        // An invalid QVariant has no type, so the missing key is bound as a null of type Int.
        exec("update Invoice set TemplateKey = ? where InvKey = 1", {k.first.isValid() ? k.first : QVariant(QMetaType(QMetaType::Int))});
        exec("update Invoice set TemplateKey = ? where InvKey = 2", {k.second});
        RenderContext c = context("Invoice");
        const QList<PreviewRecord> records = RenderPreviewRecords(c, k.chosen, {1, 2}, {});
        // Fatal, because the next line indexes both records.
        ASSERT_EQ(records.size(), 2);
        // A record may take several pages, so the caption is read from the first page of each.
        const QString heads = textsOn(c, records[0].firstPage).value(0) + "," + textsOn(c, records[1].firstPage).value(0);
        EXPECT_EQ(heads, k.heads) << k.chosen << " " << k.first.toString().toStdString();
    }
}

TEST_P(PreviewLoad, RecordWithoutTemplateIsToldAndTakesNoPage)
{
    // Both templates belong to another form, so invoices have no fallback here and depend on their
    // own TemplateKey.
    addTemplate(10, "Other", documentTemplate("Alpha"));
    // A template of nothing but white space counts as missing, although its row exists.
    addTemplate(11, "Other", " \r\n ");
    exec("update Invoice set TemplateKey = 10 where InvKey in (1, 2)");
    exec("update Invoice set TemplateKey = 11 where InvKey = 32");
    RenderContext c = context("Invoice");
    // Invoice 3 has no template of its own and the kind none; 32's is blank; 404 does not exist.
    const QList<PreviewRecord> records =
        RenderPreviewRecords(c, 0, {1, 3, 404, 32, 2}, {"0000123", "0000125", "none", "0000126"});
    // The skipped records leave no gap: invoice 2 follows directly on page 3. Its number is not in
    // the list, which may be shorter than the keys.
    EXPECT_EQ(pages(records), "1:1-2 2:3-3");
    // Two messages for three skipped records: the key 404, which has no row, is passed over
    // without one.
    const QStringList shown = TestPresenter().prompts();
    EXPECT_EQ(shown, QStringList({"You should select or create template for Invoice #0000125 before print or "
                                  "preview.Use button <Template>",
                                  "You should select or create template for Invoice #0000126 before print or "
                                  "preview.Use button <Template>"}));
}

TEST_P(PreviewLoad, ItemHeadRepeatsOnEveryPageWithItsValues)
{
    // Rows of 700 instead of the default 300 push the same invoice from two pages to three, so
    // there are two following pages to check.
    addTemplate(1, "Invoice", documentTemplate("Invoice", 700));
    RenderContext c = context("Invoice");
    const QList<PreviewRecord> records = RenderPreviewRecords(c, 0, {1}, {});
    ASSERT_EQ(pages(records), "1:1-3");
    for (long page = 1; page <= 3; ++page) {
        QStringList head;
        // The head prints the same number, so the width of 2000 picks out the one in the item
        // head.
        for (const PreviewTextItem& t : c.lists.TextItems)
            if (t.Page == page && (t.Text == "Item" || (t.Text == "0000123" && t.Width == 2000)))
                head << t.Text + "@" + QString::number(t.Y);
        // On page 1 the item head stands below the head of 1140, so its texts are at 700 + 1140 +
        // 100 = 1940. On the following pages it starts at the top margin, which gives 800.
        const long top = page == 1 ? 700 + 1140 : 700;
        EXPECT_EQ(head.join(','), QString("Item@%1,0000123@%1").arg(top + 100)) << page;
    }
}

TEST_P(PreviewLoad, LabelsGetAPageEachFromTheKindsTemplates)
{
    // A label kind finds its template under another name: CustomerLabel under "Customer" and
    // VendorLabel under "Vendor". Product uses its own.
    addTemplate(5, "Customer", labelTemplate());
    addTemplate(6, "Vendor", labelTemplate());
    addTemplate(7, "Product", bands() + text("picFooter", "field", 0, 0, 4000, "aFullName"));
    const struct {
        const char* kind;
        QVector<long> keys;
        const char* pages; // the first text of each page
    } cases[] = {
        {"CustomerLabel", {1, 2, 3}, "Birch & Co|Cedar Ltd|Maple Inc"},
        {"VendorLabel", {1}, "Acme Supply"},
        {"Product", {2, 1}, "Nut M8|Bolt M8"},
    };
    for (const auto& k : cases) {
        RenderContext c = context(k.kind);
        const QList<PreviewRecord> records = RenderPreviewRecords(c, 0, k.keys, {});
        QStringList firsts;
        // Reading up to PageCount also catches a surplus page, which would add an entry. Products
        // are asked for as 2, 1 and must come out in that order, not sorted by key.
        for (long p = 1; p <= c.PageCount; ++p)
            firsts << textsOn(c, p).value(0);
        EXPECT_EQ(firsts.join('|'), k.pages) << k.kind;
        EXPECT_EQ(records.size(), k.keys.size());
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(PreviewLoad, HeaderQueriesOfEveryKind)
{
    // The rows the header queries look up. Without them the joined columns would have nothing to
    // show.
    exec("insert into PaymentTerms (PKey, PaymentTerm) values (1, 'Net 30')");
    exec("insert into ShipMethod (PKey, ShippingMethod) values (1, 'Truck')");
    exec("insert into PaymentMethod (PKey, PaymentMethod) values (2, 'Cash')");
    // The tax codes are keys of products: 1 is Bolt M8 and 2 is Nut M8, the names expected below
    // as TaxAgency and TaxAgency2. The SaleReceipt case reads this same row.
    exec("update Invoice set TermPkey = 1, ShipMethod = 1, Warehouse = 1, TaxCode = 1, TaxCode2 = 2 where InvKey = 1");
    exec("update Invoice set Warehouse = 1, TermPkey = 1 where InvKey = 31");
    exec("update Receiver set TermsKey = 1 where ReceiverKey = 1");
    exec("insert into Payment (PaymentKey, PaymentNomer, Customer, PaymentMethod) values (1, 'P-1', 1, 2)");
    exec("insert into PaymentVen (PaymentKey, PaymentNomer, Customer, PaymentMethod) values (1, 'PV-1', 1, 2)");
    const struct {
        const char* kind;
        long key;
        const char* column;
        QVariant expected;
    } cases[] = {
        {"Invoice", 1, "PaymentTerm", "Net 30"},  {"Invoice", 1, "ShipVia", "Truck"},
        {"Invoice", 1, "LocationName", "Main"},   {"Invoice", 1, "TaxAgency", "Bolt M8"},
        {"SaleReceipt", 1, "TaxAgency2", "Nut M8"}, {"Order", 10, "InvNomer", "0000200"},
        {"Estimate", 20, "InvNomer", "0000300"},  {"POrder", 1, "POrdNomer", "0000400"},
        {"WorkOrder", 30, "ProductCode", "KIT"},  {"WorkOrder", 30, "WarehouseNameD", "Main"},
        {"WorkOrder", 30, "Extention", 5},        {"Transfer", 31, "WarehouseNameD", "Main"},
        {"Transfer", 31, "LocationName", "Main"}, {"Receiver", 1, "PaymentTerm", "Net 30"},
        {"Payment", 1, "PaymentMethod", "Cash"},  {"PaymentVen", 1, "PaymentNomer", "PV-1"},
        {"PaymentVen", 1, "PaymentMethod", "Cash"}, {"Product", 2, "FullName", "Nut M8"},
        {"CustomerLabel", 2, "CompanyName", "Cedar Ltd"}, {"VendorLabel", 1, "CompanyName", "Acme Supply"},
    };
    for (const auto& k : cases) {
        const std::optional<BoundQuery> q = PreviewHeaderQuery(k.kind, k.key);
        ASSERT_TRUE(q) << k.kind;
        const std::unique_ptr<Recordset> rs = conn->query(q->sql, q->binds);
        ASSERT_TRUE(rs && !rs->eof()) << k.kind << ": " << ErrorsText(*conn).toStdString();
        // A negative index means that the query has no such column. This must stop the test before
        // value() is called with it.
        const int at = FieldIndexByName(rs.get(), k.column);
        ASSERT_GE(at, 0) << k.kind << " " << k.column;
        // A number is compared as a double, so the type in which an engine returns it does not
        // matter.
        if (k.expected.typeId() == QMetaType::Int)
            EXPECT_DOUBLE_EQ(rs->value(at).toDouble(), k.expected.toDouble()) << k.kind << " " << k.column;
        else
            EXPECT_EQ(rs->value(at).toString(), k.expected.toString()) << k.kind << " " << k.column;
        // The summary only has to run on the engine; its values are not compared here.
        if (const auto paid = PaymentSummaryQuery(k.kind, k.key))
            EXPECT_TRUE(conn->query(paid->sql, paid->binds)) << k.kind << ": " << ErrorsText(*conn).toStdString();
    }
    // "Customer" is the form name of a template, not a kind of preview, so it has no header query.
    EXPECT_FALSE(PreviewHeaderQuery("Customer", 1));
    for (const char* none : {"Estimate", "Payment", "PaymentVen", "Product", "CustomerLabel"})
        EXPECT_FALSE(PaymentSummaryQuery(none, 1)) << none;
}

TEST_P(PreviewLoad, FailuresEndTheLoad)
{
    // An unknown kind ends in an exception, not in an empty list of records.
    RenderContext unknown = context("Statement");
    EXPECT_THROW(RenderPreviewRecords(unknown, 0, {1}, {}), AppError);
    // Comes after the first check because no template can be read once the table is gone.
    exec("drop table Template");
    RenderContext c = context("Invoice");
    EXPECT_THROW(RenderPreviewRecords(c, 0, {1}, {}), AppError);
    // The header must not stay open when the load is left by an exception.
    EXPECT_FALSE(c.HeaderRecordset);
}

TEST_P(PreviewLoad, RefusedBarcodesAreReportedOnce)
{
    addTemplate(5, "Customer", labelTemplate("EAN13"));
    // EAN-13 has twelve digits and a check digit. Twelve digits are accepted here, while the
    // eleven of customer 3 and the "C-2" of customer 2 are refused.
    exec("update Customer set CustomNomer = '590123412345' where CustomerKey = 1");
    exec("update Customer set CustomNomer = '59012341234' where CustomerKey = 3");
    RenderContext c = context("CustomerLabel");
    const QList<PreviewRecord> records = RenderPreviewRecords(c, 0, {1, 2, 3}, {"Birch", "Cedar", "Maple"});
    const QStringList lines = RefusedBarcodesReport(c.lists, records, "CustomerLabel").split('\n');
    // A heading and one line for each of the two refused codes. Fatal, because the lines are
    // indexed below.
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "Some barcodes cannot be printed:");
    EXPECT_TRUE(lines[1].startsWith("CustomerLabel Cedar, EAN13 \"C-2\": ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("CustomerLabel Maple, EAN13 \"59012341234\": ")) << lines[2].toStdString();
    // Longer than its fixed beginning, so a reason follows the colon, whatever its wording.
    EXPECT_GT(lines[2].size(), QString("CustomerLabel Maple, EAN13 \"59012341234\": ").size());

    exec("update Customer set CustomNomer = '590123412345'");
    RenderContext good = context("CustomerLabel");
    EXPECT_EQ(RefusedBarcodesReport(good.lists, RenderPreviewRecords(good, 0, {1, 2, 3}, {}), "CustomerLabel"), "");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()); // the encoder shows nothing itself
}

// TEST_P bodies run only through an instantiation. The settings test below is a plain TEST because
// it needs no database.
STOCKLANE_BOTH_ENGINES(PreviewLoad);

TEST(PreviewPrinterSettings, SectionPrinterWithItsDefaults)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Stocklane.ini");
    // The file does not exist yet, so all five values are defaults.
    PreviewPrinterSettings s = ReadPreviewPrinterSettings(ini);
    EXPECT_EQ(QString("%1 %2 %3 %4 %5").arg(s.TopMargin).arg(s.LeftMargin).arg(s.BottomMargin).arg(s.WholeDoc).arg(s.Orientation),
              "700 700 700 0 1");
    const struct {
        const char* key;
        const char* value;
    } values[] = {{"TopMargin", "1134"}, {"LeftMargin", "abc"}, {"BottomMargin", "567"}, {"WholeDoc", "True"}, {"Orientation", "2"}};
    // "abc" is no number and falls back to the default of 700, without affecting the margins
    // beside it.
    for (const auto& v : values)
        ASSERT_TRUE(WriteIniString(ini, "Printer", v.key, v.value));
    s = ReadPreviewPrinterSettings(ini);
    EXPECT_EQ(QString("%1 %2 %3 %4 %5").arg(s.TopMargin).arg(s.LeftMargin).arg(s.BottomMargin).arg(s.WholeDoc).arg(s.Orientation),
              "1134 700 567 1 2");
    // The word is read without regard to case: "True" above and "false" here both count.
    ASSERT_TRUE(WriteIniString(ini, "Printer", "WholeDoc", "false"));
    EXPECT_FALSE(ReadPreviewPrinterSettings(ini).WholeDoc);
}
