#pragma once
// Small helpers that the template designer and the preview share: the encoding of free text
// inside the comma-separated print-template records, text drawn at an angle, a picture turned
// by an angle, and the dot grid of the design bands.
// Drawing goes to any QPainter or QImage; none of these shows a message or keeps state.
#include <QList>
#include <QPoint>
#include <QString>

class QColor;
class QImage;
class QPainter;

// The broken bar that stands for a line break in a stored layout text (byte A6 in the 8-bit
// code pages template files are written in).
inline constexpr QChar LayoutBreak = QChar(0x00A6);

// The stored form of a caption or display name: "," becomes "~", a carriage return becomes the
// broken bar, a line feed is dropped; everything else ("~" and the broken bar too) is copied.
QString EncodeLayoutText(const QString& text);
// The text for display: the broken bar becomes CR LF, "~" becomes ",".
QString DecodeLayoutText(const QString& text);

// The escapement of a text turned by angle degrees, in whole tenths (halves to even).
int EscapementTenths(double angle);
// Draws text in the painter's font turned counter-clockwise by angle degrees (whole tenths),
// its top-left corner at (x, y) as GDI anchors text. False, drawing nothing, when the painter
// is not active; the painter's state is restored on every path.
bool TextOutRotated(QPainter& painter, const QString& text, double x, double y, double angle);
// The same in whole degrees with the painter's font sized as its point size shows on a 96 dpi
// screen (its height in screen pixels); failures end it silently. No window of the program
// calls it.
void PrintRotatedText(QPainter& painter, const QString& text, int x, int y, int angle);

// Copies source into target turned by angle radians about their centres, pixel by pixel with
// fourfold symmetry; target pixels that map outside the source keep their colour.
void RotatePicture(const QImage& source, QImage& target, float angle);

// The dots of the design grid: rows at y = 0, step, ... below height; in each row x = step,
// 2 step, ... up to the first multiple not less than width. A step below 1 counts as 1.
QList<QPoint> DotGridPoints(int width, int height, int step);
// Clears picture to back and sets the grid's dots black (those inside the picture).
void DrawDotGrid(QImage& picture, int step, const QColor& back);

// A number per kind name, any case: VENDOR 2, PORDER 3, RECEIVER 4, PAYMENTVEN 5, CUSTOMER 6,
// ORDER 7, INVOICE 8, PAYMENT 9, PRODUCT 10; 0 for any other. No window of the program calls it.
int ObjectKindCode(const QString& kind);
