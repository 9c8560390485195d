// The receipt window's lines and vendor on both engines, shown offscreen: items typed by code or
// name against items picked, the cell checks, the tax flag, a line's location, customer and
// warranty, the totals written back after an edit, and the vendor picker's choice.
#include "receiverfixture.h"

#include "core/ui/calendar.h"
#include "core/ui/openers.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/find.h"
#include "support/celltyping.h"
#include "support/pickerchoice.h"
#include "support/whenmodal.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

class ReceiverLinesTest : public ReceiverWindowTest {
protected:
    void TearDown() override
    {
        discard(window);
        SetOpener(OpenerKind::Location, {});
        ReceiverWindowTest::TearDown();
    }

    void open(long key = -1)
    {
        ASSERT_NO_FATAL_FAILURE(openShown(window, key));
        grid = window->grdDataGrid();
    }

    // Types into a cell as a user does and leaves it with Return.
    void type(int row, int column, const QString& text)
    {
        ASSERT_TRUE(TypeInCell(grid, row, column, text)) << "no editor on " << row << "," << column;
    }

    // Answers the next picker with the row of a key, or closes it (key 0).
    static void answerPicker(long key) { ChooseInMasterPicker(key); }

    QVariant cell(int row, int column) const { return window->rsD()->valueAt(row, column); }

    std::unique_ptr<Receiver> window;
    LineGrid* grid = nullptr;
};

namespace C = ReceiptColumn;

const QStringList FillFields{"ProductKey", "ProductCode", "Description", "Taxable", "UnitPrice",
                             "ReceivPrice", "ToDayReceiv", "ItemType", "Extention", "Costs"};

// A typed item takes the sales side and keeps the receipt price; a picked one takes the purchase
// side and its cost; a code beats another item's name; an unknown text stays as typed.
TEST_P(ReceiverLinesTest, TypedAndPickedItemsFillTheirLines)
{
    open();
    type(0, C::ProductCode, "W-1");
    EXPECT_EQ(grid->currentColumn(), C::ToDayReceiv);
    type(1, C::ProductCode, "Widget"); // the new-line row: a line is added for it
    WhenModalIs<CustomerListN>([](CustomerListN* p) {
        EXPECT_EQ(p->regim, "Product");
        EXPECT_EQ(p->pbParent, "Receiver");
        EXPECT_EQ(p->pbInvKey, -1) << "the new-line row has no item";
    });
    answerPicker(1);
    grid->setCurrentCell(2, C::ProductCode);
    window->cmdProduct_Click();
    type(3, C::ProductCode, "No such thing");
    answerPicker(0);
    grid->setCurrentCell(3, C::ProductCode);
    window->cmdProduct_Click(); // closed without a choice: the line stays
    EXPECT_EQ(Lines(window->rsD(), FillFields),
              "1,Widget,Widget sold,Y,9.5,null,1,2,0,null|"
              "2,Gadget,Gadget sold,N,20,null,1,2,0,null|"
              "1,Widget,Widget bought,N,9.5,4.25,1,2,4.25,4.25|"
              "-1,No such thing,,Y,0,null,0,0,0,null");
    EXPECT_EQ(Lines(window->rsD(), {"ReceiverNomer"}), "0000009|null|null|null")
        << "the number is the save's to give the added lines";

    // The picker path warns about an item on hold and takes it.
    answerPicker(3);
    grid->setCurrentCell(3, C::ProductCode);
    window->cmdProduct_Click();
    EXPECT_EQ(prompts().join('|'), "This Product is placed on inactivite status!");
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode", "ReceivPrice"}).section('|', 3), "Bolt,0.5");

    // Typing the item away empties the line.
    type(0, C::ProductCode, "   ");
    EXPECT_EQ(Lines(window->rsD(), FillFields).section('|', 0, 0), "-1,   ,,Y,0,null,0,0,0,null");
}

// The cells refuse quantities and prices that are no numbers and item texts over 50 characters.
TEST_P(ReceiverLinesTest, CellChecksRefuseBadValues)
{
    open();
    struct Case {
        int column;
        QString text;
        QString stored; // what the cell holds afterwards
        const char* prompt;
    };
    const Case cases[] = {
        {C::ToDayReceiv, "", "null", ""},
        {C::ToDayReceiv, "abc", "null", ""},
        {C::ReceivPrice, "1,250.00", "1250", ""},
        {C::Quantity, "x", "null", ""},
        {C::Received, "2", "2", ""},
        {C::ProductCode, QString(51, 'x'), " ", "Too large Product Name"},
        {C::ProductCode, QString(50, 'y'), QString(50, 'y'), ""},
    };
    for (const Case& c : cases) {
        TestPresenter().clear();
        type(0, c.column, c.text);
        const QVariant v = cell(0, c.column);
        EXPECT_EQ(v.isNull() ? QStringLiteral("null") : VariantText(v), c.stored) << c.column << " " << c.text.toStdString();
        EXPECT_EQ(prompts().join('|'), c.prompt) << c.column;
    }
}

// The tax flag: typed, F4, and the Yes/No list; each change reaches the totals.
TEST_P(ReceiverLinesTest, TaxFlagRules)
{
    open();
    window->chkFields(0)->setChecked(true); // Calc Tax
    qobject_cast<QLineEdit*>(window->txtFields(15))->setText("10");
    type(0, C::ReceivPrice, "5");
    type(0, C::ToDayReceiv, "2");
    struct Case {
        const char* typed;
        const char* flag;
        const char* tax;
    };
    for (const Case& c : {Case{"n", "N", "0.00"}, Case{"x", "Y", "1.00"}, Case{"N", "N", "0.00"}, Case{"", "Y", "1.00"}}) {
        type(0, C::Taxable, c.typed);
        EXPECT_EQ(cell(0, C::Taxable).toString(), c.flag) << c.typed;
        EXPECT_EQ(boxText(*window, 16), c.tax) << c.typed;
    }
    grid->setCurrentCell(0, C::Taxable);
    window->grdDataGrid_KeyF4();
    EXPECT_EQ(cell(0, C::Taxable).toString(), "N");
    EXPECT_EQ(boxText(*window, 16), "0.00");

    window->SetSaveEnabled(false);
    window->grdDataGrid_ButtonClick(0, C::Taxable);
    QListWidget* list = grid->popupList("List1");
    EXPECT_TRUE(list->isVisible());
    list->setCurrentRow(0);
    emit grid->popupListChosen("List1", 0);
    EXPECT_EQ(cell(0, C::Taxable).toString(), "Y");
    EXPECT_EQ(boxText(*window, 16), "1.00");
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(window->isDirty());
}

// A quantity edit writes the amounts, the landed costs and the totals back.
TEST_P(ReceiverLinesTest, EditsRecomputeAmountsCostsAndTotals)
{
    open(20);
    EXPECT_EQ(window->txtPaid()->text(), "30.00");
    qobject_cast<QLineEdit*>(window->txtFields(14))->setText("10");
    type(0, C::ToDayReceiv, "5");
    EXPECT_EQ(Lines(window->rsD(), {"Extention", "Costs"}), "20,4.5|60,13.5");
    EXPECT_EQ(boxText(*window, 13), "80.00");
    EXPECT_EQ(boxText(*window, 17), "90.00");
    EXPECT_EQ(boxText(*window, 18), "60.00") << "the balance due is the total less the paid";
    EXPECT_EQ(grid->currentRow(), 0) << "the edited line stays current";
}

// The location list: a cancelled new location keeps the list open; a saved one is taken; a
// location chosen fills the line.
TEST_P(ReceiverLinesTest, LocationCustomerAndWarrantyOfALine)
{
    open();
    bool saveNew = false;
    SetOpener(OpenerKind::Location, [&](const OpenRequest& r) {
        EXPECT_TRUE(r.isNew);
        OpenResult result;
        if (!saveNew)
            return result;
        conn->execute("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (3, 'Dock', 'Dock', 0)");
        result.saved = true;
        result.key = 3;
        return result;
    });
    QListWidget* list = grid->popupList("ListWarehouse");
    window->grdDataGrid_ButtonClick(0, C::WarehouseName);
    EXPECT_TRUE(list->isVisible());
    list->setCurrentRow(0);
    window->ListWarehouse_DblClick();
    EXPECT_TRUE(list->isVisible()) << "a cancelled new location keeps the list open";
    EXPECT_TRUE(cell(0, C::Warehouse).isNull());

    saveNew = true;
    window->ListWarehouse_DblClick();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Lines(window->rsD(), {"Warehouse", "WarehouseName"}), "3,Dock");

    window->grdDataGrid_ButtonClick(0, C::WarehouseName);
    EXPECT_EQ(list->currentItem()->text(), "Dock") << "the line's location is selected";
    list->setCurrentRow(1);
    window->ListWarehouse_DblClick();
    EXPECT_EQ(Lines(window->rsD(), {"Warehouse", "WarehouseName"}), "3,Dock") << "the separator changes nothing";
    window->grdDataGrid_ButtonClick(0, C::WarehouseName);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == "Back")
            list->setCurrentRow(i);
    window->ListWarehouse_DblClick();
    EXPECT_EQ(Lines(window->rsD(), {"Warehouse", "WarehouseName"}), "2,Back");

    WhenModalIs<CustomerListN>([](CustomerListN* p) { EXPECT_EQ(p->regim, "Customer"); });
    answerPicker(1);
    window->grdDataGrid_ButtonClick(0, C::CustomerName);
    EXPECT_EQ(Lines(window->rsD(), {"Customer", "FullName"}), "1,Zeller");

    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_EQ(cal->TekDate(), QDate::currentDate()) << "no warranty yet: today";
        QTest::keyClick(cal, Qt::Key_Return);
    });
    window->SetSaveEnabled(false);
    window->grdDataGrid_ButtonClick(0, C::Warranty);
    EXPECT_EQ(cell(0, C::Warranty).toString(), VariantText(QDate::currentDate()));
    EXPECT_TRUE(window->isDirty());
    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_EQ(cal->TekDate(), QDate::currentDate()) << "the line's warranty";
        QTest::keyClick(cal, Qt::Key_Escape);
    });
    window->grdDataGrid_ButtonClick(0, C::Warranty);
    EXPECT_EQ(cell(0, C::Warranty).toString(), VariantText(QDate::currentDate())) << "no choice, no change";
}

// The vendor: a cancel changes nothing; the same vendor keeps the order link, another clears
// it and keeps the lines; a vendor on hold is warned about and taken; the vendor's notes replace
// the comments, also when empty; the choice enables Save.
TEST_P(ReceiverLinesTest, VendorChoice)
{
    open(20);
    auto comments = [this] { return window->rs()->value("Comments").toString(); };
    WhenModalIs<CustomerListN>([](CustomerListN* p) {
        EXPECT_EQ(p->regim, "Vendor");
        EXPECT_EQ(p->pbInvKey, 1) << "on the receipt's vendor";
    });
    answerPicker(0);
    window->cmdVendor_Click();
    EXPECT_FALSE(window->isDirty());
    EXPECT_EQ(ToLong(window->rs()->value("POrdKey")), 9);

    answerPicker(1);
    window->cmdVendor_Click();
    EXPECT_TRUE(window->isDirty()) << "the choice enables Save";
    EXPECT_EQ(ToLong(window->rs()->value("POrdKey")), 9) << "the same vendor keeps the order";
    EXPECT_EQ(comments(), "Call first");
    EXPECT_EQ(window->rs()->value("Salesperson").toString(), "Sue");
    EXPECT_EQ(window->txtVendorNomer()->text(), "V1");
    EXPECT_EQ(window->txtCompanyName()->text(), "Acme Supply");

    window->rs()->setValue("Comments", "Mine");
    answerPicker(2);
    window->cmdVendor_Click();
    EXPECT_EQ(prompts().join('|'), "This Vendor is placed on inactivite status!");
    EXPECT_EQ(ToLong(window->rs()->value("Vendor")), 2);
    EXPECT_EQ(ToLong(window->rs()->value("POrdKey")), -1) << "another vendor clears the order";
    EXPECT_EQ(window->rs()->value("POrdNomer").toString(), "");
    EXPECT_EQ(comments(), "Mine") << "notes not for documents leave the comments";
    EXPECT_EQ(window->rsD()->recordCount(), 2) << "the lines stay";

    answerPicker(3);
    window->cmdVendor_Click();
    EXPECT_EQ(comments(), "") << "empty notes replace them too";
    EXPECT_EQ(window->txtCompanyName()->text(), "Cog Ltd");
    EXPECT_EQ(count("select count(*) from Receiver where Vendor = 1"), 1) << "nothing is written";

    // The window going while shown: the vendor picker it keeps sends events as it goes, after
    // the window's own members, which its filters no longer read.
    window.reset();
}

// A group typed in becomes head, members and foot (members priced by their sales price in the
// order price, never in the receipt price); "No" to typing over the head puts its text back; the
// foot is locked; Delete on the foot removes the block back to its head.
TEST_P(ReceiverLinesTest, GroupBlocks)
{
    open();
    type(0, C::ProductCode, "KIT");
    const QStringList fields{"ProductCode", "Description", "ToDayReceiv", "UnitPrice", "ReceivPrice", "ItemType"};
    EXPECT_EQ(Lines(window->rsD(), fields), "Kit,  *****,1,0,null,7|Widget,Widget sold,2,9.5,0,2|"
                                            "Gadget,Gadget sold,1,20,0,2|Bolt,Bolt sold,4,1.5,0,2|"
                                            "* Subtotal *,Kit sold,1,45,0,77");
    type(0, C::ReceivPrice, "3");
    type(1, C::ReceivPrice, "2");
    EXPECT_EQ(Lines(window->rsD(), {"Extention"}), "3|4|0|0|0") << "amounts follow the receipt prices";

    TestPresenter().answers = {Vb::No};
    type(0, C::ProductCode, "W-1");
    EXPECT_EQ(prompts().join('|'), "Delete this group and all of its member items from the transaction?");
    EXPECT_EQ(cell(0, C::ProductCode).toString(), "Kit");
    EXPECT_EQ(window->rsD()->recordCount(), 5);

    grid->setCurrentCell(4, C::Description);
    EXPECT_TRUE(grid->isColumnLocked(C::ProductCode));
    EXPECT_TRUE(grid->isColumnLocked(C::ToDayReceiv));
    EXPECT_FALSE(grid->hasColumnButton(C::Taxable));
    grid->setCurrentCell(2, C::Description);
    EXPECT_FALSE(grid->isColumnLocked(C::ProductCode));
    EXPECT_TRUE(grid->hasColumnButton(C::Taxable));
    EXPECT_TRUE(grid->isColumnLocked(C::Extention));

    type(5, C::ProductCode, "B-3"); // a line after the block
    grid->setCurrentCell(4, C::Description);
    TestPresenter().clear();
    TestPresenter().answers = {Vb::Yes};
    window->cmdDelete_Click();
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode"}), "Bolt");
    EXPECT_EQ(boxText(*window, 17), "0.00") << "the totals follow";
}

// New row, Insert, the guard against a second blank line, Find from the last line.
TEST_P(ReceiverLinesTest, LineCommands)
{
    open(20);
    window->cmdAdd_Click();
    EXPECT_TRUE(window->mbRowAdded);
    EXPECT_TRUE(window->isDirty());
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode", "Taxable", "ReceiverNomer"}).section('|', 2),
              " ,Y,0000008");
    grid->setCurrentCell(1, C::Description);
    window->cmdInsert_Click();
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode"}), "Widget|null|Gadget| ");
    EXPECT_EQ(grid->currentRow(), 1);

    // The blank line left just above the new-line row: no second one.
    grid->setCurrentCell(3, C::Description);
    grid->setCurrentCell(4, C::Description);
    grid->edit(grid->model()->index(4, C::Description));
    EXPECT_EQ(window->rsD()->recordCount(), 4);

    // Find from the last line starts at the first; text above the start is not found again.
    struct Case {
        int from;
        const char* text;
        int found;
    };
    for (const Case& c : {Case{3, "widget", 0}, Case{0, "gadget", 2}, Case{2, "widget", 2}, Case{0, "12.00", 2}}) {
        grid->setCurrentCell(c.from, C::Description);
        WhenModalIs<Find>([text = QString(c.text)](Find* f) {
            f->txtFind->setText(text);
            f->cmdFind_Click();
        });
        window->cmdFind_Click();
        EXPECT_EQ(grid->currentRow(), c.found) << c.text << " from " << c.from;
    }
}

STOCKLANE_BOTH_ENGINES(ReceiverLinesTest);
