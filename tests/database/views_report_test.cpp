#include "viewfixture.h"

namespace {
class ReportViews : public ViewFixtureTest {};

// Invoice lines: 1 with a serial, 2 with serial "" and no location, 3 a sales-receipt line
// with a Null serial, 4 a structure line, 5-7 work-order and transfer lines (InvKey -3), 8 an
// orphan without description, 9 on an invoice without SubTotal. Receipt rows: 1 without
// location or customer, 2 a work order's output ("m"), 3 a transfer's incoming row ("t"),
// 4 a structure line, 5 an orphan, 6 a second receipt of order line 1.
TEST_P(ReportViews, LinesWithTheirHeadersAndFallbacks)
{
    ExpectViewRows(*conn, {
        {"SELECT InvDetKey, DescriptionS FROM InvoiceDetailq ORDER BY InvDetKey",
         {"1|Widget blue; Serial #SN1", "2|Gadget", "3|Bolt", "4|Subtotal", "5|Widget", "6|Widget", "7|Gadget",
          "8|; Serial #S9", "9|Widget"}},
        {"SELECT InvDetKey, DescriptionS FROM OrderDetailq ORDER BY InvDetKey", {"1|Widget", "2|"}},
        {"SELECT RecDetKey, DescriptionS, Extention FROM ReceiverDetailq ORDER BY RecDetKey",
         {"1|Widget; Serial #S1|15", "2|Kit|12", "3|Widget|9", "4|Sub|0", "5|Gadget|1", "6|Widget|6"}},
        // SubTotal 200 less Discount 40 on I-1; SubTotal equal to Discount on S-1; none on I-2.
        {"SELECT InvNomer, ProductCode, Location, Department, SalesReal, DiscProduct, ProfitProduct, CustomerName, "
         "Status, StatusName FROM Profit ORDER BY InvNomer, ProductCode",
         {"I-1|G|||25|-5|24|Acme|0|Approved", "I-1|W|Back room|tools|62.5|-12.5|119|Acme|0|Approved",
          "I-2|W|Main|tools|-|-|-|Acme|-|-", "S-1|W|Main|tools|0|0|-3|Acme|0|Approved"}},
        {"SELECT InvNomer, ProductCode, Location, VendorName, Department, CustomerName, Saleperson, PaymentTerms, IType, "
         "TxnType FROM SalesReport ORDER BY InvNomer, ProductCode",
         {"I-1|G|_Company| | |Acme|sam|Net 30|Service|0", "I-1|W|Back|Vance|tools|Acme|sam|Net 30|Inventory Part|0",
          "I-2|W|Main| |tools|Acme| | |Inventory Part|0", "I-404|G|_Company| | |unknow| | |Service|-",
          "S-1|W|Main| |tools|Acme| | |Inventory Part|1"}},
        {"SELECT ReceiverNomer, ProductCode, ReceivValue, CompanyName, KeyCode, ReceivGroup FROM ReceivReport "
         "ORDER BY ReceiverNomer",
         {"m|K|0|-|kits|-", "R-1|W|12.5|Vance AG|tools|rg", "R-2|W|5|Vance AG|tools|-",
          "R-3|S|0|Vance AG|-|-", "R-404|G|1|-|-|-", "t|W|0|-|tools|-"}},
        {"SELECT RecDetKey, VendorName, CustomerName, Location, Department, ReceivGroup, IType, PaymentTerm, JobType, "
         "StatusName FROM ReceivReport2 ORDER BY RecDetKey",
         {"1|Vance|any |_Company|tools|rg|Inventory Part|Net 30|Build|Approved",
          "2|assembly|Acme|Main|kits| |Inventory Assembly|-|-|Approved",
          "5|-|any |Back room| | |Service|-|-|Approved", "6|Vance|any |Main|tools| |Inventory Part|-|Build|Rental"}},
        {"SELECT ProductCode, ToDayReceiv, BarCode, VendorName, SerialN, Location, CustomerName, Department, POrdGroup, "
         "IType FROM POrderReport ORDER BY ProductCode, ToDayReceiv",
         {"G|-|G|Vance|SG|_Company|Dora| |pg|Service", "W|2|W|Vance||Back room| |tools|pg|Inventory Part",
          "W|5|W|Vance||Back room| |tools|pg|Inventory Part"}},
        {"SELECT FullName, Transfer FROM TransferWarehouse", {"Main|11"}},
        {"SELECT InvNomer, LocationS, LocationD, Department, TransferGroup, Salesperson, StatusName FROM TransferReport "
         "ORDER BY InvNomer",
         {"T-1|Back room|Main|tools|moves|tom|Approved", "T-2|Back room||||-|Approved"}},
        {"SELECT InvNomer, ProductCode, ToDayReceiv, UnitPrice, Amount, SubTotal, Customer, CustomerName, Location, "
         "StatusName FROM WorkOrderReport",
         {"W-1|K|1|12|12|12|1|Acme|Main|Approved"}},
    });
}

STOCKLANE_BOTH_ENGINES(ReportViews);
} // namespace
