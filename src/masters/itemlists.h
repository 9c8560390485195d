#pragma once
// The lists of the item window's "Pref Vendor" and "Category" combos. A database failure raises
// its first error as an AppError.
#include "core/data/connection.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ItemVendorEntry {
    long key = 0;
    QString name;
};
// The vendors the item was received from (their receipts' vendors), by key; rows without a
// vendor name are left out.
QList<ItemVendorEntry> ItemVendorEntries(Connection& db, long itemKey);
// The item categories in use (KeyCode), without blanks, each once.
QStringList ItemCategories(Connection& db);
