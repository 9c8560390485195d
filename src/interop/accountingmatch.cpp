/*
 * Finds or creates the row that stands for an accounting record. The public routines differ only
 * in a constant table description, which each hands to one shared routine; that tries the list
 * identifier first, then the name, and inserts last. A row found by name or inserted is stamped
 * with the identifier, so later calls end at the first step and a changed name does not produce a
 * second row.
 */
#include "accountingmatch.h"

#include "columnsize.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QStringList>

namespace {

// Filled by position in the routines below, so the order of the fields matters.
struct MatchTable {
    QString table;
    QString key;
    QString nameColumn;  // the row searched by name
    QStringList written; // take the name on a name match or a new row (with ListID)
    QString renamed;     // takes a new name when found by ListID; empty: the row stays
    bool blankNameIsNone = false; // a name of blanks gives 0, as an empty one does
};

long keyOf(const QVariant& v) { return long(v.toLongLong()); }

long match(const MatchTable& t, const QString& rawListId, const QString& name, Connection& db)
{
    if (rawListId.trimmed().isEmpty())
        return 0;
    // The cut value serves both searching and storing; with the full text, an identifier longer
    // than the column would be stored shortened and not match on the next call.
    const QString listId = CutToColumn(t.table, QStringLiteral("ListID"), rawListId);
    const Dialect& d = db.dialect();
    const QString head = QStringLiteral("select * from ") + t.table + QStringLiteral(" where ");
    // Among duplicates the row with the lowest key wins, so repeated calls pick the same one.
    const QString order = QStringLiteral(" order by ") + t.key;

    auto byId = QueryOrThrow(db, head + d.textEquals(QStringLiteral("ListID")) + order, {listId});
    if (!byId->eof()) {
        const long key = keyOf(byId->value(t.key));
        if (!t.renamed.isEmpty() && !name.isEmpty()) {
            // Cutting before comparing keeps an over-long name from differing from its stored form
            // and causing an update on every call.
            const QString renamed = CutToColumn(t.table, t.renamed, name);
            if (renamed != NzText(byId->value(t.renamed)).toString()
                && !db.execute(QStringLiteral("update ") + t.table + QStringLiteral(" set ") + t.renamed
                                   + QStringLiteral("=? where ") + t.key + QStringLiteral("=?"),
                               {renamed, qlonglong(key)}))
                ThrowFirstError(&db, QStringLiteral("The row cannot be renamed."));
        }
        return key;
    }
    // Tested only after the identifier search, so a known identifier still gives its key when the
    // name is empty.
    if (name.isEmpty() || (t.blankNameIsNone && name.trimmed().isEmpty()))
        return 0;

    // The two lists run in parallel because values are bound by position; the update and the
    // insert both use them.
    QStringList columns{QStringLiteral("ListID")};
    QVariantList values{listId};
    for (const QString& c : t.written) {
        columns << c;
        values << CutToColumn(t.table, c, name);
    }
    auto byName = QueryOrThrow(db, head + d.textEquals(t.nameColumn) + order, {CutToColumn(t.table, t.nameColumn, name)});
    if (!byName->eof()) {
        const long key = keyOf(byName->value(t.key));
        // Goes last to fill the placeholder of the where clause: for MatchWarehouse the statement
        // ends "set ListID=?,FullName=? where PKey=?".
        values << qlonglong(key);
        if (!db.execute(QStringLiteral("update ") + t.table + QStringLiteral(" set ") + columns.join(QStringLiteral("=?,"))
                            + QStringLiteral("=? where ") + t.key + QStringLiteral("=?"),
                        values))
            ThrowFirstError(&db, QStringLiteral("The row cannot be stamped."));
        return key;
    }
    // One placeholder per column: for two columns "?,?," loses its last comma and becomes "?,?".
    const QVariant key = db.insertReturningKey(QStringLiteral("insert into ") + t.table + QStringLiteral(" (")
                                                   + columns.join(',') + QStringLiteral(") values (")
                                                   + QStringLiteral("?,").repeated(int(columns.size())).chopped(1)
                                                   + QLatin1Char(')'),
                                               values, t.key);
    if (!key.isValid())
        ThrowFirstError(&db, QStringLiteral("The row cannot be added."));
    return keyOf(key);
}

} // namespace

long MatchWarehouse(const QString& listId, const QString& name, Connection& db)
{
    // The empty fifth entry turns renaming off, so a row found by its identifier keeps its name.
    static const MatchTable t{"Warehouse", "PKey", "FullName", {"FullName"}, {}};
    return match(t, listId, name, db);
}

long MatchVendor(const QString& listId, const QString& name, Connection& db)
{
    static const MatchTable t{"Vendor", "VendorKey", "FullName", {"VendorNomer", "FullName"}, {}};
    return match(t, listId, name, db);
}

long MatchCustomer(const QString& listId, const QString& name, Connection& db)
{
    static const MatchTable t{"Customer", "CustomerKey", "FullName", {"FullName", "CustomNomer"}, {}, true};
    return match(t, listId, name, db);
}

long MatchTaxCode(const QString& listId, const QString& name, Connection& db)
{
    static const MatchTable t{"SalesTaxCode", "PKey", "TaxCode", {"TaxCode"}, "TaxCode"};
    return match(t, listId, name, db);
}

long MatchPaymentMethod(const QString& listId, const QString& name, Connection& db)
{
    static const MatchTable t{"PaymentMethod", "PKey", "PaymentMethod", {"PaymentMethod"}, "PaymentMethod"};
    return match(t, listId, name, db);
}

long MatchPaymentTerm(const QString& listId, const QString& name, Connection& db)
{
    static const MatchTable t{"PaymentTerms", "PKey", "PaymentTerm", {"PaymentTerm"}, "PaymentTerm"};
    return match(t, listId, name, db);
}

long MatchProduct(const QString& listId, const QString& name, Connection& db)
{
    static const MatchTable t{"Product", "ProductKey", "FullName", {"FullName"}, "FullName"};
    return match(t, listId, name, db);
}

long MatchJobType(const QString& listId, const QString& name, Connection& db)
{
    static const MatchTable t{"JobType", "PKey", "JobType", {"JobType"}, "JobType"};
    return match(t, listId, name, db);
}

long MatchShipMethod(const QString& listId, const QString& name, Connection& db)
{
    static const MatchTable t{"ShipMethod", "PKey", "ShippingMethod", {"ShippingMethod"}, "ShippingMethod"};
    return match(t, listId, name, db);
}

long MatchCustomerType(const QString& listId, const QString& name, Connection& db)
{
    // A row with "Retail" in both columns, found by its ListID and called with the name "Shop",
    // gets CustomerType "Shop" and keeps FullName "Retail"; a later search by name still goes by
    // "Retail".
    static const MatchTable t{"CustomerType", "PKey", "FullName", {"CustomerType", "FullName"}, "CustomerType"};
    return match(t, listId, name, db);
}

long MatchVendorType(const QString& listId, const QString& name, Connection& db)
{
    // A new row takes the name in both columns, each cut to its own size.
    static const MatchTable t{"VendorType", "PKey", "FullName", {"VendorType", "FullName"}, "VendorType"};
    return match(t, listId, name, db);
}
