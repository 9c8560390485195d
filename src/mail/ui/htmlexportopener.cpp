/*
 * Turns an opener request into an HtmlExportRequest, runs ExportHtmlPage on the shared connection
 * and carries the written flag and the path back as saved and name; nothing is caught here, so an
 * error passes to the caller.
 */
#include "htmlexportopener.h"

#include "core/appstate.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "mail/htmlexport.h"

OpenResult ExportHtmlFor(const OpenRequest& request)
{
    if (!ConnectDatabase())
        return {};
    HtmlExportRequest r;
    r.kind = request.preset(Preset::DocumentKind).toString();
    for (const QVariant& key : request.preset(Preset::Keys).toList())
        r.keys << long(key.toLongLong());
    r.templateKey = request.key;
    r.from = request.preset(Preset::DateFrom).toDate();
    r.to = request.preset(Preset::DateTo).toDate();
    r.path = request.preset(Preset::ExportPath).toString();
    const HtmlExportResult result = ExportHtmlPage(*DbConnection, r);
    OpenResult answer;
    answer.saved = result.written;
    answer.name = result.path;
    return answer;
}
