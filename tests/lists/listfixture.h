/*
 * Supplies what the list tests share: a fixture that prepares session state, two levels of sample
 * rows, and helpers that turn columns or query results into one string to compare. SetUp inserts
 * no rows itself, so a test starts with seedLists, with seedDocuments, which includes it, or with
 * inserts of its own. Expected values in the tests come straight from these rows, so a changed
 * amount, date, status or name here can break checks in other files. Queries go through the
 * connection the base class opens, and fieldOf reports failures with the SQL and the engine's
 * errors.
 */
#pragma once
// A company database with tables and views on one engine, made the shared connection of the
// session, with a few rows in every master list; fresh settings files and the recording
// presenter cleared. For the tests of the list layer and its windows.
#include "core/appstate.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "lists/columnrules.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/sessiondbtest.h"

#include <QFile>
#include <QStringList>

// The captions of the visible columns (with widths: "Caption:width"), joined by " | ".
inline QString VisibleCaptions(const QVector<ListColumn>& columns, bool widths = false)
{
    // Hidden columns are skipped before joining. With widths, a visible column "Name" of 1500
    // twips gives "Name:1500"; with no visible column the result is an empty string.
    QStringList out;
    for (const ListColumn& c : columns)
        if (c.visible)
            out << (widths ? c.caption + ':' + QString::number(c.widthTwips) : c.caption);
    return out.join(" | ");
}

class ListDbTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because it prepares the connection that the seeding and the
        // helpers use.
        SessionDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These formats are shared by the whole program, so they are set again for each test and
        // do not depend on what ran before.
        PriceFormat = "###,##0.00";
        AmountFormat = "###,##0.00";
        TestPresenter().clear();
    }

    // Customers and vendors with types and totals, items with a category, type and stock,
    // statuses, and one row in each lookup list.
    void seedLists()
    {
        exec("insert into CustomerType (PKey, CustomerType, FullName) values (1, 'Retail', 'Retail'), "
             "(2, 'Trade', 'Trade')");
        exec("insert into VendorType (PKey, VendorType, FullName) values (1, 'Wholesale', 'Wholesale')");
        // FullName and CompanyName differ in each row, so a result shows which of the two a clause
        // reads. Customer 1 gets type 1, Retail, and no KeyCode of its own, yet the group filter
        // "retail" is expected to find it. Customer 3 has no type and no invoices.
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName, Phone1, Email, CustomerType, "
             "JobEndDate) values "
             "(1, 'C1', 'Zeller', 'Acme Tools', '555-1', 'z@acme.test', 1, '2026-03-01'), "
             "(2, 'C2', 'O''Brien', 'Ó Briain & Sons', '555-2', NULL, 2, NULL), "
             "(3, 'C3', 'ábel', '10% Outlet', NULL, NULL, NULL, NULL)");
        // The dates sit around a month end: 1002 falls on the afternoon of 31 January and 1003 on
        // 1 February, so a range ending on 31 January must take the first and leave the second.
        // Invoice 1003 has no status.
        exec("insert into Invoice (InvKey, InvNomer, Customer, TxnType, Status, Total, Date) values "
             "(1, '1001', 1, 0, 0, 120.5, '2026-01-05'), (2, '1002', 1, 0, 0, 1000, '2026-01-31 15:30:00'), "
             "(3, '1003', 2, 0, NULL, 12.5, '2026-02-01')");
        exec("insert into Vendor (VendorKey, VendorNomer, FullName, CompanyName, CustomerType) values "
             "(1, 'V1', 'Northwind', 'Northwind Traders', 1), (2, 'V2', 'Fabrikam', 'Fabrikam Inc', NULL)");
        exec("insert into ItemType (PKey, iType, ItemKey) values (1, 'Service', 1), (2, 'Inventory Part', 2)");
        // Prices and stock are set apart so that one limit separates the items: sales prices are
        // 1.25, 12.5 and 40, and the receiver lines below give Bolt 100, Anchor 7 and Setup none.
        exec("insert into Product (ProductKey, ProductCode, FullName, InvDescription, ProdType, SalesPrice, "
             "ListPrice, YourCost, KeyCode, MinQuantity, TaxInv, NonStock, NonDepleting) values "
             "(1, 'B-1', 'Bolt', 'Hex bolt', 2, 1.25, 0.8, 0.5, 'Hardware', 10, 1, 0, 0), "
             "(2, 'A-1', 'Anchor', 'Wall anchor', 2, 12.5, 8, 6.25, 'Hardware', 0, 0, 0, 0), "
             "(3, 'S-1', 'Setup', 'Setup service', 1, 40, 0, 0, 'Services', 0, 1, 1, 1)");
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer, Warehouse) "
             "values ('R1', 1, 100, 0.5, 0, 0, 1), ('R1', 2, 7, 6.25, 0, 0, 1)");
        exec("insert into Status (StatusCode, StatusName) values (0, 'Approved'), (1, 'Rental'), (2, 'Returned')");
        exec("insert into Warehouse (PKey, FullName, Inactive) values (1, '_Wrenfold', 0), (2, 'Back store', 1)");
        exec("insert into PaymentTerms (PKey, PaymentTerm, Inactive) values (1, 'Net 30', 0)");
        exec("insert into Comments (PKey, Comments, Inactive) values (1, 'Thank you!', 0)");
        exec("insert into JobType (PKey, JobType, FullName, Inactive) values (1, 'Repairs', 'Repairs', 0)");
        exec("insert into SalesTaxCode (PKey, TaxCode, Description, Taxable, Inactive) values "
             "(1, 'Tax', 'Taxable sales', 1, 0)");
        exec("insert into ShipMethod (PKey, ShippingMethod, Inactive) values (1, 'UPS', 0)");
        exec("insert into PaymentMethod (PKey, PaymentMethod, PaymentType, Inactive) values (1, 'Cash', 'Cash', 0)");
    }

    // seedLists, then documents of every kind with statuses 0, 1, 2 and empty, an assembly
    // (item 4), and lines on two locations: on location 1 item 1 has 85 (100 received, 10 on
    // invoice 1001, 5 transferred out, 50 on the returned invoice 1005 not counted), item 2 has
    // 5 (7 received, 2 used by the work order), item 3 none, item 4 the 1 the work order built;
    // on location 2 item 1 has the 5 transferred in and item 2 -1 (a line without status).
    void seedDocuments()
    {
        // Has to run first: the updates below change invoices 1 to 3, and the new documents refer
        // to its customers, vendors and items. A test therefore calls one of the two methods, not
        // both.
        seedLists();
        exec("insert into Status (StatusCode, StatusName) values (3, 'Waiting'), (4, 'Cancel')");
        exec("insert into Product (ProductKey, ProductCode, FullName, InvDescription, ProdType, SalesPrice, "
             "ListPrice, YourCost, KeyCode, TaxInv, NonStock, NonDepleting) values "
             "(4, 'K-1', 'Kit', 'Bolt and anchor kit', 12, 20, 0, 9, 'Kits', 0, 0, 0)");
        exec("update Invoice set KeyCode = 'North', DateRequired = '2026-02-10' where InvKey = 1");
        exec("update Invoice set KeyCode = 'South' where InvKey in (2, 3)");
        exec("insert into Invoice (InvKey, InvNomer, Customer, TxnType, Status, Total, Date, KeyCode, Warehouse, "
             "TermPkey, OrdKey, Salesperson) values "
             "(4, '1004', 1, 0, 1, 40, '2026-02-02', 'North', 1, NULL, NULL, NULL), "
             "(5, '1005', 1, 0, 2, 50, '2026-02-03', 'North', 1, NULL, NULL, NULL), "
             "(6, '000001sr', 1, 1, 0, 15, '2026-02-04', 'Counter', 1, NULL, NULL, NULL), "
             "(7, '000001wo', 1, 2, 0, 0, '2026-02-05', 'Shop', 1, 1, 100, NULL), "
             "(8, '000001tr', NULL, 3, 0, 0, '2026-02-06', 'Moves', 1, 2, NULL, 'Ann')");
        // The work order and transfer lines carry InvKey -3 and not 7 or 8, so InvNomer is what
        // ties them to their documents here. The line of invoice 1003 has no status but still
        // counts, which takes item 2 on location 2 to -1.
        exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, UnitPrice, Warehouse, Status) values "
             "(1, '1001', 1, 10, 1.25, 1, 0), (5, '1005', 1, 50, 1.25, 1, 2), (-3, '000001wo', 2, 2, 0, 1, 0), "
             "(-3, '000001tr', 1, 5, 0, 1, 0), (3, '1003', 2, 1, 12.5, 2, NULL)");
        exec("insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, ProductCode, Description, ToDayReceiv, "
             "UnitPrice, Costs, Status, Transfer, Warehouse) values "
             "(100, 'm', 4, 'K-1', 'Bolt and anchor kit', 1, 9, 9, 0, 0, 1), "
             "(101, 't', 1, 'B-1', 'Hex bolt', 5, 0, 0.5, 0, 8, 2)");
        // Orders 2001 to 2004 run through status 0, 1, 2 and none, so a list that loses rows
        // without a status shows up; 2005 belongs to another customer.
        exec("insert into SOrder (InvKey, InvNomer, Customer, Status, Total, Date, KeyCode) values "
             "(1, '2001', 1, 0, 100, '2026-03-01', 'North'), (2, '2002', 1, 1, 200, '2026-03-02', 'North'), "
             "(3, '2003', 1, 2, 300, '2026-03-03', 'South'), (4, '2004', 1, NULL, 400, '2026-03-04', 'South'), "
             "(5, '2005', 2, 0, 500, '2026-03-05', 'South')");
        exec("insert into Estimate (InvKey, InvNomer, Customer, Status, Total, Date, KeyCode) values "
             "(1, '3001', 2, 0, 75, '2026-03-06', 'West')");
        exec("insert into POrder (POrdKey, POrdNomer, Vendor, Status, Total, Date, DateRequired, KeyCode) values "
             "(1, '4001', 1, 0, 60, '2026-03-07', '2026-03-20', 'Bulk'), (2, '4002', 1, 2, 70, '2026-03-08', NULL, "
             "'Bulk'), (3, '4003', 1, NULL, 80, '2026-03-09', NULL, 'Bulk')");
        exec("insert into Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, Status, Total, Date, DateReceived, "
             "KeyCode, Warehouse) values "
             "(1, 'R1', 0, 1, 0, 53.75, '2026-01-02', '2026-01-03', 'Bulk', 1), "
             "(2, 'ADJ1', 4, NULL, 0, 0, '2026-01-04', NULL, 'Count', 2)");
        exec("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, PaidAmount, KeyCode, Status) values "
             "(1, '5001', 1, '2026-03-10', 20, 'Cash', 0)");
        exec("insert into PaymentVen (PaymentKey, PaymentNomer, Customer, Date, PaidAmount, KeyCode, Status) values "
             "(1, '6001', 1, '2026-03-11', 30, 'Bank', 0)");
    }

    // One field of every row of a query, joined by ",".
    QString fieldOf(const QString& sql, const QString& field)
    {
        auto rs = conn->query(sql);
        EXPECT_TRUE(rs) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
        // A failed query gives "<error>" and not an empty string, so it cannot pass for a query
        // that found no rows.
        return rs ? FieldFromHere(*rs, field) : QString("<error>");
    }

    // Being a member, the locale is set before SetUp runs and released after TearDown, so seeding,
    // formatting and the test body all see English number and date rules.
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};
