#include "viewfixture.h"

namespace {
class DocumentViews : public ViewFixtureTest {};

// Payment rows: P-1 applies 40 to I-1 and 20 to I-2; P-2 (status 2) 25 to I-1; P-3 has no
// rows; P-4 (status 1) 30 to I-6; P-5 100 and 50 to sales order 1. Vendor: PV-1 100 and 50
// to purchase order 1; PV-2 (empty status) 10 and PV-3 (status 2) 7 to receipt 1.
TEST_P(DocumentViews, PaymentApplicationsCountByStatus)
{
    ExpectViewRows(*conn, {
        {"SELECT PayDetKey FROM PaymentDetaili ORDER BY PayDetKey", {"1", "2", "4"}},
        // A status-2 row counts nowhere, here neither.
        {"SELECT InvKey, Paid FROM PaymentDetaili2 ORDER BY InvKey", {"1|40", "2|20", "6|30"}},
        {"SELECT PayDetKey FROM PaymentDetailO ORDER BY PayDetKey", {"5", "6"}},
        {"SELECT PayDetKey FROM PaymentDetailVenO ORDER BY PayDetKey", {"1", "2"}},
        {"SELECT PayDetKey FROM PaymentDetailVenR ORDER BY PayDetKey", {"3"}},
        // ApplyAmount sums rows of every status; a payment without rows has none.
        {"SELECT InvKey, InvNomer, Customer, CompanyName, CustomNomer, Total, ApplyAmount FROM PaymentApply ORDER BY InvKey",
         {"1|P-1|1|Acme Ltd|C-1|60|60", "2|P-2|1|Acme Ltd|C-1|25|25", "3|P-3|1|Acme Ltd|C-1|5|-",
          "4|P-4|3|Dora Co|C-3|30|30", "5|P-5|4|Eve plc|C-4|150|150"}},
        {"SELECT InvKey, FullName, Total, StatusName FROM PaymentApply0 ORDER BY InvKey",
         {"1|Acme|60|Approved", "2|Acme|25|Returned", "3|Acme|5|-", "4|Dora|30|Rental", "5|Eve|150|Approved"}},
        {"SELECT InvKey, Customer_Name, Total FROM PaymentApply02 ORDER BY InvKey",
         {"1|Acme|70", "2|Acme|25", "3|Acme|5", "4|Dora|30", "5|Eve|150"}},
        {"SELECT InvKey, Customer, CompanyName, VendorNomer, Total, ApplyAmount FROM PaymentAppVen ORDER BY InvKey",
         {"1|1|Vance AG|V-1|150|150", "2|1|Vance AG|V-1|10|10", "3|1|Vance AG|V-1|7|7"}},
        {"SELECT InvKey, FullName, Total, StatusName FROM PaymentAppVen0 ORDER BY InvKey",
         {"1|Vance|150|Approved", "2|Vance|10|-", "3|Vance|7|Returned"}},
        {"SELECT PaymentKey, PaymentNomer, FullName, Total FROM PaymentAppVen02 ORDER BY PaymentKey",
         {"1|PV-1|Vance|150", "2|PV-2|Vance|10", "3|PV-3|Vance|7"}},
    });
}

// Invoices 1-9 and 13 (unknown customer, no total) of every status, a sales receipt (3), a
// work order (10) whose OrdKey equals sales order 2's key, transfers (11, 12). Sales order 1
// has two payments (100, 50) and two invoices (200 status 0, 120 status 1); order 2 only a
// status-1 invoice (60); purchase order 1 two payments (100, 50) and two receipts (120, 80).
TEST_P(DocumentViews, DocumentsShowPaidAmountsAndBalances)
{
    ExpectViewRows(*conn, {
        {"SELECT InvKey, Paid, CustomerName, CustGroup, Total, BalanceDue, UserName, StatusName FROM InvPay "
         "ORDER BY InvKey",
         {"1|40|Acme|north|100|60|ann|Approved", "2|20|Acme|north|50|30|-|-", "4|-|Acme|north|40|40|-|Rental",
          "6|30|Dora|south|80|50|-|Approved", "7|-|Eve| |200|200|-|Approved", "8|-|Eve| |120|120|-|Rental",
          "9|-|Eve| |60|60|-|Rental", "13|-| | |-|0|-|Approved"}},
        {"SELECT InvKey, CustomerName, CustGroup, Salesperson FROM InvPay3 ORDER BY InvKey",
         {"1|Acme|north|sam", "2|Acme|north|-", "4|Acme|north|-", "6|Dora|south|-", "7|Eve| |-",
          "8|Eve| |-", "9|Eve| |-", "13| | |-"}},
        // Every row once; paid counts status 0 or empty only (invoice 6's payment is status 1).
        {"SELECT InvKey, Paid, BalanceDue FROM InvPay0 ORDER BY InvKey",
         {"1|40|60", "2|20|30", "3|-|70", "4|-|40", "5|-|30", "6|-|80", "7|-|200", "8|-|120",
          "9|-|60", "10|-|999", "11|-|0", "12|-|0", "13|-|0"}},
        {"SELECT InvKey, FullName, Paid, BalanceDue, Status, TxnType FROM InvPay2 ORDER BY InvKey",
         {"1|Acme|40|60|0|0", "2|Acme|20|30|-|0", "3|Acme|-|70|0|1", "4|Acme|-|40|1|0", "5|Acme|-|30|2|0",
          "6|Dora|30|50|0|0", "7|Eve|-|200|0|0", "8|Eve|-|120|1|0", "9|Eve|-|60|1|0", "10|-|-|999|0|2",
          "11|-|-|0|0|3", "12|-|-|0|0|3", "13|-|-|0|0|0"}},
        {"SELECT InvKey, FullName, Total, Sold, Paid, BalanceDue, CustomNomer, StatusName FROM OrderSale ORDER BY InvKey",
         {"1|Eve|500|200|150|350|C-4|Approved", "2|Eve|90|0|-|90|C-4|Rental", "3|Eve|40|0|-|40|C-4|-"}},
        {"SELECT InvKey, Shipped, Paid, BalanceDue FROM OrderSale0 ORDER BY InvKey",
         {"1|200|150|350", "2|0|-|90", "3|0|-|40"}},
        {"SELECT InvKey, CompanyName, Sold, Paid, BalanceDue FROM SOrderReport ORDER BY InvKey",
         {"1|Eve plc|320|150|350", "2|Eve plc|60|-|90", "3|Eve plc|-|-|40"}},
        {"SELECT InvKey, VendorName, Total, Paid, Received, BalanceDue, Customer, ShipMeth, PaymentTerms, CompanyName "
         "FROM POrderPay ORDER BY InvKey",
         {"1|Vance|300|150|200|150|1|Post|Net 30|Vance AG", "2| |10|-|-|10|-| | |-"}},
        {"SELECT InvKey, FullName, Total, Paid, BalanceDue, TxnType, Customer FROM ReceivPay ORDER BY InvKey",
         {"1|Vance|120|10|110|0|1", "2|Vance|80|-|80|0|1", "3|Vance|500|-|500|0|1", "4|Vance|-20|-|-20|4|1",
          "5|Vance|1000|-|1000|0|1", "6|-|5|-|5|0|-"}},
        {"SELECT InvKey, FullName, StatusName FROM ReceivPay1 ORDER BY InvKey",
         {"1|Vance|Approved", "2|Vance|Rental", "3|Vance|-", "4|Vance|Approved", "5|Vance|Returned",
          "6|-|Approved"}},
        {"SELECT ReceiverKey, Paid, BalanceDue, VendGroup, POTotal FROM ReceivListReport ORDER BY ReceiverKey",
         {"1|10|110|east|300", "2|-|80|east|300", "3|-|500|east|-", "4|-|-20|east|-",
          "5|-|1000|east|-", "6|-|5|-|-"}},
        {"SELECT ReceiverKey, VendorName, VendGroup, ReceiptGroup FROM ReceivListReport1 ORDER BY ReceiverKey",
         {"1|Vance|east|rg", "2|Vance|east|-", "3|Vance|east|-", "4|Vance|east|-", "5|Vance|east|-",
          "6|||-"}},
        // Read by key, as the editors and previews read them.
        {"SELECT InvKey, Paid FROM InvPay WHERE InvKey = 1", {"1|40"}},
        {"SELECT InvKey, Sold, Paid FROM OrderSale WHERE InvKey = 1", {"1|200|150"}},
    });
}

STOCKLANE_BOTH_ENGINES(DocumentViews);
} // namespace
