// Lines typed into every line grid as most people type them, keys alone: an item code, Tab, its
// quantity, Tab, its price, Enter. The code's line goes on in its Quantity cell, whichever key
// left the code (Tab, Shift+Tab or Enter), so what is typed next is the quantity; the lines are
// stored as typed. Under a German locale, where a slip shows as a price of "3,00".
#include "programsession.h"

#include "core/ui/dlgyesno.h"
#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/find.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>

namespace {

class LineTabbing : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem("WK-1", "Wing nut", 12, 5, 2, true);
        addItem("KIT", "Kit", 30, 15, 12);
        addLocation("Back");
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

    // act in a new document of each sales kind; the lines stored after (columns of the kind's
    // line table) are those before it and then typed.
    void inEverySalesKind(const char* columns, const std::function<void(Invoice*)>& act, const QString& typed)
    {
        const std::pair<OpenerKind, const char*> kinds[] = {{OpenerKind::Invoice, "InvoiceDetail"},
                                                            {OpenerKind::SaleReceipt, "InvoiceDetail"},
                                                            {OpenerKind::SalesOrder, "OrderDetail"},
                                                            {OpenerKind::Estimate, "EstimateDetail"}};
        for (const auto& [kind, lines] : kinds) {
            SCOPED_TRACE(lines);
            const QString stored =
                QStringLiteral("select %1 from %2 order by InvDetKey").arg(QLatin1String(columns), QLatin1String(lines));
            const QString before = session->rows(stored);
            ProgramSession::whileModal<Invoice>([kind] { OpenWindow(OpenRequest{kind, -1, true, {}}); }, act);
            EXPECT_EQ(session->rows(stored), (before.isEmpty() ? QString() : before + "|") + typed);
        }
    }

    // The same in a new work order and a new transfer, their header typed first.
    void inAWorkOrderAndATransfer(const char* columns, const std::function<void(InvoiceO*)>& act, const QString& typed)
    {
        const QString stored =
            QStringLiteral("select %1 from InvoiceDetail where InvKey = -3 order by InvDetKey").arg(QLatin1String(columns));
        for (const char* menu : {"mnuNewWorkOrder", "mnuNewTransfer"}) {
            SCOPED_TRACE(menu);
            const QString before = session->rows(stored);
            ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), menu)->trigger(); },
                                                 [&](InvoiceO* w) {
                                                     ProgramSession::typeStockHeader(w);
                                                     act(w);
                                                 });
            EXPECT_EQ(session->rows(stored), (before.isEmpty() ? QString() : before + "|") + typed);
        }
    }

    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
};
STOCKLANE_BOTH_ENGINES(LineTabbing);

TEST_P(LineTabbing, EverySalesDocumentsLineGoesOnInItsQuantity)
{
    const LineColumns c = SalesLineColumns();
    inEverySalesKind(
        "ProductCode, Quantity, UnitPrice",
        [&](Invoice* w) {
            typeThreeLines(w->grdDataGrid(), c.item, c.quantity, c.price);
            save(w);
        },
        "WK-1,3,2|WK-1,4,2|WK-1,5,2");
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
    inAWorkOrderAndATransfer(
        "ProductCode, Quantity, UnitPrice",
        [](InvoiceO* w) {
            typeThreeLines(w->grdDataGrid(), C::ProductCode, C::Quantity, C::UnitPrice);
            save(w);
        },
        "WK-1,3,2|WK-1,4,2|WK-1,5,2");
}

// After Delete line and Insert line, by their Alt keys, the keys typed next go to the grid, on
// the line the command left current, in its Item cell whichever cell the command came from, in
// every document window: Alt+D from the Quantity of the second of three lines, then its code
// typed again and a quantity land on the line that took its place; Alt+I from that line's
// Quantity, then a code typed lands on the blank line inserted above it. Picking no item and
// finding nothing leave the focus in the grid as well.
class LineCommandFocus : public LineTabbing {
protected:
    // The focus is in grid, on row, in column. The command's button is pressed by its Alt key a
    // moment after the key (as the platform shows it pressed); a window that came up over the
    // document gives the document its activation back.
    static void expectFocusOn(LineGrid* grid, int row, int column)
    {
        ProgramSession::activate(grid->window());
        EXPECT_TRUE(ProgramSession::waitUntil([grid] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == grid || grid->isAncestorOf(f));
        })) << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_EQ(grid->currentRow(), row);
        EXPECT_EQ(grid->currentColumn(), column);
    }

    // Opens the window of class T by key and closes it by Esc. A button's Alt key presses it a
    // moment after the key, as the platform shows it pressed.
    template <class T>
    static void openAndEscape(QKeyCombination key)
    {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        bool closed = false;
        EXPECT_TRUE(ProgramSession::whileModal<T>(
            [&] {
                ProgramSession::pressKey(key.key(), key.keyboardModifiers());
                ProgramSession::waitUntil([&] { return closed; }, 10000);
            },
            [&](T*) {
                ProgramSession::pressKey(Qt::Key_Escape);
                closed = true;
            }));
    }

    // Three lines (3, 4 and 5 of WK-1); the second deleted and the third's quantity typed over
    // with 7 (WK-1 Tab 7); a line inserted above it and WK-1 typed there (quantity 1). Then the
    // item picker (by its Alt key) and Find (F7), each closed by Esc. Stored after: 3, 1 and 7.
    // Alt+I inserts the line in every window.
    static void deleteInsertAndTypeOn(DocumentEditorBase* w, LineGrid* grid, int item, int quantity, int price)
    {
        typeThreeLines(grid, item, quantity, price);
        ProgramSession::clickCell(grid, 1, quantity);
        ProgramSession::pressKey(Qt::Key_D, Qt::AltModifier);
        expectFocusOn(grid, 1, item);
        EXPECT_EQ(grid->lineCount(), 2);
        ProgramSession::typeKeys("WK-1");
        ProgramSession::pressKey(Qt::Key_Tab);
        EXPECT_EQ(grid->currentColumn(), quantity);
        ProgramSession::typeKeys("7");
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(cell(grid, 1, quantity), "7");

        ProgramSession::clickCell(grid, 1, quantity);
        ProgramSession::pressKey(Qt::Key_I, Qt::AltModifier);
        expectFocusOn(grid, 1, item);
        EXPECT_EQ(grid->lineCount(), 3);
        ProgramSession::typeKeys("WK-1");
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(cell(grid, 1, item), "WK-1");

        // The item picker by its button's Alt key, Find by F7 (its letter is the File menu's).
        const QKeySequence items = QKeySequence::mnemonic(ProgramSession::child<QPushButton>(w, "cmdProduct")->text());
        ASSERT_FALSE(items.isEmpty());
        ProgramSession::clickCell(grid, 2, quantity);
        openAndEscape<CustomerListN>(items[0]);
        expectFocusOn(grid, 2, quantity);
        ProgramSession::clickCell(grid, 2, quantity);
        openAndEscape<Find>(Qt::Key_F7);
        expectFocusOn(grid, 2, quantity);
        save(w);
    }
};
STOCKLANE_BOTH_ENGINES(LineCommandFocus);

TEST_P(LineCommandFocus, AfterDeleteAndInsertTheKeysGoToTheGrid)
{
    const QString typed = QStringLiteral("WK-1,3|WK-1,1|WK-1,7");
    const LineColumns c = SalesLineColumns();
    inEverySalesKind(
        "ProductCode, Quantity",
        [&](Invoice* w) { deleteInsertAndTypeOn(w, w->grdDataGrid(), c.item, c.quantity, c.price); }, typed);

    namespace R = ReceiptColumn;
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             deleteInsertAndTypeOn(w, w->grdDataGrid(), R::ProductCode, R::ToDayReceiv,
                                                                   R::ReceivPrice);
                                         });
    EXPECT_EQ(session->rows("select ProductCode, ToDayReceiv from ReceiverDetail order by RecDetKey"), typed);

    namespace W = WorkOrderColumn;
    inAWorkOrderAndATransfer(
        "ProductCode, Quantity",
        [](InvoiceO* w) { deleteInsertAndTypeOn(w, w->grdDataGrid(), W::ProductCode, W::Quantity, W::UnitPrice); },
        typed);
}

// After an item typed, on every line, the cursor stands in its Quantity, so that what is typed
// next is the quantity: the first line, the last, a line inserted in the middle, a group's head
// (the group typed, and an item typed over it), the line after a group's foot. After Delete line
// it stands in the Item cell of the line that took the deleted one's place, or, when the last
// line went (a line, or a group from its foot; by Alt+D or by the grid's own Delete, which takes
// a group from its head as Alt+D does), of the new line: the item typed next adds a line and
// replaces none. In every document window.
class LineCursor : public LineTabbing {
protected:
    void SetUp() override
    {
        LineTabbing::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem("KABEL", "Kabel", 3.5, 2, 2);
        addItem("SCHRAUBE", "Schraube", 0.2, 0.1, 2);
        addItem("STUHL", "Stuhl", 40, 25, 2);
        addSubItem("STUHL", "ST-101", "ROT", "STUHL:ROT", "Stuhl rot", 45, 30);
        addItem("SET", "Set", 0, 0, 7);
        for (const auto& [component, count] : {std::pair{"KABEL", 1}, std::pair{"SCHRAUBE", 2}})
            run("insert into ProductSet (ProductGroup, Component, Quantity) select g.ProductKey, c.ProductKey, ? from "
                "Product g, Product c where g.ProductCode = 'SET' and c.ProductCode = ?",
                {count, component});
        // Enough of each at the own location that no stock warning comes between the keys.
        run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) select "
            "'0', ProductKey, 100, 1, 0, 0 from Product");
        TestPresenter().clear();
    }

    // code and Tab typed into row's Item cell (clicked first, unless the cursor is to stand there
    // already): the cursor goes on in the row's Quantity, where count (when given) is typed and
    // left by Enter.
    static void typeItem(LineGrid* grid, int row, int item, int quantity, const char* code, const char* count,
                         bool click = true)
    {
        SCOPED_TRACE(std::string(code) + " on line " + std::to_string(row));
        if (click)
            ProgramSession::clickCell(grid, row, item);
        else
            EXPECT_EQ(std::pair(grid->currentRow(), grid->currentColumn()), std::pair(row, item));
        ProgramSession::typeKeys(QString::fromLatin1(code));
        ProgramSession::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(grid->currentRow(), row);
        EXPECT_EQ(grid->currentColumn(), quantity);
        if (count) {
            ProgramSession::typeKeys(QString::fromLatin1(count));
            ProgramSession::pressKey(Qt::Key_Return);
            QApplication::processEvents();
        }
    }

    // A command's button pressed by its Alt key is clicked a moment after the key (as the
    // platform shows it pressed): done once the focus is back in the grid.
    static void waitForTheGrid(LineGrid* grid)
    {
        EXPECT_TRUE(ProgramSession::waitUntil([grid] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == grid || grid->isAncestorOf(f));
        }));
    }

    // Alt+D with the cursor in row's cell of column; the cursor then stands on line to in its
    // Item cell, a line or the new line (onNewLine).
    static void deleteLine(LineGrid* grid, int row, int column, int item, int to, bool onNewLine)
    {
        SCOPED_TRACE("Delete line on line " + std::to_string(row));
        ProgramSession::clickCell(grid, row, column);
        ProgramSession::pressKey(Qt::Key_D, Qt::AltModifier);
        waitForTheGrid(grid);
        EXPECT_EQ(grid->currentRow(), to);
        EXPECT_EQ(grid->currentColumn(), item);
        EXPECT_EQ(grid->isOnNewRow(), onNewLine);
    }

    // The whole walk in the window w; insert starts Insert line. Stored after: KABEL 2, STUHL 3,
    // STUHL:ROT 5, STUHL 1.
    static void typeAndDelete(DocumentEditorBase* w, LineGrid* grid, int item, int description, int quantity,
                              const std::function<void()>& insert)
    {
        typeItem(grid, 0, item, quantity, "KABEL", "2");
        typeItem(grid, 1, item, quantity, "STUHL", "3");
        ProgramSession::clickCell(grid, 1, item);
        insert();
        waitForTheGrid(grid);
        ASSERT_EQ(grid->lineCount(), 3);
        typeItem(grid, 1, item, quantity, "SCHRAUBE", "6");
        typeItem(grid, 3, item, quantity, "SET", nullptr); // on its head: KABEL and SCHRAUBE, then its foot
        ASSERT_EQ(grid->lineCount(), 7);
        typeItem(grid, 7, item, quantity, "KABEL", "4");
        TestPresenter().answers << Vb::Yes; // the group goes
        typeItem(grid, 3, item, quantity, "STUHL:ROT", "5");
        ASSERT_EQ(grid->lineCount(), 5);

        deleteLine(grid, 1, quantity, item, 1, false); // SCHRAUBE: STUHL takes its place
        EXPECT_EQ(cell(grid, 1, item), "STUHL");
        deleteLine(grid, 3, quantity, item, 3, true); // the last, KABEL 4: STUHL:ROT above stays
        typeItem(grid, 3, item, quantity, "STUHL", "1", false);
        ASSERT_EQ(grid->lineCount(), 4);
        EXPECT_EQ(cell(grid, 2, item), "STUHL:ROT");
        // The same by the grid's own Delete, the last line selected by its heading.
        const QHeaderView* headings = grid->verticalHeader();
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(headings->width() / 2, headings->sectionViewportPosition(3) + headings->sectionSize(3) / 2));
        ProgramSession::pressKey(Qt::Key_Delete);
        EXPECT_EQ(grid->lineCount(), 3);
        EXPECT_TRUE(grid->isOnNewRow());
        typeItem(grid, 3, item, quantity, "STUHL", "1", false);
        ASSERT_EQ(grid->lineCount(), 4);
        EXPECT_EQ(cell(grid, 2, item), "STUHL:ROT");

        typeItem(grid, 4, item, quantity, "SET", nullptr);
        TestPresenter().answers << Vb::Yes;
        deleteLine(grid, 7, description, item, 4, true); // from its foot (the last line) back to its head
        EXPECT_EQ(grid->lineCount(), 4);
        // The grid's own Delete on a group's head takes the group, as Delete line does.
        typeItem(grid, 4, item, quantity, "SET", nullptr);
        TestPresenter().answers << Vb::Yes;
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(headings->width() / 2, headings->sectionViewportPosition(4) + headings->sectionSize(4) / 2));
        ProgramSession::pressKey(Qt::Key_Delete);
        waitForTheGrid(grid);
        EXPECT_EQ(grid->lineCount(), 4);
        EXPECT_TRUE(grid->isOnNewRow());
        EXPECT_EQ(grid->currentColumn(), item);
        save(w);
    }
};
STOCKLANE_BOTH_ENGINES(LineCursor);

TEST_P(LineCursor, ATypedItemGoesOnInItsQuantityAndDeleteLineReplacesNoLine)
{
    const QString typed = QStringLiteral("KABEL,2|STUHL,3|STUHL:ROT,5|STUHL,1");
    const LineColumns c = SalesLineColumns();
    inEverySalesKind(
        "ProductCode, Quantity",
        [&](Invoice* w) {
            typeAndDelete(w, w->grdDataGrid(), c.item, c.description, c.quantity,
                          [] { ProgramSession::pressKey(Qt::Key_I, Qt::AltModifier); });
        },
        typed);

    namespace R = ReceiptColumn;
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             typeAndDelete(w, w->grdDataGrid(), R::ProductCode, R::Description, R::ToDayReceiv,
                                                           [] { ProgramSession::pressKey(Qt::Key_I, Qt::AltModifier); });
                                         });
    EXPECT_EQ(session->rows("select ProductCode, ToDayReceiv from ReceiverDetail where ReceiverNomer <> '0' order by RecDetKey"),
              typed);

    namespace W = WorkOrderColumn;
    inAWorkOrderAndATransfer(
        "ProductCode, Quantity",
        [](InvoiceO* w) {
            typeAndDelete(w, w->grdDataGrid(), W::ProductCode, W::Description, W::Quantity,
                          [] { ProgramSession::pressKey(Qt::Key_I, Qt::AltModifier); });
        },
        typed);
    EXPECT_EQ(TestPresenter().prompts().filter("We have only"), QStringList());
}

// Every key that leaves a cell, after each kind of edit, in a sales document and a receipt: the
// cursor stands where the line goes on, the text typed next lands there, and the lines are
// stored as typed, each once. A code that names no item stays as typed, and the save asks to
// add it (Yes for NEW-Y, No for the others); a refused text leaves the cursor in its cell.
namespace keycases {

enum Cell { Item, Description, Tax, Quantity, Price, Amount };

// Where a case types: the item of a new line, the item of a line holding WK-1 (typed over), or
// the quantity or price of a new WK-1 line.
enum Start { NewLine, OverCode, QuantityOf, PriceOf };

// Where the cursor goes: rows down (up when negative), and the cell it stands in.
struct To {
    int rows;
    Cell cell;
};

struct Case {
    const char* what;
    Start start;
    const char* text; // "" clears the cell
    Qt::Key key;
    To sales, receipt;
    const char* then;        // typed next, then Enter
    const char* salesLine;   // stored: code, quantity, price
    const char* receiptLine; // null: not stored
};

// Longer than an item code may be in either window.
const QString TooLong = QString(300, QLatin1Char('X'));

const Case Cases[] = {
    {"a code, Tab", NewLine, "WK-1", Qt::Key_Tab, {0, Quantity}, {0, Quantity}, "3", "WK-1,3,12", "WK-1,3,"},
    {"a code, Shift+Tab", NewLine, "WK-1", Qt::Key_Backtab, {0, Quantity}, {0, Quantity}, "4", "WK-1,4,12", "WK-1,4,"},
    {"a code, Enter", NewLine, "WK-1", Qt::Key_Return, {0, Quantity}, {0, Quantity}, "5", "WK-1,5,12", "WK-1,5,"},
    {"a code, Down", NewLine, "WK-1", Qt::Key_Down, {0, Quantity}, {0, Quantity}, "6", "WK-1,6,12", "WK-1,6,"},
    {"a code, Up", NewLine, "WK-1", Qt::Key_Up, {0, Quantity}, {0, Quantity}, "7", "WK-1,7,12", "WK-1,7,"},
    // The sales line stays in its item, and the key moves on from there; the receipt's goes on
    // in its quantity. In the receipt NEW-Y is an item already, added by the invoice's save.
    {"an unknown code, Tab", NewLine, "NEW-Y", Qt::Key_Tab, {0, Description}, {0, Quantity}, nullptr, "NEW-Y,0,0", "NEW-Y,1,"},
    {"an unknown code, Enter", NewLine, "NEW-N", Qt::Key_Return, {0, Item}, {0, Quantity}, nullptr, "NEW-N,0,0", "NEW-N,0,"},
    {"an unknown code, Up", NewLine, "NEW-U", Qt::Key_Up, {-1, Item}, {0, Quantity}, nullptr, "NEW-U,0,0", "NEW-U,0,"},
    {"a code too long, Tab", NewLine, "TOO-LONG", Qt::Key_Tab, {0, Item}, {0, Item}, "WK-1", "WK-1,1,12", "WK-1,1,"},
    {"another code typed over, Shift+Tab", OverCode, "KIT", Qt::Key_Backtab, {0, Quantity}, {0, Quantity}, "8", "KIT,8,30", "KIT,8,"},
    {"a quantity, Tab", QuantityOf, "3", Qt::Key_Tab, {0, Price}, {0, Price}, "2", "WK-1,3,2", "WK-1,3,2"},
    {"a quantity, Shift+Tab", QuantityOf, "3", Qt::Key_Backtab, {0, Tax}, {0, Tax}, nullptr, "WK-1,3,12", "WK-1,3,"},
    {"a quantity, Enter", QuantityOf, "3", Qt::Key_Return, {0, Quantity}, {0, Quantity}, nullptr, "WK-1,3,12", "WK-1,3,"},
    {"a quantity, Down", QuantityOf, "3", Qt::Key_Down, {1, Quantity}, {1, Quantity}, nullptr, "WK-1,3,12", "WK-1,3,"},
    {"a quantity, Up", QuantityOf, "3", Qt::Key_Up, {-1, Quantity}, {-1, Quantity}, nullptr, "WK-1,3,12", "WK-1,3,"},
    {"letters for a quantity, Tab", QuantityOf, "x", Qt::Key_Tab, {0, Quantity}, {0, Quantity}, "4", "WK-1,4,12", "WK-1,4,"},
    {"a price, Tab", PriceOf, "2", Qt::Key_Tab, {0, Amount}, {0, Amount}, nullptr, "WK-1,3,2", "WK-1,3,2"},
    {"a price, Enter", PriceOf, "2", Qt::Key_Return, {0, Price}, {0, Price}, nullptr, "WK-1,3,2", "WK-1,3,2"},
    // Last, as a blank line keeps a new line from being added below it. The sales line keeps
    // its description; the receipt's, blank, is not stored.
    {"a code cleared, Tab", OverCode, "", Qt::Key_Tab, {0, Description}, {0, Quantity}, nullptr, ",0,0", nullptr},
};

} // namespace keycases

class LineKeys : public LineTabbing {
protected:
    // Types every case into grid (columns: Item to Amount) and returns the lines expected
    // stored, in order.
    static QStringList typeCases(LineGrid* grid, const std::array<int, 6>& column, bool sales)
    {
        using namespace keycases;
        QStringList expected;
        for (const Case& c : Cases) {
            SCOPED_TRACE(c.what);
            // The first case types into the line a new document starts with.
            const int row = expected.isEmpty() ? 0 : grid->lineCount();
            ProgramSession::clickCell(grid, row, column[Item]);
            if (c.start != NewLine) {
                ProgramSession::typeKeys("WK-1");
                ProgramSession::pressKey(Qt::Key_Return);
                if (c.start == OverCode)
                    ProgramSession::clickCell(grid, row, column[Item]);
                if (c.start == PriceOf) {
                    ProgramSession::typeKeys("3");
                    ProgramSession::pressKey(Qt::Key_Tab);
                }
            }
            const QString text = QLatin1String(c.text) == QLatin1String("TOO-LONG") ? TooLong : QString::fromLatin1(c.text);
            ProgramSession::typeKeys(text.isEmpty() ? QStringLiteral("x") : text);
            if (text.isEmpty())
                ProgramSession::pressKey(Qt::Key_Backspace);
            ProgramSession::pressKey(c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::processEvents();
            EXPECT_FALSE(grid->isEditing());
            const To& to = sales ? c.sales : c.receipt;
            EXPECT_EQ(grid->currentRow(), row + to.rows);
            EXPECT_EQ(grid->currentColumn(), column[to.cell]);
            if (c.then) {
                ProgramSession::typeKeys(QString::fromLatin1(c.then));
                ProgramSession::pressKey(Qt::Key_Return);
            }
            if (const char* line = sales ? c.salesLine : c.receiptLine)
                expected << QString::fromLatin1(line);
        }
        return expected;
    }

    // Saves w by its Alt key, answering the question to add each unknown code: Yes for NEW-Y.
    static void saveAnsweringMissingItems(DocumentEditorBase* w, QStringList* asked)
    {
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [asked] {
            auto* box = qobject_cast<dlgYesNo*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            const QString question = box->Msg->text();
            *asked << question.section(QLatin1Char('\n'), 0, 0).remove(QStringLiteral("The Item:")).trimmed();
            ProgramSession::click(question.contains(QLatin1String("NEW-Y")) ? box->YesButton : box->NoButton);
        });
        answer.start();
        save(w);
    }
};
STOCKLANE_BOTH_ENGINES(LineKeys);

TEST_P(LineKeys, AfterEveryKindOfEditTheCursorStandsWhereTheLineGoesOn)
{
    const LineColumns c = SalesLineColumns();
    QStringList expected;
    QStringList asked;
    QStringList told;
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); },
                                        [&](Invoice* w) {
                                            expected = typeCases(w->grdDataGrid(),
                                                                 {c.item, c.description, c.taxable, c.quantity, c.price, c.amount}, true);
                                            told = TestPresenter().prompts();
                                            saveAnsweringMissingItems(w, &asked);
                                        });
    EXPECT_EQ(session->rows("select ProductCode, Quantity, UnitPrice from InvoiceDetail order by InvDetKey"), expected.join('|'));
    EXPECT_EQ(asked, QStringList({"NEW-Y", "NEW-N", "NEW-U"}));
    // The stock check speaks for KIT, its item and its quantity.
    const QString noStock = QStringLiteral("We have only   0 units of this product");
    EXPECT_EQ(told, QStringList({"Too large Product Code", noStock, noStock}));

    namespace R = ReceiptColumn;
    asked.clear();
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             expected = typeCases(w->grdDataGrid(),
                                                                  {R::ProductCode, R::Description, R::Taxable, R::ToDayReceiv,
                                                                   R::ReceivPrice, R::Extention},
                                                                  false);
                                             told = TestPresenter().prompts();
                                             saveAnsweringMissingItems(w, &asked);
                                         });
    EXPECT_EQ(session->rows("select ProductCode, ToDayReceiv, ReceivPrice from ReceiverDetail order by RecDetKey"), expected.join('|'));
    EXPECT_EQ(asked, QStringList({"NEW-N", "NEW-U"})) << "NEW-Y is an item now";
    EXPECT_EQ(told, QStringList({"Too large Product Name"}));
    EXPECT_EQ(session->rows("select ProductName from Product where ProductName like 'NEW-%' order by ProductName"), "NEW-Y");
}

// A key a cell does not take is told, not dropped unseen: the computer beeps and the status line
// says what was not taken, in which cell of which line, until a cell takes a text. A code typed
// into a Quantity cell (the invoice, the receipt, the transfer), a letter into a Price, which
// keeps its price; a quantity typed into the Quantity of a work order's line without an item,
// which that grid refuses to edit; a key on the receipt's Amount, which is not typed into. The
// cursor stays, and the line is stored as it was typed after.
TEST_P(LineKeys, AKeyACellDoesNotTakeIsTold)
{
    struct Told {
        QString status;
        int row, column;
    };
    const auto typeAndLook = [](DocumentEditorBase* w, int row, int column, const char* keys) {
        LineGrid* grid = w->grdDataGrid();
        if (grid->currentRow() != row || grid->currentColumn() != column) // a click on it would open it
            ProgramSession::clickCell(grid, row, column);
        ProgramSession::typeKeys(QString::fromLatin1(keys));
        ProgramSession::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        return Told{ProgramSession::child<StatusLine>(w, "StatusLine1")->Stext(), grid->currentRow(), grid->currentColumn()};
    };
    const auto typeOn = [](DocumentEditorBase* w, const char* keys) {
        ProgramSession::typeKeys(QString::fromLatin1(keys));
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        return ProgramSession::child<StatusLine>(w, "StatusLine1")->Stext();
    };

    const LineColumns c = SalesLineColumns();
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); }, [&](Invoice* w) {
        ProgramSession::clickCell(w->grdDataGrid(), 0, c.item);
        ProgramSession::typeKeys("WK-1");
        ProgramSession::pressKey(Qt::Key_Tab);
        Told told = typeAndLook(w, 0, c.quantity, "T1");
        EXPECT_EQ(told.status, "Quantity of line 1: \"T1\" cannot be read as a number.");
        EXPECT_EQ(std::pair(told.row, told.column), std::pair(0, c.quantity));
        EXPECT_EQ(typeOn(w, "4"), "") << "a text taken ends it";
        told = typeAndLook(w, 0, c.price, "x");
        EXPECT_EQ(told.status, "Price of line 1: \"x\" cannot be read as a number.");
        EXPECT_EQ(std::pair(told.row, told.column), std::pair(0, c.price));
        save(w);
    });
    EXPECT_EQ(session->rows("select ProductCode, Quantity, UnitPrice from InvoiceDetail"), "WK-1,4,12") << "the price as it was";

    namespace R = ReceiptColumn;
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             ProgramSession::clickCell(w->grdDataGrid(), 0, R::ProductCode);
                                             ProgramSession::typeKeys("WK-1");
                                             ProgramSession::pressKey(Qt::Key_Tab);
                                             Told told = typeAndLook(w, 0, R::ToDayReceiv, "kabel");
                                             EXPECT_EQ(told.status, "Quantity of line 1: \"kabel\" cannot be read as a number.");
                                             EXPECT_EQ(std::pair(told.row, told.column), std::pair(0, int(R::ToDayReceiv)));
                                             told = typeAndLook(w, 0, R::Extention, "5");
                                             EXPECT_EQ(told.status, "The Amount of line 1 is not typed into.");
                                             ProgramSession::clickCell(w->grdDataGrid(), 0, R::ToDayReceiv);
                                             EXPECT_EQ(typeOn(w, "2"), "");
                                             save(w);
                                         });
    EXPECT_EQ(session->rows("select ProductCode, ToDayReceiv from ReceiverDetail"), "WK-1,2");

    namespace W = WorkOrderColumn;
    ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewWorkOrder")->trigger(); },
                                         [&](InvoiceO* w) {
                                             ProgramSession::typeStockHeader(w);
                                             const Told told = typeAndLook(w, 0, W::Quantity, "3");
                                             EXPECT_EQ(told.status, "Line 1 has no item: type its item before its Quantity.");
                                             EXPECT_EQ(std::pair(told.row, told.column), std::pair(0, int(W::UnitPrice)))
                                                 << "Tab goes on from the cell, as from any cell not typed into";
                                             ProgramSession::clickCell(w->grdDataGrid(), 0, W::ProductCode);
                                             ProgramSession::typeKeys("WK-1");
                                             ProgramSession::pressKey(Qt::Key_Tab);
                                             EXPECT_EQ(typeOn(w, "3"), "F4 - Item List") << "the grid's own hint again";
                                             save(w);
                                         });
    EXPECT_EQ(session->rows("select ProductCode, Quantity from InvoiceDetail where InvKey = -3"), "WK-1,3");

    ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewTransfer")->trigger(); },
                                         [&](InvoiceO* w) {
                                             ProgramSession::typeStockHeader(w);
                                             ProgramSession::clickCell(w->grdDataGrid(), 0, W::ProductCode);
                                             ProgramSession::typeKeys("WK-1");
                                             ProgramSession::pressKey(Qt::Key_Tab);
                                             const Told told = typeAndLook(w, 0, W::Quantity, "T1");
                                             EXPECT_EQ(told.status, "Quantity of line 1: \"T1\" cannot be read as a number.");
                                             EXPECT_EQ(std::pair(told.row, told.column), std::pair(0, int(W::Quantity)));
                                             EXPECT_EQ(typeOn(w, "2"), "F4 - Item List");
                                             save(w);
                                         });
    EXPECT_EQ(session->rows("select ProductCode, Quantity from InvoiceDetail where InvKey = -3 order by InvDetKey"), "WK-1,3|WK-1,2");
}

// The empty new line after a group's foot takes typing as any new line does, in every line
// grid: Down from the group onto it, a code typed and left by Tab, Enter or Down, its quantity
// typed next; a second group right after the first; unknown codes there, added at the save or
// not. The foot keeps its own cells locked. No stock warning for a group.
namespace aftergroup {

struct Case {
    const char* what;
    const char* code;
    Qt::Key key;
    const char* quantity; // typed next, then Enter; null: none
};

const Case Cases[] = {
    {"a second group, Tab", "SET", Qt::Key_Tab, nullptr},
    {"a code, Tab", "WK-1", Qt::Key_Tab, "3"},
    {"a code, Enter", "WK-1", Qt::Key_Return, "4"},
    {"a code, Down", "WK-1", Qt::Key_Down, "5"},
    {"an unknown code, Tab", "NEW-Y", Qt::Key_Tab, nullptr},
    {"an unknown code, Enter", "NEW-N", Qt::Key_Return, nullptr},
};

} // namespace aftergroup

class LinesAfterAGroup : public LineKeys {
protected:
    void SetUp() override
    {
        LineKeys::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem("BOLT", "Bolt", 1, 0.5, 2, true);
        addItem("SET", "Set", 0, 0, 7);
        run("insert into ProductSet (ProductGroup, Component, Quantity) select g.ProductKey, c.ProductKey, ? from Product g, "
            "Product c where g.ProductCode = 'SET' and c.ProductCode = ?",
            {2, "WK-1"});
        run("insert into ProductSet (ProductGroup, Component, Quantity) select g.ProductKey, c.ProductKey, ? from Product g, "
            "Product c where g.ProductCode = 'SET' and c.ProductCode = ?",
            {1, "BOLT"});
        TestPresenter().clear();
    }

    // Down until the cursor stands on the grid's empty new line, then to its Item cell.
    static void downToTheNewLine(LineGrid* grid, int item)
    {
        for (int i = 0; i < 30 && !grid->isOnNewRow(); ++i)
            ProgramSession::pressKey(Qt::Key_Down);
        ASSERT_TRUE(grid->isOnNewRow());
        if (grid->currentColumn() != item)
            ProgramSession::pressKey(Qt::Key_Home);
        ASSERT_EQ(grid->currentColumn(), item);
    }

    // A group typed into row 0, then every case typed into the new line after a group's foot
    // (a group typed first where the line before is none). shown gets what each line's Item
    // cell shows, in order.
    static void typeAfterGroups(LineGrid* grid, int item, int quantity, int itemType, QString* shown)
    {
        using namespace aftergroup;
        auto typeGroup = [&] {
            ProgramSession::typeKeys("SET");
            ProgramSession::pressKey(Qt::Key_Tab);
            QApplication::processEvents();
        };
        ProgramSession::clickCell(grid, 0, item);
        typeGroup();
        for (const Case& c : Cases) {
            SCOPED_TRACE(c.what);
            const auto lastType = [&] { return ToLong(NzZero(grid->lineModel()->value(grid->lineCount() - 1, itemType))); };
            if (lastType() != GroupFootType) {
                downToTheNewLine(grid, item);
                typeGroup();
            }
            ASSERT_EQ(lastType(), GroupFootType);
            const int row = grid->lineCount();
            downToTheNewLine(grid, item);
            ProgramSession::typeKeys(QString::fromLatin1(c.code));
            ProgramSession::pressKey(c.key);
            QApplication::processEvents();
            ASSERT_GT(grid->lineCount(), row) << "no line was added";
            EXPECT_EQ(cell(grid, row, item), QString::fromLatin1(c.code));
            if (c.quantity) {
                EXPECT_EQ(grid->currentRow(), row);
                EXPECT_EQ(grid->currentColumn(), quantity);
                ProgramSession::typeKeys(QString::fromLatin1(c.quantity));
                ProgramSession::pressKey(Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(cell(grid, row, quantity), QString::fromLatin1(c.quantity));
            }
        }
        // The foot keeps its cells locked: nothing typed over its item lands.
        int foot = 0;
        while (foot < grid->lineCount() && ToLong(NzZero(grid->lineModel()->value(foot, itemType))) != GroupFootType)
            ++foot;
        ProgramSession::clickCell(grid, foot, item);
        ProgramSession::typeKeys("WK-1");
        ProgramSession::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(cell(grid, foot, item), QString::fromLatin1(GroupFootItem));
        QStringList items;
        for (int r = 0; r < grid->lineCount(); ++r)
            items << cell(grid, r, item);
        *shown = items.join('|');
    }
};
STOCKLANE_BOTH_ENGINES(LinesAfterAGroup);

// One group: its head, its two members and its foot.
const QString Group = QStringLiteral("SET|WK-1|BOLT|* Subtotal *");

TEST_P(LinesAfterAGroup, TheNewLineAfterAGroupsFootTakesTyping)
{
    const QString shown = QStringList{Group, Group, "WK-1", Group, "WK-1", Group, "WK-1", Group, "NEW-Y", Group, "NEW-N"}.join('|');
    const LineColumns c = SalesLineColumns();
    QStringList asked;
    ProgramSession::whileModal<Invoice>([] { OpenWindow(OpenRequest{OpenerKind::Invoice, -1, true, {}}); },
                                        [&](Invoice* w) {
                                            QString items;
                                            typeAfterGroups(w->grdDataGrid(), c.item, c.quantity, c.itemType, &items);
                                            EXPECT_EQ(items, shown);
                                            EXPECT_EQ(TestPresenter().prompts(), QStringList()) << "no stock warning";
                                            saveAnsweringMissingItems(w, &asked);
                                        });
    // The totals keep a sales foot's quantity at 0.
    QString group = "SET,1|WK-1,2|BOLT,1|* Subtotal *,0";
    EXPECT_EQ(session->rows("select ProductCode, Quantity from InvoiceDetail order by InvDetKey"),
              QStringList({group, group, "WK-1,3", group, "WK-1,4", group, "WK-1,5", group, "NEW-Y,0", group, "NEW-N,0"}).join('|'));
    EXPECT_EQ(asked, QStringList({"NEW-Y", "NEW-N"}));

    namespace R = ReceiptColumn;
    asked.clear();
    ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), "mnuNewReceiver")->trigger(); },
                                         [&](Receiver* w) {
                                             QString items;
                                             typeAfterGroups(w->grdDataGrid(), R::ProductCode, R::ToDayReceiv, R::ItemType, &items);
                                             EXPECT_EQ(items, shown);
                                             EXPECT_EQ(TestPresenter().prompts(), QStringList());
                                             saveAnsweringMissingItems(w, &asked);
                                         });
    group = "SET,1|WK-1,2|BOLT,1|* Subtotal *,1";
    EXPECT_EQ(session->rows("select ProductCode, ToDayReceiv from ReceiverDetail order by RecDetKey"),
              QStringList({group, group, "WK-1,3", group, "WK-1,4", group, "WK-1,5", group, "NEW-Y,1", group, "NEW-N,0"}).join('|'));
    EXPECT_EQ(asked, QStringList({"NEW-N"})) << "NEW-Y is an item now";
}

TEST_P(LinesAfterAGroup, TheNewLineAfterAGroupsFootTakesTypingInAWorkOrderAndATransfer)
{
    namespace C = WorkOrderColumn;
    const QString shown = QStringList{Group, Group, "WK-1", Group, "WK-1", Group, "WK-1", Group, "NEW-Y", Group, "NEW-N"}.join('|');
    const QString stored = QStringLiteral("select ProductCode, Quantity from InvoiceDetail where InvKey = -3 order by InvDetKey");
    for (const char* menu : {"mnuNewWorkOrder", "mnuNewTransfer"}) {
        SCOPED_TRACE(menu);
        const QString before = session->rows(stored);
        QStringList asked;
        ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), menu)->trigger(); },
                                             [&](InvoiceO* w) {
                                                 ProgramSession::typeStockHeader(w);
                                                 TestPresenter().clear();
                                                 QString items;
                                                 typeAfterGroups(w->grdDataGrid(), C::ProductCode, C::Quantity, C::ItemType, &items);
                                                 EXPECT_EQ(items, shown);
                                                 // The work order's save added NEW-Y, of which the
                                                 // transfer asks more than there is.
                                                 EXPECT_EQ(TestPresenter().prompts().join('|'),
                                                           menu == std::string("mnuNewTransfer")
                                                               ? "We have only   0 units of this product"
                                                               : "");
                                                 saveAnsweringMissingItems(w, &asked);
                                             });
        const QString group = "SET,1|WK-1,2|BOLT,1|* Subtotal *,0";
        const QString newY = menu == std::string("mnuNewTransfer") ? "NEW-Y,1" : "NEW-Y,0";
        EXPECT_EQ(session->rows(stored),
                  (before.isEmpty() ? QString() : before + "|")
                      + QStringList({group, group, "WK-1,3", group, "WK-1,4", group, "WK-1,5", group, newY, group, "NEW-N,0"}).join('|'));
    }
}

} // namespace
