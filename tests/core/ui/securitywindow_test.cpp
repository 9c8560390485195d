// The Security window over a company database on both engines: what a user sees, the old
// password check, the users' names, and Ok, Cancel and a failing save.
#include "core/ui/security.h"

#include "core/loginfixture.h"
#include "core/data/recordset.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/statusline.h"
#include "support/modeltester.h"
#include "support/recordingpresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Seeds a company database with one company and two users, then points the globals the window
// depends on (DbConnection, AdminMode, MainForm) at test objects. Tests drive a Security window
// directly and read the tables back through conn, so they see what was stored and not what the
// window holds in memory.
class SecurityWindow : public SchemaTest {
protected:
    SecurityWindow() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any SQL runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The password is seeded as plain text, not as a digest.
        exec("INSERT INTO Company (CompanyNomer, CompanyName, AdminName, AdminPwd) VALUES ('01', 'Acme', 'Admin', 'secret')");
        // clerk has VendorList 1 and CustomerList 0, which users() prints as "clerk:10 pw". The
        // doubled quote stores O'Brien.
        exec("INSERT INTO Users (UserName, UserPwd, VendorList, CustomerList) VALUES ('clerk', 'pw', 1, 0), "
             "('O''Brien', 'ob', 0, 0)");
        DbConnection = db->connect();
        AdminMode = true;
        MainForm = &main;
        TestPresenter().clear();
    }
    void TearDown() override
    {
        // MainForm points at a member of this fixture, so it must be cleared before the fixture is
        // destroyed.
        MainForm = nullptr;
        DbConnection.reset();
        SchemaTest::TearDown();
    }

    // The users as "name:VendorList CustomerList pwd" by key.
    QString users()
    {
        // A failed query yields "<error>", so a test expecting "" for an empty table cannot pass
        // by accident.
        auto rs = conn->query("SELECT * FROM Users ORDER BY UserKey");
        if (!rs)
            return "<error>";
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << QString("%1:%2%3 %4")
                       .arg(rs->value("UserName").toString())
                       .arg(rs->value("VendorList").toInt())
                       .arg(rs->value("CustomerList").toInt())
                       .arg(rs->value("UserPwd").toString());
        return out.join(';');
    }
    // A null becomes an empty string here; a test that must tell the two apart has to call
    // isNull() on the scalar itself.
    QString stored(const char* sql) { return conn->scalar(sql).toString(); }
    // These are the names held by the window, including edits not yet saved, unlike users().
    static QString names(Security& w) { return w.data().userNames().join(','); }
    static void selectRow(Security& w, int row) { w.grdUsers->setCurrentIndex(w.grdUsers->model()->index(row, 0)); }

    LoginStateGuard state;
    QMainWindow main;
};

TEST_P(SecurityWindow, AUserSeesNoFramesAndCannotSave)
{
    AdminMode = false;
    Security w;
    // isVisibleTo asks whether the frame would appear if the window were shown, so the window need
    // not be shown.
    EXPECT_FALSE(w.fraPassword->isVisibleTo(&w));
    EXPECT_FALSE(w.fraUsers->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdOK->isEnabled());
    // The handlers are called directly, past the hidden frames and the disabled button, so the
    // refusal must come from the handlers themselves.
    w.cmdNew_Click();
    w.Check1[1]->click();
    EXPECT_FALSE(w.cmdOK->isEnabled());
    w.cmdOK_Click();
    EXPECT_EQ(users(), "clerk:10 pw;O'Brien:00 ob");
    EXPECT_EQ(w.result(), QDialog::Rejected);

    AdminMode = true;
    Security admin;
    EXPECT_TRUE(admin.fraPassword->isVisibleTo(&admin));
    EXPECT_TRUE(admin.fraUsers->isVisibleTo(&admin));
    EXPECT_EQ(admin.StatusLine1->Stext(), "Edit information of your company ");
    EXPECT_EQ(admin.txtFields1_3->maxLength(), 100) << "twice the column's 50 characters: a bound for pastes";
}

TEST_P(SecurityWindow, ChangeIsEnabledByATrimmedMatchOfTheStoredPassword)
{
    const QString digest = PasswordDigest("secret");
    // Both stored forms are covered, plain and digest. Blanks around the typed text are ignored
    // but case counts: " secret " matches "secret", while "Secret" does not.
    const struct {
        QString stored;
        QString typed;
        bool enabled;
    } cases[] = {
        {"", "", true}, // no password: at once
        {"", "x", false},
        {"secret", " secret ", true}, // an older plain value
        {"secret", "Secret", false},
        {digest, "secret  ", true},
        {digest, "", false},
        {digest, "secrets", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.stored.left(12) + " / '" + c.typed + "'").toStdString());
        exec("UPDATE Company SET AdminPwd = ?", {c.stored});
        Security w;
        EXPECT_EQ(w.cmdChange->isEnabled(), c.stored.isEmpty()) << "at load, with the empty box";
        w.txtOldPwd->setText(c.typed);
        // Setting the text enables the button only after a pause, so the matching cases poll for
        // up to three seconds.
        if (c.enabled)
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.cmdChange->isEnabled(); }, 3000)) << "once typing pauses";
        // Calling the handler runs the check at once, so the refused cases need no waiting to
        // prove that the button stays off.
        w.txtOldPwd_Change();
        EXPECT_EQ(w.cmdChange->isEnabled(), c.enabled);
        EXPECT_FALSE(w.cmdOK->isEnabled()) << "checking changes nothing";
    }
}

TEST_P(SecurityWindow, NewNamesAFreeUserAndDeleteMovesToTheNextRow)
{
    // With no users left, the generated names start at 1.
    exec("DELETE FROM Users");
    Security w;
    ModelTesterScope tester(w.grdUsers->model());
    w.cmdNew_Click();
    EXPECT_EQ(names(w), "1User");
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_EQ(w.currentUserRow(), 0);
    for (QCheckBox* box : w.Check1)
        EXPECT_FALSE(box->isChecked());
    w.cmdNew_Click();
    w.cmdNew_Click();
    EXPECT_EQ(names(w), "1User,2User,3User");

    // Deleting row 0 removes "1User" and "2User" moves up into its place, so the current row stays
    // 0.
    selectRow(w, 0);
    w.cmdDelete_Click();
    EXPECT_EQ(names(w), "2User,3User");
    EXPECT_EQ(w.currentUserRow(), 0) << "the row that followed";
    // Two users remain, so the count suggests "3User"; that name is in use and the next free one
    // is "4User".
    w.cmdNew_Click();
    EXPECT_EQ(names(w), "2User,3User,4User") << "the count's name is taken";
    // The new user is current at row 2. Deleting it leaves rows 0 and 1, so the selection falls
    // back to 1.
    w.cmdDelete_Click();
    EXPECT_EQ(w.currentUserRow(), 1) << "the last row when none follows";
    EXPECT_EQ(users(), "") << "nothing written before Ok";
}

TEST_P(SecurityWindow, CancelAfterNewDeleteAndChecksLeavesTheUsersUnchanged)
{
    Security w;
    // Rights, a rename, a new user, a typed password and a deletion are all left pending, so
    // Cancel has each kind of edit to discard.
    w.Check1[1]->click(); // clerk's VendorList off
    w.grdUsers->model()->setData(w.grdUsers->model()->index(1, 0), "Renamed");
    w.cmdNew_Click();
    w.Check1[5]->click();
    QTest::keyClicks(w.Text1, "newpw");
    selectRow(w, 0);
    w.cmdDelete_Click();
    EXPECT_TRUE(w.cmdOK->isEnabled());
    w.cmdCancel->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(users(), "clerk:10 pw;O'Brien:00 ob");
    EXPECT_EQ(stored("SELECT AdminName FROM Company"), "Admin");
}

TEST_P(SecurityWindow, RepeatedOrBlankNamesAreRefusedWithoutWriting)
{
    Security w;
    // This makes a pending change, so Ok is open before the bad names are tried.
    w.Check1[5]->click();
    QAbstractItemModel* m = w.grdUsers->model();
    // " CLERK " collides with clerk once trimmed and compared without case, and the message quotes
    // the trimmed form. The second pass overwrites the same row with a blank name.
    for (const char* name : {" CLERK ", " "}) {
        SCOPED_TRACE(name);
        m->setData(m->index(1, 0), QString::fromUtf8(name));
        TestPresenter().clear();
        w.cmdOK_Click();
        ASSERT_EQ(TestPresenter().shown.size(), 1);
        EXPECT_EQ(TestPresenter().shown[0].prompt,
                  QString(name) == " " ? "A user name cannot be blank."
                                       : "The user name \"CLERK\" is given to more than one user.");
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_TRUE(w.cmdOK->isEnabled());
        EXPECT_EQ(users(), "clerk:10 pw;O'Brien:00 ob");
    }
}

TEST_P(SecurityWindow, OkStoresTheRightsAndDigestsAndSetsTheCaption)
{
    Security w;
    w.txtOldPwd->setText(" secret ");
    w.txtOldPwd_Change();
    ASSERT_TRUE(w.cmdChange->isEnabled());
    // The trailing blank is part of the new password and is included in the match below.
    w.txtNewPwd->setText("n3w pw ");
    w.cmdChange->click();
    EXPECT_TRUE(w.txtOldPwd->text().isEmpty());
    EXPECT_TRUE(w.txtNewPwd->text().isEmpty());
    EXPECT_TRUE(w.pbNeedSave);

    w.Check1[5]->click(); // clerk may see the customers
    // The user's password is typed with blanks around it, yet it is matched below as "pw2".
    QTest::keyClicks(w.Text1, " pw2 ");
    selectRow(w, 1); // leaving the row keeps the typed password
    EXPECT_TRUE(w.Text1->text().isEmpty());
    w.Check1[1]->click(); // O'Brien may see the vendors
    QTest::keyClicks(w.Text1, "ob2"); // kept at Ok
    // The quote, the non-ASCII letter and the percent sign must all come back unchanged from both
    // engines.
    w.grdUsers->model()->setData(w.grdUsers->model()->index(1, 0), "O'Brien ñ 50%");
    w.cmdOK_Click();

    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(main.windowTitle(), "Inventory System of :Acme");
    EXPECT_TRUE(PasswordMatches("n3w pw ", stored("SELECT AdminPwd FROM Company")));
    auto rs = conn->query("SELECT * FROM Users ORDER BY UserKey");
    ASSERT_TRUE(rs);
    // FieldFromHere joins the values from the current record to the last, so the recordset must be
    // rewound before each further use.
    EXPECT_EQ(FieldFromHere(*rs, "UserName").toStdString(), "clerk,O'Brien ñ 50%");
    rs->moveFirst();
    EXPECT_EQ(FieldFromHere(*rs, "VendorList").toStdString(), "true,true");
    rs->moveFirst();
    EXPECT_EQ(FieldFromHere(*rs, "CustomerList").toStdString(), "true,false");
    rs->moveFirst();
    EXPECT_TRUE(PasswordMatches("pw2", rs->value("UserPwd").toString()));
    rs->moveNext();
    EXPECT_TRUE(PasswordMatches("ob2", rs->value("UserPwd").toString()));
}

TEST_P(SecurityWindow, ANameTypedInTheGridOpensOkAndOneClickSavesIt)
{
    // Given a user's name being typed in the grid, its editor still open, when Ok is clicked
    // once, then the window saves the name (the first click is not lost on a closed Ok).
    Security w;
    // The window must really be on screen, because the cell editor is found through keyboard
    // focus.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QModelIndex name = w.grdUsers->model()->index(0, 0);
    w.grdUsers->setCurrentIndex(name);
    w.grdUsers->edit(name);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && w.grdUsers->isAncestorOf(editor)) << "no editor in the grid";
    // Ctrl+A selects the old name, so the typing replaces "clerk" instead of adding to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "anna");
    EXPECT_TRUE(w.cmdOK->isEnabled()) << "typing a name is a change";
    // A mouse click on a disabled button does nothing, so Ok has to be open while the editor still
    // holds the uncommitted name.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(users(), "anna:10 pw;O'Brien:00 ob");
}

TEST_P(SecurityWindow, AnEmptyNewPasswordRemovesTheLogin)
{
    Security w;
    w.txtOldPwd->setText("secret");
    w.txtOldPwd_Change();
    // The new password box was never filled, so the change is to an empty password.
    w.cmdChange_Click();
    w.cmdOK_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(stored("SELECT AdminPwd FROM Company"), "");
    // stored() reads null as empty too, so this separately proves that an empty string was
    // written.
    EXPECT_FALSE(conn->scalar("SELECT AdminPwd FROM Company").isNull());
}

TEST_P(SecurityWindow, AFailingSaveKeepsTheWindowOpenWithItsEdits)
{
    Security w;
    w.txtFields1_3->setText("");
    // Typed rather than set, since setText does not emit textEdited as real keystrokes do.
    QTest::keyClicks(w.txtFields1_3, "Boss");
    w.cmdNew_Click();
    // Only the Users table is taken away. Company could still be updated, so the unchanged
    // AdminName at the end shows that no part of the save was kept.
    exec("ALTER TABLE Users RENAME TO UsersGone");
    TestPresenter().clear();
    w.cmdOK_Click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_FALSE(TestPresenter().shown[0].prompt.isEmpty()) << "the error list";
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_FALSE(w.pbNeedSave);
    EXPECT_EQ(names(w), "clerk,O'Brien,3User");
    EXPECT_EQ(w.data().adminName, "Boss");
    EXPECT_EQ(stored("SELECT AdminName FROM Company"), "Admin");
}

} // namespace

// A TEST_P body does not run until its suite is instantiated with parameters.
STOCKLANE_BOTH_ENGINES(SecurityWindow);
