#pragma once
// One HTML page for the export, Save As and mail commands: the renderer chosen by kind, the
// page written to the path the user chose or to a new private mail file.
// Renderers: "Payment", "PaymentVen" PaymentsHtml; "Customer", "Vendor" StatementHtml of the
// period; "Order", "Invoice", "Estimate" with a template key above 0 TemplateDocumentHtml of
// the first key (the sales window's one document); every other kind DocumentsHtml.
// Does not: show anything; errors are thrown as AppError for the caller's error box.
#include <QDate>
#include <QString>
#include <QVector>

class Connection;

struct HtmlExportRequest {
    QString kind;
    QVector<long> keys;
    long templateKey = 0; // a screen template (sales documents); 0 or less for none
    QDate from;           // statements: the first and last day of the period
    QDate to;
    QString path;         // the file to write; empty: a new mail file (see WriteMailHtmlPage)
};

// True when a renderer takes the kind (a sales document with a screen template above 0 counts
// as "Order", "Invoice" or "Estimate").
bool HasHtmlRenderer(const QString& kind, long templateKey = 0);

// The page of the request; empty when the kind has no renderer.
QString RenderHtmlPage(Connection& db, const HtmlExportRequest& request);

struct HtmlExportResult {
    bool written = false; // false: the page had nothing to show and nothing was written
    QString path;         // the file written
};
// Renders and writes the page, unless it has fewer than two characters other than blanks.
HtmlExportResult ExportHtmlPage(Connection& db, const HtmlExportRequest& request);
