#pragma once
// Selecting entries of lists and combos by their key or text. List and combo keys are the
// items' Qt::UserRole data (the row keys the fill routines store).
#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;

// Selects the first item whose key is key and returns its index; when none has it, selects
// item 0 (when there is one) and returns 0. A non-numeric key counts as 0 and is written back.
int SelectListByKey(QListWidget* list, QVariant& key);
int SelectListByKey(QListWidget* list, long key);
// As SelectListByKey, but selects nothing and returns -1 when no item has the key.
int SelectComboItemByKey(QComboBox* combo, QVariant& key);
int SelectComboItemByKey(QComboBox* combo, long key);
// Index of the first item equal to text, both trimmed, letter case ignored; -1 when absent.
int FindComboText(const QComboBox* combo, const QString& text);
