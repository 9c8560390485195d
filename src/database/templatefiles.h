#pragma once
// The four files a new company database is made from: the SQLite templates "Qinvent.ddb"
// (new database), "Dinvent.ddb" (the starter copied to "Invent.idb"), "Invent.ddb" (item
// descriptions of 50 characters) and the PostgreSQL table script "InvSQL.psw". The build
// makes them (BuildTemplateFile, run by the stocklane_mktemplates step) and embeds them into
// the program; at start the program writes the missing ones into the program folder.
// The SQLite files hold every table, every view and the default rows; no Company, LastNum,
// Users or Template rows (their own routines add those).
#include <QString>
#include <QStringList>

// The four file names.
const QStringList& TemplateFileNames();
// Builds one of the four files at path (which must not exist). False with *error set on failure.
bool BuildTemplateFile(const QString& name, const QString& path, QString* error = nullptr);
// Writes each file that is missing in ProgramFolder() from the embedded copy; never writes
// over an existing file. Returns the names written; failures go to *errors when given.
QStringList WriteMissingTemplateFiles(QStringList* errors = nullptr);
// The build step: writes the four files into the folder given as the only argument (the
// schema information installed first, as the program does at start).
int TemplateGeneratorMain(int argc, char** argv);
