#pragma once
// The line grid's steps shared by the document windows, over a column map: typed item entry
// with group expansion and the group question, the Tax cell, group rescale by the head's
// quantity, the cell checks, Insert, Delete, Find, New item, the pending new row's guard and
// the row-change reactions (foot lines locked but for their description). Each window gives its
// columns and its hooks (totals, changed state, stock check, item lookup and price, what a new
// line starts with); the receipt and work-order windows reuse it with their own. The grid's spare
// room goes to the columns whose texts it cuts, the description first.
//
// Does not: open pickers or the floating lists (the windows do), or write to the database.
#include "sales/lineoperations.h"

#include <QObject>
#include <functional>

class LineGrid;
class StatusLine;

class LineCommands : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> recalc;                     // the window's totals
        std::function<void(bool)> setDirty;
        std::function<void(int row, int column)> checkStock; // may be empty
        std::function<std::optional<LineItem>(const QString& text)> findItem;
        std::function<QList<GroupComponent>(long groupKey)> components;
        std::function<void(int row)> initNewLine;         // fields a New line takes (the number)
        StatusLine* status = nullptr;                     // where a refused cell is told
        bool* windowReady = nullptr;                      // mbWindowReady
        bool* rowAdded = nullptr;                         // mbRowAdded
        // A text that names no item still moves its line on to its quantity, as a found item
        // does (the stock windows, where the save offers to add such items); else the cursor
        // stays on the item.
        bool unknownItemMovesOn = false;
    };

    LineCommands(LineGrid* grid, const LineColumns& columns, Hooks hooks, QObject* parent = nullptr);

    // Connects the grid's events (beforeColEdit, beforeColUpdate, afterColEdit, addNew,
    // rowColChanged, afterDelete).
    void connectGrid();

    // Commands; each leaves the focus in the grid, on the line it leaves current. Insert and
    // Delete leave the cursor in that line's Item cell, and the document changed. Delete takes
    // the lines chosen by their headings where there are any, else the current line.
    void insertLine();
    void deleteLine();
    // Delete on the lines rows (the grid's own Delete on lines chosen by their headings): each,
    // a group's head or foot with its block when the question is answered Yes; the cursor to the
    // Item cell of the line that followed the last of them.
    void deleteLines(const QList<int>& rows);
    void findLine();
    void newLine();
    void toggleTax(); // F4 in Tax

    // Events (public for the windows' own routing and for tests).
    void beforeColEdit(int row, int column);
    // The sales cell check; a refused text is told (refusedText).
    bool cellRefused(int row, int column, const QString& text);
    // A text the cell check refused without a box of its own, told with a beep and on the
    // status line (what was not taken, in which cell of which line), so that keys typed on are
    // not lost unseen; the next text a cell takes gives the status line back.
    void refusedText(int row, int column, const QString& text);
    // Whether the status line shows a refusal told (a window's own hints wait meanwhile).
    bool telling() const;
    // The window refused the edit of a cell of a line without an item (its quantity, say): a
    // key typed there is told so (typingRefused), a click is refused silently.
    void refusedEdit(int row, int column);
    void afterColEdit(int row, int column);
    void onAddNew();
    void onRowColChanged();
    // Lines the grid's own Delete removed: the totals, and the cursor in the Item cell of the line
    // that followed them, now at row. (On a group's head or foot that Delete is deleteLines'.)
    void afterGridDelete(int row);
    // The document was saved: a refusal still told is over.
    void documentSaved() { untell(); }

    // The group question; true on Yes.
    static bool askDeleteGroup();

    // Window state of the lines.
    double mbOldQuantity = 0;
    QString mbLeftLineText;
    int mbLeftLinePos = 0;
    long mbLineLocation = 1;

    const LineColumns& columns() const { return c_; }

private:
    // A line's item text followed by its description, as the new-line guard compares it.
    QString lineText(int row) const;
    void itemEdited(int row, int top);
    void commonEnding(int top, int row);
    void setReady(bool ready);
    void lockFoot(bool foot);
    int firstVisibleColumn() const;
    // The Item column, or the first shown where a screen template hides it.
    int itemColumn() const;

    void tell(const QString& message);
    void untell();
    // A key typed on a cell that opened no editor: why, told.
    void typingRefused(int row, int column);
    // The item cell left with the code it held, typed again: the line goes on in its quantity,
    // as after any code typed, and stays as it was.
    void itemKept(int row, int column);

    LineGrid* grid_;
    LineColumns c_;
    Hooks h_;
    QString told_;       // the refusal the status line shows
    QString statusWas_;  // what it showed before
    // Why the edit or the new line asked for last was refused, and at which cell.
    QString whyRefused_;
    int whyRow_ = -1;
    int whyColumn_ = -1;
    QVariant oldItem_; // the Item cell's value when its edit began
};
