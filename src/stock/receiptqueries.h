#pragma once
// The queries of the receipt window, each with its values bound (keys, the receipt number and
// typed texts never enter the SQL text), the same on both engines.
//
// Does not: open anything (the window opens them on the shared connection).
#include <QString>

// The Receiver row by ReceiverKey (one bound key).
QString ReceiptHeaderQuery();
// The lines of a receipt number (one bound number), by line key, in the 23 columns of the line
// grid (see ReceiptColumn): the location's name as WarehouseName, the customer's as FullName.
QString ReceiptLineQuery();
// What was paid against a receipt (column Paid; one bound key).
QString ReceiptPaidQuery();
// The vendor's number and company name (one bound key).
QString ReceiptVendorQuery();
// What choosing a vendor reads: VendorNomer, CompanyName, Salesperson, PrintNotesInv, Comments,
// Hold (one bound key).
QString ReceiptVendorChoiceQuery();
// An item by key (one bound key).
QString ReceiptItemByKeyQuery();
