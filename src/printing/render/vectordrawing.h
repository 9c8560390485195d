#pragma once
// A picture kept as drawing operations, as the metafile readers record it: filled and stroked
// paths, bitmaps and texts, each with its transform into the drawing's own coordinates and the
// clip that was in force. Replayed onto any painter it stays vector drawing: sharp at every zoom,
// on the printer and in PDF files.
// Does not: read files (wmfreader.h and emfreader.h do), or combine pixels with what is already
// drawn (raster operations other than copying are left to the readers to refuse).
#include <QBrush>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

// One piece of text of a text operation at its position (font pixels, baseline at y 0).
struct VectorGlyphRun {
    QPointF position;
    QString text;
};

struct VectorOp {
    enum class Kind : quint8 { Fill, Stroke, Image, Text };
    Kind kind = Kind::Fill;
    // The op's coordinates into the drawing's coordinates.
    QTransform transform;
    // Fill, Stroke.
    QPainterPath path;
    QBrush brush;
    QPen pen;
    // Image: the source rectangle (pixels) drawn into target; opacity 0 to 1.
    QImage image;
    QRectF target;
    QRectF source;
    qreal opacity = 1;
    // Text: drawn in font with the pen's colour, or given as glyphs of a font's own table.
    QFont font;
    QList<VectorGlyphRun> runs;
    QGlyphRun glyphs;
    // Index into VectorDrawing::clips; 0 for none.
    int clip = 0;
};

class VectorDrawing {
public:
    VectorDrawing() { clips.append(QPainterPath()); }

    // The drawing's frame in its own coordinates: what is drawn into a target rectangle.
    QRectF frame;
    // The size the drawing is meant to have on paper, twips.
    QSizeF sizeTwips;
    QList<VectorOp> ops;
    // Clip paths in the drawing's coordinates; entry 0 is unused (no clip).
    QList<QPainterPath> clips;

    // The bounding rectangle of every operation, in the drawing's coordinates.
    QRectF bounds() const;
    // Draws the frame stretched into target on the painter's present coordinates; nothing is
    // drawn outside target.
    void draw(QPainter& painter, const QRectF& target) const;
};
