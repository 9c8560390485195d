/*
 * Checks a receipt, then writes it with its lines, moved payments and item costs as one
 * transaction. check() and orderPayments() only read and come before write(), whose steps run in a
 * fixed order because each uses what the earlier ones settled: the number, then the receipt key,
 * then the stored lines. A failing step ends the transaction with an outcome, which becomes a
 * result only after the transaction has closed. UpdateProductCosts can also run by itself, but its
 * averages see just the lines already stored on that connection.
 */
#include "receiptsave.h"

#include "sales/documentrows.h"
#include "sales/lineoperations.h"
#include "core/base/values.h"
#include "core/data/keyedrow.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "core/numbering.h"
#include "masters/itemprices.h"

#include <QDateTime>

namespace {

// The stored line columns, in the order the line statements bind them.
const QStringList& lineColumns()
{
    static const QStringList c{"ProductKey", "ReceiverNomer", "ProductCode", "Description", "Taxable",
                               "ToDayReceiv", "ReceivPrice", "Quantity", "Received", "POrdKey",
                               "POrdDetKey", "UnitPrice", "Costs", "Extention", "Serial",
                               "ItemType", "PrintItemsGroup", "Warehouse", "Customer", "Warranty", "Status"};
    return c;
}
// Positions in lineColumns(), used to index the values of a row. Inserting or moving a column
// there shifts these numbers, so both must change together.
enum LineAt { KeyAt = 0, NumberAt = 1, CodeAt = 2, DescriptionAt = 3, TodayAt = 5, PriceAt = 6, CostsAt = 12,
              TypeAt = 15, GroupAt = 16, LocationAt = 17, StatusAt = 20 };

bool is(const QString& name, const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; }

// Work orders and transfers keep their rows of ReceiverDetail under these numbers.
bool reservedNumber(const QString& number)
{
    // Trimmed and lowered first, so " M " is reserved as well as "m".
    const QString n = number.trimmed().toLower();
    return n == QLatin1String("m") || n == QLatin1String("t");
}

QVariant valueOf(const QVariantList& values, const QStringList& names, const char* name)
{
    return ValueOfColumn(values, names, QString::fromLatin1(name));
}

} // namespace

QString MarginItemsMessage(const QStringList& items)
{
    return MarginRefusedText(QStringLiteral("Sales Price of ") + items.join(QStringLiteral(", ")));
}

bool UpdateProductCosts(const QList<ReceiptCostLine>& lines, long vendor, Connection& db, QStringList* marginItems)
{
    // Returned (2) and cancelled receipts are out of the purchase figures; an unpriced line
    // would drag the average down. One read a line: the item and its sums.
    const QString item = QStringLiteral(
        "select p.FullName, p.ProductCode, p.SalesPrice, p.MethodSales, p.PercentSales, s.SumReceived, s.SumAmount "
        "from Product p, (select sum(ToDayReceiv) as SumReceived, sum(ToDayReceiv * Costs) as SumAmount "
        "from ReceiverDetail where Transfer = 0 and ProductKey = ? and (Status is null or Status < 2) "
        "and Costs is not null and Costs <> 0) s where p.ProductKey = ?");
    const QString update = QStringLiteral(
        "update Product set YourCost = ?, ListPrice = ?, PrefVendorKey = ?, SalesPrice = ? where ProductKey = ?");
    // An item on two lines is updated twice. Both passes compute the same average, but the later
    // line's receipt price is the one left in ListPrice.
    for (const ReceiptCostLine& line : lines) {
        if (line.productKey <= 0 || IsBlankNumber(line.receivPrice))
            continue;
        auto p = db.query(item, {qlonglong(line.productKey), qlonglong(line.productKey)});
        if (!p)
            return false;
        if (p->eof())
            continue;
        const double q = ToDouble(NzZero(p->value(QStringLiteral("SumReceived"))));
        // The average is weighted by quantity: 10 received at cost 2 and 30 at cost 4 give 140 /
        // 40 = 3.5. When no line counts, the sums are Null, NzZero turns them into 0, and the cost
        // becomes 0 instead of a division by zero.
        const double average = q != 0 ? ToDouble(NzZero(p->value(QStringLiteral("SumAmount")))) / q : 0;
        ItemPriceInput in;
        in.cost = average;
        in.listPrice = ToDouble(NzZero(line.receivPrice));
        in.salesPrice = p->value(QStringLiteral("SalesPrice"));
        in.percentSales = p->value(QStringLiteral("PercentSales"));
        in.methodSales = NzText(p->value(QStringLiteral("MethodSales"))).toString();
        const ItemPriceResult r = CalculateItemPrices(in);
        // The stored price is written back unless the calculation changed it, so one update
        // statement serves both cases.
        QVariant sales = p->value(QStringLiteral("SalesPrice"));
        if (r.salesChanged)
            sales = r.salesPrice;
        // Names an item once however many of its lines were refused, with the product code
        // standing in for an empty full name. A null marginItems skips the collecting; the update
        // below runs either way.
        if (!r.refused.isEmpty() && marginItems) {
            QString name = NzText(p->value(QStringLiteral("FullName"))).toString();
            if (name.isEmpty())
                name = NzText(p->value(QStringLiteral("ProductCode"))).toString();
            if (!marginItems->contains(name))
                *marginItems << name;
        }
        // Closes the read before the update runs on the same connection.
        p.reset();
        if (!db.executePrepared(update, {average, in.listPrice, qlonglong(vendor), sales, qlonglong(line.productKey)}))
            return false;
    }
    return true;
}

ReceiptSave::ReceiptSave(Connection& db) : db_(db) {}

SaveRefusal ReceiptSave::duplicateRefusal()
{
    return SaveRefusal{QStringLiteral("Sorry, but this Item Receipt Number already exists.\r Try to use a different Number."),
                       QStringLiteral("Item Receipt Number"), 1};
}

std::optional<SaveRefusal> ReceiptSave::check(const QString& number, bool isNew, long key, bool untouchedNumber,
                                              const QList<SaveNumericBox>& boxes) const
{
    // The refusals about the number come before those about the numeric boxes, and the two tests
    // that need no database come first.
    if (number.trimmed().isEmpty())
        return SaveRefusal{QStringLiteral("You must enter a Item Receipt Number"), QString(), 1};
    if (reservedNumber(number))
        return duplicateRefusal();
    // ReceiverNomer compares without regard to letter case on both engines.
    if (!(isNew && untouchedNumber)
        && DocumentNumberTaken(db_, QStringLiteral("Receiver"), QStringLiteral("ReceiverNomer"),
                               QStringLiteral("ReceiverKey"), number, isNew, key))
        return duplicateRefusal();
    return NumericBoxRefusal(boxes);
}

std::optional<OrderPayments> ReceiptSave::orderPayments(const QVariant& poKey, const QVariant& poNumber) const
{
    // Covers Null, an invalid value and keys of 0 or below before the database is read. Choosing
    // another vendor stores -1 as the order key, so that value has to count as no order.
    if (poKey.isNull() || !poKey.isValid() || ToLong(NzZero(poKey)) <= 0)
        return std::nullopt;
    auto rs = QueryOrThrow(db_, QStringLiteral("select PaymentNomer from PaymentDetailVen where Payment = 'POrder' and "
                                               "InvKey = ? order by PayDetKey"),
                           {qlonglong(ToLong(poKey))});
    if (rs->eof())
        return std::nullopt;
    OrderPayments p;
    for (; !rs->eof(); rs->moveNext())
        p.paymentNumbers << NzText(rs->value(0)).toString();
    p.orderNumber = NzText(poNumber).toString();
    return p;
}

QString ReceiptSave::paymentsQuestion(const OrderPayments& payments, const QString& receiptNumber)
{
    return MovePaymentsQuestion(payments, QStringLiteral("Purchase Order number"),
                                QStringLiteral("Receiving List number"), receiptNumber);
}

ReceiptSaveResult ReceiptSave::write(const ReceiptSaveRequest& r)
{
    ReceiptSaveResult result;
    Recordset& h = *r.header;
    QString number = NzText(h.value(QStringLiteral("ReceiverNomer"))).toString();
    long key = r.key;
    enum class Outcome { Saved, Duplicate, HeaderFailed, Failed };
    QList<DbError> errors; // the failure's, kept over the rollback
    QStringList margins;
    // Runs in a lambda so that every early return destroys tx, and with it ends the transaction,
    // before the switch below uses the connection again.
    const Outcome outcome = [&] {
        const auto failed = [&](Outcome o) {
            errors = db_.errors();
            return o;
        };
        Transaction tx(db_, QStringLiteral("the receipt ") + number.trimmed());
        if (!tx.ok())
            return failed(Outcome::Failed);
        if (r.isNew) {
            // check() lets an untouched proposal through, so a clash over it can first show here.
            // The claimed number then replaces the header's in the header row, the lines and the
            // payments.
            const NumberClaim claim = ClaimDocumentNumber(QStringLiteral("Receiver"), number, r.untouchedNumber, db_);
            if (claim.status == ClaimStatus::Duplicate)
                return Outcome::Duplicate;
            if (claim.status == ClaimStatus::Failed)
                return failed(Outcome::Failed);
            number = claim.number;
        }

        // The header row.
        QStringList names;
        QVariantList values;
        // Values are replaced while they are copied into names and values, so the window's
        // recordset keeps its own: the claimed number, the location's default, the user and the
        // time of this save go only to the database.
        HeaderRowValues(h, QStringLiteral("ReceiverKey"), r.isNew, [&](const QString& name, const QVariant& v) -> QVariant {
            if (is(name, "ReceiverNomer"))
                return number;
            if (is(name, "Warehouse"))
                return LocationOr1(v);
            if (is(name, "UserKey"))
                return qlonglong(r.userKey);
            if (is(name, "DateEdit"))
                return QDateTime::currentDateTime();
            return v;
        }, &names, &values);
        const std::optional<long> written =
            WriteKeyedRow(db_, QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"), names, values, r.isNew, key);
        if (!written)
            return failed(Outcome::HeaderFailed);
        // For a new receipt the key is known only from here on; the moved payments are linked to
        // it.
        key = *written;

        // The lines, over those stored under the previous number.
        const QStringList& cols = lineColumns();
        // Taken from the values just written, not from the window, so the lines get the same
        // defaulted location as the header row.
        const QVariant headerLocation = LocationOr1(valueOf(values, names, "Warehouse"));
        const bool itemLocation = ToLong(NzZero(valueOf(values, names, "ItemLocation"))) != 0;
        const QVariant status = valueOf(values, names, "Status");
        QVector<QVariantList> rows = LineRowsToStore(*r.lines, cols, {CodeAt, DescriptionAt, TodayAt, PriceAt});
        QList<ReceiptCostLine> costLines;
        for (QVariantList& v : rows) {
            // A line of a code not in the item list is kept as an inventory part, received where
            // the receipt is.
            const long type = StoredStockLineType(v[TypeAt], v[CodeAt]);
            v[LocationAt] = StoredLineLocation(type, v[LocationAt], itemLocation, headerLocation);
            v[NumberAt] = number;
            v[GroupAt] = ToLong(NzZero(v[GroupAt])) != 0;
            // Each line carries the header's status because the cost average selects lines by
            // their own Status: once the header has 2, its lines leave the average.
            v[StatusAt] = status;
            costLines << ReceiptCostLine{long(ToLong(NzZero(v[KeyAt]))), v[PriceAt]};
        }
        // A stored receipt's lines are sought under the number it was loaded with, since the user
        // may have renumbered it; the rewritten rows carry the new number. For a new receipt the
        // claimed number is used, which also finds any stray lines already stored under it.
        const auto keys = StoredKeys(db_, QStringLiteral("select RecDetKey from ReceiverDetail where ReceiverNomer = ? "
                                                         "order by RecDetKey"),
                                     r.isNew ? number : r.loadedNumber);
        if (!keys || !RewriteRows(db_, QStringLiteral("ReceiverDetail"), QStringLiteral("RecDetKey"), cols, *keys, rows))
            return failed(Outcome::Failed);

        // The purchase order's payments.
        const QVariant poKey = valueOf(values, names, "POrdKey");
        if (r.movePayments && ToLong(NzZero(poKey)) > 0) {
            auto pay = db_.query(QStringLiteral("select PayDetKey, PaidAmount from PaymentDetailVen where "
                                                "Payment = 'POrder' and InvKey = ? order by PayDetKey"),
                                 {qlonglong(ToLong(poKey))});
            if (!pay)
                return failed(Outcome::Failed);
            // Each payment is stored with the balance before it was paid: with BalanceDue 100 and
            // payments of 30 and 50, the rows get 100 and then 70.
            double balance = ToDouble(NzZero(valueOf(values, names, "BalanceDue")));
            const QVariant date = valueOf(values, names, "Date");
            // The payments are all read and the recordset closed before the first update, because
            // the updates change Payment and InvKey, the very columns the query selects by.
            QList<QPair<QVariant, double>> moves;
            for (; !pay->eof(); pay->moveNext())
                moves << qMakePair(pay->value(0), ToDouble(NzZero(pay->value(1))));
            pay.reset();
            for (const auto& [payKey, paid] : moves) {
                if (!db_.execute(QStringLiteral("update PaymentDetailVen set Payment = 'Receive', InvKey = ?, "
                                                "InvNomer = ?, ") + db_.dialect().quoteIdentifier(QStringLiteral("Date"))
                                     + QStringLiteral(" = ?, BalanceDue = ? where PayDetKey = ?"),
                                 {qlonglong(key), number, date, balance, payKey}))
                    return failed(Outcome::Failed);
                balance -= paid;
            }
        }

        // Must follow the line rewrite, so that the averages include this receipt's new quantities
        // and costs. A failure here still undoes the whole receipt, as the transaction is open.
        if (!UpdateProductCosts(costLines, long(ToLong(NzZero(valueOf(values, names, "Vendor")))), db_, &margins))
            return failed(Outcome::Failed);
        // A failed commit counts as HeaderFailed so that it also gets the test for a number clash
        // below.
        return tx.commit() ? Outcome::Saved : failed(Outcome::HeaderFailed);
    }();

    switch (outcome) {
    case Outcome::Saved:
        result.saved = true;
        result.key = key;
        result.number = number.trimmed();
        result.marginItems = margins;
        break;
    case Outcome::Duplicate: result.refusal = duplicateRefusal(); break;
    // For a new receipt -1 excludes no real key, so any row with the number is a clash; a stored
    // receipt must not clash with itself. When the query fails or finds nothing, no refusal is set
    // and the caller is left with the database error.
    case Outcome::HeaderFailed: {
        // A unique-number violation shows as the clash message.
        auto other = db_.query(QStringLiteral("select ReceiverKey from Receiver where ReceiverNomer = ? and "
                                              "ReceiverKey <> ?"),
                               {number, qlonglong(r.isNew ? -1 : r.key)});
        if (other && !other->eof())
            result.refusal = duplicateRefusal();
        break;
    }
    case Outcome::Failed: break;
    }
    // The rollback and the clash query can replace the connection's errors, so those of the
    // original failure are put back for the caller to read.
    if (!result.saved)
        RestoreErrors(db_, errors);
    return result;
}
