/*
 * Checks a sales document's number and numeric boxes, then stores its header, lines and moved
 * payments. check() and orderPayments() read without writing, so the window can still turn the
 * save down or put a question before it calls write(). Inside write() the values built by
 * headerRow() are handed on to writeLines() and movePayments(), which look them up by column name;
 * lines and payments thus follow what the save stores, not what the window's row holds. The kind's
 * regim and table names select the variant.
 */
#include "salessave.h"

#include "documentrows.h"
#include "lineoperations.h"
#include "core/base/apperror.h"
#include "core/base/values.h"
#include "core/data/keyedrow.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "core/numbering.h"
#include "masters/numberboxes.h"

#include <QDateTime>

bool DocumentNumberTaken(Connection& db, const QString& table, const QString& numberColumn, const QString& keyColumn,
                         const QString& number, bool isNew, long key)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text and
    // must come from fixed names in the code; the number itself is bound.
    auto rs = QueryOrThrow(db, QStringLiteral("select ") + keyColumn + QStringLiteral(" from ") + table
                                   + QStringLiteral(" where ") + numberColumn + QStringLiteral(" = ? order by ")
                                   + keyColumn,
                           {number});
    if (rs->eof())
        return false;
    // With keys 5 and 9 stored under the same number, key 9 is the one compared: saving document 9
    // passes, saving document 5 is refused.
    rs->moveLast();
    return isNew || ToLong(NzZero(rs->value(0))) != key;
}

std::optional<SaveRefusal> NumericBoxRefusal(const QList<SaveNumericBox>& boxes)
{
    // The first failing box in list order is reported, so the order of the list decides which box
    // gets the focus.
    for (const SaveNumericBox& b : boxes)
        // A blank box holds no number at all (a Null, or a box the kind does not use).
        if (b.numeric && !TrimBlanks(b.text).isEmpty() && !ParseNumber(b.text))
            return SaveRefusal{NotNumericMessage(b.caption, b.text), b.caption, b.index};
    return std::nullopt;
}

namespace {

// A blank location combo wins over the key still held in the row: a warehouse of 4 is stored as 1
// when the combo shows nothing.
QVariant HeaderLocation(const QVariant& warehouse, bool locationBlank)
{
    return locationBlank ? QVariant(1) : LocationOr1(warehouse);
}

} // namespace

QVariant SalesLineLocation(long type, const QVariant& own, bool itemLocation, const QVariant& headerLocation,
                           bool locationBlank)
{
    // writeLines() passes a header location that has already been through HeaderLocation. A second
    // pass leaves it as it is, so callers may give either the raw or the stored value.
    return StoredLineLocation(type, own, itemLocation, HeaderLocation(headerLocation, locationBlank));
}

// Both arguments are kept as references, so the kind and the connection must outlive this object.
SalesDocumentSave::SalesDocumentSave(const SalesDocumentKind& kind, Connection& db) : kind_(kind), db_(db) {}

QString SalesDocumentSave::kindWord() const
{
    // Compared by exact text. A regim that is neither of these two, a sales receipt included, is
    // called "Invoice".
    if (kind_.regim == QLatin1String("Order"))
        return QStringLiteral("Order");
    if (kind_.regim == QLatin1String("Estimate"))
        return QStringLiteral("Estimate");
    return QStringLiteral("Invoice");
}

std::optional<SaveRefusal> SalesDocumentSave::duplicateRefusal() const
{
    // check(), the number claim and the search after a failed header share this refusal, so the
    // user reads the same words whichever step finds the duplicate.
    return SaveRefusal{QStringLiteral("Sorry, but this ") + kindWord()
                           + QStringLiteral("  Number already exists.\r Try to use a different Number."),
                       QStringLiteral("Number"), 1};
}

std::optional<SaveRefusal> SalesDocumentSave::check(const QString& number, bool isNew, long key,
                                                    bool untouchedNumber, const QList<SaveNumericBox>& boxes) const
{
    // The blank test comes first and needs no query. Trimming serves this test alone; the number
    // goes on to the comparison as typed.
    if (number.trimmed().isEmpty())
        return SaveRefusal{QStringLiteral("You must enter a ") + kindWord() + QStringLiteral(" Number"), QString(), 1};
    // The table's text columns compare without regard to letter case on both engines.
    if (!(isNew && untouchedNumber)
        && DocumentNumberTaken(db_, kind_.headerTable, QStringLiteral("InvNomer"), QStringLiteral("InvKey"), number,
                               isNew, key))
        return duplicateRefusal();
    return NumericBoxRefusal(boxes);
}

std::optional<OrderPayments> SalesDocumentSave::orderPayments(const QVariant& ordKey) const
{
    // A key of -1, which headerRow() stores for an invoice without an order number, ends here too.
    if (kind_.regim != QLatin1String("Invoice") || ordKey.isNull() || !ordKey.isValid() || ToLong(ordKey) <= 0)
        return std::nullopt;
    const qlonglong key = ToLong(ordKey);
    // Order payments are told apart by Payment = 'Order', with InvKey holding the order's key.
    // Once movePayments() has turned them into 'Invoice' rows they are no longer found, so the
    // question does not come up again for them.
    auto rs = QueryOrThrow(db_, QStringLiteral("select PaymentNomer from PaymentDetail where Payment = 'Order' and "
                                               "InvKey = ? order by PayDetKey"),
                           {key});
    if (rs->eof())
        return std::nullopt;
    OrderPayments p;
    for (; !rs->eof(); rs->moveNext())
        p.paymentNumbers << NzText(rs->value(0)).toString();
    p.orderNumber = NzText(db_.scalar(QStringLiteral("select InvNomer from SOrder where InvKey = ?"), {key})).toString();
    return p;
}

QString MovePaymentsQuestion(const OrderPayments& payments, const QString& orderWords, const QString& documentWords,
                             const QString& documentNumber)
{
    QString s = QStringLiteral("You have Payment # ");
    // The semicolon follows the last number too: payments 12 and 15 of order 7 read "12;15; to
    // Order number 7".
    for (const QString& n : payments.paymentNumbers)
        s += n + QLatin1Char(';');
    return s + QStringLiteral(" to ") + orderWords + QLatin1Char(' ') + payments.orderNumber
           + QStringLiteral("\r Want to transfer it on ") + documentWords + documentNumber + QStringLiteral(" ?");
}

QString SalesDocumentSave::paymentsQuestion(const OrderPayments& payments, const QString& invoiceNumber)
{
    return MovePaymentsQuestion(payments, QStringLiteral("Order number"), QStringLiteral("Invoice number"),
                                invoiceNumber);
}

QVariantList SalesDocumentSave::headerRow(const SaveRequest& r, const QString& number, QStringList* names) const
{
    Recordset& h = *r.header;
    QVariantList values;
    // The lambda is given a column's name and present value and returns the value to store, so the
    // window's recordset stays unchanged. Names and values run in parallel; the later lookups by
    // column name depend on that.
    HeaderRowValues(h, QStringLiteral("InvKey"), r.isNew, [&](const QString& name, const QVariant& v) -> QVariant {
        const auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (is("InvNomer"))
            return number;
        if (is("Warehouse"))
            return HeaderLocation(v, r.locationBlank);
        // An invoice whose order number was blanked gives up its link to the order, and
        // movePayments(), which needs a key above 0, then moves nothing. A header row without an
        // OrdNomer column keeps its OrdKey.
        if (is("OrdKey") && kind_.regim == QLatin1String("Invoice") && h.fieldIndex(QStringLiteral("OrdNomer")) >= 0
            && IsBlankText(h.value(QStringLiteral("OrdNomer"))))
            return -1;
        if (is("UserKey"))
            return qlonglong(r.userKey);
        if (is("DateEdit"))
            return QDateTime::currentDateTime();
        // In the header this column holds the calcPrice switch as "Y" or a single space; it has
        // nothing to do with the rows of PaymentDetail.
        if (is("Payment"))
            return r.calcPrice ? QStringLiteral("Y") : QStringLiteral(" ");
        return v;
    }, names, &values);
    return values;
}

bool SalesDocumentSave::writeLines(const SaveRequest& r, const QString& number, long key, const QVariantList& header,
                                   const QStringList& headerNames)
{
    Q_UNUSED(key);
    // The numbers used as indexes below are positions in this column list. A change to its order
    // must be carried into them and into the list given to LineRowsToStore.
    const QStringList& cols = InvoiceLineColumns();
    const QVariant status = qlonglong(ToLong(NzZero(ValueOfColumn(header, headerNames, QStringLiteral("Status")))));
    const QVariant headerLocation = ValueOfColumn(header, headerNames, QStringLiteral("Warehouse"));

    QVector<QVariantList> rows = LineRowsToStore(*r.lines, cols, {0, 1, 3, 4});
    for (QVariantList& v : rows) {
        v[7] = number;
        // Position 12 is the item type and position 10 the line's own location; a Null type counts
        // as 0.
        v[10] = SalesLineLocation(ToLong(NzZero(v[12])), v[10], r.itemLocation, headerLocation, r.locationBlank);
        v[13] = ToLong(NzZero(v[13])) != 0; // a Yes/No column: never Null
        // Each line carries the header's status, with Null stored as 0.
        v[15] = status;
    }

    // A stored document's lines are looked up under the number it was loaded with. If 100 is
    // renumbered to 105, its lines are still under 100 at this point and get 105 from the rows
    // written below. A failed read gives no key list and makes the method return false, so it is
    // not mistaken for a document without lines.
    const auto keys = StoredKeys(db_, QStringLiteral("select InvDetKey from ") + kind_.lineTable
                                          + QStringLiteral(" where InvNomer = ? order by InvDetKey"),
                                 r.isNew ? number : r.loadedNumber);
    // New stored lines get InvKey 0, the table's old default: the stock views count sales
    // lines by InvKey >= 0.
    return keys && RewriteRows(db_, kind_.lineTable, QStringLiteral("InvDetKey"), cols, *keys, rows,
                               {QStringLiteral("InvKey")}, {0});
}

bool SalesDocumentSave::movePayments(const SaveRequest& r, long key, const QString& number, const QVariantList& header,
                                     const QStringList& headerNames)
{
    const QVariant ordKey = ValueOfColumn(header, headerNames, QStringLiteral("OrdKey"));
    // Having nothing to move counts as success; false is kept for database errors, on which
    // write() rolls back.
    if (!r.movePayments || kind_.regim != QLatin1String("Invoice") || ToLong(NzZero(ordKey)) <= 0)
        return true;
    auto rs = db_.query(QStringLiteral("select PayDetKey, PaidAmount from PaymentDetail where Payment = 'Order' and "
                                       "InvKey = ? order by PayDetKey"),
                        {qlonglong(ToLong(ordKey))});
    if (!rs)
        return false;
    double balance = ToDouble(NzZero(ValueOfColumn(header, headerNames, QStringLiteral("BalanceDue"))));
    const QVariant date = ValueOfColumn(header, headerNames, QStringLiteral("Date"));
    // Each payment stores the balance as it stood before that payment. With 100 due and payments
    // of 30 and 50, the rows get 100 and 70. The PayDetKey order of the query therefore decides
    // the figures.
    for (; !rs->eof(); rs->moveNext()) {
        if (!db_.execute(QStringLiteral("update PaymentDetail set Payment = 'Invoice', InvKey = ?, InvNomer = ?, "
                                        "Date = ?, BalanceDue = ? where PayDetKey = ?"),
                         {qlonglong(key), number, date, balance, rs->value(0)}))
            return false;
        balance -= ToDouble(NzZero(rs->value(1)));
    }
    return true;
}

SaveResult SalesDocumentSave::write(const SaveRequest& r)
{
    SaveResult result;
    QString number = NzText(r.header->value(QStringLiteral("InvNomer"))).toString();
    long key = r.key;
    enum class Outcome { Saved, Duplicate, HeaderFailed, Failed };
    QList<DbError> errors; // the failure's, kept over the rollback
    // The transaction ends (committed or rolled back) before a failure is looked into.
    const Outcome outcome = [&] {
        // Copies the connection's errors while the transaction is still open, because the rollback
        // that follows may replace them.
        const auto failed = [&](Outcome o) {
            errors = db_.errors();
            return o;
        };
        const QString word = kind_.regim == QLatin1String("SaleReceipt") ? QStringLiteral("sales receipt")
                             : kind_.regim == QLatin1String("Order")     ? QStringLiteral("sales order")
                                                                         : kindWord().toLower();
        Transaction tx(db_, QStringLiteral("the %1 %2").arg(word, number.trimmed()));
        if (!tx.ok())
            return failed(Outcome::Failed);
        if (r.isNew) {
            // The claim may settle on another number than the one proposed, so the header, lines
            // and payments below use claim.number. It runs on the same connection within the
            // transaction. A duplicate is not a database error and returns without going through
            // failed().
            const NumberClaim claim = ClaimDocumentNumber(kind_.regim, number, r.untouchedNumber, db_);
            if (claim.status == ClaimStatus::Duplicate)
                return Outcome::Duplicate;
            if (claim.status == ClaimStatus::Failed)
                return failed(Outcome::Failed);
            number = claim.number;
        }
        QStringList names;
        const QVariantList values = headerRow(r, number, &names);
        const std::optional<long> written =
            WriteKeyedRow(db_, kind_.headerTable, QStringLiteral("InvKey"), names, values, r.isNew, key);
        if (!written)
            return failed(Outcome::HeaderFailed);
        // A new document has its key only from here on, and movePayments() needs it, so the header
        // must be written before the payments.
        key = *written;
        if (!writeLines(r, number, key, values, names) || !movePayments(r, key, number, values, names))
            return failed(Outcome::Failed);
        // A failed commit is treated like a failed header, so that a clash of numbers reported
        // this late is also looked for below.
        return tx.commit() ? Outcome::Saved : failed(Outcome::HeaderFailed);
    }();

    switch (outcome) {
    case Outcome::Saved:
        result.saved = true;
        result.key = key;
        result.number = number.trimmed();
        break;
    case Outcome::Duplicate: result.refusal = duplicateRefusal(); break;
    case Outcome::HeaderFailed: {
        // A unique-number violation shows as the duplicate message.
        auto other = db_.query(QStringLiteral("select InvKey from ") + kind_.headerTable
                                   + QStringLiteral(" where InvNomer = ? and InvKey <> ?"),
                               {number, qlonglong(r.isNew ? -1 : r.key)});
        // The search excludes r.key and not the local key, whose row was rolled back; a new
        // document passes -1. If no other holder is found, or the search itself fails, the result
        // carries no refusal and the database errors speak for it.
        if (other && !other->eof())
            result.refusal = duplicateRefusal();
        break;
    }
    case Outcome::Failed: break;
    }
    // Comes after the search above, which may have replaced the errors that explain the failure.
    if (!result.saved)
        RestoreErrors(db_, errors);
    return result;
}
