/*
 * Reads the choices for the item window's vendor and category lists. Each query groups its rows in
 * the database, and the loop then drops the empty entries.
 */
#include "itemlists.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

QList<ItemVendorEntry> ItemVendorEntries(Connection& db, long itemKey)
{
    auto rs = QueryOrThrow(db,
                           "SELECT VendorKey, Vendor.FullName FROM (ReceiverDetail LEFT JOIN Receiver ON "
                           "ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer) LEFT JOIN Vendor ON "
                           "Receiver.Vendor = Vendor.VendorKey WHERE ReceiverDetail.ProductKey = ? "
                           "GROUP BY VendorKey,Vendor.FullName",
                           {qlonglong(itemKey)});
    QList<ItemVendorEntry> out;
    for (; !rs->eof(); rs->moveNext()) {
        // Receipt lines without a matching receipt or vendor come through the left joins with a
        // null name and are dropped here. Two vendors of the same name both stay, as the grouping
        // includes their keys.
        const QString name = NzText(rs->value(1)).toString();
        if (!name.isEmpty())
            out.append({ToLong(rs->value(0)), name});
    }
    return out;
}

QStringList ItemCategories(Connection& db)
{
    auto rs = QueryOrThrow(db, "SELECT KeyCode From Product GROUP BY KeyCode");
    QStringList out;
    for (; !rs->eof(); rs->moveNext()) {
        const QString code = NzText(rs->value(0)).toString();
        // GROUP BY may keep spellings apart that differ only in case. Of "Tools" and "TOOLS", the
        // one the database returns first is kept.
        if (!code.isEmpty() && !out.contains(code, Qt::CaseInsensitive))
            out << code;
    }
    return out;
}
