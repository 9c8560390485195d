/*
 * Deletes one master record or document by its kind and key, after making sure that nothing listed
 * in the kind's rule still uses it. DeleteRecord finds the rule in a table built once, then runs
 * the use checks and the delete statements inside one transaction. The first check that finds rows
 * ends the work with a message naming them; otherwise the dependent rows go first and the record
 * last. Failing statements raise AppError, which DeleteRecord turns into a Failed result after
 * rolling back, with the connection's errors put back for the caller to show.
 */
#include "recorddelete.h"

#include "core/base/apperror.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

#include <QHash>

namespace {

// This also separates a heading from its entries in both styles of message; Inline only ends an
// entry. The ending follows every entry, the last one included.
const QString LineEnd = QStringLiteral("\r\n");
const QString Inline = QStringLiteral("; ");

// A check listing its uses one a line (documents with their dates when the query gives them).
UseCheck oneALine(const QString& query, const QString& heading, const QString& word)
{
    return {query, heading, word, LineEnd};
}
// A check listing numbers or names on one line: "# " + number or " " + name, each with "; ".
UseCheck onOneLine(const QString& query, const QString& heading, const QString& word)
{
    return {query, heading, word, Inline};
}
// A record whose sub-records (Parent = its key) would point at nothing.
UseCheck subRecords(const QString& table, const QString& keyColumn)
{
    // The final true is keyAsText: UseCheckMessage then binds the key as a string, "15" instead of
    // 15, for the comparison with Parent.
    return {QStringLiteral("select FullName from %1 where Parent=? order by %2").arg(table, keyColumn),
            QStringLiteral("You can not delete this record. It has sub-records: "), QStringLiteral(" "), Inline, true};
}
// The open applications of payments to a document.
UseCheck payments(const QString& view, const QString& heading)
{
    // Three columns, so entryText adds both the date and the amount to each payment. The view
    // differs by kind of document, but each must offer InvKey and PayDetKey.
    return {QStringLiteral("select PaymentNomer,Date,PaidAmount from %1 where InvKey=? order by PayDetKey").arg(view),
            heading, QStringLiteral(" Payment # "), LineEnd};
}

QVector<UseCheck> customerChecks()
{
    // The order of the checks is the order in which the user meets them: a customer with invoices
    // and payments is refused for the invoices alone, and the payments are named only once the
    // invoices are gone. Each query takes one placeholder, the key, and must end where a limit can
    // be appended.
    const QString h = QStringLiteral("You can not delete this Customer. You should at first delete ");
    return {
        oneALine("select InvNomer,Date from Invoice where Customer=? order by InvKey", h + "Invoices:", " Invoice # "),
        oneALine("select InvNomer,Date from SOrder where Customer=? order by InvKey", h + "Sale Orders:", " Sale Order # "),
        oneALine("select InvNomer,Date from Estimate where Customer=? order by InvKey", h + "Estimates:", " Estimate # "),
        oneALine("select PaymentNomer,Date from Payment where Customer=? order by PaymentKey", h + "Payments:",
              " Payment # "),
        subRecords("Customer", "CustomerKey"),
    };
}

QVector<UseCheck> vendorChecks()
{
    // Vendor payments keep the vendor's key in a column named Customer, so the PaymentVen query
    // differs from the other two here on purpose.
    const QString h = QStringLiteral("You can not delete this Vendor. You should at first delete ");
    return {
        oneALine("select POrdNomer,Date from POrder where Vendor=? order by POrdKey", h + "Purchase Orders:", " POrder # "),
        oneALine("select ReceiverNomer,Date from Receiver where Vendor=? order by ReceiverKey", h + "Receiving Lists:",
              " Receiving List # "),
        oneALine("select PaymentNomer,Date from PaymentVen where Customer=? order by PaymentKey", h + "Vendor Payments:",
              " Payment # "),
        subRecords("Vendor", "VendorKey"),
    };
}

QVector<UseCheck> productChecks()
{
    // The document checks read line tables, so an invoice with this product on two lines is listed
    // twice and takes two of the places in the message.
    const QString h = QStringLiteral("You can not delete this Product. This product is used in such ");
    return {
        onOneLine("select InvNomer from InvoiceDetail where ProductKey=? order by InvDetKey", h + "Invoices: ", "# "),
        onOneLine("select InvNomer from OrderDetail where ProductKey=? order by InvDetKey", h + "Sale Orders: ", "# "),
        onOneLine("select InvNomer from EstimateDetail where ProductKey=? order by InvDetKey", h + "Estimates: ", "# "),
        onOneLine("select POrdNomer from POrderDetail where ProductKey=? order by POrdDetKey", h + "Purchase Orders: ",
               "# "),
        onOneLine("select ReceiverNomer from ReceiverDetail where ProductKey=? order by RecDetKey", h + "Receiving Lists: ",
               "# "),
        // A group or assembly would keep a component that is gone.
        onOneLine("select g.FullName from ProductSet s inner join Product g on g.ProductKey = s.ProductGroup "
               "where s.Component=? order by s.Pkey",
               "You can not delete this Product. This product is a component of: ", " "),
        subRecords("Product", "ProductKey"),
    };
}

QVector<UseCheck> locationChecks()
{
    // Locations are looked for on the document lines, whose queries give only a number; the
    // entries stand one a line but carry no date.
    const QString h = QStringLiteral("You can not delete this Location. You should at first delete ");
    return {
        oneALine("select InvNomer from InvoiceDetail where Warehouse=? order by InvDetKey", h + "Invoices:", " Invoice # "),
        oneALine("select InvNomer from OrderDetail where Warehouse=? order by InvDetKey", h + "Sale Orders:",
              " Sale Order # "),
        oneALine("select InvNomer from EstimateDetail where Warehouse=? order by InvDetKey", h + "Estimates:",
              " Estimate # "),
        oneALine("select ReceiverNomer from ReceiverDetail where Warehouse=? order by RecDetKey", h + "Item Receipts:",
              " Item Receipt # "),
        oneALine("select POrdNomer from POrderDetail where Warehouse=? order by POrdDetKey", h + "Purchase Orders:",
              " Purchase Order # "),
        subRecords("Warehouse", "PKey"),
    };
}

QVector<UseCheck> termChecks()
{
    // In the invoice query a null TxnType is accepted explicitly, because null < 2 is not true in
    // SQL and such invoices would otherwise be missed, letting a term in use be deleted.
    const QString h = QStringLiteral("You can not delete this term. This term is used in such ");
    return {
        // Work orders and transfers keep a location in TermPkey, not a payment term.
        onOneLine("select InvNomer from Invoice where TermPkey=? and (TxnType is null or TxnType < 2) order by InvKey",
                  h + "Invoices: ", "# "),
        onOneLine("select InvNomer from SOrder where TermPkey=? order by InvKey", h + "Sale Orders: ", "# "),
        onOneLine("select POrdNomer from POrder where TermPKey=? order by POrdKey", h + "Purchase Orders: ", "# "),
        onOneLine("select ReceiverNomer from Receiver where TermsKey=? order by ReceiverKey", h + "Receiving Lists: ", "# "),
    };
}

// Receipt and adjustment lines by number leave out the marker rows that share the numbers
// "t" (a transfer's incoming rows) and "m" (a work order's output).
const QString ReceiptLinesCondition = QStringLiteral(
    " and (Transfer is null or Transfer <= 0)"
    " and RecDetKey not in (select OrdKey from Invoice where TxnType = 2 and OrdKey is not null)");

QVector<RecordDeleteRule> makeRules()
{
    // Sets no number column and no lines table: a master record is deleted as a single row, and
    // its checks are what keep other rows from pointing at nothing.
    auto master = [](const char* kind, const char* rightKind, QVector<UseCheck> checks, const char* table,
                     const char* key) {
        RecordDeleteRule r;
        r.kind = QString::fromLatin1(kind);
        r.rightKind = QString::fromLatin1(rightKind);
        r.checks = std::move(checks);
        r.table = QString::fromLatin1(table);
        r.keyColumn = QString::fromLatin1(key);
        return r;
    };
    // Adds what is needed to remove the lines with the header. Lines are tied to their document by
    // its number, not its key, so the rule names the number column in both tables, and these can
    // differ from the key column used for the header.
    auto document = [](const char* kind, QVector<UseCheck> checks, const char* table, const char* key,
                       const char* number, const char* lines, const char* linesNumber,
                       DeleteExtra extra = DeleteExtra::None, const QString& linesCondition = QString()) {
        RecordDeleteRule r;
        r.kind = QString::fromLatin1(kind);
        r.rightKind = r.kind;
        r.checks = std::move(checks);
        r.table = QString::fromLatin1(table);
        r.keyColumn = QString::fromLatin1(key);
        r.numberColumn = QString::fromLatin1(number);
        r.linesTable = QString::fromLatin1(lines);
        r.linesNumberColumn = QString::fromLatin1(linesNumber);
        r.linesCondition = linesCondition;
        r.extra = extra;
        return r;
    };
    // Types and job types: the customers or vendors of the type, then its sub-types.
    auto typeChecks = [](const char* typeTable, const char* users, const char* usersKey, const char* typeColumn,
                         const QString& heading) {
        // The first query finds the users through typeColumn, which need not be named after the
        // type table: VendorType gives "select FullName from Vendor where CustomerType=? order by
        // VendorKey". The second check then looks for sub-types in the type table itself.
        return QVector<UseCheck>{
            onOneLine(QStringLiteral("select FullName from %1 where %2=? order by %3")
                          .arg(QLatin1String(users), QLatin1String(typeColumn), QLatin1String(usersKey)),
                      heading, QStringLiteral(" ")),
            subRecords(QString::fromLatin1(typeTable), QStringLiteral("PKey")),
        };
    };

    // Several kinds share a table, and the delete goes by key alone, so the caller must pass the
    // kind that fits the row. Invoice, SaleReceipt, WorkOrder and Transfer all live in Invoice; a
    // transfer deleted as "Invoice" would leave its incoming rows behind in ReceiverDetail. Kind
    // and table names can also differ, as with CustomerTax and SalesTaxCode, or Order and SOrder.
    return {
        master("Customer", "Customer", customerChecks(), "Customer", "CustomerKey"),
        master("Vendor", "Vendor", vendorChecks(), "Vendor", "VendorKey"),
        master("Product", "Product", productChecks(), "Product", "ProductKey"),
        master("ProductW", "Product", productChecks(), "Product", "ProductKey"),
        master("Warehouse", "Warehouse", locationChecks(), "Warehouse", "PKey"),
        master("PaymentTerms", "", termChecks(), "PaymentTerms", "PKey"),
        master("Comments", "", {}, "Comments", "PKey"),
        master("CustomerType", "",
               typeChecks("CustomerType", "Customer", "CustomerKey", "CustomerType",
                          "You can not delete this type. This type is used in such Customers: "),
               "CustomerType", "PKey"),
        master("JobType", "",
               typeChecks("JobType", "Customer", "CustomerKey", "JobType",
                          "You can not delete this job type. This job type is used in such Customers: "),
               "JobType", "PKey"),
        master("VendorType", "",
               typeChecks("VendorType", "Vendor", "VendorKey", "CustomerType",
                          "You can not delete this type. This type is used in such Vendors: "),
               "VendorType", "PKey"),
        master("CustomerTax", "",
               {onOneLine("select FullName from Customer where SalesTaxCode=? order by CustomerKey",
                       "You can not delete this tax code. This tax code is used in such Customers: ", " ")},
               "SalesTaxCode", "PKey"),
        master("ShipVia", "",
               {onOneLine("select InvNomer from Invoice where ShipMethod=? order by InvKey",
                       "You can not delete this shipping method. This method is used in such Invoices: ", "# ")},
               "ShipMethod", "PKey"),
        master("PaymentMethod", "",
               {onOneLine("select FullName from Product where PaymentMethod=? order by ProductKey",
                       "You can not delete this Payment method. This method is used in the next Payment Items: ",
                       "# ")},
               "PaymentMethod", "PKey"),

        document("Invoice",
                 {payments("PaymentDetaili",
                           "You can not delete this invoice. You should at first delete appropriate Payments:")},
                 "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvNomer"),
        document("SaleReceipt", {}, "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvNomer"),
        document("WorkOrder", {}, "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvNomer",
                 DeleteExtra::WorkOrderOutput),
        document("Transfer", {}, "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvNomer",
                 DeleteExtra::TransferIncoming),
        document("Order",
                 {payments("PaymentDetailO",
                           "You can not delete this order. You should at first delete appropriate Payments:")},
                 "SOrder", "InvKey", "InvNomer", "OrderDetail", "InvNomer"),
        document("Estimate", {}, "Estimate", "InvKey", "InvNomer", "EstimateDetail", "InvNomer"),
        document("POrder",
                 {payments("PaymentDetailVenO",
                           "You can not delete this Purchase order. You should at first delete appropriate Payments:")},
                 "POrder", "POrdKey", "POrdNomer", "POrderDetail", "POrdNomer"),
        document("Receiver",
                 {payments("PaymentDetailVenR",
                           "You can not delete this Receiving List. You should at first delete appropriate Payments:")},
                 "Receiver", "ReceiverKey", "ReceiverNomer", "ReceiverDetail", "ReceiverNomer", DeleteExtra::None,
                 ReceiptLinesCondition),
        document("Adjustment", {}, "Receiver", "ReceiverKey", "ReceiverNomer", "ReceiverDetail", "ReceiverNomer",
                 DeleteExtra::None, ReceiptLinesCondition),
        document("Payment", {}, "Payment", "PaymentKey", "PaymentNomer", "PaymentDetail", "PaymentNomer"),
        document("PaymentVen", {}, "PaymentVen", "PaymentKey", "PaymentNomer", "PaymentDetailVen", "PaymentNomer"),
    };
}

QString entryText(const Recordset& rs, const UseCheck& check)
{
    // The number of columns in the check's query decides the form. One column gives word, value
    // and ending, such as "# 101; "; a second is taken as a date and a third as an amount with two
    // decimals, so a new query must keep the order number, date, amount.
    QString entry = check.word + VariantText(rs.value(0));
    if (rs.fieldCount() > 1)
        entry += QStringLiteral(" from: ") + VariantText(NzDateText(rs.value(1)));
    if (rs.fieldCount() > 2)
        entry += QStringLiteral(" Amount: ") + FormatNumber(ToDouble(NzAmount(rs.value(2))), QStringLiteral("0.00"));
    return entry + check.end;
}

void run(Connection& db, const QString& sql, const QVariantList& binds)
{
    // A failed statement becomes an exception here, so no later statement of the rule runs and
    // DeleteRecord gets to its rollback.
    if (!db.execute(sql, binds))
        ThrowFirstError(&db, QStringLiteral("The record could not be deleted."));
}

// The statements of a rule, in order: the extra one, the lines, the record.
void runStatements(Connection& db, const RecordDeleteRule& rule, long key)
{
    // Expects an open transaction, since a failure halfway must undo the earlier deletes. The
    // header goes last because its row supplies the output key and the document number that the
    // other deletes need.
    const QVariant k = qlonglong(key);
    if (rule.isDocument()) {
        if (rule.extra == DeleteExtra::WorkOrderOutput) {
            auto rs = QueryOrThrow(db, QStringLiteral("select OrdKey from Invoice where InvKey=?"), {k});
            // A missing row and an empty OrdKey both count as 0, meaning that the work order has
            // no output row to remove.
            const long output = rs->eof() ? 0 : ToLong(NzZero(rs->value(0)));
            // OrdKey holds the RecDetKey of the output row. The test on 'm' in the statement keeps
            // a receipt line of another number from being deleted should the key lead to one.
            if (output > 0)
                run(db, QStringLiteral("delete from ReceiverDetail where RecDetKey=? and ReceiverNomer='m'"),
                    {qlonglong(output)});
        } else if (rule.extra == DeleteExtra::TransferIncoming) {
            // Incoming rows carry the transfer's key in Transfer. The second condition matters for
            // a key of 0, which would otherwise match ordinary receipt lines whose Transfer is 0.
            run(db, QStringLiteral("delete from ReceiverDetail where Transfer=? and Transfer>0"), {k});
        }
        // Read before the header is deleted, as the lines can be found only through this number.
        auto header = QueryOrThrow(
            db, QStringLiteral("select %1 from %2 where %3=?").arg(rule.numberColumn, rule.table, rule.keyColumn), {k});
        const QVariant number = header->eof() ? QVariant() : header->value(0);
        // Without a header or a number there is nothing to match lines by, so that step is
        // skipped. For receipts and adjustments the rule's condition is appended: a receipt
        // numbered "m" would otherwise take the output rows of all work orders with it, and one
        // numbered "t" the incoming rows of transfers.
        if (number.isValid() && !number.isNull())
            run(db,
                QStringLiteral("delete from %1 where %2=?").arg(rule.linesTable, rule.linesNumberColumn)
                    + rule.linesCondition,
                {number});
    }
    run(db, QStringLiteral("delete from %1 where %2=?").arg(rule.table, rule.keyColumn), {k});
}

} // namespace

const RecordDeleteRule* RecordDeleteRuleFor(const QString& kind)
{
    // Built at the first call and constant from then on, so the returned pointer may be kept.
    // Kinds are compared exactly, including case.
    static const QVector<RecordDeleteRule> rules = makeRules();
    for (const RecordDeleteRule& r : rules)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// Location 1 can never be deleted, whether or not anything uses it; DeleteRecord asks this before
// it opens a transaction.
bool IsProtectedRecord(const QString& kind, long key) { return kind == QLatin1String("Warehouse") && key == 1; }

QString UseCheckMessage(Connection& db, const RecordDeleteRule& rule, long key)
{
    const QVariant bound = qlonglong(key);
    const QVariant boundText = QString::number(key);
    // Checks run in the rule's order, and the first with rows ends the search, so the message
    // covers one sort of use and later queries are not run.
    for (const UseCheck& check : rule.checks) {
        // One row more than is listed tells that the list goes on.
        auto rs = QueryOrThrow(db, check.query + QStringLiteral(" limit ") + QString::number(UseEntriesShown + 1),
                               {check.keyAsText ? boundText : bound});
        if (rs->eof())
            continue;
        QString message = check.heading + LineEnd;
        int listed = 0;
        // If UseEntriesShown were 3, the query would ask for 4 rows: a record with 5 uses gives 4,
        // of which three are listed and the fourth only turns into " ...". With exactly 3 uses the
        // loop ends by itself and no dots are added.
        for (; !rs->eof(); rs->moveNext()) {
            if (listed == UseEntriesShown) {
                message += QStringLiteral(" ...");
                break;
            }
            message += entryText(*rs, check);
            ++listed;
        }
        return message;
    }
    // Empty text means that no check found a use; DeleteRecord takes it as leave to delete, so a
    // refusal must never be empty.
    return QString();
}

DeleteResult DeleteRecord(Connection& db, const QString& kind, long key)
{
    const RecordDeleteRule* rule = RecordDeleteRuleFor(kind);
    if (!rule)
        return {DeleteStatus::UnknownKind, QString()};
    if (IsProtectedRecord(kind, key))
        return {DeleteStatus::Protected, QString()};

    // No transaction is open if this fails, so there is nothing to roll back, and the errors stay
    // on the connection as they are.
    if (!db.beginTrans())
        return {DeleteStatus::Failed, db.errors().isEmpty() ? QString() : db.errors().first().description};
    try {
        // The checks read inside the transaction that will do the deleting. A refusal has changed
        // nothing, but the transaction still has to be closed before returning.
        const QString refusal = UseCheckMessage(db, *rule, key);
        if (!refusal.isEmpty()) {
            db.rollbackTrans();
            return {DeleteStatus::InUse, refusal};
        }
        runStatements(db, *rule, key);
        // A commit that fails is raised too, so that it takes the same way through rollback and
        // error restoring as a failed statement.
        if (!db.commitTrans())
            ThrowFirstError(&db, QStringLiteral("The record could not be deleted."));
        // The number of deleted rows is not looked at: a key without a row also ends here as
        // Deleted.
        return {DeleteStatus::Deleted, QString()};
    } catch (const AppError& e) {
        // The rollback clears the connection's errors: the error box must still show them.
        const QList<DbError> errors = db.errors();
        // The failure may already have ended the transaction, for instance in the commit, so the
        // depth is asked first.
        if (db.transactionDepth() > 0)
            db.rollbackTrans();
        // Drops whatever the rollback left, so that the saved errors, added back in their old
        // order, are the only ones and the first is again the original cause.
        db.clearErrors();
        for (const DbError& error : errors)
            db.addError(error.number, error.description);
        return {DeleteStatus::Failed, e.description()};
    }
}
