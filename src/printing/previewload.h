#pragma once
// The load of a template preview: for each record key of the window, in order, its header row,
// its print template and (documents) its payment summary, rendered into the display lists of a
// render context, all records numbered as one run of pages. Also the settings the load reads
// (section "Printer") and the one report of the barcodes that cannot be printed.
//
// Template choice: a template key chosen by the opener serves every record; otherwise each record
// takes its own TemplateKey; a key that finds no row, or none, takes the kind's first template
// (lowest PKey) stored under the kind's FormName (TemplateFormName).
// Keys and names are bound into the queries, never placed into their text.
// Does not: read the printer (the window sets PageHeight and the margins of the context), or
// draw.
#include "rendercontext.h"
#include "renderqueries.h"

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

// Section "Printer" of the main settings file: margins in twips, "Fill whole page", and the
// orientation (1 portrait, 2 landscape).
struct PreviewPrinterSettings {
    long TopMargin = 700;
    long LeftMargin = 700;
    long BottomMargin = 700;
    bool WholeDoc = false;
    long Orientation = 1;
};
// Reads the section; a value that is missing or no number keeps its default.
PreviewPrinterSettings ReadPreviewPrinterSettings(const QString& iniPath);
// Writes the five keys in one replacement of the file (WholeDoc "True" or "False"); false when
// the file could not be written, nothing changed then.
bool WritePreviewPrinterSettings(const QString& iniPath, const PreviewPrinterSettings& settings);

// The header row of a record of a kind ("Estimate", "Order", "Invoice", "SaleReceipt",
// "WorkOrder", "Transfer", "POrder", "Receiver", "Payment", "PaymentVen", "Product",
// "CustomerLabel", "VendorLabel"); nullopt for any other kind. The same text on both engines.
std::optional<BoundQuery> PreviewHeaderQuery(const QString& kind, long key);
// The payment summary of a document (columns Paid and PaidAmount); nullopt for the kinds without
// one: "Estimate", "Payment", "PaymentVen" and the labels.
std::optional<BoundQuery> PaymentSummaryQuery(const QString& kind, long key);
// The FormName a kind's templates are stored under: "Customer" for "CustomerLabel", "Vendor" for
// "VendorLabel", else the kind.
QString TemplateFormName(const QString& kind);

// A rendered record: its key, its name in messages (the opener's, empty when it gave none), its
// number (documents; empty for labels) and its pages.
struct PreviewRecord {
    long key = 0;
    QString name;
    QString number;
    long firstPage = 0;
    long lastPage = 0;
};

// Empties the lists and renders every key into context (whose db, pbRegim, page geometry,
// margins, WholeDoc and measurer the caller has set), counting pages from 1. A key without a
// header row takes no page; a record without template text takes none either and gets
// "You should select or create template for <kind> #<name> before print or preview.Use button
// <Template>". Throws AppError for a kind it does not know and for a header, template or payment
// query that fails; the records rendered before stay in the lists. The recordsets of the
// context are released at the end.
QList<PreviewRecord> RenderPreviewRecords(RenderContext& context, long templateKey, const QVector<long>& keys,
                                          const QVector<QString>& names);

// "Some barcodes cannot be printed:" and a line per barcode record the encoder refuses (kind,
// the number or name of its record, symbology, value, the encoder's text); empty when every
// barcode encodes.
QString RefusedBarcodesReport(const PreviewLists& lists, const QList<PreviewRecord>& records, const QString& kind);
