#pragma once
// A picture kept as drawing operations, as the metafile readers record it: filled and stroked
// paths, bitmaps and texts, each with its transform into the drawing's own coordinates and the
// clip that was in force. Replayed onto any painter it stays vector drawing: sharp at every zoom,
// on the printer and in PDF files.
// A drawing with raster operations (operations that combine their pixels with those drawn
// before them) cannot stay vector: it is drawn into pixels at the resolution of the painter's
// device (rasterlayer.h) and that image is placed; plain drawings stay vector.
// Bounded: a reader cuts a drawing whose painting would pass limits of work (BoundPaintWork);
// painting stops at a time limit, the last guard.
// Does not: read files (wmfreader.h and emfreader.h do).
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
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Milliseconds since some work began: the reading of a file, the painting of a drawing. Limits
// on work decide; the time limit is the last guard. Tests hand in a clock of their own.
using MetafileClock = std::function<qint64()>;
// A clock started now, the one work takes when handed none.
MetafileClock StartedClock();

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
    // -1 for plain drawing; else the raster operation that combines the op's pixels with those
    // drawn before, in the graphics interface's ternary code (bit 4p + 2s + d is the result for
    // pattern bit p, source bit s and destination bit d). An image is the source and brush the
    // pattern; a fill or stroke paints its brush or pen as the pattern.
    int rop = -1;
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
    // The bounding rectangle of one operation, in the drawing's coordinates and in its own.
    static QRectF opBounds(const VectorOp& op);
    static QRectF localBounds(const VectorOp& op);
    // True when an operation combines its pixels with those drawn before.
    bool hasRaster() const;
    // Draws the frame stretched into target on the painter's present coordinates; nothing is
    // drawn outside target. Painting stops once clock passes kMaxPaintMilliseconds (the last
    // guard: a reader bounds the work, see BoundPaintWork).
    void draw(QPainter& painter, const QRectF& target, const MetafileClock& clock = {}) const;
    // True once the clock has stopped a painting of the drawing (or of a copy) before its end.
    bool paintingStopped() const { return *paintingStopped_; }

    // Where a raster operation lands on the painter's device (the coordinates of the painter
    // as play is called): its own coordinates placed by toDevice, nothing of it outside bounds,
    // and, when clip is not null, nothing outside that clip (the drawing's coordinates, placed
    // by clipToDevice).
    struct RasterPlace {
        QTransform toDevice;
        QRectF bounds;
        const QPainterPath* clip = nullptr;
        QTransform clipToDevice;
    };
    // Takes the raster operations while the drawing is played onto a painter.
    class RasterSink {
    public:
        virtual ~RasterSink() = default;
        virtual void combine(const VectorOp& op, const RasterPlace& place) = 0;
    };
    // Plays every operation onto the painter as draw does, handing raster operations to sink.
    void play(QPainter& painter, const QRectF& target, RasterSink& sink, const MetafileClock& clock) const;

private:
    void playOps(QPainter& painter, const QRectF& target, RasterSink* sink, const MetafileClock& clock) const;

    // The pixels of a drawing with raster operations, as last drawn.
    struct RasterCache {
        std::mutex lock;
        QSize size;
        QImage image;
    };
    std::shared_ptr<RasterCache> rasterCache_ = std::make_shared<RasterCache>();
    std::shared_ptr<std::atomic<bool>> paintingStopped_ = std::make_shared<std::atomic<bool>>(false);
};

constexpr qint64 kMaxPaintMilliseconds = 5000;

// Cuts the drawing where painting it would pass a limit of work, counted from its operations
// whatever the device and the machine: the edges of paths and polygons by the bands of the
// frame they cross (what a rasterizer meets, row by row), the dashes of patterned pens, the
// glyphs of texts, and for raster operations the area they cover (kMaxRasterFrames frames) and
// the clips set on their pixels. True when it cut. Readers call it once the frame is known.
bool BoundPaintWork(VectorDrawing& drawing);
