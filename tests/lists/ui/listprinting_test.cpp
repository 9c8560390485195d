// The print and data commands of the list windows on both engines: the selection handed to
// previews, Print List of the panes and pickers through the report window (rows, order, the
// current row kept, PDF pages), the inventory report from its filter, labels and batch
// prints, statements and their options, stored documents and balance through recording
// openers, and the CSV export and the import requests through the file dialog.
#include "listwindowfixture.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/ui/openers.h"
#include "core/userrights.h"
#include "interop/strictcsv.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/invoicelist.h"
#include "lists/ui/invoicelist1.h"
#include "lists/ui/listprinting.h"
#include "printing/ui/frmpreviewnew.h"
#include "reports/ui/reportviewer.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Turns a request into one line that a test can compare whole: window name, key, then the presets
// as name=value, parted by blanks. A document request for key 7 reads "Printing sales documents 7
// pbPrint=true pbRegim=Invoice". Values are not quoted, so a caption with blanks runs on up to the
// next name.
QString Describe(const OpenRequest& r)
{
    QStringList out{OpenerWindowName(r.kind), QString::number(r.key)};
    QStringList names = r.presets.keys();
    // Sorting fixes the order whatever order the command set its presets in. The sort is
    // case-sensitive, so capitals come first: PrintKeys and PrintNames stand before pbDateFrom,
    // and the expected texts rely on that.
    names.sort();
    for (const QString& name : names) {
        const QVariant v = r.presets.value(name);
        QString text;
        // QVariant::toString gives no text for a list of several entries, so lists are taken apart
        // and written as [a,b] in their own order, which carries the selection order into the
        // expected text.
        if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
            QStringList parts;
            for (const QVariant& e : v.toList())
                parts << e.toString();
            text = '[' + parts.join(',') + ']';
        } else if (v.typeId() == QMetaType::QDate) {
            // A null date is spelled out, so a preset passed without a date can be told from one
            // that holds an empty text.
            text = v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : "null";
        } else {
            text = v.toString();
        }
        out << name + '=' + text;
    }
    return out.join(' ');
}

// What a report window showed: its tag, pages, and the texts of page 1 joined by "|".
struct Shown {
    // WhenReport overwrites tag, pages and texts each time, so one Shown can serve several reports
    // in a row. pdfPages changes only when a PDF was asked for and written, and otherwise keeps
    // the value of an earlier report.
    QString tag;
    long pages = 0;
    QString texts;
    int pdfPages = 0;
};

// Answers the next report window: reads it, writes its PDF when asked, closes it.
void WhenReport(Shown& out, const QString& pdfPath = QString())
{
    // This must be called before the command that opens the report, because the modal window holds
    // that command until it closes. out is captured by reference and has to outlive the window;
    // pdfPath is copied, since the default argument is gone by the time the handler runs.
    WhenModalIs<ReportViewer>([&out, pdfPath](ReportViewer* v) {
        out.tag = v->design().Tag;
        out.pages = v->pages().PageCount;
        QStringList texts;
        // The texts keep the order of the report's item list, so neighbouring cells can be matched
        // as "Bolt|Hex bolt|85.00|1.25". What falls on page 2 or later is left out.
        for (const PreviewTextItem& t : v->pages().lists.TextItems)
            if (t.Page == 1)
                texts << t.Text;
        out.texts = texts.join('|');
        if (!pdfPath.isEmpty()) {
            const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
            if (WriteReportPdf(pdfPath, v->pages(), layout)) {
                QFile f(pdfPath);
                f.open(QIODevice::ReadOnly);
                // Counts page objects in the raw bytes of the PDF. The line break in the pattern
                // keeps the page tree's "/Type /Pages" entry from being counted as a page.
                out.pdfPages = int(f.readAll().count("/Type /Page\n") + 0);
            }
        }
        // Closing the window ends its modal loop and lets the print command return to the test.
        v->reject();
    });
}

} // namespace

// Runs the commands of the list windows and catches what they open. Windows live in the unique_ptr
// members, and requests to the openers named in record() end as text in requests. The print
// selection itself is global (PrintKeys, PrintNames) and is read through PrintList().
class ListPrintingTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first, as it may skip or fail the test; admin mode is then switched on so
        // that the commands are not held up by user rights. ImportRequests turns it off again to
        // see the refusal.
        ListWindowTest::SetUp();
        AdminMode = true;
    }
    // Openers, AdminMode and the user rights are global to the test program, so they are put back
    // here or they would leak into the next test.
    void TearDown() override
    {
        // The recording openers capture this fixture. Left registered, they would write into a
        // destroyed object when a later test opened the same kind.
        for (OpenerKind kind : registered)
            SetOpener(kind, {});
        AdminMode = false;
        SetCurrentUserRights({});
        // Previews left open (modeless); one may own another top-level window.
        QList<QPointer<QWidget>> previews;
        // The previews are collected first and deleted afterwards. Deleting one may delete another
        // that it owns; the QPointer of that one then turns null, and deleting null does nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPreviewNew*>(w))
                previews << w;
        for (const QPointer<QWidget>& w : previews)
            delete w.data();
        // The windows go before the base TearDown because they were built on what the base SetUp
        // prepared. Left to the destructor of the fixture, they would outlive it.
        listPane.reset();
        docPane.reset();
        masterPicker.reset();
        docPicker.reset();
        ListWindowTest::TearDown();
    }

    // Replaces the opener of one kind by one that notes the request and returns an empty result,
    // so no window opens. Call it before the command under test; TearDown unregisters the kinds
    // noted in registered.
    void record(OpenerKind kind)
    {
        registered << kind;
        SetOpener(kind, [this](const OpenRequest& r) {
            requests << Describe(r);
            return OpenResult{};
        });
    }
    // Opens a list pane of the given kind without showing it. regim and pbCustomer are set before
    // Form_Load, which is called by hand here. The pane of an earlier call is destroyed, so
    // references to it or to its grid must not be used afterwards.
    CustomerList1& openList(const QString& regim)
    {
        listPane = std::make_unique<CustomerList1>();
        listPane->resize(900, 500);
        listPane->regim = regim;
        listPane->pbCustomer = -1;
        listPane->Form_Load();
        return *listPane;
    }
    // The same for document panes, under the same rule for earlier references. It has its own
    // pointer, so a list pane and a document pane can be open side by side.
    InvoiceList1& openDocuments(const QString& regim)
    {
        docPane = std::make_unique<InvoiceList1>();
        docPane->resize(900, 500);
        docPane->regim = regim;
        docPane->pbCustomer = -1;
        docPane->Form_Load();
        return *docPane;
    }
    // Reads a cell by row number and field name through valueAt, so expected values can be taken
    // from any row without making it the current one.
    static QString Field(const ListGrid* g, int row, const char* field)
    {
        const Recordset* rs = g->recordset();
        return rs->valueAt(row, rs->fieldIndex(field)).toString();
    }
    // The stored selection as "key:name" pairs parted by blanks. value(i) yields an empty name
    // where PrintNames is shorter than PrintKeys, so a mismatch shows up in the text and does not
    // stop the test.
    static QString PrintList()
    {
        QStringList out;
        for (int i = 0; i < PrintKeys.size(); ++i)
            out << QString::number(PrintKeys[i]) + ':' + PrintNames.value(i);
        return out.join(' ');
    }
    QStringList prompts() const { return TestPresenter().prompts(); }

    // Kinds whose opener was replaced, kept so that TearDown can undo them.
    QList<OpenerKind> registered;
    // The recorded requests, oldest first. Tests take them out with takeFirst or clear the list,
    // so that a size of 1 means one new request.
    QStringList requests;
    std::unique_ptr<CustomerList1> listPane;
    std::unique_ptr<InvoiceList1> docPane;
    std::unique_ptr<CustomerListN> masterPicker;
    std::unique_ptr<InvoiceList> docPicker;
};

TEST_P(ListPrintingTest, SelectionForPrint)
{
    CustomerList1& customers = openList("Customer");
    ListGrid* g = customers.DataGrid1();
    ASSERT_EQ(g->rowCount(), 3);

    // Nothing selected: the current row alone, and it stays selected.
    g->setCurrentRow(1);
    // The return value is the number of entries stored. With no selection the current row is added
    // to the selection first, which is why one bookmark is found afterwards.
    EXPECT_EQ(StoreSelectionForPrint(g, "CustomerKey", "FullName"), 1);
    EXPECT_EQ(PrintList(), Field(g, 1, "CustomerKey") + ':' + Field(g, 1, "FullName"));
    EXPECT_EQ(g->selBookmarks().size(), 1);

    // In the order of selection, whatever the rows' order; the current row does not move.
    g->clearSelBookmarks();
    g->addSelBookmark(g->recordset()->bookmarkAt(2));
    g->addSelBookmark(g->recordset()->bookmarkAt(0));
    // A bookmark no longer in the recordset: key 0 and an empty name at its index.
    g->addSelBookmark(999);
    // Row 1 is none of the rows selected, so storing rows 2 and 0 would show here if it left the
    // current row moved.
    g->setCurrentRow(1);
    EXPECT_EQ(StoreSelectionForPrint(g, "CustomerKey", "FullName"), 3);
    // Three entries come out for the bookmarks of rows 2 and 0 and the unknown 999: the key and
    // name of row 2, those of row 0, then "0:", a zero key with nothing after the colon.
    EXPECT_EQ(PrintList(), Field(g, 2, "CustomerKey") + ':' + Field(g, 2, "FullName") + ' ' + Field(g, 0, "CustomerKey")
                               + ':' + Field(g, 0, "FullName") + " 0:");
    EXPECT_EQ(g->currentRow(), 1);

    // An empty list: nothing.
    exec("delete from Vendor");
    // The table is emptied before the pane opens, so the pane loads no rows. PrintKeys still holds
    // the three entries of the call above, and finding it empty afterwards shows that an empty
    // list clears the old selection.
    CustomerList1& vendors = openList("Vendor");
    EXPECT_EQ(StoreSelectionForPrint(vendors.DataGrid1(), "CustomerKey", "FullName"), 0);
    EXPECT_TRUE(PrintKeys.isEmpty());
}

// Prints from one pane after another with the same Shown. WhenReport is armed anew before each
// print that should open a report.
TEST_P(ListPrintingTest, PrintListOfThePanes)
{
    QTemporaryDir dir;
    // Customers: the rows and totals of the list; the current row stays.
    CustomerList1& customers = openList("Customer");
    customers.DataGrid1()->setCurrentRow(2);
    Shown shown;
    WhenReport(shown, dir.filePath("customers.pdf"));
    customers.cmdPrint_Click();
    EXPECT_EQ(shown.tag, "Customers");
    EXPECT_EQ(shown.pages, 1);
    EXPECT_EQ(shown.pdfPages, 1);
    EXPECT_TRUE(shown.texts.contains("Customer|Company Name|Phone|Total")) << shown.texts.toStdString();
    EXPECT_TRUE(shown.texts.contains("Zeller|Acme Tools|555-1|1120.50")) << shown.texts.toStdString();
    // The total covers the whole list: 1120.50 for Zeller leaves 12.50 for the other customers,
    // together 1133.00.
    EXPECT_TRUE(shown.texts.endsWith("Total:|1133.00")) << shown.texts.toStdString();
    EXPECT_EQ(customers.DataGrid1()->currentRow(), 2);

    // Items: no total line; locations: their names under "Location".
    CustomerList1& items = openList("Product");
    WhenReport(shown);
    items.cmdPrint_Click();
    EXPECT_TRUE(shown.texts.contains("Item|Product Description|On Hand|Sales Price")) << shown.texts.toStdString();
    EXPECT_FALSE(shown.texts.contains("Total:"));
    CustomerList1& locations = openList("Warehouse");
    WhenReport(shown);
    locations.cmdPrint_Click();
    EXPECT_TRUE(shown.texts.contains("Location|Page|1|_Wrenfold|Back store")) << shown.texts.toStdString();
    // A lookup list's rows lack the design's fields: the error, no report.
    CustomerList1& terms = openList("PaymentTerms");
    // No WhenReport is armed, since no window should open. The error arrives as one prompt, and
    // the last check of this test counts on it being the single one.
    terms.cmdPrint_Click();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().at(0).contains("is not a column")) << prompts().at(0).toStdString();

    // Documents: read again in the order of the heading clicked, on the row that was current.
    InvoiceList1& invoices = openDocuments("Invoice");
    // Sorting comes before the choice of the current row, because a new order would put another
    // document on row 3.
    invoices.DataGrid1_HeadClick(invoices.DataGrid1()->gridModel()->columnOf("Total"));
    invoices.DataGrid1()->setCurrentRow(3);
    // The number is noted as well as the row: after the list is read again, row 3 must hold the
    // same document, and an equal row index alone would not prove that.
    const QString current = Field(invoices.DataGrid1(), 3, "InvNomer");
    WhenReport(shown);
    invoices.cmdPrint_Click();
    EXPECT_EQ(shown.tag, "Invoices");
    // Ascending by Total: 12.50 stands before 40.00, with the rest after them.
    EXPECT_TRUE(shown.texts.contains("1003|02.01.26|O'Brien|12.50|1004|02.02.26|Zeller|40.00|1005|"))
        << shown.texts.toStdString();
    EXPECT_TRUE(shown.texts.endsWith("Total:|1223.00")) << shown.texts.toStdString();
    EXPECT_EQ(invoices.DataGrid1()->currentRow(), 3);
    EXPECT_EQ(Field(invoices.DataGrid1(), 3, "InvNomer"), current);

    InvoiceList1& transfers = openDocuments("Transfer");
    WhenReport(shown);
    transfers.cmdPrint_Click();
    EXPECT_TRUE(shown.texts.contains("From Location|To Location|Total")) << shown.texts.toStdString();
    EXPECT_TRUE(shown.texts.contains("000001tr|02.06.26|_Wrenfold|Back store|0.00")) << shown.texts.toStdString();
    // The colon matters. The column heading "Total" is on the report, while a totals line would
    // add "Total:|".
    EXPECT_FALSE(shown.texts.contains("Total:|"));
    // Still the one prompt of the payment terms, so neither document report raised a message.
    EXPECT_EQ(prompts().size(), 1);
}

// The pickers get their kind before setTop, and the test does not call Form_Load on them. The
// prints must give the same kind of report as the panes without any prompt.
TEST_P(ListPrintingTest, PrintListOfThePickers)
{
    Shown shown;
    masterPicker = std::make_unique<CustomerListN>();
    masterPicker->regim = "Vendor";
    masterPicker->setTop(1000);
    WhenReport(shown);
    masterPicker->cmdPrint_Click();
    EXPECT_TRUE(shown.texts.contains("Vendor Number|Vendor Name|Phone|Total")) << shown.texts.toStdString();
    EXPECT_TRUE(shown.texts.contains("Northwind|Northwind Traders")) << shown.texts.toStdString();

    // The same picker object is unloaded and used again for another kind, so nothing of the vendor
    // list may remain in the second report.
    masterPicker->Unload();
    masterPicker->regim = "ProductW";
    masterPicker->pbLocation = 1;
    masterPicker->setTop(1000);
    WhenReport(shown);
    masterPicker->cmdPrint_Click();
    // The quantity on the location: 85 bolts there.
    EXPECT_TRUE(shown.texts.contains("Bolt|Hex bolt|85.00|1.25")) << shown.texts.toStdString();

    docPicker = std::make_unique<InvoiceList>();
    docPicker->regim = "Order";
    docPicker->pbCustomer = -1;
    docPicker->setTop(1000);
    WhenReport(shown);
    docPicker->cmdPrint_Click();
    // The document picker's report carries the title of the picker's own window.
    EXPECT_EQ(shown.tag, docPicker->windowTitle());
    EXPECT_TRUE(shown.texts.contains("2001|03.01.26")) << shown.texts.toStdString();
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('\n').toStdString();
}

TEST_P(ListPrintingTest, InventoryReportFromItsFilter)
{
    exec("update InvoiceDetail set ItemType = 2");
    CustomerList1& items = openList("Product");
    Shown shown;
    // Two modal windows follow each other within one cmdPrint2_Click. The handler for the report
    // is therefore armed inside the filter's handler, before OK lets the command go on.
    WhenModalIs<Filter>([&shown](Filter* f) {
        EXPECT_EQ(f->pbCurrent_Form, "ProductListReport");
        f->chkDate->setChecked(true);
        f->txtDateFrom->setText("01/01/2026");
        f->txtDateTo->setText("01/31/2026");
        WhenReport(shown);
        f->cmdOK_Click();
    });
    items.cmdPrint2_Click();
    EXPECT_EQ(shown.tag, "Products");
    // The dates are typed with four-digit years and printed with two, so 01/31/2026 reads
    // 01/31/26.
    EXPECT_TRUE(shown.texts.contains("from: 01/01/26|to: 01/31/26")) << shown.texts.toStdString();
    // Bolt: 100 received and 10 sold in January; 90 on hand today.
    EXPECT_TRUE(shown.texts.contains("Bolt|Hex bolt|90.00|100.00|10.00|0.00|0.00")) << shown.texts.toStdString();

    // Cancelled: the report still runs, over every open document, without dates.
    WhenModalIs<Filter>([&shown](Filter* f) {
        f->chkDate->setChecked(false);
        WhenReport(shown);
        // Cancel does not stop this command, unlike the statement further down, so a report
        // handler has to be armed here too or the report would stay open.
        f->cmdCancel_Click();
    });
    items.cmdPrint2_Click();
    EXPECT_TRUE(shown.texts.contains("from:|to:")) << shown.texts.toStdString();
    // In the same columns as Bolt above, Anchor has 4.00 on hand, 7.00 received and 1.00 sold.
    EXPECT_TRUE(shown.texts.contains("Anchor|Wall anchor|4.00|7.00|1.00|2.00|0.00")) << shown.texts.toStdString();
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('\n').toStdString();
}

// Follows a selection of two customers through statement, options and labels. The two recorded
// kinds end as text in requests; the label preview is not recorded and opens as a real window.
TEST_P(ListPrintingTest, StatementsLabelsAndOptions)
{
    record(OpenerKind::FixedPreview);
    record(OpenerKind::StatementPrintOptions);
    CustomerList1& customers = openList("Customer");
    ListGrid* g = customers.DataGrid1();
    // Row 2 is selected before row 0, and the expected keys and names below are built in that
    // order, so sorting by row would fail the test.
    g->addSelBookmark(g->recordset()->bookmarkAt(2));
    g->addSelBookmark(g->recordset()->bookmarkAt(0));
    const QString keys = Field(g, 2, "CustomerKey") + ',' + Field(g, 0, "CustomerKey");
    const QString names = Field(g, 2, "FullName") + ',' + Field(g, 0, "FullName");

    WhenModalIs<Filter>([](Filter* f) {
        EXPECT_EQ(f->windowTitle(), "Statement");
        f->txtDateFrom->setText("01/01/2026");
        f->txtDateTo->setText("01/31/2026");
        f->cmdOK_Click();
    });
    customers.cmdStatement_Click();
    ASSERT_EQ(requests.size(), 1);
    // The request's own key is that of the customer selected first, while the lists carry both
    // customers.
    EXPECT_EQ(requests.takeFirst(), "The statement preview " + Field(g, 2, "CustomerKey") + " PrintKeys=[" + keys
                                        + "] PrintNames=[" + names
                                        + "] pbDateFrom=2026-01-01 pbDateTo=2026-01-31 pbRegim=Customer");

    // A start left blank is no date, not the one of the statement before.
    WhenModalIs<Filter>([](Filter* f) {
        f->txtDateFrom->setText("");
        f->txtDateTo->setText("02/28/2026");
        f->cmdOK_Click();
    });
    customers.cmdStatement_Click();
    ASSERT_EQ(requests.size(), 1);
    // The blanks around the text pin both values whole: the date before it ends there, and nothing
    // may follow 2026-02-28.
    EXPECT_TRUE(requests.takeFirst().contains(" pbDateFrom=null pbDateTo=2026-02-28 "));

    // Cancelled: no preview.
    WhenModalIs<Filter>([](Filter* f) { f->cmdCancel_Click(); });
    customers.cmdStatement_Click();
    EXPECT_TRUE(requests.isEmpty());

    customers.cmdOptions_Click();
    // The key is -1 although two customers are selected: the options belong to the kind of list,
    // not to a customer.
    EXPECT_EQ(requests.takeFirst(), "The statement options window -1 pbRegim=Customer");

    // Labels: the selection in PrintKeys, the label preview of the kind opened modeless.
    customers.cmdPrintLabel_Click();
    // The selection made at the start is still there after two statements, a cancelled one and the
    // options.
    EXPECT_EQ(PrintKeys.size(), 2);
    QStringList previews;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmPreviewNew*>(w))
            previews << p->pbRegim;
    // A preview that cannot load says so instead.
    EXPECT_TRUE(previews == QStringList{"CustomerLabel"} || prompts().size() == 1) << prompts().join('\n').toStdString();
}

// Covers output of the current row, of the selection and of a batch, then the pickers. The
// requests are emptied after each step so that the next comparison sees its own entries.
TEST_P(ListPrintingTest, DocumentsAndBalance)
{
    record(OpenerKind::SalesDocumentOutput);
    record(OpenerKind::ReceiptOutput);
    record(OpenerKind::BalanceBox);
    InvoiceList1& invoices = openDocuments("Invoice");
    ListGrid* g = invoices.DataGrid1();
    // Nothing is selected yet, so View and Print act on the current row; the two requests differ
    // in pbPrint alone.
    g->setCurrentRow(1);
    const QString key = Field(g, 1, "InvKey");
    invoices.cmdViewInv_Click();
    invoices.PrintOrPreviewDocument(true);
    EXPECT_EQ(requests, QStringList({"Printing sales documents " + key + " pbPrint=false pbRegim=Invoice",
                                     "Printing sales documents " + key + " pbPrint=true pbRegim=Invoice"}));
    requests.clear();

    // Every selected document in turn, in the order of selection.
    g->addSelBookmark(g->recordset()->bookmarkAt(2));
    g->addSelBookmark(g->recordset()->bookmarkAt(0));
    // Row 1 is still current but not selected, and no request for it appears.
    invoices.PrintSelectedDocuments(true);
    EXPECT_EQ(requests, QStringList({"Printing sales documents " + Field(g, 2, "InvKey") + " pbPrint=true pbRegim=Invoice",
                                     "Printing sales documents " + Field(g, 0, "InvKey") + " pbPrint=true pbRegim=Invoice"}));
    requests.clear();

    // Print selected of three rows: three entries in the order of selection.
    g->addSelBookmark(g->recordset()->bookmarkAt(4));
    // Row 4 joins the two rows selected before, which gives the order 2, 0, 4. The batch goes
    // through PrintKeys and PrintNames, not through the recorded opener.
    invoices.cmdBatchPrint_Click();
    // The last check of this test compares the complete list of prompts, so any message from here
    // has to go first.
    TestPresenter().clear(); // a preview without templates says so
    EXPECT_EQ(PrintList(), Field(g, 2, "InvKey") + ':' + Field(g, 2, "InvNomer") + ' ' + Field(g, 0, "InvKey") + ':'
                               + Field(g, 0, "InvNomer") + ' ' + Field(g, 4, "InvKey") + ':' + Field(g, 4, "InvNomer"));

    // From here on invoices and g refer to a destroyed pane and must not be used.
    InvoiceList1& receipts = openDocuments("Receiver");
    receipts.cmdViewInv_Click();
    // A receipt request carries no pbRegim, unlike the sales documents above.
    EXPECT_EQ(requests.takeFirst(), "Printing receipts " + Field(receipts.DataGrid1(), 0, "InvKey") + " pbPrint=false");
    // Other kinds have no stored output. (Each openDocuments replaces the pane.)
    openDocuments("SaleReceipt").cmdViewInv_Click();
    openDocuments("WorkOrder").cmdViewInv_Click();
    EXPECT_TRUE(requests.isEmpty());

    // The document picker: View, Print and Balance of its current row.
    docPicker = std::make_unique<InvoiceList>();
    docPicker->regim = "Order";
    docPicker->pbCustomer = -1;
    docPicker->setTop(1000);
    docPicker->mnuPrintInv_Click();
    // Only the end is compared, as the key depends on the row the picker starts on. The order
    // picker passes its own kind for printing, but SOrderList for the balance below.
    EXPECT_TRUE(requests.takeFirst().endsWith(" pbPrint=true pbRegim=Order"));
    docPicker->cmdCustomerData_Click();
    EXPECT_TRUE(requests.takeFirst().endsWith(" pbRegim=SOrderList"));

    // The master picker's Balance: items on a location as items.
    masterPicker = std::make_unique<CustomerListN>();
    masterPicker->regim = "ProductW";
    masterPicker->pbLocation = 1;
    masterPicker->setTop(1000);
    masterPicker->cmdCustomerData_Click();
    ASSERT_EQ(requests.size(), 1);
    // ProductW is turned into Product on the way to the balance box, and the label preset names
    // the last purchase order in place of a phone.
    EXPECT_TRUE(requests.takeFirst().endsWith(" lblPhone=Last POrder pbRegim=Product"));

    // Without an opener: the registry says so.
    SetOpener(OpenerKind::SalesDocumentOutput, {});
    openDocuments("Order").cmdViewInv_Click();
    EXPECT_EQ(prompts(), QStringList{"Printing sales documents is not available yet."});
}

TEST_P(ListPrintingTest, ExportToCsv)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("CustomerList.csv");
    // The values are chosen to strain the CSV: a comma and quotes in the name, and a comment that
    // starts with an equals sign and holds a line break. The comment goes in as a parameter, which
    // keeps its own quotes and line break out of the SQL text.
    exec("update Customer set CompanyName = 'Acme, \"Tools\"', Comments = ? where CustomerKey = 1",
         {QString("=HYPERLINK(\"http://x.test\")\r\nsecond line")});
    CustomerList1& customers = openList("Customer");
    QString title;
    WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
        title = fd->windowTitle();
        fd->selectFile(path);
        // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own accept still runs.
        static_cast<QDialog*>(fd)->accept();
    });
    customers.mnuExport_Click();
    EXPECT_EQ(title, "Save Table 'Customer' As .csv file");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const auto records = ReadStrictCsv(bytes);
    ASSERT_TRUE(records) << bytes.toStdString();
    ASSERT_EQ(records->size(), 5); // names, three customers, the final empty line
    EXPECT_TRUE(records->at(0).contains("CompanyName", Qt::CaseInsensitive));
    // The pattern matches the whole name in any case, so a longer column name that contains it is
    // not taken by mistake.
    const int company = int(records->at(0).indexOf(QRegularExpression("(?i)^companyname$")));
    const int comments = int(records->at(0).indexOf(QRegularExpression("(?i)^comments$")));
    QStringList companies, notes;
    // Record 0 holds the names and records 1 to 3 the customers. The values are gathered first and
    // searched afterwards, so the test does not depend on the order of the rows.
    for (int r = 1; r <= 3; ++r) {
        companies << records->at(r).value(company);
        notes << records->at(r).value(comments);
    }
    EXPECT_TRUE(companies.contains("Acme, \"Tools\""));
    // The export puts an apostrophe before the equals sign, so that a spreadsheet shows the text
    // and does not run it as a formula. The line break inside the field survives as well.
    EXPECT_TRUE(notes.contains("'=HYPERLINK(\"http://x.test\")\r\nsecond line"));

    // An existing file answered No is not touched; the dialog proposes the kind's name.
    TestPresenter().answers << Vb::No;
    QString proposed;
    WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
        proposed = fd->selectedFiles().value(0);
        fd->selectFile(path);
        static_cast<QDialog*>(fd)->done(QDialog::Accepted); // past the file dialog's own question: the command asks its own
    });
    // The table now differs from the file already written, so equal bytes further down mean that
    // the old file was kept.
    exec("delete from Customer where CustomerKey = 3");
    customers.mnuExport_Click();
    EXPECT_TRUE(proposed.endsWith("/CustomerList.csv")) << proposed.toStdString();
    // The one question is the command's own; the first export wrote a new file and asked nothing.
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Are you sure you want to replace existing file?");
    EXPECT_EQ(TestPresenter().shown[0].style, 292);
    EXPECT_EQ(TestPresenter().shown[0].title, "Save");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();

    // The picker's export: its own columns.
    masterPicker = std::make_unique<CustomerListN>();
    masterPicker->regim = "Vendor";
    masterPicker->setTop(1000);
    const QString vendors = dir.filePath("VendorList.csv");
    WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
        fd->selectFile(vendors);
        static_cast<QDialog*>(fd)->accept();
    });
    masterPicker->mnuExport_Click();
    QFile v(vendors);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    // Reads the first line alone, the column names, and lowers it so that the case of the names
    // does not matter.
    EXPECT_TRUE(v.readLine().toLower().startsWith("vendornomer,companyname,type,paymentterm,"));
}

// Follows the import from the question and the file dialog to the request for the import window,
// which is recorded and not opened.
TEST_P(ListPrintingTest, ImportRequests)
{
    record(OpenerKind::Import);
    QTemporaryDir dir;
    const QString csv = dir.filePath("items.csv");
    const QString xlsx = dir.filePath("items.xlsx");
    // Both files are created so that the dialog has real files to choose. Their content is a token
    // line, since the recorded opener does not read them.
    for (const QString& p : {csv, xlsx}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
    // Arms the next file dialog to choose the given file. With startDir it first notes the folder
    // and the file the dialog came up with, before selectFile changes them; the string must live
    // until the dialog has closed.
    auto choose = [](const QString& file, QString* startDir = nullptr) {
        WhenModalIs<QFileDialog>([file, startDir](QFileDialog* fd) {
            if (startDir)
                *startDir = fd->directory().absolutePath() + " " + fd->selectedFiles().value(0);
            fd->selectFile(file);
            static_cast<QDialog*>(fd)->accept();
        });
    };
    CustomerList1& items = openList("Product");
    TestPresenter().answers << Vb::Yes;
    choose(csv);
    items.mnuImport_Click();
    ASSERT_EQ(requests.size(), 1);
    // The comparison stops inside the long column list of pbSQLstring; the end of the request is
    // checked separately below. pbFileName comes first because the presets are sorted by name.
    EXPECT_TRUE(requests.at(0).startsWith("The import window -1 pbFileName=" + csv + " pbKeyField=ProductCode "
                                          "pbRegim=Product pbSQLseek=SELECT ProductKey,ProductCode from Product Where "
                                          "ProductCode=' pbSQLstring=SELECT ProductName, InvDescription,"))
        << requests.at(0).toStdString();
    EXPECT_TRUE(requests.takeFirst().endsWith(" pbUpdXls=0"));
    EXPECT_EQ(prompts(), QStringList{"Are you sure you want append records to the database?"});

    // Excel: mode 1 with the update's caption; the workbook is remembered for the next time.
    choose(xlsx);
    items.mnuUpdateXls();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.at(0).startsWith("The import window -1 Caption=Update information about Products from Excel "
                                          "file pbFileName=" + xlsx))
        << requests.at(0).toStdString();
    EXPECT_TRUE(requests.takeFirst().endsWith(" pbUpdXls=1"));
    // The path is kept in the main ini file, in a section named after the kind of list.
    EXPECT_EQ(ReadIniString(MainIniPath(), "UpdateExcelProduct", "File", ""), xlsx);
    QString start;
    choose(xlsx, &start);
    items.mnuUpdateXls();
    // The second dialog opens in the folder of the remembered workbook with that workbook already
    // chosen.
    EXPECT_EQ(start, dir.path() + ' ' + xlsx);
    requests.clear();

    // The picker: its own destination, mode 0 and its kind every time.
    masterPicker = std::make_unique<CustomerListN>();
    masterPicker->regim = "Customer";
    masterPicker->setTop(1000);
    TestPresenter().answers << Vb::Yes;
    choose(csv);
    masterPicker->mnuImport_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.at(0).contains(" pbRegim=Customer "));
    // The picker names its destination by a query on the table itself, where the pane above listed
    // its columns.
    EXPECT_TRUE(requests.at(0).contains("FROM Customer LIMIT 1 pbUpdXls=0")) << requests.at(0).toStdString();
    requests.clear();

    // Cancel, or No to the question: no window.
    WhenModalIs<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
    items.mnuImport_Click();
    TestPresenter().answers << Vb::No;
    choose(csv);
    items.mnuImport_Click();
    EXPECT_TRUE(requests.isEmpty());

    // A user without the items' New right is refused before any dialog.
    TestPresenter().clear();
    // The earlier prompts are cleared and both admin mode and the rights are taken away, so the
    // two commands must leave exactly two refusals. No dialog handler is armed for them.
    AdminMode = false;
    SetCurrentUserRights({});
    items.mnuImport_Click();
    items.mnuUpdateXls();
    EXPECT_EQ(prompts(), QStringList({RightsRefusedText, RightsRefusedText}));
    EXPECT_TRUE(requests.isEmpty());
}

// The TEST_P bodies run only through this instantiation, so each test above runs against both
// database engines.
STOCKLANE_BOTH_ENGINES(ListPrintingTest);
