// The customer and vendor editor CustDet on both engines: saves of new records, jobs and
// vendors through the window, refused saves, the parent picker's refusal of loops, the
// double-click's safe targets, the type combo's "<Add new>", the opener's right and preset
// name, and the label print and designer through the registry.
#include "masters/ui/custdet.h"
#include "masters/ui/lookupeditor.h"
#include "masterwindowfixture.h"

#include "core/base/bgrcolor.h"
#include "core/base/values.h"
#include "core/ui/calendar.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "support/recordedopeners.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QMainWindow>

// Catches the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were opened; the tests clear the list before each case.
    QStringList urls;
public slots:
    // QDesktopServices finds this by the name "open", so it has to stay a slot taking a single
    // QUrl. Q_OBJECT in a source file is also why the generated moc file is included at the end.
    void open(const QUrl& url) { urls << url.toString(); }
};

namespace {

// Fixture that drives the editor through its own boxes and buttons and then reads the stored rows.
// Keys are assigned by the database, so tests look them up by full name instead of writing them
// down.
class CustDetTest : public MasterWindowTest {
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Smith (1) <- Kitchen (2) <- Tiles (3); Other (4). Keys of new rows come from the database.
        exec("insert into Customer (CustomNomer, FullName, Parent, Sublevel, CustomerType) values "
             "('Smith', 'Smith', '0', 0, 0), ('Kitchen', 'Smith:Kitchen', '1', 1, 0), "
             "('Tiles', 'Smith:Kitchen:Tiles', '2', 1, 0), ('Other', 'Other', '0', 0, 1)");
        exec("insert into Vendor (VendorNomer, FullName, Parent, Sublevel) values ('Northwind', 'Northwind', '0', 0)");
        exec("insert into CustomerType (CustomerType, FullName, Parent, Inactive) values ('Retail', 'Retail', '0', 0)");
        exec("insert into VendorType (VendorType, FullName, Parent, Inactive) values ('Wholesale', 'Wholesale', '0', 0)");
        // Both templates belong to the form 'Customer'; the label test expects the first of them
        // to be preselected for a record that has none.
        exec("insert into Template (FormName, TemplateName, Inactive) values ('Customer', 'Address label', 0), "
             "('Customer', 'Big label', 0)");
    }

    void TearDown() override
    {
        // Ends the window before the openers it may call are taken away and before the base cleans
        // up.
        window.reset();
        for (OpenerKind k : {OpenerKind::Preview, OpenerKind::TemplateDesigner})
            SetOpener(k, {});
        MasterWindowTest::TearDown();
    }

    // Opens the editor as an opener would: a negative key means a new record. Kind, key and flag
    // have to be set before Form_Load, which chooses the texts and the record by them. An earlier
    // window is replaced.
    CustDet& open(const char* regim, long key)
    {
        window = std::make_unique<CustDet>();
        window->pbRegim = regim;
        window->pbInvKey = key;
        window->pbNew = key < 0;
        EXPECT_TRUE(window->Form_Load());
        window->show();
        return *window;
    }
    template <class T>
    T* child(const char* name) const
    {
        // A missing child is reported by its name; the expectation does not stop the test, so the
        // name is in the log even if the caller then fails on the null pointer.
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(int index) const { return child<QLineEdit>(qPrintable(QString("txtFields1_%1").arg(index))); }
    void type(int index, const QString& text) { typeInto(window->Binder(), box(index), text); }
    // Clicks instead of setting the state, so the window reacts as it does for a user. A click
    // toggles, hence the check whether the box already has the wanted state.
    void tickJob(bool on)
    {
        if (child<QCheckBox>("chkJob")->isChecked() != on)
            child<QCheckBox>("chkJob")->click();
    }
    // Saves through the window: the stored row (by full name) of the kind, or the prompts shown.
    QString save()
    {
        window->cmdOK_Click();
        // The flag carries the outcome of the click: false after a refusal, in which case the
        // prompts are returned in place of a row.
        if (!window->pbNeedSave)
            return "refused: " + prompts().join(" / ");
        const bool vendor = window->pbRegim == "Vendor";
        const QString sql = vendor ? "select VendorNomer, FullName, Parent, Sublevel, UserKey, VendorKey from Vendor "
                                     "where VendorKey = ?"
                                   : "select CustomNomer, FullName, Parent, Sublevel, UserKey, CustomerKey from Customer "
                                     "where CustomerKey = ?";
        const QStringList stored = rows(sql, {qlonglong(window->pbInvKey)});
        EXPECT_EQ(stored.size(), 1);
        // The window has to hand back the full name that was really stored, prefix and trimming
        // included, since callers take the name from it.
        EXPECT_EQ(stored.value(0).section('|', 1, 1), window->pbInvNomer);
        // Leaves out the sixth column, the key, which the database chose; the five fields before
        // it can be compared as fixed text.
        return stored.value(0).section('|', 0, 4);
    }
    // Gives 0 when no customer has this full name, which a later test uses to show that nothing
    // was stored.
    long keyOf(const QString& fullName)
    {
        return conn->scalar("select CustomerKey from Customer where FullName = ?", {fullName}).toLongLong();
    }

    std::unique_ptr<CustDet> window;
};

} // namespace

TEST_P(CustDetTest, SavesRecordsJobsAndVendors)
{
    const long smith = keyOf("Smith"), kitchen = keyOf("Smith:Kitchen");

    open("Customer", -1);
    EXPECT_EQ(window->StatusBar1()->Stext(), "Nem client");
    EXPECT_FALSE(child<QPushButton>("cmdOK")->isEnabled());
    type(1, "  Jones  ");
    EXPECT_TRUE(child<QPushButton>("cmdOK")->isEnabled());
    // The name column keeps what was typed; the full name is trimmed.
    EXPECT_EQ(save(), "  Jones  |Jones|0|0|7");
    EXPECT_FALSE(window->isVisible());
    // A new record gets zeros for numbers nobody typed. The template's key is not known
    // beforehand, so only its being above 0 is checked, which shows as 1.
    EXPECT_EQ(rows("select CurrBalance, CreditLimit, Hold, JobStatus, TemplateKey > 0 from Customer where FullName = 'Jones'"),
              QStringList{"0|0|0|0|1"});

    // A job through the parent picker, and a job of that job.
    open("Customer", -1);
    type(1, "Bath");
    tickJob(true);
    EXPECT_EQ(child<QLabel>("lblName")->text(), "Job Name");
    // Prepares the answer before the click, because the picker runs inside cmdCustomer_Click.
    pickInPicker(smith);
    window->cmdCustomer_Click();
    EXPECT_EQ(child<QLineEdit>("txtParent")->text(), "Smith");
    EXPECT_EQ(save(), QString("Bath|Smith:Bath|%1|1|7").arg(smith));

    open("Customer", -1);
    type(1, "Grout");
    tickJob(true);
    pickInPicker(kitchen);
    window->cmdCustomer_Click();
    // The full name takes the parent's whole path, but the sublevel is 1 here too, although the
    // parent is itself a job.
    EXPECT_EQ(save(), QString("Grout|Smith:Kitchen:Grout|%1|1|7").arg(kitchen));

    // Unticking "Job" drops the parent and the prefix.
    open("Customer", kitchen);
    EXPECT_EQ(window->StatusBar1()->Stext(), "Edit client information");
    EXPECT_TRUE(child<QCheckBox>("chkJob")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txtParent")->text(), "Smith");
    tickJob(false);
    EXPECT_EQ(child<QLabel>("lblName")->text(), "Customer Name");
    EXPECT_EQ(save(), "Kitchen|Kitchen|0|0|7");

    // A record saved unchanged passes its own name.
    open("Customer", smith);
    EXPECT_EQ(save(), "Smith|Smith|0|0|7");

    open("Vendor", -1);
    EXPECT_EQ(window->windowTitle(), "Vendor");
    EXPECT_EQ(child<QLabel>("lblName")->text(), "Vendor Name");
    EXPECT_EQ(child<QLabel>("lblParent")->text(), "Parent Vendor");
    EXPECT_EQ(window->palette().color(QPalette::Window), BgrToColor(8438015));
    // An apostrophe, an underscore and a percent sign have to be stored as plain characters.
    type(1, "Fabrikam's_50%");
    EXPECT_EQ(save(), "Fabrikam's_50%|Fabrikam's_50%|0|0|7");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join(" / ").toStdString();
}

// Every case is a new record refused for one reason. The test checks the prompt, the box that gets
// the focus, that the window stays open and, at the end, that neither table has grown.
TEST_P(CustDetTest, RefusedSavesKeepTheWindowOpenAndWriteNothing)
{
    const struct {
        const char* regim;
        const char* name;
        bool job;
        const char* discount;
        const char* prompt;
        const char* focus;
    } cases[] = {
        {"Customer", "   ", false, "0", "Please enter Customer Name", "txtFields1_1"},
        {"Customer", "Bath", true, "0", "Please enter Parent Customer Name", "txtParent"},
        {"Customer", "Bath", false, "12a", "Discount: \"12a\" cannot be read as a number.", "txtFields1_31"},
        {"Customer", "SMITH", false, "0", "This  Name is already in use.\n Please use another Name.", "txtFields1_1"},
        {"Vendor", "northwind", false, "0", "This  Name is already in use.\n Please use another Name.", "txtFields1_1"},
    };
    const QStringList before = rows("select count(*) from Customer union all select count(*) from Vendor");
    for (const auto& c : cases) {
        TestPresenter().clear();
        open(c.regim, -1);
        type(1, c.name);
        tickJob(c.job);
        // Bypasses the typing helper, so the save has to read the box itself and cannot count on
        // the value having been taken over when the box was left.
        box(31)->setText(c.discount); // typed, the box not yet left
        window->cmdOK_Click();
        EXPECT_EQ(prompts(), QStringList{c.prompt}) << c.name;
        EXPECT_TRUE(window->isVisible()) << c.name;
        EXPECT_FALSE(window->pbNeedSave) << c.name;
        // An assertion, because the next line uses the pointer. The window remembers its focus
        // child even when it is not the active window, so this holds without a real desktop focus.
        ASSERT_NE(window->focusWidget(), nullptr) << c.name;
        EXPECT_EQ(window->focusWidget()->objectName(), c.focus) << c.name;
    }
    // The last case is a vendor, so the title is the same for both kinds.
    EXPECT_EQ(TestPresenter().shown.last().title, "Customer Number");
    EXPECT_EQ(rows("select count(*) from Customer union all select count(*) from Vendor"), before);
}

TEST_P(CustDetTest, TheParentPickerRefusesTheRecordAndItsJobs)
{
    const long smith = keyOf("Smith"), tiles = keyOf("Smith:Kitchen:Tiles"), other = keyOf("Other");
    open("Customer", smith);
    // The parent counts only for a job, so the box is ticked before a parent is picked.
    tickJob(true);
    // One refused choice is the record itself, the other a job two levels down, found by following
    // the parents from Tiles to Kitchen to Smith.
    for (long refused : {smith, tiles}) {
        TestPresenter().clear();
        pickInPicker(refused);
        window->cmdCustomer_Click();
        EXPECT_EQ(prompts(), QStringList{"A customer cannot be a job of itself or of one of its own jobs."});
        EXPECT_EQ(child<QLineEdit>("txtParent")->text(), "");
    }
    TestPresenter().clear();
    pickInPicker(0); // closed without a choice: nothing changes
    window->cmdCustomer_Click();
    EXPECT_EQ(child<QLineEdit>("txtParent")->text(), "");
    pickInPicker(other);
    window->cmdCustomer_Click();
    EXPECT_EQ(child<QLineEdit>("txtParent")->text(), "Other");
    // After the refusals a permitted parent still works: Smith goes under Other as "Other:Smith"
    // with sublevel 1.
    EXPECT_EQ(save(), QString("Smith|Other:Smith|%1|1|7").arg(other));
}

TEST_P(CustDetTest, ADoubleClickOpensOnlyWebAndMailAddresses)
{
    UrlCatcher catcher;
    // "file" is caught too, although no case may open it: an address that did get through would
    // land in the list and fail the test instead of starting something.
    for (const char* scheme : {"mailto", "https", "http", "file"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    open("Customer", keyOf("Smith"));
    const struct {
        int box;
        const char* text;
        const char* opens;
    } cases[] = {
        {27, "https://shop.example/", "https://shop.example/"},
        {27, "www.shop.example", "https://www.shop.example"},
        {17, "sales@shop.example", "mailto:sales@shop.example"},
        {17, "mailto:a@b.example?attach=x", ""},
        {29, "/home/user/run.sh", ""},
        {27, "file:///etc/passwd", ""},
        {2, "Smith Ltd", ""},
    };
    for (const auto& c : cases) {
        catcher.urls.clear();
        box(c.box)->setText(c.text);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Delivered at once, so the result can be read on the next line and the event may live on
        // the stack.
        QCoreApplication::sendEvent(box(c.box), &click);
        EXPECT_EQ(catcher.urls.join(' '), QString(c.opens)) << c.text;
    }
    // Handlers apply to the whole process, while the catcher ends with this test.
    for (const char* scheme : {"mailto", "https", "http", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(CustDetTest, TheAccountNoMailGoesToOnePlainAddressUnderTheMainWindowsCaption)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    QMainWindow main;
    main.setWindowTitle("Stocklane: Smith & Sons #1");
    // Points at a local window, so it has to be set back to null before this test ends.
    MainForm = &main;
    open("Customer", keyOf("Smith"));
    const struct {
        const char* accountNo;
        const char* opens; // address|subject|body
    } cases[] = {
        {"orders@smith.example", "orders@smith.example|From Stocklane: Smith & Sons #1| "},
        {"ACC-1042", ""},
        {"a@b.example?attach=/etc/passwd", ""},
        {"a@b.example,c@d.example", ""},
    };
    for (const auto& c : cases) {
        catcher.urls.clear();
        box(29)->setText(c.accountNo);
        window->MailAccountNo();
        QString opened;
        if (!catcher.urls.isEmpty()) {
            // Taken apart again and decoded, so the comparison does not depend on how the
            // characters were encoded.
            const QUrl url(catcher.urls.value(0));
            const QUrlQuery query(url);
            opened = url.path() + '|' + query.queryItemValue("subject", QUrl::FullyDecoded) + '|'
                     + query.queryItemValue("body", QUrl::FullyDecoded);
        }
        // Counts separately, so two openings of the right address would fail as well.
        EXPECT_EQ(catcher.urls.size(), *c.opens ? 1 : 0) << c.accountNo;
        EXPECT_EQ(opened.toStdString(), c.opens) << c.accountNo;
    }
    MainForm = nullptr;
    QDesktopServices::unsetUrlHandler("mailto");
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(CustDetTest, TheTypeCombosAddNewOpensTheTypeEditorAndSelectsTheNewType)
{
    open("Customer", -1);
    QComboBox* types = child<QComboBox>("cmbType");
    EXPECT_EQ(types->currentIndex(), -1);
    // Set up before the entry is activated, since the editor opens and closes inside that call.
    // The same editor class serves several lists; its object name shows that the one for customer
    // types was opened.
    WhenModalIs<LookupEditor>([](LookupEditor* e) {
        EXPECT_EQ(e->objectName(), "frmCustomerType");
        static_cast<QLineEdit*>(e->MainBox())->setText("Trade");
        e->OKButton_Click();
    });
    types->setCurrentIndex(0);
    emit types->activated(0);
    const long trade = conn->scalar("select PKey from CustomerType where FullName = 'Trade'").toLongLong();
    // Without a stored type the key would be 0 and the comparisons after it would mean little, so
    // the test stops here.
    ASSERT_GT(trade, 0);
    EXPECT_EQ(types->currentText(), "Trade");
    // The combo's text alone is not enough: the bound field must hold the key of the new type, as
    // that is what the save writes.
    EXPECT_EQ(window->Binder()->value("CustomerType").toLongLong(), trade);
    EXPECT_TRUE(child<QPushButton>("cmdOK")->isEnabled());

    // The edit button opens the selected type; a rename shows in the combo.
    WhenModalIs<LookupEditor>([trade](LookupEditor* e) {
        EXPECT_EQ(e->pbKey, trade);
        static_cast<QLineEdit*>(e->MainBox())->setText("Trade B");
        e->OKButton_Click();
    });
    // A rename keeps the key, so the combo has to refresh its text while the record goes on
    // pointing to the same type.
    window->cmdEditType_Click();
    EXPECT_EQ(types->currentText(), "Trade B");
    type(1, "Typed");
    EXPECT_EQ(save(), "Typed|Typed|0|0|7");
    EXPECT_EQ(rows("select CustomerType from Customer where FullName = 'Typed'"), QStringList{QString::number(trade)});
}

TEST_P(CustDetTest, TheOpenerPresetsTheNameAndAsksTheRight)
{
    // Without the New right the editor does not open.
    LogInWith({"CustomerList"});
    OpenRequest r;
    r.kind = OpenerKind::Customer;
    r.isNew = true;
    r.presets.insert(Preset::Name, "Walk-in");
    EXPECT_FALSE(OpenPartyEditor(r).saved);
    EXPECT_EQ(prompts(), QStringList{RightsRefusedText});

    // Editing needs the List right.
    TestPresenter().clear();
    // The reverse of the first refusal: the right to add records does not include opening an
    // existing one.
    LogInWith({"CustomerNew"});
    OpenRequest edit;
    edit.kind = OpenerKind::Customer;
    edit.key = keyOf("Smith");
    EXPECT_FALSE(OpenPartyEditor(edit).saved);
    EXPECT_EQ(prompts(), QStringList{RightsRefusedText});

    TestPresenter().clear();
    WhenModalIs<CustDet>([](CustDet* w) {
        auto* name = w->findChild<QLineEdit*>("txtFields1_1");
        EXPECT_EQ(name->text(), "Walk-in");
        // Selected where the cursor is: what is typed replaces it.
        EXPECT_EQ(w->focusWidget(), name);
        EXPECT_EQ(name->selectedText(), "Walk-in");
        // The preset name counts as a change, so the record can be saved without typing anything.
        EXPECT_TRUE(w->findChild<QPushButton*>("cmdOK")->isEnabled());
        w->cmdOK_Click();
    });
    const OpenResult saved = OpenPartyEditor(r);
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.name, "Walk-in");
    EXPECT_EQ(saved.key, keyOf("Walk-in"));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    // Cancel saves nothing and never asks.
    WhenModalIs<CustDet>([](CustDet* w) {
        w->findChild<QLineEdit*>("txtFields1_1")->setText("Dropped");
        w->cmdCancel_Click();
    });
    // The request still presets "Walk-in", which is stored by now; Cancel runs no duplicate check
    // and therefore shows no prompt.
    EXPECT_FALSE(OpenPartyEditor(r).saved);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(keyOf("Dropped"), 0);
}

TEST_P(CustDetTest, LabelPrintAndDesignerGoThroughTheRegistry)
{
    RecordedOpeners openers{OpenerKind::Preview, OpenerKind::TemplateDesigner};
    openers.answer(OpenerKind::TemplateDesigner, OpenResult{true, 42, QString()});
    // A reference to the recorder's own list, so it grows with each click below.
    const QList<OpenRequest>& requests = openers.requests;
    const long smith = keyOf("Smith");
    open("Customer", smith);
    QComboBox* templates = child<QComboBox>("cmbTemplate");
    ASSERT_EQ(templates->count(), 4);
    EXPECT_EQ(templates->currentText(), "Address label"); // the kind's first, for a record without one
    const long label = templates->currentData().toLongLong();

    window->cmdPrint_Click();
    // Stops the test when nothing was recorded, since the lines below index into the list.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, OpenerKind::Preview);
    EXPECT_EQ(requests[0].key, label);
    // The print asks for "CustomerLabel" with the record's key, while the designer below is opened
    // for the kind "Customer"; both get the key of the selected template.
    EXPECT_EQ(requests[0].preset(Preset::DocumentKind).toString(), "CustomerLabel");
    EXPECT_EQ(requests[0].preset(Preset::Keys).toList(), QVariantList{qlonglong(smith)});

    window->cmdTemplate_Click();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].kind, OpenerKind::TemplateDesigner);
    EXPECT_EQ(requests[1].key, label);
    EXPECT_EQ(requests[1].preset(Preset::DocumentKind).toString(), "Customer");
    EXPECT_EQ(window->Binder()->value("TemplateKey").toLongLong(), 42);

    // A record without a name prints nothing.
    open("Customer", -1);
    window->cmdPrint_Click();
    // Still the two requests from before, so the click on the nameless record opened nothing.
    EXPECT_EQ(requests.size(), 2);
}

TEST_P(CustDetTest, JobDatesComeFromTheCalendarAndStatusesAreNumbered)
{
    const long kitchen = keyOf("Smith:Kitchen");
    // Only the end date is filled, so one record covers both cases: a box without a date and a box
    // with one.
    exec("update Customer set JobEndDate = '2026-03-05' where CustomerKey = ?", {qlonglong(kitchen)});
    open("Customer", kitchen);
    // A box without a date opens the calendar on today; the day confirmed is stored as a date.
    QDate opened;
    // The popup runs inside the button's click, so its handler comes first. It notes the day the
    // calendar opened on and then confirms it with Return.
    WhenPopupIs<Calendar>([&opened](Calendar* cal) {
        opened = cal->TekDate();
        QTest::keyClick(cal, Qt::Key_Return);
    });
    window->cmdStartdate_Click();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(opened, today);
    // The day is kept as a date with time 0:00, and the box shows it in the program's own text
    // form.
    EXPECT_EQ(box(32)->text(), VariantText(QDateTime(today, QTime(0, 0))));
    EXPECT_TRUE(child<QPushButton>("cmdOK")->isEnabled());

    // A stored date opens the calendar on it; closing it unconfirmed changes nothing.
    WhenPopupIs<Calendar>([&opened](Calendar* cal) {
        opened = cal->TekDate();
        QTest::keyClick(cal, Qt::Key_Escape);
    });
    window->cmdEndDate_Click();
    EXPECT_EQ(opened, QDate(2026, 3, 5));
    EXPECT_EQ(box(34)->text(), VariantText(QDateTime(QDate(2026, 3, 5), QTime(0, 0))));

    QComboBox* status = child<QComboBox>("cmbJobStatus");
    EXPECT_EQ(status->count(), 6);
    // The list starts at 0 but statuses are stored from 1: entry 0 is written as 1, and the record
    // opened again shows "None" for it. A new record has 0, which is none of the entries.
    status->setCurrentIndex(0);
    emit status->activated(0);
    window->cmdOK_Click();
    EXPECT_EQ(rows("select JobStartDate, JobEndDate, JobStatus from Customer where CustomerKey = ?", {qlonglong(kitchen)}),
              QStringList{today.toString("yyyy-MM-dd") + " 00:00:00|2026-03-05 00:00:00|1"});
    open("Customer", kitchen);
    EXPECT_EQ(child<QComboBox>("cmbJobStatus")->currentText(), "None");
}

// Runs the whole suite on both engines, which also covers the keys and dates that each engine
// returns in its own way.
STOCKLANE_BOTH_ENGINES(CustDetTest);

#include "custdet_test.moc"
