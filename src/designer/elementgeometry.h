#pragma once
// The geometry of design elements in a band, in whole twips: the box a drag spans, the box of a
// line around its two ends, where the selection handles stand, and how dragging a handle
// changes a box. Pure arithmetic; the designer window places its widgets by it.
#include "printing/render/printtemplate.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <array>

class QImage;

// Handles are squares of this side, placed just outside the element.
inline constexpr int HandleSize = 100;
// How far a line's box reaches beyond its ends on every side.
inline constexpr int LineMargin = 100;

// The rectangle between two points of a drag, whichever way it went; a click gives size 0.
QRect RubberBandBox(QPoint start, QPoint corner);
// An element's box.
QRect ElementBox(const TemplateElement& e);
void SetElementBox(TemplateElement& e, const QRect& box);

// A line element: its box and its two ends inside the box (x1, y1) and (x2, y2).
struct LineGeometry {
    QRect box;
    QPoint p1;
    QPoint p2;
    bool operator==(const LineGeometry&) const = default;
};
// The line from `from` to `to` (band coordinates): the box reaches LineMargin beyond the ends,
// `from` stays the first end; then a line whose ends differ by less than gridStep across is
// made exactly horizontal (the second end takes the first's y), and the same upright.
LineGeometry LineBetween(QPoint from, QPoint to, int gridStep);
LineGeometry LineGeometryOf(const TemplateElement& line);
void SetLineGeometry(TemplateElement& line, const LineGeometry& g);
// The ends of a line element in band coordinates.
QPoint LineStart(const TemplateElement& line);
QPoint LineEnd(const TemplateElement& line);

// The point snapping puts on the grid: the top-left corner of the box, for a line the corner
// LineMargin inside its box (its upper-left end when the box was built around its ends).
QPoint SnapReference(const TemplateElement& e);

// Top-left corners of the six handles of labels, fields, images and barcodes: 0 top-left, 1
// top middle, 2 top-right, 3 bottom-right, 4 bottom middle, 5 bottom-left, outside the box.
std::array<QPoint, 6> SelectionHandlePositions(const QRect& box);
// The eight handles of a frame, anticlockwise from the top-left: 0 top-left, 1 left middle, 2
// bottom-left, 3 bottom middle, 4 bottom-right, 5 right middle, 6 top-right, 7 top middle.
std::array<QPoint, 8> FrameHandlePositions(const QRect& box);
// The three handles of a line centred on its first end, its box's centre and its second end.
std::array<QPoint, 3> LineHandlePositions(const TemplateElement& line);

// A box resized by one of the six handles moved by delta: the corner or edge the handle stands
// on follows, the opposite ones stay. A size stops at 0 (the moving edge stops at the other).
QRect ResizeBySelectionHandle(const QRect& box, int handle, QPoint delta);
// A frame's outline while frame handle `handle` is dragged to `pointer`: on each axis the
// handle moves, the outline spans from the pointer to the frame's opposite edge (turning over
// when dragged past it); on the other axis it keeps the frame's extent.
QRect FrameOutline(const QRect& frame, int handle, QPoint pointer);

// The box of a frame given by two corners, as the coordinates box takes them: on each axis the
// smaller value (0 when it is not positive) is the start, the larger minus it the extent.
QRect FrameFromCorners(double x1, double y1, double x2, double y2);

// Where a picture of pictureSize (twips) goes in an image frame of frameHeight x frameWidth:
// the largest size with its proportions that fits into the frame less 100 twips each way (at
// least 1 x 1 twip), centred, in whole twips. An empty picture gives an empty rectangle.
QRect FitPictureInFrame(QSizeF pictureSize, int frameHeight, int frameWidth);
