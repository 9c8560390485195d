// The list windows' data work on SQLite and on PostgreSQL (when STOCKLANE_PG_* name a server):
// (a) the inventory report's rows for a period (Stock, the four period sums, met through a
//     hash of ProductKey) with 100,000 items and 2,000,000 lines, against the same five
//     queries read through QSqlQuery, every field of every row: target <= 1.5;
// (b) the CSV export of 100,000 customers (Recordset, quoting, guard, UTF-8, QSaveFile)
//     against a bare QSqlQuery read written unquoted with QTextStream: target <= 1.5.
// Both sides take turns three times (min and median of the ratios).
// Usage: bench_listprinting_bench [scale]   (scale 1 = the figures above; 0.1 a tenth)
#include "benchsupport.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/seed.h"
#include "interop/csvwriter.h"
#include "lists/inventoryreport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

namespace {

// receipts and issues count the detail rows of receivers and invoices; fill derives the number of
// headers from them.
struct Sizes {
    int items, receipts, issues, customers;
};

// i is the SQL text of the number. The first matching WHEN wins: 23 gives 2 although it is a
// multiple of 23, 46 gives NULL, 7 gives 1 and 8 gives 0. The space after each modulus sign keeps
// arg from taking it for a place marker.
QString statusOf(const char* i)
{
    return QString("CASE WHEN %1 % 10 = 3 THEN 2 WHEN %1 % 23 = 0 THEN NULL WHEN %1 % 7 = 0 THEN 1 ELSE 0 END").arg(i);
}

// A date of 2026 spread over the year by i.
QString dateOf(const char* i, bool server)
{
    // PostgreSQL gets a timestamp and SQLite a text such as 2026-03-01, the day both reach at a
    // remainder of 59.
    return server ? QString("(DATE '2026-01-01' + (%1 % 365))::timestamp").arg(i)
                  : QString("date('2026-01-01', '+' || (%1 % 365) || ' days')").arg(i);
}

bool fill(Connection& c, const Sizes& s, bool server)
{
    // The statements below draw i from the numbers made here, so these must reach the largest of
    // the four counts.
    if (!SeedLookupTables(c) || !bench::makeNumbers(c, std::max({s.items, s.receipts, s.issues, s.customers})))
        return false;
    Transaction t(c);
    const QStringList statements = {
        bench::numberedRows("Product (ProductKey, FullName, InvDescription, ProdType, NonStock, NonDepleting, TaxInv, "
                            "SalesPrice, YourCost, KeyCode)",
                            "i, 'Item ' || i, 'Description ' || i, 2, 0, 0, i % 2, i % 90 + 1, i % 40 + 1, 'G' || (i % 7)",
                            s.items),
        bench::numberedRows("Customer (CustomerKey, CustomNomer, FullName, CompanyName, BillingAddress1, Phone1, "
                            "Comments, Hold, CreditLimit, JobStartDate)",
                            "i, 'C' || i, 'Customer ' || i, 'Company ' || i || ', Ltd.', i || ' Main \"Street\"', "
                            "'=555-' || i, 'Note ' || i, i % 2, i * 1.5, " + dateOf("i", server),
                            s.customers),
        bench::numberedRows("Receiver (ReceiverNomer, TxnType, Status, DateReceived)",
                            "'R-' || i, 0, 0, " + dateOf("i", server), s.receipts / 10 + 1),
        bench::numberedRows("Invoice (InvNomer, TxnType, Status, Date, OrdKey)",
                            "'W-' || i, 2, 0, " + dateOf("i", server) + ", i", s.issues / 36 + 1),
        bench::numberedRows("Invoice (InvNomer, TxnType, Status, Date)", "'I-' || i, 0, 0, " + dateOf("i", server),
                            s.issues / 8 + 1),
        bench::numberedRows("ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer, "
                            "ItemType, UnitPrice)",
                            QString("i, CASE WHEN i % 28 = 1 THEN 'm' ELSE 'R-' || (i / 10) END, (i * 31) % %1 + 1, "
                                    "i % 9 + 1, i % 13 + 0.5, %2, 0, 2, 1")
                                .arg(s.items)
                                .arg(statusOf("i")),
                            s.receipts),
        bench::numberedRows("InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, UnitPrice, Status, ItemType)",
                            QString("CASE WHEN i % 36 = 0 THEN 'W-' || (i / 36) ELSE 'I-' || (i / 8 + 1) END, "
                                    "CASE WHEN i % 36 = 0 THEN -3 ELSE i / 8 + 1 END, (i * 37) % %1 + 1, i % 5 + 1, "
                                    "i % 17 + 1, %2, 2")
                                .arg(s.items)
                                .arg(statusOf("i")),
                            s.issues),
    };
    if (!bench::runEach(c, statements))
        return false;
    // N has served its purpose once the rows are committed, and is dropped before anything is
    // measured.
    return t.commit() && bench::run(c, "DROP TABLE N");
}

// Every field of every row through QSqlQuery.
int bareRead(Connection& c, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(c.database());
    // Must be set before the query runs; the driver then need not keep the rows already passed.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& b : binds)
        q.addBindValue(c.bindValue(b));
    // Ends the process, since a reference that read nothing would give a meaningless ratio.
    if (!q.exec()) {
        std::fprintf(stderr, "bare query failed: %s\n", qPrintable(sql));
        std::exit(1);
    }
    int n = 0;
    const int fields = q.record().count();
    while (q.next()) {
        // Fetching each field is the work to be timed; the sum only gives the fetched values a
        // use.
        for (int f = 0; f < fields; ++f)
            n += q.value(f).isValid();
    }
    return n;
}

// A missed target is only noted in ok, so the second comparison still runs, while a failed set-up
// or a wrong row count returns at once.
bool measure(const char* engine, Connection& c, const Sizes& s)
{
    QElapsedTimer load;
    load.start();
    const bool server = bench::isServer(engine);
    if (!CreateDatabaseObjects(c) || !fill(c, s, server)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    // Fresh statistics after the bulk load let the planner choose by real row counts. PostgreSQL
    // refuses VACUUM inside a transaction, so this has to come after fill's commit.
    if (!bench::run(c, server ? "VACUUM (ANALYZE) Product, Customer, Invoice, InvoiceDetail, Receiver, ReceiverDetail"
                              : "ANALYZE"))
        return false;
    std::printf("%-10s loaded in %.1f s\n", engine, load.elapsed() / 1000.0);
    bool ok = true;

    const QDate from(2026, 3, 1), to(2026, 8, 31);
    int rows = 0;
    auto ms = bench::takeTurns(
        3, {[&] { rows = LoadInventoryReport(c, QString(), from, to)->rowCount(); },
            [&] {
                // The SQL comes from InventoryItemsSql and InventorySumQueries rather than from a
                // copy here, so a change to them reaches the reference too.
                bareRead(c, InventoryItemsSql(QString()));
                for (const InventorySumQuery& q : InventorySumQueries(from, to))
                    bareRead(c, q.sql, q.binds);
            }});
    ok &= bench::reportTurns(engine, "(a) inventory report, a half year", ms[0], ms[1], 1.5);
    // The report must hold one row per item; a time for any other number would not be comparable.
    if (rows != s.items) {
        std::fprintf(stderr, "%s: the report gave %d rows\n", engine, rows);
        return false;
    }

    QTemporaryDir dir;
    const QString ours = dir.filePath("CustomerList.csv"), bare = dir.filePath("bare.csv");
    ms = bench::takeTurns(
        3, {[&] {
                // Opening the recordset is timed too, as the reference also runs its query within
                // the turn.
                Recordset rs;
                QString error;
                if (!rs.open("Select * from Customer", c, CursorType::Static, LockType::ReadOnly)
                    || !WriteRecordsetCsv(ours, rs, &error)) {
                    std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
                    std::exit(1);
                }
            },
            [&] {
                QSqlQuery q(c.database());
                q.setForwardOnly(true);
                q.exec("Select * from Customer");
                QFile f(bare);
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                // Declared after f and so destroyed before it, which flushes the remaining text
                // while the file is still open and within the timed turn.
                QTextStream out(&f);
                const QSqlRecord r = q.record();
                QStringList names;
                for (int i = 0; i < r.count(); ++i)
                    names << r.fieldName(i);
                out << names.join(',') << "\r\n";
                while (q.next()) {
                    for (int i = 0; i < r.count(); ++i) {
                        if (i)
                            out << ',';
                        out << q.value(i).toString();
                    }
                    out << "\r\n";
                }
                out << "\r\n";
            }});
    ok &= bench::reportTurns(engine, "(b) CSV export of the customers", ms[0], ms[1], 1.5);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const auto scaled = bench::scaledBy(argc, argv, 100);
    // At full scale the receipt rows and invoice lines together make up the 2,000,000 lines.
    const Sizes s{scaled(100000), scaled(800000), scaled(1200000), scaled(100000)};
    std::printf("items %d, receipt rows %d, invoice lines %d, customers %d\n", s.items, s.receipts, s.issues, s.customers);
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, s); });
}
