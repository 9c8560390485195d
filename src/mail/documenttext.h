#pragma once
// A sales order ("Order") or invoice ("Invoice") as plain text for a line width in characters:
// the company with the title, number and date on the right, the customer with the billing and
// shipping addresses side by side, the terms rows, a heading and each line's code and
// description (no quantities, prices or totals). Captions come from the kind's print-option
// section; the queries are DocumentsHtml's.
// Does not: render other kinds (an empty text).
#include <QString>

class Connection;

// The text, lines ended by CR LF. A key without a document shows "Document is absent!" and
// gives an empty text. Throws AppError for the database's error.
QString DocumentText(Connection& db, long key, const QString& kind, int width);
