/*
 * Describes each kind of sales document as one row of a fixed table and builds the window's
 * queries from that row. A caller finds the kind by its text with SalesKindOf and passes it on to
 * the numbering and query functions. Table and view names are joined into the SQL, since a name
 * cannot be bound, and should come from this table alone.
 */
#include "salesdocumentkind.h"

#include "core/numbering.h"

#include <QRegularExpression>

const QList<SalesDocumentKind>& SalesDocumentKinds()
{
    // Built once and kept for the whole run, so the pointers SalesKindOf returns stay valid.
    static const QList<SalesDocumentKind> kinds = {
        {"Invoice", "Invoice", "InvoiceDetail", 0, "Invoice", QString(), "Invoice Number", "InvPay", 1019,
         "Invoice", -1},
        {"SaleReceipt", "Invoice", "InvoiceDetail", 1, "Sales Receipt", "Sales Receipt", "Receipt No.", "InvPay", 1019,
         "Invoice", -1},
        {"Order", "SOrder", "OrderDetail", -1, "Sales Order", "Sales Order", "Order Number", "OrderSale", 1016, "Order",
         0x00C0FFC0},
        {"Estimate", "Estimate", "EstimateDetail", -1, "Estimate", "Estimate", "Estimate Number", QString(), 1700,
         "Invoice", -1},
    };
    return kinds;
}

const SalesDocumentKind* SalesKindOf(const QString& regim)
{
    for (const SalesDocumentKind& k : SalesDocumentKinds())
        if (k.regim == regim)
            return &k;
    return nullptr;
}

QString NextSalesNumber(const SalesDocumentKind& kind, Connection& db)
{
    if (kind.regim == QLatin1String("SaleReceipt"))
        return NextSaleReceiptNumber(db);
    if (kind.regim == QLatin1String("Order"))
        return NextSOrderNumber(db);
    if (kind.regim == QLatin1String("Estimate"))
        return NextEstimateNumber(db);
    // Any kind not matched above, not just "Invoice", takes an invoice number.
    return NextInvoiceNumber(db);
}

std::optional<long> ParseDocumentKey(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*[-+]?\\d{1,10}\\s*$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Ten digits can still exceed 32 bits: "2147483647" is accepted and "2147483648" is not.
    if (!ok || v < -2147483648LL || v > 2147483647LL)
        return std::nullopt;
    return long(v);
}

QString SalesHeaderQuery(const SalesDocumentKind& kind)
{
    return QStringLiteral("select * from ") + kind.headerTable + QStringLiteral(" where InvKey = ?");
}

QString SalesLineQuery(const SalesDocumentKind& kind)
{
    const QString t = kind.lineTable;
    // LineColumns addresses these columns by position, counted from 0: Quantity is 5, ItemType 16.
    // Adding or moving one here means changing that map and the grid's column setups too.
    return QStringLiteral("SELECT InvKey, InvDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
                          "Extention, ProductKey, InvNomer, Serial, Warehouse.FullName As Location, "
                          "Vendor.FullName As Vendor, OrdDetKey, Warehouse, VendorK, ItemType, PrintItemsGroup, "
                          "Warranty FROM (")
           + t + QStringLiteral(" LEFT JOIN Warehouse ON ") + t
           + QStringLiteral(".Warehouse = Warehouse.PKey) LEFT JOIN Vendor ON ") + t
           + QStringLiteral(".VendorK = Vendor.VendorKey where InvNomer = ? ORDER BY InvDetKey");
}

QString SalesPaidQuery(const SalesDocumentKind& kind)
{
    if (kind.paidView.isEmpty())
        return QString();
    return QStringLiteral("select Paid from ") + kind.paidView + QStringLiteral(" Where InvKey = ?");
}

QString SalesOrderSoldQuery()
{
    // A Null status or type counts as open and as an invoice. With no matching invoice the Sum is
    // Null, not 0.
    return QStringLiteral("SELECT Sum(Invoice.Total) AS Received From Invoice Where Invoice.OrdKey = ? "
                          "And (Invoice.Status < 2 OR Invoice.Status is null) "
                          "And (Invoice.TxnType in (0, 1) OR Invoice.TxnType is null)");
}

QString SalesCustomerQuery()
{
    return QStringLiteral("select CompanyName, CustomNomer from Customer where CustomerKey = ?");
}
