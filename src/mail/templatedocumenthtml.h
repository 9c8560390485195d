#pragma once
// The HTML page of one document laid out by a screen template: the header fields and line
// columns the template shows, under the template's own captions (fonts still come from the
// kind's print-option section). TemplateDocumentHtml serves the sales document window (orders,
// invoices, estimates); TemplatePurchaseHtml is the same page for purchase orders, receipts and
// payments, which no window sends.
//
// A hidden item (or one without a line) prints neither caption nor value, except the title
// (item 0) and the date (item 5), which always print. Keys and numbers are bound; lines read
// "; Serial #" before a serial on every engine.
// Does not: write the page (see htmlpagewriter.h).
#include "sales/screentemplate.h"

#include <QString>

class Connection;

// Whether the first line of the item shows it; its caption (the fifth field, "" when blank or
// absent) goes to caption when the item has a line, else caption is left as it was.
bool ScreenTemplateLabel(int item, const QVector<ScreenTemplateLine>& lines, QString& caption);

// The page of the document of kind "Order", "Invoice" or "Estimate" and key by the screen
// template of templateKey. An empty text for a template key not above 0 or another kind
// ("SaleReceipt" among them). Throws AppError "Template <key> was not found.",
// "<kind> <key> was not found.", or the database's error.
QString TemplateDocumentHtml(Connection& db, long templateKey, const QString& kind, long key);
// The same for "POrder", "Receiver", "Payment" and "PaymentVen": the company block ends with
// address lines 4 and 5, the party is the vendor, a receipt shows its vendor invoice (caption
// Label5 of the kind's section) for the ship-to address, there are no order-number rows and no
// warranty; payments list no lines.
QString TemplatePurchaseHtml(Connection& db, long templateKey, const QString& kind, long key);
