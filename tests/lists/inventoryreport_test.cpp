// The inventory report's rows on both engines: the four period sums by status (below 2 or
// empty), kind (invoices and sales receipts, receipts without work-order output and transfers,
// work-order lines, work-order output) and period (first day from its start, last day whole),
// On_Hand as today's stock, the report filter, and the row adapter the layout reads.
#include "listfixture.h"

#include "core/base/apperror.h"
#include "core/data/recordset.h"
#include "lists/inventoryreport.h"

class InventoryReportTest : public ListDbTest {
protected:
    void SetUp() override
    {
        ListDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seedDocuments();
        // Lines of an open status-1 invoice, of the invoice of 31 January afternoon, of the sales
        // receipt, and a subtotal line that no sum counts.
        exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, UnitPrice, Warehouse, Status) values "
             "(4, '1004', 2, 3, 12.5, 1, 1), (2, '1002', 3, 4, 40, 1, 0), (6, '000001sr', 3, 2, 40, 1, 0), "
             "(1, '1001', 3, 1000, 0, 1, 0)");
        exec("update InvoiceDetail set ItemType = 2");
        exec("update InvoiceDetail set ItemType = 6 where Quantity = 1000");
    }

    // "item:received/sold/used/made/onhand" per item, in key order.
    QString sums(const QString& filter, const QDate& from, const QDate& to)
    {
        std::unique_ptr<InventoryReportRows> rows;
        try {
            rows = LoadInventoryReport(*conn, filter, from, to);
        } catch (const AppError& e) {
            return "error: " + e.description();
        }
        QMap<qlonglong, QString> byKey;
        const auto f = [&](const char* name) { return rows->fieldIndex(name); };
        for (int r = 0; r < rows->rowCount(); ++r) {
            QStringList v;
            for (const char* name : {"Sum_ToDayReceiv", "Sum_Quantity", "Sum_Sale", "Sum_Paid", "On_Hand"})
                v << QString::number(rows->value(r, f(name)).toDouble());
            byKey.insert(rows->value(r, f("CustomerKey")).toLongLong(),
                         rows->value(r, f("FullName")).toString() + ':' + v.join('/'));
        }
        return QStringList(byKey.values()).join(' ');
    }
};

TEST_P(InventoryReportTest, SumsByStatusKindAndPeriod)
{
    struct Case {
        QDate from, to;
        const char* expected;
    };
    const Case cases[] = {
        // All open documents: bolt 100 received and 10 sold (the returned invoice 1005 not
        // counted); anchor 7 received, 1 (no status) + 3 (status 1) sold, 2 used by the work
        // order; setup 4 + 2 sold; the kit 1 made.
        {{}, {}, "Bolt:100/10/0/0/90 Anchor:7/4/2/0/1 Setup:0/6/0/0/0 Kit:0/0/0/1/1"},
        // January from the 5th: the first day counts, the 31st to its end (15:30), the
        // receipt of the 3rd not.
        {QDate(2026, 1, 5), QDate(2026, 1, 31), "Bolt:0/10/0/0/90 Anchor:0/0/0/0/1 Setup:0/4/0/0/0 Kit:0/0/0/0/1"},
        // 1 to 5 February: the open invoices, the sales receipt and the work order.
        {QDate(2026, 2, 1), QDate(2026, 2, 5), "Bolt:0/0/0/0/90 Anchor:0/4/2/0/1 Setup:0/2/0/0/0 Kit:0/0/0/1/1"},
        // Open at the end: from the 4th of February on.
        {QDate(2026, 2, 4), {}, "Bolt:0/0/0/0/90 Anchor:0/0/2/0/1 Setup:0/2/0/0/0 Kit:0/0/0/1/1"},
        // Open at the start: up to the 3rd of January, the receipt alone.
        {{}, QDate(2026, 1, 3), "Bolt:100/0/0/0/90 Anchor:7/0/0/0/1 Setup:0/0/0/0/0 Kit:0/0/0/0/1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sums(QString(), c.from, c.to), c.expected)
            << c.from.toString().toStdString() << " - " << c.to.toString().toStdString();
}

TEST_P(InventoryReportTest, FilterAndRowsAsTheLayoutReadsThem)
{
    EXPECT_EQ(sums(" KeyCode = 'Hardware'", {}, {}), "Bolt:100/10/0/0/90 Anchor:7/4/2/0/1");
    EXPECT_EQ(InventoryItemsSql(""), "select * from Stock");
    EXPECT_EQ(InventoryItemsSql(" KeyCode = 'Hardware'"), "select * from Stock Where  KeyCode = 'Hardware'");
    // A fragment the view cannot take fails with the engine's error.
    EXPECT_TRUE(sums(" NoSuchColumn = 1", {}, {}).startsWith("error: "));

    auto rows = LoadInventoryReport(*conn, QString(), QDate(2026, 2, 1), QDate(2026, 2, 5));
    // Fields by name without regard to case; the other columns pass through.
    EXPECT_EQ(rows->fieldIndex("sum_sale"), rows->fieldIndex("Sum_Sale"));
    EXPECT_GE(rows->fieldIndex("CompanyName"), 0);
    EXPECT_EQ(rows->value(0, rows->fieldIndex("CompanyName")).toString(), rows->items().valueAt(0, rows->fieldIndex("CompanyName")).toString());
    // The four sums are bound: no two share a field.
    const QVector<InventorySumQuery> queries = InventorySumQueries(QDate(2026, 2, 1), QDate(2026, 2, 5));
    ASSERT_EQ(queries.size(), 4);
    for (const InventorySumQuery& q : queries) {
        EXPECT_EQ(q.binds, QVariantList({QDate(2026, 2, 1), QDate(2026, 2, 6)})) << q.field.toStdString();
        EXPECT_FALSE(q.sql.contains("2026")) << q.sql.toStdString();
    }
}

STOCKLANE_BOTH_ENGINES(InventoryReportTest);
