#pragma once
#include <QString>

// The program folder: STOCKLANE_HOME when set, else the per-user application data location.
// Settings files, databases, templates and exports live there. Created on first use,
// readable by its owner only (a folder the user made keeps its mode).
QString ProgramFolder();
// ProgramFolder() + "/" + name.
QString ProgramPath(const QString& name);
// Whether files can be made in the program folder; when not, *why holds the system's reason.
bool ProgramFolderWritable(QString* why = nullptr);
