#pragma once
// View texts written once for both engines.
//
// A select may mark a computed text column as ci(expr): it compares without regard to case
// like stored text, so SQLite gets "(expr) COLLATE NOCASE" and PostgreSQL "(expr)::citext".
//
// A view that sums detail rows per header (or per party) names each sum as {alias} in its
// columns. SQLite gets a correlated subquery there, which reads one header's rows by index
// when the view is read by key (SQLite pushes no key into a grouped table on the right of a
// LEFT JOIN). PostgreSQL gets a LEFT JOIN to the rows grouped by header: it pushes a key into
// that join, and a whole list is one hashed aggregate instead of one subquery per row. Both
// give one row per header and an empty sum where the header has no rows, and two sums over
// different detail tables cannot multiply each other.
//
// Nothing else is rewritten: the texts must already be valid SQL on both engines.
#include "viewregistry.h"

#include <QVector>

class Dialect;

struct DetailSum {
    QString alias;    // as written {alias} in the columns
    QString value;    // the summed expression over `from`
    QString from;     // the detail table or view
    QString innerKey; // its column naming the header (unqualified)
    QString outerKey; // the header's key column (qualified)
    QString where;    // which detail rows count; empty for all
};

// "CREATE VIEW <name> AS <select>" for each engine.
ViewText MakeViewText(const QString& name, const QString& select);
// "CREATE VIEW <name> AS SELECT <columns> FROM <from> [WHERE <where>]" with its sums.
ViewText MakeSumView(const QString& name, const QString& columns, const QString& from, const QString& where,
                     const QVector<DetailSum>& sums);
// The text with its ci(...) marks expanded in one dialect (Dialect::caseInsensitiveText).
QString ExpandCaseInsensitive(const QString& text, const Dialect& dialect);
