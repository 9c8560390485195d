#pragma once
// The master lists (customers, vendors, items, locations and the eight lookup lists): what
// each kind is called, its settings name, its query in both dialects, and the query a list
// opens with its filter and sort. Every query gives the row key first, named CustomerKey, and
// the row's name second. Also the reading of a list's query and its column names, which every
// list window uses.
// Does not: open windows or touch menus (lists/ui/customerlist1.h does).
#include "core/data/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <memory>

class Dialect;

struct MasterListKind {
    QString regim;         // "Customer", "Vendor", "Product", "Warehouse", "PaymentTerms", ...
    QString listName;      // the settings section and, with "List", the grid layout name
    QString caption;       // the pane's caption
    int helpContext = 1021;
    QString table;         // the table or view the query reads
    // The main window's menu captions the list sets at every load; empty where they stay
    // unchanged. The list menu's caption keeps the access key the main window gives it for the
    // tab, so that a reload (after a record is saved) takes no key away.
    QString menuInvoice, menuCustList, menuViewInv, menuPrintInv;
};

// The twelve kinds, in the order of the main window's tabs 6, 2, 10, 1, 12, 13, 15 to 20.
const QVector<MasterListKind>& MasterListKinds();
// The kind of a regim; nullptr for one that is not a master list.
const MasterListKind* MasterListKindFor(const QString& regim);
// Customers, vendors and items: the lists of the filter, the group and the statements.
bool IsPartyOrItemList(const QString& regim);
// The eight lookup lists (locations are not among them): their rows come in the order of
// their keys, whatever sort is stored.
bool IsLookupList(const QString& regim);

// The list's query without filter and sort; empty for an unknown kind.
QString MasterListQuery(const QString& regim, const Dialect& dialect);
// The name of the row key every master list and master picker query gives first.
inline const QString MasterListKeyColumn = QStringLiteral("CustomerKey");
// The query a list opens: base, then " Where " + filter when a filter is given, then the
// order: the sort given, its ties by the row key, or the row key alone (ListOrderBy,
// lists/listsort.h). A party of 1 or more restricts the list to that row with a balance due
// above 0 instead of the filter.
QString MasterListSql(const QString& base, const QString& filterClause, const QString& sortClause, long party = -1);

// The names of the columns a query gives, read without reading its rows (binds: the values of
// the query's placeholders). Raises AppError.
QStringList QueryColumns(Connection& db, const QString& sql, const QVariantList& binds = {});

// Opens a list's query (client-side rows, the binds for its placeholders), on its first row
// when it has rows. Raises a failing query as AppError.
std::unique_ptr<Recordset> OpenListRecordset(Connection& db, const QString& sql, CursorType cursor,
                                             const QVariantList& binds = {});
// The names of a recordset's fields, in order.
QStringList FieldNames(const Recordset& rs);

// The row a new database's location list gets when it has none: the own location.
inline constexpr const char* OwnLocationName = "_Wrenfold";
// Adds it. Raises a failing statement as AppError.
void AddOwnLocation(Connection& db);

// The statement captions of a kind's section of the main settings file: when its Label6 is
// missing, Label0 "Date from:", Label1 " to:", Label2 "Begining balance: ", Label3
// "Current balance: " and Label6 "Statement" are written; any other Label6 leaves it alone.
void SeedStatementCaptions(const QString& regim);
