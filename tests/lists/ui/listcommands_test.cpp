// The offered commands of the list windows on both engines: the master list pane's entries of
// its own list menu and its keys forwarder, the sort entries of both panes (sorting and
// reading the list again, the main window's sort entries they mark, SortMenu and the entries
// shown per column), Print Setup of the four windows, the key of the current row kept in
// tekzap, and the document picker's second Print List entry.
#include "listwindowfixture.h"

#include "core/ui/commondlg.h"
#include "core/ui/openers.h"
#include "lists/listsort.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/find.h"
#include "lists/ui/invoicelist.h"
#include "lists/ui/invoicelist1.h"
#include "lists/ui/listfilecommands.h"
#include "reports/ui/reportviewer.h"
#include "support/whenmodal.h"

#include <QPrintDialog>
#include <functional>

namespace {

// The main window as the panes see it: it records the panes it was asked to unload.
class RecordingHost : public MainWindowInterface {
public:
    void ShowTab(long) override {}
    void UnloadPane() override { log << "UnloadPane"; }
    long PreviousTab() const override { return 0; }
    void SetPreviousTab(long) override {}
    QObject* Entry(const QString&) const override { return nullptr; }
    QStringList& log;
    explicit RecordingHost(QStringList& l) : log(l) {}
};

} // namespace

class ListCommandsTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AdminMode = true;
        SetMainWindowHost(&host);
        for (OpenerKind kind : {OpenerKind::Customer, OpenerKind::BalanceBox})
            SetOpener(kind, [this](const OpenRequest& r) {
                log << OpenerWindowName(r.kind) + ' ' + QString::number(r.key);
                return OpenResult{};
            });
    }
    void TearDown() override
    {
        for (OpenerKind kind : {OpenerKind::Customer, OpenerKind::BalanceBox})
            SetOpener(kind, {});
        SetMainWindowHost(nullptr);
        AdminMode = false;
        listPane.reset();
        docPane.reset();
        ListWindowTest::TearDown();
    }

    // A new pane of the kind in slot, loaded as the main window loads it at a tab change.
    template <class Pane>
    static Pane& open(std::unique_ptr<Pane>& slot, const QString& regim)
    {
        slot = std::make_unique<Pane>();
        slot->resize(900, 500);
        slot->regim = regim;
        slot->pbCustomer = -1;
        slot->Form_Load();
        return *slot;
    }
    CustomerList1& openList(const QString& regim) { return open(listPane, regim); }
    InvoiceList1& openDocuments(const QString& regim) { return open(docPane, regim); }
    // The next modal window of the kind is noted in the log by name and closed.
    template <class Window>
    void closeNext(const QString& name)
    {
        WhenModalIs<Window>([this, name](Window* w) {
            log << name;
            static_cast<QDialog*>(w)->reject();
        });
    }

    QStringList log;
    RecordingHost host{log};
    std::unique_ptr<CustomerList1> listPane;
    std::unique_ptr<InvoiceList1> docPane;
};

TEST_P(ListCommandsTest, TheMasterPanesOwnMenuEntriesAndKeysReachTheirCommands)
{
    CustomerList1& p = openList("Customer");
    p.DataGrid1()->setCurrentRow(1);
    const QString key = p.ListRecordset()->value("CustomerKey").toString();

    const struct {
        const char* entry;
        std::function<void()> arm; // answers the modal window the command opens
        std::function<void()> call;
        QString log;
    } cases[] = {
        {"mnuNewInv", {}, [&] { p.mnuNewInv_Click(); }, "The customer window -1"},
        {"mnuEdit", {}, [&] { p.mnuEdit_Click(); }, "The customer window " + key},
        {"mnuCustList", {}, [&] { p.mnuCustList_Click(); }, "The balance window " + key},
        {"mnuDelete", [] { TestPresenter().answers << Vb::No; }, [&] { p.mnuDelete_Click(); },
         "Are you sure you want to delete this record?"},
        {"mnuFind", [&] { closeNext<Find>("Find"); }, [&] { p.mnuFind_Click(); }, "Find"},
        {"mnuFilter", [&] { closeNext<Filter>("Filter"); }, [&] { p.mnuFilter_Click(); }, "Filter"},
        {"mnuPrintList", [&] { closeNext<ReportViewer>("Report"); }, [&] { p.mnuPrintList_Click(); }, "Report"},
        {"mnuPrint", [&] { closeNext<ReportViewer>("Report"); }, [&] { p.mnuPrint_Click(); }, "Report"},
        {"mnuViewInv", {}, [&] { p.mnuViewInv_Click(); }, ""},
        {"picButtons_KeyDown F4", {}, [&] { p.picButtons_KeyDown(Qt::Key_F4); }, "The customer window " + key},
        {"mnuClose", {}, [&] { p.mnuClose_Click(); }, "UnloadPane"},
    };
    for (const auto& c : cases) {
        log.clear();
        TestPresenter().clear();
        if (c.arm)
            c.arm();
        c.call();
        log << TestPresenter().prompts();
        EXPECT_EQ(log.join('|'), c.log) << c.entry;
    }
    EXPECT_EQ(p.pbInvKey, -1) << "closing leaves no choice";
    EXPECT_EQ(conn->scalar("select count(*) from Customer").toInt(), 3) << "No keeps the customer";
}

TEST_P(ListCommandsTest, TheMasterPanesSortEntriesSortByTheirColumnAndReadTheListAgain)
{
    CustomerList1& p = openList("Customer");
    const QString field4 = p.DataGrid1()->columnField(4);
    ASSERT_FALSE(field4.isEmpty());

    p.SortByColumn4();
    EXPECT_EQ(p.ListSql().section(" Order by ", 1).toStdString(), (field4 + ", CustomerKey").toStdString());
    EXPECT_EQ(checkedEntries(), "mnuByBalance");
    ListSort stored = ReadListSort("CustomerList");
    EXPECT_EQ(stored.sortKey, 4);
    EXPECT_EQ(stored.sortString.toStdString(), field4.toStdString());

    // The order turned by a heading click stays; the stored column sorts again by column 4.
    p.DataGrid1_HeadClick(4);
    p.SortByColumn1();
    EXPECT_EQ(Column(p.DataGrid1(), "FullName"), "ábel,Zeller,O'Brien");
    EXPECT_EQ(p.SortClause(), "FullName Desc");
    EXPECT_EQ(checkedEntries(), "mnuByNumber");
    p.SortByStoredColumn();
    EXPECT_EQ(ReadListSort("CustomerList").sortKey, 1);
    EXPECT_TRUE(p.ListSql().endsWith(" Order by FullName Desc, CustomerKey")) << p.ListSql().toStdString();

    // A lookup list keeps the order of its keys; its settings are stored all the same.
    CustomerList1& terms = openList("PaymentTerms");
    terms.SortByColumn1();
    EXPECT_TRUE(terms.ListSql().endsWith(" Order by CustomerKey")) << terms.ListSql().toStdString();
    EXPECT_EQ(ReadListSort("PaymentTerms").sortString, "PaymentTerm");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().prompts().join('\n').toStdString();
}

TEST_P(ListCommandsTest, TheDocumentPanesSortProceduresAndTheMainWindowsSortEntries)
{
    InvoiceList1& p = openDocuments("Invoice");
    const struct {
        std::function<void()> sort;
        long sortKey;
        const char* numbers;
        const char* entry;
    } cases[] = {
        {[&] { p.SortByColumn5(); }, 5, "1003,1001,1002,1004,1005", "mnuByBalance"}, // the customer's name
        {[&] { p.SortByColumn1(); }, 1, "1001,1002,1003,1004,1005", "mnuByNumber"},
        {[&] { p.SortByColumn2(); }, 2, "1001,1002,1003,1004,1005", "mnuByDate"},
        {[&] { p.SortByColumn0(); }, 0, nullptr, ""},
    };
    for (const auto& c : cases) {
        c.sort();
        EXPECT_EQ(ReadListSort("InvoiceList").sortKey, c.sortKey);
        if (c.numbers)
            EXPECT_EQ(Column(p.DataGrid1(), "InvNomer"), c.numbers) << c.sortKey;
        EXPECT_EQ(p.ListSql().endsWith(" Order by InvKey"), c.numbers == nullptr) << p.ListSql().toStdString();
        EXPECT_EQ(checkedEntries(), c.entry) << c.sortKey;
    }
    // The direction comes from the settings: descending, column 2 orders by date the other way.
    WriteSortDirection("InvoiceList", true);
    p.SortByColumn2();
    EXPECT_EQ(Column(p.DataGrid1(), "InvNomer"), "1005,1004,1003,1002,1001");

    // SortMenu: mnuByNumber for 1 to 4 and 6, nothing else.
    QStringList menus;
    for (int n = 0; n <= 7; ++n)
        menus << (p.SortMenu(n) ? p.SortMenu(n)->objectName() : "-");
    EXPECT_EQ(menus.join(','), "-,mnuByNumber,mnuByNumber,mnuByNumber,mnuByNumber,-,mnuByNumber,-");

    // One entry per grid column after the first: the invoice list has nine columns.
    for (const QString& name : DocumentSortEntryNames())
        action(name)->setVisible(false);
    p.ShowColumnSortEntries();
    QStringList shown;
    for (const QString& name : DocumentSortEntryNames())
        shown << (action(name)->isVisible() ? action(name)->text() : "hidden");
    EXPECT_EQ(shown.join(','), "Proba,Proba,Proba,Proba,Proba,Proba,Proba,Proba,hidden,hidden,hidden,hidden");
}

TEST_P(ListCommandsTest, PrintSetupOfEveryListWindowIsThePageSetupPrinterDialog)
{
    CustomerListN masterPicker;
    masterPicker.regim = "Customer";
    masterPicker.setTop(1000);
    InvoiceList docPicker;
    docPicker.regim = "Order";
    docPicker.pbCustomer = -1;
    docPicker.setTop(1000);
    const struct {
        const char* window;
        std::function<void()> printSetup;
    } cases[] = {
        {"master list pane", [this] { openList("Vendor").mnuPrintSetup_Click(); }},
        {"document list pane", [this] { openDocuments("Order").mnuPrintSetup_Click(); }},
        {"master picker", [&] { masterPicker.mnuPrintSetup_Click(); }},
        {"document picker", [&] { docPicker.mnuPrintSetup_Click(); }},
    };
    for (const auto& c : cases) {
        log.clear();
        ListFileDialog().DialogTitle.clear();
        closeNext<QPrintDialog>("printer dialog"); // cancelled: quiet
        c.printSetup();
        EXPECT_EQ(log.join('|'), "printer dialog") << c.window;
        EXPECT_EQ(ListFileDialog().DialogTitle, "Page Setup") << c.window;
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().prompts().join('\n').toStdString();
    EXPECT_TRUE(masterPicker.Timer1Running()) << "the click-away check runs again";
}

TEST_P(ListCommandsTest, TheMasterWindowsCopyTheCurrentKeyAndThePickersPrintEntries)
{
    CustomerList1& pane = openList("Vendor");
    CustomerListN picker;
    picker.regim = "Vendor";
    picker.setTop(1000);
    const struct {
        const char* window;
        ListGrid* grid;
        long* tekzap;
        std::function<void()> copy;
    } cases[] = {
        {"master list pane", pane.DataGrid1(), &pane.tekzap, [&] { pane.CopyCurrentKey(); }},
        {"master picker", picker.DataGrid1(), &picker.tekzap, [&] { picker.CopyCurrentKey(); }},
    };
    for (const auto& c : cases) {
        c.grid->setCurrentRow(1);
        c.copy();
        EXPECT_EQ(*c.tekzap, c.grid->recordset()->value("CustomerKey").toLongLong()) << c.window;
        // No row: the key stays as it was.
        c.grid->recordset()->moveLast();
        c.grid->recordset()->moveNext();
        *c.tekzap = 77;
        c.copy();
        EXPECT_EQ(*c.tekzap, 77) << c.window;
    }

    // The document picker's second entry to Print List, on its hidden pop-up item.
    InvoiceList docPicker;
    docPicker.regim = "Order";
    docPicker.pbCustomer = -1;
    docPicker.setTop(1000);
    EXPECT_FALSE(docPicker.menuItem("mnuPrint")->isVisible());
    EXPECT_TRUE(picker.menuItem("mnuPrint")->isVisible());
    QString tag;
    WhenModalIs<ReportViewer>([&tag](ReportViewer* v) {
        tag = v->design().Tag;
        v->reject();
    });
    docPicker.mnuPrint_Click();
    EXPECT_EQ(tag, "Orders");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().prompts().join('\n').toStdString();
}

STOCKLANE_BOTH_ENGINES(ListCommandsTest);
