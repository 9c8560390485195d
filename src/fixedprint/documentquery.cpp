/*
 * Maps a document kind to its table, column and view names and runs the queries of the fixed
 * layouts with them. The two kind functions fill a descriptor, and DocumentQuery keeps a copy of
 * it for its whole life. Names from the descriptor go into the SQL text, while keys, numbers and
 * codes travel as bound values. Header and paid row are found by the numeric key, lines and
 * applications by the printed number. Columns that differ between tables are aliased, so the
 * layouts can read one set of names.
 */
#include "documentquery.h"

#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

std::optional<FixedDocumentKind> TemplatePreviewDocumentKindOf(const QString& kind)
{
    // "SaleReceipt" borrows the Invoice entry, which exists, so k holds a value here. Only the
    // kind name is replaced: the lines, if asked for, would still come from InvoiceDetailq,
    // because LinesSql singles out "Order" alone.
    if (kind != QLatin1String("SaleReceipt"))
        return FixedDocumentKindOf(kind);
    std::optional<FixedDocumentKind> k = FixedDocumentKindOf(QStringLiteral("Invoice"));
    k->kind = kind;
    k->paidView = QStringLiteral("InvPay");
    k->numberOnly = true;
    return k;
}

// The comparison is exact and case-sensitive, so "order" gives nullopt. The flags set here steer
// the SQL choice later; a new kind needs its flags as well as its names.
std::optional<FixedDocumentKind> FixedDocumentKindOf(const QString& kind)
{
    FixedDocumentKind k;
    k.kind = kind;
    // Sales orders and invoices share their column names; only the table and the paid view differ.
    if (kind == QLatin1String("Order") || kind == QLatin1String("Invoice")) {
        k.table = kind == QLatin1String("Order") ? QStringLiteral("SOrder") : QStringLiteral("Invoice");
        k.keyField = QStringLiteral("InvKey");
        k.numberField = QStringLiteral("InvNomer");
        k.partyField = QStringLiteral("Customer");
        k.paidView = kind == QLatin1String("Order") ? QStringLiteral("OrderSale") : QStringLiteral("InvPay");
    } else if (kind == QLatin1String("POrder")) {
        k.table = kind;
        k.keyField = QStringLiteral("POrdKey");
        k.numberField = QStringLiteral("POrdNomer");
        k.partyField = QStringLiteral("Vendor");
        k.paidView = QStringLiteral("POrderPay");
        // vendor makes PartySql read Vendor; purchaseOrder picks POrderDetail and turns
        // serialized() off.
        k.vendor = k.purchaseOrder = true;
    } else if (kind == QLatin1String("Receiver")) {
        k.table = kind;
        k.keyField = QStringLiteral("ReceiverKey");
        k.numberField = QStringLiteral("ReceiverNomer");
        k.partyField = QStringLiteral("Vendor");
        k.paidView = QStringLiteral("ReceivPay");
        // Unlike a purchase order, a receipt leaves serialized() true.
        k.vendor = k.receipt = true;
    } else if (kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen")) {
        k.table = kind;
        k.keyField = QStringLiteral("PaymentKey");
        k.numberField = QStringLiteral("PaymentNomer");
        k.partyField = QStringLiteral("Customer"); // the vendor key in PaymentVen
        k.vendor = kind == QLatin1String("PaymentVen");
        // paidView stays empty for payments, so paidRow has no view to read and must not be called
        // for them.
        k.payment = true;
    } else {
        return std::nullopt;
    }
    return k;
}

DocumentQuery::DocumentQuery(Connection& db, const FixedDocumentKind& kind) : db_(db), kind_(kind) {}

std::unique_ptr<Recordset> DocumentQuery::headerRow(long key) const
{
    // The key is widened to qlonglong because QVariant has no constructor for long. A key without
    // a record gives an empty row set, which the loading loop tests with eof().
    return QueryOrThrow(db_, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(kind_.table, kind_.keyField),
                        {QVariant(qlonglong(key))});
}

std::unique_ptr<Recordset> DocumentQuery::paidRow(long key) const
{
    // The view is filtered by InvKey for purchase orders and receipts too, although their header
    // keys are POrdKey and ReceiverKey. Each paid view must therefore offer the document key under
    // that name.
    return QueryOrThrow(db_, QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(kind_.paidView),
                        {QVariant(qlonglong(key))});
}

QString DocumentQuery::PartySql(const FixedDocumentKind& kind)
{
    // VendorNomer is renamed to CustomNomer, so the address block reads the same field for vendors
    // and customers.
    return kind.vendor ? QStringLiteral("SELECT VendorNomer AS CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                        "BillingAddress3, BillingAddress4, Phone1, Fax FROM Vendor WHERE VendorKey = ?")
                       : QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                        "BillingAddress3, BillingAddress4, Phone1, Fax FROM Customer WHERE CustomerKey = ?");
}

// Two empty results are possible: nullptr when the key is blank and no query ran, and a row set at
// its end when the party is not found. Test the pointer before calling eof().
std::unique_ptr<Recordset> DocumentQuery::partyRow(const QVariant& partyKey) const
{
    // A document saved without a party has no party block (the key is Null, not 0).
    if (VariantText(NzText(partyKey)).isEmpty())
        return nullptr;
    return QueryOrThrow(db_, PartySql(kind_), {QVariant(qlonglong(ToLong(partyKey)))});
}

std::unique_ptr<Recordset> DocumentQuery::companyRow() const
{
    return QueryOrThrow(db_, QStringLiteral("SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                                            "BillingAddress4, Phone1 FROM Company"));
}

QString DocumentQuery::LinesSql(const FixedDocumentKind& kind)
{
    // A constant empty DescriptionS keeps the column present, so code reading it by name needs no
    // special case for purchase orders.
    if (kind.purchaseOrder)
        return QStringLiteral("SELECT POrdKey AS InvKey, POrdDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
                              "Extention, ProductKey, POrdNomer, '' AS DescriptionS FROM POrderDetail "
                              "WHERE POrdNomer = ? ORDER BY POrdDetKey");
    // The received quantity and the cost take the names Quantity and UnitPrice, which lets a
    // receipt go through the same line layout as an order.
    if (kind.receipt)
        return QStringLiteral("SELECT RecDetKey, ProductCode, Description, Taxable, ToDayReceiv AS Quantity, "
                              "Costs AS UnitPrice, Extention, DescriptionS FROM ReceiverDetailq "
                              "WHERE ReceiverNomer = ? ORDER BY RecDetKey");
    // Payments have applications instead of lines; the empty text means that lines() is not for
    // these kinds.
    if (kind.payment)
        return {};
    return QStringLiteral("SELECT InvKey, InvDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, "
                          "ProductKey, InvNomer, Serial, DescriptionS FROM %1 WHERE InvNomer = ? ORDER BY InvDetKey")
        .arg(kind.kind == QLatin1String("Order") ? QStringLiteral("OrderDetailq") : QStringLiteral("InvoiceDetailq"));
}

std::unique_ptr<Recordset> DocumentQuery::lines(const QString& number) const
{
    return QueryOrThrow(db_, LinesSql(kind_), {number});
}

std::unique_ptr<Recordset> DocumentQuery::applications(const QString& number) const
{
    // PaidAmount is selected twice, the second time as OldPaid, so both names start with the same
    // value.
    return QueryOrThrow(db_, QStringLiteral("SELECT PayDetKey, PaymentNomer, InvKey, Payment, InvNomer, Date, BalanceDue, "
                                            "PaidAmount, Notes, PaidAmount AS OldPaid FROM %1 WHERE PaymentNomer = ? "
                                            "ORDER BY PayDetKey")
                                 .arg(kind_.vendor ? QStringLiteral("PaymentDetailVen") : QStringLiteral("PaymentDetail")),
                        {number});
}

std::unique_ptr<Recordset> DocumentQuery::itemComment(const QVariant& productCode) const
{
    // The code is bound as text. Several items may share it, and no order is set among them.
    return QueryOrThrow(db_, QStringLiteral("SELECT ProductKey, ProductCode, Comments FROM Product WHERE ProductCode = ?"),
                        {VariantText(productCode)});
}
