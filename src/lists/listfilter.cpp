/*
 * Keeps the filter settings of the list windows and turns them into a WHERE fragment.
 * ReadFilterCriteria and WriteFilterCriteria move the criteria between the main ini file and
 * FilterCriteria, FilterLayoutFor decides which filter rows a list shows and under what captions,
 * and FilterFragment writes the SQL. Small per-list functions name the column behind each row, and
 * layout and fragment both ask them, so the two agree on what a query can filter. Each clause
 * begins with a blank and append joins them with " AND", so the fragment carries no "Where". An
 * empty clause stands for no condition throughout.
 */
#include "listfilter.h"

#include "core/appstate.h"
#include "core/base/datetext.h"
#include "core/base/filenumber.h"
#include "core/base/inifile.h"
#include "core/base/localenumberform.h"
#include "core/base/values.h"
#include "core/data/dialect.h"

#include <QLocale>
#include <initializer_list>

namespace {

// Exact match, letter case included: list names and operators must be spelled as in the code.
bool in(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

bool ticked(const IniFile& ini, const QString& section, const char* key)
{
    // Just the number 1 counts as ticked; a missing key, unreadable text or another number is
    // unticked.
    return FileWholeNumber(ini.value(section, QLatin1String(key)).value_or(QString())).value_or(0) == 1;
}

QString text(const IniFile& ini, const QString& section, const char* key)
{
    return ini.value(section, QLatin1String(key)).value_or(QString());
}

// "Like" or "=" (letter case aside for Like); empty for any other operator.
QString textOperator(const QString& op)
{
    if (op == QLatin1String("="))
        return op;
    // Returns one fixed spelling whatever the case typed, so the result can go on to plain
    // comparisons.
    if (op.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Like");
    return QString();
}

// column ='q', or for Like the column containing the text as typed ("%", "_" and "\"
// included); empty when the operator is not one of the two or the value is empty.
QString textClause(const QString& column, const QString& op, const QString& value, const Dialect& dialect)
{
    // An empty value gives no clause at all, so a ticked row with an empty box does not narrow the
    // list.
    const QString o = textOperator(op);
    if (o.isEmpty() || value.isEmpty())
        return QString();
    if (o == QLatin1String("="))
        return QLatin1Char(' ') + column + QStringLiteral(" ='") + SqlQuote(value) + QLatin1Char('\'');
    // The pattern is made from the raw text first and quoted afterwards, so the quoting also
    // covers whatever the pattern step adds.
    return QLatin1Char(' ')
           + dialect.likeCondition(column, QLatin1Char('\'') + SqlQuote(Dialect::likeContainsPattern(value)) + QLatin1Char('\''));
}

// " column " op number, the number written with a point; empty for another operator or a value
// that is not a number in the user's locale.
QString numberClause(const QString& columnText, const QString& op, const QString& value)
{
    // The operator is put into the SQL unquoted, so this fixed set decides what can reach the
    // statement.
    if (!in(op, {">", "<", "=", "<>"}))
        return QString();
    // Criteria hold their numbers in plain form, as FilterNumberToKeep writes them; text that does
    // not parse drops the condition.
    const std::optional<double> n = ParsePlainNumber(value);
    if (!n)
        return QString();
    // The number is written anew rather than copied from the text. Column " Total ", operator ">"
    // and value 100 give " Total >100".
    return columnText + op + QString::number(*n, 'g', 15);
}

// The column behind the "from ... to" row. Customers, vendors and items have no document number
// here and are ranged by FullName; an empty result means the list has no such condition.
QString numberColumn(const QString& list)
{
    if (in(list, {"CustomerList", "CustomerListL", "VendorList", "VendorListL", "ProductList", "ProductListPOS",
                  "ProductListReport", "ProductListL", "ProductWListL"}))
        return QStringLiteral("FullName");
    // The payment lists carry their payment number as InvNomer.
    if (in(list, {"InvoiceList", "OrderList", "EstimateList", "SaleReceiptList", "WorkOrderList", "TransferList",
                  "POrderList", "ReceiverList", "PaymentList", "PaymentVenList"}))
        return QStringLiteral("InvNomer");
    if (list == QLatin1String("AdjustmentList"))
        return QStringLiteral("ReceiverNomer");
    return QString();
}

// The column behind the name row. Where the number row already ranges over FullName, most lists
// use CompanyName here, but the POS and report item lists use FullName for both.
QString nameColumn(const QString& list)
{
    if (in(list, {"InvoiceList", "OrderList", "POrderList", "ReceiverList", "PaymentList", "PaymentVenList",
                  "ProductListPOS", "ProductListReport", "EstimateList", "SaleReceiptList"}))
        return QStringLiteral("FullName");
    if (in(list, {"CustomerList", "CustomerListL", "VendorList", "VendorListL", "ProductList", "ProductListL",
                  "ProductWListL"}))
        return QStringLiteral("CompanyName");
    if (list == QLatin1String("WorkOrderList"))
        return QStringLiteral("ProductCode");
    if (list == QLatin1String("TransferList"))
        return QStringLiteral("WarehouseN.FullName");
    if (list == QLatin1String("AdjustmentList"))
        return QStringLiteral("Warehouse.FullName");
    return QString();
}

// The blanks around the names are part of the clause: the first separates it from the text before,
// the second from the operator. Callers that compare the name with a query's columns trim it.
QString totalColumn(const QString& list)
{
    if (in(list, {"InvoiceList", "OrderList", "POrderList", "ReceiverList", "PaymentList", "PaymentVenList",
                  "EstimateList", "SaleReceiptList", "TransferList", "AdjustmentList"}))
        return QStringLiteral(" Total ");
    if (list == QLatin1String("WorkOrderList"))
        return QStringLiteral(" ToDayReceiv ");
    if (in(list, {"ProductList", "ProductListPOS", "ProductListReport", "ProductListL", "ProductWListL"}))
        return QStringLiteral(" On_Hand ");
    return QString();
}

// The balance of a customer or vendor list: their list views carry no balance, so the clause
// asks the full balance view for the keys whose balance meets the condition.
QString balanceClause(const QString& list, const QString& op, const QString& value)
{
    // The work orders' BalanceDue is a computed column, which a WHERE cannot name on PostgreSQL.
    if (list == QLatin1String("WorkOrderList"))
        return numberClause(QStringLiteral(" (ReceiverDetail.UnitPrice * ReceiverDetail.ToDayReceiv) "), op, value);
    if (in(list, {"InvoiceList", "OrderList", "POrderList", "ReceiverList"}))
        return numberClause(QStringLiteral(" BalanceDue "), op, value);
    if (in(list, {"CustomerList", "CustomerListL", "VendorList", "VendorListL"})) {
        // Both balance views are asked by CustomerKey, for vendors too, so just the view name
        // depends on the list.
        const QString view = list.startsWith(QLatin1String("Customer")) ? QStringLiteral("CustomerBalance")
                                                                         : QStringLiteral("VendorBalance");
        const QString condition = numberClause(QStringLiteral(" BalanceDue "), op, value);
        // Without this test an unusable number would leave a subquery ending in a bare WHERE.
        if (condition.isEmpty())
            return QString();
        // For customers with operator ">" and value 0 this gives " CustomerKey IN (SELECT
        // CustomerKey FROM CustomerBalance WHERE BalanceDue >0)".
        return QStringLiteral(" CustomerKey IN (SELECT CustomerKey FROM ") + view + QStringLiteral(" WHERE")
               + condition + QLatin1Char(')');
    }
    // Item lists have no balance; the row filters by price instead, matching the "Price:" caption
    // of their layout.
    if (in(list, {"ProductList", "ProductListPOS", "ProductListReport", "ProductListL"}))
        return numberClause(QStringLiteral(" SalesPrice  "), op, value);
    if (list == QLatin1String("ProductWListL"))
        return numberClause(QStringLiteral(" YourCost  "), op, value);
    return QString();
}

// The table prefix goes into the SQL as it stands; shownColumn strips it when the name is compared
// with the query's columns.
QString groupColumn(const QString& list)
{
    if (in(list, {"OrderList", "POrderList", "ReceiverList", "PaymentList", "PaymentVenList", "CustomerList",
                  "VendorList", "ProductList", "ProductListPOS", "ProductListReport", "AdjustmentList",
                  "ProductListL", "ProductWListL", "CustomerListL", "VendorListL"}))
        return QStringLiteral("KeyCode");
    if (in(list, {"InvoiceList", "SaleReceiptList", "WorkOrderList", "TransferList"}))
        return QStringLiteral("Invoice.KeyCode");
    if (list == QLatin1String("EstimateList"))
        return QStringLiteral("Estimate.KeyCode");
    return QString();
}

// Items filter by type in this row and transfers by source warehouse. Other lists get an empty
// name, and offered then refuses the row.
QString locationColumn(const QString& list)
{
    if (in(list, {"ProductList", "ProductListPOS", "ProductListReport", "ProductListL"}))
        return QStringLiteral("IType");
    if (list == QLatin1String("TransferList"))
        return QStringLiteral("Warehouse.FullName");
    return QString();
}

// The column of the list's query that a filter expression reads: the expression's own name
// without its table, or the name under which the query shows it.
QString shownColumn(const QString& list, const QString& expression)
{
    // Both warehouse expressions end in FullName, so stripping the prefix would not tell them
    // apart. They are mapped by hand: for transfers, Warehouse is shown as Source and WarehouseN
    // as Destination.
    if (expression == QLatin1String("Warehouse.FullName"))
        return list == QLatin1String("TransferList") ? QStringLiteral("Source") : QStringLiteral("Location");
    if (expression == QLatin1String("WarehouseN.FullName"))
        return QStringLiteral("Destination");
    if (expression == QLatin1String("ReceiverNomer") && list == QLatin1String("AdjustmentList"))
        return QStringLiteral("InvNomer");
    // Takes the part after the last point: "Invoice.KeyCode" becomes "KeyCode", and a name without
    // a point stays whole.
    return expression.section(QLatin1Char('.'), -1);
}

bool hasColumn(const QStringList& columns, const QString& name)
{
    return columns.contains(name, Qt::CaseInsensitive);
}

// Whether the list's query has what the expression reads; an unknown query (no columns) has all.
bool offered(const QString& list, const QString& expression, const QStringList& columns)
{
    // An empty expression is refused even for an unknown query, so no clause is ever built around
    // a missing column name.
    return !expression.isEmpty() && (columns.isEmpty() || hasColumn(columns, shownColumn(list, expression)));
}

// The name row's column, taken to the query's vendor name where the query has no FullName
// (the purchase orders' view).
QString nameColumnIn(const QString& list, const QStringList& columns)
{
    const QString column = nameColumn(list);
    // The swap needs proof from the query: FullName must be absent and VendorName present. With no
    // columns given, the usual name is kept.
    if (column == QLatin1String("FullName") && !columns.isEmpty() && !hasColumn(columns, column)
        && hasColumn(columns, QStringLiteral("VendorName")))
        return QStringLiteral("VendorName");
    return column;
}

// The expression the balance row reads (without its blanks); the customer and vendor lists
// ask their balance view by the row key.
QString balanceExpression(const QString& list)
{
    // The clause for these lists tests CustomerKey in the outer query; BalanceDue occurs just
    // inside the subquery, so the list itself need not show it.
    if (in(list, {"CustomerList", "CustomerListL", "VendorList", "VendorListL"}))
        return QStringLiteral("CustomerKey");
    // The work orders' clause is a product of two columns, so the shown name is given here rather
    // than cut from the clause.
    if (list == QLatin1String("WorkOrderList"))
        return QStringLiteral("BalanceDue");
    // Builds a sample clause and takes its first word: " SalesPrice  =0" gives "SalesPrice". This
    // relies on the leading blank of the clause. A list without a balance clause gives an empty
    // name.
    return balanceClause(list, QStringLiteral("="), QStringLiteral("0")).section(QLatin1Char(' '), 1, 1);
}

// Lists whose date row filters a Date column. ProductListReport is left out: its dates are a
// period for the report's sums, not a condition on the items.
bool hasDateClause(const QString& list)
{
    return in(list, {"InvoiceList", "OrderList", "POrderList", "ReceiverList", "PaymentList", "PaymentVenList",
                     "EstimateList", "SaleReceiptList", "WorkOrderList", "TransferList", "AdjustmentList"});
}

QString dateFromClause(const QDate& d, const Dialect& dialect)
{
    return d.isValid() ? QStringLiteral(" Date >= ") + dialect.dateLiteral(d) : QString();
}

// Dates may carry a time: the last day counts whole.
QString dateToClause(const QDate& d, const Dialect& dialect)
{
    // A last day of 31 March becomes Date before 1 April, so an entry at 17:30 on the 31st is
    // still found.
    return d.isValid() ? QStringLiteral(" Date < ") + dialect.dateLiteral(d.addDays(1)) : QString();
}

void append(QString& fragment, const QString& clause)
{
    if (clause.isEmpty())
        return;
    // The joining word has no blank after it because each clause brings its own: " Date >= ..."
    // and " Total >100" join as " Date >= ... AND Total >100".
    if (!fragment.isEmpty())
        fragment += QStringLiteral(" AND");
    fragment += clause;
}

} // namespace

FilterCriteria ReadFilterCriteria(const QString& section)
{
    // The file is loaded afresh on each call, so the result shows what is stored now, not an
    // earlier copy.
    const IniFile ini = IniFile::load(MainIniPath());
    FilterCriteria c;
    c.chkLocation = ticked(ini, section, "chkLocation");
    c.cmbLocation = text(ini, section, "cmbLocation");
    c.txtLocation = text(ini, section, "txtLocation");
    c.chkDate = ticked(ini, section, "chkDate");
    c.txtDateFrom = ParseMdyDateText(text(ini, section, "txtDateFrom"));
    c.txtDateTo = ParseMdyDateText(text(ini, section, "txtDateTo"));
    c.chkNumber = ticked(ini, section, "chkNumber");
    c.txtNumberFrom = text(ini, section, "txtNumberFrom");
    c.txtNumber = text(ini, section, "txtNumber");
    c.chkName = ticked(ini, section, "chkName");
    c.cmbName = text(ini, section, "cmbName");
    c.txtName = text(ini, section, "txtName");
    c.chkTotal = ticked(ini, section, "chkTotal");
    c.cmbTotal = text(ini, section, "cmbTotal");
    // Kept as typed before the plain form: read in the locale of the day.
    const bool plain = text(ini, section, "NumberForm") == QLatin1String("plain");
    // Plain text must not be converted again: in a locale that groups digits with points, 1.234
    // could be read as 1234. Sections without the "plain" mark are converted on reading, and
    // txtBalance follows the same rule.
    c.txtTotal = plain ? text(ini, section, "txtTotal") : FilterNumberToKeep(text(ini, section, "txtTotal"));
    c.chkBalance = ticked(ini, section, "chkBalance");
    c.cmbBalance = text(ini, section, "cmbBalance");
    c.txtBalance = plain ? text(ini, section, "txtBalance") : FilterNumberToKeep(text(ini, section, "txtBalance"));
    c.chkGroup = ticked(ini, section, "chkGroup");
    c.txtGroup = text(ini, section, "txtGroup");
    c.cmbGroup = text(ini, section, "cmbGroup");
    c.chkStatus = ticked(ini, section, "chkStatus");
    const std::optional<QString> status = ini.value(section, QStringLiteral("cmbStatus"));
    // A missing key gives -1, which FilterFragment takes as no status chosen. A key that is there
    // but unreadable gives 0, which is a valid choice.
    c.cmbStatus = status ? FileWholeNumber(*status).value_or(0) : -1;
    return c;
}

bool WriteFilterCriteria(const QString& section, const FilterCriteria& c)
{
    IniFile ini = IniFile::load(MainIniPath());
    bool ok = true;
    // Uses &= so that a failed value is remembered while the remaining ones are still written.
    auto put = [&](const char* key, const QString& value) { ok &= ini.setValue(section, QLatin1String(key), value); };
    auto check = [&](const char* key, bool value) { put(key, value ? QStringLiteral("1") : QStringLiteral("0")); };
    check("chkLocation", c.chkLocation);
    put("cmbLocation", c.cmbLocation);
    put("txtLocation", c.txtLocation);
    check("chkDate", c.chkDate);
    put("txtDateFrom", MdyDateText(c.txtDateFrom));
    put("txtDateTo", MdyDateText(c.txtDateTo));
    check("chkNumber", c.chkNumber);
    put("txtNumberFrom", c.txtNumberFrom);
    put("txtNumber", c.txtNumber);
    check("chkName", c.chkName);
    put("cmbName", c.cmbName);
    put("txtName", c.txtName);
    check("chkTotal", c.chkTotal);
    put("cmbTotal", c.cmbTotal);
    // Stored as given: the caller must already have put txtTotal and txtBalance through
    // FilterNumberToKeep, because the mark written below declares them plain.
    put("txtTotal", c.txtTotal);
    check("chkBalance", c.chkBalance);
    put("cmbBalance", c.cmbBalance);
    put("txtBalance", c.txtBalance);
    // Written on each store together with the numbers. Without it the next read would convert them
    // as old locale text.
    put("NumberForm", QStringLiteral("plain"));
    check("chkGroup", c.chkGroup);
    put("txtGroup", c.txtGroup);
    put("cmbGroup", c.cmbGroup);
    check("chkStatus", c.chkStatus);
    put("cmbStatus", QString::number(c.cmbStatus));
    // Every opening of a list stores its criteria, mostly as they were: the file is not
    // replaced for nothing, which waits for the disk twice.
    if (!ini.modified())
        return ok;
    // save comes first in the expression, so the file is written even when one of the values
    // failed; the result still reports that failure.
    return ini.save(MainIniPath()) && ok;
}

QString FilterNumberToKeep(const QString& typed)
{
    // Typed text becomes a number with a decimal point and at most 15 significant digits. Text
    // that is no number is kept unchanged, so the user finds it again, and numberClause makes no
    // condition of it if it does not parse.
    const std::optional<double> n = ParseNumber(typed);
    return n ? QString::number(*n, 'g', 15) : typed;
}

QString FilterNumberToShow(const QString& kept)
{
    const std::optional<double> n = ParsePlainNumber(kept);
    // The reverse of FilterNumberToKeep: plain form in, the current locale's shortest form out.
    // Text that does not parse is shown as it was kept.
    return n ? LocaleNumberForm::of(QLocale())->shortest(*n) : kept;
}

const QStringList& FilterListNames()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList names = {
        "CustomerList", "VendorList",     "CustomerListL",  "VendorListL",   "ProductList",     "ProductListL",
        "ProductListPOS", "ProductWList", "ProductWListL",  "ProductListReport", "EstimateList", "SaleReceiptList",
        "WorkOrderList", "TransferList",  "AdjustmentList", "InvoiceList",   "POrderList",      "ReceiverList",
        "OrderList",    "PaymentList",    "PaymentVenList", "Statement",
    };
    return names;
}

FilterLayout FilterLayoutFor(const QString& list, const QStringList& columns)
{
    // Starts from the list's fixed layout and then takes away rows the query cannot serve. Without
    // columns the query is unknown, and nothing is taken away.
    FilterLayout l = FilterLayoutFor(list);
    if (columns.isEmpty())
        return l;
    // A row whose column the query lacks is not offered.
    const auto lacks = [&](const QString& expression) { return !expression.isEmpty() && !offered(list, expression, columns); };
    // Rows that the fixed layout may hide are combined with their old value, so a column in the
    // query never brings a hidden row back.
    l.locationShown = l.locationShown && !lacks(locationColumn(list));
    // The fixed layout does not touch numberShown, nameShown or groupShown, so these are set
    // outright. A list with no column name for a row counts as lacking nothing and keeps it.
    l.numberShown = !lacks(numberColumn(list));
    l.nameShown = !lacks(nameColumnIn(list, columns));
    l.totalShown = l.totalShown && !lacks(totalColumn(list).trimmed());
    // Judged by what the clause reads: CustomerKey for customers and vendors, BalanceDue for work
    // orders.
    l.balanceShown = l.balanceShown && !lacks(balanceExpression(list));
    l.groupShown = !lacks(groupColumn(list));
    l.statusShown = l.statusShown && !lacks(QStringLiteral("StatusName"));
    // The date row goes just for lists that filter by Date. The item report keeps its period row
    // although its query need not have that column.
    if (l.dateShown && hasDateClause(list) && !hasColumn(columns, QStringLiteral("Date")))
        l.dateShown = false;
    return l;
}

FilterLayout FilterLayoutFor(const QString& list)
{
    // Each branch changes what differs from the defaults of FilterLayout. A list without a branch,
    // such as Statement, gets those defaults.
    FilterLayout l;
    if (in(list, {"CustomerList", "VendorList", "CustomerListL", "VendorListL"})) {
        l.dateShown = false;
        l.numberCaption = QStringLiteral("Name from");
        l.totalShown = false;
    } else if (in(list, {"ProductList", "ProductListL"})) {
        l.locationShown = true;
        l.locationCaption = QStringLiteral("Item Type");
        // Goes with dateShown being false below: the item type takes the place of the hidden date
        // row.
        l.locationInDateRow = true;
        l.locationWide = true;
        l.dateShown = false;
        l.dateBoxesShown = false;
        l.fromCalendar = false;
        l.numberCaption = QStringLiteral("Item Name from");
        l.nameCaption = QStringLiteral("Description:");
        l.totalCaption = QStringLiteral("On Hand:");
        l.balanceCaption = QStringLiteral("Price:");
        l.groupCaption = QStringLiteral("Category");
    } else if (list == QLatin1String("ProductListPOS")) {
        l.dateShown = false;
        l.dateBoxesShown = false;
        l.fromCalendar = false;
        l.numberCaption = QStringLiteral("Item Name from");
        l.nameCaption = QStringLiteral("Description:");
        l.totalCaption = QStringLiteral("On Hand:");
        l.balanceCaption = QStringLiteral("Price:");
        l.groupCaption = QStringLiteral("Category");
    } else if (in(list, {"ProductWList", "ProductWListL"})) {
        l.dateShown = false;
        l.dateBoxesShown = false;
        l.numberCaption = QStringLiteral("Item Name from");
        l.nameCaption = QStringLiteral("Description:");
        l.totalShown = false;
        l.balanceCaption = QStringLiteral("Price:");
        l.groupCaption = QStringLiteral("Category");
    } else if (list == QLatin1String("ProductListReport")) {
        l.locationShown = true;
        l.locationCaption = QStringLiteral("Item Type");
        l.locationWide = true;
        // Here the dates are the period of the report's sums, which is why the caption differs and
        // FilterFragment makes no date clause for this list.
        l.dateCaption = QStringLiteral("Period from:");
        l.nameCaption = QStringLiteral("Description:");
        l.totalCaption = QStringLiteral("On hand:");
        l.balanceCaption = QStringLiteral("Price:");
    } else if (in(list, {"EstimateList", "SaleReceiptList"})) {
        l.nameCaption = QStringLiteral("Customer");
        l.balanceShown = false;
        l.statusShown = true;
    } else if (list == QLatin1String("WorkOrderList")) {
        l.nameCaption = QStringLiteral("Product");
        // These captions match the columns used for work orders: ProductCode as the name,
        // ToDayReceiv as the total, and unit price times quantity as the balance.
        l.totalCaption = QStringLiteral("Quantity");
        l.balanceCaption = QStringLiteral("Amount");
        l.statusShown = true;
    } else if (list == QLatin1String("TransferList")) {
        l.locationShown = true;
        l.locationCaption = QStringLiteral("Source Location");
        l.locationWide = true;
        // The name row is the destination warehouse, as nameColumn reads WarehouseN.FullName for
        // transfers, while the location row is the source.
        l.nameCaption = QStringLiteral("Destination");
        l.balanceShown = false;
        l.statusShown = true;
    } else if (list == QLatin1String("AdjustmentList")) {
        l.nameCaption = QStringLiteral("Location");
        l.balanceShown = false;
    } else if (in(list, {"InvoiceList", "POrderList", "ReceiverList", "OrderList", "PaymentList", "PaymentVenList"})) {
        l.balanceShown = false;
        l.statusShown = true;
    }
    return l;
}

QString FilterFragment(const QString& list, const FilterCriteria& c, const Dialect& dialect, const QString& statusName,
                       const QStringList& columns)
{
    QString f;
    // A row contributes when it is ticked, its column is offered by the query and its own clause
    // is not empty. The rows are independent, so one unusable value leaves the others in force.
    if (c.chkLocation && offered(list, locationColumn(list), columns))
        append(f, textClause(locationColumn(list), c.cmbLocation, c.txtLocation, dialect));
    // Either end may be missing: an invalid date gives an empty clause, which append skips, and
    // the range stays open on that side.
    if (c.chkDate && hasDateClause(list) && (columns.isEmpty() || hasColumn(columns, QStringLiteral("Date")))) {
        append(f, dateFromClause(c.txtDateFrom, dialect));
        append(f, dateToClause(c.txtDateTo, dialect));
    }
    // The lower bound is required: an upper bound alone makes no condition. Blanks are trimmed for
    // the test only; the bound goes into the SQL as typed.
    if (c.chkNumber && !TrimBlanks(c.txtNumberFrom).isEmpty() && offered(list, numberColumn(list), columns)) {
        const QString column = numberColumn(list);
        // Both bounds are compared as quoted text. From A to M gives " FullName  Between 'A' AND
        // 'M'", which includes both ends but not "Miller", since that sorts after "M".
        const QString from = SqlQuote(c.txtNumberFrom);
        // An empty upper bound leaves the range open; a stand-in bound would cut off names
        // that begin with a letter.
        if (TrimBlanks(c.txtNumber).isEmpty())
            append(f, QLatin1Char(' ') + column + QStringLiteral(" >= '") + from + QLatin1Char('\''));
        else
            append(f, QLatin1Char(' ') + column + QStringLiteral("  Between '") + from + QStringLiteral("' AND '")
                          + SqlQuote(c.txtNumber) + QLatin1Char('\''));
    }
    // The same column choice is used for the test and the clause, so a query with VendorName in
    // place of FullName is filtered by the name it has.
    if (c.chkName && offered(list, nameColumnIn(list, columns), columns))
        append(f, textClause(nameColumnIn(list, columns), c.cmbName, c.txtName, dialect));
    // The column is trimmed for the lookup alone; numberClause needs it with its blanks.
    if (c.chkTotal && offered(list, totalColumn(list).trimmed(), columns))
        append(f, numberClause(totalColumn(list), c.cmbTotal, c.txtTotal));
    if (c.chkBalance && offered(list, balanceExpression(list), columns))
        append(f, balanceClause(list, c.cmbBalance, c.txtBalance));
    if (c.chkGroup && offered(list, groupColumn(list), columns))
        append(f, textClause(groupColumn(list), c.cmbGroup, c.txtGroup, dialect));
    // cmbStatus just tells that a status is chosen; the condition uses the caller's statusName, so
    // an index without a name adds nothing.
    if (c.chkStatus && c.cmbStatus >= 0 && !statusName.isEmpty() && offered(list, QStringLiteral("StatusName"), columns))
        append(f, QStringLiteral(" StatusName ='") + SqlQuote(statusName) + QLatin1Char('\''));
    return f;
}

QString StatementFragment(const QDate& from, const QDate& to, const Dialect& dialect)
{
    // A statement filters by dates alone. Two invalid dates give an empty fragment, and the caller
    // must then leave out the Where or AND that would introduce it.
    QString f;
    append(f, dateFromClause(from, dialect));
    append(f, dateToClause(to, dialect));
    return f;
}
