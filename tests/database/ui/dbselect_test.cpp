// Choosing the company database and the database commands of the main window.
#include "database/ui/dbselect.h"

#include "core/appstate.h"
#include "core/connect.h"
#include "core/connecthooks.h"
#include "core/encryption.h"
#include "core/login.h"
#include "core/settings.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/base/version.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/ui/logindialogs.h"
#include "core/ui/mainwindowinterface.h"
#include "database/schema.h"
#include "database/starterdatabase.h"
#include "database/versioncheck.h"
#include "database/ui/databasecommands.h"
#include "support/datafolder.h"
#include "support/filemodes.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"
#include "support/testdb.h"
#include "support/whenmodal.h"
#include "commandfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Exercises how the program picks, stores and opens its company database: copying the starter
// file, turning stored settings into a connection string, the first connect with its login, and
// the menu commands that switch to another file or server. PrepareConnection sets the shared
// DbConnectionString and DbProviderKind, and ConnectDatabase opens them into DbConnection, so the
// preparation comes before the connect. Outcomes are read from those globals, the settings file,
// the boxes the presenter recorded and the calls the fixture noted. Modal dialogs are answered by
// callbacks armed before the command that opens them.
const QString Section = QStringLiteral("InventoryMain");

QString ini(const QString& key, const QString& def = QStringLiteral("<none>"))
{
    return ReadIniString(MainIniPath(), Section, key, def);
}

// WriteOnly truncates, so an existing file is replaced as a whole, and comparing the written count
// with the size makes a short write count as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, just like an empty one, so existence needs a check
// of its own.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using DbSelectFixture = CommandFixture;

// The file a connection string opens.
QString dataSource(const QString& connectionString) { return ConnectionString::parse(connectionString).value("Data Source"); }

} // namespace

TEST(CopyStarterDatabase, TheFirstStartCopiesTheStarterAndTheNextCopiesNothing)
{
    DbSelectFixture f;
    EXPECT_FALSE(CopyStarterDatabase()) << "no starter: nothing to copy";
    EXPECT_FALSE(QFile::exists(ProgramPath("Invent.idb")));

    ASSERT_TRUE(writeFile(ProgramPath("Dinvent.ddb"), "starter"));
    EXPECT_EQ(StarterDatabasePath(), ProgramPath("Dinvent.ddb"));
    EXPECT_TRUE(CopyStarterDatabase());
    EXPECT_EQ(readFile(ProgramPath("Invent.idb")), "starter");
    // No partial file may stay behind beside the finished copy.
    EXPECT_FALSE(QFile::exists(ProgramPath("Invent.idb.part")));

    // The bytes differ from the starter's, so a second copy over the database would show in its
    // content.
    ASSERT_TRUE(writeFile(ProgramPath("Invent.idb"), "in use"));
    EXPECT_FALSE(CopyStarterDatabase());
    EXPECT_EQ(readFile(ProgramPath("Invent.idb")), "in use");
}

TEST(PrepareConnection, AStoredFileThatIsGoneFallsBackOnInventIdbAndStoresIt)
{
    DbSelectFixture f;
    // An empty file is enough for the fallback: the preparation looks for the file, and its
    // content matters first at the connect.
    ASSERT_TRUE(writeFile(ProgramPath("Invent.idb"), ""));
    ASSERT_TRUE(WriteIniString(MainIniPath(), Section, "Database", "'" + ProgramPath("Deleted.idb") + "'"));
    QString kind = "1";
    PrepareConnection(kind);
    EXPECT_EQ(ini("Database"), ProgramPath("Invent.idb"));
    EXPECT_EQ(ini("Type"), "1");
    EXPECT_EQ(dataSource(DbConnectionString), ProgramPath("Invent.idb"));
    EXPECT_EQ(DbProviderKind, 1);
    // No recorded call means that the fallback was found without asking the user for a file.
    EXPECT_TRUE(f.calls().isEmpty());
    // Stored between apostrophes, read back without them.
    EXPECT_TRUE(readFile(MainIniPath()).contains(("'" + ProgramPath("Invent.idb") + "'").toUtf8()));
}

TEST(PrepareConnection, WithNeitherFileACancelledChoiceKeepsTheMissingPath)
{
    DbSelectFixture f;
    QString kind = "0";
    // The fixture has no chosen file set, so its file dialog answers as a cancelled one.
    PrepareConnection(kind);
    ASSERT_EQ(f.calls().size(), 1);
    EXPECT_EQ(f.calls()[0], "choose Open Company database|Database Files (*.idb)|*.idb|idb");
    EXPECT_EQ(ini("Database"), ProgramPath("Invent.idb"));
    EXPECT_EQ(ini("Type"), "0");
    EXPECT_EQ(dataSource(DbConnectionString), ProgramPath("Invent.idb"));
    // The path is stored and put in the connection string although no file stands there, and the
    // preparation must not make one.
    EXPECT_FALSE(QFile::exists(ProgramPath("Invent.idb")));
    // The next connect reports the missing file and creates nothing.
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(TestPresenter().shown.last().prompt, "Not connect with Database");
    EXPECT_FALSE(QFile::exists(ProgramPath("Invent.idb")));
}

TEST(PrepareConnection, MenuCheckMarksFollowTheKind)
{
    DbSelectFixture f;
    auto* access = f.window.menuBar()->addAction("&Open Database");
    // PrepareConnection is handed no action, so the object name is what ties the menu entry to it.
    access->setObjectName("mnuAccess7");
    auto* sql = f.window.menuBar()->addAction("Open SQL");
    sql->setObjectName("mnuSQL7");
    ASSERT_TRUE(writeFile(ProgramPath("Invent.idb"), ""));
    QString error;
    // The database name holds a space and the password a semicolon, the character that separates
    // the pairs of a connection string. Reading "pw;1" back whole below shows that the value was
    // quoted when the string was built.
    ASSERT_TRUE(StoreSqlLogin(Section, {"stock db", "dbhost:5433", "clerk", "pw;1"}, &error)) << error.toStdString();

    QString kind = "2";
    PrepareConnection(kind);
    // isChecked() stays false for an action that is not checkable, and nothing here makes these
    // two so. The expectation therefore also shows that the preparation makes the entry checkable.
    EXPECT_TRUE(sql->isChecked());
    EXPECT_FALSE(access->isChecked());
    EXPECT_EQ(DbProviderKind, 2);
    const ConnectionString cs = ConnectionString::parse(DbConnectionString);
    EXPECT_EQ(cs.value("Initial Catalog"), "stock db");
    EXPECT_EQ(cs.value("User ID"), "clerk");
    EXPECT_EQ(cs.value("Password"), "pw;1");
    EXPECT_EQ(cs.value("Data Source"), "dbhost:5433");
    EXPECT_EQ(ini("Type"), "2");

    kind = "1";
    PrepareConnection(kind);
    // Kind 1 marks neither entry, so the mark set by kind 2 has to be taken away again.
    EXPECT_FALSE(sql->isChecked());
    EXPECT_FALSE(access->isChecked());
    EXPECT_EQ(dataSource(DbConnectionString), ProgramPath("Invent.idb"));

    // A kind without a connection string writes the settings and builds nothing.
    const QString before = DbConnectionString;
    kind = "7";
    PrepareConnection(kind);
    EXPECT_EQ(DbConnectionString, before);
    EXPECT_EQ(ini("Type"), "7");
}

TEST(PrepareConnection, ADatabaseThatIsAFolderDoesNotConnectAndCreatesNothing)
{
    DbSelectFixture f;
    QTemporaryDir dir;
    // The stored path exists, though as a folder, so it is not replaced by the fallback as a
    // missing one would be. The refusal comes at the connect.
    ASSERT_TRUE(WriteIniString(MainIniPath(), Section, "Database", "'" + dir.path() + "'"));
    QString kind = "1";
    PrepareConnection(kind);
    EXPECT_EQ(dataSource(DbConnectionString), dir.path());
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(TestPresenter().shown.last().prompt, "Not connect with Database");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(ProgramPath("Invent.idb")));
}

TEST(PrepareConnection, AFileWithoutTheTablesIsNoDatabase)
{
    DbSelectFixture f;
    // SQLite takes an empty file for a new database and would open it without an error, so the
    // missing tables have to be noticed separately. The second content is refused for its bytes.
    for (const QByteArray& content : {QByteArray(), QByteArray("not a database at all")}) {
        ASSERT_TRUE(writeFile(ProgramPath("Invent.idb"), content));
        QString kind = "1";
        PrepareConnection(kind);
        // Cleared after the preparation, so that the boxes checked below come from the connect
        // alone.
        TestPresenter().clear();
        EXPECT_FALSE(ConnectDatabase());
        ASSERT_FALSE(TestPresenter().shown.isEmpty());
        EXPECT_EQ(TestPresenter().shown.last().prompt, "Not connect with Database");
        EXPECT_EQ(readFile(ProgramPath("Invent.idb")), content) << "nothing created in it";
    }
}

TEST(PrepareConnection, AStoredDatabaseThatIsGoneIsToldBeforeItIsReplaced)
{
    // Given settings naming a file that is gone and a database in the data folder
    // Then one box names both before the settings forget the first; a server kind names no
    // file and tells nothing.
    DbSelectFixture f;
    ASSERT_TRUE(writeFile(ProgramPath("Invent.idb"), "x"));
    // cleanPath folds the "..", which gives the plain path that the prompt is compared with. The
    // folder "usb stick" lies beside the program folder and is not created.
    const QString gone = QDir::cleanPath(ProgramFolder() + "/../usb stick/Shop.idb");
    ASSERT_TRUE(WriteIniString(MainIniPath(), Section, "Database", "'" + gone + "'"));
    QString kind = "1";
    PrepareConnection(kind);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    const QString prompt = TestPresenter().shown[0].prompt;
    EXPECT_TRUE(prompt.startsWith("The database named in the settings file was not found:\n" + gone + "\n\n"))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("opened in its place:\n" + ProgramPath("Invent.idb") + "\n")) << prompt.toStdString();
    EXPECT_EQ(ini("Database"), ProgramPath("Invent.idb"));

    // The preparation above replaced the stored path, so the missing one is written again. The
    // silence that follows is then due to the kind and not to a path that exists.
    ASSERT_TRUE(WriteIniString(MainIniPath(), Section, "Database", "'" + gone + "'"));
    TestPresenter().clear();
    kind = "2";
    PrepareConnection(kind);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST(PrepareConnection, ATypeThatIsNoKindIsNamedByTheConnect)
{
    // Given a Type the preparation builds no string for, the first connect's error list names
    // the settings file, the key and the value instead of a missing provider.
    DbSelectFixture f;
    ASSERT_TRUE(writeFile(ProgramPath("Invent.idb"), "x"));
    // Two numbers outside the known kinds and one text that is no number have to end in the same
    // message, each with its own value in it.
    for (const char* type : {"7", "abc", "5"}) {
        SCOPED_TRACE(type);
        DbConnection.reset();
        // An unknown kind leaves the earlier connection string as it was, so without this the
        // connect could use the string of a previous test or round.
        DbConnectionString.clear();
        TestPresenter().clear();
        QString kind = QString::fromLatin1(type);
        PrepareConnection(kind);
        EXPECT_TRUE(TestPresenter().shown.isEmpty());
        EXPECT_FALSE(ConnectDatabase());
        ASSERT_EQ(TestPresenter().shown.size(), 2);
        // Path and kind go into one arg() call, which fills both places at once, so a "%2" inside
        // the path would not be taken for a place to fill.
        EXPECT_EQ(TestPresenter().shown[0].prompt.toStdString(),
                  QString("-2146824582 - %1, section [InventoryMain]: Type=%2 is no kind of database this program "
                          "opens (0 or 1 a database file, 2 a PostgreSQL server).\r\n")
                      .arg(QDir::toNativeSeparators(MainIniPath()), kind)
                      .toStdString());
        EXPECT_EQ(TestPresenter().shown[1].prompt, "Not connect with Database");
    }
    // A kind it knows again: connects as before.
    QString kind = "1";
    PrepareConnection(kind);
    TestPresenter().clear();
    // The connect still fails, since the file holds the single byte x, but the first box now names
    // the file instead of the Type, which shows that the kind was understood.
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_TRUE(TestPresenter().shown.value(0).prompt.contains("Invent.idb")) << TestPresenter().shown.value(0).prompt.toStdString();
}

// A data folder the user may not write, holding a good database and the settings file.
class ReadOnlyDataFolder : public SchemaTest {
protected:
    // The tables alone are built: the connects below have to succeed without the program's views.
    ReadOnlyDataFolder() : SchemaTest(Objects::Tables) {}
};

TEST_P(ReadOnlyDataFolder, TheDatabaseOpensAndOneBoxNamesTheFolder)
{
    // The row already carries this program's version stamp, where other tests here store '3.2.6'.
    // A connect that had to write the stamp could not do so in a read-only file.
    exec("INSERT INTO Company (CompanyNomer, CompanyName, TaxHead) VALUES ('01', 'Kept Co', ?)", {ProgramVersionStamp()});
    QTemporaryDir root;
    const QString folder = root.filePath("data");
    ASSERT_TRUE(QDir().mkdir(folder));
    // From here on ProgramPath and MainIniPath lead into this folder, so the scope has to stand
    // before the first use of either and before the fixture.
    DataFolderScope scope(folder);
    DbSelectFixture f;
    QString kind;
    if (engine() == Engine::SQLite) {
        const QString copy = ProgramPath("Company.idb");
        // The database is copied into the folder so that it becomes read-only together with the
        // settings file. On the server engine the database lies elsewhere and the settings alone
        // are affected.
        ASSERT_TRUE(QFile::copy(db->name(), copy));
        kind = "0";
        ASSERT_TRUE(WriteIniString(MainIniPath(), Section, "Database", "'" + copy + "'"));
    } else {
        const ConnectionString cs = ConnectionString::parse(db->connectionString());
        QString error;
        ASSERT_TRUE(StoreSqlLogin(Section, {cs.value("Initial Catalog"), cs.value("Data Source"), cs.value("User ID"),
                                            cs.value("Password")},
                                  &error))
            << error.toStdString();
        kind = "2";
    }
    ASSERT_TRUE(WriteIniString(MainIniPath(), Section, "Type", kind));
    // Each entry joins a file's name and checksum, sorted by name, so comparing the two lists
    // shows an added, a removed and a changed file alike.
    QStringList before;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        before << name + " " + ChecksumOf(QDir(folder).filePath(name));
    // The folder and its files read-only, as on a read-only medium.
    const auto readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::setPermissions(QDir(folder).filePath(name), QFileDevice::ReadOwner));
    // The execute right has to stay: without it no file in the folder could be opened by its path.
    ASSERT_TRUE(QFile::setPermissions(folder, readAndEnter));
    // The notice is shown once per run, so one given in an earlier test would keep it from showing
    // here. The same call at the end lets later tests see it again.
    ForgetSettingsNotice();
    {
        FileModesObeyed modes;
        PrepareConnection(kind);
        EXPECT_TRUE(ConnectDatabase()) << TestPresenter().shown.value(0).prompt.toStdString();
        ASSERT_EQ(TestPresenter().shown.size(), 1);
        const QString prompt = TestPresenter().shown[0].prompt;
        EXPECT_TRUE(prompt.startsWith("Settings cannot be saved in the data folder " + folder + ": Permission denied."))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("(Stocklane.ini)")) << prompt.toStdString();
        EXPECT_EQ(f.window.windowTitle(), AppTitle + " of Kept Co");
        // Once per run, however often the settings fail again.
        PrepareConnection(kind);
        EXPECT_TRUE(ConnectDatabase());
        // Still the one box from the first round, as the presenter was not cleared in between.
        EXPECT_EQ(TestPresenter().shown.size(), 1);
        if (engine() == Engine::SQLite) {
            // A write the engine refuses is its own error, as any failed write is.
            EXPECT_FALSE(DbConnection->execute("UPDATE Company SET CompanyName = 'Changed'"));
            EXPECT_EQ(ErrorsText(*DbConnection).toStdString(), "8 - attempt to write a readonly database\n");
        }
        DbConnection.reset();
    }
    // Removing files needs the write right on their folder, so without this QTemporaryDir could
    // not clear it away.
    QFile::setPermissions(folder, readAndEnter | QFileDevice::WriteOwner);
    QStringList after;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        after << name + " " + ChecksumOf(QDir(folder).filePath(name));
    EXPECT_EQ(after, before);
    ForgetSettingsNotice();
}

STOCKLANE_BOTH_ENGINES(ReadOnlyDataFolder);

// Opening another database: a file chosen in "&Open Database", or the server of "Open SQL"
// (which takes a database with every table and view of the program's).
class OpenDatabase : public SchemaTest {
protected:
    // A skip or a fatal failure in the base SetUp ends that function alone and control returns
    // here. The check keeps the insert from running on a database that was not set up.
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO Company (CompanyNomer, CompanyName, TaxHead) VALUES ('01', 'Chosen Co', '3.2.6')");
    }
};

TEST_P(OpenDatabase, TheChosenDatabaseIsStoredConnectedAndKept)
{
    DbSelectFixture f;
    if (engine() == Engine::SQLite) {
        // Neither the stored file nor Invent.idb: the user picks the test database.
        f.chosen = db->name();
        QString kind = "1";
        // With a file chosen, the preparation goes on to connect by itself, which is why the
        // connection is open below without a call of ConnectDatabase.
        PrepareConnection(kind);
        // The pane is unloaded and forgotten before the reconnect; the item list shows afterwards.
        EXPECT_EQ(f.calls().join(" / "), "choose Open Company database|Database Files (*.idb)|*.idb|idb / UnloadPane / "
                                         "SetPreviousTab(0) / ShowTab(10)");
        EXPECT_EQ(ini("Database"), db->name());
        EXPECT_EQ(ini("Type"), "1");
        ASSERT_TRUE(DbConnection && DbConnection->isOpen());
        EXPECT_EQ(dataSource(DbConnection->connectionString()), db->name());
        // The next preparation and the next start keep it.
        QString again = "1";
        PrepareConnection(again);
        EXPECT_EQ(ini("Database"), db->name());
        // Still the four calls of the first preparation: the stored file exists, so the second one
        // neither asks nor touches the pane.
        EXPECT_EQ(f.calls().size(), 4);
    } else {
        const QString server = qEnvironmentVariable("STOCKLANE_PG_HOST") + ":" + qEnvironmentVariable("STOCKLANE_PG_PORT");
        // Armed before the click, because the command stays inside the modal window until it
        // closes and the test could not answer it afterwards.
        WhenModalIs<frmLoginSQL>([&](frmLoginSQL* dlg) {
            EXPECT_EQ(dlg->windowTitle(), "Login SQL Server");
            dlg->txtDatabase->setText(db->name());
            dlg->txtServer->setText(server);
            dlg->txtUserID->setText(qEnvironmentVariable("STOCKLANE_PG_USER"));
            dlg->txtPassword->setText(qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
            dlg->cmdOK->click();
        });
        mnuSQL7_Click();
        EXPECT_EQ(f.calls().join(" / "), "ShowTab(12)") << "a server database asks for no file: the main form shows";
        EXPECT_EQ(ini("DatabaseSQL"), db->name());
        EXPECT_EQ(ini("Type"), "2");
        ASSERT_TRUE(DbConnection && DbConnection->isOpen()) << TestPresenter().shown.value(0).prompt.toStdString();
        EXPECT_EQ(DbConnection->providerKind(), 2);
        EXPECT_EQ(DbProviderKind, 2);
    }
    EXPECT_EQ(f.window.windowTitle(), AppTitle + " of Chosen Co");
    // The shared connection is closed before the fixture drops the database it is open on.
    DbConnection.reset();
}

TEST_P(OpenDatabase, AFileThatIsNoDatabaseIsNamedLeftAloneAndTheNextOpenDatabaseWorks)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "a database file is the embedded engine's";
    DbSelectFixture f;
    // The two contents fail with different messages. The second repeats ten bytes 300 times, 3000
    // in all, so it is longer than the 100-byte header at the start of an SQLite file.
    const struct {
        const char* name;
        QByteArray bytes;
        QString error;
    } cases[] = {{"zero bytes", QByteArray(), "the file is empty and not a database."},
                 {"random bytes", QByteArray::fromHex("8f3a00ff12c4d9e1aa55").repeated(300), "file is not a database"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = ProgramPath("Invent.idb");
        ASSERT_TRUE(writeFile(bad, c.bytes));
        // In the second round the connection to the chosen database is still open from the first,
        // and the connect has to start without it.
        DbConnection.reset();
        QString kind = "1";
        PrepareConnection(kind);
        TestPresenter().clear();
        EXPECT_FALSE(ConnectDatabase());
        ASSERT_EQ(TestPresenter().shown.size(), 2);
        // section(" - ", 1) keeps what follows the first separator, so the error number is left
        // out of the comparison: "8 - some text" becomes "some text".
        EXPECT_EQ(TestPresenter().shown[0].prompt.section(" - ", 1).toStdString(),
                  (bad + ": " + c.error + "\r\n").toStdString());
        EXPECT_EQ(readFile(bad), c.bytes) << "nothing written";

        f.chosen = db->name();
        EXPECT_TRUE(mnuAccess7_Click());
        EXPECT_TRUE(DbConnection && DbConnection->isOpen());
        EXPECT_EQ(f.window.windowTitle(), AppTitle + " of Chosen Co");
        // Opening the chosen database stored its path, so the bad file is put back in the settings
        // for the next round to prepare it again.
        ASSERT_TRUE(WriteIniString(MainIniPath(), Section, "Database", "'" + bad + "'"));
    }
    DbConnection.reset();
}

STOCKLANE_BOTH_ENGINES(OpenDatabase);

// The first connect of a database with an administrator password asks the login.
class ConnectLogin : public SchemaTest {
protected:
    ConnectLogin() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Name and password are stored with blanks around them, and the password in plain text, so
        // the login has to cope with both.
        exec("INSERT INTO Company (CompanyNomer, CompanyName, AdminName, AdminPwd, TaxHead) "
             "VALUES ('01', 'Guarded', ' Boss ', 'plain pw ', '3.2.6')");
        // The login is asked through the installed steps, and they are global, so TearDown removes
        // them again.
        InstallConnectSteps();
        SetMainWindowHost(nullptr);
        DbConnection.reset();
        DbConnectionString = db->connectionString();
        AdminMode = true;
        TestPresenter().clear();
    }
    // The connection goes first, since the base class drops the database it is open on. The exit
    // hook is cleared because it may refer to a local variable of a test that has ended.
    void TearDown() override
    {
        DbConnection.reset();
        SetLoginExitHook({});
        RemoveConnectSteps();
        MainForm = savedMain;
        SchemaTest::TearDown();
    }
    // Taken when the fixture is constructed, before a test points MainForm at a window on its own
    // stack that is gone by TearDown.
    QMainWindow* savedMain = MainForm;
};

TEST_P(ConnectLogin, AWrongPasswordIsRefusedAndTheRightOneConnectsAndLeavesADigest)
{
    QMainWindow w;
    MainForm = &w;
    QStringList prompts;
    WhenModalIs<frmLogin>([&](frmLogin* dlg) {
        // The stored name is ' Boss ', so it has to match without its blanks and in another letter
        // case.
        dlg->txtUserName->setText("boss");
        dlg->txtPassword->setText("wrong");
        dlg->cmdOK->click();
        // The refusal leaves the window open, so its prompt is read here and the same window takes
        // the second attempt.
        prompts << TestPresenter().shown.value(0).prompt;
        dlg->txtPassword->setText("plain pw"); // the stored value trimmed
        dlg->cmdOK->click();
    });
    ASSERT_TRUE(ConnectDatabase());
    EXPECT_EQ(prompts.join('|'), "Invalid Password, try again!");
    EXPECT_EQ(w.windowTitle(), AppTitle + " of Guarded");
    // Read through the fixture's own connection, so it shows what the login really stored. The
    // plain password must have given way to a digest that still matches it.
    const QString stored = conn->scalar("SELECT AdminPwd FROM Company").toString();
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    EXPECT_TRUE(PasswordMatches("plain pw", stored));
}

TEST_P(ConnectLogin, CancelEndsTheProgramThroughTheExitHookWithTheConnectionClosedFirst)
{
    bool connectionGone = false;
    // This hook returns instead of ending the program, so ConnectDatabase goes on and has to
    // report the failure to its caller.
    SetLoginExitHook([&] {
        // What the default hook does before it ends the program.
        DbConnection.reset();
        connectionGone = true;
    });
    WhenModal([](QWidget* top) { top->close(); });
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_TRUE(connectionGone);
    EXPECT_FALSE(DbConnection);
    // The value keeps its trailing blank and its plain form: a cancelled login must not turn it
    // into a digest.
    EXPECT_EQ(conn->scalar("SELECT AdminPwd FROM Company").toString(), "plain pw ");
}

STOCKLANE_BOTH_ENGINES(ConnectLogin);

// "Open SQL" refuses a server box it would not read as the user means it: told in the login
// window, which stays open at the server box; the settings keep the server opened before.
TEST(OpenSql, AServerBoxOfNoFormTheProgramReadsIsToldAndTheSettingsStayAsTheyWere)
{
    DbSelectFixture f;
    for (const auto& [key, value] : {std::pair{"Type", "2"}, std::pair{"Server", "db.example.com:5433"},
                                     std::pair{"DatabaseSQL", "shop"}, std::pair{"UserID", "anna"}})
        ASSERT_TRUE(WriteIniString(MainIniPath(), Section, key, value));
    // The whole file is kept as bytes, so a change to a key not named here would show as well.
    const QByteArray settings = readFile(MainIniPath());
    const QString noForm = "The server \"%1\" is written in none of the forms the program reads: a name or address "
                           "(localhost), the same with a colon and the port (localhost:5433), or an IPv6 address, in "
                           "brackets before a port (::1, [::1]:5433).";
    // The first three have too many colons or a dangling percent sign for a known form. "host:"
    // does fit name, colon and port, but its port is empty, so it gets the message about the port.
    // Each %1 is filled with the typed server when the prompts are compared.
    const struct Case {
        const char* server;
        QString told;
    } cases[] = {
        {"localhost:5432:1", noForm},
        {"a:b:c", noForm},
        {"fe80::1%", noForm},
        {"host:", "The port of the server \"%1\" must be a number from 1 to 65535, after the server's name and a colon "
                  "(for example host:5432)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        TestPresenter().clear();
        QString selected;
        WhenModalIs<frmLoginSQL>([&](frmLoginSQL* dlg) {
            for (const auto& [box, text] : {std::pair{dlg->txtServer, QString(c.server)}, std::pair{dlg->txtDatabase, QString("shop")},
                                            std::pair{dlg->txtUserID, QString("anna")},
                                            std::pair{dlg->txtPassword, QString("secret")}}) {
                // Cleared first, so that the typed text is not added to something the window
                // already shows.
                box->clear();
                QTest::keyClicks(box, text);
            }
            QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
            // A failing ASSERT leaves this callback and not the test, which suffices here, as a
            // window that has already closed needs no cancel.
            ASSERT_TRUE(dlg->isVisible()) << "the window stays open";
            // The text is taken only while the server box has the focus. Otherwise selected stays
            // empty, so the comparison below checks the focus and the selection together.
            if (dlg->focusWidget() == dlg->txtServer)
                selected = dlg->txtServer->selectedText();
            QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        });
        mnuSQL7_Click();
        EXPECT_EQ(f.prompts(), QStringList{c.told.arg(c.server)});
        EXPECT_EQ(selected, c.server) << "the server box is selected to be corrected";
        EXPECT_EQ(readFile(MainIniPath()), settings) << "the settings file is as it was";
        EXPECT_EQ(f.calls(), QStringList()) << "nothing was opened";
        EXPECT_FALSE(DbConnection);
    }
}

TEST(DatabaseCommands, TheMenuEntriesRunTheirCommands)
{
    DbSelectFixture f;
    QMainWindow& w = f.window;
    // The entries have to exist with their names before the commands are installed, since
    // installing gets just the window to find them in.
    for (const char* name : {"mnuAccess7", "mnuSQL7", "mnuUpgrade"})
        w.menuBar()->addAction(name)->setObjectName(name);
    InstallDatabaseCommands(&w);

    w.findChild<QAction*>("mnuAccess7")->trigger(); // cancelled in the dialog
    EXPECT_EQ(f.calls().join(" / "), "choose Open Company database|Database Files (*.idb)|*.idb|idb");
    EXPECT_EQ(ini("Database"), "<none>") << "a cancelled choice stores nothing";

    bool asked = false;
    WhenModalIs<frmLoginSQL>([&](frmLoginSQL* dlg) {
        asked = true;
        dlg->cmdCancel->click();
    });
    w.findChild<QAction*>("mnuSQL7")->trigger();
    EXPECT_TRUE(asked);
    // The one call is the file dialog of the first entry.
    EXPECT_EQ(f.calls().size(), 1) << "a cancelled login prepares nothing";
    EXPECT_EQ(ini("Type"), "<none>");

    // No database: the upgrade reports the failed connect and builds nothing.
    w.findChild<QAction*>("mnuUpgrade")->trigger();
    ASSERT_FALSE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(TestPresenter().shown.last().prompt, "Not connect with Database");
}

TEST(DatabaseCommands, TheMdbVariantStoresTheFileAndConnectsWithoutLeavingThePane)
{
    DbSelectFixture f;
    // The scope below closes its connection once the tables are made, so the command opens a file
    // that nothing else in the test holds open.
    auto db = TestDatabase::create(Engine::SQLite);
    {
        auto conn = db->connect();
        ASSERT_TRUE(CreateTables(*conn));
    }
    f.chosen = db->name();
    EXPECT_TRUE(OpenMdbDatabase());
    // The file dialog is the single call: unlike "&Open Database", this command neither unloads
    // the pane nor changes the tab.
    EXPECT_EQ(f.calls().join(" / "), "choose Open|MS Access Files (*.mdb)|*.mdb|mdb");
    EXPECT_EQ(ini("Database"), db->name());
    EXPECT_EQ(ini("Type"), "1");
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    // The check of the fresh connection made the Company row.
    EXPECT_EQ(DbConnection->scalar("SELECT TaxHead FROM Company").toString(), ProgramVersionStamp());
    DbConnection.reset();

    // With no file chosen the dialog counts as cancelled, and the path stored by the first run has
    // to remain.
    f.chosen.clear();
    EXPECT_FALSE(OpenMdbDatabase());
    EXPECT_EQ(ini("Database"), db->name());
}

TEST(ChooseDatabaseSaveFile, AnExistingFileIsTakenWithoutTheDialogsOwnQuestion)
{
    // Given a file that exists, chosen in the save dialog of the database commands, the dialog
    // returns it without asking: the command asks its own question, so the user is asked once.
    QTemporaryDir dir;
    const QString existing = dir.filePath("Shop.idb");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // With an empty chooser the real file dialog opens, which is the thing examined here.
    SetDatabaseSaveChooser({});
    bool asksItself = true;
    WhenModalIs<QFileDialog>([&](QFileDialog* d) {
        asksItself = !d->testOption(QFileDialog::DontConfirmOverwrite);
        d->selectFile(existing);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        if (asksItself)
            d->reject(); // its question would wait for an answer
        else
            static_cast<QDialog*>(d)->accept();
    });
    const QString chosen = ChooseDatabaseSaveFile("Restore database As", "MS Access Files (*.idb)|*.idb", "idb", existing);
    EXPECT_FALSE(asksItself);
    EXPECT_EQ(chosen, existing);
}
