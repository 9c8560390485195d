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
// field of `fields` that its trimmed text names in any letter case; a column that names none
// takes the field of its place (fields[i], as files without such a heading), unless a column
// names that field or its text names another column of `table` (a column the import does not
// store), and then feeds "Nothing". Empty when no column names the key field: the columns then
// go by position alone.
QStringList FieldsNamedByHeading(const QStringList& heading, const QStringList& fields, const QString& keyField,
                                 const QString& table);
