#pragma once
// The built-in document and payment layouts of the template preview: the fixed-layout blocks
// (documentlayout.h, documenttotals.h, paymentlayout.h) drawn into the render context's lists
// with the template preview's style (one description cut, its totals block, "SaleReceipt" with
// its number and captions only, no payment footer). HeaderRecordset is the document or payment
// row, PaidRecordset the document's paid row (or none). Nothing in the program calls them yet.
//
// Kinds: "Order", "Invoice", "SaleReceipt", "POrder", "Receiver"; "Payment", "PaymentVen".
// Values and lines of another kind throw AppError; a refused query throws AppError, leaving what
// was placed.
#include "rendercontext.h"

#include <QString>

// Logo, title, captions, column headings, rules; CurrentTop becomes 4200.
void RenderFixedHeaderCaptions(RenderContext& context);
// DocumentNumber, the header values, party and company blocks, then the lines from CurrentTop.
void RenderFixedHeaderValues(RenderContext& context);
// The lines of the document numbered so from top; CurrentTop ends below the last row.
void RenderFixedDetailLines(RenderContext& context, const QString& documentNumber, double top, bool serialized);
// The detail headings of a continuation page already counted; CurrentTop becomes 650.
void RenderFixedDetailHeads(RenderContext& context);
// The totals captions and two rules from top, which moves to 300 on a new page.
void RenderFixedTotalsCaptions(RenderContext& context, double& top);
// The comment, the totals values and the closing rule from top.
void RenderFixedTotalsValues(RenderContext& context, double top);

// The payment's head and heading box (CurrentTop 4090, DocumentNumber its number), then its
// applications when the number is not empty.
void RenderFixedPayment(RenderContext& context);
// The applications of the payment numbered so from top; CurrentTop ends below the last row.
void RenderPaymentApplicationLines(RenderContext& context, const QString& paymentNumber, double top);
// The application headings of a continuation page already counted; CurrentTop becomes 650.
void RenderPaymentApplicationHeads(RenderContext& context);
