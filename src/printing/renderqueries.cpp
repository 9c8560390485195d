/*
 * Turns a document kind into the SQL text the rendering opens, with keys and document numbers
 * returned beside the text as bind values. Nothing is run here: the caller opens each query on its
 * own connection. DocumentNumberColumn names the header column whose value the caller then hands
 * to DetailQuery, while PartyQuery reads its key from the header's current row. SQL functions that
 * go through Dialect are confined to descriptionS, which both forms of the item query share.
 */
#include "renderqueries.h"

#include "core/base/values.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "core/data/recordsetfields.h"

#include <QStringList>

namespace {
// Kinds whose party is the Customer row named by the header's Customer column. "Invoicem" is not
// among them, so PartyQuery gives nullopt for it although DetailQuery has lines for it.
bool isSalesKind(const QString& kind)
{
    static const QStringList kinds{"Order", "Invoice", "Estimate", "SaleReceipt"};
    return kinds.contains(kind);
}

// Description, then "; Serial #" and the serial when there is one.
QString descriptionS(const QString& table, const Dialect& d)
{
    // A Null serial becomes an empty text first, so that the comparison below has a plain answer
    // and the concatenation cannot turn Null as a whole. "Pump" with serial "A7" gives "Pump;
    // Serial #A7"; without a serial it stays "Pump".
    const QString serial = d.ifNull(table + QStringLiteral(".Serial"), QStringLiteral("''"));
    return d.concat(d.concat(d.ifNull(table + QStringLiteral(".Description"), QStringLiteral("''")),
                             d.iif(serial + QStringLiteral("<>''"), QStringLiteral("'; Serial #'"), QStringLiteral("''"))),
                    serial) +
           QStringLiteral(" As DescriptionS");
}
} // namespace

QString DocumentNumberColumn(const QString& kind)
{
    if (kind == QLatin1String("POrder"))
        return QStringLiteral("POrdNomer");
    if (kind == QLatin1String("Receiver"))
        return QStringLiteral("ReceiverNomer");
    if (kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen"))
        return QStringLiteral("PaymentNomer");
    static const QStringList invNomer{"Order", "Invoice", "Invoicem", "Estimate", "SaleReceipt", "WorkOrder", "Transfer"};
    return invNomer.contains(kind) ? QStringLiteral("InvNomer") : QString();
}

std::optional<BoundQuery> PartyQuery(const QString& kind, const Recordset& header)
{
    QString sql, keyColumn;
    if (kind == QLatin1String("POrder") || kind == QLatin1String("Receiver")) {
        sql = QStringLiteral("select * from Vendor where VendorKey=?");
        keyColumn = QStringLiteral("Vendor");
    } else if (isSalesKind(kind)) {
        sql = QStringLiteral("select * from Customer where CustomerKey=?");
        keyColumn = QStringLiteral("Customer");
    } else if (kind == QLatin1String("WorkOrder")) {
        // The header's OrdKey is matched against the key of a receipt line, not against a customer
        // or vendor.
        sql = QStringLiteral("select * from ReceiverDetail where RecDetKey=?");
        keyColumn = QStringLiteral("OrdKey");
    } else if (kind == QLatin1String("Transfer")) {
        // The second condition matters for a key of 0: without it, every receipt line whose
        // Transfer is 0 would match.
        sql = QStringLiteral("select * from ReceiverDetail where Transfer=? and Transfer>0 Order by RecDetKey");
        keyColumn = QStringLiteral("InvKey");
    } else if (kind == QLatin1String("PaymentVen")) {
        // VendorNomer is renamed so that both payment kinds offer the same columns, and one
        // template can serve either. The header keeps the vendor's key in its Customer column too.
        sql = QStringLiteral("select VendorNomer as CustomNomer,CompanyName,BillingAddress1,BillingAddress2,"
                             " BillingAddress3, BillingAddress4,Phone1 from Vendor where VendorKey=?");
        keyColumn = QStringLiteral("Customer");
    } else if (kind == QLatin1String("Payment")) {
        sql = QStringLiteral("select CustomNomer,CompanyName,BillingAddress1,BillingAddress2,"
                             " BillingAddress3, BillingAddress4,Phone1 from Customer where CustomerKey=?");
        keyColumn = QStringLiteral("Customer");
    } else {
        return std::nullopt;
    }
    // A header without the column or without a current row has no key to read, so this test stands
    // before value().
    const int at = FieldIndexByName(&header, keyColumn);
    if (at < 0 || header.eof() || header.bof())
        return std::nullopt;
    const QVariant key = header.value(at);
    // Emptiness is judged on the key's text, before ToLong, so a missing key ends here instead of
    // being bound as a number.
    if (NzText(key).toString().isEmpty())
        return std::nullopt;
    return BoundQuery{sql, {qlonglong(ToLong(key))}};
}

QString CompanyQuery(bool withPhone2)
{
    return QStringLiteral("select CompanyName,BillingAddress1,BillingAddress2, BillingAddress3, BillingAddress4,Phone1") +
           (withPhone2 ? QStringLiteral(",Phone2") : QString()) + QStringLiteral(" from Company");
}

BoundQuery DetailQuery(const QString& kind, const QString& documentNumber, const Dialect& d)
{
    // Shared by receipts and the other item documents. %1 is the quantity expression, %2 the party
    // table, %3 the alias of its name, %4 the line table and %5 the party join. Left joins keep a
    // line whose product, warehouse or party is not found; its joined columns are then Null.
    static const QString itemColumns = QStringLiteral(
        ",Product.Comments,Product.Weight,(Product.Weight*%1) As TotalWeight,Warehouse.FullName As StorageLoc,"
        " Product.KeyCode,%2.FullName As %3,Product.ProductCode As BarCode"
        " FROM ((%4 Left Join Product On %4.ProductKey=Product.ProductKey)"
        " LEFT JOIN Warehouse ON %4.Warehouse = Warehouse.PKey) LEFT JOIN %2 ON %5");
    if (kind == QLatin1String("Receiver")) {
        // Receipt columns are listed singly so that they can take the aliases other kinds use.
        // TotalWeight is built on the received quantity: 4 received at weight 2.5 gives 10.
        const QString t = QStringLiteral("ReceiverDetail");
        return {QStringLiteral("SELECT ReceiverDetail.RecDetKey As RecDetKey,ReceiverDetail.ProductCode As ProductCode,"
                               "ReceiverDetail.Description As Description,ReceiverDetail.Taxable As Taxable,"
                               "ReceiverDetail.ToDayReceiv As Quantity,ReceiverDetail.Costs As UnitPrice,"
                               "ReceiverDetail.Extention As Extention,") +
                    descriptionS(t, d) +
                    itemColumns.arg(t + QStringLiteral(".ToDayReceiv"), QStringLiteral("Customer"),
                                    QStringLiteral("CustomerName"), t,
                                    t + QStringLiteral(".Customer = Customer.CustomerKey")) +
                    QStringLiteral(" where ReceiverDetail.ReceiverNomer = ? ORDER BY ReceiverDetail.RecDetKey"),
                {documentNumber}};
    }
    // These defaults suit the tables numbered by InvNomer; the purchase order branch replaces all
    // of them together.
    QString table, numberColumn = QStringLiteral("InvNomer"), order = QStringLiteral("InvDetKey");
    bool customer = false;
    if (kind == QLatin1String("Estimate"))
        table = QStringLiteral("EstimateDetail");
    else if (kind == QLatin1String("Order"))
        table = QStringLiteral("OrderDetail");
    else if (kind == QLatin1String("POrder")) {
        table = QStringLiteral("POrderDetail");
        numberColumn = QStringLiteral("POrdNomer");
        order = QStringLiteral("POrdDetKey");
        customer = true;
    } else if (QStringList{"Invoice", "Invoicem", "SaleReceipt", "WorkOrder", "Transfer"}.contains(kind))
        table = QStringLiteral("InvoiceDetail");
    // A kind without a table above is read as a payment. "Payment" uses PaymentDetail and every
    // other kind left over uses PaymentDetailVen.
    if (table.isEmpty()) {
        const QString from = kind == QLatin1String("Payment") ? QStringLiteral("PaymentDetail") : QStringLiteral("PaymentDetailVen");
        return {QStringLiteral("SELECT PayDetKey,PaymentNomer,InvKey,Payment,InvNomer,Date,BalanceDue,PaidAmount,Notes,"
                               "PaidAmount As OldPaid FROM %1 where PaymentNomer = ? ORDER BY PayDetKey")
                    .arg(from),
                {documentNumber}};
    }
    // One flag chooses the joined table, its condition and the alias, because the three must
    // agree: the condition refers to the table that %2 joins.
    const QString party = customer ? QStringLiteral("Customer") : QStringLiteral("Vendor");
    const QString join = customer ? table + QStringLiteral(".Customer = Customer.CustomerKey")
                                  : table + QStringLiteral(".VendorK = Vendor.VendorKey");
    // Each arg call fills only the literal it is attached to. %1 is therefore the line table in
    // this text and in the where clause, but the quantity inside itemColumns.
    return {QStringLiteral("SELECT %1.*,").arg(table) + descriptionS(table, d) +
                itemColumns.arg(table + QStringLiteral(".Quantity"), party,
                                customer ? QStringLiteral("CustomerName") : QStringLiteral("VendorName"), table, join) +
                QStringLiteral(" where %1.%2 = ? ORDER BY %1.%3").arg(table, numberColumn, order),
            {documentNumber}};
}
