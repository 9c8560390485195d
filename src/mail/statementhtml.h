#pragma once
// The HTML page of customer ("Customer") or vendor ("Vendor") statements for a period: per party
// one table with the company block, the title, the period, the opening and closing balances,
// the party's address, its documents of the period with what was paid on each, and its
// payments of the period, each list with a totals row. Rows, sums and balances are those of the
// printed statement (StatementQuery): documents and payments that count (Status below 2 or
// empty; a customer's invoices of TxnType 0, a vendor's receipts).
//
// Both days of the period count whole. Throws AppError: "The company record is missing." when
// Company has no row, "<kind> <key> was not found." for a key without a balance row, a period
// without both dates, or the database's error.
// Does not: render other kinds (an empty text), or write the page.
#include <QDate>
#include <QString>
#include <QVector>

class Connection;

// The page of the statements of the party keys, in their order: the frame alone for no keys.
QString StatementHtml(Connection& db, const QString& kind, const QVector<long>& keys, const QDate& from, const QDate& to);
