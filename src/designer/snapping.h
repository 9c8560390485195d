#pragma once
// Snapping to the design grid: how far an element moves so that a point of it falls on the
// nearest grid line, each coordinate on its own.
#include <QPoint>

// The move of one coordinate: with r the remainder of value / step (truncating, so it keeps
// the value's sign), -r when r is at most half the step (an exact half goes to the lower
// line), else step - r. A negative value thus always moves towards zero by its remainder.
// step must be at least 1.
int SnapDelta(int value, int step);
// The move of the point (intX, intY) in its band's twips: what SnapTo adds to the element's
// left and top.
QPoint SnapTo(int intX, int intY, int step);
