#include "core/appstate.h"
#include "core/connection.h"
#include "core/encryption.h"
#include "core/login.h"
#include "core/recordset.h"
#include "core/settings.h"
#include "database/schema.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"
#include "support/whenmodal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Restores the login state every test may change.
struct LoginStateGuard {
    bool admin = AdminMode;
    long user = CurrentUserKey;
    QMainWindow* main = MainForm;
    ~LoginStateGuard()
    {
        AdminMode = admin;
        CurrentUserKey = user;
        MainForm = main;
        SetCurrentUserRights(UserRights{});
        SetLoginExitHook({});
    }
};

// A user row whose rights are all `others`, except the named ones, which are the opposite.
UserRights rightsExcept(bool others, std::initializer_list<const char*> flipped)
{
    UserRights r;
    r.userKey = 7;
    for (const QString& col : UserRightColumns())
        r.granted.insert(col, others);
    for (const char* name : flipped)
        r.granted.insert(QString::fromLatin1(name), !others);
    return r;
}
UserRights rightsWith(std::initializer_list<const char*> yes) { return rightsExcept(false, yes); }
UserRights allRightsBut(std::initializer_list<const char*> no) { return rightsExcept(true, no); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Password digests

TEST(PasswordDigest, IsSaltedArgon2idThatFitsTheColumnsAndVerifies)
{
    const QString a = PasswordDigest(QStringLiteral("s3cret pässword"));
    const QString b = PasswordDigest(QStringLiteral("s3cret pässword"));
    ASSERT_TRUE(a.startsWith(QStringLiteral("$argon2id$"))) << a.toStdString();
    EXPECT_LE(a.size(), 128);
    EXPECT_NE(a, b); // salted
    EXPECT_TRUE(IsPasswordDigest(a));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("s3cret pässword"), a));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("s3cret pässword"), b));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("s3cret pässword "), a));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("S3cret pässword"), a));
    EXPECT_FALSE(PasswordMatches(QString(), a));
}

TEST(PasswordDigest, PlainValuesCompareExactlyAndMalformedDigestsMatchNothing)
{
    const QString good = PasswordDigest(QStringLiteral("pw"));
    QString tampered = good;
    tampered[tampered.size() - 2] = tampered[tampered.size() - 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    struct Case {
        QString typed;
        QString stored;
        bool match;
    };
    const Case cases[] = {
        {"pw", "pw", true},
        {"pw ", "pw", false},
        {"PW", "pw", false},
        {"", "", true},
        {"pw", good.left(good.size() - 5), false}, // truncated digest
        {"pw", tampered, false},
        {"pw", "$argon2id$", false},
        {"$argon2id$", "$argon2id$", false}, // a malformed digest is no plain value
        {"pw", "$argon2id$v=19$m=65536,t=2,p=1$garbage", false},
        {"pw", "$argon2id$" + QString(300, QLatin1Char('x')), false},
        {"pw", good + QChar(0) + "tail", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordMatches(c.typed, c.stored), c.match) << c.typed.toStdString() << " / " << c.stored.toStdString();
}

// ---------------------------------------------------------------------------------------------
// Rights

TEST(Rights, AreasNeedTheirNewRightToCreateAndTheirListRightToChange)
{
    struct Case {
        const char* kind;
        const char* create;
        const char* change;
    };
    const Case cases[] = {
        {"Warehouse", "Company", "Company"},      {"Vendor", "VendorNew", "VendorList"},
        {"Customer", "CustomerNew", "CustomerList"}, {"Product", "ProductNew", "ProductList"},
        {"Invoice", "InvoiceNew", "InvoiceList"}, {"Receiver", "ReceiveNew", "ReceiveList"},
        {"Transfer", "TransferNew", "TransferList"}, {"Estimate", "EstimateNew", "EstimateList"},
        {"PaymentVen", "PayNew", "PayList"},      {"Adjustment", "AdjustingNew", "AdjustingList"},
        {"PaymentTerms", "", ""},                 {"ShipVia", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreaRight(c.kind, RightAction::Create), QString::fromLatin1(c.create)) << c.kind;
        EXPECT_EQ(AreaRight(c.kind, RightAction::Change), QString::fromLatin1(c.change)) << c.kind;
    }
    // Every right named is a column of Users.
    for (const Case& c : cases)
        if (*c.create)
            EXPECT_TRUE(UserRightColumns().contains(QString::fromLatin1(c.create))) << c.create;
}

TEST(Rights, RefusedCreateEditAndDeleteShowTheMessageAdministratorPassesAll)
{
    LoginStateGuard guard;
    AdminMode = false;
    SetCurrentUserRights(rightsWith({"VendorList", "CustomerNew"}));
    TestPresenter().clear();

    EXPECT_FALSE(CheckAreaRight(QStringLiteral("Vendor"), RightAction::Create)); // a new vendor
    EXPECT_TRUE(CheckAreaRight(QStringLiteral("Vendor"), RightAction::Change));
    EXPECT_FALSE(CheckAreaRight(QStringLiteral("Customer"), RightAction::Change)); // edit or delete
    EXPECT_TRUE(CheckAreaRight(QStringLiteral("Customer"), RightAction::Create));
    EXPECT_TRUE(CheckAreaRight(QStringLiteral("JobType"), RightAction::Create)); // no right
    EXPECT_FALSE(CheckRight(QStringLiteral("DbBackup")));
    ASSERT_EQ(TestPresenter().shown.size(), 3);
    for (const ShownBox& b : TestPresenter().shown)
        EXPECT_EQ(b.prompt, QStringLiteral("Your user rights do not allow this."));

    AdminMode = true;
    TestPresenter().clear();
    EXPECT_TRUE(CheckAreaRight(QStringLiteral("Vendor"), RightAction::Create));
    EXPECT_TRUE(CheckRight(QStringLiteral("DbRestore")));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

namespace {

// The main window's entries, named as the rights find them, with the layout's visibility.
class RightsWindow : public QMainWindow {
public:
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
        const std::pair<const char*, int> items[] = {{" Items", 10}, {"Vendors", 2},   {"Receiving", 4},
                                                     {"Customers", 6}, {"Shipping", 8}, {"Locations", 1},
                                                     {"Transfers", 23}, {"Reports", 11}};
        for (const auto& [text, tab] : items)
            (new QListWidgetItem(QString::fromLatin1(text), nav))->setData(Qt::UserRole, tab);
    }
    QAction* action(const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); }
    QWidget* widget(const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); }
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

const QString LayoutNavigation =
    QStringLiteral(" Items:10,Vendors:2,Receiving:4,Customers:6,Shipping:8,Locations:1,Transfers:23,Reports:11");

} // namespace

TEST(Rights, AUserWithoutVendorsLosesTheirEntriesAndNavigationAndAdministratorGetsThemBack)
{
    LoginStateGuard guard;
    RightsWindow w;
    int clicks = 0;
    QObject::connect(w.nav, &QListWidget::currentRowChanged, [&] { ++clicks; });
    w.nav->setCurrentRow(1); // Vendors shown
    clicks = 0;

    AdminMode = false;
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
    SetCurrentUserRights(UserRights{});
    ApplyUserRights(&w);
    for (const char* name : {"mnuListVendor", "OptionM_4", "cmdVendor", "mnuBackup", "OptionM_0", "mnuOurCompany"})
        EXPECT_TRUE(w.shown(name)) << name;
    for (const char* name : {"mnuListEstimates", "mnuNewEstimate", "mnuListPOrders", "cmdOrder"})
        EXPECT_FALSE(w.shown(name)) << name;
    EXPECT_EQ(w.navigation(), LayoutNavigation);
}

TEST(Rights, AdministratorWithoutAnEarlierUserLoginChangesNothing)
{
    LoginStateGuard guard;
    RightsWindow w;
    w.action("mnuListVendor")->setVisible(false); // whatever the layout holds stays
    AdminMode = true;
    ApplyUserRights(&w);
    EXPECT_FALSE(w.shown("mnuListVendor"));
    EXPECT_FALSE(w.shown("mnuListEstimates"));
    EXPECT_EQ(w.navigation(), LayoutNavigation);
}

// ---------------------------------------------------------------------------------------------
// Login against a database

namespace {

struct UserRow {
    const char* name;
    const char* pwd;
    bool vendorList;
};

} // namespace

class Login : public SchemaTest {
protected:
    Login() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO Company (CompanyNomer, AdminName, AdminPwd, TaxHead) VALUES ('01', 'Admin', 'secret', '3.2.6')");
        const UserRow users[] = {
            {"clerk", " pass ", false}, {"O'Brien", "ob", true}, {"50%_off", "pct", true}, {"admin", "userpw", true},
            {"Dup", "first", true},     {"Dup", "second", true},
        };
        for (const UserRow& u : users)
            exec("INSERT INTO Users (UserName, UserPwd, VendorList, CustomerList, EstimateList) VALUES (?, ?, ?, 1, 1)",
                 {QString::fromUtf8(u.name), QString::fromUtf8(u.pwd), u.vendorList ? 1 : 0});
    }
    void TearDown() override
    {
        DbConnection.reset();
        SchemaTest::TearDown();
    }
    QString adminPwd() { return conn->scalar("SELECT AdminPwd FROM Company").toString(); }
    QString userPwd(const QString& name)
    {
        return conn->scalar("SELECT UserPwd FROM Users WHERE UserName = ? ORDER BY UserKey", {name}).toString();
    }
    long userKey(const QString& name)
    {
        return conn->scalar("SELECT UserKey FROM Users WHERE UserName = ? ORDER BY UserKey", {name}).toLongLong();
    }
};

TEST_P(Login, NamesAndPasswordsTakeTheRightBranch)
{
    struct Case {
        const char* name;
        const char* pwd;
        LoginOutcome outcome;
        const char* user; // the user row that logged in
    };
    const Case cases[] = {
        {"Admin", "secret", LoginOutcome::Admin, nullptr},
        {"aDMIN", "secret", LoginOutcome::Admin, nullptr},         // any letter case
        {"Admin", "secret ", LoginOutcome::InvalidPassword, nullptr}, // typed as it stands
        {"admin", "userpw", LoginOutcome::InvalidPassword, nullptr},  // a user named like the administrator
        {"Admin ", "secret", LoginOutcome::InvalidUserName, nullptr}, // the name is not trimmed
        {"clerk", "pass", LoginOutcome::User, "clerk"},
        {"CLERK", "  pass  ", LoginOutcome::User, "clerk"},        // user passwords are trimmed
        {"clerk", "Pass", LoginOutcome::InvalidPassword, nullptr},
        {"O'Brien", "ob", LoginOutcome::User, "O'Brien"},
        {"o'brien", "ob", LoginOutcome::User, "O'Brien"},
        {"50%_off", "pct", LoginOutcome::User, "50%_off"},
        {"50%%off", "pct", LoginOutcome::InvalidUserName, nullptr}, // no wildcards
        {"5%", "pct", LoginOutcome::InvalidUserName, nullptr},
        {"Dup", "first", LoginOutcome::User, "Dup"},               // the first row by UserKey counts
        {"Dup", "second", LoginOutcome::InvalidPassword, nullptr},
        {"nobody", "x", LoginOutcome::InvalidUserName, nullptr},
        {"", "", LoginOutcome::InvalidUserName, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.pwd);
        const LoginResult r = CheckLogin(conn.get(), "Admin", adminPwd().trimmed(), QString::fromUtf8(c.name),
                                         QString::fromUtf8(c.pwd), false);
        EXPECT_EQ(int(r.outcome), int(c.outcome));
        if (c.user)
            EXPECT_EQ(r.rights.userKey, userKey(QString::fromUtf8(c.user)));
    }
}

TEST_P(Login, PlainPasswordsAreReplacedByDigestsAtTheFirstGoodLoginOnly)
{
    // Wrong passwords write nothing.
    CheckLogin(conn.get(), "Admin", "secret", "Admin", "wrong", false);
    CheckLogin(conn.get(), "Admin", "secret", "clerk", "wrong", false);
    EXPECT_EQ(adminPwd(), "secret");
    EXPECT_EQ(userPwd("clerk"), " pass ");

    ASSERT_EQ(int(CheckLogin(conn.get(), "Admin", "secret", "ADMIN", "secret", false).outcome), int(LoginOutcome::Admin));
    const QString admin = adminPwd();
    EXPECT_TRUE(admin.startsWith("$argon2id$")) << admin.toStdString();
    EXPECT_TRUE(PasswordMatches("secret", admin));
    // The digest logs in from now on.
    EXPECT_EQ(int(CheckLogin(conn.get(), "Admin", admin, "admin", "secret", false).outcome), int(LoginOutcome::Admin));
    EXPECT_EQ(adminPwd(), admin);

    const LoginResult user = CheckLogin(conn.get(), "Admin", admin, "Clerk", " pass", false);
    ASSERT_EQ(int(user.outcome), int(LoginOutcome::User));
    const QString stored = userPwd("clerk");
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_TRUE(PasswordMatches("pass", stored));
    EXPECT_EQ(int(CheckLogin(conn.get(), "Admin", admin, "clerk", "pass ", false).outcome), int(LoginOutcome::User));
    EXPECT_EQ(userPwd("clerk"), stored);
    EXPECT_EQ(userPwd("O'Brien"), "ob") << "other users keep their values until they log in";

    // The rights of the row come with the login.
    EXPECT_FALSE(user.rights.has("VendorList"));
    EXPECT_TRUE(user.rights.has("CustomerList"));
    EXPECT_TRUE(user.rights.has("EstimateList"));
    EXPECT_FALSE(user.rights.has("Company"));
}

TEST_P(Login, SourceModeChecksOnlyTheAdministratorAndRewritesNothing)
{
    EXPECT_EQ(int(CheckLogin(conn.get(), "Admin", "secret", "admin", "secret", true).outcome), int(LoginOutcome::Admin));
    EXPECT_EQ(adminPwd(), "secret");
    EXPECT_EQ(int(CheckLogin(conn.get(), "Admin", "secret", "clerk", "pass", true).outcome), int(LoginOutcome::InvalidUserName));
    EXPECT_EQ(userPwd("clerk"), " pass ");
}

TEST_P(Login, AMissingUsersTableIsReportedAndNobodyLogsIn)
{
    ASSERT_TRUE(conn->execute("DROP TABLE Users"));
    const LoginResult r = CheckLogin(conn.get(), "Admin", "secret", "clerk", "pass", false);
    EXPECT_EQ(int(r.outcome), int(LoginOutcome::Failed));
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_P(Login, TheWindowStaysOpenOnWrongInputAndAppliesTheUsersRights)
{
    LoginStateGuard guard;
    RightsWindow w;
    MainForm = &w;
    DbConnection = db->connect();
    AdminMode = true;
    int exits = 0;
    SetLoginExitHook([&] { ++exits; });
    TestPresenter().clear();

    QStringList seen;
    WhenModalIs<frmLogin>([&](frmLogin* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Login");
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("wrong");
        dlg->cmdOK->click();
        seen << TestPresenter().shown.value(0).prompt + "|" + TestPresenter().shown.value(0).title;
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->txtPassword->selectedText(), "wrong");
        dlg->txtUserName->setText("clark");
        dlg->txtPassword->setText("pass");
        dlg->cmdOK->click();
        seen << TestPresenter().shown.value(1).prompt;
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->txtUserName->selectedText(), "clark");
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
    EXPECT_TRUE(userPwd("clerk").startsWith("$argon2id$"));
    EXPECT_EQ(exits, 0);

    // The next showing keeps the name and empties the password; the administrator gets the
    // layout's entries back.
    WhenModalIs<frmLogin>([&](frmLogin* dlg) {
        EXPECT_EQ(dlg->txtUserName->text(), "Clerk");
        EXPECT_TRUE(dlg->txtPassword->text().isEmpty());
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

TEST_P(Login, CancelAndTheCloseBoxEndTheProgramExceptInSourceMode)
{
    LoginStateGuard guard;
    DbConnection = db->connect();
    int exits = 0;
    SetLoginExitHook([&] { ++exits; });

    WhenModalIs<frmLogin>([](frmLogin* dlg) { dlg->cmdCancel->click(); });
    EXPECT_FALSE(ShowAdminLogin("Admin", "secret", false));
    EXPECT_EQ(exits, 1);

    WhenModal([](QWidget* top) { top->close(); });
    EXPECT_FALSE(ShowAdminLogin("Admin", "secret", false));
    EXPECT_EQ(exits, 2);
    EXPECT_FALSE(LoginWindow().isVisible());

    WhenModal([](QWidget* top) { top->close(); });
    EXPECT_FALSE(ShowAdminLogin("Admin", "secret", true));
    EXPECT_EQ(exits, 2);
}

TEST_P(Login, SourceModeLoginLeavesTheCompanyLoginAlone)
{
    LoginStateGuard guard;
    SourceDbConnection = db->connect();
    AdminMode = false;
    CurrentUserKey = 3;
    WhenModalIs<frmLogin>([](frmLogin* dlg) {
        dlg->txtUserName->setText("Admin");
        dlg->txtPassword->setText("secret");
        dlg->cmdOK->click();
    });
    EXPECT_TRUE(ShowAdminLogin("Admin", "secret", true));
    EXPECT_FALSE(AdminMode);
    EXPECT_EQ(CurrentUserKey, 3);
    EXPECT_EQ(adminPwd(), "secret");
    SourceDbConnection.reset();
}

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
    WhenModalIs<frmLoginSQL>([=](frmLoginSQL* dlg) {
        dlg->txtUserID->setText(user);
        dlg->txtPassword->setText(pwd);
        dlg->txtDatabase->setText(database);
        dlg->txtServer->setText(server);
        dlg->cmdOK->click();
        if (after)
            after(dlg);
    });
}

} // namespace

TEST(LoginWindows, PasswordBoxesShowAStarForEachCharacter)
{
    for (QLineEdit* box : {LoginWindow().txtPassword, LoginSQLWindow().txtPassword}) {
        const QString kept = box->text();
        box->setText("pw 1");
        EXPECT_EQ(box->displayText(), "****") << box->window()->objectName().toStdString();
        box->setText(kept);
    }
}

TEST(SqlLogin, AnImportStoresUnderInventoryOldAndTheNextOpeningUnderInventoryMain)
{
    QFile::remove(MainIniPath());
    answerSqlLogin("importer", "old pw", "olddb", "oldhost");
    EXPECT_TRUE(ShowSqlLogin(QString(), "Old"));
    EXPECT_EQ(iniValue("InventoryOld", "UserID"), "importer");
    EXPECT_EQ(iniValue("InventoryOld", "DatabaseSQL"), "olddb");
    EXPECT_EQ(iniValue("InventoryOld", "Server"), "oldhost");
    const QString cipher = iniValue("InventoryOld", "Password");
    EXPECT_NE(cipher, "old pw");
    EXPECT_EQ(DecryptText(cipher, CipherSettingsKey()), "old pw");
    EXPECT_EQ(iniValue("InventoryMain", "UserID"), "<none>");
    const auto perms = QFileInfo(MainIniPath()).permissions();
    EXPECT_TRUE(perms.testFlag(QFileDevice::ReadOwner) && perms.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        << "the settings file holding the password is owner-only";

    // The next opening shows what was typed (the password box too) and stores under InventoryMain.
    WhenModalIs<frmLoginSQL>([](frmLoginSQL* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Backup Database");
        EXPECT_EQ(dlg->txtUserID->text(), "importer");
        dlg->txtPassword->clear();
        dlg->cmdOK->click();
    });
    EXPECT_TRUE(ShowSqlLogin("Backup Database"));
    EXPECT_EQ(iniValue("InventoryMain", "UserID"), "importer");
    EXPECT_EQ(iniValue("InventoryMain", "Password"), "") << "an empty password is stored empty";
    EXPECT_EQ(LoginSQLWindow().windowTitle(), "Backup Database");
    EXPECT_TRUE(LoginSQLWindow().pbRegim.isEmpty());

    WhenModal([](QWidget* top) { top->close(); });
    EXPECT_FALSE(ShowSqlLogin());
    EXPECT_EQ(LoginSQLWindow().windowTitle(), "Login SQL Server");
}

TEST(SqlLogin, AFailedStoreKeepsTheWindowOpenAndStoresNothing)
{
    QFile::remove(MainIniPath());
    ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "UserID", "kept"));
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
        dlg->cmdCancel->click();
    });
    EXPECT_FALSE(ShowSqlLogin());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    QFile f(MainIniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // A settings file that cannot be written (a folder in its place).
    QFile::remove(MainIniPath());
    ASSERT_TRUE(QDir().mkpath(MainIniPath()));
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
    QDir(MainIniPath()).removeRecursively();
}
