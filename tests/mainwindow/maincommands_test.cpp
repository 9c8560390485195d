// The main window's own commands on a company database with its views, on both engines: the
// dashboard of tab 30, the font command, the mail, web and help links, the about box, the
// company window and the Security entry. Editors are recording openers.
#include "mainwindow/dashboardpanel.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/panefactory.h"

#include "lists/dashboardfixture.h"
#include "mainwindowdb.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/base/version.h"
#include "core/connecthooks.h"
#include "core/data/recordsetmodel.h"
#include "core/login.h"
#include "core/ui/applyuserrights.h"
#include "core/ui/commondlg.h"
#include "core/ui/frmabout.h"
#include "core/ui/logindialogs.h"
#include "core/ui/openers.h"
#include "core/ui/security.h"
#include "core/ui/tabpane.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"
#include "support/whenmodal.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QStyledItemDelegate>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

// Catches the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in the order of arrival, so a test can match each address to the trigger that caused
    // it.
    QStringList urls;
public slots:
    // QDesktopServices finds this slot by its name through the meta-object, which is why the class
    // needs Q_OBJECT and the moc include at the end.
    void open(const QUrl& url) { urls << url.toString(); }
};

namespace {

// deleteLater() takes effect only when an event loop gets control, and a test body runs none of
// its own. Sending the DeferredDelete events by hand destroys replaced widgets at once, so later
// checks see the final set of children.
void deletePending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// RecordingEditors installs on these kinds and TearDown clears the same ones. A kind used by a
// test but left out here would keep its opener after the test.
const OpenerKind EditorKinds[] = {OpenerKind::Item, OpenerKind::Receiver, OpenerKind::SalesOrder,
                                  OpenerKind::Invoice, OpenerKind::Company};

// Rows are seeded before a window exists, so a test can still change or drop data and then call
// open() to see how the load and the dashboard cope.
class MainCommands : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be looked at before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The empty AdminPwd is the starting point of the last test, which then sets a password
        // through the Security dialog.
        exec("insert into Company (CompanyKey, CompanyName, AdminName, AdminPwd) values (1, 'Test Co', 'Admin', '')");
        SeedDashboardRows([this](const QString& sql) { exec(sql); });

        // The main window's load connects to this database.
        QFile::remove(MainIniPath());
        ASSERT_TRUE(dummyDir.isValid());
        PointMainWindowAt(*db, dummyDir.filePath("other.idb"));
        // A fatal failure in a called helper does not end its caller, hence the explicit check.
        ASSERT_FALSE(HasFatalFailure());
        // These globals outlive a test. Clearing them makes the window's load open its own
        // connection and start as administrator, whatever ran before.
        DbConnection.reset();
        DbConnectionString.clear();
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        TestPresenter().clear();
    }

    void TearDown() override
    {
        // The window and its pending deletions go before the connection and the base TearDown, so
        // no widget or model outlives the database it reads. GoogleTest also comes here after a
        // skipped SetUp, when window is still null, which reset() accepts.
        window.reset();
        deletePending();
        DbConnection.reset();
        // An opener set by RecordingEditors points to a local object of the test body, which is
        // already destroyed here, so it must not stay registered.
        for (OpenerKind k : EditorKinds)
            SetOpener(k, {});
        SetAdminLogin({});
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        QFile::remove(MainIniPath());
        SchemaTest::TearDown();
    }

    // The reference is good until window is reset or open() is called again. A second call builds
    // the new window before the old one is destroyed, so a test that reopens resets window first.
    frmMain& open()
    {
        window = std::make_unique<frmMain>();
        window->show();
        deletePending();
        return *window;
    }
    // Looks the action up by object name and gives null for an unknown one. Like dashboard(), it
    // needs open() first.
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    DashboardPanel& dashboard() const { return *window->Picture4(); }
    // The shown cells of a grid's rows: "a|b;c|d" (hidden columns left out).
    QString gridRows(int grid) const
    {
        // Reads the model's display text, not what the delegate paints, so dates may carry a time
        // here. shownText() covers the painted form.
        QTableView* view = dashboard().DataGrid(grid);
        QStringList rows;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                if (!view->isColumnHidden(c))
                    cells << view->model()->index(r, c).data().toString();
            rows << cells.join('|');
        }
        return rows.join(';');
    }
    // The text a grid's cell is drawn with (the date columns show the short date).
    QString shownText(int grid, int row, int column) const
    {
        QTableView* view = dashboard().DataGrid(grid);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegate());
        // A marker instead of an empty string makes a wrong delegate type visible in the failed
        // comparison.
        if (!delegate)
            return "<no delegate>";
        // initStyleOption is protected. Named through a derived struct it is accessible, yet the
        // member pointer has the base class type, so it can be called on any QStyledItemDelegate.
        // The call stays virtual and reaches the grid's own override.
        struct Open : QStyledItemDelegate {
            static void init(QStyledItemDelegate* d, QStyleOptionViewItem* o, const QModelIndex& i)
            {
                (d->*(&Open::initStyleOption))(o, i);
            }
        };
        QStyleOptionViewItem option;
        option.initFrom(view);
        Open::init(delegate, &option, view->model()->index(row, column));
        return option.text;
    }

    QTemporaryDir dummyDir;
    std::unique_ptr<frmMain> window;
    // Pins the texts the tests compare, such as 1/31/2026 and 12.50, whatever the machine's locale
    // is.
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// A recording editor: the requests it got, answering saved when told.
struct RecordingEditors {
    QList<OpenRequest> requests;
    bool save = false;
    // Runs while the editor counts as open, after the request is recorded and before the result
    // goes back. A test changes the database here as an editor would.
    std::function<void()> whileOpen;
    void install()
    {
        // The opener captures this, so the object must stay in place for as long as the window can
        // call it.
        for (OpenerKind k : EditorKinds)
            SetOpener(k, [this](const OpenRequest& r) {
                requests << r;
                // Calling an empty std::function throws, so the hook is optional only through this
                // check.
                if (whileOpen)
                    whileOpen();
                OpenResult res;
                res.saved = save;
                return res;
            });
    }
};

// ---------------------------------------------------------------------------------------------
// Dashboard

TEST_P(MainCommands, TabThirtyFillsTheDashboardOverTheHostPanel)
{
    frmMain& w = open();
    EXPECT_EQ(w.ChangeTab(30), frmMain::TabResult::Hosted);
    deletePending();
    DashboardPanel& d = dashboard();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.geometry(), w.Picture2()->geometry());
    EXPECT_EQ(w.CurrentPane(), nullptr) << "no pane: the previous one is unloaded";
    // Only shown columns are joined, so an item without a vendor ends in a bare "|", as in the
    // first row.
    EXPECT_EQ(gridRows(1).toStdString(), "O'Hara ñut 50%|3|4|;Nut|0.1|8|Fabrikam;Bolt|0.8|15|Northwind");
    EXPECT_EQ(gridRows(2).toStdString(), "R1|1/10/2026|Northwind|60;R4|1/20/2026|Fabrikam|10");
    EXPECT_EQ(gridRows(4).toStdString(), "1004|1/31/2026 15:30:00|Ólafur|12.50;1001|2/2/2026|Zeller|20.00")
        << "the model's own text; the grid draws dates without the time";
    // Columns count in the model, hidden ones included: in grid 4 column 0 is hidden, 1 is the
    // number and 2 the date, though the date is the second text in gridRows().
    EXPECT_EQ(shownText(4, 0, 2).toStdString(), "1/31/2026");
    EXPECT_EQ(shownText(3, 1, 2).toStdString(), "2/1/2026");
    EXPECT_EQ(d.DataGrid(3)->model()->headerData(4, Qt::Horizontal).toString(), "Allocated");
    EXPECT_TRUE(d.DataGrid(2)->isColumnHidden(0));
    EXPECT_TRUE(d.DataGrid(1)->isColumnHidden(4));
    EXPECT_EQ(d.Caption(3)->text(), "Unclosed Sales Orders");
    EXPECT_FALSE(d.cmdCreatePO()->isEnabled());
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();

    // Asking for the tab that is already up does nothing. Another side button then hides the
    // panel, but does not destroy it.
    EXPECT_EQ(w.ChangeTab(30), frmMain::TabResult::Ignored);
    w.OptionM_Click(4);
    deletePending();
    EXPECT_FALSE(d.isVisible());
    w.close();
    EXPECT_EQ(d.GridModel(1)->rowCount(), 0) << "released at the unload";
}

TEST_P(MainCommands, ADatabaseWithoutAViewShowsTheErrorAndKeepsTheEarlierGrids)
{
    exec("drop view SOrderReport");
    frmMain& w = open();
    // Clears what the load may have shown, so that the count below belongs to the tab change
    // alone.
    TestPresenter().clear();
    w.ChangeTab(30);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_FALSE(TestPresenter().shown[0].prompt.isEmpty());
    // The grids fill in order and the first error ends the filling: 1 and 2 keep their 3 and 2
    // rows, the third fails, and the fourth stays empty although its own data is there. That also
    // explains the single box.
    EXPECT_EQ(dashboard().GridModel(1)->rowCount(), 3);
    EXPECT_EQ(dashboard().GridModel(2)->rowCount(), 2);
    EXPECT_EQ(dashboard().GridModel(3)->rowCount(), 0);
    EXPECT_EQ(dashboard().GridModel(4)->rowCount(), 0);
}

TEST_P(MainCommands, DoubleClickOpensTheRowsEditor)
{
    RecordingEditors editors;
    editors.install();
    frmMain& w = open();
    w.ChangeTab(30);
    // The row is the position in the sorted grid and the key is what the editor must receive. For
    // example {1, 2} is the third item row, Bolt, with key 1, and {2, 1} is R4 with key 5. Only
    // the receiver also gets its number.
    const struct {
        int grid, row;
        OpenerKind kind;
        long key;
        const char* regim;
        const char* number;
    } cases[] = {
        {1, 2, OpenerKind::Item, 1, "Product", ""},
        {1, 0, OpenerKind::Item, 5, "Product", ""}, // an apostrophe, "%" and a non-ASCII letter
        {2, 1, OpenerKind::Receiver, 5, "Receiver", "R4"},
        {3, 0, OpenerKind::SalesOrder, 4, "Order", ""},
        {4, 1, OpenerKind::Invoice, 1, "Invoice", ""},
    };
    for (const auto& c : cases) {
        // Names the failing case as grid and row in one figure: grid 2, row 1 is traced as 21.
        SCOPED_TRACE(c.grid * 10 + c.row);
        editors.requests.clear();
        dashboard().DataGrid_DblClick(c.grid, c.row);
        ASSERT_EQ(editors.requests.size(), 1);
        const OpenRequest& r = editors.requests[0];
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.key, c.key);
        EXPECT_FALSE(r.isNew);
        EXPECT_EQ(r.preset(Preset::DocumentKind).toString(), c.regim);
        EXPECT_EQ(r.preset(Preset::Party).toInt(), -1);
        EXPECT_EQ(r.preset(Preset::Number).toString(), c.number);
        // A widget has focus only in an active window, which some test platforms never grant, so
        // an inactive window passes too.
        EXPECT_TRUE(dashboard().DataGrid(c.grid)->hasFocus() || !w.isActiveWindow());
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    // An item renamed since the fill: nothing opens.
    exec("update Product set FullName = 'Bolt 2' where ProductKey = 1");
    // The grid was not refilled, so row 2 still says Bolt. The editor's key is looked up by that
    // name at the double click, and the lookup now finds nothing.
    editors.requests.clear();
    dashboard().DataGrid_DblClick(1, 2);
    EXPECT_TRUE(editors.requests.isEmpty());
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Item not found: Bolt");

    // Without an editor the kind says so.
    SetOpener(OpenerKind::Invoice, {});
    TestPresenter().clear();
    dashboard().DataGrid_DblClick(4, 0);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "The invoice window is not available yet.");
}

TEST_P(MainCommands, ASaveRequeriesTheGridKeepingTheRowAndAPlainCloseRequeriesNothing)
{
    RecordingEditors editors;
    editors.install();
    frmMain& w = open();
    w.ChangeTab(30);
    QTableView* grid = dashboard().DataGrid(4);
    // Column 1, because column 0 is hidden. The current row is set by hand so that its survival of
    // the requery can be checked.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    editors.whileOpen = [this] { exec("update Invoice set Total = 50 where InvKey = 1"); };

    dashboard().DataGrid_DblClick(4, 1); // closed without a save
    // The second row is cut out first, then its fourth text: "1001|2/2/2026|Zeller|20.00" gives
    // 20.00. The database already holds the new total at this point, so the old figure proves that
    // nothing was read again.
    EXPECT_EQ(gridRows(4).section(';', 1).section('|', 3).toStdString(), "20.00");

    editors.save = true;
    dashboard().DataGrid_DblClick(4, 1);
    // The column is a derived figure, not the total itself: with Total at 50 it reads 40.00.
    EXPECT_EQ(gridRows(4).section(';', 1).section('|', 3).toStdString(), "40.00");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(grid->isColumnHidden(0)) << "the columns are set again";
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Invoice #");
}

TEST_P(MainCommands, AnEmptyGridOpensNothing)
{
    exec("delete from PaymentDetail");
    exec("delete from Invoice");
    RecordingEditors editors;
    editors.install();
    frmMain& w = open();
    w.ChangeTab(30);
    EXPECT_EQ(dashboard().GridModel(4)->rowCount(), 0);
    // Row 0 does not exist here, so the handler has to cope with a row beyond the end, without a
    // request and without a box.
    dashboard().DataGrid_DblClick(4, 0);
    EXPECT_TRUE(editors.requests.isEmpty());
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(MainCommands, DashboardLayout)
{
    open();
    DashboardPanel& d = dashboard();
    auto px = [](double twips) { return TwipsToPixels(twips); };
    d.resize(px(9000), px(6000));
    // Qt holds back the resize event of a widget that is not visible, and the tab was not opened
    // here, so the layout is run directly.
    d.Picture4_Resize();
    // Worked in twips: three margins of 50 leave 9000 - 150 = 8850, or 4425 for each grid. Each
    // half is 3000 high and gives 400 to its caption strip, so the upper grids get 2600. The lower
    // ones also leave 50 at the bottom and get 2550.
    EXPECT_EQ(d.DataGrid(1)->geometry(), QRect(px(50), px(400), px(4425), px(2600)));
    EXPECT_EQ(d.DataGrid(2)->geometry(), QRect(px(4525), px(400), px(4425), px(2600)));
    EXPECT_EQ(d.DataGrid(3)->geometry(), QRect(px(50), px(3400), px(4425), px(2550)));
    EXPECT_EQ(d.DataGrid(4)->geometry(), QRect(px(4525), px(3400), px(4425), px(2550)));
    EXPECT_EQ(d.cmdCreatePO()->geometry().right(), d.DataGrid(1)->geometry().right());
    EXPECT_EQ(d.cmdCreatePO()->y(), px(48));
    const int centre2 = d.DataGrid(2)->x() + d.DataGrid(2)->width() / 2;
    // One pixel of tolerance covers the halves lost in integer division.
    EXPECT_NEAR(d.Caption(2)->x() + d.Caption(2)->width() / 2, centre2, 1);
    // The button shares the strip above grid 1, so that caption is centred in what is left of it,
    // half a button width left of the grid's centre.
    const int centre1 = d.DataGrid(1)->x() + d.DataGrid(1)->width() / 2 - d.cmdCreatePO()->width() / 2;
    EXPECT_NEAR(d.Caption(1)->x() + d.Caption(1)->width() / 2, centre1, 1);
    EXPECT_EQ(d.Caption(4)->y(), px(3060));

    const QRect before = d.DataGrid(4)->geometry();
    // Both sizes leave a grid no room: (150 - 150) / 2 = 0 wide, or 800 / 2 - 400 = 0 high. The
    // layout then keeps the earlier geometry instead of setting an empty one.
    for (QSize small : {QSize(px(150), px(6000)), QSize(px(9000), px(800))}) {
        d.resize(small);
        d.Picture4_Resize();
        EXPECT_EQ(d.DataGrid(4)->geometry(), before);
    }
}

// ---------------------------------------------------------------------------------------------
// Font

TEST_P(MainCommands, FontCommand)
{
    WriteIniString(MainIniPath(), "Main_Font", "FontSize", "7.8");
    MainFontName = "";
    MainFontSize = 7.8f;
    // The charset and the colour are not edited in this test's dialog, so they must come out of
    // the OK below as they went in.
    MainCharset = 204;
    MainForeColor = 255;
    MainFontBold = true;
    frmMain& w = open();
    w.OptionM_Click(3); // customers by side button; the navigation list keeps the vendors
    deletePending();
    TabPane* shown = w.CurrentPane();
    // Taken after the load, so that anything the load itself writes does not count as a change
    // made by Cancel.
    const QString settings = IniFile::load(MainIniPath()).text();

    // Cancel changes neither the settings nor the pane.
    int offered = 0;
    // The reaction is registered before the command, because the command returns only once its
    // modal dialog is closed.
    WhenModalIs<QFontDialog>([&](QFontDialog* d) {
        offered = d->currentFont().pointSize();
        d->reject();
    });
    w.mnuFormFont_Click();
    deletePending();
    EXPECT_EQ(offered, 8) << "7.8 offered as a whole number";
    EXPECT_EQ(IniFile::load(MainIniPath()).text(), settings);
    // The same pointer after the deferred deletions means the pane was not rebuilt.
    EXPECT_EQ(w.CurrentPane(), shown);
    EXPECT_FLOAT_EQ(MainFontSize, 7.8f);

    // OK stores the font and rebuilds the pane of the navigation list's entry.
    WhenModalIs<QFontDialog>([](QFontDialog* d) {
        QFont f = d->currentFont();
        f.setPointSize(11);
        f.setBold(false);
        f.setItalic(true);
        d->setCurrentFont(f);
        d->accept();
    });
    w.mnuFormFont_Click();
    deletePending();
    // The default "-" tells a missing key from one stored empty.
    auto font = [](const char* key) { return ReadIniString(MainIniPath(), "Main_Font", key, "-"); };
    EXPECT_EQ(font("FontSize"), "11");
    EXPECT_EQ(font("FontBold"), "False");
    EXPECT_EQ(font("FontItalic"), "True");
    EXPECT_EQ(font("FontCharset"), "204") << "passes through";
    EXPECT_EQ(font("ForeColor"), "255");
    EXPECT_FLOAT_EQ(MainFontSize, 11);
    EXPECT_TRUE(MainFontItalic);
    // The side button had customers on screen, but the rebuild follows the navigation list, which
    // still stands on the vendors.
    EXPECT_EQ(w.PrevTabNumber, 2);
    ASSERT_NE(w.CurrentPane(), nullptr);
    EXPECT_EQ(w.CurrentPane()->regim, "Vendor");
    // A count of one shows that the old pane is really gone and not merely covered by the new one.
    int panes = 0; // the host panel's children but its contact labels
    for (QWidget* child : w.Picture2()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        panes += qobject_cast<QLabel*>(child) == nullptr;
    EXPECT_EQ(panes, 1);

    // A settings file that cannot be written: the box, and nothing taken.
    QFile::remove(MainIniPath());
    // A directory in the file's place makes the write fail without relying on file permissions.
    ASSERT_TRUE(QDir().mkdir(MainIniPath()));
    TestPresenter().clear();
    WhenModalIs<QFontDialog>([](QFontDialog* d) { d->accept(); });
    w.mnuFormFont_Click();
    // Removed before the first assertion, since a failed ASSERT leaves the test and QFile::remove
    // in TearDown could not delete a directory.
    QDir().rmdir(MainIniPath());
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].title, "Error Message");
    EXPECT_FLOAT_EQ(MainFontSize, 11);
    EXPECT_TRUE(MainFontItalic);
}

// ---------------------------------------------------------------------------------------------
// Mail, web, help, about, company

TEST_P(MainCommands, MailAndWebLinksOpenTheDesktopsPrograms)
{
    UrlCatcher catcher;
    // Both web schemes are caught, so the test does not depend on which one the program's address
    // uses.
    for (const char* scheme : {"mailto", "https", "http"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    frmMain& w = open();
    EXPECT_EQ(w.Label2()->text(), ProgramSupportAddress());
    EXPECT_EQ(w.Label3()->text(), ProgramWebAddress());
    EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "E-mail:");

    action("mnuFileSend")->trigger();
    // The labels act on the release alone, so no press is sent. sendEvent delivers at once, and
    // the address is caught before it returns.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w.Label2(), &release);
    QMouseEvent release3(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QCoreApplication::sendEvent(w.Label3(), &release3);
    // Unregistered before the assertions: a failed one would leave the test with the schemes still
    // tied to a destroyed catcher.
    for (const char* scheme : {"mailto", "https", "http"})
        QDesktopServices::unsetUrlHandler(scheme);

    ASSERT_EQ(catcher.urls.size(), 3);
    const QUrl mail(catcher.urls[0]);
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), ProgramSupportAddress());
    // Decoded in full, because the blanks of the subject are escaped inside a mailto address.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded),
              "From " + AppTitle + "Version " + ProgramVersionStamp());
    EXPECT_EQ(catcher.urls[1], catcher.urls[0]);
    // Compared as QUrl objects, so a mere difference in spelling, such as the letter case of the
    // host, does not count.
    EXPECT_EQ(QUrl(catcher.urls[2]), QUrl(ProgramWebAddress()));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(MainCommands, HelpAboutVersionAndCompany)
{
    frmMain& w = open();
    const char* const noHelp = "Unable to display Help Contents. There is no Help associated with this project.";
    action("mnuHelpContent")->trigger();
    // The search has no help file either and ends in the same box as the menu entry.
    w.HelpSearch();
    ASSERT_EQ(TestPresenter().shown.size(), 2);
    for (const ShownBox& box : TestPresenter().shown) {
        EXPECT_EQ(box.prompt, noHelp);
        EXPECT_EQ(box.title, w.windowTitle());
        // The style combines several flags, so only the bits of the icon are compared.
        EXPECT_EQ(box.style & Vb::Information, Vb::Information);
    }
    TestPresenter().clear();
    w.ShowVersion();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Version " + ProgramVersionStamp());

    // Starts false and is set inside the dialog's reaction, so the check also fails when no about
    // box appears.
    bool about = false;
    WhenModalIs<frmAbout>([&](frmAbout* box) {
        about = box->lblVersion->text() == AboutVersionText();
        box->accept();
    });
    action("mnuAbout")->trigger();
    EXPECT_TRUE(about);

    TestPresenter().clear();
    ASSERT_TRUE(action("mnuOurCompany")->isEnabled());
    // No opener is registered yet, so the command reports the missing window. The same entry
    // reaches the editor once one is installed below.
    action("mnuOurCompany")->trigger();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "The company window is not available yet.");
    RecordingEditors editors;
    editors.install();
    action("mnuOurCompany")->trigger();
    ASSERT_EQ(editors.requests.size(), 1);
    EXPECT_EQ(editors.requests[0].kind, OpenerKind::Company);

    w.CloseMainWindow();
    EXPECT_FALSE(w.isVisible());
}

// ---------------------------------------------------------------------------------------------
// Security

TEST_P(MainCommands, TheSecurityEntryIsTheAdministratorsAndNeedsTheLocations)
{
    frmMain& w = open();
    QAction* entry = action("mnuSecurity");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    bool opened = false;
    WhenModalIs<Security>([&](Security* s) {
        // isVisibleTo asks whether the frame would show with its dialog, so the answer does not
        // depend on the dialog being on screen already.
        opened = s->fraUsers->isVisibleTo(s);
        s->reject();
    });
    entry->trigger();
    EXPECT_TRUE(opened);

    AdminMode = false;
    UserRights user;
    // One right is granted and the company list is not, so its entry must disappear together with
    // Security.
    user.granted.insert("ProductList", true);
    SetCurrentUserRights(user);
    // Changing the globals does not touch an open window. The menus follow only when the rights
    // are applied again, here and after the return to administrator.
    ApplyUserRights(&w);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_FALSE(action("mnuListCompany")->isVisible());
    w.mnuSecurity_Click(); // the locations are hidden: nothing opens
    // The handler is called directly, past the hidden entry, to prove that it checks for itself.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    AdminMode = true;
    ApplyUserRights(&w);
    EXPECT_TRUE(entry->isVisible());
}

// Without a login the administrator sets a password and adds a user; that user logs in the
// next time and does not see the entry.
TEST_P(MainCommands, APasswordAndAUserSetInSecurityAskForTheLoginNextTime)
{
    open();
    WhenModalIs<Security>([](Security* s) {
        EXPECT_TRUE(s->cmdChange->isEnabled());
        s->txtNewPwd->setText("adm");
        // The order matters: the password is changed first, then a user is added, and the right
        // and the password that follow belong to that new user. OK closes the dialog at the end.
        s->cmdChange_Click();
        s->cmdNew_Click();
        s->Check1[19]->click(); // the items
        // Typed key by key, because QLineEdit emits textEdited for typing but not for setText.
        QTest::keyClicks(s->Text1, "pw");
        s->cmdOK_Click();
    });
    action("mnuSecurity")->trigger();
    // Read through the test's own connection, so the password must have reached the database and
    // not just the window's state.
    EXPECT_TRUE(PasswordMatches("adm", conn->scalar("select AdminPwd from Company").toString()));
    window->close();
    window.reset();
    deletePending();
    // Without this the second window could find the first one's connection still open. The test
    // needs a fresh start that goes through the login.
    DbConnection.reset();

    // The other tests run with no login function set. It is installed only here, and the reaction
    // below must be ready before open(), because the login appears while the window loads.
    SetAdminLogin(&ShowAdminLogin);
    WhenModalIs<frmLogin>([](frmLogin* login) {
        // The user added above was never given a name, so this is the one Security assigned by
        // itself.
        login->txtUserName->setText("1User");
        login->txtPassword->setText("pw");
        login->cmdOK_Click();
    });
    frmMain& w = open();
    EXPECT_FALSE(AdminMode);
    EXPECT_FALSE(action("mnuSecurity")->isVisible());
    EXPECT_EQ(w.PrevTabNumber, 10) << "the first entry the user may see";
}

// A TEST_P body runs only when its suite is instantiated, so this line is what makes the tests
// above run, once for each engine.
STOCKLANE_BOTH_ENGINES(MainCommands);

} // namespace

#include "maincommands_test.moc"
