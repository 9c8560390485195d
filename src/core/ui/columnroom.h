#pragma once
// The room right of a grid's last column, lent to the columns that cut a text of their rows: the
// column named first takes what it lacks first, then the others in the order they stand, never
// more than that room. The room lent is the grid's, not the columns': it is given back before new
// widths are set and before the widths are stored (SaveGridLayout stores a width without it), so
// that the grid layout file keeps the widths the program and the user gave, whatever the font.
// A column the user sized (KeptColumnWidths of wholetexts.h) keeps its width.
//
// Does not: choose when to lend (its grid calls share on its own events), or measure texts (the
// grid says how wide each column's texts are).
#include <functional>

class QTableView;

class ColumnRoom {
public:
    // widthForTexts: the width a column needs for its heading and the texts it shows.
    ColumnRoom(QTableView* grid, std::function<int(int column)> widthForTexts);

    void setFirst(int column) { first_ = column; }
    // Gives the room back, then lends it anew as the texts now need it.
    void share();
    // Gives back the room lent to column (every column when -1).
    void giveBack(int column = -1);
    // A width set by the program or the user (not by the lending): the column's own, room and all.
    void takeAsSet(int column);
    // Whether the widths being set now are the lending's own.
    bool lending() const { return lending_; }

private:
    QTableView* grid_;
    std::function<int(int)> widthForTexts_;
    int first_ = -1;
    bool lending_ = false;
};

// The room lent to column of grid, in pixels (0 when none).
int RoomLent(const QTableView* grid, int column);

// The width column of grid needs to show its heading and the texts of rows first to last (those
// shown) whole, as the headings and cells lay them out; a cell's text takes extra pixels more (a
// button beside it).
int ColumnTextsWidth(const QTableView* grid, int column, int first, int last, int extra = 0);
