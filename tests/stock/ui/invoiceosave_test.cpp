// The work-order and transfer window's save on both engines: a new work order saved with its
// lines and produced row and reloaded; a refused check and a failed write that leave the
// window's recordsets as they were.
#include "invoiceofixture.h"

#include "core/data/linerecordsetmodel.h"

namespace C = WorkOrderColumn;

// Fills an InvoiceO through its line model and its controls, calls cmdSave_Click, and compares the
// tables with what the window then holds. The outcome is read from pbNeedSave, pbNew and the
// recorded prompts. Prompts pile up across saves until the presenter is cleared, so the order of
// saves and clears matters.
class InvoiceOSaveTest : public InvoiceOWindowTest {
protected:
    // Fills a line, appending one if the row is past the end. At most one is appended, so rows
    // must be given in order: row 0 takes the blank line of a new document and row 1 adds the
    // second.
    static void addLine(InvoiceO& w, int row, long key, const QString& code, double q, double price)
    {
        LineRecordsetModel* m = w.grdDataGrid()->lineModel();
        if (row >= m->lineCount())
            m->appendLine();
        m->setValue(row, C::ProductKey, qlonglong(key));
        m->setValue(row, C::ProductCode, code);
        m->setValue(row, C::Description, code);
        m->setValue(row, C::Quantity, q);
        m->setValue(row, C::UnitPrice, price);
        // The extension is written here along with its factors, for example 8 x 4.25 = 34.
        m->setValue(row, C::Extention, q * price);
        m->setValue(row, C::ItemType, 2);
    }
};

TEST_P(InvoiceOSaveTest, NewWorkOrderSavedAndReloaded)
{
    auto w = load("WorkOrder");
    ASSERT_FALSE(w->loadFailed());
    const QString number = w->rs()->value("InvNomer").toString();
    addLine(*w, 0, 1, "W-1", 8, 4.25);
    addLine(*w, 1, 2, "G-2", 4, 12);
    w->RecalcTotals();
    w->AssemblyKey = 5;
    w->assemblyBox("txtProductNomer")->setText("KIT");
    w->assemblyBox("txtProductName")->setText("Kit built");
    w->assemblyBox("txtQuantity")->setText("4");
    // This price does not become the kit's cost: YourCost is later worked out from the lines as
    // 20.5.
    w->assemblyBox("txtPrice")->setText("30");
    // The lower-case text must still find the entry Back; the produced row's Warehouse and
    // ProductLocationKey are both 2 after the save.
    w->cmbWarehouseD()->setEditText("back"); // typed as an entry's text
    w->cmdSave_Click();
    // The lines differ from the kit's composition: offered, kept on the default No.
    const QString offer = "Do you want to save composition of the inventory assembly?";
    EXPECT_EQ(prompts().join('|'), offer);
    // True here means the document was stored. A failed write leaves pbNeedSave False and pbNew
    // True, as the next test shows.
    ASSERT_TRUE(w->pbNeedSave);
    EXPECT_FALSE(w->pbNew);
    EXPECT_EQ(w->pbInvNomer, number);
    const long key = w->pbInvKey.toLong();
    EXPECT_GT(key, 0);
    // The stored lines carry InvKey -3 and are tied to their document by its number, so looking
    // them up by the new key would find none.
    EXPECT_EQ(count("select count(*) from InvoiceDetail where InvKey = -3 and InvNomer = '" + number + "'"), 2);
    // The invoice's OrdKey leads to the produced row: product 5, 4 pieces, location 2. The
    // quantity goes through a double so that both engines give the same text.
    auto produced = conn->query("select ProductKey, ToDayReceiv, Warehouse, ReceiverNomer, ItemType from "
                                "ReceiverDetail where RecDetKey = (select OrdKey from Invoice where InvKey = ?)",
                                {qlonglong(key)});
    ASSERT_FALSE(produced->eof());
    EXPECT_EQ(QStringList({produced->value(0).toString(), QString::number(produced->value(1).toDouble()),
                           produced->value(2).toString(), produced->value(3).toString(), produced->value(4).toString()})
                  .join(' '),
              "5 4 2 m 12");
    // Releases the result before the connection is used for the next query.
    produced.reset();
    // (8 x 4.25 + 4 x 12) / 4 = 20.50
    EXPECT_DOUBLE_EQ(conn->scalar("select YourCost from Product where ProductKey = 5").toDouble(), 20.5);
    // The window shows the document as stored.
    EXPECT_EQ(w->AssemblyKey, 5);
    EXPECT_EQ(w->ProductLocationKey, 2);
    EXPECT_EQ(Lines(w->rsD(), {"ProductCode", "Quantity"}), "W-1,8|G-2,4");

    // Saved again: nothing added.
    w->cmdSave_Click();
    EXPECT_EQ(prompts().join('|'), offer + "|" + offer);
    // The kit keeps its three component rows because the offer was declined both times.
    EXPECT_EQ(count("select count(*) from ProductSet where ProductGroup = 5"), 3);
    EXPECT_EQ(count("select count(*) from Invoice"), 4);
    EXPECT_EQ(count("select count(*) from ReceiverDetail where ReceiverNomer = 'm'"), 2);
    EXPECT_EQ(count("select count(*) from InvoiceDetail where InvNomer = '" + number + "'"), 2);
}

TEST_P(InvoiceOSaveTest, RefusedAndFailedSavesLeaveTheWindowAsItWas)
{
    // The database rejects just the BAD line, so other rows may already be written when the save
    // fails.
    refuseInserts("ReceiverDetail", "new.ProductCode = 'BAD'", "row rejected");
    auto w = load("Transfer");
    ASSERT_FALSE(w->loadFailed());
    const QString number = w->rs()->value("InvNomer").toString();
    addLine(*w, 0, 1, "W-1", 1, 4.25);
    addLine(*w, 1, 2, "BAD", 1, 12);
    // A destination matching no entry is refused by the check, before anything is written.
    w->cmbWarehouseD()->setEditText("Nowhere");
    w->cmdSave_Click();
    EXPECT_EQ(prompts().join('|'), "You must enter the Destination Location");
    TestPresenter().clear();

    w->cmbWarehouseD()->setEditText("Back");
    w->cmdSave_Click();
    EXPECT_TRUE(prompts().join('|').contains("row rejected")) << prompts().join('|').toStdString();
    EXPECT_FALSE(w->pbNeedSave);
    EXPECT_TRUE(w->pbNew);
    // The three counts are those from before the save, so a failed write leaves no part of the
    // document behind.
    EXPECT_EQ(count("select count(*) from Invoice"), 3);
    EXPECT_EQ(count("select count(*) from InvoiceDetail"), 3);
    EXPECT_EQ(count("select count(*) from ReceiverDetail"), 7);
    EXPECT_EQ(w->rs()->value("InvNomer").toString(), number);
    EXPECT_EQ(Lines(w->rsD(), {"ProductCode"}), "W-1|BAD");
    TestPresenter().clear();

    // The same window is corrected and saved again without a reload, which works only if the
    // failure left its recordsets intact.
    w->grdDataGrid()->lineModel()->setValue(1, C::ProductCode, "G-2");
    w->cmdSave_Click();
    EXPECT_EQ(prompts().join('|'), "");
    EXPECT_TRUE(w->pbNeedSave);
    EXPECT_EQ(count("select count(*) from Invoice"), 4);
    // Each of the two lines gives one incoming row, and both must lie in the destination, location
    // 2.
    EXPECT_EQ(count("select count(*) from ReceiverDetail where Transfer = " + w->pbInvKey), 2);
    EXPECT_EQ(count("select count(*) from ReceiverDetail where Warehouse = 2 and Transfer = " + w->pbInvKey), 2);
}

STOCKLANE_BOTH_ENGINES(InvoiceOSaveTest);
