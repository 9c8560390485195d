/*
 * Computes where the designer's bands, dividers and scroll ranges lie, and what sizes a divider
 * drag leads to. Both functions start from stackTops, so a drag is measured against the same
 * positions the layout shows. DragDivider returns only new sizes; LayoutBands has to run on them
 * to get the rectangles.
 */
#include "bandlayout.h"

#include <cmath>

namespace {

// Tops of the bands and dividers in canvas coordinates: band 0, divider 0, band 1, ...
std::array<int, 6> stackTops(const BandSizes& s)
{
    // Even places hold bands, odd ones dividers. The design heights 972, 576, 612 with dividers
    // 96, 108, 108 give 0, 972, 1068, 1644, 1752, 2364.
    std::array<int, 6> tops{};
    int y = 0;
    for (int i = 0; i < 3; ++i) {
        tops[size_t(2 * i)] = y;
        y += s.heights[size_t(i)];
        tops[size_t(2 * i + 1)] = y;
        y += s.dividers[size_t(i)];
    }
    return tops;
}

} // namespace

SurfaceLayout LayoutBands(const BandSizes& s, QPoint origin, QSize viewport)
{
    SurfaceLayout l;
    const int w = s.canvasWidth;
    const std::array<int, 6> tops = stackTops(s);
    for (int i = 0; i < 3; ++i) {
        l.bands[size_t(i)] = QRect(0, tops[size_t(2 * i)], w, s.heights[size_t(i)]);
        l.dividers[size_t(i)] = QRect(0, tops[size_t(2 * i + 1)], w, s.dividers[size_t(i)]);
    }
    const int footerTop = tops[5] + s.dividers[2];
    l.canvasHeight = s.canvasHeight;
    // With the design sizes the footer starts at 2472, so a canvas of 5004 leaves it 2532. A
    // canvas of 2400 has no room and grows to 2572.
    if (l.canvasHeight > footerTop) {
        l.footerHeight = l.canvasHeight - footerTop;
    } else {
        l.canvasHeight = footerTop + 100;
        l.footerHeight = 100;
    }
    l.bands[3] = QRect(0, footerTop, w, l.footerHeight);
    l.canvas = QRect(origin, QSize(w, l.canvasHeight));
    l.bottomDivider = QRect(0, origin.y() + l.canvasHeight, viewport.width(), CanvasDividerHeight);
    l.hScrollShown = w > viewport.width();
    l.vScrollShown = l.canvasHeight > viewport.height();
    // This turns negative when the viewport is over 400 twips wider than the canvas; hScrollShown
    // is false then. The vertical maximum behaves alike.
    l.hScrollMax = w - viewport.width() + 400;
    l.vScrollMax = l.canvasHeight - viewport.height() + 400;
    l.pageDivider = QRect(origin.x() + w, origin.y(), PageDividerWidth, l.canvasHeight);
    const int captionX = origin.x() + w + PageDividerWidth;
    l.detailHeadCaption = QPoint(captionX, origin.y() + l.bands[1].top());
    l.detailCaption = QPoint(captionX, origin.y() + l.bands[2].top());
    return l;
}

std::optional<BandSizes> DragDivider(const BandSizes& sizes, Divider divider, int target, QPoint origin)
{
    BandSizes s = sizes;
    const std::array<int, 6> tops = stackTops(s);
    switch (divider) {
    case Divider::Head:
    case Divider::ItemHead:
    case Divider::Item: {
        // The first three enumerators double as band indexes, so their order must match the
        // heights. Dragging ItemHead to 1700 in the design layout gives 1700 - 1068 = 632, and
        // targets below 1088 are ignored.
        const int band = int(divider);
        const int top = tops[size_t(2 * band)];
        if (target < top + 20)
            return std::nullopt;
        s.heights[size_t(band)] = target - top;
        return s;
    }
    case Divider::Canvas:
        if (target < origin.y() + tops[5] + 100)
            return std::nullopt;
        s.canvasHeight = target - origin.y();
        return s;
    case Divider::Page:
        if (target < 50)
            return std::nullopt;
        // Subtracting the origin allows for scrolling: with the origin at -1000, a target of 5000
        // makes the canvas 6000 wide.
        s.canvasWidth = target - origin.x();
        return s;
    }
    return std::nullopt;
}
