// The designer surface's arithmetic: snapping, the grid step, the rulers, stacking the bands
// and dragging their dividers.
#include "designer/bandlayout.h"
#include "designer/gridstep.h"
#include "designer/rulers.h"
#include "designer/snapping.h"
#include "support/localescope.h"

#include <gtest/gtest.h>

// Checks the functions that place things on the designer's canvas, in twips, against tables of
// inputs and expected results, with no window open. LayoutBands turns a BandSizes, an origin and a
// viewport size into rectangles. DragDivider returns a changed BandSizes, or nothing when the
// target breaks a limit, and the last test feeds its result back to LayoutBands. The band tests
// start from designSizes, so a change there shifts the numbers expected of them.
TEST(DesignerSurface, SnapToMovesToTheNearestGridLine)
{
    struct Case { int step; int value; int snapped; };
    // A value exactly halfway stays on the line nearer zero: 171 is 57 past 114 and goes back, 172
    // goes on to 228. Step 113 has no whole half, so 56 falls back and 57 moves on. Negative
    // values lean towards zero: -100 gives 0 although -114 is nearer.
    const Case cases[] = {
        {114, 0, 0},    {114, 57, 0},   {114, 58, 114}, {114, 171, 114}, {114, 172, 228},
        {114, -30, 0},  {114, -100, 0}, {114, -120, -114},
        {113, 56, 0},   {113, 57, 113}, {113, 170, 226}, {113, -57, 0},  {113, -60, 0},
        {1, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value + SnapDelta(c.value, c.step), c.snapped) << c.step << " " << c.value;
        // Each coordinate on its own.
        EXPECT_EQ(SnapTo(c.value, 58, c.step), QPoint(c.snapped - c.value, SnapDelta(58, c.step))) << c.value;
    }
}

TEST(DesignerSurface, GridStepTakesWholeTwipsOfMillimetres)
{
    const LocaleScope c(QLocale::c());
    struct Case { const char* text; int step; };
    // The steps fit 56.7 twips a millimetre with the fraction dropped, not rounded: 1 gives 56, 5
    // gives 283 from 283.5, and 10 gives 567.
    const Case taken[] = {{"2", 113}, {"0.5", 28}, {"10", 567}, {"1", 56}, {"5", 283}, {" 3 ", 170}, {"0.02", 1}};
    for (const Case& t : taken)
        EXPECT_EQ(GridStepFromText(t.text), std::optional<int>(t.step)) << t.text;
    // "0.01" is a positive number but comes to 0.567 twips, less than one whole twip; "1e12" is
    // far beyond an int.
    for (const char* refused : {"abc", "", "0", "-1", "0.01", "2mm", "1e12"})
        EXPECT_EQ(GridStepFromText(refused), std::nullopt) << refused;
    EXPECT_EQ(InitialGridStep, 114);
}

TEST(DesignerSurface, RulersNumberWholeUnitsWithHalfUnitTicks)
{
    EXPECT_EQ(HorizontalRulerLength(8652), 12152);
    EXPECT_EQ(VerticalRulerLength(5004), 8004);
    struct Case { bool cm; int numbers; int firstTick; };
    for (const Case& c : {Case{false, 8, 720}, Case{true, 21, 283}}) {
        const QList<RulerMark> marks = RulerMarks(c.cm, 12152, "|");
        const int unit = c.cm ? 567 : 1440;
        // The list holds all the numbers first and then as many ticks, so number i is at i - 1 and
        // its tick at numbers + i - 1. A length of 12152 holds 8 units of 1440 or 21 of 567. The
        // half of 567 is cut to 283.
        ASSERT_EQ(marks.size(), 2 * c.numbers) << c.cm;
        for (int i = 1; i <= c.numbers; ++i) {
            EXPECT_EQ(marks[i - 1].position, unit * i);
            EXPECT_EQ(marks[i - 1].text, QString::number(i));
            EXPECT_EQ(marks[c.numbers + i - 1].position, c.firstTick + unit * (i - 1));
            EXPECT_EQ(marks[c.numbers + i - 1].text, "|");
        }
    }
    // One twip short of a unit gives no marks, not even the tick that would fit at 720.
    EXPECT_TRUE(RulerMarks(false, 1439, "-").isEmpty());
}

namespace {

BandSizes designSizes()
{
    BandSizes s;
    // Only three heights are given, as the footer takes what is left: the bands and dividers above
    // it end at 2472, which leaves 2532 of the canvas's 5004.
    s.heights = {972, 576, 612};
    s.dividers = BandDividerHeights;
    s.canvasWidth = DesignCanvasWidth;
    s.canvasHeight = DesignCanvasHeight;
    return s;
}

QString rect(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

} // namespace

TEST(DesignerSurface, BandsStackWithTheFooterFillingTheCanvas)
{
    // The origin moves the canvas, the bottom and page dividers and the captions, but not the
    // bands and their dividers, whose places are relative to the canvas. The head caption's 868 is
    // the first divider's bottom, 1068, less 200.
    const SurfaceLayout l = LayoutBands(designSizes(), QPoint(0, -200), QSize(9000, 6000));
    EXPECT_EQ(rect(l.bands[0]), "0,0 8652x972");
    EXPECT_EQ(rect(l.dividers[0]), "0,972 8652x96");
    EXPECT_EQ(rect(l.bands[1]), "0,1068 8652x576");
    EXPECT_EQ(rect(l.dividers[1]), "0,1644 8652x108");
    EXPECT_EQ(rect(l.bands[2]), "0,1752 8652x612");
    EXPECT_EQ(rect(l.dividers[2]), "0,2364 8652x108");
    EXPECT_EQ(rect(l.bands[3]), "0,2472 8652x2532");
    EXPECT_EQ(l.footerHeight, 2532);
    EXPECT_EQ(rect(l.canvas), "0,-200 8652x5004");
    EXPECT_EQ(rect(l.bottomDivider), "0,4804 9000x108");
    EXPECT_EQ(rect(l.pageDivider), "8652,-200 96x5004");
    EXPECT_EQ(l.detailHeadCaption, QPoint(8748, 868));
    EXPECT_EQ(l.detailCaption, QPoint(8748, 1552));

    // A canvas no taller than divider 3's bottom grows so that the footer is 100 twips high.
    for (int height : {2472, 1000}) {
        BandSizes s = designSizes();
        s.canvasHeight = height;
        const SurfaceLayout grown = LayoutBands(s, QPoint(), QSize(9000, 6000));
        EXPECT_EQ(grown.footerHeight, 100) << height;
        EXPECT_EQ(grown.canvasHeight, 2572) << height;
    }
    // A label template: the footer alone, from the top.
    BandSizes label;
    label.canvasWidth = 8652;
    label.canvasHeight = 5004;
    const SurfaceLayout l2 = LayoutBands(label, QPoint(), QSize(9000, 6000));
    EXPECT_EQ(rect(l2.bands[3]), "0,0 8652x5004");
}

TEST(DesignerSurface, ScrollBarsShowOnlyWhileTheCanvasExceedsTheViewport)
{
    struct Case { int viewportWidth, viewportHeight; bool h, v; int hMax, vMax; };
    const Case cases[] = {
        {8652, 5004, false, false, 400, 400},
        {8651, 5004, true, false, 401, 400},
        {8652, 5003, false, true, 400, 401},
        {9000, 6000, false, false, 52, -596},
    };
    for (const Case& c : cases) {
        const SurfaceLayout l = LayoutBands(designSizes(), QPoint(), QSize(c.viewportWidth, c.viewportHeight));
        EXPECT_EQ(l.hScrollShown, c.h) << c.viewportWidth;
        EXPECT_EQ(l.vScrollShown, c.v) << c.viewportHeight;
        // A maximum counts only while its bar is shown, so the table's 52 and -596 are never
        // compared. One twip of excess gives 401, the excess plus 400.
        if (c.h)
            EXPECT_EQ(l.hScrollMax, c.hMax);
        if (c.v)
            EXPECT_EQ(l.vScrollMax, c.vMax);
    }
}

TEST(DesignerSurface, DividerDragsKeepTheirLimits)
{
    struct Case { Divider divider; QPoint origin; int target; bool taken; int head = 0, itemHead = 0, item = 0, canvasWidth = 0, canvasHeight = 0; };
    // A target past a limit is refused, not moved to the limit. An item head target of 1088 lies
    // 20 below that band's top at 1068, the least height taken; 1087 would leave 19. Canvas and
    // page targets have the origin taken off, so 1964 at -500 means 2464, while head targets are
    // used as they are.
    const Case cases[] = {
        {Divider::Head, {}, 19, false},
        {Divider::Head, {}, 20, true, 20, 576, 612, 8652, 5004},
        {Divider::Head, {0, -500}, 1500, true, 1500, 576, 612, 8652, 5004},
        {Divider::ItemHead, {}, 1087, false},
        {Divider::ItemHead, {}, 1088, true, 972, 20, 612, 8652, 5004},
        {Divider::Item, {}, 1771, false},
        {Divider::Item, {}, 2000, true, 972, 576, 248, 8652, 5004},
        {Divider::Canvas, {}, 2463, false},
        {Divider::Canvas, {}, 2464, true, 972, 576, 612, 8652, 2464},
        {Divider::Canvas, {0, -500}, 1963, false},
        {Divider::Canvas, {0, -500}, 1964, true, 972, 576, 612, 8652, 2464},
        {Divider::Page, {}, 49, false},
        {Divider::Page, {}, 50, true, 972, 576, 612, 50, 5004},
        {Divider::Page, {-300, 0}, 50, true, 972, 576, 612, 350, 5004},
    };
    for (const Case& c : cases) {
        const std::optional<BandSizes> s = DragDivider(designSizes(), c.divider, c.target, c.origin);
        ASSERT_EQ(s.has_value(), c.taken) << int(c.divider) << " " << c.target;
        if (!s)
            continue;
        EXPECT_EQ(s->heights, (std::array<int, 3>{c.head, c.itemHead, c.item})) << int(c.divider) << " " << c.target;
        EXPECT_EQ(s->canvasWidth, c.canvasWidth) << int(c.divider) << " " << c.target;
        EXPECT_EQ(s->canvasHeight, c.canvasHeight) << int(c.divider) << " " << c.target;
    }
    // The canvas dragged to its least height leaves the footer 100 twips: divider 3's top + 100
    // is its bottom + the footer's least share.
    const auto least = DragDivider(designSizes(), Divider::Canvas, 2464, QPoint());
    // The drag stores 2464, which is 8 short of the third divider's bottom at 2472, so LayoutBands
    // grows the canvas to 2572.
    EXPECT_EQ(LayoutBands(*least, QPoint(), QSize(9000, 6000)).footerHeight, 100);
}
