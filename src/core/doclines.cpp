/*
 * Opens a gap of blank rows in a line recordset, and separately works out how much of an item's
 * received stock is left with each vendor. The gap is made by adding rows at the end and copying
 * contents downwards, row by row, with field 0 left where it is. The stock figure comes from
 * loading the receipts in age order, letting the sales use them up and summing the rest by vendor.
 * Both pass a database failure on to the caller as an exception.
 */
#include "doclines.h"

#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {
// Stores the row being edited or added. A row the database refuses stops the work there and
// is raised to the caller's error box: going on would shift contents onto the wrong rows.
void commitRow(Recordset& rs)
{
    // Without a pending edit this does nothing, so it may also follow a row in which no field was
    // set.
    if (rs.editMode() != EditMode::None && !rs.update())
        ThrowFirstError(rs.activeConnection(), "The line could not be stored.");
}
} // namespace

void InsertBlankLines(Recordset& lines, int count, bool after)
{
    if (count <= 0)
        return;
    // With no line below the insertion point nothing has to be shifted; the new rows are simply
    // appended.
    if (lines.recordCount() == 0 || lines.eof()) {
        for (int i = 0; i < count; ++i) {
            lines.addNew();
            commitRow(lines);
        }
        lines.moveLast();
        return;
    }
    // Before the first line (a cursor moved back past it) there is no line to go after:
    // the block goes on top either way.
    const bool top = lines.bof();
    const int current = top ? 1 : lines.absolutePosition();
    // Taken before rows are added, because the shift below must cover the old rows only.
    const int oldLast = lines.recordCount();
    for (int i = 0; i < count; ++i) {
        lines.addNew();
        commitRow(lines);
    }
    const int first = after && !top ? current + 1 : current;
    const int fields = lines.fieldCount();
    // Shift the contents of rows first..oldLast down by count, from the bottom up.
    for (int row = oldLast; row >= first; --row) {
        lines.setAbsolutePosition(row);
        // The values are held in a list because moving to the target row changes what value()
        // reads. Fields start at 1 to leave the line key alone, hence f - 1 on the way back.
        QVariantList values;
        for (int f = 1; f < fields; ++f)
            values << lines.value(f);
        lines.setAbsolutePosition(row + count);
        for (int f = 1; f < fields; ++f)
            lines.setValue(f, values.at(f - 1));
        commitRow(lines);
    }
    for (int row = first; row < first + count; ++row) {
        lines.setAbsolutePosition(row);
        for (int f = 1; f < fields; ++f) {
            switch (lines.field(f).type) {
            case FieldType::Integer:
            case FieldType::Double:
            case FieldType::Boolean:
                lines.setValue(f, 0);
                break;
            case FieldType::Text:
                lines.setValue(f, QVariant(QMetaType(QMetaType::QString)));
                break;
            default:
                break;
            }
        }
        commitRow(lines);
    }
    // The block ends the recordset when it was inserted after the last line: 5 lines and count 2
    // give first = 6, and 8 is beyond the 7 rows, so the cursor goes past the end.
    if (first + count <= lines.recordCount())
        lines.setAbsolutePosition(first + count);
    else {
        lines.moveLast();
        lines.moveNext();
    }
}

QList<VendorStock> VendorsWithStock(long productKey, Connection& db)
{
    struct Receipt {
        long vendor;
        double stock;
    };
    // Kept in the order of the query, oldest first; consume() relies on that order.
    QList<Receipt> receipts;
    // Empty values sort first on both engines (the server would put them last), so that the
    // receipts without a date are the oldest and the walk is the same everywhere.
    auto rs = QueryOrThrow(db,
                           "SELECT Receiver.Vendor, ReceiverDetail.ToDayReceiv, Receiver.Date, ReceiverDetail.ProductKey"
                           " FROM ReceiverDetail LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer"
                           " WHERE (ReceiverDetail.Status < 2 or ReceiverDetail.Status is null) AND ReceiverDetail.ProductKey = ?"
                           " ORDER BY CASE WHEN Receiver.Date IS NULL THEN 0 ELSE 1 END, Receiver.Date, ReceiverDetail.RecDetKey",
                           {qlonglong(productKey)});
    for (; !rs->eof(); rs->moveNext())
        receipts.append({ToLong(rs->value("Vendor")), ValDouble(rs->value("ToDayReceiv"))});

    // Takes q out of the matching receipts in list order and leaves in q what they could not
    // cover. Stocks of 5 and 8 with q = 7 become 0 and 6. A negative q goes back onto the first
    // matching receipt that still has stock: 5 with q = -2 becomes 7.
    auto consume = [&](double& q, auto matches) {
        for (Receipt& r : receipts) {
            if (q == 0)
                break;
            if (!matches(r) || r.stock == 0)
                continue;
            if (r.stock >= q) {
                r.stock -= q;
                q = 0;
            } else {
                q -= r.stock;
                r.stock = 0;
            }
        }
    };
    auto sales = QueryOrThrow(db,
                              "SELECT Sum(InvoiceDetail.Quantity) AS SQuantity, InvoiceDetail.VendorK"
                              " FROM InvoiceDetail LEFT JOIN Invoice ON InvoiceDetail.InvNomer = Invoice.InvNomer"
                              " WHERE (InvoiceDetail.Status < 2 or InvoiceDetail.Status is null) AND InvoiceDetail.ProductKey = ?"
                              " GROUP BY InvoiceDetail.VendorK"
                              " ORDER BY CASE WHEN InvoiceDetail.VendorK IS NULL THEN 0 ELSE 1 END, InvoiceDetail.VendorK",
                              {qlonglong(productKey)});
    for (; !sales->eof(); sales->moveNext()) {
        double q = ValDouble(sales->value("SQuantity"));
        const long v = ToLong(sales->value("VendorK"));
        // A sale marked for a vendor uses that vendor's receipts first. If they hold 3 and the
        // sale is 5, the other 2 come from the oldest receipts of any vendor in the next step. A
        // group with vendor 0 goes straight to that step.
        if (q != 0 && v != 0)
            consume(q, [v](const Receipt& r) { return r.vendor == v; });
        if (q != 0)
            consume(q, [](const Receipt&) { return true; });
    }

    QList<VendorStock> vendors;
    auto vrs = QueryOrThrow(db,
                            "SELECT Sum(ReceiverDetail.Quantity) AS SumQuantity, Vendor.FullName, Vendor.VendorKey"
                            " FROM (ReceiverDetail LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer)"
                            " LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey"
                            " WHERE (ReceiverDetail.Status < 2 or ReceiverDetail.Status is null) AND ReceiverDetail.ProductKey = ?"
                            " GROUP BY Vendor.FullName, Vendor.VendorKey"
                            " ORDER BY CASE WHEN Vendor.FullName IS NULL THEN 0 ELSE 1 END, Vendor.FullName, Vendor.VendorKey",
                            {qlonglong(productKey)});
    for (; !vrs->eof(); vrs->moveNext())
        vendors.append({NzText(vrs->value("FullName")).toString(), ToLong(vrs->value("VendorKey")), 0});
    for (const Receipt& r : receipts) {
        if (r.stock == 0)
            continue;
        // The stock goes to the first entry with the receipt's vendor key; the break keeps it from
        // being counted twice.
        for (VendorStock& v : vendors) {
            if (v.vendorKey == r.vendor) {
                v.remaining += r.stock;
                break;
            }
        }
    }
    return vendors;
}
