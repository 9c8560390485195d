/*
 * Builds the report in two steps: it reads the items, then one grouped sum query per kind of
 * movement, and joins them in memory by product key. LoadInventoryReport runs the queries and
 * gathers each result into a hash; the InventoryReportRows constructor spreads those hashes over
 * the item rows. From then on value() answers from the computed columns or from the recordset.
 * Loader and constructor both walk the list InventorySumQueries returns, so position s must mean
 * the same sum in both.
 */
#include "inventoryreport.h"

#include "core/base/apperror.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

// The parentheses matter because callers add AND conditions, which bind tighter than OR. Without
// them a line of status 1 would count whatever its TxnType or date.
QString counts(const QString& status) { return QStringLiteral("(%1 < 2 OR %1 IS NULL)").arg(status); }

// The period on a date column: from its first day, up to (not including) the day after the last.
void addPeriod(InventorySumQuery& q, const QString& column, const QDate& from, const QDate& to)
{
    // Each end adds its clause and its bound value together, which keeps the binds in the order of
    // the question marks. The clause starts with AND, so the query must already hold a condition
    // and must not yet have its Group by.
    if (from.isValid()) {
        q.sql += QStringLiteral(" AND %1 >= ?").arg(column);
        q.binds << from;
    }
    if (to.isValid()) {
        q.sql += QStringLiteral(" AND %1 < ?").arg(column);
        // A last day of 31 March is bound as 1 April with "<", so lines with a time on the 31st
        // still count.
        q.binds << to.addDays(1);
    }
}

} // namespace

QString InventoryItemsSql(const QString& filterFragment)
{
    QString sql = QStringLiteral("select * from Stock");
    // A fragment of blanks counts as none; otherwise the statement would end in a bare Where.
    if (!filterFragment.trimmed().isEmpty())
        sql += QStringLiteral(" Where ") + filterFragment;
    return sql;
}

QVector<InventorySumQuery> InventorySumQueries(const QDate& from, const QDate& to)
{
    const QString group = QStringLiteral(" Group by ProductKey");
    InventorySumQuery sold{QStringLiteral("Sum_Quantity"),
                           QStringLiteral("select ProductKey,Sum(Quantity) As SumQuantity from SalesReport Where ")
                               + counts("Status") + QStringLiteral(" AND TxnType < 2"),
                           {}};
    addPeriod(sold, QStringLiteral("Date"), from, to);
    sold.sql += group;

    InventorySumQuery received{
        QStringLiteral("Sum_ToDayReceiv"),
        QStringLiteral("select ProductKey,Sum(ToDayReceiv) As SumQuantity from ReceivReport Where ") + counts("Status")
            + QStringLiteral(" AND ReceiverNomer<>'m' AND ReceiverNomer<>'t'"),
        {}};
    addPeriod(received, QStringLiteral("DateReceived"), from, to);
    received.sql += group;

    // Work-order lines carry InvKey -3, which SalesReport leaves out: they are read under their header.
    InventorySumQuery used{
        QStringLiteral("Sum_Sale"),
        QStringLiteral("select InvoiceDetail.ProductKey,Sum(InvoiceDetail.Quantity) As SumQuantity from InvoiceDetail "
                       "INNER JOIN Invoice ON InvoiceDetail.InvNomer = Invoice.InvNomer Where Invoice.TxnType = 2 AND ")
            + counts("InvoiceDetail.Status")
            + QStringLiteral(" AND InvoiceDetail.ItemType<>6 AND InvoiceDetail.ItemType<>7 AND InvoiceDetail.ItemType<>77"),
        {}};
    addPeriod(used, QStringLiteral("Invoice.Date"), from, to);
    // The grouping names its table, unlike the shared group text, because this query joins two
    // tables.
    used.sql += QStringLiteral(" Group by InvoiceDetail.ProductKey");

    InventorySumQuery made{QStringLiteral("Sum_Paid"),
                           QStringLiteral("select ProductKey,Sum(ToDayReceiv) As SumQuantity from WorkOrderReport Where ")
                               + counts("Status"),
                           {}};
    addPeriod(made, QStringLiteral("Date"), from, to);
    made.sql += group;
    return {sold, received, used, made};
}

InventoryReportRows::InventoryReportRows(std::unique_ptr<Recordset> items, const QVector<QHash<qlonglong, double>>& sums)
    : items_(std::move(items))
{
    // Needed just for the field names and their order; null dates add no clause and no bind.
    const QVector<InventorySumQuery> queries = InventorySumQueries(QDate(), QDate());
    // The items carry their product key under the name CustomerKey, and it is matched with
    // ProductKey of the sum queries.
    const int key = items_->fieldIndex(QStringLiteral("CustomerKey"));
    const int rows = items_->recordCount();
    for (int s = 0; s < queries.size() && s < sums.size(); ++s) {
        sumFields_ << items_->fieldIndex(queries.at(s).field);
        // An item without movement in the period has no entry in the hash and shows 0, not Stock's
        // own figure.
        QVector<double> column(rows, 0.0);
        const QHash<qlonglong, double>& byItem = sums.at(s);
        for (int r = 0; r < rows; ++r)
            column[r] = byItem.value(items_->valueAt(r, key).toLongLong(), 0.0);
        values_ << column;
    }
}

// Defined here because the header merely forward-declares Recordset, and unique_ptr needs the
// complete type to delete it.
InventoryReportRows::~InventoryReportRows() = default;

int InventoryReportRows::rowCount() const { return items_->recordCount(); }

int InventoryReportRows::fieldIndex(const QString& name) const { return items_->fieldIndex(name); }

QVariant InventoryReportRows::value(int row, int field) const
{
    // A missing column is stored as index -1 in sumFields_, so a negative field must not be
    // compared with it.
    if (field >= 0)
        for (int s = 0; s < sumFields_.size(); ++s)
            if (sumFields_.at(s) == field)
                return values_.at(s).value(row);
    return items_->valueAt(row, field);
}

std::unique_ptr<InventoryReportRows> LoadInventoryReport(Connection& db, const QString& filterFragment,
                                                         const QDate& from, const QDate& to)
{
    auto items = std::make_unique<Recordset>();
    // The rows are later read by position and counted, which calls for a static cursor; the sums
    // are read once, front to back.
    if (!items->open(InventoryItemsSql(filterFragment), db, CursorType::Static, LockType::ReadOnly))
        ThrowFirstError(&db, QStringLiteral("The items of the inventory report could not be read."));
    // Checked before the sums are read, since the constructor looks up the same columns without
    // testing the result.
    for (const char* field : {"CustomerKey", "Sum_Quantity", "Sum_ToDayReceiv", "Sum_Sale", "Sum_Paid"})
        if (items->fieldIndex(QString::fromLatin1(field)) < 0)
            throw AppError(3265, QStringLiteral("The items of the inventory report have no column %1.").arg(field));

    QVector<QHash<qlonglong, double>> sums;
    for (const InventorySumQuery& q : InventorySumQueries(from, to)) {
        auto rs = std::make_unique<Recordset>();
        if (!rs->open(q.sql, db, CursorType::ForwardOnly, LockType::ReadOnly, q.binds))
            ThrowFirstError(&db, QStringLiteral("The sums of the inventory report could not be read."));
        QHash<qlonglong, double> byItem;
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant key = rs->value(0);
            if (!key.isNull())
                byItem[key.toLongLong()] += rs->value(1).toDouble();
        }
        // The loop ends in the same way after a failure as after the last row; without this test
        // partial sums would pass for full ones.
        if (!rs->isOpen()) // the engine failed in the middle of the rows
            ThrowFirstError(&db, QStringLiteral("The sums of the inventory report could not be read."));
        sums << byItem;
    }
    return std::make_unique<InventoryReportRows>(std::move(items), sums);
}
