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

    // Commands; each leaves the focus in the grid, on the line it leaves current.
    void insertLine();
    void deleteLine();
    void findLine();
    void newLine();
    void toggleTax(); // F4 in Tax

    // Events (public for the windows' own routing and for tests).
    void beforeColEdit(int row, int column);
    bool cellRefused(int row, int column, const QString& text) const;
    void afterColEdit(int row, int column);
    void onAddNew();
    void onRowColChanged();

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

    LineGrid* grid_;
    LineColumns c_;
    Hooks h_;
    QVariant oldItem_; // the Item cell's value when its edit began
};
