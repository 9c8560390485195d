#pragma once
// The starter database of the first start: "Dinvent.ddb", copied to "Invent.idb" of the
// program folder when that file is missing.
#include <QString>

// The starter database "Dinvent.ddb": in the program folder, else beside the program; empty
// when neither has it.
QString StarterDatabasePath();
// Copies the starter to "Invent.idb" of the program folder when that file is missing, then
// waits one second. True when it copied. When it cannot (a data folder that cannot be made or
// written, a failed copy) one box names the folder and the system's reason, and no file is
// left. The new file is readable by its owner only.
bool CopyStarterDatabase();
// Whether CopyStarterDatabase made "Invent.idb" in this run (a new, empty database).
bool StarterCopiedThisRun();
