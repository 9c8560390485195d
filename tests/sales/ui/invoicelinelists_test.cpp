// The sales grid's floating lists and calendar on both engines, driven as a person does: the
// Location and Vendor buttons on lines with and without an item, the location stored and the
// stock check reading it, the Warranty calendar, the Tax column by F4, list and double-click
// with the totals following, the lists hidden when the focus leaves; the Location switch and
// the status colour at load.
#include "salesfixture.h"

#include "core/base/bgrcolor.h"
#include "core/ui/calendar.h"
#include "sales/lineoperations.h"
#include "sales/ui/linecommands.h"
#include "support/celltyping.h"
#include "support/localescope.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

namespace {
constexpr int Location = 11;
constexpr int Vendor = 12;
constexpr int Warranty = 18;
} // namespace

class InvoiceLineListsTest : public SalesWindowTest {
protected:
    void SetUp() override
    {
        SalesWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, ProdType, TaxInv, "
             "SalesPrice, NonStock, NonDepleting) values (1, 'A1', 'Apple', 'Apple', 'Red apple', 2, 1, 2.5, 0, 0)");
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (3, 'Cellar', 'Cellar', 0)");
        exec("insert into Vendor (VendorKey, VendorNomer, FullName) values (7, 'V7', 'Vega Supply')");
        // 2 apples at the own location, 5 in the back, all from Vega.
        exec("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Status) values (1, 'R1', 7, 0)");
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) values "
             "('R1', 1, 2, 1, 0, 0), ('R1', 1, 5, 2, 0, 0)");
        // Template 6 shows the Location, Vendor and Warranty columns.
        addTemplate(6, "Invoice", "Invoice by location",
                     "scrHead,check,26,1,Item\r\nscrHead,check,27,1,Description\r\nscrHead,check,28,1,Tax\r\n"
                     "scrHead,check,29,1,Quantity\r\nscrHead,check,30,1,Price\r\nscrHead,check,31,1,Amount\r\n"
                     "scrHead,check,33,1,Location\r\nscrHead,check,34,1,Vendor\r\nscrHead,check,42,1,Warranty\r\n");
    }
    void TearDown() override
    {
        w.reset();
        SalesWindowTest::TearDown();
    }

    // A stored invoice 60 (template 6, lines at their own locations) with one Apple line.
    void storeInvoice(int status = 0)
    {
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Customer, Status, TemplateKey, ItemLocation, CalcTax, "
             "TaxRate, Warehouse, DiscountProc, Discount, SubTotal, Shipping, Tax, Tax2, TaxRate2, Total, BalanceDue) "
             "values (60, '0000060', 0, 1, ?, 6, 1, 1, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
             {status});
        exec("insert into InvoiceDetail (InvKey, InvNomer, ProductCode, Description, Taxable, Quantity, UnitPrice, "
             "Extention, ProductKey, ItemType, Warehouse) values (0, '0000060', 'Apple', 'Red apple', 'Y', 2, 2.5, 5, 1, "
             "2, 2)");
    }
    void open(const QString& key = "60")
    {
        w = key == "-1" ? load("Invoice") : loadStored("Invoice", key);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        grid = w->grdDataGrid();
    }
    QVariant cell(int row, int column) const { return grid->lineModel()->value(row, column); }
    QListWidget* list(const char* name) const { return grid->popupList(QString::fromLatin1(name)); }
    QStringList entries(const char* name) const
    {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i)
            out << list(name)->item(i)->text();
        return out;
    }
    // Clicks the cell button of a cell as a person does (the cell made current first).
    void clickButton(int row, int column)
    {
        grid->setCurrentCell(row, column);
        const QRect button = grid->cellButtonRect(grid->model()->index(row, column));
        ASSERT_FALSE(button.isEmpty()) << "no button on column " << column;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
    }
    // Double-clicks the list entry whose text ends with text.
    void doubleClickEntry(const char* name, const QString& text)
    {
        QListWidget* l = list(name);
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().endsWith(text)) {
                const QPoint at = l->visualItemRect(l->item(i)).center();
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    void pressIn(int row, int column, Qt::Key key)
    {
        grid->setCurrentCell(row, column);
        grid->setFocus();
        QTest::keyClick(grid, key);
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<Invoice> w;
    LineGrid* grid = nullptr;
    const LineColumns c = SalesLineColumns();
};

// The Location button lists the item's locations with their stock; a double-click sets the
// line's location, the stock check reads it, the save stores it and the reload shows it. A line
// without an item gets no list, only the changed mark. The list hides when the focus leaves.
TEST_P(InvoiceLineListsTest, LineLocationChosenStoredAndChecked)
{
    storeInvoice();
    open();
    EXPECT_FALSE(grid->isColumnHidden(Location));
    EXPECT_FALSE(w->findChild<QComboBox*>("cmbWarehouse")->isEnabled());
    w->cmdNew_Click(); // line 1: no item
    w->SetDirty(false);
    clickButton(1, Location);
    EXPECT_FALSE(list("ListWarehouse")->isVisible());
    EXPECT_TRUE(w->isDirty());

    clickButton(0, Location);
    ASSERT_TRUE(list("ListWarehouse")->isVisible());
    QStringList located = entries("ListWarehouse").mid(2);
    located.sort();
    EXPECT_EQ(located.join("|").toStdString(), "0    Cellar|2    _Own|3    Back");
    EXPECT_TRUE(list("ListWarehouse")->currentItem()->text().endsWith("Back")) << "the line's location";
    EXPECT_EQ(QApplication::focusWidget(), list("ListWarehouse"));
    grid->setFocus();
    EXPECT_FALSE(list("ListWarehouse")->isVisible()) << "hidden when the focus leaves";

    clickButton(0, Location);
    doubleClickEntry("ListWarehouse", "_Own");
    EXPECT_FALSE(list("ListWarehouse")->isVisible());
    EXPECT_EQ(Lines(w->rsD(), {"Warehouse", "Location"}).section('|', 0, 0), "1,_Own");

    // 2 lie at _Own, 5 in the whole company.
    TestPresenter().clear();
    ASSERT_TRUE(TypeInCell(grid, 0, c.quantity, "3"));
    EXPECT_EQ(prompts().value(0), "We have only   2 units of this product");
    TestPresenter().clear();
    ASSERT_TRUE(TypeInCell(grid, 0, c.quantity, "2"));
    EXPECT_TRUE(prompts().isEmpty());

    clickButton(0, Location);
    doubleClickEntry("ListWarehouse", "Cellar");
    EXPECT_EQ(Lines(w->rsD(), {"Warehouse", "Location"}).section('|', 0, 0), "3,Cellar");
    EXPECT_EQ(w->lineCommands()->mbLineLocation, 3) << "the item picker's location";
    ASSERT_TRUE(TypeInCell(grid, 0, c.quantity, "1"));
    EXPECT_EQ(prompts().value(0), "We have only   0 units of this product");

    TestPresenter().answers = {Vb::No}; // the blank line is no item to add
    w->cmdSave_Click();
    EXPECT_FALSE(w->isDirty()) << prompts().join('\n').toStdString();
    EXPECT_EQ(count("select Warehouse from InvoiceDetail where InvNomer = '0000060'"), 3);
    EXPECT_EQ(cell(0, Location).toString(), "Cellar") << "shown again after the reload";
}

// A location deactivated since the save is still the one selected; a line whose location is
// gone or not chosen selects none, so that Enter changes nothing; Esc leaves the list only.
TEST_P(InvoiceLineListsTest, StoredLocationSelectedOrNone)
{
    storeInvoice();
    exec("update Warehouse set Inactive = 1 where PKey = 2");
    exec("insert into InvoiceDetail (InvKey, InvNomer, ProductCode, Quantity, UnitPrice, ProductKey, ItemType, Warehouse) "
         "values (0, '0000060', 'Apple', 1, 2.5, 1, 2, 99)");
    open();
    clickButton(0, Location);
    ASSERT_NE(list("ListWarehouse")->currentItem(), nullptr);
    EXPECT_TRUE(list("ListWarehouse")->currentItem()->text().endsWith("Back"));

    clickButton(1, Location);
    EXPECT_EQ(list("ListWarehouse")->currentRow(), -1);
    QTest::keyClick(list("ListWarehouse"), Qt::Key_Return);
    EXPECT_EQ(cell(1, c.warehouse).toLongLong(), 99) << "nothing chosen";
    QTest::keyClick(list("ListWarehouse"), Qt::Key_Escape);
    EXPECT_FALSE(list("ListWarehouse")->isVisible());
    EXPECT_TRUE(w->isVisible()) << "Esc in the list closes the list, not the window";
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('\n').toStdString();
}

// The Vendor button lists the vendors the item came from with what is left; a choice sets
// VendorK and Vendor, the blank entry clears both. F4 in Warranty opens the calendar: a day is
// stored, Esc keeps it. Without an item the Vendor button shows nothing.
TEST_P(InvoiceLineListsTest, VendorAndWarrantyOfALine)
{
    storeInvoice();
    open();
    w->cmdNew_Click();
    clickButton(1, Vendor);
    EXPECT_FALSE(list("ListVendor")->isVisible());

    clickButton(0, Vendor);
    ASSERT_TRUE(list("ListVendor")->isVisible());
    EXPECT_EQ(entries("ListVendor").join("|").toStdString(), "|5    Vega Supply");
    doubleClickEntry("ListVendor", "Vega Supply");
    EXPECT_FALSE(list("ListVendor")->isVisible());
    EXPECT_EQ(Lines(w->rsD(), {"VendorK", "Vendor"}).section('|', 0, 0), "7,Vega Supply");
    clickButton(0, Vendor);
    EXPECT_EQ(list("ListVendor")->currentRow(), 1) << "the line's vendor";
    list("ListVendor")->setCurrentRow(0);
    QTest::keyClick(list("ListVendor"), Qt::Key_Return);
    EXPECT_EQ(Lines(w->rsD(), {"VendorK", "Vendor"}).section('|', 0, 0), "0,");

    const QString today = VariantText(QDate::currentDate());
    WhenPopupIs<Calendar>([](Calendar* cal) {
        EXPECT_EQ(cal->TekDate(), QDate::currentDate()) << "no warranty yet: today";
        QTest::keyClick(cal, Qt::Key_Return);
    });
    w->SetDirty(false);
    pressIn(0, Warranty, Qt::Key_F4);
    EXPECT_EQ(cell(0, Warranty).toString(), today);
    EXPECT_TRUE(w->isDirty());
    WhenPopupIs<Calendar>([](Calendar* cal) { QTest::keyClick(cal, Qt::Key_Escape); });
    clickButton(0, Warranty);
    EXPECT_EQ(cell(0, Warranty).toString(), today) << "no choice, no change";

    w->cmdSave_Click();
    EXPECT_EQ(conn->scalar("select Warranty from InvoiceDetail where InvNomer = '0000060'").toString(), today);
}

// Tax by F4, by the Yes/No list and by a double-click in the Tax cell (which takes the list's
// choice): the flag flips and the tax and total follow.
TEST_P(InvoiceLineListsTest, TaxTogglesWithTheTotals)
{
    storeInvoice();
    open();
    auto tax = [this] { return boxText(*w, 16) + " " + boxText(*w, 17); };
    EXPECT_EQ(tax(), "0.50 5.50");

    pressIn(0, c.taxable, Qt::Key_F4);
    EXPECT_EQ(cell(0, c.taxable).toString(), "N");
    EXPECT_EQ(tax(), "0.00 5.00");

    clickButton(0, c.taxable);
    ASSERT_TRUE(list("List1")->isVisible());
    doubleClickEntry("List1", "Yes");
    EXPECT_FALSE(list("List1")->isVisible());
    EXPECT_EQ(cell(0, c.taxable).toString(), "Y");
    EXPECT_EQ(tax(), "0.50 5.50");

    clickButton(0, c.taxable);
    list("List1")->setCurrentRow(1);
    grid->setFocus(); // the list leaves, "No" still chosen in it
    EXPECT_FALSE(list("List1")->isVisible());
    EXPECT_EQ(cell(0, c.taxable).toString(), "Y") << "leaving the list chooses nothing";
    const QRect taxCell = grid->visualRect(grid->model()->index(0, c.taxable));
    const QPoint inTax(taxCell.left() + 3, taxCell.center().y());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, inTax);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, inTax);
    EXPECT_EQ(cell(0, c.taxable).toString(), "N");
    EXPECT_EQ(tax(), "0.00 5.00");
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_FALSE(grid->isEditing()) << "the double-click opens no editor afterwards";
}

// The status combo shows its colour as soon as a stored document opens.
TEST_P(InvoiceLineListsTest, StatusColouredAtLoad)
{
    const struct {
        int status;
        long colour;
    } cases[] = {{3, 0xC0C0FF}, {2, 0xC0FFC0}, {0, 0x80000018}};
    for (const auto& t : cases) {
        exec("delete from InvoiceDetail");
        exec("delete from Invoice where InvKey = 60");
        storeInvoice(t.status);
        open();
        auto* status = w->findChild<QComboBox*>("cmbStatus");
        EXPECT_EQ(status->palette().color(QPalette::Base), BgrToColor(t.colour)) << t.status;
        w.reset();
    }
}

// The Location switch shows the Location column and locks the header location; off, the
// column hides and the header location is free again.
TEST_P(InvoiceLineListsTest, LocationSwitchShowsAndHidesTheColumn)
{
    open("-1");
    EXPECT_TRUE(grid->isColumnHidden(Location));
    QCheckBox* location = w->chkFields(7);
    location->click();
    EXPECT_EQ(w->rs()->value("ItemLocation").toInt(), 1);
    EXPECT_FALSE(grid->isColumnHidden(Location));
    EXPECT_TRUE(grid->hasColumnButton(Location));
    EXPECT_FALSE(w->findChild<QComboBox*>("cmbWarehouse")->isEnabled());

    location->click();
    EXPECT_EQ(w->rs()->value("ItemLocation").toInt(), 0);
    EXPECT_TRUE(grid->isColumnHidden(Location));
    EXPECT_TRUE(w->findChild<QComboBox*>("cmbWarehouse")->isEnabled());
}

STOCKLANE_BOTH_ENGINES(InvoiceLineListsTest);
