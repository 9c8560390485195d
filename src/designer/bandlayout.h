#pragma once
// The geometry of the designer surface, in twips: four bands stacked on a canvas (head, item
// head, item, footer) with a divider strip below each of the first three, a strip below the
// canvas and one right of it, and the scroll ranges of the viewport that shows the canvas.
// Also the rules of dragging a divider. Pure arithmetic; the window places its widgets by it.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>

// The heights of the three dividers between the bands, of the strip below the canvas, and the
// width of the strip right of it.
inline constexpr std::array<int, 3> BandDividerHeights{96, 108, 108};
inline constexpr int CanvasDividerHeight = 108;
inline constexpr int PageDividerWidth = 96;
// The canvas at design: its width is the page width of a template.
inline constexpr int DesignCanvasWidth = 8652;
inline constexpr int DesignCanvasHeight = 5004;
inline constexpr std::array<int, 4> DesignBandHeights{972, 576, 612, 2004};

// What the layout is computed from. Label templates show the footer band alone: their other
// bands and dividers count with height 0.
struct BandSizes {
    std::array<int, 3> heights{};  // head, item head, item as shown
    std::array<int, 3> dividers{}; // below each of them as shown
    int canvasWidth = 0;
    int canvasHeight = 0;
};

struct SurfaceLayout {
    std::array<QRect, 4> bands;    // in canvas coordinates
    std::array<QRect, 3> dividers; // in canvas coordinates
    int canvasHeight = 0;          // grown when the footer had no room left
    int footerHeight = 0;
    QRect canvas;                  // in viewport coordinates
    QRect bottomDivider;           // picDivider4, viewport coordinates, across the viewport
    QRect pageDivider;             // picDividerVer, viewport coordinates
    QPoint detailHeadCaption;      // lblDetailHead and lblDetail, viewport coordinates
    QPoint detailCaption;
    int hScrollMax = 0;
    int vScrollMax = 0;
    bool hScrollShown = false;
    bool vScrollShown = false;
};

// Stacks the bands: each starts where the divider above it ends, all as wide as the canvas;
// the footer takes the rest of the canvas below divider 3, or 100 twips when there is none
// left (the canvas then grows to the footer's top + 100). canvasOrigin is the canvas's
// top-left corner in the viewport (minus the scroll values). A scroll bar is shown only while
// the canvas exceeds the viewport; its maximum is the excess + 400.
SurfaceLayout LayoutBands(const BandSizes& sizes, QPoint canvasOrigin, QSize viewport);

// The draggable strips: dividers 1 to 3 below the head, item-head and item bands, the strip
// below the canvas and the strip right of it.
enum class Divider { Head, ItemHead, Item, Canvas, Page };

// The sizes after a divider is dragged to target: the divider's own top (left for the page
// divider) + the pointer's offset from where it was pressed. Dividers 1 to 3 take canvas
// coordinates and keep a band at least 20 twips high; the strip below the canvas takes viewport
// coordinates and keeps 100 twips below divider 3's top; the page divider takes viewport
// coordinates and ignores targets below 50. nullopt when the target is ignored.
std::optional<BandSizes> DragDivider(const BandSizes& sizes, Divider divider, int target, QPoint canvasOrigin);
