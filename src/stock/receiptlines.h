#pragma once
// What the receipt's line grid writes into a line: the item picked in the item picker, the
// fills of a typed and of a picked item, the cell checks, and the column map the shared line
// operations (sales/lineoperations.h) work with.
//
// A typed item takes the sales side of the item (InvDescription, TaxInv, SalesPrice into
// UnitPrice) and leaves the line's receipt price; a picked one takes the purchase side
// (PODescription, TaxPO) and its cost (YourCost) as receipt price.
//
// Does not: look up a typed item, expand groups, insert, delete or find lines (the shared line
// operations do), or write to the database.
#include "core/shareddb.h"
#include "sales/lineoperations.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

// The item fields a line takes.
struct ReceiptItem {
    long key = 0;
    QString fullName;
    QVariant invDescription;
    QVariant poDescription;
    bool taxInv = false;
    bool taxPO = false;
    QVariant salesPrice;
    QVariant yourCost;
    long prodType = 0;
    bool holdSales = false;
    bool printItemsGroup = false;
};

// The item of a key; none when no row has it. Database errors raise AppError.
std::optional<ReceiptItem> ReceiptItemByKey(long key, Connection& db = SharedDb());
// The group as the expansion takes it (its sales description and tax flag for the foot).
LineItem GroupLineItem(const ReceiptItem& item);

// The receipt's columns for the shared line operations: the quantity received now, and the
// order price (UnitPrice) as the price a group's members and foot take; the receipt price is
// left to the user.
LineColumns ReceiptLineColumns();

// Values for line columns (ReceiptColumn), in the order written.
using ReceiptLineFill = QList<QPair<int, QVariant>>;
// A typed item (found by FindTypedItem with the sales price).
ReceiptLineFill TypedItemFill(const LineItem& item);
ReceiptLineFill PickedItemFill(const ReceiptItem& item);
// A typed text that names no item (the text stays), or an empty text.
ReceiptLineFill UnknownItemFill(bool emptyText);

// The cell check of a text about to be stored in a column.
enum class CellCheck {
    Accept,
    Refuse,        // refused without a message
    TooLargeName,  // "Too large Product Name"
};
CellCheck CheckReceiptCell(int column, const QString& text);
inline const char* const TooLargeProductName = "Too large Product Name";
