/*
 * Validates and stores a work order or a transfer. The window first asks check, which returns the
 * first refusal it meets; write then does everything in one transaction: number claim, produced
 * row, header, lines, and finally the product's prices or the transfer's incoming rows. The order
 * matters, because the header stores the produced row's key, and the incoming rows store the
 * header's key. Both kinds live in Invoice and InvoiceDetail and put their received goods into
 * ReceiverDetail.
 */
#include "workordersave.h"

#include "sales/documentrows.h"
#include "sales/lineoperations.h"
#include "core/base/roundhalfeven.h"
#include "core/base/values.h"
#include "core/data/keyedrow.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "masters/numberboxes.h"
#include "core/numbering.h"
#include "assemblycomposition.h"
#include "workorderlayout.h"

#include <QDateTime>

namespace {

// Positions in a value row laid out like InvoiceLineColumns, not grid columns. The row has no key
// columns and no location or vendor names, so Quantity moves from grid column 5 to 3 and Warehouse
// from 14 to 10.
enum LineAt { CodeAt = 0, DescriptionAt = 1, QuantityAt = 3, PriceAt = 4, KeyAt = 6, NumberAt = 7,
              LocationAt = 10, TypeAt = 12, GroupAt = 13, StatusAt = 15 };

bool is(const QString& name, const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; }
// Blank or unreadable text counts as 0; check is what turns unreadable numbers into a refusal.
double numberOf(const QString& text) { return ParseNumber(text).value_or(0); }

QVariant valueOf(const QVariantList& values, const QStringList& names, const char* name)
{
    return ValueOfColumn(values, names, QString::fromLatin1(name));
}

} // namespace

WorkOrderSave::WorkOrderSave(const StockDocumentKind& kind, Connection& db) : kind_(kind), db_(db) {}

bool WorkOrderSave::manufacture() const { return kind_.manufacture; }

// Used by check and by write, since a number can be taken between the two. The last value, 1, is
// the index of the box bound to InvNomer.
SaveRefusal WorkOrderSave::duplicateRefusal(bool isNew) const
{
    return SaveRefusal{(isNew ? QStringLiteral("Sorry, but this Number in use.") : QStringLiteral("Sorry, but this  Number in use."))
                           + QStringLiteral("\r Try to use a different Number."),
                       QStringLiteral("Invoice Number"), 1};
}

// A quantity of 0 divides by 1, so the whole subtotal becomes the unit cost. With 2 decimals, 100
// over 3 gives 33.33 and 100 over 0 gives 100.
double WorkOrderSave::unitCost(double subTotal, double quantity, int decimals)
{
    return RoundHalfEven(subTotal / (quantity == 0 ? 1 : quantity), decimals);
}

// Required boxes are tested first, without touching the database, then the number, then the
// numeric boxes. Only the first problem is reported.
std::optional<SaveRefusal> WorkOrderSave::check(const WorkOrderCheck& in) const
{
    if (in.number.trimmed().isEmpty())
        return SaveRefusal{QStringLiteral("You must enter a ")
                               + (manufacture() ? QStringLiteral("Work Order") : QStringLiteral("Transfer Order"))
                               + QStringLiteral(" Number"),
                           QString(), 1};
    if (manufacture()) {
        // A typed code is not enough: without a product key there would be no Product row to
        // price.
        if (in.assemblyCode.trimmed().isEmpty() || in.assemblyKey < 1)
            return SaveRefusal{QStringLiteral("You must enter the Inventory Assembly name"), QString(),
                               WorkOrderBox::Assembly};
    } else {
        // The source is demanded only while its box is visible; the header's Warehouse passes
        // through LocationOr1 at the write either way.
        if (in.sourceVisible && in.sourceText.trimmed().isEmpty())
            return SaveRefusal{QStringLiteral("You must enter the Source Location"), QString(), WorkOrderBox::Source};
        // Rows without a destination key would go to location 0.
        if (in.destinationText.trimmed().isEmpty() || in.destinationKey <= 0)
            return SaveRefusal{QStringLiteral("You must enter the Destination Location"), QString(),
                               WorkOrderBox::Destination};
    }
    // A proposed number that the user left alone on a new document is not tested, because write
    // claims it and may receive a different one.
    if (!(in.isNew && in.untouchedNumber)
        && DocumentNumberTaken(db_, QStringLiteral("Invoice"), QStringLiteral("InvNomer"), QStringLiteral("InvKey"),
                               in.number, in.isNew, in.key))
        return duplicateRefusal(in.isNew);
    if (auto refusal = NumericBoxRefusal(in.boxes))
        return refusal;
    // Blank assembly boxes pass and are later stored as 0.
    if (manufacture())
        for (const SaveNumericBox& b : in.assemblyNumbers)
            if (!TrimBlanks(b.text).isEmpty() && !ParseNumber(b.text))
                return SaveRefusal{NotNumericMessage(b.caption, b.text), b.caption, b.index};
    return std::nullopt;
}

// Run check first: the required boxes are not tested again here, and an existing document's number
// is not compared again with other documents. The header and lines recordsets must be set, as both
// are dereferenced at once.
WorkOrderSaveResult WorkOrderSave::write(const WorkOrderSaveRequest& r)
{
    WorkOrderSaveResult result;
    Recordset& h = *r.header;
    Recordset& l = *r.lines;
    QString number = NzText(h.value(QStringLiteral("InvNomer"))).toString();
    long key = r.key;
    long produced = 0;
    enum class Outcome { Saved, Duplicate, Failed };
    QList<DbError> errors; // the failure's, kept over the rollback
    // The lambda limits the transaction's lifetime: by the time the outcome is examined, tx has
    // been destroyed. A return before the commit therefore abandons every step already done.
    const Outcome outcome = [&] {
        // Copies the error list while it still describes the failing statement, and adds a general
        // message if it is empty, so a failure always has something to show.
        const auto failed = [&] {
            errors = db_.errors();
            if (errors.isEmpty())
                errors << DbError{0, QStringLiteral("The document could not be saved.")};
            return Outcome::Failed;
        };
        Transaction tx(db_, (kind_.regim == QLatin1String("Transfer") ? QStringLiteral("the transfer ")
                                                                       : QStringLiteral("the work order "))
                                + number.trimmed());
        if (!tx.ok())
            return failed();
        if (r.isNew) {
            // The claim may hand back another number than the one proposed. The header and lines
            // below use the claimed one, so this has to come before them.
            const NumberClaim claim = ClaimDocumentNumber(kind_.regim, number, r.untouchedNumber, db_);
            if (claim.status == ClaimStatus::Duplicate)
                return Outcome::Duplicate;
            if (claim.status == ClaimStatus::Failed)
                return failed();
            number = claim.number;
        }
        // One status, with Null as 0, goes to the produced row, the lines and the incoming rows,
        // which keeps them consistent.
        const QVariant status = qlonglong(ToLong(NzZero(h.value(QStringLiteral("Status")))));
        // A work order passes check without a destination test, so a missing location falls back
        // to 1 here.
        const long destination = r.productLocation > 0 ? r.productLocation : 1;

        // The produced row first: the header keeps its key in OrdKey.
        if (manufacture()) {
            const double price = numberOf(r.priceText);
            const QStringList cols{"ProductKey", "ProductCode", "Description", "ToDayReceiv", "UnitPrice", "Costs",
                                   "ReceivPrice", "ReceiverNomer", "Serial", "Warehouse", "Customer", "Status",
                                   "ItemType"};
            // The values have to follow the order of cols. The one entered price fills UnitPrice,
            // Costs and ReceivPrice. "m" in ReceiverNomer marks a produced row, where transfers
            // write "t", and 12 is the assembly type FindAssemblyByCode searches for.
            const QVariantList row{qlonglong(r.assemblyKey), r.assemblyCode, r.assemblyName, numberOf(r.quantityText),
                                   price, price, price, QStringLiteral("m"), r.serial, qlonglong(destination),
                                   h.value(QStringLiteral("Customer")), status, 12};
            // 0 skips the update and leads straight to the insert; a stored document finds its row
            // through the header's OrdKey.
            produced = r.isNew ? 0 : long(ToLong(NzZero(h.value(QStringLiteral("OrdKey")))));
            int touched = 0;
            if (produced > 0) {
                QStringList sets;
                for (const QString& c : cols)
                    sets << c + QStringLiteral(" = ?");
                // The key is bound last because its placeholder stands in the where clause, after
                // all the set columns.
                QVariantList binds = row;
                binds << qlonglong(produced);
                if (!db_.execute(QStringLiteral("update ReceiverDetail set ") + sets.join(", ")
                                     + QStringLiteral(" where RecDetKey = ?"),
                                 binds, &touched))
                    return failed();
            }
            if (touched == 0) { // new, or the row named is gone
                QStringList marks;
                for (int i = 0; i < cols.size(); ++i)
                    marks << QStringLiteral("?");
                const QVariant k = db_.insertReturningKey(QStringLiteral("insert into ReceiverDetail (")
                                                              + cols.join(", ") + QStringLiteral(") values (")
                                                              + marks.join(", ") + QStringLiteral(")"),
                                                          row, db_.dialect().quoteIdentifier(QStringLiteral("RecDetKey")));
                if (!k.isValid())
                    return failed();
                produced = long(k.toLongLong());
            }
        }

        // The header row.
        QStringList names;
        QVariantList values;
        // Replaces the columns this save decides and passes the others through. A transfer's
        // OrdKey is kept as it is. Later steps read Warehouse, ItemLocation and SubTotal from the
        // lists filled here, not from the recordset.
        HeaderRowValues(h, QStringLiteral("InvKey"), r.isNew, [&](const QString& name, const QVariant& v) -> QVariant {
            if (is(name, "InvNomer"))
                return number;
            if (is(name, "TxnType"))
                return kind_.txnType;
            if (is(name, "Warehouse"))
                return LocationOr1(v);
            if (is(name, "OrdKey") && manufacture())
                return qlonglong(produced);
            if (is(name, "UserKey"))
                return qlonglong(r.userKey);
            if (is(name, "DateEdit"))
                return QDateTime::currentDateTime();
            return v;
        }, &names, &values);
        const std::optional<long> written =
            WriteKeyedRow(db_, QStringLiteral("Invoice"), QStringLiteral("InvKey"), names, values, r.isNew, key);
        if (!written)
            return failed();
        // For a new document this is the first moment the key is known; the transfer's incoming
        // rows need it.
        key = *written;

        // The lines, over those stored under the previous number.
        const QStringList& cols = InvoiceLineColumns();
        const QVariant headerLocation = LocationOr1(valueOf(values, names, "Warehouse"));
        const bool itemLocation = ToLong(NzZero(valueOf(values, names, "ItemLocation"))) != 0;
        QVector<QVariantList> rows = LineRowsToStore(l, cols, {CodeAt, DescriptionAt, QuantityAt, PriceAt});
        for (QVariantList& v : rows) {
            v[NumberAt] = number;
            // The type has to be worked out before the location, which depends on it.
            const long type = StoredStockLineType(v[TypeAt], v[CodeAt]);
            v[LocationAt] = StoredLineLocation(type, v[LocationAt], itemLocation, headerLocation);
            v[GroupAt] = ToLong(NzZero(v[GroupAt])) != 0; // a Yes/No column: never Null
            v[StatusAt] = status;
        }
        // Lines are tied to their document by number. If 105 is renumbered to 110, the stored keys
        // have to be looked up under 105; a search for 110 would miss them and leave the old lines
        // behind.
        const auto lineKeys = StoredKeys(db_, QStringLiteral("select InvDetKey from InvoiceDetail where InvNomer = ? "
                                                             "order by InvDetKey"),
                                         r.isNew ? number : r.loadedNumber);
        if (!lineKeys)
            return failed();
        // Works on a copy because the prepended InvKey shifts every position by one, while the
        // transfer branch below still reads rows through the LineAt positions.
        QVector<QVariantList> lineRows = rows;
        for (QVariantList& v : lineRows)
            v.prepend(-3); // the stock views count these lines as issued, never as sold
        if (!RewriteRows(db_, QStringLiteral("InvoiceDetail"), QStringLiteral("InvDetKey"),
                         QStringList{"InvKey"} + cols, *lineKeys, lineRows))
            return failed();

        // The cost of the components becomes both YourCost and ListPrice, while SalesPrice takes
        // the entered price: a subtotal of 250 for 4 units gives a cost of 62.5 each.
        if (manufacture()) {
            const double cost = unitCost(ToDouble(NzZero(valueOf(values, names, "SubTotal"))), numberOf(r.quantityText),
                                         r.priceDecimals);
            // An assembly removed meanwhile touches no row: nothing to price.
            QString sql = QStringLiteral("update Product set YourCost = ?, ListPrice = ?, SalesPrice = ?");
            QVariantList binds{cost, cost, numberOf(r.priceText)};
            // An empty name leaves the stored description alone. The name is bound between the
            // prices and the key, matching the placeholders.
            if (!r.assemblyName.isEmpty()) {
                sql += QStringLiteral(", InvDescription = ?");
                binds << r.assemblyName;
            }
            binds << qlonglong(r.assemblyKey);
            if (!db_.execute(sql + QStringLiteral(" where ProductKey = ?"), binds))
                return failed();
            if (r.writeComposition
                && !WriteAssemblyComposition(r.assemblyKey, l, numberOf(r.quantityText), db_))
                return failed();
        } else {
            // "Transfer > 0" lets the incoming rows' partial index serve.
            const auto incoming = StoredKeys(db_, QStringLiteral("select RecDetKey from ReceiverDetail where Transfer = ? "
                                                                 "and Transfer > 0 order by RecDetKey"),
                                             qlonglong(key));
            if (!incoming)
                return failed();
            // Each line stored as issued also yields a received row at the destination. The values
            // have to follow the column list passed to RewriteRows below.
            QVector<QVariantList> in;
            for (const QVariantList& v : rows)
                in << QVariantList{qlonglong(key), v[KeyAt], v[CodeAt], v[DescriptionAt], v[QuantityAt], v[PriceAt],
                                   qlonglong(destination), QStringLiteral("t"), status};
            if (!RewriteRows(db_, QStringLiteral("ReceiverDetail"), QStringLiteral("RecDetKey"),
                             {"Transfer", "ProductKey", "ProductCode", "Description", "ToDayReceiv", "UnitPrice",
                              "Warehouse", "ReceiverNomer", "Status"},
                             *incoming, in))
                return failed();
        }
        // A failed commit is handled like any failed statement.
        return tx.commit() ? Outcome::Saved : failed();
    }();

    // Key, number and produced key are filled only after a successful commit; otherwise the result
    // carries just a refusal, or the errors stay on the connection.
    switch (outcome) {
    case Outcome::Saved:
        result.saved = true;
        result.key = key;
        result.number = number.trimmed();
        result.producedKey = produced;
        break;
    case Outcome::Duplicate: result.refusal = duplicateRefusal(r.isNew); break;
    // Puts the copied errors back on the connection, where the caller can read the original cause
    // after the rollback.
    case Outcome::Failed: RestoreErrors(db_, errors); break;
    }
    return result;
}
