#pragma once
// The main window's import of an older database of this program: "Load from &Database file"
// (mnuLoadMDB) and "Load from MS S&QL database" (mnuLoadSQLdata) under "&Import from previous
// database  " (mnuLoadOld) in the File menu. They write into every master list, so only the
// administrator is offered them and each command checks it again. The copy and the opening
// receipt are interop/olddatabaseimport.h.
#include <QString>

class QMainWindow;

// Asks for a ".idb" file with the main window's common dialog, then LoadOldDatabaseFile.
void mnuLoadMDB_Click();
// Asks for the server login (stored in section InventoryOld), refuses the open company
// database with the message of the current database file, then LoadFromOldDatabase.
void mnuLoadSQLdata_Click();

// What the file command does with the chosen file: "File not found" for a missing file; the
// message of the current database file for the company database (the file last chosen in the
// settings, or the one open), compared as canonical paths; else LoadFromOldDatabase.
void LoadOldDatabaseFile(const QString& fileName);

// Opens the source (kind "1" a database file, "2" a server database) on a connection of its
// own, logs into it when it has an administrator password, copies its lists in one
// transaction, asks for the opening receipt and writes it, then shows "Successful
// downloading!" and the item list. A failure is shown with the table it met; a failed copy
// leaves the company database as it was. DbProviderKind and the company connection string
// stay as they are.
void LoadFromOldDatabase(const QString& connectionText, const QString& kind);

// Connects the window's entries mnuLoadMDB and mnuLoadSQLdata (found by object name) to their
// commands and shows the submenu mnuLoadOld only while AdminMode is on (checked each time its
// menu opens). Entries the window does not have are skipped.
void InstallOldDatabaseImport(QMainWindow* window);
