// The lines of a document opened again from its list, as a person reads them at Forms Font 8, 11
// and 14 pt: an invoice, a receipt, a work order and a transfer, each with the long German
// descriptions "Leuchte komplett montiert", "Schrauben-Set Größe M4" and "Montage vor Ort
// (Stunde)" from "Lager Nord" and "Außenlager Süd", their Location column shown. Measured in the
// rendered window: every heading and every text of the lines reads whole in its column (the
// grid has the room); the current Location cell shows its text whole beside its button; the
// location list that button opens shows each entry whole, with no scroll bar across. A column
// the user drags keeps the width dragged; the grid layout file keeps the widths the program
// gave, not the room a larger font's texts took.
#include "programsession.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/ui/linegrid.h"
#include "printing/defaulttemplatetexts.h"
#include "sales/ui/invoice.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"
#include "support/recordingpresenter.h"

#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {

const QStringList Descriptions = {QStringLiteral("Leuchte komplett montiert"), QStringLiteral("Schrauben-Set Größe M4"),
                                  QStringLiteral("Montage vor Ort (Stunde)")};

// A document kind as the test opens it again.
struct Kind {
    const char* name;     // its template's kind
    long listTab;         // the tab of its list
    const char* number;
    int descriptionColumn; // the grid's columns
    int locationColumn;
};
const Kind Kinds[] = {
    {"Invoice", 8, "0000001", 3, 11},
    {"Receiver", 4, "0000001", 4, 16},
    {"WorkOrder", 22, "000001wo", 3, 11},
    {"Transfer", 23, "000001tr", 3, 11},
};

void settle() { ProgramSession::settleQueuedWork(); }

// The texts of grid's shown columns (headings and every line) that their columns cut, measured
// as the cells and headings lay them out: in fractions of a pixel, within the item's margins and
// the grid line, the heading's margins. Each as "text needs x px, has y".
QStringList CutTexts(const QTableView* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    const QStyle* style = grid->style();
    const int headingMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + (grid->showGrid() ? 1 : 0);
    auto width = [](const QFont& font, const QString& text) { return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))); };
    QStringList cut;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        auto check = [&](const QString& text, int needed) {
            if (needed > grid->columnWidth(c))
                cut << QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(grid->columnWidth(c));
        };
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        check(caption, width(header->font(), caption) + headingMargin);
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString text = grid->model()->index(r, c).data().toString().trimmed();
            if (!text.isEmpty())
                check(text, width(grid->font(), text) + cellMargin);
        }
    }
    return cut;
}

class LineTexts : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addRecords();
        TestPresenter().clear();
    }
    // The program's shared font, for tests run after this one in the same process.
    void TearDown() override
    {
        MainFontSize = 8;
        ProgramTest::TearDown();
    }

    // The three items, the two locations, a vendor and a customer; per kind a template showing
    // the Location column, and the document: its lines the three items, the screws from
    // "Außenlager Süd" (the second line), the others from "Lager Nord".
    void addRecords()
    {
        run("insert into Warehouse (PKey, WarehouseName, FullName, Inactive, Sublevel) values "
            "(11, 'Lager Nord', 'Lager Nord', 0, 0), (12, 'Außenlager Süd', 'Außenlager Süd', 0, 0)");
        run("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values "
            "(21, 'K-21', 'Elektro Huber', 'Elektro Huber GmbH')");
        run("insert into Vendor (VendorKey, VendorNomer, FullName, CompanyName) values "
            "(22, 'Großhandel Lenz', 'Großhandel Lenz', 'Großhandel Lenz')");
        const QStringList codes = {QStringLiteral("LEUCHTE"), QStringLiteral("SCHRAUBEN"), QStringLiteral("MONTAGE")};
        for (int i = 0; i < codes.size(); ++i)
            run("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, PODescription, "
                "SalesPrice, YourCost, ProdType, HoldSales, NonStock, NonDepleting, Sublevel, TaxInv, TaxPO) values "
                "(?, ?, ?, ?, ?, ?, 20, 10, ?, 0, 0, 0, 0, 1, 1)",
                {31 + i, codes[i], codes[i], codes[i], Descriptions[i], Descriptions[i], i == 2 ? 1 : 2});
        for (int k = 0; k < 4; ++k) {
            const Kind& kind = Kinds[k];
            run("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) "
                "values (?, ?, 'By location', ?, '', 0)",
                {41 + k, QString::fromLatin1(kind.name),
                 DefaultScreenTemplateText(QString::fromLatin1(kind.name)).replace("check,33,0", "check,33,1")});
        }
        auto location = [](int line) { return line == 1 ? 12 : 11; };
        // The invoice, the work order and the transfer: headers of Invoice, lines of InvoiceDetail.
        const struct {
            int key;
            const char* number;
            int txnType;
            int templateKey;
            int lineKey;
        } invoices[] = {{51, "0000001", 0, 41, 51}, {53, "000001wo", 2, 43, -3}, {54, "000001tr", 3, 44, -3}};
        for (const auto& d : invoices) {
            run("insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, Date, Warehouse, ItemLocation, "
                "TemplateKey, OrdKey, TermPkey, Total) values (?, ?, ?, 0, 21, '2026-12-14', 11, 1, ?, 0, 12, 0)",
                {d.key, QString::fromLatin1(d.number), d.txnType, d.templateKey});
            for (int i = 0; i < codes.size(); ++i)
                run("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, Description, Taxable, "
                    "Quantity, UnitPrice, Extention, ItemType, Warehouse, Status) values (?, ?, ?, ?, ?, 'Y', 2, 20, 40, ?, ?, 0)",
                    {d.lineKey, QString::fromLatin1(d.number), 31 + i, codes[i], Descriptions[i], i == 2 ? 1 : 2, location(i)});
        }
        run("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Total, Status, Warehouse, Date, DateReceived, "
            "ItemLocation, TemplateKey, TxnType) values (52, '0000001', 22, 0, 0, 11, '2026-12-14', '2026-12-14', 1, 42, 0)");
        for (int i = 0; i < codes.size(); ++i)
            run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, Description, Taxable, ToDayReceiv, "
                "ReceivPrice, Costs, Extention, Warehouse, ItemType, Status, Transfer) values "
                "('0000001', ?, ?, ?, 'Y', 50, 10, 10, 500, ?, ?, 0, 0)",
                {31 + i, codes[i], Descriptions[i], location(i), i == 2 ? 1 : 2});
    }

    // The font command as it leaves things: windows opened afterwards take the new size.
    void setFormsFont(float size)
    {
        MainFontSize = size;
        session->mainWindow()->UnloadCurrentPane();
        session->mainWindow()->PrevTabNumber = 0;
    }

    // Opens kind's document again from its list and hands its window and grid to act; the
    // window is closed unsaved afterwards.
    void reopen(const Kind& kind, const std::function<void(QWidget*, LineGrid*)>& act)
    {
        const QString number = QString::fromLatin1(kind.number);
        auto work = [&](auto* w) {
            settle();
            LineGrid* grid = w->grdDataGrid();
            ASSERT_EQ(grid->lineCount(), 3);
            ASSERT_FALSE(grid->isColumnHidden(kind.locationColumn)) << "the template shows the Location column";
            act(w, grid);
            TestPresenter().answers = {Vb::Yes}; // closed without saving
            w->close();
        };
        const QString name = QString::fromLatin1(kind.name);
        if (name == QLatin1String("Invoice"))
            openFromList<Invoice>(kind.listTab, number, work);
        else if (name == QLatin1String("Receiver"))
            openFromList<Receiver>(kind.listTab, number, work);
        else
            openFromList<InvoiceO>(kind.listTab, number, work);
        TestPresenter().answers.clear();
    }
};
STOCKLANE_BOTH_ENGINES(LineTexts);

TEST_P(LineTexts, EveryTextOfTheLinesReadsWholeAtEveryFormsFont)
{
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        setFormsFont(size);
        for (const Kind& kind : Kinds) {
            SCOPED_TRACE(kind.name);
            bool seen = false;
            reopen(kind, [&](QWidget* w, LineGrid* grid) {
                seen = true;
                for (int r = 0; r < 3; ++r)
                    EXPECT_EQ(grid->model()->index(r, kind.descriptionColumn).data().toString(), Descriptions[r]);
                // A text may be cut only where the grid has no room left and its window none on
                // the screen to give (the test's screen is 800 pixels wide).
                const bool roomLeft = grid->horizontalHeader()->length() < grid->viewport()->width();
                const bool screenFull = w->frameGeometry().width() >= w->screen()->availableGeometry().width();
                const bool mayCut = !roomLeft && screenFull;
                if (!mayCut)
                    EXPECT_EQ(CutTexts(grid), QStringList());
                EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << "beyond the grid's room";

                // The screws' Location cell, current: its text beside its button.
                ProgramSession::clickCell(grid, 1, kind.locationColumn);
                const QModelIndex cell = grid->model()->index(1, kind.locationColumn);
                ASSERT_EQ(grid->currentIndex(), cell);
                EXPECT_EQ(cell.data().toString(), QStringLiteral("Außenlager Süd"));
                const QRect button = grid->cellButtonRect(cell);
                ASSERT_FALSE(button.isEmpty());
                const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
                if (!mayCut)
                    EXPECT_LE(int(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance(cell.data().toString()))) + margins,
                              grid->columnWidth(kind.locationColumn) - button.width())
                        << "the current cell cuts its location beside the button";

                // Its list: every entry whole, nothing to scroll across.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
                auto* list = grid->window()->findChild<QListWidget*>(QStringLiteral("ListWarehouse"));
                ASSERT_NE(list, nullptr);
                ASSERT_TRUE(ProgramSession::waitUntil([list] { return list->isVisible(); })) << "the list did not open";
                settle();
                for (int i = 0; i < list->count(); ++i)
                    EXPECT_LE(list->sizeHintForIndex(list->model()->index(i, 0)).width(), list->viewport()->width())
                        << "\"" << list->item(i)->text().toStdString() << "\" is cut in the list";
                EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
                EXPECT_TRUE(list->window()->geometry().contains(list->mapTo(list->window(), list->rect().bottomRight())));
                QTest::keyClick(list, Qt::Key_Escape);
            });
            EXPECT_TRUE(seen);
        }
    }
}

// At 14 pt the descriptions take room; closed, the invoice's grid layout keeps the width the
// program gave its Description column. Dragged narrower, the column keeps the width dragged, also
// as the grid shares its room out again, and the layout keeps that width as the user's.
TEST_P(LineTexts, ADraggedColumnKeepsItsWidthAndTheLayoutFileKeepsNoRoomTaken)
{
    const int description = Kinds[0].descriptionColumn;
    const QString section = QStringLiteral("GridColumnInvoice");
    setFormsFont(14.0f);
    int widened = 0;
    reopen(Kinds[0], [&](QWidget*, LineGrid* grid) {
        widened = grid->columnWidth(description);
        EXPECT_GT(widened, TwipsToPixels(2500)) << "the descriptions took room";
    });
    ASSERT_GT(widened, 0);
    // As the program gave it: 2500 twips, in whole pixels.
    const QString designed = QString::number(std::lround(PixelsToTwips(TwipsToPixels(2500))));
    EXPECT_EQ(IniFile::load(GridIniPath()).value(section, QStringLiteral("Column3")), designed);

    reopen(Kinds[0], [&](QWidget* w, LineGrid* grid) {
        EXPECT_EQ(grid->columnWidth(description), widened) << "the same room, as before";
        QHeaderView* header = grid->horizontalHeader();
        const QPoint edge = header->viewport()->mapTo(w, QPoint(header->sectionViewportPosition(description)
                                                                    + header->sectionSize(description) - 1,
                                                                header->height() / 2));
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, edge);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(w->windowHandle(), edge - QPoint(10 * step, 0));
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, edge - QPoint(40, 0));
        settle();
        EXPECT_TRUE(ProgramSession::waitUntil([&] {
            settle();
            return grid->columnWidth(description) == widened - 40;
        })) << grid->columnWidth(description);
    });
    const IniFile ini = IniFile::load(GridIniPath());
    EXPECT_EQ(ini.value(section, QStringLiteral("Column3")), QString::number(std::lround(PixelsToTwips(widened - 40))));
    EXPECT_EQ(ini.value(section, QStringLiteral("UserSized")), QStringLiteral("3"));
}

} // namespace
