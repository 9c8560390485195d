#pragma once
// The report wizard's two run-time layouts, rptCommon2 (flat) and rptCommon (grouped by one
// column), built in code with their design sections, controls, places and hidden states; the
// seven report fonts; and the steps by which a print run fills a fresh instance from the
// criteria rows: fixed fields, one column per shown row, totals of summed number columns, the
// group header, width and orientation, rules, the filter line and hiding what no row took.
//
// Every step throws AppError 9 when a control it names is not in the layout (a column past
// Text13, a total past Total12).
// Does not: run queries, show messages or touch a printer (the wizard does).
#include "reportcatalog.h"
#include "reportdesign.h"

#include <QString>

// Section names of both layouts.
namespace RptSection {
inline const QString ReportHeader = QStringLiteral("Section4");
inline const QString PageHeader = QStringLiteral("PageHeader");
inline const QString GroupHeader = QStringLiteral("GroupHeader");
inline const QString Detail = QStringLiteral("Detail");
inline const QString GroupFooter = QStringLiteral("GroupFooter");
inline const QString PageFooter = QStringLiteral("Section3");
inline const QString ReportFooter = QStringLiteral("ReportFooter");
} // namespace RptSection

constexpr int ReportLayoutColumns = 13; // Text1..Text13, Label1..Label13
constexpr int ReportLayoutTotals = 12;  // Total1..Total12, SubTotal1..SubTotal12

ReportDesign NewRptCommon2();
ReportDesign NewRptCommon();

struct ReportFonts {
    ReportFont ReportHeaderFont;
    ReportFont ReportFilterFont;
    ReportFont ColumnHeaderFont;
    ReportFont PageNumberFont;
    ReportFont DataFont;
    ReportFont GroupFont;
    ReportFont TotalFont;
};

// The seven fonts anew from the design of rptCommon; all but the header and filter fonts take
// the character set MainCharset (those two take it at every print run).
void ResetReportFonts(ReportFonts& fonts);

// "#0.####" for "num"; for "num2" PriceFormat when the field holds "Price", or "Cost" but not
// "Val" (letter case counts), else AmountFormat; none for other types.
QString ReportColumnFormat(ColumnType type, const QString& field);
// Right for numbers and dates, centred for "str2", left for the rest.
int ReportColumnAlignment(ColumnType type);

// The fixed fields of a print run: the header and filter fonts take MainCharset; the title,
// the comment and the fonts of the header, filter, date, page number (and in rptCommon the group
// header) fields.
void ApplyReportFixedFields(ReportDesign& layout, ReportFonts& fonts, const QString& title, const QString& comments);

// Column n (1 on) bound to a catalogue row: Text<n> reads field, is the design font's size x
// width (characters) x 13 twips wide, aligned and formatted by type in DataFont; Label<n>
// centred above it with caption in ColumnHeaderFont; columns after the first 100 twips apart.
// The grouped form reads the detail rows (data member "Child").
void BindFlatColumn(ReportDesign& layout, const ReportFonts& fonts, int n, const QString& field, int width,
                    const QString& caption, ColumnType type);
void BindGroupedColumn(ReportDesign& layout, const ReportFonts& fonts, int n, const QString& field, int width,
                       const QString& caption, ColumnType type);
// Total k under column n: Total<k> (and in the grouped form SubTotal<k> in every group footer)
// sums field, shown with lblTotal (lblSubTotal) in TotalFont, in Text<n>'s place and format.
void BindFlatTotal(ReportDesign& layout, const ReportFonts& fonts, int n, int k, const QString& field);
void BindGroupedTotals(ReportDesign& layout, const ReportFonts& fonts, int n, int k, const QString& field);

// The group header of rptCommon: lblGroup reads caption + ": ", txtGroup the group field,
// 100 twips after the label, both sized by the group font.
void BindGroupHeader(ReportDesign& layout, const QString& field, const QString& caption);

// The right edge of column m (the last placed), in twips.
double ReportRightEdge(const ReportDesign& layout, int lastColumn);
enum class ReportOrientation { Portrait, Landscape, TooWide };
// Portrait while the right edge plus 1000 is at most 11000; else landscape, unless the right
// edge plus 500 is above 16000 ("Too many columns").
ReportOrientation ChooseReportOrientation(double rightEdge);

// The rules as wide as the headings: Line1, Line2, Line4 (and Line3 in rptCommon) end 100
// twips after Label<lastColumn>.
void SizeReportRules(ReportDesign& layout, int lastColumn);

// The location report's caption: "Location:" and the location's name, shown.
void SetReportLocationCaption(ReportDesign& layout, const QString& location);
// "Print Report Filter": the filter line shown (after the location's name and two blanks for
// the location report).
void SetReportFilterLine(ReportDesign& layout, const QString& filterText, const QString& location = QString());

// Hides the columns from Text<fromColumn> and the totals from Total<fromTotal> on (width 0),
// binding them to defaultField (of the detail rows in the grouped form) so that every field of
// the layout names a column the data delivers.
void HideUnusedReportColumns(ReportDesign& layout, bool grouped, int fromColumn, int fromTotal,
                             const QString& defaultField);
