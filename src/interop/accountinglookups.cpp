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
    auto t = [&](const char* column) { return NzText(rs->value(QLatin1String(column))).toString(); };
    accounting::vendor v;
    v.setCompanyName(t("CompanyName"));
    v.setBillAddress_Addr1(t("BillingAddress1"));
    v.setBillAddress_Addr2(t("BillingAddress2"));
    v.setBillAddress_Addr3(t("BillingAddress3"));
    v.setBillAddress_Addr4(t("BillingAddress4"));
    v.setBillAddress_City(t("BillingCity"));
    v.setBillAddress_State(t("BillingState"));
    v.setBillAddress_Country(t("BillingCountry"));
    v.setBillAddress_PostalCode(t("BillingPostalCode"));
    v.setFullName(t("FullName"));
    v.setListID(t("ListID"));
    v.setPhone(t("Phone1"));
    v.setAltPhone(t("Phone2"));
    v.setBalance(VariantText(NzZero(rs->value(QStringLiteral("CurrBalance")))));
    return v;
}

bool ItemStillMatches(const accounting::Item& item, Connection& db)
{
    if (item.ListID().trimmed().isEmpty())
        return false;
    auto rs = QueryOrThrow(db,
                           QStringLiteral("select FullName, InvDescription from Product where ")
                               + db.dialect().textEquals(QStringLiteral("ListID"))
                               + QStringLiteral(" order by ProductKey"),
                           {item.ListID()});
    if (rs->eof())
        return false;
    const QString description = item.SalesDesc().isEmpty() ? item.Desc() : item.SalesDesc();
    return NzText(rs->value(QStringLiteral("FullName"))).toString() == item.FullName()
           && NzText(rs->value(QStringLiteral("InvDescription"))).toString() == description;
}
