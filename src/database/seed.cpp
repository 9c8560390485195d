/*
 * Fills the lookup tables of a company database with their starting rows. SeedLookupTables runs
 * seedRows inside one transaction; that writes the item types first and then inserts the fixed
 * rows of lookupRows, stopping at the first failure. Item types can be written over stored ones,
 * but the other rows are plainly inserted, so they belong in tables that are still empty.
 */
#include "seed.h"

#include "schema.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"

#include <QVariantList>

namespace {

// Each row lists its values in the order of columns and must have as many, since every column gets
// one placeholder.
struct Rows {
    const char* table;
    QStringList columns;
    QList<QVariantList> rows;
};

// PaymentTerms appears twice because its "Net" rows leave the discount columns unset. Status
// brings its own keys, 0 to 4; the other groups leave the key to the database.
const QList<Rows>& lookupRows()
{
    static const QList<Rows> rows = {
        {"Comments",
         {"Comments"},
         {{"All work is complete!"},
          {"It's been a pleasure working with you!"},
          {"Please remit to above address."},
          {"Thank you for your business."},
          {"We appreciate your prompt payment."},
          {"Please sign this estimate to indicate your approval."}}},
        {"CustomerType",
         {"CustomerType", "FullName"},
         {{"Commercial", "Commercial"}, {"NonProfit", "NonProfit"}, {"Residential", "Residential"}}},
        {"JobStatus",
         {"JobStatus"},
         {{"None"}, {"Pending"}, {"Awarded"}, {"In progress"}, {"Closed"}, {"Not awarded"}}},
        {"JobType",
         {"JobType", "FullName"},
         {{"Extension", "Extension"},
          {"New Construction", "New Construction"},
          {"Remodel", "Remodel"},
          {"Repairs", "Repairs"}}},
        {"PaymentMethod",
         {"PaymentMethod"},
         {{"American Express"}, {"Cash"}, {"Check"}, {"Discover"}, {"MasterCard"}, {"Visa"}}},
        {"PaymentTerms",
         {"PaymentTerm", "StdDueDays", "DiscountPct", "StdDiscountDays"},
         {{"1% 10 Net 30", 30, 1, 10},
          {"2% 10 Net 30", 30, 2.0234, 10},
          {"Due on receipt", 0, 0, 0}}},
        {"PaymentTerms", {"PaymentTerm", "StdDueDays"}, {{"Net 15", 15}, {"Net 30", 30}, {"Net 60", 60}}},
        {"SalesTaxCode", {"TaxCode", "Taxable"}, {{"Tax", 1}, {"Non", 0}}},
        {"ShipMethod",
         {"ShippingMethod"},
         {{"Airborne"}, {"DHL"}, {"Federal Express"}, {"UPS"}, {"US Mail"}}},
        {"Status",
         {"StatusCode", "StatusName"},
         {{0, "Approved"}, {1, "Rental"}, {2, "Returned"}, {3, "Waiting"}, {4, "Cancel"}}},
        {"Warehouse", {"FullName"}, {{"_Wrenfold"}}},
    };
    return rows;
}

// The position decides the code: "Service" is 1 and "Inventory Assembly" 12. Inserting a name in
// the middle would renumber all that follow.
const QStringList kItemTypes = {"Service",      "Inventory Part", "Non-Inventory Part", "Fixed Asset",
                                "Other Charge", "Subtotal",       "Group",              "Discount",
                                "Payment",      "Sales Tax Item", "Sales Tax Group",    "Inventory Assembly"};

// Item types overwrite the stored rows in key order and add the missing ones, so a fresh
// table gets keys 1 to 12 equal to the codes.
bool seedItemTypes(Connection& conn)
{
    auto rs = conn.query("SELECT PKey FROM ItemType ORDER BY PKey");
    if (!rs)
        return false;
    for (int code = 1; code <= kItemTypes.size(); ++code) {
        bool ok;
        // With stored keys 2, 5 and 9, those rows keep their keys and take codes 1 to 3, and codes
        // 4 to 12 are inserted.
        if (!rs->eof()) {
            ok = conn.execute("UPDATE ItemType SET iType=?, ItemKey=? WHERE PKey=?",
                              {kItemTypes.at(code - 1), code, rs->value(0)});
            rs->moveNext();
        } else {
            ok = conn.execute("INSERT INTO ItemType (iType, ItemKey) VALUES (?, ?)", {kItemTypes.at(code - 1), code});
        }
        if (!ok)
            return false;
    }
    return true;
}

bool seedRows(Connection& conn)
{
    if (!seedItemTypes(conn))
        return false;
    for (const Rows& r : lookupRows()) {
        // SalesTaxCode gives "INSERT INTO SalesTaxCode (TaxCode, Taxable) VALUES (?, ?)", one text
        // reused for each row of the group.
        const QString sql = QString("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(r.table, r.columns.join(", "), QStringList(r.columns.size(), "?").join(", "));
        for (const QVariantList& row : r.rows)
            if (!conn.execute(sql, row))
                return false;
    }
    return true;
}

} // namespace

// The result of seedRows is handed to RunInTransaction, so a failed row is reported to the
// transaction as a whole.
bool SeedLookupTables(Connection& conn)
{
    return RunInTransaction(conn, [&] { return seedRows(conn); });
}
