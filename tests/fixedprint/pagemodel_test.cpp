// The page model of the fixed layouts: item positions from the margins, row heights, the
// page-break rule of row lists and the continuation-page caption.
#include "fixedprint/pagemodel.h"

#include <gtest/gtest.h>

TEST(FixedPageModel, ItemsAreOffsetsFromTheMarginsOnTheCurrentPage)
{
    FixedPageModel page;
    page.startRecord();
    page.startRecord();
    PrintOptionFont f;
    f.name = " Arial ";
    f.size = 9;
    f.color = 255;
    const PreviewTextItem t = page.addText(9600, 0, "right", f, true);
    EXPECT_EQ(QString("%1,%2 a%3 k%4 p%5 %6 %7").arg(t.X).arg(t.Y).arg(t.Align).arg(t.Kind).arg(t.Page).arg(t.FontName).arg(t.Color),
              "10300,700 a1 k1 p2 Arial 255");
    page.addLine(0, 10, 0, 10, 1);
    EXPECT_EQ(page.Lists.LineItems.last().X1, page.Lists.LineItems.last().X2); // kept without length
    EXPECT_EQ(page.DocPage, 1);
    EXPECT_EQ(page.BuildPage, 2);
}

TEST(FixedPageModel, RowHeightIsTheHeightOfAPlus100)
{
    FixedPageModel page;
    PrintOptionFont f;
    EXPECT_EQ(page.rowHeight(f), 450); // nothing to measure with
    FixedAdvanceMeasurer fixed(10);
    page.Measurer = &fixed;
    EXPECT_EQ(page.rowHeight(f), 340);
    f.size = 8;
    EXPECT_EQ(page.rowHeight(f), 292);
}

// Before row r: a break when TopMargin + y + 50 + (r + 2) x h reaches PageHeight - BottomMargin.
TEST(FixedPageModel, RowListBreaksWhenTheRowTwoPlacesDownWouldReachTheLimit)
{
    FixedPageModel page;
    page.PageHeight = 6000; // limit 5300
    page.startRecord();
    int continuations = 0;
    RowList rows(page, 3800, 340, [&] {
        ++continuations;
        page.DocPage += 1;
        page.RunningY = 650;
    });
    EXPECT_FALSE(rows.breakIfDue()); // 700 + 3800 + 50 + 680 = 5230
    EXPECT_EQ(rows.textY(), 3850);
    rows.advance();
    EXPECT_TRUE(rows.breakDue()); // 5570
    EXPECT_TRUE(rows.breakIfDue());
    EXPECT_EQ(QString("%1 %2 %3 %4").arg(page.BuildPage).arg(page.DocPage).arg(rows.y()).arg(rows.row()), "2 2 650 0");
    rows.advance(3);
    EXPECT_EQ(rows.end(), 650 + 3 * 340);
    EXPECT_EQ(continuations, 1);

    page.PageHeight = 5230 + 700; // exactly at the limit also breaks
    RowList edge(page, 3800, 340, nullptr);
    EXPECT_TRUE(edge.breakDue());
}

TEST(FixedPageModel, PageCaptionTexts)
{
    EXPECT_EQ(FixedPageModel::PageCaptionText("Invoice", "0001234", 2), "Invoice # 0001234      Page  2");
    EXPECT_EQ(FixedPageModel::PageCaptionText("Statement", "", 3), "Statement #       Page  3");
    EXPECT_EQ(FixedPageModel::PageCaptionText("", "", 12, false), "      Page  12");
}
