/*
 * Finds an entry of a list or combo by numeric key or by text with a scan from the first entry on,
 * so the first of several equal ones wins. The key overloads share numericKey and itemHasKey;
 * those taking a long wrap it in a QVariant and call the others.
 */
#include "listselect.h"

#include <QComboBox>
#include <QListWidget>

namespace {
// The key as a whole number; anything that is not a number counts as 0 and is written back.
qlonglong numericKey(QVariant& key)
{
    // Text is read as a double and cut toward zero: " 12.7 " gives 12, and key keeps its text.
    // "abc" gives 0 and key itself becomes 0.
    bool ok = false;
    const double d = key.toString().trimmed().toDouble(&ok);
    if (!key.isValid() || key.isNull() || !ok) {
        key = 0;
        return 0;
    }
    return qlonglong(d);
}

bool itemHasKey(const QVariant& data, qlonglong key)
{
    // An entry without data converts to 0 with ok false; without the ok test it would match key 0.
    bool ok = false;
    const qlonglong k = data.toLongLong(&ok);
    return ok && k == key;
}
} // namespace

int SelectListByKey(QListWidget* list, QVariant& key)
{
    const qlonglong k = numericKey(key);
    for (int i = 0; i < list->count(); ++i) {
        if (itemHasKey(list->item(i)->data(Qt::UserRole), k)) {
            list->setCurrentRow(i);
            return i;
        }
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
    return 0;
}

int SelectListByKey(QListWidget* list, long key)
{
    QVariant v = qlonglong(key);
    return SelectListByKey(list, v);
}

int SelectComboItemByKey(QComboBox* combo, QVariant& key)
{
    const qlonglong k = numericKey(key);
    for (int i = 0; i < combo->count(); ++i) {
        if (itemHasKey(combo->itemData(i), k)) {
            combo->setCurrentIndex(i);
            return i;
        }
    }
    // The combo's current entry stays as it was.
    return -1;
}

int SelectComboItemByKey(QComboBox* combo, long key)
{
    QVariant v = qlonglong(key);
    return SelectComboItemByKey(combo, v);
}

int FindComboText(const QComboBox* combo, const QString& text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
