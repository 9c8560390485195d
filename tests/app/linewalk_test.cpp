// A person's keys over the line grid of every document window, chosen by a seeded random walk:
// an item typed by any name the program shows for it (its code, its full name, its own name, in
// lower case, with blanks around it), a group, a quantity or a price, each typed into whichever
// cell the cursor stands in and left by Tab, Shift+Tab, Enter, Up or Down, or by the command that
// follows it; Insert line and Delete line (by their keys, and by the grid's own Delete on a line
// chosen by its heading), Tab, Home, End and the arrows, clicks on cells, and saves. A model of
// the lines keeps what was typed where, by the rules of the line grid. After every step the
// cursor and the lines the window shows are compared with it, and after every save the lines
// stored. The suite runs a few fixed seeds at the Forms Font 8 and 14 pt, in English and in
// German; STOCKLANE_LINE_WALK_SEEDS ("1-300", "7,12") and STOCKLANE_LINE_WALK_STEPS run others.
#include "programsession.h"

#include "core/ui/dlgyesno.h"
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
#include "support/localescope.h"
#include "support/recordingpresenter.h"

#include <QAction>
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
};

const Kind Kinds[] = {
    {"invoice", Window::Sales, OpenerKind::Invoice, nullptr, "InvoiceDetail", "InvNomer", "Quantity", "UnitPrice",
     "InvDetKey", SalesLineColumns(), SalesLineColumns().price},
    {"sales receipt", Window::Sales, OpenerKind::SaleReceipt, nullptr, "InvoiceDetail", "InvNomer", "Quantity",
     "UnitPrice", "InvDetKey", SalesLineColumns(), SalesLineColumns().price},
    {"sales order", Window::Sales, OpenerKind::SalesOrder, nullptr, "OrderDetail", "InvNomer", "Quantity", "UnitPrice",
     "InvDetKey", SalesLineColumns(), SalesLineColumns().price},
    {"estimate", Window::Sales, OpenerKind::Estimate, nullptr, "EstimateDetail", "InvNomer", "Quantity", "UnitPrice",
     "InvDetKey", SalesLineColumns(), SalesLineColumns().price},
    {"receipt", Window::Receipt, OpenerKind::Invoice, "mnuNewReceiver", "ReceiverDetail", "ReceiverNomer",
     "ToDayReceiv", "ReceivPrice", "RecDetKey", ReceiptLineColumns(), ReceiptColumn::ReceivPrice},
    {"work order", Window::Stock, OpenerKind::Invoice, "mnuNewWorkOrder", "InvoiceDetail", "InvNomer", "Quantity",
     "UnitPrice", "InvDetKey", WorkOrderLineColumns(), WorkOrderLineColumns().price},
    {"transfer", Window::Stock, OpenerKind::Invoice, "mnuNewTransfer", "InvoiceDetail", "InvNomer", "Quantity",
     "UnitPrice", "InvDetKey", WorkOrderLineColumns(), WorkOrderLineColumns().price},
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
        entered();
    }

    void click(const Cursor& at)
    {
        focusLeft = false;
        cursor = at;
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
        entered();
    }

    void deleteLine(Met* met)
    {
        const int row = cursor.row;
        if (row >= pendingRow())
            return;
        int first = row;
        const long type = lines[row].type;
        if (type == GroupHeadType || type == GroupFootType) {
            ++met->questions;
            if (!answers.takeFirst())
                return;
            if (type == GroupHeadType) {
                int last = row;
                while (last + 1 < lines.size()) {
                    ++last;
                    if (lines[last].type == GroupFootType)
                        break;
                }
                lines.remove(row, last - row + 1);
            } else {
                while (first > 0) {
                    --first;
                    if (lines[first].type == GroupHeadType)
                        break;
                }
                lines.remove(first, row - first + 1);
            }
        } else {
            lines.removeAt(row);
        }
        cursor = {qMin(first, pendingRow()), k_.columns.item};
        entered();
    }

    // The grid's own Delete on a line selected by its heading (on a group's head or foot, the
    // command's).
    void selectLine(int row)
    {
        cursor.row = row;
        entered();
    }
    void deleteSelected()
    {
        lines.removeAt(cursor.row);
        cursor.column = k_.columns.item;
        entered();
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

// The lines as one text, one per line, the foot's figures left out (the totals set them).
QString Describe(const QList<Line>& lines)
{
    QStringList out;
    for (const Line& l : lines)
        out << Describe(l, l.type == GroupFootType);
    return out.join(QLatin1String(" | "));
}

class Walker {
public:
    Walker(ProgramSession* session, const Kind& kind, DocumentEditorBase* window, quint32 seed)
        : session_(session), k_(kind), w_(window), grid_(window->grdDataGrid()), rng_(seed),
          model_(kind, shownColumns(window->grdDataGrid()), lockedColumns(window->grdDataGrid()))
    {
        for (int r = 0; r < grid_->lineCount(); ++r)
            model_.lines << shown(r);
        model_.cursor = {grid_->currentRow(), grid_->currentColumn()};
        status_ = w_->findChild<StatusLine*>(QStringLiteral("StatusLine1"));
    }

    // steps steps, a save at the end; false (failures added) at the first difference.
    bool walk(int steps)
    {
        if (!clickCell(randomVisibleCell(true)))
            return false;
        for (int step = 0; step < steps; ++step) {
            if (!this->step())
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
        return l;
    }

    static bool same(const Line& a, const Line& b)
    {
        const bool foot = b.type == GroupFootType;
        return a.item == b.item && a.description.trimmed() == b.description.trimmed() && a.type == b.type
               && a.known == b.known && (foot || (Near(a.quantity, b.quantity) && Near(a.price, b.price)));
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
            met.toldLine == 0 || told.contains(QRegularExpression(QStringLiteral("[Ll]ine %1\\b").arg(met.toldLine)));
        QWidget* focus = QApplication::focusWidget();
        const bool inGrid = focus && (focus == grid_ || grid_->isAncestorOf(focus));
        ok = ok && at == model_.cursor && newQuestions == met.questions && TestPresenter().answers.isEmpty() && toldOk
             && inGrid != model_.focusLeft;
        promptsSeen_ = int(TestPresenter().shown.size());
        if (ok)
            return true;
        ADD_FAILURE() << k_.name << ", after " << what.toStdString() << ":\n  cursor " << at.row << "," << at.column
                      << ", the model's " << model_.cursor.row << "," << model_.cursor.column << "\n  shown: "
                      << Describe(lines).toStdString() << "\n  model: " << Describe(model_.lines).toStdString()
                      << "\n  questions " << newQuestions << " of " << met.questions << ", answers left "
                      << TestPresenter().answers.size() << ", prompts: "
                      << TestPresenter().prompts().mid(TestPresenter().prompts().size() - qMax(newQuestions, 0)).join(" / ").toStdString()
                      << "\n  status line \"" << told.toStdString() << "\", a refusal of line " << met.toldLine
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
        // The grid left by Tab: a person clicks back into it.
        if (model_.focusLeft)
            return clickCell(randomVisibleCell(false));
        const int r = pick(100);
        if (r < 45)
            return typeEntry();
        if (r < 63)
            return navigate();
        if (r < 70)
            return clickCell(randomVisibleCell(false));
        if (r < 78)
            return insertLine();
        if (r < 87)
            return deleteLine();
        if (r < 91)
            return deleteByTheGrid();
        if (r < 95)
            return save();
        return true;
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
        } else if (what < 85) {
            number = 1 + pick(9);
            isNumber = true;
        } else {
            number = (1 + pick(40)) / 4.0;
            isNumber = true;
        }
        if (isNumber)
            text = QLocale().toString(number, 'g', 10);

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
        for (int i = 0; i < text.size() && !editing; ++i)
            editing = model_.openEditor(&met);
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
        }
        if (commit == LineModel::Commit::Stays && key != Qt::Key_Return && key != Qt::Key_unknown)
            model_.move(key, editing);
        const int used = int(planned.size() - model_.answers.size());
        for (int i = 0; i < used; ++i)
            TestPresenter().answers << (planned[i] ? Vb::Yes : Vb::No);
        model_.answers.clear();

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
        return cells.isEmpty() ? model_.cursor : cells[pick(int(cells.size()))];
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

    bool deleteLine(Met met = {})
    {
        model_.answers << chance(50);
        const QList<bool> planned = model_.answers;
        model_.deleteLine(&met);
        if (model_.answers.isEmpty())
            TestPresenter().answers << (planned.first() ? Vb::Yes : Vb::No);
        model_.answers.clear();
        log_ << QStringLiteral("Delete line");
        ProgramSession::pressKey(Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(waitForCommand(button("cmdDelete")));
        return check(log_.last(), met);
    }

    // The grid's own Delete, on a line selected by a click on its heading.
    bool deleteByTheGrid()
    {
        const QHeaderView* headings = grid_->verticalHeader();
        QList<int> rows;
        for (int r = 0; r < model_.pendingRow(); ++r) {
            const int top = headings->sectionViewportPosition(r);
            if (top >= 0 && top + headings->sectionSize(r) <= headings->viewport()->height())
                rows << r;
        }
        if (rows.isEmpty())
            return true;
        const int row = rows[pick(int(rows.size()))];
        model_.selectLine(row);
        Met met;
        const long type = model_.lines[row].type;
        if (type == GroupHeadType || type == GroupFootType) {
            const bool yes = chance(50);
            model_.answers << yes;
            model_.deleteLine(&met);
            TestPresenter().answers << (yes ? Vb::Yes : Vb::No);
        } else {
            model_.deleteSelected();
        }
        log_ << QStringLiteral("the grid's Delete on line %1").arg(row);
        ProgramSession::activate(grid_->window());
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(headings->width() / 2, headings->sectionViewportPosition(row) + headings->sectionSize(row) / 2));
        ProgramSession::pressKey(Qt::Key_Delete);
        QApplication::processEvents();
        return check(log_.last(), met);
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
        if (dirty) {
            model_.lines = expected;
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
        }
        const QString stored = number_.isEmpty() ? QString() : storedLines(expected);
        if (stored != Describe(expected)) {
            ADD_FAILURE() << k_.name << " " << number_.toStdString() << ", stored after the save:\n  " << stored.toStdString()
                          << "\n  the model's:\n  " << Describe(expected).toStdString() << "\n  steps:\n  "
                          << log().toStdString();
            return false;
        }
        if (number_.isEmpty())
            return clickCell(randomVisibleCell(true));
        ProgramSession::settleQueuedWork();
        // A transfer keeps its destination in its lines' incoming rows: saved without lines, it
        // comes back without one, and a person types it again.
        ProgramSession::typeStockHeader(w_);
        // The saved document is shown afresh: the lines as stored, the cursor where a click puts it.
        return clickCell(randomVisibleCell(true));
    }

    // The lines stored under the document's number, described as the model's (expected) are.
    QString storedLines(const QList<Line>& expected) const
    {
        Recordset rs;
        const QString sql = QStringLiteral("select ProductCode, Description, %1, %2, ItemType, ProductKey from %3 where %4 = ? "
                                           "order by %5")
                                .arg(QLatin1String(k_.quantityColumn), QLatin1String(k_.priceColumn), QLatin1String(k_.table),
                                     QLatin1String(k_.numberColumn), QLatin1String(k_.keyColumn));
        if (!rs.open(sql, session_->db(), CursorType::Static, LockType::ReadOnly, {number_}))
            return QStringLiteral("(no lines: %1)").arg(ErrorsText(session_->db()));
        QList<Line> lines;
        for (; !rs.eof(); rs.moveNext()) {
            Line l;
            l.item = NzText(rs.value(0)).toString();
            l.description = NzText(rs.value(1)).toString();
            l.quantity = ToDouble(NzZero(rs.value(2)));
            l.price = ToDouble(NzZero(rs.value(3)));
            l.type = ToLong(NzZero(rs.value(4)));
            l.known = ToLong(NzZero(rs.value(5))) > 0;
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
        return Describe(aligned);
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
                                       {14, QLocale(QLocale::English, QLocale::UnitedStates), "14 pt, en_US"},
                                       {8, QLocale(QLocale::German, QLocale::Germany), "8 pt, de_DE"}};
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
            "'0', ProductKey, 1000000, 1, 0, 0 from Product");
        TestPresenter().clear();
    }

    // The walks of seeds over each kind of window of kinds.
    void walkIn(const QList<const Kind*>& kinds, const QList<quint32>& seeds)
    {
        for (const Kind* kind : kinds)
            for (const quint32 seed : WalkSeeds(seeds)) {
                const Setting setting = SettingOf(seed);
                SCOPED_TRACE(QStringLiteral("%1, seed %2, %3").arg(QLatin1String(kind->name)).arg(seed).arg(QLatin1String(setting.name)).toStdString());
                LocaleScope locale(setting.locale);
                MainFontSize = setting.points;
                TestPresenter().clear();
                bool ok = true;
                const auto act = [&](DocumentEditorBase* w) {
                    ProgramSession::typeStockHeader(w);
                    Walker walker(session.get(), *kind, w, seed);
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
    walkIn({&Kinds[0], &Kinds[1], &Kinds[2], &Kinds[3]}, {1, 2});
}

TEST_P(LineWalk, AReceiptStoresItsLinesAsTyped)
{
    walkIn({&Kinds[4]}, {3, 4});
}

TEST_P(LineWalk, AWorkOrderAndATransferStoreTheirLinesAsTyped)
{
    walkIn({&Kinds[5], &Kinds[6]}, {5, 6});
}

} // namespace
