/*
 * Builds what a picker window needs to load and show customers, vendors or items: the query, its
 * bound values, the conditions and order, the field behind a sort number, and the column rules.
 * MasterPickerQuery gives the base text that MasterPickerSql completes, and MasterPickerBinds
 * gives the values of its placeholders, so the query and the binds must be asked for with the same
 * regim and location. The on-location quantity is one expression shared by the select list, the
 * condition and sort number 17. Nothing is kept between calls except constant tables.
 */
#include "masterpicker.h"

#include "listsort.h"
#include "masterlist.h"

namespace {

const auto none = std::nullopt;

bool itemMode(const QString& regim)
{
    return regim == QLatin1String("Product") || regim == QLatin1String("ProductW");
}

// One side of the quantity on a location: the line table's sum over lines that count.
QString locationSum(const QString& alias, const QString& column, const QString& table)
{
    // With "Receiv", "ToDayReceiv", "ReceiverDetail" this gives Sum(ToDayReceiv) AS SumReceiv ...
    // As LocReceiv, the names OnLocationExpression reads, so the aliases must change together.
    // Grouping by product leaves at most one row per item to join; joining the bare lines would
    // count receipts once per issue line. Each call adds one placeholder.
    return QStringLiteral("(SELECT ProductKey, Sum(%1) AS Sum%2 from %3 Where (Status < 2 Or Status IS NULL) And "
                          "Warehouse = ? GROUP BY ProductKey) As Loc%2")
        .arg(column, alias, table);
}

} // namespace

const QVector<MasterPickerMode>& MasterPickerModes()
{
    // Built once and never changed, so the pointers MasterPickerModeFor hands out stay valid for
    // the rest of the run.
    static const QVector<MasterPickerMode> modes = {
        {"Customer", "CustomerList", "Customers", 1010, false},
        {"Vendor", "VendorList", "Vendors", 1005, false},
        {"Product", "ProductList", "", 1021, true},
        {"ProductW", "ProductWList", "", 1021, true},
    };
    return modes;
}

const MasterPickerMode* MasterPickerModeFor(const QString& regim)
{
    for (const MasterPickerMode& m : MasterPickerModes())
        if (m.regim == regim)
            return &m;
    return nullptr;
}

QStringList MasterPickerByCaptions(const QString& regim)
{
    QStringList c = {"B&y  Number", "By &Description", "By &Phone",  "By &Total",          "By Pai&d",     "By &Balance",
                     "By &Group",   "By &Email",       "By &Sold",   "By Sum buyin&g",     "By Sum Sal&e", "By &Group"};
    if (itemMode(regim)) {
        c[2] = QStringLiteral("By &Sales Price");
        c[3] = QStringLiteral("By On &Hand");
        c[4] = QStringLiteral("By &Your Cost");
        c[5] = QStringLiteral("By &Location");
        c[6] = QStringLiteral("By List &Price");
        c[7] = QStringLiteral("By &Received");
    }
    return c;
}

const QStringList& MasterPickerEntryNames()
{
    // The pickers' own spelling of the tenth item.
    static const QStringList names = {"mnuByNumber", "mnuByDate",      "mnuByCustomer", "mnuByBalance",
                                      "mnuByTotal",  "mnuByPaid",      "mnuByGroup",    "mnuBySaleOrder",
                                      "mnuBySold",   "mnuBySumbuying", "mnuBySumSale",  "mnuByGroup2"};
    return names;
}

QString OnLocationExpression()
{
    // An item with no receipts or no issues there has no joined row, so its sum is null and would
    // make the whole difference null. COALESCE turns it into 0: 10 received and nothing issued
    // gives 10 - 0 = 10.
    return QStringLiteral("(COALESCE(LocReceiv.SumReceiv,0)-COALESCE(LocInvoice.SumInvoice,0))");
}

QString OnLocationCondition() { return OnLocationExpression() + QStringLiteral(" <> 0"); }

QString MasterPickerQuery(const QString& regim, long location)
{
    if (regim == QLatin1String("Customer"))
        return QStringLiteral("select * from CustomerBalance3");
    if (regim == QLatin1String("Vendor"))
        return QStringLiteral("select * from VendorBalance3");
    if (!itemMode(regim))
        return QString();
    // Any location other than 0 takes the joined query below. MasterPickerBinds makes the same
    // test, and the two must stay in step or the placeholders and values no longer match in
    // number.
    if (location == 0)
        return QStringLiteral("select Stock.* from Stock");
    // Key and name stay first and second, as the lists expect. The left joins keep items that have
    // no lines on the location; their On_Location is 0, and OnLocationCondition is what leaves
    // them out.
    return QStringLiteral("select Stock.CustomerKey,Stock.FullName,Stock.CompanyName,") + OnLocationExpression()
           + QStringLiteral(" As On_Location,Stock.ListPrice,Stock.YourCost,Stock.SalesPrice,Stock.On_Hand,"
                            "Stock.KeyCode from (Stock left Join ")
           + locationSum("Receiv", "ToDayReceiv", "ReceiverDetail")
           + QStringLiteral(" ON Stock.CustomerKey = LocReceiv.ProductKey) left Join ")
           + locationSum("Invoice", "Quantity", "InvoiceDetail")
           + QStringLiteral(" ON Stock.CustomerKey = LocInvoice.ProductKey");
}

QVariantList MasterPickerBinds(const QString& regim, long location)
{
    if (!itemMode(regim) || location == 0)
        return {};
    // One value for each locationSum in the query, receipts first, then issues.
    return {qlonglong(location), qlonglong(location)};
}

QString MasterPickerSql(const QString& base, const QString& filterClause, long party, long type,
                        const QString& sortClause, bool descending)
{
    // At most one condition is added, and party wins over type, type over filter: party 7 with
    // type 3 and a filter gives only " Where BalanceDue>0 and CustomerKey=7". Both numbers are
    // written into the text, so they add no placeholder to the base query's.
    QString sql = base;
    if (party >= 1)
        sql += QStringLiteral(" Where BalanceDue>0 and CustomerKey=") + QString::number(party);
    else if (type >= 1)
        sql += QStringLiteral(" Where ProdType=") + QString::number(type);
    else if (!filterClause.isEmpty())
        sql += QStringLiteral(" Where ") + filterClause;
    return sql + ListOrderBy(sortClause, MasterListKeyColumn, descending);
}

std::optional<QString> MasterPickerSortField(const QString& regim, long n, long location,
                                             const QStringList& queryColumns)
{
    static const char* const parties[] = {"FullName",  "CompanyName", "Phone1",       "Sum_Total",
                                          "Sum_PaidAmount", "BalanceDue", "KeyCode",  "Email",
                                          "Sum_Quantity", "Sum_Paid",  "Sum_Sale",     "KeyCode"};
    static const char* const items[] = {"FullName",   "CompanyName",     "SalesPrice",   "On_Hand",
                                        "IType",      "YourCost",        "ListPrice",    "Sum_ToDayReceiv",
                                        "Sum_Quantity", "Sum_Paid",      "Sum_Sale",     "KeyCode"};
    // Tested before the range check, which would otherwise answer 17 with nullopt. The expression
    // is returned rather than the column name, and it is valid only while the query carries the
    // two joined sums, hence the test for On_Location.
    if (n == 17)
        return itemMode(regim) && location != 0 && queryColumns.contains(QStringLiteral("On_Location"), Qt::CaseInsensitive)
                   ? OnLocationExpression()
                   : QString();
    // Guards the index below: both tables have twelve entries, and number n reads entry n - 1.
    // Number 4, for instance, is Sum_Total for parties and On_Hand for items.
    if (n < 1 || n > 12)
        return std::nullopt;
    const QString field = QString::fromLatin1(itemMode(regim) ? items[n - 1] : parties[n - 1]);
    // A number whose field the query lacks gives no order rather than a failing load.
    for (const QString& column : queryColumns)
        if (column.compare(field, Qt::CaseInsensitive) == 0)
            return field;
    return QString();
}

QVector<ColumnRule> MasterPickerColumnRules(const QString& regim, const QString& parent, const QString& priceFormat,
                                            const QString& amountFormat)
{
    const bool items = itemMode(regim);
    const bool onLocationOnly = regim == QLatin1String("ProductW");
    const bool buying = parent == QLatin1String("Receiver") || parent == QLatin1String("POrder");
    // The third argument of Look is visibility: false hides the column, and none leaves the
    // question open for that rule.
    const ColumnEffect hidden = Look(none, none, false);
    const QString quantity = QStringLiteral("#0.####");

    // A column can match several rules, and general ones stand before narrower ones. BalanceDue
    // meets both "Balan" rules, one with width and format, the other with the caption; Sum_Paid
    // meets "Sum" and "Paid" before the rule that hides it. Keep this order when adding a rule.
    QVector<ColumnRule> r;
    r << ColumnRule{{"Key"}, {}, {}, {"KeyCode"}, Look(0, QString("Key"), false)};
    r << Contains({"Nomer"}, Look(1100, regim + " #"));
    r << Contains({"Descrip"}, Look(1700, QString("Description")));
    r << Contains({"CompanyName"}, Look(1700, QString(items ? "Description" : "Company Name")));
    r << Contains({"FullName"}, Look(1500, QString(items ? "Item" : regim == QLatin1String("Vendor") ? "Vendor" : "Customer")));
    r << Contains({"Phon"}, Look(1000, QString("Phone")));
    r << Contains({"Addres"}, Look(2000, QString("Address")));
    r << Contains({"Balan"}, Look(1000, none, none, true, amountFormat));
    r << Contains({"Price", "Cost"}, Look(1000, none, none, true, priceFormat));
    // The opening document decides which prices are hidden. With parent "POrder" in mode
    // "Product", SalesPrice is hidden while ListPrice and YourCost are left open; parent "Invoice"
    // hides the latter two and leaves SalesPrice open.
    r << Is({"SalesPrice"}, Look(1000, QString("Sales Price"), buying || onLocationOnly ? std::optional(false) : none,
                                 true, priceFormat));
    r << Is({"ListPrice"}, Look(1000, QString("Vendor Price"),
                                parent == QLatin1String("Invoice") || onLocationOnly ? std::optional(false) : none, true,
                                priceFormat));
    r << ColumnRule{{"Sum"}, {"On_Hand"}, {}, {},
                    Look(1000, none, onLocationOnly ? std::optional(false) : none, true, quantity)};
    r << Contains({"KeyCode"}, Look(1200, QString(items ? "Category" : "Group")));
    r << Contains({"IType"}, Look(1000, QString("Type")));
    r << Contains({"ProdType", "PrintItemsGroup"}, hidden);
    r << Contains({"Total"}, Look(1000, QString("Total"), none, true, amountFormat));
    r << Contains({"Paid"}, Look(1000, QString("Paid"), none, true, amountFormat));
    r << Contains({"Balan"}, Look(none, QString("Balance")));
    // LocReceiv also contains "Receiv", which the next rule hides, so it gets a rule of its own
    // with visibility set to true.
    r << Contains({"LocReceiv"}, Look(1000, none, true));
    r << Contains({"Receiv"}, hidden);
    r << Contains({"Quant"}, hidden);
    r << Is({"Sum_Paid"}, hidden);
    r << Is({"Sum_Sale"}, Look(none, none, false, none, amountFormat));
    r << Is({"TaxInv"}, hidden);
    r << Is({"YourCost"}, Look(1000, QString("Cost"),
                               parent == QLatin1String("Receiver") || parent == QLatin1String("Invoice")
                                   ? std::optional(false)
                                   : none,
                               true, priceFormat));
    r << Contains({"On_Location"}, Look(1000, none, none, true, quantity));
    r << Is({"ListID"}, hidden);
    return r;
}
