#include "vectordrawing.h"

#include "rasterlayer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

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

void VectorDrawing::draw(QPainter& painter, const QRectF& target) const
{
    if (frame.width() <= 0 || frame.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    if (!hasRaster()) {
        playOps(painter, target, nullptr);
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
            rasterCache_->image = RasterLayer(*this, pixels);
            rasterCache_->size = pixels;
        }
        layer = rasterCache_->image;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, layer);
    painter.restore();
}

void VectorDrawing::play(QPainter& painter, const QRectF& target, RasterSink& sink) const { playOps(painter, target, &sink); }

void VectorDrawing::playOps(QPainter& painter, const QRectF& target, RasterSink* sink) const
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
