// Stock and quantity views. Nothing here is stored: on hand, on order and allocated come from
// the lines of the documents whose status counts (below 2 or empty; open purchase orders
// only 0 or empty).
//
// On hand is received (receipts and work-order output, Transfer 0) less issued: sales lines
// (InvKey >= 0) and the component lines of work orders (InvKey -3 under an Invoice of
// TxnType 2); a NonStock item counts no receipts, a NonDepleting item no issues. Transfer
// lines are left out on both sides, so a transfer leaves an item's total unchanged.
//
// Stock and Stock2 sum each item's lines in correlated subqueries (LATERAL on PostgreSQL)
// rather than joining the grouped views: no engine pushes an item condition into a grouped
// view on the right of a LEFT JOIN, so one item's row would sum every line. The rows are the
// same as the join form's.
#include "viewregistry.h"
#include "viewtemplate.h"
#include "core/data/dialect.h"

namespace {

QString counts(const QString& t) { return QStringLiteral("(%1.Status < 2 OR %1.Status IS NULL)").arg(t); }

// Received less issued, by the item's flags.
QString onHand(const QString& received, const QString& sold, const QString& used)
{
    return QStringLiteral("(CASE WHEN Product.NonStock=0 THEN coalesce(%1,0) ELSE 0 END)"
                          "-(CASE WHEN Product.NonDepleting=0 THEN coalesce(%2,0)+coalesce(%3,0) ELSE 0 END)")
        .arg(received, sold, used);
}

// The open rest of an order line, never below 0.
QString openRest(const QString& ordered, const QString& done)
{
    const QString rest = QStringLiteral("(coalesce(%1,0)-coalesce(%2,0))").arg(ordered, done);
    return QStringLiteral("(CASE WHEN %1<0 THEN 0 ELSE %1 END)").arg(rest);
}

// Per item, the open rest of the order lines that count (as restName) and its value: each
// line's quantity less the Sum_Quantity that `done` gives for it.
QString openPerItem(const QString& lines, const QString& extraColumns, const QString& restName, const QString& done,
                    const QString& joined, const QString& lineCounts)
{
    const QString rest = openRest(lines + ".Quantity", done + ".Sum_Quantity");
    return QStringLiteral("SELECT %1.ProductKey%2, Sum(%3) AS %4, Sum(%3*%1.UnitPrice) AS Sum_OnOrder FROM %1 "
                          "LEFT JOIN %5 ON %6 WHERE %7 GROUP BY %1.ProductKey")
        .arg(lines, extraColumns, rest, restName, done, joined, lineCounts);
}

const QString kTaxable = QStringLiteral("ci(CASE WHEN Product.TaxInv=0 THEN 'N' ELSE 'Y' END) AS Taxable");

// The lines of one item of Product that count, for correlated sums.
const QString kReceivedFrom = QStringLiteral(
    "FROM ReceiverDetail r WHERE r.ProductKey=Product.ProductKey AND (r.Status < 2 OR r.Status IS NULL) "
    "AND r.Transfer=0");
const QString kSoldFrom = QStringLiteral(
    "FROM InvoiceDetail s WHERE s.ProductKey=Product.ProductKey AND (s.Status < 2 OR s.Status IS NULL) "
    "AND s.InvKey>=0");
const QString kWorkOrderHeader = QStringLiteral(
    "EXISTS (SELECT 1 FROM Invoice h WHERE h.InvNomer=%1.InvNomer AND h.TxnType=2)");
const QString kBuiltFrom = QStringLiteral(
    "FROM InvoiceDetail w WHERE w.ProductKey=Product.ProductKey AND w.InvKey=-3 AND "
    "(w.Status < 2 OR w.Status IS NULL) AND ") + kWorkOrderHeader.arg("w");

QString sumOf(const QString& expr, const QString& from) { return QStringLiteral("(SELECT Sum(%1) %2)").arg(expr, from); }

// Open sales-order quantity of the item; maxOf names the two-argument maximum of the engine.
QString allocatedOf(const QString& maxOf)
{
    const QString invoiced = QStringLiteral(
        "(SELECT Sum(i.Quantity) FROM InvoiceDetail i WHERE i.OrdDetKey=o.InvDetKey AND %1)").arg(counts("i"));
    return QStringLiteral("(SELECT Sum(%1(coalesce(o.Quantity,0)-coalesce(%2,0),0)) FROM OrderDetail o "
                          "WHERE o.ProductKey=Product.ProductKey AND %3)")
        .arg(maxOf, invoiced, counts("o"));
}

// The columns of Stock between the ones that carry figures.
QString stockSelect(const QString& onHandExpr, const QString& received, const QString& sold, const QString& paid,
                    const QString& sale, const QString& allocated)
{
    QString s = QStringLiteral(
        "SELECT Product.ProductKey AS CustomerKey, Product.FullName, Product.InvDescription AS CompanyName, "
        "Product.SalesPrice, Product.ListPrice, Product.YourCost, %1 AS On_Hand, ItemType.iType AS IType, "
        "Product.KeyCode, %2 AS Sum_ToDayReceiv, %3 AS Sum_Quantity, %4 AS Sum_Paid, %5 AS Sum_Sale, ")
                    .arg(onHandExpr, received, sold, paid, sale)
        + kTaxable
        + QStringLiteral(", Product.ProductCode, Product.PODescription, Product.StorageLoc, Product.Adjust, "
                         "Product.BarCode, Product.Serial, Product.MinQuantity, Product.MaxQuantity, "
                         "Product.TargetQuantity, Product.Weight, Vendor.FullName AS Vendor_Name, ");
    if (!allocated.isEmpty())
        s += allocated + " AS Allocated, ";
    s += QStringLiteral("Product.ProdType, Product.PrintItemsGroup, Product.ListID");
    return s;
}

const QString kStockJoins = QStringLiteral(
    "(Product LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey) "
    "LEFT JOIN Vendor ON Product.PrefVendorKey = Vendor.VendorKey");

// SQLite: one scalar subquery per figure.
QString stockSqlite(bool withAllocated)
{
    const QString received = sumOf("r.ToDayReceiv", kReceivedFrom), sold = sumOf("s.Quantity", kSoldFrom);
    return stockSelect(onHand(received, sold, sumOf("w.Quantity", kBuiltFrom)), received, sold,
                       sumOf("r.ToDayReceiv*r.Costs", kReceivedFrom), sumOf("s.Quantity*s.UnitPrice", kSoldFrom),
                       withAllocated ? allocatedOf("max") : QString())
        + " FROM " + kStockJoins;
}

// PostgreSQL: one LATERAL sum per kind of line.
QString stockPostgres(bool withAllocated)
{
    QString s = stockSelect(onHand("pr.Sum_ToDayReceiv", "sp.Sum_Quantity", "wo.Sum_Quantity"), "pr.Sum_ToDayReceiv",
                            "sp.Sum_Quantity", "pr.Sum_Paid", "sp.Sum_Sale",
                            withAllocated ? allocatedOf("greatest") : QString())
        + " FROM " + kStockJoins;
    s += " CROSS JOIN LATERAL (SELECT Sum(r.ToDayReceiv) AS Sum_ToDayReceiv, Sum(r.ToDayReceiv*r.Costs) AS Sum_Paid "
         + kReceivedFrom + ") pr";
    s += " CROSS JOIN LATERAL (SELECT Sum(s.Quantity) AS Sum_Quantity, Sum(s.Quantity*s.UnitPrice) AS Sum_Sale "
         + kSoldFrom + ") sp";
    s += " CROSS JOIN LATERAL (SELECT Sum(w.Quantity) AS Sum_Quantity " + kBuiltFrom + ") wo";
    return s;
}

ViewText twoTexts(const QString& name, const QString& sqliteSelect, const QString& postgresSelect)
{
    const QString head = QStringLiteral("CREATE VIEW %1 AS ").arg(name);
    return {name, head + ExpandCaseInsensitive(sqliteSelect, Dialect::sqlite()),
            head + ExpandCaseInsensitive(postgresSelect, Dialect::postgres())};
}

} // namespace

QHash<QString, ViewText> StockViewTexts()
{
    const QString onHandJoined = onHand("PurchasePr.Sum_ToDayReceiv", "SalePr.Sum_Quantity", "WorkOrderPr.Sum_Quantity");

    QVector<ViewText> views = {
        MakeViewText("PurchasePr",
                     "SELECT ReceiverDetail.ProductKey, Sum(ReceiverDetail.ToDayReceiv) AS Sum_ToDayReceiv, "
                     "Sum(ReceiverDetail.ToDayReceiv*ReceiverDetail.Costs) AS Sum_Paid FROM ReceiverDetail WHERE "
                         + counts("ReceiverDetail")
                         + " AND ReceiverDetail.Transfer=0 GROUP BY ReceiverDetail.ProductKey"),
        MakeViewText("SalePr",
                     "SELECT InvoiceDetail.ProductKey, Sum(InvoiceDetail.Quantity) AS Sum_Quantity, "
                     "Sum(InvoiceDetail.Quantity*InvoiceDetail.UnitPrice) AS Sum_Sale FROM InvoiceDetail WHERE "
                         + counts("InvoiceDetail") + " AND InvoiceDetail.InvKey>=0 GROUP BY InvoiceDetail.ProductKey"),
        // Components issued to work orders: they lower stock on hand, but are not sales.
        MakeViewText("WorkOrderPr",
                     "SELECT InvoiceDetail.ProductKey, Sum(InvoiceDetail.Quantity) AS Sum_Quantity FROM InvoiceDetail "
                     "WHERE InvoiceDetail.InvKey=-3 AND "
                         + counts("InvoiceDetail") + " AND " + kWorkOrderHeader.arg("InvoiceDetail")
                         + " GROUP BY InvoiceDetail.ProductKey"),
        MakeViewText("ProdOnHand",
                     "SELECT Product.ProductKey, PurchasePr.Sum_ToDayReceiv, PurchasePr.Sum_Paid, SalePr.Sum_Quantity, "
                     "SalePr.Sum_Sale, "
                         + onHandJoined
                         + " AS OnHand FROM ((PurchasePr RIGHT JOIN Product ON PurchasePr.ProductKey = "
                           "Product.ProductKey) LEFT JOIN SalePr ON Product.ProductKey = SalePr.ProductKey) "
                           "LEFT JOIN WorkOrderPr ON Product.ProductKey = WorkOrderPr.ProductKey"),
        twoTexts("Stock", stockSqlite(true), stockPostgres(true)),
        twoTexts("Stock2", stockSqlite(false), stockPostgres(false)),
        // What was received against each purchase-order line.
        MakeViewText("OnOrdered1",
                     "SELECT ReceiverDetail.POrdDetKey, Sum(ReceiverDetail.ToDayReceiv) AS Sum_Quantity FROM "
                     "ReceiverDetail WHERE "
                         + counts("ReceiverDetail") + " GROUP BY ReceiverDetail.POrdDetKey"),
        // One row per item: a description of any of its lines.
        MakeViewText("OnOrder",
                     openPerItem("POrderDetail", ", ci(Min(POrderDetail.Description)) AS Description", "OnOrde",
                                 "OnOrdered1", "POrderDetail.POrdDetKey = OnOrdered1.POrdDetKey",
                                 "(POrderDetail.Status=0 OR POrderDetail.Status IS NULL)")),
        MakeViewText("pAllocated1",
                     "SELECT InvoiceDetail.OrdDetKey, Sum(InvoiceDetail.Quantity) AS Sum_Quantity FROM InvoiceDetail "
                     "WHERE "
                         + counts("InvoiceDetail") + " GROUP BY InvoiceDetail.OrdDetKey"),
        MakeViewText("pAllocated", openPerItem("OrderDetail", QString(), "sAllocated", "pAllocated1",
                                               "OrderDetail.InvDetKey = pAllocated1.OrdDetKey", counts("OrderDetail"))),
        MakeViewText("InvReport",
                     "SELECT Product.ProductKey, Product.ProductCode, Product.FullName, Product.InvDescription, "
                     "Product.SalesPrice, Product.YourCost, Product.StorageLoc, Product.ListPrice, Users.UserName, "
                     "Product.DateEdit, ProdOnHand.OnHand, ProdOnHand.Sum_Paid, ProdOnHand.Sum_Sale, Product.KeyCode, "
                     "Product.TaxInv, coalesce(Product.YourCost,0)*ProdOnHand.OnHand AS CostValue, OnOrder.OnOrde, "
                     "pAllocated.sAllocated, (coalesce(Product.SalesPrice,0)*ProdOnHand.OnHand) AS SalesValue, "
                     "Product.ProdType, ItemType.iType AS IType FROM ((((Product LEFT JOIN OnOrder ON "
                     "Product.ProductKey = OnOrder.ProductKey) LEFT JOIN pAllocated ON Product.ProductKey = "
                     "pAllocated.ProductKey) LEFT JOIN ProdOnHand ON Product.ProductKey = ProdOnHand.ProductKey) "
                     "LEFT JOIN Users ON Product.UserKey = Users.UserKey) LEFT JOIN ItemType ON Product.ProdType = "
                     "ItemType.PKey WHERE (Product.ProdType=2 OR Product.ProdType=4 OR Product.ProdType=12)"),
        MakeViewText("ReorderReport",
                     "SELECT Product.KeyCode AS Department, Product.ProductCode, Product.FullName AS ItemName, "
                     "Product.InvDescription, Product.PODescription, Product.SalesPrice, Product.YourCost, "
                     "Product.ListPrice, "
                         + onHandJoined
                         + " AS OnHand, ci(CASE WHEN Product.TaxPO=0 THEN 'N' ELSE 'Y' END) AS Tax, "
                           "coalesce(OnOrder.OnOrde,0) AS OnOrdered, Product.MinQuantity, Product.MaxQuantity, "
                           "Product.TargetQuantity, (Product.TargetQuantity-("
                         + onHandJoined + ")-coalesce(OnOrder.OnOrde,0)) AS Reorder, coalesce(Product.YourCost,0)*"
                         + "(Product.TargetQuantity-(" + onHandJoined
                         + ")-coalesce(OnOrder.OnOrde,0)) AS ReorderAmount, ((" + onHandJoined
                         + ")-Product.MaxQuantity) AS Overstock, coalesce(Product.YourCost,0)*((" + onHandJoined
                         + ")-Product.MaxQuantity) AS OverstockAmount, ci(coalesce(Vendor.FullName,'')) AS PrefVendor, "
                           "ItemType.iType AS IType FROM ((((((Product LEFT JOIN PurchasePr ON Product.ProductKey = "
                           "PurchasePr.ProductKey) LEFT JOIN SalePr ON Product.ProductKey = SalePr.ProductKey) "
                           "LEFT JOIN WorkOrderPr ON Product.ProductKey = WorkOrderPr.ProductKey) LEFT JOIN OnOrder ON "
                           "Product.ProductKey = OnOrder.ProductKey) LEFT JOIN pAllocated ON Product.ProductKey = "
                           "pAllocated.ProductKey) LEFT JOIN Vendor ON Product.PrefVendorKey = Vendor.VendorKey) "
                           "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey WHERE (Product.ProdType=2 OR "
                           "Product.ProdType=4 OR Product.ProdType=12)"),
    };
    QHash<QString, ViewText> out;
    for (const ViewText& v : views)
        out.insert(v.name, v);
    return out;
}
