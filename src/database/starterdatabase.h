#pragma once
// The starter database of the first start: "Dinvent.ddb", copied to "Invent.idb" of the
// program folder when that file is missing.
#include <QString>

// The starter database "Dinvent.ddb": in the program folder, else beside the program; empty
// when neither has it.
QString StarterDatabasePath();
// Copies the starter to "Invent.idb" of the program folder when that file is missing, then
// waits one second. True when it copied. A failed copy shows its error and leaves no file.
bool CopyStarterDatabase();
