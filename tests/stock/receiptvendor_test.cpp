// What choosing a receipt's vendor changes, as a table: the same vendor keeps the purchase-order
// link and another clears it, the notes flag replaces the comments (also with nothing), a vendor
// on hold is warned about and taken, and a vendor without a row sets the key alone.
#include "stock/receiptvendor.h"

#include <gtest/gtest.h>

namespace {

QString Changes(const ReceiptVendorChange& c)
{
    QStringList out;
    for (auto it = c.header.cbegin(); it != c.header.cend(); ++it)
        out << it.key() + "=" + it.value().toString();
    out << "shown=" + c.shownNumber + "/" + c.shownName;
    if (c.holdWarning)
        out << "hold";
    return out.join(' ');
}

} // namespace

TEST(ChooseReceiptVendorTest, WhatTheChoiceChanges)
{
    ReceiptVendor acme{"V1", "Acme", "Sue", "Call first", false, false};
    ReceiptVendor notes = acme;
    notes.printNotes = true;
    ReceiptVendor emptyNotes = notes;
    emptyNotes.comments.clear();
    ReceiptVendor held = acme;
    held.hold = true;
    struct Case {
        const char* name;
        long previous;
        long chosen;
        std::optional<ReceiptVendor> vendor;
        QVariant purchaseOrder;
        const char* expected;
    };
    const Case cases[] = {
        {"same vendor keeps the order", 5, 5, acme, 9, "Salesperson=Sue Vendor=5 shown=V1/Acme"},
        {"another vendor clears the order", 5, 6, acme, 9,
         "POrdKey=-1 POrdNomer= Salesperson=Sue Vendor=6 shown=V1/Acme"},
        {"no order to clear", -1, 6, acme, QVariant(), "Salesperson=Sue Vendor=6 shown=V1/Acme"},
        {"notes replace the comments", 5, 6, notes, 0, "Comments=Call first Salesperson=Sue Vendor=6 shown=V1/Acme"},
        {"empty notes replace them too", 5, 6, emptyNotes, 0, "Comments= Salesperson=Sue Vendor=6 shown=V1/Acme"},
        {"on hold: warned and taken", 5, 6, held, 0, "Salesperson=Sue Vendor=6 shown=V1/Acme hold"},
        {"no row: the key alone", 5, 6, std::nullopt, 9, "Vendor=6 shown=/ "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Changes(ChooseReceiptVendor(c.previous, c.chosen, c.vendor, c.purchaseOrder)), c.expected)
            << c.name;
}
