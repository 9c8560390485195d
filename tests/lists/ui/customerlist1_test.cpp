// The master list pane on both engines: the twelve kinds with their headings, the saved
// filter and sort, heading sorts, the own location, the column template and the chooser,
// Find, Filter, the item group, Refresh and the grid layout across a tab change.
#include "lists/listfixture.h"

#include "core/base/inifile.h"
#include "lists/listfilter.h"
#include "lists/listsort.h"
#include "lists/listtemplate.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/filter.h"
#include "lists/ui/find.h"
#include "lists/ui/frmlistoptions.h"
#include "lists/ui/listgrid.h"
#include "lists/ui/listnavigator.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/openers.h"
#include "support/whenmodal.h"
#include "support/recordedopeners.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <memory>

// Tests the pane by calling its handlers directly, against a bare main window that holds just a
// few menu entries. open() makes and loads the pane; headings() and column() read the result from
// the grid.
class MasterListPaneTest : public ListDbTest {
protected:
    void SetUp() override
    {
        ListDbTest::SetUp();
        // A skip or failure in the base SetUp() only returns from that function, so this one must
        // stop by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The main window's entries the pane sets, found by name.
        main = std::make_unique<QMainWindow>();
        QMenu* list = main->menuBar()->addMenu("&Invoice");
        list->setObjectName("mnuInvoice");
        for (const char* name : {"mnuCustList", "mnuViewInv", "mnuPrintInv"})
            list->addAction(name)->setObjectName(name);
        QMenu* sorting = main->menuBar()->addMenu("&Sorting");
        for (const char* name : {"mnuSorting", "mnuFilter"}) {
            QAction* a = sorting->addAction(name);
            a->setObjectName(name);
            a->setCheckable(true);
        }
        // The pane reaches the window through this global, so it must be set before the first
        // Form_Load().
        MainForm = main.get();
        Filter::Default().pbFilterIni = false;
    }
    void TearDown() override
    {
        // The pane goes before the window it works on, and MainForm is cleared before the window
        // is destroyed so that it doesn't dangle.
        pane.reset();
        MainForm = nullptr;
        main.reset();
        ListDbTest::TearDown();
    }

    // A new pane of the kind, loaded as the main window loads it at a tab change.
    CustomerList1& open(const QString& regim, long invKey = 0)
    {
        // The old pane is gone before the new one is built, so what a test finds again afterwards
        // did not survive in the widget. References from an earlier call end here.
        pane.reset();
        // With the flag off, Form_Load() starts from the stored criteria, as after a restart.
        Filter::Default().pbFilterIni = false;
        pane = std::make_unique<CustomerList1>();
        pane->resize(900, 500);
        // These members are the pane's arguments and must be set before Form_Load(). -1 stands for
        // no customer; a pbInvKey other than 0 asks for the row to make current.
        pane->regim = regim;
        pane->pbCustomer = -1;
        pane->pbInvKey = invKey;
        pane->Form_Load();
        return *pane;
    }
    // The headings of the visible columns.
    QString headings() const
    {
        QStringList out;
        const ListGrid* g = pane->DataGrid1();
        for (int c = 0; c < g->gridModel()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                out << g->columnCaption(c);
        return out.join('|');
    }
    // One column of every row, as the grid shows it.
    QString column(const QString& field) const
    {
        const ListGrid* g = pane->DataGrid1();
        const int c = g->gridModel()->columnOf(field);
        QStringList out;
        // The text is taken as displayed, with formats applied. Values are joined by plain commas,
        // so "1,120.50,12.50," is 1,120.50, then 12.50, then an empty cell.
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->gridModel()->index(r, c).data().toString();
        return out.join(',');
    }
    QColor filterColour() const { return pane->button("cmdFilter")->palette().color(QPalette::Button); }
    QAction* action(const char* name) const { return main->findChild<QAction*>(name); }

    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<CustomerList1> pane;
};

TEST_P(MasterListPaneTest, TheTwelveKindsShowTheirRowsAndHeadings)
{
    seedLists();
    const struct {
        const char* regim;
        const char* listName;
        const char* headings;
        int rows;
        // The window outlives the loop, so a kind that sets no title must be listed with the one
        // left by the case above it; the order of the cases is part of the expectation.
        const char* menu;
    } cases[] = {
        {"Customer", "CustomerList", "Customer|Company Name|Total|Type", 3, "&Customer"},
        {"Vendor", "VendorList", "Vendor|Company Name|Total|Type", 2, "&Vendor"},
        {"Product", "ProductList", "Item|Description|SalesPrice|Vend.Price|YourCost|On_Hand", 3, "&Product"},
        {"Warehouse", "Warehouse", "Location", 2, "&Product"},
        {"PaymentTerms", "PaymentTerms", "Payment Term", 1, "Payment te&rms"},
        {"Comments", "Comments", "Customer message", 1, "Payment te&rms"},
        {"CustomerType", "CustomerType", "Description", 2, "Payment te&rms"},
        {"JobType", "JobType", "Description", 1, "Payment te&rms"},
        {"CustomerTax", "CustomerTax", "Tax Code|Description|Taxable", 1, "Payment te&rms"},
        {"ShipVia", "ShipVia", "Shipping method", 1, "Payment te&rms"},
        {"PaymentMethod", "PaymentMethod", "Payment Method|Payment Type", 1, "Payment te&rms"},
        {"VendorType", "VendorType", "Description", 1, "Payment te&rms"},
    };
    for (const auto& c : cases) {
        CustomerList1& p = open(c.regim);
        EXPECT_TRUE(p.ListLoaded()) << c.regim;
        EXPECT_EQ(p.ListName(), c.listName);
        EXPECT_EQ(headings().toStdString(), c.headings) << c.regim;
        EXPECT_EQ(p.DataGrid1()->rowCount(), c.rows) << c.regim;
        EXPECT_EQ(p.DataGrid1()->currentRow(), 0) << c.regim;
        EXPECT_EQ(main->findChild<QMenu*>("mnuInvoice")->title().toStdString(), c.menu) << "unchanged where empty";
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();

    open("Customer");
    EXPECT_EQ(column("Sum_Total"), "1,120.50,12.50,");
    EXPECT_EQ(filterColour(), QColor(192, 192, 192));
    EXPECT_FALSE(action("mnuFilter")->isChecked());
    EXPECT_EQ(action("mnuCustList")->text(), "Customer &Balance");
    // isHidden() is used and not isVisible(), because the pane itself isn't shown and each child
    // would count as not visible. cmdStatement takes the place of cmdPrint2, so the two must not
    // show together.
    EXPECT_FALSE(pane->button("cmdStatement")->isHidden());
    EXPECT_TRUE(pane->button("cmdPrint2")->isHidden());
    EXPECT_EQ(pane->button("cmdStatement")->pos(), pane->button("cmdPrint2")->pos());
    EXPECT_EQ(pane->pctNavigator()->parentWidget(), pane.get());
    open("Product");
    EXPECT_EQ(pane->button("cmdCustomerData")->toolTip(), "Last Sale");
    EXPECT_FALSE(pane->cmbGroup()->isHidden());
    EXPECT_EQ(pane->cmbGroup()->itemText(0), "<All Categories>");
    EXPECT_TRUE(pane->button("cmdStatement")->isHidden());
    open("Warehouse");
    EXPECT_FALSE(pane->button("cmdProduct")->isHidden());
    EXPECT_TRUE(pane->button("cmdFilter")->isHidden());
}

TEST_P(MasterListPaneTest, AnEmptyLocationListGetsTheOwnLocation)
{
    open("Warehouse");
    EXPECT_EQ(column("FullName"), "_Wrenfold");
    EXPECT_EQ(conn->scalar("select count(*) from Warehouse").toInt(), 1);
    open("Comments");
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 0) << "an empty list stays empty";
    EXPECT_EQ(pane->DataGrid1()->currentRow(), -1);
}

TEST_P(MasterListPaneTest, SavedFilterAndSortShapeTheQuery)
{
    seedLists();
    FilterCriteria c;
    c.chkName = true;
    c.cmbName = "Like";
    c.txtName = "o";
    ASSERT_TRUE(WriteFilterCriteria("CustomerList", c));
    ASSERT_TRUE(WriteListSort("CustomerList", {"Desc", 1, "fullname"}));
    open("Customer");
    // SQLite has no escape character in LIKE unless one is named, so the clause names the
    // backslash for both engines. The "o" typed for Like is put between two % signs.
    EXPECT_EQ(pane->FilterClause(), " CompanyName LIKE '%o%' ESCAPE '\\'");
    EXPECT_EQ(pane->SortClause().toLower(), "fullname desc");
    // Of the two blanks after Where, one belongs to the joining text and one opens the filter
    // clause. The pane's SortClause() leaves out the key, which the query adds last.
    EXPECT_TRUE(pane->ListSql().endsWith(" Where  CompanyName LIKE '%o%' ESCAPE '\\' Order by " + pane->SortClause()
                                         + ", CustomerKey"));
    EXPECT_EQ(column("FullName"), "ábel,Zeller,O'Brien");
    EXPECT_EQ(filterColour(), QColor(0, 192, 0));
    EXPECT_TRUE(action("mnuFilter")->isChecked());
    EXPECT_TRUE(action("mnuSorting")->isChecked());
    EXPECT_EQ(action("mnuSorting")->text(), "Sort Descending");

    // A sort text that names no column of the query: the order of the keys, nothing run.
    ASSERT_TRUE(WriteListSort("CustomerList", {"Asc", 1, "FullName; DROP TABLE Product"}));
    open("Customer");
    // The refused text doesn't get into the query at all; the count of Product further down shows
    // that its second statement didn't run.
    EXPECT_EQ(pane->SortClause(), "");
    EXPECT_TRUE(pane->ListSql().endsWith(" Order by CustomerKey")) << pane->ListSql().toStdString();
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 3);
    EXPECT_EQ(conn->scalar("select count(*) from Product").toInt(), 3);

    // Lookup lists keep the database's order whatever is stored.
    ASSERT_TRUE(WriteListSort("CustomerType", {"Desc", 1, "FullName"}));
    open("CustomerType");
    EXPECT_EQ(pane->SortClause(), "");
}

TEST_P(MasterListPaneTest, HeadingClicksSortAndTheSortMenuTurnsTheOrder)
{
    seedLists();
    open("Vendor");
    // The first click on a heading sorts the list ascending, and a second click on the same one
    // turns it round. The column's index is what is stored as sortKey.
    pane->DataGrid1_HeadClick(1);
    EXPECT_EQ(column("FullName"), "Fabrikam,Northwind");
    EXPECT_EQ(ReadListSort("VendorList").sortKey, 1);
    pane->DataGrid1_HeadClick(1);
    EXPECT_EQ(column("FullName"), "Northwind,Fabrikam");
    EXPECT_EQ(ReadListSort("VendorList").sortOrder, "Desc");
    pane->DataGrid1_HeadClick(2); // another column keeps the direction
    EXPECT_EQ(column("CompanyName"), "Northwind Traders,Fabrikam Inc");
    // setChecked() plays the part of Qt, which toggles a checkable action before its handler runs.
    // The handler takes the order from the mark: unticked is ascending.
    action("mnuSorting")->setChecked(false);
    pane->mnuSorting_Click();
    EXPECT_EQ(ReadListSort("VendorList").sortOrder, "Asc");
    EXPECT_EQ(column("CompanyName"), "Fabrikam Inc,Northwind Traders");
    action("mnuSorting")->setChecked(true);
    pane->mnuSorting_Click();
    // The menu stores "Des" and a heading click "Desc"; the list is in descending order with
    // either, so code that reads the stored order mustn't compare with one spelling alone.
    EXPECT_EQ(ReadListSort("VendorList").sortOrder, "Des");
    EXPECT_EQ(column("CompanyName"), "Northwind Traders,Fabrikam Inc");
}

TEST_P(MasterListPaneTest, ColumnTemplateAndTheChooser)
{
    seedLists();
    // A template row shows its columns, the last one ("Job end date") too.
    SaveListTemplateRow(*conn, "CustomerList",
                        {"Customer List options", "scrHead,check,0,1,Who\r\nscrHead,check,2,1,Phone\r\n"
                                                  "scrHead,check,17,1,Job end date\r\nbad line\r\n"});
    // A template line holds a row number, the tick and the heading: "scrHead,check,2,1,Phone"
    // shows row 2 as "Phone". Rows without a line stay hidden, and "bad line" is passed over
    // without spoiling the others.
    open("Customer");
    EXPECT_EQ(headings(), "Who|Phone|Job end date");
    EXPECT_EQ(column("JobEndDate").left(1).isEmpty(), false);

    // An empty text shows columns 1 to 5, the hidden phone among them.
    SaveListTemplateRow(*conn, "CustomerList", {"", ""});
    open("Customer");
    EXPECT_EQ(headings(), "Customer|Company Name|Phone|Total|Type");

    // The chooser's first opening for vendors: rows 0 to 10 ticked, headings the names;
    // Cancel still leaves the row, with an empty text.
    open("Vendor");
    // The handler is set up before the click, because cmdTemplate_Click() doesn't return until the
    // window closes; the handler must therefore press a button at its end.
    WhenModalIs<frmListOptions>([](frmListOptions* f) {
        EXPECT_EQ(f->windowTitle(), "List Options");
        EXPECT_EQ(f->Label1->text(), "Vendor List options");
        // Vendors have 18 rows, 0 to 17; the others exist but are hidden. On this first opening a
        // heading can be edited only where its row is ticked.
        for (int i = 0; i < ChooserRowCount; ++i) {
            EXPECT_EQ(f->Check1[size_t(i)]->isChecked(), i <= 10) << i;
            EXPECT_EQ(f->Check1[size_t(i)]->isHidden(), i >= 18) << i;
            EXPECT_EQ(f->Text1[size_t(i)]->isEnabled(), i <= 10) << i;
        }
        EXPECT_EQ(f->Text1[0]->text(), "Vendor");
        EXPECT_EQ(f->Text1[17]->text(), "Job end date");
        f->CancelButton->click();
    });
    pane->cmdTemplate_Click();
    // ReadListTemplate() returns an optional, and a null QString equals an empty one, so this
    // demands a stored row with no text; a missing row wouldn't compare equal.
    EXPECT_EQ(ReadListTemplate(*conn, "VendorList"), QString());
    EXPECT_EQ(headings(), "Vendor|Company Name|Phone|Total|Type");

    // OK writes the 26 lines, a hidden row always unticked.
    WhenModalIs<frmListOptions>([](frmListOptions* f) {
        EXPECT_FALSE(f->Check1[0]->isChecked()) << "an empty text ticks nothing";
        f->Check1[0]->setChecked(true);
        f->Text1[0]->setText("Supplier");
        f->Check1[17]->setChecked(true);
        f->Check1[20]->setChecked(true); // hidden for vendors
        f->OKButton->click();
    });
    pane->cmdTemplate_Click();
    EXPECT_TRUE(frmListOptions::Default().pbNeedSave);
    const QStringList lines = ReadListTemplate(*conn, "VendorList")->split("\r\n");
    // 26 lines, each closed by CR LF, split into 27 parts with an empty one last.
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines[0], "scrHead,check,0,1,Supplier");
    EXPECT_EQ(lines[17], "scrHead,check,17,1,Job end date");
    // The handler ticked row 20, but as it is hidden for vendors it is written as unticked and
    // without a heading.
    EXPECT_EQ(lines[20], "scrHead,check,20,0,");
    EXPECT_EQ(headings(), "Supplier|Job end date");
}

TEST_P(MasterListPaneTest, FindFilterAndTheItemGroup)
{
    seedLists();
    open("Customer");
    WhenModalIs<Find>([](Find* f) {
        f->txtFind->setText("OUTLET");
        f->cmdFind->click();
    });
    pane->cmdFind_Click();
    EXPECT_EQ(pane->ListRecordset()->value("FullName").toString(), "ábel");
    EXPECT_EQ(pane->DataGrid1()->currentRow(), 2);
    WhenModalIs<Find>([](Find* f) {
        f->txtFind->setText("Zeller"); // above: no wrap
        f->cmdFind->click();
    });
    // The search begins at the row after the current one. From the last row, 2, it begins at 0 and
    // meets Zeller there. In the next search it begins at 1, doesn't go back to 0, and leaves row
    // 1 current when nothing matches.
    pane->cmdFind_Click();
    ASSERT_EQ(TestPresenter().shown.size(), 0) << "from the last row the search starts again at the first";
    EXPECT_EQ(pane->DataGrid1()->currentRow(), 0);
    WhenModalIs<Find>([](Find* f) {
        f->txtFind->setText("Zeller");
        f->cmdFind->click();
    });
    pane->cmdFind_Click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "No match found");
    EXPECT_EQ(pane->DataGrid1()->currentRow(), 1) << "the row after the start";

    WhenModalIs<Filter>([](Filter* f) {
        f->chkName->setChecked(true);
        QTest::keyClicks(f->cmbName, "=");
        // Typed in lower case to show that the comparison ignores case for Ó as well; SQLite's
        // built-in case folding covers only ASCII letters.
        f->txtName->setText(QString::fromUtf8("ó briain & sons"));
        f->cmdOK->click();
    });
    pane->cmdFilter_Click();
    EXPECT_EQ(column("FullName"), "O'Brien");
    EXPECT_FALSE(Filter::Default().pbFilterIni);
    EXPECT_EQ(filterColour(), QColor(0, 192, 0));
    // After a restart the saved criteria narrow the list again.
    open("Customer");
    EXPECT_EQ(column("FullName"), "O'Brien");

    open("Product");
    const int hardware = pane->cmbGroup()->findText("Hardware");
    // findText() gives -1 for a missing entry and 0 is "<All Categories>", so a real group must
    // lie above 0.
    ASSERT_GT(hardware, 0);
    pane->cmbGroup()->setCurrentIndex(hardware);
    pane->cmbGroup_Click();
    EXPECT_EQ(pane->FilterClause(), " KeyCode ='Hardware'");
    EXPECT_EQ(column("FullName"), "Bolt,Anchor");
    EXPECT_EQ(pane->cmbGroup()->currentText(), "Hardware");
    open("Product");
    EXPECT_EQ(column("FullName"), "Bolt,Anchor") << "the group holds after a restart";
    pane->cmbGroup()->setCurrentIndex(0);
    pane->cmbGroup_Click();
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 3);
}

TEST_P(MasterListPaneTest, ASavedRowTheListLacksIsDroppedAndTheRestKept)
{
    seedLists();
    // A status saved for the customers (whose list has none) beside a name.
    FilterCriteria saved;
    // The customers' list has no status to filter on, so this part must be dropped when the
    // condition is built, while the name part has to survive.
    saved.chkStatus = true;
    saved.cmbStatus = 0;
    saved.chkName = true;
    saved.cmbName = "Like";
    saved.txtName = "acme";
    ASSERT_TRUE(WriteFilterCriteria("CustomerList", saved));
    open("Customer");
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
    EXPECT_EQ(column("FullName"), "Zeller");

    // The window offers no status row; unticking the name shows every customer again.
    bool statusOffered = true;
    WhenModalIs<Filter>([&](Filter* f) {
        // statusOffered starts as true, so the check after the call also fails if this handler
        // never runs.
        statusOffered = !f->chkStatus->isHidden();
        QTest::mouseClick(f->chkName, Qt::LeftButton);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    pane->cmdFilter_Click();
    EXPECT_FALSE(statusOffered);
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 3);
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
}

TEST_P(MasterListPaneTest, RefreshKeepsTheRowAndWidthsSurviveTheTab)
{
    seedLists();
    // The row of a key asked for at load; a key not in the list leaves the first row.
    open("Customer", 3);
    // Rows count from 0 and come in key order, so key 3 is on row 2.
    EXPECT_EQ(pane->DataGrid1()->currentRow(), 2);
    open("Customer", 77);
    EXPECT_EQ(pane->DataGrid1()->currentRow(), 0);

    open("Customer");
    pane->DataGrid1()->setCurrentRow(1);
    exec("insert into Customer (CustomerKey, FullName, CompanyName) values (9, 'Young', 'Y')");
    // The customer added behind the pane's back has key 9 and comes last, so row 1 must still be
    // O'Brien after the query has run again.
    pane->cmdRefresh_Click();
    EXPECT_EQ(pane->DataGrid1()->rowCount(), 4);
    EXPECT_EQ(pane->DataGrid1()->currentRow(), 1);
    EXPECT_EQ(pane->ListRecordset()->value("FullName").toString(), "O'Brien");

    // The width is set on a pane that open() then destroys, so 3210 can only come back from what
    // was stored when it unloaded.
    pane->DataGrid1()->setColumnWidthTwips(2, 3210);
    pane->Form_Unload();
    EXPECT_TRUE(pane->regim.isEmpty());
    open("Customer");
    EXPECT_EQ(pane->DataGrid1()->columns()[2].widthTwips, 3210);

}

TEST_P(MasterListPaneTest, TheLabelDesignerOfTheKindTakesTheCurrentRowAsSamples)
{
    seedLists();
    RecordedOpeners openers{OpenerKind::TemplateDesigner};
    QList<OpenRequest>& requests = openers.requests;
    const struct {
        const char* regim;
        long key;
        const char* code;
        const char* description;
        const char* price; // absent for customers and vendors
    } cases[] = {
        {"Customer", 2, "O'Brien", "Ó Briain & Sons", nullptr},
        {"Vendor", 1, "Northwind", "Northwind Traders", nullptr},
        {"Product", 2, "A-1", "Wall anchor", "12.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regim);
        // The key makes the wanted row current; the samples must come from that row and not from
        // the first one.
        open(c.regim, c.key).EditLabelTemplate();
        // takeLast() needs a list that isn't empty. It also removes the request again, which the
        // check after the loop relies on.
        ASSERT_FALSE(requests.isEmpty());
        const OpenRequest r = requests.takeLast();
        EXPECT_EQ(r.kind, OpenerKind::TemplateDesigner);
        EXPECT_EQ(r.key, 0);
        EXPECT_EQ(r.preset(Preset::DocumentKind).toString(), c.regim);
        EXPECT_TRUE(r.preset(Preset::StoredTemplateFile).toBool());
        EXPECT_EQ(r.preset(Preset::ProductCode).toString(), c.code);
        EXPECT_EQ(r.preset("pbInvDescription").toString(), c.description);
        // Customers and vendors must lack this preset altogether, not carry an empty one.
        EXPECT_EQ(r.presets.contains("pbSalesPrice"), c.price != nullptr);
        if (c.price)
            EXPECT_EQ(r.preset("pbSalesPrice").toString(), c.price);
    }
    // Kinds without labels open nothing.
    open("Warehouse").EditLabelTemplate();
    EXPECT_TRUE(requests.isEmpty());
}

STOCKLANE_BOTH_ENGINES(MasterListPaneTest);
