#pragma once
// What choosing a receipt's vendor changes: the vendor key, the salesperson, the comments when
// the vendor's notes go onto its documents (also when they are empty), and, for another vendor
// than before, the link to a purchase order (the lines stay). The payment terms are not taken
// from the vendor.
//
// Does not: show anything (the window shows the hold warning and the vendor's boxes).
#include "core/shareddb.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

struct ReceiptVendor {
    QString number;      // VendorNomer
    QString companyName; // CompanyName
    QString salesperson;
    QString comments;
    bool printNotes = false; // PrintNotesInv
    bool hold = false;
};

// The vendor of a key; none when no row has it. Database errors raise AppError.
std::optional<ReceiptVendor> ReadReceiptVendor(long key, Connection& db = SharedDb());

struct ReceiptVendorChange {
    QVariantMap header;  // header fields to write, by column
    QString shownNumber; // what the vendor boxes show
    QString shownName;
    bool holdWarning = false; // "This Vendor is placed on inactivite status!"
};
inline const char* const VendorOnHoldMessage = "This Vendor is placed on inactivite status!";

// The changes of choosing the vendor chosen (above 0) on a receipt whose vendor was previous
// (-1 for none) and whose purchase order key is purchaseOrder. A vendor without a row sets the
// key alone and shows " " as its name.
ReceiptVendorChange ChooseReceiptVendor(long previous, long chosen, const std::optional<ReceiptVendor>& vendor,
                                        const QVariant& purchaseOrder);
