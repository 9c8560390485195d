// The banded report engine on rows made in memory: paging (report header, page header and footer
// on every page, no split section, report footer after the last row), groups with subtotals,
// texts cut at their box and numbers printed whole, scaling of a design wider than the paper,
// fields the data lacks, and the printed text of values.
#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "reports/reportpages.h"
#include "support/localescope.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Every character 100 twips wide at 10 points.
const FixedAdvanceMeasurer Measurer(10);

ReportControl& font10(ReportControl& c)
{
    c.Font.Size = 10;
    return c;
}

// Report header 400, page header 300 ("Page %p"), detail 250 (Name, Amount "0.00" right),
// page footer 200, report footer 300 (sum of Amount).
ReportDesign ListDesign()
{
    ReportDesign d;
    d.Name = "rptTest";
    ReportSection& rh = d.addSection("RH", ReportSectionKind::ReportHeader, 400);
    font10(AddLabel(rh, "lblTitle", 0, 0, 5000, 300, "Title on %d"));
    ReportSection& ph = d.addSection("PH", ReportSectionKind::PageHeader, 300);
    font10(AddLabel(ph, "lblPage", 0, 0, 2000, 240, "Page %p"));
    AddLine(ph, "Line1", 0, 280, 6000, 280);
    ReportSection& detail = d.addSection("Detail", ReportSectionKind::Detail, 250);
    font10(AddTextBox(detail, "txtName", 0, 0, 2000, 240, "Name"));
    ReportControl& amount = font10(AddTextBox(detail, "txtAmount", 2100, 0, 1000, 240, "Amount"));
    amount.Alignment = AlignRight;
    amount.Format = "0.00";
    ReportSection& pf = d.addSection("PF", ReportSectionKind::PageFooter, 200);
    font10(AddLabel(pf, "lblFoot", 0, 0, 2000, 200, "foot"));
    ReportSection& rf = d.addSection("RF", ReportSectionKind::ReportFooter, 300);
    ReportControl& sum = font10(AddFunction(rf, "SumAmount", 2100, 0, 1000, 240, "Amount"));
    sum.Alignment = AlignRight;
    sum.Format = "0.00";
    return d;
}

ReportTable Rows(int count)
{
    ReportTable t({"Name", "Amount", "Grp"});
    for (int i = 1; i <= count; ++i)
        t.addRow({QString("Row %1").arg(i), i * 1.5, QString("G%1").arg((i - 1) / 4)});
    return t;
}

// A page of 3000 twips between margins of 720: 2800 above the page footer.
ReportPageSetup SmallPage() { return {11906, 720 * 2 + 3000, 720}; }

QVector<PreviewTextItem> textsOf(const ReportPages& p, long page)
{
    QVector<PreviewTextItem> out;
    for (const PreviewTextItem& t : p.lists.TextItems)
        if (t.Page == page)
            out << t;
    return out;
}

const PreviewTextItem* find(const ReportPages& p, const QString& text)
{
    for (const PreviewTextItem& t : p.lists.TextItems)
        if (t.Text == text)
            return &t;
    return nullptr;
}

} // namespace

TEST(ReportPages, PagesCarryTheirHeadersAndFootersAndNoSectionSplits)
{
    const ReportTable rows = Rows(20);
    const ReportPages pages = LayOutReport(ListDesign(), {&rows}, SmallPage(), Measurer, QDate(2026, 3, 4));
    // Page 1: header 400 + page header 300, then 8 rows of 250 above 2800; page 2: 10 rows;
    // page 3: 2 rows and the report footer.
    ASSERT_EQ(pages.PageCount, 3);
    EXPECT_EQ(pages.Scale, 1);
    const QString date = ShortDateText(QDate(2026, 3, 4));
    int rowsSeen = 0;
    for (long page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        QStringList names;
        bool header = false, footer = false;
        for (const PreviewTextItem& t : textsOf(pages, page)) {
            if (t.Text == QString("Page %1").arg(page)) {
                header = true;
                EXPECT_EQ(t.Y, 720 + (page == 1 ? 400 : 0));
            }
            if (t.Text == "foot") {
                footer = true;
                EXPECT_EQ(t.Y, 720 + 2800);
            }
            if (t.Text.startsWith("Row ")) {
                names << t.Text;
                EXPECT_LE(t.Y - 720 + 250, 2800) << "a detail section runs into the page footer";
            }
            if (t.Text.startsWith("Title"))
                EXPECT_EQ(page, 1);
        }
        EXPECT_TRUE(header);
        EXPECT_TRUE(footer);
        EXPECT_EQ(names.size(), page == 1 ? 8 : page == 2 ? 10 : 2);
        rowsSeen += int(names.size());
    }
    EXPECT_EQ(rowsSeen, 20);
    ASSERT_NE(find(pages, "Title on " + date), nullptr);
    // Rows in the data's order, one detail section each.
    EXPECT_EQ(find(pages, "Row 9")->Page, 2);
    EXPECT_EQ(find(pages, "Row 9")->Y, 720 + 300);
    // The report footer follows the last row: 20 x 1.5 (1 + ... + 20) = 315.
    const PreviewTextItem* total = find(pages, "315.00");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->Page, 3);
    EXPECT_EQ(total->Y, find(pages, "Row 20")->Y + 250);
    EXPECT_EQ(total->Align, 1);
    EXPECT_EQ(total->X + total->Width, 720 + 3100);
    // The page header's rule on every page.
    int rules = 0;
    for (const PreviewLineItem& l : pages.lists.LineItems)
        rules += l.Page >= 1;
    EXPECT_EQ(rules, 3);
}

TEST(ReportPages, AReportWithoutRowsShowsItsHeadersAndZeroTotals)
{
    const ReportTable rows = Rows(0);
    const ReportPages pages = LayOutReport(ListDesign(), {&rows}, SmallPage(), Measurer);
    EXPECT_EQ(pages.PageCount, 1);
    EXPECT_NE(find(pages, "Page 1"), nullptr);
    EXPECT_NE(find(pages, "0.00"), nullptr);
    EXPECT_NE(find(pages, "foot"), nullptr);
}

TEST(ReportPages, GroupsHaveTheirHeaderRowsAndSubtotals)
{
    ReportDesign d = ListDesign();
    ReportSection gh;
    gh.Name = "GH";
    gh.Kind = ReportSectionKind::GroupHeader;
    gh.Height = 300;
    font10(AddTextBox(gh, "txtGroup", 0, 0, 2000, 240, "Grp"));
    ReportSection gf;
    gf.Name = "GF";
    gf.Kind = ReportSectionKind::GroupFooter;
    gf.Height = 300;
    ReportControl& sub = font10(AddFunction(gf, "SubTotal1", 2100, 0, 1000, 240, "Amount"));
    sub.DataMember = ChildMember;
    sub.Format = "0.00";
    d.Sections.insert(2, gh);
    d.Sections.insert(4, gf);
    for (const char* name : {"txtName", "txtAmount"})
        d.control("Detail", name).DataMember = ChildMember;
    d.control("RF", "SumAmount").DataMember = ChildMember;

    // Rows 1-4 in G0, 5-8 in G1, 9-10 in G2; an empty group G9; the report of groups G2, G9, G0.
    const ReportTable rows = Rows(10);
    QVector<ReportGroup> groups{{"G2", {8, 9}}, {"G9", {}}, {"G0", {0, 1, 2, 3}}};
    ReportDataSource source{&rows, &groups, "grp"};
    ReportPageSetup tall = SmallPage();
    tall.PaperHeight = 20000;
    const ReportPages pages = LayOutReport(d, source, tall, Measurer);
    ASSERT_EQ(pages.PageCount, 1);
    QStringList order;
    for (const PreviewTextItem& t : pages.lists.TextItems)
        if (t.Page == 1 && t.Text != "foot" && !t.Text.startsWith("Page") && !t.Text.startsWith("Title"))
            order << t.Text;
    // Group value, its rows (name, amount), its subtotal; the grand total over the groups' rows.
    EXPECT_EQ(order.join('|'), "G2|Row 9|13.50|Row 10|15.00|28.50|G9|0.00|"
                               "G0|Row 1|1.50|Row 2|3.00|Row 3|4.50|Row 4|6.00|15.00|43.50");
}

TEST(ReportPages, TextsAreCutAtTheirBoxAndNumbersPrintWhole)
{
    ReportDesign d;
    d.Name = "rptCut";
    ReportSection& s = d.addSection("Detail", ReportSectionKind::Detail, 250);
    font10(AddTextBox(s, "txtName", 0, 0, 500, 240, "Name"));
    ReportControl& amount = font10(AddTextBox(s, "txtAmount", 600, 0, 300, 240, "Amount"));
    amount.Alignment = AlignRight;
    amount.Format = "###,##0.00";
    font10(AddLabel(s, "lblLong", 1000, 0, 250, 240, "Caption"));
    ReportTable rows({"Name", "Amount"});
    rows.addRow({"Abcdefgh", 1234567.5});
    rows.addRow({"Ab c def", "12.5"}); // a number kept as text formats as a number
    rows.addRow({"Abcde", QVariant()});
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    const ReportPages pages = LayOutReport(d, {&rows}, {}, Measurer);
    QStringList texts;
    for (const PreviewTextItem& t : pages.lists.TextItems)
        if (t.Page == 1)
            texts << t.Text;
    EXPECT_EQ(texts.join('|'), "Abcde|1,234,567.50|Ca|Ab c|12.50|Ca|Abcde|Ca");
    const PreviewTextItem* wide = find(pages, "1,234,567.50");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->X + wide->Width, 720 + 900); // right-aligned on its box, running out to the left
}

TEST(ReportPages, ADesignWiderThanThePaperIsScaledDownWhole)
{
    ReportDesign d;
    d.Name = "rptWide";
    ReportSection& s = d.addSection("Detail", ReportSectionKind::Detail, 300);
    font10(AddTextBox(s, "txtName", 0, 0, 10000, 240, "Name"));
    ReportControl& amount = font10(AddTextBox(s, "txtAmount", 10000, 0, 10932, 240, "Amount"));
    amount.Alignment = AlignRight;
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    const ReportTable rows = Rows(1);
    const ReportPages pages = LayOutReport(d, {&rows}, {}, Measurer);
    EXPECT_DOUBLE_EQ(pages.Scale, 0.5); // 10466 twips between the margins of A4 for 20932
    const PreviewTextItem* a = find(pages, "1.5");
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->X + a->Width, 11906 - 720);
    EXPECT_FLOAT_EQ(a->FontSize, 5);
}

TEST(ReportPages, AVisibleFieldTheDataLacksFailsTheReport)
{
    ReportDesign d = ListDesign();
    d.control("Detail", "txtAmount").DataField = "Amout";
    const ReportTable rows = Rows(2);
    try {
        LayOutReport(d, {&rows}, SmallPage(), Measurer);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), "The field \"Amout\" of txtAmount (Detail, rptTest) is not a column of the report's data.");
    }
    // Hidden, it is not evaluated; hidden sections neither.
    d.control("Detail", "txtAmount").Visible = false;
    EXPECT_NO_THROW(LayOutReport(d, {&rows}, SmallPage(), Measurer));
    d.control("Detail", "txtAmount").Visible = true;
    d.section("Detail").Visible = false;
    EXPECT_NO_THROW(LayOutReport(d, {&rows}, SmallPage(), Measurer));

    // In a grouped report a field without data member reads the group's own value only.
    d.section("Detail").Visible = true;
    d.control("Detail", "txtAmount").DataField = "Amount";
    const QVector<ReportGroup> groups{{"G0", {0, 1}}};
    EXPECT_THROW(LayOutReport(d, {&rows, &groups, "Grp"}, SmallPage(), Measurer), AppError);
    for (const char* name : {"txtName", "txtAmount"})
        d.control("Detail", name).DataMember = ChildMember;
    d.control("RF", "SumAmount").DataMember = ChildMember;
    EXPECT_NO_THROW(LayOutReport(d, {&rows, &groups, "Grp"}, SmallPage(), Measurer));
}

TEST(ReportPages, ValuesPrintByTheirFormat)
{
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    const QString day = ShortDateText(QDate(2026, 1, 5));
    struct Case {
        QVariant value;
        QString format;
        QString text;
        bool number;
    } cases[] = {
        {QVariant(), "0.00", "", false},
        {QVariant(QMetaType(QMetaType::Double)), "0.00", "", false},
        {2.5, "#0.####", "2.5", true},
        {1.0 / 3, "#0.####", "0.3333", true},
        {qlonglong(1234), "###,##0.00", "1,234.00", true},
        {2.5, "", "2.5", true},
        {"7", "0.00", "7.00", true},
        {"7", "", "7", false},
        {"abc", "0.00", "abc", false},
        {QDate(2026, 1, 5), "", day, false},
        {QDateTime(QDate(2026, 1, 5), QTime(13, 30)), "", day, false},
        {"2026-01-05", "", day, false},
        {"2026-01-05 13:30:00", "", day, false},
        {"2026-01-05", "MM.dd.yy", "01.05.26", false},
        {"2026-13-05", "", "2026-13-05", false},
        {true, "", "True", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " " + c.format.toStdString());
        bool number = !c.number;
        EXPECT_EQ(ReportValueText(c.value, c.format, &number), c.text);
        EXPECT_EQ(number, c.number);
    }
}
