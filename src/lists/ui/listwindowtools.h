#pragma once
// Small pieces the list windows share: the main window's entries they set by name, the
// Filter button's colour, Find, Select for print and Delete.
#include "core/ui/openers.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

class ListGrid;
class QAction;
class QMenu;
class QObject;
class QPushButton;
class QWidget;
class Recordset;

// An entry of MainForm by object name (a QAction or a QMenu); null without a main window or
// such an entry.
QObject* MainFormEntry(const QString& name);
QAction* MainFormAction(const QString& name);
QMenu* MainFormMenu(const QString& name);

// The Filter button while a filter is in force (&H0000C000), and without one: the panes'
// grey (&H00C0C0C0); the master picker's is lighter (&H00E0E0E0).
inline const QColor FilterOnColour(0, 192, 0);
inline const QColor FilterOffColour(192, 192, 192);
inline const QColor PickerFilterOffColour(224, 224, 224);
void SetButtonColour(QPushButton* button, const QColor& colour);

// The Find command of a list: the find box, then the search from the row after the current
// one (lists/listsearch.h), the grid following; "No match found" when no row matches. Then
// the row the search began at is current, or with backToCurrent the row that was current
// before the command (when there was one).
void FindInList(ListGrid* grid, Recordset* rs, bool backToCurrent = false);

// The message of a command a later part of the program brings: what + " is not available yet.".
void NotAvailable(const QString& what);

// Reloads a list (load replaces rs when it succeeds) and puts the row position that was
// current back on the new rows.
void ReloadKeepingRow(ListGrid* grid, const std::unique_ptr<Recordset>& rs, const std::function<void()>& load);
// After a reload: the row that matches criterion (searched from the first row); when none
// does, the row at mark (-1: none); failing that the first row. Nothing on an empty list.
void FindOrKeepRow(Recordset* rs, const QString& criterion, qint64 mark);
// Unbinds the grid, then closes and releases the recordset.
void ReleaseListRecordset(ListGrid* grid, std::unique_ptr<Recordset>& rs);
// Writes a window's placement in twips to the per-user settings, name followed by "Left" and
// "Top" (when withPosition) and by the width and height keys; nothing while it is minimised.
void SaveListPlacement(const QWidget* window, const QString& name, const QString& widthKey,
                       const QString& heightKey, bool withPosition = true);

// Whether rs stands on a row: it has rows and is neither before the first nor past the last.
bool OnListRow(const Recordset* rs);

// The request of the template designer for kind on no template row, proposing the kind's last
// ".dtm" file (the Template Editor and the label designer of the list panes).
OpenRequest KindTemplateDesignerRequest(const QString& kind);

// The hourglass pointer while a list command reads its rows again.
class ListWaitPointer {
public:
    ListWaitPointer();
    ~ListWaitPointer();
    ListWaitPointer(const ListWaitPointer&) = delete;
    ListWaitPointer& operator=(const ListWaitPointer&) = delete;
};

// A grid that paints nothing while a load fills it (columns, template, saved widths).
class ListGridFreeze {
public:
    explicit ListGridFreeze(QWidget* grid);
    ~ListGridFreeze();
    ListGridFreeze(const ListGridFreeze&) = delete;
    ListGridFreeze& operator=(const ListGridFreeze&) = delete;

private:
    QWidget* grid_;
};

// Select for print (the list panes' Select, F5) on the current row: nothing on an empty list;
// past the last row the last row first. A selected row is deselected and stays current;
// another is selected and the next row becomes current (the last row stays).
void SelectForPrint(ListGrid* grid);

// Takes the current row out of the grid's recordset and the grid without reading the list
// again (its record is already gone from the database); the next row becomes current, or the
// last one at the end.
void DropCurrentRow(ListGrid* grid);

// The Delete command of the list windows on the record key of kind (lists/recorddelete.h):
// nothing for the own location; then the kind's List right, the question "Are you sure you
// want to delete this record?" titled "Delete " + title, and the delete. A record in use shows
// the refusal; a failure the database error box; a deleted record's row leaves the grid.
// True when the record was deleted.
bool DeleteListRow(ListGrid* grid, const QString& kind, long key, const QString& title);
