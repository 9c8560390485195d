#pragma once
// What the balance box (CustomData) shows of a customer, a vendor or an item: for a party its
// name, number, balance (total less paid, "0.00") and phone, its last document and its last
// payment; for an item its last purchase order, last sale and last receipt. A document shows as
// "Number: <number>    <mm/dd/yy>" with the locale's separators.
//
// The last document of a kind is the one of the latest date, an undated one only when there is
// no dated one, the highest key among those of one date. An item's documents count only lines
// that have a header, and its last sale only sale lines (not the lines of work orders and
// transfers, whose InvKey is negative).
#include <QDate>
#include <QString>

class Connection;

// The captions and values of the window, as its load leaves them.
struct BalanceBoxView {
    QString caption = QStringLiteral("Customer Balance");
    QString nameCaption = QStringLiteral("Name:");                 // lblName
    QString numberCaption = QStringLiteral("Customer Number:");    // LblNomer
    QString balanceCaption = QStringLiteral("Account Balance:");   // lblBalance
    QString invoiceCaption = QStringLiteral("Last Invoice:");      // lblInvoice
    QString paymentCaption = QStringLiteral("Last Payment:");      // lblPayment
    QString phoneCaption = QStringLiteral("Phone :");              // lblPhone
    QString name, number, balance, invoice, payment, phone;        // lName, lNomer, lBalance, lInvoice, lPayment, lPhone
};

// A document reference: "Number: " + number + four blanks + the date as mm/dd/yy ("" for none).
QString DocumentReference(const QString& number, const QDate& date);

// Fills view for a mode (customer modes "InvoiceList", "SOrderList", "Payment", "Customer"; vendor
// modes "POrderList", "ReceiverList", "PaymentVen", "Vendor"; "Product") and a key. An empty
// mode reads nothing. A mode that names no query, and a database failure, raise an AppError;
// view then keeps what was filled before.
void LoadBalanceBox(Connection& db, const QString& mode, long key, BalanceBoxView& view);
