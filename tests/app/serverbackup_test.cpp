// File > Backup and File > Restore on a server database, through the entries of the main
// window's File menu that a user sees: the archive holds the server's dump and no file
// database, and the restore brings back the server's rows, while the file database the
// settings still name ("Invent.idb" of the data folder) is left alone.
#include "programsession.h"
#include "support/archivefiles.h"

#include "core/ui/logindialogs.h"
#include "database/backup.h"
#include "database/ui/dbselect.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>

namespace {

class ServerBackupFromTheMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "no PostgreSQL server configured";
        session = std::make_unique<ProgramSession>(Engine::PostgreSQL);
        ASSERT_TRUE(session->started());
    }
    void TearDown() override
    {
        SetDatabaseFileChooser({});
        SetDatabaseSaveChooser({});
        session.reset();
    }

    // Chooses the entry of the File menu's submenu as a user's click does: it must be shown
    // there. The SQL login window that comes up gets the password and Enter.
    void chooseWithLogin(const QString& submenu, const char* entry, const QString& loginCaption)
    {
        QAction* a = session->mainWindow()->findChild<QAction*>(entry);
        ASSERT_NE(a, nullptr) << entry;
        ASSERT_TRUE(a->isVisible() && a->isEnabled()) << entry;
        auto* menu = qobject_cast<QMenu*>(a->parent());
        ASSERT_TRUE(menu && menu->title() == submenu && menu->menuAction()->isVisible()) << entry;
        ProgramSession::whileModal<frmLoginSQL>([&] { a->trigger(); },
                                                [&](frmLoginSQL* w) {
                                                    EXPECT_EQ(w->windowTitle(), loginCaption);
                                                    ProgramSession::typeInto(
                                                        w->txtPassword, qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
                                                    ProgramSession::pressKey(Qt::Key_Return);
                                                });
    }
    // A click on the item list's side button, which reconnects the program.
    void showItems()
    {
        QTest::mouseClick(session->mainWindow()->OptionM(0), Qt::LeftButton);
        ASSERT_TRUE(DbConnection && DbConnection->isOpen());
    }

    std::unique_ptr<ProgramSession> session;
};

TEST_F(ServerBackupFromTheMenus, TheVisibleEntriesBackUpAndRestoreTheServerDatabase)
{
    const QString file = session->dataFolder() + "/Invent.idb";
    ASSERT_TRUE(QFileInfo::exists(file)) << "the file database the settings name";
    const QByteArray fileBytes = FileBytesOrNone(file);
    const QString name = session->db().scalar("select current_database()").toString();
    ASSERT_TRUE(session->db().execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('At backup', 'At backup')"));
    const QString archive = session->dataFolder() + "/shop backup.zip";
    SetDatabaseSaveChooser([&](const QString&, const QString&, const QString&, const QString&) { return archive; });
    SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return archive; });

    TestPresenter().clear();
    chooseWithLogin("&Backup", "mnuFileSaveAs", "Backup Database");
    EXPECT_EQ(TestPresenter().prompts(), QStringList{"The SQL database " + name + " Backup Successfully to " + archive});
    EXPECT_EQ(ZipEntryNames(archive), QStringList{ServerBackupEntry});

    showItems();
    ASSERT_TRUE(session->db().execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Later', 'Later')"));
    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    chooseWithLogin("&Restore", "mnuRestoreAccess", "Restore Database backup from  file");
    EXPECT_EQ(TestPresenter().prompts(), (QStringList{"Are you sure you want to replace existing datadase?",
                                                      archive + " Restored Successfully to database " + name}));
    showItems();
    EXPECT_EQ(session->db().scalar("select current_database()").toString(), name);
    EXPECT_EQ(session->rows("SELECT FullName FROM Customer WHERE CustomNomer IN ('At backup', 'Later')"), "At backup");
    EXPECT_EQ(FileBytesOrNone(file), fileBytes) << "the file database is left alone";
}

} // namespace
