#pragma once
// Small pieces the list windows share: the main window's entries they set by name, and the
// Filter button's colour.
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
// Unbinds the grid, then closes and releases the recordset.
void ReleaseListRecordset(ListGrid* grid, std::unique_ptr<Recordset>& rs);
// Writes a window's placement in twips to the per-user settings, name followed by "Left" and
// "Top" (when withPosition) and by the width and height keys; nothing while it is minimised.
void SaveListPlacement(const QWidget* window, const QString& name, const QString& widthKey,
                       const QString& heightKey, bool withPosition = true);
