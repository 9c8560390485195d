#pragma once
// New company database files: a copy of a template file. The PostgreSQL side is
// pgdatabase.h; the commands are database/ui/newdatabasecommands.h.
#include <QDate>
#include <QString>

// The file name a new database is offered: "Invent" + month and two-digit year + ".idb"
// (Invent0725.idb in July 2025).
QString NewDatabaseFileName(const QDate& today);

// Copies the template to target under a temporary name beside it and renames it over target,
// then removes target's leftover "-journal", "-wal" and "-shm" files (they belong to the file
// replaced). A failed copy changes nothing. Refuses the template itself as target
// (every later company would start from its data). False with the reason in *error.
bool CopyTemplateDatabase(const QString& templatePath, const QString& target, QString* error);
