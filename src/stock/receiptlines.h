#pragma once
// What the receipt's line grid writes into a line: the item found for a typed text or picked
// in the item picker, the fills of each way, the cell checks and the tax flag's rules.
//
// A typed item takes the sales side of the item (InvDescription, TaxInv, SalesPrice into
// UnitPrice) and leaves the line's receipt price; a picked one takes the purchase side
// (PODescription, TaxPO) and its cost (YourCost) as receipt price.
//
// Does not: expand groups, insert or delete lines (the line operations do), or write to the
// database.
#include "core/shareddb.h"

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

// The item a typed text names: the first of those whose ProductCode or ProductName equals the
// trimmed text, code matches before name matches, by key; none for a blank text. Database
// errors raise AppError.
std::optional<ReceiptItem> FindTypedReceiptItem(const QString& text, Connection& db = SharedDb());
// The item of a key; none when no row has it.
std::optional<ReceiptItem> ReceiptItemByKey(long key, Connection& db = SharedDb());

// Values for line columns (ReceiptColumn), in the order written.
using ReceiptLineFill = QList<QPair<int, QVariant>>;
ReceiptLineFill TypedItemFill(const ReceiptItem& item);
ReceiptLineFill PickedItemFill(const ReceiptItem& item);
// A typed text that names no item (the text stays), or an empty text.
ReceiptLineFill UnknownItemFill(bool emptyText);
// A line added by New row: one blank for the item and the description, taxable, the number.
ReceiptLineFill NewRowFill(const QString& receiptNumber);

// The cell check of a text about to be stored in a column.
enum class CellCheck {
    Accept,
    Refuse,        // refused without a message
    TooLargeName,  // "Too large Product Name"
};
CellCheck CheckReceiptCell(int column, const QString& text);
inline const char* const TooLargeProductName = "Too large Product Name";

// The tax flag: a typed "N" or "n" is "N", anything else "Y"; F4 turns "N" (any case) into "Y"
// and anything else into "N".
QString TypedTaxFlag(const QString& text);
QString FlippedTaxFlag(const QVariant& flag);
