#pragma once
// Statements of account in the template preview (kinds "Customer" and "Vendor"): the fixed
// statement layout drawn into the render context's lists, with the template preview's style
// (the party's number on the party line) and the payments of the period under the documents.
// The figures come from StatementQuery for the context's period (pbDateFrom, pbDateTo), so a
// statement adds up: closing = opening + listed totals - listed payments.
//
// Every routine reads its section of the settings file when it runs, and throws AppError for a
// query the database refuses (the load reports it), leaving what it placed.
#include "previewload.h"
#include "rendercontext.h"

#include <QVector>

// Balances and the page head of the party HeaderRecordset holds (its CustomerBalance or
// VendorBalance row) on RecordFirstPage; CurrentTop becomes 3800.
void RenderStatement(RenderContext& context, long partyKey);
// The document list from top with its totals row; CurrentTop ends 400 below it.
void RenderStatementDocuments(RenderContext& context, long partyKey, double top);
// The payment headings at top, the payment list and its totals row; CurrentTop as above.
void RenderStatementPayments(RenderContext& context, long partyKey, double top);
// The document headings of a continuation page already counted; CurrentTop becomes 650.
void RenderStatementDocumentHeads(RenderContext& context);
// The payment headings at top (350 when above 300, then with the page text).
void RenderStatementPaymentHeads(RenderContext& context, double& top);
// The comment box from top, on a new page when it does not fit.
void RenderStatementFooter(RenderContext& context, double top);

// The load of a statement window: empties the lists and lays out one statement per key, each
// from a new page, counting pages from 1; a key without a party row takes no page. Throws
// AppError for a period without both dates and for a refused query.
QList<PreviewRecord> RenderStatementRecords(RenderContext& context, const QVector<long>& keys,
                                            const QVector<QString>& names);
// "Customer" and "Vendor".
bool IsStatementKind(const QString& kind);
