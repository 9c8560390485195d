// Where a transfer's items go, as a person sets it: the source and destination chosen from their
// lists, an item typed into the grid, Save. The destination box shows the stored destination after
// the save and when the transfer is opened again from its list, and the database holds it.
#include "programsession.h"

#include "core/ui/linegrid.h"
#include "stock/ui/invoiceo.h"
#include "stock/workorderlayout.h"
#include "support/recordingpresenter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace C = WorkOrderColumn;

class StockDestination : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two locations besides the company's own; an inventory part stocked at the first.
        addLocation("Lager Nord");
        addLocation("Lager Süd");
        addItem("WIDGET-A", "Widget A", 12, 5, 2);
        run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, ToDayReceiv, Warehouse, Transfer) "
            "select 'r1', p.ProductKey, p.FullName, 10, w.PKey, 0 from Product p, Warehouse w "
            "where p.ProductCode = 'WIDGET-A' and w.FullName = 'Lager Nord'");
        north = session->rows("select PKey from Warehouse where FullName = 'Lager Nord'");
        south = session->rows("select PKey from Warehouse where FullName = 'Lager Süd'");
        TestPresenter().clear();
    }

    // Opens a location combo's list and chooses the entry text, as a person does.
    static void choose(QComboBox* combo, const QString& text)
    {
        ASSERT_NE(combo, nullptr);
        ProgramSession::click(combo);
        const int entry = combo->findText(text);
        ASSERT_GT(entry, 1) << text.toStdString();
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(entry, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(combo->currentText(), text);
    }

    // An item typed into the Item cell of row, Enter, its quantity, Enter.
    static void typeLine(LineGrid* grid, int row, const QString& item, const QString& quantity)
    {
        ProgramSession::clickCell(grid, row, C::ProductCode);
        ProgramSession::typeKeys(item);
        ProgramSession::pressKey(Qt::Key_Return);
        ProgramSession::typeKeys(quantity);
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
    }

    static void save(InvoiceO* w)
    {
        ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdSave"));
        QApplication::processEvents();
        EXPECT_FALSE(w->cmdSave()->isEnabled()) << "not saved: " << TestPresenter().prompts().join(" | ").toStdString();
    }

    // What the source and destination boxes show, and the destination the window holds.
    static QString shown(InvoiceO* w)
    {
        return w->cmbWarehouse()->currentText() + " -> " + w->cmbWarehouseD()->currentText() + " ("
               + QString::number(w->ProductLocationKey) + ")";
    }

    QString north;
    QString south;
};
STOCKLANE_BOTH_ENGINES(StockDestination);

TEST_P(StockDestination, ATransferShowsItsDestinationAfterTheSaveAndWhenOpenedAgain)
{
    frmMain* main = session->mainWindow();
    QString number;
    ProgramSession::whileModal<InvoiceO>(
        [&] { ProgramSession::child<QAction>(main, "mnuNewTransfer")->trigger(); },
        [&](InvoiceO* w) {
            choose(w->cmbWarehouse(), "Lager Nord");
            choose(w->cmbWarehouseD(), "Lager Süd");
            typeLine(ProgramSession::child<LineGrid>(w, "grdDataGrid"), 0, "WIDGET-A", "3");
            save(w);
            number = w->pbInvNomer;
            EXPECT_EQ(shown(w), "Lager Nord -> Lager Süd (" + south + ")");
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(session->rows("select i.Warehouse, d.Warehouse, d.ToDayReceiv from Invoice i join ReceiverDetail d "
                            "on d.Transfer = i.InvKey where i.InvNomer = '" + number + "'"),
              north + "," + south + ",3");
    openFromList<InvoiceO>(23, number, [&](InvoiceO* w) {
        EXPECT_EQ(shown(w), "Lager Nord -> Lager Süd (" + south + ")");
        ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
    });
}

} // namespace
