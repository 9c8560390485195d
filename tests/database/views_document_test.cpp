#include "support/testdb.h"
#include "viewfixture.h"

namespace {
class DocumentViews : public EngineTest {};

// Payment rows: P-1 applies 40 to I-1 and 20 to I-2; P-2 (status 2) 25 to I-1; P-3 has no
// rows; P-4 (status 1) 30 to I-6; P-5 100 and 50 to sales order 1. Vendor: PV-1 100 and 50
// to purchase order 1; PV-2 (empty status) 10 and PV-3 (status 2) 7 to receipt 1.
TEST_P(DocumentViews, PaymentApplicationsCountByStatus)
{
    ASSERT_TRUE(LoadViewFixture(*conn)) << ErrorsOf(*conn);
    ExpectViewRows(*conn, {
        {"SELECT PayDetKey FROM PaymentDetaili ORDER BY PayDetKey", {"1", "2", "4"}},
        // A status-2 row counts nowhere, here neither.
        {"SELECT InvKey, Paid FROM PaymentDetaili2 ORDER BY InvKey", {"1|40", "2|20", "6|30"}},
        {"SELECT PayDetKey FROM PaymentDetailO ORDER BY PayDetKey", {"5", "6"}},
        {"SELECT PayDetKey FROM PaymentDetailVenO ORDER BY PayDetKey", {"1", "2"}},
        {"SELECT PayDetKey FROM PaymentDetailVenR ORDER BY PayDetKey", {"3"}},
        // ApplyAmount sums rows of every status; a payment without rows has none.
        {"SELECT InvKey, InvNomer, Customer, CompanyName, CustomNomer, Total, ApplyAmount FROM PaymentApply ORDER BY InvKey",
         {"1|P-1|1|Acme Ltd|C-1|60|60", "2|P-2|1|Acme Ltd|C-1|25|25", "3|P-3|1|Acme Ltd|C-1|5|null",
          "4|P-4|3|Dora Co|C-3|30|30", "5|P-5|4|Eve plc|C-4|150|150"}},
        {"SELECT InvKey, FullName, Total, StatusName FROM PaymentApply0 ORDER BY InvKey",
         {"1|Acme|60|Approved", "2|Acme|25|Returned", "3|Acme|5|null", "4|Dora|30|Rental", "5|Eve|150|Approved"}},
        {"SELECT InvKey, Customer_Name, Total FROM PaymentApply02 ORDER BY InvKey",
         {"1|Acme|70", "2|Acme|25", "3|Acme|5", "4|Dora|30", "5|Eve|150"}},
        {"SELECT InvKey, Customer, CompanyName, VendorNomer, Total, ApplyAmount FROM PaymentAppVen ORDER BY InvKey",
         {"1|1|Vance AG|V-1|150|150", "2|1|Vance AG|V-1|10|10", "3|1|Vance AG|V-1|7|7"}},
        {"SELECT InvKey, FullName, Total, StatusName FROM PaymentAppVen0 ORDER BY InvKey",
         {"1|Vance|150|Approved", "2|Vance|10|null", "3|Vance|7|Returned"}},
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
    ASSERT_TRUE(LoadViewFixture(*conn)) << ErrorsOf(*conn);
    ExpectViewRows(*conn, {
        {"SELECT InvKey, Paid, CustomerName, CustGroup, Total, BalanceDue, UserName, StatusName FROM InvPay "
         "ORDER BY InvKey",
         {"1|40|Acme|north|100|60|ann|Approved", "2|20|Acme|north|50|30|null|null", "4|null|Acme|north|40|40|null|Rental",
          "6|30|Dora|south|80|50|null|Approved", "7|null|Eve| |200|200|null|Approved", "8|null|Eve| |120|120|null|Rental",
          "9|null|Eve| |60|60|null|Rental", "13|null| | |null|0|null|Approved"}},
        {"SELECT InvKey, CustomerName, CustGroup, Salesperson FROM InvPay3 ORDER BY InvKey",
         {"1|Acme|north|sam", "2|Acme|north|null", "4|Acme|north|null", "6|Dora|south|null", "7|Eve| |null",
          "8|Eve| |null", "9|Eve| |null", "13| | |null"}},
        // Every row once; paid counts status 0 or empty only (invoice 6's payment is status 1).
        {"SELECT InvKey, Paid, BalanceDue FROM InvPay0 ORDER BY InvKey",
         {"1|40|60", "2|20|30", "3|null|70", "4|null|40", "5|null|30", "6|null|80", "7|null|200", "8|null|120",
          "9|null|60", "10|null|999", "11|null|0", "12|null|0", "13|null|0"}},
        {"SELECT InvKey, FullName, Paid, BalanceDue, Status, TxnType FROM InvPay2 ORDER BY InvKey",
         {"1|Acme|40|60|0|0", "2|Acme|20|30|null|0", "3|Acme|null|70|0|1", "4|Acme|null|40|1|0", "5|Acme|null|30|2|0",
          "6|Dora|30|50|0|0", "7|Eve|null|200|0|0", "8|Eve|null|120|1|0", "9|Eve|null|60|1|0", "10|null|null|999|0|2",
          "11|null|null|0|0|3", "12|null|null|0|0|3", "13|null|null|0|0|0"}},
        {"SELECT InvKey, FullName, Total, Sold, Paid, BalanceDue, CustomNomer, StatusName FROM OrderSale ORDER BY InvKey",
         {"1|Eve|500|200|150|350|C-4|Approved", "2|Eve|90|0|null|90|C-4|Rental", "3|Eve|40|0|null|40|C-4|null"}},
        {"SELECT InvKey, Shipped, Paid, BalanceDue FROM OrderSale0 ORDER BY InvKey",
         {"1|200|150|350", "2|0|null|90", "3|0|null|40"}},
        {"SELECT InvKey, CompanyName, Sold, Paid, BalanceDue FROM SOrderReport ORDER BY InvKey",
         {"1|Eve plc|320|150|350", "2|Eve plc|60|null|90", "3|Eve plc|null|null|40"}},
        {"SELECT InvKey, VendorName, Total, Paid, Received, BalanceDue, Customer, ShipMeth, PaymentTerms, CompanyName "
         "FROM POrderPay ORDER BY InvKey",
         {"1|Vance|300|150|200|150|1|Post|Net 30|Vance AG", "2| |10|null|null|10|null| | |null"}},
        {"SELECT InvKey, FullName, Total, Paid, BalanceDue, TxnType, Customer FROM ReceivPay ORDER BY InvKey",
         {"1|Vance|120|10|110|0|1", "2|Vance|80|null|80|0|1", "3|Vance|500|null|500|0|1", "4|Vance|-20|null|-20|4|1",
          "5|Vance|1000|null|1000|0|1", "6|null|5|null|5|0|null"}},
        {"SELECT InvKey, FullName, StatusName FROM ReceivPay1 ORDER BY InvKey",
         {"1|Vance|Approved", "2|Vance|Rental", "3|Vance|null", "4|Vance|Approved", "5|Vance|Returned",
          "6|null|Approved"}},
        {"SELECT ReceiverKey, Paid, BalanceDue, VendGroup, POTotal FROM ReceivListReport ORDER BY ReceiverKey",
         {"1|10|110|east|300", "2|null|80|east|300", "3|null|500|east|null", "4|null|-20|east|null",
          "5|null|1000|east|null", "6|null|5|null|null"}},
        {"SELECT ReceiverKey, VendorName, VendGroup, ReceiptGroup FROM ReceivListReport1 ORDER BY ReceiverKey",
         {"1|Vance|east|rg", "2|Vance|east|null", "3|Vance|east|null", "4|Vance|east|null", "5|Vance|east|null",
          "6|||null"}},
        // Read by key, as the editors and previews read them.
        {"SELECT InvKey, Paid FROM InvPay WHERE InvKey = 1", {"1|40"}},
        {"SELECT InvKey, Sold, Paid FROM OrderSale WHERE InvKey = 1", {"1|200|150"}},
    });
}

STOCKLANE_BOTH_ENGINES(DocumentViews);
} // namespace
