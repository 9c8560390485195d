// The work-order window's assembly, destination, customer and "P&aste Transfer" on both
// engines, shown offscreen: pickers driven by WhenModal, questions through the presenter, the
// item and location editors recorded by test openers.
#include "invoiceofixture.h"

#include "core/data/linerecordsetmodel.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/invoicelist.h"
#include "masters/itemstock.h"
#include "support/pickerchoice.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

namespace C = WorkOrderColumn;

namespace {

QList<OpenRequest> opened;
OpenResult nextResult;

OpenResult recordOpen(const OpenRequest& r)
{
    opened << r;
    return nextResult;
}

const char* const UseComposition = "Do you want to use composition of the inventory assembly from product properties?";
const char* const SaveComposition = "Do you want to save composition of the inventory assembly?";

} // namespace

class InvoiceOAssemblyTest : public InvoiceOWindowTest {
protected:
    void SetUp() override
    {
        InvoiceOWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // An assembly with a composition, one on hold without.
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, ProdType, YourCost, "
             "SalesPrice, HoldSales, NonStock, NonDepleting) values (6, 'TBL', 'Table', 'Table', 'Oak table', 12, 40, "
             "90, 0, 0, 0), (7, 'STL', 'Stool', 'Stool', 'Pine stool', 12, 8, 15, 1, 0, 0)");
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (6, 1, 2), (6, 2, 1)");
        exec("update Warehouse set Address1 = '1 Dock Rd', Address2 = 'Harbour' where PKey = 2");
        if (DbProviderKind == 2) // the fixture's rows were given their keys
            for (const auto& [table, key] : {std::pair{"product", "productkey"}, std::pair{"warehouse", "pkey"}})
                exec(QStringLiteral("select setval(pg_get_serial_sequence('%1', '%2'), 100)").arg(table, key));
        opened.clear();
        nextResult = {};
        for (OpenerKind k : {OpenerKind::Item, OpenerKind::Location})
            SetOpener(k, &recordOpen);
    }
    void TearDown() override
    {
        discard(window);
        for (OpenerKind k : {OpenerKind::Item, OpenerKind::Location})
            SetOpener(k, {});
        InvoiceOWindowTest::TearDown();
    }

    void open(const QString& key = "-1", const QString& regim = "WorkOrder")
    {
        ASSERT_NO_FATAL_FAILURE(openShown(window, regim, key));
        TestPresenter().clear();
    }

    static void focus(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
    QLineEdit* box(const char* name) const { return window->assemblyBox(name); }
    // Types the build quantity as a user does: the box entered, its text replaced, left.
    void typeQuantity(const QString& text)
    {
        focus(box("txtQuantity"), QEvent::FocusIn);
        box("txtQuantity")->setText(text);
        focus(box("txtQuantity"), QEvent::FocusOut);
    }
    void typeCode(const QString& text)
    {
        box("txtProductNomer")->setText(text);
        box("txtProductNomer")->setModified(true);
        focus(box("txtProductNomer"), QEvent::FocusOut);
    }
    void typeDestination(const QString& text)
    {
        window->cmbWarehouseD()->setEditText(text);
        focus(window->cmbWarehouseD(), QEvent::FocusOut);
    }
    void chooseDestination(const QString& text)
    {
        QComboBox* combo = window->cmbWarehouseD();
        const int at = text == "<sep>" ? 1 : combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
        window->cmbWarehouseD_Click();
    }
    // Picks a row of the master picker by key (0: closes it), noting its regim and type.
    void answerPicker(long key)
    {
        ChooseInMasterPicker(key, [this](const CustomerListN& p) {
            pickerRegim = p.regim;
            pickerType = p.pbType;
        });
    }
    void pickAssembly(long key, QList<int> answers = {})
    {
        answerPicker(key);
        TestPresenter().answers = answers;
        window->cmdProductM_Click();
    }
    // Picks a transfer by key (-1: closes the picker), noting the numbers listed.
    void pasteTransfer(long key, int answer = Vb::Yes)
    {
        ChooseInDocumentPicker(key, listed);
        TestPresenter().answers = {answer};
        window->cmdEstimate_Click();
    }
    QString lines(const QStringList& fields = {"ProductCode", "Quantity"}) const
    {
        return Lines(window->rsD(), fields);
    }
    QString assemblyBoxes() const
    {
        QStringList out;
        for (const char* name : {"txtProductNomer", "txtProductName", "txtQuantity", "txtPrice", "txtTotal"})
            out << box(name)->text();
        return QString::number(window->AssemblyKey) + ":" + out.join('|');
    }
    // An item's stock per location as "location=quantity".
    QString stockOf(long item)
    {
        auto rs = OpenLocationStock(*conn, item);
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value("FullName").toString() + "=" + QString::number(rs->value("On_Hand").toDouble());
        return out.join(' ');
    }

    std::unique_ptr<InvoiceO> window;
    QString pickerRegim;
    long pickerType = -1;
    QStringList listed;
};

// A newcomer builds 4 tables: picked (its composition taken), 4 typed, the Product Location and
// a customer chosen, saved. The table is up at the Product Location, its parts down at the Items
// Location, its cost the sub total over 4; a second save changes no stock.
TEST_P(InvoiceOAssemblyTest, BuildFourOfAnAssembly)
{
    open();
    pickAssembly(6, {Vb::Yes});
    EXPECT_EQ(pickerRegim, "Product");
    EXPECT_EQ(pickerType, 12);
    EXPECT_EQ(prompts().join('|'), UseComposition);
    typeQuantity("4");
    EXPECT_EQ(lines(), "Widget,8|Gadget,4");
    chooseDestination("Back");
    answerPicker(1);
    window->cmdCustomer_Click();
    EXPECT_EQ(box("txtCustomNomer")->text(), "Zeller");
    TestPresenter().clear();
    // What the fixture's documents leave: widgets at both locations, gadgets at the Items Location.
    ASSERT_EQ(stockOf(1), "_Own=1 Back=3");
    ASSERT_EQ(stockOf(2), "_Own=4");
    window->cmdSave_Click();
    EXPECT_EQ(prompts().join('|'), "") << "the lines are the composition times 4: nothing to store";
    ASSERT_TRUE(window->pbNeedSave);
    EXPECT_EQ(stockOf(6), "Back=4");
    EXPECT_EQ(stockOf(1), "_Own=-7 Back=3");
    EXPECT_EQ(stockOf(2), "") << "4 gadgets used: none left";
    // (8 x 4.25 + 4 x 12) / 4
    EXPECT_DOUBLE_EQ(conn->scalar("select YourCost from Product where ProductKey = 6").toDouble(), 20.5);
    EXPECT_EQ(conn->scalar("select Customer from ReceiverDetail where ReceiverNomer = 'm' and ProductKey = 6").toInt(), 1);
    EXPECT_EQ(assemblyBoxes(), "6:Table|Oak table|4|40.00|160.00");
    EXPECT_EQ(window->ProductLocationKey, 2);
    window->cmdSave_Click();
    EXPECT_EQ(stockOf(6), "Back=4");
    EXPECT_EQ(stockOf(1), "_Own=-7 Back=3");
}

// Picked: the boxes filled, quantity 1, the composition offered only when there is one and taken
// only on Yes; an assembly on hold is named so. Closing the picker changes nothing.
TEST_P(InvoiceOAssemblyTest, AssemblyPicked)
{
    struct Case {
        long key;
        QList<int> answers;
        QString prompts;
        QString boxes;
        QString lines;
    };
    const QString stored = "Widget,2|Gadget,1";
    const QList<Case> cases{
        {6, {Vb::Yes}, UseComposition, "6:Table|Oak table|1|40.00|40.00", "Widget,2|Gadget,1"},
        {6, {Vb::No}, UseComposition, "6:Table|Oak table|1|40.00|40.00", stored},
        {7, {}, "This Product is placed on inactivite status!", "7:Stool|Pine stool|1|8.00|8.00", stored},
        {0, {}, "", "1:Widget|Built|3|2.50|7.50", stored},
    };
    for (const Case& c : cases) {
        open("30");
        ASSERT_EQ(lines(), stored);
        pickAssembly(c.key, c.answers);
        EXPECT_EQ(prompts().join('|'), c.prompts) << c.key;
        EXPECT_EQ(assemblyBoxes(), c.boxes) << c.key;
        EXPECT_EQ(lines(), c.lines) << c.key;
        EXPECT_EQ(window->isDirty(), c.key > 0) << c.key;
        window->SetDirty(false);
    }
}

// Typed: an assembly's code or full name fills the boxes without offering its composition;
// another name asks. Quick Add finds or adds the item and keeps the boxes; New Item opens the
// item editor with the texts; closing empties the boxes. A box left as filled looks nothing up.
TEST_P(InvoiceOAssemblyTest, AssemblyTyped)
{
    enum Answer { None, QuickAdd, NewItem, Closed };
    struct Case {
        const char* typed;
        Answer answer;
        OpenResult editor;
        QString boxes; // "new" stands for the key of a new item
    };
    const QList<Case> cases{
        {"TBL", None, {}, "6:Table|Oak table|1|40.00|40.00"},
        {"Table", None, {}, "6:Table|Oak table|1|40.00|40.00"},
        {"Bench", QuickAdd, {}, "new:Bench|Typed|2|7.50|15.00"},
        {"Widget", QuickAdd, {}, "1:Widget|Typed|2|7.50|15.00"},
        {"Desk", NewItem, {true, 7, "Stool"}, "7:Stool|Pine stool|1|8.00|8.00"},
        {"Desk", NewItem, {}, "0:||1|0.00|0.00"},
        {"Desk", Closed, {}, "0:||2|7.50|15.00"},
    };
    for (const Case& c : cases) {
        open();
        const QString before = lines();
        box("txtProductName")->setText("Typed");
        box("txtQuantity")->setText("2");
        box("txtPrice")->setText("7.50");
        opened.clear();
        nextResult = c.editor;
        if (c.answer != None)
            WhenModalIs<dlgYesNo>([answer = c.answer](dlgYesNo* d) {
                EXPECT_EQ(d->YesButton->text(), "New Item");
                EXPECT_TRUE(d->NoButton->isHidden());
                if (answer == QuickAdd)
                    d->cmdOnlyAddNew->click();
                else if (answer == NewItem)
                    d->YesButton->click();
                else
                    d->reject();
            });
        typeCode(c.typed);
        QString boxes = c.boxes;
        if (boxes.startsWith("new:"))
            boxes.replace(0, 3, conn->scalar("select ProductKey from Product where FullName = 'Bench' and ProdType = 12")
                                    .toString());
        EXPECT_EQ(assemblyBoxes(), boxes) << c.typed;
        EXPECT_EQ(prompts().join('|'), "") << c.typed << ": no composition offered";
        EXPECT_EQ(lines(), before) << c.typed;
        if (c.answer == NewItem) {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened[0].kind, OpenerKind::Item);
            EXPECT_EQ(opened[0].preset(Preset::ItemType).toInt(), 12);
            EXPECT_EQ(opened[0].preset(Preset::ItemName).toString(), "Desk");
            EXPECT_EQ(opened[0].preset(Preset::ItemDescription).toString(), "Typed");
            EXPECT_DOUBLE_EQ(opened[0].preset(Preset::ItemCost).toDouble(), 7.5);
        }
    }
    EXPECT_EQ(count("select count(*) from Product where FullName = 'Bench'"), 1);
    EXPECT_DOUBLE_EQ(conn->scalar("select YourCost from Product where FullName = 'Bench'").toDouble(), 7.5);
    EXPECT_EQ(count("select count(*) from Product where FullName = 'Widget'"), 1);

    // Leaving the box as the picker filled it keeps the build quantity.
    open();
    pickAssembly(6, {Vb::No});
    typeQuantity("4");
    focus(box("txtProductNomer"), QEvent::FocusOut);
    EXPECT_EQ(box("txtQuantity")->text(), "4");
}

// The build quantity rescales every line by new/old exactly; from 0, or to the same figure,
// nothing changes; a text that is no number rescales nothing and is told, the next number
// rescales from the quantity last taken.
TEST_P(InvoiceOAssemblyTest, BuildQuantityRescalesTheLines)
{
    open();
    pickAssembly(6, {Vb::Yes});
    struct Step {
        const char* typed;
        QString lines;
    };
    const QList<Step> steps{
        {"2", "Widget,4|Gadget,2"}, {"3", "Widget,6|Gadget,3"},  {"1", "Widget,2|Gadget,1"},
        {"3", "Widget,6|Gadget,3"}, {"3", "Widget,6|Gadget,3"},  {"abc", "Widget,6|Gadget,3"},
        {"5", "Widget,10|Gadget,5"},
    };
    for (const Step& s : steps) {
        typeQuantity(s.typed);
        EXPECT_EQ(lines(), s.lines) << s.typed;
        if (QLatin1String(s.typed) == QLatin1String("abc"))
            EXPECT_EQ(window->statusLine()->Stext(), "Quantity: \"abc\" cannot be read as a number.");
    }
    EXPECT_EQ(Lines(window->rsD(), {"Extention"}), "42.5|60");
}

// The save offers the composition when the item lines differ from it (per build), not when they
// are the same; without the ProductList right it is never offered.
TEST_P(InvoiceOAssemblyTest, SaveOffersTheComposition)
{
    struct Case {
        const char* name;
        std::function<void(LineRecordsetModel&)> edit;
        bool productList;
        int answer;
        QString prompts;
        QString stored;
    };
    const QString composition = "1x2 2x1";
    const QList<Case> cases{
        {"unchanged", [](LineRecordsetModel&) {}, true, Vb::Yes, "", composition},
        {"quantity, Yes", [](LineRecordsetModel& m) { m.setValue(1, C::Quantity, 6.0); }, true, Vb::Yes,
         SaveComposition, "1x2 2x3"},
        {"reordered, No",
         [](LineRecordsetModel& m) {
             m.setValue(0, C::ProductKey, 2);
             m.setValue(1, C::ProductKey, 1);
         },
         true, Vb::No, SaveComposition, composition},
        {"no right", [](LineRecordsetModel& m) { m.setValue(1, C::Quantity, 6.0); }, false, Vb::Yes, "", composition},
    };
    for (const Case& c : cases) {
        exec("delete from ProductSet where ProductGroup = 6");
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (6, 1, 2), (6, 2, 1)");
        AdminMode = true;
        open();
        pickAssembly(6, {Vb::Yes});
        typeQuantity("2");
        chooseDestination("Back");
        c.edit(*window->grdDataGrid()->lineModel());
        if (!c.productList) {
            AdminMode = false;
            UserRights rights;
            rights.granted.insert("WorkOrderNew", true);
            rights.granted.insert("WorkOrderList", true);
            SetCurrentUserRights(rights);
        }
        TestPresenter().clear();
        TestPresenter().answers = {c.answer};
        window->cmdSave_Click();
        EXPECT_TRUE(window->pbNeedSave) << c.name << prompts().join('|').toStdString();
        EXPECT_EQ(prompts().join('|'), c.prompts) << c.name;
        QStringList rows;
        auto rs = conn->query("select Component, Quantity from ProductSet where ProductGroup = 6 order by Pkey");
        for (; !rs->eof(); rs->moveNext())
            rows << rs->value(0).toString() + "x" + QString::number(rs->value(1).toDouble());
        EXPECT_EQ(rows.join(' '), c.stored) << c.name;
        SetCurrentUserRights(UserRights{});
    }
}

// The destination: chosen (with its address), the separator or a cancelled new location keeping
// it, typed as a listed name, added by Quick Add, emptied when the question is closed.
TEST_P(InvoiceOAssemblyTest, Destination)
{
    open("-1", "Transfer");
    QComboBox* combo = window->cmbWarehouseD();
    chooseDestination("Back");
    EXPECT_EQ(window->ProductLocationKey, 2);
    EXPECT_EQ(window->headerValue("TermPkey").toInt(), 2);
    EXPECT_EQ(window->headerValue("ShipTo1").toString() + "/" + window->headerValue("ShipTo2").toString(),
              "1 Dock Rd/Harbour");
    EXPECT_TRUE(window->isDirty());
    chooseDestination("<sep>");
    EXPECT_EQ(combo->currentText(), "Back");
    chooseDestination("<Add new>");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, OpenerKind::Location);
    EXPECT_EQ(combo->currentText(), "Back");
    EXPECT_EQ(window->ProductLocationKey, 2);

    chooseDestination("_Own");
    typeDestination("back");
    EXPECT_EQ(window->ProductLocationKey, 2) << "a listed name in other case is chosen";
    EXPECT_EQ(combo->currentText(), "Back");

    WhenModalIs<dlgYesNo>([](dlgYesNo* d) { d->cmdOnlyAddNew->click(); });
    typeDestination("Garage");
    const long garage = conn->scalar("select PKey from Warehouse where FullName = 'Garage'").toLongLong();
    EXPECT_GT(garage, 2);
    EXPECT_EQ(window->ProductLocationKey, garage);
    EXPECT_EQ(window->headerValue("TermPkey").toLongLong(), garage);
    EXPECT_EQ(combo->currentText(), "Garage");

    WhenModalIs<dlgYesNo>([](dlgYesNo* d) { d->reject(); });
    typeDestination("Shed");
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(count("select count(*) from Warehouse where FullName = 'Shed'"), 0);
    typeDestination(" ");
    EXPECT_EQ(window->headerValue("TermPkey").toInt(), 0);
}

// The customer picker sets the header's customer and its name; closed, nothing changes. On a
// transfer, where the box is hidden, the choice marks the document changed all the same.
TEST_P(InvoiceOAssemblyTest, CustomerPicked)
{
    open("31", "Transfer");
    answerPicker(0);
    window->cmdCustomer_Click();
    EXPECT_EQ(pickerRegim, "Customer");
    EXPECT_EQ(window->headerValue("Customer").toInt(), 0);
    EXPECT_FALSE(window->isDirty());
    answerPicker(1);
    window->cmdCustomer_Click();
    EXPECT_EQ(window->headerValue("Customer").toInt(), 1);
    EXPECT_EQ(box("txtCustomNomer")->text(), "Zeller");
    EXPECT_TRUE(window->isDirty());
}

// Paste Transfer: cancelled or refused changes nothing; on a new work order the empty line takes
// the first line; a document pasted onto itself is appended once; a customer's work order offers
// only that customer's open transfers.
TEST_P(InvoiceOAssemblyTest, PasteTransfer)
{
    exec("insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer) values (32, 'T-C1', 3, 0, 1), "
         "(33, 'T-C1-done', 3, 2, 1), (34, 'T-ANY', 3, 0, 0)");
    open();
    const QString empty = lines();
    pasteTransfer(-1);
    EXPECT_EQ(prompts().join('|'), "");
    pasteTransfer(31, Vb::No);
    EXPECT_EQ(prompts().join('|'), "Are you sure you want to add records from Transfer Order?");
    EXPECT_EQ(lines(), empty);
    EXPECT_FALSE(window->isDirty());
    EXPECT_EQ(listed.join(' '), "000002tr T-ANY T-C1 T-C1-done") << "no customer: every transfer";

    pasteTransfer(31);
    EXPECT_EQ(lines({"ProductCode", "Quantity", "InvNomer"}), "Gadget,1," + window->headerValue("InvNomer").toString());
    EXPECT_TRUE(window->isDirty());
    EXPECT_DOUBLE_EQ(window->headerValue("SubTotal").toDouble(), 12);

    open("31", "Transfer");
    pasteTransfer(31);
    EXPECT_EQ(lines(), "Gadget,1|Gadget,1");

    open();
    window->rs()->setValue("Customer", 1);
    pasteTransfer(-1);
    EXPECT_EQ(listed.join(' '), "T-C1");
}

STOCKLANE_BOTH_ENGINES(InvoiceOAssemblyTest);
