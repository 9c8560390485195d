/*
 * Checks how the print preview lays out text: where a text is cut into lines and carried to a next
 * page, how a value becomes text by its format name, and how an item-head band is placed. The
 * layout tests share one path: preparePage fills a RenderContext, place appends an element's
 * record and runs AddTextItem on it, and linesFrom turns the resulting records into strings to
 * compare. preparePage comes before any placing, as it supplies the page height and the measurer.
 * The value test also sets PriceFormat and AmountFormat, which live outside the context, and
 * clears them at its end.
 */
#include "printing/textlayout.h"
#include "support/localescope.h"

#include <gtest/gtest.h>

namespace {

// Every character 100 twips wide at 10 points: breaks can be counted by hand.
const FixedAdvanceMeasurer kMeasurer(10);

// A letter page with the default margins; usable height 15140.
void preparePage(RenderContext& c)
{
    // The usable height is this less a 700-twip margin: 15840 - 700 = 15140.
    c.PageHeight = 15840;
    // The context holds only a pointer; kMeasurer has static storage and so outlives each test's
    // context.
    c.measurer = &kMeasurer;
    c.PageCount = 1;
    c.RecordFirstPage = 1;
    c.RecordPageNumber = 1;
    c.TemplateWidth = 9864;
    c.DocumentNumber = "0000123";
}

// Appends the element's record (10 points, the given box) and places text in it.
int place(RenderContext& c, const QString& text, double width, double y = 1000, long page = 1)
{
    PreviewTextItem e;
    e.FontName = "Arial";
    e.FontSize = 10;
    e.X = 900;
    e.Y = y;
    e.Width = width;
    e.Height = 300;
    e.Page = page;
    e.Kind = 1;
    c.lists.TextItems.append(e);
    // Taken before AddTextItem, which may append a record per line; the element's own record keeps
    // this index.
    const int index = int(c.lists.TextItems.size()) - 1;
    AddTextItem(c, index, text);
    return index;
}

// The records from index on as "page/y/text".
QStringList linesFrom(const RenderContext& c, int index)
{
    QStringList out;
    for (int i = index; i < c.lists.TextItems.size(); ++i) {
        const PreviewTextItem& t = c.lists.TextItems[i];
        // The text goes in last, so a percent sign followed by a digit in it is not taken for a
        // placeholder.
        out << QString("%1/%2/%3").arg(t.Page).arg(t.Y).arg(t.Text);
    }
    return out;
}

} // namespace

TEST(AddTextItem, BreaksAtLineBreaksAndBreakCharacters)
{
    // A text that fits stays in the element's record; a broken one leaves that record empty and
    // adds one per line, 300 twips (the box height) apart. The expected breaks at width 1500
    // amount to 13 characters a line: "Steel bolts, " fills it exactly with its trailing space,
    // while "fifty per box." has 14 and loses "box." to the next line. A word without a break
    // character is cut at 12, so 60 letters give five lines.
    const struct {
        const char* name;
        QString text;
        double width;
        QStringList records; // the element's record first
    } cases[] = {
        {"fits, tilde as comma", "Net 30~ due", 1500, {"1/1000/Net 30, due"}},
        {"broken bar", "First¦Second", 1500, {"1/1000/", "1/1000/First", "1/1300/Second"}},
        {"CR LF", "one\r\ntwo", 1500, {"1/1000/", "1/1000/one", "1/1300/two"}},
        {"a lone CR keeps the next character", "one\rtwo", 1500, {"1/1000/", "1/1000/one", "1/1300/two"}},
        {"empty line between breaks", "a¦¦b", 1500, {"1/1000/", "1/1000/a", "1/1300/", "1/1600/b"}},
        {"empty rest after the last break", "ab¦", 1500, {"1/1000/", "1/1000/ab"}},
        {"after the last break character", "Steel bolts, zinc plated; M8 x 40 mm. Pack of fifty per box.", 1500,
         {"1/1000/", "1/1000/Steel bolts, ", "1/1300/zinc plated; ", "1/1600/M8 x 40 mm. ", "1/1900/Pack of ",
          "1/2200/fifty per ", "1/2500/box."}},
        {"a word of 60 characters in pieces of n - 1", QString(60, 'A'), 1500,
         {"1/1000/", "1/1000/" + QString(12, 'A'), "1/1300/" + QString(12, 'A'), "1/1600/" + QString(12, 'A'),
          "1/1900/" + QString(12, 'A'), "1/2200/" + QString(12, 'A')}},
        {"n = 1 cuts one character a line", "abc", 120, {"1/1000/", "1/1000/a", "1/1300/b", "1/1600/c"}},
        {"empty text", "", 1500, {"1/1000/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context for each case, so records and page counts do not carry over.
        RenderContext context;
        preparePage(context);
        const int index = place(context, c.text, c.width);
        EXPECT_EQ(linesFrom(context, index).join('|').toStdString(), c.records.join('|').toStdString());
        EXPECT_EQ(context.PageCount, 1);
    }
}

// Without a width the text breaks at its line breaks only.
TEST(AddTextItem, UnmeasuredTextsBreakAtLineBreaksOnly)
{
    RenderContext c;
    preparePage(c);
    c.measurer = nullptr;
    // 40 characters would need 4000 twips at the fixed advance, far over 500, yet they stay on one
    // line. That line still gets its own record.
    int index = place(c, QString(40, 'w'), 500);
    EXPECT_EQ(linesFrom(c, index), (QStringList{"1/1000/", "1/1000/" + QString(40, 'w')}));
    index = place(c, "a¦b", 500);
    EXPECT_EQ(linesFrom(c, index), (QStringList{"1/1000/", "1/1000/a", "1/1300/b"}));
}

// Lines that pass the usable height go on at the top margin of the next page, which gets one
// page-number line; a page that already existed gets none.
TEST(AddTextItem, OverflowBeginsAPageWithItsNumberLine)
{
    RenderContext c;
    preparePage(c);
    // The top of a line decides, not its bottom: "two" at 14900 ends at 15200, past 15140, and
    // stays on page 1; "three" would start at 15200 and goes to page 2 at 700.
    int index = place(c, "one¦two¦three¦four", 1500, 14600);
    EXPECT_EQ(linesFrom(c, index),
              (QStringList{"1/14600/", "1/14600/one", "1/14900/two", "2/700/three", "2/1000/four", "2/350/# 0000123   Page 2"}));
    EXPECT_EQ(c.PageCount, 2);
    EXPECT_EQ(c.RecordPageNumber, 2);
    // The number line is appended after all lines of the text, which is why it is the last record.
    const PreviewTextItem& number = c.lists.TextItems.last();
    EXPECT_EQ(number.X, 9864 + 700 - 1500);
    EXPECT_EQ(number.FontSize, 8);
    EXPECT_EQ(number.Kind, 0);
    EXPECT_FALSE(number.Bold);
    EXPECT_EQ(number.FontName, "");

    // Same context on purpose: page 2 exists by now, so "seven" moves there without a second
    // number line and PageCount stays 2.
    index = place(c, "five¦six¦seven", 1500, 14600);
    EXPECT_EQ(linesFrom(c, index), (QStringList{"1/14600/", "1/14600/five", "1/14900/six", "2/700/seven"}));
    EXPECT_EQ(c.PageCount, 2);
}

TEST(FormatValue, ByFormatName)
{
    // The expected texts contain English month and day names, US separators and month-first dates,
    // so they hold only under this locale.
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Three decimals here against two in AmountFormat, so the result shows which of them was
    // applied.
    PriceFormat = "###,##0.000";
    AmountFormat = "###,##0.00";
    RenderContext c;
    // The time of day shows up only in the SaleReceipt row; the Invoice rows drop it.
    const QDateTime when(QDate(2026, 1, 5), QTime(14, 30, 15));
    const struct {
        QVariant value;
        const char* format;
        QString kind;
        QString text;
    } cases[] = {
        {12.5, "DecimalExt", "Invoice", "12.50"},
        {1234.5, "DecimalPrice", "Invoice", "1,234.500"},
        {"1234.5", "DecimalPrice", "Invoice", "1,234.500"}, // a text holding a number
        {"abc", "DecimalPrice", "Invoice", "abc"},
        {QVariant(QMetaType::fromType<double>()), "DecimalExt", "Invoice", ""},
        {QVariant(), "Long Date", "Invoice", ""},
        {when, "Long Date", "SaleReceipt", "January 05,26 14:30:15"},
        {when, "Long Date", "Invoice", "Monday, January 5, 2026"},
        {when, "Short Date", "Invoice", "1/5/2026"},
        {"not a date", "Short Date", "Invoice", "not a date"},
        {12.5, "data", "Invoice", "12.5"},
        {qlonglong(7), "", "Invoice", "7"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.format) + " " + k.text.toStdString());
        // The document kind matters for "Long Date": the same value gives date and time for
        // SaleReceipt but a weekday and date for Invoice.
        c.pbRegim = k.kind;
        EXPECT_EQ(FormatValue(c, k.value, k.format), k.text);
    }
    // A failed EXPECT does not leave the function, so these resets still run and later tests find
    // both formats empty.
    PriceFormat.clear();
    AmountFormat.clear();
}

// The item head goes onto the given page at the given top, texts whole, nothing moved.
TEST(RenderItemHeadBand, PlacesTheBandAsItIs)
{
    RenderContext c;
    preparePage(c);
    const PrintTemplate t = ParsePrintTemplate(
        "picItemHead,label,1,132,150,240,800,255,0,bold,norm,Arial,8,Two¦lines,,0,data,underline,204\r\n"
        "picItemHead,field,1,132,1000,240,800,-2147483643,0,norm,norm,Arial,8,Code,xNothing,0,,norm,0\r\n"
        "picItemHead,shape,1,12,96,480,9732,0,0,0,4,1,3,1,\r\n"
        "picItemHead,shape,2,12,96,480,9732,0,0,0,2,1,3,1,\r\n"
        "picItemHead,line,1,0,900,592,200,100,12,100,492,1,2,255,\r\n"
        "picItemHead,barcode,1,10,20,720,1956,0,Arial,8,norm,norm,underline,norm,,Code39,,51,1205,,204\r\n"
        "picHead,label,9,0,0,240,800,0,0,norm,norm,Arial,8,Head,,0,data\r\n");
    RenderItemHeadBand(c, 20000, 3, t); // below the usable height: still not moved
    // The band's records are read from index 1, so two texts give a size of 3; the picHead label
    // is not among them. ASSERT stops the test before an index could run past the end.
    ASSERT_EQ(c.lists.TextItems.size(), 3);
    const PreviewTextItem& label = c.lists.TextItems[1];
    // The break character becomes a CR LF inside one record, where AddTextItem would have made two
    // lines.
    EXPECT_EQ(label.Text, "Two\r\nlines");
    // Left margin plus the element's left, 700 + 150; the top is the band's plus the element's,
    // 20000 + 132.
    EXPECT_EQ(label.X, 850);
    EXPECT_EQ(label.Y, 20132);
    EXPECT_EQ(label.Page, 3);
    EXPECT_TRUE(label.Bold && label.Underline);
    EXPECT_EQ(label.BackColor, 255);
    EXPECT_EQ(label.Section, 0);
    // A field for which no value is found keeps its record, with an empty text.
    EXPECT_EQ(c.lists.TextItems[2].Text, "");
    ASSERT_EQ(c.lists.LineItems.size(), 4);
    EXPECT_EQ(c.lists.LineItems[1].Kind, 2);
    EXPECT_EQ(c.lists.LineItems[2].Kind, 1);
    const PreviewLineItem& line = c.lists.LineItems[3];
    // The end points are offsets inside the element's box: X is 700 + 900 + 100 = 1700 for both,
    // and Y runs from 20000 + 12 to 20000 + 492.
    EXPECT_EQ(QList<double>({line.X1, line.Y1, line.X2, line.Y2}), QList<double>({1700, 20012, 1700, 20492}));
    EXPECT_EQ(line.Color, 255);
    EXPECT_EQ(line.Kind, 0);
    ASSERT_EQ(c.lists.BarcodeItems.size(), 2);
    const PreviewBarcodeItem& code = c.lists.BarcodeItems[1];
    EXPECT_EQ(code.Value, "1205");
    EXPECT_TRUE(code.Underline);
    EXPECT_FALSE(code.Strikethrough);
    EXPECT_EQ(code.Section, 1);
    EXPECT_EQ(code.Orientation, 51);
    EXPECT_EQ(QList<double>({code.Left, code.Top}), QList<double>({720, 20010}));
    EXPECT_EQ(c.PageCount, 1); // nothing counted
}
