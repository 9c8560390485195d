/*
 * Rebuilds a list widget from one stock query, replacing whatever entries it held.
 */
#include "vendorstock.h"

#include "core/base/values.h"
#include "core/doclines.h"

#include <QListWidget>

void FillVendorsWithStock(QListWidget* list, long productKey, Connection& db)
{
    const QList<VendorStock> vendors = VendorsWithStock(productKey, db);
    list->clear();
    auto* head = new QListWidgetItem(QString(), list);
    head->setData(Qt::UserRole, 0);
    for (const VendorStock& v : vendors) {
        // Only exactly 0 is skipped: a negative remainder such as -2 would still be listed.
        if (v.remaining == 0)
            continue;
        auto* item = new QListWidgetItem(VariantText(v.remaining) + "    " + v.name, list);
        item->setData(Qt::UserRole, qlonglong(v.vendorKey));
    }
}
