// The Create New commands of the main window on both engines: the editor each button and New
// menu item opens with its members, the hidden buttons and the user's rights, the refresh of
// the list shown, and the rows whose editor has no opener. Editors are recording openers;
// panes are recording panes.
#include "mainwindow/createnew.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/panefactory.h"
#include "mainwindowdb.h"

#include "core/appstate.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/listgrid.h"
#include "masters/ui/produdet.h"
#include "support/whenmodal.h"
#include "core/data/connection.h"
#include "core/ui/applyuserrights.h"
#include "core/ui/tabpane.h"
#include "core/userrights.h"
#include "support/recordingpresenter.h"
#include "support/testdb.h"

#include <QAction>
#include <QLineEdit>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// deleteLater() only posts an event, which waits for an event loop that these tests do not run
// themselves. With nullptr as receiver the pending deletions of all objects are carried out at
// once.
void deletePending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Lives outside the fixture because the panes are made by a factory without captures and have no
// way to reach a test's members. SetUp empties it, so entries do not pass from one test to the
// next.
QStringList& refreshLog()
{
    static QStringList log;
    return log;
}

// Logs its tab number on a refresh, so a test can tell which list was refreshed and how often.
class RefreshPane : public QWidget, public TabPane {
public:
    explicit RefreshPane(long t) : tab(t) {}
    QWidget* paneWidget() override { return this; }
    void cmdRefresh_Click() override { refreshLog() << QString::number(tab); }
    long tab;
};

// SetUp registers a factory for each of these and TearDown removes it by the same list, so a class
// given a factory in a test belongs in here.
const PaneClass PaneClasses[] = {PaneClass::MasterList, PaneClass::DocumentList, PaneClass::ReportWizard,
                                 PaneClass::Company};
// TearDown clears openers by this list. A kind that a test registers but that is missing here
// would stay in the registry, with a captured pointer to a fixture that is gone.
const OpenerKind EditorKinds[] = {OpenerKind::Item,     OpenerKind::Receiver,   OpenerKind::Invoice,
                                  OpenerKind::Vendor,   OpenerKind::Customer,   OpenerKind::SalesOrder,
                                  OpenerKind::WorkOrder, OpenerKind::Transfer,  OpenerKind::Estimate,
                                  OpenerKind::SaleReceipt};

class CreateNewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateMinimalCompany(*conn);
        // A fatal failure inside a helper only leaves the helper, so it is checked again after
        // each one.
        ASSERT_FALSE(HasFatalFailure());
        // Settings stored by an earlier run would otherwise reach the new window.
        QFile::remove(MainIniPath());
        ASSERT_TRUE(dummyDir.isValid());
        // A second database file that exists but is empty; only its path matters to the call
        // below.
        QFile f(dummyDir.filePath("other.idb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        PointMainWindowAt(*db, f.fileName());
        ASSERT_FALSE(HasFatalFailure());
        // Each test starts without a global connection or string, so none is left over from an
        // earlier test.
        DbConnection.reset();
        DbConnectionString.clear();
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        for (PaneClass c : PaneClasses)
            SetPaneFactory(c, [](long tab) { return new RefreshPane(tab); });
        refreshLog().clear();
        TestPresenter().clear();
    }

    void TearDown() override
    {
        // The window goes first, with the panes it hosts, while the connection and the factories
        // are still there. deletePending then finishes what it only marked for deletion.
        window.reset();
        deletePending();
        DbConnection.reset();
        for (PaneClass c : PaneClasses)
            SetPaneFactory(c, {});
        for (OpenerKind k : EditorKinds)
            SetOpener(k, {});
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        QFile::remove(MainIniPath());
        EngineTest::TearDown();
    }

    // Registers a recording opener for every editor kind; `save` is what they answer.
    void installEditors()
    {
        // The openers capture this, so they must be gone before the fixture is; TearDown sees to
        // that. They read save when called, which lets a test change the answer after installing
        // them.
        for (OpenerKind k : EditorKinds)
            SetOpener(k, [this](const OpenRequest& r) {
                requests << r;
                OpenResult res;
                res.saved = save;
                // A fixed key, so that a test can recognise this answer when CreateNew hands it
                // back.
                res.key = 42;
                res.name = "New one";
                return res;
            });
    }

    // Replaces a window from an earlier call. The tests register their openers before this, since
    // commands without an opener are disabled in the window.
    frmMain& open()
    {
        window = std::make_unique<frmMain>();
        window->show();
        deletePending();
        return *window;
    }

    // Both look up by object name and give nullptr when there is no such child; they need open()
    // to have run.
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    // The last request as "kind key isNew preset=value ...".
    static QString describe(const OpenRequest& r)
    {
        // For a new item this gives "The item window -1 new pbCustomer=-1 pbRegim=Product": key -1
        // stands for no record yet. The presets follow in key order, so pbManufacture falls
        // between pbCustomer and pbRegim for a work order.
        QStringList parts{OpenerWindowName(r.kind), QString::number(r.key), r.isNew ? "new" : "old"};
        for (auto it = r.presets.cbegin(); it != r.presets.cend(); ++it)
            parts << it.key() + "=" + it.value().toString();
        return parts.join(' ');
    }

    QTemporaryDir dummyDir;
    std::unique_ptr<frmMain> window;
    QList<OpenRequest> requests;
    bool save = false;
};

} // namespace

TEST_P(CreateNewTest, EachCommandOpensItsEditorWithItsMembers)
{
    installEditors();
    open();
    const struct {
        const char* entry;
        QString opened; // "" for nothing
    } cases[] = {
        {"cmdNewProduct", "The item window -1 new pbCustomer=-1 pbRegim=Product"},
        {"mnuNewProduct", "The item window -1 new pbCustomer=-1 pbRegim=Product"},
        {"cmdnewReceive", "The receipt window -1 new pbCustomer=-1 pbRegim=Receiver"},
        {"mnuNewReceiver", "The receipt window -1 new pbCustomer=-1 pbRegim=Receiver"},
        {"cmdnewInvoice", "The invoice window -1 new pbCustomer=-1 pbRegim=Invoice"},
        {"mnuNewInvoice", "The invoice window -1 new pbCustomer=-1 pbRegim=Invoice"},
        {"cmdNewVendor", "The vendor window -1 new pbCustomer=-1 pbRegim=Vendor"},
        {"cmdNewCustomer", "The customer window -1 new pbCustomer=-1 pbRegim=Customer"},
        {"mnuNewCustomer", "The customer window -1 new pbCustomer=-1 pbRegim=Customer"},
        {"mnuNewWorkOrder", "The work order window -1 new pbCustomer=-1 pbManufacture=false pbRegim=WorkOrder"},
        {"mnuNewTransfer", "The transfer window -1 new pbCustomer=-1 pbRegim=Transfer"},
        {"mnuNewEstimate", "The estimate window -1 new pbCustomer=-1 pbRegim=Estimate"},
        {"mnuNewSalesReceipt", "The sales receipt window -1 new pbCustomer=-1 pbRegim=SaleReceipt"},
        // Hidden buttons open nothing, also from the menu item that runs them.
        {"cmdNewOrder", ""},
        {"mnuNewOrder", ""},
        {"cmdNewManufacture", ""},
    };
    for (const auto& c : cases) {
        // Emptied for each entry, so that a command which opens nothing cannot pass on the request
        // of the one before.
        requests.clear();
        // Menu items are tried first and buttons after that, so one table can hold both. A name
        // that is neither fails on the ASSERT below.
        if (QAction* a = action(c.entry)) {
            EXPECT_TRUE(a->isEnabled() || !a->isVisible()) << c.entry; // a hidden action reads disabled
            a->trigger();
        } else {
            ASSERT_NE(button(c.entry), nullptr) << c.entry;
            if (button(c.entry)->isHidden())
                CreateNew(*window, c.entry); // a hidden button takes no click
            else
                button(c.entry)->click();
        }
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ((requests.isEmpty() ? QString() : describe(requests.last())).toStdString(), c.opened.toStdString())
            << c.entry;
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(CreateNewTest, TheListOfTheKindRefreshesOnlyWhenShownAndSaved)
{
    installEditors();
    frmMain& w = open();
    // Tab 10 is the item list, as the refresh expected after a saved item shows.
    ASSERT_EQ(w.ChangeTab(10), frmMain::TabResult::Hosted);
    deletePending();

    save = false;
    button("cmdNewProduct")->click();
    EXPECT_TRUE(refreshLog().isEmpty()) << "closed without saving";

    save = true;
    // Runs the command directly instead of clicking, because only the direct call hands back the
    // opener's result.
    const OpenResult r = CreateNew(w, "cmdNewProduct");
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.key, 42);
    EXPECT_EQ(refreshLog(), QStringList{"10"});

    refreshLog().clear();
    button("cmdNewCustomer")->click(); // the customers are not shown
    EXPECT_TRUE(refreshLog().isEmpty());
    // Two items and one customer: the customer editor did open, only the refresh was left out
    // because its list was not the one shown.
    EXPECT_EQ(requests.size(), 3);

    ASSERT_EQ(w.ChangeTab(6), frmMain::TabResult::Hosted);
    deletePending();
    // With the customer list on tab 6 now shown, the same kind of save does refresh, this time
    // started from the menu.
    action("mnuNewCustomer")->trigger();
    EXPECT_EQ(refreshLog(), QStringList{"6"});
}

TEST_P(CreateNewTest, AHiddenButtonsMenuItemDoesNothingAndAFailedConnectOpensNothing)
{
    installEditors();
    frmMain& w = open();
    // Leaves admin mode so that the rights set below are those of an ordinary user; TearDown
    // switches it back.
    AdminMode = false;
    UserRights rights;
    rights.userKey = 3;
    // Grants each known column except ProductNew, so a difference between the item and vendor
    // commands can come only from that one right.
    for (const QString& col : UserRightColumns())
        rights.granted.insert(col, col != "ProductNew");
    SetCurrentUserRights(rights);
    ApplyUserRights(&w);
    ASSERT_TRUE(button("cmdNewProduct")->isHidden());
    EXPECT_FALSE(action("mnuNewProduct")->isVisible());
    EXPECT_FALSE(CreateNew(w, "mnuNewProduct").saved); // the item's command, as code runs it
    EXPECT_TRUE(requests.isEmpty());
    // The vendor right is still granted, so exactly one request shows that the block above was not
    // general.
    button("cmdNewVendor")->click();
    EXPECT_EQ(requests.size(), 1);

    // A database that cannot be opened: the connect reports it and the editor stays closed.
    requests.clear();
    DbConnection.reset();
    // Names a file that was not created in the temporary folder, so the connect has to fail. The
    // old connection is dropped first, or the command could go on using it.
    DbConnectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dummyDir.filePath("missing.idb");
    TestPresenter().clear();
    CreateNew(w, "cmdNewVendor");
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_FALSE(TestPresenter().shown.isEmpty());
}

TEST_P(CreateNewTest, RowsWithoutAnOpenerStayDisabled)
{
    // Item is the only kind registered, and it is registered before open(), so its commands are
    // enabled while the others are not.
    SetOpener(OpenerKind::Item, [this](const OpenRequest& r) {
        requests << r;
        return OpenResult{};
    });
    open();
    EXPECT_TRUE(button("cmdNewProduct")->isEnabled());
    EXPECT_TRUE(action("mnuNewProduct")->isEnabled());
    EXPECT_FALSE(button("cmdnewReceive")->isEnabled());
    EXPECT_FALSE(action("mnuNewTransfer")->isEnabled());
    // Qt ignores trigger() on a disabled action, so no request may arrive.
    action("mnuNewTransfer")->trigger();
    EXPECT_TRUE(requests.isEmpty());
    button("cmdNewProduct")->click();
    EXPECT_EQ(requests.size(), 1);
}

STOCKLANE_BOTH_ENGINES(CreateNewTest);

// The whole road: "Ite&m" on the Create New panel opens the item editor over the item list,
// and the saved item shows in the list.
class CreateNewItemTest : public CreateNewTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it registers recording panes; the real list and the
        // real editor set below replace them. Both kinds are in the base class's lists, so its
        // TearDown removes them too.
        CreateNewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateCompanyDatabase(*conn);
        ASSERT_FALSE(HasFatalFailure());
        // One item to begin with, which gives the count of 1 before the new item and 2 after it.
        ASSERT_TRUE(conn->execute("insert into Product (ProductName, FullName, ProdType) values ('Bolt', 'Bolt', 2)"));
        // A stored grid layout could change which columns the list shows or where they stand.
        QFile::remove(GridIniPath());
        SetPaneFactory(PaneClass::MasterList, [](long) -> TabPane* { return new CustomerList1; });
        SetOpener(OpenerKind::Item, &OpenItemEditor);
    }
};

TEST_P(CreateNewItemTest, TheNewItemShowsInTheItemList)
{
    frmMain& w = open();
    ASSERT_EQ(w.ChangeTab(10), frmMain::TabResult::Hosted);
    deletePending();
    auto* list = dynamic_cast<CustomerList1*>(w.CurrentPane());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->DataGrid1()->rowCount(), 1);

    // Armed before the click, since the click does not return until the modal editor has closed.
    WhenModalIs<ProduDet>([](ProduDet* editor) {
        editor->findChild<QLineEdit*>("txtProductName")->insert("Nut");
        editor->cmdOK_Click();
    });
    button("cmdNewProduct")->click();
    deletePending();
    // The list is fetched again because the pane shown may be a new one after the save, and
    // deletePending would then have freed the old one.
    list = dynamic_cast<CustomerList1*>(w.CurrentPane());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->DataGrid1()->rowCount(), 2);
    // The column is found by its field name, so the check does not depend on the order of the
    // grid's columns. Only the product name was typed, and it is expected to appear as FullName.
    const int column = list->DataGrid1()->gridModel()->columnOf("FullName");
    QStringList names;
    for (int r = 0; r < list->DataGrid1()->rowCount(); ++r)
        names << list->DataGrid1()->gridModel()->index(r, column).data().toString();
    EXPECT_TRUE(names.contains("Nut")) << names.join(',').toStdString();
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

STOCKLANE_BOTH_ENGINES(CreateNewItemTest);
