// Balance and document views against the bare sums they are built on, on SQLite and on
// PostgreSQL (when STOCKLANE_PG_* name a server), with 20,000 customers, 2,000 vendors,
// 500,000 invoices, 200,000 payments with one detail row each and 50,000 sales orders.
// (a) The whole customer list (CustomerBalance2) against a bare GROUP BY of the counting
//     invoice totals per customer plus a plain read of Customer: target <= 3.
// (b) One row read by key, as the balance box, statements and editors read it, against the
//     bare indexed sums of that party or document: target <= 20.
// Also prints the whole document lists against a plain read of their header table.
// Every query is read whole through Connection::query. No parallel query on PostgreSQL.
// Usage: bench_documentviews_bench [scale]   (scale 1 = the figures above)
#include "core/connection.h"
#include "core/recordset.h"
#include "database/schema.h"
#include "database/schemacatalog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

struct Sizes {
    int customers, vendors, invoices, payments, orders, receipts, vendorPayments;
};

// Median of five runs, in milliseconds.
double medianMs(const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

int readAll(Connection& c, const QString& sql, const QVariantList& binds = {})
{
    auto rs = c.query(sql, binds);
    if (!rs) {
        std::fprintf(stderr, "query failed: %s\n%s\n", qPrintable(c.errors().value(0).description), qPrintable(sql));
        std::exit(1);
    }
    int n = 0;
    for (; !rs->eof(); rs->moveNext())
        n += rs->fieldCount() > 0;
    return n;
}

bool run(Connection& c, const char* sql)
{
    if (c.execute(sql))
        return true;
    std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(c.errors().value(0).description), sql);
    return false;
}

// Fills the tables from a numbers table with portable SQL.
bool fill(Connection& c, const Sizes& s)
{
    const int most = std::max(s.invoices, s.payments);
    if (!run(c, "CREATE TABLE N (i integer)"))
        return false;
    Transaction t(c);
    for (int start = 1; start <= most; start += 1000) {
        QStringList values;
        for (int i = start; i < std::min(most + 1, start + 1000); ++i)
            values << QString("(%1)").arg(i);
        if (!c.execute("INSERT INTO N (i) VALUES " + values.join(',')))
            return false;
    }
    const QString statements[] = {
        QString("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName, CustomerType, Hold) "
                "SELECT i, 'C' || i, 'Customer ' || i, 'Company ' || i, i % 5, 0 FROM N WHERE i <= %1")
            .arg(s.customers),
        QString("INSERT INTO Vendor (VendorKey, VendorNomer, FullName, CompanyName, CustomerType, Hold) "
                "SELECT i, 'V' || i, 'Vendor ' || i, 'Company ' || i, i % 5, 0 FROM N WHERE i <= %1")
            .arg(s.vendors),
        // Every 20th a sales receipt, every 10th status 1, every 37th status 2; every 10th made
        // from a sales order.
        QString("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, Total, OrdKey) "
                "SELECT i, 'I-' || i, CASE WHEN i % 20 = 0 THEN 1 ELSE 0 END, i % %2 + 1, "
                "CASE WHEN i % 10 = 0 THEN 1 WHEN i % 37 = 0 THEN 2 ELSE 0 END, i % 1000, "
                "CASE WHEN i % 10 = 1 THEN i % %3 + 1 ELSE 0 END FROM N WHERE i <= %1")
            .arg(s.invoices)
            .arg(s.customers)
            .arg(s.orders),
        QString("INSERT INTO SOrder (InvKey, InvNomer, Customer, Status, Total) "
                "SELECT i, 'SO-' || i, i % %2 + 1, 0, 500 FROM N WHERE i <= %1")
            .arg(s.orders)
            .arg(s.customers),
        QString("INSERT INTO Payment (PaymentKey, PaymentNomer, Customer, Status, PaidAmount) "
                "SELECT i, 'P-' || i, i % %2 + 1, CASE WHEN i % 11 = 0 THEN 2 ELSE 0 END, 10 FROM N WHERE i <= %1")
            .arg(s.payments)
            .arg(s.customers),
        // Every 5th applied to a sales order, the others to invoices.
        QString("INSERT INTO PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                "SELECT i, 'P-' || i, CASE WHEN i % 5 = 0 THEN 'Order' ELSE 'Invoice' END, "
                "CASE WHEN i % 5 = 0 THEN i % %2 + 1 ELSE (i * 7) % %3 + 1 END, 10, "
                "CASE WHEN i % 11 = 0 THEN 2 ELSE 0 END FROM N WHERE i <= %1")
            .arg(s.payments)
            .arg(s.orders)
            .arg(s.invoices),
        QString("INSERT INTO Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, Status, Total) "
                "SELECT i, 'R-' || i, 0, i % %2 + 1, i % 3, 100 FROM N WHERE i <= %1")
            .arg(s.receipts)
            .arg(s.vendors),
        QString("INSERT INTO PaymentVen (PaymentKey, PaymentNomer, Customer, Status, PaidAmount) "
                "SELECT i, 'PV-' || i, i % %2 + 1, 0, 50 FROM N WHERE i <= %1")
            .arg(s.vendorPayments)
            .arg(s.vendors),
    };
    for (const QString& sql : statements)
        if (!c.execute(sql)) {
            std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(c.errors().value(0).description), qPrintable(sql));
            return false;
        }
    return t.commit() && c.execute("DROP TABLE N");
}

bool measure(const char* engine, Connection& c, const Sizes& s)
{
    if (!CreateDatabaseObjects(c) || !fill(c, s)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    if (c.isPostgres() && !(run(c, "SET max_parallel_workers_per_gather = 0") && run(c, "ANALYZE Customer, Vendor, Invoice, SOrder, Payment, PaymentDetail, Receiver, PaymentVen")))
        return false;
    bool ok = true;
    auto report = [&](const char* what, double view, double bare, double target) {
        const double ratio = view / bare;
        ok = ok && ratio <= target;
        std::printf("%-10s %-40s view %9.2f ms  bare %9.2f ms  ratio %6.2f  (target <= %g)%s\n", engine, what, view,
                    bare, ratio, target, ratio <= target ? "" : "  MISSED");
    };

    // (a) The whole customer list.
    int listed = 0;
    const double list = medianMs([&] { listed = readAll(c, "SELECT * FROM CustomerBalance2"); });
    const double bareList = medianMs([&] {
        readAll(c, "SELECT Customer, Sum(Total) FROM Invoice WHERE TxnType=0 AND (Status=0 OR Status IS NULL) "
                   "GROUP BY Customer");
        readAll(c, "SELECT * FROM Customer");
    });
    if (listed != s.customers) {
        std::fprintf(stderr, "%s: CustomerBalance2 gave %d rows\n", engine, listed);
        return false;
    }
    report("(a) CustomerBalance2, whole list", list, bareList, 3);

    // The document lists load these whole; against a plain read of the header table (no target).
    const std::pair<const char*, const char*> lists[] = {
        {"InvPay2", "Invoice"}, {"InvPay0", "Invoice"}, {"OrderSale", "SOrder"}, {"PaymentApply", "Payment"},
        {"ReceivPay", "Receiver"}, {"VendorBalance1", "Vendor"}};
    for (const auto& [view, table] : lists) {
        const double v = medianMs([&] { readAll(c, QString("SELECT * FROM ") + view); });
        const double b = medianMs([&] { readAll(c, QString("SELECT * FROM ") + table); });
        std::printf("%-10s (info) %-33s view %9.2f ms  table %8.2f ms  ratio %6.2f\n", engine,
                    qPrintable(QString(view) + " whole list"), v, b, v / b);
    }

    // (b) Rows by key: 200 keys each, the same keys for the view and the bare sums.
    std::vector<int> keys(200);
    auto byKey = [&](const char* what, int range, const QString& view, const QStringList& bare) {
        for (int& k : keys)
            k = int(QRandomGenerator::global()->bounded(range)) + 1;
        const double v = medianMs([&] {
            for (int k : keys)
                readAll(c, view, {k});
        });
        const double b = medianMs([&] {
            for (int k : keys)
                for (const QString& sql : bare)
                    readAll(c, sql, {k});
        });
        report(what, v, b, 20);
    };
    byKey("(b) CustomerBalance by CustomerKey", s.customers, "SELECT * FROM CustomerBalance WHERE CustomerKey = ?",
          {"SELECT Sum(Total) FROM Invoice WHERE Customer = ? AND TxnType=0 AND (Status=0 OR Status IS NULL)",
           "SELECT Sum(PaidAmount) FROM Payment WHERE Customer = ? AND (Status=0 OR Status IS NULL)"});
    byKey("(b) VendorBalance by CustomerKey", s.vendors, "SELECT * FROM VendorBalance WHERE CustomerKey = ?",
          {"SELECT Sum(Total) FROM Receiver WHERE Vendor = ? AND Status < 2",
           "SELECT Sum(PaidAmount) FROM PaymentVen WHERE Customer = ? AND (Status < 2 OR Status IS NULL)"});
    byKey("(b) InvPay by InvKey", s.invoices, "SELECT * FROM InvPay WHERE InvKey = ?",
          {"SELECT Sum(PaidAmount) FROM PaymentDetail WHERE InvKey = ? AND Payment='Invoice' AND "
           "(Status < 2 OR Status IS NULL)"});
    byKey("(b) OrderSale by InvKey", s.orders, "SELECT * FROM OrderSale WHERE InvKey = ?",
          {"SELECT Sum(PaidAmount) FROM PaymentDetail WHERE InvKey = ? AND Payment='Order' AND "
           "(Status < 2 OR Status IS NULL)",
           "SELECT Sum(case Status when 0 then Total else 0 end) FROM Invoice WHERE OrdKey = ? AND "
           "(TxnType=0 OR TxnType=1)"});
    return ok;
}

QString serverString(const QString& db)
{
    QString password = qEnvironmentVariable("STOCKLANE_PG_PASSWORD");
    return QStringLiteral("Provider= 'PostgreSQL' ;User ID= '%1';Password= '%2';Initial Catalog= '%3';Data Source=%4:%5")
        .arg(qEnvironmentVariable("STOCKLANE_PG_USER"), password.replace('\'', "''"), db,
             qEnvironmentVariable("STOCKLANE_PG_HOST"), qEnvironmentVariable("STOCKLANE_PG_PORT", "5432"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const double scale = argc > 1 ? std::max(0.01, QString(argv[1]).toDouble()) : 1.0;
    auto scaled = [scale](int n) { return std::max(10, int(n * scale)); };
    const Sizes sizes{scaled(20000), scaled(2000),  scaled(500000), scaled(200000),
                      scaled(50000), scaled(100000), scaled(40000)};
    int rc = 0;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("bench.sqlite");
        sqlite3* bare = nullptr;
        sqlite3_open(path.toUtf8().constData(), &bare);
        sqlite3_exec(bare, "create table x_(a); drop table x_;", nullptr, nullptr, nullptr);
        sqlite3_close(bare);
        Connection c;
        if (!c.open("Provider= 'SQLite';Data Source= '" + path + "'") || !measure("SQLite", c, sizes))
            rc = 1;
    }
    if (qEnvironmentVariableIsEmpty("STOCKLANE_PG_HOST")) {
        std::printf("PostgreSQL skipped: STOCKLANE_PG_HOST is not set\n");
        return rc;
    }
    const QString dbName = QStringLiteral("sl_bench_%1").arg(QRandomGenerator::global()->generate(), 0, 36);
    Connection admin;
    if (!admin.open(serverString("postgres"))
        || !admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' "
                                         "LC_CTYPE 'C.UTF-8' LC_COLLATE 'C'")
                              .arg(dbName))) {
        std::fprintf(stderr, "PostgreSQL set-up failed: %s\n", qPrintable(admin.errors().value(0).description));
        return 1;
    }
    {
        Connection c;
        if (!c.open(serverString(dbName)) || !measure("PostgreSQL", c, sizes))
            rc = 1;
    }
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(dbName));
    return rc;
}
