#pragma once
// The state a template preview renders documents and labels in: the page geometry and settings
// the window read, the page counters, the band sizes of the template being rendered, the
// records the field codes read, and the display lists the rendering appends to. The window
// owns one; tests and benchmarks make their own. The names are those of the window's state.
#include "core/appstate.h"
#include "core/base/numberformat.h"
#include "core/data/recordset.h"
#include "printing/render/pictureloader.h"
#include "printing/render/previewitems.h"
#include "printing/render/textmeasurer.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <memory>

class Connection;

struct RenderContext {
    // The kind rendered ("Invoice", ..., "Product", "CustomerLabel", "VendorLabel").
    QString pbRegim;
    // Page geometry, twips; the usable height of a page is PageHeight - BottomMargin.
    long PageHeight = 0;
    long TopMargin = 700;
    long LeftMargin = 700;
    long BottomMargin = 700;
    // "Fill whole page": a document's footer band ends at the usable height.
    bool WholeDoc = false;

    // Pages of all records so far; the page the current record starts on (after a record, its
    // last page); the page number within the record, shown in page-number lines.
    long PageCount = 0;
    long RecordFirstPage = 0;
    long RecordPageNumber = 0;
    QString DocumentNumber;
    // Of the template being rendered, from its band records.
    long HeadBandHeight = 0;
    long ItemHeadBandHeight = 0;
    long ItemBandHeight = 0;
    long FooterBandHeight = 0;
    long TemplateWidth = 0;
    // Where the footer band begins: below the item rows.
    long NextTop = 0;
    double TotalWeight = 0;
    // The built-in layouts' running offset below the top margin.
    double CurrentTop = 0;
    // The period of a statement ("Customer", "Vendor"), both days whole.
    QDate pbDateFrom;
    QDate pbDateTo;
    // The logo the built-in layouts show; the settings file their sections are read from (empty:
    // the main one).
    Picture Logo;
    QString SettingsPath;

    // The database the rendering opens its records on (party, company, document lines).
    Connection* db = nullptr;
    // The sources of the field codes "a" (opened by the window on the record rendered), "b" and
    // "c" (opened by the rendering) and "p" (the window's payment summary, or none).
    std::unique_ptr<Recordset> HeaderRecordset;
    std::unique_ptr<Recordset> CompanyRecordset;
    std::unique_ptr<Recordset> PartyRecordset;
    std::unique_ptr<Recordset> PaidRecordset;

    PreviewLists lists;
    // Breaks texts; without one, texts break at their line breaks only.
    const TextMeasurer* measurer = nullptr;
    PictureCache pictures;
    // PriceFormat and AmountFormat as they were when the context was made.
    PreparedNumberFormat priceFormat{PriceFormat};
    PreparedNumberFormat amountFormat{AmountFormat};

    long usableHeight() const { return PageHeight - BottomMargin; }
};

// The label kinds, rendered as one footer band per record.
bool IsLabelKind(const QString& kind);
