// The File menu's import of a sibling product's database, driven as the user drives it: the
// entry, the two file dialogs, the source login, the questions and the messages; into a new
// database from the template, or into the open database on either engine without one.
#include "interop/ui/siblingimportcommand.h"

#include "interop/siblingfixture.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/connect.h"
#include "core/connecthooks.h"
#include "core/data/connectionstring.h"
#include "core/data/sourcedatabase.h"
#include "core/ui/commondlg.h"
#include "core/ui/mainwindowinterface.h"
#include "core/userrights.h"
#include "database/newdatabase.h"
#include "database/ui/dbselect.h"
#include "interop/jetsource.h"
#include "support/datafolder.h"
#include "support/filemodes.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

const QString SourceTitle = "Open Pennard Inventory system database";
const QString NotConnected = "Not connect with destination Database";
const QString Replace = "Are you sure you want to replace existing file?";

// A main window with the File menu's entry and the navigation list, recording what the
// command asks of it.
class ImportWindow : public QMainWindow, public MainWindowInterface {
public:
    // The entry starts hidden and disabled, as run() and the administrator test rely on the
    // installed command to offer it. The list has a current row, and a click on it is noted among
    // the window's calls, so its place in their order can be checked.
    ImportWindow()
    {
        file = menuBar()->addMenu("&File");
        file->setObjectName("mnuFile");
        QAction* a = file->addAction("I&mport from Pennard IS");
        a->setObjectName("mnuImportPendrix");
        a->setVisible(false);
        a->setEnabled(false);
        (new CommonDlg(this))->setObjectName("dlgCommonDialog");
        auto* list = new QListWidget(this);
        list->setObjectName("List1_0");
        list->addItem("Items");
        list->setCurrentRow(0);
        QObject::connect(list, &QListWidget::itemClicked, [this] { calls << "List1_Click"; });
    }
    void ShowTab(long tab) override { calls << QString("ShowTab(%1)").arg(tab); }
    void UnloadPane() override { calls << "UnloadPane"; }
    long PreviousTab() const override { return 0; }
    void SetPreviousTab(long tab) override { calls << QString("SetPreviousTab(%1)").arg(tab); }
    QObject* Entry(const QString& name) const override { return findChild<QObject*>(name); }

    QAction* entry() const { return findChild<QAction*>("mnuImportPendrix"); }
    QMenu* file = nullptr;
    QStringList calls;
};

QStringList prompts() { return TestPresenter().prompts(); }

// The file the open connection really works on, taken from its connection string rather than from
// the settings.
QString dataSource() { return ConnectionString::parse(DbConnection->connectionString()).value("Data Source"); }

class SiblingImportCommand : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL && !PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured (STOCKLANE_PG_* unset)";
        ASSERT_TRUE(home.isValid());
        // Comes before the first use of ProgramPath(), so that each test gets a program folder
        // with a template of its own. QFile::copy does not overwrite, and one test removes the
        // template.
        folder.emplace(home.path());
        ASSERT_TRUE(QFile::copy(":/templates/Qinvent.ddb", ProgramPath("Qinvent.ddb")));
        QFile::setPermissions(ProgramPath("Qinvent.ddb"), QFile::ReadOwner | QFile::WriteOwner);
        sourcePath = home.filePath("pennard.mdb");
        // The filler connection stays open on the source after this, so a test can still change
        // the source later, as the case "column missing" does.
        MakeSiblingStandIn(sourcePath, filler);
        FillSiblingCompany(filler);

        // The company database open before the import.
        targetDb = MakeCompanyDatabase(GetParam());
        ASSERT_TRUE(targetDb);
        target = targetDb->connect();
        // These four login values differ from the source's, so that the test without a template
        // can tell whether the import has kept them.
        Exec(*target, "insert into Company (CompanyName, AdminName, AdminPwd, PaymentTerm, Type) values "
                      "('Open Co', 'admin', 'open-pw', 'mail-user', 'mail-pw')");
        DbConnectionString = targetDb->connectionString();
        DbProviderKind = targetDb->kind();

        window = std::make_unique<ImportWindow>();
        MainForm = window.get();
        SetMainWindowHost(window.get());
        InstallSiblingImport(window.get());
        SetJetSourceReader(&OpenJetSource);
        // The two choosers replace the file dialogs: they note what they were asked with and
        // return the path the test has set. An empty path stands for a cancelled dialog. This one
        // leaves its extension argument out of the note, the save chooser includes it.
        SetDatabaseFileChooser([this](const QString& title, const QString& filter, const QString&, const QString& start) {
            asked << title + "|" + filter + "|" + start;
            return sourceChoice;
        });
        SetDatabaseSaveChooser([this](const QString& title, const QString& filter, const QString& ext, const QString& start) {
            asked << title + "|" + filter + "|" + ext + "|" + start;
            return saveChoice;
        });
        // A login outside source mode is accepted whatever the test sets. With sourceMode true,
        // the answer is sourceLogin, so a test can refuse the source alone.
        SetAdminLogin([this](const QString& name, const QString& pwd, bool sourceMode) {
            logins << QString("%1/%2/%3").arg(name, pwd).arg(sourceMode);
            return !sourceMode || sourceLogin;
        });
        AdminMode = true;
        sourceChoice = sourcePath;
        saveChoice = home.filePath("NewCo.idb");
        TestPresenter().clear();
    }

    // The source is released first, because a run that stopped early may still hold it. The hooks
    // capture this fixture and are cleared before its window and databases go, and the program
    // folder is given back last.
    void TearDown() override
    {
        ReleaseSourceDatabase();
        SourceDbConnectionString.clear();
        DbConnection.reset();
        SetDatabaseFileChooser({});
        SetDatabaseSaveChooser({});
        SetJetSourceReader({});
        SetAdminLogin(nullptr);
        SetMainWindowHost(nullptr);
        MainForm = nullptr;
        AdminMode = true;
        window.reset();
        target.reset();
        targetDb.reset();
        folder.reset();
    }

    // Opens the File menu (which offers the entry) and chooses the entry.
    void run()
    {
        // The signal has to come first, since the entry is hidden until the menu is about to open.
        emit window->file->aboutToShow();
        // A fatal assertion in a helper leaves only the helper: the test goes on, with the entry
        // not triggered and a failure recorded.
        ASSERT_TRUE(window->entry()->isVisible() && window->entry()->isEnabled());
        window->entry()->trigger();
    }

    // Rows of every copied table in the open company database.
    QStringList counts(Connection& c)
    {
        // Gives one "table=count" text for each table in a fixed order, so that the states before
        // and after a run compare as plain lists.
        QStringList out;
        for (const QString& t : QStringList{"Company", "Vendor", "Customer", "Invoice", "PaymentDetail", "PaymentTerms"})
            out << t + "=" + QString::number(Count(c, t));
        return out;
    }

    // The first member is destroyed last, when the connections to the files in the folder have
    // been closed.
    QTemporaryDir home;
    std::optional<DataFolderScope> folder;
    QString sourcePath, sourceChoice, saveChoice;
    Connection filler;
    std::unique_ptr<TestDatabase> targetDb;
    std::unique_ptr<Connection> target;
    std::unique_ptr<ImportWindow> window;
    QStringList asked, logins;
    bool sourceLogin = true;
};
STOCKLANE_BOTH_ENGINES(SiblingImportCommand);

TEST_P(SiblingImportCommand, NewDatabaseFromTheTemplateTakesEverythingAndOpens)
{
    // The new database is made from the template, and the checksum shows at the end that the
    // template itself was not written to.
    const QString templateSum = ChecksumOf(ProgramPath("Qinvent.ddb"));
    const QStringList before = counts(*target);
    run();
    // A successful import into a new database shows no box at all, neither a question nor a
    // closing message.
    EXPECT_EQ(prompts(), QStringList());
    // Exactly two dialogs, the source first. The second entry has four parts because the save
    // chooser also notes the default extension "idb".
    EXPECT_EQ(asked, QStringList({SourceTitle + "|MS Access Database Files (*.mdb)|*.mdb|" + ProgramFolder(),
                                  "Create new database|Database Files (*.idb)|*.idb|idb|"
                                      + ProgramPath(NewDatabaseFileName(QDate::currentDate()))}));
    EXPECT_EQ(logins, QStringList({"boss/secret/1"}));
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    EXPECT_EQ(dataSource(), saveChoice);
    // The new database is a file in both runs, so the kind ends at 1 even if a PostgreSQL database
    // was open before.
    EXPECT_EQ(DbProviderKind, 1);
    EXPECT_EQ(ReadIniString(MainIniPath(), "InventoryMain", "Database", ""), saveChoice);
    EXPECT_EQ(ReadIniString(MainIniPath(), "InventoryMain", "DatabasePendrix", ""), sourcePath);
    EXPECT_EQ(window->calls, QStringList({"ShowTab(12)", "UnloadPane", "SetPreviousTab(0)", "List1_Click"}));
    // A new database takes over the administrator of the source, here "boss"; an import into the
    // open database keeps the login found there.
    EXPECT_EQ(Rows(*DbConnection, "select CompanyName, AdminName from Company"), QStringList({"Pennard Ltd|boss"}));
    // The joins find a row only if the invoice, its customer and its detail line still refer to
    // each other after the copy. The name carries a letter outside ASCII and an apostrophe, which
    // tests the encoding and the quoting.
    EXPECT_EQ(Rows(*DbConnection, "select i.InvNomer, c.FullName, d.ProductCode from Invoice i join Customer c on "
                                  "c.CustomerKey = i.Customer join InvoiceDetail d on d.InvKey = i.InvKey"),
              QStringList({"INV-1|C1 Åsa's Shop|BOLT"}));
    EXPECT_EQ(Count(*DbConnection, "PaymentDetail"), 3);
    EXPECT_EQ(SourceDb, nullptr); // the source is released
    EXPECT_EQ(SourceDbConnection, nullptr);
    EXPECT_EQ(ChecksumOf(ProgramPath("Qinvent.ddb")), templateSum);
    EXPECT_EQ(counts(*target), before); // the database open before is left alone
}

// Debian's Jet 4 example opens but has no Company: it fails as a source, and no database is made.
TEST_P(SiblingImportCommand, JetFileThatIsNoSiblingFailsAsSource)
{
    const QString examples = qEnvironmentVariable("STOCKLANE_JET_EXAMPLES");
    if (examples.isEmpty() || !QFile::exists(examples + "/Monitor.mdb"))
        GTEST_SKIP() << "Debian's Monitor.mdb is absent (STOCKLANE_JET_EXAMPLES; scripts/test fetches it)";
    sourceChoice = examples + "/Monitor.mdb";
    run();
    ASSERT_FALSE(prompts().isEmpty());
    // The first box names what is missing and the last one gives the general refusal.
    EXPECT_EQ(prompts().last(), NotConnected);
    EXPECT_TRUE(prompts().first().contains("Company")) << prompts().first().toStdString();
    EXPECT_EQ(asked.size(), 1); // no Save dialog
    EXPECT_FALSE(QFile::exists(saveChoice));
    // The chosen path is remembered although the source was of no use.
    EXPECT_EQ(ReadIniString(MainIniPath(), "InventoryMain", "DatabasePendrix", ""), sourceChoice);
}

// Each way out before the copy leaves every database as it was; only a bad source speaks.
TEST_P(SiblingImportCommand, CancelsRefusalsAndBadSourcesWriteNothing)
{
    ASSERT_TRUE(QFile::copy(":/templates/Dinvent.ddb", home.filePath("Existing.idb")));
    const QString existingSum = ChecksumOf(home.filePath("Existing.idb"));
    const QString foreign = home.filePath("notes.mdb");
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("These are no database pages.");
    }
    // The expected prompts are compared as beginnings, so an empty string accepts any box; for the
    // foreign file, just the second text is fixed. The number of dialogs tells how far a run came:
    // 1 means it stopped before the Save dialog, 2 after it.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QStringList prompts; // whole boxes, or the start of the first
        int dialogs;
    };
    // The case "column missing" alters the source itself, which the reset at the start of a round
    // does not undo, so it has to stay last.
    const QList<Case> cases = {
        {"source dialog cancelled", [&] { sourceChoice.clear(); }, {}, 1},
        {"source login refused", [&] { sourceLogin = false; }, {}, 1},
        {"no file of a database", [&] { sourceChoice = foreign; }, {"", NotConnected}, 1},
        {"save dialog cancelled", [&] { saveChoice.clear(); }, {}, 2},
        {"replacement declined", [&] { saveChoice = home.filePath("Existing.idb"); TestPresenter().answers = {Vb::No}; },
         {Replace}, 2},
        {"the template itself", [&] { saveChoice = ProgramPath("Qinvent.ddb"); },
         {"The template " + ProgramPath("Qinvent.ddb") + " cannot be a company database."}, 2},
        {"the source itself", [&] { saveChoice = sourcePath; }, {"The new database cannot replace"}, 2},
        {"column missing", [&] { Exec(filler, "alter table Customer drop column KeyCode"); },
         {"The table Customer of the source database has no column KeyCode.\n\nNothing was imported."}, 1},
    };
    const QString templateSum = ChecksumOf(ProgramPath("Qinvent.ddb"));
    const QStringList before = counts(*target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before may have left its source open; each round is to open its own.
        ReleaseSourceDatabase();
        sourceChoice = sourcePath;
        saveChoice = home.filePath("NewCo.idb");
        sourceLogin = true;
        asked.clear();
        TestPresenter().clear();
        // Runs after the defaults are set again, or they would overwrite what the case has
        // arranged.
        c.arrange();
        run();
        const QStringList shown = prompts();
        // Fatal, because the loop below indexes both lists by the same number.
        ASSERT_EQ(shown.size(), c.prompts.size()) << shown.join(" // ").toStdString();
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(c.prompts[i])) << shown[i].toStdString();
        EXPECT_EQ(asked.size(), c.dialogs);
        EXPECT_FALSE(QFile::exists(home.filePath("NewCo.idb")));
        EXPECT_EQ(ChecksumOf(home.filePath("Existing.idb")), existingSum);
        EXPECT_EQ(ChecksumOf(ProgramPath("Qinvent.ddb")), templateSum);
        EXPECT_EQ(counts(*target), before);
        // The list is not cleared between rounds, so a call made in any of them would show here.
        EXPECT_EQ(window->calls, QStringList());
    }
}

// Without the template the data go into the open database, once its company is named and Yes
// is answered; both of its logins stay. A number it already holds stops the copy, named.
TEST_P(SiblingImportCommand, WithoutTheTemplateTheOpenDatabaseIsAskedFirst)
{
    // Without this file the command takes its other way, into the open database.
    ASSERT_TRUE(QFile::remove(ProgramPath("Qinvent.ddb")));
    const long kind = DbProviderKind;
    const QStringList before = counts(*target);

    TestPresenter().answers = {Vb::No};
    run();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].contains("\"Open Co\"")) << prompts()[0].toStdString();
    // The box may carry other style bits, so the mask tests for the default button alone: Enter
    // must not accept the import.
    EXPECT_EQ(TestPresenter().shown[0].style & Vb::DefaultButton2, Vb::DefaultButton2);
    EXPECT_EQ(counts(*target), before);
    EXPECT_EQ(asked.size(), 1); // no Save dialog without the template

    // The source has an invoice of this number too, so the copy has to fail on reaching the
    // Invoice table.
    Exec(*target, "insert into Invoice (InvNomer) values ('INV-3')");
    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    run();
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts()[1].endsWith("The import stopped at table Invoice; nothing was imported.")) << prompts()[1].toStdString();
    EXPECT_TRUE(prompts()[1].contains("INV-3"));
    // The name is still the old one, so what was copied before the failing table has been taken
    // back.
    EXPECT_EQ(Rows(*target, "select CompanyName from Company"), QStringList({"Open Co"}));
    // Removes the clashing number, so that the next run can go through.
    Exec(*target, "delete from Invoice");

    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    run();
    EXPECT_EQ(prompts().size(), 1) << prompts().join(" // ").toStdString();
    // The company name is replaced by that of the source, while the administrator's name and
    // password and the two mail values remain those of SetUp.
    EXPECT_EQ(Rows(*target, "select CompanyName, AdminName, AdminPwd, PaymentTerm, Type, BarCode from Company"),
              QStringList({"Pennard Ltd|admin|open-pw|mail-user|mail-pw|3"}));
    // The table was emptied just before, so these 3 invoices all come from the source.
    EXPECT_EQ(Count(*target, "Invoice"), 3);
    EXPECT_EQ(DbProviderKind, kind);
    // One click for three runs: the declined run and the failed one left the window alone.
    EXPECT_EQ(window->calls, QStringList({"List1_Click"}));
}

TEST_P(SiblingImportCommand, OnlyTheAdministratorIsOfferedTheImport)
{
    auto offered = [&] {
        emit window->file->aboutToShow();
        return window->entry()->isVisible();
    };
    EXPECT_TRUE(offered());
    AdminMode = false;
    EXPECT_FALSE(offered());
    // Reached anyway, the command refuses before it asks anything.
    mnuImportPendrix_Click();
    // The direct call goes past the hidden entry, so the command has to check the rights itself.
    EXPECT_EQ(prompts(), QStringList({RightsRefusedText}));
    // Neither file dialog was reached.
    EXPECT_EQ(asked, QStringList());
}

} // namespace
