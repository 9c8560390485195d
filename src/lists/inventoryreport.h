#pragma once
// The inventory report's rows: the items of the view Stock under the report filter's WHERE
// fragment, each with what was received, sold, used by work orders and made by work orders in
// a period, read by four grouped queries and met with the items through a hash of ProductKey.
// On_Hand stays as Stock gives it: today's stock, not the stock at the end of the period.
//
// Every sum counts lines of status below 2 or empty, leaves structure lines (subtotal, group
// and its foot) out and takes the period's dates bound, the last day whole; a null date leaves
// that end open:
// - Sum_Quantity, sold: SalesReport, invoices and sales receipts (TxnType below 2), by Date;
// - Sum_ToDayReceiv, received: ReceivReport without work-order output and incoming transfer
//   rows (ReceiverNomer "m", "t"), by DateReceived;
// - Sum_Sale, used: the lines of work orders (InvoiceDetail under an Invoice of TxnType 2, by
//   number), by the work order's Date; SalesReport leaves these lines out;
// - Sum_Paid, made: WorkOrderReport, the work orders' output, by Date.
// Does not: write anything, or sort the items (they come in Stock's order).
#include "reports/reportrows.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <memory>

class Connection;
class Recordset;

struct InventorySumQuery {
    QString field; // the Stock column it replaces
    QString sql;   // ProductKey and SumQuantity per item
    QVariantList binds;
};

// The items' query: "select * from Stock", with " Where " and the fragment when there is one.
QString InventoryItemsSql(const QString& filterFragment);
// The four sum queries of a period, in the order sold, received, used, made.
QVector<InventorySumQuery> InventorySumQueries(const QDate& from, const QDate& to);

// The items with their period sums in place of Stock's own four sum columns.
class InventoryReportRows : public ReportRows {
public:
    InventoryReportRows(std::unique_ptr<Recordset> items, const QVector<QHash<qlonglong, double>>& sums);
    ~InventoryReportRows() override;
    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;
    const Recordset& items() const { return *items_; }

private:
    std::unique_ptr<Recordset> items_;
    QVector<int> sumFields_;          // the Stock field index of each sum, in query order
    QVector<QVector<double>> values_; // per sum, per row position
};

// Runs the five queries. Raises a failing query as AppError.
std::unique_ptr<InventoryReportRows> LoadInventoryReport(Connection& db, const QString& filterFragment,
                                                         const QDate& from, const QDate& to);
