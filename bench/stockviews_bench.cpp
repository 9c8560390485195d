// The stock views against the bare sums they are built on, on SQLite and on PostgreSQL (when
// STOCKLANE_PG_* name a server), with 100,000 items and 2,000,000 lines: 700,000 receipt rows
// (with transfer-in and work-order output rows), 900,000 invoice lines (with transfer-out
// and work-order component lines), 200,000 purchase-order and 200,000 sales-order lines.
// (a) The whole item list (select * from Stock) against the bare GROUP BYs it is built on
//     plus a read of the Product columns it shows: target <= 3.
// (b) One item's row as the stock check reads it (Stock WHERE FullName = ?) against the bare
//     indexed sums of its receipt and sales lines: target <= 20.
// Every query is read whole through Connection::query; view and bare sums take turns five
// times (min and median of the ratios). No parallel query on PostgreSQL; every connection
// runs as the program's do (no JIT, random pages priced for memory or SSD).
// Usage: bench_stockviews_bench [scale]   (scale 1 = the figures above; 0.1 a tenth)
#include "benchsupport.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/seed.h"

#include <QCoreApplication>

namespace {

struct Sizes {
    int items, receipts, issues, poLines, soLines;
};

// Lines spread over the items by prime steps; every 10th of status 2, some 1 or empty.
QString statusOf(const char* i)
{
    return QString("CASE WHEN %1 % 10 = 3 THEN 2 WHEN %1 % 23 = 0 THEN NULL WHEN %1 % 7 = 0 THEN 1 ELSE 0 END").arg(i);
}

bool fill(Connection& c, const Sizes& s)
{
    if (!SeedLookupTables(c) || !bench::makeNumbers(c, std::max({s.items, s.receipts, s.issues})))
        return false;
    Transaction t(c);
    const QStringList statements = {
        bench::numberedRows("Vendor (VendorKey, VendorNomer, FullName)", "i, 'V' || i, 'Vendor ' || i", 1000),
        bench::numberedRows("Product (ProductKey, FullName, InvDescription, ProdType, NonStock, NonDepleting, TaxInv, "
                            "PrefVendorKey, SalesPrice, YourCost)",
                            "i, 'Item ' || i, 'Description ' || i, CASE WHEN i % 10 = 0 THEN 12 ELSE 2 END, "
                            "CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 70 = 0 THEN 1 ELSE 0 END, i % 2, "
                            "i % 1000 + 1, i % 90 + 1, i % 40 + 1",
                            s.items),
        // Headers: work orders W-k, transfers T-k, invoices I-k.
        bench::numberedRows("Invoice (InvNomer, TxnType, Status)", "'W-' || i, 2, 0", s.issues / 36 + 1),
        bench::numberedRows("Invoice (InvNomer, TxnType, Status)", "'T-' || i, 3, 0", s.issues / 36 + 1),
        bench::numberedRows("Invoice (InvNomer, TxnType, Status)", "'I-' || i, 0, 0", s.issues / 8 + 1),
        // Receipts; every 14th the incoming row of a transfer, every 28th from 1 a work order's output.
        bench::numberedRows("ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer, "
                            "POrdDetKey, Quantity, Warehouse)",
                            QString("CASE WHEN i % 14 = 0 THEN 't' WHEN i % 28 = 1 THEN 'm' ELSE 'R-' || (i / 10) END, "
                                    "(i * 31) % %1 + 1, i % 9 + 1, i % 13 + 0.5, %2, "
                                    "CASE WHEN i % 14 = 0 THEN i / 14 ELSE 0 END, "
                                    "CASE WHEN i % 3 = 0 THEN i / 3 ELSE 0 END, i % 20 + 1, i % 3 + 1")
                                .arg(s.items)
                                .arg(statusOf("i")),
                            s.receipts),
        // Issues; every 36th a work order's component, every other 18th a transfer's outgoing line.
        bench::numberedRows("InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, UnitPrice, Status, OrdDetKey, "
                            "Warehouse)",
                            QString("CASE WHEN i % 36 = 0 THEN 'W-' || (i / 36) WHEN i % 18 = 0 THEN "
                                    "'T-' || (i / 36 + 1) ELSE 'I-' || (i / 8 + 1) END, "
                                    "CASE WHEN i % 18 = 0 THEN -3 ELSE i / 8 + 1 END, (i * 37) % %1 + 1, i % 5 + 1, "
                                    "i % 17 + 1, %2, CASE WHEN i % 4 = 0 THEN i / 4 ELSE 0 END, i % 3 + 1")
                                .arg(s.items)
                                .arg(statusOf("i")),
                            s.issues),
        bench::numberedRows("POrderDetail (POrdDetKey, POrdNomer, ProductKey, Description, Quantity, UnitPrice, "
                            "Status)",
                            QString("i, 'P-' || (i / 5), (i * 29) % %1 + 1, 'Line ' || (i % 3), i % 20 + 1, 2, "
                                    "CASE WHEN i % 10 = 3 THEN 2 ELSE 0 END")
                                .arg(s.items),
                            s.poLines),
        bench::numberedRows("OrderDetail (InvDetKey, InvNomer, ProductKey, Quantity, UnitPrice, Status)",
                            QString("i, 'O-' || (i / 5), (i * 23) % %1 + 1, i % 15 + 1, 3, %2")
                                .arg(s.items)
                                .arg(statusOf("i")),
                            s.soLines),
    };
    if (!bench::runEach(c, statements))
        return false;
    return t.commit() && bench::run(c, "DROP TABLE N");
}

bool measure(const char* engine, Connection& c, const Sizes& s)
{
    QElapsedTimer load;
    load.start();
    if (!CreateDatabaseObjects(c) || !fill(c, s)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    if (!bench::run(c, bench::isServer(engine) ? "VACUUM (ANALYZE) Product, Invoice, InvoiceDetail, ReceiverDetail, OrderDetail, POrderDetail" : "ANALYZE"))
        return false;
    std::printf("%-10s loaded in %.1f s\n", engine, load.elapsed() / 1000.0);
    bool ok = true;

    // (a) The whole item list, against the sums it is built on and the Product columns it
    // shows (no more: a wider read would flatter the view).
    int listed = 0;
    ok &= bench::compare(
        engine, "(a) Stock, whole list", [&] { listed = bench::readAll(c, "SELECT * FROM Stock"); },
        [&] {
            for (const char* grouped : {"PurchasePr", "SalePr", "WorkOrderPr", "pAllocated"})
                bench::readAll(c, QString("SELECT * FROM %1").arg(grouped));
            bench::readAll(c, "SELECT ProductKey, FullName, InvDescription, SalesPrice, ListPrice, YourCost, NonStock, "
                              "NonDepleting, ProdType, KeyCode, TaxInv, ProductCode, PODescription, StorageLoc, Adjust, "
                              "BarCode, Serial, MinQuantity, MaxQuantity, TargetQuantity, Weight, PrefVendorKey, "
                              "PrintItemsGroup, ListID FROM Product");
        },
        3);
    if (listed != s.items) {
        std::fprintf(stderr, "%s: Stock gave %d rows\n", engine, listed);
        return false;
    }

    // (b) 200 items read by name, the same items for the view and the bare sums.
    std::vector<int> keys(200);
    for (int& k : keys)
        k = int(QRandomGenerator::global()->bounded(s.items)) + 1;
    ok &= bench::compare(
        engine, "(b) Stock WHERE FullName = ?, 200 items",
        [&] {
            for (int k : keys)
                bench::readAll(c, "SELECT * FROM Stock WHERE FullName = ?", {QString("Item %1").arg(k)});
        },
        [&] {
            for (int k : keys) {
                bench::readAll(c, "SELECT Sum(ToDayReceiv) FROM ReceiverDetail WHERE ProductKey = ? AND "
                                  "(Status < 2 OR Status IS NULL) AND Transfer=0", {k});
                bench::readAll(c, "SELECT Sum(Quantity) FROM InvoiceDetail WHERE ProductKey = ? AND "
                                  "(Status < 2 OR Status IS NULL) AND InvKey>=0", {k});
            }
        },
        20);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const auto scaled = bench::scaledBy(argc, argv, 100);
    const Sizes sizes{scaled(100000), scaled(700000), scaled(900000), scaled(200000), scaled(200000)};
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, sizes); });
}
