// Lines typed into every line grid as most people type them, keys alone: an item code, Tab, its
// quantity, Tab, its price, Enter. The code's line goes on in its Quantity cell, whichever key
// left the code (Tab, Shift+Tab or Enter), so what is typed next is the quantity; the lines are
// stored as typed. Under a German locale, where a slip shows as a price of "3,00".
#include "programsession.h"

#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "sales/lineoperations.h"
#include "sales/ui/invoice.h"
#include "stock/receiptlayout.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"
#include "stock/workorderlayout.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {

class LineTabbing : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run("insert into Product (ProductCode, ProductName, FullName, InvDescription, PODescription, TaxInv, TaxPO, "
            "SalesPrice, YourCost, ProdType, HoldSales, NonStock, NonDepleting, Sublevel) values "
            "('WK-1', 'Wing nut', 'WK-1', 'Wing nut', 'Wing nut', 1, 1, 12, 5, 2, 0, 1, 0, 0), "
            "('KIT', 'Kit', 'KIT', 'Kit', 'Kit', 1, 1, 30, 15, 12, 0, 0, 0, 0)");
        run("insert into Warehouse (WarehouseName, FullName, Inactive, Sublevel) values ('Back', 'Back', 0, 0)");
        TestPresenter().clear();
    }

    static QString cell(LineGrid* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

    // Three lines typed into grid, the code of each left by another key; each time the cursor
    // stands in the Quantity cell once the code is in, and the quantity and price typed next
    // land in their cells.
    static void typeThreeLines(LineGrid* grid, int item, int quantity, int price)
    {
        const std::pair<Qt::Key, const char*> leaving[] = {
            {Qt::Key_Tab, "Tab"}, {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Return, "Enter"}};
        int row = 0;
        for (const auto& [key, name] : leaving) {
            SCOPED_TRACE(std::string("the code left by ") + name);
            ProgramSession::clickCell(grid, row, item);
            ProgramSession::typeKeys("WK-1");
            ProgramSession::pressKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_EQ(grid->currentRow(), row);
            EXPECT_EQ(grid->currentColumn(), quantity);
            EXPECT_FALSE(grid->isEditing());
            ProgramSession::typeKeys(QString::number(3 + row));
            ProgramSession::pressKey(Qt::Key_Tab);
            EXPECT_EQ(grid->currentColumn(), price);
            ProgramSession::typeKeys("2");
            ProgramSession::pressKey(Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(cell(grid, row, item) + " " + cell(grid, row, quantity), "WK-1 " + QString::number(3 + row));
            ++row;
        }
    }

    // Saves the window by its Alt key.
    static void save(DocumentEditorBase* w)
    {
        TestPresenter().clear();
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); }))
            << TestPresenter().prompts().join(" / ").toStdString();
        w->close();
    }

    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
};
STOCKLANE_BOTH_ENGINES(LineTabbing);

TEST_P(LineTabbing, EverySalesDocumentsLineGoesOnInItsQuantity)
{
    const LineColumns c = SalesLineColumns();
    const std::pair<OpenerKind, const char*> kinds[] = {{OpenerKind::Invoice, "InvoiceDetail"},
                                                        {OpenerKind::SaleReceipt, "InvoiceDetail"},
                                                        {OpenerKind::SalesOrder, "OrderDetail"},
                                                        {OpenerKind::Estimate, "EstimateDetail"}};
    for (const auto& [kind, lines] : kinds) {
        SCOPED_TRACE(lines);
        const QString stored = QStringLiteral("select ProductCode, Quantity, UnitPrice from %1 order by InvDetKey").arg(QLatin1String(lines));
        const QString before = session->rows(stored);
        ProgramSession::whileModal<Invoice>([kind] { OpenWindow(OpenRequest{kind, -1, true, {}}); },
                                            [&](Invoice* w) {
                                                typeThreeLines(w->grdDataGrid(), c.item, c.quantity, c.price);
                                                save(w);
                                            });
        EXPECT_EQ(session->rows(stored), (before.isEmpty() ? QString() : before + "|") + "WK-1,3,2|WK-1,4,2|WK-1,5,2");
    }
}

TEST_P(LineTabbing, AReceiptsLineGoesOnInItsQuantity)
{
    namespace C = ReceiptColumn;
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             typeThreeLines(w->grdDataGrid(), C::ProductCode, C::ToDayReceiv, C::ReceivPrice);
                                             save(w);
                                         });
    EXPECT_EQ(session->rows("select ProductCode, ToDayReceiv, ReceivPrice from ReceiverDetail order by RecDetKey"),
              "WK-1,3,2|WK-1,4,2|WK-1,5,2");
}

TEST_P(LineTabbing, AWorkOrdersAndATransfersLineGoOnInTheirQuantity)
{
    namespace C = WorkOrderColumn;
    const QString stored = QStringLiteral("select ProductCode, Quantity, UnitPrice from InvoiceDetail order by InvDetKey");
    for (const char* menu : {"mnuNewWorkOrder", "mnuNewTransfer"}) {
        SCOPED_TRACE(menu);
        const QString before = session->rows(stored);
        ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), menu)->trigger(); },
                                             [&](InvoiceO* w) {
                                                 if (auto* to = w->findChild<QComboBox*>("cmbWarehouseD"); to && to->isVisible()) {
                                                     ProgramSession::typeInto(to, "Back");
                                                     ProgramSession::pressKey(Qt::Key_Tab);
                                                 }
                                                 if (auto* kit = w->findChild<QLineEdit*>("txtProductNomer"); kit && kit->isVisible()) {
                                                     ProgramSession::typeInto(kit, "KIT");
                                                     ProgramSession::pressKey(Qt::Key_Tab);
                                                 }
                                                 typeThreeLines(w->grdDataGrid(), C::ProductCode, C::Quantity, C::UnitPrice);
                                                 save(w);
                                             });
        EXPECT_EQ(session->rows(stored), (before.isEmpty() ? QString() : before + "|") + "WK-1,3,2|WK-1,4,2|WK-1,5,2");
    }
}

} // namespace
