#pragma once
// The main window's database commands: "&Open Database" (mnuAccess7), "Open SQL" (mnuSQL7)
// and "Update old Database " (mnuUpgrade).
class QMainWindow;

// The command "Update old Database ": connects, rebuilds the report views, and shows
// "Successful Database Update", or the errors and "Database Update failed at view ".
void UpgradeOldDatabase();

// Connects the window's entries mnuAccess7, mnuSQL7 and mnuUpgrade (found by object name) to
// their commands. Entries it does not have are skipped.
void InstallDatabaseCommands(QMainWindow* window);
