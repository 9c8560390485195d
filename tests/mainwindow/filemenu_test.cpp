// The File menu's database commands in the main window as the program wires them: a new
// database file made and opened, a backup that Info-ZIP accepts, a restore that brings the data
// back as at backup, and a damaged archive refused with the database kept.
#include "mainwindow/frmmain.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/connecthooks.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/recordset.h"
#include "core/ui/logindialogs.h"
#include "core/ui/mainwindowinterface.h"
#include "database/newdatabase.h"
#include "database/schemacatalog.h"
#include "database/templatefiles.h"
#include "database/ui/databasecommands.h"
#include "database/ui/dbselect.h"
#include "database/versioncheck.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Reads the path from the live connection, not from a setting, so it tells which file is really
// open. It dereferences DbConnection unchecked and so needs an existing connection.
QString dataSource() { return ConnectionString::parse(DbConnection->connectionString()).value("Data Source"); }

// A missing connection or a null recordset gives an empty list, so a comparison with the expected
// names fails instead of crashing the run.
QStringList customers()
{
    QStringList out;
    auto rs = DbConnection ? DbConnection->query("SELECT FullName FROM Customer ORDER BY CustomerKey") : nullptr;
    for (; rs && !rs->eof(); rs->moveNext())
        out << rs->value(0).toString();
    return out;
}

// The two paths chosen and saveAs stand in for the file dialogs: a test sets them, triggers a menu
// command and then looks at the connection, the window and the recorded messages.
class FileMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSchemaInfo();
        QFile::remove(MainIniPath());
        // Files left by an earlier run must go first. An old Second.zip, for example, would let
        // the archive check pass although the backup command wrote nothing.
        for (const char* name : {"Qinvent.ddb", "Invent.idb", "Second.idb", "Second.zip"})
            QFile::remove(ProgramPath(name));
        QString error;
        ASSERT_TRUE(BuildTemplateFile("Qinvent.ddb", ProgramPath("Qinvent.ddb"), &error)) << error.toStdString();
        // The window's start is expected to open this copy, as the first checks of the backup test
        // show; the template itself stays separate from it.
        ASSERT_TRUE(CopyTemplateDatabase(ProgramPath("Qinvent.ddb"), ProgramPath("Invent.idb"), &error));
        SetVersionCheck([](Connection& c, long kind) { return CheckDatabaseVersion(c, kind); });
        SetAdminLogin(&ShowAdminLogin);
        SetCaptionHook(&SetMainWindowCaption);
        // The lambda captures the fixture and reads chosen when it is called, so a path set just
        // before the trigger takes effect. TearDown must replace it before the fixture is gone.
        SetDatabaseFileChooser([this](const QString&, const QString&, const QString&, const QString&) { return chosen; });
        SetDatabaseSaveChooser([this](const QString&, const QString&, const QString&, const QString&) { return saveAs; });
        AdminMode = true;
        // As the program's start wires it.
        window = std::make_unique<frmMain>();
        SetMainWindowHost(window.get());
        InstallDatabaseCommands(window.get());
        window->show();
        // Drops whatever the start-up showed, so that the tests see the messages of their own
        // commands.
        TestPresenter().clear();
    }
    void TearDown() override
    {
        // The host is held as a raw pointer, so it is withdrawn before the window behind it is
        // destroyed.
        SetMainWindowHost(nullptr);
        window.reset();
        // No event loop runs here to carry out deleteLater, so the pending deletions are forced,
        // while the connection still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DbConnection.reset();
        SetDatabaseFileChooser({});
        SetDatabaseSaveChooser({});
        SetVersionCheck(nullptr);
        SetAdminLogin(nullptr);
        SetCaptionHook(nullptr);
    }
    void trigger(const char* name)
    {
        QAction* a = window->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        // QAction::trigger does nothing on a disabled action, so without this check a disabled
        // command would pass unnoticed. A failed ASSERT leaves this helper but not the calling
        // test.
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<frmMain> window;
    QString chosen, saveAs;
};

TEST_F(FileMenu, TheEntriesStandInTheirMenusWithTheirCaptions)
{
    struct Entry {
        const char* name;
        const char* menu;
        const char* caption;
        bool visible;
    };
    const Entry entries[] = {
        {"mnuFileNew", "mnuFile", "&New Database File", true},
        {"mnuNewAccess250", "mnuFile", "&MS Access ", false},
        {"mnuNewAccess", "mnuFile", "&MS Access Product description 50 characters", false},
        {"mnuNewSQL", "mnuFile", "New MS S&QL database ", false},
        {"mnuFileSaveAs", "mnuBackup", "&Database file", true},
        {"mnuBackupSQL", "mnuBackup", "MS S&QL ", false},
        {"mnuRestoreAccess", "mnuRestore", "&Database file", true},
        {"mnuRestoreSQL", "mnuRestore", "MS S&QL ", false},
    };
    for (const Entry& e : entries) {
        QAction* a = window->findChild<QAction*>(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text(), e.caption);
        // Visibility is read from the action itself, so the menu need not be open.
        EXPECT_EQ(a->isVisible(), e.visible) << e.name;
        EXPECT_EQ(a->isEnabled(), e.visible) << e.name; // a hidden entry cannot be triggered
        EXPECT_TRUE(window->findChild<QMenu*>(e.menu)->actions().contains(a)) << e.name;
    }
    // The progress display: the bar inside its 7000-twip track, all hidden.
    auto* track = window->findChild<QFrame*>("Frm2");
    auto* bar = window->findChild<QFrame*>("Frm1");
    ASSERT_TRUE(track && bar);
    EXPECT_EQ(bar->parentWidget(), track);
    EXPECT_EQ(track->width(), TwipsToPixels(7000));
    EXPECT_EQ(bar->width(), 0);
    EXPECT_EQ(window->findChild<QLabel*>("lblCreate")->text(), "Create Database");
    EXPECT_FALSE(track->isVisible());
}

TEST_F(FileMenu, ANewCompanyItsBackupAndItsRestore)
{
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    EXPECT_EQ(dataSource(), ProgramPath("Invent.idb"));

    saveAs = ProgramPath("Second.idb");
    trigger("mnuFileNew");
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    EXPECT_EQ(dataSource(), saveAs);
    EXPECT_EQ(window->PrevTabNumber, 2) << "the vendor list";
    EXPECT_EQ(DbConnection->scalar("SELECT count(*) FROM Company").toInt(), 1);
    // This row goes in before the backup and 'Lost' goes in after it. A true restore therefore
    // leaves exactly "Kept".
    ASSERT_TRUE(DbConnection->execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Kept', 'Kept')"));

    saveAs = ProgramPath("Second.zip");
    trigger("mnuFileSaveAs");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
    QProcess unzip;
    // The option -t checks the archive without extracting and -q keeps it quiet; exit code 0 means
    // no error. The test needs unzip on the path, as waitForFinished returns false when the
    // program cannot start.
    unzip.start("unzip", {"-tq", saveAs});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    EXPECT_EQ(window->PrevTabNumber, 2) << "the list is shown again";
    ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    ASSERT_TRUE(DbConnection->execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Lost', 'Lost')"));

    chosen = ProgramPath("Second.zip");
    // The restore target is the database that is open at this moment, so the command has to
    // replace a file in use and connect to it again.
    saveAs = ProgramPath("Second.idb");
    // The answer is queued before the trigger because the command asks its question while trigger
    // is still running.
    TestPresenter().answers << Vb::Yes;
    trigger("mnuRestoreAccess");
    EXPECT_EQ(TestPresenter().shown.last().prompt, chosen + " Restored Successfully to " + saveAs);
    EXPECT_EQ(customers(), QStringList{"Kept"});
    EXPECT_EQ(window->PrevTabNumber, 2);

    // A damaged archive: refused, the database as it was.
    TestPresenter().clear();
    chosen = QStringLiteral(STOCKLANE_TEST_DATA "/zip/lying-less.zip");
    TestPresenter().answers << Vb::Yes;
    trigger("mnuRestoreAccess");
    // The text is compared to the character, including the space at its end.
    EXPECT_EQ(TestPresenter().shown.last().prompt, chosen + " Restored Not Successfull ");
    EXPECT_EQ(customers(), QStringList{"Kept"});
    EXPECT_EQ(dataSource(), saveAs);
}

} // namespace
