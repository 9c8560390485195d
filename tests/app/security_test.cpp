// The administrator of a new database sets a password and adds a user with a few rights; the
// next day that user logs in and sees only what the rights allow.
#include "programsession.h"

#include "core/data/recordset.h"
#include "core/security.h"
#include "core/ui/logindialogs.h"
#include "core/ui/security.h"
#include "support/whenmodal.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

class SecurityScenario : public ProgramTest {
protected:
    frmMain* window() const { return session->mainWindow(); }
    QAction* entry(const char* name) const { return window()->findChild<QAction*>(name); }
    QWidget* widget(const QString& name) const { return window()->findChild<QWidget*>(name); }

    static QCheckBox* rightBox(Security* s, const QString& column)
    {
        const auto& rights = SecurityRights();
        for (int i = 0; i < rights.size(); ++i)
            if (rights[i].column == column)
                return s->Check1[i];
        return nullptr;
    }

    // Where a person clicks a check box: on its box.
    static QPoint indicatorOf(QCheckBox* box)
    {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }

    // The side buttons and their icons that show, by side index.
    QList<int> shownSides(const char* prefix) const
    {
        QList<int> out;
        for (int i = 0; i < 8; ++i)
            if (QWidget* w = widget(QString("%1_%2").arg(prefix).arg(i)); w && w->isVisible())
                out << i;
        return out;
    }
};
STOCKLANE_BOTH_ENGINES(SecurityScenario);

TEST_P(SecurityScenario, TheAdministratorAddsAUserWhoSeesOnlyWhatTheRightsAllow)
{
    frmMain* w = window();
    // A new database has no administrator password: whoever starts the program is the
    // administrator and reaches Security from the File menu.
    QAction* security = entry("mnuSecurity");
    ASSERT_NE(security, nullptr);
    QMenu* file = w->findChild<QMenu*>("mnuFile");
    ASSERT_TRUE(file->actions().contains(security));
    ASSERT_TRUE(security->isVisible()) << "File > Security is hidden from the administrator";
    EXPECT_EQ(shownSides("OptionM"), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(shownSides("ImageM"), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));

    bool edited = false;
    WhenModalIs<Security>([&](Security* s) {
        ASSERT_TRUE(s->fraPassword->isVisible());
        ASSERT_TRUE(s->fraUsers->isVisible());
        s->txtOldPwd_Change();
        ASSERT_TRUE(s->cmdChange->isEnabled()) << "no password yet: Change is open at once";
        QTest::keyClicks(s->txtNewPwd, "admin pw");
        QTest::mouseClick(s->cmdChange, Qt::LeftButton);
        QTest::mouseClick(s->cmdNew, Qt::LeftButton);
        QTest::keyClicks(s->Text1, "clerk pw");
        for (const char* column : {"CustomerList", "CustomerNew", "ProductList"}) {
            QCheckBox* box = rightBox(s, column);
            ASSERT_NE(box, nullptr) << column;
            QTest::mouseClick(box, Qt::LeftButton, {}, indicatorOf(box));
            EXPECT_TRUE(box->isChecked()) << column;
        }
        ASSERT_TRUE(s->cmdOK->isEnabled());
        QTest::mouseClick(s->cmdOK, Qt::LeftButton);
        edited = true;
    });
    security->trigger();
    ASSERT_TRUE(edited);

    Recordset users;
    ASSERT_TRUE(users.open("select UserName, CustomerList, CustomerNew, ProductList, VendorList, Report from Users",
                           session->db()));
    ASSERT_FALSE(users.eof());
    EXPECT_EQ(users.value("UserName").toString(), "1User");
    EXPECT_TRUE(users.value("CustomerList").toBool());
    EXPECT_TRUE(users.value("CustomerNew").toBool());
    EXPECT_TRUE(users.value("ProductList").toBool());
    EXPECT_FALSE(users.value("VendorList").toBool());
    EXPECT_FALSE(users.value("Report").toBool());
    users.close();

    // The next start asks for a login; the clerk gives theirs.
    bool loggedIn = false;
    ASSERT_TRUE(session->restart([&] {
        WhenModalIs<frmLogin>([&](frmLogin* login) {
            QTest::keyClicks(login->txtUserName, "1User");
            QTest::keyClicks(login->findChild<QLineEdit*>("txtPassword"), "clerk pw");
            QTest::mouseClick(login->cmdOK, Qt::LeftButton);
            loggedIn = true;
        });
    }));
    ASSERT_TRUE(loggedIn);
    w = window();

    EXPECT_FALSE(entry("mnuSecurity")->isVisible()) << "users and passwords are the administrator's";
    EXPECT_FALSE(entry("mnuListVendor")->isVisible());
    EXPECT_TRUE(entry("mnuListCustomer")->isVisible());
    // Items (0) and Customers (3) stay; every other side button goes, and its icon with it.
    EXPECT_EQ(shownSides("OptionM"), QList<int>({0, 3}));
    EXPECT_EQ(shownSides("ImageM"), QList<int>({0, 3}));
    // The saved list is the vendors', which the clerk may not see: the window shows one they may.
    const QString shown = w->Label5()->text().trimmed();
    EXPECT_TRUE(shown == "Items" || shown == "Customers") << shown.toStdString();
    EXPECT_TRUE(w->CurrentPane() != nullptr);
    // A menu left with no entry the clerk may use goes with its entries; one with an entry stays.
    auto menuShown = [&](const char* name) {
        QMenu* m = w->findChild<QMenu*>(name);
        return m && m->menuAction()->isVisible() && w->menuBar()->actions().contains(m->menuAction());
    };
    EXPECT_FALSE(menuShown("mnuActions")) << "no list of the Actions menu is the clerk's";
    EXPECT_TRUE(menuShown("mnuNew")) << "New Customer is the clerk's";
    EXPECT_TRUE(menuShown("mnuLists"));
    EXPECT_TRUE(menuShown("mnuFile"));
    // And back for the administrator (a new database's has no name); the login window keeps
    // what was typed last.
    ASSERT_TRUE(session->restart([&] {
        WhenModalIs<frmLogin>([&](frmLogin* login) {
            login->txtUserName->clear();
            login->findChild<QLineEdit*>("txtPassword")->clear();
            QTest::keyClicks(login->findChild<QLineEdit*>("txtPassword"), "admin pw");
            QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        });
    }));
    w = window();
    EXPECT_TRUE(menuShown("mnuActions"));
    EXPECT_TRUE(menuShown("mnuNew"));
}

} // namespace
