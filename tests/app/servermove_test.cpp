// The README's "Moving to PostgreSQL" on the throwaway server, as two users do it: the first
// starts the program with --new-server-database and types the login into the SQL login window,
// the second, on a data folder of their own, with --open-server; each saves a vendor and sees
// the other's. Then what the options refuse: each case told by name, the program not started,
// the settings file as it was.
#include "programsession.h"
#include "support/archivefiles.h"

#include "app/programstart.h"
#include "core/data/dialect.h"
#include "core/encryption.h"
#include "core/programoptions.h"
#include "core/ui/logindialogs.h"
#include "core/connect.h"
#include "core/ui/tabpane.h"
#include "database/ui/dbselect.h"
#include "database/schemacatalog.h"
#include "database/viewregistry.h"
#include "interop/ui/olddatabasecommands.h"
#include "lists/documentlist.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/listgrid.h"
#include "masters/ui/custdet.h"
#include "support/filemodes.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <functional>

namespace {

struct Login {
    QString server, database, user, password;
};

// What the user types into the SQL login window, box by box, and how the window is left.
struct Typing {
    Login login;
    bool cancelAfterOK = false; // the window is to stay open after OK: Cancel then
    // The window is to stay open after OK: this runs (the administrator's line, say), then OK again.
    std::function<void()> beforeOKAgain = {};
};

// A user's program on the user's own data folder, started as `stocklane <options>` starts it.
class UserProgram {
public:
    explicit UserProgram(const QString& folder) : folder_(folder) {}
    ~UserProgram() { stop(); }

    QString settingsFile() const { return folder_ + QStringLiteral("/Stocklane.ini"); }

    // Starts the program; when typing is given, the SQL login window the option shows is worked
    // with keys and clicks. The exit code StartProgram gave (-1: the main window is up).
    int start(const QStringList& options, const std::optional<Typing>& typing = std::nullopt)
    {
        if (!typing)
            return startWith(options, {});
        return startWith(options, [&](frmLoginSQL* w) { type(w, *typing); });
    }

    // Starts the program where the SQL login window is to come up, and atLogin works it; a plain
    // start offers it after telling that the login may not use the tables. connects: the main
    // window is to be up on an open database.
    int startWith(const QStringList& options, const std::function<void(frmLoginSQL*)>& atLogin, bool connects = true)
    {
        scope_.emplace(folder_);
        int rc = -2;
        const auto open = [&] { rc = StartProgram(QStringList{QStringLiteral("stocklane")} + options); };
        if (atLogin)
            ProgramSession::whileModal<frmLoginSQL>(open, atLogin);
        else
            open();
        main_ = qobject_cast<frmMain*>(MainForm);
        if (rc == -1) {
            EXPECT_TRUE(main_ && QTest::qWaitForWindowExposed(main_));
            if (connects)
                EXPECT_TRUE(ProgramSession::waitUntil([] { return DbConnection && DbConnection->isOpen(); }));
        }
        return rc;
    }

    // File > Backup ("mnuFileSaveAs") or File > Restore ("mnuRestoreAccess") of the open server
    // database as a person runs it: the entry of the File menu, the archive in the file dialog,
    // Enter in the login window, which the command fills with the desk's own login. Whether the
    // window stayed open after Enter (then it is cancelled).
    bool serverCommand(const char* entry, const QString& archive) const
    {
        const auto chooser = [&](const QString&, const QString&, const QString&, const QString&) { return archive; };
        SetDatabaseFileChooser(chooser);
        SetDatabaseSaveChooser(chooser);
        QAction* a = main_ ? main_->findChild<QAction*>(entry) : nullptr;
        EXPECT_TRUE(a && a->isVisible() && a->isEnabled()) << entry;
        bool stayed = false;
        if (a)
            ProgramSession::whileModal<frmLoginSQL>([&] { a->trigger(); },
                                                    [&](frmLoginSQL* w) {
                                                        ProgramSession::pressKey(Qt::Key_Return);
                                                        stayed = w->isVisible();
                                                        if (stayed)
                                                            ProgramSession::click(w->cmdCancel);
                                                    });
        SetDatabaseFileChooser({});
        SetDatabaseSaveChooser({});
        return stayed;
    }

    void stop()
    {
        ProgramSession::close(main_);
        scope_.reset();
    }

    // A plain start that is to tell why the stored login cannot be used, then offer the login
    // window filled with it (filled), with the ordinary pointer: Cancel there. The boxes told
    // before the window; no error list or "Not connect with Database" after it, no connection,
    // and the settings byte for byte as they were, while told and after Cancel.
    QStringList startAndCancelTheOfferedLogin(const Login& filled)
    {
        const QByteArray settings = FileBytesOrNone(settingsFile());
        QStringList shown;
        QByteArray settingsWhileTold;
        TestPresenter().clear();
        EXPECT_EQ(startWith({},
                            [&](frmLoginSQL* w) {
                                shown = TestPresenter().prompts();
                                settingsWhileTold = FileBytesOrNone(settingsFile());
                                EXPECT_EQ(w->txtServer->text(), filled.server);
                                EXPECT_EQ(w->txtDatabase->text(), filled.database);
                                EXPECT_EQ(w->txtUserID->text(), filled.user);
                                EXPECT_EQ(w->txtPassword->text(), filled.password);
                                const QCursor* pointer = QApplication::overrideCursor();
                                EXPECT_EQ(pointer ? pointer->shape() : Qt::ArrowCursor, Qt::ArrowCursor)
                                    << "the ordinary pointer, not a caller's hourglass";
                                ProgramSession::click(w->cmdCancel);
                            },
                            false),
                  -1);
        EXPECT_EQ(TestPresenter().prompts(), shown) << "no error list, no \"Not connect with Database\"";
        EXPECT_EQ(DbConnection, nullptr);
        stop();
        EXPECT_EQ(settingsWhileTold, settings);
        EXPECT_EQ(FileBytesOrNone(settingsFile()), settings) << "the settings as they were after Cancel";
        return shown;
    }

    frmMain* mainWindow() const { return main_; }
    // The box the login window selected for correcting after OK, when it stayed open.
    QString boxToCorrect() const { return boxToCorrect_; }
    CustomerList1* vendorList() const { return main_ ? dynamic_cast<CustomerList1*>(main_->CurrentPane()) : nullptr; }

    // The vendors the list shows, in its order.
    QString vendorsShown() const
    {
        CustomerList1* list = vendorList();
        if (!list)
            return QStringLiteral("<no list>");
        list->cmdRefresh_Click();
        const ListGrid* g = list->DataGrid1();
        const int c = g->gridModel()->columnOf(QStringLiteral("FullName"));
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->gridModel()->index(r, c).data().toString();
        out.sort();
        return out.join(',');
    }

    // A vendor added as a user adds one: Create New "Vendor", two boxes typed, OK.
    void addVendor(const QString& name, const QString& company) const
    {
        ProgramSession::whileModal<CustDet>(
            [&] { ProgramSession::click(ProgramSession::child<QPushButton>(main_, "cmdNewVendor")); },
            [&](CustDet* w) {
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields1_1"), name);
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields1_2"), company);
                ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdOK"));
            });
    }

private:
    void type(frmLoginSQL* w, const Typing& t)
    {
        // A person types once the window is on the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Login SQL Server"));
        EXPECT_EQ(QApplication::focusWidget(), w->txtServer) << "typing starts in the server box";
        ProgramSession::typeInto(w->txtServer, t.login.server);
        ProgramSession::typeInto(w->txtDatabase, t.login.database);
        ProgramSession::typeInto(w->txtUserID, t.login.user);
        ProgramSession::typeInto(w->txtPassword, t.login.password);
        ProgramSession::pressKey(Qt::Key_Return);
        if (t.beforeOKAgain) {
            EXPECT_TRUE(w->isVisible()) << "the window stays open for another try";
            boxToCorrect_ = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            t.beforeOKAgain();
            ProgramSession::pressKey(Qt::Key_Return);
        } else if (t.cancelAfterOK) {
            EXPECT_TRUE(w->isVisible()) << "the window stays open for another try";
            boxToCorrect_ = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            ProgramSession::click(w->cmdCancel);
        }
    }

    QString folder_;
    std::optional<DataFolderScope> scope_;
    QPointer<frmMain> main_;
    QString boxToCorrect_;
};

class MovingToPostgreSQL : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "no PostgreSQL server configured";
        SetPresenter(&boxes);
        TestPresenter().clear();
        server = qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT");
        shop = {server, "sl_t_shop_" + QString::number(QRandomGenerator::global()->generate(), 36),
                qEnvironmentVariable("STOCKLANE_PG_USER"), qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
        ASSERT_TRUE(admin.open(PgConnectionString({server, shop.user, shop.password}, PgMaintenanceDatabase), 2));
    }
    void TearDown() override
    {
        SetPresenter(&TestPresenter());
        QStringList made;
        for (const char* suffix : {"", "_empty", "_other", "_latin1", "_ctype", "_ro", "_damaged", "_schema", "_renamed"})
            made << shop.database + suffix;
        DropTestDatabases(made);
    }
    QString folder(const char* user) const { return home.path() + '/' + user; }
    // A database made by hand with the given settings; with tables, the program's built in it.
    void makeByHand(const QString& name, const QString& settings, bool programTables)
    {
        ASSERT_TRUE(admin.execute("CREATE DATABASE " + Dialect::postgres().quoteExactIdentifier(name) + " TEMPLATE template0 "
                                  + settings))
            << ErrorsText(admin).toStdString();
        if (!programTables)
            return;
        Connection db;
        ASSERT_TRUE(db.open(PgConnectionString({server, shop.user, shop.password}, name), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(db, TableScriptForRun(TableScriptText()))) << ErrorsText(db).toStdString();
    }

    // The shop as step 3 makes it, on the first user's data folder, with a vendor "Alpha".
    void makeTheShop(UserProgram& first)
    {
        TestPresenter().answers << Vb::Yes;
        ASSERT_EQ(first.start({"--new-server-database"}, Typing{shop}), -1);
        first.addVendor("Alpha", "Alpha Supply");
        first.stop();
    }

    // A connection to the shop's database as its owner.
    std::unique_ptr<Connection> shopDatabase() const
    {
        auto c = std::make_unique<Connection>();
        EXPECT_TRUE(c->open(PgConnectionString({server, shop.user, shop.password}, shop.database), 2))
            << ErrorsText(*c).toStdString();
        return c;
    }

    TestLogins logins; // outlives the databases they own or have rights in
    BoxCheckingPresenter boxes;
    QTemporaryDir home;
    QString server;
    Login shop;
    Connection admin;
};

TEST_F(MovingToPostgreSQL, TheFirstUserMakesTheDatabaseTheSecondOpensItAndEachSeesWhatTheOtherSaved)
{
    // Step 3: the first user makes the database.
    UserProgram first(folder("first"));
    TestPresenter().answers << Vb::Yes;
    ASSERT_EQ(first.start({"--new-server-database"}, Typing{shop}), -1);
    EXPECT_EQ(TestPresenter().prompts(),
              (QStringList{"Are you sure you want to create Database " + shop.database + "?", "The Database is created"}));
    EXPECT_EQ(DbConnection->scalar("select current_database()").toString(), shop.database);
    const auto setting = [](const QString& file, const char* key) {
        return ReadIniString(file, "InventoryMain", key, "<none>");
    };
    EXPECT_EQ(setting(first.settingsFile(), "Type"), "2");
    EXPECT_EQ(setting(first.settingsFile(), "Server"), server);
    EXPECT_EQ(setting(first.settingsFile(), "DatabaseSQL"), shop.database);
    EXPECT_EQ(setting(first.settingsFile(), "UserID"), shop.user);
    EXPECT_FALSE(FileBytesOrNone(first.settingsFile()).contains(shop.password.toUtf8())) << "the password is enciphered";
    EXPECT_EQ(DecryptText(setting(first.settingsFile(), "Password"), CipherSettingsKey()), shop.password);
    ASSERT_NE(first.vendorList(), nullptr) << "the program opens on the vendor list";
    first.addVendor("Alpha", "Alpha Supply");
    first.stop();

    // Step 4: the second user, on a data folder of their own.
    UserProgram second(folder("second"));
    TestPresenter().clear();
    ASSERT_EQ(second.start({"--open-server"}, Typing{shop}), -1);
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
    EXPECT_EQ(setting(second.settingsFile(), "Type"), "2");
    EXPECT_EQ(setting(second.settingsFile(), "DatabaseSQL"), shop.database);
    EXPECT_EQ(DecryptText(setting(second.settingsFile(), "Password"), CipherSettingsKey()), shop.password);
    EXPECT_EQ(second.vendorsShown(), "Alpha");
    second.addVendor("Beta", "Beta Parts");
    second.stop();

    // The first user's next start, without an option, opens the server database again.
    ASSERT_EQ(first.start({}), -1);
    EXPECT_EQ(first.vendorsShown(), "Alpha,Beta");
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
    first.stop();

    // Step 5: what each data folder holds: the settings, the lists' columns and the files the
    // program writes; the company's rows are on the server.
    for (const char* user : {"first", "second"}) {
        QStringList files = QDir(folder(user)).entryList(QDir::Files);
        files.sort();
        EXPECT_EQ(files.join(','), "Dinvent.ddb,InvSQL.psw,Invent.ddb,Invent.idb,InventGr.ini,Qinvent.ddb,Stocklane.ini")
            << user;
    }
}

TEST_F(MovingToPostgreSQL, TheShopMovesItsListsAndStockAndItsDocumentsStayInTheFile)
{
    // The shop on its file database: a vendor, an item with 5 on hand in a location, the receipt
    // that brought them; the item list was the last entry used.
    UserProgram owner(folder("owner"));
    ASSERT_EQ(owner.start({}), -1);
    owner.addVendor("Alpha", "Alpha Supply");
    Connection& file = *DbConnection;
    for (const char* sql :
         {"insert into Warehouse (FullName) values ('Back room')",
          "insert into Product (FullName, ProductCode, InvDescription, YourCost, TaxInv, ProdType) "
          "values ('Bolt', 'Bolt', 'Bolt desc', 2.5, 0, 2)",
          "insert into Receiver (ReceiverNomer, TxnType, KeyCode, Total) values ('0000001', 0, 'From Alpha', 12.5)",
          "insert into ReceiverDetail (ReceiverNomer, ProductKey, Warehouse, ToDayReceiv, Status) select '0000001', "
          "ProductKey, (select PKey from Warehouse where FullName = 'Back room'), 5, 0 from Product where FullName = 'Bolt'"})
        ASSERT_TRUE(file.execute(sql)) << sql << ": " << ErrorsText(file).toStdString();
    QListWidget* entries = owner.mainWindow()->List1(0);
    const long itemListTab = entries->item(0)->data(Qt::UserRole).toLongLong();
    ProgramSession::activate(owner.mainWindow());
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier, entries->visualItemRect(entries->item(0)).center());
    ASSERT_EQ(owner.mainWindow()->PrevTabNumber, itemListTab);
    owner.stop();
    const QString fileDatabase = folder("owner") + "/Invent.idb";

    // Step 3: the server database, opened on the entry last used.
    TestPresenter().clear();
    TestPresenter().answers << Vb::Yes;
    ASSERT_EQ(owner.start({"--new-server-database"}, Typing{shop}), -1);
    EXPECT_EQ(owner.mainWindow()->PrevTabNumber, itemListTab);

    // File > "Import from previous database" > "Load from Database file" with the old file.
    TestPresenter().clear();
    TestPresenter().answers << Vb::Yes; // the opening receipt
    LoadOldDatabaseFile(fileDatabase);
    EXPECT_EQ(TestPresenter().prompts(),
              (QStringList{"System imported the Customers,Vendors and Items. Do you want create a receiving item "
                           "receipt with 'On Hand' amounts?",
                           "Successful downloading!"}));
    Connection& db = *DbConnection;
    EXPECT_EQ(db.scalar("select current_database()").toString(), shop.database);
    const auto rows = [&](const QString& sql) {
        QStringList out;
        std::unique_ptr<Recordset> rs = db.query(sql);
        EXPECT_TRUE(rs) << ErrorsText(db).toStdString();
        for (; rs && !rs->eof(); rs->moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i)
                fields << VariantText(rs->value(i));
            out << fields.join(',');
        }
        return out.join('|');
    };
    EXPECT_EQ(rows("select FullName from Vendor"), "Alpha");
    EXPECT_EQ(rows("select FullName, On_Hand from Stock where On_Hand <> 0"), "Bolt,5");
    // The stock came as one opening receipt, which the Receiving list shows; the file's receipt
    // stayed there.
    const DocumentListKind* receipts = DocumentListKindFor("Receiver");
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(rows("select InvNomer, KeyCode, Total from (" + DocumentListSql(*receipts, "", 0, "") + ") q"),
              "0000001,Initial receiving,12.5");
    owner.stop();
    Connection old;
    ASSERT_TRUE(old.open(BuildConnectionString("1", fileDatabase, {}, {}, {}), 1)) << ErrorsText(old).toStdString();
    EXPECT_EQ(old.scalar("select KeyCode from Receiver where ReceiverNomer = '0000001'").toString(), "From Alpha");
}

TEST_F(MovingToPostgreSQL, WhatTheOptionsRefuseIsToldByNameAndChangesNothing)
{
    // A company database with the program's tables, kept by the first user's settings.
    UserProgram first(folder("first"));
    ASSERT_NO_FATAL_FAILURE(makeTheShop(first));
    ASSERT_TRUE(CreatePgDatabase(admin, shop.database + "_empty")); // as made by hand, never filled
    // Another program's database with a table "company" of its own shape.
    makeByHand(shop.database + "_other", "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'", false);
    {
        Connection other;
        ASSERT_TRUE(other.open(PgConnectionString({server, shop.user, shop.password}, shop.database + "_other"), 2));
        ASSERT_TRUE(other.execute("create table company (id integer primary key, name text)"));
    }
    // The program's tables in a database of another encoding, and an empty one whose character
    // type folds no letters but ASCII.
    makeByHand(shop.database + "_latin1", "ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C'", true);
    makeByHand(shop.database + "_ctype", "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'", false);
    // The program's database whose invoices lost their total, and with it the views that read it.
    makeByHand(shop.database + "_damaged", "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'", true);
    {
        Connection damaged;
        ASSERT_TRUE(damaged.open(PgConnectionString({server, shop.user, shop.password}, shop.database + "_damaged"), 2));
        ASSERT_TRUE(damaged.execute("set client_min_messages = warning"));
        ASSERT_TRUE(damaged.execute("alter table invoice drop column total cascade"));
    }
    // The program's database whose schema nobody may use: its tables are out of sight.
    makeByHand(shop.database + "_schema", "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'", true);
    {
        Connection closed;
        ASSERT_TRUE(closed.open(PgConnectionString({server, shop.user, shop.password}, shop.database + "_schema"), 2));
        ASSERT_TRUE(closed.execute("REVOKE ALL ON SCHEMA public FROM pg_database_owner, PUBLIC"));
    }
    // What another program's database lacks: the tables but its "company", that table's
    // columns, and the views.
    const QString otherLacks = QString::number(CatalogTables().size() - 1 + FindCatalogTable("Company")->columns.size()
                                               + AllViews().size() - 3);
    const QString nothing = server.section(':', 0, 0) + ":1";

    Login wrongPassword = shop;
    wrongPassword.password += "x";
    Login unreachable = shop;
    unreachable.server = nothing;
    Login empty = shop;
    empty.database = shop.database + "_empty";
    Login missing = shop;
    missing.database = shop.database + "_none";
    const auto named = [&](const char* suffix) {
        Login l = shop;
        l.database = shop.database + suffix;
        return l;
    };
    Login letters = shop;
    letters.server = server.section(':', 0, 0) + ":abc";
    Login portAlone = shop;
    portAlone.server = ':' + server.section(':', 1);
    Login ipv6 = shop;
    ipv6.server = "[::1]:1";
    Login twoPorts = shop;
    twoPorts.server = server + ":1";
    Login bigPort = shop;
    bigPort.server = server.section(':', 0, 0) + ":65536";
    Login plainUser = shop;
    plainUser.user = qEnvironmentVariable("STOCKLANE_PG_PLAIN_USER", "stocklane_plain");
    plainUser.database = shop.database + "_plain";
    // Second desks' own logins on the shop's database: without rights on its tables, with SELECT
    // only, and with the rights on the tables but not on their key numbers' sequences.
    const auto desk = [&](const QStringList& grants) {
        Login l = shop;
        l.user = logins.make("sl_t_desk_");
        auto owner = shopDatabase();
        for (const QString& grant : grants)
            EXPECT_TRUE(owner->execute(grant.arg(l.user))) << ErrorsText(*owner).toStdString();
        return l;
    };
    const Login noRights = desk({});
    const Login selectOnly = desk({"GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1"});
    const Login noSequences = desk({"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"});
    const auto mayNot = [&](const Login& l, const QString& lacks) {
        return "The user \"" + l.user + "\" may not read and write the tables of the database \"" + shop.database
               + "\" on the server " + PgServerLogin{server, {}, {}}.address() + ": it " + lacks;
    };
    // An empty database an administrator made without OWNER: another login's.
    const QString otherLogin = logins.make("sl_t_other_", "CREATEDB");
    Login theirs = shop;
    theirs.database = shop.database + "_theirs";
    Connection other;
    ASSERT_TRUE(other.open(PgConnectionString({server, otherLogin, shop.password}, PgMaintenanceDatabase), 2));
    ASSERT_TRUE(CreatePgDatabase(other, theirs.database)) << ErrorsText(other).toStdString();
    const auto dropTheirs = qScopeGuard([&] { DropTestDatabases({theirs.database}); });
    const QString settings = " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8';";
    // An empty database can be dropped and made anew under its name; one that holds tables
    // gets a database under another name, as dropping it deletes what it holds.
    const auto remade = [&](const Login& l) {
        return " It was left as it is.\n\nGive another name, or have the server's administrator drop this database "
               "and make it anew so (in psql), then fill it with: stocklane --new-server-database\n\nDROP DATABASE "
               + l.database + ";\nCREATE DATABASE " + l.database + " OWNER " + shop.user + settings;
    };
    const auto movedAway = [&](const Login& l) {
        return " It was left as it is.\n\nWhat it holds can move to a database made so under another name: the "
               "server's administrator makes it (in psql), stocklane --new-server-database fills it, and File > "
               "\"Import from previous database\" brings this one's lists over. Dropping this database to make it anew "
               "deletes what it holds.\n\nCREATE DATABASE "
               + l.database + "_new OWNER " + shop.user + settings;
    };
    const QString utf8 = ": the program's databases are UTF8 with collation \"C\" and character type \"C.UTF-8\", "
                         "which keep every text and match names in any letter case.";
    const QString address = PgServerLogin{server, {}, {}}.address();
    const struct Case {
        const char* what;
        const char* folder; // "first" has settings, "fresh" none
        QStringList options;
        std::optional<Login> typed;
        QString told;             // the start of the one message
        const char* boxToCorrect; // the box selected afterwards
    } cases[] = {
        {"an unknown option", "first", {"--open-sever"}, std::nullopt, "", ""},
        {"open: nothing answers", "first", {"--open-server"}, unreachable,
         "The server " + nothing + " does not answer.", "txtServer"},
        {"open: a wrong password", "first", {"--open-server"}, wrongPassword,
         "The server " + address + " does not let user \"" + shop.user + "\" into the database \"" + shop.database
             + "\": it does not take the password, which is wrong or has expired",
         "txtPassword"},
        {"open: no such database", "fresh", {"--open-server"}, missing,
         "The server " + address + " has no database \"" + missing.database
             + "\".\n\nTo make it, run: stocklane --new-server-database",
         "txtDatabase"},
        {"open: a database without the program's tables", "fresh", {"--open-server"}, empty,
         "The database \"" + empty.database + "\" on the server " + address
             + " does not hold the program's tables.\n\nTo make them, run: stocklane --new-server-database",
         "txtDatabase"},
        {"open: another program's database", "first", {"--open-server"}, named("_other"),
         "The database \"" + shop.database + "_other\" on the server " + address
             + " holds another program's tables: it has no table invoice, table invoicedetail, table sorder and "
             + otherLacks + " more. "
               "It was left as it is.\n\nGive the name of the program's database, or make one under a new name: "
               "stocklane --new-server-database",
         "txtDatabase"},
        {"open: the program's database lacking a column and the views that read it", "first", {"--open-server"},
         named("_damaged"),
         "The database \"" + shop.database + "_damaged\" on the server " + address
             + " lacks tables, columns or views the program uses: it has no column invoice.total, view ",
         "txtDatabase"},
        {"open: the program's tables in LATIN1", "first", {"--open-server"}, named("_latin1"),
         "The database \"" + shop.database + "_latin1\" on the server " + address
             + " is made with encoding LATIN1, collation \"C\" and character type \"C\"" + utf8 + movedAway(named("_latin1")),
         "txtDatabase"},
        {"open: the program's database whose schema may not be used", "first", {"--open-server"}, named("_schema"),
         "The user \"" + shop.user + "\" may not read and write the tables of the database \"" + shop.database
             + "_schema\" on the server " + address + ": it has no rights on schema public. The settings were left as "
               "they were.\n\nAsk the server's administrator to let the user work with the database's tables by giving "
               "the database's owner (pg_database_owner) back its rights on the schema \"public\", which were taken "
               "from it, in psql:\n\n\\c " + shop.database + "_schema\nGRANT USAGE, CREATE ON SCHEMA public TO "
               "pg_database_owner;\n\nThen press OK again.",
         "txtUserID"},
        {"open: a second desk's login without rights on the tables", "fresh", {"--open-server"}, noRights,
         mayNot(noRights, "has no rights on table "), "txtUserID"},
        {"open: a second desk's login that may only read", "fresh", {"--open-server"}, selectOnly,
         mayNot(selectOnly, "may read but not write table invoice, table invoicedetail, table sorder and "
                                + QString::number(CatalogTables().size() - 3) + " more, and has no rights on sequence "),
         "txtUserID"},
        {"open: a second desk's login without rights on the sequences", "fresh", {"--open-server"}, noSequences,
         mayNot(noSequences, "has no rights on sequence "), "txtUserID"},
        {"new: an empty database of another login's", "first", {"--new-server-database"}, theirs,
         "The database \"" + theirs.database + "\" on the server " + address + " belongs to another login, \""
             + otherLogin + "\": the user \"" + shop.user + "\" may not fill it with the program's tables. It was left "
             "as it is.\n\nAsk the server's administrator to give the database to the user, in psql:\n\nALTER DATABASE "
             + theirs.database + " OWNER TO " + shop.user + ";\n\nThen press OK again. Or give another name.",
         "txtDatabase"},
        {"open: a port of letters", "first", {"--open-server"}, letters,
         "The port of the server \"" + letters.server + "\" must be a number from 1 to 65535", "txtServer"},
        {"new: nothing answers", "fresh", {"--new-server-database"}, unreachable,
         "The server " + nothing + " does not answer.", "txtServer"},
        {"new: a wrong password", "first", {"--new-server-database"}, wrongPassword,
         "The server " + address + " does not let user \"" + shop.user + "\" into the database \"postgres\"",
         "txtPassword"},
        {"new: an empty database of another character type", "first", {"--new-server-database"}, named("_ctype"),
         "The database \"" + shop.database + "_ctype\" on the server " + address
             + " is made with encoding UTF8, collation \"C\" and character type \"C\"" + utf8 + remade(named("_ctype")),
         "txtDatabase"},
        {"new: a port of letters", "fresh", {"--new-server-database"}, letters,
         "The port of the server \"" + letters.server + "\" must be a number from 1 to 65535", "txtServer"},
        {"new: a database that holds the program's tables", "first", {"--new-server-database"}, shop,
         "The database \"" + shop.database + "\" on the server " + address
             + " holds the program's tables already: it was left as it is.\n\nTo work in it, run: stocklane "
               "--open-server\nFor a new database, give another name.",
         "txtDatabase"},
        {"new: another program's database", "first", {"--new-server-database"}, named("_other"),
         "The database \"" + shop.database + "_other\" on the server " + address
             + " holds another program's tables: it has no table invoice, table invoicedetail, table sorder and "
             + otherLacks + " more. It was left as it is.\n\nGive a new name for the program's database.",
         "txtDatabase"},
        {"new: the program's tables in LATIN1", "first", {"--new-server-database"}, named("_latin1"),
         "The database \"" + shop.database + "_latin1\" on the server " + address
             + " is made with encoding LATIN1, collation \"C\" and character type \"C\"" + utf8 + movedAway(named("_latin1")),
         "txtDatabase"},
        {"new: a login that may not create databases", "fresh", {"--new-server-database"}, plainUser,
         "The user \"" + plainUser.user + "\" may not create databases on the server " + address
             + ".\n\nAsk the server's administrator to make the database \"" + plainUser.database
             + "\" for it as the README says, in psql:\n\nCREATE DATABASE " + plainUser.database + " OWNER "
             + plainUser.user + settings
             + "\n\nThen press OK again (or later run stocklane --new-server-database): the program fills the empty "
               "database. Or give a user that may create databases (CREATEDB).",
         "txtDatabase"},
        // The server box: a port without a server, and an IPv6 address in brackets with its port
        // (nothing answers there).
        {"open: a port without a server", "fresh", {"--open-server"}, portAlone,
         "The server \"" + portAlone.server + "\" names no server: give its name or address before the port (for "
               "example localhost" + portAlone.server + ").",
         "txtServer"},
        {"new: an IPv6 address in brackets", "fresh", {"--new-server-database"}, ipv6,
         "The server [::1]:1 does not answer.", "txtServer"},
        {"new: the port 65536", "fresh", {"--new-server-database"}, bigPort,
         "The port of the server \"" + bigPort.server + "\" must be a number from 1 to 65535", "txtServer"},
        // More colons than a port takes, which no IPv6 address has.
        {"open: a port after the port", "first", {"--open-server"}, twoPorts,
         "The server \"" + twoPorts.server + "\" is written in none of the forms the program reads", "txtServer"},
        {"new: a port after the port", "fresh", {"--new-server-database"}, twoPorts,
         "The server \"" + twoPorts.server + "\" is written in none of the forms the program reads", "txtServer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserProgram user(folder(c.folder));
        const QByteArray settings = FileBytesOrNone(user.settingsFile());
        TestPresenter().clear();
        if (c.typed) {
            EXPECT_EQ(user.start(c.options, Typing{*c.typed, true}), 1);
            ASSERT_EQ(TestPresenter().shown.size(), 1) << TestPresenter().prompts().join(" / ").toStdString();
            EXPECT_TRUE(TestPresenter().shown[0].prompt.startsWith(c.told))
                << TestPresenter().shown[0].prompt.toStdString();
            EXPECT_EQ(user.boxToCorrect(), c.boxToCorrect);
        } else {
            EXPECT_EQ(user.start(c.options), 2);
            EXPECT_EQ(ParseProgramOptions({"stocklane", "--open-sever"}).error, "Unknown option '--open-sever'.");
            EXPECT_EQ(TestPresenter().shown.size(), 0);
        }
        EXPECT_EQ(user.mainWindow(), nullptr) << "the program did not start";
        EXPECT_EQ(FileBytesOrNone(user.settingsFile()), settings) << "the settings file is as it was";
        user.stop();
    }

    // The first user's database and settings are as they were; the empty databases stay empty.
    ASSERT_EQ(first.start({}), -1);
    EXPECT_EQ(DbConnection->scalar("select current_database()").toString(), shop.database);
    EXPECT_EQ(first.vendorsShown(), "Alpha");
    first.stop();
    for (const Login& l : {named("_empty"), named("_ctype"), theirs}) {
        Connection db;
        ASSERT_TRUE(db.open(PgConnectionString({server, l.database == theirs.database ? otherLogin : shop.user, shop.password}, l.database),
                            2));
        bool empty = false;
        EXPECT_TRUE(PgDatabaseIsEmpty(db, &empty) && empty) << l.database.toStdString();
        EXPECT_EQ(db.scalar("select count(*) from pg_extension where extname = 'citext'").toInt(), 0)
            << "nothing written: " << l.database.toStdString();
    }
}

// The README's second desk with a login of its own: told what the login lacks and the
// administrator's line, the settings as they were, until the line is run word for word; then OK
// opens the database and each desk sees what the other saved. That login, a member of the
// program's now, fills an empty database made for the program's login as the owner would: the
// tables are the owner's, and the owner's login opens it.
TEST_F(MovingToPostgreSQL, ASecondDeskWithALoginOfItsOwnOpensOnceTheAdministratorsLineIsRun)
{
    UserProgram first(folder("first"));
    ASSERT_NO_FATAL_FAILURE(makeTheShop(first));

    Login clerk = shop;
    clerk.user = logins.make("sl_t_clerk_");
    UserProgram second(folder("clerk"));
    ASSERT_EQ(second.start({}), -1); // an earlier start on the file database
    second.stop();
    const QByteArray settings = FileBytesOrNone(second.settingsFile());
    QString told, line;
    QByteArray settingsWhileTold;
    TestPresenter().clear();
    Typing typing{clerk};
    typing.beforeOKAgain = [&] {
        told = TestPresenter().prompts().join(" / ");
        settingsWhileTold = FileBytesOrNone(second.settingsFile());
        line = told.section("in psql:\n\n", 1).section('\n', 0, 0);
        logins.run(line);
        TestPresenter().clear();
    };
    ASSERT_EQ(second.start({"--open-server"}, typing), -1) << told.toStdString();
    EXPECT_TRUE(told.startsWith("The user \"" + clerk.user + "\" may not read and write the tables of the database \""
                                + shop.database + "\""))
        << told.toStdString();
    EXPECT_EQ(line, "GRANT " + shop.user + " TO " + clerk.user + ";");
    EXPECT_EQ(settingsWhileTold, settings) << "the settings file is as it was";
    EXPECT_EQ(second.boxToCorrect(), "txtUserID");
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
    EXPECT_EQ(ReadIniString(second.settingsFile(), "InventoryMain", "UserID", "<none>"), clerk.user);
    EXPECT_EQ(second.vendorsShown(), "Alpha");
    second.addVendor("Beta", "Beta Parts");
    second.stop();
    ASSERT_EQ(first.start({}), -1);
    EXPECT_EQ(first.vendorsShown(), "Alpha,Beta");
    first.stop();

    Login filled = clerk;
    filled.database = shop.database + "_empty";
    ASSERT_TRUE(CreatePgDatabase(admin, filled.database)); // the program's login's
    TestPresenter().clear();
    TestPresenter().answers << Vb::Yes;
    ASSERT_EQ(second.start({"--new-server-database"}, Typing{filled}), -1);
    EXPECT_EQ(TestPresenter().prompts(), (QStringList{"Are you sure you want to create Database " + filled.database + "?",
                                                      "The Database is created"}));
    second.stop();
    Login owner = shop;
    owner.database = filled.database;
    TestPresenter().clear();
    ASSERT_EQ(first.start({"--open-server"}, Typing{owner}), -1);
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
    EXPECT_EQ(DbConnection->scalar("select string_agg(distinct tableowner, ',') from pg_tables where schemaname = "
                                   "'public'")
                  .toString(),
              shop.user);
    first.stop();
}

TEST_F(MovingToPostgreSQL, ADataFolderThatCannotBeWrittenGetsTheDatabaseMadeAndSaysHowToOpenIt)
{
    // A user's data folder from an earlier start, now read-only.
    UserProgram user(folder("ro"));
    ASSERT_EQ(user.start({}), -1);
    user.stop();
    const QByteArray settings = FileBytesOrNone(user.settingsFile());
    const QStringList files = QDir(folder("ro")).entryList(QDir::Files);
    Login made = shop;
    made.database = shop.database + "_ro";
    {
        FileModesObeyed modes;
        QFile::setPermissions(folder("ro"), QFile::ReadOwner | QFile::ExeOwner);
        const auto writable = qScopeGuard(
            [&] { QFile::setPermissions(folder("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        TestPresenter().clear();
        TestPresenter().answers << Vb::Yes;
        EXPECT_EQ(user.start({"--new-server-database"}, Typing{made}), 1) << "the program ends";
        EXPECT_EQ(user.mainWindow(), nullptr);
        const QStringList told = TestPresenter().prompts();
        ASSERT_EQ(told.size(), 3) << told.join(" / ").toStdString();
        EXPECT_EQ(told[1], "The Database is created");
        const QString address = PgServerLogin{server, {}, {}}.address();
        EXPECT_TRUE(told[2].startsWith("The database \"" + made.database + "\" was made on the server " + address
                                       + ", but the settings could not be saved: The settings file cannot be written: "))
            << told[2].toStdString();
        EXPECT_TRUE(told[2].contains("Permission denied")) << told[2].toStdString();
        EXPECT_TRUE(told[2].contains("Once the data folder can be written, run: stocklane --open-server"))
            << told[2].toStdString();
        user.stop();
    }
    EXPECT_EQ(FileBytesOrNone(user.settingsFile()), settings) << "the settings file is as it was";
    EXPECT_EQ(QDir(folder("ro")).entryList(QDir::Files), files) << "no file was left behind";
    // The database is whole: once the folder can be written, --open-server opens it.
    TestPresenter().clear();
    ASSERT_EQ(user.start({"--open-server"}, Typing{made}), -1);
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
    EXPECT_EQ(DbConnection->scalar("select current_database()").toString(), made.database);
    EXPECT_EQ(user.vendorsShown(), "");
}

// The administrator's week by the README: the program's login owns the shop; desks log in as it,
// as a member of it (step 5's GRANT), as a member through a second role, and as a superuser; a
// login that may create databases works with rights on the tables alone. A restore from each
// desk's own login: the members' and the superuser's keep the shop and all in it the owner's;
// the other is refused in the login window, naming the owner, nothing replaced. After each,
// every desk that opened the shop before opens it again, with no box, showing what the restore
// brought back.
TEST_F(MovingToPostgreSQL, AfterARestoreFromAnyDeskEveryDeskOpensTheShop)
{
    const QString superuser = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
    if (superuser.isEmpty())
        GTEST_FAIL() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
    UserProgram owner(folder("owner"));
    TestPresenter().answers << Vb::Yes;
    ASSERT_EQ(owner.start({"--new-server-database"}, Typing{shop}), -1);
    owner.addVendor("Alpha", "Alpha Supply");
    const QString archive = folder("owner") + "/shop.zip";
    EXPECT_FALSE(owner.serverCommand("mnuFileSaveAs", archive));
    owner.stop();
    ASSERT_TRUE(QFileInfo::exists(archive));

    const auto loginOf = [&](const QString& user) {
        Login l = shop;
        l.user = user;
        return l;
    };
    const Login creator = loginOf(logins.make("sl_t_creator_", "CREATEDB"));
    {
        auto db = shopDatabase();
        for (const char* grant : {"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1",
                                  "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1"})
            ASSERT_TRUE(db->execute(QString(grant).arg(creator.user))) << ErrorsText(*db).toStdString();
    }
    struct Desk {
        const char* what;
        Login login;
        std::unique_ptr<UserProgram> program;
    };
    std::vector<Desk> desks;
    desks.push_back({"the owner's", shop, nullptr});
    desks.push_back({"a member's", loginOf(logins.make("sl_t_clerk_", "IN ROLE " + shop.user)), nullptr});
    desks.push_back({"a member's through a second role",
                     loginOf(logins.make("sl_t_clerk_", "IN ROLE " + logins.make("sl_t_staff_", "IN ROLE " + shop.user))),
                     nullptr});
    desks.push_back({"a superuser's", loginOf(superuser), nullptr});
    desks.push_back({"a login's with rights on the tables alone", creator, nullptr});
    for (Desk& d : desks) {
        SCOPED_TRACE(d.what);
        d.program = std::make_unique<UserProgram>(folder(d.login.user.toUtf8().constData()));
        TestPresenter().clear();
        ASSERT_EQ(d.program->start({"--open-server"}, Typing{d.login}), -1);
        EXPECT_EQ(TestPresenter().prompts(), QStringList());
        EXPECT_EQ(d.program->vendorsShown(), "Alpha");
        d.program->stop();
    }
    const QString address = PgServerLogin{server, {}, {}}.address();
    // The login with rights alone first: the others' restores take its rights (as the README says).
    std::rotate(desks.begin(), desks.end() - 1, desks.end());
    for (Desk& restorer : desks) {
        SCOPED_TRACE(std::string("a restore from ") + restorer.what + " desk");
        const bool refused = restorer.login.user == creator.user;
        ASSERT_TRUE(shopDatabase()->execute("insert into Vendor (VendorNomer, FullName, CompanyName, Sublevel) values "
                                            "('Later', 'Later', 'Later', 0)"));
        ASSERT_EQ(restorer.program->start({}), -1);
        TestPresenter().clear();
        TestPresenter().answers << Vb::Yes;
        EXPECT_EQ(restorer.program->serverCommand("mnuRestoreAccess", archive), refused);
        const QStringList told = TestPresenter().prompts();
        if (refused) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith("The database \"" + shop.database + "\" on the server " + address
                                           + " belongs to \"" + shop.user + "\", and the user \"" + creator.user
                                           + "\" is not a member of \"" + shop.user + "\""))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains("GRANT " + shop.user + " TO " + creator.user + ";")) << told[0].toStdString();
        } else {
            EXPECT_EQ(told, (QStringList{"Are you sure you want to replace existing datadase?",
                                         archive + " Restored Successfully to database " + shop.database}));
        }
        restorer.program->stop();
        EXPECT_EQ(shopDatabase()
                      ->scalar("select string_agg(distinct o, ',') from (select pg_get_userbyid(relowner) as o from "
                               "pg_class where relnamespace = 'public'::regnamespace union select "
                               "pg_get_userbyid(datdba) from pg_database where datname = current_database()) as owners")
                      .toString(),
                  shop.user)
            << "the shop, its tables, views and sequences";
        for (Desk& d : desks) {
            if (!refused && d.login.user == creator.user)
                continue;
            SCOPED_TRACE(std::string("then ") + d.what + " desk");
            TestPresenter().clear();
            ASSERT_EQ(d.program->start({}), -1);
            EXPECT_EQ(TestPresenter().prompts(), QStringList());
            EXPECT_EQ(d.program->vendorsShown(), refused ? "Alpha,Later" : "Alpha");
            d.program->stop();
        }
    }
}

// Desks whose rights were taken after their settings were saved: by a REVOKE on one table, on
// one sequence, and the owner's desk after the shop and all in it changed owner (as a restore by
// a member with an older version left it: the member's, the member the program login's). A
// plain start tells what the login lacks and the administrator's line, as the login window
// tells it, and offers that window, filled with the desk's login; Cancel leaves the settings
// byte for byte; the line, run as written, lets OK open the shop, and so every start after.
TEST_F(MovingToPostgreSQL, APlainStartOfADeskWhoseRightsWereTakenTellsTheLineAndOffersTheLoginWindow)
{
    const QString superuser = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
    if (superuser.isEmpty())
        GTEST_FAIL() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
    UserProgram first(folder("first"));
    ASSERT_NO_FATAL_FAILURE(makeTheShop(first));
    const QString address = PgServerLogin{server, {}, {}}.address();
    // A desk of a login with rights on the tables and their sequences, its settings saved.
    const auto desk = [&](const char* name) {
        Login l = shop;
        l.user = logins.make("sl_t_desk_");
        auto db = shopDatabase();
        for (const char* grant : {"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1",
                                  "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1"})
            EXPECT_TRUE(db->execute(QString(grant).arg(l.user))) << ErrorsText(*db).toStdString();
        UserProgram program(folder(name));
        EXPECT_EQ(program.start({"--open-server"}, Typing{l}), -1);
        program.stop();
        return l;
    };
    const Login table = desk("table"), sequence = desk("sequence"), unread = desk("unread");
    ASSERT_TRUE(shopDatabase()->execute("REVOKE INSERT ON invoice FROM " + table.user));
    ASSERT_TRUE(shopDatabase()->execute("REVOKE ALL ON SEQUENCE customer_customerkey_seq FROM " + sequence.user));
    ASSERT_TRUE(shopDatabase()->execute("REVOKE SELECT ON SEQUENCE customer_customerkey_seq FROM " + unread.user));
    // The shop to be given to a member of the program's login.
    const QString member = logins.make("sl_t_clerk_", "IN ROLE " + shop.user);
    const auto giveToMember = [&] {
        Connection administrator;
        ASSERT_TRUE(administrator.open(PgConnectionString({server, superuser, shop.password}, shop.database), 2));
        ASSERT_TRUE(administrator.execute(GiveTablesStatement(member))) << ErrorsText(administrator).toStdString();
        ASSERT_TRUE(administrator.execute("ALTER DATABASE " + shop.database + " OWNER TO " + member));
    };
    const auto told = [&](const Login& l, const QString& lacks, const QString& how) {
        return "The user \"" + l.user + "\" may not read and write the tables of the database \"" + shop.database
               + "\" on the server " + address + ": it " + lacks + ". The settings were left as they were.\n\nAsk "
               "the server's administrator to let the user work with the database's tables " + how;
    };
    const QString then = "Then press OK in the login window that follows, or start the program again.";
    qsizetype keyed = 0; // the tables with a key number, each with its sequence
    for (const CatalogTable& t : CatalogTables())
        keyed += !t.keyColumn().isEmpty();
    const auto grant = [&](const Login& l) {
        return "by making it a member of their owner, in psql:\n\nGRANT " + shop.user + " TO " + l.user + ";\n\n"
               + then + " The membership lasts through the program's upgrades and restores. Or type the login that "
               "owns the tables (\"" + shop.user + "\") and its password in the User Name and Password boxes of the "
               "login window that follows.";
    };
    const struct Case {
        const char* what;
        const char* folder;
        Login login;
        QString told;
        QString runBy; // the administrator's login that runs the line
        std::function<void()> before = {};
    } cases[] = {
        {"a REVOKE on one table", "table", table, told(table, "may read but not write table invoice", grant(table)),
         qEnvironmentVariable("STOCKLANE_PG_ROLES_USER")},
        {"a REVOKE on one sequence", "sequence", sequence,
         told(sequence, "has no rights on sequence customer_customerkey_seq", grant(sequence)),
         qEnvironmentVariable("STOCKLANE_PG_ROLES_USER")},
        {"a sequence's SELECT taken", "unread", unread,
         told(unread, "draws key numbers from sequence customer_customerkey_seq but may not read it, as a backup does",
              grant(unread)),
         qEnvironmentVariable("STOCKLANE_PG_ROLES_USER")},
        {"the shop given to a member of the owner's login", "first", shop,
         told(shop, "has no rights on table invoice, sequence invoice_invkey_seq, table invoicedetail and "
                        + QString::number(CatalogTables().size() + ViewCreationOrder().size() + keyed - 3) + " more",
              "by giving it what \"" + member + "\" owns, in psql:\n\n\\c " + shop.database + "\nREASSIGN OWNED BY "
              + member + " TO " + shop.user + ";\n\n" + then + " \"" + member + "\" is a member of the user already (so "
              "the user cannot be made a member of it) and keeps its way in through the user; REASSIGN OWNED gives the "
              "user also the databases \"" + member + "\" owns. Or type the login that owns the tables (\"" + member
              + "\") and its password in the User Name and Password boxes of the login window that follows."),
         superuser, giveToMember},
    };
    // The box comes while the main window shows for the first time, before it stands where the
    // box check measures it (as every box of that moment): the texts are what is checked here.
    SetPresenter(&TestPresenter());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        UserProgram program(folder(c.folder));
        // Told, then the window: Cancel.
        const QStringList shown = program.startAndCancelTheOfferedLogin(c.login);
        EXPECT_EQ(shown, QStringList{c.told});
        // The line run as written while the window is up: OK opens the shop.
        const QString lines = shown.value(0).section("in psql:\n\n", 1).section("\n\n", 0, 0);
        ASSERT_FALSE(lines.isEmpty());
        TestPresenter().clear();
        ASSERT_EQ(program.startWith({},
                                    [&](frmLoginSQL* w) {
                                        QStringList statements = lines.split('\n');
                                        const QString database = statements.first().startsWith("\\c ")
                                            ? statements.takeFirst().mid(3)
                                            : PgMaintenanceDatabase;
                                        Connection administrator;
                                        ASSERT_TRUE(administrator.open(
                                            PgConnectionString({server, c.runBy, shop.password}, database), 2));
                                        for (const QString& statement : statements)
                                            EXPECT_TRUE(administrator.execute(statement))
                                                << statement.toStdString() << ": " << ErrorsText(administrator).toStdString();
                                        TestPresenter().clear();
                                        ProgramSession::pressKey(Qt::Key_Return);
                                    }),
                  -1);
        EXPECT_EQ(TestPresenter().prompts(), QStringList());
        EXPECT_EQ(program.vendorsShown(), "Alpha");
        program.stop();
        // And every plain start after.
        ASSERT_EQ(program.start({}), -1);
        EXPECT_EQ(TestPresenter().prompts(), QStringList());
        program.stop();
    }
}

// Desks whose stored login the server refuses at a plain start, as an administrator leaves them:
// the password changed, the login dropped, the server not answering where the settings say (it
// moved, or is stopped), the database renamed. The start tells what the server said in the
// program's words and offers the login window filled with the stored login; Cancel leaves the
// settings byte for byte. Typing what changed there opens the shop and keeps the login, the
// password enciphered, so that every plain start after opens it.
TEST_F(MovingToPostgreSQL, APlainStartWhoseLoginTheServerRefusesTellsWhyAndOffersTheLoginWindow)
{
    UserProgram first(folder("first"));
    ASSERT_NO_FATAL_FAILURE(makeTheShop(first));
    const QString host = server.section(':', 0, 0);
    const QString address = PgServerLogin{server, {}, {}}.address();
    const auto member = [&] {
        Login l = shop;
        l.user = logins.make("sl_t_desk_", "IN ROLE " + shop.user); // step 5's GRANT
        return l;
    };
    const auto words = [&](const QString& port, const QString& failed) {
        return "\n\nconnection to server at \"" + host + "\", port " + port + " failed: " + failed;
    };
    const auto refused = [&](const Login& l) {
        return "The server " + address + " does not let user \"" + l.user + "\" into the database \"" + shop.database
               + "\": it does not take the password, which is wrong or has expired, or it has no user of that name."
               + words(server.section(':', 1), "password authentication failed for user \"" + l.user + "\"")
               + "\n\nA password that has expired (VALID UNTIL) is renewed by the server's administrator, in "
                 "psql:\n\nALTER ROLE \"" + l.user + "\" VALID UNTIL 'infinity';"
               + "\n\nThe settings were left as they were. If the user's password or name was changed, type the new "
                 "one in the login window that follows and press OK: it is kept for the next start. If its password "
                 "expired, press OK there once the line is run. Otherwise ask the server's administrator to let the "
                 "user in.";
    };
    const Login changed = member(), dropped = member();
    Login newPassword = changed;
    newPassword.password = "n3w-" + shop.password;
    Login moved = shop;
    moved.server = host + ":1";
    Login renamed = shop;
    renamed.database = shop.database + "_renamed";
    const struct Case {
        const char* what;
        const char* folder;
        Login stored;                 // what the desk's settings hold when it starts
        std::function<void()> change; // what the administrator did after
        QString told;
        Login typed; // what the desk types in the login window
    } cases[] = {
        {"the password changed", "changed", changed,
         [&] { logins.run("ALTER ROLE " + changed.user + " PASSWORD '" + newPassword.password + "'"); },
         refused(changed), newPassword},
        {"the login dropped", "dropped", dropped, [&] { logins.run("DROP ROLE " + dropped.user); }, refused(dropped),
         member()},
        {"the server not answering where the settings say", "moved", moved, {},
         "The server " + host + ":1 does not answer. Is it running, and does it take connections from this computer?"
             "\n\nThe settings were left as they were. Once the server answers, press OK in the login window that "
               "follows or start the program again; if the server has moved, type its new address there.",
         shop},
        {"the database renamed", "renamed", shop,
         [&] {
             // The desks' sessions may still be ending: the server renames no database in use.
             const QString rename = "ALTER DATABASE " + shop.database + " RENAME TO " + renamed.database;
             QDeadlineTimer deadline(120000);
             while (!admin.execute(rename) && admin.errors().value(0).number == 55006 && !deadline.hasExpired())
                 QTest::qWait(100);
             EXPECT_EQ(ErrorsText(admin), "");
         },
         "The server " + address + " has no database \"" + shop.database + "\".\n\nThe settings were left as they "
         "were. If the database was renamed, type its new name in the login window that follows and press OK: it is "
         "kept for the next start. If it was dropped, make it anew and restore its backup over it: stocklane "
         "--new-server-database, then File > Restore.",
         renamed},
    };
    // The box comes while the main window shows for the first time, before it stands where the
    // box check measures it: the texts are what is checked here.
    SetPresenter(&TestPresenter());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserProgram program(folder(c.folder));
        // The desk as it worked until the change: its login typed once.
        Login working = c.stored;
        working.server = server;
        ASSERT_EQ(program.start({"--open-server"}, Typing{working}), -1);
        program.stop();
        if (c.stored.server != server)
            ASSERT_TRUE(WriteIniString(program.settingsFile(), "InventoryMain", "Server", c.stored.server));
        if (c.change)
            c.change();
        // Told, then the window filled with the stored login: Cancel.
        EXPECT_EQ(program.startAndCancelTheOfferedLogin(c.stored), QStringList{c.told});
        // Told again; what changed typed there, OK opens the shop.
        TestPresenter().clear();
        ASSERT_EQ(program.startWith({},
                                    [&](frmLoginSQL* w) {
                                        EXPECT_EQ(TestPresenter().prompts(), QStringList{c.told});
                                        TestPresenter().clear();
                                        const std::pair<QLineEdit*, QString> boxes[] = {
                                            {w->txtServer, c.typed.server},
                                            {w->txtDatabase, c.typed.database},
                                            {w->txtUserID, c.typed.user},
                                            {w->txtPassword, c.typed.password}};
                                        for (const auto& [box, text] : boxes)
                                            if (box->text() != text)
                                                ProgramSession::typeInto(box, text);
                                        ProgramSession::pressKey(Qt::Key_Return);
                                    }),
                  -1);
        EXPECT_EQ(TestPresenter().prompts(), QStringList());
        EXPECT_EQ(program.vendorsShown(), "Alpha");
        program.stop();
        // Kept as the login window keeps a login: the password enciphered.
        const auto stored = [&](const char* key) { return ReadIniString(program.settingsFile(), "InventoryMain", key, ""); };
        EXPECT_EQ((QStringList{stored("Server"), stored("DatabaseSQL"), stored("UserID")}),
                  (QStringList{c.typed.server, c.typed.database, c.typed.user}));
        EXPECT_NE(stored("Password"), c.typed.password);
        EXPECT_EQ(DecryptText(stored("Password"), CipherSettingsKey()), c.typed.password);
        // And every plain start after.
        TestPresenter().clear();
        ASSERT_EQ(program.start({}), -1);
        EXPECT_EQ(TestPresenter().prompts(), QStringList());
        EXPECT_EQ(program.vendorsShown(), "Alpha");
        program.stop();
    }
}

} // namespace
