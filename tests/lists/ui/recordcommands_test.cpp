// The record commands of the list windows on both engines, with recording editors in the
// openers registry: New, Edit and Delete of the master list pane, the document list pane and
// both pickers, the requests they send, how they find the saved record again, Select for
// print, Balance, the keys, an editor that is not registered, and Delete without the right.
#include "listwindowfixture.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/ui/openers.h"
#include "core/userrights.h"
#include "lists/listsort.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/invoicelist.h"
#include "lists/ui/invoicelist1.h"

#include "support/whenmodal.h"

#include <QComboBox>
#include <functional>

namespace {

// A request as one short line: the window, the key, "new", then the presets by name.
QString Describe(const OpenRequest& r)
{
    QStringList out{OpenerWindowName(r.kind), QString::number(r.key)};
    if (r.isNew)
        out << "new";
    QStringList names = r.presets.keys();
    names.sort();
    for (const QString& name : names)
        out << name + '=' + r.presets.value(name).toString();
    return out.join(' ');
}

} // namespace

class RecordCommandsTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        AdminMode = true; // as the program runs; a test narrows the rights itself
    }
    void TearDown() override
    {
        for (OpenerKind kind : registered)
            SetOpener(kind, {});
        AdminMode = false;
        SetCurrentUserRights({});
        DbConnectionString.clear();
        listPane.reset();
        docPane.reset();
        masterPicker.reset();
        docPicker.reset();
        ListWindowTest::TearDown();
    }

    // A recording editor of the kind; body (when given) plays the user and gives the result.
    void editor(OpenerKind kind, std::function<OpenResult(const OpenRequest&)> body = {})
    {
        registered << kind;
        SetOpener(kind, [this, body](const OpenRequest& r) {
            requests << Describe(r);
            return body ? body(r) : OpenResult{};
        });
    }

    CustomerList1& openList(const QString& regim)
    {
        listPane = std::make_unique<CustomerList1>();
        listPane->resize(900, 500);
        listPane->regim = regim;
        listPane->pbCustomer = -1;
        listPane->Form_Load();
        return *listPane;
    }
    InvoiceList1& openDocuments(const QString& regim)
    {
        docPane = std::make_unique<InvoiceList1>();
        docPane->resize(900, 500);
        docPane->regim = regim;
        docPane->pbCustomer = -1;
        docPane->Form_Load();
        return *docPane;
    }
    CustomerListN& openMasterPicker(const QString& regim, long location = 0)
    {
        masterPicker = std::make_unique<CustomerListN>();
        masterPicker->regim = regim;
        masterPicker->pbSelect = false;
        masterPicker->pbLocation = location;
        masterPicker->setTop(1000);
        masterPicker->setLeft(1500);
        return *masterPicker;
    }
    InvoiceList& openDocumentPicker(const QString& regim)
    {
        docPicker = std::make_unique<InvoiceList>();
        docPicker->regim = regim;
        docPicker->pbCustomer = -1;
        docPicker->pbSelect = false;
        docPicker->setTop(2000);
        docPicker->setLeft(3000);
        return *docPicker;
    }

    static QString Current(const ListGrid* g, const char* field)
    {
        return g->recordset() && g->currentRow() >= 0 ? g->recordset()->value(field).toString() : "<none>";
    }
    QStringList prompts() const { return TestPresenter().prompts(); }
    QString count(const QString& sql) { return conn->scalar(sql).toString(); }

    QList<OpenerKind> registered;
    QStringList requests;
    std::unique_ptr<CustomerList1> listPane;
    std::unique_ptr<InvoiceList1> docPane;
    std::unique_ptr<CustomerListN> masterPicker;
    std::unique_ptr<InvoiceList> docPicker;
};

TEST_P(RecordCommandsTest, MasterListNewEditAndDeleteFindTheirRows)
{
    ASSERT_TRUE(WriteListSort("CustomerList", {"Asc", 1, "FullName"}));
    // The editor adds "O'Hara", renames a record to "Abbot", or removes it from the list.
    std::function<OpenResult(const OpenRequest&)> edit = [this](const OpenRequest& r) {
        if (r.isNew) {
            exec("insert into Customer (CustomerKey, FullName) values (10, 'O''Hara')");
            return OpenResult{true, 10, "O'Hara"};
        }
        exec("update Customer set FullName='Abbot' where CustomerKey=?", {qlonglong(r.key)});
        return OpenResult{true, r.key, "Abbot"};
    };
    editor(OpenerKind::Customer, [&edit](const OpenRequest& r) { return edit(r); });
    CustomerList1& p = openList("Customer");
    ListGrid* g = p.DataGrid1();
    EXPECT_EQ(Column(g, "FullName"), "O'Brien,Zeller,ábel");

    p.cmdNew_Click();
    EXPECT_EQ(requests.value(0), "The customer window -1 new pbCustomer=-1");
    EXPECT_EQ(Current(g, "FullName"), "O'Hara") << "a name with an apostrophe is found again";

    // Edit finds the record by its key wherever the new name sorts it.
    g->setCurrentRow(2);
    p.cmdEdit_Click();
    EXPECT_EQ(requests.value(1), "The customer window 1 pbCustomer=-1");
    EXPECT_EQ(Column(g, "FullName"), "Abbot,O'Brien,O'Hara,ábel");
    EXPECT_EQ(Current(g, "CustomerKey"), "1");
    // A record that left the list: the row that stood where it stood.
    edit = [this](const OpenRequest& r) {
        exec("delete from Customer where CustomerKey=?", {qlonglong(r.key)});
        return OpenResult{true, r.key, QString()};
    };
    g->setCurrentRow(1);
    p.cmdEdit_Click();
    EXPECT_EQ(Column(g, "FullName"), "Abbot,O'Hara,ábel");
    EXPECT_EQ(g->currentRow(), 1);
    // An editor closed without saving leaves the rows as they were.
    edit = [](const OpenRequest&) { return OpenResult{}; };
    Recordset* rows = p.ListRecordset();
    p.cmdEdit_Click();
    EXPECT_EQ(p.ListRecordset(), rows);
    EXPECT_EQ(g->currentRow(), 1);

    // Delete: the question, then the uses of a record in use; nothing goes.
    g->setCurrentRow(0);
    TestPresenter().answers = {Vb::Yes};
    p.cmdDelete_Click();
    ASSERT_EQ(TestPresenter().shown.size(), 2);
    const ShownBox question = TestPresenter().shown[0];
    EXPECT_EQ(question.prompt, "Are you sure you want to delete this record?");
    EXPECT_EQ(question.title, "Delete Abbot");
    EXPECT_EQ(question.style, 292);
    EXPECT_EQ(question.helpContext, 1000);
    EXPECT_TRUE(TestPresenter().shown[1].prompt.startsWith(
        "You can not delete this Customer. You should at first delete Invoices:\r\n Invoice # 1001 from: 1/5/2026\r\n"));
    EXPECT_EQ(g->rowCount(), 3);

    // No keeps it; Yes deletes a free record and its row leaves the grid without a new read.
    TestPresenter().clear();
    g->setCurrentRow(1);
    TestPresenter().answers = {Vb::No};
    p.cmdDelete_Click();
    EXPECT_EQ(count("select count(*) from Customer where CustomerKey=10"), "1");
    TestPresenter().answers = {Vb::Yes};
    p.cmdDelete_Click();
    EXPECT_EQ(count("select count(*) from Customer where CustomerKey=10"), "0");
    EXPECT_EQ(p.ListRecordset(), rows);
    EXPECT_EQ(Column(g, "FullName"), "Abbot,ábel");
    EXPECT_EQ(Current(g, "FullName"), "ábel");
    EXPECT_EQ(prompts(), QStringList({question.prompt, question.prompt}));
}

TEST_P(RecordCommandsTest, LookupsLocationsSelectBalanceAndKeys)
{
    editor(OpenerKind::PaymentTerms, [this](const OpenRequest&) {
        exec("insert into PaymentTerms (PKey, PaymentTerm) values (2, 'Net 60')");
        return OpenResult{true, 2, "Net 60"};
    });
    editor(OpenerKind::Company, [](const OpenRequest&) { return OpenResult{true, 0, QString()}; });
    editor(OpenerKind::Location);
    editor(OpenerKind::BalanceBox);

    // New on a lookup list ends on the first row, not the new one.
    CustomerList1& terms = openList("PaymentTerms");
    terms.cmdNew_Click();
    EXPECT_EQ(requests.takeFirst(), "The payment terms window -1 new pbCustomer=-1");
    EXPECT_EQ(Column(terms.DataGrid1(), "PaymentTerm"), "Net 30,Net 60");
    EXPECT_EQ(terms.DataGrid1()->currentRow(), 0);
    terms.KeyDown(Qt::Key_F3);
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << "F3 does nothing on a lookup list";

    // The own location is the company's: Edit opens the company window, Delete does nothing.
    CustomerList1& locations = openList("Warehouse");
    locations.cmdEdit_Click();
    EXPECT_EQ(requests.takeFirst(), "The company window 1 pbCustomer=-1");
    locations.cmdDelete_Click();
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    locations.DataGrid1()->setCurrentRow(1);
    locations.KeyDown(Qt::Key_F4);
    EXPECT_EQ(requests.takeFirst(), "The location window 2 pbCustomer=-1");

    // Select: twice on a row deselects it in place; on the last row it stays there.
    CustomerList1& customers = openList("Customer");
    ListGrid* g = customers.DataGrid1();
    customers.cmdSelect_Click();
    EXPECT_EQ(g->selBookmarks().size(), 1);
    EXPECT_EQ(g->currentRow(), 1);
    g->setCurrentRow(0);
    customers.KeyDown(Qt::Key_F5);
    EXPECT_TRUE(g->selBookmarks().isEmpty());
    EXPECT_EQ(g->currentRow(), 0);
    g->setCurrentRow(2);
    customers.cmdSelect_Click();
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->selBookmarks().size(), 1);
    // F3 is the statement: its period window cancelled, nothing more.
    WhenModalIs<Filter>([](Filter* f) { f->cmdCancel_Click(); });
    customers.KeyDown(Qt::Key_F3);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(requests.isEmpty());

    // Balance: the customer's; an item's with its own captions.
    g->setCurrentRow(1);
    customers.cmdCustomerData_Click();
    EXPECT_EQ(requests.takeFirst(), "The balance window " + Current(g, "CustomerKey") + " pbRegim=Customer");
    CustomerList1& items = openList("Product");
    items.cmdCustomerData_Click();
    EXPECT_EQ(requests.takeFirst().toStdString(), "The balance window 1 LblNomer=Product Code lBalance=90 lName=Hex bolt "
                                    "lNomer=Bolt lblBalance=On Hand lblPayment=Last Receiver lblPhone=Last POrder "
                                    "pbRegim=Product");

    // The item group writes its keys.
    const int hardware = items.cmbGroup()->findText("Hardware");
    items.cmbGroup()->setCurrentIndex(hardware);
    items.cmbGroup_Click();
    const IniFile ini = IniFile::load(MainIniPath());
    EXPECT_EQ(ini.value("ProductList", "chkGroup").value_or("?"), "1");
    EXPECT_EQ(ini.value("ProductList", "txtGroup").value_or("?"), "Hardware");
    EXPECT_EQ(ini.value("ProductList", "cmbGroup").value_or("?"), "=");
}

TEST_P(RecordCommandsTest, AnEditorNotRegisteredChangesNothing)
{
    CustomerList1& p = openList("Customer");
    p.DataGrid1()->setCurrentRow(1);
    p.cmdNew_Click();
    p.cmdEdit_Click();
    InvoiceList1& d = openDocuments("Invoice");
    d.cmdNew_Click();
    EXPECT_EQ(prompts(), QStringList({"The customer window is not available yet.",
                                      "The customer window is not available yet.",
                                      "The invoice window is not available yet."}));
    EXPECT_EQ(p.DataGrid1()->currentRow(), 1);
    EXPECT_EQ(p.DataGrid1()->rowCount(), 3);
    EXPECT_EQ(count("select count(*) from Customer"), "3");
}

TEST_P(RecordCommandsTest, DeleteNeedsTheAreasListRight)
{
    AdminMode = false;
    UserRights rights;
    rights.granted.insert("InvoiceList", true);
    SetCurrentUserRights(rights);

    CustomerList1& p = openList("Customer");
    p.DataGrid1()->setCurrentRow(2);
    p.cmdDelete_Click();
    InvoiceList& picker = openDocumentPicker("Order");
    picker.cmdDelete_Click();
    EXPECT_EQ(prompts(), QStringList({RightsRefusedText, RightsRefusedText}));
    EXPECT_EQ(p.DataGrid1()->rowCount(), 3);
    EXPECT_EQ(count("select count(*) from Customer"), "3");
    EXPECT_EQ(count("select count(*) from SOrder"), "5");

    // Lookup lists need no right; invoices need InvoiceList.
    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes, Vb::Yes};
    openList("Comments").cmdDelete_Click();
    InvoiceList& invoices = openDocumentPicker("Invoice");
    invoices.DataGrid1()->setCurrentRow(1);
    const QString number = Current(invoices.DataGrid1(), "InvNomer");
    invoices.cmdDelete_Click();
    EXPECT_EQ(count("select count(*) from Comments"), "0");
    EXPECT_EQ(count("select count(*) from Invoice where InvNomer='" + number + "'"), "0");
    EXPECT_EQ(TestPresenter().shown.value(1).title, "Delete " + number);
}

TEST_P(RecordCommandsTest, DocumentListCommands)
{
    editor(OpenerKind::Invoice, [this](const OpenRequest& r) {
        if (!r.isNew)
            return OpenResult{};
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Customer, Date) values (30, 'O''55', 0, 2, '2026-01-01')");
        return OpenResult{true, 30, "O'55 "};
    });
    editor(OpenerKind::WorkOrder);
    editor(OpenerKind::Transfer);
    editor(OpenerKind::Receiver);
    editor(OpenerKind::BalanceBox);

    InvoiceList1& p = openDocuments("Invoice");
    ListGrid* g = p.DataGrid1();
    p.cmdNew_Click();
    EXPECT_EQ(requests.takeFirst(), "The invoice window -1 new pbCustomer=-1 pbRegim=Invoice");
    EXPECT_EQ(Current(g, "InvNomer"), "O'55");
    EXPECT_EQ(p.pbInvNomer, "O'55");
    // Edit and the double-click open the current document; nothing saved keeps the row.
    g->setCurrentRow(0);
    p.DataGrid1_DblClick();
    EXPECT_EQ(requests.takeFirst(), "The invoice window 1 pbCustomer=-1 pbRegim=Invoice");
    EXPECT_EQ(p.pbInvKey, 1);
    EXPECT_EQ(g->currentRow(), 0);

    // An invoice with a payment is refused with the payment and its amount, then deleted
    // with its lines once the payment is gone.
    exec("insert into PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, Date, PaidAmount, Status) values "
         "('5001', 'Invoice', 1, '1001', '2026-03-10', 20, 0)");
    TestPresenter().answers = {Vb::Yes};
    p.KeyDown(Qt::Key_F8);
    EXPECT_EQ(prompts(), QStringList({"Are you sure you want to delete this record?",
                                      "You can not delete this invoice. You should at first delete appropriate "
                                      "Payments:\r\n Payment # 5001 from: 3/10/2026 Amount: 20.00\r\n"}));
    EXPECT_EQ(TestPresenter().shown[0].title, "Delete 1001");
    exec("delete from PaymentDetail");
    const int rows = g->rowCount();
    TestPresenter().answers = {Vb::Yes};
    p.cmdDelete_Click();
    EXPECT_EQ(g->rowCount(), rows - 1);
    EXPECT_NE(Current(g, "InvNomer"), "1001");
    EXPECT_EQ(count("select count(*) from InvoiceDetail where InvNomer='1001'"), "0");

    // Work orders: Edit builds the assembly, New manufacture does not; receipts carry their number.
    DbConnectionString = db->connectionString();
    openDocuments("WorkOrder").cmdEdit_Click();
    EXPECT_EQ(requests.takeFirst(), "The work order window 7 pbCustomer=-1 pbManufacture=true pbRegim=WorkOrder");
    openDocuments("Transfer").cmdNewManufacture_Click();
    EXPECT_EQ(requests.takeFirst(), "The transfer window -1 new pbCustomer=-1 pbManufacture=false pbRegim=Transfer");
    InvoiceList1& receipts = openDocuments("Receiver");
    receipts.cmdEdit_Click();
    receipts.cmdNew_Click();
    EXPECT_EQ(requests.takeFirst(), "The receipt window 1 pbCustomer=-1 pbInvNomer=R1 pbRegim=Receiver");
    EXPECT_EQ(requests.takeFirst(),
              "The receipt window -1 new pbCustomer=-1 pbInvNomer=wqmsjthvdyjgzrrls pbRegim=Receiver");
    // Kinds without an editor open nothing.
    openDocuments("POrder").cmdNew_Click();
    openDocuments("Payment").cmdEdit_Click();
    EXPECT_TRUE(requests.isEmpty()) << requests.join('\n').toStdString();

    // Balance: the estimate's own customer.
    openDocuments("Estimate").cmdCustomerData_Click();
    EXPECT_EQ(requests.takeFirst(), "The balance window 2 pbRegim=InvoiceList");
    openDocuments("Transfer").cmdCustomerData_Click();
    EXPECT_TRUE(requests.isEmpty());
}

TEST_P(RecordCommandsTest, PickersFindTheirRecordsAgain)
{
    ASSERT_TRUE(WriteListSort("CustomerList", {"Asc", 1, ""}));
    std::function<OpenResult(const OpenRequest&)> edit = [this](const OpenRequest& r) {
        if (r.isNew) {
            exec("insert into Customer (CustomerKey, FullName) values (10, 'Aardvark')");
            return OpenResult{true, 10, "Aardvark"};
        }
        exec("update Customer set FullName='Yates' where CustomerKey=?", {qlonglong(r.key)});
        return OpenResult{true, r.key, "Yates"};
    };
    editor(OpenerKind::Customer, [&edit](const OpenRequest& r) { return edit(r); });
    editor(OpenerKind::Item);

    // A new record that sorts above the current row is found.
    CustomerListN& p = openMasterPicker("Customer");
    ListGrid* g = p.DataGrid1();
    g->setCurrentRow(2);
    p.cmdNew_Click();
    EXPECT_EQ(Column(g, "FullName"), "Aardvark,O'Brien,Zeller,ábel");
    EXPECT_EQ(Current(g, "FullName"), "Aardvark");
    EXPECT_TRUE(p.Timer1Running());
    // Edit: by key after the new name sorted it elsewhere; the former row when it left the list.
    g->setCurrentRow(1);
    p.cmdEdit_Click();
    EXPECT_EQ(Column(g, "FullName"), "Aardvark,Yates,Zeller,ábel");
    EXPECT_EQ(Current(g, "CustomerKey"), "2");
    edit = [this](const OpenRequest& r) {
        exec("delete from Customer where CustomerKey=?", {qlonglong(r.key)});
        return OpenResult{true, r.key, QString()};
    };
    g->setCurrentRow(2);
    p.cmdEdit_Click();
    EXPECT_EQ(Column(g, "FullName"), "Aardvark,Yates,ábel");
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(requests.size(), 3);

    // Items on a location open no editor: New still reads the list again, Edit leaves it.
    requests.clear();
    CustomerListN& onLocation = openMasterPicker("ProductW", 1);
    onLocation.DataGrid1()->setCurrentRow(1);
    Recordset* rows = onLocation.ListRecordset();
    onLocation.cmdEdit_Click();
    EXPECT_EQ(onLocation.ListRecordset(), rows);
    onLocation.cmdNew_Click();
    EXPECT_NE(onLocation.ListRecordset(), rows);
    EXPECT_EQ(onLocation.DataGrid1()->currentRow(), 1);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
    // An item's New carries the picker's item type.
    CustomerListN& items = openMasterPicker("Product");
    items.pbType = 2;
    items.cmdNew_Click();
    EXPECT_EQ(requests.value(0), "The item window -1 new pbCustomer=-1 pbRegim=Product pbType=2");

    // The document picker: New finds the saved number from the first row; Edit keeps the row.
    editor(OpenerKind::SalesOrder, [this](const OpenRequest& r) {
        if (r.isNew)
            exec("insert into SOrder (InvKey, InvNomer, Customer, Status, Date) values (10, '1999', 2, 0, "
                 "'2026-01-01')");
        else
            exec("update SOrder set Total=999 where InvKey=?", {qlonglong(r.key)});
        return OpenResult{true, r.isNew ? 10 : r.key, r.isNew ? "1999" : QString()};
    });
    requests.clear();
    InvoiceList& orders = openDocumentPicker("Order");
    orders.DataGrid1()->setCurrentRow(3);
    orders.cmdNew_Click();
    EXPECT_EQ(requests.value(0), "The sales order window -1 new pbCustomer=-1 pbRegim=Order");
    EXPECT_EQ(Current(orders.DataGrid1(), "InvNomer"), "1999");
    orders.DataGrid1()->setCurrentRow(2);
    const QString number = Current(orders.DataGrid1(), "InvNomer");
    orders.cmdEdit_Click();
    EXPECT_EQ(orders.DataGrid1()->currentRow(), 2);
    EXPECT_EQ(Current(orders.DataGrid1(), "InvNomer"), number);
    EXPECT_EQ(count("select count(*) from SOrder where Total=999"), "1");
}

STOCKLANE_BOTH_ENGINES(RecordCommandsTest);
