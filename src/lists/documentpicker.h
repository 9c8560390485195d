#pragma once
// The document picker's kinds: settings name (shared with the document list pane of the kind),
// caption, party word, its "By ..." sort items, its query and the kind condition that joins
// the filter, the conditions of a load (a customer's or vendor's open documents), the column
// rules at load and after a requery, and its sort numbers.
// Does not: open windows (lists/ui/invoicelist.h does).
#include "columnrules.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

struct DocumentPickerKind {
    QString regim;     // "Invoice", "Order", "Transfer", "POrder", "Estimate", "Receiver", ...
    QString listName;  // the settings section
    QString caption;
    int helpContext = 0;
    QString partyWord; // the heading of the name column; empty for transfers
    QString query;     // the same text in both dialects
    QString kindCondition; // joined to the filter; empty for kinds not kept in table Invoice
    bool newHidden = false;
    // The twelve "By ..." items: caption and whether the kind shows it.
    std::array<QString, 12> byCaptions;
    std::array<bool, 12> byShown{};
};

// The nine kinds.
const QVector<DocumentPickerKind>& DocumentPickerKinds();
// The kind of a regim; nullptr for one the picker does not know.
const DocumentPickerKind* DocumentPickerKindFor(const QString& regim);
// The pop-up items of the twelve "By ..." entries, in menu order.
const QStringList& DocumentPickerEntryNames();

// The filter clause with the kind condition joined (" AND" before it when the filter is not
// empty).
QString DocumentPickerFilterClause(const QString& filterFragment, const QString& kindCondition);
// The query of a load: the kind's query, then " Where " and the filter clause; with a party of
// 1 or more its open documents (status below 2 or empty; invoices also TxnType 0) and the
// filter clause after " And "; then the order: the sort clause (" Desc" when descending), its
// ties by the row key, or the row key alone (ListOrderBy, lists/listsort.h).
QString DocumentPickerSql(const DocumentPickerKind& kind, const QString& filterClause, long party,
                          const QString& sortClause, bool descending);

// The sort clause of sort number n over the query's columns: the column at position n (0 is
// the key), qualified where the query joins tables that share its name; nullopt when the query
// has no column there (the previous order stays).
std::optional<QString> DocumentPickerSortField(const QString& regim, long n, const QStringList& queryColumns);
// The sort number a "By ..." item (0 to 11) issues for a kind; 0 when it issues none.
int DocumentPickerItemNumber(const QString& regim, int item);
// The item (0 to 11) that carries the check mark for sort number n; -1 for none.
int DocumentPickerMarkedItem(const QString& regim, long n);

// The column rules of a kind at load, and after New or Edit requeried the list.
QVector<ColumnRule> DocumentPickerColumnRules(const QString& regim, const QString& partyWord,
                                              const QString& priceFormat, const QString& amountFormat);
QVector<ColumnRule> DocumentPickerRequeryRules(const QString& regim, const QString& partyWord);
