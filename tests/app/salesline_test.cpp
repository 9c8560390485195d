// Selling from a chosen location in the running program, as a person does: a new invoice from
// the main window, an item typed, its location taken from the line's list, saved; the stored
// line and the stock per location show the sale there.
#include "programsession.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "masters/itemstock.h"
#include "printing/defaulttemplatetexts.h"
#include "sales/ui/invoice.h"
#include "support/celltyping.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

class SalesLineScenario : public ProgramTest {};
STOCKLANE_BOTH_ENGINES(SalesLineScenario);

void exec(Connection& db, const QString& sql, const QVariantList& binds = {})
{
    ASSERT_TRUE(db.execute(sql, binds)) << sql.toStdString() << ": " << ErrorsText(db).toStdString();
}

// Runs action once on the sales document window when it is up (the opener blocks in its loop).
void WhenInvoiceIsUp(std::function<void(Invoice*)> action)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* invoice = qobject_cast<Invoice*>(w); invoice && invoice->isVisible() && invoice->mbWindowReady) {
                poll->stop();
                poll->deleteLater();
                action(invoice);
                return;
            }
    });
    poll->start(20);
}

TEST_P(SalesLineScenario, InvoiceLineSoldFromTheChosenLocation)
{
    Connection& db = session->db();
    exec(db, "insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (2, 'Back Store', 'Back Store', 0)");
    exec(db, "insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, ProdType, TaxInv, "
             "SalesPrice, NonStock, NonDepleting, HoldSales) values (1, 'A1', 'Apple', 'Apple', 'Red apple', 2, 1, 2.5, 0, "
             "0, 0)");
    exec(db, "insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) values "
             "('0000001', 1, 6, 2, 0, 0), ('0000001', 1, 4, 1, 0, 0)");
    // The invoice template shows the Location column: lines keep their own locations.
    exec(db, "insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values "
             "(1, 'Invoice', 'By location', ?, '', 0)",
         {DefaultScreenTemplateText("Invoice").replace("check,33,0", "check,33,1")});

    bool done = false;
    WhenInvoiceIsUp([&done](Invoice* w) {
        LineGrid* grid = w->grdDataGrid();
        ASSERT_TRUE(TypeInCell(grid, 0, 2, "A1"));
        grid->setCurrentCell(0, 11);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellButtonRect(grid->model()->index(0, 11)).center());
        QListWidget* list = grid->popupList(QStringLiteral("ListWarehouse"));
        EXPECT_TRUE(list->isVisible());
        const QList<QListWidgetItem*> back = list->findItems(QStringLiteral("Back Store"), Qt::MatchEndsWith);
        ASSERT_EQ(back.size(), 1);
        EXPECT_EQ(back.first()->text(), QStringLiteral("6    Back Store"));
        const QPoint at = list->visualItemRect(back.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(grid->lineModel()->value(0, 11).toString(), QStringLiteral("Back Store"));
        ASSERT_TRUE(TypeInCell(grid, 0, 5, "2"));
        QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
        EXPECT_FALSE(w->isDirty());
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        done = true;
    });
    QPushButton* shipping = session->mainWindow()->findChild<QPushButton*>(QStringLiteral("cmdnewInvoice"));
    ASSERT_NE(shipping, nullptr);
    QTest::mouseClick(shipping, Qt::LeftButton);
    ASSERT_TRUE(done) << "the invoice window did not open";

    Recordset line;
    ASSERT_TRUE(line.open(QStringLiteral("select Warehouse, Quantity from InvoiceDetail where ProductKey = 1"), db));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.value(0).toInt(), 2);
    EXPECT_EQ(line.value(1).toDouble(), 2);
    std::unique_ptr<Recordset> stock = OpenLocationStock(db, 1);
    QStringList figures;
    for (; !stock->eof(); stock->moveNext())
        figures << stock->value(QStringLiteral("FullName")).toString() + "=" + VariantText(stock->value("On_Hand"));
    EXPECT_TRUE(figures.contains(QStringLiteral("Back Store=4"))) << figures.join(' ').toStdString();
}

} // namespace
