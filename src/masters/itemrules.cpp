/*
 * Decides whether an edited item may be saved, then fills the columns that the save derives.
 * CheckItemSave stops at the first problem; when there is none, its result carries the parent row
 * and the full name it built. WriteItemRow makes no checks of its own: it takes those values
 * through ItemRowWrite and puts them into the recordset's current row, so the check has to run
 * before it.
 */
#include "itemrules.h"

#include "chainreaches.h"
#include "numberboxes.h"
#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

namespace {

constexpr long InventoryPart = 2;

// Whether a row other than the item's own has the value in the column.
bool usedByAnother(Connection& db, const QString& column, const QString& value, long key)
{
    // The match may return the item's own row as well, so the loop goes on until a row with a
    // different key turns up.
    auto rs = QueryOrThrow(db, "select ProductKey from Product where " + db.dialect().textEquals(column), {value});
    for (; !rs->eof(); rs->moveNext())
        if (ToLong(rs->value(0)) != key)
            return true;
    return false;
}

// The check is taken by value and handed back, so a parent and full name already worked out stay
// in the refused result.
ItemSaveCheck refuse(ItemSaveCheck check, ItemSaveCheck::Problem problem, const QString& message,
                     const QString& title, const QString& focusField)
{
    check.problem = problem;
    check.message = message;
    check.title = title;
    check.focusField = focusField;
    return check;
}

} // namespace

long ItemTypeOnOpening(bool isNew, long pbType, long storedType)
{
    // A new item ignores storedType and a stored one ignores pbType.
    if (isNew)
        return pbType > 0 ? pbType : InventoryPart;
    return storedType > 0 ? storedType : InventoryPart;
}

ItemParent ReadItemParent(Connection& db, long parentKey)
{
    ItemParent p;
    // Returns found = false without a query; the callers of this result then fall back on the
    // parent box's text and a depth of 1.
    if (parentKey <= 0)
        return p;
    auto rs = QueryOrThrow(db, "select ProductKey, FullName,Sublevel from Product where ProductKey=?",
                           {qlonglong(parentKey)});
    if (rs->eof())
        return p;
    p.found = true;
    p.fullName = NzText(rs->value("FullName")).toString();
    p.sublevel = ToLong(rs->value("Sublevel"));
    return p;
}

QString ItemFullName(const QString& name, bool subitem, const QString& parentBoxText, const ItemParent& parent)
{
    const QString trimmed = name.trimmed();
    if (!subitem)
        return trimmed;
    // Parent "Wood:Oak" and name " Board " give "Wood:Oak:Board". Only the name is trimmed; the
    // parent's part is taken as it is.
    return (parent.found ? parent.fullName : parentBoxText) + QLatin1Char(':') + trimmed;
}

long ItemSublevel(bool subitem, long parentKey, const ItemParent& parent)
{
    if (!subitem || parentKey <= 0)
        return 0;
    // Under a parent of depth 1 the item gets 2.
    return parent.found ? parent.sublevel + 1 : 1;
}

ItemSaveCheck CheckItemSave(Connection& db, const ItemSaveInput& in)
{
    using P = ItemSaveCheck::Problem;
    ItemSaveCheck check;
    if (in.name.trimmed().isEmpty())
        return refuse(check, P::NoName, QStringLiteral("You must enter a Item Name"), QString(),
                      QStringLiteral("ProductName"));
    if (in.subitem && in.parentBoxText.trimmed().isEmpty())
        return refuse(check, P::NoParent, QStringLiteral("You must select a Parent Name"), QString(),
                      QStringLiteral("Parent"));
    // An item under itself or under one of its own sub-items would loop the Parent chain.
    if (in.subitem && in.key > 0 && in.parentKey > 0 && ChainReaches(db, Chain::Product, in.parentKey, in.key))
        return refuse(check, P::ParentLoop,
                      QStringLiteral("An item cannot be a sub-item of itself or of one of its own sub-items."),
                      QStringLiteral("Subitem of"), QStringLiteral("Parent"));
    // An item that is not a sub-item gets an empty parent, even when parentKey still holds a key.
    check.parent = in.subitem ? ReadItemParent(db, in.parentKey) : ItemParent{};
    check.fullName = ItemFullName(in.name, in.subitem, in.parentBoxText, check.parent);

    // A blank bar code is no code: any number of items may lack one.
    const QString barCode = in.barCode.trimmed();
    // The emptiness test comes first, so a blank code never reaches the query.
    if (!barCode.isEmpty() && usedByAnother(db, QStringLiteral("ProductCode"), barCode, in.key))
        return refuse(check, P::BarCodeUsed,
                      QStringLiteral("Sorry, but this Bar Code in use.") + QChar(13) + QStringLiteral(" Try to use another code."),
                      QStringLiteral("Bar Code"), QStringLiteral("ProductName"));
    // The full name is compared, not the short one: "Oak:Board" and "Pine:Board" can exist side by
    // side.
    if (usedByAnother(db, QStringLiteral("FullName"), check.fullName, in.key))
        return refuse(check, P::NameUsed,
                      QStringLiteral("Sorry, but this Item Name already exists.") + QChar(13)
                          + QStringLiteral(" Try to use another name."),
                      QStringLiteral("Item name"), QStringLiteral("ProductName"));
    // A blank box holds no number at all (a Null the item was stored with): nothing to refuse.
    for (const ItemNumberBox& box : in.numbers)
        if (box.numeric && !TrimBlanks(box.text).isEmpty() && !ParseNumber(box.text))
            return refuse(check, P::NotNumeric, NotNumericMessage(box.caption, box.text), box.caption, box.field);
    return check;
}

long WriteItemRow(Recordset& rs, const ItemRowWrite& w)
{
    rs.setValue("ProductName", NzText(rs.value("ProductName")).toString().trimmed());
    rs.setValue("KeyCode", NzText(rs.value("KeyCode")));
    rs.setValue("FullName", w.fullName);
    // A purchase description that has text is kept; only an empty or Null one takes the sales
    // description.
    if (NzText(rs.value("PODescription")).toString().isEmpty())
        rs.setValue("PODescription", rs.value("InvDescription"));
    rs.setValue("ProdType", qlonglong(w.type));
    // The depth also decides the stored parent: unticking the sub-item mark gives 0 here, and so
    // Parent "0", whatever key was left in parentKey.
    const long sublevel = ItemSublevel(w.subitem, w.parentKey, w.parent);
    // Parent is a text column holding the parent's key.
    rs.setValue("Parent", QString::number(sublevel > 0 ? w.parentKey : 0));
    rs.setValue("Sublevel", qlonglong(sublevel));
    rs.setValue("UserKey", qlonglong(w.userKey));
    rs.setValue("DateEdit", w.now);
    if (!rs.updateBatch())
        ThrowFirstError(rs.activeConnection(), QStringLiteral("The item could not be saved."));
    // Read only after the batch update, since a new row has no key until its insert has run.
    return ToLong(rs.value("ProductKey"));
}
