#pragma once
// Choosing the company database: the connection string prepared from the main settings file,
// and the commands "&Open Database" (mnuAccess7), the hidden "Open SQL" (mnuSQL7) and the
// offered ".mdb" variant. The starter copy of the first start is database/starterdatabase.h.
//
// The commands act on the main window through MainWindowHost() (core/ui/mainwindowinterface.h)
// and skip those steps without one: the menu check marks, the pane unloaded before a reconnect
// and the tab shown afterwards.
#include "database/pgdatabase.h"

#include <QString>
#include <functional>

// The open-file dialog of the commands: title, filter "Desc|*.ext", default extension and the
// starting file; returns the chosen path, empty when cancelled. The default is the common
// dialog control; tests install their own (an empty function puts the default back).
using DatabaseFileChooser = std::function<QString(const QString& title, const QString& filter,
                                                  const QString& defaultExt, const QString& startFile)>;
void SetDatabaseFileChooser(DatabaseFileChooser chooser);
// The same for the save-file dialog of the new-database, backup and restore commands.
void SetDatabaseSaveChooser(DatabaseFileChooser chooser);
// The two dialogs as the commands show them: starting in startFile's folder and offering its
// name (a folder: nothing offered), flags 0, no error on cancel. The save dialog does not ask
// about a file that exists: each command asks its own question.
QString ChooseDatabaseFile(const QString& title, const QString& filter, const QString& defaultExt,
                           const QString& startFile);
QString ChooseDatabaseSaveFile(const QString& title, const QString& filter, const QString& defaultExt,
                               const QString& startFile);

// Prepares DbConnectionString and DbProviderKind for the provider kind ("0"/"1" a database
// file, "2" the server of the stored SQL login): falls back on "Invent.idb" when the stored
// file is gone (saying so first, naming both files), runs "&Open Database" when that is gone
// too, and writes Database and Type back. Settings that cannot be written are told once per
// run and the preparation goes on with the file in hand. A kind it builds no string for
// leaves the reason, naming the setting, for ConnectDatabase to report. Errors are shown and
// leave DbConnectionString as it was.
void PrepareConnection(QString& kind);

// "&Open Database": chooses a ".idb" file, stores it, reconnects and shows the item list.
// False when the user cancelled.
bool mnuAccess7_Click();
// "Open SQL" up to the switch: the SQL Server login, taken only when it opens a server
// database with the program's tables, made as the program's databases are (else the window
// says why and stays open, nothing stored), then the connection prepared for it. False when the login was cancelled. The
// option --open-server runs this before the main window, which then connects.
bool ChooseServerDatabase();
// ChooseServerDatabase with the window filled with a login of the stored server database (its
// password too), offered when a connect found that the server refused it (why) or that the login
// may not use the tables (why: Opened). The cursor stands where the person types what changed:
// in the password box when the login was refused, in the database box when the database is
// missing, else in the first box.
bool OfferServerLogin(const PgServerLogin& login, const QString& database, PgOpenResult why);
// "Open SQL": ChooseServerDatabase, then the main form tab and the connect.
void mnuSQL7_Click();
// The ".mdb" variant of "&Open Database" (no command calls it).
bool OpenMdbDatabase();
