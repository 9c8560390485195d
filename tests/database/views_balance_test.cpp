#include "viewfixture.h"

namespace {
class BalanceViews : public ViewFixtureTest {};

// Customer 1: invoices of status 0 (100) and empty (50) count; a sales receipt, a status-1
// and a status-2 invoice do not; payments of status 0 (60) and empty (5, no rows) count, one
// of status 2 does not. Customer 2 has nothing, 3 only a status-1 payment, 4 a status-1
// invoice besides one of 200. Vendor 1: receipts of status 0 (120) and 1 (80) and an
// adjustment (-20) count, an empty status (500) and status 2 do not; payments of status 0
// (150) and empty (10) count, status 2 not.
TEST_P(BalanceViews, SumTheDocumentsAndPaymentsThatCountPerParty)
{
    ExpectViewRows(*conn, {
        {"SELECT CustomerKey, Sum_Total FROM CustomerTotal ORDER BY CustomerKey", {"1|150", "3|80", "4|200"}},
        // A customer whose payments all have another status has no row.
        {"SELECT CustomerKey, Sum_PaidAmount FROM CustomerPaid ORDER BY CustomerKey", {"1|65", "2|-", "4|150"}},
        {"SELECT CustomerKey, FullName, Sum_Total, Sum_PaidAmount, BalanceDue, KeyCode, CustomerType, UserName, "
         "CustomNomer, Type FROM CustomerBalance ORDER BY CustomerKey",
         {"1|Acme|150|65|85|north|1|ann|C-1|Retail", "2|Bare|-|-|0|-|0|-|C-2|-",
          "3|Dora|80|-|80|south|1|-|C-3|Retail", "4|Eve|200|150|50|-|1|-|C-4|Retail"}},
        {"SELECT CustomerKey, Sum_Total, Sum_PaidAmount, BalanceDue, KeyCode FROM CustomerBalance0 ORDER BY CustomerKey",
         {"1|150|65|85|Retail", "2|-|-|0|-", "3|80|-|80|Retail", "4|200|150|50|Retail"}},
        {"SELECT CustomerKey, BalanceDue, KeyCode, InActive FROM CustomerBalance1 ORDER BY CustomerKey",
         {"1|85|Retail|No", "2|0|-|Yes", "3|80|Retail|No", "4|50|Retail|No"}},
        {"SELECT CustomerKey, Sum_Total, KeyCode, InActive FROM CustomerBalance2 ORDER BY CustomerKey",
         {"1|150|Retail|No", "2|-|-|Yes", "3|80|Retail|No", "4|200|Retail|No"}},
        {"SELECT CustomerKey, Sum_Total, KeyCode FROM CustomerBalance3 ORDER BY CustomerKey",
         {"1|150|Retail", "2|-|-", "3|80|Retail", "4|200|Retail"}},
        {"SELECT VendorKey, Sum_Total FROM VendorTotal ORDER BY VendorKey", {"1|180"}},
        {"SELECT VendorKey, Sum_PaidAmount FROM VendorPaid ORDER BY VendorKey", {"1|160", "2|-"}},
        {"SELECT CustomerKey, FullName, Sum_Total, Sum_PaidAmount, BalanceDue, KeyCode, Type, UserName, CustomNomer "
         "FROM VendorBalance ORDER BY CustomerKey",
         {"1|Vance|180|160|20|east|Wholesale|ann|V-1", "2|Wren|-|-|0|-|-|-|V-2"}},
        {"SELECT CustomerKey, BalanceDue, KeyCode FROM VendorBalance0 ORDER BY CustomerKey", {"1|20|Supplier", "2|0|-"}},
        {"SELECT CustomerKey, Sum_PaidAmount, InActive FROM VendorBalance1 ORDER BY CustomerKey", {"1|160|No", "2|-|Yes"}},
        {"SELECT CustomerKey, Sum_Total, KeyCode, InActive FROM VendorBalance2 ORDER BY CustomerKey",
         {"1|180|Supplier|No", "2|-|-|Yes"}},
        {"SELECT CustomerKey, Sum_Total, KeyCode FROM VendorBalance3 ORDER BY CustomerKey",
         {"1|180|Supplier", "2|-|-"}},
        // Read by key, as the balance box and the statements read them.
        {"SELECT CustomerKey, BalanceDue FROM CustomerBalance WHERE CustomerKey = 1", {"1|85"}},
        {"SELECT CustomerKey, BalanceDue FROM VendorBalance WHERE CustomerKey = 1", {"1|20"}},
    });
}

STOCKLANE_BOTH_ENGINES(BalanceViews);
} // namespace
