/*
 * Reads single database rows against accounting records: one routine copies a Vendor row into a
 * new record, the other compares a Product row with a given record. Both turn away an unusable key
 * before querying and bind it as a parameter. Neither writes to the database.
 */
#include "accountinglookups.h"

#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

std::optional<accounting::vendor> LoadVendor(long key, Connection& db)
{
    if (key <= 0)
        return std::nullopt;
    auto rs = QueryOrThrow(db, QStringLiteral("select * from Vendor Where VendorKey=?"), {qlonglong(key)});
    if (rs->eof())
        return std::nullopt;
    using Setter = void (accounting::vendor::*)(const QString&);
    // Pairs each setter with its source column, so another text property needs only one more row
    // here.
    static const struct {
        Setter set;
        const char* column;
    } mapping[] = {
        {&accounting::vendor::setCompanyName, "CompanyName"},
        {&accounting::vendor::setBillAddress_Addr1, "BillingAddress1"},
        {&accounting::vendor::setBillAddress_Addr2, "BillingAddress2"},
        {&accounting::vendor::setBillAddress_Addr3, "BillingAddress3"},
        {&accounting::vendor::setBillAddress_Addr4, "BillingAddress4"},
        {&accounting::vendor::setBillAddress_City, "BillingCity"},
        {&accounting::vendor::setBillAddress_State, "BillingState"},
        {&accounting::vendor::setBillAddress_Country, "BillingCountry"},
        {&accounting::vendor::setBillAddress_PostalCode, "BillingPostalCode"},
        {&accounting::vendor::setFullName, "FullName"},
        {&accounting::vendor::setListID, "ListID"},
        {&accounting::vendor::setPhone, "Phone1"},
        {&accounting::vendor::setAltPhone, "Phone2"},
    };
    accounting::vendor v;
    for (const auto& m : mapping)
        (v.*m.set)(NzText(rs->value(QLatin1String(m.column))).toString());
    // Stays out of the table because a blank balance must become "0", while the table's columns go
    // through NzText.
    v.setBalance(VariantText(NzZero(rs->value(QStringLiteral("CurrBalance")))));
    return v;
}

bool ItemStillMatches(const accounting::Item& item, Connection& db)
{
    if (item.ListID().trimmed().isEmpty())
        return false;
    // Several rows may carry the same ListID; the order lets the one with the lowest ProductKey
    // decide.
    auto rs = QueryOrThrow(db,
                           QStringLiteral("select FullName, InvDescription from Product where ")
                               + db.dialect().textEquals(QStringLiteral("ListID"))
                               + QStringLiteral(" order by ProductKey"),
                           {item.ListID()});
    if (rs->eof())
        return false;
    const QString description = item.SalesDesc().isEmpty() ? item.Desc() : item.SalesDesc();
    // The comparison is exact, letter case included: "Bolt M6" against "bolt M6" gives false.
    return NzText(rs->value(QStringLiteral("FullName"))).toString() == item.FullName()
           && NzText(rs->value(QStringLiteral("InvDescription"))).toString() == description;
}
