#pragma once
// The rules of the item editor's save, apart from its window: the type an item opens with,
// the parent's full name and depth, the checks before anything is written, and the columns the
// save fills itself before the row is written.
//
// Names and bar codes compare without regard to letter case on both engines; every value is
// bound. Does not: open the transaction (the window does, so that the savers of the item's
// picture and components join it), or rename the sub-items of a renamed item (their FullName
// stays as stored).
#include "core/data/connection.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Recordset;

// The type an item is shown and saved with: a new item's pbType when above 0, else Inventory
// Part (2); a stored item's ProdType, 2 when it is 0 or below.
long ItemTypeOnOpening(bool isNew, long pbType, long storedType);

// The parent row of a sub-item: its full name and depth.
struct ItemParent {
    bool found = false;
    QString fullName;
    long sublevel = 0;
};
// The row of Product with the key; not found for a key of 0 or below or a key no row has.
// A database failure raises its first error as an AppError.
ItemParent ReadItemParent(Connection& db, long parentKey);

// The full name of an item: for a sub-item the parent's full name (the parent box's text when
// the parent row is gone), ":" and the trimmed name; else the trimmed name.
QString ItemFullName(const QString& name, bool subitem, const QString& parentBoxText, const ItemParent& parent);
// Sublevel: the parent's plus 1 for a sub-item with a parent (1 when the parent row is gone);
// 0 when not a sub-item.
long ItemSublevel(bool subitem, long parentKey, const ItemParent& parent);

// A number box the save checks: its caption ("Cost:", "Weight", ...) names it in the message.
struct ItemNumberBox {
    QString caption;
    QString field;
    QString text;
    bool numeric = true; // the column is a number; other boxes are not checked
};

struct ItemSaveInput {
    long key = -1;          // pbInvKey: the item's key, -1 for a new one
    QString name;           // "Item Code" as typed
    bool subitem = false;   // "Subitem of" ticked
    QString parentBoxText;  // the parent box
    long parentKey = 0;     // Parent
    QString barCode;        // "Bar code" as typed
    QList<ItemNumberBox> numbers;
};

struct ItemSaveCheck {
    enum class Problem { None, NoName, NoParent, ParentLoop, BarCodeUsed, NameUsed, NotNumeric };
    Problem problem = Problem::None;
    QString message;    // the box to show; empty when the save may go on
    QString title;      // its title; empty for the program title
    QString focusField; // the field whose box takes the focus ("ProductName", "Parent", "YourCost", ...)
    // What the save writes when it goes on.
    QString fullName;
    ItemParent parent;
    bool ok() const { return problem == Problem::None; }
};

// The checks of the save, in order: a name, a parent for a sub-item, a parent that is not the
// item or one of its sub-items, a bar code (when one is given) and a full name that no other item
// has, and the numbers (a blank box passes: it holds no number). A database failure raises its first error as an AppError.
ItemSaveCheck CheckItemSave(Connection& db, const ItemSaveInput& input);

// What the save writes into the row itself.
struct ItemRowWrite {
    QString fullName;
    long type = 0;        // 0 when none is chosen
    bool subitem = false;
    long parentKey = 0;
    ItemParent parent;
    long userKey = 0;
    QDateTime now;
};
// Trims ProductName; fills FullName, KeyCode (blank stored empty), PODescription (a copy of InvDescription when
// blank), ProdType, Parent, Sublevel, UserKey and DateEdit of the recordset's current row and
// writes it with a batch update. Returns the row's key (a new row's is the key the insert
// gave). A failed write raises the connection's first error as an AppError; the row keeps its
// pending changes then.
long WriteItemRow(Recordset& rs, const ItemRowWrite& write);
