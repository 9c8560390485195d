// The sales window's lines and save on both engines: items and groups typed into the grid, the
// group question, rescale, the Tax cell, Delete, the pending new row, foot locking, totals
// following edits, and the save with its reload, failure and retry.
#include "salesfixture.h"

#include "sales/lineoperations.h"
#include "sales/ui/linecommands.h"
#include "support/celltyping.h"
#include "support/localescope.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class InvoiceLinesTest : public SalesWindowTest {
protected:
    void SetUp() override
    {
        SalesWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, ProdType, TaxInv, "
             "SalesPrice, PrintItemsGroup) values (1, 'A1', 'Apple', 'Apple', 'Red apple', 2, 1, 2.5, 0), "
             "(2, 'B2', 'Bolt', 'Bolt', 'Steel bolt', 2, 0, 0.4, 0), "
             "(4, 'KIT', 'Kit', 'Tools:Kit', 'Apple kit', 7, 1, 0, 1)");
        exec("insert into ProductSet (Pkey, ProductGroup, Component, Quantity) values (1, 4, 1, 2), (2, 4, 2, 5)");
        PriceDecimals = 2;
        AmountDecimals = 2;
        w = load("Invoice");
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        grid = w->grdDataGrid();
    }
    void TearDown() override
    {
        w.reset();
        SalesWindowTest::TearDown();
    }

    void type(int row, int column, const QString& text)
    {
        ASSERT_TRUE(TypeInCell(grid, row, column, text)) << row << "," << column;
    }
    QString column(int c) const
    {
        QStringList out;
        for (int r = 0; r < grid->lineCount(); ++r)
            out << grid->lineModel()->value(r, c).toString();
        return out.join('|');
    }
    QString box(int i) const { return qobject_cast<QLineEdit*>(w->txtFields(i))->text(); }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<Invoice> w;
    LineGrid* grid = nullptr;
    const LineColumns c = SalesLineColumns();
};

// A group typed by code expands with the cursor on its head; its quantity rescales it; "No" to
// typing over the head puts back the full name it held; the totals follow.
TEST_P(InvoiceLinesTest, TypedGroupExpandsRescalesAndKeepsItsHead)
{
    type(0, c.item, "kit");
    EXPECT_EQ(column(c.item), "Tools:Kit|Apple|Bolt|* Subtotal *");
    EXPECT_EQ(grid->currentRow(), 0) << "the cursor stays on the head";
    EXPECT_EQ(column(c.amount), "0|5|2|7");
    EXPECT_EQ(box(13), "7.00");
    EXPECT_TRUE(w->isDirty());

    type(0, c.quantity, "3");
    EXPECT_EQ(column(c.quantity), "3|6|15|0");
    EXPECT_EQ(column(c.amount), "0|15|6|21");
    EXPECT_EQ(box(13), "21.00");

    TestPresenter().answers = {Vb::No};
    type(0, c.item, "A1");
    EXPECT_EQ(prompts().last(), "Delete this group and all of its member items from the transaction?");
    EXPECT_EQ(column(c.item), "Tools:Kit|Apple|Bolt|* Subtotal *");

    TestPresenter().answers = {Vb::Yes};
    type(0, c.item, "A1");
    EXPECT_EQ(column(c.item), "Apple");
    EXPECT_EQ(box(13), "2.50");
}

// Tax: "n" stored as "N", other single characters as "Y", two characters refused; F4 flips.
// Quantity "12a" refused; an unknown item keeps its text with key -1 and zero amounts.
TEST_P(InvoiceLinesTest, CellRules)
{
    type(0, c.item, "A1");
    type(0, c.taxable, "n");
    EXPECT_EQ(column(c.taxable), "N");
    type(0, c.taxable, "x");
    EXPECT_EQ(column(c.taxable), "Y");
    type(0, c.taxable, "nn");
    EXPECT_EQ(column(c.taxable), "Y");
    grid->setCurrentCell(0, c.taxable);
    w->grdDataGrid_KeyF4();
    EXPECT_EQ(column(c.taxable), "N");
    w->grdDataGrid_KeyF4();
    EXPECT_EQ(column(c.taxable), "Y");
    type(0, c.quantity, "12a");
    EXPECT_EQ(column(c.quantity), "1");
    type(0, c.item, "no such item");
    EXPECT_EQ(column(c.item), "no such item");
    EXPECT_EQ(column(c.productKey), "-1");
    EXPECT_EQ(column(c.amount), "0");
    EXPECT_EQ(column(c.description), "Red apple") << "the description stays";
}

// Delete on a foot removes the block back through its head; the pending new row under a blank
// line adds no second one; a foot locks all but its description.
TEST_P(InvoiceLinesTest, DeleteNewRowAndFootLocking)
{
    type(0, c.item, "A1");
    w->cmdNew_Click();
    type(1, c.item, "KIT");
    EXPECT_EQ(grid->lineCount(), 5);
    grid->setCurrentCell(4, c.description);
    EXPECT_TRUE(grid->isColumnLocked(c.quantity));
    EXPECT_TRUE(grid->isColumnLocked(c.item));
    EXPECT_FALSE(grid->isColumnLocked(c.description));
    EXPECT_FALSE(grid->hasColumnButton(c.item));
    grid->setCurrentCell(0, c.description);
    EXPECT_FALSE(grid->isColumnLocked(c.quantity));
    EXPECT_TRUE(grid->hasColumnButton(c.item));

    grid->setCurrentCell(4, c.description);
    TestPresenter().answers = {Vb::Yes};
    w->cmdDelete_Click();
    EXPECT_EQ(column(c.item), "Apple");
    EXPECT_EQ(box(13), "2.50");
    EXPECT_TRUE(grid->isOnNewRow()) << "nothing followed the group: the new line, not Apple";

    grid->setCurrentCell(0, c.item);
    w->cmdInsert_Click();
    EXPECT_EQ(grid->lineCount(), 2);
    EXPECT_EQ(column(c.item), "|Apple");
    w->cmdNew_Click();
    grid->lineModel()->setValue(2, c.item, QVariant());
    grid->lineModel()->setValue(2, c.description, QVariant());
    grid->setCurrentCell(2, c.item); // a blank line entered last
    grid->setCurrentCell(3, c.item); // the pending row right under it
    const int before = grid->lineCount();
    w->lineCommands()->onAddNew();
    EXPECT_EQ(grid->lineCount(), before) << "no second blank line";
}

// Save: the stored lines come back after the reload, the next new invoice proposes the
// following number; a refused line leaves the window as it was and a retry saves once.
TEST_P(InvoiceLinesTest, SavesReloadsAndRetries)
{
    refuseInserts("InvoiceDetail", "new.ProductCode = 'BAD'", "line rejected");
    EXPECT_EQ(box(1), "0000123");
    type(0, c.item, "A1");
    w->cmdNew_Click();
    type(1, c.item, "BAD");
    TestPresenter().answers = {Vb::No}; // not added to the item list
    w->cmdSave_Click();
    EXPECT_TRUE(prompts().last().contains("line rejected")) << prompts().join('\n').toStdString();
    EXPECT_TRUE(w->isDirty());
    EXPECT_FALSE(w->pbNeedSave);
    EXPECT_EQ(count("select count(*) from Invoice where TxnType = 0"), 0);
    EXPECT_EQ(grid->lineCount(), 2) << "the lines stay as edited";

    type(1, c.item, "B2");
    w->cmdSave_Click();
    EXPECT_TRUE(w->pbNeedSave);
    EXPECT_FALSE(w->pbNew);
    EXPECT_FALSE(w->isDirty());
    EXPECT_EQ(w->pbInvNomer, "0000123");
    EXPECT_EQ(count("select count(*) from Invoice where InvNomer = '0000123'"), 1);
    EXPECT_EQ(count("select count(*) from InvoiceDetail where InvNomer = '0000123'"), 2);
    EXPECT_EQ(column(c.item), "Apple|Bolt");
    EXPECT_EQ(box(17), "2.90");

    // Renumbered and saved again: the lines move.
    auto* number = qobject_cast<QLineEdit*>(w->txtFields(1));
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, "R-1");
    w->cmdSave_Click();
    EXPECT_EQ(w->pbInvNomer, "R-1");
    EXPECT_EQ(count("select count(*) from InvoiceDetail where InvNomer = 'R-1'"), 2);
    EXPECT_EQ(count("select count(*) from InvoiceDetail where InvNomer = '0000123'"), 0);

    auto next = load("Invoice");
    EXPECT_EQ(qobject_cast<QLineEdit*>(next->txtFields(1))->text(), "0000124");
}

STOCKLANE_BOTH_ENGINES(InvoiceLinesTest);
