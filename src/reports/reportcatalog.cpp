/*
 * Keeps the column catalogues of the wizard's reports as code and hands them out by reference.
 * Each catalogue function passes its columns through withNothing, which puts the "Nothing" row at
 * index 0, and ReportList gathers the results into one static list on its first call. FindReport
 * searches that list, while ReportOperators gives the comparisons that fit a column's type.
 * Choices refer to columns and operators by position, so the order of entries is part of their
 * meaning: moving one changes what an already stored position selects.
 */
#include "reportcatalog.h"

namespace {

using T = ColumnType;

// The entry for a criteria row without a column. Its empty field stays out of the SQL because
// ReportRowCondition returns early for T::Null and BuildReportConditions skips such rows.
ReportColumn nothing() { return {QStringLiteral("Nothing"), QString(), T::Null, 0}; }

// Puts the "Nothing" row ahead of the given rows, so real columns count from 1. ReportRow::column
// defaults to 0 and DefaultReportChoices falls back to 0, so a catalogue built without this step
// would select a real column there.
QVector<ReportColumn> withNothing(std::initializer_list<ReportColumn> rows)
{
    QVector<ReportColumn> out{nothing()};
    out.append(QVector<ReportColumn>(rows));
    return out;
}

// Eleven columns plus "Nothing" make twelve entries, exactly ReportCriteriaRows, so the default
// choices reach every column once. A column added at the end would get index 12 and appear in no
// default row.
QVector<ReportColumn> inventoryColumns()
{
    return withNothing({
        {"Product Name", "FullName", T::Str, 30},
        {"Category", "KeyCode", T::Str2, 30},
        {"Bar Code", "ProductCode", T::Str, 30},
        {"Product Description", "InvDescription", T::Str, 50},
        {"On Hand", "OnHand", T::Num, 10},
        {"Cost", "YourCost", T::Num2, 10},
        {"Cost Value", "CostValue", T::Num2, 11},
        {"Sales Price", "SalesPrice", T::Num2, 10},
        {"Sales Value", "SalesValue", T::Num2, 11},
        {"Edited by User", "UserName", T::Str, 10},
        {"Date Last Edit", "DateEdit", T::Date, 10},
    });
}

// "On Hand" reads OnHandL here, not the OnHand of the inventory catalogue. The last two columns
// have indexes 12 and 13, past the twelve default rows, so they are used only when a criteria row
// is set to them.
QVector<ReportColumn> locationColumns()
{
    return withNothing({
        {"Product Name", "FullName", T::Str, 20},
        {"Category", "KeyCode", T::Str2, 20},
        {"Bar Code", "ProductCode", T::Str, 20},
        {"Product Description", "InvDescription", T::Str, 30},
        {"On Hand", "OnHandL", T::Num, 10},
        {"Received", "SumToDayReceiv", T::Num, 10},
        {"Shipped", "SumQuantity", T::Num, 10},
        {"Cost", "YourCost", T::Num2, 10},
        {"Min Quantity", "MinQuantity", T::Num, 11},
        {"Sales Price", "SalesPrice", T::Num2, 10},
        {"Max Quantity", "MaxQuantity", T::Num, 11},
        {"Edited by User", "UserName", T::Str, 20},
        {"Date Last Edit", "DateEdit", T::Date, 20},
    });
}

// "Tax" is a text column here, so it gets the text operators and does not count as a number
// column, whereas the item receipt catalogue has a numeric "Tax". "Cost" likewise reads Costs and
// not YourCost.
QVector<ReportColumn> receivingColumns()
{
    return withNothing({
        {"Item", "ProductCode", T::Str, 20},
        {"Item Description", "Description", T::Str, 30},
        {"Received Quantity", "ToDayReceiv", T::Num, 10},
        {"Vendor Price", "ReceivPrice", T::Num2, 10},
        {"Cost", "Costs", T::Num2, 10},
        {"Amount", "Extention", T::Num2, 10},
        {"Tax", "Taxable", T::Str, 3},
        {"Serial", "Serial", T::Str2, 10},
        {"Warranty", "Warranty", T::Date, 10},
        // The view carries the receipt's number once, under this name, on both engines.
        {"Item Receipt No", "ReceiverNomer", T::Str2, 10},
        {"Date Receipt", "Date", T::Date, 10},
        {"Date Re.", "DateReceived", T::Date, 10},
        {"POrder No", "POrdNomer", T::Str, 10},
        {"Sales Person", "Salesperson", T::Str2, 15},
        {"Payment Terms", "PaymentTerm", T::Str2, 15},
        {"Vendor Bill", "VendorInv", T::Str2, 10},
        {"Vendor Name", "VendorName", T::Str2, 20},
        {"Vendor Company Name", "CompanyName", T::Str2, 20},
        {"Product Category", "Department", T::Str2, 15},
        {"Receiving Group", "ReceivGroup", T::Str2, 20},
        {"For Customer:Job", "CustomerName", T::Str2, 20},
        {"Location", "Location", T::Str2, 20},
        {"Status", "StatusName", T::Str2, 10},
    });
}

// Fields go into the SQL exactly as spelled. "Sales Person" is Saleperson here but Salesperson in
// the receiving catalogue, and "Payment Terms" is PaymentTerms here but PaymentTerm there, so a
// field name cannot be copied from one catalogue to another by its caption.
QVector<ReportColumn> shippingColumns()
{
    return withNothing({
        {"Location", "Location", T::Str2, 20},
        {"Item Type", "IType", T::Str2, 20},
        {"Item", "ProductCode", T::Str, 20},
        {"Item Description", "Description", T::Str, 20},
        {"Quantity", "Quantity", T::Num, 10},
        {"UnitPrice", "UnitPrice", T::Num2, 10},
        {"Amount", "Extention", T::Num2, 11},
        {"Tax.", "Taxable", T::Str, 4},
        {"Invoice No", "InvNomer", T::Str2, 15},
        {"Date", "Date", T::Date, 10},
        {"Customer", "CustomerName", T::Str, 15},
        {"Customer Company Name", "CompanyName", T::Str, 20},
        {"Serial #", "Serial", T::Str2, 20},
        {"Warranty", "Warranty", T::Date, 10},
        {"Vendor Name", "VendorName", T::Str2, 20},
        {"Product Category", "Department", T::Str2, 20},
        {"Sales Person", "Saleperson", T::Str2, 15},
        {"Payment Terms", "PaymentTerms", T::Str2, 15},
        {"Status", "StatusName", T::Str2, 10},
        {"Date Re.", "DateRequired", T::Date, 10},
    });
}

// Called twice by ReportList, for the reorder and the overstock report. Both select from the same
// view, so a column added or moved here changes both reports, and both default numeric rows of 7
// ("Cost") have to follow.
QVector<ReportColumn> reorderColumns()
{
    return withNothing({
        {"Item", "ItemName", T::Str2, 20},
        {"Category", "Department", T::Str2, 20},
        {"Bar Code", "ProductCode", T::Str, 20},
        {"Invoice Description", "InvDescription", T::Str, 30},
        {"POrder Description", "PODescription", T::Str, 30},
        {"Pref. Vendor", "PrefVendor", T::Str, 20},
        {"Cost", "YourCost", T::Num2, 10},
        {"Reorder", "Reorder", T::Num, 10},
        {"Overstock", "Overstock", T::Num, 10},
        {"On Hand", "OnHand", T::Num, 10},
        {"On Ordered", "OnOrdered", T::Num, 10},
        {"Min Qty", "MinQuantity", T::Num, 10},
        {"Max Qty", "MaxQuantity", T::Num, 10},
        {"Target Qty", "TargetQuantity", T::Num, 10},
        {"Tax", "Tax", T::Str, 4},
        {"Reord.Amount", "ReorderAmount", T::Num2, 12},
        {"Over.Amount", "OverstockAmount", T::Num2, 12},
        {"Sales Price", "SalesPrice", T::Num2, 10},
        {"Vendor Price", "ListPrice", T::Num2, 10},
    });
}

// "Discount" is the first number column, at index 7, which is the default numeric row ReportList
// gives this report. A column inserted above it shifts that index and the positions held in stored
// choices.
QVector<ReportColumn> itemReceiptColumns()
{
    return withNothing({
        {"Receipt Group", "ReceiptGroup", T::Str2, 15},
        {"Receipt #", "ReceiverNomer", T::Str2, 15},
        {"Vendor", "VendorName", T::Str2, 20},
        {"Vendor Company Name", "CompanyName", T::Str, 20},
        {"Date", "Date", T::Date, 10},
        {"Date Re.", "DateReceived", T::Date, 12},
        {"Discount", "Discount", T::Num2, 10},
        {"Tax", "Tax", T::Num2, 10},
        {"Shipping", "Shipping", T::Num2, 10},
        {"Sub Total", "SubTotal", T::Num2, 11},
        {"Total", "Total", T::Num2, 11},
        {"Salesperson", "Salesperson", T::Str2, 10},
        {"Vendor Bill", "VendorInv", T::Str, 15},
        {"Vendor Group", "VendGroup", T::Str, 10},
        {"Edited by User", "UserName", T::Str, 15},
        {"Date Last Edit", "DateEdit", T::Date, 20},
        {"Status", "StatusName", T::Str2, 10},
    });
}

// KeyCode is the invoice group here, the category in the inventory catalogues and the party's
// group in partyColumns, so the field's meaning depends on the report. Rates are Num and amounts
// Num2, but both count as number columns.
QVector<ReportColumn> invoiceColumns()
{
    return withNothing({
        {"Invoice Group", "KeyCode", T::Str2, 20},
        {"Invoice #", "InvNomer", T::Str2, 15},
        {"Customer", "CustomerName", T::Str2, 10},
        {"Cust.Company Name", "CompanyName", T::Str, 20},
        {"Cust.Group", "CustGroup", T::Str2, 10},
        {"Date", "Date", T::Date, 10},
        {"Sales Order #", "OrdNomer", T::Str2, 10},
        {"Discount", "Discount", T::Num2, 10},
        {"Tax Rate%", "TaxRate", T::Num, 10},
        {"Tax Amount", "Tax", T::Num2, 10},
        {"Shipping", "Shipping", T::Num2, 10},
        {"Sub Total", "SubTotal", T::Num2, 11},
        {"Total", "Total", T::Num2, 11},
        {"Date Re.", "DateRequired", T::Date, 10},
        {"Salesperson", "Salesperson", T::Str2, 10},
        {"Tax2 Rate%", "TaxRate2", T::Num, 10},
        {"Tax2 Amount", "Tax2", T::Num2, 10},
        {"Edited by User", "UserName", T::Str, 20},
        {"Date Last Edit", "DateEdit", T::Date, 20},
        {"Status", "StatusName", T::Str2, 10},
    });
}

// Customers and vendors share one catalogue; two captions name the party.
QVector<ReportColumn> partyColumns(const QString& party, const QString& sum)
{
    // The party fills index 2 and the sum index 5, giving "Vendor" and "Sum Receiving" for
    // vendors. The fields do not vary, so both views have to supply the same names, Sum_Total
    // included. Index 5 is also the default numeric row of both reports.
    return withNothing({
        {"Group", "KeyCode", T::Str2, 15},
        {party, "FullName", T::Str2, 20},
        {"Company Name", "CompanyName", T::Str, 30},
        {"Phone", "Phone1", T::Str2, 15},
        {sum, "Sum_Total", T::Num2, 12},
        {"Billing Address 1", "BillingAddress1", T::Str, 20},
        {"Billing Address 2", "BillingAddress2", T::Str, 20},
        {"Billing Address 3", "BillingAddress3", T::Str, 20},
        {"Billing Address 4", "BillingAddress4", T::Str, 20},
        {"E-mail", "Email", T::Str, 20},
        {"Type", "Type", T::Str, 10},
        {"Payment Term", "PaymentTerm", T::Str2, 30},
        {"Edited by User", "UserName", T::Str, 20},
        {"Date Last Edit", "DateEdit", T::Date, 20},
        {"Web", "Web", T::Str, 20},
    });
}

// Some fields carry a name from another kind of document: "Transfer No" reads InvNomer, as
// "Invoice No" does in the shipping catalogue, and "Person" reads Salesperson. The two locations
// are separate columns, so each can be filtered by itself.
QVector<ReportColumn> transferColumns()
{
    return withNothing({
        {"From Location", "LocationS", T::Str2, 20},
        {"To Location", "LocationD", T::Str2, 20},
        {"Item", "ProductCode", T::Str, 20},
        {"Item Description", "Description", T::Str, 20},
        {"Quantity", "Quantity", T::Num, 10},
        {"UnitPrice", "UnitPrice", T::Num2, 10},
        {"Amount", "Extention", T::Num2, 11},
        {"Tax.", "Taxable", T::Str, 4},
        {"Transfer No", "InvNomer", T::Str2, 15},
        {"Date", "Date", T::Date, 10},
        {"Date Re.", "DateRequired", T::Date, 10},
        {"Serial #", "Serial", T::Str2, 15},
        {"Product Category", "Department", T::Str2, 15},
        {"Transfer Group", "TransferGroup", T::Str2, 15},
        {"Person", "Salesperson", T::Str2, 15},
        {"Status", "StatusName", T::Str2, 10},
    });
}

} // namespace

QString ColumnTypeName(ColumnType type)
{
    switch (type) {
    case T::Null: return QStringLiteral("null");
    case T::Str: return QStringLiteral("str");
    case T::Str2: return QStringLiteral("str2");
    case T::Num: return QStringLiteral("num");
    case T::Num2: return QStringLiteral("num2");
    case T::Date: return QStringLiteral("date");
    }
    // Each enumerator returns above, so this is reached only by a value outside the enumeration.
    return QString();
}

// Dates are left out although ReportOperators gives them the same operators as numbers. The
// condition code relies on this to send dates to their own branch, where values are parsed and
// bound as QDate.
bool IsNumberColumn(ColumnType type) { return type == T::Num || type == T::Num2; }

const QVector<ReportDefinition>& ReportList()
{
    // Built once, on the first call, and kept until the program ends, so references and pointers
    // into it stay valid. The number before each catalogue is the default numeric row, counted
    // with "Nothing" as 0: the 5 of the inventory report is "On Hand". The location report has an
    // empty source because it does not select from a view.
    static const QVector<ReportDefinition> reports{
        {"Inventory Report", 1, "Inventory Report", "InvReport", 5, inventoryColumns()},
        {"Inventory Location Report", LocationReportNumber, "Inventory Location Report", QString(), 5,
         locationColumns()},
        {"Receiving Report", 3, "Receiving Report", "ReceivReport2", 5, receivingColumns()},
        {"Shipping Report", 4, "Sales Report", "SalesReport", 5, shippingColumns()},
        {"Reorder Report", 9, "Reorder Report", "ReorderReport", 7, reorderColumns()},
        {"Overstock Report", 10, "Reorder Report", "ReorderReport", 7, reorderColumns()},
        {"Item Receipt Report", 11, "Item Receipt Report", "ReceivListReport1", 7, itemReceiptColumns()},
        {"Invoice Report", 12, "Invoice Report", "InvPay3", 8, invoiceColumns()},
        {"Customers Report", 16, "Customer Report", "CustomerBalance", 5, partyColumns("Customer", "Sum Invoices")},
        {"Vendors Report", 17, "Vendor Report", "VendorBalance", 5, partyColumns("Vendor", "Sum Receiving")},
        {"Transfer Report", 20, "Transfer Report", "TransferReport", 5, transferColumns()},
    };
    return reports;
}

// The comparison is case-sensitive, so "inventory report" finds nothing. The pointer leads into
// ReportList's static list and must not be deleted.
const ReportDefinition* FindReport(const QString& name)
{
    for (const ReportDefinition& r : ReportList())
        if (r.name == name)
            return &r;
    return nullptr;
}

// ReportRow::filter holds a position in these lists, so its meaning depends on the type: 1 is
// "Like" for text but ">" for numbers, and "From" is 3 or 5. Inserting an operator before the end
// would change the meaning of stored positions.
const QStringList& ReportOperators(ColumnType type)
{
    static const QStringList none;
    static const QStringList text{"All", "Like", "=", "From"};
    static const QStringList numbers{"All", ">", "=", "<", "<>", "From"};
    switch (type) {
    case T::Null: return none;
    case T::Str:
    case T::Str2: return text;
    // Num, Num2 and Date end up here, as would any type added to the enumeration without a case of
    // its own.
    default: return numbers;
    }
}
