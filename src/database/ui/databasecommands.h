#pragma once
// The main window's database commands: "&Open Database" (mnuAccess7), "Open SQL" (mnuSQL7),
// "Update old Database " (mnuUpgrade), and the new-database, backup and restore commands
// (newdatabasecommands.h, backupcommands.h).
class QMainWindow;

// The command "Update old Database ": connects, rebuilds the report views, and shows
// "Successful Database Update", or the errors and "Database Update failed at view ".
void UpgradeOldDatabase();

// Connects the window's entries (found by object name) to their commands and enables them:
// mnuAccess7, mnuSQL7, mnuUpgrade, mnuFileNew, mnuNewAccess250, mnuNewAccess, mnuNewSQL,
// mnuFileSaveAs, mnuBackupSQL, mnuRestoreAccess, mnuRestoreSQL. Entries it does not have are
// skipped.
void InstallDatabaseCommands(QMainWindow* window);
