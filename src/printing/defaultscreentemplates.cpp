// The built-in screen templates: which header fields and line columns each document window
// shows first, and with which captions.
#include "defaulttemplatetexts.h"

#include <QHash>
#include <array>

namespace {

// One cell of the table below. It is a plain aggregate, so the table is constant data made from
// literals. A row left out of the 44 would still compile: the array fills the gap with shown false
// and a null caption, and that item would come out hidden with no caption text.
struct Item {
    // Goes out as 1 or 0 in the fourth field of the line. Hidden items are written too, so the
    // item numbers in the text run from 0 to 43 without gaps.
    bool shown;
    // Points at a string literal, which lives as long as the program, so copies of an Item can
    // share the pointer and nobody frees it. The text is read as UTF-8 and written unescaped as
    // the last field, so a line break inside a caption would split its line in two.
    const char* caption;
};

// Items 0 to 43 of the eight column groups: Invoice and SaleReceipt, Order, Estimate, WorkOrder,
// Transfer, Receiver, POrder, Payment and PaymentVen. Hidden items keep their captions as
// stored, often the placeholder "Check1".
const std::array<std::array<Item, 8>, 44> kItems{{
    {{{true, "Invoice"}, {true, "Sales Order"}, {true, "Estimate"}, {true, "Work Order"}, {true, "Transfer Order"}, {true, "Item Receipt"}, {true, "Purchase Order"}, {true, "Payment"}}},
    {{{true, "Customer"}, {true, "Customer"}, {true, "Customer"}, {true, "Inventory Assembly"}, {false, "Check1"}, {true, "Vendor"}, {true, "Vendor"}, {true, "Customer"}}},
    {{{true, "Bill to"}, {true, "Bill to"}, {true, "Bill to"}, {true, "Description"}, {false, "Check1"}, {true, "Payment Terms"}, {true, "Bill to"}, {true, "Payment Method"}}},
    {{{true, "Ship to"}, {true, "Ship to"}, {false, "Ship to"}, {true, "Quantity"}, {false, "Check1"}, {true, "Vendor Invoice"}, {true, "Ship to"}, {false, "Check1"}}},
    {{{true, "Invoice #"}, {true, "Order #"}, {false, "Order #"}, {true, "Order #"}, {true, "Order #"}, {true, "Item Receipt No."}, {true, "POrder No"}, {true, "Number"}}},
    {{{true, "Date"}, {true, "Date"}, {true, "Date"}, {true, "Date"}, {true, "Date"}, {true, "Date"}, {true, "Date"}, {true, "Date"}}},
    {{{true, "Due Date"}, {true, "Due Date"}, {false, "Due Date"}, {true, "Price"}, {false, "Check1"}, {true, "Date Received"}, {true, "Expected Date"}, {true, "Date Paid"}}},
    {{{true, "POrder No."}, {true, "POrder No."}, {false, "POrder No."}, {true, "Amount"}, {false, "Check1"}, {true, "POrder No."}, {false, "Check1"}, {false, "Check1"}}},
    {{{true, "Sales Order No."}, {false, "Sales Order No."}, {false, "Sales Order No."}, {true, "Serial"}, {false, "Check1"}, {true, "Reference"}, {false, "Check1"}, {true, "Reference"}}},
    {{{true, "Ship Date"}, {true, "Ship Date"}, {false, "Ship Date"}, {true, "Customer:Job"}, {false, "Check1"}, {true, "Sales person"}, {false, "Check1"}, {false, "Sales person"}}},
    {{{true, "Payment Terms"}, {true, "Payment Terms"}, {true, "Payment Terms"}, {true, "Assembly Location"}, {true, "Destination Location"}, {false, "Check1"}, {true, "Payment Terms"}, {false, "Check1"}}},
    {{{true, "FOB"}, {true, "FOB"}, {false, "FOB"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {true, "FOB"}, {false, "Check1"}}},
    {{{true, "Ship Via"}, {true, "Ship Via"}, {false, "Ship Via"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {true, "Ship Via"}, {false, "Check1"}}},
    {{{true, "Reference"}, {true, "Reference"}, {true, "Reference"}, {true, "Reference"}, {true, "Reference"}, {false, "Check1"}, {true, "Reference"}, {false, "Check1"}}},
    {{{true, "Sales person"}, {true, "Sales person"}, {false, "Sales person"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {true, "Sales person"}, {false, "Check1"}}},
    {{{true, "Comments"}, {true, "Comments"}, {true, "Comments"}, {true, "Comments"}, {true, "Comments"}, {true, "Comments"}, {true, "Comments"}, {true, "Comments"}}},
    {{{true, "Group"}, {true, "Group"}, {true, "Group"}, {true, "Group"}, {true, "Group"}, {true, "Group"}, {true, "Group"}, {true, "Group"}}},
    {{{true, "Location"}, {true, "Location"}, {false, "Location"}, {false, "Item Location"}, {true, "Source Location"}, {true, "Location"}, {false, "Location"}, {false, "Check1"}}},
    {{{true, "Note"}, {true, "Note"}, {true, "Note"}, {true, "Note"}, {true, "Memo"}, {true, "Note"}, {true, "Note"}, {false, "Check1"}}},
    {{{true, "Paid Amount"}, {true, "Paid Amount"}, {false, "Paid Amount"}, {false, "Check1"}, {false, "Check1"}, {true, "Paid"}, {true, "Paid Amount"}, {false, "Check1"}}},
    {{{true, "Subtotal"}, {true, "Subtotal"}, {true, "Subtotal"}, {true, "Total"}, {true, "Total"}, {true, "Subtotal"}, {true, "Subtotal"}, {true, "Applied total"}}},
    {{{true, "Shipping"}, {true, "Shipping"}, {true, "Shipping"}, {false, "Check1"}, {false, "Check1"}, {true, "Shipping"}, {true, "Shipping"}, {true, "Deposit"}}},
    {{{true, "Tax"}, {true, "Tax"}, {true, "Tax"}, {false, "Check1"}, {false, "Check1"}, {true, "Tax"}, {true, "Tax"}, {false, "Check1"}}},
    {{{true, "Tax2"}, {true, "Tax2"}, {false, "Tax2"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Tax2"}, {false, "Check1"}}},
    {{{true, "Total"}, {true, "Total"}, {true, "Total"}, {false, "Check1"}, {false, "Check1"}, {true, "Total"}, {true, "Total"}, {true, "Paid Amount"}}},
    {{{true, "Balance Due"}, {true, "Balance Due"}, {false, "Balance Due"}, {false, "Check1"}, {false, "Check1"}, {true, "Balance Due"}, {true, "Balance Due"}, {false, "Check1"}}},
    {{{true, "Item"}, {true, "Item"}, {true, "Item"}, {true, "Item"}, {true, "Item"}, {true, "Item"}, {true, "Item"}, {true, "Document"}}},
    {{{true, "Description"}, {true, "Description"}, {true, "Description"}, {true, "Description"}, {true, "Description"}, {true, "Description"}, {true, "Description"}, {true, "No"}}},
    {{{true, "Tax"}, {true, "Tax"}, {true, "Tax"}, {true, "Tax"}, {true, "Tax"}, {true, "Tax"}, {true, "Tax"}, {true, "Date"}}},
    {{{true, "Quantity"}, {true, "Quantity"}, {true, "Quantity"}, {true, "Quantity"}, {true, "Quantity"}, {true, "Quantity"}, {true, "Quantity"}, {true, "Balance Due"}}},
    {{{true, "Price"}, {true, "Price"}, {true, "Price"}, {true, "Price"}, {true, "Price"}, {true, "Price"}, {true, "Price"}, {true, "Paid Amount"}}},
    {{{true, "Amount"}, {true, "Amount"}, {true, "Amount"}, {true, "Amount"}, {true, "Amount"}, {true, "Amount"}, {true, "Amount"}, {true, "Notes"}}},
    {{{false, "Serial"}, {false, "Serial"}, {false, "Serial"}, {false, "Serial"}, {false, "Serial"}, {false, "Serial"}, {false, "Serial"}, {false, "Check1"}}},
    {{{false, "Location"}, {false, "Location"}, {false, "Location"}, {false, "Location"}, {false, "Location"}, {false, "Location"}, {false, "Location"}, {false, "Check1"}}},
    {{{false, "Vendor"}, {false, "Vendor"}, {false, "Vendor"}, {false, "Vendor"}, {false, "Vendor"}, {false, "Customer:Job"}, {false, "Customer:Job"}, {false, "Check1"}}},
    {{{true, "Discount"}, {true, "Discount"}, {true, "Discount"}, {false, "Check1"}, {false, "Check1"}, {false, "Discount"}, {true, "Discount"}, {false, "Check1"}}},
    {{{true, "Calculate Tax"}, {true, "Calculate Tax"}, {true, "Calculate Tax"}, {false, "Calculate Tax"}, {false, "Calculate Tax"}, {false, "Calculate Tax"}, {false, "Calculate Tax"}, {false, "Calculate Tax"}}},
    {{{true, "Calculate Tax 2"}, {true, "Calculate Tax 2"}, {false, "Calculate Tax 2"}, {false, "Calculate Tax 2"}, {false, "Calculate Tax 2"}, {false, "Calculate Tax 2"}, {false, "Calculate Tax 2"}, {false, "Calculate Tax 2"}}},
    {{{true, "Tax Shipping"}, {true, "Tax Shipping"}, {false, "Tax Shipping"}, {false, "Tax Shipping"}, {false, "Tax Shipping"}, {false, "Tax Shipping"}, {false, "Tax Shipping"}, {false, "Tax Shipping"}}},
    {{{true, "Tax Shipping 2"}, {true, "Tax Shipping 2"}, {false, "Tax Shipping 2"}, {false, "Tax Shipping 2"}, {false, "Tax Shipping 2"}, {false, "Tax Shipping 2"}, {false, "Tax Shipping 2"}, {false, "Tax Shipping 2"}}},
    {{{false, "Calculate Price as Amount / Quantity"}, {false, "Calculate Price as Amount / Quantity"}, {false, "Calculate Price as Amount / Quantity"}, {false, "Calculate Price as Amount / Quantity"}, {false, "Calculate Price as Amount / Quantity"}, {false, "Calculate Price as Amount / Quantity"}, {false, "Calculate Price as Amount / Quantity"}, {false, "Calculate Price as Amount / Quantity"}}},
    {{{false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Received"}, {false, "Check1"}}},
    {{{false, "Warranty"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Warranty"}, {false, "Check1"}, {false, "Check1"}}},
    {{{false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Check1"}, {false, "Costs"}, {false, "Check1"}, {false, "Check1"}}},
}};

// Where the second kind of a shared group differs.
struct Difference {
    // Compared exactly, case included, with the kind asked for. It has to be one of the keys of
    // the groups hash as well, because an unknown kind returns before the differences are looked
    // at.
    const char* kind;
    // The row of kItems that is replaced, counted from 0. A number outside 0 to 43 matches no row
    // and is passed over silently, so inserting a row in the table means renumbering these entries
    // too.
    int item;
    // Replaces the whole cell, flag and caption together. An entry that should only change the
    // caption must therefore repeat the flag of the shared column.
    Item value;
};
// SaleReceipt borrows the Invoice column and PaymentVen the Payment column; these entries are all
// that sets the pairs apart. Item 21, for example, reads "Deposit" for Payment and "Credit" for
// PaymentVen. A later change to a shared column reaches both kinds unless an entry here overrides
// it.
const Difference kDifferences[] = {
    {"SaleReceipt", 0, {true, "Receipt"}},
    {"SaleReceipt", 4, {true, "Receipt #"}},
    {"PaymentVen", 1, {true, "Vendor"}},
    {"PaymentVen", 21, {true, "Credit"}},
};

} // namespace

// Picks the kind's column, walks the rows from top to bottom and lets a matching Difference
// replace the cell before its line is written. The result depends on the kind alone. For
// "SaleReceipt" item 0, column 0 gives "Invoice", the first difference turns it into "Receipt",
// and the line becomes "scrHead,check,0,1,Receipt".
QString DefaultScreenTemplateText(const QString& kind)
{
    // Maps ten kinds to eight columns. The numbers must follow the column order of kItems and stay
    // within 0 to 7, since they are used as an index with no range check. The hash is built at the
    // first call and kept for later ones.
    static const QHash<QString, int> groups{{"Invoice", 0},  {"SaleReceipt", 0}, {"Order", 1},    {"Estimate", 2},
                                            {"WorkOrder", 3}, {"Transfer", 4},    {"Receiver", 5}, {"POrder", 6},
                                            {"Payment", 7},   {"PaymentVen", 7}};
    // The lookup is case-sensitive, so "invoice" is not found.
    const auto group = groups.constFind(kind);
    // This check has to come before the loop, which dereferences the iterator for each row. An
    // unknown kind, a label kind such as "Product" included, gets a null string, while a known
    // kind never gives an empty text.
    if (group == groups.constEnd())
        return QString();
    // Starts empty and grows by one line per row, so the order of the lines is the order of the
    // table.
    QString text;
    // The row index is also the item number written to the text. Moving a row would give its
    // caption and flag to another item number.
    for (int i = 0; i < int(kItems.size()); ++i) {
        // Takes a copy, because the table is const and shared by later calls; a difference changes
        // only this copy.
        Item item = kItems[size_t(i)][size_t(*group)];
        // The scan does not stop at a match, so with two entries for the same kind and item the
        // later one would win. At present no kind and item pair appears twice. The cheap number
        // test runs before the string comparison.
        for (const Difference& d : kDifferences)
            if (d.item == i && kind == QLatin1String(d.kind))
                item = d.value;
        // The caption is filled in last, so a percent sign followed by a digit in a caption would
        // not be taken for a placeholder. For "Transfer" item 3 the line is
        // "scrHead,check,3,0,Check1". The line end is CR LF whatever the platform.
        text += QStringLiteral("scrHead,check,%1,%2,%3\r\n")
                    .arg(i)
                    .arg(item.shown ? 1 : 0)
                    .arg(QString::fromUtf8(item.caption));
    }
    // Holds 44 lines for a known kind, and the last one ends with a line break too.
    return text;
}
