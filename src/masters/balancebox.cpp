/*
 * Fills the balance box with one party's or one item's figures. The mode is first sorted into a
 * customer, vendor or product side, which decides the tables read. An item needs three queries for
 * its latest documents and then ends; a party first reads its balance row, and the key found there
 * drives the queries for its last document and last payment. Every such query ends in the same
 * newest-first clause and passes through one helper that turns its single row into display text.
 * The view is filled step by step, so an early return or a raised error keeps what was set before.
 */
#include "balancebox.h"

#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

#include <QDateTime>
#include <QStringList>

namespace {

enum class Side { Customer, Vendor, Product };

bool isIn(const QString& mode, const QStringList& modes) { return modes.contains(mode); }

// The newest row first: the latest date, undated rows after dated ones, the higher key first.
QString newestFirst(const QString& dateColumn, const QString& keyColumn)
{
    // The leading blank lets the clause follow a WHERE condition directly. NULLS LAST is spelled
    // out because databases differ on where a descending sort puts nulls. With rows dated 3 May
    // under keys 7 and 9 and an undated row under key 12, the row of key 9 is taken.
    return QStringLiteral(" ORDER BY %1 DESC NULLS LAST, %2 DESC LIMIT 1").arg(dateColumn, keyColumn);
}

// The reference of the first row of a query (number and date columns by name); "" for none.
QString reference(Connection& db, const QString& sql, long key, const QString& numberColumn)
{
    // The key is the only value bound, so each query passed in must hold exactly one placeholder.
    auto rs = QueryOrThrow(db, sql, {qlonglong(key)});
    if (rs->eof())
        return QString();
    // The date is read under the plain name Date, so every query must return a column of that name
    // beside its number column.
    return DocumentReference(NzText(rs->value(numberColumn)).toString(), rs->value(QStringLiteral("Date")).toDate());
}

struct LastDocument {
    QString sql;
    QString invoiceCaption; // empty: the caption stays
};

// Pairs the query with the caption that fits it. The last return serves every mode not tested
// above it, which means the receiving list and the other vendor modes; LoadBalanceBox has by then
// refused unknown modes and finished with Product.
LastDocument lastDocumentOf(const QString& mode)
{
    if (isIn(mode, {QStringLiteral("InvoiceList"), QStringLiteral("Payment"), QStringLiteral("Customer")}))
        return {QStringLiteral("select InvNomer,Date from Invoice where Customer=?") + newestFirst("Date", "InvKey"), {}};
    if (mode == QLatin1String("SOrderList"))
        return {QStringLiteral("select InvNomer,Date from SOrder where Customer=?") + newestFirst("Date", "InvKey"),
                QStringLiteral("Last Sale Order")};
    // The alias gives the order number the column name InvNomer, as the receiver query below does
    // too, so the caller can read all these queries alike.
    if (mode == QLatin1String("POrderList"))
        return {QStringLiteral("select POrdNomer as InvNomer,Date from POrder where Vendor=?") + newestFirst("Date", "POrdKey"),
                QStringLiteral("Last Purchase Order")};
    return {QStringLiteral("select ReceiverNomer as InvNomer,Date from Receiver where Vendor=?")
                + newestFirst("Date", "ReceiverKey"),
            QStringLiteral("Last Receiving List")};
}

} // namespace

QString DocumentReference(const QString& number, const QDate& date)
{
    // Number 1042 without a date gives "Number: 1042" followed by the four blanks, since the
    // separator is added regardless of the date.
    return QStringLiteral("Number: ") + number + QStringLiteral("    ") + MdyDateText(date);
}

void LoadBalanceBox(Connection& db, const QString& mode, long key, BalanceBoxView& view)
{
    if (mode.isEmpty())
        return;
    Side side;
    // The mode is checked before the first query, so an unknown one raises its error with the view
    // untouched.
    if (isIn(mode, {QStringLiteral("InvoiceList"), QStringLiteral("SOrderList"), QStringLiteral("Payment"),
                    QStringLiteral("Customer")}))
        side = Side::Customer;
    else if (isIn(mode, {QStringLiteral("POrderList"), QStringLiteral("ReceiverList"), QStringLiteral("PaymentVen"),
                         QStringLiteral("Vendor")}))
        side = Side::Vendor;
    else if (mode == QLatin1String("Product"))
        side = Side::Product;
    else
        throw AppError(5, QStringLiteral("The balance window has no mode \"%1\".").arg(mode));

    // An item has no phone or payment of its own, so these fields are reused: phone takes the last
    // purchase order, invoice the last sale and payment the last receipt. Name, number and balance
    // are not written.
    if (side == Side::Product) {
        // The item's last purchase order, last sale and last receipt, each of a line with a header.
        view.phone = reference(db,
                               QStringLiteral("SELECT POrderDetail.ProductKey, POrderDetail.POrdNomer, POrder.Date "
                                              "FROM POrder INNER JOIN POrderDetail ON POrder.POrdNomer = "
                                              "POrderDetail.POrdNomer WHERE POrderDetail.ProductKey = ?")
                                   + newestFirst("POrder.Date", "POrder.POrdKey"),
                               key, QStringLiteral("POrdNomer"));
        view.invoice = reference(db,
                                 QStringLiteral("SELECT InvoiceDetail.ProductKey, InvoiceDetail.InvNomer, Invoice.Date "
                                                "FROM Invoice INNER JOIN InvoiceDetail ON Invoice.InvNomer = "
                                                "InvoiceDetail.InvNomer WHERE InvoiceDetail.ProductKey = ? AND "
                                                "InvoiceDetail.InvKey >= 0")
                                     + newestFirst("Invoice.Date", "Invoice.InvKey"),
                                 key, QStringLiteral("InvNomer"));
        view.caption = QStringLiteral("Last sale and buy");
        view.payment = reference(db,
                                 QStringLiteral("SELECT ReceiverDetail.ProductKey, ReceiverDetail.ReceiverNomer, "
                                                "Receiver.Date FROM Receiver INNER JOIN ReceiverDetail ON "
                                                "Receiver.ReceiverNomer = ReceiverDetail.ReceiverNomer WHERE "
                                                "ReceiverDetail.ProductKey = ?")
                                     + newestFirst("Receiver.Date", "Receiver.ReceiverKey"),
                                 key, QStringLiteral("ReceiverNomer"));
        return;
    }

    const bool customer = side == Side::Customer;
    // Both balance sources are searched by a column called CustomerKey, so a vendor's key is
    // compared with that column as well.
    auto party = QueryOrThrow(db,
                              QStringLiteral("select * from %1 where CustomerKey=?")
                                  .arg(customer ? QStringLiteral("CustomerBalance") : QStringLiteral("VendorBalance")),
                              {qlonglong(key)});
    // A key without a balance row changes nothing in the view, captions included.
    if (party->eof())
        return;
    view.name = NzText(party->value(QStringLiteral("CompanyName"))).toString();
    view.number = NzText(party->value(QStringLiteral("FullName"))).toString();
    // A total of 150.5 with 100 paid shows as 50.50; a party that paid more than its total gets a
    // negative balance.
    view.balance = FormatNumber(ValDouble(NzAmount(party->value(QStringLiteral("Sum_Total"))))
                                    - ValDouble(NzAmount(party->value(QStringLiteral("Sum_PaidAmount")))),
                                QStringLiteral("0.00"));
    view.phone = NzText(party->value(QStringLiteral("Phone1"))).toString();
    // The key is taken from the row just read. If it is not positive, the name, number, balance
    // and phone stay filled, but no document is looked up and no caption changes.
    const long p = ToLong(party->value(QStringLiteral("CustomerKey")));
    if (p <= 0)
        return;

    const LastDocument last = lastDocumentOf(mode);
    if (!last.invoiceCaption.isEmpty())
        view.invoiceCaption = last.invoiceCaption;
    view.invoice = reference(db, last.sql, p, QStringLiteral("InvNomer"));

    if (!customer) {
        view.caption = QStringLiteral("Vendor Balance");
        view.numberCaption = QStringLiteral("Vendor Number");
    }
    // Both payment tables keep the party's key in a column called Customer, so only the table name
    // depends on the side.
    view.payment = reference(db,
                             QStringLiteral("select PaymentNomer,Date from %1 where Customer=?")
                                     .arg(customer ? QStringLiteral("Payment") : QStringLiteral("PaymentVen"))
                                 + newestFirst("Date", "PaymentKey"),
                             p, QStringLiteral("PaymentNomer"));
}
