#pragma once
// The marks of the designer's two rulers, in twips along the ruler strip.
#include <QList>
#include <QString>

// Twips of the ruler unit: 567 for centimetres, 1440 for inches.
int RulerUnit(bool centimetres);

struct RulerMark {
    int position = 0; // twips from the strip's start (the bands' left or top edge)
    QString text;
};

// The marks of a strip of a length: the numbers 1 to n at unit x i, then a tick at half a
// unit + unit x i for i = 0 to n - 1, with n the whole units in the length. Position 0 has no
// number. tick is "|" on the horizontal ruler and "-" on the vertical one.
QList<RulerMark> RulerMarks(bool centimetres, int length, const QString& tick);

// The strips reach beyond the canvas: its width + 3500, its height + 3000.
int HorizontalRulerLength(int canvasWidth);
int VerticalRulerLength(int canvasHeight);
