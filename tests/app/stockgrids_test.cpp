// A receipt and a transfer typed through their grids as a quick typist does: an item, Enter,
// its quantity at once, Enter; what was stored.
#include "programsession.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "stock/receiptlayout.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"
#include "stock/workorderlayout.h"
#include "fixedprint/ui/frmproperties.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class StockGrids : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The item window makes stocked parts alone; these three are what it would make.
        addItem("WIDGET-A", "Widget A", 12, 5, 2);
        addItem("WIDGET-B", "Widget B", 5.5, 2, 2);
        addItem("WIDGET-C", "Widget C", 7, 3, 2);
        addLocation("Back");
        TestPresenter().clear();
    }

    // An item typed into the Item cell of row, Enter, then at once its quantity and Enter: the
    // keys go wherever the focus is when each is pressed.
    static void typeLine(LineGrid* grid, int row, int itemColumn, const QString& item, const QString& quantity)
    {
        ProgramSession::clickCell(grid, row, itemColumn);
        ProgramSession::typeKeys(item);
        ProgramSession::pressKey(Qt::Key_Return);
        ProgramSession::typeKeys(quantity);
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
    }

    static QString cell(LineGrid* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }

    static QAction* menuEntry(const QWidget* window, const char* name)
    {
        return ProgramSession::child<QAction>(window, name);
    }
};
STOCKLANE_BOTH_ENGINES(StockGrids);

TEST_P(StockGrids, ReceiptTypedThroughItsGrid)
{
    namespace C = ReceiptColumn;
    frmMain* main = session->mainWindow();
    ProgramSession::whileModal<Receiver>(
        [&] { ProgramSession::click(ProgramSession::child<QPushButton>(main, "cmdnewReceive")); },
        [&](Receiver* w) {
            auto* grid = ProgramSession::child<LineGrid>(w, "grdDataGrid");
            typeLine(grid, 0, C::ProductCode, "WIDGET-A", "5");
            typeLine(grid, 1, C::ProductCode, "WIDGET-B", "2");
            EXPECT_EQ(cell(grid, 0, C::ProductCode) + " " + cell(grid, 0, C::ToDayReceiv) + " / "
                          + cell(grid, 1, C::ProductCode) + " " + cell(grid, 1, C::ToDayReceiv),
                      "WIDGET-A 5 / WIDGET-B 2");

            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdSave"));
            EXPECT_FALSE(w->cmdSave()->isEnabled());
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });
    EXPECT_EQ(session->rows("select d.ProductCode, d.ToDayReceiv from ReceiverDetail d order by d.RecDetKey"),
              "WIDGET-A,5|WIDGET-B,2");
}

TEST_P(StockGrids, TransferTypedThroughItsGridWarnsOncePerEntry)
{
    namespace C = WorkOrderColumn;
    // Five of WIDGET-A on hand at the company's own location; none of WIDGET-C.
    run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, ToDayReceiv, Warehouse, Transfer) "
        "select 'r1', ProductKey, FullName, 5, 1, 0 from Product where ProductCode = 'WIDGET-A'");
    frmMain* main = session->mainWindow();
    ProgramSession::whileModal<InvoiceO>(
        [&] { menuEntry(main, "mnuNewTransfer")->trigger(); },
        [&](InvoiceO* w) {
            ProgramSession::typeInto(ProgramSession::child<QComboBox>(w, "cmbWarehouseD"), "Back");
            ProgramSession::pressKey(Qt::Key_Tab);
            auto* grid = ProgramSession::child<LineGrid>(w, "grdDataGrid");
            TestPresenter().clear();
            typeLine(grid, 0, C::ProductCode, "WIDGET-A", "3");
            EXPECT_EQ(TestPresenter().prompts(), QStringList());
            typeLine(grid, 1, C::ProductCode, "WIDGET-C", "2");
            // One warning when the item came in with a quantity of 1, one when 2 was typed.
            EXPECT_EQ(TestPresenter().prompts(), QStringList({"We have only   0 units of this product",
                                                              "We have only   0 units of this product"}));
            EXPECT_EQ(cell(grid, 0, C::ProductCode) + " " + cell(grid, 0, C::Quantity) + " / "
                          + cell(grid, 1, C::ProductCode) + " " + cell(grid, 1, C::Quantity),
                      "WIDGET-A 3 / WIDGET-C 2");
            // A click in a cell, and keys typed at once, go to that cell.
            ProgramSession::clickCell(grid, 0, C::Quantity);
            ProgramSession::typeKeys("4");
            ProgramSession::pressKey(Qt::Key_Return);
            EXPECT_EQ(cell(grid, 0, C::Quantity), "4");
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdSave"));
            EXPECT_FALSE(w->cmdSave()->isEnabled());
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });
    EXPECT_EQ(session->rows("select d.ProductCode, d.Quantity from InvoiceDetail d order by d.InvDetKey"),
              "WIDGET-A,4|WIDGET-C,2");
}

// A transfer takes its lines out of its source location: a line that asks for more than lies
// there is warned about with that figure, though the company holds more, and is stored there.
TEST_P(StockGrids, ATransferWarnsByItsSourceLocationsStock)
{
    namespace C = WorkOrderColumn;
    addLocation("Lager Nord");
    // WIDGET-A: 5 at the company's own location, 2 at Lager Nord.
    run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, ToDayReceiv, Warehouse, Transfer) "
        "select 'r1', p.ProductKey, p.FullName, case when w.PKey = 1 then 5 else 2 end, w.PKey, 0 from Product p, "
        "Warehouse w where p.ProductCode = 'WIDGET-A' and (w.PKey = 1 or w.FullName = 'Lager Nord')");
    frmMain* main = session->mainWindow();
    ProgramSession::whileModal<InvoiceO>(
        [&] { menuEntry(main, "mnuNewTransfer")->trigger(); },
        [&](InvoiceO* w) {
            ProgramSession::typeInto(ProgramSession::child<QComboBox>(w, "cmbWarehouseD"), "Back");
            ProgramSession::pressKey(Qt::Key_Tab);
            ProgramSession::typeInto(ProgramSession::child<QComboBox>(w, "cmbWarehouse"), "Lager Nord");
            ProgramSession::pressKey(Qt::Key_Tab);
            auto* grid = ProgramSession::child<LineGrid>(w, "grdDataGrid");
            TestPresenter().clear();
            typeLine(grid, 0, C::ProductCode, "WIDGET-A", "3");
            EXPECT_EQ(TestPresenter().prompts(), QStringList({"We have only   2 units of this product"}));
            TestPresenter().clear();
            ProgramSession::clickCell(grid, 0, C::Quantity);
            ProgramSession::typeKeys("2");
            ProgramSession::pressKey(Qt::Key_Return);
            EXPECT_EQ(TestPresenter().prompts(), QStringList());
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdSave"));
            EXPECT_FALSE(w->cmdSave()->isEnabled());
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });
    EXPECT_EQ(session->rows("select d.ProductCode, d.Quantity, w.FullName from InvoiceDetail d join Warehouse w on "
                            "w.PKey = d.Warehouse"),
              "WIDGET-A,2,Lager Nord");
}

// A code that names no item, Enter, its quantity at once, Enter: the quantity lands in the
// Quantity cell of the receipt and of the transfer, and the typed code stays (the save offers to
// add the item).
TEST_P(StockGrids, AnUnknownCodeMovesOnToItsQuantity)
{
    frmMain* main = session->mainWindow();
    ProgramSession::whileModal<Receiver>(
        [&] { ProgramSession::click(ProgramSession::child<QPushButton>(main, "cmdnewReceive")); },
        [&](Receiver* w) {
            auto* grid = ProgramSession::child<LineGrid>(w, "grdDataGrid");
            typeLine(grid, 0, ReceiptColumn::ProductCode, "NOPE-1", "2");
            EXPECT_EQ(cell(grid, 0, ReceiptColumn::ProductCode) + " " + cell(grid, 0, ReceiptColumn::ToDayReceiv), "NOPE-1 2");
            TestPresenter().answers << Vb::Yes;
            w->close();
        });
    ProgramSession::whileModal<InvoiceO>(
        [&] { menuEntry(main, "mnuNewTransfer")->trigger(); },
        [&](InvoiceO* w) {
            auto* grid = ProgramSession::child<LineGrid>(w, "grdDataGrid");
            typeLine(grid, 0, WorkOrderColumn::ProductCode, "NOPE-1", "2");
            EXPECT_EQ(cell(grid, 0, WorkOrderColumn::ProductCode) + " " + cell(grid, 0, WorkOrderColumn::Quantity), "NOPE-1 2");
            TestPresenter().answers << Vb::Yes;
            w->close();
        });
    TestPresenter().clear();
}

// Cancel in the receipt's Page Options leaves the receipt as it was.
TEST_P(StockGrids, ReceiptPageOptionsCancelChangesNothing)
{
    namespace C = ReceiptColumn;
    frmMain* main = session->mainWindow();
    ProgramSession::whileModal<Receiver>(
        [&] { ProgramSession::click(ProgramSession::child<QPushButton>(main, "cmdnewReceive")); },
        [&](Receiver* w) {
            auto* grid = ProgramSession::child<LineGrid>(w, "grdDataGrid");
            auto headings = [grid] {
                QStringList out;
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    if (!grid->isColumnHidden(c))
                        out << grid->columnCaption(c);
                return out.join(',');
            };
            const QString shown = headings();
            ProgramSession::whileModal<frmProperties>(
                [&] { menuEntry(w, "mnuPageOptions")->trigger(); },
                [](frmProperties* options) {
                    ProgramSession::click(ProgramSession::child<QPushButton>(options, "cmdCancel"));
                });
            EXPECT_EQ(headings(), shown);
            EXPECT_FALSE(w->cmdSave()->isEnabled());
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });
}

} // namespace
