#pragma once
// Small pieces the list windows share: the main window's entries they set by name, and the
// Filter button's colour.
#include <QColor>
#include <QString>

class ListGrid;
class QAction;
class QMenu;
class QObject;
class QPushButton;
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
