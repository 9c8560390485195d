#pragma once
// The first part of a printed document ("Order", "Invoice", "POrder", "Receiver"): logo, title,
// header captions and the first page's column-heading band; the number, date and header
// values, the party's and the own company's address blocks; then the lines, one row per line
// with its description wrapped over further rows, row rules and column dividers, continuation
// pages under a repeated heading band. The totals follow (documenttotals.h).
//
// Items go to a page model whose Section is the kind; captions, switches and fonts come from
// that section with the document layout's defaults, read at each routine.
// Does not: catch errors. A refused query (header, party, company, lines, an item's comment)
// throws AppError out of the loading, so a document never prints silently without its lines.
#include "documentquery.h"
#include "pagemodel.h"

#include <QStringList>
#include <functional>

class Recordset;

// Where the template preview's document layout differs from the fixed preview's.
struct DocumentStyle {
    // A description wider than its column is cut once (at the last ";" or blank not before "#"
    // within the estimated fit, StatementCommentCut's rule for the column's width); the rest
    // takes one more row, however long, with the row's rule and dividers below it.
    bool singleDescriptionCut = false;
};

// Logo, title, header captions and the heading band of the first page; RunningY becomes 4200.
void AddDocumentCaptions(FixedPageModel& page);
// Number (DocNumber), header values, party and company blocks, then the lines when the number
// is not empty.
void AddDocumentHeader(FixedPageModel& page, const DocumentQuery& query, Recordset& header, const DocumentStyle& style = {});
// The lines of the document numbered so from offset y, which ends below the last row.
void AddDocumentLines(FixedPageModel& page, const DocumentQuery& query, const QString& number, double& y, bool serialized,
                      const DocumentStyle& style = {});
// The heading band and page caption of a continuation page of the lines (BuildPage already
// raised): DocPage + 1, RunningY becomes 650.
void AddLineHeadings(FixedPageModel& page);

// Where a description is cut. text: the rest, its control characters already "|"; width: its
// measured width; limit: 0.92 of the column; laterRow: "," cuts too. Returns the length of the
// piece (its final separator kept): up to the first "||" within the estimated fit n (both turned
// into blanks in text), else the last ";" or blank not before "#" at or before n, else n
// characters; always at least one character.
int CutDescription(QString& text, double width, double limit, bool laterRow);
// The rows of a description for column width W: the text with every character below 20 as "|",
// whole when it is at most W wide and holds no "|", else cut with CutDescription, each further
// row cut again unless its rest fits whole (lastWhole: the last row is such a rest, and the
// line's row rule goes below it). measure gives the width of a text.
struct DescriptionWrap {
    QStringList rows;
    bool lastWhole = false;
};
DescriptionWrap DescriptionRows(const QString& text, double columnWidth, const std::function<double(const QString&)>& measure);
// Characters below 20 (tab, line feed, carriage return...) as "|".
QString BarControlCharacters(QString text);
