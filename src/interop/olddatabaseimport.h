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

// Copies the nine tables in one transaction of target: a failure rolls every table back.
// Of each source row, every column but the first (the source's key) whose name the target
// table has and whose value is not Null; a row whose name is blank, or whose name the target
// (or an earlier source row) already has, is skipped.
OldImportOutcome CopyOldDatabaseLists(Connection& source, Connection& target);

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

// Writes one receipt ("Initial receiving", dated today) holding a line per item and source
// location with a non-zero amount there, in one transaction of target. A line takes the
// target item of the same name (an item with a blank name gets no line) and the target
// location of the same name (0 when there is none); price and costs are the item's cost.
// The receipt is written even without lines (totals 0). Its number is claimed against other
// users (ClaimDocumentNumber).
OpeningReceiptOutcome WriteOpeningReceipt(Connection& source, Connection& target, const QDate& today);
