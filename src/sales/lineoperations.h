#pragma once
// Operations of the document line grids over a column map, so that the sales, receipt and
// work-order grids share them with their own columns and prices: the typed item lookup, a line
// filled from an item, the group block (expansion, deletion, rescale by the head's quantity),
// Find over the lines, the Tax flag rules and the guard against a second blank new line.
//
// They work on the lines through the grid's LineRecordsetModel (rows 0-based), so that a grid
// showing it follows; each group operation holds the model's signals while it runs. Every
// value in a query is bound.
//
// Does not: ask questions, recompute totals or move a view (the window's grid steps do).
#include "core/shareddb.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

class LineRecordsetModel;

// Column positions of the line fields the operations touch; -1 for a column the grid lacks.
struct LineColumns {
    int lineKey = 1;     // the stored line's key; 0 or empty on a line not stored yet
    int item = 2;        // ProductCode: the item's FullName or the typed text
    int description = 3;
    int taxable = 4;     // "Y" / "N"
    int quantity = 5;
    int price = 6;
    int amount = 7;
    int productKey = 8;
    int warehouse = 14;  // the line's location key
    int itemType = 16;   // 7 group head, 77 group foot
    int printItemsGroup = 17;
};
// The sales line grid's columns (the order of the sales line query).
LineColumns SalesLineColumns();

// Inventory parts, fixed assets and inventory assemblies: the item types kept in stock.
inline constexpr bool IsStockedItemType(long type) { return type == 2 || type == 4 || type == 12; }

inline constexpr long GroupHeadType = 7;
inline constexpr long GroupFootType = 77;
inline const char* const GroupHeadDescription = "  *****";
inline const char* const GroupFootItem = "* Subtotal *";

// An item as a line takes it.
struct LineItem {
    long key = 0;
    QString fullName;
    QString description; // InvDescription
    long type = 0;       // ProdType
    bool taxable = false;
    double price = 0;    // of the price column asked for
    QVariant printItemsGroup;
};
struct GroupComponent {
    LineItem item;
    double quantity = 0; // ProductSet.Quantity
};

// The item a typed text names (OpenTypedItem of core/lookups.h: its code, else its name, else its
// full name). Nothing for a blank text or no match. priceColumn: "SalesPrice" for sales.
// Database errors raise AppError.
std::optional<LineItem> FindTypedItem(const QString& text, const QString& priceColumn = QStringLiteral("SalesPrice"),
                                      Connection& db = SharedDb());
// The item of a key (the item picker's choice); inactive tells HoldSales. Nothing for an unknown
// key. Database errors raise AppError.
std::optional<LineItem> ReadItemByKey(long key, bool* inactive = nullptr,
                                      const QString& priceColumn = QStringLiteral("SalesPrice"), Connection& db = SharedDb());
// The components of a group item in ProductSet order (by its key).
QList<GroupComponent> ReadGroupComponents(long groupKey, const QString& priceColumn = QStringLiteral("SalesPrice"),
                                          Connection& db = SharedDb());

// A line without a known item: ProductKey -1, Taxable empty, quantity, price, amount and item
// type 0. The texts stay.
void ClearLineItem(LineRecordsetModel& lines, const LineColumns& c, int row);
// A line filled from an item: key, FullName, description, type, Taxable, price, quantity 1,
// amount = price.
void FillLineFromItem(LineRecordsetModel& lines, const LineColumns& c, int row, const LineItem& item);
// Expands the group whose head (filled from the group) is row: the head gets its print flag,
// "  *****", quantity 1, price and amount 0; member lines follow, then the foot line with the
// members' sum. Returns the foot's row.
int ExpandGroup(LineRecordsetModel& lines, const LineColumns& c, int row, const LineItem& group,
                const QList<GroupComponent>& components);
// The rows of the group block a head or a foot at row belongs to: from a head forward to the
// first foot (or the last line), from a foot backward to the first head (or the first line).
std::pair<int, int> GroupBlockRows(const LineRecordsetModel& lines, const LineColumns& c, int row);
// Deletes a group block from its head forward to the first foot (or the end), or from its foot
// backward to the first head (or the start). keepRow keeps the line of row itself (an item
// typed over a head). Returns the row that follows what was deleted (the line of row when it
// was kept), or the last line when none follows; -1 when no line is left.
int DeleteGroupBlock(LineRecordsetModel& lines, const LineColumns& c, int row, bool keepRow);
// Rescales the members of the group whose head is row after its quantity changed from
// oldQuantity: a head set to 0 or blank becomes 1 first, an old quantity of 0 counts as 1;
// each member's quantity and amount (quantity x price, unrounded) scale, the foot gets
// quantity 1 and the members' sum as price and amount.
void RescaleGroup(LineRecordsetModel& lines, const LineColumns& c, int row, double oldQuantity);
bool IsGroupHead(const LineRecordsetModel& lines, const LineColumns& c, int row);
bool IsGroupFoot(const LineRecordsetModel& lines, const LineColumns& c, int row);

// Find: the first line from the one after current (from the first when current is the last,
// or none) whose field text, over every column but the first, holds text (without regard to
// case); numbers are compared as "0.00". -1 when none.
int FindLine(const LineRecordsetModel& lines, const QString& text, int current);

// The Tax cell: "n"/"N" is "N", anything else "Y"; F4 flips "N" (any case) to "Y", else "N".
QString TaxFlagOf(const QString& text);
QString ToggledTaxFlag(const QString& text);

// The pending new row: no line is added when the position of the current line (1-based) is
// above 2 and the line last entered, just above it, is blank (leftText empty at leftPos).
bool NewLineRefused(int currentPosition, const QString& leftText, int leftPosition);
