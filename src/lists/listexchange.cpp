/*
 * Turns a list or picker kind into the SQL text and import settings that its data commands use.
 * Public functions resolve the kind through keysOf, which looks up one row of Kinds, and then
 * combine that row's table and key names with a column list. An unknown kind gives an empty string
 * or a default ImportMembers, so callers can test for that. The column lists are shared between
 * commands: a change to updateColumns reaches the update, the accounting import and, for customers
 * and vendors, the picker's export and append.
 */
#include "listexchange.h"

#include <QStringList>

namespace {

// One exchangeable kind: the name callers use, its table, the key column and the column with the
// user's own number or code.
struct KindKeys {
    const char* regim;
    const char* table;
    const char* keyColumn;
    const char* numberField;
};
// A kind added here is accepted by ExchangeKind at once, but appendColumns and updateColumns treat
// whatever is neither Product nor Customer as a vendor and need their own branch for it.
const KindKeys Kinds[] = {
    {"Customer", "Customer", "CustomerKey", "CustomNomer"},
    {"Vendor", "Vendor", "VendorKey", "VendorNomer"},
    {"Product", "Product", "ProductKey", "ProductCode"},
};

// The result points into the static Kinds table, so callers never free it; nullptr means the kind
// has no data commands.
const KindKeys* keysOf(const QString& regim)
{
    const QString kind = ExchangeKind(regim);
    for (const KindKeys& k : Kinds)
        if (kind == QLatin1String(k.regim))
            return &k;
    return nullptr;
}

QString selectFrom(const KindKeys& k, const QStringList& columns)
{
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
           + QString::fromLatin1(k.table);
}

// Part of both the append and the update columns of customers and vendors, so an edit here changes
// both.
const QStringList Addresses = {"BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4",
                               "ShippAddress1",   "ShippAddress2",   "ShippAddress3",   "ShippAddress4"};

// Columns for new records. Customers and vendors differ in the number column alone; the list comes
// to 20 columns: 4, the 8 addresses and 8 more.
QStringList appendColumns(const QString& kind)
{
    if (kind == QLatin1String("Product"))
        return {"ProductName", "InvDescription", "ProductCode", "PODescription", "YourCost", "ListPrice", "SalesPrice",
                "Weight", "KeyCode", "MaxQuantity", "MinQuantity", "TargetQuantity", "Comments", "FullName"};
    const QString number = kind == QLatin1String("Customer") ? QStringLiteral("CustomNomer") : QStringLiteral("VendorNomer");
    return QStringList{number, "CompanyName", "FirstName", "LastName"} + Addresses
           + QStringList{"Phone1", "Phone2", "Email", "Comments", "Salesperson", "KeyCode", "Web", "FullName"};
}

// Columns for changing existing records: 26 for items, 22 for customers and vendors. Unlike the
// append list, the customer and vendor list has type, payment term, print notes and Hold, but no
// first, last or full name.
QStringList updateColumns(const QString& kind)
{
    if (kind == QLatin1String("Product"))
        return {"ProductCode", "ProductName", "FullName",    "InvDescription", "PODescription", "StorageLoc",
                "YourCost",    "ListPrice",   "MethodList",  "PercentList",    "SalesPrice",    "MethodSales",
                "PercentSales", "HoldSales",  "Weight",      "KeyCode",        "TaxInv",        "TaxPo",
                "NonStock",    "NonDepleting", "MaxQuantity", "MinQuantity",   "TargetQuantity", "PrefVendor",
                "Comments",    "Serial"};
    // The type column has a different name in each table: CustomerType for customers, Type for
    // vendors.
    const bool customers = kind == QLatin1String("Customer");
    return QStringList{customers ? "CustomNomer" : "VendorNomer", "CompanyName", customers ? "CustomerType" : "Type",
                       "PaymentTerm"}
           + Addresses
           + QStringList{"Phone1",  "Phone2",      "Email",   "PrintNotesInv", "PrintNotesSt",
                         "Comments", "Hold",       "Salesperson", "KeyCode",  "Web"};
}

ImportMembers members(const KindKeys& k, long mode, const QString& sql, const QString& file)
{
    ImportMembers m;
    m.pbRegim = QString::fromLatin1(k.regim);
    m.pbUpdXls = mode;
    m.pbSQLstring = sql;
    // %2 is used twice, as selected column and as tested column. The text stops right after the
    // opening quote.
    m.pbSQLseek = QStringLiteral("SELECT %1,%2 from %3 Where %2='").arg(k.keyColumn, k.numberField, k.table);
    m.pbKeyField = QString::fromLatin1(k.numberField);
    m.pbFileName = file;
    return m;
}

} // namespace

QString ExchangeKind(const QString& regim)
{
    // The comparison is exact, letter case included. This function reads Kinds itself and must not
    // call keysOf, which calls it.
    if (regim == QLatin1String("ProductW"))
        return QStringLiteral("Product");
    for (const KindKeys& k : Kinds)
        if (regim == QLatin1String(k.regim))
            return regim;
    return QString();
}

QString ListExportSql(const QString& regim)
{
    const KindKeys* k = keysOf(regim);
    return k ? QStringLiteral("Select * from ") + QString::fromLatin1(k->table) : QString();
}

QString PickerExportSql(const QString& regim)
{
    const KindKeys* k = keysOf(regim);
    if (!k)
        return QString();
    const QString kind = QString::fromLatin1(k->regim);
    // The item export has its own 23 columns: those of updateColumns without ProductName, FullName
    // and Serial.
    if (kind == QLatin1String("Product"))
        return selectFrom(*k, {"Product.ProductCode", "Product.InvDescription", "Product.PODescription",
                               "Product.StorageLoc", "Product.YourCost", "Product.ListPrice", "Product.MethodList",
                               "Product.PercentList", "Product.SalesPrice", "Product.MethodSales",
                               "Product.PercentSales", "Product.HoldSales", "Product.Weight", "Product.KeyCode",
                               "Product.TaxInv", "Product.TaxPo", "Product.NonStock", "Product.NonDepleting",
                               "Product.MaxQuantity", "Product.MinQuantity", "Product.TargetQuantity",
                               "Product.PrefVendor", "Product.Comments"});
    QStringList columns = updateColumns(kind);
    // Only customers get the table prefix here: "Phone1" becomes "Customer.Phone1", while vendor
    // columns stay bare.
    if (kind == QLatin1String("Customer"))
        for (QString& c : columns)
            c.prepend(QStringLiteral("Customer."));
    return selectFrom(*k, columns);
}

ImportMembers ListAppendImport(const QString& regim, const QString& file)
{
    const KindKeys* k = keysOf(regim);
    return k ? members(*k, 0, selectFrom(*k, appendColumns(QString::fromLatin1(k->regim))), file) : ImportMembers();
}

ImportMembers ListUpdateImport(const QString& regim, const QString& file)
{
    const KindKeys* k = keysOf(regim);
    if (!k)
        return {};
    ImportMembers m = members(*k, 1, selectFrom(*k, updateColumns(QString::fromLatin1(k->regim))), file);
    // The resolved kind is used, so "ProductW" also reads "Update information about Products from
    // Excel file".
    m.caption = QStringLiteral("Update information about ") + m.pbRegim + QStringLiteral("s from Excel file");
    return m;
}

ImportMembers ListAccountingImport(const QString& regim)
{
    const KindKeys* k = keysOf(regim);
    if (!k)
        return {};
    // ListID goes last, after the update columns, which makes 23 columns for a customer. The empty
    // text is the file name.
    return members(*k, 2, selectFrom(*k, updateColumns(QString::fromLatin1(k->regim)) << QStringLiteral("ListID")),
                   QString());
}

ImportMembers PickerAppendImport(const QString& regim, const QString& file)
{
    const KindKeys* k = keysOf(regim);
    if (!k)
        return {};
    // Resolves the kind a second time inside, which is harmless as keysOf gives the same row.
    QString sql = PickerExportSql(regim);
    // The customers' destination is one row (the import only appends to it); both engines take LIMIT.
    if (QLatin1String(k->regim) == QLatin1String("Customer"))
        sql += QStringLiteral(" LIMIT 1");
    return members(*k, 0, sql, file);
}
