#pragma once
// Small list, value and name routines that many windows share.
// List and combo keys are the items' Qt::UserRole data (the row keys the fill routines store).
#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;
class QWidget;
class Recordset;

// Puts control to the right of anchor, gap twips away, at the anchor's top.
void PlaceRightOf(QWidget* anchor, QWidget* control, long gap);

// Selects the first item whose key is key and returns its index; when none has it, selects
// item 0 (when there is one) and returns 0. A non-numeric key counts as 0 and is written back.
int SelectListByKey(QListWidget* list, QVariant& key);
int SelectListByKey(QListWidget* list, long key);
// As SelectListByKey, but selects nothing and returns -1 when no item has the key.
int SelectComboItemByKey(QComboBox* combo, QVariant& key);
int SelectComboItemByKey(QComboBox* combo, long key);
// Index of the first item equal to text, both trimmed, letter case ignored; -1 when absent.
int FindComboText(const QComboBox* combo, const QString& text);
// 0-based index of the field whose trimmed name equals the trimmed name, letter case ignored
// (PostgreSQL folds unquoted aliases to lower case); -1 for no recordset, a blank or unknown name.
int FieldIndexByName(const Recordset* rs, const QString& name);

// Number of a receipt made automatically: "m", 13 random digits, "|" (15 characters).
QString AutoReceiverNumber();
// The text up to its first NUL character.
QString TrimNul(const QString& text);
// Creates an empty temporary file in folder (the system's temporary folder when empty), its
// name starting with up to three letters of prefix, and returns its full path in fileName.
// unique is kept for callers; the name is always made unique by the system.
bool MakeTempFileName(const QString& folder, const QString& prefix, long unique, QString& fileName);
// Returns text unchanged (apostrophes are quoted by SqlQuote where SQL is built).
QString ScanApostrophes(const QString& text);
