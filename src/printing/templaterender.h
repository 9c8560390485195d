#pragma once
// The render pass of the template preview: a document's head band, item head, item rows and
// footer band, or a label, laid out into the display lists of a render context, pages counted
// over all records of the window.
//
// Elements whose place runs past the usable height of the page move to a later page (head and
// footer bands; item rows begin new pages instead, repeating the item head). Every page after
// a record's first gets the page-number line. Field codes: "a" the record rendered, "b" the
// company, "c" the party, "p" the payment summary, "d" the document line (item band), "w" the
// total weight (footer texts).
//
// Failures: a malformed element or a record that cannot be opened ends the pass (the head and
// footer bands) with an AppError for the window's load to report, leaving what was placed; a
// failure in the item rows is shown in a message box and the footer follows.
#include "rendercontext.h"
#include "renderqueries.h"
#include "printing/render/printtemplate.h"

#include <QString>
#include <functional>

// The queries and the barcode rule a render pass runs with: the template text's pass by
// default; the file-reading pass (filerender.h) has its own.
struct TemplatePassRules {
    std::function<std::optional<BoundQuery>(const QString& kind, const Recordset& header)> party = PartyQuery;
    std::function<BoundQuery(const QString& kind, const QString& number, const Dialect& dialect)> detail = DetailQuery;
    // A barcode whose column is Null keeps its constant code (else it encodes an empty text).
    bool nullBarcodeKeepsConstant = false;
};

// Renders the document HeaderRecordset is on (PaidRecordset holds its payment summary, or is
// absent): opens the party and company records, sets DocumentNumber and the band sizes, places
// the head band and the item head, then RenderItemBand and RenderFooterBand. The caller has set
// RecordFirstPage to the page the document starts on; afterwards it is the document's last
// page, as PageCount is. A blank template places nothing.
void RenderTemplate(RenderContext& context, const QString& templateText);
void RenderTemplate(RenderContext& context, const PrintTemplate& layout, const TemplatePassRules& rules = {});

// Places one copy of the item band per line of the document below the item head (at NextTop),
// and sums the lines' weights into TotalWeight (sales documents; 0 for other kinds). Leaves
// NextTop below the last row placed, also when it fails.
void RenderItemBand(RenderContext& context, const QString& documentNumber, const QString& templateText);
void RenderItemBand(RenderContext& context, const QString& documentNumber, const PrintTemplate& layout,
                    const TemplatePassRules& rules = {});

// Places the footer band at NextTop, or (WholeDoc, documents) ending at the usable height; for a
// label kind the whole label, on page PageCount, opening the company record itself for customer
// and vendor labels.
void RenderFooterBand(RenderContext& context, const QString& templateText);
void RenderFooterBand(RenderContext& context, const PrintTemplate& layout, const TemplatePassRules& rules = {});
