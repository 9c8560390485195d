/*
 * Picks the renderer for a document kind and writes its page to the requested path, or to a mail
 * page when no path is given.
 */
#include "htmlexport.h"

#include "documentshtml.h"
#include "htmlpagewriter.h"
#include "paymentshtml.h"
#include "statementhtml.h"
#include "templatedocumenthtml.h"

namespace {
bool salesKind(const QString& kind)
{
    return kind == QLatin1String("Order") || kind == QLatin1String("Invoice") || kind == QLatin1String("Estimate");
}
} // namespace

bool HasHtmlRenderer(const QString& kind, long templateKey)
{
    return kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen") || kind == QLatin1String("Customer")
        || kind == QLatin1String("Vendor") || (salesKind(kind) && templateKey > 0) || DocumentsHtmlRenders(kind);
}

QString RenderHtmlPage(Connection& db, const HtmlExportRequest& r)
{
    if (r.kind == QLatin1String("Payment") || r.kind == QLatin1String("PaymentVen"))
        return PaymentsHtml(db, r.kind, r.keys);
    if (r.kind == QLatin1String("Customer") || r.kind == QLatin1String("Vendor"))
        return StatementHtml(db, r.kind, r.keys, r.from, r.to);
    // An estimate without a template falls through to DocumentsHtml, which returns an empty text
    // for that kind. A template renders the first key only.
    if (salesKind(r.kind) && r.templateKey > 0)
        return r.keys.isEmpty() ? QString() : TemplateDocumentHtml(db, r.templateKey, r.kind, r.keys.first());
    return DocumentsHtml(db, r.kind, r.keys);
}

HtmlExportResult ExportHtmlPage(Connection& db, const HtmlExportRequest& request)
{
    const QString page = RenderHtmlPage(db, request);
    // Works on a copy, because remove changes the string in place. A page with fewer than two
    // characters besides blanks counts as nothing rendered, so no file is written.
    if (QString(page).remove(QLatin1Char(' ')).size() < 2)
        return {};
    if (!request.path.isEmpty()) {
        WriteHtmlPage(page, request.path);
        return {true, request.path};
    }
    return {true, WriteMailHtmlPage(page, request.kind)};
}
