/*
 * Finds grid offsets per axis, doubling the remainder in 64 bits against overflow.
 */
#include "snapping.h"

int SnapDelta(int value, int step)
{
    const int r = value % step;
    return 2 * qint64(r) <= qint64(step) ? -r : step - r;
}

QPoint SnapTo(int intX, int intY, int step) { return {SnapDelta(intX, step), SnapDelta(intY, step)}; }
