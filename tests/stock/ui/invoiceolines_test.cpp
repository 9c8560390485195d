// The work-order window's lines on both engines, shown offscreen: items typed by code or name
// against items picked from the stock of the source, both group forms, the group question, the
// group rescale, the cell checks, F4 on the quantity, Insert, a line's location, the stock-check
// calls, the status-line hint and the totals written back.
#include "invoiceofixture.h"

#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "lists/ui/customerlistn.h"
#include "sales/ui/linecommands.h"
#include "support/celltyping.h"
#include "support/pickerchoice.h"
#include "support/whenmodal.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The window with its stock check recorded.
class RecordingInvoiceO : public InvoiceO {
public:
    QList<int> checks;
    void CheckStock(int, int column) override { checks << column; }
};

} // namespace

class InvoiceOLinesTest : public InvoiceOWindowTest {
protected:
    void TearDown() override
    {
        discard(window);
        SetOpener(OpenerKind::Location, {});
        InvoiceOWindowTest::TearDown();
    }

    void open(const QString& key = "-1", const QString& regim = "WorkOrder")
    {
        ASSERT_NO_FATAL_FAILURE(openShown(window, regim, key));
        grid = window->grdDataGrid();
        TestPresenter().clear();
    }

    // Types into a cell as a user does and leaves it with Return; false when no editor opened.
    bool type(int row, int column, const QString& text) { return TypeInCell(grid, row, column, text); }

    static void answerPicker(long key, QString* regim = nullptr, long* location = nullptr)
    {
        ChooseInMasterPicker(key, [=](const CustomerListN& p) {
            if (regim)
                *regim = p.regim;
            if (location)
                *location = p.pbLocation;
        });
    }

    QString lines(const QStringList& fields = {"ProductCode", "Description", "Taxable", "Quantity", "UnitPrice",
                                               "Extention", "ItemType"}) const
    {
        return Lines(window->rsD(), fields);
    }

    std::unique_ptr<RecordingInvoiceO> window;
    LineGrid* grid = nullptr;
};

namespace C = WorkOrderColumn;

TEST_P(InvoiceOLinesTest, TypedItemsByCodeOrName)
{
    struct Case {
        const char* typed;
        const char* line;
        int checks;
        const char* total;
    } cases[] = {
        {"W-1", "Widget,Widget sold,Y,1,9.5,9.5,2", 1, "9.50"},
        {"Gadget", "Gadget,Gadget sold,N,1,20,20,2", 1, "20.00"},
        {"Nothing", "Nothing, ,,0,0,0,0", 0, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open();
        ASSERT_TRUE(type(0, C::ProductCode, c.typed));
        EXPECT_EQ(lines(), c.line);
        EXPECT_EQ(window->checks.size(), c.checks);
        if (c.checks)
            EXPECT_EQ(window->checks.first(), C::Quantity);
        EXPECT_EQ(boxText(*window, 13), c.total);
        EXPECT_TRUE(window->isDirty());
        window->SetDirty(false);
        window->close();
    }
}

// Typed, a group's members take their sales price and the head stays current; picked, they take
// their cost, their text is indented and the foot is current.
TEST_P(InvoiceOLinesTest, TypedAndPickedGroups)
{
    open();
    ASSERT_TRUE(type(0, C::ProductCode, "KIT"));
    EXPECT_EQ(lines(), "Kit,  *****,Y,1,0,0,7|Widget,Widget sold,Y,2,9.5,19,2|Gadget,Gadget sold,N,1,20,20,2|"
                       "Bolt,Bolt sold,Y,4,1.5,6,2|* Subtotal *,Kit sold,N,0,0,45,77");
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(boxText(*window, 13), "45.00");

    // The picker lists the stock of the source while its combo is shown, else of the line's location.
    exec("update Template set TemplateScreen = ? where PKey = 21",
         {DefaultScreenTemplateText("WorkOrder") + "scrHead,check,17,1,Items Location\r\n"});
    open();
    QString regim;
    long location = -1;
    answerPicker(5, &regim, &location);
    window->cmdProduct_Click();
    EXPECT_EQ(regim, "ProductW");
    EXPECT_EQ(location, 1);
    EXPECT_EQ(window->itemPicker()->pbParent, "Receiver");
    EXPECT_EQ(lines(), "Kit,  *****,Y,1,0,0,7|   Widget,Widget sold,Y,2,4.25,8.5,2|   Gadget,Gadget sold,N,1,12,12,2|"
                       "   Bolt,Bolt sold,Y,4,0.5,2,2|* Subtotal *,Kit sold,N,0,0,22.5,77");
    EXPECT_EQ(grid->currentRow(), 4);
    EXPECT_EQ(window->checks, QList<int>{C::Quantity});

    // An item on hold is taken after its message; a cancelled picker changes nothing.
    window->SetDirty(false);
    grid->setCurrentCell(1, C::ProductCode);
    answerPicker(3);
    window->cmdProduct_Click();
    EXPECT_EQ(prompts().join('|'), "This Product is placed on inactivite status!");
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode", "UnitPrice"}).section('|', 1, 1), "Bolt,0.5");
    const QString before = lines();
    answerPicker(0);
    window->cmdProduct_Click();
    EXPECT_EQ(lines(), before);
}

TEST_P(InvoiceOLinesTest, TypingOverAGroupHeadAsks)
{
    open();
    ASSERT_TRUE(type(0, C::ProductCode, "KIT"));
    TestPresenter().answers = {Vb::No};
    ASSERT_TRUE(type(0, C::ProductCode, "Widget"));
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode"}), "Kit|Widget|Gadget|Bolt|* Subtotal *");
    EXPECT_EQ(prompts().join('|'), "Delete this group and all of its member items from the transaction?");

    TestPresenter().answers = {Vb::Yes};
    ASSERT_TRUE(type(0, C::ProductCode, "Widget"));
    EXPECT_EQ(lines(), "Widget,Widget sold,Y,1,9.5,9.5,2");
}

TEST_P(InvoiceOLinesTest, ItemsNeedASourceLocation)
{
    open();
    window->rs()->setValue("Warehouse", 0);
    window->cmdProduct_Click();
    EXPECT_EQ(window->itemPicker(), nullptr) << "no picker opened";
    EXPECT_EQ(lines(), " , , ,null,null,null,null");
}

TEST_P(InvoiceOLinesTest, HeadQuantityRescalesTheGroup)
{
    struct Case {
        const char* first;
        const char* second;
        const char* quantities;
    } cases[] = {
        {"0", "2", "2|4|2|8|0"},          // a head of 0 became 1; then 1 -> 2
        {"3", "0", "1|2|1|4|0"},          // 1 -> 3, then 0 is 1: a third of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        open();
        ASSERT_TRUE(type(0, C::ProductCode, "KIT"));
        ASSERT_TRUE(type(0, C::Quantity, c.first));
        ASSERT_TRUE(type(0, C::Quantity, c.second));
        EXPECT_EQ(Lines(window->rsD(), {"Quantity"}), c.quantities);
        window->SetDirty(false);
        window->close();
    }
    // An old quantity of 0 counts as 1.
    open();
    ASSERT_TRUE(type(0, C::ProductCode, "KIT"));
    grid->lineModel()->setValue(0, C::Quantity, 0);
    ASSERT_TRUE(type(0, C::Quantity, "2"));
    EXPECT_EQ(Lines(window->rsD(), {"Quantity", "Extention"}), "2,0|4,38|2,40|8,12|0,90");
}

TEST_P(InvoiceOLinesTest, CellChecks)
{
    open();
    // No edit of Tax to Amount while the item is blank.
    for (int column : {C::Taxable, C::Quantity, C::UnitPrice, C::Extention})
        EXPECT_FALSE(type(0, column, "1")) << column;
    ASSERT_TRUE(type(0, C::ProductCode, "W-1"));
    for (int column : {C::Quantity, C::UnitPrice, C::Extention}) {
        ASSERT_TRUE(type(0, column, "abc"));
        EXPECT_EQ(lines(), "Widget,Widget sold,Y,1,9.5,9.5,2") << column;
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << "refused without a message";
    ASSERT_TRUE(type(0, C::ProductCode, QString(51, 'x')));
    EXPECT_EQ(prompts().join('|'), "Too large Product Name");
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode"}), "Widget");
    ASSERT_TRUE(type(0, C::ProductCode, QString(50, 'x')));
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode", "ProductKey"}), QString(50, 'x') + ",-1");
}

TEST_P(InvoiceOLinesTest, F4AndTheTaxFlag)
{
    open();
    ASSERT_TRUE(type(0, C::ProductCode, "W-1"));
    window->checks.clear();
    grid->setCurrentCell(0, C::Quantity);
    window->grdDataGrid_KeyF4();
    EXPECT_EQ(Lines(window->rsD(), {"Quantity", "Extention"}), "2,19");
    EXPECT_EQ(window->checks, QList<int>{C::Quantity});
    EXPECT_EQ(boxText(*window, 13), "19.00");
    ASSERT_TRUE(type(0, C::Quantity, "3"));
    EXPECT_EQ(window->checks.size(), 2) << "every quantity edit checks the stock";
    grid->setCurrentCell(0, C::Taxable);
    window->grdDataGrid_KeyF4();
    EXPECT_EQ(Lines(window->rsD(), {"Taxable"}), "N");
    ASSERT_TRUE(type(0, C::Taxable, "x"));
    EXPECT_EQ(Lines(window->rsD(), {"Taxable"}), "Y");
}

TEST_P(InvoiceOLinesTest, InsertAndNewRow)
{
    open("29"); // no lines
    ASSERT_EQ(window->rsD()->recordCount(), 0);
    window->cmdInsert_Click();
    EXPECT_EQ(window->rsD()->recordCount(), 1);
    window->cmdAdd_Click();
    EXPECT_EQ(window->rsD()->recordCount(), 2);
    EXPECT_EQ(Lines(window->rsD(), {"ProductCode", "Taxable"}).section('|', 1), " ,Y");
    EXPECT_TRUE(window->mbRowAdded);
}

// A line's location from the floating list: an entry, a new location saved with a key, and one
// returned with key 0, which leaves the line's location.
TEST_P(InvoiceOLinesTest, LineLocationFromTheList)
{
    long newKey = 0;
    SetOpener(OpenerKind::Location, [&](const OpenRequest&) {
        OpenResult r;
        r.saved = true;
        r.key = newKey;
        if (newKey > 0)
            exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (?, 'New', 'New', 0)",
                 {qlonglong(newKey)});
        return r;
    });
    open("30");
    QListWidget* list = grid->popupList("ListWarehouse");
    grid->setCurrentCell(0, C::Location);
    window->grdDataGrid_ButtonClick(0, C::Location);
    EXPECT_EQ(list->currentItem()->text(), "_Own");
    list->setCurrentItem(list->findItems("Back", Qt::MatchExactly).value(0));
    window->ListWarehouse_DblClick();
    EXPECT_EQ(Lines(window->rsD(), {"Warehouse", "Location"}).section('|', 0, 0), "2,Back");
    EXPECT_TRUE(window->isDirty());

    list->setCurrentRow(0);
    window->ListWarehouse_DblClick(); // "<Add new>" returned with key 0
    EXPECT_EQ(Lines(window->rsD(), {"Warehouse", "Location"}).section('|', 0, 0), "2,Back");
    newKey = 7;
    list->setCurrentRow(0);
    window->ListWarehouse_DblClick();
    EXPECT_EQ(Lines(window->rsD(), {"Warehouse", "Location"}).section('|', 0, 0), "7,New");
}

TEST_P(InvoiceOLinesTest, TotalsHintAndCurrentLine)
{
    open("30");
    grid->setCurrentCell(1, C::Quantity);
    qobject_cast<QLineEdit*>(window->txtFields(14))->setText("1,250.00");
    window->RecalcTotals();
    EXPECT_DOUBLE_EQ(ToDouble(window->headerValue("Total")), 1270);
    EXPECT_DOUBLE_EQ(ToDouble(window->headerValue("SubTotal")), 20);
    EXPECT_EQ(grid->currentRow(), 1) << "the last line stays current";
    EXPECT_TRUE(window->mbRecalcAllowed);

    grid->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->statusLine()->Stext(), "F4 - Item List");
    window->txtFields(9)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->statusLine()->Stext(), "");

    // A cell's editor is the grid's own: the hint stays while a cell is typed into, and goes
    // when the focus leaves the editor for a box.
    grid->setFocus();
    QLineEdit* editor = OpenCellEditor(grid, 1, C::Quantity);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->statusLine()->Stext(), "F4 - Item List");
    window->txtFields(9)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->statusLine()->Stext(), "");
}

STOCKLANE_BOTH_ENGINES(InvoiceOLinesTest);

// The window's own stock check: a line asking for more of a stocked item than is on hand warns,
// naming what there is; enough on hand says nothing.
TEST_P(InvoiceOLinesTest, TheStockCheckWarnsWhenALineAsksForMoreThanIsOnHand)
{
    exec("update ReceiverDetail set Status = 0 where Status is null");
    std::unique_ptr<InvoiceO> plain;
    ASSERT_NO_FATAL_FAILURE(openShown(plain, "WorkOrder"));
    grid = plain->grdDataGrid();
    TestPresenter().clear();
    ASSERT_TRUE(type(0, C::ProductCode, "Widget"));
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << "one is on hand";
    ASSERT_TRUE(type(0, C::Quantity, "1000"));
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown.first().title, "Product is absent!");
    EXPECT_TRUE(TestPresenter().shown.first().prompt.startsWith("We have only ")) << TestPresenter().shown.first().prompt.toStdString();
    plain->SetDirty(false);
    plain->close();
}

// A transfer whose lines keep their own locations takes a line that has none out of its source,
// where the save stores it: the stock there counts (Bolt: 4 at location 1, 9 at Back, the source).
TEST_P(InvoiceOLinesTest, ATransferLineWithoutALocationOfItsOwnIsCheckedWhereTheSaveTakesIt)
{
    exec("update ReceiverDetail set Status = 0 where Status is null");
    exec("update Template set TemplateScreen = ? where PKey = 22",
         {DefaultScreenTemplateText("Transfer") + "scrHead,check,33,1,Bin\r\n"});
    std::unique_ptr<InvoiceO> plain;
    ASSERT_NO_FATAL_FAILURE(openShown(plain, "Transfer"));
    ASSERT_EQ(ToLong(plain->headerValue("ItemLocation")), 1);
    QComboBox* source = plain->cmbWarehouse();
    ASSERT_GE(source->findText("Back"), 0);
    source->setCurrentIndex(source->findText("Back"));
    grid = plain->grdDataGrid();
    ASSERT_TRUE(type(0, C::ProductCode, "Bolt"));
    TestPresenter().clear();
    ASSERT_TRUE(type(0, C::Quantity, "6"));
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << "9 at Back";
    EXPECT_EQ(grid->lineModel()->value(0, C::Location).toString(), "Back");
    ASSERT_TRUE(type(0, C::Quantity, "10"));
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown.first().prompt.startsWith("We have only ")) << TestPresenter().shown.first().prompt.toStdString();
    EXPECT_TRUE(TestPresenter().shown.first().prompt.contains(" 9 ")) << TestPresenter().shown.first().prompt.toStdString();
    plain->SetDirty(false);
    plain->close();
}
