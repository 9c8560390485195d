#pragma once
// Field helpers of a recordset: a field found by its trimmed name, a text cut to the field's
// size, a file's bytes stored in a field.
#include <QString>

class Recordset;

// 0-based index of the field whose trimmed name equals the trimmed name, letter case ignored
// (PostgreSQL folds unquoted aliases to lower case); -1 for no recordset, a blank or unknown name.
int FieldIndexByName(const Recordset* rs, const QString& name);
// Sets a text field to text cut to the field's defined size (no cut when the size is unknown).
void SetFieldText(Recordset& rs, const QString& field, const QString& text);
// Stores the file's bytes in the field of the recordset's current row (the caller saves the
// row). False when the file does not exist or holds more than MaxPictureFileBytes, the
// recordset is at its end, or anything fails.
bool SaveFileToField(const QString& path, Recordset& rs, const QString& field);
