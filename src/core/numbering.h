#pragma once
// Document numbers. Invoices, estimates, sales orders and receipts of goods continue a
// seven-digit counter kept per kind in LastNum and move past numbers already used; sales
// receipts, work orders and transfers take six digits and "sr", "wo" or "tr", one above the
// newest document of the kind. Numbers compare without regard to letter case.
//
// The Next... routines only propose: they write nothing. The save of a document claims its
// number with ClaimDocumentNumber inside its transaction, which serialises two users saving
// at once. Database errors of the Next... routines raise AppError for the window's error box.
#include "shareddb.h"

#include <QString>
#include <QVariant>

// Number of a receipt made automatically: "m", 13 random digits, "|" (15 characters).
QString AutoReceiverNumber();

// The successor of a number text: Null or blank "0000001"; a number plus 1 as seven digits
// at least; any other text with its last character moved on ("INV9" -> "INV:", "X~" -> "X0").
QString NextNumber(const QVariant& value);

QString NextInvoiceNumber(Connection& db = SharedDb());
QString NextEstimateNumber(Connection& db = SharedDb());
QString NextSOrderNumber(Connection& db = SharedDb());
QString NextReceiverNumber(Connection& db = SharedDb());
QString NextSaleReceiptNumber(Connection& db = SharedDb());
QString NextWorkOrderNumber(Connection& db = SharedDb());
QString NextTransferNumber(Connection& db = SharedDb());
// Offered for a purchase-order editor: the counter POrdNomer, moving past used numbers as
// estimates do.
QString NextPOrderNumber(Connection& db = SharedDb());
// Customer and vendor numbers and item codes (counters CustomNomer, VendorNomer, ProductCode of
// LastNum, looked up in Customer.CustomNomer, Vendor.VendorNomer, Product.ProductCode). When the
// successor of the counter is taken, the search restarts from a random number from 0 to 99 and
// counts up by one, unpadded.
QString NextCustomerNumber(Connection& db = SharedDb());
QString NextVendorNumber(Connection& db = SharedDb());
QString NextProductCode(Connection& db = SharedDb());
// code itself when no item has it as its ProductCode, else code followed by 1, 2, 3, ... until
// no item has it.
QString UniqueProductCode(const QString& code, Connection& db = SharedDb());

enum class ClaimStatus {
    Claimed,    // the number was free and is now the kind's last number
    Renumbered, // the untouched proposal no longer follows (taken meanwhile, or the numbers went back):
                // number holds the next free one
    Duplicate,  // a number typed by the user is taken: the save shows its duplicate message
    Failed,     // a database error (in db.errors()), or no open transaction
};

struct NumberClaim {
    ClaimStatus status = ClaimStatus::Failed;
    QString number;
};

// Claims a document number; call it first in the save transaction. kind: "Invoice",
// "SaleReceipt", "Order", "Estimate", "Receiver", "WorkOrder", "Transfer", "POrder", or
// "Customer", "Vendor", "Product" for their numbers and item codes. untouched tells
// that number is the proposal the window made and the user left as it was: it is drawn again.
// It locks LastNum against other savers until the transaction ends (on SQLite it takes the
// database's write lock, waiting out the busy timeout), looks the number up and, when it is
// free, writes it to the kind's LastNum column (sales receipts have none).
NumberClaim ClaimDocumentNumber(const QString& kind, const QString& number, bool untouched,
                                Connection& db = SharedDb());
