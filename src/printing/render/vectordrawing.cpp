#include "vectordrawing.h"

#include "rasterlayer.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// The work of painting, counted in units that decide whatever the machine: the edges of paths
// (and of the dashes of patterned pens) by the bands of the frame's height they cross, glyphs,
// and the clip elements set on the pixels of raster operations. A limit is what a large chart
// needs many times over.
constexpr int kBands = 64;
constexpr double kMaxEdgeWork = 500000;
constexpr double kMaxGlyphs = 200000;
constexpr double kMaxRasterClipElements = 2e7;
constexpr double kEndless = std::numeric_limits<double>::infinity();

// The length of a pen's dash pattern in the units of the path it strokes; 0 for a solid pen.
double dashPeriod(const QPen& pen)
{
    if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen)
        return 0;
    double period = 0;
    for (qreal d : pen.dashPattern())
        period += std::max<qreal>(d, 0);
    return period * (pen.widthF() > 0 ? pen.widthF() : 1);
}

// The work of painting a path placed by toDrawing: each point, and each edge in every band of
// the frame it crosses, the more where many edges cross one band (a rasterizer keeps the edges
// of a row in order); curves count by their control polygons, which hold them. A dashed path
// (dash period in the path's units) has the edges of its dashes where they lie. Endless for a
// path with coordinates not finite.
double edgeWork(const QPainterPath& path, const QTransform& toDrawing, const QRectF& frame, double period)
{
    std::array<double, kBands + 1> starts{};
    double work = 0;
    QPointF from, fromLocal;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF local(e.x, e.y), at = toDrawing.map(local);
        if (!e.isMoveTo()) {
            const double top = (std::min(from.y(), at.y()) - frame.top()) / frame.height() * kBands;
            const double bottom = (std::max(from.y(), at.y()) - frame.top()) / frame.height() * kBands;
            const double along = QLineF(fromLocal, local).length();
            if (!std::isfinite(top) || !std::isfinite(bottom) || !std::isfinite(along))
                return kEndless;
            const int first = std::clamp(int(std::floor(top)), 0, kBands - 1);
            const int last = std::clamp(int(std::floor(bottom)), 0, kBands - 1);
            const double edges = 1 + (period > 0 ? along / period / (last - first + 1) : 0);
            starts[first] += edges;
            starts[last + 1] -= edges;
            work += 1;
        }
        from = at;
        fromLocal = local;
    }
    double crossing = 0;
    for (int band = 0; band < kBands; ++band) {
        crossing += starts[band];
        work += crossing * (1 + crossing / 256);
    }
    return work;
}

} // namespace

MetafileClock StartedClock()
{
    QElapsedTimer timer;
    timer.start();
    return [timer] { return timer.elapsed(); };
}

QRectF VectorDrawing::localBounds(const VectorOp& op)
{
    switch (op.kind) {
    case VectorOp::Kind::Fill:
        return op.path.boundingRect();
    case VectorOp::Kind::Stroke: {
        const qreal w = op.pen.widthF() / 2;
        return op.path.boundingRect().adjusted(-w, -w, w, w);
    }
    case VectorOp::Kind::Image:
        return op.target.normalized();
    case VectorOp::Kind::Text: {
        if (!op.glyphs.isEmpty())
            return op.glyphs.boundingRect();
        const QFontMetricsF m(op.font);
        QRectF r;
        for (const VectorGlyphRun& run : op.runs)
            r |= QRectF(run.position.x(), run.position.y() - m.ascent(), m.horizontalAdvance(run.text), m.height());
        return r;
    }
    }
    return QRectF();
}

QRectF VectorDrawing::opBounds(const VectorOp& op) { return op.transform.mapRect(localBounds(op)); }

bool VectorDrawing::hasRaster() const
{
    return std::any_of(ops.cbegin(), ops.cend(), [](const VectorOp& op) { return op.rop >= 0; });
}

QRectF VectorDrawing::bounds() const
{
    QRectF r;
    for (const VectorOp& op : ops) {
        const QRectF b = op.transform.mapRect(localBounds(op));
        if (b.isValid())
            r = r.isNull() ? b : r.united(b);
    }
    return r;
}

void VectorDrawing::draw(QPainter& painter, const QRectF& target, const MetafileClock& clock) const
{
    if (frame.width() <= 0 || frame.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    const MetafileClock time = clock ? clock : StartedClock();
    if (!hasRaster()) {
        playOps(painter, target, nullptr, time);
        return;
    }
    // The pixels of the painter's device that target covers, as many as the layer may have.
    const QSize pixels = RasterLayerSize(painter.deviceTransform().mapRect(target).size());
    if (pixels.isEmpty())
        return;
    QImage layer;
    {
        const std::lock_guard<std::mutex> hold(rasterCache_->lock);
        if (rasterCache_->size != pixels) {
            rasterCache_->image = RasterLayer(*this, pixels, time);
            rasterCache_->size = pixels;
        }
        layer = rasterCache_->image;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, layer);
    painter.restore();
}

void VectorDrawing::play(QPainter& painter, const QRectF& target, RasterSink& sink, const MetafileClock& clock) const
{
    playOps(painter, target, &sink, clock);
}

void VectorDrawing::playOps(QPainter& painter, const QRectF& target, RasterSink* sink, const MetafileClock& clock) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(target, Qt::IntersectClip);
    const QTransform toTarget = QTransform::fromTranslate(-frame.x(), -frame.y()) *
                                QTransform::fromScale(target.width() / frame.width(), target.height() / frame.height()) *
                                QTransform::fromTranslate(target.x(), target.y()) * painter.transform();
    // Raster operations are placed in the painter's coordinates as they stand now.
    RasterPlace place;
    place.bounds = painter.transform().mapRect(target);
    place.clipToDevice = toTarget;
    // Consecutive operations mostly share a clip: it is set once for them, when the first of
    // them that the painter draws comes.
    int clipSet = -1;
    for (const VectorOp& op : ops) {
        if (clock() > kMaxPaintMilliseconds) {
            *paintingStopped_ = true;
            break;
        }
        const bool hasClip = op.clip > 0 && op.clip < clips.size();
        if (op.rop >= 0) {
            // The sink is handed the clip as the drawing keeps it: reading the painter's clip
            // back makes Qt rebuild it whole, at a cost that grows with its every element.
            if (sink) {
                place.toDevice = op.transform * toTarget;
                place.clip = hasClip ? &clips.at(op.clip) : nullptr;
                sink->combine(op, place);
            }
            continue;
        }
        if (op.clip != clipSet) {
            if (clipSet != -1)
                painter.restore();
            painter.save();
            if (hasClip) {
                painter.setTransform(toTarget);
                painter.setClipPath(clips.at(op.clip), Qt::IntersectClip);
            }
            clipSet = op.clip;
        }
        painter.setTransform(op.transform * toTarget);
        switch (op.kind) {
        case VectorOp::Kind::Fill:
            painter.fillPath(op.path, op.brush);
            break;
        case VectorOp::Kind::Stroke:
            painter.strokePath(op.path, op.pen);
            break;
        case VectorOp::Kind::Image:
        {
            const qreal opacity = painter.opacity();
            painter.setOpacity(opacity * op.opacity);
            painter.drawImage(op.target, op.image, op.source);
            painter.setOpacity(opacity);
            break;
        }
        case VectorOp::Kind::Text:
            painter.setPen(op.pen);
            if (!op.glyphs.isEmpty()) {
                painter.drawGlyphRun(QPointF(0, 0), op.glyphs);
                break;
            }
            painter.setFont(op.font);
            for (const VectorGlyphRun& run : op.runs)
                painter.drawText(run.position, run.text);
            break;
        }
    }
    if (clipSet != -1)
        painter.restore();
    painter.restore();
}

bool BoundPaintWork(VectorDrawing& drawing)
{
    const QRectF& frame = drawing.frame;
    const double frameArea = frame.width() * frame.height();
    if (!(frameArea > 0))
        return false;
    double edges = 0, glyphs = 0, covered = 0, rasterClips = 0;
    for (qsizetype i = 0; i < drawing.ops.size(); ++i) {
        const VectorOp& op = drawing.ops.at(i);
        double work = 0;
        switch (op.kind) {
        case VectorOp::Kind::Fill:
            work = edgeWork(op.path, op.transform, frame, 0);
            break;
        case VectorOp::Kind::Stroke:
            // A stroke's outline has two edges for each of the path's.
            work = 2 * edgeWork(op.path, op.transform, frame, dashPeriod(op.pen));
            break;
        case VectorOp::Kind::Text:
            for (const VectorGlyphRun& run : op.runs)
                glyphs += double(run.text.size());
            glyphs += double(op.glyphs.glyphIndexes().size());
            break;
        case VectorOp::Kind::Image: break;
        }
        if (op.rop >= 0) {
            // The raster layer paints each raster operation twice (over white and over black),
            // each time on pixels of its own clipped by the op's clip.
            work *= 2;
            const QRectF area = VectorDrawing::opBounds(op).intersected(frame);
            covered += area.width() * area.height() / frameArea;
            if (op.clip > 0 && op.clip < drawing.clips.size())
                rasterClips += 2.0 * drawing.clips.at(op.clip).elementCount();
        }
        edges += work;
        if (!(edges <= kMaxEdgeWork && glyphs <= kMaxGlyphs && covered <= kMaxRasterFrames &&
              rasterClips <= kMaxRasterClipElements)) {
            drawing.ops.resize(i);
            return true;
        }
    }
    return false;
}
