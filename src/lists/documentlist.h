#pragma once
// The document list pane's kinds (invoices, sales receipts, work orders, transfers,
// adjustments, sales orders, estimates, purchase orders, item receipts and the two payment
// lists): settings name, caption, party caption and buttons of each, its query and kind
// condition, the query a load opens, the column rules at load and after a requery, and the
// sort: the column kept as SortKey, its ORDER BY expression and the main window's sort entry
// that shows it; and the party whose balance box a document's Balance shows.
// Does not: open windows or touch menus (lists/ui/invoicelist1.h does).
#include "columnrules.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Connection;

struct DocumentListKind {
    QString regim;        // "Invoice", "SaleReceipt", "WorkOrder", ...
    QString listName;     // the settings section, filter name and grid layout name
    QString caption;
    int helpContext = 0;
    QString partyCaption; // "Customer" or "Vendor"; empty for kinds without a party
    QString query;        // the text before WHERE; the same in both dialects
    QString kindCondition; // empty for none
    // Differences from the common button bar.
    bool balanceHidden = false;
    bool newManufacture = false; // New manufacture in New's place, New hidden
    bool selectAndBatchPrintHidden = false;
    bool helpAfterBatchPrint = false;
    QString balanceTip = QStringLiteral("Balance");
};

// The eleven kinds in the order of the main window's tabs 8, 21, 22, 23, 7, 25, 3, 4, 24, 9, 5.
const QVector<DocumentListKind>& DocumentListKinds();
// The kind of a regim; nullptr for one the pane does not know.
const DocumentListKind* DocumentListKindFor(const QString& regim);

// The WHERE part of a load: the filter fragment and the kind condition joined by " AND",
// either alone when the other is empty.
QString DocumentListWhere(const QString& filterFragment, const QString& kindCondition);
// The name of the row key every document list and document picker query gives.
inline const QString DocumentListKeyColumn = QStringLiteral("InvKey");
// The query a load opens: the kind's query, then " Where " and the WHERE part when there is
// one; with a party of 1 or more " Where Customer=" and the party, joined with the kind
// condition (the filter does not apply then); then the order: the sort expression, its ties
// by the row key, or the row key alone (ListOrderBy, lists/listsort.h).
QString DocumentListSql(const DocumentListKind& kind, const QString& filterFragment, long party,
                        const QString& sortExpression);

// The column rules of the pane for a kind: at load, or after a requery (SetupGridColumns),
// whose headings differ. partyCaption is the kind's.
QVector<ColumnRule> DocumentListColumnRules(const QString& regim, const QString& partyCaption,
                                            const QString& priceFormat, const QString& amountFormat);
QVector<ColumnRule> DocumentListRequeryRules(const QString& regim, const QString& partyCaption,
                                             const QString& priceFormat, const QString& amountFormat);
// The columns of a query's fields by the rules of the kind, with the per-kind fix-ups after
// all columns (work orders: columns 1, 5 and 6; purchase orders: 18 to 20 hidden).
QVector<ListColumn> DocumentListColumns(const QString& regim, const QStringList& fields, bool afterRequery,
                                        const QString& priceFormat, const QString& amountFormat);

// --- Sorting

// The sort column a stored SortKey (read as a number, a text counting as 0) names for a query of
// columnCount columns: 0 (no order) for a number that is no column of the query, such as the
// document picker's sort numbers that share the key.
int DocumentSortColumn(long storedSortKey, int columnCount);
// A field of a kind's query as ORDER BY names it: the qualified name where the query joins
// tables that share the name (KeyCode, the locations of transfers, the adjustment's columns).
QString QualifiedSortField(const QString& regim, const QString& field);
// The ORDER BY expression of sort column n of a kind's query (fields in query order): empty for
// 0 and for a column the query does not have; receipts sort column 5 by "Total". " Desc" is
// appended when descending.
QString DocumentSortExpression(const QString& regim, const QStringList& fields, int n, bool descending);

// The main window's twelve sort entries, mnuByNumber to mnuByGroup2.
const QStringList& DocumentSortEntryNames();
// The entry that carries the check mark for sort column n; empty when none does.
QString DocumentSortEntry(const QString& regim, int n);

// --- Balance

// What Balance shows for a document of a kind: the balance box's mode ("InvoiceList",
// "SOrderList", "POrderList", "ReceiverList", "Payment", "PaymentVen") and the document's
// customer or vendor (-1 for none). An empty mode for kinds without a party (transfers,
// adjustments).
struct DocumentBalance {
    QString mode;
    long party = -1;
};
DocumentBalance DocumentBalanceOf(Connection& db, const QString& regim, long documentKey);
