// Items typed by the name the program shows for them, keys alone, in documents to "Lager Nord",
// a location that is not the company's own: a sub-item's full name (STUHL:ROT) fills its line as
// its code does, and the stored lines hold the item, its type, price, quantity and the
// document's location. A new code added to the item list by the save's question is stored the
// same way, in an invoice, a receipt, a work order and a transfer.
#include "programsession.h"

#include "core/ui/dlgyesno.h"
#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "printing/defaulttemplatetexts.h"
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
#include <QTimer>

namespace {

class TypedItems : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem("ST-100", "STUHL", 40, 25, 2);
        addSubItem("ST-100", "ST-101", "ROT", "STUHL:ROT", "Stuhl rot", 45, 30);
        addItem("KABEL", "Kabel", 3.5, 2, 2);
        addItem("KIT", "Kit", 30, 15, 12);
        addLocation("Lager Nord");
        addLocation("Back");
        // Enough of each at Lager Nord that no stock warning comes between the keys.
        run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) select "
            "'0', p.ProductKey, 50, w.PKey, 0, 0 from Product p, Warehouse w where w.FullName = 'Lager Nord'");
        TestPresenter().clear();
    }

    // Types text into the header's location box and leaves it by Tab.
    static void typeLocation(QWidget* w, const char* combo, const char* location)
    {
        auto* box = ProgramSession::child<QComboBox>(w, combo);
        ASSERT_TRUE(box && box->isVisible()) << combo;
        ProgramSession::typeInto(box, QString::fromLatin1(location));
        ProgramSession::pressKey(Qt::Key_Tab);
    }

    // Keys into row's Item cell (clicked first): each text followed by Tab.
    static void typeLine(LineGrid* grid, int row, int item, const QStringList& texts)
    {
        ProgramSession::clickCell(grid, row, item);
        for (const QString& t : texts) {
            ProgramSession::typeKeys(t);
            ProgramSession::pressKey(Qt::Key_Tab);
        }
        QApplication::processEvents();
    }

    // Alt+S, the question to add each unknown code answered Yes; the codes asked about.
    static QStringList saveAddingMissingItems(DocumentEditorBase* w)
    {
        QStringList asked;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&asked] {
            auto* box = qobject_cast<dlgYesNo*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked << box->Msg->text().section(QLatin1Char('\n'), 0, 0).remove(QStringLiteral("The Item:")).trimmed();
            ProgramSession::click(box->YesButton);
        });
        answer.start();
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); }))
            << TestPresenter().prompts().join(" / ").toStdString();
        w->close();
        return asked;
    }

    // The stored lines of a number: item, description, type, quantity, price, location.
    QString salesLines(const char* quantity, const char* price, const QString& table, const QString& numberColumn,
                       const QString& number, const QString& orderBy)
    {
        return session->rows(QStringLiteral("select d.ProductCode, d.Description, d.ItemType, d.%1, d.%2, w.FullName "
                                            "from %3 d left join Warehouse w on w.PKey = d.Warehouse where d.%4 = '%5' "
                                            "order by d.%6")
                                 .arg(QLatin1String(quantity), QLatin1String(price), table, numberColumn, number, orderBy));
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};
STOCKLANE_BOTH_ENGINES(TypedItems);

// A receipt of goods to Lager Nord: STUHL:ROT Tab 1 Tab 30 Tab, then KABEL Tab 1 Tab 2 Tab on the
// next line, Alt+S. Each line is filled as it is typed (its description) and stored with its
// type at Lager Nord. An invoice from Lager Nord: STUHL:ROT Tab 1 Tab puts the 1 in its quantity.
TEST_P(TypedItems, AFullNameTypedFillsItsLineAsItsCodeDoes)
{
    namespace R = ReceiptColumn;
    QString number;
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             typeLocation(w, "cmbWarehouse", "Lager Nord");
                                             LineGrid* grid = w->grdDataGrid();
                                             typeLine(grid, 0, R::ProductCode, {"STUHL:ROT", "1", "30"});
                                             EXPECT_EQ(grid->lineModel()->value(0, R::Description).toString(), "Stuhl rot");
                                             typeLine(grid, 1, R::ProductCode, {"KABEL", "1", "2"});
                                             number = w->findChild<QLineEdit*>("txtFields_1")->text();
                                             EXPECT_EQ(saveAddingMissingItems(w), QStringList());
                                         });
    EXPECT_EQ(salesLines("ToDayReceiv", "ReceivPrice", "ReceiverDetail", "ReceiverNomer", number, "RecDetKey"),
              "STUHL:ROT,Stuhl rot,2,1,30,Lager Nord|KABEL,Kabel,2,1,2,Lager Nord");

    const LineColumns c = SalesLineColumns();
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); }, [&](Invoice* w) {
        typeLocation(w, "cmbWarehouse", "Lager Nord");
        LineGrid* grid = w->grdDataGrid();
        typeLine(grid, 0, c.item, {"STUHL:ROT", "1"});
        EXPECT_EQ(grid->currentColumn(), c.price);
        typeLine(grid, 1, c.item, {"stuhl:rot", "2"});
        typeLine(grid, 2, c.item, {"KABEL", "3"});
        number = w->findChild<QLineEdit*>("txtFields_1")->text();
        EXPECT_EQ(saveAddingMissingItems(w), QStringList());
    });
    EXPECT_EQ(TestPresenter().prompts(), QStringList()) << "no question, no warning";
    EXPECT_EQ(salesLines("Quantity", "UnitPrice", "InvoiceDetail", "InvNomer", number, "InvDetKey"),
              "STUHL:ROT,Stuhl rot,2,1,45,Lager Nord|STUHL:ROT,Stuhl rot,2,2,45,Lager Nord|KABEL,Kabel,2,3,3.5,Lager Nord");
}

// A code the item list lacks, typed with its quantity and price and added by the save's
// question: the line is stored with the new item, as an inventory part (as the item list holds
// it), at the document's location (a work order's shown by its template), with what was typed.
TEST_P(TypedItems, ANewCodeAddedAtTheSaveIsStoredAsTyped)
{
    const LineColumns c = SalesLineColumns();
    // The code left by Enter, then its quantity and price typed into their cells.
    const auto typeNewCode = [](LineGrid* grid, int item, int quantity, const char* code) {
        ProgramSession::clickCell(grid, 0, item);
        ProgramSession::typeKeys(QString::fromLatin1(code));
        ProgramSession::pressKey(Qt::Key_Return);
        ProgramSession::clickCell(grid, 0, quantity);
        ProgramSession::typeKeys("4");
        ProgramSession::pressKey(Qt::Key_Tab);
        ProgramSession::typeKeys("7");
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
    };

    QString number;
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); }, [&](Invoice* w) {
        typeLocation(w, "cmbWarehouse", "Lager Nord");
        typeNewCode(w->grdDataGrid(), c.item, c.quantity, "NEU-I");
        number = w->findChild<QLineEdit*>("txtFields_1")->text();
        EXPECT_EQ(saveAddingMissingItems(w), QStringList{"NEU-I"});
    });
    EXPECT_EQ(session->rows("select d.ProductCode, d.ItemType, d.Quantity, d.UnitPrice, w.FullName, p.FullName, p.ProdType "
                            "from InvoiceDetail d join Warehouse w on w.PKey = d.Warehouse join Product p on "
                            "p.ProductKey = d.ProductKey where d.InvNomer = '" + number + "'"),
              "NEU-I,2,4,7,Lager Nord,NEU-I,2");

    namespace R = ReceiptColumn;
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             typeLocation(w, "cmbWarehouse", "Lager Nord");
                                             typeNewCode(w->grdDataGrid(), R::ProductCode, R::ToDayReceiv, "NEU-R");
                                             number = w->findChild<QLineEdit*>("txtFields_1")->text();
                                             EXPECT_EQ(saveAddingMissingItems(w), QStringList{"NEU-R"});
                                         });
    EXPECT_EQ(session->rows("select d.ProductCode, d.ItemType, d.ToDayReceiv, d.ReceivPrice, w.FullName, p.FullName, "
                            "p.ProdType from ReceiverDetail d join Warehouse w on w.PKey = d.Warehouse join Product p on "
                            "p.ProductKey = d.ProductKey where d.ReceiverNomer = '" + number + "'"),
              "NEU-R,2,4,7,Lager Nord,NEU-R,2");

    // The work order's template shows its location (the components' own), which the default hides.
    run("insert into Template (FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values "
        "('WorkOrder', 'By location', ?, '', 0)",
        {DefaultScreenTemplateText("WorkOrder").replace("check,17,0", "check,17,1")});
    namespace W = WorkOrderColumn;
    for (const auto& [menu, code] : {std::pair{"mnuNewWorkOrder", "NEU-W"}, std::pair{"mnuNewTransfer", "NEU-T"}}) {
        SCOPED_TRACE(menu);
        ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), menu)->trigger(); },
                                             [&](InvoiceO* w) {
                                                 if (auto* kit = w->findChild<QLineEdit*>("txtProductNomer"); kit && kit->isVisible()) {
                                                     ProgramSession::typeInto(kit, "KIT");
                                                     ProgramSession::pressKey(Qt::Key_Tab);
                                                 }
                                                 if (auto* to = w->findChild<QComboBox*>("cmbWarehouseD"); to && to->isVisible())
                                                     typeLocation(w, "cmbWarehouseD", "Back");
                                                 typeLocation(w, "cmbWarehouse", "Lager Nord");
                                                 typeNewCode(w->grdDataGrid(), W::ProductCode, W::Quantity, code);
                                                 number = w->findChild<QLineEdit*>("txtFields_1")->text();
                                                 EXPECT_EQ(saveAddingMissingItems(w), QStringList{QString::fromLatin1(code)});
                                             });
        EXPECT_EQ(session->rows("select d.ProductCode, d.ItemType, d.Quantity, d.UnitPrice, w.FullName, p.FullName, "
                                "p.ProdType from InvoiceDetail d join Warehouse w on w.PKey = d.Warehouse join Product p on "
                                "p.ProductKey = d.ProductKey where d.InvNomer = '" + number + "'"),
                  QString::fromLatin1(code) + ",2,4,7,Lager Nord," + QString::fromLatin1(code) + ",2");
    }
}

} // namespace
