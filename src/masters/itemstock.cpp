/*
 * Supplies the item window with the total on hand and the quantity at each location. The total
 * comes from one row of sums, passed through ItemOnHandFigure, which applies the item's marks; the
 * location figures are calculated by the database. Both use StockTolerance, so a remainder that
 * counts as 0 in one counts as 0 in the other.
 */
#include "itemstock.h"

#include "core/base/numberformat.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

#include <cmath>

namespace {

// A difference of exactly the tolerance is kept, which matches the >= test in LocationStockQuery.
double counted(double quantity) { return std::abs(quantity) < StockTolerance ? 0.0 : quantity; }

} // namespace

ItemOnHand ItemOnHandFigure(const QVariant& received, const QVariant& issued, bool nonStock, bool nonDepleting)
{
    const double in = ValDouble(NzZero(received));
    const double out = ValDouble(NzZero(issued));
    ItemOnHand f;
    // Received 10 and issued 12 give -2, or 10 when nonDepleting, or 0 when nonStock; negative is
    // true in all three cases.
    f.quantity = nonStock ? 0.0 : counted(in - (nonDepleting ? 0.0 : out));
    f.negative = counted(in - out) < 0;
    f.text = FormatNumber(f.quantity, QStringLiteral("#0.####"));
    return f;
}

std::optional<ItemOnHand> ReadItemOnHand(Connection& db, long itemKey, bool nonStock, bool nonDepleting)
{
    auto rs = QueryOrThrow(db, QStringLiteral("SELECT Sum_ToDayReceiv, Sum_Quantity FROM Stock WHERE CustomerKey = ?"),
                           {qlonglong(itemKey)});
    if (rs->eof())
        return std::nullopt;
    return ItemOnHandFigure(rs->value(0), rs->value(1), nonStock, nonDepleting);
}

// Receipts and issues are summed in separate subqueries before the join. Joined line by line, 2
// receipt lines and 3 issue lines would make 6 rows and inflate both sums. The left joins keep a
// location that has only one kind of line, and COALESCE turns its missing sum into 0.
QString LocationStockQuery()
{
    // The difference is written out where it is tested: a column alias is not visible in WHERE.
    static const QString query = QStringLiteral(
        "SELECT Warehouse.PKey, Warehouse.FullName, "
        "COALESCE(LocReceiv.SumToDayReceiv,0)-COALESCE(LocOut.SumQuantity,0) AS On_Hand "
        "FROM (Warehouse LEFT JOIN (SELECT Sum(ReceiverDetail.ToDayReceiv) AS SumToDayReceiv, "
        "ReceiverDetail.Warehouse FROM ReceiverDetail "
        "WHERE (ReceiverDetail.Status < 2 OR ReceiverDetail.Status IS NULL) AND ReceiverDetail.ProductKey = ? "
        "GROUP BY ReceiverDetail.Warehouse) AS LocReceiv ON Warehouse.PKey = LocReceiv.Warehouse) "
        "LEFT JOIN (SELECT Sum(InvoiceDetail.Quantity) AS SumQuantity, InvoiceDetail.Warehouse FROM InvoiceDetail "
        "WHERE (InvoiceDetail.Status < 2 OR InvoiceDetail.Status IS NULL) AND InvoiceDetail.ProductKey = ? "
        "GROUP BY InvoiceDetail.Warehouse) AS LocOut ON Warehouse.PKey = LocOut.Warehouse "
        "WHERE ABS(COALESCE(LocReceiv.SumToDayReceiv,0)-COALESCE(LocOut.SumQuantity,0)) >= %1 "
        "ORDER BY Warehouse.FullName, Warehouse.PKey")
        .arg(QString::number(StockTolerance, 'f', 9));
    return query;
}

std::unique_ptr<Recordset> OpenLocationStock(Connection& db, long itemKey)
{
    // The key is passed twice because the receipt and the issue subqueries each have their own
    // placeholder.
    auto rs = std::make_unique<Recordset>();
    if (!rs->open(LocationStockQuery(), db, CursorType::ForwardOnly, LockType::ReadOnly,
                  {qlonglong(itemKey), qlonglong(itemKey)}))
        ThrowFirstError(&db, QStringLiteral("The stock per location could not be read."));
    return rs;
}
