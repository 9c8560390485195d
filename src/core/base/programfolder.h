#pragma once
#include <QString>

// The program folder: STOCKLANE_HOME when set, else the per-user application data location.
// Settings files, databases, templates and exports live there. Created on first use.
QString ProgramFolder();
// ProgramFolder() + "/" + name.
QString ProgramPath(const QString& name);
