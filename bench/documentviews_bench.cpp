// Balance and document views against the bare sums they are built on, on SQLite and on
// PostgreSQL (when STOCKLANE_PG_* name a server), with 20,000 customers, 2,000 vendors,
// 500,000 invoices, 200,000 payments with one detail row each and 50,000 sales orders.
// (a) The whole customer list (CustomerBalance2) against a bare GROUP BY of the counting
//     invoice totals per customer plus a read of the Customer columns it shows: target <= 3.
// (b) One row read by key, as the balance box, statements and editors read it, against the
//     bare indexed sums of that party or document: target <= 20.
// Every query is read whole through Connection::query; view and bare sums take turns five
// times (min and median of the ratios). No parallel query on PostgreSQL.
// Usage: bench_documentviews_bench [scale]   (scale 1 = the figures above)
#include "benchsupport.h"
#include "database/schema.h"
#include "database/schemacatalog.h"

#include <QCoreApplication>

namespace {

struct Sizes {
    int customers, vendors, invoices, payments, orders, receipts, vendorPayments;
};

bool fill(Connection& c, const Sizes& s)
{
    if (!bench::makeNumbers(c, std::max(s.invoices, s.payments)))
        return false;
    Transaction t(c);
    const QStringList statements = {
        bench::numberedRows("Customer (CustomerKey, CustomNomer, FullName, CompanyName, CustomerType, Hold)",
                            "i, 'C' || i, 'Customer ' || i, 'Company ' || i, i % 5, 0", s.customers),
        bench::numberedRows("Vendor (VendorKey, VendorNomer, FullName, CompanyName, CustomerType, Hold)",
                            "i, 'V' || i, 'Vendor ' || i, 'Company ' || i, i % 5, 0", s.vendors),
        // Every 20th a sales receipt, every 10th status 1, every 37th status 2; every 10th made
        // from a sales order.
        bench::numberedRows("Invoice (InvKey, InvNomer, TxnType, Customer, Status, Total, OrdKey)",
                            QString("i, 'I-' || i, CASE WHEN i % 20 = 0 THEN 1 ELSE 0 END, i % %1 + 1, "
                                    "CASE WHEN i % 10 = 0 THEN 1 WHEN i % 37 = 0 THEN 2 ELSE 0 END, i % 1000, "
                                    "CASE WHEN i % 10 = 1 THEN i % %2 + 1 ELSE 0 END")
                                .arg(s.customers)
                                .arg(s.orders),
                            s.invoices),
        bench::numberedRows("SOrder (InvKey, InvNomer, Customer, Status, Total)",
                            QString("i, 'SO-' || i, i % %1 + 1, 0, 500").arg(s.customers), s.orders),
        bench::numberedRows("Payment (PaymentKey, PaymentNomer, Customer, Status, PaidAmount)",
                            QString("i, 'P-' || i, i % %1 + 1, CASE WHEN i % 11 = 0 THEN 2 ELSE 0 END, 10")
                                .arg(s.customers),
                            s.payments),
        // Every 5th applied to a sales order, the others to invoices.
        bench::numberedRows("PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, PaidAmount, Status)",
                            QString("i, 'P-' || i, CASE WHEN i % 5 = 0 THEN 'Order' ELSE 'Invoice' END, "
                                    "CASE WHEN i % 5 = 0 THEN i % %1 + 1 ELSE (i * 7) % %2 + 1 END, 10, "
                                    "CASE WHEN i % 11 = 0 THEN 2 ELSE 0 END")
                                .arg(s.orders)
                                .arg(s.invoices),
                            s.payments),
        bench::numberedRows("Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, Status, Total)",
                            QString("i, 'R-' || i, 0, i % %1 + 1, i % 3, 100").arg(s.vendors), s.receipts),
        bench::numberedRows("PaymentVen (PaymentKey, PaymentNomer, Customer, Status, PaidAmount)",
                            QString("i, 'PV-' || i, i % %1 + 1, 0, 50").arg(s.vendors), s.vendorPayments),
    };
    if (!bench::runEach(c, statements))
        return false;
    return t.commit() && bench::run(c, "DROP TABLE N");
}

bool measure(const char* engine, Connection& c, const Sizes& s)
{
    if (!CreateDatabaseObjects(c) || !fill(c, s)) {
        std::fprintf(stderr, "%s set-up failed: %s\n", engine, qPrintable(c.errors().value(0).description));
        return false;
    }
    if (bench::isServer(engine)
        && !bench::run(c, "ANALYZE Customer, Vendor, Invoice, SOrder, Payment, PaymentDetail, Receiver, PaymentVen"))
        return false;
    bool ok = true;

    // (a) The whole customer list, against the sums it is built on and the Customer columns
    // it shows (no more: a wider read would flatter the view).
    int listed = 0;
    ok = bench::compare(
             engine, "(a) CustomerBalance2, whole list",
             [&] { listed = bench::readAll(c, "SELECT * FROM CustomerBalance2"); },
             [&] {
                 bench::readAll(c, "SELECT Customer, Sum(Total) FROM Invoice WHERE TxnType=0 AND (Status=0 OR Status IS "
                                   "NULL) GROUP BY Customer");
                 bench::readAll(c, "SELECT CustomerKey, FullName, CompanyName, Phone1, CustomerType, Email, FirstName, "
                                   "LastName, Fax, Contact, BillingCity, BillingState, BillingCountry, Hold, CreditLimit, "
                                   "JobStartDate, JobProjectedEndDate, JobEndDate FROM Customer");
             },
             3)
         && ok;
    if (listed != s.customers) {
        std::fprintf(stderr, "%s: CustomerBalance2 gave %d rows\n", engine, listed);
        return false;
    }

    // (b) Rows by key: 200 keys each, the same keys for the view and the bare sums.
    std::vector<int> keys(200);
    auto byKey = [&](const char* what, int range, const QString& view, const QStringList& bare) {
        for (int& k : keys)
            k = int(QRandomGenerator::global()->bounded(range)) + 1;
        ok = bench::compare(
                 engine, what,
                 [&] {
                     for (int k : keys)
                         bench::readAll(c, view, {k});
                 },
                 [&] {
                     for (int k : keys)
                         for (const QString& sql : bare)
                             bench::readAll(c, sql, {k});
                 },
                 20)
             && ok;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const auto scaled = bench::scaledBy(argc, argv, 10);
    const Sizes sizes{scaled(20000), scaled(2000),  scaled(500000), scaled(200000),
                      scaled(50000), scaled(100000), scaled(40000)};
    return bench::onBothEngines([&](const char* engine, Connection& c) { return measure(engine, c, sizes); });
}
