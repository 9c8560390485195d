// The File menu's import of an older database, driven as the user drives it: the entries, the
// file dialog, the server login, the question and the messages, into a company database on
// either engine.
#include "interop/ui/olddatabasecommands.h"

#include "interop/importfixture.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/connecthooks.h"
#include "core/encryption.h"
#include "core/ui/commondlg.h"
#include "core/ui/logindialogs.h"
#include "core/ui/mainwindowinterface.h"
#include "core/userrights.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A main window with the File menu's entries as the program's has them, recording what the
// commands ask of it.
class ImportWindow : public QMainWindow, public MainWindowInterface {
public:
    // The object names are what Entry() and the tests look the entries up by, so a renamed entry
    // is no longer found. The submenu starts hidden and its entries disabled: when a test sees
    // them shown and enabled, that was the work of the installed commands and not of this window.
    ImportWindow()
    {
        file = menuBar()->addMenu("&File");
        file->setObjectName("mnuFile");
        submenu = file->addMenu("Import from previous database  ");
        submenu->setObjectName("mnuLoadOld");
        submenu->menuAction()->setVisible(false);
        for (const char* name : {"mnuLoadMDB", "mnuLoadSQLdata"}) {
            QAction* a = submenu->addAction(name);
            a->setObjectName(name);
            a->setEnabled(false);
        }
        (new CommonDlg(this))->setObjectName("dlgCommonDialog");
    }
    // Calls are written down as text with their argument in one list, so that a single comparison
    // checks both the values and the order of the calls.
    void ShowTab(long tab) override { calls << QString("ShowTab(%1)").arg(tab); }
    void UnloadPane() override { calls << "UnloadPane"; }
    long PreviousTab() const override { return 0; }
    void SetPreviousTab(long tab) override { calls << QString("SetPreviousTab(%1)").arg(tab); }
    // Searches the whole tree below the window by object name and gives null when nothing has that
    // name.
    QObject* Entry(const QString& name) const override { return findChild<QObject*>(name); }

    QMenu* file = nullptr;
    QMenu* submenu = nullptr;
    QStringList calls;
};

QStringList prompts() { return TestPresenter().prompts(); }

// The tests compare this text in full, its missing blanks and its wording included, so a change of
// the message in the program has to be made here as well.
const QString Question = "System imported the Customers,Vendors and Items. Do you want create a receiving item "
                         "receipt with 'On Hand' amounts?";
const QString Success = "Successful downloading!";
const QString CurrentFile = "You can not load data from the current database file. Select other file";

// Every test runs once for each engine of the company database. The older database is an SQLite
// file in both runs, except in the test of the server entry, which makes a server database of its
// own as the source.
class OldDatabaseCommands : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once, but TearDown still runs, with window, target and
        // targetDb empty; it must therefore cope with null pointers.
        if (GetParam() == Engine::PostgreSQL && !PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured (STOCKLANE_PG_* unset)";
        targetDb = MakeCompanyDatabase(GetParam());
        ASSERT_TRUE(targetDb);
        target = targetDb->connect();
        ASSERT_TRUE(dir.isValid());

        // The older database: a copy of the starter beside the company's.
        sourcePath = dir.filePath("old.idb");
        ASSERT_TRUE(QFile::copy(":/templates/Dinvent.ddb", sourcePath));
        // A file copied out of the Qt resources is read-only, and the inserts of fillSource()
        // would fail without the write permission.
        QFile::setPermissions(sourcePath, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(source.open("Provider= 'SQLite';Data Source= '" + sourcePath + "'", 5)) << ErrorsText(source).toStdString();

        // The Access file last chosen as company database: the open one, or one kept from before.
        companyFile = GetParam() == Engine::SQLite ? targetDb->name() : dir.filePath("company.idb");
        if (GetParam() == Engine::PostgreSQL)
            ASSERT_TRUE(QFile::copy(":/templates/Dinvent.ddb", companyFile));
        // Settings left by an earlier test, such as the stored login of InventoryOld, must not
        // reach this one.
        QFile::remove(MainIniPath());
        ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + companyFile + "'"));

        window = std::make_unique<ImportWindow>();
        MainForm = window.get();
        SetMainWindowHost(window.get());
        InstallOldDatabaseImport(window.get());
        // The connection string and the kind are set but no connection is open, so a command
        // starts without a ready company connection.
        DbConnection.reset();
        DbConnectionString = targetDb->connectionString();
        DbProviderKind = targetDb->kind();
        AdminMode = true;
        // Takes the place of the login dialog: it notes what it was asked with and returns the
        // answer the test has chosen. The bool is written as a number, so a login for the source
        // reads "boss/secret/1".
        SetAdminLogin([this](const QString& name, const QString& pwd, bool sourceMode) {
            logins << QString("%1/%2/%3").arg(name, pwd).arg(sourceMode);
            return loginAnswer;
        });
        TestPresenter().clear();
    }

    // Connections go before the database they are open on: DbConnection and target are released
    // before targetDb. The global hooks hold this fixture and its window, so they are cleared
    // before the window is destroyed and the next test begins.
    void TearDown() override
    {
        DbConnection.reset();
        SetAdminLogin(nullptr);
        SetMainWindowHost(nullptr);
        MainForm = nullptr;
        AdminMode = true;
        window.reset();
        source.close();
        target.reset();
        targetDb.reset();
    }

    // What the older database holds: a customer, and an item stocked on a location.
    void fillSource()
    {
        Exec(source, "insert into Customer (CustomNomer, FullName) values ('C1', 'Imported Customer')");
        const long store = AddLocation(source, "Imported Store");
        // The quantity 5 is what the stock query of the first test finds again as "Imported
        // Item|5".
        Receive(source, AddItem(source, "Imported Item", 2), store, 5);
    }

    // Counts through the test's own connection and not the one the commands work on, so rows they
    // have not committed do not count.
    int customers() { return Count(*target, "Customer"); }

    // Declared first and so destroyed last, after the connections to the files inside it are gone.
    QTemporaryDir dir;
    QString sourcePath, companyFile;
    Connection source;
    std::unique_ptr<TestDatabase> targetDb;
    std::unique_ptr<Connection> target;
    std::unique_ptr<ImportWindow> window;
    QStringList logins;
    bool loginAnswer = true;
};
INSTANTIATE_TEST_SUITE_P(Engines, OldDatabaseCommands, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& i) { return EngineName(i.param); });

TEST_P(OldDatabaseCommands, FileEntryImportsTheListsAndTheStockThenShowsTheItems)
{
    fillSource();
    const long kind = DbProviderKind;
    QString title;
    // Has to be arranged before trigger(), which does not return while the modal dialog is open;
    // the callback then reads the title and accepts from within.
    WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
        title = fd->windowTitle();
        fd->selectFile(sourcePath);
        // QFileDialog declares accept() protected while QDialog has it public, so the cast makes
        // the call possible. The function is virtual, and the file dialog's own version still
        // runs.
        static_cast<QDialog*>(fd)->accept();
    });
    TestPresenter().answers = {Vb::Yes};
    window->findChild<QAction*>("mnuLoadMDB")->trigger();

    EXPECT_EQ(title, "Load Customers,Vendors and Items from old database");
    // Fatal on a mismatch, because the lines below index both boxes.
    ASSERT_EQ(prompts(), QStringList({Question, Success}));
    EXPECT_EQ(TestPresenter().shown[0].title, "On Hand amounts");
    // The second button is the default, so plain Enter answers No and writes no receipt.
    EXPECT_EQ(TestPresenter().shown[0].style, Vb::YesNo | Vb::Question | Vb::DefaultButton2);
    EXPECT_EQ(TestPresenter().shown[1].title, "Downloading");
    EXPECT_EQ(Rows(*target, "select FullName from Customer"), QStringList({"Imported Customer"}));
    EXPECT_EQ(Rows(*target, "select s.FullName, s.On_Hand from Stock s where s.On_Hand <> 0"),
              QStringList({"Imported Item|5"}));
    // Follows the receipt line to the name of its warehouse: the stock must lie on the imported
    // location and not on the one the company database has from the start.
    EXPECT_EQ(Rows(*target, "select w.FullName from ReceiverDetail d join Warehouse w on w.PKey = d.Warehouse"),
              QStringList({"Imported Store"}));
    EXPECT_EQ(window->calls, QStringList({"UnloadPane", "SetPreviousTab(0)", "ShowTab(10)"}));
    // The source is an SQLite file, so in the PostgreSQL run this would differ if the import left
    // the kind of the source behind in the global.
    EXPECT_EQ(DbProviderKind, kind);
}

TEST_P(OldDatabaseCommands, AnsweringNoWritesNoReceipt)
{
    fillSource();
    TestPresenter().answers = {Vb::No};
    // Called directly, past the menu and the file dialog. The answer No concerns the receipt
    // alone: the customer is still imported and success is still reported.
    LoadOldDatabaseFile(sourcePath);
    EXPECT_EQ(prompts(), QStringList({Question, Success}));
    EXPECT_EQ(customers(), 1);
    EXPECT_EQ(Count(*target, "Receiver"), 0);
}

TEST_P(OldDatabaseCommands, SourceLoginDecidesWhetherAnythingIsCopied)
{
    fillSource();
    // The blanks around the name and the password are deliberate: the login is expected to be
    // asked with "boss" and "secret", both trimmed.
    Exec(source, "insert into Company (CompanyName, AdminName, AdminPwd) values ('Old', ' boss ', ' secret ')");
    // The refused round comes first, because it expects no customers and the accepted round leaves
    // one behind in the same company database.
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        loginAnswer = answer;
        logins.clear();
        TestPresenter().clear();
        TestPresenter().answers = {Vb::No};
        LoadOldDatabaseFile(sourcePath);
        EXPECT_EQ(logins, QStringList({"boss/secret/1"}));
        EXPECT_EQ(customers(), answer ? 1 : 0);
        EXPECT_EQ(prompts(), answer ? QStringList({Question, Success}) : QStringList()); // a refused login says nothing
    }
}

TEST_P(OldDatabaseCommands, FileThatIsMissingOrTheOpenCompanyDatabaseIsRefused)
{
    fillSource();
    ASSERT_TRUE(QFile::link(companyFile, dir.filePath("link.idb")));
    // The file the settings name: the open database on SQLite, refused in any spelling; with a
    // server database open, the file a move to the server imports from.
    const QStringList imported = {Question, Success};
    const QStringList company = GetParam() == Engine::SQLite ? QStringList{CurrentFile} : imported;
    struct Case {
        QString chosen;
        QStringList told;
    };
    // The link and the path with "/./" are other strings for the same file, so comparing the paths
    // as text would not recognise it.
    const QList<Case> cases = {
        {dir.filePath("missing.idb"), {"File not found"}},
        {dir.filePath("link.idb"), company}, // a link of the file
        {QFileInfo(companyFile).absolutePath() + "/./" + QFileInfo(companyFile).fileName(), company},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        TestPresenter().clear();
        TestPresenter().answers = {Vb::No};
        LoadOldDatabaseFile(c.chosen);
        EXPECT_EQ(prompts(), c.told);
        // Holds for the accepted choices too: companyFile is then a bare copy of the starter, with
        // no customers to bring over.
        EXPECT_EQ(customers(), 0);
    }
    if (GetParam() == Engine::SQLite) { // the open database, whatever the settings say
        // Now the settings name the source instead. The link must still be refused, because its
        // file is the open database, and the source must be importable although the settings name
        // it.
        ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + sourcePath + "'"));
        TestPresenter().clear();
        LoadOldDatabaseFile(dir.filePath("link.idb"));
        EXPECT_EQ(prompts(), QStringList({CurrentFile}));
        TestPresenter().clear();
        TestPresenter().answers = {Vb::No};
        LoadOldDatabaseFile(sourcePath);
        EXPECT_EQ(prompts(), imported);
        EXPECT_EQ(customers(), 1);
    }
}

TEST_P(OldDatabaseCommands, HostileSourcesLeaveTheListsAsTheyWere)
{
    struct Case {
        const char* file;
        bool listsImported;
        QString message; // a part of the error box
    };
    // The company database is not emptied between the rounds, so the one case that does import the
    // lists stands last; before it, the customer list must still be empty.
    const Case cases[] = {
        {"notadatabase.idb", false, "not a database"},
        {"truncated.idb", false, "malformed"},
        {"endlessview.idb", false, "Customer of the source database is no table (a view, or missing)"},
        {"nostock.idb", true, "The lists were imported; the opening receipt was not written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        // Works on a copy, so the test data stay as they are whatever the import does to the file.
        ASSERT_TRUE(QFile::copy(QString(STOCKLANE_TEST_DATA) + "/idb/" + c.file, path));
        TestPresenter().clear();
        // With Yes the receipt is attempted as well, which takes "nostock.idb" past the lists to
        // the step that fails.
        TestPresenter().answers = {Vb::Yes};
        LoadOldDatabaseFile(path);
        ASSERT_FALSE(TestPresenter().shown.isEmpty());
        // The last box is read, because the question may have come before the error.
        const QString shown = TestPresenter().shown.last().prompt;
        EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
        EXPECT_FALSE(prompts().contains(Success));
        EXPECT_EQ(Rows(*target, "select FullName from Customer"),
                  c.listsImported ? QStringList({"Old Customer"}) : QStringList());
        EXPECT_EQ(Count(*target, "Receiver"), 0);
    }
}

TEST_P(OldDatabaseCommands, FailingTableIsNamedAndNothingIsCopied)
{
    fillSource();
    Exec(source, "insert into Template (FormName, TemplateName) values ('Invoice', 'Old Template')");
    // The source has a row for Template and the company database no longer has the table, so the
    // copy has to fail there.
    Exec(*target, "drop table Template");
    LoadOldDatabaseFile(sourcePath);
    ASSERT_EQ(TestPresenter().shown.size(), 1) << prompts().join(" // ").toStdString();
    EXPECT_TRUE(TestPresenter().shown[0].prompt.contains("The import stopped at table Template; nothing was imported."))
        << TestPresenter().shown[0].prompt.toStdString();
    EXPECT_EQ(customers(), 0);
    // The one left is the company's own location. A count of 2 would mean that "Imported Store"
    // had stayed behind after the failure.
    EXPECT_EQ(Count(*target, "Warehouse"), 1);
}

TEST_P(OldDatabaseCommands, OnlyTheAdministratorIsOfferedTheImport)
{
    fillSource();
    auto offered = [&] {
        // Emitting the signal does what opening the menu would do, without putting a menu on the
        // screen.
        emit window->file->aboutToShow();
        return window->submenu->menuAction()->isVisible();
    };
    EXPECT_TRUE(offered());
    EXPECT_TRUE(window->findChild<QAction*>("mnuLoadMDB")->isEnabled());
    EXPECT_TRUE(window->findChild<QAction*>("mnuLoadSQLdata")->isEnabled());

    AdminMode = false;
    EXPECT_FALSE(offered());
    // Reached anyway, each command refuses before it asks anything.
    bool dialogShown = false;
    // The plus turns the lambda into a plain function pointer, so that the three entries of the
    // list have one type.
    for (auto command : {&mnuLoadMDB_Click, &mnuLoadSQLdata_Click, +[] { LoadOldDatabaseFile(QString()); }}) {
        // Runs as soon as an event loop turns. Should a command open a modal dialog, that dialog's
        // own loop fires the timer, which notes and closes it, so the test fails instead of
        // hanging.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                dialogShown = true;
                w->close();
            }
        });
        TestPresenter().clear();
        command();
        // If no dialog came up, the timer is still pending; it is run here so that it cannot fire
        // during the next command.
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts(), QStringList({RightsRefusedText}));
    }
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(customers(), 0);
}

// The server entry: the stored login of section InventoryOld, the company database refused.
TEST_P(OldDatabaseCommands, ServerEntryImportsFromTheDatabaseOfTheStoredLogin)
{
    // Needed besides the check in SetUp, because the SQLite run of this test uses a server too.
    if (!PostgresAvailable())
        GTEST_SKIP() << "PostgreSQL test server not configured";
    auto server = MakeCompanyDatabase(Engine::PostgreSQL);
    ASSERT_TRUE(server);
    {
        auto c = server->connect();
        Exec(*c, "insert into Customer (CustomNomer, FullName) values ('S1', 'Server Customer')");
    }
    const QString host = qEnvironmentVariable("STOCKLANE_PG_HOST") + ":" + qEnvironmentVariable("STOCKLANE_PG_PORT");
    struct Case {
        QString database, server;
        QStringList customers;
        QString message; // the first box
    };
    // The cases that copy nothing come before the one that does, since each round reads the same
    // customer table. The refused case added below goes to the front for the same reason.
    QList<Case> cases = {
        {server->name(), "127.0.0.1:1", {}, "failed"}, // an unreachable server: its error, nothing copied
        {server->name(), host, {"Server Customer"}, Question},
    };
    if (GetParam() == Engine::PostgreSQL) // the company database under another spelling of the server
        cases.prepend({targetDb->name(), "localhost:" + qEnvironmentVariable("STOCKLANE_PG_PORT"), {}, CurrentFile});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        WhenModalIs<frmLoginSQL>([&](frmLoginSQL* w) {
            w->txtUserID->setText(qEnvironmentVariable("STOCKLANE_PG_USER"));
            w->txtPassword->setText(qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
            w->txtDatabase->setText(c.database);
            w->txtServer->setText(c.server);
            w->cmdOK->click();
        });
        TestPresenter().clear();
        TestPresenter().answers = {Vb::No};
        window->findChild<QAction*>("mnuLoadSQLdata")->trigger();
        ASSERT_FALSE(TestPresenter().shown.isEmpty());
        EXPECT_TRUE(TestPresenter().shown[0].prompt.contains(c.message)) << TestPresenter().shown[0].prompt.toStdString();
        EXPECT_EQ(Rows(*target, "select FullName from Customer"), c.customers);
        // The login is stored in every round, also when the server cannot be reached or the
        // database is refused.
        EXPECT_EQ(ReadIniString(MainIniPath(), "InventoryOld", "DatabaseSQL", ""), c.database);
    }
    // The password is kept enciphered.
    const QString stored = ReadIniString(MainIniPath(), "InventoryOld", "Password", "");
    EXPECT_NE(stored, qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
    EXPECT_EQ(DecryptText(stored, CipherSettingsKey()), qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
    // The local server object is destroyed at the end of this body and TearDown runs after that,
    // so its own reset would come too late.
    DbConnection.reset(); // before the server database is dropped
}

} // namespace
