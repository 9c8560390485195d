#pragma once
// The update import's column map: per list kind, one entry per sheet column (a destination
// field, "Nothing", or empty), kept in section "UpdateExcel" + kind of the main settings file
// under "Field 0", "Field 1", ... . The map belongs to the kind, not to a workbook.
#include <QString>
#include <QStringList>

// Entries 0 to count - 1 as stored (missing ones empty), with the kind's preset when entry 0
// is empty: the number field in column 0, and for items a column named "List Price" (not the
// first) on ListPrice.
QStringList ReadColumnMap(const QString& iniPath, const QString& kind, const QStringList& columns);
// Writes every entry; entries beyond the map stay as they are. False when a write failed.
bool WriteColumnMap(const QString& iniPath, const QString& kind, const QStringList& map);

// The fields a CSV file's first record names, as the program's exports write it: by column, the
// field of `fields` that its trimmed text names in any letter case, "Nothing" for a column that
// names none or one an earlier column took. Empty when no column names the key field: the
// columns then go by position.
QStringList FieldsNamedByHeading(const QStringList& heading, const QStringList& fields, const QString& keyField);
