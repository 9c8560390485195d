/*
 * Holds the kinds of the document picker and builds its SQL, its sort menu mapping and its column
 * rules. Each kind is a query with twelve sort item captions, and an item's position is the index
 * used in the captions, the visibility flags and the number tables. Choosing an item gives a
 * column number, which DocumentPickerSortField turns into a field for DocumentPickerSql;
 * DocumentPickerMarkedItem goes back from the number to the item to check. Row key and field
 * qualification are shared with the document list pane.
 */
#include "documentpicker.h"

#include "documentlist.h"
#include "listsort.h"

namespace {

const auto none = std::nullopt;

// The values 0 to 11 are array positions. They must stay in step with DesignedCaptions,
// DocumentPickerEntryNames and the rows of DocumentPickerItemNumber. The names are only positions,
// as a kind may give an item a different caption.
enum Item { ByNumber, ByDate, ByCustomer, ByBalance, ByTotal, ByPaid, ByGroup, BySaleOrder, BySold, BySumbuying,
            BySumSale, ByGroup2 };

// The "&" marks the letter used as keyboard shortcut. These texts remain for the items a kind does
// not rename.
const std::array<QString, 12> DesignedCaptions = {
    "B&y Invoice Number", "By Invoice &Date", "By C&ustomer", "By &Balance", "By &Total",   "By &Paid",
    "By &Group",          "By Sale &Order",   "By &Sold",     "By Sum buyin&g", "By Sum Sal&e", "By &Group"};

// Starts each kind from the same captions and visibility, so makeKinds states only the
// differences. Items 0 to 7 begin shown, 8 to 11 hidden.
DocumentPickerKind kind(const char* regim, const char* listName, const char* caption, int help, const char* party,
                        const QString& query, const char* condition = "")
{
    DocumentPickerKind k;
    k.regim = regim;
    k.listName = listName;
    k.caption = caption;
    k.helpContext = help;
    k.partyWord = party;
    k.query = query;
    k.kindCondition = condition;
    k.byCaptions = DesignedCaptions;
    // The last four are hidden unless a kind shows them.
    for (int i = 0; i < 12; ++i)
        k.byShown[size_t(i)] = i < BySold;
    return k;
}

// Setting a caption also shows the item unless told otherwise. That is how orders get BySold,
// which kind() leaves hidden; passing false renames and hides in one call.
void caption(DocumentPickerKind& k, Item item, const char* text, bool shown = true)
{
    k.byCaptions[size_t(item)] = QString::fromLatin1(text);
    k.byShown[size_t(item)] = shown;
}

// Entries are appended as copies, so k can be changed and appended again without touching the ones
// already in the list.
QVector<DocumentPickerKind> makeKinds()
{
    QVector<DocumentPickerKind> kinds;
    DocumentPickerKind k = kind(
        "Invoice", "InvoiceList", "Invoices", 1018, "Customer",
        "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, Customer.FullName, Invoice.KeyCode, "
        "Status.StatusName FROM (Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey) LEFT JOIN "
        "Status ON Invoice.Status = Status.StatusCode ",
        " TxnType=0 ");
    caption(k, ByDate, "By Invoice &Date");
    caption(k, ByCustomer, "By &Name");
    // The invoice query has no balance, total, paid or sale order column: those items go.
    caption(k, ByBalance, "By &Balance", false);
    caption(k, ByTotal, "By &Total", false);
    caption(k, ByPaid, "By &Paid", false);
    caption(k, ByGroup, "By &Group");
    caption(k, BySaleOrder, "By &Sale Order", false);
    kinds << k;

    k = kind("Order", "OrderList", "Orders", 1015, "Customer", "select * from OrderSale");
    caption(k, ByNumber, "By Order &Number");
    caption(k, ByDate, "By Order &Date");
    caption(k, ByCustomer, "By &Customer");
    // From here the captions drift from the item names, because they follow the columns of the
    // order query: the ByBalance item reads "By Total" and the ByGroup item "By Balance".
    caption(k, ByBalance, "By &Total");
    caption(k, ByTotal, "By &Sold");
    caption(k, ByPaid, "By &Paid");
    caption(k, ByGroup, "By &Balance");
    caption(k, BySaleOrder, "By &Group");
    caption(k, BySold, "By C&ustomer number");
    kinds << k;
    // Copied after all order captions are set, so estimates share them, along with the help number
    // and the party word. Moving this up would lose the captions set later.
    DocumentPickerKind estimate = k;
    estimate.regim = "Estimate";
    estimate.listName = "EstimateList";
    estimate.caption = "Estimates";
    estimate.query = "SELECT Estimate.InvKey, Estimate.InvNomer, Estimate.Date, Estimate.Customer, Customer.FullName, "
                     "Estimate.Total,Estimate.KeyCode,Estimate.Status FROM Estimate LEFT JOIN Customer ON "
                     "Estimate.Customer = Customer.CustomerKey";
    kinds << estimate;

    k = kind("POrder", "POrderList", "Purchase Orders", 1007, "Vendor", "select * from POrderPay");
    caption(k, ByNumber, "By POrder &Number");
    caption(k, ByDate, "By POrder &Date");
    caption(k, ByCustomer, "By Date Re&q");
    caption(k, ByBalance, "By Vendor n&umber");
    caption(k, ByTotal, "By &Vendor Name");
    caption(k, ByPaid, "By &Balance");
    caption(k, ByGroup, "By &Total");
    caption(k, BySaleOrder, "By &Paid");
    caption(k, BySold, "By &Received");
    // Purchase orders show ten items, one for each of the sort columns 1 to 10.
    caption(k, BySumbuying, "By &Group");
    kinds << k;

    k = kind("Receiver", "ReceiverList", "Receivers List", 1012, "Vendor", "select * from ReceivPay1");
    caption(k, ByNumber, "By Receive &Number");
    caption(k, ByDate, "By Receive &Date");
    caption(k, ByCustomer, "By Vendor n&umber");
    caption(k, ByBalance, "By &Vendor Name");
    caption(k, ByTotal, "By &Total");
    caption(k, ByPaid, "By &Paid");
    caption(k, ByGroup, "By Vendor &invoice");
    caption(k, BySaleOrder, "By &Group");
    caption(k, BySold, "By &Balance");
    kinds << k;

    k = kind("Payment", "PaymentList", "Payments", 1034, "Customer", "select * from PaymentApply");
    caption(k, ByNumber, "By Payment &Number");
    caption(k, ByDate, "By Payment &Date");
    kinds << k;
    // Vendor payments start from the finished customer payment kind and keep its help number and
    // its number and date captions.
    k.regim = "PaymentVen";
    k.listName = "PaymentVenList";
    k.caption = "Payments to Vendors";
    k.partyWord = "Vendor";
    k.query = "select * from PaymentAppVen";
    caption(k, ByCustomer, "By &Vendor");
    kinds << k;

    k = kind("Transfer", "TransferList", "Transfers", 1024, "",
             "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, Warehouse.FullName AS "
             "Source,WarehouseN.FullName As Destination, Invoice.Total, Invoice.KeyCode,Invoice.DateRequired,"
             "Status.StatusName FROM ((Invoice LEFT JOIN Warehouse ON Invoice.Warehouse = Warehouse.PKey) LEFT JOIN "
             "Warehouse AS WarehouseN ON Invoice.TermPKey = WarehouseN.PKey)  LEFT JOIN Status ON Invoice.Status = "
             "Status.StatusCode",
             " TxnType=3 ");
    k.newHidden = true;
    kinds << k;

    // No opener uses sales receipts; they take the document list pane's names.
    kinds << kind("SaleReceipt", "SaleReceiptList", "Sales Receipts", 1500, "Customer",
                  "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, Customer.FullName, "
                  "Invoice.Total, Invoice.KeyCode FROM Invoice LEFT JOIN Customer ON Invoice.Customer = "
                  "Customer.CustomerKey",
                  " TxnType=1 ");
    return kinds;
}

// The common load rules; requery applies its own forms of some.
void numberRules(QVector<ColumnRule>& r, const QString& regim)
{
    const bool vendorKinds = regim == QLatin1String("POrder") || regim == QLatin1String("Receiver");
    // KeyCode is named apart from the other key fields, since it is shown later as the "Group"
    // column.
    r << ColumnRule{{"Key"}, {}, {}, {"KeyCode"}, Look(200, QString("Key"), false)};
    r << ColumnRule{{"Tax"}, {"Discount", "DateEdit", "UserName", "SubTotal", "Shipping", "Customer"}, {}, {},
                    Look(none, none, false)};
    r << Contains({"Nomer"}, Look(1000, regim + " #"));
    // CustomNomer and OrdNomer also contain "Nomer", so their exact rules follow the general one.
    r << Is({"CustomNomer"}, Look(none, QString(vendorKinds ? "Vendor #" : "Customer #")));
    r << Is({"OrdNomer"}, Look(1200, QString("Sale Order #")));
}

// The exact names come after the general "Date" rule, as both contain it, and change only the
// heading. Load and requery share these rules, so a change here affects both.
void dateRules(QVector<ColumnRule>& r)
{
    r << Contains({"Date"}, Look(1000, QString("Date")));
    r << Is({"DateRequired"}, Look(none, QString("Date Req.")));
    r << Is({"DatePaid"}, Look(none, QString("DatePaid")));
    r << Contains({"VendorInv"}, Look(1500, QString("Vendor Invoice")));
}

} // namespace

const QVector<DocumentPickerKind>& DocumentPickerKinds()
{
    static const QVector<DocumentPickerKind> kinds = makeKinds();
    return kinds;
}

const DocumentPickerKind* DocumentPickerKindFor(const QString& regim)
{
    for (const DocumentPickerKind& k : DocumentPickerKinds())
        if (k.regim == regim)
            return &k;
    return nullptr;
}

// Same order as the Item values. The tenth name is spelled mnuBySumbuying, with a small b, unlike
// the entry in DocumentSortEntryNames, so the two lists cannot be swapped in a case-sensitive
// lookup.
const QStringList& DocumentPickerEntryNames()
{
    static const QStringList names = {"mnuByNumber", "mnuByDate",      "mnuByCustomer", "mnuByBalance",
                                      "mnuByTotal",  "mnuByPaid",      "mnuByGroup",    "mnuBySaleOrder",
                                      "mnuBySold",   "mnuBySumbuying", "mnuBySumSale",  "mnuByGroup2"};
    return names;
}

// The kind condition brings its own leading space, which is why " AND" has none after it. The
// result goes to DocumentPickerSql as the filter clause; both parts empty give an empty clause.
QString DocumentPickerFilterClause(const QString& filterFragment, const QString& kindCondition)
{
    if (kindCondition.isEmpty())
        return filterFragment;
    if (filterFragment.isEmpty())
        return kindCondition;
    return filterFragment + QStringLiteral(" AND") + kindCondition;
}

// Unlike DocumentListSql, this applies the filter clause for a party as well. It does not read the
// kind condition itself, so the caller has to include it through DocumentPickerFilterClause;
// otherwise a transfer picker would list every type in the Invoice table.
QString DocumentPickerSql(const DocumentPickerKind& kind, const QString& filterClause, long party,
                          const QString& sortClause, bool descending)
{
    QString sql = kind.query;
    if (party < 1) {
        if (!filterClause.isEmpty())
            sql += QStringLiteral(" Where ") + filterClause;
    } else {
        // An empty status counts as open, as everywhere else.
        const QString open = QStringLiteral("(Status < 2 Or Status Is Null)");
        // The brackets in the status test are needed because AND binds tighter than OR. Without
        // them "Status < 2 Or Status Is Null And Customer=7" would accept every document with a
        // status below 2, whoever its customer is.
        if (kind.regim == QLatin1String("Invoice"))
            sql += QStringLiteral(" Where TxnType=0 And ") + open + QStringLiteral(" And Customer=");
        else
            sql += QStringLiteral(" Where ") + open + QStringLiteral(" And  Customer=");
        sql += QString::number(party);
        if (!filterClause.isEmpty())
            sql += QStringLiteral(" And ") + filterClause;
    }
    // The direction is passed on separately here, while the document list pane puts " Desc" into
    // the sort expression itself.
    return sql + ListOrderBy(sortClause, DocumentListKeyColumn, descending);
}

// Position 0, the row key, is accepted here, while DocumentSortExpression treats it as no order.
// No value means that the query has no such column, which differs from an empty field name.
std::optional<QString> DocumentPickerSortField(const QString& regim, long n, const QStringList& queryColumns)
{
    if (n < 0 || n >= queryColumns.size())
        return std::nullopt;
    // A name the joined tables share would be ambiguous in ORDER BY.
    return QualifiedSortField(regim, queryColumns[int(n)]);
}

// Gives the sort column number an item stands for, or 0 when it has none. In the invoice query
// field 4 is FullName and field 5 is KeyCode, so ByCustomer gives 4 and ByGroup gives 5.
int DocumentPickerItemNumber(const QString& regim, int item)
{
    //                               Nu Da Cu Ba To Pa Gr SO So SB SS G2
    static const int invoice[12] = {1, 2, 4, 0, 0, 0, 5, 0, 0, 0, 11, 12};
    // Number 8 is skipped: BySaleOrder gives 9 and BySold 10, the same numbers that
    // DocumentPickerMarkedItem turns back into those items.
    static const int order[12] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 0, 11, 12};
    static const int porder[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    static const int other[12] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 11, 12};
    if (item < 0 || item > 11)
        return 0;
    if (regim == QLatin1String("Invoice"))
        return invoice[item];
    if (regim == QLatin1String("Order") || regim == QLatin1String("Receiver"))
        return order[item];
    if (regim == QLatin1String("POrder"))
        return porder[item];
    return other[item];
}

// The way back from a column number to the item that carries the check mark, with -1 for none. For
// an order, columns 7 and 8 both mark ByGroup, although the item itself gives 7.
int DocumentPickerMarkedItem(const QString& regim, long n)
{
    static const int porder[10] = {ByNumber, ByDate, ByCustomer, ByBalance, ByTotal, ByPaid, ByGroup, BySaleOrder,
                                   BySold, BySumbuying};
    static const int order[10] = {ByNumber, ByDate, ByCustomer, ByBalance, ByTotal, ByPaid, ByGroup, ByGroup,
                                  BySaleOrder, BySold};
    static const int other[10] = {ByNumber, ByDate, -1, ByCustomer, ByBalance, ByTotal, ByPaid, ByGroup,
                                  BySaleOrder, BySold};
    // The tables have ten entries, so the numbers 11 and 12 that the last two items give mark
    // nothing.
    if (n < 1 || n > 10)
        return -1;
    // The general table would give ByBalance for column 5, an item that the invoice kind hides.
    if (regim == QLatin1String("Invoice") && n == 5)
        return ByGroup; // the invoice query's group column, which "By &Group" issues
    if (regim == QLatin1String("POrder"))
        return porder[n - 1];
    if (regim == QLatin1String("Order") || regim == QLatin1String("Receiver"))
        return order[n - 1];
    return other[n - 1];
}

QVector<ColumnRule> DocumentPickerColumnRules(const QString& regim, const QString& partyWord,
                                              const QString& priceFormat, const QString& amountFormat)
{
    QVector<ColumnRule> r;
    numberRules(r, regim);
    r << Contains({"Name", "Descrip"}, Look(1500, partyWord));
    r << Is({"CompanyName"}, Look(1500, QString("Company Name")));
    r << Is({"StatusName"}, Look(800, QString("Status")));
    // Exact names are used so that hiding the Status code does not also hide StatusName.
    r << Is({"TxnType", "Status"}, Look(none, none, false));
    dateRules(r);
    r << Contains({"Price", "Cost"}, Look(1000, none, none, true, priceFormat));
    r << Contains({"Balan"}, Look(1000, none, none, true, amountFormat));
    r << ColumnRule{{"Sum"}, {"On_Hand"}, {}, {}, Look(1000, none, none, true)};
    r << Contains({"KeyCode"}, Look(900, QString("Group")));
    r << Contains({"Total"}, Look(1000, QString("Total"), none, true, amountFormat));
    r << Is({"Paid", "Sold", "Received"}, Look(1000, none, none, true, amountFormat));
    if (regim.contains(QLatin1String("Pay")))
        r << Contains({"Apply"}, Look(1000, QString("Apply Paid"), none, true, amountFormat));
    // Adds only the heading; width, alignment and number format come from the Balan rule above.
    r << Contains({"Balan"}, Look(none, QString("Balance")));
    // "Ven" occurs only in PaymentVen, so customer payments keep the "Deposit" heading.
    r << Is({"Deposit"}, Look(1000, QString(regim.contains(QLatin1String("Ven")) ? "Kredit" : "Deposit"), none, true,
                             amountFormat));
    r << Is({"ListID"}, Look(none, none, false));
    return r;
}

// Takes no formats from the caller: amounts and prices get fixed two-decimal patterns. Name
// columns are wider than at load, 2500 against 1500, and read, for example, "Vendor Description".
// There are no rules here for CompanyName, StatusName, TxnType, Status or ListID.
QVector<ColumnRule> DocumentPickerRequeryRules(const QString& regim, const QString& partyWord)
{
    const QString twoDecimals = QStringLiteral("0.00");
    QVector<ColumnRule> r;
    numberRules(r, regim);
    r << Contains({"Name", "Descrip"}, Look(2500, partyWord + " Description"));
    dateRules(r);
    r << Contains({"Balan", "Price", "Cost"}, Look(1000, none, none, true, twoDecimals));
    r << ColumnRule{{"Sum"}, {"On_Hand"}, {}, {}, Look(1000, none, none, true)};
    r << Contains({"KeyCode"}, Look(900, QString("Group")));
    r << Contains({"Total"}, Look(1000, QString("Total"), none, true, twoDecimals));
    r << Is({"Paid", "Sold", "Received"}, Look(1000, none, none, true, QStringLiteral("#0.00")));
    if (regim.contains(QLatin1String("Pay")))
        r << Contains({"Apply"}, Look(1000, QString("Apply Paid"), none, true, twoDecimals));
    r << Contains({"Balan"}, Look(none, QString("Balance")));
    r << Is({"Deposit"}, Look(1000, QString(regim.contains(QLatin1String("Ven")) ? "Kredit" : "Deposit"), none, true,
                             twoDecimals));
    return r;
}
