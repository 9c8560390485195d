/*
 * Describes the document list kinds as data and turns that data into SQL, grid columns and sort
 * settings. A regim string selects the kind; its base query gets a WHERE part and an order in
 * DocumentListSql, and the field names of the result go through the column rules in
 * DocumentListColumns. Sorting works on field positions: a stored number is checked, turned into a
 * field name, qualified where needed and given its direction. Several steps count columns by
 * position, so the select lists, the fix-ups and the sort tables must change together. Apart from
 * the table of kinds, built once, nothing is kept between calls.
 */
#include "documentlist.h"

#include "listsort.h"

#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/lookups.h"

namespace {

// The base queries stop before WHERE, as DocumentListSql appends the condition and the order. Left
// joins keep a document in the list even when its customer or status row does not exist.
const QString InvoiceQuery = QStringLiteral(
    "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date,Invoice.DateRequired, Invoice.Customer, "
    "Customer.FullName,Invoice.Total, Invoice.KeyCode, Status.StatusName"
    " FROM (Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey)"
    " LEFT JOIN Status ON Invoice.Status = Status.StatusCode ");
const QString SaleReceiptQuery = QStringLiteral(
    "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, Customer.FullName, Invoice.Total, "
    "Invoice.KeyCode,Status.StatusName"
    " FROM (Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey) LEFT JOIN Status ON "
    "Invoice.Status = Status.StatusCode ");
// Field positions matter here: DocumentListColumns changes columns 1 (InvNomer), 5 (ToDayReceiv)
// and 6 (BalanceDue), counting from 0. BalanceDue is not a debt but unit price times quantity:
// 4.00 times 3 gives 12.00. A field inserted before these would move the fix-ups to the wrong
// columns.
const QString WorkOrderQuery = QStringLiteral(
    "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, ReceiverDetail.ProductCode, ReceiverDetail.Description , "
    "ReceiverDetail.ToDayReceiv, (ReceiverDetail.UnitPrice * ReceiverDetail.ToDayReceiv) As BalanceDue, "
    "Invoice.KeyCode,Status.StatusName,Invoice.OrdKey "
    " FROM (((Invoice LEFT JOIN ReceiverDetail ON Invoice.OrdKey = ReceiverDetail.RecDetKey) LEFT JOIN Customer ON "
    "Invoice.Customer = Customer.CustomerKey) LEFT JOIN Warehouse ON Invoice.TermPkey = Warehouse.PKey) LEFT JOIN "
    "Status ON Invoice.Status = Status.StatusCode");
// Warehouse is joined twice, through Invoice.Warehouse for the source and through
// Invoice.TermPKey, as WarehouseN, for the destination. Both give a FullName, so
// QualifiedSortField has to turn the aliases Source and Destination back into the right table's
// field.
const QString TransferQuery = QStringLiteral(
    "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, Warehouse.FullName AS Source,"
    "WarehouseN.FullName As Destination, Invoice.Total, Invoice.KeyCode,Invoice.DateRequired,Invoice.Salesperson,"
    "Status.StatusName"
    " FROM ((Invoice LEFT JOIN Warehouse ON Invoice.Warehouse = Warehouse.PKey) LEFT JOIN Warehouse AS WarehouseN ON "
    "Invoice.TermPKey = WarehouseN.PKey)  LEFT JOIN Status ON Invoice.Status = Status.StatusCode");
// The receiver's key and number are renamed to InvKey and InvNomer, so the list offers its row key
// under the same name as the other kinds. When one of them is the sort column, QualifiedSortField
// gives the real name back.
const QString AdjustmentQuery = QStringLiteral(
    "SELECT Receiver.ReceiverKey As InvKey, Receiver.ReceiverNomer As InvNomer, Receiver.Date, Warehouse.FullName AS "
    "Location, Receiver.Total, Receiver.KeyCode"
    " FROM Receiver LEFT JOIN Warehouse ON Receiver.Warehouse = Warehouse.PKey");
// Estimates have a table of their own, so this kind needs no TxnType condition to tell them from
// other documents.
const QString EstimateQuery = QStringLiteral(
    "SELECT Estimate.InvKey, Estimate.InvNomer, Estimate.Date, Estimate.Customer, Customer.FullName, "
    "Estimate.Total,Estimate.KeyCode,Status.StatusName"
    " FROM (Estimate LEFT JOIN Customer ON Estimate.Customer = Customer.CustomerKey) LEFT JOIN Status ON "
    "Estimate.Status = Status.StatusCode");

// Fills the values that every kind states. The button flags and the balance tip keep the defaults
// of the struct until makeKinds changes them.
DocumentListKind kind(const char* regim, const char* listName, const char* caption, int help, const char* party,
                      const QString& query, const char* condition)
{
    DocumentListKind k;
    k.regim = regim;
    k.listName = listName;
    k.caption = caption;
    k.helpContext = help;
    k.partyCaption = party;
    k.query = query;
    // A condition that is not empty must begin with a space: the joining code appends " AND"
    // without one, and "TxnType=0" would otherwise become " ANDTxnType=0".
    k.kindCondition = condition;
    return k;
}

// The variable k is reused, but each assignment from kind() replaces the whole struct, so a flag
// set for one kind does not carry over to the next. The order of the entries is the order callers
// see.
QVector<DocumentListKind> makeKinds()
{
    QVector<DocumentListKind> kinds;
    // Invoices, sales receipts, work orders and transfers are all rows of the Invoice table;
    // TxnType 0, 1, 2 and 3 keeps the four lists apart.
    DocumentListKind k = kind("Invoice", "InvoiceList", "Invoices", 1018, "Customer", InvoiceQuery, " TxnType=0 ");
    k.balanceHidden = true;
    k.helpAfterBatchPrint = true;
    kinds << k;
    kinds << kind("SaleReceipt", "SaleReceiptList", "Sales Receipts", 1500, "Customer", SaleReceiptQuery, " TxnType=1 ");
    k = kind("WorkOrder", "WorkOrderList", "Work Orders", 1100, "", WorkOrderQuery, " TxnType=2 ");
    k.newManufacture = true;
    kinds << k;
    k = kind("Transfer", "TransferList", "Transfers", 1024, "", TransferQuery, " TxnType=3 ");
    k.newManufacture = true;
    k.balanceHidden = true;
    kinds << k;
    kinds << kind("Order", "OrderList", "Sale Orders", 1015, "Customer", "select * from OrderSale0", "");
    kinds << kind("Estimate", "EstimateList", "Estimates", 1700, "Customer", EstimateQuery, "");
    k = kind("POrder", "POrderList", "Purchase Orders", 1007, "Vendor", "select * from POrderPay", "");
    k.balanceTip = QStringLiteral("Vendor Balance");
    kinds << k;
    // Type 4 is left out because those rows belong to the Adjustment kind below, whose condition
    // is the opposite one.
    k = kind("Receiver", "ReceiverList", "Item Receipts", 1012, "Vendor", "select * from ReceivPay1", " TxnType <> 4 ");
    k.balanceTip = QStringLiteral("Vendor Balance");
    kinds << k;
    k = kind("Adjustment", "AdjustmentList", "Adjustments", 1012, "", AdjustmentQuery, " TxnType=4 ");
    k.selectAndBatchPrintHidden = true;
    k.balanceHidden = true;
    kinds << k;
    kinds << kind("Payment", "PaymentList", "Payments", 1034, "Customer", "select * from PaymentApply0", "");
    k = kind("PaymentVen", "PaymentVenList", "Payments to Vendors", 1034, "Vendor", "select * from PaymentAppVen0", "");
    k.balanceTip = QStringLiteral("Vendor Balance");
    kinds << k;
    return kinds;
}

// Marks a Look argument that the rule leaves unset, such as the width in a rule that only gives a
// heading.
const auto none = std::nullopt;

// The rules shared by the load and the requery; `requery` picks the differing headings.
QVector<ColumnRule> rules(const QString& regim, const QString& party, const QString& price, const QString& amount,
                          bool requery)
{
    // Used for fields the query returns but the user should not see, such as TxnType, Status and
    // OrdKey.
    const ColumnEffect hidden = Look(none, none, false);
    QVector<ColumnRule> r;
    // 1: the keys.
    r << ColumnRule{{"Key"}, {}, {}, {"KeyCode"}, Look(requery ? 200 : 0, QString("Key"), false)};
    // 2
    r << ColumnRule{{"Tax"}, {"Discount", "DateEdit", "UserName", "SubTotal", "Shipping", "Customer"}, {}, {}, hidden};
    // 3: the document number.
    QString number = regim + " #";
    // The default heading is the regim and " #", as in "Invoice #". Item receipts read "Receipt #"
    // at load but "Receiver #" after a requery, because only the load replaces their heading.
    if (regim == QLatin1String("PaymentVen"))
        number = QStringLiteral("Payment #");
    else if (regim == QLatin1String("SaleReceipt") || (!requery && regim == QLatin1String("Receiver")))
        number = QStringLiteral("Receipt #");
    // This also matches CustomNomer, VendorNomer and OrdNomer, which get headings of their own
    // from the exact rules after it. Keep the general rule ahead of the exact ones.
    r << Contains({"Nomer"}, Look(900, number));
    const bool vendorKinds = regim == QLatin1String("POrder") || regim == QLatin1String("Receiver");
    r << Is({"CustomNomer"}, Look(none, QString(vendorKinds ? "Vendor" : "Customer")));
    r << Is({"VendorNomer"}, Look(none, QString("Vendor")));
    // 4, 5
    r << Is({"TxnType"}, hidden);
    r << Is({"OrdNomer"}, Look(900, QString("Order #")));
    // 6: names and descriptions.
    r << Contains({"Name", "Descrip"}, Look(1500, requery ? party + " Description" : party));
    // FullName, CompanyName and StatusName all contain "Name" and so fall under the wide rule too.
    // After a requery that rule reads, for example, "Customer Description", while FullName still
    // gets plain "Customer".
    r << Is({"FullName"}, Look(1500, party));
    r << Is({"CompanyName"}, Look(1500, QString("Company Name")));
    r << Is({"StatusName"}, Look(800, QString("Status")));
    // 7
    if (!requery && regim == QLatin1String("WorkOrder"))
        r << Contains({"Descrip"}, Look(none, QString("Description")));
    // 8: dates.
    r << Contains({"Date"}, Look(900, QString("Date")));
    // Both forms refine the general Date heading. DateReceived has its own heading only at load,
    // and DatePaid only after a requery.
    if (requery) {
        r << Is({"DateRequired"}, Look(none, QString("Date Req.")));
        r << Is({"DatePaid"}, Look(none, QString("DatePaid")));
    } else {
        r << Is({"DateRequired", "DateReceived"}, Look(none, QString("Date Re.")));
    }
    // 9 to 17
    r << Contains({"VendorInv"}, Look(1000, QString("Vend.Bill")));
    r << Contains({"Source"}, Look(1800, QString("From Location")));
    r << Contains({"Destination"}, Look(1800, QString("To Location")));
    r << Contains({"Price", "Cost"}, Look(900, none, none, true, price));
    // The Balan fields have two rules: this one gives number format and alignment, the later one
    // the heading "Balance".
    r << Contains({"Balan"}, Look(1000, none, none, true, amount));
    r << ColumnRule{{"Sum"}, {"On_Hand"}, {}, {}, Look(1000, none, none, true)};
    // KeyCode contains "Key" but is a visible column, the document's group; the first rule names
    // it separately for that reason.
    r << Contains({"KeyCode"}, Look(1100, QString("Group")));
    r << Contains({"Total"}, Look(1000, QString("Total"), none, true, amount));
    r << Is({"Paid", "Shipped", "Received"}, Look(900, none, none, true, amount));
    // 18, 19
    if (regim.contains(QLatin1String("Pay")))
        r << Contains({"Apply"}, Look(1000, QString("Apply Paid"), none, true, amount));
    r << Contains({"Balan"}, Look(1000, QString("Balance")));
    // 20
    if (!requery)
        r << Contains({"Salesperson"}, Look(1200, QString("Person")));
    // 21 to 25
    r << Is({"Deposit"}, Look(1000, QString(regim.contains(QLatin1String("Ven")) ? "Credit" : "Deposit"), none, true,
                             amount));
    r << Is({"ProductCode"}, Look(1400, QString("Assembly")));
    // This is an exact match, so the numeric status code is hidden while StatusName, the readable
    // text, keeps its column.
    r << Is({"Status"}, hidden);
    r << Is({"PaymentMethod"}, Look(1500, QString("Payment Method")));
    r << Is({"OrdKey"}, hidden);
    return r;
}

} // namespace

// Built on the first call and kept until the program ends, so pointers and references into the
// list stay valid.
const QVector<DocumentListKind>& DocumentListKinds()
{
    static const QVector<DocumentListKind> kinds = makeKinds();
    return kinds;
}

// The match is exact and case-sensitive. The result points into the shared list: the caller does
// not own it and must check for null.
const DocumentListKind* DocumentListKindFor(const QString& regim)
{
    for (const DocumentListKind& k : DocumentListKinds())
        if (k.regim == regim)
            return &k;
    return nullptr;
}

// A filter "Total>5" and the condition " TxnType=0 " give "Total>5 AND TxnType=0 ". With both
// empty the result is empty, which DocumentListSql takes as no WHERE at all. Neither part gets
// brackets here, so a fragment with an OR at its top level has to bring its own, as AND binds
// tighter.
QString DocumentListWhere(const QString& filterFragment, const QString& kindCondition)
{
    if (filterFragment.isEmpty())
        return kindCondition;
    if (kindCondition.isEmpty())
        return filterFragment;
    return filterFragment + QStringLiteral(" AND") + kindCondition;
}

QString DocumentListSql(const DocumentListKind& kind, const QString& filterFragment, long party,
                        const QString& sortExpression)
{
    QString sql = kind.query;
    // Any party below 1 means no party. Party 42 on the invoice kind gives " Where Customer=42 AND
    // TxnType=0 ".
    if (party >= 1) {
        // The kind condition stays: a customer's invoices are not its sales receipts.
        sql += QStringLiteral(" Where Customer=") + QString::number(party);
        if (!kind.kindCondition.isEmpty())
            sql += QStringLiteral(" AND") + kind.kindCondition;
    } else {
        // The keyword is added only when there is something to test, since a bare " Where " would
        // be a syntax error.
        const QString where = DocumentListWhere(filterFragment, kind.kindCondition);
        if (!where.isEmpty())
            sql += QStringLiteral(" Where ") + where;
    }
    return sql + ListOrderBy(sortExpression, DocumentListKeyColumn);
}

QVector<ColumnRule> DocumentListColumnRules(const QString& regim, const QString& partyCaption,
                                            const QString& priceFormat, const QString& amountFormat)
{
    return rules(regim, partyCaption, priceFormat, amountFormat, false);
}

// Differs from the load rules only in the flag it passes, so a rule that should hold in both cases
// is written once in rules().
QVector<ColumnRule> DocumentListRequeryRules(const QString& regim, const QString& partyCaption,
                                             const QString& priceFormat, const QString& amountFormat)
{
    return rules(regim, partyCaption, priceFormat, amountFormat, true);
}

// An unknown regim is not an error: the party heading is then empty and the rules still run. The
// fix-ups come after the rules because they replace results of theirs, such as the "WorkOrder #"
// heading.
QVector<ListColumn> DocumentListColumns(const QString& regim, const QStringList& fields, bool afterRequery,
                                        const QString& priceFormat, const QString& amountFormat)
{
    const DocumentListKind* kind = DocumentListKindFor(regim);
    const QString party = kind ? kind->partyCaption : QString();
    QVector<ListColumn> columns =
        ApplyColumnRules(fields, afterRequery ? DocumentListRequeryRules(regim, party, priceFormat, amountFormat)
                                              : DocumentListColumnRules(regim, party, priceFormat, amountFormat));
    // Gives null for a position past the last field, so a shorter query simply skips the fix-up.
    // The pointers hold only as long as the vector is not resized.
    auto at = [&columns](int i) -> ListColumn* { return i < columns.size() ? &columns[i] : nullptr; };
    if (regim == QLatin1String("WorkOrder")) {
        if (ListColumn* c = at(1)) {
            c->caption = QStringLiteral("Order #");
            c->widthTwips = 1000;
        }
        // No rule names ToDayReceiv, so heading, width and alignment are all set here.
        if (ListColumn* c = at(5)) {
            c->caption = QStringLiteral("Qty");
            c->widthTwips = 1000;
            c->rightAligned = true;
        }
        // This is BalanceDue, which the rules head "Balance"; for a work order it holds price
        // times quantity.
        if (ListColumn* c = at(6)) {
            c->caption = QStringLiteral("Amount");
            c->widthTwips = 1200;
        }
    } else if (regim == QLatin1String("POrder")) {
        // The positions count the fields of "select * from POrderPay", so they depend on the
        // column order of that source.
        for (int i : {18, 19, 20})
            if (ListColumn* c = at(i))
                c->visible = false;
    }
    return columns;
}

// With 9 columns a stored 8 is kept, while 9, 0 and -1 all give 0. Column 0 therefore cannot be
// chosen as a sort column. The cast to int loses nothing, as the value is already below
// columnCount.
int DocumentSortColumn(long storedSortKey, int columnCount)
{
    return storedSortKey > 0 && storedSortKey < columnCount ? int(storedSortKey) : 0;
}

// The field names come from the query's result, where aliases hide the real column. For a
// transfer, "Destination" becomes WarehouseN.FullName and "Source" becomes Warehouse.FullName; a
// plain FullName could mean either.
QString QualifiedSortField(const QString& regim, const QString& field)
{
    if (regim == QLatin1String("Adjustment")) {
        if (field == QLatin1String("InvKey"))
            return QStringLiteral("ReceiverKey");
        if (field == QLatin1String("InvNomer"))
            return QStringLiteral("ReceiverNomer");
        if (field == QLatin1String("Location"))
            return QStringLiteral("Warehouse.FullName");
    }
    if (regim == QLatin1String("Transfer")) {
        if (field == QLatin1String("Destination"))
            return QStringLiteral("WarehouseN.FullName");
        if (field == QLatin1String("Source"))
            return QStringLiteral("Warehouse.FullName");
    }
    // The kinds missing here read from a single source with "select *", or, like adjustments, take
    // KeyCode as it stands.
    if (field == QLatin1String("KeyCode")) {
        if (regim == QLatin1String("Invoice") || regim == QLatin1String("SaleReceipt")
            || regim == QLatin1String("WorkOrder") || regim == QLatin1String("Transfer"))
            return QStringLiteral("Invoice.KeyCode");
        if (regim == QLatin1String("Estimate"))
            return QStringLiteral("Estimate.KeyCode");
    }
    return field;
}

// The position n counts from 0 in the query's own order. For invoices, column 7 descending gives
// "Invoice.KeyCode Desc" and column 2 ascending gives "Date".
QString DocumentSortExpression(const QString& regim, const QStringList& fields, int n, bool descending)
{
    if (n <= 0 || n >= fields.size())
        return QString();
    QString expression = QualifiedSortField(regim, fields[n]);
    // This replaces the field found by position, so it must come after the lookup and before the
    // direction is appended.
    if (regim == QLatin1String("Receiver") && n == 5)
        expression = QStringLiteral("Total");
    return descending ? expression + QStringLiteral(" Desc") : expression;
}

const QStringList& DocumentSortEntryNames()
{
    static const QStringList names = {"mnuByNumber", "mnuByDate",      "mnuByCustomer", "mnuByBalance",
                                      "mnuByTotal",  "mnuByPaid",      "mnuByGroup",    "mnuBySaleOrder",
                                      "mnuBySold",   "mnuBySumBuying", "mnuBySumSale",  "mnuByGroup2"};
    return names;
}

// The result depends on where a field stands in the kind's query, so the same column number can
// mark different entries. Invoice column 4 marks mnuByCustomer, while purchase order column 4
// marks mnuByBalance.
QString DocumentSortEntry(const QString& regim, int n)
{
    // Columns 1 to 10, per kind.
    static const char* const porder[] = {"mnuByNumber", "mnuByDate",  "mnuByCustomer",  "mnuByBalance", "mnuByTotal",
                                         "mnuByPaid",   "mnuByGroup", "mnuBySaleOrder", "mnuBySold",    "mnuBySumBuying"};
    // Neighbouring columns may share an entry: columns 6 and 7 of a receipt both mark mnuByPaid.
    static const char* const receiver[] = {"mnuByNumber", "mnuByDate", "mnuByCustomer",  "mnuByBalance",   "mnuByTotal",
                                           "mnuByPaid",   "mnuByPaid", "mnuByGroup",     "mnuBySaleOrder", "mnuBySold"};
    static const char* const order[] = {"mnuByNumber", "mnuByDate",  "mnuByCustomer",  "mnuByBalance",   "mnuByTotal",
                                        "mnuByPaid",   "mnuByGroup", "mnuByGroup",     "mnuBySaleOrder", "mnuBySold"};
    // Column 3 has an empty name, so sorting by it leaves no entry checked.
    static const char* const other[] = {"mnuByNumber",   "mnuByDate",  "",           "mnuByCustomer",  "mnuByBalance",
                                        "mnuByTotal",    "mnuByPaid",  "mnuByGroup", "mnuBySaleOrder", "mnuBySold"};
    // Each table has exactly ten names, read at n - 1. A longer table needs this limit raised, and
    // a shorter one would be read past its end.
    if (n < 1 || n > 10)
        return QString();
    const char* const* table = other;
    if (regim == QLatin1String("POrder"))
        table = porder;
    else if (regim == QLatin1String("Receiver"))
        table = receiver;
    else if (regim == QLatin1String("Order"))
        table = order;
    return QString::fromLatin1(table[n - 1]);
}

// Finds the kind in a small table and then looks up the party of the one document in the database.
// Transfers and adjustments have no row there, so they end at the default result, an empty mode
// and party -1, without a query.
DocumentBalance DocumentBalanceOf(Connection& db, const QString& regim, long documentKey)
{
    // Sales receipts and work orders use the Invoice table because their documents are stored
    // there. The table name for estimates is empty, as they do not go through DocumentPartyKey.
    static const struct {
        const char* regim;
        const char* table; // as DocumentPartyKey names it
        const char* mode;
    } kinds[] = {
        {"Invoice", "Invoice", "InvoiceList"},   {"SaleReceipt", "Invoice", "InvoiceList"},
        {"WorkOrder", "Invoice", "InvoiceList"}, {"Estimate", "", "InvoiceList"},
        {"Order", "SOrder", "SOrderList"},       {"POrder", "POrder", "POrderList"},
        {"Receiver", "Receiver", "ReceiverList"}, {"Payment", "Payment", "Payment"},
        {"PaymentVen", "PaymentVen", "PaymentVen"},
    };
    for (const auto& k : kinds) {
        if (regim != QLatin1String(k.regim))
            continue;
        DocumentBalance b;
        b.mode = QString::fromLatin1(k.mode);
        if (regim == QLatin1String("Estimate")) {
            // The estimate's own customer.
            const QVariant v = db.scalar(QStringLiteral("select Customer from Estimate where InvKey=?"),
                                         {qlonglong(documentKey)});
            // An estimate that no longer exists gives an invalid value and one without a customer
            // gives null; both become -1.
            b.party = v.isValid() && !v.isNull() ? ToLong(v) : -1;
        } else {
            b.party = DocumentPartyKey(QString::fromLatin1(k.table), documentKey, db);
        }
        return b;
    }
    return {};
}
