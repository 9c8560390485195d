#pragma once
// The work-order and transfer window as data: its two kinds, the 19 line columns, the header
// boxes and the columns they are bound to, the labels' design captions, what each
// screen-template item does (item 2 differs by kind), the grid set-ups, and the queries the
// window opens. Control names are the window's object names ("txtFields_23", "lblLabels_55").
// Every value placed into a query is bound.
//
// Does not: open recordsets or claim a number (the window and the save do).
#include "sales/documentlayout.h"
#include "sales/lineoperations.h"

#include <QList>
#include <QPair>
#include <QString>

// The two kinds the window edits.
struct StockDocumentKind {
    QString regim;   // pbRegim: "WorkOrder" or "Transfer"
    QString caption; // the window's caption, the number label and the title
    int txnType = 0; // Invoice.TxnType
    int helpContext = 0;
    bool manufacture = false;
};
// The kind of a pbRegim; nullptr for any other text.
const StockDocumentKind* StockDocumentKindOf(const QString& regim);

// The line set's columns, in the order of WorkOrderLineQuery: column i of the grid is field i.
namespace WorkOrderColumn {
enum : int {
    InvKey = 0,
    InvDetKey = 1,
    ProductCode = 2,
    Description = 3,
    Taxable = 4,
    Quantity = 5,
    UnitPrice = 6,
    Extention = 7,
    ProductKey = 8,
    InvNomer = 9,
    Serial = 10,
    Location = 11,
    Vendor = 12,
    OrdDetKey = 13,
    Warehouse = 14,
    VendorK = 15,
    ItemType = 16,
    PrintItemsGroup = 17,
    Warranty = 18,
    Count = 19,
};
}
// The column map of the shared line operations.
LineColumns WorkOrderLineColumns();

using WorkOrderHeaderBox = DocumentHeaderBox;
const QList<WorkOrderHeaderBox>& WorkOrderHeaderBoxes();
using WorkOrderHeaderSwitch = DocumentHeaderSwitch; // none starts hidden
const QList<WorkOrderHeaderSwitch>& WorkOrderHeaderSwitches();
// The labels of lblLabels with their design captions.
const QList<QPair<int, QString>>& WorkOrderLabelCaptions();

// What each screen-template item does in the window of a kind.
const QList<ScreenItemRule>& WorkOrderScreenItems(const QString& regim);
// The column set-up of the load: captions, widths, buttons, alignment, formats, hidden columns.
const QList<LineColumnSetup>& WorkOrderLineColumnsAtLoad();
// The fixed column properties set after a template.
const QList<LineColumnSetup>& WorkOrderFixedColumnSetup();

// The controls a transfer hides at every activation.
const QStringList& TransferHiddenControls();

// The header row by key (one bound value).
QString WorkOrderHeaderQuery();
// The lines of a document number, in line-key order, with the location's and vendor's names
// (one bound value).
QString WorkOrderLineQuery();
// A work order's produced row by RecDetKey, a transfer's incoming rows by Transfer (one bound
// key each).
QString ProducedRowQuery();
QString IncomingRowsQuery();
