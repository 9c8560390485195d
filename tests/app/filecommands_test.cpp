// The File menu's backup and restore take the list away and bring one back: afterwards the
// pane, its header, the status line and the side button down all name the same list.
#include "programsession.h"

#include "core/ui/logindialogs.h"
#include "core/ui/statusline.h"
#include "core/ui/tabpane.h"
#include "database/ui/dbselect.h"
#include "mainwindow/tabtable.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FileCommandCaptions : public ProgramTest {
protected:
    void TearDown() override
    {
        SetDatabaseFileChooser({});
        SetDatabaseSaveChooser({});
        ProgramTest::TearDown();
    }

    void run(const char* entry)
    {
        QAction* a = session->mainWindow()->findChild<QAction*>(entry);
        ASSERT_NE(a, nullptr) << entry;
        ASSERT_TRUE(a->isEnabled()) << entry;
        a->trigger();
    }

    // The tab of the side button that is down; 0 for none.
    long tabOfButtonDown() const
    {
        for (int i = 0; i < SideButtons().size(); ++i)
            if (session->mainWindow()->OptionM(i)->isChecked())
                return SideButtons()[i].tab;
        return 0;
    }

    void expectInStep(const char* after, long tab, const QString& header) const
    {
        frmMain* w = session->mainWindow();
        SCOPED_TRACE(after);
        EXPECT_EQ(w->PrevTabNumber, tab);
        ASSERT_NE(w->CurrentPane(), nullptr);
        EXPECT_EQ(w->CurrentPane()->regim, TabInfoFor(tab).regim);
        EXPECT_EQ(w->Label5()->text().trimmed(), header);
        EXPECT_EQ(w->StatusBar1()->Stext(), TabInfoFor(tab).statusText);
        // The list's own side button is down; none for a tab without one.
        bool hasButton = false;
        for (const SideButton& b : SideButtons())
            hasButton = hasButton || b.tab == tab;
        EXPECT_EQ(tabOfButtonDown(), hasButton ? tab : 0);
    }
};
STOCKLANE_BOTH_ENGINES(FileCommandCaptions);

TEST_P(FileCommandCaptions, BackupAndRestoreLeaveTheCaptionsInStep)
{
    frmMain* w = session->mainWindow();
    const QString archive = session->dataFolder() + "/day one.zip";
    QString restoreTarget;
    SetDatabaseSaveChooser([&](const QString& title, const QString&, const QString&, const QString&) {
        if (title == "Create new database")
            return session->dataFolder() + "/second shop.idb";
        return title.startsWith("Backup") ? archive : restoreTarget;
    });
    SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return archive; });

    EXPECT_EQ(tabOfButtonDown(), 2) << "the start shows the vendors, their button down";
    QTest::mouseClick(w->OptionM(0), Qt::LeftButton);
    expectInStep("the Items button", 10, "Items");

    // The backup takes the list away and brings back the saved one, the vendors'. A server
    // database's backup (after its login window) leaves the main form's list, payment terms,
    // with the status line the server commands end with.
    if (GetParam() != Engine::SQLite) {
        ProgramSession::whileModal<frmLoginSQL>([&] { run("mnuFileSaveAs"); }, [](frmLoginSQL* login) {
            ProgramSession::typeInto(login->txtPassword, qEnvironmentVariable("STOCKLANE_PG_PASSWORD"));
            ProgramSession::pressKey(Qt::Key_Return);
        });
        EXPECT_TRUE(QFileInfo::exists(archive)) << TestPresenter().prompts().join(" | ").toStdString();
        EXPECT_EQ(w->PrevTabNumber, 12);
        ASSERT_NE(w->CurrentPane(), nullptr);
        EXPECT_EQ(w->CurrentPane()->regim, TabInfoFor(12).regim);
        EXPECT_EQ(w->Label5()->text().trimmed(), "Payment Terms");
        EXPECT_EQ(w->StatusBar1()->Stext(), "Main form of Inventory System");
        return;
    }
    run("mnuFileSaveAs");
    expectInStep("a backup", 2, "Vendors");
    EXPECT_TRUE(QFileInfo::exists(archive)) << TestPresenter().prompts().join(" | ").toStdString();

    // A restore given up at its second dialog leaves the main form's list, payment terms.
    QTest::mouseClick(w->OptionM(0), Qt::LeftButton);
    restoreTarget.clear();
    run("mnuRestoreAccess");
    expectInStep("a restore given up", 12, "Payment Terms");

    // A restore over the open database brings the saved list back.
    QTest::mouseClick(w->OptionM(0), Qt::LeftButton);
    restoreTarget = session->dataFolder() + "/Invent.idb";
    TestPresenter().answers = {Vb::Yes};
    run("mnuRestoreAccess");
    expectInStep("a restore", 2, "Vendors");

    // A new database shows the vendor list, its button down.
    QTest::mouseClick(w->OptionM(0), Qt::LeftButton);
    run("mnuFileNew");
    expectInStep("a new database", 2, "Vendors");
}

} // namespace
