// The login windows, and the user's rights applied to the main window.
#include "core/ui/logindialogs.h"

#include "core/loginfixture.h"
#include "core/encryption.h"
#include "core/login.h"
#include "core/base/inifile.h"
#include "core/ui/applyuserrights.h"
#include "core/ui/mainwindowinterface.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Also the main window and the exit hook of the login windows.
struct WindowLoginGuard : LoginStateGuard {
    // Taken when the guard is constructed, so a test declares the guard before it sets MainForm.
    QMainWindow* main = MainForm;
    ~WindowLoginGuard()
    {
        MainForm = main;
        // The hooks set by the tests refer to their local counters, which are gone once the test
        // returns.
        SetLoginExitHook({});
    }
};

} // namespace

namespace {

// The main window's entries, named as the rights find them, with the layout's visibility.
class RightsWindow : public QMainWindow {
public:
    // Object names are what the rights look up, so each entry gets one. The entries hidden here
    // are part of the layout and are the state an administrator must get back.
    RightsWindow()
    {
        auto* actions = menuBar()->addMenu(QStringLiteral("Actions"));
        for (const char* name : {"mnuListReceiving", "mnuListInvoices", "mnuListTransfers", "mnuListReports",
                                 "mnuListCompany", "mnuListProduct", "mnuListVendor", "mnuListCustomer",
                                 "mnuNewVendor", "mnuNewEstimate", "mnuListEstimates", "mnuBackup", "mnuListPOrders"})
            actions->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        // Hidden in the layout for everybody.
        for (const char* name : {"mnuNewEstimate", "mnuListEstimates", "mnuListPOrders"})
            action(name)->setVisible(false);
        auto* sub = menuBar()->addMenu(QStringLiteral("Our"));
        sub->setObjectName(QStringLiteral("mnuOurCompany"));
        auto* central = new QWidget(this);
        setCentralWidget(central);
        for (int i = 0; i < 8; ++i)
            (new QPushButton(central))->setObjectName(QStringLiteral("OptionM_%1").arg(i));
        for (const char* name : {"cmdVendor", "cmdNewVendor", "cmdCompany", "cmdOrder"})
            (new QPushButton(central))->setObjectName(QString::fromLatin1(name));
        widget("cmdOrder")->setHidden(true);
        nav = new QListWidget(central);
        nav->setObjectName(QStringLiteral("List1_0"));
        // The leading space of " Items" belongs to the layout. The list rebuilt for a user has
        // "Items" without it, which tells the two lists apart.
        const std::pair<const char*, int> items[] = {{" Items", 10}, {"Vendors", 2},   {"Receiving", 4},
                                                     {"Customers", 6}, {"Shipping", 8}, {"Locations", 1},
                                                     {"Transfers", 23}, {"Reports", 11}};
        for (const auto& [text, tab] : items)
            (new QListWidgetItem(QString::fromLatin1(text), nav))->setData(Qt::UserRole, tab);
    }
    QAction* action(const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); }
    QWidget* widget(const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); }
    // Looks for an action, then a menu, then a widget. A menu is itself a widget that stays hidden
    // until it is opened, so its action is asked instead. The window is never shown in these
    // tests, so isVisible() would be false for every button; isHidden() tells whether the entry
    // itself was hidden. The name must exist, as the last lookup is used without a null check.
    bool shown(const char* name)
    {
        if (QAction* a = action(name))
            return a->isVisible();
        if (auto* m = findChild<QMenu*>(QString::fromLatin1(name)))
            return m->menuAction()->isVisible();
        return !widget(name)->isHidden();
    }
    // The navigation list as "text:tab" joined by ",".
    QString navigation() const
    {
        QStringList out;
        for (int i = 0; i < nav->count(); ++i)
            out << nav->item(i)->text() + ":" + nav->item(i)->data(Qt::UserRole).toString();
        return out.join(',');
    }
    QListWidget* nav = nullptr;
};

// Has to match the items of the RightsWindow constructor in order, text and tab number.
const QString LayoutNavigation =
    QStringLiteral(" Items:10,Vendors:2,Receiving:4,Customers:6,Shipping:8,Locations:1,Transfers:23,Reports:11");

} // namespace

TEST(Rights, AUserWithoutVendorsLosesTheirEntriesAndNavigationAndAdministratorGetsThemBack)
{
    WindowLoginGuard guard;
    RightsWindow w;
    int clicks = 0;
    QObject::connect(w.nav, &QListWidget::currentRowChanged, [&] { ++clicks; });
    // With a row selected, clearing and refilling the list would move the current row and fire the
    // signal. The selection counts as a click itself, hence the reset on the next line.
    w.nav->setCurrentRow(1); // Vendors shown
    clicks = 0;

    AdminMode = false;
    // Every right but two, so an entry that disappears can be traced to VendorList or EstimateNew.
    SetCurrentUserRights(allRightsBut({"VendorList", "EstimateNew"}));
    ApplyUserRights(&w);
    EXPECT_FALSE(w.shown("mnuListVendor"));
    EXPECT_FALSE(w.shown("OptionM_4"));
    EXPECT_FALSE(w.shown("cmdVendor"));
    EXPECT_TRUE(w.shown("mnuNewVendor")); // VendorNew is Yes
    EXPECT_TRUE(w.shown("mnuListEstimates")); // shown when Yes, hidden in the layout
    EXPECT_FALSE(w.shown("mnuNewEstimate"));
    EXPECT_TRUE(w.shown("mnuListPOrders") == false); // Yes leaves the layout's hidden entry hidden
    EXPECT_FALSE(w.shown("cmdOrder"));
    EXPECT_TRUE(w.shown("OptionM_0"));
    // Vendors is gone and the other seven come in the order of the rebuilt list, not that of the
    // layout: Items moves from first to fifth place.
    EXPECT_EQ(w.navigation(),
              QStringLiteral("Receiving:4,Shipping:8,Transfers:23,Reports:11,Items:10,Customers:6,Locations:1"));
    EXPECT_EQ(clicks, 0) << "rebuilding the list must not run its click";

    // A second user starts from the layout, not from the first user's entries.
    SetCurrentUserRights(rightsWith({"Company", "Report"}));
    ApplyUserRights(&w);
    EXPECT_TRUE(w.shown("mnuListVendor") == false);
    EXPECT_TRUE(w.shown("mnuListCompany"));
    EXPECT_TRUE(w.shown("mnuOurCompany"));
    EXPECT_FALSE(w.shown("mnuListEstimates"));
    EXPECT_FALSE(w.shown("mnuBackup"));
    EXPECT_FALSE(w.shown("OptionM_0"));
    EXPECT_EQ(w.navigation(), QStringLiteral("Reports:11,Locations:1"));

    AdminMode = true;
    // The empty rights show that an administrator's entries do not come from the rights at all,
    // but from the layout remembered before the first user's were applied.
    SetCurrentUserRights(UserRights{});
    ApplyUserRights(&w);
    for (const char* name : {"mnuListVendor", "OptionM_4", "cmdVendor", "mnuBackup", "OptionM_0", "mnuOurCompany"})
        EXPECT_TRUE(w.shown(name)) << name;
    // Getting everything back means the layout, not every entry: what it hides stays hidden for
    // the administrator too, even mnuListEstimates, which the first user could see.
    for (const char* name : {"mnuListEstimates", "mnuNewEstimate", "mnuListPOrders", "cmdOrder"})
        EXPECT_FALSE(w.shown(name)) << name;
    EXPECT_EQ(w.navigation(), LayoutNavigation);
}

TEST(Rights, AdministratorWithoutAnEarlierUserLoginChangesNothing)
{
    WindowLoginGuard guard;
    RightsWindow w;
    // Differs from what the constructor sets up, so a pass that showed a fixed set of entries
    // instead of leaving the window alone would be noticed.
    w.action("mnuListVendor")->setVisible(false); // whatever the layout holds stays
    AdminMode = true;
    ApplyUserRights(&w);
    EXPECT_FALSE(w.shown("mnuListVendor"));
    EXPECT_FALSE(w.shown("mnuListEstimates"));
    EXPECT_EQ(w.navigation(), LayoutNavigation);
}

// ---------------------------------------------------------------------------------------------
// Login against a database

TEST_P(Login, TheWindowStaysOpenOnWrongInputAndAppliesTheUsersRights)
{
    WindowLoginGuard guard;
    RightsWindow w;
    // A login applies the rights to MainForm, so the window's entries can be checked once the
    // dialog has closed.
    MainForm = &w;
    DbConnection = db->connect();
    // The opposite of what the clerk's login must leave behind, so the check for false below
    // proves a change.
    AdminMode = true;
    int exits = 0;
    SetLoginExitHook([&] { ++exits; });
    TestPresenter().clear();

    QStringList seen;
    // Set up before ShowAdminLogin, which does not return until the dialog is closed. The handler
    // makes three tries in that one showing: a wrong password, an unknown name and a good login.
    WhenModalIs<frmLogin>([&](frmLogin* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Login");
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("wrong");
        dlg->cmdOK->click();
        // value(0) gives an empty message when none was shown, so a missing one ends in a failed
        // comparison instead of an index out of range.
        seen << TestPresenter().shown.value(0).prompt + "|" + TestPresenter().shown.value(0).title;
        EXPECT_TRUE(dlg->isVisible());
        // The rejected text is selected in the box at fault, here the password and for an unknown
        // user the name, so typing replaces it.
        EXPECT_EQ(dlg->txtPassword->selectedText(), "wrong");
        dlg->txtUserName->setText("clark");
        dlg->txtPassword->setText("pass");
        dlg->cmdOK->click();
        seen << TestPresenter().shown.value(1).prompt;
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->txtUserName->selectedText(), "clark");
        // The capital letter and the spaces around the password do not stand in the way of the
        // login.
        dlg->txtUserName->setText("Clerk");
        dlg->txtPassword->setText(" pass ");
        dlg->cmdOK->click();
    });
    EXPECT_TRUE(ShowAdminLogin("Admin", "secret", false));
    EXPECT_EQ(seen, QStringList({"Invalid Password, try again!|Login", "Invalid User Name, try again!"}));
    EXPECT_FALSE(AdminMode);
    EXPECT_EQ(CurrentUserKey, userKey("clerk"));
    EXPECT_FALSE(HasRight("VendorList"));
    EXPECT_FALSE(w.shown("mnuListVendor"));
    EXPECT_TRUE(w.shown("mnuListEstimates"));
    EXPECT_FALSE(w.navigation().contains("Vendors"));
    // After the login the user's stored password is an Argon2id hash.
    EXPECT_TRUE(userPwd("clerk").startsWith("$argon2id$"));
    EXPECT_EQ(exits, 0);

    // The next showing keeps the name and empties the password; the administrator gets the
    // layout's entries back.
    WhenModalIs<frmLogin>([&](frmLogin* dlg) {
        EXPECT_EQ(dlg->txtUserName->text(), "Clerk");
        EXPECT_TRUE(dlg->txtPassword->text().isEmpty());
        // The administrator's name is given as "Admin" and typed in small letters: letter case
        // does not matter here either.
        dlg->txtUserName->setText("admin");
        dlg->txtPassword->setText("secret");
        dlg->cmdOK->click();
    });
    EXPECT_TRUE(ShowAdminLogin("Admin", "secret", false));
    EXPECT_TRUE(AdminMode);
    EXPECT_EQ(CurrentUserKey, userKey("clerk")) << "an administrator login keeps the user key";
    EXPECT_TRUE(w.shown("mnuListVendor"));
    EXPECT_FALSE(w.shown("mnuListEstimates"));
    EXPECT_EQ(w.navigation(), LayoutNavigation);
}

namespace {

// The names of the widgets the focus visits from where it starts, pressing Tab as a user does
// (one press less than the names asked for).
QStringList tabOrder(QWidget* dialog, int names)
{
    QStringList order;
    for (int i = 0; i < names; ++i) {
        QWidget* f = dialog->focusWidget();
        order << (f ? f->objectName() : QStringLiteral("<none>"));
        if (f && i + 1 < names)
            QTest::keyClick(f, Qt::Key_Tab);
    }
    return order;
}

} // namespace

TEST_P(Login, TypingGoesInAtOnceAndEnterLogsIn)
{
    // Given the login window as a connect shows it
    // When the user types the name, Tab, the password and Enter
    // Then the boxes take what is typed in that order and Enter presses OK, not Cancel.
    WindowLoginGuard guard;
    DbConnection = db->connect();
    int exits = 0;
    SetLoginExitHook([&] { ++exits; });
    TestPresenter().clear();
    QStringList order;
    WhenModalIs<frmLogin>([&](frmLogin* dlg) {
        // Five names over four stops, so the focus is back on the name box for the typing below.
        order = tabOrder(dlg, 5); // round to where it started
        dlg->txtUserName->clear(); // the one window of the run keeps the last name typed
        // The keys go to whatever has the focus, not to a named box, so a wrong start or tab order
        // puts the text in the wrong place and the login fails.
        QTest::keyClicks(dlg->focusWidget(), "Admin");
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(dlg->focusWidget(), "wrong");
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return); // from the password box
        QTest::keyClicks(dlg->focusWidget(), "secret");       // over the selected wrong one
        // Back to the name box, to show that Enter presses OK from there as well.
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return); // from the name box
        if (dlg->isVisible())
            dlg->cmdCancel->click(); // a failure, not a hang
    });
    EXPECT_TRUE(ShowAdminLogin("Admin", "secret", false));
    EXPECT_EQ(order.join(","), "txtUserName,txtPassword,cmdOK,cmdCancel,txtUserName");
    // Stops the test here if the count is off, as the next line reads the first message by index.
    // A single message also means that the second Enter was accepted.
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Invalid Password, try again!");
    EXPECT_EQ(exits, 0);
    TestPresenter().clear();
}

TEST_P(Login, CancelAndTheCloseBoxEndTheProgramExceptInSourceMode)
{
    WindowLoginGuard guard;
    DbConnection = db->connect();
    int exits = 0;
    SetLoginExitHook([&] { ++exits; });

    WhenModalIs<frmLogin>([](frmLogin* dlg) { dlg->cmdCancel->click(); });
    // Giving up returns false and calls the exit hook once each time, so the count goes to 1 for
    // Cancel and to 2 for the close box.
    EXPECT_FALSE(ShowAdminLogin("Admin", "secret", false));
    EXPECT_EQ(exits, 1);

    WhenModal([](QWidget* top) { top->close(); });
    EXPECT_FALSE(ShowAdminLogin("Admin", "secret", false));
    EXPECT_EQ(exits, 2);
    // LoginWindow() gives the one window that is reused for every showing; closing it only hides
    // it.
    EXPECT_FALSE(LoginWindow().isVisible());

    WhenModal([](QWidget* top) { top->close(); });
    // With the last argument true the answer is still false, but the hook is not called and the
    // count stays at 2.
    EXPECT_FALSE(ShowAdminLogin("Admin", "secret", true));
    EXPECT_EQ(exits, 2);
}

TEST_P(Login, SourceModeLoginLeavesTheCompanyLoginAlone)
{
    WindowLoginGuard guard;
    // Source mode works on its own connection, so this one is set and not DbConnection.
    SourceDbConnection = db->connect();
    AdminMode = false;
    // An arbitrary key that must come through unchanged, as must AdminMode: a successful source
    // login reports only its return value.
    CurrentUserKey = 3;
    WhenModalIs<frmLogin>([](frmLogin* dlg) {
        dlg->txtUserName->setText("Admin");
        dlg->txtPassword->setText("secret");
        dlg->cmdOK->click();
    });
    EXPECT_TRUE(ShowAdminLogin("Admin", "secret", true));
    EXPECT_FALSE(AdminMode);
    EXPECT_EQ(CurrentUserKey, 3);
    // The stored password is still the plain text, so a source login does not write to the
    // database it reads.
    EXPECT_EQ(adminPwd(), "secret");
    SourceDbConnection.reset();
}

// gtest runs the TEST_P bodies above only for a suite that is instantiated, which happens here for
// Login.
STOCKLANE_BOTH_ENGINES(Login);

// ---------------------------------------------------------------------------------------------
// SQL Server login

namespace {

QString iniValue(const QString& section, const QString& key)
{
    return ReadIniString(MainIniPath(), section, key, QStringLiteral("<none>"));
}

// Fills the SQL login window once it is up and presses OK; returns what it saw.
void answerSqlLogin(const QString& user, const QString& pwd, const QString& database, const QString& server,
                    std::function<void(frmLoginSQL*)> after = {})
{
    // Captures by copy, because this function returns before the window opens and its parameters
    // are gone by then.
    WhenModalIs<frmLoginSQL>([=](frmLoginSQL* dlg) {
        dlg->txtUserID->setText(user);
        dlg->txtPassword->setText(pwd);
        dlg->txtDatabase->setText(database);
        dlg->txtServer->setText(server);
        dlg->cmdOK->click();
        // Runs after OK whether or not the window closed. When the input is refused, the callback
        // has to close the window or correct the boxes, or ShowSqlLogin would not return.
        if (after)
            after(dlg);
    });
}

} // namespace

TEST(LoginWindows, PasswordBoxesShowAStarForEachCharacter)
{
    for (QLineEdit* box : {LoginWindow().txtPassword, LoginSQLWindow().txtPassword}) {
        // Both windows live for the whole run and keep their text, so the box gets back what it
        // held.
        const QString kept = box->text();
        box->setText("pw 1");
        // Four characters, the space included, give four stars.
        EXPECT_EQ(box->displayText(), "****") << box->window()->objectName().toStdString();
        box->setText(kept);
    }
}

// The window reads its whole title at every Forms Font, the backup's and the restore's too:
// it is as wide as the title bar needs for it.
TEST(SqlLogin, TheWindowIsWideEnoughForItsWholeTitleAtEveryFormsFont)
{
    const QFont before = QApplication::font();
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        QFont font = before;
        font.setPointSizeF(size);
        QApplication::setFont(font);
        // Three titles at three sizes make nine openings. The empty title stands for the default
        // one, "Login SQL Server".
        for (const QString& title : {QString(), QStringLiteral("Backup Database"),
                                     QStringLiteral("Restore Database backup from  file")}) {
            SCOPED_TRACE((QString::number(size) + " pt, " + title).toStdString());
            int width = 0, needed = 0;
            QString shown;
            WhenModalIs<frmLoginSQL>([&](frmLoginSQL* dlg) {
                shown = dlg->windowTitle();
                // A title bar's face is the window's or, in a window manager, the desktop's.
                for (QFont bold : {dlg->font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
                    bold.setBold(true);
                    // The wider of the two bold faces counts, plus 100 pixels on top of the text.
                    // needed starts at 0 for each opening, so a long title does not raise the bar
                    // for the next.
                    needed = std::max(needed, QFontMetrics(bold).horizontalAdvance(shown) + 100);
                }
                // Read while the window is up, before Cancel hides it.
                width = dlg->width();
                dlg->cmdCancel->click();
            });
            ShowSqlLogin(title);
            EXPECT_EQ(shown, title.isEmpty() ? QStringLiteral("Login SQL Server") : title);
            EXPECT_GE(width, needed);
        }
    }
    // The font belongs to the whole application and would otherwise change the sizes in later
    // tests.
    QApplication::setFont(before);
}

TEST(SqlLogin, TheBoxesRunServerDatabaseUserPasswordAndEnterPressesOK)
{
    QFile::remove(MainIniPath());
    QStringList order;
    WhenModalIs<frmLoginSQL>([&](frmLoginSQL* dlg) {
        // Seven names over six stops bring the focus back to the server box, where the typing
        // starts.
        order = tabOrder(dlg, 7);
        // The box may hold a server from an earlier showing, and the typed name would be added to
        // it.
        dlg->txtServer->clear();
        QTest::keyClicks(dlg->focusWidget(), "dbhost");
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(ShowSqlLogin());
    EXPECT_EQ(order.join(","), "txtServer,txtDatabase,txtUserID,txtPassword,cmdOK,cmdCancel,txtServer");
    // The value gets here only if the typing went into the server box and Enter pressed OK.
    EXPECT_EQ(iniValue("InventoryMain", "Server"), "dbhost");
}

TEST(SqlLogin, AnImportStoresUnderInventoryOldAndTheNextOpeningUnderInventoryMain)
{
    QFile::remove(MainIniPath());
    answerSqlLogin("importer", "old pw", "olddb", "oldhost");
    // The second argument ends the section name: "Old" stores under InventoryOld, none under
    // InventoryMain.
    EXPECT_TRUE(ShowSqlLogin(QString(), "Old"));
    EXPECT_EQ(iniValue("InventoryOld", "UserID"), "importer");
    EXPECT_EQ(iniValue("InventoryOld", "DatabaseSQL"), "olddb");
    EXPECT_EQ(iniValue("InventoryOld", "Server"), "oldhost");
    const QString cipher = iniValue("InventoryOld", "Password");
    // The password is stored encrypted. It must differ from the typed text and decrypt to it again
    // with the settings key.
    EXPECT_NE(cipher, "old pw");
    EXPECT_EQ(DecryptText(cipher, CipherSettingsKey()), "old pw");
    // An import must not touch the program's own connection settings.
    EXPECT_EQ(iniValue("InventoryMain", "UserID"), "<none>");
    const auto perms = QFileInfo(MainIniPath()).permissions();
    EXPECT_TRUE(perms.testFlag(QFileDevice::ReadOwner) && perms.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        << "the settings file holding the password is owner-only";

    // The next opening shows what was typed (the password box too) and stores under InventoryMain.
    WhenModalIs<frmLoginSQL>([](frmLoginSQL* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Backup Database");
        EXPECT_EQ(dlg->txtUserID->text(), "importer");
        // The box still holds the import's password; it is emptied to check that an empty one is
        // stored as it is and not as encrypted text.
        dlg->txtPassword->clear();
        dlg->cmdOK->click();
    });
    EXPECT_TRUE(ShowSqlLogin("Backup Database"));
    EXPECT_EQ(iniValue("InventoryMain", "UserID"), "importer");
    EXPECT_EQ(iniValue("InventoryMain", "Password"), "") << "an empty password is stored empty";
    EXPECT_EQ(LoginSQLWindow().windowTitle(), "Backup Database");
    // The "Old" of the import does not carry over into an opening that names no section.
    EXPECT_TRUE(LoginSQLWindow().pbRegim.isEmpty());

    WhenModal([](QWidget* top) { top->close(); });
    EXPECT_FALSE(ShowSqlLogin());
    // The title is set at each opening, so "Backup Database" does not stay for one that passes no
    // title.
    EXPECT_EQ(LoginSQLWindow().windowTitle(), "Login SQL Server");
}

TEST(SqlLogin, AFailedStoreKeepsTheWindowOpenAndStoresNothing)
{
    QFile::remove(MainIniPath());
    // One known entry gives the file contents to compare, so even a partly written store would
    // show.
    ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "UserID", "kept"));
    // Read inside a lambda so that the file is closed again before the window tries to store.
    const QByteArray before = [] {
        QFile f(MainIniPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    TestPresenter().clear();
    bool stayed = false;
    // A password the cipher cannot encode.
    answerSqlLogin("sa", QString::fromUtf8("\xe5\xaf\x86\xe7\xa0\x81"), "db", "host", [&](frmLoginSQL* dlg) {
        stayed = dlg->isVisible();
        // The refused OK leaves the window open, so Cancel is what ends the showing and makes
        // ShowSqlLogin return false.
        dlg->cmdCancel->click();
    });
    EXPECT_FALSE(ShowSqlLogin());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    QFile f(MainIniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Closed before the file is removed, since some platforms do not delete a file that is open.
    f.close();

    // A settings file that cannot be written (a folder in its place).
    QFile::remove(MainIniPath());
    ASSERT_TRUE(QDir().mkpath(MainIniPath()));
    // Empties the list so that the count below covers this second failure alone.
    TestPresenter().clear();
    stayed = false;
    answerSqlLogin("sa", "pw", "db", "host", [&](frmLoginSQL* dlg) {
        stayed = dlg->isVisible();
        dlg->cmdCancel->click();
    });
    EXPECT_FALSE(ShowSqlLogin());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_FALSE(LoginSQLWindow().LoginSucceeded);
    // The folder has to go, or later tests could not create the settings file in its place;
    // QFile::remove does not delete folders.
    QDir(MainIniPath()).removeRecursively();
    TestPresenter().clear();
}

TEST(SqlLogin, TheOpenersStepRunsBeforeTheStoreAndARefusalKeepsTheWindowOpenOnTheBoxToCorrect)
{
    QFile::remove(MainIniPath());
    QStringList seen;
    // Gets the values of the boxes by reference and may change them. Returning false refuses them,
    // and the box named through the pointer is the one to correct.
    const SqlLoginStep step = [&](SqlLoginValues& v, SqlLoginBox* correct) {
        seen << v.server + "|" + v.database + "|" + v.userId + "|" + v.password;
        EXPECT_FALSE(QFile::exists(MainIniPath())) << "nothing stored before the step";
        if (v.password != "right") {
            *correct = SqlLoginBox::Password;
            return false;
        }
        // "database" becomes "data", which is what the settings must hold at the end. The refused
        // call returns before this line, so the second call still sees the full name.
        v.database = v.database.left(4); // the step may change what is stored
        return true;
    };
    QString focusAfterRefusal;
    QString selectedAfterRefusal;
    // The callback runs after the first, refused OK. It corrects the password and presses OK again
    // within the same showing, so the step runs twice and ShowSqlLogin returns true.
    answerSqlLogin("sa", "wrong", "database", "host", [&](frmLoginSQL* dlg) {
        focusAfterRefusal = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
        // The refused password is selected and has the focus, so the user can type over it at
        // once.
        selectedAfterRefusal = dlg->txtPassword->selectedText();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(QFile::exists(MainIniPath()));
        dlg->txtPassword->setText("right");
        dlg->cmdOK->click();
    });
    EXPECT_TRUE(ShowSqlLogin(QString(), QString(), step));
    EXPECT_EQ(seen, (QStringList{"host|database|sa|wrong", "host|database|sa|right"}));
    EXPECT_EQ(focusAfterRefusal, "txtPassword");
    EXPECT_EQ(selectedAfterRefusal, "wrong");
    EXPECT_EQ(iniValue("InventoryMain", "DatabaseSQL"), "data");
    EXPECT_EQ(DecryptText(iniValue("InventoryMain", "Password"), CipherSettingsKey()), "right");

    // The step belongs to its opening only.
    seen.clear();
    // An opening without a step stores directly. If the earlier step were still attached, it would
    // add to the emptied list and refuse "other".
    answerSqlLogin("sa", "other", "db", "host");
    EXPECT_TRUE(ShowSqlLogin());
    EXPECT_EQ(seen, QStringList());
}
