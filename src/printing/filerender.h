#pragma once
// The file-reading render pass of the template preview: a document laid out from a ".dtm"
// template file instead of the template text, with its own party and line queries. The file is
// read once per call; the bands then run as in the template pass (templaterender.h), except:
// - party: the vendor's number, name and address for "POrder" and "Receiver"; the customer's
//   number, name, address and phones for "Order", "Invoice", "SaleReceipt"; the receipt line of
//   the negated Customer key for "Invoicem"; the template pass's party for the other kinds;
// - lines: the print views OrderDetailq and InvoiceDetailq ("Invoicem" too) with the item's
//   comments, weight, storage place and key code (no vendor, customer or bar-code columns), the
//   purchase-order lines with an empty DescriptionS, the receipt lines of ReceiverDetailq by
//   line key; the template pass's lines for the other kinds;
// - a barcode whose column is Null keeps its constant code.
// A missing, unreadable or empty file throws AppError with a clear message before anything is
// placed (the item band shows it in a message box, as it shows its own failures).
#include "rendercontext.h"
#include "renderqueries.h"
#include "printing/render/printtemplate.h"

#include <QString>
#include <optional>

// The file pass's party query of a document; nullopt when the kind has none or the key is empty.
std::optional<BoundQuery> FilePartyQuery(const QString& kind, const Recordset& header);
// The file pass's line query; the same text on both engines for its own kinds.
BoundQuery FileDetailQuery(const QString& kind, const QString& documentNumber, const Dialect& dialect);
// The template of a ".dtm" file; throws AppError when it is missing, unreadable or empty.
PrintTemplate ReadTemplateFileOrThrow(const QString& path, const QString& labelKind = QString());

void RenderTemplateFromFile(RenderContext& context, const QString& path);
void RenderItemBandFromFile(RenderContext& context, const QString& documentNumber, const QString& path);
void RenderFooterBandFromFile(RenderContext& context, const QString& path);
void RenderItemHeadBandFromFile(RenderContext& context, long top, long page, const QString& path);
