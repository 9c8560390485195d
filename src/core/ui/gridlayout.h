#pragma once
// The layout of a list window's grid: column widths and row height kept in the grid layout
// file, and the scroll position of the current row across a rebuild of the grid's model.
#include <QString>

class QTableView;

// Column widths (visible columns only) and the row height of a grid, in twips, in section
// "GridColumn" + layout of the grid layout file. Keys Column<i> and RowHeight, and UserSized:
// the columns whose width the user set (KeptColumnWidths of wholetexts.h), which stay as stored
// while the others may widen to show their texts whole. A width is stored without the room a
// ColumnRoom lent the column.
// Load: a stored value that is not a number stops the load with false and its error text in
// *error (for the caller's error box); the sizes set before it stay.
bool LoadGridLayout(QTableView* grid, const QString& layout, QString* error = nullptr);
// Save: false when the file could not be written.
bool SaveGridLayout(QTableView* grid, const QString& layout);

// The top of the grid's current row in viewport pixels (-1 without a current row), to save
// before the grid's model is rebuilt.
int GridRowTop(const QTableView* grid);
// Scrolls the grid one row at a time towards its start until its current row stands no higher
// than savedTop (pixels, from GridRowTop), at most the current visible row index + 2 steps.
void RestoreGridScroll(QTableView* grid, int savedTop);
