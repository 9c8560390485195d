/*
 * Checks how the lists of preview items are cleared and how one page of them is replayed. The
 * tests fill the lists by hand, replay a page number into a visitor that writes down each call,
 * and compare the resulting strings. Since all four kinds of item go into one list of strings, a
 * single comparison covers both the order of the calls and the page filter.
 */
#include "printing/render/previewitems.h"

#include <gtest/gtest.h>

namespace {
// Records what a replay hands over, in order, as "kind:tag" strings.
class Recorder : public PreviewPageVisitor {
public:
    QStringList seen;
    void text(const PreviewTextItem& t) override { seen << "text:" + t.Text; }
    void line(const PreviewLineItem& l) override { seen << "line:" + QString::number(l.X1); }
    void picture(const PreviewPictureItem& p) override { seen << "picture:" + QString::number(p.X); }
    void barcode(const PreviewBarcodeItem& b) override { seen << "barcode:" + b.Value; }
};

PreviewTextItem text(const QString& t, long page)
{
    PreviewTextItem r;
    r.Text = t;
    r.Page = page;
    return r;
}
PreviewLineItem line(double x, long page)
{
    PreviewLineItem r;
    r.X1 = x;
    r.Page = page;
    return r;
}
} // namespace

TEST(PreviewLists, EveryListKeepsOneBlankRecordOnPageZero)
{
    PreviewLists lists;
    lists.TextItems.append(text("a", 1));
    lists.clear();
    // Clearing drops the added text but leaves one blank record, so an emptied list has size 1,
    // not 0.
    ASSERT_EQ(lists.TextItems.size(), 1);
    EXPECT_EQ(lists.TextItems[0].Page, 0);
    EXPECT_EQ(lists.TextItems[0].Text, "");
    EXPECT_EQ(lists.LineItems.size(), 1);
    EXPECT_EQ(lists.PictureItems.size(), 1);
    EXPECT_EQ(lists.BarcodeItems.size(), 1);
    Recorder none;
    // The blank records carry page 0 themselves, yet replaying that page must hand over none of
    // them.
    ReplayPage(lists, 0, none);
    EXPECT_TRUE(none.seen.isEmpty());
}

// A page replays its texts, then lines, pictures and barcodes, each list in its order; records
// of other pages are left out.
TEST(PreviewLists, ReplayOrderAndPageFilter)
{
    PreviewLists lists;
    PreviewBarcodeItem barcode;
    barcode.Value = "B1";
    barcode.Page = 2;
    // Filled with barcodes first and texts later, so the expected order cannot come from the order
    // of adding.
    lists.BarcodeItems.append(barcode);
    PreviewPictureItem picture;
    picture.X = 7;
    picture.Page = 2;
    lists.PictureItems.append(picture);
    lists.TextItems.append(text("T1", 2));
    lists.LineItems.append(line(5, 2));
    lists.TextItems.append(text("other", 1));
    lists.TextItems.append(text("T2", 2));
    lists.LineItems.append(line(6, 3));
    Recorder page2;
    ReplayPage(lists, 2, page2);
    EXPECT_EQ(page2.seen, (QStringList{"text:T1", "text:T2", "line:5", "picture:7", "barcode:B1"}));
}
