// The company window on both engines: the save that renames location 1 and only then updates
// the program's company values and caption, the load's defaults kept after Cancel, "=>", a
// failed rename that leaves the row unwritten and the window open, the SMTP password's stored
// form, the right, and the window as a pane.
#include "masters/ui/company.h"
#include "masterwindowfixture.h"

#include "core/base/version.h"
#include "core/connecthooks.h"
#include "core/data/dialect.h"
#include "core/settings.h"
#include "core/smtppassword.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// The captions set through the hook, in order. The list is static and outlives a single test, so
// SetUp has to clear it.
QStringList& captions()
{
    static QStringList c;
    return c;
}

// Fixture for the company window: one company row, location 1 under the old name, and a hook that
// records captions. Saves also change program-wide values, so SetUp puts back those that the tests
// compare from the start.
class CompanyTest : public MasterWindowTest {
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, 'Old', 'Old', 0)");
        exec("insert into Company (CompanyName, TaxHead, BarCode, DataProvider, SMTP, Email, DefaultEmail) values "
             "('Old Co', '1.0.0', 2, 2, 'smtp.old.example', 'shop@old.example', 0)");
        captions().clear();
        // Records the caption instead of showing it, which lets a test check how often and in what
        // order it was set.
        SetCaptionHook([](const QString& c) { captions() << c; });
        OurCompanyName = "Old Co";
        // The password test stores a key of its own under this setting; emptying it here keeps
        // that key out of the tests that follow.
        SaveSetting(SmtpPasswordKeySetting, QString());
    }
    void TearDown() override
    {
        // The window goes first, while the hook and everything the base set up are still there for
        // its destructor.
        window.reset();
        SetCaptionHook({});
        MasterWindowTest::TearDown();
    }

    // Replaces the window of an earlier call, so a test can save and open again to see what a
    // fresh load makes of the stored row. A failed load is reported but does not stop the test.
    Company& open()
    {
        window = std::make_unique<Company>();
        EXPECT_TRUE(window->Load());
        window->show();
        return *window;
    }
    QLineEdit* box(int index) const
    {
        return window->findChild<QLineEdit*>(QString("txtFields1_%1").arg(index));
    }
    void type(int index, const QString& text) { typeInto(window->Binder(), box(index), text); }
    // Selects everything first, so the inserted text replaces the old password instead of being
    // added to it.
    void typePassword(const QString& text)
    {
        box(2)->selectAll();
        box(2)->insert(text);
    }
    // A trigger that refuses every update of Warehouse, so that the rename fails.
    void refuseLocationUpdates(bool on)
    {
        // SQLite can raise the error inside the trigger, while PostgreSQL needs a trigger
        // function, which must exist before the trigger that calls it.
        if (engine() == Engine::SQLite) {
            exec(on ? "create trigger RefuseRename before update on Warehouse begin select raise(abort, 'refused'); end"
                    : "drop trigger RefuseRename");
            return;
        }
        if (on) {
            exec("create function refuse_rename() returns trigger language plpgsql as "
                 "$$ begin raise exception 'refused'; end $$");
            exec("create trigger RefuseRename before update on Warehouse for each row execute function refuse_rename()");
        } else {
            exec("drop trigger RefuseRename on Warehouse");
        }
    }
    // Reads the SMTP password as it is stored, without decoding. The column name is quoted in the
    // way of the engine in use.
    QString storedType() { return conn->scalar("select " + conn->dialect().quoteIdentifier("Type") + " from Company").toString(); }

    std::unique_ptr<Company> window;
};

} // namespace

TEST_P(CompanyTest, SaveRenamesLocationOneThenUpdatesTheProgram)
{
    OpenRequest r;
    r.kind = OpenerKind::Company;
    // The handler must be in place before OpenCompanyWindow, which returns only after the window
    // has closed; the handler does the typing and the save in between.
    WhenModalIs<Company>([this](Company* w) {
        EXPECT_FALSE(w->findChild<QPushButton*>("cmdOK")->isEnabled());
        EXPECT_EQ(w->windowTitle(), "Our Company");
        typeInto(w->Binder(), w->findChild<QLineEdit*>("txtFields1_1"), "O'Hara & Sons");
        EXPECT_TRUE(w->findChild<QPushButton*>("cmdOK")->isEnabled());
        EXPECT_EQ(captions(), QStringList{AppTitle + ": Old Co"}) << "nothing changes before the save";
        EXPECT_EQ(OurCompanyName, "Old Co");
        w->cmdOK_Click();
    });
    EXPECT_TRUE(OpenCompanyWindow(r).saved);
    // The apostrophe in the name has to survive both writes, that to the company row and that to
    // the location.
    EXPECT_EQ(rows("select CompanyName from Company"), QStringList{"O'Hara & Sons"});
    EXPECT_EQ(rows("select PKey, WarehouseName, FullName from Warehouse"), QStringList{"1|O'Hara & Sons|_Wrenfold"});
    // The whole list is compared: one caption from opening, one from the save and no others.
    EXPECT_EQ(captions(), QStringList({AppTitle + ": Old Co", "Inventory System of : O'Hara & Sons"}));
    EXPECT_EQ(OurCompanyName, "O'Hara & Sons");
    EXPECT_EQ(CompanyEmail, "shop@old.example");
    EXPECT_EQ(SmtpServer, "smtp.old.example");
    EXPECT_FALSE(UseSmtpAuth);
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join(" / ").toStdString();
}

TEST_P(CompanyTest, TheLoadsDefaultsAreKeptAfterCancelAndEditsAreNot)
{
    // Three values the load has to deal with: no version stamp, decimals of 5 and a blank server.
    // The combo then shows 2, and after Cancel the stamp and the 2 are in the row, so these
    // defaults are written without a save.
    exec("update Company set TaxHead = NULL, BarCode = 5, SMTP = ' '");
    open();
    EXPECT_EQ(window->findChild<QComboBox*>("cmbDecimalPrice")->currentText(), "2");
    type(1, "Dropped");
    type(12, "555");
    EXPECT_TRUE(window->pbNeedSave);
    window->cmdCancel_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(rows("select CompanyName, Phone1, TaxHead, BarCode, DataProvider from Company"),
              QStringList{"Old Co|-|" + ProgramVersionStamp() + "|2|2"});
    EXPECT_EQ(rows("select WarehouseName from Warehouse"), QStringList{"Old"});
}

TEST_P(CompanyTest, CopyTakesFourBillingLinesAndTheDecimalsAreStored)
{
    exec("update Company set BillingAddress1 = 'b1', BillingAddress2 = 'b2', BillingAddress4 = 'b4', "
         "BillingAddress5 = 'b5', ShippAddress3 = 's3', ShippAddress5 = 's5'");
    open();
    window->cmdCopy_Click();
    EXPECT_EQ(box(15)->text(), "");
    EXPECT_EQ(box(6)->text(), "s5");
    QComboBox* prices = window->findChild<QComboBox*>("cmbDecimalPrice");
    prices->setCurrentIndex(3);
    // Setting the index in code does not emit activated, which Qt sends for a user's choice, so
    // the test sends it itself.
    emit prices->activated(3);
    window->cmdOK_Click();
    EXPECT_EQ(rows("select ShippAddress1, ShippAddress2, ShippAddress3, ShippAddress4, ShippAddress5, BarCode from Company"),
              QStringList{"b1|b2|-|b4|s5|3"});
}

TEST_P(CompanyTest, AFailedRenameWritesNothingAndKeepsTheWindowOpen)
{
    open();
    type(1, "New Name");
    // Switched on after the window has loaded, so that it is the save that meets the refusal.
    refuseLocationUpdates(true);
    window->cmdOK_Click();
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(window->isVisible());
    // After a refused save the flag is false although the typed name is still in its box; the
    // second OK below saves that same edit.
    EXPECT_FALSE(window->pbNeedSave);
    EXPECT_EQ(rows("select CompanyName from Company"), QStringList{"Old Co"});
    EXPECT_EQ(OurCompanyName, "Old Co");
    EXPECT_EQ(captions(), QStringList{AppTitle + ": Old Co"});

    // Once the locations take updates again the same edits save.
    refuseLocationUpdates(false);
    // Removes the message of the refused attempt, so that the check below speaks for the retry
    // alone.
    TestPresenter().clear();
    window->cmdOK_Click();
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join(" / ").toStdString();
    EXPECT_EQ(rows("select CompanyName from Company"), QStringList{"New Name"});
}

TEST_P(CompanyTest, TheSmtpPasswordIsStoredProtected)
{
    open();
    QCheckBox* auth = window->findChild<QCheckBox*>("chkFields_1");
    EXPECT_FALSE(box(2)->isEnabled());
    EXPECT_FALSE(box(0)->isEnabled());
    // Boxes 0 and 2 can be used only while this check box is ticked, so it comes before the
    // typing.
    auth->click();
    EXPECT_TRUE(box(2)->isEnabled());
    EXPECT_TRUE(box(0)->isEnabled());
    EXPECT_EQ(box(2)->maxLength(), 100);
    EXPECT_EQ(box(2)->echoMode(), QLineEdit::Password);
    type(0, "mailer");
    typePassword("pa'ss");
    window->cmdOK_Click();
    EXPECT_TRUE(storedType().startsWith("$sb1$"));
    // Checks the way back as well: a text with the right prefix is of no use if the password
    // cannot be recovered from it.
    EXPECT_EQ(RecoverSmtpPassword(storedType()), "pa'ss");
    EXPECT_TRUE(UseSmtpAuth);
    open();
    EXPECT_EQ(box(2)->text(), "pa'ss");

    // An older plain value is protected at the next save, also when the box is untouched.
    exec("update Company set " + conn->dialect().quoteIdentifier("Type") + " = 'plain'");
    open();
    EXPECT_EQ(box(2)->text(), "plain");
    // Changes another box and leaves the password alone; the save still has to turn the plain
    // value into the protected form.
    type(12, "555");
    window->cmdOK_Click();
    EXPECT_TRUE(storedType().startsWith("$sb1$"));
    EXPECT_EQ(RecoverSmtpPassword(storedType()), "plain");

    // A value this user's key cannot open shows empty and stays as stored.
    const QString foreign = storedType();
    // Puts another key in place of the one the stored value was protected with, so the load can no
    // longer recover it.
    SaveSetting(SmtpPasswordKeySetting, QString::fromLatin1(QByteArray(32, 'z').toBase64()));
    open();
    EXPECT_EQ(box(2)->text(), "");
    type(12, "556");
    window->cmdOK_Click();
    // The box was empty at the save, yet the stored text must be the same character for character;
    // writing the empty box would lose a password that the former key can still open.
    EXPECT_EQ(storedType(), foreign);
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join(" / ").toStdString();
}

TEST_P(CompanyTest, TheRightAndThePane)
{
    LogInWith({"CustomerList"});
    OpenRequest r;
    r.kind = OpenerKind::Company;
    // Refused before any window opens, which is why no handler is set up for one.
    EXPECT_FALSE(OpenCompanyWindow(r).saved);
    EXPECT_EQ(prompts(), QStringList{RightsRefusedText});

    // As the pane of tab 111: set up by the host, closed by Save.
    LogInWith({"Company"});
    auto pane = std::make_unique<Company>();
    // The host's side of the window: these members are reached through TabPane, the way a host
    // would that knows nothing of Company.
    TabPane* asPane = pane.get();
    asPane->pbInvKey = 2;
    asPane->pbNew = false;
    asPane->Form_Load();
    EXPECT_EQ(asPane->paneWidget(), pane.get());
    pane->show();
    typeInto(pane->Binder(), pane->findChild<QLineEdit*>("txtFields1_1"), "Pane Co");
    pane->cmdOK_Click();
    EXPECT_FALSE(pane->isVisible());
    // Here the flag is true after the save, the opposite of the refused save above; together with
    // the hidden window it tells the host the outcome.
    EXPECT_TRUE(pane->pbNeedSave);
    asPane->Form_Unload();
    EXPECT_EQ(rows("select CompanyName from Company"), QStringList{"Pane Co"});
}

// Both engines matter here, as the trigger that refuses the rename is built differently for each.
STOCKLANE_BOTH_ENGINES(CompanyTest);
