#pragma once
// The components of a group (type 7) or an inventory assembly (type 12): the rows the item
// window edits, the checks before its save and the rewrite of the stored ProductSet rows.
//
// The component rows are a recordset edited in memory (a join of ProductSet and Product, in
// the stored rows' order); the save rewrites the item's stored rows in their own order from
// the rows with a name, reusing their keys, adding the missing ones and deleting the surplus.
// An emptied list leaves the item no rows.
//
// A database failure raises its first error as an AppError. Does not: add missing items
// (AddMissingComponents of core/lookups.h does, before the save's transaction), or open the
// transaction (the item's save does).
#include "core/data/connection.h"

#include <QString>
#include <memory>
#include <optional>

class Recordset;

// The fields of the component rows, in their order.
namespace ComponentField {
enum { Pkey, Component, ProductCode, FullName, InvDescription, Quantity, ProductGroup };
}

// The item's component rows, for edits in memory; a key of 0 or below gives none.
std::unique_ptr<Recordset> OpenItemComponents(Connection& db, long itemKey);

// Whether the item would hold itself with this component: the component is the item, or the
// item is reached from the component through stored ProductSet rows (an unsaved item, key 0
// or below, is reached by nothing).
bool ComponentMakesLoop(Connection& db, long itemKey, long componentKey);
// The message refusing such a component, naming it.
QString ComponentLoopMessage(const QString& name);

struct ComponentProblem {
    int row = -1;    // 0-based among the rows
    QString message; // names the component
};
// The first row the save must not store: a name without an item (Component 0 or below), or a
// component that makes a loop. Rows with a blank name are skipped. Moves the rows' cursor.
std::optional<ComponentProblem> CheckItemComponents(Connection& db, long itemKey, Recordset& rows);

// Rewrites the item's stored ProductSet rows from the rows with a name (ProductGroup the item,
// their Component and Quantity), in the rows' order. Moves the rows' cursor.
void SaveItemComponents(Connection& db, long itemKey, Recordset& rows);
