// The list printouts per kind: which headings, fields and sums each caller's adjustments leave
// shown (master list pane, master picker, document list pane, document picker, inventory
// report), and on both engines each kind's design laid out over its own list query, so that
// every field it binds is one the query gives.
#include "listfixture.h"

#include "lists/documentlist.h"
#include "lists/documentpicker.h"
#include "lists/listreports.h"
#include "lists/masterlist.h"
#include "lists/masterpicker.h"
#include "core/base/apperror.h"
#include "printing/render/textmeasurer.h"
#include "reports/reportpages.h"
#include "reports/reportrows.h"

#include <algorithm>
#include <functional>

namespace {

namespace S = RptListSection;

// The visible controls of a section from left to right, by caption (labels) or field.
QString Shown(const ReportDesign& d, const QString& section, bool fields)
{
    // The pointers refer to controls inside d, so d must stay unchanged until the captions are
    // joined. The page number labels, "Page" and "%p", are left out so that the expected headings
    // name only the columns.
    QVector<const ReportControl*> cs;
    for (const ReportControl& c : d.section(section).Controls)
        if (c.Visible && (fields ? c.Kind == ReportControlKind::TextBox
                                 : c.Kind == ReportControlKind::Label && c.Caption != "Page" && c.Caption != "%p"))
            cs << &c;
    // The cases list columns as they stand on paper, not in the order the design declares them. A
    // stable sort keeps controls with the same Left in design order, so the result is the same on
    // each run.
    std::stable_sort(cs.begin(), cs.end(), [](auto* a, auto* b) { return a->Left < b->Left; });
    QStringList out;
    for (const ReportControl* c : cs)
        out << (fields ? c->DataField : c->Caption);
    // A visible label with an empty caption still takes a place: the invoice list's headings end
    // in "Total|" because its fifth heading is blank, while only four fields are shown.
    return out.join('|');
}

// The field of the report footer's visible sum, or "-".
QString Total(const ReportDesign& d)
{
    // The first visible function control decides. A hidden sum counts as no sum, which is how the
    // item and location lists come to "-".
    for (const ReportControl& c : d.section(S::ReportFooter).Controls)
        if (c.Visible && c.Kind == ReportControlKind::Function)
            return c.DataField;
    return "-";
}

// One row of expectations: headings and fields are joined by "|" from left to right, and total is
// the summed field or "-" when the footer shows no sum.
struct KindCase {
    const char* regim;
    const char* headings;
    const char* fields;
    const char* total;
};

// Calls make once per case, and make has to build a new design each time: the set-up functions
// change the design in place, so columns hidden for one kind would otherwise still be hidden for
// the next. The title must be "Caption", since the Tag is compared with it.
void CheckKinds(const std::function<ReportDesign(const QString&)>& make, std::initializer_list<KindCase> cases)
{
    for (const KindCase& c : cases) {
        const ReportDesign d = make(c.regim);
        EXPECT_EQ(d.Tag, "Caption");
        EXPECT_EQ(Shown(d, S::PageHeader, false), c.headings) << c.regim;
        EXPECT_EQ(Shown(d, S::Detail, true), c.fields) << c.regim;
        EXPECT_EQ(Total(d), c.total) << c.regim;
    }
}

} // namespace

TEST(ListReports, MasterListKinds)
{
    CheckKinds(
        [](const QString& regim) {
            ReportDesign d = NewRptCustomer();
            SetUpListReport(d, regim, "Caption");
            EXPECT_EQ(d.control(S::ReportHeader, "Label1").Caption, "Caption");
            return d;
        },
        {{"Customer", "Customer|Company Name|Phone|Total", "FullName|CompanyName|Phone1|Sum_Total", "Sum_Total"},
         {"Vendor", "Vendor|Company Name|Phone|Total", "FullName|CompanyName|Phone1|Sum_Total", "Sum_Total"},
         {"Product", "Item|Product Description|On Hand|Sales Price", "FullName|CompanyName|On_Hand|SalesPrice", "-"},
         {"Warehouse", "Location", "FullName", "-"},
         // Lookup lists keep the design (and fail on its fields).
         {"ShipVia", "Total|Customer Name|Phone|Total", "FullName|CompanyName|Phone1|BalanceDue", "BalanceDue"}});
}

TEST(ListReports, MasterPickerKinds)
{
    CheckKinds(
        [](const QString& regim) {
            // Starts from the same design as the master list but goes through the picker's set-up,
            // so the headings differ ("Customer Number" for "Customer"). ProductW differs from
            // Product only in its third field, On_Location in place of On_Hand.
            ReportDesign d = NewRptCustomer();
            SetUpPickerListReport(d, regim, "Caption");
            return d;
        },
        {{"Customer", "Customer Number|Customer Name|Phone|Total", "FullName|CompanyName|Phone1|Sum_Total", "Sum_Total"},
         {"Vendor", "Vendor Number|Vendor Name|Phone|Total", "FullName|CompanyName|Phone1|Sum_Total", "Sum_Total"},
         {"Product", "Product Code|Product Description|On Hand|Sales Price", "FullName|CompanyName|On_Hand|SalesPrice",
          "-"},
         {"ProductW", "Product Code|Product Description|On Hand|Sales Price",
          "FullName|CompanyName|On_Location|SalesPrice", "-"}});
}

TEST(ListReports, DocumentListKinds)
{
    CheckKinds(
        [](const QString& regim) {
            ReportDesign d = NewRptInvoice();
            SetUpDocumentListReport(d, regim, "Caption");
            return d;
        },
        {{"Invoice", "Number|Date|Customer|Total|", "InvNomer|Date|FullName|Total", "Total"},
         {"SaleReceipt", "Number.|Date|Customer|Total|Status", "InvNomer|Date|FullName|Total|StatusName", "Total"},
         {"Order", "Number.|Date|Customer|Total|Status", "InvNomer|Date|FullName|Total|StatusName", "Total"},
         {"WorkOrder", "Number|Date|Inventory Assembly|Total|Amount", "InvNomer|Date|ProductCode|ToDayReceiv|BalanceDue",
          "ToDayReceiv"},
         {"Transfer", "Number.|Date|From Location|To Location|Total", "InvNomer|Date|Source|Destination|Total", "-"},
         {"Adjustment", "Number.|Date|Location|Total|", "InvNomer|Date|Location|Total", "Total"},
         {"POrder", "Number.|Date|Vendor|Total|Status", "InvNomer|Date|VendorName|Total|StatusName", "Total"},
         {"Receiver", "Number.|Date|Vendor|Total|Status", "InvNomer|Date|FullName|Total|StatusName", "Total"},
         {"Payment", "Number.|Date|Customer|Total|Group", "InvNomer|Date|FullName|Total|KeyCode", "Total"},
         {"PaymentVen", "Number.|Date|Vendor|Total|Group", "InvNomer|Date|FullName|Total|KeyCode", "Total"}});
    // Transfers: the destination column where the total stood, the divider with it.
    ReportDesign t = NewRptInvoice();
    // The joined strings above show the order of the columns but not their places, so the moved
    // controls are checked one by one.
    SetUpDocumentListReport(t, "Transfer", "Transfers");
    EXPECT_EQ(t.control(S::Detail, "txtTotal").Left, 5580);
    // The column now carries a location's name, so the number format of an amount has to be gone.
    EXPECT_EQ(t.control(S::Detail, "txtTotal").Format, "");
    EXPECT_EQ(t.control(S::PageHeader, "Line6").Left, 5580);
    // The heading stands 20 units right of the divider and the text box, 5600 against 5580; the
    // three have to move together.
    EXPECT_EQ(t.control(S::PageHeader, "lblTotal").Left, 5600);
    EXPECT_EQ(t.control(S::Detail, "txtCompanyName").Width, 2590);
}

TEST(ListReports, DocumentPickerKinds)
{
    CheckKinds(
        [](const QString& regim) {
            // The payment kinds show both amounts, but the footer sums Deposit and not Total,
            // unlike the other kinds here.
            ReportDesign d = NewRptInvoice();
            SetUpDocumentPickerReport(d, regim, "Caption");
            return d;
        },
        {{"Invoice", "Number.|Date|Customer|Total|Status", "InvNomer|Date|FullName|Total|StatusName", "Total"},
         {"POrder", "Number.|Date|Vendor|Total|Status", "InvNomer|Date|FullName|Total|StatusName", "Total"},
         {"Receiver", "Number.|Date|Vendor|Total|Status", "InvNomer|Date|FullName|Total|StatusName", "Total"},
         {"Payment", "Number.|Date|Customer|Paid|Deposit", "InvNomer|Date|FullName|Total|Deposit", "Deposit"},
         {"PaymentVen", "Number.|Date|Vendor|Paid|Kredit", "InvNomer|Date|FullName|Total|Deposit", "Deposit"}});
}

TEST(ListReports, InventoryReportPeriodTexts)
{
    ReportDesign d = NewRptProductReport();
    // The null end date is the edge case: its label keeps the word " to: " with nothing after it.
    // The start date prints month first, so 5 January 2026 gives 01/05/26.
    SetUpInventoryReport(d, "Products", QDate(2026, 1, 5), QDate());
    EXPECT_EQ(d.Tag, "Products");
    EXPECT_EQ(d.control(S::ReportHeader, "Label1").Caption, "Inventory Report");
    EXPECT_EQ(d.control(S::ReportHeader, "lblDateFrom").Caption, "from: 01/05/26");
    EXPECT_EQ(d.control(S::ReportHeader, "lblDateTo").Caption, " to: ");
    EXPECT_EQ(Shown(d, S::PageHeader, false), "Item|Description|On Hand|Received|Sold|Used|Made");
    EXPECT_EQ(Shown(d, S::Detail, true), "FullName|CompanyName|On_Hand|Sum_ToDayReceiv|Sum_Quantity|Sum_Sale|Sum_Paid");
}

// Each kind's report laid out over its own list's rows.
class ListReportLayoutTest : public ListDbTest {
protected:
    // The texts of page 1, joined by "|", or the error of the layout.
    QString layOut(const ReportDesign& d, const QString& sql, const QVariantList& binds = {})
    {
        Recordset rs;
        // A failed query comes back as text beginning with "query failed", and a failed layout as
        // text beginning with "error". The callers recognise failures by these lower-case
        // beginnings, so the wording here and the checks there must change together.
        if (!rs.open(sql, *conn, CursorType::Static, LockType::ReadOnly, binds))
            return "query failed: " + ErrorsText(*conn);
        // An AppError becomes text so that the loops below can name the kind and go on to the next
        // one. Other exceptions are not caught and end the test.
        try {
            const RecordsetRows rows(rs);
            // The measurer and the date are given as fixed values, so the expected texts don't
            // depend on the machine's fonts or on the day of the run.
            const ReportPages pages = LayOutReport(d, ReportDataSource(&rows), ReportPageSetup(),
                                                   FixedAdvanceMeasurer(), QDate(2026, 4, 1));
            QStringList texts;
            for (const PreviewTextItem& t : pages.lists.TextItems)
                texts << t.Text;
            return texts.join('|');
        } catch (const AppError& e) {
            return "error " + QString::number(e.number()) + " " + e.description();
        }
    }
};

TEST_P(ListReportLayoutTest, EveryKindPrintsItsOwnRows)
{
    seedDocuments();
    exec("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, PaidAmount, Deposit, KeyCode, Status) values "
         "(2, '5002', 2, '2026-03-12', 5, 7.5, 'Card', 0)");
    // Lookup lists such as ShipVia are not in this loop, because they keep the design's own fields
    // and their queries lack them.
    for (const char* regim : {"Customer", "Vendor", "Product", "Warehouse"}) {
        ReportDesign d = NewRptCustomer();
        SetUpListReport(d, regim, MasterListKindFor(regim)->caption);
        const QString texts = layOut(d, MasterListQuery(regim, conn->dialect()));
        EXPECT_FALSE(texts.startsWith("error") || texts.startsWith("query")) << regim << ": " << texts.toStdString();
    }
    ReportDesign customers = NewRptCustomer();
    SetUpListReport(customers, "Customer", "Customers");
    // Totals of the three customers: 1120.5 (status 1 and 2 invoices do not count), 12.5, none.
    const QString customerTexts = layOut(customers, "select * from CustomerBalance2");
    // 1120.5 + 12.5 = 1133, printed with two decimals; the customer without a total adds nothing
    // and does not spoil the sum.
    EXPECT_TRUE(customerTexts.contains("|Total:|1133.00")) << customerTexts.toStdString();

    for (const char* regim : {"Customer", "Vendor", "Product", "ProductW"}) {
        ReportDesign d = NewRptCustomer();
        SetUpPickerListReport(d, regim, "Picker");
        // ProductW is run for location 1 and the others for 0. The QString makes the comparison
        // one of texts; two const char pointers would compare addresses.
        const long location = QString(regim) == "ProductW" ? 1 : 0;
        // The query and its binds must be made from the same kind and location, or the values
        // would not fit the placeholders.
        const QString texts = layOut(d, MasterPickerQuery(regim, location), MasterPickerBinds(regim, location));
        EXPECT_FALSE(texts.startsWith("error") || texts.startsWith("query")) << regim << ": " << texts.toStdString();
    }

    // The kinds come from the program's own table, so a kind added there is laid out here without
    // a change to this test.
    for (const DocumentListKind& kind : DocumentListKinds()) {
        ReportDesign d = NewRptInvoice();
        SetUpDocumentListReport(d, kind.regim, kind.caption);
        const QString texts = layOut(d, DocumentListSql(kind, QString(), -1, QString()));
        EXPECT_FALSE(texts.startsWith("error") || texts.startsWith("query"))
            << kind.regim.toStdString() << ": " << texts.toStdString();
    }
    ReportDesign invoices = NewRptInvoice();
    SetUpDocumentListReport(invoices, "Invoice", "Invoices");
    const QString invoiceTexts = layOut(invoices, DocumentListSql(*DocumentListKindFor("Invoice"), QString(), -1,
                                                                   "Invoice.InvNomer"));
    // Unlike Shown, the page includes the page number texts, with "%p" printed as 1. The blank
    // fifth heading leaves no text behind, otherwise two bars would stand after "Total".
    EXPECT_TRUE(invoiceTexts.contains("Invoices|Number|Date|Customer|Total|Page|1|")) << invoiceTexts.toStdString();
    // The row of 5 January 2026: the date prints month first with dots, and the amount 120.5 gets
    // two decimals.
    EXPECT_TRUE(invoiceTexts.contains("|1001|01.05.26|Zeller|120.50|")) << invoiceTexts.toStdString();
    // The sum has to be the last text of page 1, so this also shows that the seeded invoices and
    // the footer fit on one page.
    EXPECT_TRUE(invoiceTexts.endsWith("|Total:|1223.00")) << invoiceTexts.toStdString();

    // The document picker keeps the design's fields for most kinds, which their queries lack
    // (no Total for invoices, no FullName or StatusName elsewhere): those printouts fail and
    // say so; sales orders and receipts print.
    for (const DocumentPickerKind& kind : DocumentPickerKinds()) {
        ReportDesign d = NewRptInvoice();
        SetUpDocumentPickerReport(d, kind.regim, kind.caption);
        // The kind's query is used as it stands, without the conditions and the order that
        // DocumentPickerSql puts around it.
        const QString texts = layOut(d, kind.query);
        const bool fails = texts.startsWith("error") || texts.startsWith("query");
        // The comparison works both ways: a kind that begins to print fails the test just as one
        // that stops printing does, so a change to a picker's query or design may need this
        // condition changed too.
        EXPECT_EQ(fails, kind.regim != "Order" && kind.regim != "Receiver")
            << kind.regim.toStdString() << ": " << texts.toStdString();
    }
}

// A TEST_P body runs only for the parameters its suite is instantiated with; this line supplies
// the engines.
STOCKLANE_BOTH_ENGINES(ListReportLayoutTest);
