/*
 * Holds the fixed description of the work-order and transfer window: kinds, header boxes,
 * captions, screen items, grid steps and queries. The tables are function-local statics, built at
 * the first call and handed out as const references or pointers, so callers share one copy. The
 * window kinds differ in their StockDocumentKind entry, in screen item 2 and in the controls a
 * transfer hides; the boxes, captions and grid steps serve both. Grid positions follow
 * WorkOrderColumn, which has to stay in step with the field order of the line query.
 */
#include "workorderlayout.h"

#include "sales/salesdocumentkind.h"

using namespace LayoutRules;

namespace {

// Builds the item list for one kind; the flag changes item 2 alone. The second number of each
// header entry is a label number from WorkOrderLabelCaptions and is independent of the box number:
// item 15 pairs label 20 (Comments) with box 19, and item 18 pairs label 22 (Memo) with box 21.
QList<ScreenItemRule> itemsOf(bool workOrder)
{
    QList<ScreenItemRule> r;
    r << header(0, 51, {});
    r << header(1, 55, {});
    r << (workOrder ? header(2, 10, {QStringLiteral("txtProductName")})
                    : header(2, 27, {QStringLiteral("cmbSalesPerson")}));
    r << header(3, 54, {QStringLiteral("txtQuantity")});
    r << header(4, 1, {});
    r << header(5, 3, {box(3), QStringLiteral("Command1")});
    r << header(6, 7, {QStringLiteral("txtPrice")});
    r << header(7, 8, {QStringLiteral("txtTotal")});
    r << header(8, 52, {QStringLiteral("txtSerial")});
    r << header(9, 60, {QStringLiteral("cmbCustomer")});
    r << header(10, 2, {QStringLiteral("cmbWarehouseD")});
    r << header(11, 32, {box(32), QStringLiteral("Command2")});
    r << header(13, 9, {box(9)});
    r << header(15, 20, {box(19)});
    r << header(16, 21, {QStringLiteral("cmbGroup")});
    r << header(17, 25, {QStringLiteral("cmbWarehouse")});
    r << header(18, 22, {box(21)});
    // Six consecutive items map to six consecutive grid columns: i = 0 gives item 26 for column 2
    // (Item), i = 5 gives item 31 for column 7 (Amount). Reordering WorkOrderColumn would break
    // this arithmetic without a compile error.
    r << header(20, 13, {box(13)});
    for (int i = 0; i < 6; ++i)
        r << column(26 + i, 2 + i);
    // The two switch names are the column names of switches 2 and 3 in WorkOrderHeaderSwitches, so
    // a rename there has to be repeated here.
    ScreenItemRule serial = column(32, WorkOrderColumn::Serial);
    serial.headerSwitch = QStringLiteral("Serialized");
    ScreenItemRule location = column(33, WorkOrderColumn::Location, true);
    location.headerSwitch = QStringLiteral("ItemLocation");
    r << serial << location << column(34, WorkOrderColumn::Vendor, true) << column(42, WorkOrderColumn::Warranty);
    return r;
}

} // namespace

// The match is exact and case-sensitive. The returned pointer leads into a static list that is
// never changed, so it stays valid and must not be deleted; callers have to handle nullptr.
const StockDocumentKind* StockDocumentKindOf(const QString& regim)
{
    static const QList<StockDocumentKind> kinds = {
        {QStringLiteral("WorkOrder"), QStringLiteral("Work Order"), 2, 1100, true},
        {QStringLiteral("Transfer"), QStringLiteral("Transfer Order"), 3, 1024, false},
    };
    for (const StockDocumentKind& k : kinds)
        if (k.regim == regim)
            return &k;
    return nullptr;
}

// These are positions in the grid, counted with the two key columns in front. The save works on
// value rows numbered differently: Quantity is 5 here and 3 there.
LineColumns WorkOrderLineColumns()
{
    namespace C = WorkOrderColumn;
    LineColumns c;
    c.lineKey = C::InvDetKey;
    c.item = C::ProductCode;
    c.description = C::Description;
    c.taxable = C::Taxable;
    c.quantity = C::Quantity;
    c.price = C::UnitPrice;
    c.amount = C::Extention;
    c.productKey = C::ProductKey;
    c.warehouse = C::Warehouse;
    c.itemType = C::ItemType;
    c.printItemsGroup = C::PrintItemsGroup;
    return c;
}

// The first number identifies a box and is not its place in the list: the numbers jump from 28 to
// 32, so look a box up by that number. An empty column name marks a box that has no binding of its
// own.
const QList<WorkOrderHeaderBox>& WorkOrderHeaderBoxes()
{
    // Boxes 5 to 8 (ShipTo1 to ShipTo4, hidden) and 20 (KeyCode, hidden) are bound through the
    // shown ship-to boxes 25 to 28 and the group combo.
    static const QList<WorkOrderHeaderBox> boxes = {
        {0, "InvKey", false, false, false, true},
        {1, "InvNomer"},
        {2, "DateShip", false, false, false, true},
        {3, "Date", true},
        {4, "Terms", false, false, false, true},
        {5, "", false, false, false, true},
        {6, "", false, false, false, true},
        {7, "", false, false, false, true},
        {8, "", false, false, false, true},
        {9, "Notes"},
        {10, "Customer", false, false, false, true},
        {11, "DiscountProc", false, false, false, false, true},
        {12, "Discount", false, true, false, false, true},
        {13, "SubTotal", true, true},
        {14, "Shipping", false, true, false, false, true},
        {15, "TaxRate", false, false, false, false, true},
        {16, "Tax", false, true, false, false, true},
        {17, "Total", true, true, false, false, true},
        {18, "BalanceDue", true, true, false, false, true},
        {19, "Comments", false, false, true},
        {20, "", false, false, false, true},
        {21, "Statement", false, false, true},
        {22, "OrdNomer", false, false, false, true},
        {23, "Tax2", false, true, false, false, true},
        {24, "TaxRate2", false, false, false, false, true},
        {25, "ShipTo1"},
        {26, "ShipTo2"},
        {27, "ShipTo3"},
        {28, "ShipTo4"},
        {32, "DateRequired", true, false, false, true},
    };
    return boxes;
}

const QList<WorkOrderHeaderSwitch>& WorkOrderHeaderSwitches()
{
    static const QList<WorkOrderHeaderSwitch> switches = {
        {0, "CalcTax", "Calc Tax"},
        {1, "TaxShipping", "Tax shipping"},
        {2, "Serialized", "Serial"},
        {3, "ItemLocation", "Location"},
    };
    return switches;
}

const QList<QPair<int, QString>>& WorkOrderLabelCaptions()
{
    static const QList<QPair<int, QString>> captions = {
        {1, "Number"},         {2, "Product Location"}, {3, "Date"},     {7, "Price"},
        {8, "Total"},          {9, "Reference"},        {10, "Description"}, {11, "Discount %"},
        {12, "Discount"},      {13, "Sub Total"},       {14, "Shipping"}, {15, "Tax Rate %"},
        {16, "Tax"},           {17, "Total:"},          {18, "Balance Due"}, {20, "Comments"},
        {21, "Group"},         {22, "Memo"},            {23, "Tax 2"},    {24, "Tax Rate 2 %"},
        {25, "Items Location"}, {26, "Ship to:"},       {27, "Person"},   {32, "Date Required"},
        {51, "Work Order"},    {52, "Serial "},         {54, "Quantity"}, {55, "Manufactured product"},
        {60, "For Customer:Job"},
    };
    return captions;
}

// Any text other than "Transfer" gets the work-order list, whereas StockDocumentKindOf returns
// nullptr for an unknown kind.
const QList<ScreenItemRule>& WorkOrderScreenItems(const QString& regim)
{
    static const QList<ScreenItemRule> workOrder = itemsOf(true);
    static const QList<ScreenItemRule> transfer = itemsOf(false);
    return regim == QLatin1String("Transfer") ? transfer : workOrder;
}

// Turns a compact table into set-up steps. Serial, Location, Vendor and Warranty start hidden but
// already carry a caption and width, so they are ready when a template shows them.
const QList<LineColumnSetup>& WorkOrderLineColumnsAtLoad()
{
    static const QList<LineColumnSetup> steps = [] {
        struct Col {
            int column;
            const char* caption;
            bool shown;
            int width;
            bool button;
        };
        const Col cols[] = {
            {0, "", false, 0, false},          {1, "", false, 0, false},
            {2, "Item", true, 1640, true},     {3, "Description", true, 2800, true},
            {4, "Tax", true, 400, true},       {5, "Quantity", true, 1000, false},
            {6, "Price", true, 1200, false},   {7, "Amount", true, 1200, false},
            {8, "", false, 0, false},          {9, "", false, 0, false},
            {10, "Serial", false, 1200, false}, {11, "Location", false, 1200, true},
            {12, "Vendor", false, 1200, true}, {13, "", false, 0, false},
            {14, "", false, 0, false},         {15, "", false, 0, false},
            {16, "", false, 0, false},         {17, "", false, 0, false},
            {18, "Warranty", false, 1000, false},
        };
        QList<LineColumnSetup> s;
        for (const Col& c : cols) {
            LineColumnSetup x = step(c.column);
            // An empty caption or zero width leaves that property of the step unset; hidden and
            // button are set for every column.
            if (*c.caption)
                x.caption = QString::fromLatin1(c.caption);
            if (c.width > 0)
                x.widthTwips = c.width;
            x.hidden = !c.shown;
            x.button = c.button;
            s << x;
        }
        s << figures({5, 6, 7}, 6, 7);
        return s;
    }();
    return steps;
}

// Hides the nine internal columns again and restores formats, widths and buttons. It sets no
// captions and leaves the visibility of the other columns alone, so what the template chose for
// those survives.
const QList<LineColumnSetup>& WorkOrderFixedColumnSetup()
{
    static const QList<LineColumnSetup> steps = [] {
        QList<LineColumnSetup> s;
        for (int c : {0, 1, 8, 9, 13, 14, 15, 16, 17}) {
            LineColumnSetup h = step(c);
            h.hidden = true;
            s << h;
        }
        s << figures({5, 6, 7}, 6, 7);
        // The same widths as in WorkOrderLineColumnsAtLoad; change both tables together, or
        // columns will change size once a template is applied.
        const QPair<int, int> widths[] = {{2, 1640}, {3, 2800}, {4, 400},   {5, 1000},  {6, 1200},
                                          {7, 1200}, {10, 1200}, {11, 1200}, {12, 1200}, {18, 1000}};
        for (const auto& [c, w] : widths) {
            LineColumnSetup x = step(c);
            x.widthTwips = w;
            s << x;
        }
        for (int c : {2, 3, 4, 11, 12, 18}) {
            LineColumnSetup b = step(c);
            b.button = true;
            s << b;
        }
        return s;
    }();
    return steps;
}

// Some of these, such as txtQuantity and cmbCustomer, also appear in the transfer's screen items,
// so a template can still address them. Entries have to equal the controls' object names.
const QStringList& TransferHiddenControls()
{
    static const QStringList names = {
        label(5),  label(7),  label(8),  label(10), label(52), label(54), label(55), label(60),
        QStringLiteral("txtProductName"), QStringLiteral("txtProductNomer"), QStringLiteral("txtQuantity"),
        QStringLiteral("txtPrice"), QStringLiteral("txtTotal"), QStringLiteral("txtSerial"),
        QStringLiteral("cmbCustomer"), QStringLiteral("txtCustomNomer"), QStringLiteral("cmdCustomer"),
        QStringLiteral("cmdProductM"),
    };
    return names;
}

QString WorkOrderHeaderQuery() { return QStringLiteral("select * from Invoice where InvKey = ?"); }

// The kind pointer is dereferenced without a test, so "Invoice" has to remain a known sales kind.
QString WorkOrderLineQuery()
{
    // The same 19 columns as an invoice's lines, from the same table.
    return SalesLineQuery(*SalesKindOf(QStringLiteral("Invoice")));
}

QString ProducedRowQuery() { return QStringLiteral("Select * from ReceiverDetail Where RecDetKey = ?"); }

// The second condition means a key of 0 or below finds nothing, even if rows hold Transfer 0.
QString IncomingRowsQuery()
{
    return QStringLiteral("Select * from ReceiverDetail Where Transfer = ? And Transfer > 0 ORDER BY RecDetKey");
}
