// Where a stocked line goes is shown where it is typed, keys alone. With the lines' Location
// column shown, a line without a location of its own shows the header's location, as the
// header's box shows it, is checked against the stock there and is stored there; a line whose
// location is chosen in its cell keeps it. No location box of a document is blank while the
// document is stored somewhere: a new receipt's shows the own location, and so does a box
// cleared (but a transfer's source, which the save asks for). In every kind of document window.
#include "programsession.h"

#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "printing/defaulttemplatetexts.h"
#include "sales/lineoperations.h"
#include "sales/ui/invoice.h"
#include "stock/receiptlayout.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"
#include "stock/workorderlayout.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

class LineLocations : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run("insert into Warehouse (PKey, WarehouseName, FullName, Inactive, Sublevel) values "
            "(11, 'Lager Nord', 'Lager Nord', 0, 0), (12, 'Außenlager Süd', 'Außenlager Süd', 0, 0)");
        run("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values "
            "(21, 'K-21', 'Elektro Huber', 'Elektro Huber GmbH')");
        addItem("KABEL", "Kabel", 3.5, 2, 2);
        addItem("KIT", "Kit", 30, 15, 12);
        // 47 of KABEL at Lager Nord, none at the own location.
        run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) select "
            "'0', ProductKey, 47, 11, 0, 0 from Product where ProductCode = 'KABEL'");
        own = session->rows("select FullName from Warehouse where PKey = 1");
        TestPresenter().clear();
    }

    // A template of kind showing the lines' Location column (so that they keep their own
    // locations); its key.
    int showLocations(const char* kind)
    {
        // Far above the keys the program gives the templates it adds itself.
        const int key = qMax(9000, session->rows("select max(PKey) from Template").toInt() + 1);
        run("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values "
            "(?, ?, 'By location', ?, '', 0)",
            {key, QString::fromLatin1(kind),
             DefaultScreenTemplateText(QString::fromLatin1(kind)).replace("check,33,0", "check,33,1")});
        return key;
    }

    static QStringList told()
    {
        const QStringList prompts = TestPresenter().prompts();
        TestPresenter().clear();
        return prompts;
    }

    static QString cell(LineGrid* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

    // Typed into row's Item cell: the code, Tab, the quantity, Tab.
    static void typeLine(LineGrid* grid, int row, int item, const char* code, const char* quantity)
    {
        ProgramSession::clickCell(grid, row, item);
        ProgramSession::typeKeys(QString::fromLatin1(code));
        ProgramSession::pressKey(Qt::Key_Tab);
        ProgramSession::typeKeys(QString::fromLatin1(quantity));
        ProgramSession::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
    }

    // A click on the Location cell's button opens its list; End, then Up to the location's entry,
    // and Enter chooses it.
    static void chooseLocation(LineGrid* grid, int row, int column, const QString& location)
    {
        ProgramSession::clickCell(grid, row, column);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellButtonRect(grid->model()->index(row, column)).center());
        QListWidget* list = grid->popupList(QStringLiteral("ListWarehouse"));
        ASSERT_TRUE(list->isVisible());
        const QList<QListWidgetItem*> entry = list->findItems(location, Qt::MatchEndsWith);
        ASSERT_EQ(entry.size(), 1) << location.toStdString();
        ProgramSession::pressKey(Qt::Key_End);
        for (int i = list->count() - 1; i > list->row(entry.first()); --i)
            ProgramSession::pressKey(Qt::Key_Up);
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
    }

    static void save(DocumentEditorBase* w)
    {
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << told().join(" / ").toStdString();
        w->close();
    }

    QString own; // the own location's name
};
STOCKLANE_BOTH_ENGINES(LineLocations);

// An invoice (and a sales receipt) kept at "Lager Nord", typed so (not warned: 47 there) and
// saved, then shown with the lines' Location column (its box locked on Lager Nord), as after
// Screen Options. KABEL, Tab, 7, Tab: the line shows Lager Nord, is not warned and is stored
// there. A line set to "Außenlager Süd" in its cell keeps it and is warned by the none there.
TEST_P(LineLocations, ASalesLineWithoutALocationShowsAndGoesWhereTheDocumentIs)
{
    const LineColumns c = SalesLineColumns();
    constexpr int LocationColumn = 11;
    const struct {
        OpenerKind kind;
        const char* form;
        long tab;
    } kinds[] = {{OpenerKind::Invoice, "Invoice", 8}, {OpenerKind::SaleReceipt, "SaleReceipt", 21}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.form);
        QString number;
        ProgramSession::whileModal<Invoice>([&] { OpenWindow(OpenRequest{k.kind, -1, true, {}}); }, [&](Invoice* w) {
            ProgramSession::typeInto(ProgramSession::child<QComboBox>(w, "cmbWarehouse"), "Lager Nord");
            ProgramSession::pressKey(Qt::Key_Tab);
            typeLine(w->grdDataGrid(), 0, c.item, "KABEL", "1");
            EXPECT_EQ(told(), QStringList()) << "the Location column hidden: 1 asked, 47 at Lager Nord";
            number = w->findChild<QLineEdit*>("txtFields_1")->text().trimmed();
            save(w);
        });
        const int key = showLocations(k.form);
        run("update Invoice set TemplateKey = ?, ItemLocation = 1 where InvNomer = ?", {key, number});
        told();
        openFromList<Invoice>(k.tab, number, [&](Invoice* w) {
            LineGrid* grid = w->grdDataGrid();
            auto* box = ProgramSession::child<QComboBox>(w, "cmbWarehouse");
            ASSERT_FALSE(grid->isColumnHidden(LocationColumn));
            EXPECT_EQ(box->currentText(), "Lager Nord");
            EXPECT_FALSE(box->isEnabled());
            typeLine(grid, 1, c.item, "KABEL", "7");
            EXPECT_EQ(cell(grid, 1, LocationColumn), "Lager Nord");
            EXPECT_EQ(told(), QStringList()) << "7 asked, 46 at Lager Nord and the 1 the invoice holds";
            typeLine(grid, 2, c.item, "KABEL", "2");
            EXPECT_EQ(cell(grid, 2, LocationColumn), "Lager Nord");
            chooseLocation(grid, 2, LocationColumn, QStringLiteral("Außenlager Süd"));
            EXPECT_EQ(cell(grid, 2, LocationColumn), "Außenlager Süd");
            // None there, or the -2 the invoice took there before.
            EXPECT_EQ(told(), QStringList({&k == kinds ? "We have only   0 units of this product"
                                                       : "We have only  -2 units of this product"}));
            save(w);
        });
        EXPECT_EQ(session->rows("select d.ProductCode, d.Quantity, w.FullName from InvoiceDetail d join Warehouse w on "
                                "w.PKey = d.Warehouse where d.InvNomer = '" + number + "' order by d.InvDetKey"),
                  "KABEL,1,Lager Nord|KABEL,7,Lager Nord|KABEL,2,Außenlager Süd");
    }
}

// A work order's components and a transfer's lines, the Location column shown: a line without a
// location of its own shows where the document takes it from and is stored there (the work
// order's own location, its box hidden; the transfer's source "Lager Nord", typed into its box,
// where 47 lie: no warning); one chosen in its cell keeps it.
TEST_P(LineLocations, AStockLineWithoutALocationShowsAndGoesWhereTheDocumentIs)
{
    namespace W = WorkOrderColumn;
    addLocation("Back");
    showLocations("WorkOrder");
    showLocations("Transfer");
    for (const char* menu : {"mnuNewWorkOrder", "mnuNewTransfer"}) {
        SCOPED_TRACE(menu);
        const bool transfer = QLatin1String(menu) == QLatin1String("mnuNewTransfer");
        const QString from = transfer ? QStringLiteral("Lager Nord") : own;
        told();
        QString number;
        ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), menu)->trigger(); },
                                             [&](InvoiceO* w) {
                                                 LineGrid* grid = w->grdDataGrid();
                                                 ASSERT_FALSE(grid->isColumnHidden(W::Location));
                                                 auto* box = ProgramSession::child<QComboBox>(w, "cmbWarehouse");
                                                 EXPECT_EQ(box->isVisible(), transfer);
                                                 if (transfer) {
                                                     ProgramSession::typeInto(box, "Lager Nord");
                                                     ProgramSession::pressKey(Qt::Key_Tab);
                                                 }
                                                 ProgramSession::typeStockHeader(w);
                                                 typeLine(grid, 0, W::ProductCode, "KABEL", "7");
                                                 EXPECT_EQ(cell(grid, 0, W::Location), from);
                                                 EXPECT_EQ(told(), QStringList());
                                                 typeLine(grid, 1, W::ProductCode, "KABEL", "1");
                                                 chooseLocation(grid, 1, W::Location, QStringLiteral("Außenlager Süd"));
                                                 EXPECT_EQ(cell(grid, 1, W::Location), "Außenlager Süd");
                                                 told();
                                                 number = w->findChild<QLineEdit*>("txtFields_1")->text().trimmed();
                                                 // A work order asks whether the assembly is built so from now on.
                                                 TestPresenter().answers << Vb::No;
                                                 save(w);
                                                 TestPresenter().answers.clear();
                                             });
        EXPECT_EQ(session->rows("select d.ProductCode, d.Quantity, w.FullName from InvoiceDetail d join Warehouse w on "
                                "w.PKey = d.Warehouse where d.InvNomer = '" + number + "' order by d.InvDetKey"),
                  "KABEL,7," + from + "|KABEL,1,Außenlager Süd");
    }
}

// A new receipt's Location box shows the own location, where it is received; its lines, the
// Location column shown, show it too and are stored there; set to Lager Nord, the lines typed
// after show that.
TEST_P(LineLocations, ANewReceiptShowsWhereItIsReceived)
{
    namespace R = ReceiptColumn;
    showLocations("Receiver");
    QString number;
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             LineGrid* grid = w->grdDataGrid();
                                             auto* box = ProgramSession::child<QComboBox>(w, "cmbWarehouse");
                                             EXPECT_EQ(box->currentText(), own);
                                             ASSERT_FALSE(grid->isColumnHidden(R::WarehouseName));
                                             typeLine(grid, 0, R::ProductCode, "KABEL", "5");
                                             EXPECT_EQ(cell(grid, 0, R::WarehouseName), own);
                                             ProgramSession::typeInto(box, "Lager Nord");
                                             ProgramSession::pressKey(Qt::Key_Tab);
                                             EXPECT_EQ(cell(grid, 0, R::WarehouseName), "Lager Nord")
                                                 << "it goes where the receipt goes";
                                             number = w->findChild<QLineEdit*>("txtFields_1")->text().trimmed();
                                             save(w);
                                         });
    EXPECT_EQ(session->rows("select d.ProductCode, d.ToDayReceiv, w.FullName from ReceiverDetail d join Warehouse w on "
                            "w.PKey = d.Warehouse where d.ReceiverNomer = '" + number + "' order by d.RecDetKey"),
              "KABEL,5,Lager Nord");
    EXPECT_EQ(session->rows("select w.FullName from Receiver r join Warehouse w on w.PKey = r.Warehouse where "
                            "r.ReceiverNomer = '" + number + "'"),
              "Lager Nord");
}

// A location box cleared and left shows the own location, where the document is stored then (an
// invoice, a receipt); a transfer's source stays blank, and its save asks for it.
TEST_P(LineLocations, AClearedLocationBoxShowsTheOwnLocation)
{
    const auto clear = [](QWidget* w) {
        auto* box = ProgramSession::child<QComboBox>(w, "cmbWarehouse");
        ProgramSession::typeInto(box, "Lager Nord");
        ProgramSession::pressKey(Qt::Key_Tab);
        EXPECT_EQ(box->currentText(), "Lager Nord");
        ProgramSession::click(box);
        ProgramSession::pressKey(Qt::Key_A, Qt::ControlModifier);
        ProgramSession::pressKey(Qt::Key_Delete);
        ProgramSession::pressKey(Qt::Key_Tab);
        return box->currentText();
    };
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); },
                                        [&](Invoice* w) {
                                            EXPECT_EQ(clear(w), own);
                                            w->SetDirty(false);
                                            w->close();
                                        });
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             EXPECT_EQ(clear(w), own);
                                             w->SetDirty(false);
                                             w->close();
                                         });
    ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewTransfer")->trigger(); },
                                         [&](InvoiceO* w) {
                                             EXPECT_EQ(clear(w), QString());
                                             w->SetDirty(false);
                                             w->close();
                                         });
}

} // namespace
