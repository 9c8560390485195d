/*
 * Supplies the receipt window's screen as tables that tie together box, label, switch, template
 * item and grid column numbers. The fixed tables are built on the first call and handed out by
 * reference, so callers share one constant copy; the default grid layout depends on its arguments
 * and is built anew each time. Screen items refer to boxes, switches and labels by number and to
 * grid columns by their ReceiptColumn value, so a renumbering in one table has to be followed in
 * the others.
 */
#include "receiptlayout.h"

using namespace LayoutRules;

// The first value is the box number used in control names, not the position in the list: 20 and 22
// are not used, so box 21 stands at position 20 and box 23 at position 21. Look a box up by its
// number.
const QList<ReceiptHeaderBox>& ReceiptHeaderBoxes()
{
    static const QList<ReceiptHeaderBox> boxes = {
        {0, "ReceiverKey", false, false, false, true},
        {1, "ReceiverNomer"},
        {2, "Salesperson"},
        {3, "Date", true},
        {4, "Terms", false, false, false, true},
        {5, "VendorInv"},
        {6, "POrdKey", false, false, false, true},
        {7, "POrdNomer"},
        {8, "ShipTo4", false, false, false, true},
        {9, "Notes"},
        {10, "Vendor", false, false, false, true},
        {11, "DiscountProc"},
        {12, "Discount", true, true},
        {13, "SubTotal", true, true},
        {14, "Shipping", false, true},
        {15, "TaxRate"},
        {16, "Tax", false, true},
        {17, "Total", true, true},
        {18, "BalanceDue", true, true, false, true},
        {19, "Comments", false, false, true},
        {21, "Statement", false, false, true},
        {23, "DateReceived"},
    };
    return boxes;
}

// Switches 0 and 1 are referred to by number in ReceiptScreenItems, 2 and 3 by their column names,
// as the headerSwitch of the Serial and Location columns. Those names must be spelled alike in
// both places.
const QList<ReceiptHeaderSwitch>& ReceiptHeaderSwitches()
{
    static const QList<ReceiptHeaderSwitch> switches = {
        {0, "CalcTax", "Calc Tax", false},
        {1, "TaxShipping", "Tax shipping", false},
        {2, "Serialized", "Serial ", true},
        {3, "ItemLocation", "Location", true},
    };
    return switches;
}

// Label numbers are a series of their own with gaps, and agree with box numbers only in places:
// label 5 captions box 5, but label 26 captions box 7, and label 19 is the paid amount while box
// 19 holds the comments.
const QList<QPair<int, QString>>& ReceiptLabelCaptions()
{
    static const QList<QPair<int, QString>> captions = {
        {0, "Vendor"},       {1, "Number"},      {2, "Salesperson"},  {3, "Date:"},
        {4, "Payment Terms"}, {5, "Vendor Bill"}, {7, "Location"},     {9, "Reference"},
        {11, "Discount %"},  {12, "Discount:"},  {13, "Sub Total:"},  {14, "Shipping:"},
        {15, "Tax Rate %:"}, {16, "Tax:"},       {17, "Total:"},      {19, "Paid Amount:"},
        {20, "Comments"},    {21, "Group"},      {22, "Notes"},       {25, "Date Received:"},
        {26, "POrder #"},    {27, "Ordered:"},   {28, "Already Received:"}, {29, "Order Price:"},
        {30, "Item"},        {31, "Description"}, {32, "Tax"},        {33, "Quantity"},
        {34, "Cost"},        {35, "Amount"},     {36, "Serial"},      {119, "Balance Due:"},
    };
    return captions;
}

// In header() the numbers are the template item and its label, followed by the controls that
// belong to it. Item 6, for example, takes label 25 ("Date Received:") with box 23 and its
// calendar button. In column() the second number is the grid column, so item 26 stands for column
// 3, the item code. Item numbers have gaps, such as 10 to 14 and 23, for which there is no rule.
const QList<ScreenItemRule>& ReceiptScreenItems()
{
    static const QList<ScreenItemRule> rules = [] {
        QList<ScreenItemRule> r;
        ScreenItemRule title;
        title.item = 0;
        title.controls = {QStringLiteral("Label1")};
        title.captions = {{QStringLiteral("Label1"), QString()}};
        r << title;
        r << header(1, 0, {QStringLiteral("txtVendorNomer"), QStringLiteral("cmdVendor")});
        r << header(2, 4, {QStringLiteral("cmbPaymentTerms")});
        r << header(3, 5, {box(5)});
        // Item 4 brings no controls along, only label 1.
        r << header(4, 1, {});
        r << header(5, 3, {box(3), QStringLiteral("cmdCalendar3")});
        r << header(6, 25, {box(23), QStringLiteral("cmdCalendar23")});
        r << header(7, 26, {box(7)});
        r << header(8, 9, {box(9)});
        r << header(9, 2, {box(2)});
        r << header(15, 20, {box(19)});
        r << header(16, 21, {QStringLiteral("cmbGroup")});
        r << header(17, 7, {QStringLiteral("cmbWarehouse")});
        r << header(18, 22, {box(21)});
        ScreenItemRule paid;
        paid.item = 19;
        paid.captions = {{QStringLiteral("cmdPaid"), QString()}};
        r << paid;
        r << header(20, 13, {box(13)});
        r << header(21, 14, {box(14)});
        // One template item covers two labels, tax and tax rate, with both boxes and both tax
        // switches. The same switches also have items of their own, 36 and 38.
        r << pair(22, 16, 15, {box(16), box(15), sw(0), sw(1)});
        r << header(24, 17, {box(17)});
        r << header(25, 119, {box(18)});
        r << column(26, 3) << column(27, 4) << column(28, 5) << column(29, 6) << column(30, 7) << column(31, 14);
        ScreenItemRule serial = column(32, 15);
        serial.headerSwitch = QStringLiteral("Serialized");
        r << serial;
        ScreenItemRule location = column(33, 16, true);
        location.headerSwitch = QStringLiteral("ItemLocation");
        r << location;
        r << column(34, 17, true);
        r << pair(35, 12, 11, {box(12), box(11)});
        r << switchItem(36, 0) << switchItem(38, 1);
        r << column(42, 22) << column(43, 13);
        return r;
    }();
    return rules;
}

const QList<LineColumnSetup>& ReceiptLineColumnsAtLoad()
{
    static const QList<LineColumnSetup> steps = [] {
        LineColumnSetup warranty = hidden(ReceiptColumn::Warranty);
        warranty.button = true;
        return QList<LineColumnSetup>{warranty};
    }();
    return steps;
}

// A column may get several steps, each carrying only part of its set-up: column 7 receives its
// alignment, its price format and its width in three separate steps. The steps therefore have to
// add to one another, not replace the earlier ones.
const QList<LineColumnSetup>& ReceiptFixedColumnSetup()
{
    static const QList<LineColumnSetup> steps = [] {
        QList<LineColumnSetup> s;
        // Serial, location, customer and warranty (15, 16, 17 and 22) are left out here, so this
        // set-up does not hide them.
        for (int c : {0, 1, 2, 8, 9, 10, 11, 12, 18, 19, 20, 21})
            s << hidden(c);
        for (int c : {6, 7, 13, 14}) {
            LineColumnSetup right = step(c);
            right.alignRight = true;
            s << right;
        }
        LineColumnSetup cost = step(13);
        cost.locked = true;
        LineColumnSetup price = step(7);
        price.format = LineColumnFormat::Price;
        LineColumnSetup amount = step(14);
        amount.format = LineColumnFormat::Amount;
        s << cost << price << amount;
        // Widths are in twips, 1440 to the inch, so 2800 is a little under two inches.
        s << width(3, 1640) << width(4, 2800) << width(5, 400) << width(6, 1000) << width(7, 1200);
        for (int c : {14, 15, 16, 17})
            s << width(c, 1200);
        s << width(22, 1000);
        for (int c : {3, 4, 5, 16, 17, 22}) {
            LineColumnSetup button = step(c);
            button.button = true;
            s << button;
        }
        return s;
    }();
    return steps;
}

// Each of the 23 columns gets exactly one step here, either from the hidden list or from the
// settings built one by one below.
QList<LineColumnSetup> ReceiptDefaultGridLayout(bool serial, bool location, const QStringList& columnLabels)
{
    // The fallback works label by label: with only five captions passed, the amount and serial
    // columns still get "Amount" and "Serial".
    auto caption = [&](int i, const char* fallback) {
        return i < columnLabels.size() ? columnLabels[i] : QString::fromLatin1(fallback);
    };
    auto shown = [](int c, const QString& text, std::optional<int> w) {
        LineColumnSetup s = step(c);
        s.caption = text;
        s.widthTwips = w;
        s.hidden = false;
        return s;
    };
    QList<LineColumnSetup> s;
    for (int c : {0, 1, 2, 10, 11, 12, 18, 19, 20, 21})
        s << hidden(c);
    LineColumnSetup item = shown(3, caption(0, "Item"), 1200);
    item.button = true;
    LineColumnSetup description = shown(4, caption(1, "Description"), 2000);
    description.button = true;
    LineColumnSetup tax = shown(5, caption(2, "Tax"), 400);
    tax.button = true;
    LineColumnSetup quantity = shown(6, caption(3, "Quantity"), 900);
    quantity.alignRight = true;
    // Columns 7 and 13, the price charged and the landed unit cost, share the caption of label 34,
    // at index 4. Only column 13 is locked.
    LineColumnSetup price = shown(7, caption(4, "Cost"), 1100);
    price.alignRight = true;
    price.format = LineColumnFormat::Price;
    // Columns 8 and 9 are hidden too, but stay out of the loop above because they also carry a
    // caption and an alignment.
    LineColumnSetup ordered = hidden(8);
    ordered.caption = QStringLiteral("Ordered");
    ordered.alignRight = true;
    LineColumnSetup before = hidden(9);
    before.caption = QStringLiteral("Received before");
    before.alignRight = true;
    LineColumnSetup cost = shown(13, caption(4, "Cost"), 1000);
    cost.locked = true;
    cost.alignRight = true;
    cost.format = LineColumnFormat::Price;
    LineColumnSetup amount = shown(14, caption(5, "Amount"), 1200);
    amount.locked = true;
    amount.alignRight = true;
    amount.format = LineColumnFormat::Amount;
    LineColumnSetup serialColumn = step(15);
    serialColumn.caption = caption(6, "Serial");
    serialColumn.hidden = !serial;
    LineColumnSetup locationColumn = width(16, 1000);
    locationColumn.caption = QStringLiteral("Location");
    locationColumn.hidden = !location;
    locationColumn.button = true;
    // The customer and warranty columns keep their visibility.
    LineColumnSetup customer = width(17, 1200);
    customer.caption = QStringLiteral("Customer:Job");
    customer.button = true;
    LineColumnSetup warranty = step(22);
    warranty.button = true;
    s << item << description << tax << quantity << price << ordered << before << cost << amount << serialColumn
      << locationColumn << customer << warranty;
    return s;
}
