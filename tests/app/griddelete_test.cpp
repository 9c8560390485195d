// Lines deleted in a document window that has just opened or just been saved, where the grid
// has no cell of its own yet, keys and clicks alone: a line chosen by a click on its heading, two
// chosen together (Shift+click), a group by its head or its foot; by the grid's own Delete, by
// Alt+D and by the Delete line button, also after a click elsewhere. The cursor then stands in
// the Item cell of the line that followed the deleted ones, so that an item typed on at once
// replaces that line (or makes a new one), never the line above. In every document window. And a
// refusal told on the status line is gone once the document is saved.
#include "programsession.h"

#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "sales/lineoperations.h"
#include "sales/ui/invoice.h"
#include "stock/receiptlayout.h"
#include "stock/receiptlines.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"
#include "stock/workorderlayout.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum class Window { Sales, Receipt, Stock };

// A document window as the tests open it: new, and again from its list.
struct Kind {
    const char* name;
    Window window;
    OpenerKind opener; // the sales kinds
    const char* menu;  // the others: the main window's menu entry
    long listTab;
    const char* stored; // its lines under a number (%1): code, quantity
    int item;
    int quantity;
};

const Kind Kinds[] = {
    {"invoice", Window::Sales, OpenerKind::Invoice, nullptr, 8,
     "select ProductCode, Quantity from InvoiceDetail where InvNomer = '%1' order by InvDetKey", 2, 5},
    {"sales receipt", Window::Sales, OpenerKind::SaleReceipt, nullptr, 21,
     "select ProductCode, Quantity from InvoiceDetail where InvNomer = '%1' order by InvDetKey", 2, 5},
    {"sales order", Window::Sales, OpenerKind::SalesOrder, nullptr, 7,
     "select ProductCode, Quantity from OrderDetail where InvNomer = '%1' order by InvDetKey", 2, 5},
    {"estimate", Window::Sales, OpenerKind::Estimate, nullptr, 25,
     "select ProductCode, Quantity from EstimateDetail where InvNomer = '%1' order by InvDetKey", 2, 5},
    {"receipt", Window::Receipt, OpenerKind::Invoice, "mnuNewReceiver", 4,
     "select ProductCode, ToDayReceiv from ReceiverDetail where ReceiverNomer = '%1' order by RecDetKey",
     ReceiptColumn::ProductCode, ReceiptColumn::ToDayReceiv},
    {"work order", Window::Stock, OpenerKind::Invoice, "mnuNewWorkOrder", 22,
     "select ProductCode, Quantity from InvoiceDetail where InvNomer = '%1' and InvKey = -3 order by InvDetKey",
     WorkOrderColumn::ProductCode, WorkOrderColumn::Quantity},
    {"transfer", Window::Stock, OpenerKind::Invoice, "mnuNewTransfer", 23,
     "select ProductCode, Quantity from InvoiceDetail where InvNomer = '%1' and InvKey = -3 order by InvDetKey",
     WorkOrderColumn::ProductCode, WorkOrderColumn::Quantity},
};

// Where the delete starts: the document opened again from its list; right after Alt+S on it
// new; opened, its lines chosen, then a click in its number box.
enum class Start { Opened, Saved, ClickedAway };
// What is chosen by the headings: line 2; lines 1 and 2; a group's head; its foot.
enum class Choice { OneLine, TwoLines, GroupHead, GroupFoot };
enum class Command { GridDelete, AltD, Button };

struct Case {
    Start start;
    Choice choice;
    Command command;
};

const char* Text(Start s) { return s == Start::Opened ? "opened" : s == Start::Saved ? "saved" : "a click elsewhere"; }
const char* Text(Choice c)
{
    return c == Choice::OneLine ? "line 2" : c == Choice::TwoLines ? "lines 1 and 2" : c == Choice::GroupHead ? "a group's head" : "a group's foot";
}
const char* Text(Command c) { return c == Command::GridDelete ? "Delete" : c == Command::AltD ? "Alt+D" : "the Delete line button"; }

class GridDelete : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* code : {"GERAET", "LEUCHTE", "KABEL", "SCHRAUBE"})
            addItem(QString::fromLatin1(code), QString::fromLatin1(code), 10, 5, 2);
        addItem("SET", "Set", 0, 0, GroupHeadType);
        for (const char* member : {"KABEL", "SCHRAUBE"})
            run("insert into ProductSet (ProductGroup, Component, Quantity) select g.ProductKey, c.ProductKey, 1 from "
                "Product g, Product c where g.ProductCode = 'SET' and c.ProductCode = ?",
                {QString::fromLatin1(member)});
        addItem("KIT", "Kit", 30, 15, 12);
        addLocation("Back");
        // Enough of everything where the documents take it from that no stock warning comes.
        run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) select "
            "'0', ProductKey, 1000, 1, 0, 0 from Product");
        TestPresenter().clear();
    }

    // act in a new document of kind (a stock window's header typed first).
    void inNew(const Kind& k, const std::function<void(DocumentEditorBase*)>& act)
    {
        const auto work = [&](DocumentEditorBase* w) {
            ProgramSession::typeStockHeader(w);
            act(w);
        };
        if (k.window == Window::Sales)
            ProgramSession::whileModal<Invoice>([&] { OpenWindow(OpenRequest{k.opener, -1, true, {}}); }, work);
        else if (k.window == Window::Receipt)
            ProgramSession::whileModal<Receiver>([&] { ProgramSession::child<QAction>(session->mainWindow(), k.menu)->trigger(); },
                                                 work);
        else
            ProgramSession::whileModal<InvoiceO>([&] { ProgramSession::child<QAction>(session->mainWindow(), k.menu)->trigger(); },
                                                 work);
    }

    // act in the stored document number of kind, opened again from its list.
    void inStored(const Kind& k, const QString& number, const std::function<void(DocumentEditorBase*)>& act)
    {
        if (k.window == Window::Sales)
            openFromList<Invoice>(k.listTab, number, act);
        else if (k.window == Window::Receipt)
            openFromList<Receiver>(k.listTab, number, act);
        else
            openFromList<InvoiceO>(k.listTab, number, act);
    }

    // Each code typed into the new line, Tab, its quantity, Enter.
    static void typeLines(const Kind& k, LineGrid* grid, const QList<std::pair<const char*, const char*>>& lines)
    {
        for (const auto& [code, quantity] : lines) {
            const int row = grid->lineCount() == 1 && grid->lineModel()->value(0, k.item).toString().trimmed().isEmpty()
                                ? 0
                                : grid->lineCount();
            ProgramSession::clickCell(grid, row, k.item);
            ProgramSession::typeKeys(QString::fromLatin1(code));
            ProgramSession::pressKey(Qt::Key_Tab);
            if (quantity) {
                ProgramSession::typeKeys(QString::fromLatin1(quantity));
                ProgramSession::pressKey(Qt::Key_Return);
            }
            QApplication::processEvents();
        }
    }

    // Alt+S; the document's number.
    static QString save(DocumentEditorBase* w)
    {
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); }))
            << TestPresenter().prompts().join(" / ").toStdString();
        ProgramSession::settleQueuedWork();
        return w->findChild<QLineEdit*>(QStringLiteral("txtFields_1"))->text().trimmed();
    }

    static void clickHeading(LineGrid* grid, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        ProgramSession::activate(grid->window());
        const QHeaderView* h = grid->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, keys,
                          QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
    }

    // The command on the lines chosen; the cursor then in the grid, on row's Item cell.
    static void runCommand(DocumentEditorBase* w, LineGrid* grid, Command command)
    {
        if (command == Command::GridDelete) {
            ProgramSession::pressKey(Qt::Key_Delete);
        } else if (command == Command::AltD) {
            ProgramSession::pressKey(Qt::Key_D, Qt::AltModifier);
        } else {
            ProgramSession::click(w->findChild<QPushButton*>(QStringLiteral("cmdDelete")));
        }
        EXPECT_TRUE(ProgramSession::waitUntil([grid] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == grid || grid->isAncestorOf(f));
        }));
    }

    // The case in a document of kind: its lines GERAET 1, LEUCHTE 3, KABEL 4 (a group SET between
    // GERAET and LEUCHTE for the group cases); the lines chosen, the command, Yes to the group
    // question; then SCHRAUBE, Tab, 2, Tab typed and the document saved. What it stores.
    QString runCase(const Kind& k, const Case& c)
    {
        const bool group = c.choice == Choice::GroupHead || c.choice == Choice::GroupFoot;
        const QList<std::pair<const char*, const char*>> lines =
            group ? QList<std::pair<const char*, const char*>>{{"GERAET", "1"}, {"SET", nullptr}, {"LEUCHTE", "3"}}
                  : QList<std::pair<const char*, const char*>>{{"GERAET", "1"}, {"LEUCHTE", "3"}, {"KABEL", "4"}};
        const auto deleteAndTypeOn = [&](DocumentEditorBase* w) {
            LineGrid* grid = w->grdDataGrid();
            ASSERT_EQ(grid->lineCount(), group ? 6 : 3);
            EXPECT_TRUE(grid->isColumnHidden(grid->currentColumn())) << "no cell chosen yet";
            // Group: GERAET, the head, KABEL, SCHRAUBE, the foot, LEUCHTE.
            if (c.choice == Choice::TwoLines) {
                clickHeading(grid, 0);
                clickHeading(grid, 1, Qt::ShiftModifier);
            } else {
                clickHeading(grid, c.choice == Choice::GroupFoot ? 4 : 1);
            }
            if (c.start == Start::ClickedAway)
                ProgramSession::click(w->findChild<QLineEdit*>(QStringLiteral("txtFields_1")));
            if (group)
                TestPresenter().answers << Vb::Yes;
            runCommand(w, grid, c.command);
            EXPECT_EQ(TestPresenter().answers.size(), 0) << "the group question";
            // The line that followed: KABEL (LEUCHTE after a group).
            const int followed = c.choice == Choice::TwoLines ? 0 : 1;
            EXPECT_EQ(std::pair(grid->currentRow(), grid->currentColumn()), std::pair(followed, k.item));
            EXPECT_EQ(grid->lineModel()->value(followed, k.item).toString(), group ? "LEUCHTE" : "KABEL");
            ProgramSession::typeKeys("SCHRAUBE");
            ProgramSession::pressKey(Qt::Key_Tab);
            ProgramSession::typeKeys("2");
            ProgramSession::pressKey(Qt::Key_Tab);
            save(w);
            w->close();
        };
        QString number;
        inNew(k, [&](DocumentEditorBase* w) {
            typeLines(k, w->grdDataGrid(), lines);
            number = save(w);
            if (c.start == Start::Saved)
                deleteAndTypeOn(w);
            else
                w->close();
        });
        if (number.isEmpty())
            return QStringLiteral("(not saved)");
        if (c.start != Start::Saved)
            inStored(k, number, deleteAndTypeOn);
        return session->rows(QString::fromLatin1(k.stored).arg(number));
    }
};
STOCKLANE_BOTH_ENGINES(GridDelete);

// Every start, choice and command in an invoice; a few of them in each other window.
TEST_P(GridDelete, TheCursorGoesOnAtTheLineThatFollowedTheDeletedOnes)
{
    const Case every[] = {
        {Start::Opened, Choice::OneLine, Command::GridDelete},     {Start::Saved, Choice::OneLine, Command::AltD},
        {Start::ClickedAway, Choice::OneLine, Command::AltD},      {Start::Opened, Choice::TwoLines, Command::GridDelete},
        {Start::Saved, Choice::TwoLines, Command::Button},         {Start::ClickedAway, Choice::TwoLines, Command::Button},
        {Start::Opened, Choice::GroupHead, Command::AltD},         {Start::Saved, Choice::GroupHead, Command::GridDelete},
        {Start::Opened, Choice::GroupFoot, Command::Button},       {Start::Saved, Choice::GroupFoot, Command::GridDelete},
        {Start::ClickedAway, Choice::GroupFoot, Command::AltD},    {Start::Opened, Choice::OneLine, Command::Button},
        {Start::Opened, Choice::TwoLines, Command::AltD},         {Start::ClickedAway, Choice::GroupHead, Command::Button},
    };
    const Case some[] = {
        {Start::Opened, Choice::OneLine, Command::GridDelete},
        {Start::Saved, Choice::TwoLines, Command::AltD},
        {Start::ClickedAway, Choice::GroupFoot, Command::Button},
        {Start::Saved, Choice::GroupHead, Command::GridDelete},
    };
    for (const Kind& k : Kinds) {
        const bool invoice = &k == &Kinds[0];
        const bool otherSales = k.window == Window::Sales && !invoice;
        const int count = invoice ? int(std::size(every)) : otherSales ? 1 : int(std::size(some));
        for (int i = 0; i < count; ++i) {
            const Case& c = invoice ? every[i] : some[otherSales ? (&k - Kinds) - 1 : i];
            SCOPED_TRACE(std::string(k.name) + ", " + Text(c.start) + ", " + Text(c.choice) + ", " + Text(c.command));
            // What was left, SCHRAUBE typed over the line that followed (KABEL, or LEUCHTE after
            // a group).
            EXPECT_EQ(runCase(k, c), c.choice == Choice::TwoLines ? "SCHRAUBE,2" : "GERAET,1|SCHRAUBE,2");
            TestPresenter().clear();
        }
    }
}

// The last line chosen by its heading and deleted right after the window opened: the cursor is
// on the new line, and what is typed makes a line.
TEST_P(GridDelete, DeletingTheLastLineGoesOnAtTheNewLine)
{
    const Kind& k = Kinds[0];
    QString number;
    inNew(k, [&](DocumentEditorBase* w) {
        typeLines(k, w->grdDataGrid(), {{"GERAET", "1"}, {"LEUCHTE", "3"}});
        number = save(w);
        w->close();
    });
    inStored(k, number, [&](DocumentEditorBase* w) {
        LineGrid* grid = w->grdDataGrid();
        clickHeading(grid, 1);
        ProgramSession::pressKey(Qt::Key_Delete);
        EXPECT_TRUE(grid->isOnNewRow());
        EXPECT_EQ(std::pair(grid->currentRow(), grid->currentColumn()), std::pair(1, k.item));
        ProgramSession::typeKeys("KABEL");
        ProgramSession::pressKey(Qt::Key_Tab);
        ProgramSession::typeKeys("5");
        ProgramSession::pressKey(Qt::Key_Tab);
        save(w);
        w->close();
    });
    EXPECT_EQ(session->rows(QString::fromLatin1(k.stored).arg(number)), "GERAET,1|KABEL,5");
}

// A refusal told on the status line ("Quantity of line 1: \"x\" cannot be read as a number.") is over once
// the document is saved: the save clears it, in every kind of window.
TEST_P(GridDelete, ASaveClearsARefusalTold)
{
    for (const Kind* k : {&Kinds[0], &Kinds[4], &Kinds[5]}) {
        SCOPED_TRACE(k->name);
        inNew(*k, [&](DocumentEditorBase* w) {
            LineGrid* grid = w->grdDataGrid();
            auto* status = w->findChild<StatusLine*>(QStringLiteral("StatusLine1"));
            typeLines(*k, grid, {{"KABEL", "2"}});
            ProgramSession::clickCell(grid, 0, k->quantity);
            ProgramSession::typeKeys("zwei");
            ProgramSession::pressKey(Qt::Key_Tab);
            EXPECT_TRUE(status->Stext().contains("of line 1: ") && status->Stext().contains("cannot be read as a number"))
                << status->Stext().toStdString();
            save(w);
            EXPECT_FALSE(status->Stext().contains("cannot be read as a number")) << status->Stext().toStdString();
            w->close();
        });
    }
}

} // namespace
