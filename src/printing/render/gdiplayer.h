#pragma once
// The drawing state of the Windows graphics interface as a metafile drives it, recording what is
// drawn into a VectorDrawing in device units: the mapping mode with window and viewport, the
// world transform, saved states, the selected pen, brush and font, colours and modes, the current
// position, paths and clipping. Both metafile readers play their records through it; coordinates
// handed in are logical units.
// Bounded: operations, path points, bitmap pixels, saved states and clip complexity have limits;
// past one, what follows is left out and the player says so (notDrawn).
// Raster operations (bitmaps and patterns combined with what is drawn, pens and brushes under a
// mixing mode) are recorded as such: the drawing then goes through pixels (rasterlayer.h).
// Does not: flood fills; readers report those through unsupported().
#include "metafile.h"
#include "vectordrawing.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

// A pen as a metafile creates it: style bits (line style, end cap, join, geometric), width in
// logical units, colour, and the dash lengths of a user style.
struct GdiPen {
    quint32 style = 0;
    double width = 0;
    QColor color = Qt::black;
    QList<qreal> dashes;
};

// A brush: solid (0), none (1), hatched (2, hatch style in hatch) or a bitmap pattern (3, 5, 6).
struct GdiBrush {
    int style = 0;
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern;
};

struct GdiFont {
    // Clip and output precision bits the angles depend on.
    static constexpr int kClipLhAngles = 0x10;
    static constexpr int kOutDevicePrecis = 5;

    int height = 0;
    int width = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int charset = 1;
    int outPrecision = 0;
    int clipPrecision = 0;
    QString face;
};

class GdiPlayer {
public:
    // Map modes, text alignment, modes and options as the metafiles number them.
    enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };
    enum ArcKind { Arc, ArcTo, Chord, Pie };
    static constexpr int kEtoOpaque = 0x2;
    static constexpr int kEtoClipped = 0x4;

    // out receives the drawing; deviceUnitsPerMm scales the fixed map modes; a device pixel is the
    // thinnest line drawn (1/96 inch); clock tells the time spent on the file.
    GdiPlayer(VectorDrawing& out, QSizeF deviceUnitsPerMm, MetafileClock clock);

    // Mapping.
    void setMapMode(int mode);
    void setWindowOrg(QPointF p);
    void setWindowExt(QSizeF s);
    void setViewportOrg(QPointF p);
    void setViewportExt(QSizeF s);
    void offsetWindowOrg(QPointF d);
    void offsetViewportOrg(QPointF d);
    void scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    // World transform (mode 1 identity, 2 multiply before, 3 multiply after, 4 set).
    void setWorldTransform(const QTransform& t);
    void modifyWorldTransform(const QTransform& t, int mode);
    // Logical units into device units as things stand.
    QTransform logicalToDevice() const;

    // Saved states: restore(-n) returns to the n-th last saved state, restore(n) to the n-th saved.
    void save();
    void restore(int which);

    void setBkColor(const QColor& c) { dc_.bkColor = c; }
    void setBkMode(int mode) { dc_.bkOpaque = mode == 2; }
    void setTextColor(const QColor& c) { dc_.textColor = c; }
    void setTextAlign(int align) { dc_.textAlign = align; }
    void setPolyFillMode(int mode) { dc_.winding = mode == 2; }
    void setRop2(int mode) { dc_.rop2 = mode; }
    void setTextCharExtra(double extra) { dc_.charExtra = extra; }
    void setArcDirection(int direction) { dc_.clockwise = direction == 2; }
    void setMiterLimit(double limit) { dc_.miterLimit = limit; }
    void selectPen(const GdiPen& pen) { dc_.pen = pen; }
    void selectBrush(const GdiBrush& brush) { dc_.brush = brush; }
    void selectFont(const GdiFont& font) { dc_.font = font; }
    const GdiFont& font() const { return dc_.font; }
    QColor textColor() const { return dc_.textColor; }
    QColor bkColor() const { return dc_.bkColor; }

    // Drawing, logical units.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    QPointF currentPosition() const { return dc_.position; }
    void polyline(const QPolygonF& points);
    void polylineTo(const QPolygonF& points);
    void polygon(const QPolygonF& points);
    void polyPolygon(const QList<QPolygonF>& polygons);
    void polyPolyline(const QList<QPolygonF>& lines);
    void polyBezier(const QPolygonF& points);
    void polyBezierTo(const QPolygonF& points);
    // types: 6 move, 2 line, 4 bezier, with bit 1 closing the figure.
    void polyDraw(const QPolygonF& points, const QByteArray& types);
    void rectangle(const QRectF& r);
    void roundRect(const QRectF& r, QSizeF corner);
    void ellipse(const QRectF& r);
    void arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF p, const QColor& color);
    // Text at the reference point with the selected font, colour and alignment. advances, when
    // not empty, holds one (x, y) advance per character of text, logical units; options are
    // kEtoOpaque and kEtoClipped with rect. Glyphs stay upright as in the compatible graphics
    // mode: a font's orientation follows its escapement, and a mapping that mirrors an axis
    // turns the angles the other way without mirroring the glyphs.
    void text(QPointF reference, const QString& text, const QList<QPointF>& advances, int options, const QRectF& rect);
    // Text given by glyph numbers of the selected font, drawn as text is from the font's
    // glyph table (glyphTable).
    void glyphText(QPointF reference, const QList<quint16>& glyphs, const QList<QPointF>& advances, int options, const QRectF& rect);
    // The glyph table glyph numbers of font (named face) are drawn from: its own, or the one
    // standing in for a font that is not installed (which draws other letters, and is said).
    // Numbers past its glyphs are left out, said when glyphs holds any. count is 0 for a font
    // without a table (said): nothing can be drawn.
    struct GlyphTable {
        QRawFont font;
        quint32 count = 0;
        bool has(quint16 glyph) const { return glyph < count; }
    };
    GlyphTable glyphTable(const QFont& font, const QString& face, const QList<quint16>& glyphs);
    // A bitmap's source rectangle (pixels) into dest (logical units); negative sizes mirror.
    // rop is the raster operation, the selected brush its pattern.
    void image(const QImage& picture, const QRectF& dest, const QRectF& source, quint32 rop, qreal opacity = 1);
    // A rectangle painted with the brush by raster operation.
    void patBlt(const QRectF& dest, quint32 rop);
    // A region in logical units with its pixels inverted.
    void invertRegion(const QPainterPath& region);
    // Regions in logical units, filled with brush, framed with a brush of the given stroke
    // size, or painted with the selected brush.
    void fillRegion(const QPainterPath& region, const GdiBrush& brush);
    void frameRegion(const QPainterPath& region, const GdiBrush& brush, QSizeF stroke);
    void paintRegion(const QPainterPath& region);
    void fillRect(const QRectF& r, const QColor& color);
    void fillGradient(const QRectF& r, const QGradient& gradient);

    // For a player with state of its own (EMF+): a clip in device units made usable by
    // recordOp (0 when refused as too complex), and an operation recorded under such a clip.
    int addClip(const QPainterPath& deviceClip);
    bool recordOp(VectorOp op, int clip);

    // Paths.
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void widenPath();
    void selectClipPath(int mode);

    // Clipping: rectangles in logical units, regions in device units (mode 1 and, 2 or, 3 xor,
    // 4 diff, 5 copy; an empty region with mode 5 clears the clip).
    void intersectClipRect(const QRectF& r);
    void excludeClipRect(const QRectF& r);
    void selectClipRegion(const QPainterPath& deviceRegion, int mode);
    void offsetClip(QPointF logicalOffset);

    // Bitmap pixels and path elements (points, rectangles, characters) a reader may still make;
    // readers ask before making them. False (and the rest left out) past the limits.
    bool admitPixels(qint64 pixels);
    bool roomFor(qint64 elements);
    // Path elements about to be combined into a clip; false (and the clip left as it is) past
    // the limit of that work.
    bool admitClipWork(qint64 elements);
    // A record the player cannot draw, named for the user; each name is listed once.
    void unsupported(const QString& what);
    // What was left out, in first-met order; empty when everything was drawn.
    QStringList notDrawn() const { return notDrawn_; }
    // Why a file that recorded no drawing operation shows nothing, for the user.
    static QString nothingDrawn(const QStringList& notDrawn);
    // True once a limit is reached or the time is up (said then): readers stop.
    bool exhausted();

    // True for a transform with finite, bounded entries that keeps areas (neither collapses
    // nor blows up the drawing).
    static bool transformUsable(const QTransform& t);

    // The device units of one device pixel (1/96 inch), the thinnest line.
    double devicePixel() const { return devicePixel_; }

private:
    struct State {
        int mapMode = MmText;
        QPointF windowOrg;
        QSizeF windowExt{1, 1};
        QPointF viewportOrg;
        QSizeF viewportExt{1, 1};
        QTransform world;
        GdiPen pen;
        GdiBrush brush;
        GdiFont font;
        QColor textColor = Qt::black;
        QColor bkColor = Qt::white;
        bool bkOpaque = true;
        int textAlign = 0;
        bool winding = false;
        int rop2 = 13;
        double charExtra = 0;
        bool clockwise = false;
        double miterLimit = 10;
        QPointF position;
        bool clipped = false;
        QPainterPath clip; // device units
        int clipIndex = 0; // in the drawing's clips; -1 until something is drawn under it
    };

    // The selected font laid out at a large pixel size, and its scale into logical units.
    struct TextFont {
        QFont font;
        double ascent = 0;  // font pixels
        double descent = 0; // font pixels
        double unit = 1;    // logical units per font pixel
        double stretch = 1; // the font's width against its natural one
        // The stretch that gives glyphs natural font pixels wide the width given, logical units.
        void fitAdvances(double natural, double given);
    };
    TextFont textFont() const;
    // What text and glyph text share before and after their glyphs are laid out: the opaque box
    // and the current position, then the glyphs of op (positions in logical units along the
    // baseline, width wide) placed by alignment, turned by the escapement and recorded.
    bool textBegins(QPointF& reference, int options, const QRectF& rect);
    void placeText(QPointF reference, const TextFont& tf, double width, VectorOp op, int options, const QRectF& rect);
    QPen qpen(const GdiPen& pen, const QTransform& toDevice) const;
    QBrush qbrush(const GdiBrush& brush, const QTransform& toDevice) const;
    // Fills and strokes a closed or open shape in logical units, or adds it to the open path.
    void shape(const QPainterPath& path, bool fill, bool stroke);
    void fillWith(const QPainterPath& path, const GdiBrush& brush, const QTransform& toDevice);
    void fillIn(const QPainterPath& path, const QBrush& brush, const QTransform& toDevice, int rop = -1);
    // The selected brush as the pattern of a raster operation: a hatch on the background colour.
    QBrush patternBrush(const QTransform& toDevice) const;
    // The mixing mode of pens and brushes as a raster operation; -1 when it needs no pixels.
    int binaryRop() const;
    void strokeWith(const QPainterPath& path, const GdiPen& pen, const QTransform& toDevice);
    bool record(VectorOp op);
    void setClip(const QPainterPath& deviceClip, bool clipped);
    void combineClip(const QPainterPath& deviceRegion, int mode);
    void clipRect(const QRectF& logical, int mode);
    QRectF universe() const;
    QColor ropColor(const QColor& c) const;
    bool drawsNothing() const;
    QPointF arcPoint(const QRectF& box, double degrees) const;

    VectorDrawing& out_;
    QSizeF unitsPerMm_;
    double devicePixel_;
    State dc_;
    QList<State> saved_;
    bool inPath_ = false;
    QPainterPath path_; // device units
    qint64 pathElements_ = 0;
    qint64 pixels_ = 0;
    qint64 clipWork_ = 0;
    bool full_ = false;
    MetafileClock clock_;
    QStringList notDrawn_;
};
