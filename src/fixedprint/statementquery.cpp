/*
 * Answers the questions of a printed statement with SQL built per kind. The constructor fixes kind
 * and period; after that, each call takes a party key, runs its own queries and keeps no result in
 * the object. The vendor flag picks the tables, and aliases give both kinds the same column names,
 * so one reading loop serves them. Balances, rows and payments share one status condition and one
 * treatment of the last day, which is what lets opening, rows, payments and closing add up.
 */
#include "statementquery.h"

#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

// %1 is the table name, and the outer parentheses keep the OR together when the text is joined
// with AND. The IS NULL half is needed because in SQL a Null status compared with 2 is not true,
// so those rows would drop out.
const QString counts = QStringLiteral("(%1.Status < 2 OR %1.Status IS NULL)");

// Sum over no rows yields Null, which has to count as 0 in the arithmetic.
double numberOf(const QVariant& v) { return ToDouble(NzZero(v)); }

} // namespace

double StatementRow::paidAmount() const { return numberOf(paid); }

StatementQuery::StatementQuery(Connection& db, const QString& kind, const QDate& from, const QDate& to)
    : db_(db), kind_(kind), vendor_(kind == QLatin1String("Vendor")), from_(from), to_(to)
{
    // The comparison is exact, including case. Every query below relies on it: once past this
    // check, a false vendor_ can only mean "Customer".
    if (kind != QLatin1String("Customer") && kind != QLatin1String("Vendor"))
        throw AppError(5, QStringLiteral("There is no statement of kind \"%1\".").arg(kind));
    // The order of the two days is not checked; a first day after the last matches no rows or
    // payments.
    if (!from.isValid() || !to.isValid())
        throw AppError(13, QStringLiteral("The statement period needs a first and a last date."));
}

QString StatementQuery::PartyRowSql(const QString& kind)
{
    if (kind == QLatin1String("Customer"))
        return QStringLiteral("SELECT * FROM CustomerBalance WHERE CustomerKey = ?");
    if (kind == QLatin1String("Vendor"))
        return QStringLiteral("SELECT * FROM VendorBalance WHERE CustomerKey = ?");
    return {};
}

// The SQL passed in must have its date placeholder before its party placeholder, and name its
// result SumTotal.
double StatementQuery::sum(const QString& sql, long partyKey, const QDate& before) const
{
    const std::unique_ptr<Recordset> rs = QueryOrThrow(db_, sql, {QVariant(before), QVariant(qlonglong(partyKey))});
    if (rs->eof())
        return 0;
    return numberOf(rs->value(QStringLiteral("SumTotal")));
}

StatementBalances StatementQuery::balances(long partyKey) const
{
    // The inner arg() completes the status condition for the table first, and the outer one puts
    // that text into the query.
    const QString documents =
        vendor_ ? QStringLiteral("SELECT Sum(Total) AS SumTotal FROM Receiver WHERE %1 AND Date < ? AND Vendor = ?")
                      .arg(counts.arg(QStringLiteral("Receiver")))
                : QStringLiteral("SELECT Sum(Total) AS SumTotal FROM Invoice WHERE %1 AND TxnType = 0 AND Date < ? AND Customer = ?")
                      .arg(counts.arg(QStringLiteral("Invoice")));
    const QString table = vendor_ ? QStringLiteral("PaymentVen") : QStringLiteral("Payment");
    const QString payments = QStringLiteral("SELECT Sum(Total) AS SumTotal FROM %1 WHERE %2 AND Date < ? AND Customer = ?")
                                 .arg(table, counts.arg(table));
    // The last day counts whole: everything before the next day.
    const QDate after = to_.addDays(1);
    StatementBalances b;
    // The same two queries run with two exclusive limits. For 1 to 31 March the limits are 1 March
    // and 1 April, so the "through" sums contain the "before" sums, and a document of 31 March
    // counts whatever its time of day.
    b.documentsBefore = sum(documents, partyKey, from_);
    b.paymentsBefore = sum(payments, partyKey, from_);
    b.documentsThrough = sum(documents, partyKey, after);
    b.paymentsThrough = sum(payments, partyKey, after);
    return b;
}

QList<StatementRow> StatementQuery::rows(long partyKey) const
{
    // The LEFT JOIN keeps documents without payment lines. Total is grouped, not summed, because
    // the join repeats the document for each line: an invoice of 100 with lines of 30 and 20 comes
    // back as one row with Total 100, Paid 50 and so a balance of 50. The key at the end of ORDER
    // BY settles the order of documents with equal date and number.
    const QString sql =
        vendor_ ? QStringLiteral(
                      "SELECT Receiver.ReceiverKey AS DocKey, Receiver.Date, Receiver.ReceiverNomer AS InvNomer, Receiver.Total, "
                      "Receiver.Notes, Sum(PaymentDetailVenR.PaidAmount) AS Paid "
                      "FROM Receiver LEFT JOIN PaymentDetailVenR ON PaymentDetailVenR.InvKey = Receiver.ReceiverKey "
                      "WHERE Receiver.Vendor = ? AND Receiver.Date >= ? AND Receiver.Date < ? AND %1 "
                      "GROUP BY Receiver.ReceiverKey, Receiver.Date, Receiver.ReceiverNomer, Receiver.Total, Receiver.Notes "
                      "ORDER BY Receiver.Date, Receiver.ReceiverNomer, Receiver.ReceiverKey")
                      .arg(counts.arg(QStringLiteral("Receiver")))
                : QStringLiteral(
                      "SELECT Invoice.InvKey AS DocKey, Invoice.Date, Invoice.InvNomer, Invoice.Total, Invoice.Notes, "
                      "Sum(PaymentDetaili.PaidAmount) AS Paid "
                      "FROM Invoice LEFT JOIN PaymentDetaili ON PaymentDetaili.InvKey = Invoice.InvKey "
                      "WHERE Invoice.Customer = ? AND Invoice.Date >= ? AND Invoice.Date < ? AND %1 AND Invoice.TxnType = 0 "
                      "GROUP BY Invoice.InvKey, Invoice.Date, Invoice.InvNomer, Invoice.Total, Invoice.Notes "
                      "ORDER BY Invoice.Date, Invoice.InvNomer, Invoice.InvKey")
                      .arg(counts.arg(QStringLiteral("Invoice")));
    // Here the party is bound first and the dates after it, the reverse of sum(); values and
    // placeholders must be changed together.
    const std::unique_ptr<Recordset> rs =
        QueryOrThrow(db_, sql, {QVariant(qlonglong(partyKey)), QVariant(from_), QVariant(to_.addDays(1))});
    QList<StatementRow> out;
    for (; !rs->eof(); rs->moveNext()) {
        StatementRow r;
        r.key = ToLong(rs->value(QStringLiteral("DocKey")));
        r.date = rs->value(QStringLiteral("Date"));
        r.number = rs->value(QStringLiteral("InvNomer"));
        r.total = numberOf(rs->value(QStringLiteral("Total")));
        r.notes = rs->value(QStringLiteral("Notes"));
        // Kept as read, so that Null (no payment line) stays distinct from a sum of 0;
        // paidAmount() levels the two.
        r.paid = rs->value(QStringLiteral("Paid"));
        out << r;
    }
    return out;
}

QList<StatementPayment> StatementQuery::payments(long partyKey) const
{
    // Both payment tables are read through the same column names, so only the table name changes
    // with the kind.
    const QString table = vendor_ ? QStringLiteral("PaymentVen") : QStringLiteral("Payment");
    const QString sql = QStringLiteral("SELECT PaymentKey, Date, PaymentNomer, Comments, Total, PaidAmount, Deposit FROM %1 "
                                       "WHERE Customer = ? AND Date >= ? AND Date < ? AND %2 "
                                       "ORDER BY Date, PaymentNomer, PaymentKey")
                            .arg(table, counts.arg(table));
    const std::unique_ptr<Recordset> rs =
        QueryOrThrow(db_, sql, {QVariant(qlonglong(partyKey)), QVariant(from_), QVariant(to_.addDays(1))});
    QList<StatementPayment> out;
    for (; !rs->eof(); rs->moveNext()) {
        StatementPayment p;
        p.key = ToLong(rs->value(QStringLiteral("PaymentKey")));
        p.date = rs->value(QStringLiteral("Date"));
        p.number = rs->value(QStringLiteral("PaymentNomer"));
        p.comments = rs->value(QStringLiteral("Comments"));
        p.total = numberOf(rs->value(QStringLiteral("Total")));
        p.paidAmount = numberOf(rs->value(QStringLiteral("PaidAmount")));
        p.deposit = numberOf(rs->value(QStringLiteral("Deposit")));
        out << p;
    }
    return out;
}

std::unique_ptr<Recordset> StatementQuery::partyRow(long partyKey) const
{
    // The constructor admits only the two known kinds, so the SQL text is never empty here. The
    // caller owns the recordset and must test for its end before reading.
    return QueryOrThrow(db_, PartyRowSql(kind_), {QVariant(qlonglong(partyKey))});
}

std::unique_ptr<Recordset> StatementQuery::companyRow() const
{
    return QueryOrThrow(db_, QStringLiteral("SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                                            "BillingAddress4, Phone1 FROM Company"));
}
