#pragma once
// Choosing the company database: the starter copy of the first start, the connection string
// prepared from the main settings file, and the commands "&Open Database" (mnuAccess7), the
// hidden "Open SQL" (mnuSQL7) and the offered ".mdb" variant.
//
// The commands act on the main window through a host of plain functions (the main window
// lives in a library above this one); without a host they only skip those steps. The
// menu check marks are set on the main window's actions found by object name.
#include <QString>
#include <functional>

class QMainWindow;

// What the commands ask of the main window and the user.
struct DbSelectHost {
    // Unloads the pane shown as a tab change does and sets the current tab number to 0.
    std::function<void()> resetPane;
    // The toolbar button "Main form" (tab 12).
    std::function<void()> cmdMainFormClick;
    // A side button's click (0: the item list).
    std::function<void(int index)> optionMClick;
    // The open-file dialog: title, filter "Desc|*.ext", default extension and the starting file;
    // returns the chosen path, empty when cancelled. Default: the common dialog control.
    std::function<QString(const QString& title, const QString& filter, const QString& defaultExt,
                          const QString& startFile)>
        chooseFile;
};
void SetDbSelectHost(const DbSelectHost& host);
const DbSelectHost& CurrentDbSelectHost();

// The starter database "Dinvent.ddb": in the program folder, else beside the program; empty
// when neither has it.
QString StarterDatabasePath();
// Copies the starter to "Invent.idb" of the program folder when that file is missing, then
// waits one second. True when it copied. A failed copy shows its error and leaves no file.
bool CopyStarterDatabase();

// Prepares DbConnectionString for the provider kind ("0"/"1" a database file, "2" the server
// of the stored SQL login): falls back on "Invent.idb" when the stored file is gone, runs
// "&Open Database" when that is gone too, and writes Database and Type back. Errors are shown
// and leave DbConnectionString as it was.
void PrepareConnection(QString& kind);

// "&Open Database": chooses a ".idb" file, stores it, reconnects and shows the item list.
// False when the user cancelled.
bool mnuAccess7_Click();
// "Open SQL": the SQL Server login, then the server database of the stored login.
void mnuSQL7_Click();
// The ".mdb" variant of "&Open Database" (no command calls it).
bool OpenMdbDatabase();

// Connects the main window's entries mnuAccess7, mnuSQL7 and mnuUpgrade (found by object
// name) to their commands. Entries it does not have are skipped.
void InstallDatabaseCommands(QMainWindow* window);
