#include "rasterlayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The ternary raster operation on pixels, bit by bit: the union of the code's minterms.
quint32 ternary(quint8 code, quint32 p, quint32 s, quint32 d)
{
    quint32 r = 0;
    for (int i = 0; i < 8; ++i)
        if ((code >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

// The pixels of within that r touches, r clamped in floating point first: a hostile file's
// bounds reach far past what an int holds. Empty when r is not finite.
QRect pixelsWithin(const QRectF& r, const QRect& within)
{
    const double v[] = {r.left(), r.top(), r.right(), r.bottom()};
    for (double x : v)
        if (!std::isfinite(x))
            return QRect();
    const auto clamp = [](double x, int lo, int hi) { return int(std::clamp(x, double(lo), double(hi))); };
    const int left = clamp(std::floor(r.left()), within.left(), within.right() + 1);
    const int right = clamp(std::ceil(r.right()), within.left(), within.right() + 1);
    const int top = clamp(std::floor(r.top()), within.top(), within.bottom() + 1);
    const int bottom = clamp(std::ceil(r.bottom()), within.top(), within.bottom() + 1);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Combines each raster operation into the image the drawing is played onto.
class Combiner : public VectorDrawing::RasterSink {
public:
    explicit Combiner(QImage& image) : image_(image) {}
    void combine(const VectorOp& op, const VectorDrawing::RasterPlace& place) override;

private:
    QImage& image_;
};

void Combiner::combine(const VectorOp& op, const VectorDrawing::RasterPlace& place)
{
    if (op.kind == VectorOp::Kind::Text)
        return;
    const quint8 code = quint8(op.rop);
    // The op's pixels: its bounds (a stroke's joins may reach past them, antialiasing a pixel)
    // within the image, the place's bounds and the clip's.
    QRectF local = VectorDrawing::localBounds(op);
    if (op.kind == VectorOp::Kind::Stroke) {
        const qreal m = op.pen.widthF() * std::max<qreal>(1, op.pen.miterLimit());
        local.adjust(-m, -m, m, m);
    }
    QRect box = pixelsWithin(place.toDevice.mapRect(local).adjusted(-1, -1, 1, 1), image_.rect()) &
                pixelsWithin(place.bounds, image_.rect());
    if (place.clip)
        box &= pixelsWithin(place.clipToDevice.mapRect(place.clip->controlPointRect()).adjusted(-1, -1, 1, 1), image_.rect());
    if (box.isEmpty())
        return;
    const QTransform shift = QTransform::fromTranslate(-box.x(), -box.y());
    // What the op paints, placed as on the image, without antialiasing: pixels painted are
    // opaque, the others transparent.
    const auto paint = [&](const auto& how) {
        QImage ink(box.size(), QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        QPainter p(&ink);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (place.clip) {
            p.setTransform(place.clipToDevice * shift);
            p.setClipPath(*place.clip);
        }
        p.setTransform(place.toDevice * shift);
        how(p);
        return ink;
    };
    QImage source, pattern;
    switch (op.kind) {
    case VectorOp::Kind::Fill:
        pattern = paint([&op](QPainter& p) { p.fillPath(op.path, op.brush); });
        break;
    case VectorOp::Kind::Stroke:
        pattern = paint([&op](QPainter& p) { p.strokePath(op.path, op.pen); });
        break;
    case VectorOp::Kind::Image: {
        // The interface combines a bitmap's colours; its alpha has no part in it.
        const QImage opaque = op.image.convertToFormat(QImage::Format_RGB32);
        source = paint([&](QPainter& p) { p.drawImage(op.target, opaque, op.source); });
        if (RopUsesPattern(code)) {
            QPainterPath area;
            area.addRect(op.target);
            pattern = paint([&](QPainter& p) { p.fillPath(area, op.brush); });
        }
        break;
    }
    case VectorOp::Kind::Text: return;
    }
    // Fills and strokes have a pattern alone; images decide the pixels they cover.
    const QImage& cover = source.isNull() ? pattern : source;
    for (int y = 0; y < box.height(); ++y) {
        const auto* c = reinterpret_cast<const QRgb*>(cover.constScanLine(y));
        const auto* s = source.isNull() ? nullptr : reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const auto* p = pattern.isNull() ? nullptr : reinterpret_cast<const QRgb*>(pattern.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(image_.scanLine(box.y() + y)) + box.x();
        for (int x = 0; x < box.width(); ++x) {
            if (qAlpha(c[x]) < 128)
                continue;
            const quint32 sv = s ? qUnpremultiply(s[x]) : 0;
            const quint32 pv = p && qAlpha(p[x]) >= 128 ? qUnpremultiply(p[x]) : 0;
            d[x] = 0xFF000000u | (ternary(code, pv, sv, d[x]) & 0x00FFFFFFu);
        }
    }
}

} // namespace

QSize RasterLayerSize(QSizeF devicePixels)
{
    double w = std::round(std::abs(devicePixels.width())), h = std::round(std::abs(devicePixels.height()));
    if (!(w >= 1) || !(h >= 1) || !std::isfinite(w * h))
        return QSize();
    if (w * h > double(kMaxRasterLayerPixels)) {
        const double scale = std::sqrt(double(kMaxRasterLayerPixels) / (w * h));
        w = std::max(1.0, std::floor(w * scale));
        h = std::max(1.0, std::floor(h * scale));
    }
    return QSize(int(w), int(h));
}

QImage RasterLayer(const VectorDrawing& drawing, QSize pixels, const MetafileClock& clock)
{
    const MetafileClock time = clock ? clock : StartedClock();
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kMaxRasterLayerPixels)
        return QImage();
    // Drawn over white and over black: where the two agree the pixel is opaque, where they
    // differ as a coverage does the paper shows through by as much, and any other pixel (one a
    // raster operation made of the paper's colour) keeps its colour over white.
    QImage onWhite(pixels, QImage::Format_RGB32), onBlack(pixels, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    onBlack.fill(Qt::black);
    for (QImage* image : {&onWhite, &onBlack}) {
        QPainter painter(image);
        Combiner sink(*image);
        drawing.play(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), sink, time);
    }
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* w = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int dr = qRed(w[x]) - qRed(b[x]), dg = qGreen(w[x]) - qGreen(b[x]), db = qBlue(w[x]) - qBlue(b[x]);
            const int lo = std::min({dr, dg, db}), hi = std::max({dr, dg, db});
            if (lo >= 0 && hi - lo <= 3) {
                const int a = 255 - (dr + dg + db) / 3;
                out[x] = qRgba(std::min(qRed(b[x]), a), std::min(qGreen(b[x]), a), std::min(qBlue(b[x]), a), a);
            } else {
                out[x] = w[x] | 0xFF000000u;
            }
        }
    }
    return layer;
}
