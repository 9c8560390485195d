#pragma once
// The figures of a customer or vendor statement for a period: the balance before the period
// and at its end, the documents dated in it with what was paid on each, and the payments dated
// in it. The printed statement and its HTML form both read them here, so both show the same rows
// and the same balances.
//
// What counts: a document or payment whose Status is below 2 or empty. A customer's documents
// are its invoices of TxnType 0 (no sales receipts, work orders or transfers); a vendor's are all
// its receipts of goods; a vendor's payments are the PaymentVen rows whose Customer column holds
// the vendor key. Payments count with their Total, applied or not. Both days of the period count
// whole. So: closing = opening + the rows' totals - the period's payments.
//
// This differs on purpose from the balance views CustomerBalance and VendorBalance (customers
// status 0 or empty, vendors below 2 only): a statement must add up in itself, and the views keep
// the rules of the lists that show them. Align neither with the other.
//
// Every value is bound; a query the database refuses throws AppError with its error.
// Does not: read settings, format amounts, or check that the party exists.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class Connection;
class Recordset;

struct StatementBalances {
    double documentsBefore = 0;  // documents dated before the period
    double paymentsBefore = 0;   // payments dated before the period
    double documentsThrough = 0; // documents dated up to the period's last day
    double paymentsThrough = 0;  // payments dated up to the period's last day
    double opening() const { return documentsBefore - paymentsBefore; }
    double closing() const { return documentsThrough - paymentsThrough; }
};

// A document of the period. Paid is the sum of the payment lines applied to it, whatever their
// dates; Null when none is.
struct StatementRow {
    long key = 0;
    QVariant date;
    QVariant number;
    double total = 0;
    QVariant notes;
    QVariant paid;
    double paidAmount() const;   // Paid, 0 for Null
    double balance() const { return total - paidAmount(); }
};

// A payment of the period.
struct StatementPayment {
    long key = 0;
    QVariant date;
    QVariant number;   // PaymentNomer
    QVariant comments;
    double total = 0;
    double paidAmount = 0; // applied to documents
    double deposit = 0;
};

class StatementQuery {
public:
    // kind "Customer" or "Vendor"; from and to the first and last day of the period. Throws
    // AppError for another kind or a null date.
    StatementQuery(Connection& db, const QString& kind, const QDate& from, const QDate& to);

    const QString& kind() const { return kind_; }
    bool isVendor() const { return vendor_; }
    QDate from() const { return from_; }
    QDate to() const { return to_; }

    StatementBalances balances(long partyKey) const;
    // By date, then number.
    QList<StatementRow> rows(long partyKey) const;
    // By date, then number.
    QList<StatementPayment> payments(long partyKey) const;
    // The party's row of CustomerBalance or VendorBalance (CustomerKey holds the vendor key too);
    // at its end when there is none.
    std::unique_ptr<Recordset> partyRow(long partyKey) const;
    // The own company's name, address lines and phone; at its end when Company has no row.
    std::unique_ptr<Recordset> companyRow() const;

    // The text of the party row's query (one bound key), by kind; empty for another kind.
    static QString PartyRowSql(const QString& kind);

private:
    double sum(const QString& sql, long partyKey, const QDate& before) const;

    Connection& db_;
    QString kind_;
    bool vendor_ = false;
    QDate from_;
    QDate to_;
};
