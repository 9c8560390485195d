#pragma once
// Rows for the dashboard's four lists: items around their minimum quantity, receipts and an
// adjustment with payments, sales orders with the invoices made from them, invoices with
// payments. Shared by the tests of the lists and of the main window's panel.
#include <QString>
#include <functional>

// What each list shows of these rows (by the first visible field, in the list's order):
//   reorder:  O'Hara ñut 50% (no vendor), Nut (Fabrikam, reorder 8 from the minimum), Bolt (15)
//   bills:    R1 (balance 60), R4 (10)
//   orders:   S4 (25), S1 (70)
//   invoices: 1004 (12.5), 1001 (20)
inline void SeedDashboardRows(const std::function<void(const QString&)>& exec)
{
    exec("insert into Vendor (VendorKey, VendorNomer, FullName) values (1, 'Northwind', 'Northwind'), "
         "(2, 'Fabrikam', 'Fabrikam')");
    exec("insert into Customer (CustomerKey, CustomNomer, FullName) values (1, 'Zeller', 'Zeller'), "
         "(2, 'Ólafur', 'Ólafur')");
    // Stock 3 + on order 2 against a minimum of 10 (Bolt) or 5 (Exact, not listed); Nut's
    // target of 0 makes its Reorder negative; Plenty is well stocked.
    exec("insert into Product (ProductKey, ProductCode, FullName, ProdType, ListPrice, MinQuantity, TargetQuantity, "
         "PrefVendorKey, NonStock, NonDepleting, TaxPO) values "
         "(1, 'B-1', 'Bolt', 2, 0.8, 10, 20, 1, 0, 0, 0), (2, 'E-1', 'Exact', 2, 1, 5, 20, 1, 0, 0, 0), "
         "(3, 'N-1', 'Nut', 2, 0.1, 10, 0, 2, 0, 0, 0), (4, 'P-1', 'Plenty', 2, 2, 1, 5, 1, 0, 0, 0), "
         "(5, 'O-1', 'O''Hara ñut 50%', 2, 3, 4, 4, NULL, 0, 0, 0)");
    exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer, Warehouse) "
         "values ('R1', 1, 3, 0.5, 0, 0, 1), ('R1', 2, 3, 0.5, 0, 0, 1), ('R1', 3, 2, 0.1, 0, 0, 1), "
         "('R1', 4, 100, 1, 0, 0, 1)");
    exec("insert into POrderDetail (POrdKey, POrdNomer, ProductKey, Quantity, UnitPrice, Status) values "
         "(1, 'P1', 1, 2, 0.5, 0), (1, 'P1', 2, 2, 0.5, 0)");

    // Receipts: R1 part paid, R2 of status 2, A1 an adjustment, R3 paid, R4 of status 1.
    exec("insert into Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, Status, Total, Date) values "
         "(1, 'R1', 0, 1, 0, 100, '2026-01-10'), (2, 'R2', 0, 1, 2, 50, '2026-01-01'), "
         "(3, 'A1', 4, 1, 0, 30, '2026-01-02'), (4, 'R3', 0, 2, 0, 20, '2026-01-05'), "
         "(5, 'R4', 0, 2, 1, 10, '2026-01-20')");
    exec("insert into PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount, Status) values "
         "('V1', 'Receive', 1, 40, 0), ('V2', 'Receive', 4, 20, 0)");

    // Sales orders: S1 part invoiced, S2 of status 1, S3 fully invoiced, S4 not invoiced.
    exec("insert into SOrder (InvKey, InvNomer, Customer, Status, Total, Date) values "
         "(1, 'S1', 1, 0, 100, '2026-02-01'), (2, 'S2', 1, 1, 50, '2026-01-01'), "
         "(3, 'S3', 2, 0, 40, '2026-01-02'), (4, 'S4', 2, 0, 25, '2026-01-15')");
    // Invoices: 1001 part paid, 1002 paid, 1003 of status 2, 1004 without a status, at a time of day.
    exec("insert into Invoice (InvKey, InvNomer, Customer, TxnType, Status, Total, Date, OrdKey) values "
         "(1, '1001', 1, 0, 0, 30, '2026-02-02', 1), (2, '1002', 2, 0, 0, 40, '2026-01-03', 3), "
         "(3, '1003', 1, 0, 2, 15, '2026-01-04', NULL), (4, '1004', 2, 0, NULL, 12.5, '2026-01-31 15:30:00', NULL)");
    exec("insert into PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) values "
         "('C1', 'Invoice', 1, 10, 0), ('C2', 'Invoice', 2, 40, 0)");
}
