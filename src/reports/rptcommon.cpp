/*
 * Builds the two report layouts control by control, then fits a fresh one to a print run by
 * changing the fields, fonts, places and visibility of controls found by name. Places are derived
 * from what is already placed: a column from the one before it, a total from its column and
 * caption, the rules from the last heading. A run therefore sets the fixed fields, binds columns
 * from left to right, adds their totals, and only then measures the right edge and sizes the
 * rules. In the grouped layout, ChildMember points fields at the detail rows instead of the group
 * rows.
 */
#include "rptcommon.h"

#include "core/appstate.h"

#include <cmath>

namespace {

// The builders and the binding steps meet only through these names, so both must number from 1.
QString numbered(const char* name, int n) { return QLatin1String(name) + QString::number(n); }

ReportFont font(double size, bool bold = false)
{
    ReportFont f;
    f.Name = QStringLiteral("Arial");
    f.Size = size;
    f.Bold = bold;
    return f;
}

// The design fonts: the title large, headings and totals bold, the detail fields 8.4 points.
const ReportFont TitleFont = font(14, true);
const ReportFont SmallFont = font(8);
const ReportFont HeadingFont = font(8, true);
const ReportFont DetailFont = font(8.4);
const ReportFont GroupHeadFont = font(9, true);
const ReportFont SumFont = font(8.4, true);

// Filled by position in the two layout builders, so a changed member order would still compile and
// move controls.
struct HeaderPlaces {
    double height, titleWidth, dateLeft, filterLeft, filterTop, lineLeft, lineTop;
};

void addReportHeader(ReportDesign& d, const HeaderPlaces& p)
{
    ReportSection& s = d.addSection(RptSection::ReportHeader, ReportSectionKind::ReportHeader, p.height);
    AddLabel(s, "lblHeaderReport", 0, 0, p.titleWidth, 450, "Inventory Report").Font = TitleFont;
    ReportControl& date = AddLabel(s, "LblDate", p.dateLeft, 60, 1440, 240, "%d");
    date.Font = SmallFont;
    date.Alignment = AlignRight;
    ReportControl& filter = AddLabel(s, "lblFilter", p.filterLeft, p.filterTop, 1305, 240, "Report Filter:");
    filter.Font = SmallFont;
    // Both filter labels start hidden; SetReportLocationCaption and SetReportFilterLine show them.
    filter.Visible = false;
    ReportControl& line = AddLabel(s, "lblReportFilter", p.lineLeft, p.lineTop, 5730, 240);
    line.Font = SmallFont;
    line.Visible = false;
}

void addPageHeader(ReportDesign& d, double pageLeft, double pageTop)
{
    ReportSection& s = d.addSection(RptSection::PageHeader, ReportSectionKind::PageHeader, 789);
    for (int n = 1; n <= ReportLayoutColumns; ++n) {
        // Only Label1's place counts: the others are placed when their column is bound.
        ReportControl& l = n == 1 ? AddLabel(s, "Label1", 30, 405, 705, 240)
                                  : AddLabel(s, numbered("Label", n), 30 + (n - 1) * 735, 405, 705, 240);
        l.Font = HeadingFont;
        l.Alignment = AlignCenter;
    }
    // Lines are given by their end points, here left 15 and length 7110; SizeReportRules later
    // replaces the length.
    AddLine(s, "Line1", 15, 330, 15 + 7110, 330);
    AddLine(s, "Line2", 15, 690, 15 + 7110, 690);
    ReportControl& page = AddLabel(s, "lblPage", pageLeft, pageTop, 750, 240, "Page");
    page.Font = SmallFont;
    page.Alignment = AlignRight;
    AddLabel(s, "lblPageNom", 6390, 30, 495, 240, "%p").Font = SmallFont;
}

void addDetail(ReportDesign& d)
{
    ReportSection& s = d.addSection(RptSection::Detail, ReportSectionKind::Detail, 291);
    for (int n = 1; n <= ReportLayoutColumns; ++n) {
        // The design step of 1150 is a width of 1050 plus the gap of 100 that bindColumn also
        // keeps.
        ReportControl& t = n == 1 ? AddTextBox(s, "Text1", 0, 0, 1050, 255)
                                  : AddTextBox(s, numbered("Text", n), (n - 1) * 1150, 0, 1050, 240);
        t.Font = DetailFont;
        // Text1 to Text12 start visible and Text13 hidden; binding a column does not change
        // visibility.
        t.Visible = n < ReportLayoutColumns;
    }
}

// Total1..Total12 (or SubTotal1..) of a footer: right-aligned, hidden until a column takes one.
void addSums(ReportSection& s, const char* name, double top, const QString& member)
{
    for (int k = 1; k <= ReportLayoutTotals; ++k) {
        ReportControl& c = AddFunction(s, numbered(name, k), (k - 1) * 1150, top, 1050, 240);
        c.Font = SumFont;
        c.Alignment = AlignRight;
        c.Visible = false;
        // Empty in the flat layout; in the grouped one the sums read the detail rows, since a
        // group row holds only the group field.
        c.DataMember = member;
    }
}

// Filled by position, like HeaderPlaces.
struct FooterPlaces {
    double height, totalWidth, commentLeft, commentTop, commentWidth;
};

void addReportFooter(ReportDesign& d, const FooterPlaces& p, const QString& member)
{
    ReportSection& s = d.addSection(RptSection::ReportFooter, ReportSectionKind::ReportFooter, p.height);
    addSums(s, "Total", 150, member);
    ReportControl& total = AddLabel(s, "lblTotal", 270, 150, p.totalWidth, 240, "Total");
    total.Font = SumFont;
    total.Visible = false;
    AddLine(s, "Line4", 30, 75, 30 + 6960, 75);
    AddLabel(s, "lblComment", p.commentLeft, p.commentTop, p.commentWidth, 240).Font = SmallFont;
}

ReportControl& text(ReportDesign& d, int n) { return d.control(RptSection::Detail, numbered("Text", n)); }
ReportControl& label(ReportDesign& d, int n) { return d.control(RptSection::PageHeader, numbered("Label", n)); }

// Columns must be bound in rising order on a fresh layout, because each takes its left edge from
// the one before. With the 8.4 point design font, a column 10 characters wide gets 8.4 * 10 * 13 =
// 1092 twips; if it is the first, at left 0, the second starts at 0 + 1092 + 100 = 1192.
void bindColumn(ReportDesign& layout, const ReportFonts& fonts, int n, const QString& field, int width,
                const QString& caption, ColumnType type)
{
    ReportControl& t = text(layout, n);
    t.DataField = field;
    // By the design font's size: the data font comes after, so it changes no width.
    t.Width = std::round(t.Font.Size * width * 13);
    t.Alignment = ReportColumnAlignment(type);
    // This replaces the design font the width was computed from, so binding the same column again
    // would size it by the data font.
    t.Font = fonts.DataFont;
    t.Format = ReportColumnFormat(type, field);
    ReportControl& l = label(layout, n);
    l.Alignment = AlignCenter;
    l.Caption = caption;
    l.Width = t.Width;
    l.Font = fonts.ColumnHeaderFont;
    // Column 1 keeps its design place, with Text1 at 0 and Label1 at 30; from column 2 on, heading
    // and text share one left edge.
    if (n > 1) {
        const ReportControl& before = text(layout, n - 1);
        const ReportControl& first = text(layout, 1);
        t.Top = first.Top;
        t.Left = before.Left + before.Width + 100;
        l.Left = t.Left;
        l.Top = label(layout, 1).Top;
    }
}

// A sum field under column n, on the row of its caption.
void bindSum(ReportControl& sum, const ReportControl& caption, const ReportControl& column, const QString& field,
             const ReportFont& totalFont)
{
    // Width, left edge and format are copied at this moment, so the column must already be bound.
    // Alignment is not copied: it stays right, as addSums set it.
    sum.DataField = field;
    sum.Visible = true;
    sum.Top = caption.Top;
    sum.Width = column.Width;
    sum.Left = column.Left;
    sum.Format = column.Format;
    sum.Font = totalFont;
}

// Only rptCommon has a group header section, so its presence tells the two layouts apart.
bool isGrouped(const ReportDesign& layout) { return layout.sectionOf(ReportSectionKind::GroupHeader) != nullptr; }

} // namespace

ReportDesign NewRptCommon2()
{
    ReportDesign d;
    d.Name = QStringLiteral("rptCommon2");
    // In the order of HeaderPlaces: height 795, title width 5535, date at 5760, filter caption at
    // 75/525, filter line at 1575/510.
    addReportHeader(d, {795, 5535, 5760, 75, 525, 1575, 510});
    addPageHeader(d, 5565, 30);
    addDetail(d);
    d.addSection(RptSection::PageFooter, ReportSectionKind::PageFooter, 135);
    // The empty member leaves the totals on the report's own rows, as a flat report has no
    // chapter.
    addReportFooter(d, {885, 645, 120, 570, 6795}, QString());
    return d;
}

ReportDesign NewRptCommon()
{
    ReportDesign d;
    d.Name = QStringLiteral("rptCommon");
    addReportHeader(d, {825, 5688, 5790, 0, 540, 1485, 525});
    addPageHeader(d, 5550, 45);

    ReportSection& head = d.addSection(RptSection::GroupHeader, ReportSectionKind::GroupHeader, 345);
    AddLabel(head, "lblGroup", 120, 60, 2070, 240, "Location").Font = GroupHeadFont;
    // No data member is set here, unlike for the detail fields: the group's value comes from the
    // group row itself.
    AddTextBox(head, "txtGroup", 2325, 75, 2250, 240).Font = GroupHeadFont;

    addDetail(d);

    ReportSection& foot = d.addSection(RptSection::GroupFooter, ReportSectionKind::GroupFooter, 435);
    // The subtotals sit at top 135, level with lblSubTotal, whose top bindSum copies.
    addSums(foot, "SubTotal", 135, ChildMember);
    ReportControl& sub = AddLabel(foot, "lblSubTotal", 75, 135, 960, 240, "Sub Total:");
    sub.Font = SumFont;
    sub.Visible = false;
    AddLine(foot, "Line3", 510, 60, 510 + 5250, 60);

    d.addSection(RptSection::PageFooter, ReportSectionKind::PageFooter, 30);
    addReportFooter(d, {882, 720, 180, 615, 6990}, ChildMember);
    return d;
}

void ResetReportFonts(ReportFonts& fonts)
{
    // A throwaway rptCommon serves as the source, so the default fonts follow any change to the
    // design; the flat layout would not do, having no txtGroup.
    const ReportDesign design = NewRptCommon();
    auto of = [&design](const QString& section, const char* control) {
        ReportFont f = design.control(section, QLatin1String(control)).Font;
        // The zero stays only in the header and filter fonts, until ApplyReportFixedFields sets
        // their character set; the loop below replaces it in the other five.
        f.Charset = 0;
        return f;
    };
    fonts.ReportHeaderFont = of(RptSection::ReportHeader, "lblHeaderReport");
    fonts.ReportFilterFont = of(RptSection::ReportHeader, "lblReportFilter");
    fonts.ColumnHeaderFont = of(RptSection::PageHeader, "Label1");
    fonts.PageNumberFont = of(RptSection::PageHeader, "lblPage");
    fonts.DataFont = of(RptSection::Detail, "Text1");
    fonts.GroupFont = of(RptSection::GroupHeader, "txtGroup");
    fonts.TotalFont = of(RptSection::ReportFooter, "Total1");
    for (ReportFont* f : {&fonts.ColumnHeaderFont, &fonts.PageNumberFont, &fonts.DataFont, &fonts.GroupFont,
                          &fonts.TotalFont})
        f->Charset = MainCharset;
}

QString ReportColumnFormat(ColumnType type, const QString& field)
{
    if (type == ColumnType::Num)
        return QStringLiteral("#0.####");
    if (type != ColumnType::Num2)
        return QString();
    // The "Val" exclusion applies to "Cost" alone: "UnitCost" takes the price format, "CostVal"
    // the amount format, but "PriceVal" is still a price.
    const bool price = field.contains(QLatin1String("Price")) ||
                       (field.contains(QLatin1String("Cost")) && !field.contains(QLatin1String("Val")));
    return price ? PriceFormat : AmountFormat;
}

int ReportColumnAlignment(ColumnType type)
{
    switch (type) {
    case ColumnType::Num:
    case ColumnType::Num2:
    case ColumnType::Date: return AlignRight;
    case ColumnType::Str2: return AlignCenter;
    default: return AlignLeft;
    }
}

void ApplyReportFixedFields(ReportDesign& layout, ReportFonts& fonts, const QString& title, const QString& comments)
{
    // Changes the caller's fonts, and before they are copied into the controls below; set
    // afterwards, the character set would miss this layout.
    fonts.ReportHeaderFont.Charset = MainCharset;
    fonts.ReportFilterFont.Charset = MainCharset;
    ReportControl& header = layout.control(RptSection::ReportHeader, "lblHeaderReport");
    header.Font = fonts.ReportHeaderFont;
    header.Caption = title;
    for (const char* name : {"lblReportFilter", "lblFilter", "LblDate"})
        layout.control(RptSection::ReportHeader, QLatin1String(name)).Font = fonts.ReportFilterFont;
    layout.control(RptSection::PageHeader, "lblPage").Font = fonts.PageNumberFont;
    layout.control(RptSection::PageHeader, "lblPageNom").Font = fonts.PageNumberFont;
    ReportControl& comment = layout.control(RptSection::ReportFooter, "lblComment");
    comment.Font = fonts.ReportFilterFont;
    comment.Caption = comments;
    // Has to run before BindGroupHeader, which sizes both controls by the font they hold at that
    // time.
    if (isGrouped(layout)) {
        layout.control(RptSection::GroupHeader, "lblGroup").Font = fonts.GroupFont;
        layout.control(RptSection::GroupHeader, "txtGroup").Font = fonts.GroupFont;
    }
}

void BindFlatColumn(ReportDesign& layout, const ReportFonts& fonts, int n, const QString& field, int width,
                    const QString& caption, ColumnType type)
{
    bindColumn(layout, fonts, n, field, width, caption, type);
}

void BindGroupedColumn(ReportDesign& layout, const ReportFonts& fonts, int n, const QString& field, int width,
                       const QString& caption, ColumnType type)
{
    // Without the data member the field would be looked up in the group row, which has only the
    // group field.
    text(layout, n).DataMember = ChildMember;
    bindColumn(layout, fonts, n, field, width, caption, type);
}

// n is the column and k the running number of the total: sums under columns 2 and 5 use totals 1
// and 2. Numbering without gaps matters, as HideUnusedReportColumns hides the totals from one
// number on.
void BindFlatTotal(ReportDesign& layout, const ReportFonts& fonts, int n, int k, const QString& field)
{
    ReportControl& caption = layout.control(RptSection::ReportFooter, "lblTotal");
    ReportControl& total = layout.control(RptSection::ReportFooter, numbered("Total", k));
    // The caption is shared by all totals, so each further call sets it to the same state again.
    caption.Visible = true;
    bindSum(total, caption, text(layout, n), field, fonts.TotalFont);
    caption.Font = fonts.TotalFont;
}

void BindGroupedTotals(ReportDesign& layout, const ReportFonts& fonts, int n, int k, const QString& field)
{
    const ReportControl& column = text(layout, n);
    ReportControl& subCaption = layout.control(RptSection::GroupFooter, "lblSubTotal");
    ReportControl& caption = layout.control(RptSection::ReportFooter, "lblTotal");
    ReportControl& sub = layout.control(RptSection::GroupFooter, numbered("SubTotal", k));
    ReportControl& total = layout.control(RptSection::ReportFooter, numbered("Total", k));
    sub.DataMember = ChildMember;
    total.DataMember = ChildMember;
    subCaption.Visible = true;
    caption.Visible = true;
    // One field is bound twice, in the group footer and in the report footer; each sum takes its
    // row from its own footer's caption and its place from the same column.
    bindSum(sub, subCaption, column, field, fonts.TotalFont);
    bindSum(total, caption, column, field, fonts.TotalFont);
    subCaption.Font = fonts.TotalFont;
    caption.Font = fonts.TotalFont;
}

// With a 9 point group font and the caption "Location" (8 characters), the label is 9 * (8 * 15) =
// 1080 wide and the value 9 * 250 = 2250. The value then starts at 120 + 1080 + 100 = 1300. The
// added ": " is not counted in the label's width.
void BindGroupHeader(ReportDesign& layout, const QString& field, const QString& caption)
{
    ReportControl& value = layout.control(RptSection::GroupHeader, "txtGroup");
    ReportControl& label = layout.control(RptSection::GroupHeader, "lblGroup");
    value.DataField = field;
    value.Width = std::round(value.Font.Size * 250);
    label.Caption = caption + QStringLiteral(": ");
    label.Width = std::round(label.Font.Size * (caption.size() * 15));
    value.Left = label.Left + label.Width + 100;
}

// Needs a bound column: the design widths say nothing about the run, and column 0 has no control.
double ReportRightEdge(const ReportDesign& layout, int lastColumn)
{
    const ReportControl& t = layout.control(RptSection::Detail, numbered("Text", lastColumn));
    return t.Left + t.Width;
}

ReportOrientation ChooseReportOrientation(double rightEdge)
{
    // The limits are inclusive: an edge of 10000 is still portrait and 10001 landscape; 15500 is
    // still landscape and 15501 too wide.
    if (rightEdge + 1000 <= 11000)
        return ReportOrientation::Portrait;
    if (rightEdge + 500 > 16000)
        return ReportOrientation::TooWide;
    return ReportOrientation::Landscape;
}

void SizeReportRules(ReportDesign& layout, int lastColumn)
{
    // Reads the heading's final place, so it must follow the binding of the last column.
    const ReportControl& l = label(layout, lastColumn);
    const double end = l.Left + l.Width + 100;
    layout.control(RptSection::PageHeader, "Line1").Width = end;
    layout.control(RptSection::PageHeader, "Line2").Width = end;
    ReportControl& line4 = layout.control(RptSection::ReportFooter, "Line4");
    // Line4 starts at 30 and Line3 at 510, so each gives up its own left to end at the same point:
    // for an end of 2384 they become 2354 and 1874 wide.
    line4.Width = end - line4.Left;
    if (isGrouped(layout)) {
        ReportControl& line3 = layout.control(RptSection::GroupFooter, "Line3");
        line3.Width = end - line3.Left;
    }
}

// Call this before SetReportFilterLine, if both are used: it overwrites the whole line, while the
// other keeps the "Location:" caption and puts the name in front of the filter text.
void SetReportLocationCaption(ReportDesign& layout, const QString& location)
{
    ReportControl& line = layout.control(RptSection::ReportHeader, "lblReportFilter");
    ReportControl& caption = layout.control(RptSection::ReportHeader, "lblFilter");
    line.Caption = location;
    line.Visible = true;
    caption.Caption = QStringLiteral("Location:");
    caption.Visible = true;
}

void SetReportFilterLine(ReportDesign& layout, const QString& filterText, const QString& location)
{
    ReportControl& line = layout.control(RptSection::ReportHeader, "lblReportFilter");
    // Only a null string, the default argument, means no location; an empty but non-null name
    // still puts the two blanks first.
    line.Caption = location.isNull() ? filterText : location + QStringLiteral("  ") + filterText;
    line.Visible = true;
    layout.control(RptSection::ReportHeader, "lblFilter").Visible = true;
}

// Call after binding, with the first unused numbers: four columns and one total give 5 and 2. A
// number past the last control hides nothing.
void HideUnusedReportColumns(ReportDesign& layout, bool grouped, int fromColumn, int fromTotal,
                             const QString& defaultField)
{
    auto hide = [&](ReportControl& c) {
        c.Width = 0;
        c.Visible = false;
        // A hidden field still has to name a column the data delivers, so it gets the default one.
        c.DataField = defaultField;
        if (grouped)
            c.DataMember = ChildMember;
    };
    for (int c = fromColumn; c <= ReportLayoutColumns; ++c) {
        hide(text(layout, c));
        // Headings are plain captions with no data field, so hiding them is enough.
        label(layout, c).Visible = false;
    }
    for (int t = fromTotal; t <= ReportLayoutTotals; ++t) {
        hide(layout.control(RptSection::ReportFooter, numbered("Total", t)));
        if (grouped)
            hide(layout.control(RptSection::GroupFooter, numbered("SubTotal", t)));
    }
}
