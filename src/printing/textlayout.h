#pragma once
// The text layout of the template preview: values turned into printed text, texts broken into
// lines within their element and run on to further pages, the page-number lines of the pages a
// record adds, and the item head band (the column captions above the item rows).
#include "rendercontext.h"
#include "printing/render/printtemplate.h"

#include <QString>
#include <QVariant>

// The text a field value prints by its format name: "" for Empty or Null; "DecimalPrice" and
// "DecimalExt" format numbers (texts that read as numbers too) in the price and amount formats;
// "Long Date" gives a date in the system's long form, for a sales receipt as
// "MMMM dd,yy hh:mm:ss" (24-hour clock); "Short Date" in the short form; anything else, or a
// value that does not fit the format, the value's own text.
QString FormatValue(const RenderContext& context, const QVariant& value, const QString& format);

// Where a placed text ended: the top and page of its last line (the element's own when the
// text was not broken).
struct TextPlacement {
    double lastY = 0;
    long lastPage = 0;
};

// Places text into the text record at index, which holds the element's box, font, colours,
// position and page with an empty Text. A text without line breaks ("¦" or CR) that fits the
// width goes into that record; otherwise it is broken into lines, each a copy of the record
// 30 x FontSize twips below the one before, at the top margin of the next page when a line
// would start below the usable height; the record keeps an empty text. Lines break at "¦" and
// CR (LF), and after the last blank, ",", ";" or "." within the characters estimated to fit
// (0.9 of the width's share of the measured text), a word without such a character every n - 1
// characters (at least one). "~" prints as ",". The pages the lines begin beyond PageCount are
// counted and get their page-number lines.
TextPlacement AddTextItem(RenderContext& context, int index, const QString& text);

// Appends the page-number line of page: "# " + DocumentNumber + "   Page " + RecordPageNumber,
// 8 points, at TemplateWidth + LeftMargin - 1500 across and half the top margin down.
void AddPageNumberLine(RenderContext& context, long page);

// Places the item head band's elements with the band's top at top (twips, margin included), all
// on page: texts unbroken, field codes "a", "b", "c", "p" resolved, nothing moved to another page
// or counted. An element the template holds malformed throws AppError, leaving the elements
// before it placed.
void RenderItemHeadBand(RenderContext& context, long top, long page, const PrintTemplate& layout);
void RenderItemHeadBand(RenderContext& context, long top, long page, const QString& templateText);
