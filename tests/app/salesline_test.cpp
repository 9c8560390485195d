// Selling from a chosen location in the running program, as a person does: a new invoice from
// the main window, an item typed, its location taken from the line's list, saved; the stored
// line and the stock per location show the sale there.
#include "programsession.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "masters/itemstock.h"
#include "printing/defaulttemplatetexts.h"
#include "core/ui/openers.h"
#include "sales/lineoperations.h"
#include "sales/ui/invoice.h"
#include "support/celltyping.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"

#include <QComboBox>
#include <QListWidget>
#include <QSet>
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

// The stock warning as a person meets it, keys alone, in an invoice whose lines keep their own
// locations: an item with 10 at "Lager Nord", 1 at "Lager Ost" and none at the own location.
// While its line has no location, the own location's stock counts, where the save stores the
// line, not the company's 11; a location chosen from the line's list (F4, then End and Up there)
// counts from then on, and too little there is told at once. A non-stock item and a service are
// never warned about. Under a German locale.
class StockWarningScenario : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem("NORD-1", "Nordic chair", 40, 20, 2);
        addItem("NS-1", "Drop shipped", 5, 2, 2, true);
        addItem("LOHN", "Assembly work", 30, 0, 1);
        addLocation("Lager Nord");
        addLocation("Lager Ost");
        for (const auto& [where, count] : {std::pair{"Lager Nord", 10}, std::pair{"Lager Ost", 1}})
            run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) select "
                "'0000001', p.ProductKey, ?, w.PKey, 0, 0 from Product p, Warehouse w where p.ProductCode = 'NORD-1' and "
                "w.FullName = ?",
                {count, where});
        run("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values "
            "(1, 'Invoice', 'By location', ?, '', 0)",
            {DefaultScreenTemplateText("Invoice").replace("check,33,0", "check,33,1")});
        TestPresenter().clear();
    }

    // The boxes shown since the last look.
    static QStringList told()
    {
        const QStringList prompts = TestPresenter().prompts();
        TestPresenter().clear();
        return prompts;
    }

    // F4 in the line's Location cell opens its list; End, then Up to the location's entry (the
    // list's order is the engine's), and Enter chooses it.
    static void chooseLocation(LineGrid* grid, int row, const QString& location)
    {
        ProgramSession::clickCell(grid, row, LocationColumn);
        ProgramSession::pressKey(Qt::Key_F4);
        QListWidget* list = grid->popupList(QStringLiteral("ListWarehouse"));
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), list);
        const QList<QListWidgetItem*> entry = list->findItems(location, Qt::MatchEndsWith);
        ASSERT_EQ(entry.size(), 1) << location.toStdString();
        ProgramSession::pressKey(Qt::Key_End);
        for (int i = list->count() - 1; i > list->row(entry.first()); --i)
            ProgramSession::pressKey(Qt::Key_Up);
        EXPECT_EQ(list->currentItem(), entry.first());
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
    }

    static constexpr int LocationColumn = 11;
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
};
STOCKLANE_BOTH_ENGINES(StockWarningScenario);

TEST_P(StockWarningScenario, TheLinesOwnLocationOnceChosenElseWhereTheSaveStoresIt)
{
    const LineColumns c = SalesLineColumns();
    const QString onlyOne = QStringLiteral("We have only   1 units of this product");
    const QString none = QStringLiteral("We have only   0 units of this product");
    const QString nord = QStringLiteral("Lager Nord");
    const QString ost = QStringLiteral("Lager Ost");
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); }, [&](Invoice* w) {
        LineGrid* grid = w->grdDataGrid();
        ASSERT_FALSE(grid->isColumnHidden(LocationColumn));
        ProgramSession::clickCell(grid, 0, c.item);
        ProgramSession::typeKeys("NORD-1");
        ProgramSession::pressKey(Qt::Key_Tab);
        EXPECT_EQ(told(), QStringList({none})) << "1 asked, none at the own location";
        ProgramSession::typeKeys("3");
        ProgramSession::pressKey(Qt::Key_Tab);
        EXPECT_EQ(told(), QStringList({none})) << "3 asked, none at the own location";

        chooseLocation(grid, 0, nord);
        EXPECT_EQ(grid->lineModel()->value(0, LocationColumn).toString(), "Lager Nord");
        EXPECT_EQ(told(), QStringList()) << "3 asked, 10 there";
        chooseLocation(grid, 0, ost);
        EXPECT_EQ(grid->lineModel()->value(0, LocationColumn).toString(), "Lager Ost");
        EXPECT_EQ(told(), QStringList({onlyOne})) << "3 asked, 1 there";
        chooseLocation(grid, 0, ost);
        EXPECT_EQ(told(), QStringList()) << "the same location again";
        ProgramSession::clickCell(grid, 0, c.quantity);
        ProgramSession::typeKeys("2");
        ProgramSession::pressKey(Qt::Key_Tab);
        EXPECT_EQ(told(), QStringList({onlyOne})) << "2 asked, 1 there";
        ProgramSession::clickCell(grid, 0, c.quantity);
        ProgramSession::typeKeys("1");
        ProgramSession::pressKey(Qt::Key_Tab);
        EXPECT_EQ(told(), QStringList()) << "1 asked, 1 there";

        for (const char* code : {"NS-1", "LOHN"}) {
            SCOPED_TRACE(code);
            const int row = grid->lineCount();
            ProgramSession::clickCell(grid, row, c.item);
            ProgramSession::typeKeys(QString::fromLatin1(code));
            ProgramSession::pressKey(Qt::Key_Tab);
            ProgramSession::typeKeys("99");
            ProgramSession::pressKey(Qt::Key_Tab);
            chooseLocation(grid, row, ost);
            EXPECT_EQ(told(), QStringList());
        }
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << told().join(" / ").toStdString();
        w->close();
    });
    EXPECT_EQ(session->rows("select d.ProductCode, d.Quantity, w.FullName from InvoiceDetail d left join Warehouse w on "
                            "w.PKey = d.Warehouse order by d.InvDetKey"),
              "NORD-1,1,Lager Ost|NS-1,99,Lager Ost|LOHN,99,Lager Ost");
}

// A document opened again from its list has taken its own lines' stock already. An invoice and
// a sales receipt, keys alone, each with an item of 5 at "Lager Nord" and 1 at "Lager Ost": a line
// of 2 without a location (stored at the own location, where nothing lies: told so) and one that
// takes all of Lager Nord's 5. Opened again, lowering either never warns; raising past what lies
// there plus what the document held there warns with that sum; a location it held none at counts
// what lies there; a line added to it counts as new.
TEST_P(StockWarningScenario, AReopenedDocumentCountsWhatItsOwnLinesHold)
{
    const LineColumns c = SalesLineColumns();
    const QString nord = QStringLiteral("Lager Nord");
    const QString ost = QStringLiteral("Lager Ost");
    const auto only = [](const char* figure) {
        return QStringList{QStringLiteral("We have only  %1 units of this product").arg(QLatin1String(figure))};
    };
    run("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values "
        "(2, 'SaleReceipt', 'By location', ?, '', 0)",
        {DefaultScreenTemplateText("SaleReceipt").replace("check,33,0", "check,33,1")});
    const struct {
        OpenerKind kind;
        long listTab;
        const char* item;
    } kinds[] = {{OpenerKind::Invoice, 8, "LAMPE"}, {OpenerKind::SaleReceipt, 21, "LEUCHTE"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.item);
        const QString item = QString::fromLatin1(k.item);
        addItem(item, item, 20, 10, 2);
        for (const auto& [where, count] : {std::pair{"Lager Nord", 5}, std::pair{"Lager Ost", 1}})
            run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) select "
                "'0000002', p.ProductKey, ?, w.PKey, 0, 0 from Product p, Warehouse w where p.ProductCode = ? and "
                "w.FullName = ?",
                {count, item, where});
        // Typed into row: the item, Tab, the quantity, Tab.
        const auto typeLine = [&](LineGrid* grid, int row, const QString& quantity) {
            ProgramSession::clickCell(grid, row, c.item);
            ProgramSession::typeKeys(item);
            ProgramSession::pressKey(Qt::Key_Tab);
            ProgramSession::typeKeys(quantity);
            ProgramSession::pressKey(Qt::Key_Tab);
        };
        const auto typeQuantity = [&](LineGrid* grid, int row, const char* quantity) {
            ProgramSession::clickCell(grid, row, c.quantity);
            ProgramSession::typeKeys(QString::fromLatin1(quantity));
            ProgramSession::pressKey(Qt::Key_Tab);
        };
        const auto save = [](Invoice* w) {
            ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << told().join(" / ").toStdString();
        };

        QString number;
        ProgramSession::whileModal<Invoice>([&] { OpenWindow(OpenRequest{k.kind, -1, true, {}}); }, [&](Invoice* w) {
            LineGrid* grid = w->grdDataGrid();
            typeLine(grid, 0, "2");
            typeLine(grid, 1, "5");
            chooseLocation(grid, 1, nord);
            EXPECT_EQ(told(), QStringList(4, only(" 0").first()))
                << "1 and 2 asked, then 1 and 5, where nothing lies; 5 of Lager Nord's 5";
            save(w);
            number = w->pbInvNomer;
            w->close();
        });
        ASSERT_FALSE(number.isEmpty());

        openFromList<Invoice>(k.listTab, number, [&](Invoice* w) {
            LineGrid* grid = w->grdDataGrid();
            ASSERT_EQ(grid->lineCount(), 2);
            typeQuantity(grid, 0, "1");
            EXPECT_EQ(told(), QStringList()) << "lowered where -2 lie now";
            typeQuantity(grid, 0, "3");
            EXPECT_EQ(told(), only(" 0")) << "-2 there and the 2 it held";
            typeQuantity(grid, 0, "2");
            EXPECT_EQ(told(), QStringList()) << "as stored";
            typeQuantity(grid, 1, "4");
            EXPECT_EQ(told(), QStringList()) << "lowered where it took all";
            typeQuantity(grid, 1, "6");
            EXPECT_EQ(told(), only(" 5")) << "none left at Lager Nord and the 5 it held";
            typeQuantity(grid, 1, "5");
            EXPECT_EQ(told(), QStringList());
            chooseLocation(grid, 0, ost);
            EXPECT_EQ(told(), only(" 1")) << "2 asked where it held none";
            // A line added counts what lies there alone: the own location's -2 (the 2 the first
            // line still holds there), none at Lager Nord.
            ProgramSession::clickCell(grid, 2, c.item);
            ProgramSession::typeKeys(item);
            ProgramSession::pressKey(Qt::Key_Tab);
            EXPECT_EQ(told(), only("-2"));
            chooseLocation(grid, 2, nord);
            EXPECT_EQ(told(), only(" 0"));
            save(w);
            w->close();
        });
        EXPECT_EQ(session->rows("select d.Quantity, w.FullName from InvoiceDetail d join Warehouse w on w.PKey = d.Warehouse "
                                "where d.InvNomer = '" + number + "' order by d.InvDetKey"),
                  "2,Lager Ost|5,Lager Nord|1,Lager Nord");
    }
}

// A sales line is warned by the stock of the location it is stored at, keys alone. An invoice
// to "Lager Nord" (10 of LEUCHTE there, 13 in the company): 12 asked warns with Lager Nord's 10,
// and the save leaves -2 there. With the lines' Location column shown, a SCHRAUBE line without a
// location of its own (79 in the company, none at the own location) warns with the own
// location's 0 and is stored there (choosing that location tells nothing new); one set to
// "Außenlager Süd" (4 there) warns with its 4.
TEST_P(StockWarningScenario, ALineIsWarnedByTheStockWhereItIsStored)
{
    const LineColumns c = SalesLineColumns();
    addItem("LEUCHTE", "Leuchte", 20, 10, 2);
    addItem("SCHRAUBE", "Schraube", 0.2, 0.1, 2);
    addLocation(QStringLiteral("Außenlager Süd"));
    const struct {
        const char* item;
        const char* location;
        int count;
    } received[] = {{"LEUCHTE", "Lager Nord", 10}, {"LEUCHTE", "Lager Ost", 3}, {"SCHRAUBE", "Lager Nord", 75},
                    {"SCHRAUBE", "Außenlager Süd", 4}};
    for (const auto& r : received)
        run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) select "
            "'0000003', p.ProductKey, ?, w.PKey, 0, 0 from Product p, Warehouse w where p.ProductCode = ? and "
            "w.FullName = ?",
            {r.count, QString::fromLatin1(r.item), QString::fromUtf8(r.location)});
    const QString own = session->rows("select FullName from Warehouse where PKey = 1");
    const auto only = [](const char* figure) {
        return QStringLiteral("We have only  %1 units of this product").arg(QLatin1String(figure));
    };
    // Each text typed into row's Item cell (clicked first) followed by Tab.
    const auto typeLine = [&](LineGrid* grid, int row, const QStringList& texts) {
        ProgramSession::clickCell(grid, row, c.item);
        for (const QString& t : texts) {
            ProgramSession::typeKeys(t);
            ProgramSession::pressKey(Qt::Key_Tab);
        }
    };
    const auto save = [](Invoice* w) {
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << told().join(" / ").toStdString();
        w->close();
    };
    // What lies of code at each location, by the locations' names.
    const auto stock = [&](const char* code) {
        const long key = session->rows(QStringLiteral("select ProductKey from Product where ProductCode = '%1'")
                                           .arg(QLatin1String(code)))
                             .toLong();
        QStringList figures;
        for (auto rs = OpenLocationStock(session->db(), key); !rs->eof(); rs->moveNext())
            figures << rs->value(QStringLiteral("FullName")).toString() + "=" + VariantText(rs->value("On_Hand"));
        return figures.join('|');
    };
    const QString stored = QStringLiteral("select d.ProductCode, d.Quantity, w.FullName from InvoiceDetail d join "
                                          "Warehouse w on w.PKey = d.Warehouse where d.ProductCode = '%1' order by "
                                          "d.InvDetKey");

    // The header's location, the lines without a Location column.
    run("update Template set TemplateScreen = ? where PKey = 1", {DefaultScreenTemplateText("Invoice")});
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); }, [&](Invoice* w) {
        LineGrid* grid = w->grdDataGrid();
        ASSERT_TRUE(grid->isColumnHidden(LocationColumn));
        ProgramSession::typeInto(ProgramSession::child<QComboBox>(w, "cmbWarehouse"), "Lager Nord");
        ProgramSession::pressKey(Qt::Key_Tab);
        ASSERT_EQ(w->findChild<QComboBox*>("cmbWarehouse")->currentText(), "Lager Nord");
        typeLine(grid, 0, {"LEUCHTE"});
        EXPECT_EQ(told(), QStringList()) << "1 asked, 10 at Lager Nord";
        ProgramSession::typeKeys("12");
        ProgramSession::pressKey(Qt::Key_Tab);
        EXPECT_EQ(told(), QStringList({only(" 10")})) << "12 asked, 10 at Lager Nord";
        save(w);
    });
    EXPECT_EQ(session->rows(stored.arg("LEUCHTE")), "LEUCHTE,12,Lager Nord");
    EXPECT_EQ(stock("LEUCHTE"), "Lager Nord=-2|Lager Ost=3");

    // The lines' own locations.
    run("update Template set TemplateScreen = ? where PKey = 1",
        {DefaultScreenTemplateText("Invoice").replace("check,33,0", "check,33,1")});
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); }, [&](Invoice* w) {
        LineGrid* grid = w->grdDataGrid();
        ASSERT_FALSE(grid->isColumnHidden(LocationColumn));
        typeLine(grid, 0, {"SCHRAUBE", "10"});
        EXPECT_EQ(told(), QStringList({only(" 0"), only(" 0")})) << "1, then 10 asked, none at the own location";
        typeLine(grid, 1, {"SCHRAUBE", "5"});
        told();
        chooseLocation(grid, 1, QStringLiteral("Außenlager Süd"));
        EXPECT_EQ(told(), QStringList({only(" 4")})) << "5 asked, 4 at Außenlager Süd";
        chooseLocation(grid, 0, own);
        EXPECT_EQ(told(), QStringList()) << "where the line was checked already";
        save(w);
    });
    EXPECT_EQ(session->rows(stored.arg("SCHRAUBE")), "SCHRAUBE,10," + own + "|SCHRAUBE,5,Außenlager Süd");
    const QStringList schraube = stock("SCHRAUBE").split('|');
    EXPECT_EQ(QSet<QString>(schraube.begin(), schraube.end()),
              QSet<QString>({own + "=-10", "Lager Nord=75", "Außenlager Süd=-1"}))
        << schraube.join('|').toStdString();
}

} // namespace
