#pragma once
// Lays a report design out over its data into pages of display records (the preview's texts
// and lines), in one pass: the report header opens the first page, the page header tops every
// page and the page footer closes it at the page's foot; each group has its header before and its
// footer after its rows; one detail section per row in the data's order; the report footer
// follows the last row. A section never splits: one that does not fit starts the next page (a
// section taller than a page is placed on a page of its own and runs off its foot).
//
// Pages have margins on every side; a design wider than the paper between them is scaled down
// as a whole, never cut. Texts are cut at their box's edge, numbers never (a cut amount reads as
// another amount): they print whole, past the edge. Sizes of the records are twips from the
// paper's top-left corner; the same records serve screen, printer and PDF.
//
// Does not: draw, or evaluate hidden controls and sections.
#include "reportdesign.h"
#include "reportrows.h"
#include "printing/render/previewitems.h"
#include "printing/render/textmeasurer.h"

#include <QDate>
#include <QString>
#include <QVariant>

struct ReportPageSetup {
    double PaperWidth = 11906; // twips, in the orientation printed (A4 portrait)
    double PaperHeight = 16838;
    double Margin = 720;
};

struct ReportPages {
    PreviewLists lists;
    long PageCount = 0;
    double Scale = 1; // below 1 when the design is wider than the paper between its margins
    QString title;    // what a print job or PDF of the pages is called: the report's caption, else "Report"
};

// Throws AppError 3265 when a visible text or sum field names a field its data lacks (a field
// without data member of a grouped report reads the group's own value, the group field alone).
ReportPages LayOutReport(const ReportDesign& design, const ReportDataSource& data, const ReportPageSetup& page,
                         const TextMeasurer& measurer, const QDate& printDate = QDate::currentDate());

// The printed text of a value in a control's format: "" for Null; numbers (texts that read as
// numbers too) in a number format, or as their plain text; dates, and texts holding an ISO date
// (SQLite keeps dates so), in a date format or the system's short date; anything else its text.
// number tells whether the text stands for a number.
QString ReportValueText(const QVariant& value, const QString& format, bool* number = nullptr);
