/*
 * Reads an item's component rows for editing, checks them and writes them back to ProductSet. Rows
 * are judged by their trimmed name: one without a name is passed over by both the check and the
 * save. The check should run before the save, since the save itself looks neither for missing
 * items nor for loops. Both walk the edited rows from the first one and leave the cursor at
 * another place.
 */
#include "itemcomponents.h"

#include "chainreaches.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

namespace {

QString nameOf(const Recordset& rows) { return NzText(rows.value(ComponentField::FullName)).toString().trimmed(); }

} // namespace

std::unique_ptr<Recordset> OpenItemComponents(Connection& db, long itemKey)
{
    auto rs = std::make_unique<Recordset>();
    // The LEFT JOIN keeps a stored component whose product no longer exists, with empty product
    // fields, so that the row still shows.
    if (!rs->open(QStringLiteral("SELECT ProductSet.Pkey, ProductSet.Component, Product.ProductCode, Product.FullName, "
                                 "Product.InvDescription, ProductSet.Quantity, ProductSet.ProductGroup "
                                 "FROM ProductSet LEFT JOIN Product ON ProductSet.Component = Product.ProductKey "
                                 "WHERE ProductSet.ProductGroup = ? ORDER BY ProductSet.Pkey"),
                  db, CursorType::Static, LockType::BatchOptimistic, {qlonglong(itemKey > 0 ? itemKey : -1)}))
        ThrowFirstError(&db, QStringLiteral("The components could not be read."));
    return rs;
}

bool ComponentMakesLoop(Connection& db, long itemKey, long componentKey)
{
    if (componentKey == itemKey)
        return true;
    // The walk starts at the component and looks for the item. If 10 holds 20 and 20 holds 30,
    // adding 10 to item 30 walks 10, 20, 30 and is refused.
    return itemKey > 0 && ChainReaches(db, Chain::ProductSet, componentKey, itemKey);
}

QString ComponentLoopMessage(const QString& name)
{
    return QStringLiteral("\"%1\" cannot be a component of this item: it is the item itself or holds the item "
                          "among its own components.")
        .arg(name);
}

std::optional<ComponentProblem> CheckItemComponents(Connection& db, long itemKey, Recordset& rows)
{
    int row = 0;
    // The counter also advances over unnamed rows, so the reported index matches the row's place
    // in the whole recordset.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++row) {
        const QString name = nameOf(rows);
        if (name.isEmpty())
            continue;
        const long component = ToLong(rows.value(ComponentField::Component));
        // This test comes before the loop test, so only real item keys are followed through the
        // stored rows.
        if (component <= 0)
            return ComponentProblem{row, QStringLiteral("The component \"%1\" is not in the Item list. Pick an item "
                                                        "for it or erase its name.")
                                             .arg(name)};
        if (ComponentMakesLoop(db, itemKey, component))
            return ComponentProblem{row, ComponentLoopMessage(name)};
    }
    return std::nullopt;
}

void SaveItemComponents(Connection& db, long itemKey, Recordset& rows)
{
    Recordset stored;
    if (!stored.open(QStringLiteral("SELECT * FROM ProductSet WHERE ProductGroup = ? ORDER BY Pkey"), db,
                     CursorType::Keyset, LockType::BatchOptimistic, {qlonglong(itemKey)}))
        ThrowFirstError(&db, QStringLiteral("The components could not be saved."));
    // Two cursors run side by side, and the stored one advances only for a named row. With stored
    // keys 4, 5 and 6 and two named rows, 4 and 5 are overwritten and 6 is left for the deletion
    // below; a fourth named row would be added as new.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (nameOf(rows).isEmpty())
            continue;
        if (stored.eof())
            stored.addNew();
        stored.setValue("ProductGroup", qlonglong(itemKey));
        stored.setValue("Component", qlonglong(ToLong(rows.value(ComponentField::Component))));
        stored.setValue("Quantity", rows.value(ComponentField::Quantity));
        stored.update();
        stored.moveNext();
    }
    for (; !stored.eof(); stored.moveNext())
        stored.deleteCurrent();
    // Changes, additions and deletions are all held in the recordset until this one call writes
    // them.
    if (!stored.updateBatch())
        ThrowFirstError(&db, QStringLiteral("The components could not be saved."));
    stored.close();
}
