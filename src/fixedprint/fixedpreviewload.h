#pragma once
// The loading loop of the fixed-layout preview: one record after the other, each on a new page,
// laid out by the routines of its kind into a page model.
//
// Kinds: "Customer" and "Vendor" (statements); "Order", "Invoice", "POrder", "Receiver"
// (documents: captions, header and lines, then the totals with the document's paid row);
// "Payment" and "PaymentVen" (payments). "Label" builds no pages. Every other kind (the
// work-order and transfer kinds, also followed by "m") is refused before any query, with a
// message naming it.
// Does not: read the printer or the logo (the caller sets the page model's geometry and logo).
#include "pagemodel.h"

#include <QDate>
#include <QVector>

class Connection;

enum class FixedPreviewKind { Statement, Document, Payment, Label, None };
FixedPreviewKind FixedPreviewKindOf(const QString& kind);
// The message a kind without a layout is refused with; empty for a kind the preview lays out.
QString FixedPreviewRefusal(const QString& kind);

// Lays out the records of keys into page (its lists, counters and running offset continue from
// where they stand; a fresh model starts at page 1). A key without a record keeps its page,
// empty. Statements need both dates of the period. Throws AppError: a refused kind, a period
// without dates, a query the database refuses or a field missing from a record (the pages built
// so far stay).
void LoadFixedPreviewPages(FixedPageModel& page, Connection& db, const QString& kind, const QVector<long>& keys,
                           const QDate& dateFrom = QDate(), const QDate& dateTo = QDate());
