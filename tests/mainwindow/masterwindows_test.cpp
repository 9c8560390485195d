// The master editors in the main window on both engines, with their real openers: the Create
// New button "C&ustomer" makes a customer and a job of it, and tab 111 hosts the company window,
// whose save renames the company.
#include "mainwindow/createnew.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/panefactory.h"
#include "mainwindowdb.h"

#include "core/appstate.h"
#include "core/connecthooks.h"
#include "core/ui/openers.h"
#include "core/ui/rowbinder.h"
#include "core/userrights.h"
#include "database/rowtext.h"
#include "lists/ui/customerlistn.h"
#include "masters/ui/company.h"
#include "masters/ui/custdet.h"
#include "support/pickerchoice.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Objects released with deleteLater are destroyed when an event loop handles their DeferredDelete
// event. The test body runs no such loop itself, so it sends those events by hand.
void deletePending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Enters a name as a user would. QLineEdit's setText does not emit textEdited, so the signal is
// raised by hand, and leave then tells the binder that the box has been left. The box must exist,
// as the pointer is used unchecked.
void typeName(CustDet* w, const QString& name)
{
    auto* box = w->findChild<QLineEdit*>("txtFields1_1");
    box->setText(name);
    emit box->textEdited(name);
    w->Binder()->leave(box);
}

class MasterWindowsTest : public SchemaTest {
protected:
    // A skip or fatal failure in the base SetUp returns from that function only, so it is tested
    // here before the database is used. The settings, the cleared connection and the openers must
    // all be in place before open() builds the window.
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Company (CompanyName, AdminPwd, TaxHead, BarCode, DataProvider) values "
             "('Test Co', '', '1.0.0', 2, 2)");
        exec("insert into Warehouse (WarehouseName, FullName, Inactive) values ('Test Co', '_Wrenfold', 0)");
        QFile::remove(MainIniPath());
        ASSERT_TRUE(dummyDir.isValid());
        // An existing but empty file for the otherFile argument. PointMainWindowAt writes its name
        // on PostgreSQL and ignores it on SQLite.
        QFile f(dummyDir.filePath("other.idb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        PointMainWindowAt(*db, f.fileName());
        // An ASSERT inside PointMainWindowAt leaves only that helper, so its failure has to be
        // caught here.
        ASSERT_FALSE(HasFatalFailure());
        // With no connection or connection string left over, the window has to connect through the
        // settings file just written.
        DbConnection.reset();
        DbConnectionString.clear();
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        SetOpener(OpenerKind::Customer, &OpenPartyEditor);
        SetOpener(OpenerKind::Vendor, &OpenPartyEditor);
        SetOpener(OpenerKind::Company, &OpenCompanyWindow);
        SetPaneFactory(PaneClass::Company, [](long) -> TabPane* { return new Company; });
        captions.clear();
        // The hook captures this fixture, so TearDown has to clear it before the fixture is gone.
        SetCaptionHook([this](const QString& c) { captions << c; });
        TestPresenter().clear();
    }

    void TearDown() override
    {
        // The window goes first, while its connection and openers still exist, and its deferred
        // deletions are run before the connection is dropped.
        window.reset();
        deletePending();
        DbConnection.reset();
        for (OpenerKind k : {OpenerKind::Customer, OpenerKind::Vendor, OpenerKind::Company})
            SetOpener(k, {});
        SetPaneFactory(PaneClass::Company, {});
        SetCaptionHook({});
        QFile::remove(MainIniPath());
        SchemaTest::TearDown();
    }

    // The fixture keeps ownership of the window. A second call would destroy the first window and
    // leave earlier references dangling.
    frmMain& open()
    {
        window = std::make_unique<frmMain>();
        window->show();
        deletePending();
        return *window;
    }

    QTemporaryDir dummyDir;
    std::unique_ptr<frmMain> window;
    QStringList captions;
};

} // namespace

TEST_P(MasterWindowsTest, CreateNewCustomerMakesACustomerAndAJob)
{
    frmMain& w = open();
    auto* customer = w.findChild<QPushButton*>("cmdNewCustomer");
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(customer->isEnabled());

    // The action is registered before the click, because the click does not return until the modal
    // editor has closed.
    WhenModalIs<CustDet>([](CustDet* d) {
        typeName(d, "Smith");
        d->cmdOK_Click();
    });
    customer->click();
    const long smith = conn->scalar("select CustomerKey from Customer where FullName = 'Smith'").toLongLong();
    ASSERT_GT(smith, 0);

    // The picker's answer is set before cmdCustomer_Click asks for it. The key is captured by
    // value, and it becomes the job's Parent.
    WhenModalIs<CustDet>([smith](CustDet* d) {
        typeName(d, "Kitchen");
        d->findChild<QCheckBox*>("chkJob")->click();
        ChooseInMasterPicker(smith);
        d->cmdCustomer_Click();
        d->cmdOK_Click();
    });
    customer->click();
    // The job keeps its short name in CustomNomer, while FullName is prefixed with the parent's.
    // If Smith has key 1, the second row reads "Kitchen|Smith:Kitchen|1|1".
    EXPECT_EQ(RowTexts(*conn, "select CustomNomer, FullName, Parent, Sublevel from Customer order by CustomerKey"),
              QStringList({"Smith|Smith|0|0", QString("Kitchen|Smith:Kitchen|%1|1").arg(smith)}));
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(MasterWindowsTest, Tab111HostsTheCompanyWindow)
{
    frmMain& w = open();
    ASSERT_EQ(w.ChangeTab(111), frmMain::TabResult::Hosted);
    deletePending();
    auto* company = qobject_cast<Company*>(w.CurrentPane()->paneWidget());
    ASSERT_NE(company, nullptr);
    EXPECT_TRUE(company->isVisible());
    // The pane's top-level window is the main window, so the editor is embedded and not a window
    // of its own.
    EXPECT_EQ(company->parentWidget()->window(), &w);
    auto* name = company->findChild<QLineEdit*>("txtFields1_1");
    EXPECT_EQ(name->text(), "Test Co");
    name->setText("Pane Co");
    emit name->textEdited("Pane Co");
    company->cmdOK_Click();
    EXPECT_FALSE(company->isVisible());
    // One save has three effects: the main caption, the Company row and the Warehouse row all take
    // the new name.
    EXPECT_EQ(captions.last(), "Inventory System of : Pane Co");
    EXPECT_EQ(RowTexts(*conn, "select CompanyName from Company"), QStringList{"Pane Co"});
    EXPECT_EQ(RowTexts(*conn, "select WarehouseName from Warehouse"), QStringList{"Pane Co"});

    // Shown again, the tab builds a new pane.
    ASSERT_EQ(w.ChangeTab(111), frmMain::TabResult::Hosted);
    deletePending();
    // The old pointer is only compared here, not dereferenced, so it does not matter whether that
    // pane still exists.
    EXPECT_NE(w.CurrentPane()->paneWidget(), company);
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

STOCKLANE_BOTH_ENGINES(MasterWindowsTest);
