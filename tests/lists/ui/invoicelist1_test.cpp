// The document list pane on both engines: the eleven kinds with their rows, headings and
// buttons, the saved filter and the kind condition across reloads, heading sorts and the sort
// direction kept in the settings, sort keys the pane cannot use, a party's documents, a failed
// reload, and what unloading keeps.
#include "listwindowfixture.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/settings.h"
#include "core/ui/openers.h"
#include "lists/listsort.h"
#include "lists/ui/invoicelist1.h"
#include "lists/ui/listnavigator.h"
#include "support/recordedopeners.h"

#include <QPushButton>

// Tests call open(), which replaces the held pane with a freshly loaded one, then drive it through
// its click handlers and compare the grid, the SQL text, the settings and the recorded messages.
// Sort and filter settings live outside the pane, so a second open() in the same test sees what
// the first one stored.
class DocumentListPaneTest : public ListWindowTest {
protected:
    void TearDown() override
    {
        // The pane is destroyed before the base fixture takes down what the pane was working on.
        pane.reset();
        ListWindowTest::TearDown();
    }
    // A new pane of the kind, loaded as the main window loads it at a tab change.
    InvoiceList1& open(const QString& regim, long party = -1)
    {
        // Without this reset the assignment below would construct the new pane while the old one
        // was still alive.
        pane.reset();
        // The flag belongs to the shared default Filter, not to the pane, so it would otherwise
        // carry over from one open() to the next.
        Filter::Default().pbFilterIni = false;
        pane = std::make_unique<InvoiceList1>();
        pane->resize(900, 500);
        // The kind and the party must be set before Form_Load(), which builds the list from them;
        // -1 means no party.
        pane->regim = regim;
        pane->pbCustomer = party;
        pane->Form_Load();
        return *pane;
    }
    // The numbers come comma-joined in grid row order, so one comparison checks both which
    // documents are listed and how they are sorted.
    QString numbers() const { return Column(pane->DataGrid1(), "InvNomer"); }
    // isHidden() reports the button's own state, whereas isVisible() would also be false for a
    // button whose pane has not been shown.
    bool shown(const char* name) const { return !pane->button(name)->isHidden(); }

    std::unique_ptr<InvoiceList1> pane;
};

TEST_P(DocumentListPaneTest, TheElevenKindsListTheirDocuments)
{
    const struct {
        const char* regim;
        const char* listName;
        const char* caption;
        int rows;
        const char* headings;
    } cases[] = {
        {"Invoice", "InvoiceList", "Invoices", 5, "Invoice #|Date|Date Re.|Customer|Total|Group|Status"},
        {"SaleReceipt", "SaleReceiptList", "Sales Receipts", 1, "Receipt #|Date|Customer|Total|Group|Status"},
        {"WorkOrder", "WorkOrderList", "Work Orders", 1, "Order #|Date|Assembly|Description|Qty|Amount|Group|Status"},
        {"Transfer", "TransferList", "Transfers", 1,
         "Transfer #|Date|From Location|To Location|Total|Group|Date Re.|Person|Status"},
        {"Order", "OrderList", "Sale Orders", 5, "Order #|Date|Customer|Total|Shipped|Paid|Balance|Group|Status"},
        {"Estimate", "EstimateList", "Estimates", 1, "Estimate #|Date|Customer|Total|Group|Status"},
        {"POrder", "POrderList", "Purchase Orders", 3,
         "POrder #|Date|Date Re.|Vendor|Balance|Total|Paid|Received|Group|Status"},
        {"Receiver", "ReceiverList", "Item Receipts", 1, "Receipt #|Date|Vendor|Total|Group|Status|Date Re."},
        {"Adjustment", "AdjustmentList", "Adjustments", 1, "Adjustment #|Date|Location|Total|Group"},
        {"Payment", "PaymentList", "Payments", 1, "Payment #|Date|Customer|Total|Group|Status"},
        {"PaymentVen", "PaymentVenList", "Payments to Vendors", 1, "Payment #|Date|Vendor|Total|Group|Status"},
    };
    for (const auto& c : cases) {
        InvoiceList1& p = open(c.regim);
        EXPECT_EQ(p.ListName(), c.listName);
        EXPECT_EQ(p.windowTitle(), c.caption);
        EXPECT_EQ(p.DataGrid1()->rowCount(), c.rows) << c.regim;
        EXPECT_EQ(p.DataGrid1()->currentRow(), 0) << c.regim;
        EXPECT_EQ(Headings(p.DataGrid1()).toStdString(), c.headings) << c.regim;
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();

    open("Invoice");
    EXPECT_FALSE(shown("cmdCustomerData"));
    // The hidden button keeps its position, so it can still serve as the mark for where Help has
    // to stand.
    EXPECT_EQ(pane->button("cmdHelp")->x(), pane->button("cmdCustomerData")->x()) << "Help takes Balance's place";
    open("WorkOrder");
    EXPECT_FALSE(shown("cmdNew"));
    EXPECT_TRUE(shown("cmdNewManufacture"));
    EXPECT_EQ(pane->button("cmdNewManufacture")->pos(), pane->button("cmdNew")->pos());
    open("Adjustment");
    // The buttons are joined with "or" inside EXPECT_FALSE, so a single one left showing fails the
    // check.
    EXPECT_FALSE(shown("cmdSelect") || shown("cmdBatchPrint") || shown("cmdCustomerData"));
    open("POrder");
    EXPECT_TRUE(shown("cmdCustomerData"));
    EXPECT_EQ(pane->button("cmdCustomerData")->toolTip(), "Vendor Balance");
    EXPECT_FALSE(shown("cmdNewManufacture") || shown("cmdTemplate") || shown("cmdRefresh"));

    // An empty list and a kind the pane does not know.
    exec("delete from Estimate");
    open("Estimate");
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 0);
    EXPECT_EQ(pane->DataGrid1()->currentRow(), -1);
    open("Quote");
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 0);
    // Messages are not cleared during the test, so the emptied Estimate list must stay quiet for
    // the unknown kind's message to be the only one.
    ASSERT_EQ(TestPresenter().shown.size(), 1);
}

TEST_P(DocumentListPaneTest, SavedFilterAndTheKindConditionStayOneAcrossReloads)
{
    open("Receiver");
    // With no filter saved, the kind condition stands alone after Where; InvKey closes the order
    // even when no sort is chosen.
    EXPECT_TRUE(pane->ListSql().endsWith(" Where  TxnType <> 4  Order by InvKey")) << pane->ListSql().toStdString();
    EXPECT_EQ(pane->button("cmdFilter")->palette().color(QPalette::Button), QColor(192, 192, 192));

    FilterCriteria c;
    c.chkNumber = true;
    c.txtNumberFrom = "1002";
    c.txtNumber = "1004";
    // Criteria are stored under the list name, and before open(), so that the load finds them.
    ASSERT_TRUE(WriteFilterCriteria("InvoiceList", c));
    open("Invoice");
    // Repeated refreshes and heading sorts would pile up kind conditions if one reload built its
    // SQL on the text of the last; the count of TxnType below must stay 1.
    for (int i = 0; i < 4; ++i) {
        pane->cmdRefresh_Click();
        pane->DataGrid1_HeadClick(1);
    }
    EXPECT_EQ(pane->ListSql().count("TxnType"), 1) << pane->ListSql().toStdString();
    EXPECT_TRUE(pane->ListSql().contains(" Where  InvNomer  Between '1002' AND '1004' AND TxnType=0 "));
    // Between includes both ends, so 1002, 1003 and 1004 remain of the five invoices.
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 3);
    EXPECT_EQ(pane->button("cmdFilter")->palette().color(QPalette::Button), QColor(0, 192, 0));
    EXPECT_TRUE(action("mnuFilter")->isChecked());
}

TEST_P(DocumentListPaneTest, HeadingClicksSortAndTheOrderOutlivesThePane)
{
    open("Invoice");
    // The first click on a column sorts it ascending; the second click on the same column turns
    // the direction.
    pane->DataGrid1_HeadClick(1);
    EXPECT_EQ(numbers(), "1001,1002,1003,1004,1005");
    EXPECT_EQ(pane->SortExpression(), "InvNomer");
    EXPECT_EQ(checkedEntries(), "mnuByNumber");
    pane->DataGrid1_HeadClick(1);
    EXPECT_EQ(numbers(), "1005,1004,1003,1002,1001");
    EXPECT_TRUE(action("mnuSorting")->isChecked());
    EXPECT_EQ(action("mnuSorting")->text(), "Sort Descending");
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "SortOrder", ""), "Desc");

    // The next pane, as after a restart, keeps the order; another column keeps the direction.
    open("Invoice");
    EXPECT_EQ(numbers(), "1005,1004,1003,1002,1001");
    // The number is the grid column's position, not its place among the headings: Group is the
    // sixth heading but column 7.
    pane->DataGrid1_HeadClick(7);
    EXPECT_EQ(pane->SortExpression(), "Invoice.KeyCode Desc");
    EXPECT_EQ(Column(pane->DataGrid1(), "KeyCode"), "South,South,North,North,North");
    // The ticked entry goes with the column number, so its name need not match the content: here
    // mnuByPaid marks the group column.
    EXPECT_EQ(checkedEntries(), "mnuByPaid");
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "SortKey", ""), "7");

    // The main window's direction item.
    action("mnuSorting")->setChecked(false);
    // setChecked() does not emit triggered(), so the handler is called by hand, after the check
    // mark it reads has been set.
    pane->mnuSorting_Click();
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "SortOrder", ""), "Asc");
    EXPECT_EQ(Column(pane->DataGrid1(), "KeyCode"), "North,North,North,South,South");
    action("mnuSorting")->setChecked(true);
    pane->mnuSorting_Click();
    // This path stores "Des" where a heading click stores "Desc"; both sort descending, because
    // only "Asc" means ascending.
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "SortOrder", ""), "Des");
    EXPECT_TRUE(pane->SortExpression().endsWith(" Desc"));

    // A transfer by its source location; receipts' column 5 by their total.
    open("Transfer");
    pane->DataGrid1_HeadClick(4);
    // There is no Desc here although the invoices were left descending: the direction is kept per
    // list name.
    EXPECT_EQ(pane->SortExpression(), "Warehouse.FullName");
    open("Receiver");
    pane->DataGrid1_HeadClick(5);
    EXPECT_EQ(pane->SortExpression(), "Total");
    EXPECT_EQ(checkedEntries(), "mnuByTotal");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(DocumentListPaneTest, StoredSortTheQueryCannotUseGivesNoOrderNeverAFailedLoad)
{
    const struct {
        const char* sortKey;
        const char* sortOrder;
        const char* expression;
    } cases[] = {
        {"11", "Asc", ""},       // a document picker's sort number beyond the pane's columns
        {"abc", "Asc", ""},
        {"-3", "Desc", ""},
        {"1", "abc", "InvNomer Desc"}, // any order but "Asc" is descending
        {"0", "Des", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteIniString(MainIniPath(), "OrderList", "SortKey", c.sortKey));
        ASSERT_TRUE(WriteIniString(MainIniPath(), "OrderList", "SortOrder", c.sortOrder));
        open("Order");
        EXPECT_EQ(pane->SortExpression().toStdString(), c.expression) << c.sortKey << ' ' << c.sortOrder;
        // Key "1" with order "abc" must end in " Order by InvNomer Desc, InvKey"; an unusable key
        // leaves just " Order by InvKey".
        EXPECT_TRUE(pane->ListSql().endsWith(" Order by " + QString(*c.expression ? c.expression + QString(", ") : "")
                                             + "InvKey"))
            << pane->ListSql().toStdString();
        EXPECT_EQ(pane->DataGrid1()->rowCount(), 5);
        // Loading must not write a corrected key back, since the document picker reads the same
        // entry.
        EXPECT_EQ(ReadIniString(MainIniPath(), "OrderList", "SortKey", ""), c.sortKey) << "the picker's number stays";
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(DocumentListPaneTest, APartyListsItsDocumentsOfTheKindOnly)
{
    FilterCriteria c;
    c.chkNumber = true;
    // If this filter were applied, 1001, 1002 and 1004 could not appear below, as they all lie
    // under 1005.
    c.txtNumberFrom = "1005";
    ASSERT_TRUE(WriteFilterCriteria("InvoiceList", c));
    open("Invoice", 1);
    // Not its sales receipt, work order or transfer; the filter does not apply.
    EXPECT_EQ(numbers(), "1001,1002,1004,1005");
    EXPECT_FALSE(pane->button("cmdFilter")->isEnabled());
    open("Estimate", 2);
    EXPECT_EQ(numbers(), "3001");
}

TEST_P(DocumentListPaneTest, AFailedReloadKeepsTheRowsItHad)
{
    open("Order");
    // A row other than the first is chosen, because a fresh load selects row 0 and would hide a
    // lost position.
    pane->DataGrid1()->setCurrentRow(2);
    Recordset* before = pane->ListRecordset();
    const QString sql = pane->ListSql();
    // Without this view the order query fails on the next reload.
    exec("drop view OrderSale0");
    pane->cmdRefresh_Click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    // The old recordset may be given up only once the new query has opened, so the same object
    // must still be attached and open, with its SQL unchanged.
    EXPECT_EQ(pane->ListRecordset(), before);
    EXPECT_TRUE(before->isOpen());
    EXPECT_EQ(pane->ListSql(), sql);
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 5);
    EXPECT_EQ(pane->DataGrid1()->currentRow(), 2);
    // Moving to the last row shows that the kept recordset still navigates and stays in step with
    // the grid.
    pane->pctNavigator()->cmdLast_Click();
    EXPECT_EQ(before->value("InvNomer").toString(), numbers().section(',', -1));
}

TEST_P(DocumentListPaneTest, RequeryHeadingsAndWhatUnloadKeeps)
{
    open("Receiver");
    ASSERT_TRUE(pane->ListRecordset()->requery());
    pane->SetupGridColumns();
    // After a requery in place, SetupGridColumns() applies other headings than the load does:
    // "Receiver #" instead of "Receipt #", and "Date" instead of "Date Re.".
    EXPECT_EQ(Headings(pane->DataGrid1()), "Receiver #|Date|Vendor|Total|Group|Status|Date");
    pane->DataGrid1()->setColumnWidthTwips(1, 2000);
    pane->move(30, 40);
    pane->Form_Unload();
    EXPECT_EQ(pane->regim, "");
    EXPECT_EQ(pane->pbCustomer, -1);
    EXPECT_EQ(pane->ListRecordset(), nullptr);
    // The tolerance is one pixel: at 15 twips to the pixel, 2000 twips is 133.3 pixels, which
    // rounds to 133 and reads back as 1995.
    EXPECT_NEAR(ReadIniString(GridIniPath(), "GridColumnReceiverList", "Column1", "").toDouble(), 2000, 15);
    EXPECT_NE(GetSetting("ReceiverListWidth"), "");
    EXPECT_NE(GetSetting("ReceiverListLeft"), "");

    // The saved width comes back with the next pane of the kind.
    open("Receiver");
    EXPECT_NEAR(pane->DataGrid1()->columnWidth(1), TwipsToPixels(2000), 1);
}

TEST_P(DocumentListPaneTest, TheTemplateEditorOpensTheKindsDesignerWithItsCaption)
{
    // The recorder takes the designer's place, so the click leaves a request to inspect.
    RecordedOpeners openers{OpenerKind::TemplateDesigner};
    // This is a reference, so it also shows requests recorded after this line.
    const QList<OpenRequest>& requests = openers.requests;
    open("Order").cmdTemplate_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].key, 0);
    EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "Order");
    EXPECT_TRUE(requests[0].preset(Preset::StoredTemplateFile).toBool());
    EXPECT_EQ(requests[0].preset(Preset::Caption).toString(), "Order Template");
}

// The TEST_P bodies above run only because the suite is instantiated here, once for each engine.
STOCKLANE_BOTH_ENGINES(DocumentListPaneTest);
