// The wizard's two run-time layouts: their design, the report fonts, the binding of columns,
// totals and the group header, the width and orientation rule, rules, the filter line and
// hiding what no row took.
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "reports/reportpages.h"
#include "reports/rptcommon.h"

#include <gtest/gtest.h>

namespace {

// Builds fresh report designs in memory, runs the layout functions on them and reads the controls
// back by section and name; nothing is drawn and no database is opened. NewRptCommon gives the
// grouped form and NewRptCommon2 the flat one. The binding functions change the design they are
// handed, so a step can rely on what an earlier one left there: totals take their place from
// columns already bound, and rules are sized from the column labels. The fixture pins the global
// formats and character set, then fills a ReportFonts that the tests pass along, and puts the
// globals back afterwards.
class RptCommonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are process-wide globals, so their old values are kept for TearDown; otherwise the
        // values set below would leak into whatever test runs next.
        savedPrice = PriceFormat;
        savedAmount = AmountFormat;
        savedCharset = MainCharset;
        // Three decimals for prices against two for amounts, so that a test can tell which of the
        // two formats a column was given.
        PriceFormat = "###,##0.000";
        AmountFormat = "###,##0.00";
        MainCharset = 204;
        // Must follow the MainCharset assignment: the reset copies the character set into most of
        // the fonts, and run earlier it would pick up the previous value.
        ResetReportFonts(fonts);
    }
    void TearDown() override
    {
        PriceFormat = savedPrice;
        AmountFormat = savedAmount;
        MainCharset = savedCharset;
    }
    QString savedPrice, savedAmount;
    long savedCharset = 0;
    ReportFonts fonts;
};

// Folds place and size into one string, such as "0,0 3276x255" for left, top, width and height, so
// that one comparison covers all four and a failure prints them together.
QString geometry(const ReportControl& c)
{
    return QString("%1,%2 %3x%4").arg(c.Left).arg(c.Top).arg(c.Width).arg(c.Height);
}

} // namespace

TEST_F(RptCommonTest, TheLayoutsHaveTheirDesignedSectionsPlacesAndHiddenControls)
{
    const ReportDesign flat = NewRptCommon2();
    const ReportDesign grouped = NewRptCommon();
    QStringList sections;
    for (const ReportSection& s : grouped.Sections)
        sections << QString("%1 %2").arg(s.Name).arg(s.Height);
    // Joining the sections into one string checks their order and number as well as each name and
    // height.
    EXPECT_EQ(sections.join('|'), "Section4 825|PageHeader 789|GroupHeader 345|Detail 291|GroupFooter 435|Section3 30|"
                                  "ReportFooter 882");
    sections.clear();
    for (const ReportSection& s : flat.Sections)
        sections << QString("%1 %2").arg(s.Name).arg(s.Height);
    EXPECT_EQ(sections.join('|'), "Section4 795|PageHeader 789|Detail 291|Section3 135|ReportFooter 885");

    struct Place {
        // A reference, so the rows read the two designs above without copying them; both must
        // outlive the array.
        const ReportDesign& d;
        const char* section;
        const char* control;
        QString geometry;
        bool visible;
    } places[] = {
        {flat, "Section4", "lblHeaderReport", "0,0 5535x450", true},
        {flat, "Section4", "LblDate", "5760,60 1440x240", true},
        {flat, "Section4", "lblFilter", "75,525 1305x240", false},
        {flat, "Section4", "lblReportFilter", "1575,510 5730x240", false},
        {flat, "PageHeader", "Label1", "30,405 705x240", true},
        {flat, "PageHeader", "Line1", "15,330 7110x0", true},
        {flat, "PageHeader", "Line2", "15,690 7110x0", true},
        {flat, "PageHeader", "lblPage", "5565,30 750x240", true},
        {flat, "PageHeader", "lblPageNom", "6390,30 495x240", true},
        {flat, "Detail", "Text1", "0,0 1050x255", true},
        {flat, "ReportFooter", "lblTotal", "270,150 645x240", false},
        {flat, "ReportFooter", "Line4", "30,75 6960x0", true},
        {flat, "ReportFooter", "lblComment", "120,570 6795x240", true},
        {grouped, "Section4", "lblHeaderReport", "0,0 5688x450", true},
        {grouped, "Section4", "LblDate", "5790,60 1440x240", true},
        {grouped, "Section4", "lblFilter", "0,540 1305x240", false},
        {grouped, "Section4", "lblReportFilter", "1485,525 5730x240", false},
        {grouped, "PageHeader", "lblPage", "5550,45 750x240", true},
        {grouped, "GroupHeader", "lblGroup", "120,60 2070x240", true},
        {grouped, "GroupHeader", "txtGroup", "2325,75 2250x240", true},
        {grouped, "GroupFooter", "lblSubTotal", "75,135 960x240", false},
        {grouped, "GroupFooter", "Line3", "510,60 5250x0", true},
        {grouped, "ReportFooter", "lblTotal", "270,150 720x240", false},
        {grouped, "ReportFooter", "lblComment", "180,615 6990x240", true},
    };
    for (const Place& p : places) {
        // Both designs use many of the same control names, so the trace carries the design's name
        // too.
        SCOPED_TRACE(p.d.Name.toStdString() + "." + p.control);
        const ReportControl& c = p.d.control(p.section, p.control);
        EXPECT_EQ(geometry(c), p.geometry);
        EXPECT_EQ(c.Visible, p.visible);
    }
    for (const ReportDesign* d : {&flat, &grouped}) {
        EXPECT_EQ(d->control("Section4", "LblDate").Caption, "%d");
        EXPECT_EQ(d->control("PageHeader", "lblPageNom").Caption, "%p");
        for (int n = 1; n <= 13; ++n) {
            const ReportControl& t = d->control("Detail", QString("Text%1").arg(n));
            // Text13 is the one detail text designed hidden, while its heading Label13 is designed
            // visible like the other twelve.
            EXPECT_EQ(t.Visible, n < 13);
            EXPECT_EQ(t.Height, n == 1 ? 255 : 240);
            EXPECT_EQ(t.Font.Name, "Arial");
            // An exact comparison that works only while the size is held as a double: 8.4 stored
            // as a float would not equal the literal.
            EXPECT_EQ(t.Font.Size, 8.4);
            EXPECT_TRUE(d->control("PageHeader", QString("Label%1").arg(n)).Visible);
        }
        // There are twelve totals for thirteen columns, so a total's number is not tied to the
        // column of the same number.
        for (int k = 1; k <= 12; ++k) {
            const ReportControl& t = d->control("ReportFooter", QString("Total%1").arg(k));
            EXPECT_FALSE(t.Visible);
            EXPECT_EQ(t.Alignment, AlignRight);
            EXPECT_EQ(t.Kind, ReportControlKind::Function);
            EXPECT_EQ(t.DataMember, d == &grouped ? "Child" : "");
        }
    }
    EXPECT_EQ(grouped.control("GroupFooter", "SubTotal12").DataMember, "Child");
    // Asking for a section or a control that the design lacks throws instead of returning an empty
    // control, so a mistyped name cannot pass unnoticed.
    EXPECT_THROW(flat.control("GroupHeader", "lblGroup"), AppError);
    EXPECT_THROW(flat.control("Detail", "Text14"), AppError);
}

TEST_F(RptCommonTest, ResetFontsTakeTheDesignAndTheCharacterSet)
{
    const ReportDesign d = NewRptCommon();
    EXPECT_EQ(fonts.DataFont.Size, 8.4);
    EXPECT_EQ(fonts.DataFont.Name, "Arial");
    EXPECT_EQ(fonts.ReportHeaderFont.Size, d.control("Section4", "lblHeaderReport").Font.Size);
    EXPECT_EQ(fonts.GroupFont.Bold, d.control("GroupHeader", "txtGroup").Font.Bold);
    EXPECT_EQ(fonts.TotalFont.Bold, d.control("ReportFooter", "Total1").Font.Bold);
    // These five fonts have the character set straight after the reset; the title and filter fonts
    // below stay at 0 until the fixed fields are applied.
    for (const ReportFont* f : {&fonts.ColumnHeaderFont, &fonts.PageNumberFont, &fonts.DataFont, &fonts.GroupFont,
                                &fonts.TotalFont})
        EXPECT_EQ(f->Charset, 204);
    EXPECT_EQ(fonts.ReportHeaderFont.Charset, 0);
    EXPECT_EQ(fonts.ReportFilterFont.Charset, 0);
    ReportDesign flat = NewRptCommon2();
    // Changes both arguments: the design gets its texts and fonts, and the fonts object itself
    // gets the character set still missing from its title and filter fonts.
    ApplyReportFixedFields(flat, fonts, "Stock", "Counted on Monday");
    EXPECT_EQ(fonts.ReportHeaderFont.Charset, 204);
    EXPECT_EQ(fonts.ReportFilterFont.Charset, 204);
    EXPECT_EQ(flat.control("Section4", "lblHeaderReport").Caption, "Stock");
    EXPECT_EQ(flat.control("ReportFooter", "lblComment").Caption, "Counted on Monday");
    EXPECT_EQ(flat.control("ReportFooter", "lblComment").Font.Charset, 204);
}

TEST_F(RptCommonTest, OneTextColumnOfThirtyCharactersStaysPortrait)
{
    ReportDesign flat = NewRptCommon2();
    BindFlatColumn(flat, fonts, 1, "FullName", 30, "Product Name", ColumnType::Str);
    const ReportControl& text = flat.control("Detail", "Text1");
    const ReportControl& label = flat.control("PageHeader", "Label1");
    // Thirty characters at 109.2 twips each make 3276; the left, top and height stay as designed.
    EXPECT_EQ(geometry(text), "0,0 3276x255");
    EXPECT_EQ(text.DataField, "FullName");
    EXPECT_EQ(text.Alignment, AlignLeft);
    // The first heading keeps its designed left of 30 while the text below it starts at 0; from
    // the second column on, heading and text share one left.
    EXPECT_EQ(geometry(label), "30,405 3276x240");
    EXPECT_EQ(label.Caption, "Product Name");
    EXPECT_EQ(label.Alignment, AlignCenter);
    // Measured on the detail text, 0 + 3276, and not on the heading, which reaches 3306.
    EXPECT_EQ(ReportRightEdge(flat, 1), 3276);
    EXPECT_EQ(ChooseReportOrientation(3276), ReportOrientation::Portrait);

    // Later columns 100 twips apart, on the first column's tops; a data font of another size
    // changes no width.
    fonts.DataFont.Size = 14;
    BindFlatColumn(flat, fonts, 2, "OnHand", 10, "On Hand", ColumnType::Num);
    const ReportControl& second = flat.control("Detail", "Text2");
    // Left is the first column's end plus the gap, 3276 + 100, and the width is 10 x 109.2. The 14
    // point font is still applied to the text, as the next check shows.
    EXPECT_EQ(geometry(second), "3376,0 1092x240");
    EXPECT_EQ(second.Font.Size, 14);
    EXPECT_EQ(geometry(flat.control("PageHeader", "Label2")), "3376,405 1092x240");

    // The grouped form reads the detail rows.
    ReportDesign grouped = NewRptCommon();
    BindGroupedColumn(grouped, fonts, 1, "FullName", 30, "Product Name", ColumnType::Str);
    EXPECT_EQ(grouped.control("Detail", "Text1").DataMember, "Child");
    EXPECT_EQ(flat.control("Detail", "Text1").DataMember, "");
}

// Both limits are inclusive. Three columns of thirty characters end at 3 x 3276 + 2 x 100 = 10028
// and need landscape; five end at 16780 and fit neither way.
TEST_F(RptCommonTest, WidthDecidesTheOrientation)
{
    const struct {
        double right;
        ReportOrientation orientation;
    } cases[] = {
        {10000, ReportOrientation::Portrait},
        {10001, ReportOrientation::Landscape},
        {15500, ReportOrientation::Landscape},
        {15501, ReportOrientation::TooWide},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseReportOrientation(c.right), c.orientation) << c.right;
}

// The type is looked at first: a Str column called "Cost" gets no format. Only for Num2 does the
// field name choose between price and amount, and CostValue shows that merely containing "Cost"
// does not make a price.
TEST_F(RptCommonTest, ColumnsFormatAndAlignByType)
{
    const struct {
        ColumnType type;
        const char* field;
        QString format;
        int alignment;
    } cases[] = {
        {ColumnType::Num2, "YourCost", "###,##0.000", AlignRight},
        {ColumnType::Num2, "SalesPrice", "###,##0.000", AlignRight},
        {ColumnType::Num2, "CostValue", "###,##0.00", AlignRight},
        {ColumnType::Num2, "Extention", "###,##0.00", AlignRight},
        {ColumnType::Num2, "costs", "###,##0.00", AlignRight}, // letter case counts
        {ColumnType::Num, "OnHand", "#0.####", AlignRight},
        {ColumnType::Date, "DateEdit", "", AlignRight},
        {ColumnType::Str2, "KeyCode", "", AlignCenter},
        {ColumnType::Str, "Cost", "", AlignLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ReportColumnFormat(c.type, c.field), c.format);
        EXPECT_EQ(ReportColumnAlignment(c.type), c.alignment);
        // A new design for each case, so that no format or alignment from the case before can
        // satisfy the checks.
        ReportDesign flat = NewRptCommon2();
        BindFlatColumn(flat, fonts, 1, c.field, 10, "x", c.type);
        EXPECT_EQ(flat.control("Detail", "Text1").Format, c.format);
        EXPECT_EQ(flat.control("Detail", "Text1").Alignment, c.alignment);
    }
}

TEST_F(RptCommonTest, ThreeTotalsShowAndTheRestHide)
{
    ReportDesign grouped = NewRptCommon();
    ApplyReportFixedFields(grouped, fonts, "Title", QString());
    for (int n = 1; n <= 4; ++n)
        BindGroupedColumn(grouped, fonts, n, QString("F%1").arg(n), 10, "x", ColumnType::Num);
    // The numbers are the column and then the total, so total 1 stands under column 2. No position
    // is passed: it is read from the bound column, which is why the columns are bound first.
    BindGroupedTotals(grouped, fonts, 2, 1, "F2");
    BindGroupedTotals(grouped, fonts, 3, 2, "F3");
    BindGroupedTotals(grouped, fonts, 4, 3, "F4");
    // 5 and 4 are the first column and the first total left unused; everything from there up is
    // hidden. The flag says that a sum exists and brings out the two captions, which are designed
    // hidden.
    HideUnusedReportColumns(grouped, true, 5, 4, "OnHand");
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        for (const char* section : {"ReportFooter", "GroupFooter"}) {
            const ReportControl& t =
                grouped.control(section, QString(section[0] == 'R' ? "Total%1" : "SubTotal%1").arg(k));
            EXPECT_EQ(t.Visible, k <= 3);
            EXPECT_EQ(t.DataMember, "Child");
            if (k <= 3) {
                const ReportControl& column = grouped.control("Detail", QString("Text%1").arg(k + 1));
                EXPECT_EQ(t.DataField, QString("F%1").arg(k + 1));
                EXPECT_EQ(t.Left, column.Left);
                EXPECT_EQ(t.Width, column.Width);
                EXPECT_EQ(t.Format, "#0.####");
                // Only left and width follow the column; the top remains that of the caption
                // beside it, 150 for the report total and 135 for the subtotal.
                EXPECT_EQ(t.Top, section[0] == 'R' ? 150 : 135);
            } else {
                EXPECT_EQ(t.Width, 0);
                // An unused total is still bound to a field, the one passed to
                // HideUnusedReportColumns, and is not left without one.
                EXPECT_EQ(t.DataField, "OnHand");
            }
        }
    }
    EXPECT_TRUE(grouped.control("ReportFooter", "lblTotal").Visible);
    EXPECT_TRUE(grouped.control("GroupFooter", "lblSubTotal").Visible);
    for (int c = 5; c <= 13; ++c) {
        EXPECT_FALSE(grouped.control("Detail", QString("Text%1").arg(c)).Visible);
        EXPECT_EQ(grouped.control("Detail", QString("Text%1").arg(c)).DataMember, "Child");
        EXPECT_FALSE(grouped.control("PageHeader", QString("Label%1").arg(c)).Visible);
    }

    // Without a sum the captions stay hidden.
    ReportDesign flat = NewRptCommon2();
    BindFlatColumn(flat, fonts, 1, "F1", 10, "x", ColumnType::Num);
    // With 1 as the first unused total, none of the twelve is in use.
    HideUnusedReportColumns(flat, false, 2, 1, "OnHand");
    EXPECT_FALSE(flat.control("ReportFooter", "lblTotal").Visible);
    EXPECT_FALSE(flat.control("ReportFooter", "Total1").Visible);
    EXPECT_EQ(flat.control("Detail", "Text2").DataMember, "");
}

TEST_F(RptCommonTest, TheGroupHeaderPlacesItsValueAfterTheCaption)
{
    ReportDesign grouped = NewRptCommon();
    ApplyReportFixedFields(grouped, fonts, "Title", QString());
    BindGroupHeader(grouped, "KeyCode", "Category");
    const ReportControl& label = grouped.control("GroupHeader", "lblGroup");
    const ReportControl& value = grouped.control("GroupHeader", "txtGroup");
    EXPECT_EQ(label.Caption, "Category: ");
    // Fifteen twips per point for each of the eight letters of "Category"; the added ": " is not
    // counted. At 10 points that would be 1200.
    EXPECT_EQ(label.Width, fonts.GroupFont.Size * 8 * 15);
    EXPECT_EQ(value.DataField, "KeyCode");
    // The group's value is read from the group record itself and not from the "Child" rows that
    // feed the detail texts and totals.
    EXPECT_EQ(value.DataMember, "");
    EXPECT_EQ(value.Width, fonts.GroupFont.Size * 250);
    EXPECT_EQ(value.Left, label.Left + label.Width + 100);
}

TEST_F(RptCommonTest, RulesAndTheFilterLine)
{
    ReportDesign grouped = NewRptCommon();
    BindGroupedColumn(grouped, fonts, 1, "F1", 10, "x", ColumnType::Str);
    BindGroupedColumn(grouped, fonts, 2, "F2", 10, "x", ColumnType::Str);
    SizeReportRules(grouped, 2);
    // Rules run 100 twips past the last heading, here to 2384.
    const double end = 1092 + 100 + 1092 + 100; // Label2 ends at 2284
    EXPECT_EQ(grouped.control("PageHeader", "Line1").Width, end);
    EXPECT_EQ(grouped.control("PageHeader", "Line2").Width, end);
    // Line4 and Line3 start further in, at 30 and 510, so their own left is taken off to end at
    // the same 2384: widths 2354 and 1874. Line1 and Line2 take the full figure although they
    // start at 15.
    EXPECT_EQ(grouped.control("ReportFooter", "Line4").Width, end - 30);
    EXPECT_EQ(grouped.control("GroupFooter", "Line3").Width, end - 510);

    ReportDesign flat = NewRptCommon2();
    SetReportLocationCaption(flat, "Back store");
    EXPECT_EQ(flat.control("Section4", "lblFilter").Caption, "Location:");
    EXPECT_EQ(flat.control("Section4", "lblReportFilter").Caption, "Back store");
    EXPECT_TRUE(flat.control("Section4", "lblFilter").Visible);
    EXPECT_TRUE(flat.control("Section4", "lblReportFilter").Visible);
    // With a location given, it is put first with two spaces after it, replacing the caption set
    // above; the filter text keeps its trailing "; ".
    SetReportFilterLine(flat, "On Hand > 0; ", "Back store");
    EXPECT_EQ(flat.control("Section4", "lblReportFilter").Caption, "Back store  On Hand > 0; ");
    SetReportFilterLine(grouped, "On Hand > 0; ");
    EXPECT_EQ(grouped.control("Section4", "lblReportFilter").Caption, "On Hand > 0; ");
    // The filter captions are designed hidden, so setting the line also has to show them.
    EXPECT_TRUE(grouped.control("Section4", "lblFilter").Visible);
    EXPECT_EQ(grouped.control("Section4", "lblFilter").Caption, "Report Filter:");
}
