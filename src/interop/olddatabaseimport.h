#pragma once
// The import of an older database of this program into the company database: the lists of
// nine tables copied by name, and an opening receipt of goods that books the source's stock
// on hand per item and location into the target.
//
// The copy is additive: a source row is added only when the target has no row of the same
// name (compared without regard to letter case, as the databases compare names); nothing in
// the target is changed or deleted. Documents, payments, the company row and users are not
// copied. Columns that hold keys of other rows (CustomerType, Parent, TemplateKey ...) keep the
// source's numbers.
//
// Does not: open or choose the databases, log into the source, ask questions or show
// messages (see interop/ui/olddatabasecommands.h).
#include <QDate>
#include <QString>
#include <QVector>

class Connection;
class Dialect;

// A copied table and the column that names its rows.
struct OldImportTable {
    QString table;
    QString matchColumn;
};
// The nine tables, in the order they are copied.
const QVector<OldImportTable>& OldImportTables();

struct OldImportOutcome {
    bool ok = false;
    QString table;        // on failure: the table the copy stopped at (empty: the transaction)
    QString error;        // on failure: the database's error text
    QVector<int> added;   // rows added per table of OldImportTables()
};

// What one import reads of its source at most: rows of the nine tables together, and rows of
// the locations and on-hand amounts for the receipt. A source of more is refused with a
// message (nothing is written), however its rows come about.
constexpr qint64 MaxOldImportRows = 1000000;

// Copies the nine tables in one transaction of target: a failure rolls every table back.
// Each must be a table of the source (a view is refused by name: it may give rows without
// end); its rows are read one by one, never all at once, and at most maxRows in all.
// Of each source row, every column but the first (the source's key) whose name the target
// table has and whose value is not Null; a row whose name is blank, or whose name the target
// (or an earlier source row) already has, is skipped.
OldImportOutcome CopyOldDatabaseLists(Connection& source, Connection& target, qint64 maxRows = MaxOldImportRows);

// The on-hand query of one location in the source's dialect: per row of the Stock view the
// amount on the location (received on its open receipt lines less issued on its open invoice
// lines) as On_Location. Both ? take the location's key.
QString OnHandQueryText(const Dialect& dialect);

struct OpeningReceiptOutcome {
    bool ok = false;
    QString number;  // the receipt's number
    int lines = 0;
    double total = 0;
    QString error;   // on failure
};

// Writes one receipt of goods ("Initial receiving", TxnType 0, dated today) holding a line per item and source
// location with a non-zero amount there, in one transaction of target. A line takes the
// target item of the same name (an item with a blank name gets no line) and the target
// location of the same name (0 when there is none); price and costs are the item's cost.
// The receipt is written even without lines (totals 0). Its number is claimed against other
// users (ClaimDocumentNumber). The source's Warehouse, ReceiverDetail and InvoiceDetail must
// be tables; its Stock view is read as a view, within maxRows like the rest.
OpeningReceiptOutcome WriteOpeningReceipt(Connection& source, Connection& target, const QDate& today,
                                          qint64 maxRows = MaxOldImportRows);
