// The item window's quantities per location against the bare indexed sums they are built on,
// on SQLite and on PostgreSQL (when STOCKLANE_PG_* name a server): 2,000,000 lines (1,000,000
// receipt rows, 1,000,000 invoice lines) of 20,000 items over 50 locations, of which one item
// has 100,000 (a twentieth of each side), spread over every location.
// The list (LocationStockQuery, read whole as the window reads it) against the two bare
// GROUP BY Warehouse sums of that item's lines by the stock indexes: target <= 3. Each side is
// read ten times a round, five rounds in turn (min and median of the ratios).
// Usage: bench_itemlocations_bench [scale]   (scale 1 = the figures above; 0.1 a tenth)
#include "benchsupport.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "masters/itemstock.h"

#include <QCoreApplication>

namespace {

constexpr int Items = 20000;
constexpr int Locations = 50;
constexpr int Runs = 10; // readings of each side per round

// Every 20th line is item 1's, the others spread over the rest; locations turn with the lines
// of item 1; every 10th line of status 2, some 1 or empty.
QString lineValues(const char* quantity)
{
    return QString("CASE WHEN i % 20 = 0 THEN 1 ELSE (i * 31) % %1 + 2 END, %2, "
                   "CASE WHEN i % 10 = 3 THEN 2 WHEN i % 23 = 0 THEN NULL WHEN i % 7 = 0 THEN 1 ELSE 0 END, "
                   "(i / 20) % %3 + 1")
        .arg(Items - 1)
        .arg(quantity)
        .arg(Locations);
}

bool fill(Connection& c, int lines)
{
    if (!bench::makeNumbers(c, std::max(lines, Items)))
        return false;
    Transaction t(c);
    const QStringList statements = {
        bench::numberedRows("Warehouse (PKey, WarehouseName, FullName)", "i, 'Location ' || i, 'Location ' || i",
                            Locations),
        bench::numberedRows("Product (ProductKey, ProductName, FullName, ProdType)", "i, 'Item ' || i, 'Item ' || i, 2",
                            Items),
        bench::numberedRows("ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Status, Warehouse, Transfer)",
                            "'R-' || (i / 10), " + lineValues("i % 9 + 1") + ", 0", lines),
        bench::numberedRows("InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, Status, Warehouse)",
                            "'I-' || (i / 8), i / 8 + 1, " + lineValues("i % 5 + 0.5"), lines),
    };
    if (!bench::runEach(c, statements))
        return false;
    return t.commit() && bench::run(c, "DROP TABLE N");
}

bool measure(const char* engine, Connection& c, int lines)
{
    QElapsedTimer load;
    load.start();
    if (!CreateDatabaseObjects(c) || !fill(c, lines)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    if (!bench::run(c, bench::isServer(engine) ? "VACUUM (ANALYZE) Warehouse, Product, InvoiceDetail, ReceiverDetail"
                                               : "ANALYZE"))
        return false;
    std::printf("%-10s loaded in %.1f s\n", engine, load.elapsed() / 1000.0);

    int listed = 0;
    const bool ok = bench::compare(
        engine, "quantities per location, one item, 10 reads",
        [&] {
            for (int run = 0; run < Runs; ++run) {
                auto rs = OpenLocationStock(c, 1);
                for (listed = 0; !rs->eof(); rs->moveNext())
                    ++listed;
            }
        },
        [&] {
            for (int run = 0; run < Runs; ++run) {
                bench::readAll(c, "SELECT Warehouse, Sum(ToDayReceiv) FROM ReceiverDetail WHERE ProductKey = ? AND "
                                  "(Status < 2 OR Status IS NULL) GROUP BY Warehouse", {1});
                bench::readAll(c, "SELECT Warehouse, Sum(Quantity) FROM InvoiceDetail WHERE ProductKey = ? AND "
                                  "(Status < 2 OR Status IS NULL) GROUP BY Warehouse", {1});
            }
        },
        3);
    if (listed != Locations) {
        std::fprintf(stderr, "%s: the list gave %d locations\n", engine, listed);
        return false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const auto scaled = bench::scaledBy(argc, argv, 2000);
    const int lines = scaled(1000000);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, lines); });
}
