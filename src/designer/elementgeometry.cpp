/*
 * Computes the boxes, line ends and handle positions of design elements, and the new box while a
 * handle is dragged. Drags become boxes through RubberBandBox or LineBetween, the Set functions
 * store these in an element, and the handle functions work from them. A line's ends are kept
 * relative to its box, and the order of the box handles in the position arrays is the one the
 * resize functions expect. Right and bottom are taken as left plus width and top plus height,
 * since QRect::right() and bottom() are one less.
 */
#include "elementgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

QRect RubberBandBox(QPoint start, QPoint corner)
{
    return QRect(std::min(start.x(), corner.x()), std::min(start.y(), corner.y()), std::abs(corner.x() - start.x()),
                 std::abs(corner.y() - start.y()));
}

QRect ElementBox(const TemplateElement& e) { return QRect(e.left, e.top, e.width, e.height); }

void SetElementBox(TemplateElement& e, const QRect& box)
{
    e.left = box.left();
    e.top = box.top();
    e.width = box.width();
    e.height = box.height();
}

// From (500, 300) to (200, 350) with gridStep 114, the box is at (100, 200) sized 500 x 250, with
// p1 at (400, 100) and p2 at (100, 150). The ends differ by 50 in height, so p2 moves to (100,
// 100) and the line is level; the box keeps its 250.
LineGeometry LineBetween(QPoint from, QPoint to, int gridStep)
{
    LineGeometry g;
    int left, width, x1, x2;
    if (to.x() > from.x()) {
        left = from.x() - LineMargin;
        width = to.x() - from.x() + 2 * LineMargin;
        x1 = LineMargin;
        x2 = width - LineMargin;
    } else {
        left = to.x() - LineMargin;
        width = from.x() - to.x() + 2 * LineMargin;
        x2 = LineMargin;
        x1 = width - LineMargin;
    }
    int top, height, y1, y2;
    if (to.y() > from.y()) {
        top = from.y() - LineMargin;
        height = to.y() - from.y() + 2 * LineMargin;
        y1 = LineMargin;
        y2 = height - LineMargin;
    } else {
        top = to.y() - LineMargin;
        height = from.y() - to.y() + 2 * LineMargin;
        y2 = LineMargin;
        y1 = height - LineMargin;
    }
    // Nearly level or upright lines become exactly so, whether snapping is on or not.
    if (std::abs(y1 - y2) < gridStep)
        y2 = y1;
    // The box is not narrowed, and two ends close on both axes fall together in one point.
    if (std::abs(x1 - x2) < gridStep)
        x2 = x1;
    g.box = QRect(left, top, width, height);
    g.p1 = QPoint(x1, y1);
    g.p2 = QPoint(x2, y2);
    return g;
}

LineGeometry LineGeometryOf(const TemplateElement& line)
{
    return {ElementBox(line), QPoint(line.x1, line.y1), QPoint(line.x2, line.y2)};
}

void SetLineGeometry(TemplateElement& line, const LineGeometry& g)
{
    SetElementBox(line, g.box);
    line.x1 = g.p1.x();
    line.y1 = g.p1.y();
    line.x2 = g.p2.x();
    line.y2 = g.p2.y();
}

QPoint LineStart(const TemplateElement& line) { return QPoint(line.left + line.x1, line.top + line.y1); }
QPoint LineEnd(const TemplateElement& line) { return QPoint(line.left + line.x2, line.top + line.y2); }

QPoint SnapReference(const TemplateElement& e)
{
    if (e.kind == ElementKind::Line)
        return QPoint(e.left + LineMargin, e.top + LineMargin);
    return QPoint(e.left, e.top);
}

std::array<QPoint, 6> SelectionHandlePositions(const QRect& b)
{
    // Handles with s subtracted end where the box begins; those at L + W or T + H begin where it
    // ends.
    const int L = b.left(), T = b.top(), W = b.width(), H = b.height(), s = HandleSize;
    return {QPoint(L - s, T - s), QPoint(L + W / 2 - s / 2, T - s), QPoint(L + W, T - s),
            QPoint(L + W, T + H),  QPoint(L + W / 2 - s / 2, T + H), QPoint(L - s, T + H)};
}

std::array<QPoint, 8> FrameHandlePositions(const QRect& b)
{
    const int L = b.left(), T = b.top(), W = b.width(), H = b.height(), s = HandleSize;
    return {QPoint(L - s, T - s),     QPoint(L - s, T + H / 2 - s / 2), QPoint(L - s, T + H), QPoint(L + W / 2 - s / 2, T + H),
            QPoint(L + W, T + H),     QPoint(L + W, T + H / 2 - s / 2), QPoint(L + W, T - s), QPoint(L + W / 2 - s / 2, T - s)};
}

std::array<QPoint, 3> LineHandlePositions(const TemplateElement& line)
{
    const QPoint half(HandleSize / 2, HandleSize / 2);
    const QPoint centre(line.left + line.width / 2, line.top + line.height / 2);
    return {LineStart(line) - half, centre - half, LineEnd(line) - half};
}

QRect ResizeBySelectionHandle(const QRect& box, int handle, QPoint delta)
{
    // A top-left handle dragged 500 to the right on a box from 100 to 300 stops at 300, which
    // leaves width 0. Handle numbers outside 0 to 5 move nothing.
    int left = box.left(), top = box.top(), right = box.left() + box.width(), bottom = box.top() + box.height();
    const bool moveLeft = handle == 0 || handle == 5, moveRight = handle == 2 || handle == 3;
    const bool moveTop = handle == 0 || handle == 1 || handle == 2, moveBottom = handle >= 3 && handle <= 5;
    if (moveLeft)
        left = std::min(left + delta.x(), right);
    if (moveRight)
        right = std::max(right + delta.x(), left);
    if (moveTop)
        top = std::min(top + delta.y(), bottom);
    if (moveBottom)
        bottom = std::max(bottom + delta.y(), top);
    return QRect(left, top, right - left, bottom - top);
}

QRect FrameOutline(const QRect& frame, int handle, QPoint pointer)
{
    const int left = frame.left(), top = frame.top(), right = frame.left() + frame.width(),
              bottom = frame.top() + frame.height();
    // The edge each handle moves: -1 the low edge, 1 the high edge, 0 none.
    static const int across[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    static const int down[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    if (handle < 0 || handle > 7)
        return frame;
    QRect out = frame;
    if (across[handle] != 0) {
        // The opposite edge stays put: a frame from 100 to 300 with its left edge dragged to 450
        // becomes 300 to 450.
        const int fixed = across[handle] < 0 ? right : left;
        // setLeft keeps the right edge and so changes the width, hence setWidth must follow it.
        out.setLeft(std::min(pointer.x(), fixed));
        out.setWidth(std::abs(pointer.x() - fixed));
    }
    if (down[handle] != 0) {
        const int fixed = down[handle] < 0 ? bottom : top;
        const int height = std::abs(pointer.y() - fixed);
        out.setTop(std::min(pointer.y(), fixed));
        out.setHeight(height);
    }
    return out;
}

QRect FrameFromCorners(double x1, double y1, double x2, double y2)
{
    const auto axis = [](double a, double b) {
        // Rounding comes before the clamp to 0: -50 and 300 give start 0 and extent 300, and two
        // negative values give 0 and 0.
        const int low = int(std::lround(std::min(a, b))), high = int(std::lround(std::max(a, b)));
        const int start = low > 0 ? low : 0;
        return std::pair<int, int>(start, std::max(0, high - start));
    };
    const auto [left, width] = axis(x1, x2);
    const auto [top, height] = axis(y1, y2);
    return QRect(left, top, width, height);
}

QRect FitPictureInFrame(QSizeF picture, int frameHeight, int frameWidth)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QRect();
    // Frames of 100 twips or less still get a box to fit into.
    const double boxW = std::max(1, frameWidth - 100), boxH = std::max(1, frameHeight - 100);
    // The larger ratio decides the scale, so the other side has room left. A 2000 x 1000 picture
    // in an 1100 x 1100 frame has a = 1 and b = 2, is halved to 1000 x 500 and lands at left 50,
    // top 300.
    const double a = picture.height() / boxH, b = picture.width() / boxW;
    const double by = a > b ? a : b;
    const int width = int(std::lround(picture.width() / by)), height = int(std::lround(picture.height() / by));
    int left = 50, top = 50;
    if (a > b)
        left = 50 + int(std::floor((boxW - width) / 2));
    else
        top = 50 + int(std::floor((boxH - height) / 2));
    return QRect(left, top, width, height);
}
