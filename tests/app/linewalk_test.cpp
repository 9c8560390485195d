// A person's keys over the line grid of every document window, chosen by a seeded random walk:
// an item typed by any name the program shows for it (its code, its full name, its own name, in
// lower case, with blanks around it), a group, a quantity or a price, each typed into whichever
// cell the cursor stands in and left by Tab, Shift+Tab, Enter, Up or Down, or by the command that
// follows it; lines chosen by clicks on their headings (one, a run by Shift+click, one more by
// Ctrl+click) and deleted by the grid's own Delete, by Alt+D or by the Delete line button; Insert
// line and Delete line by their keys; Tab, Home, End and the arrows, clicks on cells, a location
// chosen in a line's Location cell, and saves. Its steps also start from a window just saved
// and one just opened again from its list, where the grid has no cell chosen. Some walks type
// another header location first, some show the lines' Location column (the lines keep their own
// locations then). A model of the lines keeps what was typed where, by the rules of the line
// grid, and the location each line shows and goes to. After every step the cursor, the lines
// chosen, the lines the window shows and their locations are compared with it, and after every
// save the lines stored and where. Numbers are typed small, past 1000 and past 100000, in the
// locale's form and in the other one. The suite runs a few fixed seeds over every line grid at
// the Forms Font 8 and 14 pt, in English, German, Spanish and Indian English and under C.UTF-8;
// STOCKLANE_LINE_WALK_SEEDS ("1-300", "7,12") and
// STOCKLANE_LINE_WALK_STEPS run others.
#include "programsession.h"

#include "core/base/localenumberform.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "printing/defaulttemplatetexts.h"
#include "sales/lineoperations.h"
#include "sales/ui/invoice.h"
#include "stock/receiptlayout.h"
#include "stock/receiptlines.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"
#include "stock/workorderlayout.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

namespace {

// --- the windows

enum class Role { Item, Description, Tax, Quantity, Price, Amount, Other };

enum class Window { Sales, Receipt, Stock };

// A document window as the walk opens and reads it.
struct Kind {
    const char* name;
    Window window;
    OpenerKind opener;   // the sales kinds
    const char* menu;    // the others: the main window's menu entry
    const char* table;   // the stored lines
    const char* numberColumn;
    const char* quantityColumn;
    const char* priceColumn;
    const char* keyColumn;
    LineColumns columns; // of the grid
    int price;           // the grid's price column typed into (a receipt's is what the goods cost)
    int location;        // the grid's Location column (the location's name)
    const char* form;    // its screen templates' kind
    long listTab;        // the main window's tab of its list
};

const Kind Kinds[] = {
    {"invoice", Window::Sales, OpenerKind::Invoice, nullptr, "InvoiceDetail", "InvNomer", "Quantity", "UnitPrice",
     "InvDetKey", SalesLineColumns(), SalesLineColumns().price, 11, "Invoice", 8},
    {"sales receipt", Window::Sales, OpenerKind::SaleReceipt, nullptr, "InvoiceDetail", "InvNomer", "Quantity",
     "UnitPrice", "InvDetKey", SalesLineColumns(), SalesLineColumns().price, 11, "SaleReceipt", 21},
    {"sales order", Window::Sales, OpenerKind::SalesOrder, nullptr, "OrderDetail", "InvNomer", "Quantity", "UnitPrice",
     "InvDetKey", SalesLineColumns(), SalesLineColumns().price, 11, "Order", 7},
    {"estimate", Window::Sales, OpenerKind::Estimate, nullptr, "EstimateDetail", "InvNomer", "Quantity", "UnitPrice",
     "InvDetKey", SalesLineColumns(), SalesLineColumns().price, 11, "Estimate", 25},
    {"receipt", Window::Receipt, OpenerKind::Invoice, "mnuNewReceiver", "ReceiverDetail", "ReceiverNomer",
     "ToDayReceiv", "ReceivPrice", "RecDetKey", ReceiptLineColumns(), ReceiptColumn::ReceivPrice,
     ReceiptColumn::WarehouseName, "Receiver", 4},
    {"work order", Window::Stock, OpenerKind::Invoice, "mnuNewWorkOrder", "InvoiceDetail", "InvNomer", "Quantity",
     "UnitPrice", "InvDetKey", WorkOrderLineColumns(), WorkOrderLineColumns().price, WorkOrderColumn::Location,
     "WorkOrder", 22},
    {"transfer", Window::Stock, OpenerKind::Invoice, "mnuNewTransfer", "InvoiceDetail", "InvNomer", "Quantity",
     "UnitPrice", "InvDetKey", WorkOrderLineColumns(), WorkOrderLineColumns().price, WorkOrderColumn::Location,
     "Transfer", 23},
};

// --- the items, by every name the program shows for them

struct Item {
    QString fullName;
    QStringList names; // code, own name, full name
    QString description;
    long type = 2;
    double price = 0; // sales price
    QList<QPair<QString, double>> components; // a group's: full name and quantity
};

const QList<Item>& Items()
{
    static const QList<Item> items{
        {"KABEL", {"KABEL", "Kabel"}, "Kabel", 2, 3.5, {}},
        {"SCHRAUBE", {"SCHRAUBE", "Schraube"}, "Schraube", 2, 0.25, {}},
        {"STUHL", {"STUHL", "Stuhl"}, "Stuhl", 2, 40, {}},
        {"STUHL:ROT", {"ST-101", "ROT", "STUHL:ROT"}, "Stuhl rot", 2, 45, {}},
        {"DIENST", {"DIENST", "Dienst"}, "Dienst", 1, 12, {}},
        {"SET", {"SET", "Set"}, "Set", GroupHeadType, 0, {{"KABEL", 1}, {"SCHRAUBE", 2}}},
    };
    return items;
}

const Item* ItemNamed(const QString& text)
{
    const QString t = text.trimmed();
    for (const Item& i : Items())
        for (const QString& n : i.names)
            if (n.compare(t, Qt::CaseInsensitive) == 0)
                return &i;
    return nullptr;
}

// --- the model

struct Line {
    QString item;
    QString description;
    double quantity = 0;
    double price = 0;
    long type = 0;
    bool known = false; // names an item by its key
    QString own;        // the name of its own location; empty: none
};

struct Cursor {
    int row = 0;
    int column = 0;
    bool operator==(const Cursor&) const = default;
};

// What a step's keys met that the program asks or tells: the group question (answered as
// planned), a refusal told on the status line (the line it names).
struct Met {
    int questions = 0;
    int toldLine = 0; // 0: nothing refused
    QString toldForm; // a number refused: the form the locale takes, named where it is told
};

class LineModel {
public:
    LineModel(const Kind& kind, QList<int> columns, QSet<int> locked)
        : k_(kind), columns_(std::move(columns)), locked_(std::move(locked))
    {
    }

    QList<Line> lines;
    Cursor cursor;
    int leftPos = 1;          // the line the cursor last stood on (1-based), the new-line guard's
    QList<bool> answers;      // the group questions' answers, in the order they come
    QList<int> chosen;        // the lines chosen by their headings
    bool fresh = false;       // no cell chosen yet: a window just saved or opened
    QString header;           // the header's location, as its box shows it
    QString ownPlace;         // the own location's name (location 1)
    bool keepsLocations = false; // the Location column shown: the lines keep their own locations

    // The item type a line is stored with: in the stock windows a code the item list lacks is an
    // inventory part.
    long storedType(const Line& l) const
    {
        return k_.window != Window::Sales && l.type == 0 && !l.item.trimmed().isEmpty() ? 2 : l.type;
    }
    static bool stocked(long type) { return type == 2 || type == 4 || type == 12; }
    // Where a line goes: a stocked one where the document goes, unless it keeps a location of its
    // own; the others to their own, else to the own location.
    QString storedLocation(const Line& l) const
    {
        if (stocked(storedType(l)) && (!keepsLocations || l.own.isEmpty()))
            return header;
        return l.own.isEmpty() ? ownPlace : l.own;
    }
    // What its Location cell shows: its own, else where a stocked line goes, else nothing.
    QString shownLocation(const Line& l) const
    {
        if (!l.own.isEmpty())
            return l.own;
        return stocked(storedType(l)) ? header : QString();
    }

    int pendingRow() const { return int(lines.size()); }
    const QList<int>& columns() const { return columns_; }

    Role role(int column) const
    {
        if (column == k_.columns.item)
            return Role::Item;
        if (column == k_.columns.description)
            return Role::Description;
        if (column == k_.columns.taxable)
            return Role::Tax;
        if (column == k_.columns.quantity)
            return Role::Quantity;
        if (column == k_.price)
            return Role::Price;
        if (column == k_.columns.amount)
            return Role::Amount;
        return Role::Other;
    }

    // --- keys outside a cell's editor

    // Tab on the new row's last cell goes on to the window's next box: the grid holds the focus
    // no more.
    bool focusLeft = false;

    void move(Qt::Key key, bool editing = false)
    {
        const Cursor before = cursor;
        const int at = int(columns_.indexOf(cursor.column));
        const int last = int(columns_.size()) - 1;
        switch (key) {
        case Qt::Key_Left: cursor.column = columns_[qMax(0, at - 1)]; break;
        case Qt::Key_Right: cursor.column = columns_[qMin(last, at + 1)]; break;
        case Qt::Key_Home: cursor.column = columns_.first(); break;
        case Qt::Key_End: cursor.column = columns_.last(); break;
        case Qt::Key_Up: cursor.row = qMax(0, cursor.row - 1); break;
        case Qt::Key_Down: cursor.row = qMin(pendingRow(), cursor.row + 1); break;
        case Qt::Key_Tab: // on to the next line's first cell; the new row's last cell is the end
            if (at < last) {
                cursor.column = columns_[at + 1];
            } else if (cursor.row < pendingRow()) {
                cursor.column = columns_.first();
                ++cursor.row;
            } else {
                focusLeft = !editing;
            }
            break;
        case Qt::Key_Backtab:
            if (at > 0) {
                cursor.column = columns_[at - 1];
            } else {
                // Back from the first line's first cell to the new row's last.
                cursor.column = columns_.last();
                cursor.row = cursor.row > 0 ? cursor.row - 1 : pendingRow();
            }
            break;
        default: break;
        }
        // A cursor moved to another cell leaves the lines chosen.
        if (cursor != before)
            chosen.clear();
        entered();
    }

    void click(const Cursor& at)
    {
        focusLeft = false;
        fresh = false;
        chosen.clear();
        cursor = at;
        entered();
    }

    // Lines chosen by clicks on their headings: row alone, from the line chosen last to row
    // (Shift), or row more or less (Ctrl). The cursor goes to row, in its column, or in the first
    // one shown where it stood in none; the focus to the grid.
    void chooseLine(int row, Qt::KeyboardModifiers keys)
    {
        if (keys & Qt::ShiftModifier) {
            chosen.clear();
            for (int r = qMin(anchor_, row); r <= qMax(anchor_, row); ++r)
                chosen << r;
        } else if (keys & Qt::ControlModifier) {
            if (chosen.contains(row))
                chosen.removeOne(row);
            else
                chosen << row;
            std::sort(chosen.begin(), chosen.end());
        } else {
            chosen = {row};
            anchor_ = row;
        }
        cursor.row = row;
        if (fresh || !columns_.contains(cursor.column))
            cursor.column = columns_.first();
        fresh = false;
        focusLeft = false;
        entered();
    }

    // --- typing

    // Whether the first key typed on the current cell opens its editor (a line is added first on
    // the new row, as the grid does); else the key is refused and told.
    bool openEditor(Met* met)
    {
        const Role r = role(cursor.column);
        if (locked(cursor.row, cursor.column)) {
            met->toldLine = cursor.row + 1;
            return false;
        }
        if (cursor.row == pendingRow()) {
            // The new-line guard: no blank line after a blank line last entered.
            const int position = cursor.row + 1;
            if (position > 2 && leftPos == cursor.row && blank(lines[cursor.row - 1])) {
                met->toldLine = leftPos;
                return false;
            }
            lines.append(Line{});
            leftPos = cursor.row + 1;
        }
        if (k_.window == Window::Stock && (r == Role::Tax || r == Role::Quantity || r == Role::Price || r == Role::Amount)
            && lines[cursor.row].item.trimmed().isEmpty()) {
            met->toldLine = cursor.row + 1;
            return false;
        }
        // Typing into a line chosen by its heading ends the choice.
        if (chosen.contains(cursor.row))
            chosen.clear();
        return true;
    }

    enum class Commit { Moved, Stays, Refused };

    // The text typed into the current cell (its editor open) stored; isNumber: a number in the
    // locale's own form, else a name.
    Commit commit(const QString& text, bool isNumber, double number, Met* met)
    {
        Line& line = lines[cursor.row];
        switch (role(cursor.column)) {
        case Role::Item: return commitItem(text, met);
        case Role::Description: line.description = text; return Commit::Stays;
        case Role::Tax:
            // Only the sales grid refuses a flag longer than a letter.
            if (k_.window == Window::Sales && text.size() > 1) {
                met->toldLine = cursor.row + 1;
                return Commit::Refused;
            }
            return Commit::Stays;
        case Role::Quantity:
        case Role::Price:
        case Role::Amount:
            if (!isNumber) {
                met->toldLine = cursor.row + 1;
                return Commit::Refused;
            }
            if (role(cursor.column) == Role::Price) {
                line.price = number;
            } else if (role(cursor.column) == Role::Quantity) {
                const double old = line.quantity;
                line.quantity = number;
                if (k_.window != Window::Receipt && line.type == GroupHeadType && number != old)
                    rescale(cursor.row, old);
            }
            return Commit::Stays;
        case Role::Other:
            if (!isNumber && numeric(cursor.column)) {
                met->toldLine = cursor.row + 1;
                return Commit::Refused;
            }
            return Commit::Stays;
        }
        return Commit::Stays;
    }

    // --- commands

    void insertLine()
    {
        lines.insert(cursor.row, Line{});
        cursor.column = k_.columns.item;
        chosen.clear();
        entered();
    }

    // Delete line, Alt+D, the button, or the grid's own Delete on lines chosen: the lines chosen
    // by their headings, else the current one; a group's head or foot takes its block when its
    // question is answered Yes (asked once a block). The cursor goes to the Item cell of the line
    // that followed the last line deleted, or of the new line.
    void deleteLines(Met* met)
    {
        // The command gives the grid the focus, whatever it does.
        focusLeft = false;
        QList<int> rows = chosen.isEmpty() ? QList<int>{cursor.row} : chosen;
        rows.removeIf([this](int r) { return r < 0 || r >= pendingRow(); });
        if (rows.isEmpty())
            return;
        QList<int> gone;
        QList<int> asked;
        for (int row : rows) {
            const long type = lines[row].type;
            if (type != GroupHeadType && type != GroupFootType) {
                gone << row;
                continue;
            }
            int first = row, last = row;
            if (type == GroupFootType) {
                while (first > 0 && lines[--first].type != GroupHeadType) {
                }
            } else {
                while (last + 1 < lines.size() && lines[++last].type != GroupFootType) {
                }
            }
            if (asked.contains(first))
                continue;
            asked << first;
            ++met->questions;
            if (answers.takeFirst())
                for (int r = first; r <= last; ++r)
                    gone << r;
        }
        std::sort(gone.begin(), gone.end());
        gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
        if (gone.isEmpty())
            return;
        const int next = gone.last() - int(gone.size()) + 1;
        for (auto r = gone.crbegin(); r != gone.crend(); ++r)
            lines.removeAt(*r);
        cursor = {qMin(next, pendingRow()), k_.columns.item};
        chosen.clear();
        fresh = false;
        focusLeft = false;
        entered();
    }

    // The questions a delete of the lines chosen (else the current one) asks.
    int groupQuestions() const
    {
        const QList<int> rows = chosen.isEmpty() ? QList<int>{cursor.row} : chosen;
        QList<int> asked;
        for (int row : rows) {
            if (row < 0 || row >= pendingRow())
                continue;
            const long type = lines[row].type;
            if (type != GroupHeadType && type != GroupFootType)
                continue;
            int first = row;
            if (type == GroupFootType)
                while (first > 0 && lines[--first].type != GroupHeadType) {
                }
            if (!asked.contains(first))
                asked << first;
        }
        return int(asked.size());
    }

    // What a save stores: the last line not when it is blank, a line of a code the item list
    // lacks as an inventory part in the stock windows.
    QList<Line> stored() const
    {
        QList<Line> out = lines;
        if (!out.isEmpty() && blank(out.last()) && out.last().quantity == 0 && out.last().price == 0)
            out.removeLast();
        if (k_.window != Window::Sales)
            for (Line& l : out)
                if (l.type == 0 && !l.item.trimmed().isEmpty())
                    l.type = 2;
        return out;
    }

    bool locked(int row, int column) const
    {
        if (locked_.contains(column))
            return true;
        if (row >= pendingRow() || lines[row].type != GroupFootType)
            return false;
        const Role r = role(column);
        if (k_.window == Window::Receipt)
            return r == Role::Item || r == Role::Description || r == Role::Tax || r == Role::Quantity;
        return r == Role::Item || r == Role::Tax || r == Role::Quantity || r == Role::Price || r == Role::Amount;
    }

private:
    // The receipt's ordered and received quantities take numbers too.
    bool numeric(int column) const
    {
        return k_.window == Window::Receipt && (column == ReceiptColumn::Quantity || column == ReceiptColumn::Received);
    }

    static bool blank(const Line& l) { return l.item.trimmed().isEmpty() && l.description.trimmed().isEmpty(); }

    void entered()
    {
        if (cursor.row < pendingRow())
            leftPos = cursor.row + 1;
    }

    Commit commitItem(const QString& text, Met* met)
    {
        const int row = cursor.row;
        if (text == lines[row].item) {
            // Nothing changed, nothing looked up: the line goes on in its quantity all the same.
            if (text.trimmed().isEmpty() || (!lines[row].known && k_.window == Window::Sales))
                return Commit::Stays;
            cursor.column = k_.columns.quantity;
            entered();
            return Commit::Moved;
        }
        if (lines[row].type == GroupHeadType) {
            ++met->questions;
            if (!answers.takeFirst())
                return Commit::Stays;
            int last = row;
            while (last + 1 < lines.size()) {
                ++last;
                if (lines[last].type == GroupFootType)
                    break;
            }
            lines.remove(row + 1, last - row);
        }
        Line& line = lines[row];
        const Item* item = ItemNamed(text);
        if (!item) {
            line.item = text;
            line.known = false;
            line.type = 0;
            line.quantity = 0;
            if (k_.window != Window::Receipt)
                line.price = 0;
            else
                line.description.clear();
            if (k_.window == Window::Sales)
                return Commit::Stays;
            cursor.column = k_.columns.quantity;
            entered();
            return Commit::Moved;
        }
        fill(line, *item);
        if (item->type == GroupHeadType) {
            line.description = QString::fromLatin1(GroupHeadDescription);
            line.quantity = 1;
            if (k_.window != Window::Receipt)
                line.price = 0;
            QList<Line> block;
            for (const auto& [name, quantity] : item->components) {
                Line member;
                fill(member, *ItemNamed(name));
                member.quantity = quantity;
                if (k_.window == Window::Receipt)
                    member.price = 0;
                block << member;
            }
            Line foot;
            foot.item = QString::fromLatin1(GroupFootItem);
            foot.description = item->description;
            foot.type = GroupFootType;
            foot.known = true;
            block << foot;
            for (int i = 0; i < block.size(); ++i)
                lines.insert(row + 1 + i, block[i]);
        }
        cursor.column = k_.columns.quantity;
        entered();
        return Commit::Moved;
    }

    void fill(Line& line, const Item& item) const
    {
        line.item = item.fullName;
        line.description = item.description;
        line.type = item.type;
        line.known = true;
        line.quantity = 1;
        // A receipt's price is what the goods cost: an item typed leaves it as it was.
        if (k_.window != Window::Receipt)
            line.price = item.price;
    }

    void rescale(int head, double old)
    {
        double now = lines[head].quantity;
        if (now == 0) {
            now = 1;
            lines[head].quantity = 1;
        }
        const double ratio = now / (old == 0 ? 1 : old);
        for (int r = head + 1; r < lines.size() && lines[r].type != GroupFootType; ++r)
            lines[r].quantity = lines[r].quantity * ratio;
    }

    const Kind& k_;
    QList<int> columns_; // shown, in order
    QSet<int> locked_;   // locked on every line
    int anchor_ = 0;     // the line chosen last by a plain click on its heading
};

// --- the walk

// Seeds from STOCKLANE_LINE_WALK_SEEDS ("1-300", "4,9,12"), else those given.
QList<quint32> WalkSeeds(const QList<quint32>& fixed)
{
    const QString spec = qEnvironmentVariable("STOCKLANE_LINE_WALK_SEEDS");
    if (spec.isEmpty())
        return fixed;
    QList<quint32> seeds;
    for (const QString& part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        const quint32 from = range.first().toUInt();
        const quint32 to = range.size() > 1 ? range[1].toUInt() : from;
        for (quint32 s = from; s <= to; ++s)
            seeds << s;
    }
    return seeds;
}

int WalkSteps()
{
    const int steps = qEnvironmentVariableIntValue("STOCKLANE_LINE_WALK_STEPS");
    return steps > 0 ? steps : 40;
}

bool Near(double a, double b) { return std::abs(a - b) <= 1e-6 * qMax(1.0, std::abs(b)); }

QString Describe(const Line& l, bool foot)
{
    QString s = QStringLiteral("%1/%2/%3").arg(l.item, l.description.trimmed()).arg(l.type);
    if (!foot)
        s += QStringLiteral("/q%1/p%2").arg(l.quantity).arg(l.price);
    return s + (l.known ? QString() : QStringLiteral("/?"));
}

// The lines as one text, one per line, the foot's figures left out (the totals set them); with
// places, each line's too.
QString Describe(const QList<Line>& lines, const QStringList& places = {})
{
    QStringList out;
    for (int i = 0; i < lines.size(); ++i)
        out << Describe(lines[i], lines[i].type == GroupFootType) + (i < places.size() ? QLatin1Char('@') + places[i] : QString());
    return out.join(QLatin1String(" | "));
}

QString ChosenText(const QList<int>& rows)
{
    QStringList out;
    for (int r : rows)
        out << QString::number(r);
    return QLatin1Char('[') + out.join(QLatin1Char(',')) + QLatin1Char(']');
}

class Walker {
public:
    // ownPlace: the own location's name.
    Walker(ProgramSession* session, const Kind& kind, DocumentEditorBase* window, quint32 seed, const QString& ownPlace)
        : session_(session), k_(kind), w_(window), grid_(window->grdDataGrid()), rng_(seed),
          model_(kind, shownColumns(window->grdDataGrid()), lockedColumns(window->grdDataGrid()))
    {
        for (int r = 0; r < grid_->lineCount(); ++r)
            model_.lines << shown(r);
        model_.cursor = {grid_->currentRow(), grid_->currentColumn()};
        model_.ownPlace = ownPlace;
        model_.keepsLocations = !grid_->isColumnHidden(k_.location);
        status_ = w_->findChild<StatusLine*>(QStringLiteral("StatusLine1"));
        if (auto* box = w_->findChild<QComboBox*>(QStringLiteral("cmbWarehouse")))
            model_.header = box->currentText();
    }

    // steps steps, a save at the end; false (failures added) at the first difference.
    bool walk(int steps)
    {
        if (model_.header.trimmed().isEmpty()) {
            ADD_FAILURE() << k_.name << ": the header's location box shows none";
            return false;
        }
        // A new document stands on its first line's Item cell; a person clicks into it.
        if (!clickCell(randomVisibleCell(true)))
            return false;
        return run(steps);
    }

    // steps steps in the window at hand, a save at the end; after a save the window may be
    // closed and its document opened again from its list, where the steps left go on.
    bool run(int steps)
    {
        for (int left = steps; left > 0; --left) {
            if (std::exchange(reopen_, false))
                return reopenAndRun(left);
            if (!step())
                return false;
        }
        return save();
    }

    QString log() const { return log_.join(QLatin1String("\n  ")); }

private:
    static QList<int> shownColumns(const LineGrid* grid)
    {
        QList<int> out;
        const QHeaderView* h = grid->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (const int c = h->logicalIndex(v); !grid->isColumnHidden(c))
                out << c;
        return out;
    }
    static QSet<int> lockedColumns(const LineGrid* grid)
    {
        QSet<int> out;
        for (int c = 0; c < grid->lineModel()->columnCount(); ++c)
            if (grid->isColumnLocked(c))
                out << c;
        return out;
    }

    Line shown(int row) const
    {
        const LineRecordsetModel* m = grid_->lineModel();
        Line l;
        l.item = NzText(m->value(row, k_.columns.item)).toString();
        l.description = NzText(m->value(row, k_.columns.description)).toString();
        l.quantity = ToDouble(NzZero(m->value(row, k_.columns.quantity)));
        l.price = ToDouble(NzZero(m->value(row, k_.price)));
        l.type = ToLong(NzZero(m->value(row, k_.columns.itemType)));
        l.known = ToLong(NzZero(m->value(row, k_.columns.productKey))) > 0;
        if (ToLong(NzZero(m->value(row, k_.columns.warehouse))) > 0)
            l.own = NzText(m->value(row, k_.location)).toString();
        return l;
    }

    static bool same(const Line& a, const Line& b)
    {
        const bool foot = b.type == GroupFootType;
        return a.item == b.item && a.description.trimmed() == b.description.trimmed() && a.type == b.type
               && a.known == b.known && a.own == b.own && (foot || (Near(a.quantity, b.quantity) && Near(a.price, b.price)));
    }

    // The Location cells as the grid shows them, and as the model says they show.
    QStringList shownPlaces() const
    {
        QStringList out;
        for (int r = 0; r < grid_->lineCount(); ++r)
            out << NzText(grid_->lineModel()->value(r, k_.location)).toString();
        return out;
    }
    QStringList modelPlaces() const
    {
        QStringList out;
        for (const Line& l : model_.lines)
            out << model_.shownLocation(l);
        return out;
    }

    bool check(const QString& what, const Met& met = {})
    {
        QList<Line> lines;
        for (int r = 0; r < grid_->lineCount(); ++r)
            lines << shown(r);
        bool ok = lines.size() == model_.lines.size();
        for (int r = 0; ok && r < lines.size(); ++r)
            ok = same(lines[r], model_.lines[r]);
        const Cursor at{grid_->currentRow(), grid_->currentColumn()};
        const int newQuestions = int(TestPresenter().shown.size()) - promptsSeen_;
        QString told = status_ ? status_->Stext() : QString();
        const bool toldOk =
            met.toldLine == 0
            || (told.contains(QRegularExpression(QStringLiteral("[Ll]ine %1\\b").arg(met.toldLine)))
                && (met.toldForm.isEmpty() || told.contains(QStringLiteral("ype it as ") + met.toldForm)));
        QWidget* focus = QApplication::focusWidget();
        const bool inGrid = focus && (focus == grid_ || grid_->isAncestorOf(focus));
        // Compared by element: QList's own == hands a null pointer to memcmp for an empty list.
        const QList<int> chosen = grid_->chosenLines();
        const QStringList places = shownPlaces();
        ok = ok && at == model_.cursor && newQuestions == met.questions && TestPresenter().answers.isEmpty() && toldOk
             && inGrid != model_.focusLeft && std::ranges::equal(chosen, model_.chosen) && places == modelPlaces();
        promptsSeen_ = int(TestPresenter().shown.size());
        if (ok)
            return true;
        ADD_FAILURE() << k_.name << ", after " << what.toStdString() << ":\n  cursor " << at.row << "," << at.column
                      << ", the model's " << model_.cursor.row << "," << model_.cursor.column << "\n  shown: "
                      << Describe(lines, places).toStdString() << "\n  model: "
                      << Describe(model_.lines, modelPlaces()).toStdString() << "\n  lines chosen "
                      << ChosenText(chosen).toStdString() << ", the model's " << ChosenText(model_.chosen).toStdString()
                      << "\n  questions " << newQuestions << " of " << met.questions << ", answers left "
                      << TestPresenter().answers.size() << ", prompts: "
                      << TestPresenter().prompts().mid(TestPresenter().prompts().size() - qMax(newQuestions, 0)).join(" / ").toStdString()
                      << "\n  status line \"" << told.toStdString() << "\", a refusal of line " << met.toldLine
                      << (met.toldForm.isEmpty() ? std::string() : ", naming " + met.toldForm.toStdString())
                      << "\n  columns " << columnsText().toStdString() << ", the focus on "
                      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
                      << "\n  steps:\n  " << log().toStdString();
        return false;
    }

    QString columnsText() const
    {
        QStringList out;
        for (int c : model_.columns())
            out << QString::number(c) + (grid_->isColumnLocked(c) ? QStringLiteral("L") : QString());
        return out.join(QLatin1Char(' '));
    }

    int pick(int n) { return int(rng_.bounded(quint32(n))); }
    bool chance(int percent) { return pick(100) < percent; }

    // --- steps

    bool step()
    {
        // A window just saved or opened: its lines chosen by their headings, or the current
        // line deleted, or a cell clicked.
        if (model_.fresh) {
            const int r = pick(100);
            if (r < 60 && model_.pendingRow() > 0)
                return chooseByHeading();
            if (r < 85)
                return deleteLine();
            return clickCell(randomVisibleCell(false));
        }
        // The grid left by Tab: a person clicks back into it.
        if (model_.focusLeft)
            return clickCell(randomVisibleCell(false));
        // Lines chosen by their headings: mostly deleted next.
        if (!model_.chosen.isEmpty() && chance(60))
            return deleteLine();
        const int r = pick(100);
        if (r < 43)
            return typeEntry();
        if (r < 60)
            return navigate();
        if (r < 66)
            return clickCell(randomVisibleCell(false));
        if (r < 73)
            return insertLine();
        if (r < 81)
            return deleteLine();
        if (r < 88)
            return chooseByHeading();
        if (r < 92)
            return model_.keepsLocations ? chooseLocation() : clickCell(randomVisibleCell(false));
        if (r < 97)
            return save();
        return typeOtherForm();
    }

    // A name the program shows for an item, as a person may type it.
    QString itemName(bool group)
    {
        QList<const Item*> items;
        for (const Item& i : Items())
            if ((i.type == GroupHeadType) == group)
                items << &i;
        const Item* item = items[pick(int(items.size()))];
        QString name = item->names[pick(int(item->names.size()))];
        if (chance(25))
            name = name.toLower();
        if (chance(15))
            name = QStringLiteral("  ") + name + QLatin1Char(' ');
        return name;
    }

    bool typeEntry()
    {
        QString text;
        bool isNumber = false;
        double number = 0;
        const int what = pick(100);
        if (what < 40) {
            text = itemName(false);
        } else if (what < 48) {
            text = itemName(true);
        } else if (what < 75) {
            number = 1 + pick(9);
            isNumber = true;
        } else if (what < 85) {
            // Past 1000 and past 100000, as the locale groups them ("1.234,5", "1,23,456.75").
            number = (chance(50) ? 1000 + pick(9000) : 100000 + pick(900000)) + pick(4) / 4.0;
            isNumber = true;
        } else {
            number = (1 + pick(40)) / 4.0;
            isNumber = true;
        }
        if (isNumber)
            text = QLocale().toString(number, 'g', 10);
        return typeText(text, isNumber, number);
    }

    // A number with decimals typed with the other decimal sign ("2.5" under de_DE, "2,5" under
    // en_US): no number in the locale, a number cell refuses it and names the form it takes.
    bool typeOtherForm()
    {
        // Mostly into a line's quantity or price, clicked first.
        QList<Cursor> cells;
        for (const Cursor& at : visibleCells(true)) {
            const Role role = model_.role(at.column);
            if (at.row < model_.pendingRow() && (role == Role::Quantity || role == Role::Price))
                cells << at;
        }
        if (!cells.isEmpty() && chance(70) && !clickCell(cells[pick(int(cells.size()))]))
            return false;
        // Small, past 1000 or past 100000; typed with the other form's groups ("1,234.25" under
        // de_DE, es_ES; "1.234,25" under en_US, en_IN).
        const int size = pick(3);
        const int quarters = 1 + pick(3);
        const double number = (size == 0 ? pick(10) : size == 1 ? 1000 + pick(9000) : 100000 + pick(900000)) + quarters / 4.0;
        const int decimals = quarters == 2 ? 1 : 2;
        const QString form = LocaleNumberForm::of(QLocale())->text(number, decimals);
        QLocale other = QLocale().decimalPoint() == QLatin1String(",") ? QLocale::c() : QLocale(QLocale::German, QLocale::Germany);
        other.setNumberOptions(QLocale::DefaultNumberOptions);
        const QString text = other.toString(number, 'f', decimals);
        const Role r = model_.role(model_.cursor.column);
        const bool numberCell = r == Role::Quantity || r == Role::Price || r == Role::Amount
                                || (r == Role::Other && k_.window == Window::Receipt
                                    && (model_.cursor.column == ReceiptColumn::Quantity
                                        || model_.cursor.column == ReceiptColumn::Received));
        return typeText(text, false, 0, numberCell ? form : QString());
    }

    // Types text into the current cell and leaves it by a key chosen at random (or by the
    // command typed next). isNumber: a number in the locale's own form; form: what a refusal of
    // the text in a number cell names.
    bool typeText(const QString& text, bool isNumber, double number, const QString& form = QString())
    {
        // The key that leaves the cell; none: the command typed next leaves it.
        const std::pair<Qt::Key, const char*> leaving[] = {{Qt::Key_Tab, "Tab"},    {Qt::Key_Tab, "Tab"},
                                                           {Qt::Key_Return, "Enter"}, {Qt::Key_Backtab, "Shift+Tab"},
                                                           {Qt::Key_Down, "Down"},  {Qt::Key_Up, "Up"},
                                                           {Qt::Key_unknown, "none"}};
        auto [key, keyName] = leaving[pick(int(std::size(leaving)))];

        // The model first, for the questions to be answered as it plans them.
        Met met;
        const Cursor from = model_.cursor;
        bool editing = false;
        for (int i = 0; i < text.size() && !editing; ++i) {
            editing = model_.openEditor(&met);
            // A blank that opens no editor chooses the current cell alone.
            if (!editing && text.at(i) == QLatin1Char(' '))
                model_.chosen.clear();
        }
        // Keys that opened no editor are left by Tab: Enter there would press the window's default
        // button, and nothing waits for a command to store.
        if (!editing && (key == Qt::Key_Return || key == Qt::Key_unknown))
            key = Qt::Key_Tab, keyName = "Tab";
        for (int q = 0; q < 2; ++q)
            model_.answers << chance(50);
        const QList<bool> planned = model_.answers;
        LineModel::Commit commit = LineModel::Commit::Stays;
        if (editing) {
            commit = model_.commit(text, isNumber, number, &met);
            if (commit != LineModel::Commit::Refused)
                met.toldLine = 0;
            else
                met.toldForm = form;
        }
        if (commit == LineModel::Commit::Stays && key != Qt::Key_Return && key != Qt::Key_unknown)
            model_.move(key, editing);
        const int used = int(planned.size() - model_.answers.size());
        for (int i = 0; i < used; ++i)
            TestPresenter().answers << (planned[i] ? Vb::Yes : Vb::No);
        model_.answers.clear();

        // The cursor moved to another cell leaves the lines chosen.
        if (model_.cursor != from)
            model_.chosen.clear();
        log_ << QStringLiteral("\"%1\" %2 at %3,%4").arg(text, QLatin1String(keyName)).arg(from.row).arg(from.column);
        ProgramSession::typeKeys(text);
        if (key == Qt::Key_unknown) {
            // The command follows at once.
            return chance(50) ? insertLine(met) : deleteLine(met);
        }
        ProgramSession::pressKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        return check(log_.last(), met);
    }

    bool navigate()
    {
        const std::pair<Qt::Key, const char*> keys[] = {
            {Qt::Key_Tab, "Tab"},   {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},
            {Qt::Key_Up, "Up"},     {Qt::Key_Down, "Down"},         {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}};
        const auto& [key, name] = keys[pick(int(std::size(keys)))];
        model_.move(key);
        log_ << QString::fromLatin1(name);
        ProgramSession::pressKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        return check(log_.last());
    }

    // A cell the grid shows whole, other than the current one (a click there opens its editor);
    // a line's when lineOnly (the new row's guard compares with the line last entered).
    Cursor randomVisibleCell(bool lineOnly)
    {
        const QList<Cursor> cells = visibleCells(lineOnly);
        return cells.isEmpty() ? model_.cursor : cells[pick(int(cells.size()))];
    }

    QList<Cursor> visibleCells(bool lineOnly) const
    {
        QList<Cursor> cells;
        const QRect view = grid_->viewport()->rect();
        const int rows = lineOnly && grid_->lineCount() > 0 ? grid_->lineCount() : grid_->model()->rowCount();
        for (int r = 0; r < rows; ++r)
            for (int c : model_.columns()) {
                const Cursor at{r, c};
                if (at == Cursor{grid_->currentRow(), grid_->currentColumn()})
                    continue;
                if (view.contains(grid_->visualRect(grid_->model()->index(r, c))))
                    cells << at;
            }
        return cells;
    }

    bool clickCell(const Cursor& at)
    {
        model_.click(at);
        log_ << QStringLiteral("click %1,%2").arg(at.row).arg(at.column);
        ProgramSession::clickCell(grid_, at.row, at.column);
        QApplication::processEvents();
        return check(log_.last());
    }

    // Waits for a command pressed by its access key: its button is clicked a moment after the key.
    bool waitForCommand(QPushButton* button)
    {
        return ProgramSession::waitUntil(
            [this, button] {
                QWidget* f = QApplication::focusWidget();
                return !button->isDown() && f && (f == grid_ || grid_->isAncestorOf(f));
            },
            10000);
    }

    QPushButton* button(const char* name) const { return w_->findChild<QPushButton*>(QString::fromLatin1(name)); }

    bool insertLine(Met met = {})
    {
        model_.insertLine();
        log_ << QStringLiteral("Insert line");
        ProgramSession::pressKey(Qt::Key_I, Qt::AltModifier);
        EXPECT_TRUE(waitForCommand(button("cmdInsert")));
        return check(log_.last(), met);
    }

    // Delete on the lines chosen by their headings (the grid's own Delete, when lines are chosen
    // and the grid has the focus), else on the current line: Alt+D or the Delete line button.
    // The group questions answered Yes or No at random.
    bool deleteLine(Met met = {})
    {
        const bool byTheGrid = !model_.chosen.isEmpty() && !model_.focusLeft && chance(40);
        const bool byKey = !byTheGrid && chance(60);
        const int questions = model_.groupQuestions();
        for (int q = 0; q < questions; ++q)
            model_.answers << chance(50);
        const QList<bool> planned = model_.answers;
        log_ << (byTheGrid ? QStringLiteral("the grid's Delete on lines %1").arg(ChosenText(model_.chosen))
                 : byKey   ? QStringLiteral("Delete line by Alt+D")
                           : QStringLiteral("Delete line by its button"));
        model_.deleteLines(&met);
        for (const bool yes : planned)
            TestPresenter().answers << (yes ? Vb::Yes : Vb::No);
        model_.answers.clear();
        if (byTheGrid) {
            ProgramSession::pressKey(Qt::Key_Delete);
            QApplication::processEvents();
        } else if (byKey) {
            ProgramSession::pressKey(Qt::Key_D, Qt::AltModifier);
            EXPECT_TRUE(waitForCommand(button("cmdDelete")));
        } else {
            ProgramSession::click(button("cmdDelete"));
            QApplication::processEvents();
        }
        return check(log_.last(), met);
    }

    // A click on the heading of a line the grid shows whole: that line alone, or, where lines are
    // chosen already, with Shift the lines from the one chosen last, with Ctrl one more or less.
    bool chooseByHeading()
    {
        const QHeaderView* headings = grid_->verticalHeader();
        QList<int> rows;
        for (int r = 0; r < model_.pendingRow(); ++r) {
            const int top = headings->sectionViewportPosition(r);
            if (top >= 0 && top + headings->sectionSize(r) <= headings->viewport()->height())
                rows << r;
        }
        if (rows.isEmpty())
            return clickCell(randomVisibleCell(false));
        const int row = rows[pick(int(rows.size()))];
        Qt::KeyboardModifiers keys = Qt::NoModifier;
        if (!model_.chosen.isEmpty()) {
            const int how = pick(100);
            keys = how < 30 ? Qt::ShiftModifier : how < 45 ? Qt::ControlModifier : Qt::NoModifier;
        }
        model_.chooseLine(row, keys);
        log_ << QStringLiteral("%1the heading of line %2")
                    .arg(keys & Qt::ShiftModifier     ? QStringLiteral("Shift+click on ")
                         : keys & Qt::ControlModifier ? QStringLiteral("Ctrl+click on ")
                                                      : QStringLiteral("a click on "))
                    .arg(row);
        ProgramSession::activate(grid_->window());
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, keys,
                          QPoint(headings->width() / 2, headings->sectionViewportPosition(row) + headings->sectionSize(row) / 2));
        QApplication::processEvents();
        return check(log_.last());
    }

    // A location chosen in the Location cell of a line with an item (not a group's head or foot)
    // the grid shows: its button clicked, the location's entry reached by End and Up, Enter.
    bool chooseLocation()
    {
        QList<int> rows;
        const QRect view = grid_->viewport()->rect();
        for (int r = 0; r < model_.pendingRow(); ++r) {
            const Line& l = model_.lines[r];
            if (l.known && l.type != GroupHeadType && l.type != GroupFootType
                && view.contains(grid_->visualRect(grid_->model()->index(r, k_.location))))
                rows << r;
        }
        if (rows.isEmpty())
            return clickCell(randomVisibleCell(false));
        const int row = rows[pick(int(rows.size()))];
        const QString place = chance(50) ? QStringLiteral("Back") : model_.ownPlace;
        if (!clickCell({row, k_.location}))
            return false;
        model_.lines[row].own = place;
        log_ << QStringLiteral("the location %1 chosen for line %2").arg(place).arg(row);
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                          grid_->cellButtonRect(grid_->model()->index(row, k_.location)).center());
        QListWidget* list = grid_->popupList(QStringLiteral("ListWarehouse"));
        const QList<QListWidgetItem*> entry = list->findItems(place, Qt::MatchEndsWith);
        if (!list->isVisible() || entry.size() != 1) {
            ADD_FAILURE() << k_.name << ": no list with one " << place.toStdString() << " to choose from\n  steps:\n  "
                          << log().toStdString();
            return false;
        }
        ProgramSession::pressKey(Qt::Key_End);
        for (int i = list->count() - 1; i > list->row(entry.first()); --i)
            ProgramSession::pressKey(Qt::Key_Up);
        ProgramSession::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        return check(log_.last());
    }

    // A window just saved or opened again: the grid has no cell chosen (its current cell lies in
    // a column it does not show), the focus is in the header, no line chosen.
    bool enterFresh(const QString& what)
    {
        model_.fresh = true;
        model_.chosen.clear();
        model_.focusLeft = true;
        model_.cursor = {grid_->currentRow(), grid_->currentColumn()};
        log_ << what;
        if (model_.columns().contains(model_.cursor.column)) {
            ADD_FAILURE() << k_.name << ", " << what.toStdString() << ": a cell chosen, " << model_.cursor.row << ","
                          << model_.cursor.column << "\n  steps:\n  " << log().toStdString();
            return false;
        }
        return check(what);
    }

    // The window closed (saved, unchanged) and its document opened again from its list, where
    // the steps left go on; false at a difference.
    bool reopenAndRun(int steps)
    {
        log_ << QStringLiteral("Closed");
        w_->close();
        bool ok = false;
        const auto act = [&](DocumentEditorBase* w) {
            w_ = w;
            grid_ = w->grdDataGrid();
            status_ = w->findChild<StatusLine*>(QStringLiteral("StatusLine1"));
            ProgramSession::settleQueuedWork();
            ProgramSession::typeStockHeader(w);
            promptsSeen_ = int(TestPresenter().shown.size());
            ok = enterFresh(QStringLiteral("opened again from its list")) && run(steps);
            w->SetDirty(false);
            w->close();
        };
        if (k_.window == Window::Sales)
            session_->openFromList<Invoice>(k_.listTab, number_, act);
        else if (k_.window == Window::Receipt)
            session_->openFromList<Receiver>(k_.listTab, number_, act);
        else
            session_->openFromList<InvoiceO>(k_.listTab, number_, act);
        return ok;
    }

    // Alt+S, a code the item list lacks kept as typed (No to adding it); then the lines stored
    // are those of the model, and the walk goes on from a cell clicked.
    bool save()
    {
        log_ << QStringLiteral("Save");
        const bool dirty = w_->isDirty();
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [] {
            auto* box = qobject_cast<dlgYesNo*>(QApplication::activeModalWidget());
            if (box && box->isVisible())
                ProgramSession::click(box->NoButton);
        });
        answer.start();
        ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
        if (dirty && !ProgramSession::waitUntil([this] { return !w_->isDirty(); }, 10000)) {
            ADD_FAILURE() << k_.name << ": not saved: " << TestPresenter().prompts().join(" / ").toStdString()
                          << "\n  steps:\n  " << log().toStdString();
            return false;
        }
        answer.stop();
        promptsSeen_ = int(TestPresenter().shown.size());
        if (number_.isEmpty() && dirty)
            number_ = w_->findChild<QLineEdit*>(QStringLiteral("txtFields_1"))->text().trimmed();
        // Unchanged, the document is not saved again: what is stored is what the last save stored
        // (nothing for a new document), and the lines may differ from it only by blank lines at
        // the end (a key refused on the new row adds one, which no save would store).
        QList<Line> expected = model_.stored();
        QStringList places;
        for (const Line& l : expected)
            places << model_.storedLocation(l);
        if (dirty) {
            // Stored, each line has a location of its own: where it went.
            for (int i = 0; i < expected.size(); ++i)
                expected[i].own = places[i];
            model_.lines = expected;
            model_.chosen.clear();
            savedLines_ = expected;
        } else {
            log_.last() += QStringLiteral(" (unchanged)");
            QList<Line> held = model_.lines;
            while (held.size() > savedLines_.size() && held.last().item.trimmed().isEmpty()
                   && held.last().description.trimmed().isEmpty() && held.last().quantity == 0 && held.last().price == 0)
                held.removeLast();
            if (Describe(held) != Describe(savedLines_)) {
                ADD_FAILURE() << k_.name << ": changed, not marked changed:\n  " << Describe(model_.lines).toStdString()
                              << "\n  stored last:\n  " << Describe(savedLines_).toStdString() << "\n  steps:\n  "
                              << log().toStdString();
                return false;
            }
            expected = savedLines_;
            places.clear();
            for (const Line& l : expected)
                places << l.own;
        }
        const QString stored = number_.isEmpty() ? QString() : storedLines(expected);
        if (stored != Describe(expected, places)) {
            ADD_FAILURE() << k_.name << " " << number_.toStdString() << ", stored after the save:\n  " << stored.toStdString()
                          << "\n  the model's:\n  " << Describe(expected, places).toStdString() << "\n  steps:\n  "
                          << log().toStdString();
            return false;
        }
        if (number_.isEmpty())
            return clickCell(randomVisibleCell(true));
        ProgramSession::settleQueuedWork();
        // A transfer keeps its destination in its lines' incoming rows: saved without lines, it
        // comes back without one, and a person types it again.
        ProgramSession::typeStockHeader(w_);
        // The question to add a code closed, the window is the active one again (as a window
        // manager makes it).
        ProgramSession::activate(w_);
        // The saved document is shown afresh: the lines as stored, no cell chosen. The steps go on
        // from there, or from a cell clicked, or in the document opened again from its list.
        if (!dirty)
            return clickCell(randomVisibleCell(true));
        const int next = pick(100);
        if (next < 40)
            return enterFresh(QStringLiteral("(saved afresh)"));
        if (next < 60)
            reopen_ = true;
        return clickCell(randomVisibleCell(true));
    }

    // The lines stored under the document's number and where, described as the model's
    // (expected) are.
    QString storedLines(const QList<Line>& expected) const
    {
        Recordset rs;
        const QString sql =
            QStringLiteral("select t.ProductCode, t.Description, t.%1, t.%2, t.ItemType, t.ProductKey, w.FullName from %3 t "
                           "left join Warehouse w on w.PKey = t.Warehouse where t.%4 = ? order by t.%5")
                .arg(QLatin1String(k_.quantityColumn), QLatin1String(k_.priceColumn), QLatin1String(k_.table),
                     QLatin1String(k_.numberColumn), QLatin1String(k_.keyColumn));
        if (!rs.open(sql, session_->db(), CursorType::Static, LockType::ReadOnly, {number_}))
            return QStringLiteral("(no lines: %1)").arg(ErrorsText(session_->db()));
        QList<Line> lines;
        QStringList places;
        for (; !rs.eof(); rs.moveNext()) {
            Line l;
            l.item = NzText(rs.value(0)).toString();
            l.description = NzText(rs.value(1)).toString();
            l.quantity = ToDouble(NzZero(rs.value(2)));
            l.price = ToDouble(NzZero(rs.value(3)));
            l.type = ToLong(NzZero(rs.value(4)));
            l.known = ToLong(NzZero(rs.value(5))) > 0;
            places << NzText(rs.value(6)).toString();
            lines << l;
        }
        // Compared as the model describes them, a number to the model's own within rounding.
        QList<Line> aligned = lines;
        for (int i = 0; i < aligned.size() && i < expected.size(); ++i) {
            if (Near(aligned[i].quantity, expected[i].quantity))
                aligned[i].quantity = expected[i].quantity;
            if (Near(aligned[i].price, expected[i].price))
                aligned[i].price = expected[i].price;
        }
        return Describe(aligned, places);
    }

    ProgramSession* session_;
    const Kind& k_;
    DocumentEditorBase* w_;
    LineGrid* grid_;
    QRandomGenerator rng_;
    LineModel model_;
    StatusLine* status_ = nullptr;
    QString number_;
    QList<Line> savedLines_; // as the last save stored them
    int promptsSeen_ = 0;
    bool reopen_ = false;    // the window to be closed and its document opened again
    QStringList log_;
};

// The Forms Font and the locale a seed walks under.
struct Setting {
    float points;
    QLocale locale;
    const char* name;
};

Setting SettingOf(quint32 seed)
{
    static const Setting settings[] = {{8, QLocale(QLocale::English, QLocale::UnitedStates), "8 pt, en_US"},
                                       {14, QLocale(QLocale::German, QLocale::Germany), "14 pt, de_DE"},
                                       {14, QLocale::c(), "14 pt, C.UTF-8"},
                                       {8, QLocale(QLocale::German, QLocale::Germany), "8 pt, de_DE"},
                                       {8, QLocale(QLocale::Spanish, QLocale::Spain), "8 pt, es_ES"},
                                       {14, QLocale(QLocale::English, QLocale::India), "14 pt, en_IN"}};
    return settings[seed % std::size(settings)];
}

class LineWalk : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const Item& i : Items())
            if (!i.fullName.contains(QLatin1Char(':')))
                addItem(i.names[0], i.names[1], i.price, i.price / 2, int(i.type));
        addSubItem("STUHL", "ST-101", "ROT", "STUHL:ROT", "Stuhl rot", 45, 30);
        for (const Item& i : Items())
            for (const auto& [component, count] : i.components)
                run("insert into ProductSet (ProductGroup, Component, Quantity) select g.ProductKey, c.ProductKey, ? from "
                    "Product g, Product c where g.FullName = ? and c.FullName = ?",
                    {count, i.fullName, component});
        addItem("KIT", "Kit", 30, 15, 12);
        addLocation("Back");
        // Enough of everything where the documents take it from that no stock warning comes.
        run("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status, Transfer) select "
            "'0', p.ProductKey, 1000000000, w.PKey, 0, 0 from Product p, Warehouse w where w.PKey = 1 or w.FullName = 'Back'");
        ownPlace = session->rows("select FullName from Warehouse where PKey = 1");
        TestPresenter().clear();
    }

    // The kind's screen template, the one its new documents take: showing the lines' Location
    // column (so that the lines keep their own locations) or not.
    void useTemplate(const Kind& k, bool located)
    {
        const QString form = QString::fromLatin1(k.form);
        QString text = DefaultScreenTemplateText(form);
        if (located) {
            const QString shown = QString(text).replace(QLatin1String("check,33,0"), QLatin1String("check,33,1"));
            ASSERT_NE(shown, text) << k.form << ": no Location column to show";
            text = shown;
        }
        run("delete from Template where FormName = ?", {form});
        run("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values (?, ?, "
            "'Walk', ?, '', 0)",
            {qlonglong(9900 + (&k - Kinds)), form, text});
    }

    QString ownPlace; // the own location's name

    // The walks of seeds over each kind of window of kinds.
    void walkIn(const QList<const Kind*>& kinds, const QList<quint32>& seeds)
    {
        for (const Kind* kind : kinds)
            for (const quint32 seed : WalkSeeds(seeds)) {
                const Setting setting = SettingOf(seed);
                SCOPED_TRACE(QStringLiteral("%1, seed %2, %3").arg(QLatin1String(kind->name)).arg(seed).arg(QLatin1String(setting.name)).toStdString());
                LocaleScope locale(setting.locale);
                MainFontSize = setting.points;
                // Every other four seeds the lines show their Location column and keep their own
                // locations; some walks type another location into the header's box first.
                const bool located = (seed / 4) % 2 == 1;
                const bool otherHeader = QRandomGenerator(seed * 7 + 1).bounded(100) < 40;
                SCOPED_TRACE(QStringLiteral("the Location column %1, the header's location %2")
                                 .arg(located ? "shown" : "hidden", otherHeader ? "Back" : "as proposed")
                                 .toStdString());
                useTemplate(*kind, located);
                if (HasFatalFailure())
                    return;
                TestPresenter().clear();
                bool ok = true;
                const auto act = [&](DocumentEditorBase* w) {
                    auto* box = w->findChild<QComboBox*>(QStringLiteral("cmbWarehouse"));
                    if (otherHeader && box && box->isVisible() && box->isEnabled()) {
                        ProgramSession::typeInto(box, QStringLiteral("Back"));
                        ProgramSession::pressKey(Qt::Key_Tab);
                    }
                    ProgramSession::typeStockHeader(w);
                    Walker walker(session.get(), *kind, w, seed, ownPlace);
                    ok = walker.walk(WalkSteps());
                    // A walk cut short leaves changes: the window goes without its question.
                    w->SetDirty(false);
                    w->close();
                };
                if (kind->window == Window::Sales)
                    ProgramSession::whileModal<Invoice>([kind] { OpenWindow(OpenRequest{kind->opener, -1, true, {}}); }, act);
                else if (kind->window == Window::Receipt)
                    ProgramSession::whileModal<Receiver>(
                        [&] { ProgramSession::child<QAction>(session->mainWindow(), kind->menu)->trigger(); }, act);
                else
                    ProgramSession::whileModal<InvoiceO>(
                        [&] { ProgramSession::child<QAction>(session->mainWindow(), kind->menu)->trigger(); }, act);
                if (!ok && !qEnvironmentVariableIsSet("STOCKLANE_LINE_WALK_SEEDS"))
                    return;
            }
    }
};
STOCKLANE_BOTH_ENGINES(LineWalk);

TEST_P(LineWalk, EverySalesDocumentStoresItsLinesAsTyped)
{
    walkIn({&Kinds[0], &Kinds[1], &Kinds[2], &Kinds[3]}, {1, 4, 5});
}

TEST_P(LineWalk, AReceiptStoresItsLinesAsTyped)
{
    walkIn({&Kinds[4]}, {3, 4, 5});
}

TEST_P(LineWalk, AWorkOrderAndATransferStoreTheirLinesAsTyped)
{
    walkIn({&Kinds[5], &Kinds[6]}, {4, 5, 6});
}

} // namespace
