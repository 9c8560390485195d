#pragma once
// The screen of the receipt window as data: the 23 line columns, the header boxes and the
// columns they are bound to, the labels' design captions, what each screen-template item does,
// and the grid set-ups (at load, after a template, and the default layout). Control names are
// the window's object names ("txtFields_23", "lblLabels_119", "chkFields_0").
#include "sales/documentlayout.h"

#include <QList>
#include <QPair>
#include <QString>

// The line set's columns, in the order of ReceiptLineQuery: column i of the grid is field i.
namespace ReceiptColumn {
enum : int {
    RecDetKey = 0,
    ProductKey = 1,
    ReceiverNomer = 2,
    ProductCode = 3, // the item ("Item")
    Description = 4,
    Taxable = 5,
    ToDayReceiv = 6, // quantity received now
    ReceivPrice = 7, // price charged
    Quantity = 8,    // ordered on the purchase order
    Received = 9,    // received before
    POrdKey = 10,
    POrdDetKey = 11,
    UnitPrice = 12,
    Costs = 13,      // landed unit cost
    Extention = 14,  // amount
    Serial = 15,
    WarehouseName = 16,
    CustomerName = 17,
    ItemType = 18,
    PrintItemsGroup = 19,
    Warehouse = 20,
    Customer = 21,
    Warranty = 22,
    Count = 23,
};
}

using ReceiptHeaderBox = DocumentHeaderBox;
const QList<ReceiptHeaderBox>& ReceiptHeaderBoxes();
using ReceiptHeaderSwitch = DocumentHeaderSwitch;
const QList<ReceiptHeaderSwitch>& ReceiptHeaderSwitches();
// The labels of lblLabels with their design captions (the column labels 30 to 36 included).
const QList<QPair<int, QString>>& ReceiptLabelCaptions();

// What each screen-template item does in the window.
const QList<ScreenItemRule>& ReceiptScreenItems();

// The column set-up of the load: Warranty hidden with a cell button.
const QList<LineColumnSetup>& ReceiptLineColumnsAtLoad();
// The fixed column properties set after a template.
const QList<LineColumnSetup>& ReceiptFixedColumnSetup();
// The default grid layout: the Serial and Location switches, and the captions of the column
// labels 30 to 36 (item, description, tax, quantity, cost, amount, serial) in that order.
QList<LineColumnSetup> ReceiptDefaultGridLayout(bool serial, bool location, const QStringList& columnLabels);
