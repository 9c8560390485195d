// File > Backup and File > Restore on a server database, through the entries of the main
// window's File menu that a user sees, in a run started plainly on it: the login window offers
// the login the program opened the database with, the archive holds the server's dump and no
// file database, and the restore brings back the server's rows, while the file database the
// settings still name ("Invent.idb" of the data folder) is left alone. Then what a restore
// refuses, the open database kept.
#include "programsession.h"
#include "support/archivefiles.h"

#include "core/ui/logindialogs.h"
#include "database/backup.h"
#include "core/data/connectionstring.h"
#include "database/pgdatabase.h"
#include "core/ui/statusline.h"
#include "database/ui/dbselect.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <optional>

namespace {

class ServerBackupFromTheMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "no PostgreSQL server configured";
        session = std::make_unique<ProgramSession>(Engine::PostgreSQL);
        ASSERT_TRUE(session->started());
        database = session->db().scalar("select current_database()").toString();
        connectionString = session->db().connectionString();
    }
    void TearDown() override
    {
        SetDatabaseFileChooser({});
        SetDatabaseSaveChooser({});
        session.reset();
    }

    // Chooses the entry of the File menu's submenu as a user's click does: it must be shown
    // there. The SQL login window that comes up offers the open database with the login the
    // program opened it with, its password too, and gets Enter; a window that stays open after
    // it (a refusal) is cancelled, and stayedOpen tells so. typed, when given, goes into the
    // password box first.
    void chooseWithLogin(const QString& submenu, const char* entry, const QString& loginCaption,
                         const std::optional<QString>& typed = std::nullopt)
    {
        QAction* a = session->mainWindow()->findChild<QAction*>(entry);
        ASSERT_NE(a, nullptr) << entry;
        ASSERT_TRUE(a->isVisible() && a->isEnabled()) << entry;
        auto* menu = qobject_cast<QMenu*>(a->parent());
        ASSERT_TRUE(menu && menu->title() == submenu && menu->menuAction()->isVisible()) << entry;
        stayedOpen = false;
        ProgramSession::whileModal<frmLoginSQL>([&] { a->trigger(); },
                                                [&](frmLoginSQL* w) {
                                                    EXPECT_EQ(w->windowTitle(), loginCaption);
                                                    EXPECT_EQ(w->txtDatabase->text(), database);
                                                    EXPECT_EQ(w->txtPassword->text(),
                                                              qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
                                                    if (typed)
                                                        ProgramSession::typeInto(w->txtPassword, *typed);
                                                    ProgramSession::pressKey(Qt::Key_Return);
                                                    stayedOpen = w->isVisible();
                                                    if (stayedOpen)
                                                        ProgramSession::click(w->cmdCancel);
                                                });
        EXPECT_EQ(LoginSQLWindow().txtPassword->text(), "") << "the password is not left in the window";
    }

    // Chooses the entry as chooseWithLogin does, where the login window is not to come up (a
    // refusal told before it): when it does, it fails the test and is closed.
    void chooseWithoutLogin(const char* entry)
    {
        QAction* a = session->mainWindow()->findChild<QAction*>(entry);
        ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << entry;
        QTimer watchdog;
        watchdog.setInterval(200);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* up = qobject_cast<frmLoginSQL*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the login window came up";
                up->done(QDialog::Rejected);
            }
        });
        watchdog.start();
        a->trigger();
    }

    // The status line of the main window.
    QString status() const
    {
        auto* line = session->mainWindow()->findChild<StatusLine*>("StatusBar1");
        return line ? line->Stext() : "<no status line>";
    }

    // A backup at archive of a database of the server's, made by statements, with the program's
    // tables and views (programTables) or on an empty one.
    void backupOf(const QString& archive, bool programTables, const QStringList& statements)
    {
        const QString server = ConnectionString::parse(connectionString).value("Data Source");
        const PgServerLogin login{server, qEnvironmentVariable("STOCKLANE_PG_USER"),
                                  qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
        Connection admin;
        ASSERT_TRUE(admin.open(PgConnectionString(login, PgMaintenanceDatabase), 2));
        const QString other = database + "_other";
        ASSERT_TRUE(CreatePgDatabase(admin, other));
        {
            Connection c;
            ASSERT_TRUE(c.open(PgConnectionString(login, other), 2));
            if (programTables)
                EXPECT_TRUE(BuildServerCompanyDatabase(c, TableScriptText())) << ErrorsText(c).toStdString();
            EXPECT_TRUE(c.execute("set client_min_messages = warning"));
            for (const QString& sql : statements)
                EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << ": " << ErrorsText(c).toStdString();
        }
        QString error;
        const bool dumped = BackupServerDatabase(admin, login, other, archive, session->dataFolder() + "/TMP", &error);
        DropTestDatabases({other}); // its sessions, the dump's too, may still be ending
        ASSERT_TRUE(dumped) << error.toStdString();
    }

    // A click on the item list's side button, which reconnects the program.
    void showItems()
    {
        QTest::mouseClick(session->mainWindow()->OptionM(0), Qt::LeftButton);
        ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    }

    // Another desk's restore of archive over the open database, as File > Restore runs it there:
    // refused, its error in *error.
    void restoreRefusedFromAnotherDesk(const QString& archive, QString* error)
    {
        QString shop;
        const PgServerLogin login = PgLoginOfConnectionString(connectionString, &shop);
        Connection from;
        ASSERT_TRUE(from.open(PgConnectionString(login, PgMaintenanceDatabase), 2));
        EXPECT_FALSE(RestoreServerDatabase(from, archive, login, shop, session->dataFolder() + "/TMP", error));
    }

    std::unique_ptr<ProgramSession> session;
    bool stayedOpen = false;
    // The open database's name, and the string the program opened it with (for a connection
    // of the test's own: another desk).
    QString database, connectionString;
};

TEST_F(ServerBackupFromTheMenus, TheVisibleEntriesBackUpAndRestoreTheServerDatabase)
{
    const QString file = session->dataFolder() + "/Invent.idb";
    ASSERT_TRUE(QFileInfo::exists(file)) << "the file database the settings name";
    const QByteArray fileBytes = FileBytesOrNone(file);
    const QString& name = database;
    ASSERT_TRUE(session->db().execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('At backup', 'At backup')"));
    const QString archive = session->dataFolder() + "/shop backup.zip";
    SetDatabaseSaveChooser([&](const QString&, const QString&, const QString&, const QString&) { return archive; });
    SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return archive; });

    TestPresenter().clear();
    chooseWithLogin("&Backup", "mnuFileSaveAs", "Backup Database");
    EXPECT_EQ(TestPresenter().prompts(), QStringList{"The SQL database " + name + " Backup Successfully to " + archive});
    EXPECT_EQ(TestPresenter().shown.value(0).style, Vb::OKOnly | Vb::Information) << "told with the information icon";
    EXPECT_EQ(ZipEntryNames(archive), QStringList{ServerBackupEntry});

    showItems();
    ASSERT_TRUE(session->db().execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Later', 'Later')"));
    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    chooseWithLogin("&Restore", "mnuRestoreAccess", "Restore Database backup from  file");
    EXPECT_EQ(TestPresenter().prompts(), (QStringList{"Are you sure you want to replace existing datadase?",
                                                      archive + " Restored Successfully to database " + name}));
    EXPECT_EQ(TestPresenter().shown.value(1).style, Vb::OKOnly | Vb::Information) << "told with the information icon";
    showItems();
    EXPECT_EQ(session->db().scalar("select current_database()").toString(), name);
    EXPECT_EQ(session->rows("SELECT FullName FROM Customer WHERE CustomNomer IN ('At backup', 'Later')"), "At backup");
    EXPECT_EQ(FileBytesOrNone(file), fileBytes) << "the file database is left alone";
}

} // namespace

namespace {

// What a restore refuses from the menus, the open database kept: another program's archive,
// the database in use on another desk, and a login the server does not let in (named with the
// open database). Each is told once, with what to do.
TEST_F(ServerBackupFromTheMenus, ARestoreOfAnotherProgramsArchiveOrWhileAnotherDeskIsOpenIsRefused)
{
    const QString& name = database;
    ASSERT_TRUE(session->db().execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Kept', 'Kept')"));
    // Another program's database, dumped as the program's backups are.
    const QString archive = session->dataFolder() + "/other program.zip";
    backupOf(archive, false, {"create table company (id integer primary key, name text)",
                              "create table orders (id integer primary key, company integer)"});
    SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return archive; });

    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    chooseWithLogin("&Restore", "mnuRestoreAccess", "Restore Database backup from  file");
    QStringList told = TestPresenter().prompts();
    ASSERT_EQ(told.size(), 3) << told.join(" / ").toStdString();
    EXPECT_TRUE(told[1].startsWith("The archive holds another program's database: Torvadb.dat has no table "))
        << told[1].toStdString();
    EXPECT_TRUE(told[1].endsWith(" Choose a backup of this program's database.\nThe previous database was kept."))
        << told[1].toStdString();
    EXPECT_EQ(told[2], archive + " Restored Not Successfull ");
    showItems();
    EXPECT_EQ(session->db().scalar("select current_database()").toString(), name);
    EXPECT_EQ(session->rows("SELECT FullName FROM Customer WHERE CustomNomer = 'Kept'"), "Kept");

    // The program open on another desk, then on two desks of another login (whose sessions the
    // server shows this login only in part): told before the login window and the question, how
    // many, and what to do.
    const QString backup = session->dataFolder() + "/shop.zip";
    SetDatabaseSaveChooser([&](const QString&, const QString&, const QString&, const QString&) { return backup; });
    SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return backup; });
    chooseWithLogin("&Backup", "mnuFileSaveAs", "Backup Database");
    showItems();
    TestLogins logins;
    QString shop;
    const PgServerLogin own = PgLoginOfConnectionString(connectionString, &shop);
    PgServerLogin clerk = own;
    clerk.user = logins.make("sl_t_clerk_", "IN ROLE " + own.user);
    const std::pair<QList<PgServerLogin>, QString> cases[] = {
        {{own}, "1 other desk or connection"},
        {{clerk, clerk}, "2 other desks or connections"},
    };
    for (const auto& [desks, others] : cases) {
        std::vector<std::unique_ptr<Connection>> open;
        for (const PgServerLogin& desk : desks) {
            open.push_back(std::make_unique<Connection>());
            ASSERT_TRUE(open.back()->open(PgConnectionString(desk, shop), 2)) << ErrorsText(*open.back()).toStdString();
        }
        TestPresenter().clear();
        chooseWithoutLogin("mnuRestoreAccess");
        EXPECT_EQ(TestPresenter().prompts(),
                  QStringList{"The database \"" + name + "\" is in use on " + others + " (the program open there, or "
                              "another program), and the server replaces no database in use. Close it there first, "
                              "then restore again."});
    }

    // A wrong password: refused naming the open database, nothing done.
    TestPresenter().clear();
    chooseWithLogin("&Restore", "mnuRestoreAccess", "Restore Database backup from  file", QString("wrong"));
    EXPECT_TRUE(stayedOpen);
    told = TestPresenter().prompts();
    ASSERT_EQ(told.size(), 1) << told.join(" / ").toStdString();
    EXPECT_TRUE(told[0].contains("does not let user \"" + qEnvironmentVariable("STOCKLANE_PG_USER")
                                 + "\" into the database \"" + name + "\""))
        << told[0].toStdString();
    showItems();
    EXPECT_EQ(session->rows("SELECT FullName FROM Customer WHERE CustomNomer = 'Kept'"), "Kept");
}

} // namespace

namespace {

// A backup of the shop's database whose invoices lost their total (and with it the views that
// read it) is refused from the menus, naming what it lacks; the right one then restores. No
// command leaves the status line saying to wait.
TEST_F(ServerBackupFromTheMenus, ADamagedArchiveIsRefusedNamingWhatItLacksAndTheRightOneRestores)
{
    const QString& name = database;
    ASSERT_TRUE(session->db().execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('At backup', 'At backup')"));
    const QString right = session->dataFolder() + "/shop.zip", damaged = session->dataFolder() + "/damaged.zip";
    backupOf(damaged, true, {"alter table invoice drop column total cascade",
                             "insert into Customer (CustomNomer, FullName) values ('Damaged', 'Damaged')"});
    SetDatabaseSaveChooser([&](const QString&, const QString&, const QString&, const QString&) { return right; });
    TestPresenter().clear();
    chooseWithLogin("&Backup", "mnuFileSaveAs", "Backup Database");
    EXPECT_EQ(TestPresenter().prompts(), QStringList{"The SQL database " + name + " Backup Successfully to " + right});
    EXPECT_FALSE(status().contains("wait")) << status().toStdString();
    showItems();
    ASSERT_TRUE(session->db().execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Later', 'Later')"));

    QString chosen = damaged;
    SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return chosen; });
    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    chooseWithLogin("&Restore", "mnuRestoreAccess", "Restore Database backup from  file");
    QStringList told = TestPresenter().prompts();
    ASSERT_EQ(told.size(), 3) << told.join(" / ").toStdString();
    EXPECT_TRUE(told[1].startsWith("The archive's database lacks what the program uses: Torvadb.dat has no column "
                                   "invoice.total, view "))
        << told[1].toStdString();
    EXPECT_TRUE(told[1].endsWith(" Choose another backup of this program's database.\nThe previous database was kept."))
        << told[1].toStdString();
    EXPECT_EQ(told[2], damaged + " Restored Not Successfull ");
    EXPECT_FALSE(status().contains("wait")) << status().toStdString();
    showItems();
    EXPECT_EQ(session->rows("SELECT FullName FROM Customer WHERE CustomNomer IN ('At backup', 'Later', 'Damaged') "
                            "ORDER BY CustomerKey"),
              "At backup|Later");

    chosen = right;
    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    chooseWithLogin("&Restore", "mnuRestoreAccess", "Restore Database backup from  file");
    EXPECT_EQ(TestPresenter().prompts(), (QStringList{"Are you sure you want to replace existing datadase?",
                                                      right + " Restored Successfully to database " + name}));
    EXPECT_FALSE(status().contains("wait")) << status().toStdString();
    showItems();
    EXPECT_EQ(session->rows("SELECT FullName FROM Customer WHERE CustomNomer IN ('At backup', 'Later', 'Damaged')"),
              "At backup");
    EXPECT_EQ(session->rows("SELECT count(*) FROM InvPay"), "0") << "the views are there";
}

} // namespace

namespace {

// A restore refused or cancelled on the desk, at each step where it can be, leaves the desk
// connected as it was, its caption too: every restore from another desk counts it and is refused
// while it is open.
TEST_F(ServerBackupFromTheMenus, ARestoreRefusedOrCancelledKeepsTheDeskConnectedAndCountedByEveryOther)
{
    const QString& name = database;
    ASSERT_TRUE(session->db().execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Kept', 'Kept')"));
    ASSERT_TRUE(session->db().execute("UPDATE Company SET CompanyName = 'Corner Shop'"));
    const QString archive = session->dataFolder() + "/shop.zip", other = session->dataFolder() + "/other program.zip";
    backupOf(other, false, {"create table company (id integer primary key, name text)"});
    QString chosen = archive;
    SetDatabaseSaveChooser([&](const QString&, const QString&, const QString&, const QString&) { return archive; });
    SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return chosen; });
    chooseWithLogin("&Backup", "mnuFileSaveAs", "Backup Database");
    ASSERT_TRUE(session->restart()); // the caption names the company
    const QString caption = session->mainWindow()->windowTitle();
    ASSERT_TRUE(caption.contains("Corner Shop")) << caption.toStdString();
    QString shop;
    const PgServerLogin login = PgLoginOfConnectionString(connectionString, &shop);
    const QString inUse = "The database \"" + name + "\" is in use on 1 other desk or connection (the program open "
                          "there, or another program), and the server replaces no database in use. Close it there "
                          "first, then restore again.";
    // The desk as it was, and another desk's restore (as File > Restore runs it there) refused for it.
    const auto connectedAsItWas = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(session->mainWindow()->windowTitle(), caption);
        ASSERT_TRUE(DbConnection && DbConnection->isOpen());
        QString error;
        ASSERT_NO_FATAL_FAILURE(restoreRefusedFromAnotherDesk(archive, &error));
        EXPECT_TRUE(error.startsWith(inUse)) << error.toStdString();
        EXPECT_EQ(session->rows("SELECT FullName FROM Customer WHERE CustomNomer = 'Kept'"), "Kept");
    };

    {
        Connection otherDesk;
        ASSERT_TRUE(otherDesk.open(PgConnectionString(login, shop), 2));
        TestPresenter().clear();
        chooseWithoutLogin("mnuRestoreAccess");
        EXPECT_EQ(TestPresenter().prompts(), QStringList{inUse});
    }
    connectedAsItWas("refused while another desk had it open");

    chosen.clear();
    TestPresenter().clear();
    chooseWithoutLogin("mnuRestoreAccess");
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
    connectedAsItWas("no archive chosen");
    chosen = archive;

    TestPresenter().clear();
    QAction* restore = session->mainWindow()->findChild<QAction*>("mnuRestoreAccess");
    ProgramSession::whileModal<frmLoginSQL>([&] { restore->trigger(); },
                                            [](frmLoginSQL* w) { ProgramSession::click(w->cmdCancel); });
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
    connectedAsItWas("the login window cancelled");

    TestPresenter().clear();
    TestPresenter().answers = {Vb::No};
    chooseWithLogin("&Restore", "mnuRestoreAccess", "Restore Database backup from  file");
    EXPECT_EQ(TestPresenter().prompts(), QStringList{"Are you sure you want to replace existing datadase?"});
    connectedAsItWas("No to the question");

    // Refused by the restore itself, after the desk let its session go.
    chosen = other;
    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    chooseWithLogin("&Restore", "mnuRestoreAccess", "Restore Database backup from  file");
    ASSERT_EQ(TestPresenter().prompts().size(), 3) << TestPresenter().prompts().join(" / ").toStdString();
    EXPECT_EQ(TestPresenter().prompts()[2], other + " Restored Not Successfull ");
    connectedAsItWas("refused by the restore");
}

} // namespace

namespace {

// A backup, written or cancelled at its save window, leaves the desk connected as it was, its
// caption too: a restore from another desk counts it and is refused while it is open.
TEST_F(ServerBackupFromTheMenus, ABackupWrittenOrCancelledKeepsTheDeskConnectedAndCountedByEveryOther)
{
    ASSERT_TRUE(session->db().execute("UPDATE Company SET CompanyName = 'Corner Shop'"));
    ASSERT_TRUE(session->restart()); // the caption names the company
    const QString caption = session->mainWindow()->windowTitle();
    ASSERT_TRUE(caption.contains("Corner Shop")) << caption.toStdString();
    const QString archive = session->dataFolder() + "/shop.zip";
    const QString& shop = database;
    const struct {
        const char* name;
        QString chosen;
        QStringList told;
    } cases[] = {
        {"written", archive, {"The SQL database " + shop + " Backup Successfully to " + archive}},
        {"cancelled at the save window", QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetDatabaseSaveChooser([&](const QString&, const QString&, const QString&, const QString&) { return c.chosen; });
        TestPresenter().clear();
        chooseWithLogin("&Backup", "mnuFileSaveAs", "Backup Database");
        EXPECT_EQ(TestPresenter().prompts(), c.told);
        EXPECT_EQ(session->mainWindow()->windowTitle(), caption);
        EXPECT_TRUE(DbConnection && DbConnection->isOpen());
        QString error;
        ASSERT_NO_FATAL_FAILURE(restoreRefusedFromAnotherDesk(archive, &error));
        EXPECT_TRUE(error.startsWith("The database \"" + shop + "\" is in use on 1 other desk or connection"))
            << error.toStdString();
    }
}

} // namespace
