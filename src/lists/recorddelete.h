#pragma once
// The one delete of the list windows (the master list pane, both pickers and the document list
// pane): per kind the use checks that refuse a record still in use and list what uses it, and
// the statements that remove it; for documents an extra statement, the lines and the header.
//
// DeleteRecord runs the checks and the statements in one transaction, with the key and the
// document's number bound: a failure rolls all of it back. A document's lines are found by
// the number read from its header by key, not by the number a list shows.
//
// Does not: ask the user, check rights or show anything (lists/ui/listwindowtools.h,
// DeleteListRow, does that for the windows).
#include <QString>
#include <QVector>

class Connection;

// One use check: its query (one ? for the record's key) gives the number or name of each use
// first, then optionally the date and the paid amount. An entry is word + number, then
// " from: " + the date when the query gives one, " Amount: " + the amount ("0.00") when it
// gives one, then end.
struct UseCheck {
    QString query;
    QString heading; // the message's first line; CR LF follows it
    QString word;    // " Invoice # ", "# ", " ", ...
    QString end;     // CR LF, or "; " for entries on one line
    bool keyAsText = false; // Parent columns keep the parent's key as text
};

// What a document delete runs before its lines.
enum class DeleteExtra {
    None,
    WorkOrderOutput,  // the built assembly's ReceiverDetail row named by the order's OrdKey, when it is an "m" row
    TransferIncoming, // the transfer's incoming ReceiverDetail rows (Transfer = the key)
};

struct RecordDeleteRule {
    QString kind;       // a master list kind ("Customer", "Warehouse", ...) or a document kind ("Invoice", ...)
    QString rightKind;  // the kind whose List right a delete needs; empty for the lookup lists
    QVector<UseCheck> checks; // in order; the first that finds rows refuses
    QString table;      // the record's (or document header's) table and key column
    QString keyColumn;
    // Documents only (empty for master records):
    QString numberColumn;      // the header's number column
    QString linesTable;        // the lines, by the header's number
    QString linesNumberColumn;
    QString linesCondition;    // further condition on the lines (" and ..."), for receipts
    DeleteExtra extra = DeleteExtra::None;

    bool isDocument() const { return !linesTable.isEmpty(); }
};

// The rule of a kind: the twelve master list kinds, "ProductW" (items on a location, deleted
// as items) and the eleven document list kinds; nullptr for any other.
const RecordDeleteRule* RecordDeleteRuleFor(const QString& kind);
// The own location (key 1 of the location list) is never deleted.
bool IsProtectedRecord(const QString& kind, long key);

// A refusal lists this many uses at most, then " ...".
inline constexpr int UseEntriesShown = 100;

// The message of the first check of the rule that finds rows for key; empty when none does.
// A failing query raises AppError (its errors stay on the connection).
QString UseCheckMessage(Connection& db, const RecordDeleteRule& rule, long key);

enum class DeleteStatus {
    Deleted,     // the record (and its lines) are gone
    InUse,       // a check refused: message lists the uses; nothing changed
    Failed,      // a check or statement failed: rolled back; the errors are on the connection
    Protected,   // the own location: nothing done
    UnknownKind, // no rule for the kind: nothing done
};
struct DeleteResult {
    DeleteStatus status = DeleteStatus::UnknownKind;
    QString message; // InUse: the refusal; Failed: the first error's text
};

// Deletes the record of kind with key: checks, then the extra statement, the lines and the
// record, in one transaction.
DeleteResult DeleteRecord(Connection& db, const QString& kind, long key);
