// The new-database commands: a new database file from the template, its ".mdb" variant, and a
// new server database from the table script and the views.
#include "database/ui/newdatabasecommands.h"

#include "commandfixture.h"
#include "core/base/twips.h"
#include "core/base/version.h"
#include "core/connect.h"
#include "core/data/connectionstring.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "database/newdatabase.h"
#include "database/pgdatabase.h"
#include "database/schemacatalog.h"
#include "database/templatefiles.h"
#include "database/viewregistry.h"
#include "support/testdb.h"
#include "support/whenmodal.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Drives the commands that make a company database, as a file copied from a template or on a
// PostgreSQL server, and checks the boxes shown, the window calls, the stored settings and the
// rows behind the connection left open. The file tests rely on templates their fixture builds
// once. The server tests answer the login window from a callback armed before the command starts,
// and watch the boxes through a presenter that notes the window's state and passes each box on.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString scalarText(Connection& c, const QString& sql) { return c.scalar(sql).toString(); }

// The progress bar's width in pixels, as text.
QString px(int twips) { return QString::number(TwipsToPixels(twips)); }

// The template files of the program folder, as the program writes them at start.
class NewDatabase : public ::testing::Test {
protected:
    // Runs once for the suite, so a test that moves a template away has to put it back for the
    // others. Old copies are removed first, so the templates are built anew.
    static void SetUpTestSuite()
    {
        InstallSchemaInfo();
        for (const char* name : {"Qinvent.ddb", "Invent.ddb"}) {
            QFile::remove(ProgramPath(name));
            QString error;
            ASSERT_TRUE(BuildTemplateFile(name, ProgramPath(name), &error)) << error.toStdString();
        }
    }
    // The tests share these file names, and a Made.idb left behind would bring up the question
    // about replacing it in the next one.
    void TearDown() override
    {
        for (const char* name : {"Made.idb", "Made.mdb"})
            QFile::remove(ProgramPath(name));
    }
    CommandFixture f;
};

TEST_F(NewDatabase, ANewFileIsACopyOfTheTemplateThatBecomesTheStoredAndConnectedDatabase)
{
    f.saveAs = ProgramPath("Made.idb");
    mnuFileNew_Click();
    EXPECT_EQ(f.calls().join(" / "), "save Create new database|Database Files (*.idb)|*.idb|idb / ShowTab(12) / "
                                     "UnloadPane / SetPreviousTab(0) / List1_Click(1)");
    EXPECT_EQ(f.saveStart, ProgramPath(NewDatabaseFileName(QDate::currentDate())));
    EXPECT_EQ(MainSetting("Database"), f.saveAs);
    EXPECT_EQ(MainSetting("Type"), "1");
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    EXPECT_EQ(ConnectionString::parse(DbConnection->connectionString()).value("Data Source"), f.saveAs);
    // The template's rows, and the Company row of the version check with this version.
    EXPECT_EQ(scalarText(*DbConnection, "SELECT TaxHead FROM Company"), ProgramVersionStamp());
    EXPECT_EQ(scalarText(*DbConnection, "SELECT count(*) FROM ItemType"), "12");
    EXPECT_EQ(f.prompts(), QStringList());
}

TEST_F(NewDatabase, AnExistingFileIsReplacedOnlyAfterYes)
{
    f.saveAs = ProgramPath("Made.idb");
    // A path is stored beforehand, so that it can be seen to survive the answer No.
    ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "Database", "'elsewhere.idb'"));
    QFile existing(f.saveAs);
    // "a company" is 9 bytes long, so a short write fails the test here. Closing the file then
    // makes sure the bytes are on disk before the command looks at it.
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly) && existing.write("a company") == 9);
    existing.close();

    mnuFileNew_Click(); // the question's default is No
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    const ShownBox box = TestPresenter().shown.first();
    EXPECT_EQ(box.prompt, "Are you sure you want to replace existing file?");
    EXPECT_EQ(box.title, "Save");
    EXPECT_EQ(box.style, 292);
    EXPECT_EQ(box.helpContext, 1000);
    EXPECT_EQ(bytesOf(f.saveAs), "a company");
    EXPECT_EQ(MainSetting("Database"), "elsewhere.idb");
    EXPECT_EQ(f.calls().size(), 1) << "nothing after the dialog";

    // The queued answer goes to the next box, so the same question is now answered with Yes.
    TestPresenter().answers << Vb::Yes;
    mnuFileNew_Click();
    EXPECT_NE(bytesOf(f.saveAs), "a company");
    EXPECT_EQ(MainSetting("Database"), f.saveAs);
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    EXPECT_EQ(scalarText(*DbConnection, "SELECT count(*) FROM Company"), "1");
}

TEST_F(NewDatabase, TheTemplateItselfIsRefusedAndAMissingTemplateDoesNothing)
{
    f.saveAs = ProgramPath("Qinvent.ddb");
    // The bytes are compared after the refusal, because a copy of the template onto itself could
    // have damaged it.
    const QByteArray before = bytesOf(f.saveAs);
    mnuFileNew_Click();
    EXPECT_EQ(f.prompts(), QStringList{"The template " + f.saveAs + " cannot be a company database."});
    EXPECT_EQ(bytesOf(f.saveAs), before);
    EXPECT_EQ(MainSetting("Database"), "<none>");
    EXPECT_FALSE(DbConnection);

    QFile::rename(ProgramPath("Qinvent.ddb"), ProgramPath("Qinvent.ddb.away"));
    // The refused attempt has already recorded its save dialog, so the list is emptied to show
    // that the next one opens none.
    f.window.calls.clear();
    mnuFileNew_Click();
    QFile::rename(ProgramPath("Qinvent.ddb.away"), ProgramPath("Qinvent.ddb"));
    EXPECT_EQ(f.calls(), QStringList()) << "no dialog without the template";
}

TEST_F(NewDatabase, TheMdbVariantCopiesTheShortDescriptionTemplateAndConnects)
{
    f.saveAs = ProgramPath("Made.mdb");
    mnuNewAccess_Click();
    // Just the dialog and one tab call are recorded: this variant does not unload the pane as the
    // .idb command does.
    EXPECT_EQ(f.calls().join(" / "), "save Create new database|MS Access Files (*.mdb)|*.mdb|mdb / ShowTab(12)");
    EXPECT_EQ(f.saveStart, ProgramPath("Invent.mdb"));
    EXPECT_EQ(MainSetting("Database"), f.saveAs);
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    // The file is an SQLite database in spite of its extension. The length is given because the
    // signature is 15 characters and a zero byte, and a conversion without it would stop before
    // the zero.
    EXPECT_EQ(bytesOf(f.saveAs).left(16), QByteArray("SQLite format 3\0", 16));
    EXPECT_EQ(scalarText(*DbConnection, "SELECT TaxHead FROM Company"), ProgramVersionStamp());
}

// A presenter that notes, when a box shows, whether the main window's menus were usable and
// how far the progress bar had grown.
class StatePresenter : public Presenter {
public:
    explicit StatePresenter(RecordingMainWindow& w) : w_(w) {}
    // The state is noted before the box is passed on, so it is the state the user would see.
    // Passing it on keeps the queued answers and the list of shown boxes working as usual.
    int messageBox(const QString& prompt, int style, const QString& title, int helpContext) override
    {
        notes << QStringLiteral("%1 [menus %2, bar %3]")
                     .arg(prompt, w_.menuBar()->isEnabled() ? "on" : "off",
                          w_.track->isVisible() ? QString::number(w_.bar->width()) : "hidden");
        return TestPresenter().messageBox(prompt, style, title, helpContext);
    }
    QStringList notes;

private:
    RecordingMainWindow& w_;
};

class NewServerDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured";
        InstallSchemaInfo();
        QFile::remove(ProgramPath("InvSQL.psw"));
        QString error;
        ASSERT_TRUE(BuildTemplateFile("InvSQL.psw", ProgramPath("InvSQL.psw"), &error)) << error.toStdString();
        login = {qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT"),
                 qEnvironmentVariable("STOCKLANE_PG_USER"), qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
        // The connection goes to the maintenance database, since CREATE DATABASE has to be sent
        // from a database that already exists.
        ASSERT_TRUE(admin.open(PgConnectionString(login, PgMaintenanceDatabase), 2));
        // A child widget counts as visible only while its window is shown, so without this the
        // presenter would note the bar as hidden throughout.
        f.window.show();
        SetPresenter(&presenter);
    }
    // This runs after a skipped SetUp too, when made is still empty. The presenter is put back
    // before the member it points to is destroyed, and the connection is closed first because
    // PostgreSQL refuses to drop a database that is in use.
    void TearDown() override
    {
        SetPresenter(&TestPresenter());
        DbConnection.reset();
        DropTestDatabases(made);
    }
    // Runs the command with the login window answered for database name; a window that stays
    // open after OK (the command refused) is cancelled, and stayedOpen tells so.
    void run(const QString& name)
    {
        // Noted before the command runs, so that a database left by a run that fails halfway is
        // dropped as well.
        made << name;
        stayedOpen = false;
        WhenModalIs<frmLoginSQL>([&](frmLoginSQL* dlg) {
            dlg->txtDatabase->setText(name);
            dlg->txtServer->setText(login.server);
            dlg->txtUserID->setText(login.user);
            dlg->txtPassword->setText(login.password);
            dlg->cmdOK->click();
            // click() returns after the command has handled the OK, so a window still visible at
            // this point means a refusal.
            stayedOpen = dlg->isVisible();
            if (stayedOpen)
                dlg->cmdCancel->click();
        });
        mnuNewSQL_Click();
    }
    // A lookup that fails is a test failure of its own and does not pass quietly for a missing
    // database.
    bool exists(const QString& name)
    {
        bool found = false;
        EXPECT_TRUE(PgDatabaseExists(admin, name, &found));
        return found;
    }
    CommandFixture f;
    // Declared after f, because it holds a reference to the window in it: members are built in
    // this order and destroyed in reverse.
    StatePresenter presenter{f.window};
    PgServerLogin login;
    Connection admin;
    QStringList made;
    bool stayedOpen = false;
};

TEST_F(NewServerDatabase, ADatabaseIsCreatedWithViewsSeedsAndCompanyAndOneWithTablesIsLeftAlone)
{
    const QString suffix = QString::number(QRandomGenerator::global()->generate(), 36);
    // The double quote would end a quoted identifier, and the rest would then drop the second
    // database. That one is really created below, so its survival shows that the whole text was
    // taken as one name. The random suffix keeps runs on the same server apart.
    const QString name = "sl_t_new\"; DROP DATABASE sl_t_keep" + suffix + "; --";
    made << "sl_t_keep" + suffix;
    ASSERT_TRUE(CreatePgDatabase(admin, "sl_t_keep" + suffix));

    TestPresenter().answers << Vb::Yes;
    run(name);
    EXPECT_EQ(presenter.notes, (QStringList{"Are you sure you want to create Database " + name + "? [menus on, bar hidden]",
                                            "The Database is created [menus off, bar " + px(7000) + "]"}))
        << TestPresenter().shown.value(1).prompt.toStdString();
    EXPECT_EQ(TestPresenter().shown.value(0).title, "SQL Server ");
    EXPECT_EQ(TestPresenter().shown.value(0).style, 292);
    EXPECT_TRUE(f.window.menuBar()->isEnabled());
    EXPECT_FALSE(f.window.track->isVisible());
    EXPECT_FALSE(f.window.panes->isHidden());
    // The window is brought back in this order after the work: the old pane goes first and the
    // item list is selected last.
    EXPECT_EQ(f.calls().join(" / "), "UnloadPane / SetPreviousTab(0) / ShowTab(12) / ShowNavigationSide(0) / List1_Click(1)");
    EXPECT_TRUE(exists("sl_t_keep" + suffix)) << "the name is one database's name, nothing more";
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    EXPECT_EQ(scalarText(*DbConnection, "SELECT current_database()"), name);
    EXPECT_EQ(scalarText(*DbConnection, "SELECT count(*) FROM information_schema.views WHERE table_schema='public'"),
              QString::number(ViewCreationOrder().size()));
    EXPECT_EQ(scalarText(*DbConnection, "SELECT TaxHead FROM Company"), ProgramVersionStamp());
    EXPECT_EQ(scalarText(*DbConnection, "SELECT count(*) FROM Status"), "5");
    EXPECT_EQ(scalarText(*DbConnection, "SELECT count(*) FROM ItemType"), "12");
    // This row marks the database: the count of 1 after the second run shows that the tables were
    // neither emptied nor made again.
    ASSERT_TRUE(DbConnection->execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Kept', 'Kept')"));

    // Again: a database that holds tables is refused while the window stays open, and neither it
    // nor the settings change.
    TestPresenter().clear();
    presenter.notes.clear();
    const QByteArray settings = bytesOf(MainIniPath());
    const qsizetype callsBefore = f.calls().size();
    run(name);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(presenter.notes, QStringList{"The database \"" + name + "\" on the server " + login.address()
                                           + " holds the program's tables already: it was left as it is.\n\nTo "
                                             "work in it, run: stocklane --open-server\nFor a new database, give "
                                             "another name. [menus on, bar hidden]"});
    EXPECT_EQ(bytesOf(MainIniPath()), settings);
    // mid() leaves out the calls of the first run, so the empty list speaks for the refused one
    // alone.
    EXPECT_EQ(f.calls().mid(callsBefore), QStringList());
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    EXPECT_EQ(scalarText(*DbConnection, "SELECT count(*) FROM Customer"), "1");
}

TEST_F(NewServerDatabase, AnEmptyDatabaseMadeForTheLoginIsFilledInPlace)
{
    // As a server administrator makes it for a login that may not create databases.
    const QString name = "sl_t_given_" + QString::number(QRandomGenerator::global()->generate(), 36);
    made << name;
    ASSERT_TRUE(CreatePgDatabase(admin, name));
    // PostgreSQL gives each new database its own oid, so the same number after the command proves
    // that the database was filled and not dropped and created again.
    const QString oid = scalarText(admin, "SELECT oid FROM pg_database WHERE datname = '" + name + "'");

    TestPresenter().answers << Vb::Yes;
    run(name);
    EXPECT_FALSE(stayedOpen);
    // The first box is the question, so index 1 is the report at the end.
    EXPECT_EQ(presenter.notes.value(1), "The Database is created [menus off, bar " + px(7000) + "]");
    EXPECT_EQ(scalarText(admin, "SELECT oid FROM pg_database WHERE datname = '" + name + "'"), oid) << "not made anew";
    EXPECT_EQ(MainSetting("DatabaseSQL"), name);
    EXPECT_EQ(MainSetting("Type"), "2");
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    EXPECT_EQ(scalarText(*DbConnection, "SELECT current_database()"), name);
    EXPECT_EQ(scalarText(*DbConnection, "SELECT count(*) FROM ItemType"), "12");
}

TEST_F(NewServerDatabase, NoStopsBeforeAnythingIsMadeAndABadNameIsRefused)
{
    const QString name = "sl_t_never_" + QString::number(QRandomGenerator::global()->generate(), 36);
    run(name); // the question's default is No
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(exists(name));
    // Not even the pane is unloaded, so after a No the window is as the user left it.
    EXPECT_EQ(f.calls(), QStringList());

    TestPresenter().clear();
    run("template1");
    EXPECT_TRUE(stayedOpen);
    // The refusal is the single box: a name of the server's own is turned down before the question
    // about creating it is asked.
    EXPECT_EQ(f.prompts(), QStringList{"The database name template1 belongs to the server."});
    EXPECT_FALSE(QFile::exists(MainIniPath())) << "nothing stored";
}

} // namespace
