/*
 * Builds the SQL text, heading and grid column layout for each of four dashboard lists, all chosen
 * by one DashboardList value. The functions share no state, but the query and the columns are tied
 * together: the columns name the fields and aliases the query selects, in the same order. A change
 * to one select list therefore needs the same change in its column set.
 */
#include "dashboard.h"

#include "core/data/dialect.h"

QString DashboardCaption(DashboardList list)
{
    switch (list) {
    case DashboardList::Reorder: return QStringLiteral("Inventory to Reorder");
    case DashboardList::Bills: return QStringLiteral("Bills to Pay");
    case DashboardList::Orders: return QStringLiteral("Unclosed Sales Orders");
    case DashboardList::Invoices: return QStringLiteral("Unpaid invoices");
    }
    return QString();
}

// Worked example for the reorder list: a minimum of 10 with 3 on hand and 2 on order gives 5 < 10,
// so the item is listed. With Reorder at -1 the Reord column shows 10-3-2 = 5; with Reorder at 0
// it shows 0.
QString DashboardQuery(DashboardList list, const Dialect& d)
{
    switch (list) {
    case DashboardList::Reorder:
        // A Reorder figure below 0 (or none) gives the shortfall against the minimum instead.
        return QStringLiteral("Select ItemName,ListPrice,")
            + d.iif(QStringLiteral("Reorder>=0"), QStringLiteral("Reorder"),
                    QStringLiteral("(MinQuantity-OnHand-OnOrdered)"))
            + QStringLiteral(" As Reord,PrefVendor,PODescription from ReorderReport "
                             "where (OnHand+OnOrdered) < MinQuantity Order by PrefVendor, ItemName");
    case DashboardList::Bills:
        return QStringLiteral("Select InvKey,InvNomer,Date,FullName,BalanceDue from ReceivPay "
                              "where BalanceDue>0 and Status < 2 and TxnType=0 Order by Date, InvKey");
    case DashboardList::Orders: {
        // An order with nothing sold may have a null Sold. Total minus null is null, which fails
        // the "> 0" test, so without the zero the order would drop out. The expression is spelled
        // out twice because standard SQL does not let WHERE use the Allocated alias.
        const QString allocated = QStringLiteral("Total-") + d.ifNull(QStringLiteral("Sold"), QStringLiteral("0"));
        return QStringLiteral("SELECT InvKey, InvNomer, Date, FullName, ") + allocated
            + QStringLiteral(" AS Allocated from SOrderReport Where (Status = 0 and (") + allocated
            + QStringLiteral(") > 0 )  ORDER BY Date, InvKey");
    }
    case DashboardList::Invoices:
        return QStringLiteral("Select InvKey,InvNomer,Date,CustomerName,BalanceDue from InvPay where BalanceDue>0   "
                              "Order by Date, InvKey");
    }
    return QString();
}

// Hidden columns still take their place in the list, which keeps it in step with the query's
// fields.
QVector<DashboardColumn> DashboardColumns(DashboardList list, const QString& amountFormat)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    auto col = [](const char* field, const char* caption, int width, Qt::Alignment align, bool hidden = false,
                  const QString& format = QString()) {
        DashboardColumn c;
        c.column = GridColumn{QString::fromLatin1(field), QString::fromLatin1(caption), format, align};
        c.widthTwips = width;
        c.hidden = hidden;
        // Only the exact field name Date counts; a name such as DateRequired would not be marked.
        c.isDate = c.column.field == QLatin1String("Date");
        return c;
    };
    switch (list) {
    case DashboardList::Reorder:
        return {col("ItemName", "Item", 1500, left), col("ListPrice", "Price", 800, right),
                col("Reord", "Reorder", 800, right), col("PrefVendor", "Vendor", 1500, left),
                col("PODescription", "", 0, left, true)};
    case DashboardList::Bills:
        return {col("InvKey", "", 0, left, true), col("InvNomer", "Receipt #", 950, left),
                col("Date", "Date", 800, centre), col("FullName", "Vendor", 1500, left),
                col("BalanceDue", "Balance Due", 1100, right)};
    case DashboardList::Orders:
        return {col("InvKey", "", 0, left, true), col("InvNomer", "Order #", 950, left),
                col("Date", "Date", 800, centre), col("FullName", "Customer", 1500, left),
                col("Allocated", "Allocated", 1100, right)};
    case DashboardList::Invoices:
        return {col("InvKey", "", 0, left, true), col("InvNomer", "Invoice #", 950, left),
                col("Date", "Date", 800, centre), col("CustomerName", "Customer", 1500, left),
                col("BalanceDue", "Balance Due", 1100, right, false, amountFormat)};
    }
    // Reached only by a value outside the enum, for instance one cast from an integer; it gives no
    // columns.
    return {};
}
