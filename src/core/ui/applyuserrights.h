#pragma once
// The rights of the user logged in (core/userrights.h) applied to the main window.
class QMainWindow;

// Shows and hides the main window's menu entries, buttons and navigation entries (found by
// object name: QAction, QMenu or QWidget) as the current login allows, and rebuilds the
// navigation list List1_0 (a QListWidget; item data Qt::UserRole = tab number) from the
// visible entries. The administrator gets the entries back as the window's layout had them
// before the first user's rights were applied. The Security entry mnuSecurity is shown to the
// administrator alone. Entries the window does not have are skipped. A menu holding such
// entries is hidden while none of its entries shows.
void ApplyUserRights(QMainWindow* window);
