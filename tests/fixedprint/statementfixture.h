/*
 * Fills the test database with one company, two customers and a vendor, then with their documents
 * and payments, for tests that print statements. SetUp lets the base class prepare the schema and
 * stops if that skipped or failed; the parties go in first, then invoices, payments and receipts,
 * with the rows that apply payments to them. Rows sit on both edges of the period, and those that
 * must not count carry amounts that would visibly change a sum. at() and status() turn table cells
 * into bound values, and march1() and march31() give derived tests the matching period.
 */
#pragma once
// A company for statements of March 2024: customer 1 with invoices, sales receipts, a work order
// and payments of every status before, inside and after the period, some applied; customer 2
// without a company name and with one invoice; vendor 1 with receipts and payments. Keys are
// fixed so tests can name them.
//
// Customer 1: opening (100 + 7) - 40 = 67; rows A-010 25 (paid 15), A-009 6, A-011 4, A-012 10;
// payments in the period 5; closing 67 + 45 - 5 = 107.
// Vendor 1: opening 20 - 6 = 14; rows R-2 8, R-4 11 (paid 11); payments 3; closing 30.
#include "support/schematest.h"

#include <QDateTime>

class StatementFixture : public SchemaTest {
protected:
    StatementFixture() : SchemaTest(Objects::TablesAndViews) {}

    // The text has to match the pattern, minutes included; otherwise fromString gives an invalid
    // QDateTime instead of an error.
    static QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm"); }
    // A negative s becomes a null variant that still has the type Int, so the column is bound as
    // NULL.
    static QVariant status(int s) { return s < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(s); }

    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // asked for before anything is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Company (CompanyKey, CompanyName, BillingAddress1, BillingAddress2, Phone1) "
             "values (1, 'Stocklane Test Co', 'Main Street 1', 'Springfield', '555-1')");
        exec("insert into Customer (CustomerKey, CustomNomer, CompanyName, FullName, BillingAddress1, Phone1) "
             "values (1, 'C-1', 'Birch & Co', 'Birch', '1 Elm St', '555-11')");
        // CompanyName holds blanks, not NULL, and FullName has blanks around it. The statement is
        // expected to be headed Cedar Person, which needs both the fallback to FullName and the
        // trimming.
        exec("insert into Customer (CustomerKey, CustomNomer, CompanyName, FullName, BillingAddress1) "
             "values (2, 'C-2', '  ', '  Cedar Person ', '2 Oak St')");
        exec("insert into Vendor (VendorKey, VendorNomer, CompanyName, FullName) values (1, 'V-1', 'Acme Supply', 'Acme')");

        // The rows that count have type 0 and status 0, 1 or empty. Before March that leaves 100 +
        // 7, without A-003 (status 2) and S-001 (type 1); in March it leaves 25 + 10 + 4 + 6 = 45,
        // without W-001 and A-013. A-012 is dated 23:00 on the last day, so the period has to
        // cover that whole day.
        const struct {
            int key;
            const char* number;
            int txnType;
            int customer;
            const char* date;
            double total;
            int status; // -1: empty
            const char* notes;
        } invoices[] = {
            {1, "A-001", 0, 1, "2024-02-10 00:00", 100, 0, nullptr},
            {2, "A-002", 0, 1, "2024-02-11 00:00", 7, -1, nullptr},
            {3, "A-003", 0, 1, "2024-02-12 00:00", 50, 2, nullptr},
            {4, "S-001", 1, 1, "2024-02-13 00:00", 30, 0, nullptr},
            {5, "W-001", 2, 1, "2024-03-05 00:00", 44, 0, nullptr},
            {6, "A-010", 0, 1, "2024-03-01 00:00", 25, 1, "first day"},
            {7, "A-012", 0, 1, "2024-03-31 23:00", 10, -1, nullptr},
            {8, "A-011", 0, 1, "2024-03-31 00:00", 4, 0, nullptr},
            {9, "A-009", 0, 1, "2024-03-31 00:00", 6, 0, nullptr},
            {10, "A-013", 0, 1, "2024-03-15 00:00", 99, 3, nullptr},
            {11, "A-014", 0, 1, "2024-04-01 00:00", 1000, 0, nullptr},
            {12, "B-001", 0, 2, "2024-03-10 00:00", 500, 0, nullptr},
        };
        for (const auto& i : invoices)
            exec("insert into Invoice (InvKey, InvNomer, TxnType, Customer, Date, Total, Status, Notes) values (?, ?, ?, ?, ?, ?, ?, ?)",
                 {i.key, i.number, i.txnType, i.customer, at(i.date), i.total, status(i.status),
                  i.notes ? QVariant(i.notes) : QVariant(QMetaType(QMetaType::QString))});

        // P-3 with status 2 would move the closing balance by 1000 and P-4 falls after the period,
        // so P-2 alone makes the 5 paid in March. Deposit is derived below as total less paid: 40
        // - 40 = 0 for P-1, 1000 - 0 = 1000 for P-3.
        const struct {
            const char* table;
            int key;
            const char* number;
            const char* date;
            double total;
            double paid;
            int status;
        } payments[] = {
            {"Payment", 1, "P-1", "2024-02-20 00:00", 40, 40, 0},  {"Payment", 2, "P-2", "2024-03-01 00:00", 5, 5, -1},
            {"Payment", 3, "P-3", "2024-03-10 00:00", 1000, 0, 2}, {"Payment", 4, "P-4", "2024-04-02 00:00", 3, 0, 0},
            {"PaymentVen", 1, "V-1", "2024-02-15 00:00", 6, 0, 0}, {"PaymentVen", 2, "V-2", "2024-03-20 00:00", 3, 3, 0},
        };
        // A table name cannot be a bound parameter, so arg() puts it into the text. Both tables
        // call the party column Customer; in PaymentVen the 1 is the vendor's key.
        for (const auto& p : payments)
            exec(QString("insert into %1 (PaymentKey, PaymentNomer, Customer, Date, Total, PaidAmount, Deposit, Status) "
                         "values (?, ?, 1, ?, ?, ?, ?, ?)")
                     .arg(p.table),
                 {p.key, p.number, at(p.date), p.total, p.paid, p.total - p.paid, status(p.status)});
        // Invoice A-010 paid 5 in the period and 10 after it; a cancelled application to A-011.
        exec("insert into PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status) values "
             "(1, 'P-2', 'Invoice', 6, 'A-010', 5, 0), (2, 'P-9', 'Invoice', 6, 'A-010', 10, NULL), "
             "(3, 'P-3', 'Invoice', 8, 'A-011', 2, 2)");

        // R-3 with status 5 stays out, so March has 8 + 11 = 19 and the closing balance is 14 + 19
        // - 3 = 30.
        const struct {
            int key;
            const char* number;
            const char* date;
            double total;
            int status;
        } receipts[] = {
            {1, "R-1", "2024-02-01 00:00", 20, 0},
            {2, "R-2", "2024-03-02 00:00", 8, -1},
            {3, "R-3", "2024-03-03 00:00", 9, 5},
            {4, "R-4", "2024-03-04 00:00", 11, 1},
        };
        for (const auto& r : receipts)
            exec("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Date, Total, Status) values (?, ?, 1, ?, ?, ?)",
                 {r.key, r.number, at(r.date), r.total, status(r.status)});
        // The 11 applied here differs from V-2's own total of 3, so a statement that mixed up the
        // paid amount of R-4 with the period's payments would show it.
        exec("insert into PaymentDetailVen (PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status) "
             "values (1, 'V-2', 'Receive', 4, 'R-4', 11, 0)");
    }

    static QDate march1() { return QDate(2024, 3, 1); }
    static QDate march31() { return QDate(2024, 3, 31); }
};
