// The backup and restore commands of the File menu on both engines: what they ask, what they
// store, and that a restore brings back the data as at backup or keeps the old database.
#include "database/ui/backupcommands.h"

#include "commandfixture.h"
#include "core/connect.h"
#include "core/data/recordset.h"
#include "core/login.h"
#include "core/userrights.h"
#include "database/backup.h"
#include "database/pgdatabase.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/ui/commandsteps.h"
#include "support/archivefiles.h"
#include "support/testdb.h"
#include "support/whenmodal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QMap>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString testData(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/zip/") + name; }

bool infoZipAccepts(const QString& archive)
{
    QProcess p;
    p.start("unzip", {"-tq", archive});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The program's company database, connected as at start: on SQLite the file "Shop.idb" of the
// program folder, on PostgreSQL the test's database through the stored SQL login, with the
// settings' file database "Invent.idb" beside it (as a shop moved to the server keeps it).
class BackupCommands : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InstallSchemaInfo();
        QString kind;
        if (engine() == Engine::SQLite) {
            company = ProgramPath("Shop.idb");
            QFile::remove(company);
            ASSERT_TRUE(CreateEmptySqliteFile(company));
            conn = std::make_unique<Connection>();
            ASSERT_TRUE(conn->open("Provider= 'SQLite';Data Source= '" + company + "'", 5));
            ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + company + "'"));
            kind = "1";
        } else {
            company = db->name();
            storeLogin(company);
            kind = "2";
            const QString file = ProgramPath("Invent.idb");
            ASSERT_TRUE(CreateEmptySqliteFile(file));
            Connection c;
            ASSERT_TRUE(c.open("Provider= 'SQLite';Data Source= '" + file + "'", 5));
            ASSERT_TRUE(CreateDatabaseObjects(c)) << ErrorsText(c).toStdString();
            ASSERT_TRUE(c.execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('In the file', 'In the file')"));
            ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + file + "'"));
        }
        ASSERT_TRUE(CreateDatabaseObjects(*conn)) << ErrorsText(*conn).toStdString();
        ASSERT_TRUE(conn->execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('At backup', 'At backup')"));
        conn.reset(); // the program's own connection is the only one
        PrepareConnection(kind);
        ASSERT_TRUE(ConnectDatabase());
        f.window.calls.clear();
        TestPresenter().clear();
    }
    void TearDown() override
    {
        DbConnection.reset();
        for (const char* name : {"Shop.idb", "Shop.zip", "Shop hidden.zip", "Shop.txt"})
            QFile::remove(ProgramPath(name));
        AdminMode = true;
        EngineTest::TearDown();
    }
    void storeLogin(const QString& database, const QString& user = qEnvironmentVariable("STOCKLANE_PG_USER"))
    {
        QString error;
        ASSERT_TRUE(StoreSqlLogin("InventoryMain", {database, server(), user, qEnvironmentVariable("STOCKLANE_PG_PASSWORD")},
                                  &error));
    }
    static QString server() { return qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT"); }
    // The login window answered with the stored values.
    void answerLogin(const QString& database)
    {
        WhenModalIs<frmLoginSQL>([database](frmLoginSQL* dlg) {
            dlg->txtDatabase->setText(database);
            dlg->txtServer->setText(server());
            dlg->txtUserID->setText(qEnvironmentVariable("STOCKLANE_PG_USER"));
            dlg->txtPassword->setText(qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
            dlg->cmdOK->click();
        });
    }
    // A backup and a restore through the menus' visible entries, or their hidden server entries
    // (reached programmatically); both act on the open database. loginShown: the server
    // restore comes as far as its login window.
    void backup(bool hiddenEntry = false)
    {
        if (engine() == Engine::PostgreSQL)
            answerLogin(company);
        hiddenEntry ? mnuBackupSQL_Click() : mnuFileSaveAs_Click();
    }
    void restore(bool loginShown = true, bool hiddenEntry = false)
    {
        if (engine() == Engine::PostgreSQL && loginShown)
            answerLogin(company);
        hiddenEntry ? mnuRestoreSQL_Click() : mnuRestoreAccess_Click();
    }
    QStringList customers()
    {
        Connection c;
        const QString cs = engine() == Engine::SQLite ? "Provider= 'SQLite';Data Source= '" + company + "'"
                                                      : db->connectionString();
        if (!c.open(cs, engine() == Engine::SQLite ? 5 : 2))
            return {"cannot open: " + ErrorsText(c)};
        QStringList out;
        auto rs = c.query("SELECT FullName FROM Customer ORDER BY CustomerKey");
        for (; rs && !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    void addCustomer(const QString& name)
    {
        ASSERT_TRUE(ConnectDatabase());
        ASSERT_TRUE(DbConnection->execute("INSERT INTO Customer (CustomNomer, FullName) VALUES (?, ?)", {name, name}));
    }
    CommandFixture f;
    QString company;
    TestLogins logins; // goes after the database (TearDown drops it), where they may own things
};

// Either entry of each menu backs up and restores the open database: on a server database the
// archive holds the server's dump alone and the restore brings back the server's rows, the
// file database of the settings untouched.
TEST_P(BackupCommands, ABackupAndItsRestoreBringBackTheDataAsAtBackup)
{
    const QByteArray file = FileBytesOrNone(ProgramPath("Invent.idb"));
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "the hidden server entries" : "the visible entries");
        f.window.calls.clear();
        TestPresenter().clear();
        f.saveAs = ProgramPath(hidden ? "Shop hidden.zip" : "Shop.zip");
        backup(hidden);
        if (engine() == Engine::SQLite) {
            EXPECT_EQ(f.calls().join(" / "), "save Backup current database As|Zip Files (*.zip)|*.zip|zip / ShowTab(12) / "
                                             "UnloadPane / SetPreviousTab(0) / List1_Click(0)");
            EXPECT_EQ(f.saveStart, hidden ? ProgramPath("Shop.zip") : ProgramPath("C_Invent.zip"));
            EXPECT_EQ(MainSetting("DatabaseC"), f.saveAs);
            EXPECT_EQ(f.prompts(), QStringList());
            EXPECT_EQ(ZipEntryNames(f.saveAs), QStringList{"Shop.idb"});
        } else {
            EXPECT_EQ(f.calls().join(" / "), "save Backup SQL Server database As|Backup Files (*.zip)|*.zip|All Files "
                                             "(*.*)|*.*|zip / ShowTab(12)");
            EXPECT_EQ(f.saveStart, hidden ? ProgramPath("Shop.zip") : ProgramPath("SQL_Inv.zip"));
            EXPECT_EQ(MainSetting("DatabaseCSQL"), f.saveAs);
            EXPECT_EQ(f.prompts(), QStringList{"The SQL database " + company + " Backup Successfully to " + f.saveAs});
            EXPECT_EQ(f.window.status->Stext(), "Main form of Inventory System");
            EXPECT_EQ(ZipEntryNames(f.saveAs), QStringList{ServerBackupEntry});
        }
        EXPECT_TRUE(infoZipAccepts(f.saveAs));

        addCustomer("After backup");
        f.window.calls.clear();
        TestPresenter().clear();
        f.chosen = f.saveAs;
        f.saveAs = company;
        TestPresenter().answers << Vb::Yes;
        restore(true, hidden);
        if (engine() == Engine::SQLite) {
            EXPECT_EQ(f.calls().join(" / "), "choose Restore  database from backup file|Zip Files (*.zip)|*.zip| / "
                                             "ShowTab(12) / save Restore database As|MS Access Files (*.idb)|*.idb|idb / "
                                             "UnloadPane / SetPreviousTab(0) / List1_Click(0)");
            EXPECT_EQ(f.saveStart, ProgramPath("Shop.idb")) << "the first entry's name in the database's folder";
            EXPECT_EQ(f.prompts(), (QStringList{"Are you sure you want to replace current database?",
                                                f.chosen + " Restored Successfully to " + company}));
            ASSERT_TRUE(DbConnection && DbConnection->isOpen()) << "the restored database was connected";
        } else {
            EXPECT_EQ(f.calls().join(" / "), "choose Restore SQL Server database from|Backup Files (*.zip)|*.zip|All "
                                             "Files (*.*)|*.*| / ShowTab(12)");
            EXPECT_EQ(f.prompts(), (QStringList{"Are you sure you want to replace existing datadase?",
                                                f.chosen + " Restored Successfully to database " + company}));
            EXPECT_EQ(FileBytesOrNone(ProgramPath("Invent.idb")), file) << "the file database is left alone";
        }
        EXPECT_EQ(customers(), QStringList{"At backup"});
    }
}

// The server commands' login window offers the open database and takes no other: another
// name, none, or a login the server refuses is told and the window stays for a correction;
// Cancel then leaves everything as it was.
TEST_P(BackupCommands, TheServerLoginTakesOnlyTheOpenDatabase)
{
    if (engine() == Engine::SQLite)
        GTEST_SKIP() << "a database file has no server login";
    const QByteArray settings = FileBytesOrNone(MainIniPath());
    const QString address = PgServerLogin{server(), {}, {}}.address();
    f.saveAs = ProgramPath("Shop.zip");
    for (const bool backingUp : {true, false}) {
        SCOPED_TRACE(backingUp ? "backup" : "restore");
        TestPresenter().clear();
        f.window.calls.clear();
        f.chosen = testData("damaged-dump.zip"); // a server dump's entry: the restore asks for the login
        WhenModalIs<frmLoginSQL>([&](frmLoginSQL* dlg) {
            EXPECT_EQ(dlg->windowTitle(), backingUp ? "Backup Database" : "Restore Database backup from  file");
            EXPECT_EQ(dlg->txtDatabase->text(), company);
            EXPECT_EQ(dlg->txtServer->text(), server());
            dlg->txtPassword->setText(qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
            for (const QString& typed : {company + "_other", QString()}) {
                dlg->txtDatabase->setText(typed);
                dlg->cmdOK->click();
                EXPECT_TRUE(dlg->isVisible());
                EXPECT_EQ(dlg->focusWidget(), dlg->txtDatabase);
            }
            dlg->txtDatabase->setText(company);
            dlg->txtPassword->setText("wrong");
            dlg->cmdOK->click();
            EXPECT_TRUE(dlg->isVisible());
            dlg->cmdCancel->click();
        });
        backingUp ? mnuFileSaveAs_Click() : mnuRestoreAccess_Click();
        const QStringList shown = f.prompts();
        ASSERT_EQ(shown.size(), 3) << shown.join(" | ").toStdString();
        EXPECT_EQ(shown[0], "Backup and restore work on the open database, the database \"" + company
                                + "\" on the server " + address + ". The database \"" + company
                                + "_other\" on the server " + address
                                + " is not open.\n\nTo back up or restore that one, open it first: stocklane --open-server");
        EXPECT_EQ(shown[1], "The SQL database is not indicated");
        EXPECT_TRUE(shown[2].startsWith("The server " + address + " does not let user")) << shown[2].toStdString();
        EXPECT_EQ(f.calls().join(" / "), backingUp ? "" : "choose Restore SQL Server database from|Backup Files (*.zip)|"
                                                          "*.zip|All Files (*.*)|*.*| / ShowTab(12)");
        EXPECT_EQ(FileBytesOrNone(MainIniPath()), settings);
        EXPECT_FALSE(QFileInfo::exists(f.saveAs));
    }
    EXPECT_EQ(customers(), QStringList{"At backup"});
}

TEST_P(BackupCommands, ADamagedOrEmptyArchiveIsRefusedAndTheDatabaseKept)
{
    struct Case {
        QString archive;
        QStringList prompts; // beginning with
        bool loginShown = false;
        bool warning = false; // the first box shows the exclamation icon
    };
    // An archive of the other kind of database is named as such, with the open database.
    const QString otherKind = testData(engine() == Engine::SQLite ? "not-a-dump.zip" : "not-a-database.zip");
    const QString told = engine() == Engine::SQLite
        ? otherKind + " holds a backup of a server database (Torvadb.dat), not a database file.\n\nThe open database "
              "is the file " + company + ": it is restored from a backup of a database file (an archive holding a "
              ".idb file). To restore the server database, open it first: stocklane --open-server"
        : otherKind + " holds a database file (Invent.idb), not a backup of a server database.\n\nThe open database "
              "is the database \"" + company + "\" on the server " + PgServerLogin{server(), {}, {}}.address()
              + ": it is restored from a backup of a server database (an archive holding Torvadb.dat). To restore the "
                "database file, open a database file first (File > Open Database).";
    // A zip of another kind: a server database's restore says what it holds instead.
    const QString anotherZip = engine() == Engine::SQLite
        ? QString("Backup file is empty!")
        : "The archive holds no backup of a server database made by File > Backup: its first entry is readme.txt, "
          "where File > Backup writes Torvadb.dat. Choose an archive that File > Backup made.";
    // A file that is no zip archive (a dump chosen as it is): what the program restores.
    const QString notZip = testData("otherapp.dump");
    const QString restores = engine() == Engine::SQLite
        ? QString("of a database file, which hold the file (.idb)")
        : QString("of a server database, which hold its dump (Torvadb.dat)");
    QList<Case> cases = {
        {testData("empty.zip"), {"Backup file is empty!"}, false, true},
        {testData("first-not-idb.zip"), {anotherZip}, false, true},
        {otherKind, {told}, false, true},
        {testData("truncated.zip"), {testData("truncated.zip") + ": "}},
        {notZip,
         {notZip + " is not a zip archive. File > Restore restores the program's own backups: the zip archives File > "
                   "Backup makes " + restores + ". Choose an archive that File > Backup made."},
         false, true},
    };
    if (engine() == Engine::SQLite) {
        cases.append({testData("lying-more.zip"),
                      {"Are you sure you want to replace ", "", testData("lying-more.zip") + " Restored Not Successfull "},
                      true});
    } else {
        // A dump's entry of no dump at all is told from the archive alone, before the login window.
        for (const char* notADump : {"not-a-dump.zip", "random-bytes.zip", "plain-sql-dump.zip"})
            cases.append({testData(notADump),
                          {"The archive holds no backup of a server database made by File > Backup: Torvadb.dat in it "
                           "is not a dump of the kind File > Backup writes. Choose an archive that File > Backup made."},
                          false, true});
        // One that begins as a dump: pg_restore tells, after the login window and the question.
        cases.append({testData("damaged-dump.zip"),
                      {"Are you sure you want to replace ",
                       "The dump in the archive (Torvadb.dat) is damaged and cannot be restored. Choose another "
                       "backup.\nThe previous database was kept.\n\npg_restore: error: ",
                       testData("damaged-dump.zip") + " Restored Not Successfull "},
                      true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive.toStdString());
        TestPresenter().clear();
        f.chosen = c.archive;
        f.saveAs = company;
        TestPresenter().answers << Vb::Yes;
        DbConnection.reset();
        restore(c.loginShown);
        const QStringList shown = f.prompts();
        ASSERT_EQ(shown.size(), c.prompts.size()) << shown.join(" | ").toStdString();
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(c.prompts[i])) << shown[i].toStdString();
        if (c.warning)
            EXPECT_EQ(TestPresenter().shown.value(0).style, Vb::OKOnly | Vb::Exclamation);
        if (c.prompts.size() == 3) // why the restore failed, between the question and its end
            EXPECT_EQ(TestPresenter().shown.value(1).style, Vb::OKOnly | Vb::Exclamation);
        EXPECT_EQ(customers(), QStringList{"At backup"});
        if (engine() == Engine::SQLite)
            EXPECT_EQ(QDir(ProgramPath("TMP")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

// However a command ends, the status line no longer says to wait: it shows its text from
// before, or after a server backup the main form's, as at start.
TEST_P(BackupCommands, NoCommandLeavesTheStatusLineSayingToWait)
{
    const bool server = engine() == Engine::PostgreSQL;
    const QString before = "Payment Terms List";
    const auto run = [&](const char* what, const std::function<void()>& command, const QString& after) {
        SCOPED_TRACE(what);
        TestPresenter().clear();
        f.window.status->setStext(before);
        command();
        EXPECT_EQ(f.window.status->Stext(), after);
        return f.prompts();
    };
    f.saveAs = ProgramPath("Shop.zip");
    run("a backup", [&] { backup(); }, server ? "Main form of Inventory System" : before);
    ASSERT_TRUE(QFileInfo::exists(f.saveAs));
    f.saveAs = ProgramPath("gone/Shop.zip");
    EXPECT_EQ(run("a backup into a folder that is gone", [&] { backup(); }, before).size(), 1);
    EXPECT_EQ(TestPresenter().shown.value(0).style, Vb::OKOnly | Vb::Exclamation);

    f.chosen = ProgramPath("Shop.zip");
    f.saveAs = company;
    const auto restoreAnswered = [&] {
        TestPresenter().answers << Vb::Yes;
        DbConnection.reset();
        restore();
    };
    QStringList told = run("a restore", restoreAnswered, before);
    EXPECT_TRUE(told.value(1).endsWith(" Restored Successfully to " + QString(server ? "database " : "") + company))
        << told.join(" / ").toStdString();
    // Refused: on the server while another desk has the database open, told before the login
    // window and the question; a damaged archive of a database file.
    Connection desk;
    if (server)
        ASSERT_TRUE(desk.open(db->connectionString(), 2));
    else
        f.chosen = testData("lying-more.zip");
    told = run("a restore refused", [&] { server ? restore(false) : restoreAnswered(); }, before);
    if (server)
        EXPECT_EQ(told, QStringList{"The database \"" + company + "\" is in use on 1 other desk or connection (the "
                                    "program open there, or another program), and the server replaces no database in "
                                    "use. Close it there first, then restore again."});
    else
        EXPECT_EQ(told.value(told.size() - 1), f.chosen + " Restored Not Successfull ") << told.join(" / ").toStdString();
    EXPECT_EQ(customers(), QStringList{"At backup"});
}

// A restore keeps the database its owner's: a login that is not the owner's member is refused,
// CREATEDB or not, and one whose restore no role may create (the owner's, where a member acts
// as the owner) is told the line that lets it; each before anything is asked, asked of the
// database itself, so also where the server's database "postgres" is out of the login's reach,
// which is told next. Each line offered, run as written, lets the next OK go on to the question;
// a member through a second role goes on at once. The window stays open after a refusal, and
// Cancel or No leaves the database as it was.
TEST_P(BackupCommands, ARestoreThatCannotKeepTheOwnerIsToldBeforeAnythingIsAsked)
{
    if (engine() == Engine::SQLite)
        GTEST_SKIP() << "a database file has no server login";
    const QString super = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
    const QString confined = qEnvironmentVariable("STOCKLANE_PG_CONFINED_USER");
    if (super.isEmpty() || confined.isEmpty())
        GTEST_FAIL() << "STOCKLANE_PG_SUPER_USER or STOCKLANE_PG_CONFINED_USER is not set: start the test server anew "
                        "(scripts/pg-server)";
    f.saveAs = ProgramPath("Shop.zip");
    backup();
    ASSERT_TRUE(QFileInfo::exists(f.saveAs));
    f.chosen = f.saveAs;
    const QString address = PgServerLogin{server(), {}, {}}.address();
    const QString program = qEnvironmentVariable("STOCKLANE_PG_USER");
    // The administrator, who gives the database to another owner and back.
    Connection administrator;
    ASSERT_TRUE(administrator.open(PgConnectionString({server(), super, qEnvironmentVariable("STOCKLANE_PG_PASSWORD")},
                                                      PgMaintenanceDatabase),
                                   2));
    const auto giveTo = [&](const QString& owner) {
        return administrator.execute("ALTER DATABASE " + company + " OWNER TO " + owner);
    };
    const auto ownerBack = qScopeGuard([&] { giveTo(program); });

    // The program opened with user; OK pressed in the restore's login window. What it told and
    // whether it stayed open; with run set, the line of the told text is run by it, then OK
    // again. Then what was told in all (since the line was run).
    struct Try {
        QStringList told, after;
        bool stayed = false;
    };
    const auto attempt = [&](const QString& user, const std::function<bool(const QString&)>& run = {}) {
        Try t;
        DbConnection.reset();
        storeLogin(company, user);
        QString kind = "2";
        PrepareConnection(kind);
        TestPresenter().clear();
        WhenModalIs<frmLoginSQL>([&](frmLoginSQL* dlg) {
            EXPECT_EQ(dlg->txtUserID->text(), user);
            dlg->cmdOK->click();
            t.stayed = dlg->isVisible();
            t.told = f.prompts();
            if (t.stayed && run) {
                const QString line = t.told.value(0).section("in psql:\n\n", 1).section('\n', 0, 0);
                EXPECT_TRUE(run(line)) << line.toStdString();
                TestPresenter().clear();
                dlg->cmdOK->click();
            }
            if (dlg->isVisible())
                dlg->cmdCancel->click();
        });
        mnuRestoreAccess_Click();
        t.after = f.prompts();
        return t;
    };
    const QString question = "Are you sure you want to replace existing datadase?";
    const auto notMember = [&](const QString& user, const QString& owner, bool grant) {
        return "The database \"" + company + "\" on the server " + address + " belongs to \"" + owner
               + "\", and the user \"" + user + "\" is not a member of \"" + owner + "\": restored by \"" + user
               + "\", the database would be \"" + user + "\"'s, and the desks that log in as \"" + owner
               + "\" would lose it. The database \"" + company + "\" was left as it is.\n\nRestore it with the login \""
               + owner + "\""
               + (grant ? ", or ask the server's administrator to make \"" + user + "\" a member of \"" + owner
                              + "\", in psql:\n\nGRANT " + owner + " TO " + user + ";\n\nThen restore again."
                        : QString("."));
    };
    const auto mayNotCreate = [&](const QString& user, const QString& owner) {
        const QString who = user == owner
            ? "The user \"" + user + "\" may not create databases on the server " + address
                  + ", and a restore needs a user that may"
            : "The user \"" + user + "\" restores the database as its owner \"" + owner
                  + "\", of which it is a member, so that the restored database stays \"" + owner + "\"'s; but \""
                  + owner + "\" may not create databases on the server " + address + ", which a restore needs";
        return who + ": it restores the archive into a new database, which then takes the name \"" + company
               + "\". The database \"" + company + "\" was left as it is.\n\nAsk the server's administrator to let "
               + (user == owner ? QString("the user") : "\"" + owner + "\"") + " create databases, in psql:\n\nALTER "
               "ROLE " + owner + " CREATEDB;\n\nThen restore again.";
    };
    const auto byMaker = [&](const QString& line) { return logins.run(line); };

    {
        SCOPED_TRACE("a login of its own, no member of the owner");
        const QString desk = logins.make("sl_t_desk_");
        const Try t = attempt(desk, byMaker);
        EXPECT_TRUE(t.stayed);
        EXPECT_EQ(t.told, QStringList{notMember(desk, program, true)});
        EXPECT_EQ(t.after, QStringList{question}) << "the line run, OK goes on";
    }
    {
        SCOPED_TRACE("a login that may create databases, no member of the owner");
        const QString creator = logins.make("sl_t_creator_", "CREATEDB");
        const Try t = attempt(creator);
        EXPECT_TRUE(t.stayed);
        EXPECT_EQ(t.told, QStringList{notMember(creator, program, true)});
        EXPECT_EQ(t.after, t.told) << "nothing asked after";
    }
    {
        SCOPED_TRACE("a member of the owner through a second role");
        const QString staff = logins.make("sl_t_staff_", "IN ROLE " + program);
        const Try t = attempt(logins.make("sl_t_desk_", "IN ROLE " + staff));
        EXPECT_FALSE(t.stayed);
        EXPECT_EQ(t.told, QStringList());
        EXPECT_EQ(t.after, QStringList{question});
    }
    // The database given to an owner that may not create databases.
    const QString owner = logins.make("sl_t_owner_");
    ASSERT_TRUE(giveTo(owner)) << ErrorsText(administrator).toStdString();
    {
        SCOPED_TRACE("the owner, which may not create databases");
        const Try t = attempt(owner);
        EXPECT_TRUE(t.stayed);
        EXPECT_EQ(t.told, QStringList{mayNotCreate(owner, owner)});
        EXPECT_EQ(t.after, t.told) << "nothing asked after";
    }
    {
        SCOPED_TRACE("a member of that owner, which may not create databases either");
        const QString member = logins.make("sl_t_desk_", "IN ROLE " + owner);
        const Try t = attempt(member, byMaker);
        EXPECT_TRUE(t.stayed);
        EXPECT_EQ(t.told, QStringList{mayNotCreate(member, owner)});
        EXPECT_EQ(t.after, QStringList{question}) << "the line run, OK goes on";
    }
    {
        SCOPED_TRACE("a member of the owner kept out of the database postgres");
        ASSERT_TRUE(administrator.execute("GRANT " + owner + " TO " + confined)) << ErrorsText(administrator).toStdString();
        const Try t = attempt(confined);
        administrator.execute("REVOKE " + owner + " FROM " + confined);
        EXPECT_TRUE(t.stayed);
        ASSERT_EQ(t.told.size(), 1);
        EXPECT_TRUE(t.told[0].startsWith("The server " + address + " lets user \"" + confined + "\" into the database \""
                                         + company + "\", but not into its database \"postgres\""))
            << t.told[0].toStdString();
    }
    EXPECT_EQ(customers(), QStringList{"At backup"});
}

STOCKLANE_BOTH_ENGINES(BackupCommands);

// Checks of the file backup before anything is written.
class FileBackupChecks : public ::testing::Test {
protected:
    void TearDown() override
    {
        AdminMode = true;
        QFile::remove(ProgramPath("Shop.txt"));
        QFile::remove(ProgramPath("Shop.IDB"));
    }
    CommandFixture f;
};

TEST_F(FileBackupChecks, WhatIsNoDatabaseFileOrTheDatabaseItselfIsRefusedAndTheListShownAgain)
{
    // No database at all.
    mnuFileSaveAs_Click();
    EXPECT_EQ(f.prompts(), QStringList{" Can not find a current database!Use Menu item 'Open'"});
    EXPECT_EQ(f.calls(), QStringList());

    struct Case {
        QString database;
        QString archive;
        QString prompt;
        QString calls;
    };
    const QString txt = ProgramPath("Shop.txt"), upper = ProgramPath("Shop.IDB");
    const QList<Case> cases = {
        {txt, "", "Only a database file (*.idb) can be backed up: " + txt,
         "UnloadPane / SetPreviousTab(0) / List1_Click(0)"},
        {upper, upper, "The backup file cannot be the database itself: " + upper,
         "save Backup current database As|Zip Files (*.zip)|*.zip|zip / ShowTab(12) / UnloadPane / SetPreviousTab(0) / "
         "List1_Click(0)"},
        {upper, "", "", "save Backup current database As|Zip Files (*.zip)|*.zip|zip"},
    };
    for (const Case& c : cases) {
        TestPresenter().clear();
        f.window.calls.clear();
        QFile file(c.database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("data") == 4);
        file.close();
        ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + c.database + "'"));
        f.saveAs = c.archive;
        mnuFileSaveAs_Click();
        EXPECT_EQ(f.prompts(), c.prompt.isEmpty() ? QStringList() : QStringList{c.prompt});
        EXPECT_EQ(f.calls().join(" / "), c.calls);
        EXPECT_EQ(MainSetting("DatabaseC"), "<none>");
    }
}

TEST_F(FileBackupChecks, WithoutTheRightsTheCommandsDoNothing)
{
    AdminMode = false;
    UserRights rights;
    rights.granted.insert("DbBackup", false);
    rights.granted.insert("DbRestore", false);
    SetCurrentUserRights(rights);
    for (void (*command)() : {&mnuFileSaveAs_Click, &mnuBackupSQL_Click, &mnuRestoreAccess_Click, &mnuRestoreSQL_Click}) {
        TestPresenter().clear();
        command();
        EXPECT_EQ(f.prompts(), QStringList{RightsRefusedText});
    }
    EXPECT_EQ(f.calls(), QStringList());
}

} // namespace

namespace {

// True when the system call the traced child is entering changes files (writes, renames,
// removals, creations): a child killed between two other calls leaves the same files behind.
// Where the system does not say which call it is, every call counts.
bool changesFiles(pid_t pid)
{
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0)
        return true;
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY)
        return false;
    switch (info.entry.nr) {
    case SYS_write: case SYS_pwrite64: case SYS_writev: case SYS_pwritev: case SYS_pwritev2:
    case SYS_renameat: case SYS_renameat2: case SYS_unlinkat: case SYS_mkdirat: case SYS_linkat:
    case SYS_symlinkat: case SYS_ftruncate: case SYS_truncate: case SYS_fallocate:
    case SYS_copy_file_range: case SYS_sendfile:
#ifdef SYS_rename
    case SYS_rename: case SYS_unlink: case SYS_rmdir: case SYS_mkdir: case SYS_link: case SYS_symlink: case SYS_creat:
#endif
        return true;
#ifdef SYS_open
    case SYS_open: return (info.entry.args[1] & (O_CREAT | O_TRUNC)) != 0;
#endif
    case SYS_openat: return (info.entry.args[2] & (O_CREAT | O_TRUNC)) != 0;
    default: return false;
    }
}

// Runs fn in a child process traced system call by system call: the child is killed on its way
// into its step number `at` (a call that changes files, changesFiles), or runs to its end when
// at is negative. The steps seen; -1 where the system allows no tracing.
int runKilledAt(const std::function<void()>& fn, int at)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(3);
        ::raise(SIGSTOP);
        fn();
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
        return -1;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int steps = 0;
    int signal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal)));
        if (::waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status))
            return steps;
        signal = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status); // the child's own signals go through
            continue;
        }
        if (!changesFiles(pid))
            continue;
        if (at >= 0 && steps == at) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return steps;
        }
        ++steps;
    }
}

} // namespace

// A restore killed at each of its steps (before each system call that changes files): the
// program's next start clears what the run left and opens the stored database, which is the
// old one or the restored one, whole.
TEST(RestoreKilled, AtEveryStepTheNextStartOpensTheOldOrTheRestoredDatabase)
{
    InstallSchemaInfo();
    const QString company = ProgramPath("Killed.idb"), pristine = ProgramPath("Killed.old");
    const QString restored = ProgramPath("Restored.idb"), archive = ProgramPath("Killed.zip");
    auto makeCompany = [](const QString& path, const QString& name) {
        QFile::remove(path);
        ASSERT_TRUE(CreateEmptySqliteFile(path));
        Connection c;
        ASSERT_TRUE(c.open("Provider= 'SQLite';Data Source= '" + path + "'", 5));
        ASSERT_TRUE(CreateDatabaseObjects(c)) << ErrorsText(c).toStdString();
        ASSERT_TRUE(c.execute("INSERT INTO Company (CompanyNomer, CompanyName) VALUES ('01', ?)", {name}));
    };
    makeCompany(restored, "Restored");
    makeCompany(pristine, "Before");
    QString error;
    ASSERT_TRUE(BackupFileDatabase(restored, archive, CommandWorkRoot(), &error)) << error.toStdString();
    ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + company + "'"));
    auto restore = [&] {
        QString ignored;
        RestoreFileDatabase(archive, company, CommandWorkRoot(), {}, &ignored);
    };
    auto reset = [&] {
        for (const QString& f : QDir(ProgramFolder()).entryList({"Killed.idb*"}, QDir::Files | QDir::Hidden))
            QFile::remove(ProgramPath(f));
        ASSERT_TRUE(QFile::copy(pristine, company));
    };
    auto leftovers = [&] {
        QStringList out = QDir(ProgramFolder()).entryList({"Killed.idb*"}, QDir::Files | QDir::Hidden);
        out += QDir(CommandWorkRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        return out;
    };

    reset();
    const int steps = runKilledAt(restore, -1);
    if (steps <= 0)
        GTEST_SKIP() << "the system allows no tracing here";
    QMap<QString, int> seen;
    // Killed at `at`, then started: the database the start opened.
    auto killAndStart = [&](int at) -> QString {
        SCOPED_TRACE(at);
        reset();
        runKilledAt(restore, at);
        // The program's start: the work of killed runs goes, then the stored database opens.
        RemoveInterruptedWork(CommandWorkRoot());
        EXPECT_EQ(leftovers(), QStringList{"Killed.idb"});
        DbConnection.reset();
        QString kind = "1";
        PrepareConnection(kind);
        if (!ConnectDatabase()) {
            ADD_FAILURE() << TestPresenter().shown.value(0).prompt.toStdString();
            return QString();
        }
        const QString name = DbConnection->scalar("SELECT CompanyName FROM Company").toString();
        EXPECT_TRUE(name == "Before" || name == "Restored") << name.toStdString();
        EXPECT_EQ(DbConnection->scalar("PRAGMA integrity_check").toString(), "ok");
        DbConnection.reset();
        ++seen[name];
        return name;
    };
    // Every step when they are few; else a fixed number spread over the restore and every step
    // around the swap (from the copy beside the database to the removal of the old one): the
    // runs are bounded whatever the system's calls.
    constexpr int Every = 160, Spread = 48, Around = 48;
    const int stride = steps <= Every ? 1 : (steps + Spread - 1) / Spread;
    int swapped = steps;
    for (int at = 0; at <= steps; at += stride)
        if (killAndStart(at) == "Restored" && swapped == steps)
            swapped = at;
    if (stride > 1)
        for (int at = std::max(0, swapped - Around); at <= std::min(steps, swapped + Around); ++at)
            if (at % stride != 0)
                killAndStart(at);
    EXPECT_GT(seen.value("Before"), 0);
    EXPECT_GT(seen.value("Restored"), 0);
    for (const QString& f : {company, pristine, restored, archive})
        QFile::remove(f);
}
