/*
 * Turns a strip length into marks, all numbers first and all ticks after, so the list is not
 * ordered by position.
 */
#include "rulers.h"

int RulerUnit(bool centimetres) { return centimetres ? 567 : 1440; }

QList<RulerMark> RulerMarks(bool centimetres, int length, const QString& tick)
{
    const int unit = RulerUnit(centimetres);
    const int n = length > 0 ? length / unit : 0;
    QList<RulerMark> marks;
    for (int i = 1; i <= n; ++i)
        marks.append({unit * i, QString::number(i)});
    // Integer division drops the remainder: half of 567 is 283.
    for (int i = 0; i < n; ++i)
        marks.append({unit / 2 + unit * i, tick});
    return marks;
}

int HorizontalRulerLength(int canvasWidth) { return canvasWidth + 3500; }
int VerticalRulerLength(int canvasHeight) { return canvasHeight + 3000; }
