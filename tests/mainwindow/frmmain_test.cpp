// The main window driven headless: placement, navigation, ChangeTab's pane hosting and
// unloading, the per-tab menus, the forwarding of menu commands to the hosted pane and the
// rights. Panes are recording panes installed for every pane class; the database is real.
#include "mainwindow/frmmain.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/filter.h"
#include "lists/ui/listgrid.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "mainwindow/panefactory.h"
#include "mainwindow/placeholderpane.h"
#include "core/ui/tabpane.h"
#include "mainwindow/tabstrip.h"

#include "core/base/apperror.h"
#include "core/appstate.h"
#include "core/data/connection.h"
#include "core/login.h"
#include "core/base/inifile.h"
#include "core/data/connectionstring.h"
#include "core/ui/applyuserrights.h"
#include "core/ui/mainwindowinterface.h"
#include "core/settings.h"
#include "core/ui/statusline.h"
#include "core/base/twips.h"
#include "support/recordedopeners.h"
#include "support/recordingpresenter.h"
#include "support/testdb.h"
#include "support/whenmodal.h"
#include "mainwindowdb.h"

#include <QImage>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the recording panes did, in order, across all panes: "load 2", "unload 2", "2 cmdNew_Click".
QStringList& paneLog()
{
    // One log serves the whole process and outlives the panes, so an unload written while a window
    // closes can still be read afterwards. SetUp empties it for the next test.
    static QStringList log;
    return log;
}
// Counts constructions, not living panes: nothing lowers it when a pane is deleted. Tests
// therefore compare it with an earlier reading or set it back to zero.
int& panesCreated()
{
    static int n = 0;
    return n;
}

// The # operator turns the procedure's name into text, so the log cannot differ from the method
// called. The override makes the build fail if TabPane has no such virtual method.
#define RECORD(proc)                                                                                   \
    void proc() override { paneLog() << QString("%1 %2").arg(tab).arg(#proc); }

// Stands in for the real lists: it is a widget the window can host and a TabPane it can command,
// and it writes down what reaches it. Values the window must set before loading are copied in
// Form_Load, so a test can tell an early assignment from a late one.
class RecordingPane : public QWidget, public TabPane {
public:
    explicit RecordingPane(long t) : tab(t)
    {
        setObjectName(QString("RecordingPane_%1").arg(t));
        ++panesCreated();
    }
    QWidget* paneWidget() override { return this; }
    // Takes a snapshot of the presets, the size and the filter flag at the moment of loading. If
    // the window assigned any of them after this call, the loaded copies would keep the old value
    // and the tests would fail.
    void Form_Load() override
    {
        paneLog() << QString("load %1").arg(tab);
        loadedRegim = regim;
        loadedCustomer = pbCustomer;
        loadedInvKey = pbInvKey;
        loadedSize = size();
        loadedFilterIni = Filter::Default().pbFilterIni;
    }
    void Form_Unload() override { paneLog() << QString("unload %1").arg(tab); }
    RECORD(cmdNew_Click)
    RECORD(cmdEdit_Click)
    RECORD(cmdDelete_Click)
    RECORD(cmdFind_Click)
    RECORD(cmdCustomerData_Click)
    RECORD(cmdPrintLabel_Click)
    RECORD(cmdBatchPrint_Click)
    RECORD(cmdPrint_Click)
    RECORD(mnuExport_Click)
    RECORD(mnuImport_Click)
    RECORD(mnuUpdateXls)
    RECORD(mnuSorting_Click)
    RECORD(mnuSaveAs_Click)
    RECORD(mnuRHeader_Click)
    RECORD(mnuComments_Click)
    RECORD(mnuRHFont_Click)
    RECORD(mnuRFfont_Click)
    RECORD(mnuCHFont_Click)
    RECORD(mnuGFont_Click)
    RECORD(mnuDFont_Click)
    RECORD(mnuTOFont_Click)
    void DataGrid1_HeadClick(int column) override
    {
        // Logs the column as well, so a sort command on tab 8 with number 2 gives "8
        // DataGrid1_HeadClick 2".
        paneLog() << QString("%1 DataGrid1_HeadClick %2").arg(tab).arg(column);
    }

    long tab;
    QString loadedRegim;
    long loadedCustomer = 0;
    long loadedInvKey = 0;
    QSize loadedSize;
    // Starts as true, the opposite of what the filter test expects, so a pane that was not loaded
    // cannot pass that test.
    bool loadedFilterIni = true;
};

// Installing and removing the factories both walk this array. A class left out would keep its
// placeholder instead of a recording pane.
const PaneClass AllPaneClasses[] = {PaneClass::MasterList, PaneClass::DocumentList, PaneClass::ReportWizard,
                                    PaneClass::Company};

void installRecordingPanes()
{
    for (PaneClass c : AllPaneClasses)
        SetPaneFactory(c, [](long tab) { return new RecordingPane(tab); });
}

// An empty function takes the factory away, after which the window hosts a PlaceholderPane for the
// class. It also keeps factories set by one test from reaching the next.
void removePaneFactories()
{
    for (PaneClass c : AllPaneClasses)
        SetPaneFactory(c, {});
}

// A null receiver means all objects. The tests run without an event loop, so until this is called
// a pane given to deleteLater is still a child of the host panel and would be counted there.
void deletePending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QString ini(const QString& key) { return ReadIniString(MainIniPath(), "InventoryMain", key, "<none>"); }

const char* const PlacementKeys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};

void clearPlacement()
{
    // The placement is kept in the user's settings, not in the main ini file, so deleting that
    // file does not reset it and it has to be cleared separately.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Stocklane", AppTitle);
    s.beginGroup("Settings");
    for (const char* k : PlacementKeys)
        s.remove(k);
}

// Joins the four stored values in the order left, top, width, height, for instance
// "2000,1500,9000,8000"; a value not stored shows as "-".
QString placement()
{
    QStringList v;
    for (const char* k : PlacementKeys)
        v << GetSetting(k, "-");
    return v.join(",");
}

// Enters all known rights as false first and then overwrites the named ones with true. An empty
// list thus gives a user for whom each right is present and refused, not one whose rights are
// missing.
UserRights userWith(std::initializer_list<const char*> granted)
{
    UserRights r;
    r.userKey = 3;
    for (const QString& col : UserRightColumns())
        r.granted.insert(col, false);
    for (const char* g : granted)
        r.granted.insert(QString::fromLatin1(g), true);
    return r;
}

// Gives each test a real company database and a main window that has not been opened yet. A test
// first sets the ini values, rights or factories it needs and then calls open(), because the load
// already reads them and hosts a pane.
class MainWindowTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it must
        // be tested here before conn is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateMinimalCompany(*conn);
        ASSERT_FALSE(HasFatalFailure());

        QFile::remove(MainIniPath());
        clearPlacement();
        // The database the window's load prepares the connection for.
        ASSERT_TRUE(dummyDir.isValid());
        const QString dummy = dummyDir.filePath("other.idb");
        QFile f(dummy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        PointMainWindowAt(*db, dummy);
        ASSERT_FALSE(HasFatalFailure());
        // These globals outlive a test. They are emptied so that the window has to make its own
        // connection and company title from the ini file.
        DbConnection.reset();
        DbConnectionString.clear();
        OurCompanyName.clear();
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        // Must come before open(), since the load hosts its first pane at once and asks the
        // factory for it.
        installRecordingPanes();
        paneLog().clear();
        panesCreated() = 0;
        TestPresenter().clear();
    }

    void TearDown() override
    {
        // The window goes first, because its pane may still use the connection while it is
        // unloaded; then the deferred deletions, then the connection. Google Test also calls
        // TearDown after a skipped SetUp, where resetting the empty pointers does no harm.
        window.reset();
        deletePending();
        DbConnection.reset();
        removePaneFactories();
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        EngineTest::TearDown();
    }

    frmMain& open()
    {
        // The assignment builds the new window before it destroys the one held. Tests that open
        // several in a row therefore call window.reset() first, so that two windows do not
        // overlap.
        window = std::make_unique<frmMain>();
        window->show();
        deletePending();
        return *window;
    }

    // The cast goes across from TabPane to the recording class. It gives null both for an empty
    // host and for a pane of another kind, such as a placeholder. The window must have been
    // opened.
    RecordingPane* hosted() const { return dynamic_cast<RecordingPane*>(window->CurrentPane()); }
    // Returns 0 when no recording pane is hosted, so a comparison with a tab number fails cleanly
    // instead of dereferencing null.
    long hostedTab() const { return hosted() ? hosted()->tab : 0; }
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    void trigger(const char* name)
    {
        QAction* a = action(name);
        // ASSERT ends this helper but not the test that called it, so the checks after a missing
        // action still run.
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        deletePending();
    }
    QColor headerColour() const { return window->Picture3()->palette().color(QPalette::Window); }
    // The panes that are children of the host panel and not deleted.
    int panesInHost() const
    {
        // RecordingPane has no meta-object of its own: findChildren alone would count every widget.
        int n = 0;
        for (QWidget* w : window->Picture2()->findChildren<QWidget*>())
            n += dynamic_cast<RecordingPane*>(w) != nullptr;
        return n;
    }

    // Declared before the window and thus destroyed after it, so the folder with the database file
    // outlasts the window.
    QTemporaryDir dummyDir;
    std::unique_ptr<frmMain> window;
};

// ---------------------------------------------------------------------------------------------
// Load, placement, close

TEST_P(MainWindowTest, FirstStartPlacesTheWindowAndHostsTheVendors)
{
    frmMain& w = open();
    EXPECT_EQ(w.geometry().topLeft(), QPoint(TwipsToPixels(1000), TwipsToPixels(1000)));
    EXPECT_EQ(w.size(), QSize(TwipsToPixels(10500), TwipsToPixels(9500)));
    EXPECT_EQ(w.PrevTabNumber, 2);
    EXPECT_EQ(hostedTab(), 2);
    // Three numberings meet here. Vendors are row 1 of the navigation list, tab 2, and side button
    // 4. The ini key Action stores the row, so "1" below means Vendors, not tab 1.
    EXPECT_EQ(w.List1(0)->currentRow(), 1);
    EXPECT_EQ(w.Label5()->text(), "Vendors");
    EXPECT_EQ(headerColour(), QColor(0, 0, 128));
    EXPECT_EQ(w.StatusBar1()->Stext(), "Main form of Inventory System");
    EXPECT_EQ(w.windowTitle(), AppTitle + ": Test Co");
    // isVisibleTo asks whether the widget would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(w.List1(0)->isVisibleTo(&w));
    EXPECT_FALSE(w.Tabbed()->isVisibleTo(&w));
    QStringList entries;
    for (int i = 0; i < w.List1(0)->count(); ++i)
        entries << QString("%1=%2").arg(w.List1(0)->item(i)->text()).arg(w.List1(0)->item(i)->data(Qt::UserRole).toInt());
    // The tab number travels in the item's user role, which is how a row leads to its tab: row 0
    // gives 10 and row 6 gives 23. The space before Items belongs to the caption.
    EXPECT_EQ(entries.join(","), " Items=10,Vendors=2,Receiving=4,Customers=6,Shipping=8,Locations=1,Transfers=23,Reports=11");
    EXPECT_EQ(ini("Action"), "1");
    EXPECT_EQ(ini("Panel"), "0");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w.OptionM(i)->isChecked(), i == 4) << "the shown list's side button is pressed";
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(MainWindowTest, SavedPlacementIsRestoredAndSavedBackUnchanged)
{
    SaveSetting("MainLeft", "2000");
    SaveSetting("MainTop", "1500");
    SaveSetting("MainWidth", "9000");
    SaveSetting("MainHeight", "8000");
    frmMain& w = open();
    EXPECT_EQ(w.geometry().topLeft(), QPoint(TwipsToPixels(2000), TwipsToPixels(1500)));
    EXPECT_EQ(w.size(), QSize(TwipsToPixels(9000), TwipsToPixels(8000)));
    w.close();
    // A twip is 1/1440 inch, so at 96 dots per inch a pixel covers 15 twips and 2000 twips is no
    // whole number of pixels. The exact 2000 can come back only if an unmoved window keeps the
    // stored value instead of converting its pixels.
    EXPECT_EQ(placement(), "2000,1500,9000,8000");
}

TEST_P(MainWindowTest, MovedWindowSavesItsNewPlacement)
{
    frmMain& w = open();
    // Top and height fall on the same pixels as the defaults 1000 and 9500, while left and width
    // change.
    w.setGeometry(TwipsToPixels(3000), TwipsToPixels(1000), TwipsToPixels(12000), TwipsToPixels(9500));
    w.close();
    // A changed value is saved after a round trip through whole pixels, so the expected number is
    // computed the same way. The unchanged top and height must come out as exactly 1000 and 9500.
    const int left = int(std::lround(PixelsToTwips(TwipsToPixels(3000))));
    const int width = int(std::lround(PixelsToTwips(TwipsToPixels(12000))));
    EXPECT_EQ(placement(), QString("%1,1000,%2,9500").arg(left).arg(width));
}

TEST_P(MainWindowTest, MinimisedCloseKeepsThePreviousPlacement)
{
    SaveSetting("MainLeft", "2000");
    SaveSetting("MainTop", "1500");
    SaveSetting("MainWidth", "9000");
    SaveSetting("MainHeight", "8000");
    frmMain& w = open();
    // Neither this move nor the minimised state may reach the settings; the four values stored
    // before must survive the close.
    w.move(0, 0);
    w.showMinimized();
    w.close();
    EXPECT_EQ(placement(), "2000,1500,9000,8000");
}

TEST_P(MainWindowTest, StoredValuesThatAreNoNumbersGiveTheDefaults)
{
    // Given placement and Action values that are not numbers or negative
    // Then the window takes the default placement and hosts the default entry (vendors).
    const struct {
        // The action is a row and the tab is what that row leads to: "0" gives Items, tab 10, and
        // "6" gives Transfers, tab 23. "abc" and "-3" fall back to row 1, Vendors, tab 2.
        const char* action;
        long tab;
    } cases[] = {{"abc", 2}, {"-3", 2}, {"0", 10}, {"6", 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        SaveSetting("MainLeft", "left");
        SaveSetting("MainWidth", "");
        WriteIniString(MainIniPath(), "InventoryMain", "Action", c.action);
        frmMain& w = open();
        EXPECT_EQ(w.geometry().x(), TwipsToPixels(1000));
        EXPECT_EQ(w.width(), TwipsToPixels(10500));
        EXPECT_EQ(hostedTab(), c.tab);
        EXPECT_TRUE(TestPresenter().shown.isEmpty());
        // Each pass needs a fresh start: the old window and its connection go, then the bad
        // placement values, so the next case is not judged by leftovers.
        window.reset();
        deletePending();
        DbConnection.reset();
        clearPlacement();
    }
}

TEST_P(MainWindowTest, RestartsLeaveTheWindowWhereTheUserPutIt)
{
    // Given a window the user moved and sized, when the program is closed and started again
    // five times, then the window comes back at the same place each time: the frame that the
    // window system adds is not counted in on one side only.
    frmMain& first = open();
    // The comparison is made in whole pixels on all four sides, so each value must survive the way
    // to twips and back without loss. Repeating it lets an error of one pixel per start add up.
    const QRect put(TwipsToPixels(2500), TwipsToPixels(1800), TwipsToPixels(9000), TwipsToPixels(7000));
    first.setGeometry(put);
    first.close();
    for (int run = 0; run < 5; ++run) {
        window.reset();
        DbConnection.reset();
        frmMain& w = open();
        EXPECT_EQ(w.geometry(), put) << "restart " << run + 1;
        w.close();
    }
}

TEST_P(MainWindowTest, APlacementOffTheScreensComesBackOnThePrimaryScreen)
{
    // Given a stored placement whose title bar lies off the screen, when the window opens, then
    // all of its title bar is on the primary screen. A window closed maximised opens maximised.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const struct {
        const char* name;
        const char* left;
        // With top 0 the client area starts at the screen's edge, which puts the title bar above
        // it. That is why the last case counts as off the screen.
        const char* top;
    } cases[] = {{"above the top", "3000", "-600"}, {"far right", "900000", "1000"},
                 {"far left and below", "-900000", "900000"}, {"title bar just above", "1000", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSetting("MainLeft", c.left);
        SaveSetting("MainTop", c.top);
        frmMain& w = open();
        const QRect g = w.geometry();
        // geometry() leaves out the window frame, so the title bar is the strip directly above it:
        // it starts title pixels higher and is title pixels high.
        EXPECT_TRUE(screen.contains(QRect(g.left(), g.top() - title, g.width(), title)))
            << g.x() << "," << g.y();
        EXPECT_EQ(g.size(), QSize(TwipsToPixels(10500), TwipsToPixels(9500)));
        window.reset();
        DbConnection.reset();
    }

    clearPlacement();
    frmMain& maximised = open();
    // Taken before maximising, as this is the rectangle that the next window must report as its
    // normal geometry.
    const QRect normal = maximised.geometry();
    maximised.showMaximized();
    QCoreApplication::processEvents();
    maximised.close();
    EXPECT_EQ(placement(), "1000,1000,10500,9500")
        << "a maximised window saves its normal placement";
    window.reset();
    DbConnection.reset();
    frmMain& again = open();
    EXPECT_TRUE(again.isMaximized()) << "and opens maximised";
    EXPECT_EQ(again.normalGeometry(), normal);
}

TEST_P(MainWindowTest, AnActionBeyondTheListIsAnErrorOfTheLoad)
{
    // Given a saved entry beyond the navigation list
    // Then the load shows one error box naming the setting, hosts no pane and saves nothing,
    // and the side buttons still work.
    for (const char* action : {"8", "99"}) {
        SCOPED_TRACE(action);
        WriteIniString(MainIniPath(), "InventoryMain", "Action", action);
        TestPresenter().clear();
        frmMain& w = open();
        ASSERT_EQ(TestPresenter().shown.size(), 1);
        const QString prompt = TestPresenter().shown[0].prompt;
        EXPECT_TRUE(prompt.contains(QString("Action=%1").arg(action))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QDir::toNativeSeparators(MainIniPath()))) << prompt.toStdString();
        EXPECT_EQ(w.CurrentPane(), nullptr);
        EXPECT_EQ(w.PrevTabNumber, 0);
        EXPECT_EQ(panesCreated(), 0);
        // The bad value stays in the ini file; the failed load must not replace it with a default.
        EXPECT_EQ(ini("Action"), action);
        w.OptionM_Click(3);
        deletePending();
        EXPECT_EQ(hostedTab(), 6);
        window.reset();
        deletePending();
        DbConnection.reset();
        panesCreated() = 0;
    }
}

TEST_P(MainWindowTest, AFailedFirstConnectionIsReportedOnce)
{
    // Given a stored entry whose list connects twice (the items) and a database file that is
    // no database, when the window loads, then the error list and "Not connect with Database"
    // come once each and the choice is not saved.
    const QString junk = dummyDir.filePath("junk.idb");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes lack the header that SQLite expects at the start of a database file, so it answers
    // with its result code 26, "file is not a database".
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    WriteIniString(MainIniPath(), "InventoryMain", "Type", "0");
    WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + junk + "'");
    WriteIniString(MainIniPath(), "InventoryMain", "Action", "0");
    open();
    const QStringList prompts = TestPresenter().prompts();
    // Two prompts in all, the error list and the notice. A second attempt to connect that reported
    // again would make it four.
    ASSERT_EQ(prompts.size(), 2) << prompts.join(" | ").toStdString();
    EXPECT_EQ(prompts[0].trimmed(), QString("26 - %1: file is not a database").arg(junk));
    EXPECT_EQ(prompts[1], "Not connect with Database");
    // Panel is still missing from the ini file, which shows that the failed load stored no choice.
    EXPECT_EQ(ini("Panel"), "<none>");
}

TEST_P(MainWindowTest, ClosingTheWindowUnloadsThePaneBeforeTheConnectionCloses)
{
    frmMain& w = open();
    paneLog().clear();
    // Records whether the connection is open at the moment of unloading, which cannot be seen
    // after the close has finished.
    struct Probe : RecordingPane {
        using RecordingPane::RecordingPane;
        void Form_Unload() override
        {
            paneLog() << QString("unload %1 connected=%2").arg(tab).arg(DbConnection && DbConnection->isOpen());
        }
    };
    // The Vendors pane already exists, so the probe is first built by the change to Customers
    // below. The log is cleared after that, leaving just the unload caused by the close.
    SetPaneFactory(PaneClass::MasterList, [](long tab) { return new Probe(tab); });
    w.OptionM_Click(3); // customers
    paneLog().clear();
    w.close();
    EXPECT_EQ(paneLog().join(";"), "unload 6 connected=1");
    EXPECT_EQ(DbConnection, nullptr);
    EXPECT_EQ(w.windowTitle(), "Inventory System");
}

// ---------------------------------------------------------------------------------------------
// Navigation and ChangeTab

TEST_P(MainWindowTest, SideButtonShowsItsTabAndLeavesTheNavigationListAlone)
{
    frmMain& w = open();
    w.OptionM(3)->click();
    deletePending();
    EXPECT_EQ(w.PrevTabNumber, 6);
    EXPECT_EQ(hostedTab(), 6);
    EXPECT_TRUE(w.OptionM(3)->isChecked());
    EXPECT_EQ(w.Label5()->text(), "Customers");
    EXPECT_EQ(headerColour(), QColor(106, 157, 136));
    // The side button changes the tab but neither the row nor the saved Action. The next start
    // would therefore open Vendors again, not Customers.
    EXPECT_EQ(w.List1(0)->currentRow(), 1);
    EXPECT_EQ(ini("Action"), "1");
    EXPECT_EQ(panesInHost(), 1);
}

// What the windows below the main window ask of it: tabs shown as their side button shows them,
// the hosted pane unloaded and forgotten so that it is built anew, entries by name.
TEST_P(MainWindowTest, TheWindowsBelowReachItThroughItsInterface)
{
    frmMain& w = open();
    // The same object seen through the interface, so the effects of each call can be checked on
    // the window itself.
    MainWindowInterface& host = w;
    EXPECT_EQ(host.PreviousTab(), 2);

    host.ShowTab(10); // the item list, which has a side button
    deletePending();
    EXPECT_EQ(hostedTab(), 10);
    EXPECT_TRUE(w.OptionM(0)->isChecked());
    EXPECT_EQ(w.Label5()->text(), "Items");
    EXPECT_EQ(headerColour(), QColor(128, 0, 0));
    host.ShowTab(12); // a tab without one, as the toolbar shows it: the header and the
    deletePending();  // buttons follow it
    EXPECT_EQ(host.PreviousTab(), 12);
    EXPECT_EQ(w.Label5()->text(), "Payment Terms");
    EXPECT_FALSE(w.OptionM(0)->isChecked());

    host.ShowTab(6);
    deletePending();
    // Tab 6 looks the same before and after, so the number of constructions is what proves that a
    // new pane was built and the old one not reused.
    const int created = panesCreated();
    host.UnloadPane();
    deletePending();
    EXPECT_EQ(paneLog().last(), "unload 6");
    EXPECT_EQ(host.PreviousTab(), 6) << "unloading leaves the tab number";
    host.SetPreviousTab(0);
    EXPECT_EQ(w.PrevTabNumber, 0);
    host.ShowTab(6);
    deletePending();
    EXPECT_EQ(panesCreated(), created + 1);
    EXPECT_EQ(hostedTab(), 6);

    EXPECT_EQ(host.Entry("mnuAccess7"), action("mnuAccess7"));
    EXPECT_EQ(host.Entry("OptionM_0"), w.OptionM(0));
    EXPECT_EQ(host.Entry("List1_0"), w.List1(0));
    EXPECT_EQ(host.Entry("no such entry"), nullptr);
    EXPECT_EQ(host.Entry(""), nullptr);

    // A navigation side: the strip drawn with it active, its list shown and the other one hidden,
    // all inside the hidden strip, so the window looks as it did.
    const QImage before = w.grab().toImage();
    // Ends with side 0, so the first list is again the one not hidden inside the strip.
    for (int side : {1, 0}) {
        host.ShowNavigationSide(side);
        EXPECT_EQ(w.Tabbed()->activeSide(), side);
        EXPECT_FALSE(w.List1(side)->isHidden());
        EXPECT_TRUE(w.List1(1 - side)->isHidden());
    }
    EXPECT_EQ(hostedTab(), 6) << "no list is clicked";
    EXPECT_EQ(w.grab().toImage(), before);
}

TEST_P(MainWindowTest, NewPaneIsLoadedBeforeTheOldOneIsUnloaded)
{
    frmMain& w = open();
    EXPECT_EQ(paneLog().join(";"), "load 2");
    w.OptionM_Click(3);
    w.OptionM_Click(0);
    deletePending();
    // At each change the new pane loads while the old one still exists, and the old one is
    // unloaded afterwards. For a moment the host has two panes; one is left once the deferred
    // deletions have run.
    EXPECT_EQ(paneLog().join(";"), "load 2;load 6;unload 2;load 10;unload 6");
    EXPECT_EQ(panesInHost(), 1);
    RecordingPane* p = hosted();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parentWidget(), w.Picture2());
    EXPECT_EQ(p->pos(), QPoint(0, 0));
    EXPECT_TRUE(p->isVisible());
}

// A new list applies its saved filter: the filter window's flag is down before it loads.
TEST_P(MainWindowTest, NewPaneRebuildsItsSavedFilter)
{
    frmMain& w = open();
    // Raised by hand so that the change of tab has something to lower. The pane keeps the flag as
    // it found it in Form_Load, so lowering it later would not pass.
    Filter::Default().pbFilterIni = true;
    w.OptionM_Click(3);
    ASSERT_NE(hosted(), nullptr);
    EXPECT_FALSE(hosted()->loadedFilterIni);
}

TEST_P(MainWindowTest, SameTabTwiceBuildsNothing)
{
    frmMain& w = open();
    const int created = panesCreated();
    // Ignored needs both the same tab number and a pane that is still hosted; other tests show
    // that the same number with no pane, or with a closed one, builds again.
    EXPECT_EQ(w.ChangeTab(2), frmMain::TabResult::Ignored);
    w.OptionM_Click(4); // vendors again, by the side button
    EXPECT_EQ(panesCreated(), created);
    EXPECT_EQ(paneLog().join(";"), "load 2");
}

TEST_P(MainWindowTest, PanesGetTheirKindPresetAndStatusText)
{
    frmMain& w = open();
    // tab, kind, pbCustomer at load, status line text
    const struct {
        long tab;
        const char* regim;
        long customer;
        const char* status;
    } cases[] = {
        {1, "Warehouse", -1, "Warehouse List"},         {2, "Vendor", -1, "Vendor List"},
        {3, "POrder", -1, "Purchase Order List"},       {4, "Receiver", -1, "Receive items list"},
        {5, "PaymentVen", -1, "Payment to Vendor List"}, {6, "Customer", -1, "Customer:Job List"},
        {7, "Order", -1, "Sales Order List"},           {8, "Invoice", 0, "Invoice List"},
        {9, "Payment", -1, "Payment List"},             {10, "Product", -1, "Item list"},
        {11, "", -1, "Report Wizard"},                  {12, "PaymentTerms", -1, "Payment Terms List"},
        {13, "Comments", -1, "Customer Message List "}, {15, "CustomerType", -1, "Customer Type List"},
        {16, "JobType", -1, "Job Type List"},           {17, "CustomerTax", -1, "Customer Tax Code List"},
        {18, "ShipVia", -1, "Ship Via List"},           {19, "PaymentMethod", -1, "Payment Method List"},
        {20, "VendorType", -1, "Vendor Type List"},     {21, "SaleReceipt", 0, "Sales Receipts List"},
        {22, "WorkOrder", 0, "Work Orders List"},       {23, "Transfer", 0, "Transfers List"},
        {24, "Adjustment", -1, "Adjustment list"},      {25, "Estimate", -1, "Estimates List"},
    };
    // The window opens on tab 2, so the table must not begin with it: ChangeTab(2) would return
    // Ignored instead of Hosted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        EXPECT_EQ(w.ChangeTab(c.tab), frmMain::TabResult::Hosted);
        deletePending();
        RecordingPane* p = hosted();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->tab, c.tab);
        EXPECT_EQ(p->loadedRegim, c.regim);
        EXPECT_EQ(p->loadedCustomer, c.customer);
        EXPECT_EQ(w.StatusBar1()->Stext(), c.status);
        // The pane already has its final size when it loads: the host's width, and its height less
        // the pixels of 30 twips. A list can thus lay itself out in Form_Load.
        EXPECT_EQ(p->loadedSize, QSize(w.Picture2()->width(), w.Picture2()->height() - TwipsToPixels(30)));
        EXPECT_EQ(panesInHost(), 1);
    }
    // The company window gets its record instead of a kind.
    EXPECT_EQ(w.ChangeTab(111), frmMain::TabResult::Hosted);
    ASSERT_NE(hosted(), nullptr);
    EXPECT_EQ(hosted()->loadedInvKey, 2);
    EXPECT_EQ(w.StatusBar1()->Stext(), "Edit information about company ");
}

TEST_P(MainWindowTest, TabsWithoutPaneLeaveTheHostEmptyWithMenusReset)
{
    frmMain& w = open();
    for (long tab : {0L, 14L, 30L, 77L}) {
        SCOPED_TRACE(tab);
        // Puts Vendors back so that each pass has a pane to unload. In the first pass it is
        // already there and nothing is built; with one unload per pass the log ends with four.
        w.OptionM_Click(4);
        w.ChangeTab(tab);
        deletePending();
        EXPECT_EQ(w.PrevTabNumber, tab);
        EXPECT_EQ(w.CurrentPane(), nullptr);
        EXPECT_EQ(panesInHost(), 0);
        EXPECT_FALSE(w.mnuInvoice()->menuAction()->isVisible());
        EXPECT_TRUE(action("mnuNewInv")->isVisible());
        EXPECT_TRUE(action("mnuPrintSetup")->isVisible());
        EXPECT_FALSE(action("mnuExport")->isVisible());
    }
    EXPECT_EQ(paneLog().filter("unload").size(), 4);
}

TEST_P(MainWindowTest, FailedConnectionThenTheSameTabAgainHostsIt)
{
    frmMain& w = open();
    // The working string is kept for the second half. Resetting DbConnection forces the next
    // change of tab to connect from DbConnectionString, which now names a file that does not
    // exist.
    const QString good = DbConnectionString;
    DbConnection.reset();
    DbConnectionString = "Provider= 'SQLite';Persist Security Info=False;Data Source= '" +
                         dummyDir.filePath("missing.idb") + "'";
    TestPresenter().clear();

    EXPECT_EQ(w.ChangeTab(6), frmMain::TabResult::NotConnected);
    deletePending();
    ASSERT_FALSE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(TestPresenter().shown.last().prompt, "Not connect with Database");
    // The tab number has moved to 6 although no pane is hosted. The second ChangeTab(6) must still
    // build one, so the number alone may not decide that there is nothing to do.
    EXPECT_EQ(w.PrevTabNumber, 6);
    EXPECT_EQ(w.CurrentPane(), nullptr);
    // The old pane is unloaded even though no new one takes its place; its menus give way to those
    // of Customers as well.
    EXPECT_EQ(paneLog().join(";"), "load 2;unload 2");
    EXPECT_TRUE(w.mnuInvoice()->menuAction()->isVisible());
    EXPECT_EQ(w.mnuInvoice()->title(), "&Customers");
    EXPECT_EQ(w.StatusBar1()->Stext(), "Main form of Inventory System");
    trigger("mnuNewInv"); // nothing is hosted: no effect

    DbConnectionString = good;
    EXPECT_EQ(w.ChangeTab(6), frmMain::TabResult::Hosted);
    EXPECT_EQ(hostedTab(), 6);
    EXPECT_EQ(paneLog().join(";"), "load 2;unload 2;load 6");
}

TEST_P(MainWindowTest, PaneThatClosedItselfIsBuiltAgainOnTheSameTab)
{
    frmMain& w = open();
    // Closing hides the widget but does not unload the pane. That happens when its successor is in
    // place, so the log shows two loads before the unload.
    hosted()->close();
    EXPECT_EQ(w.ChangeTab(2), frmMain::TabResult::Hosted);
    deletePending();
    EXPECT_EQ(paneLog().join(";"), "load 2;load 2;unload 2");
    EXPECT_EQ(panesInHost(), 1);
}

TEST_P(MainWindowTest, PaneThatFailsToBuildLeavesTheHostEmpty)
{
    frmMain& w = open();
    // The return type has to be written out, because a body that only throws would be deduced as
    // returning void.
    SetPaneFactory(PaneClass::DocumentList, [](long) -> TabPane* { throw AppError(91, "Object variable not set"); });
    TestPresenter().clear();
    EXPECT_EQ(w.ChangeTab(8), frmMain::TabResult::Failed);
    deletePending();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Object variable not set");
    // After a pane that fails to build the number goes back to 0, unlike after a failed
    // connection, where it keeps the tab asked for.
    EXPECT_EQ(w.PrevTabNumber, 0);
    EXPECT_EQ(w.CurrentPane(), nullptr);
    EXPECT_EQ(panesInHost(), 0);
    EXPECT_FALSE(w.mnuInvoice()->menuAction()->isVisible());
    EXPECT_EQ(paneLog().join(";"), "load 2;unload 2");
}

TEST_P(MainWindowTest, PlaceholderPaneNamesTheListNotBuiltYet)
{
    // Must precede open(), since the load already hosts Vendors and would otherwise build a
    // recording pane.
    removePaneFactories();
    frmMain& w = open();
    auto* p = dynamic_cast<PlaceholderPane*>(w.CurrentPane());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parentWidget(), w.Picture2());
    EXPECT_EQ(p->titleLabel()->text(), "Vendor List");
    EXPECT_EQ(p->noteLabel()->text(), "This list is not built yet.");
    // It forwards nothing and goes like any pane.
    trigger("mnuNewInv");
    w.OptionM_Click(7);
    deletePending();
    EXPECT_EQ(w.Picture2()->findChildren<PlaceholderPane*>().size(), 1);
    EXPECT_EQ(dynamic_cast<PlaceholderPane*>(w.CurrentPane())->titleLabel()->text(), "Report Wizard");
}

TEST_P(MainWindowTest, HostedPaneFollowsTheHostPanel)
{
    frmMain& w = open();
    // No tab is changed here, so the hosted pane must follow the panel through the resize alone.
    w.resize(w.width() + 120, w.height() + 80);
    RecordingPane* p = hosted();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->geometry(), QRect(0, 0, w.Picture2()->width(), w.Picture2()->height() - TwipsToPixels(30)));
}

TEST_P(MainWindowTest, MenusSelectTheirTab)
{
    frmMain& w = open();
    // An entry of the navigation list: selected, shown and remembered.
    trigger("mnuListCompany");
    EXPECT_EQ(hostedTab(), 1);
    // The command leads to row 5, Locations, whose tab is 1, so row, saved Action and tab differ
    // again.
    EXPECT_EQ(w.List1(0)->currentRow(), 5);
    EXPECT_EQ(ini("Action"), "5");
    EXPECT_EQ(w.Label5()->text(), "Locations");
    EXPECT_EQ(headerColour(), QColor(128, 0, 0));

    // The entry already selected still shows its tab after a side button chose another.
    w.OptionM_Click(3);
    // Row 5 is still current, and a QListWidget emits no row change when the same row is set
    // again. The command must therefore show the tab without waiting for that signal.
    trigger("mnuListCompany");
    EXPECT_EQ(hostedTab(), 1);

    // Entries the list does not have: their own tab, nothing remembered.
    trigger("mnuListPayVendors");
    EXPECT_EQ(hostedTab(), 5);
    trigger("mnuListJobTypes");
    EXPECT_EQ(hostedTab(), 16);
    // Payments and job types have no row in the list, so the row and the saved Action stay at 5
    // from the last entry that did.
    EXPECT_EQ(ini("Action"), "5");
    EXPECT_EQ(ini("List"), "<none>");
    EXPECT_EQ(w.List1(0)->currentRow(), 5);
    // Purchase orders have no command.
    trigger("mnuListPOrders");
    EXPECT_EQ(hostedTab(), 16);
}

// The routines no command calls: an entry by position, the six entries by tab number, and the
// sales editor's new document with pbManufacture.
TEST_P(MainWindowTest, OfferedSelectionsReachTheirTabs)
{
    frmMain& w = open();
    // The argument is a row: row 4 is Shipping, which carries tab 8, and the row is what gets
    // saved.
    w.SelectNavigationEntry(4); // "Shipping"
    EXPECT_EQ(hostedTab(), 8);
    EXPECT_EQ(ini("Action"), "4");
    w.SelectNavigationEntry(42); // beyond the list: nothing selected, the tab stays
    EXPECT_EQ(hostedTab(), 8);
    EXPECT_EQ(w.List1(0)->currentRow(), -1);

    // Pointers to the methods let one loop call them all and compare the tab and the header each
    // produces.
    const struct {
        void (frmMain::*select)();
        long tab;
        QString header;
    } cases[] = {
        {&frmMain::SelectReceiving, 4, "Receiving"},       {&frmMain::SelectVendorPayments, 5, "Payments to Vendors"},
        {&frmMain::SelectReports, 11, "Reports"},          {&frmMain::SelectShipping, 8, "Shipping"},
        {&frmMain::SelectSalesOrders, 7, "Sales Orders"}, {&frmMain::SelectCustomerPayments, 9, "Customer Payments"},
    };
    for (const auto& c : cases) {
        (w.*c.select)();
        EXPECT_EQ(hostedTab(), c.tab);
        EXPECT_EQ(w.Label5()->text(), c.header);
    }

    // Catches the requests to open an invoice, so the preset values can be read without an editor
    // on the screen.
    RecordedOpeners openers{OpenerKind::Invoice};
    w.ShowInvoiceManufacture();
    ASSERT_EQ(openers.requests.size(), 1);
    const OpenRequest& r = openers.requests[0];
    EXPECT_TRUE(r.isNew);
    EXPECT_EQ(r.key, -1);
    EXPECT_TRUE(r.preset(Preset::Manufacture).toBool());
    EXPECT_EQ(r.preset(Preset::DocumentKind).toString(), "Invoice");
}

TEST_P(MainWindowTest, ToolbarButtonsShowTheirTab)
{
    frmMain& w = open();
    auto button = [&](const char* name) { return w.findChild<QPushButton*>(name); };
    button("cmdCustomer")->click();
    EXPECT_EQ(hostedTab(), 6);
    // QAbstractButton::click also works on a hidden button, so the tab staying at 6 is a real
    // check and not a side effect of the button being hidden.
    button("cmdVendor")->click(); // hidden by design
    EXPECT_EQ(hostedTab(), 6);
    button("cmdInvoice")->click();
    EXPECT_EQ(hostedTab(), 8);
    button("cmdMainForm")->click();
    EXPECT_EQ(hostedTab(), 12);
}

// ---------------------------------------------------------------------------------------------
// Menus per tab and forwarding

// The menus of the shown tab as one line: the pane-command menu's caption ("-" hidden), its
// visible items (captions of the data and print items while the menu shows), "bar" for the csv
// separator, the highlighted toolbar button and "report" when the report menus show.
QString menuLine(frmMain& w)
{
    QStringList parts;
    const bool shown = w.mnuInvoice()->menuAction()->isVisible();
    for (MenuItem m : PaneMenuItems()) {
        // The separator is written just before Export, the first item after it in the menu, so a
        // wrong "bar" shows at its place in the line.
        if (m == MenuItem::Export && w.findChild<QAction*>("mnuBar12")->isVisible())
            parts << "bar";
        QAction* a = w.menuItem(m);
        if (!a->isVisible())
            continue;
        // Cuts off the leading "mnu", so mnuNewInv is written as NewInv.
        QString t = MenuItemName(m).mid(3);
        // Captions are added only while the menu shows and only for the two items whose text
        // depends on the tab, such as PrintInv=Label on Vendors and PrintInv=Print Orders on Sale
        // Orders.
        if (shown && (m == MenuItem::CustList || m == MenuItem::PrintInv))
            t += "=" + a->text();
        parts << t;
    }
    QString line = (shown ? w.mnuInvoice()->title() : "-") + ": " + parts.join(" ") + ";";
    for (const QString& b : ToolbarListButtons())
        if (w.findChild<QPushButton*>(b)->palette().color(QPalette::Button) == QColor(0, 255, 0))
            line += " " + b;
    if (w.findChild<QMenu*>("mnuReport")->menuAction()->isVisible() &&
        w.findChild<QMenu*>("mnuFonts")->menuAction()->isVisible())
        line += " report";
    return line;
}

TEST_P(MainWindowTest, EachTabSetsItsMenus)
{
    frmMain& w = open();
    // The default set that remains on tabs without a command menu of their own, such as 14 and
    // 111. The shorter set below belongs to the simple lookup lists.
    const QString base = "NewInv Edit Delete Find CustList PrintInv PrintList PrintSetup;";
    const QString lookup = "NewInv Edit Delete Find;";
    const QList<QPair<long, QString>> table = {
        {1, "&Warehouse: NewInv Edit Delete Find; cmdCompany"},
        {2, "&Vendors: NewInv Edit Delete Find CustList=Vendor D&ata PrintInv=Label PrintList PrintSetup bar "
            "Export Import ImportXLS; cmdVendor"},
        {3, "&Purchase Orders: NewInv Edit Delete CustList=Vendor D&ata PrintSetup; cmdOrder"},
        {4, "Re&ceivers: NewInv Edit Delete Find CustList=Vendor D&ata PrintInv=Print Receiving Lists PrintList "
            "PrintSetup; cmdReceivers"},
        {5, "Vendor Pa&yments: NewInv Edit Delete CustList=Vendor D&ata PrintSetup; cmdPaymentVen"},
        {6, "&Customers: NewInv Edit Delete Find CustList=Customer D&ata PrintInv=Label PrintList PrintSetup bar "
            "Export Import ImportXLS; cmdCustomer"},
        {7, "Sale &Orders: NewInv Edit Delete Find CustList=Customer D&ata PrintInv=Print Orders PrintSetup; "
            "cmdSaleOrder"},
        {8, "Inv&oices: NewInv Edit Delete Find CustList=Customer D&ata PrintInv=Print Invoices PrintList "
            "PrintSetup; cmdInvoice"},
        {9, "Pa&yments: NewInv Edit Delete CustList=Customer D&ata PrintInv=Print Receipts PrintSetup; cmdPayment"},
        {10, "&Products: NewInv Edit Delete Find CustList=Last Sale PrintInv=Label PrintList PrintSetup bar "
             "Export Import ImportXLS; cmdProduct"},
        {11, "-: " + base + " cmdReports report"},
        {12, "T&rms List: " + lookup},
        {13, "Co&mments: " + lookup},
        {15, "C&ustomer Type: " + lookup},
        {16, "&Job type: " + lookup},
        {17, "&Tax Code: " + lookup},
        {18, "Shipping &method: " + lookup},
        {19, "&Payment method: " + lookup},
        {20, "&Vendor Type: ;"},
        {21, "Sales Recei&pts: PrintSetup; cmdInvoice"},
        {22, "&Work Orders: PrintSetup; cmdInvoice"},
        {23, "&Transfers: NewInv Edit Delete Find PrintInv=Print Transfer PrintList PrintSetup; cmdInvoice"},
        {24, "-: PrintSetup;"},
        {25, "-: PrintSetup;"},
        {111, "-: " + base},
        {14, "-: " + base},
    };
    // One window runs through all tabs in turn, so each tab must also undo what the one before it
    // set. The report menus of tab 11, for instance, have to be gone on tab 12.
    for (const auto& [tab, expected] : table) {
        w.ChangeTab(tab);
        EXPECT_EQ(menuLine(w), expected) << "tab " << tab;
        EXPECT_FALSE(w.findChild<QMenu*>("mnuSortingN")->menuAction()->isVisible());
        EXPECT_FALSE(action("mnuViewInv")->isVisible());
        EXPECT_FALSE(action("mnuExportQB")->isVisible());
        EXPECT_FALSE(action("mnuImportQuickBooks")->isVisible());
    }
}

TEST_P(MainWindowTest, MenuItemsReachTheProcedureOfTheHostedPane)
{
    frmMain& w = open();
    // Per tab, the items that reach the pane: N New, E Edit, D Delete, F Find, C customer data,
    // L labels, B batch print, P print list, X the csv and Excel items, S sorting, R report menus.
    const QMap<QChar, QString> reach = {
        {'N', "NewInv>cmdNew_Click"},
        {'E', "Edit>cmdEdit_Click"},
        {'D', "Delete>cmdDelete_Click"},
        {'F', "Find>cmdFind_Click"},
        {'C', "CustList>cmdCustomerData_Click"},
        {'L', "PrintInv>cmdPrintLabel_Click"},
        {'B', "PrintInv>cmdBatchPrint_Click"},
        {'P', "PrintList>cmdPrint_Click"},
        {'X', "Export>mnuExport_Click Import>mnuImport_Click ImportXLS>mnuUpdateXls"},
        {'S', "Sorting>mnuSorting_Click"},
        {'R', "SaveAs>mnuSaveAs_Click RHeader>mnuRHeader_Click Comments>mnuComments_Click RHFont>mnuRHFont_Click "
              "RFfont>mnuRFfont_Click CHFont>mnuCHFont_Click GFont>mnuGFont_Click DFont>mnuDFont_Click "
              "TOFont>mnuTOFont_Click"},
    };
    const QList<QPair<long, QString>> table = {
        {1, "NEDFP"}, {2, "NEDFCLPXS"}, {3, "NEDCS"},  {4, "NEDFCBPS"}, {5, "NEDCS"},   {6, "NEDFCLPXS"},
        {7, "NEDFCBS"}, {8, "NEDFCBPS"}, {9, "NEDCBS"}, {10, "NEDFCLPXS"}, {11, "R"},   {12, "NEDF"},
        {13, "NEDF"}, {15, "NEDF"},     {16, "NEDF"},   {17, "NEDF"},     {18, "NEDF"}, {19, "NEDF"},
        {20, ""},     {21, ""},         {22, ""},       {23, "NEDFBP"},   {24, ""},     {25, ""},
        {111, ""},
    };
    // The codes in the table must follow the order of this list, because the names reached are
    // joined into one string and compared as a whole.
    QList<MenuItem> items = PaneMenuItems();
    items << MenuItem::Sorting << ReportMenuItems();
    for (const auto& [tab, codes] : table) {
        w.ChangeTab(tab);
        deletePending();
        QStringList expected;
        for (QChar c : codes)
            expected << reach.value(c);
        QStringList reached;
        for (MenuItem m : items) {
            // This item opens a modal page setup dialog instead of calling the pane, and trigger
            // would not return until someone closed it.
            if (m == MenuItem::PrintSetup)
                continue;
            paneLog().clear();
            w.menuItem(m)->trigger();
            if (!paneLog().isEmpty()) {
                // One click may call one procedure, no more. The entry "2 cmdNew_Click" is split
                // at its first space: the rest is the procedure, the front must be the tab now
                // hosted.
                EXPECT_EQ(paneLog().size(), 1);
                reached << MenuItemName(m).mid(3) + ">" + paneLog().first().section(' ', 1);
                EXPECT_EQ(paneLog().first().section(' ', 0, 0), QString::number(tab));
            }
        }
        EXPECT_EQ(reached.join(" "), expected.join(" ")) << "tab " << tab;
    }
}

TEST_P(MainWindowTest, SortingItemFlipsItsMarkAndCaption)
{
    frmMain& w = open();
    QAction* sorting = action("mnuSorting");
    // Called as a method rather than through the action, so the mark must be flipped by the
    // procedure itself and not by Qt's handling of a checkable entry.
    w.mnuSorting_Click();
    EXPECT_TRUE(sorting->isChecked());
    EXPECT_EQ(sorting->text(), "Sort Descending");
    w.mnuSorting_Click();
    EXPECT_FALSE(sorting->isChecked());
    EXPECT_EQ(sorting->text(), "Sort Ascending");
    EXPECT_EQ(paneLog().filter("mnuSorting_Click").size(), 2);
}

namespace {

// Who holds each Alt+letter: every menu of the bar (the bar grabs the letters of hidden menus
// too) and the side and Create New buttons shown, as "Alt+S OptionM_2".
QStringList altHolders(frmMain& w)
{
    QStringList out;
    auto add = [&](const QString& text, const QString& name) {
        // Turns the letter after an ampersand into its key, "&Vendors" into Alt+V. A caption
        // without one gives an empty sequence and is left out.
        const QKeySequence k = QKeySequence::mnemonic(text);
        if (!k.isEmpty())
            out << k.toString() + " " + name;
    };
    for (QAction* a : w.menuBar()->actions())
        add(a->text(), a->menu() ? a->menu()->objectName() : a->objectName());
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->isVisibleTo(&w) && (b->parentWidget()->objectName() == "Picture5" ||
                                   b->parentWidget()->objectName() == "Picture1"))
            add(b->text(), b->objectName());
    out.sort();
    return out;
}

QString holderOf(const QStringList& holders, const QString& key)
{
    // The space after the key makes the match whole. One holder returns its name; several are
    // joined with "|" and none gives an empty text, so either case fails the comparison and shows
    // why.
    const QStringList h = holders.filter(QRegularExpression("^" + QRegularExpression::escape(key) + " "));
    return h.size() == 1 ? h[0].section(' ', 1) : h.join("|");
}

} // namespace

TEST_P(MainWindowTest, EachAltKeyHasOneHolderOnEveryTab)
{
    // On every tab no two controls share an Alt+letter: a shown menu keeps its letter, then the
    // side buttons, then the Create New buttons; the hidden sorting menu holds none.
    frmMain& w = open();
    const struct {
        // Vendors is the only case here whose own menu claims Alt+V; on the others listed the side
        // button has it.
        long tab;
        const char* altV;
    } cases[] = {{2, "mnuInvoice"}, {10, "OptionM_4"}, {6, "OptionM_4"}, {8, "OptionM_4"}, {1, "OptionM_4"}, {11, "OptionM_4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        w.ChangeTab(c.tab);
        const QStringList holders = altHolders(w);
        QStringList keys;
        for (const QString& h : holders)
            keys << h.section(' ', 0, 0);
        // A set drops repeated keys, so a letter held twice makes the set smaller than the list.
        // The failure text names all holders.
        EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size()) << holders.join(", ").toStdString();
        EXPECT_EQ(holderOf(holders, "Alt+S"), "OptionM_2");
        EXPECT_EQ(holderOf(holders, "Alt+L"), "mnuLists");
        EXPECT_EQ(holderOf(holders, "Alt+V"), c.altV);
        EXPECT_EQ(holderOf(holders, "Alt+R"), "OptionM_1");
        EXPECT_EQ(holderOf(holders, "Alt+M"), "cmdNewProduct");
    }
    // A control that gave its letter away shows its caption without it, and gets it back.
    w.ChangeTab(2);
    // While tab 2 shows its menu, the side button and the Create New button both give up V; on tab
    // 10 the side button has it back.
    EXPECT_EQ(w.OptionM(4)->text(), "Vendors");
    EXPECT_EQ(w.findChild<QPushButton*>("cmdNewVendor")->text(), "Vendor");
    w.ChangeTab(10);
    EXPECT_EQ(w.OptionM(4)->text(), "&Vendors");
    EXPECT_EQ(w.findChild<QMenu*>("mnuSortingN")->title(), "Sorting");
}

TEST_P(MainWindowTest, AltKeysActOnTheFirstPress)
{
    frmMain& w = open();
    w.activateWindow();
    // Alt shortcuts are delivered to the active window, so the key presses would have no effect
    // before it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    // Waits while events are processed, since the shortcut need not have acted when keyClick
    // returns. The L suffix matches the type of PrevTabNumber, as the macro compares values of one
    // type.
    QTRY_COMPARE(w.PrevTabNumber, 8L);
    EXPECT_EQ(w.Label5()->text(), "Shipping");

    QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(w.findChild<QMenu*>("mnuLists")));
    // An open popup takes the keyboard, so it must close before the next Alt key can reach the
    // window.
    QApplication::activePopupWidget()->close();

    QTest::keyClick(&w, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(w.PrevTabNumber, 2L);
}

TEST_P(MainWindowTest, SortEntriesAreHiddenAndSortTheListPanesByTheirNumber)
{
    frmMain& w = open();
    const char* const entries[] = {"mnuByNumber", "mnuByDate",      "mnuByCustomer", "mnuByBalance",
                                   "mnuByTotal",  "mnuByPaid",      "mnuByGroup",    "mnuBySaleOrder",
                                   "mnuBySold",   "mnuBySumBuying", "mnuBySumSale",  "mnuByGroup2"};
    for (const char* name : entries) {
        ASSERT_NE(action(name), nullptr) << name;
        EXPECT_FALSE(action(name)->isVisible()) << name;
        EXPECT_TRUE(action(name)->isCheckable()) << name;
    }
    // They reach the pane where the direction item does, with their number.
    const QList<QPair<long, QString>> table = {{8, "8 DataGrid1_HeadClick 2"}, {2, "2 DataGrid1_HeadClick 2"},
                                               {1, ""}, {21, ""}};
    for (const auto& [tab, expected] : table) {
        w.ChangeTab(tab);
        paneLog().clear();
        action("mnuByDate")->trigger();
        EXPECT_EQ(paneLog().join(""), expected) << "tab " << tab;
    }
}

TEST(MainWindowMenus, FileMenuHoldsTheDatabaseEntriesAsDesigned)
{
    // The window is built but not shown and no database is prepared, so this checks the menus as
    // construction leaves them. That is why it needs neither the fixture nor an engine.
    frmMain w;
    struct Entry {
        const char* name;
        const char* caption;
        bool visible;
    };
    const Entry entries[] = {
        {"mnuAccess7", "&Open Database", true},     {"mnuFileOpen", "&Open Database", false},
        {"mnuSQL7", "Open SQL", false},             {"mnuUpgrade", "Update old Database ", false},
        {"mnuFilePageSetup", "Page Set&up...", false}, {"mnuExit", "E&xit", true},
        {"mnuLoadMDB", "Load from &Database file", true}, {"mnuLoadSQLdata", "Load from MS S&QL database", true},
    };
    for (const Entry& e : entries) {
        const QAction* a = w.findChild<QAction*>(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text(), e.caption) << e.name;
        EXPECT_EQ(a->isVisible(), e.visible) << e.name;
    }
    // The old-database import: hidden until its commands offer it to the administrator.
    const QMenu* loadOld = w.findChild<QMenu*>("mnuLoadOld");
    ASSERT_NE(loadOld, nullptr);
    EXPECT_EQ(loadOld->title(), "&Import from previous database  ");
    EXPECT_FALSE(loadOld->menuAction()->isVisible());
}

TEST_P(MainWindowTest, PageSetupOpensOnTheApplicationPrinter)
{
    open();
    QString title;
    // Arranged before the trigger, because the dialog blocks inside it. The handler notes the
    // title and rejects the dialog, which lets trigger return.
    WhenModalIs<QPageSetupDialog>([&](QPageSetupDialog* d) {
        title = d->windowTitle();
        d->reject();
    });
    trigger("mnuPrintSetup");
    EXPECT_EQ(title, "Page Setup");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << "Cancel ends the command quietly";
}

// ---------------------------------------------------------------------------------------------
// Rights

TEST_P(MainWindowTest, UserWhoMayNotSeeTheSavedEntryGetsTheFirstAllowedOne)
{
    // The rights must be in place before open(), as the load uses them to choose its entry.
    AdminMode = false;
    SetCurrentUserRights(userWith({"ReceiveList", "ProductList"}));
    frmMain& w = open();
    // The saved or default row 1, Vendors, is not allowed. Of the two lists granted, Items stands
    // at row 0 and Receiving at row 2, so Items is taken although it was named second.
    EXPECT_EQ(hostedTab(), 10);
    EXPECT_EQ(w.List1(0)->currentRow(), 0);
    // With the leading space, since this caption comes from the list's row; the side button for
    // the same tab shows "Items" without it.
    EXPECT_EQ(w.Label5()->text(), " Items");
    EXPECT_EQ(ini("Action"), "<none>") << "the substitute is not remembered";
    EXPECT_EQ(paneLog().join(";"), "load 10");
}

TEST_P(MainWindowTest, UserWithoutAnyListRightGetsAnEmptyHost)
{
    AdminMode = false;
    SetCurrentUserRights(userWith({}));
    frmMain& w = open();
    EXPECT_EQ(w.CurrentPane(), nullptr);
    EXPECT_EQ(w.PrevTabNumber, 0);
    EXPECT_TRUE(paneLog().isEmpty());
}

TEST_P(MainWindowTest, RefusedTabChangesNothing)
{
    AdminMode = false;
    SetCurrentUserRights(userWith({"CustomerList", "VendorList"}));
    frmMain& w = open();
    ASSERT_EQ(hostedTab(), 2);
    // The label and colour are kept so that each refused way in can be shown to leave the header
    // untouched, not just the pane.
    const QString label = w.Label5()->text();
    const QColor colour = headerColour();
    // Side button, navigation menu, hidden menu item and toolbar of areas the user may not see.
    w.OptionM_Click(0);
    trigger("mnuListReceiving");
    trigger("mnuListEstimates");
    trigger("mnuListCompany");
    w.findChild<QPushButton*>("cmdInvoice")->click();
    EXPECT_EQ(w.ChangeTab(111), frmMain::TabResult::Refused);
    EXPECT_EQ(hostedTab(), 2);
    EXPECT_EQ(w.PrevTabNumber, 2);
    EXPECT_EQ(w.Label5()->text(), label);
    EXPECT_EQ(headerColour(), colour);
    EXPECT_EQ(w.List1(0)->currentRow(), 1);
    EXPECT_EQ(ini("Action"), "1");
    // A refused side button must not stay pressed, or it would claim a tab that is not shown.
    EXPECT_FALSE(w.OptionM(0)->isChecked());
    EXPECT_EQ(paneLog().join(";"), "load 2");
    // The lookup lists need no right.
    trigger("mnuListShipVia");
    EXPECT_EQ(hostedTab(), 18);
}

TEST_P(MainWindowTest, AdministratorPassesEveryTab)
{
    AdminMode = true;
    // All rights are refused on purpose, so the tabs open through AdminMode alone.
    SetCurrentUserRights(userWith({}));
    frmMain& w = open();
    EXPECT_EQ(hostedTab(), 2);
    for (long tab : {1L, 3L, 5L, 11L, 25L, 111L}) {
        EXPECT_EQ(w.ChangeTab(tab), frmMain::TabResult::Hosted) << tab;
        EXPECT_EQ(hostedTab(), tab);
    }
}

TEST_P(MainWindowTest, UserRightsHideTheEntriesOfTheirArea)
{
    frmMain& w = open();
    // Here the rights change after the window has loaded as administrator, so the entries have to
    // be hidden on a living window by ApplyUserRights.
    AdminMode = false;
    SetCurrentUserRights(userWith({"ProductList", "CustomerList", "EstimateList", "Report"}));
    ApplyUserRights(&w);
    EXPECT_TRUE(w.OptionM(4)->isHidden());
    EXPECT_FALSE(action("mnuListVendor")->isVisible());
    EXPECT_FALSE(w.OptionM(0)->isHidden());
    EXPECT_TRUE(action("mnuListEstimates")->isVisible());
    EXPECT_TRUE(w.findChild<QPushButton*>("cmdNewVendor")->isHidden());
    QStringList entries;
    for (int i = 0; i < w.List1(0)->count(); ++i)
        entries << w.List1(0)->item(i)->text();
    // The list is filled anew rather than thinned out: the order differs from the one at start and
    // Items has lost its leading space. The estimates right adds no row here and shows through the
    // menu entry alone.
    EXPECT_EQ(entries.join(","), "Reports,Items,Customers");
    // The estimates entry now reaches its tab.
    trigger("mnuListEstimates");
    EXPECT_EQ(hostedTab(), 25);
}

// A TEST_P body runs only through an instantiation; this one supplies the engines as parameters.
// It comes after the tests of the suite.
STOCKLANE_BOTH_ENGINES(MainWindowTest);

} // namespace

// ---------------------------------------------------------------------------------------------
// The master list pane hosted for its tabs, on a company database with its views.

class HostedMasterListTest : public MainWindowTest {
protected:
    // Runs the whole set-up of the main window tests first, then replaces the recording pane for
    // the master lists alone. The base TearDown removes this factory too.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Repeated here because the return inside the base SetUp does not end this one.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateCompanyDatabase(*conn);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(conn->execute("insert into Vendor (FullName, CompanyName) values ('Northwind', 'Northwind Traders')"));
        // Stored column widths from an earlier run would otherwise decide what the list shows at
        // its first load.
        QFile::remove(GridIniPath());
        SetPaneFactory(PaneClass::MasterList, [](long) -> TabPane* { return new CustomerList1; });
    }
    // Used in place of hosted(), which gives null here because the hosted pane is no
    // RecordingPane.
    CustomerList1* list() const { return dynamic_cast<CustomerList1*>(window->CurrentPane()); }
};

TEST_P(HostedMasterListTest, ListsShowTheirRowsAndKeepTheirWidthsAcrossTabs)
{
    frmMain& w = open(); // the vendors by default
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(list()->ListLoaded());
    // Exactly the one vendor inserted in SetUp.
    EXPECT_EQ(list()->DataGrid1()->rowCount(), 1);
    EXPECT_EQ(list()->DataGrid1()->columnCaption(1), "Vendor");
    EXPECT_EQ(list()->parentWidget(), w.Picture2());
    list()->DataGrid1()->setColumnWidth(1, 171);

    w.OptionM_Click(5); // locations: a new database's own location appears
    deletePending();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->regim, "Warehouse");
    EXPECT_EQ(list()->DataGrid1()->gridModel()->index(0, 1).data().toString(), "_Wrenfold");

    w.OptionM_Click(4); // back to the vendors: the width was saved when the tab was left
    deletePending();
    ASSERT_NE(list(), nullptr);
    // The pane that was given this width no longer exists, so the 171 must have been stored when
    // the tab was left and read back by the new one.
    EXPECT_EQ(list()->DataGrid1()->columnWidth(1), 171);
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

// The derived suite needs its own instantiation; the one for the base class does not cover it.
STOCKLANE_BOTH_ENGINES(HostedMasterListTest);
