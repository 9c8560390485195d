#pragma once
// The master picker's modes (customers, vendors, items, and items on one location): settings
// name, caption and the captions of its "By ..." sort items, its query, the conditions a load
// adds, its column rules, and its sort numbers (1 to 12 from the "By ..." items and heading
// clicks, 17 the quantity on the location).
//
// The items-on-location query is one text for both engines, with the location bound twice
// (MasterPickerBinds). Does not: open windows (lists/ui/customerlistn.h does).
#include "columnrules.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

struct MasterPickerMode {
    QString regim;    // "Customer", "Vendor", "Product" or "ProductW"
    QString listName; // the settings section (shared with the master list pane), "L" the filter's
    QString caption;  // empty: the window keeps its caption
    int helpContext = 0;
    bool items = false;
};

const QVector<MasterPickerMode>& MasterPickerModes();
// The mode of a regim; nullptr for one the picker does not know.
const MasterPickerMode* MasterPickerModeFor(const QString& regim);

// The captions of the twelve "By ..." items of a mode, in menu order (sort numbers 1 to 12).
QStringList MasterPickerByCaptions(const QString& regim);
// The pop-up items of the twelve sort numbers, mnuByNumber to mnuByGroup2.
const QStringList& MasterPickerEntryNames();

// The quantity of an item on the location: receipts minus issues over lines of status below
// 2 or empty, as one expression over the query's two sums.
QString OnLocationExpression();
// The condition of mode "ProductW": only items whose quantity there is not 0.
QString OnLocationCondition();

// The mode's query without conditions; with a location of 1 or more in the item modes, the
// items with their quantity on it (On_Location). Empty for an unknown mode.
QString MasterPickerQuery(const QString& regim, long location);
// The values the query binds: the location twice for the items-on-location query, else none.
QVariantList MasterPickerBinds(const QString& regim, long location);

// The conditions and order of a load: with party of 1 or more " Where BalanceDue>0 and
// CustomerKey=" and the party; else with type of 1 or more " Where ProdType=" and the type
// (the filter is not applied); else " Where " and the filter when there is one. Then the
// order: the sort clause (" Desc" when descending), its ties by the row key, or the row key
// alone (ListOrderBy, lists/listsort.h).
QString MasterPickerSql(const QString& base, const QString& filterClause, long party, long type,
                        const QString& sortClause, bool descending);

// The field (or expression) of sort number n for a mode, when queryColumns has it: 1 to 12
// from the table of sort numbers, 17 the on-location expression when location is 1 or more.
// nullopt for a number the table does not give (the previous order stays); an empty text for a
// field the query lacks (no order).
std::optional<QString> MasterPickerSortField(const QString& regim, long n, long location,
                                             const QStringList& queryColumns);

// The column rules of a mode; parent is the opening document's kind ("Invoice", "Receiver" or
// "POrder"), which hides the prices it must not show.
QVector<ColumnRule> MasterPickerColumnRules(const QString& regim, const QString& parent, const QString& priceFormat,
                                            const QString& amountFormat);
