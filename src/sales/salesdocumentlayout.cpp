/*
 * Holds the sales window's layout as data: the field behind each numbered box and switch, the
 * label captions, the rules of the screen items, the grid's column setups and the controls some
 * kinds hide. The tables are built on first use and returned by reference; only
 * SalesDefaultGridLayout makes a new list per call, because its arguments change it. Boxes,
 * labels, switches, screen items and grid columns each have their own numbering, and the tables
 * refer to each other by those numbers, so a renumbering has to be carried through all of them. A
 * column setup is a list of steps, each stating only what it sets.
 */
#include "salesdocumentlayout.h"

using namespace LayoutRules;

namespace {

QStringList boxes(std::initializer_list<int> indexes)
{
    QStringList out;
    for (int i : indexes)
        out << box(i);
    return out;
}

// Makes the column visible as well, so a caller that wants a captioned but hidden column must set
// hidden again afterwards.
LineColumnSetup shown(int c, const char* caption, int width)
{
    LineColumnSetup s;
    s.column = c;
    s.caption = QString::fromLatin1(caption);
    s.widthTwips = width;
    s.hidden = false;
    return s;
}

} // namespace

const QList<SalesHeaderBox>& SalesHeaderBoxes()
{
    // The first number is the box's index, not its place in the list: box 31 (ShipTo5) stands
    // tenth, and BillAddress1 to BillAddress5 are boxes 28, 27, 26, 25 and 30. Flags left out at
    // the end of an entry keep their defaults.
    static const QList<SalesHeaderBox> boxes = {
        {0, "InvKey", false, false, false, true},   {1, "InvNomer"},
        {2, "Salesperson"},                         {3, "Date", true},
        {4, "Terms", false, false, false, true},    {5, "ShipTo1"},
        {6, "ShipTo2"},                             {7, "ShipTo3"},
        {8, "ShipTo4"},                             {31, "ShipTo5"},
        {9, "Notes"},                               {10, "Customer", false, false, false, true},
        {11, "DiscountProc"},                       {12, "Discount", false, true},
        {13, "SubTotal", true, true},               {14, "Shipping", false, true},
        {15, "TaxRate"},                            {16, "Tax", false, true},
        {17, "Total", true, true},                  {18, "BalanceDue", true, true, false, true},
        {19, "Comments", false, false, true},       {20, "KeyCode", false, false, false, true},
        {21, "Statement", false, false, true},      {22, "OrdNomer", true},
        {23, "Tax2", false, true},                  {24, "TaxRate2"},
        {28, "BillAddress1"},                       {27, "BillAddress2"},
        {26, "BillAddress3"},                       {25, "BillAddress4"},
        {30, "BillAddress5"},                       {29, "POrder", true},
        {32, "DateRequired", true},                 {33, "DateShip", true},
        {34, "FOB"},
    };
    return boxes;
}

const QList<SalesHeaderSwitch>& SalesHeaderSwitches()
{
    // The field names "Serialized" and "ItemLocation" come back as headerSwitch in
    // SalesScreenItems, so both places must spell them alike.
    static const QList<SalesHeaderSwitch> switches = {
        {0, "CalcTax", "Calc Tax", true},          {1, "TaxShipping", "Tax shipping", true},
        {2, "Serialized", "Serial ", true},        {3, "TOBEPRINTED", "To be printed", false},
        {4, "Tobeemailed", "To be e-mailed", false}, {5, "CalcTax2", "Calc Tax 2", true},
        {6, "TaxShipping2", "Tax shipping 2", true}, {7, "ItemLocation", "Location ", true},
    };
    return switches;
}

const QList<QPair<int, QString>>& SalesLabelCaptions()
{
    // Keyed by label number, which has gaps and often differs from the box number: FOB is label 87
    // but box 34.
    static const QList<QPair<int, QString>> captions = {
        {1, "Invoice #:"},       {2, "Sales person:"},      {3, "Date:"},         {4, "Payment Terms:"},
        {5, "Ship to:"},         {9, "Reference:"},         {10, "Bill to:"},     {11, "Discount %"},
        {12, " Discount"},       {13, "Sub Total"},         {14, "Shipping"},     {15, "Tax%"},
        {16, "Tax:"},            {17, "Total:"},            {18, "Balance Due:"}, {19, "Paid Amount:"},
        {20, "Comments:"},       {21, "Group:"},            {22, "Note:"},        {23, "Tax2:"},
        {24, "Tax 2 %"},         {25, "Sales order:"},      {27, "P.O.N"},        {30, "Product Code:"},
        {31, "Description:"},    {32, "Tax:"},              {33, "Quantity:"},    {34, "Price:"},
        {35, "Extention:"},      {40, "Sold:"},             {44, "Ship Via"},     {56, "Ship Date"},
        {57, "Date Req."},       {60, "Customer:"},         {70, "From location"}, {80, "Customer Tax code"},
        {87, "FOB"},
    };
    return captions;
}

const QList<ScreenItemRule>& SalesScreenItems()
{
    static const QList<ScreenItemRule> rules = [] {
        QList<ScreenItemRule> r;
        ScreenItemRule title;
        title.item = 0;
        title.controls = {QStringLiteral("lblCaption")};
        title.captions = {{QStringLiteral("lblCaption"), QString()}};
        r << title;
        // The first number is the screen item, the second a label of SalesLabelCaptions: item 1
        // goes with label 60, "Customer:", and item 6 with 57, "Date Req.".
        r << header(1, 60, {QStringLiteral("txtCustomNomer"), QStringLiteral("cmdCustomer")});
        // Boxes are listed in address line order, not by number; the ship-to boxes on the next
        // line follow the same rule.
        r << header(2, 10, boxes({28, 27, 26, 25, 30}));
        r << header(3, 5, boxes({5, 6, 7, 8, 31}));
        // Item 4 names label 1 and no control with it, so the invoice number's box is not part of
        // the rule.
        r << header(4, 1, {});
        r << header(5, 3, QStringList{box(3), QStringLiteral("Command1")});
        r << header(6, 57, QStringList{box(32), QStringLiteral("Command2")});
        r << header(7, 27, {box(29)});
        r << header(8, 25, {box(22)});
        r << header(9, 56, QStringList{box(33), QStringLiteral("Command3")});
        r << header(10, 4, {QStringLiteral("cmbPaymentTerms")});
        r << header(11, 87, {box(34)});
        r << header(12, 44, {QStringLiteral("cmbShipVia")});
        r << header(13, 9, {box(9)});
        r << header(14, 2, {box(2)});
        r << header(15, 20, QStringList{box(19), QStringLiteral("cmbComments")});
        r << header(16, 21, {QStringLiteral("cmbGroup")});
        r << header(17, 70, {QStringLiteral("cmbWarehouse")});
        r << header(18, 22, {box(21)});
        ScreenItemRule paid;
        paid.item = 19;
        paid.controls = {QStringLiteral("cmdPaid"), QStringLiteral("txtPaid")};
        paid.captions = {{QStringLiteral("cmdPaid"), QString()}};
        r << paid;
        r << header(20, 13, {box(13)});
        r << header(21, 14, {box(14)});
        // A tax goes with its rate and its two switches in one item: tax 1 has boxes 16 and 15
        // with switches 0 and 1, tax 2 has boxes 23 and 24 with switches 5 and 6.
        r << pair(22, 16, 15, QStringList{box(16), box(15), sw(0), sw(1)});
        r << pair(23, 23, 24, QStringList{box(23), box(24), sw(5), sw(6)});
        r << header(24, 17, {box(17)});
        r << header(25, 18, {box(18)});
        // Items 26 to 31 stand for grid columns 2 to 7, from the item to the amount.
        for (int item = 26; item <= 31; ++item)
            r << column(item, item - 24);
        // The serial and location columns also name a header field, which ties each to its switch
        // in SalesHeaderSwitches.
        ScreenItemRule serial = column(32, 10);
        serial.headerSwitch = QStringLiteral("Serialized");
        r << serial;
        ScreenItemRule location = column(33, 11);
        location.headerSwitch = QStringLiteral("ItemLocation");
        r << location;
        r << column(34, 12);
        r << pair(35, 12, 11, QStringList{box(12), box(11)});
        // The same four tax switches already belong to items 22 and 23, so each of them is named
        // by two rules.
        r << switchItem(36, 0) << switchItem(37, 5) << switchItem(38, 1) << switchItem(39, 6);
        ScreenItemRule calcPrice;
        calcPrice.item = 40;
        calcPrice.controls = {QStringLiteral("chkCalcPrice")};
        calcPrice.checkControl = QStringLiteral("chkCalcPrice");
        r << calcPrice;
        // There is no item 41, so this rule stands at position 41 in the list. Look a rule up by
        // its item number, not by its position.
        r << column(42, 18);
        return r;
    }();
    return rules;
}

const QList<LineColumnSetup>& SalesLineColumnsAtLoad()
{
    static const QList<LineColumnSetup> steps = [] {
        // One step per column, 0 to 18 in ascending order, matching the columns of SalesLineQuery.
        QList<LineColumnSetup> s;
        s << hidden(0) << hidden(1);
        LineColumnSetup item = shown(2, "Item", 1640);
        item.button = true;
        LineColumnSetup description = shown(3, "Description", 2800);
        description.button = true;
        LineColumnSetup tax = shown(4, "Tax", 400);
        tax.button = true;
        LineColumnSetup quantity = shown(5, "Quantity", 1000);
        quantity.alignRight = true;
        LineColumnSetup price = shown(6, "Price", 1200);
        price.alignRight = true;
        price.format = LineColumnFormat::Price;
        LineColumnSetup amount = shown(7, "Amount", 1200);
        amount.alignRight = true;
        amount.format = LineColumnFormat::Amount;
        s << item << description << tax << quantity << price << amount << hidden(8) << hidden(9);
        // shown() makes the column visible, hence the hidden flag after it. Caption and width are
        // then ready for when the column is switched on.
        LineColumnSetup serial = shown(10, "Serial", 1200);
        serial.hidden = true;
        LineColumnSetup location = width(11, 1200);
        location.hidden = true;
        location.locked = true;
        location.button = true;
        LineColumnSetup vendor = hidden(12);
        vendor.button = true;
        s << serial << location << vendor;
        for (int c = 13; c <= 17; ++c)
            s << hidden(c);
        LineColumnSetup warranty = width(18, 1000);
        warranty.hidden = true;
        s << warranty;
        return s;
    }();
    return steps;
}

const QList<LineColumnSetup>& SalesFixedColumnSetup()
{
    // A column may have several steps here, each setting something else: column 11 gets its
    // button, its width and its lock from three entries. All of them have to be applied, not just
    // the first found.
    static const QList<LineColumnSetup> steps = [] {
        QList<LineColumnSetup> s;
        // Columns 10, 11, 12 and 18 get no hiding step, though they do get widths below.
        for (int c : {0, 1, 8, 9, 13, 14, 15, 16, 17})
            s << hidden(c);
        s << figures({5, 6, 7}, 6, 7);
        for (int c : {2, 3, 4, 11, 12, 18}) {
            LineColumnSetup button;
            button.column = c;
            button.button = true;
            s << button;
        }
        s << width(2, 1640) << width(3, 2500) << width(4, 400) << width(5, 1000);
        for (int c : {6, 7, 10, 11, 12, 18})
            s << width(c, 1200);
        // These columns show names that SalesLineQuery joins in from Warehouse and Vendor. They
        // are not fields of the line table, so typed text would have no place there; the keys are
        // in columns 14 and 15.
        for (int c : {11, 12}) {
            LineColumnSetup locked;
            locked.column = c;
            locked.locked = true;
            s << locked;
        }
        return s;
    }();
    return steps;
}

QList<LineColumnSetup> SalesDefaultGridLayout(bool serial, bool location)
{
    QList<LineColumnSetup> s;
    // The vendor column 12 is hidden whatever the arguments are. Columns 16 to 18 have no step in
    // this list.
    for (int c : {0, 1, 8, 9, 12, 13, 14, 15})
        s << hidden(c);
    LineColumnSetup serialColumn;
    serialColumn.column = 10;
    // The arguments say whether to show a column, the setup whether to hide it, hence the
    // negation: serial true gives hidden false.
    serialColumn.hidden = !serial;
    LineColumnSetup locationColumn;
    locationColumn.column = 11;
    locationColumn.hidden = !location;
    locationColumn.button = true;
    s << serialColumn << locationColumn;
    s << width(2, 1640) << width(3, 2800) << width(4, 400) << width(5, 1000);
    for (int c : {6, 7, 10, 11})
        s << width(c, 1200);
    LineColumnSetup quantity;
    quantity.column = 5;
    quantity.alignRight = true;
    LineColumnSetup price;
    price.column = 6;
    price.alignRight = true;
    price.format = LineColumnFormat::Price;
    LineColumnSetup amount;
    amount.column = 7;
    amount.alignRight = true;
    // The amount uses Fixed2 here, while the setup at load gives the same column the Amount
    // format.
    amount.format = LineColumnFormat::Fixed2;
    s << quantity << price << amount;
    return s;
}

const QStringList& SaleReceiptHiddenControls()
{
    static const QStringList names = [] {
        QStringList n;
        // Labels and boxes are hidden by separate lists with separate numbers, so a field taken
        // out or put back needs both: the sales order number is label 25 and box 22.
        for (int i : {2, 5, 9, 18, 25, 87, 44, 56, 57})
            n << label(i);
        n << boxes({2, 5, 6, 7, 8, 9, 18, 22, 34, 31, 32, 33});
        // Command2 and Command3 belong to the date boxes 32 and 33, as in SalesScreenItems, and go
        // together with them.
        n << QStringLiteral("Command2") << QStringLiteral("Command3") << QStringLiteral("cmbShipVia")
          << QStringLiteral("cmdPaid") << QStringLiteral("txtPaid");
        return n;
    }();
    return names;
}

const QStringList& EstimateHiddenControls()
{
    // An estimate has no paid view in SalesDocumentKinds, so there is no paid amount to show; the
    // balance due, label and box 18, goes too.
    static const QStringList names{QStringLiteral("cmdPaid"), QStringLiteral("txtPaid"), label(18), box(18)};
    return names;
}

const QStringList& OrderHiddenControls()
{
    // Box 22 is OrdNomer, captioned "Sales order:", which is hidden when the document is itself a
    // sales order.
    static const QStringList names{label(25), box(22)};
    return names;
}

const QStringList& SalesTotalBoxes()
{
    // Discount, shipping and both taxes with their percentages. The subtotal, total and balance
    // boxes 13, 17 and 18 are not among them.
    static const QStringList names = boxes({11, 12, 14, 15, 16, 23, 24});
    return names;
}
