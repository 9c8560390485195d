/*
 * Plays EMF+ records and hands what they draw to a GdiPlayer as vector operations. play() cuts the
 * bytes into records and record() acts on them: object records fill numbered slots, state records
 * change the world transform, page scale and clip, and drawing records look up their pens,
 * brushes, paths, images and fonts in the slots. A slot must therefore be filled before a record
 * names it. Paths stay in world coordinates and travel with toDevice() as their transform, whereas
 * clips are mapped to device units at the moment they are set.
 */
#include "emfplusplayer.h"

#include "core/base/indexedimage.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QtEndian>
#include <QtMath>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Limits the total that a split object may announce, and so how far pending_ can grow.
constexpr quint32 kMaxObjectBytes = 64u * 1024 * 1024;
// With both sides within this limit, width times height stays below 2^31.
constexpr int kMaxSide = 32767;

// Reads little-endian values in turn; reading past the end yields zeros and clears ok.
class Cursor {
public:
    explicit Cursor(QByteArrayView b) : b_(b) {}
    bool ok() const { return ok_; }
    // Not negative, because at_ moves only after has() agreed or is set to the very end; has()
    // relies on that for its unsigned comparison.
    qsizetype left() const { return b_.size() - at_; }
    bool has(quint64 n) const { return n <= quint64(left()); }
    quint32 u32() { return read<quint32>(); }
    qint32 i32() { return read<qint32>(); }
    qint16 i16() { return read<qint16>(); }
    quint16 u16() { return read<quint16>(); }
    quint8 u8() { return read<quint8>(); }
    float f32()
    {
        const quint32 bits = read<quint32>();
        float f;
        std::memcpy(&f, &bits, 4);
        // Infinities and NaN become 0 here, so later range tests and transforms start from finite
        // numbers. The cursor stays ok, as the bytes themselves were there.
        return std::isfinite(f) ? f : 0.0f;
    }
    // Gives a view into the same bytes, without a copy, so it is valid only as long as they are.
    // When fewer than n bytes are left it takes none of them, jumps to the end and clears ok, so
    // that a later read cannot pick up stray values from the middle of a field.
    QByteArrayView take(quint64 n)
    {
        if (!has(n)) {
            ok_ = false;
            at_ = b_.size();
            return {};
        }
        const QByteArrayView v = b_.sliced(at_, qsizetype(n));
        at_ += qsizetype(n);
        return v;
    }
    void skip(quint64 n) { take(n); }
    QRectF rectF()
    {
        // Separate declarators are evaluated in order, which keeps the four reads in the order of
        // the data.
        const float x = f32(), y = f32(), w = f32(), h = f32();
        return QRectF(x, y, w, h);
    }
    QRectF rectI16()
    {
        const qint16 x = i16(), y = i16(), w = i16(), h = i16();
        return QRectF(x, y, w, h);
    }
    QPointF pointF()
    {
        const float x = f32(), y = f32();
        return QPointF(x, y);
    }
    QTransform matrix()
    {
        const float a = f32(), b = f32(), c = f32(), d = f32(), e = f32(), f = f32();
        return QTransform(a, b, c, d, e, f);
    }

private:
    template <typename T>
    T read()
    {
        // Same rule as take(): a value that is only partly there is not read, and the cursor stays
        // failed from then on.
        if (!has(sizeof(T))) {
            ok_ = false;
            at_ = b_.size();
            return T(0);
        }
        const T v = qFromLittleEndian<T>(b_.data() + at_);
        at_ += sizeof(T);
        return v;
    }

    QByteArrayView b_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

// fromRgba keeps the alpha in the top byte; the QColor constructor taking a QRgb would make the
// colour opaque.
QColor argb(quint32 v) { return QColor::fromRgba(v); }

// Points of a record: compressed (16-bit), relative (run-length coded offsets) or floats.
QPolygonF readPoints(Cursor& c, quint64 count, quint16 flags)
{
    QPolygonF p;
    if (flags & 0x0800) { // relative
        QPointF last;
        for (quint64 i = 0; i < count && c.ok(); ++i) {
            // One byte holds a 7-bit signed offset, two bytes a 15-bit one, with the top bit of
            // the first byte telling them apart. 0x05 is 5 and 0x7F is 127 - 128 = -1; 0x81 0x00
            // is 256, and 0xFF 0xFE is 0x7FFE - 0x8000 = -2.
            const auto coordinate = [&c]() -> int {
                const quint8 b = c.u8();
                if (!(b & 0x80))
                    return (b & 0x40) ? int(b) - 128 : int(b);
                const int v = ((b & 0x7F) << 8) | c.u8();
                return (v & 0x4000) ? v - 0x8000 : v;
            };
            const int x = coordinate();
            const int y = coordinate();
            // Offsets add up from the origin: (5, 3) then (-1, 2) give the points (5, 3) and (4,
            // 5).
            last += QPointF(x, y);
            p.append(last);
        }
        return p;
    }
    const quint64 each = (flags & 0x4000) ? 4 : 8;
    // Tested before reserve(), so a false count cannot ask for memory the data does not justify.
    // The skip then fails on purpose: it clears the cursor's ok for the caller, who gets an empty
    // list.
    if (!c.has(count * each)) {
        c.skip(count * each);
        return {};
    }
    p.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i)
        p.append((flags & 0x4000) ? QPointF(c.i16(), c.i16()) : c.pointF());
    return p;
}

QRectF readRect(Cursor& c, quint16 flags) { return (flags & 0x4000) ? c.rectI16() : c.rectF(); }

// Builds the 8 x 8 tile that a texture brush repeats. Both colours keep their alpha, so a
// transparent background lets the page show through.
QImage hatch(int style, const QColor& fore, const QColor& back)
{
    // The six common hatches; the others show as a 50 % mix.
    QImage img(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on;
            switch (style) {
            case 0: on = y == 0; break;
            case 1: on = x == 0; break;
            case 2: on = x == y; break;
            case 3: on = x == 7 - y; break;
            case 4: on = x == 0 || y == 0; break;
            case 5: on = x == y || x == 7 - y; break;
            default: on = (x + y) % 2 == 0; break;
            }
            img.setPixelColor(x, y, on ? fore : back);
        }
    return img;
}

} // namespace

// What one slot holds. A single struct serves the different kinds: parseObject() fills the members
// belonging to kind and leaves the others at their defaults, so users test kind before they read
// anything else.
struct EmfPlusPlayer::Object {
    enum Kind { Brush = 1, Pen = 2, Path = 3, Image = 5, Font = 6, Format = 7 };
    int kind = 0;
    QBrush brush;
    // Pen: width in its unit, the brush it strokes with, and the rest of its look.
    QPen pen;
    // Kept apart from pen because the final width depends on the transform in force when the pen
    // is used; penOf() works it out each time.
    double penWidth = 0;
    int penUnit = 0;
    QPainterPath path;
    QFont font;
    // In the unit of fontUnit. The QFont itself has a fixed size, and fontPixel() supplies the
    // scale between the two.
    double emSize = 0;
    int fontUnit = 3;
    int align = 0;
    int lineAlign = 0;
    QImage image;
};

EmfPlusPlayer::EmfPlusPlayer(GdiPlayer& gdi, bool plusOfDual) : gdi_(gdi), plusOfDual_(plusOfDual) {}

// The slots own their objects; the pointers handed out by value() elsewhere are only borrowed.
EmfPlusPlayer::~EmfPlusPlayer() { qDeleteAll(objects_); }

void EmfPlusPlayer::play(QByteArrayView records)
{
    Cursor c(records);
    // A record starts with 12 bytes: type, flags, size and data size. Fewer bytes than that at the
    // end are ignored, and playing stops early once gdi_ is exhausted.
    while (c.left() >= 12 && !gdi_.exhausted()) {
        const quint16 type = c.u16();
        const quint16 flags = c.u16();
        const quint32 size = c.u32();
        const quint32 dataSize = c.u32();
        // size counts the header, dataSize does not. The test for size < 12 must come first, or
        // size - 12 would wrap round. With size 28 and dataSize 14, 16 bytes are taken, 14 passed
        // on and 2 dropped as padding.
        if (size < 12 || dataSize > size - 12 || !c.has(size - 12)) {
            damaged_ = true;
            return;
        }
        const QByteArrayView all = c.take(size - 12);
        // Cleared before each record, so after play() the flag is set only if the last record
        // played was the one asking for plain records to follow.
        getDc_ = false;
        record(type, flags, all.first(dataSize));
    }
}

QTransform EmfPlusPlayer::toDevice() const
{
    // Pixels of the EMF+ device per page unit. Along x the resolution cancels out for physical
    // units: with unit 3, devicePixel() 1 and page scale 1, 72 units come to 96 device units at 96
    // dpi and at 192 dpi alike.
    double unit = 1;
    switch (pageUnit_) {
    case 3: unit = dpiX_ / 72; break;
    case 4: unit = dpiX_; break;
    case 5: unit = dpiX_ / 300; break;
    case 6: unit = dpiX_ / 25.4; break;
    default: break;
    }
    // Pixels of the EMF+ device into the device units of the metafile.
    const double toUnits = gdi_.devicePixel() * 96 / dpiX_;
    const double toUnitsY = gdi_.devicePixel() * 96 / dpiY_;
    // Qt applies the left factor first, so points pass through the world transform and then the
    // page scale.
    return state_.world * QTransform::fromScale(pageScale_ * unit * toUnits, pageScale_ * unit * dpiX_ / dpiY_ * toUnitsY);
}

double EmfPlusPlayer::fontPixel(const Object& font) const
{
    double em = font.emSize;
    switch (font.fontUnit) {
    case 3: em = em * dpiX_ / 72; break;
    case 4: em = em * dpiX_; break;
    case 5: em = em * dpiX_ / 300; break;
    case 6: em = em * dpiX_ / 25.4; break;
    default: break;
    }
    if (font.fontUnit != 0 && font.fontUnit != 2 && font.fontUnit != 1) {
        // Fonts in page units stay that size however the world is scaled.
        const double s = std::sqrt(std::abs(state_.world.determinant())) * pageScale_;
        if (s > 0)
            em /= s;
    }
    // Fonts are created at 256 pixels, so this is the factor from font pixels to world units. 12
    // points at 96 dpi are 16 pixels, which gives 0.0625 under an identity world and page scale 1.
    return em / 256;
}

// id is a colour when the record's flag says so, otherwise a slot number in its low byte. False
// means an empty slot or one of another kind, and the callers then draw nothing.
bool EmfPlusPlayer::brushOf(bool colour, quint32 id, QBrush& brush) const
{
    if (colour) {
        brush = QBrush(argb(id));
        return true;
    }
    const Object* o = objects_.value(int(id & 0xFF));
    if (!o || o->kind != Object::Brush)
        return false;
    brush = o->brush;
    return true;
}

bool EmfPlusPlayer::penOf(quint32 id, QPen& pen) const
{
    const Object* o = objects_.value(int(id & 0xFF));
    if (!o || o->kind != Object::Pen)
        return false;
    pen = o->pen;
    const QTransform m = toDevice();
    // The root of the determinant is the mean scale of the transform, a single figure even when x
    // and y are stretched differently. At 0 the shape has collapsed and the divisions below would
    // fail.
    const double scale = std::sqrt(std::abs(m.determinant()));
    if (scale <= 0)
        return false;
    double width = o->penWidth;
    if (o->penUnit != 0) {
        // A width in page units other than the world's stays that size on the page.
        double unit = 1;
        switch (o->penUnit) {
        case 3: unit = dpiX_ / 72; break;
        case 4: unit = dpiX_; break;
        case 5: unit = dpiX_ / 300; break;
        case 6: unit = dpiX_ / 25.4; break;
        default: break;
        }
        // Dividing by scale cancels what the stroke's transform will multiply back. With unit 3,
        // 96 dpi, devicePixel() 1 and scale 2, a width of 3 becomes 3 * 96 / 72 / 2 = 2 world
        // units, which is 4 on the device.
        width = width * unit * gdi_.devicePixel() * 96 / dpiX_ / scale;
    }
    // No line gets thinner than one device pixel; a width of 0 also ends up there.
    pen.setWidthF(std::max(width, gdi_.devicePixel() / scale));
    return true;
}

// Exactly one of brush and pen is given, and that decides between filling and stroking. An
// operation whose transform is not usable is dropped without marking the file damaged.
void EmfPlusPlayer::draw(const QPainterPath& path, const QBrush* brush, const QPen* pen)
{
    VectorOp op;
    op.kind = brush ? VectorOp::Kind::Fill : VectorOp::Kind::Stroke;
    op.transform = toDevice();
    op.path = path;
    if (brush)
        op.brush = *brush;
    if (pen)
        op.pen = *pen;
    if (GdiPlayer::transformUsable(op.transform))
        gdi_.recordOp(std::move(op), state_.clipIndex);
}

void EmfPlusPlayer::fill(const QPainterPath& path, const QBrush& brush) { draw(path, &brush, nullptr); }

void EmfPlusPlayer::stroke(const QPainterPath& path, const QPen& pen) { draw(path, nullptr, &pen); }

void EmfPlusPlayer::setWorld(const QTransform& world)
{
    // The new world is tried out through toDevice(), since it is the product with the page scale
    // that has to be usable. When it is not, the old one comes back and drawing goes on with it.
    const QTransform old = state_.world;
    state_.world = world;
    if (!GdiPlayer::transformUsable(toDevice())) {
        state_.world = old;
        gdi_.unsupported(QStringLiteral("an invalid transformation"));
    }
}

void EmfPlusPlayer::setClip(const QPainterPath& region, int mode)
{
    // Combine modes: 0 replace, 1 intersect, 2 union, 3 xor, 4 exclude, 5 complement.
    if (mode != 0 && !gdi_.admitClipWork(state_.clip.elementCount() + region.elementCount()))
        return;
    QPainterPath current = state_.clip;
    // Without a clip the whole plane is visible; a very large square stands for it, so that union,
    // exclusion and the others have a path to work on.
    if (!state_.clipped) {
        const QRectF f = QRectF(-1e7, -1e7, 2e7, 2e7);
        current = QPainterPath();
        current.addRect(f);
    }
    QPainterPath result;
    switch (mode) {
    case 0: result = region; break;
    case 1: result = state_.clipped ? current.intersected(region) : region; break;
    case 2: result = current.united(region); break;
    case 3: result = current.united(region).subtracted(current.intersected(region)); break;
    case 4: result = current.subtracted(region); break;
    case 5: result = region.subtracted(current); break;
    default: return;
    }
    state_.clipped = true;
    state_.clip = result;
    // Operations are recorded with the index of a clip rather than its path, so every new region
    // has to be added and its index stored along with it.
    state_.clipIndex = gdi_.addClip(result);
}

void EmfPlusPlayer::object(quint16 flags, QByteArrayView data)
{
    // The low byte is the slot, the next seven bits the kind and the top bit marks a split object:
    // 0x8503 is a piece of an image for slot 3.
    const int id = flags & 0xFF;
    const int kind = (flags >> 8) & 0x7F;
    if (flags & 0x8000) {
        // Continued: a total size, then a piece of the object.
        Cursor c(data);
        const quint32 total = c.u32();
        if (!c.ok() || total > kMaxObjectBytes) {
            damaged_ = true;
            return;
        }
        // Only one split object is collected at a time. A piece with another slot, kind or total
        // starts a new collection and drops the unfinished one.
        if (pendingId_ != id || pendingKind_ != kind || pendingTotal_ != total) {
            pending_.clear();
            pendingId_ = id;
            pendingKind_ = kind;
            pendingTotal_ = total;
        }
        const QByteArrayView piece = c.take(quint64(c.left()));
        // Added up in 64 bits so that the sum cannot wrap. Setting pendingId_ to -1 afterwards
        // matches no slot, as slots run from 0 to 255.
        if (quint64(pending_.size()) + quint64(piece.size()) > total) {
            damaged_ = true;
            pending_.clear();
            pendingId_ = -1;
            return;
        }
        pending_.append(piece.data(), piece.size());
        return;
    }
    if (pendingId_ == id && pendingKind_ == kind) {
        // The last piece of a continued object.
        if (quint64(pending_.size()) + quint64(data.size()) <= pendingTotal_ + 4) {
            pending_.append(data.data(), data.size());
            // parseObject() only gets a view, so whole keeps the bytes alive after pending_ has
            // been cleared for the next object.
            const QByteArray whole = pending_;
            pending_.clear();
            pendingId_ = -1;
            parseObject(id, kind, whole);
            return;
        }
        // Too much data for the announced total: the collected pieces are dropped and this record
        // is parsed as an object by itself.
        pending_.clear();
        pendingId_ = -1;
    }
    parseObject(id, kind, data);
}

// Builds an object from its complete data and puts it into slot id. The cases leave the switch
// with break, never with return, so whatever happens the slot ends up with a new object. If
// parsing stopped early, its path is empty or its image null, and the old object is gone all the
// same.
void EmfPlusPlayer::parseObject(int id, int kind, QByteArrayView data)
{
    auto o = std::make_unique<Object>();
    o->kind = kind;
    Cursor c(data);
    c.u32(); // version
    // Starts at the brush type. The version before it must have been read already, both for a
    // brush object and for the brush inside a pen.
    const auto readBrush = [this](Cursor& c, QBrush& brush) {
        const quint32 type = c.u32();
        switch (type) {
        case 0: brush = QBrush(argb(c.u32())); return true;
        case 1: {
            const int style = int(c.u32());
            const QColor fore = argb(c.u32()), back = argb(c.u32());
            brush = QBrush(hatch(style, fore, back));
            return true;
        }
        case 4: {
            c.u32(); // flags
            c.u32(); // wrap mode
            const QRectF r = c.rectF();
            const QColor start = argb(c.u32()), end = argb(c.u32());
            // The gradient runs from the left edge of the rectangle to the right edge with just
            // the two end colours. The data after them is not read, which does no harm because a
            // brush is the last thing in its object.
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, start);
            g.setColorAt(1, end);
            brush = QBrush(g);
            return true;
        }
        default:
            gdi_.unsupported(QStringLiteral("a texture or path gradient brush"));
            // Plain grey takes the place of the brush, so shapes filled with it stay visible.
            brush = QBrush(Qt::gray);
            return true;
        }
    };
    switch (kind) {
    case Object::Brush:
        readBrush(c, o->brush);
        break;
    case Object::Pen: {
        c.u32(); // type
        // Each bit announces an optional field, and the fields follow in the order of the tests
        // below. A field that is not used must still be read or skipped, or the ones after it,
        // down to the brush at the end, would be read from the wrong place.
        const quint32 f = c.u32();
        o->penUnit = int(c.u32());
        o->penWidth = c.f32();
        QPen pen(Qt::black);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        if (f & 0x01)
            c.skip(24);
        if (f & 0x02) {
            const quint32 cap = c.u32();
            pen.setCapStyle(cap == 2 ? Qt::RoundCap : cap == 1 ? Qt::SquareCap : Qt::FlatCap);
        }
        if (f & 0x04)
            c.u32();
        if (f & 0x08) {
            switch (c.u32()) {
            case 1: pen.setJoinStyle(Qt::BevelJoin); break;
            case 2: pen.setJoinStyle(Qt::RoundJoin); break;
            default: pen.setJoinStyle(Qt::MiterJoin); break;
            }
        }
        if (f & 0x10)
            pen.setMiterLimit(c.f32());
        if (f & 0x20) {
            const quint32 style = c.u32();
            // Qt numbers its dashed styles one higher: 1 becomes Qt::DashLine, which is 2, and 4
            // becomes Qt::DashDotDotLine, which is 5. Other values leave the line solid.
            if (style >= 1 && style <= 4)
                pen.setStyle(Qt::PenStyle(style + 1));
        }
        if (f & 0x40)
            c.u32();
        if (f & 0x80)
            pen.setDashOffset(c.f32());
        if (f & 0x100) {
            const quint32 n = c.u32();
            // The count is limited before the list is built. A pattern that is empty or too long
            // is skipped whole, and one longer than the data fails the cursor.
            if (n > 0 && n <= 64 && c.has(quint64(n) * 4)) {
                QList<qreal> dashes;
                for (quint32 i = 0; i < n; ++i)
                    dashes.append(std::max(0.01f, c.f32()));
                // Qt wants dashes and gaps in pairs, so a pattern of three lengths 4, 2, 1 becomes
                // 4, 2, 1, 1. The lower limit of 0.01 above keeps the entries positive.
                if (dashes.size() % 2)
                    dashes.append(dashes.last());
                pen.setDashPattern(dashes);
            } else {
                c.skip(quint64(n) * 4);
            }
        }
        if (f & 0x200)
            c.u32();
        if (f & 0x400)
            c.skip(quint64(c.u32()) * 4);
        if (f & 0x800) {
            gdi_.unsupported(QStringLiteral("custom line caps"));
            c.skip(c.u32());
        }
        if (f & 0x1000) {
            gdi_.unsupported(QStringLiteral("custom line caps"));
            c.skip(c.u32());
        }
        QBrush brush;
        c.u32(); // the brush's version
        readBrush(c, brush);
        pen.setBrush(brush);
        o->pen = pen;
        break;
    }
    case Object::Path: {
        const quint32 count = c.u32();
        const quint16 pathFlags = quint16(c.u32());
        // Asked before anything is read for the count, so an excessive path leaves the object
        // empty.
        if (!gdi_.roomFor(count))
            break;
        if (pathFlags & 0x1000) {
            gdi_.unsupported(QStringLiteral("run-length coded paths"));
            break;
        }
        const QPolygonF points = readPoints(c, count, pathFlags);
        const QByteArrayView types = c.take(count);
        // All or nothing: with a point or a type byte missing the path stays empty instead of
        // being drawn in part.
        if (!c.ok() || points.size() != qsizetype(count))
            break;
        QPainterPath& p = o->path;
        p.setFillRule(Qt::WindingFill);
        for (qsizetype i = 0; i < points.size(); ++i) {
            const quint8 t = quint8(types.at(i));
            switch (t & 0x07) {
            case 0: p.moveTo(points.at(i)); break;
            case 1: p.lineTo(points.at(i)); break;
            case 3:
                // A curve uses up three entries. Moving i on by two leaves it at the end point,
                // whose type byte carries the closing bit tested below: types 0, 3, 3, 0x83 give
                // one curve and a closed figure.
                if (i + 2 < points.size()) {
                    p.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
                    i += 2;
                }
                break;
            default: break;
            }
            if (quint8(types.at(std::min(i, points.size() - 1))) & 0x80)
                p.closeSubpath();
        }
        break;
    }
    case Object::Image: {
        const quint32 type = c.u32();
        if (type != 1) {
            gdi_.unsupported(QStringLiteral("pictures of other metafiles"));
            break;
        }
        const qint32 w = c.i32(), h = c.i32(), stride = c.i32();
        const quint32 format = c.u32();
        const quint32 bitmapType = c.u32();
        // The product is taken in 64 bits, and the pixels are admitted before any memory is spent
        // on them. On refusal the image stays null, and the records drawing it do nothing.
        if (!c.ok() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || !gdi_.admitPixels(qint64(w) * h))
            break;
        const QByteArrayView rest = c.take(quint64(c.left()));
        if (bitmapType == 1) {
            QByteArray bytes = rest.toByteArray();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // The size comes from the picture's own header before its pixels are decoded, so one
            // far larger than announced is turned away cheaply. For an announced 100 x 100 the
            // limit is 40000 pixels.
            const QSize size = reader.size();
            if (size.isValid() && size.width() <= kMaxSide && size.height() <= kMaxSide &&
                qint64(size.width()) * size.height() <= qint64(w) * h * 4)
                o->image = WithFullColorTable(reader.read());
        } else {
            QImage::Format f = QImage::Format_Invalid;
            int bytes = 0;
            switch (format) {
            case 0x0026200A: f = QImage::Format_ARGB32; bytes = 4; break;
            case 0x000E200B: f = QImage::Format_ARGB32_Premultiplied; bytes = 4; break;
            case 0x00022009: f = QImage::Format_RGB32; bytes = 4; break;
            case 0x00021808: f = QImage::Format_BGR888; bytes = 3; break;
            default: break;
            }
            // A row must hold w pixels, which also rules out a zero or negative stride, and all h
            // rows must lie within the data. Ten pixels of 3 bytes need a stride of at least 30.
            if (f != QImage::Format_Invalid && stride >= w * bytes && quint64(stride) * quint64(h) <= quint64(rest.size())) {
                QImage img(w, h, f);
                // Copied row by row because QImage pads its lines in its own way, which need not
                // match stride. The null test covers a failed allocation.
                for (int y = 0; y < h && !img.isNull(); ++y)
                    std::memcpy(img.scanLine(y), rest.data() + qsizetype(stride) * y, size_t(w) * bytes);
                if (f == QImage::Format_BGR888)
                    img = img.rgbSwapped().convertToFormat(QImage::Format_RGB32).rgbSwapped();
                o->image = img;
            }
        }
        if (o->image.isNull())
            gdi_.unsupported(QStringLiteral("a damaged bitmap"));
        break;
    }
    case Object::Font: {
        o->emSize = c.f32();
        o->fontUnit = int(c.u32());
        const quint32 style = c.u32();
        c.u32();
        const quint32 length = c.u32();
        // length counts 16-bit units, hence twice as many bytes. If they are not there, the loop
        // below ends at once through c.ok() and the default family is used.
        const QByteArrayView name = c.take(quint64(length) * 2);
        QString family;
        for (quint32 i = 0; i < length && c.ok(); ++i)
            family.append(QChar(qFromLittleEndian<quint16>(name.data() + 2 * i)));
        QFont font;
        if (!family.trimmed().isEmpty())
            font.setFamily(family.trimmed());
        // fontPixel() divides by this same 256, so the two must change together. The large size
        // without hinting makes the measured widths scale evenly.
        font.setPixelSize(256);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setBold(style & 1);
        font.setItalic(style & 2);
        font.setUnderline(style & 4);
        font.setStrikeOut(style & 8);
        o->font = font;
        break;
    }
    case Object::Format:
        c.u32(); // flags
        c.u32(); // language
        o->align = int(c.u32());
        o->lineAlign = int(c.u32());
        break;
    default:
        // Regions, image attributes and custom caps are not drawn here.
        if (kind != 8)
            gdi_.unsupported(QStringLiteral("EMF+ object %1").arg(kind));
        break;
    }
    if (!c.ok())
        damaged_ = true;
    // take() empties the slot and gives null if nothing was in it, which delete accepts. Only then
    // does the slot take over ownership from the unique_ptr.
    delete objects_.take(id);
    objects_.insert(id, o.release());
}

void EmfPlusPlayer::record(quint16 type, quint16 flags, QByteArrayView data)
{
    Cursor c(data);
    const bool colour = flags & 0x8000;
    switch (type) {
    case 0x4001: // header
        seenHeader_ = true;
        dual_ = flags & 1;
        c.u32();
        c.u32();
        {
            const quint32 dx = c.u32(), dy = c.u32();
            // Both values are divisors later, so 0 is refused along with absurd ones; the
            // resolution set before then stays.
            if (c.ok() && dx > 0 && dy > 0 && dx < 100000 && dy < 100000) {
                dpiX_ = dx;
                dpiY_ = dy;
            }
        }
        return;
    case 0x4002: // end of file
    case 0x4003: // comment
        return;
    case 0x4004: // get DC: plain records follow
        getDc_ = true;
        return;
    }
    // Drawing records of a dual file are drawn from the file's plain records.
    if (!drawsPlus()) {
        // Object and state records are passed over as well as drawing ones, so the slots stay
        // empty in this mode. The flag remembers that, after a header, something was left out.
        passedOver_ = passedOver_ || seenHeader_;
        return;
    }
    switch (type) {
    case 0x4008: object(flags, data); return;
    case 0x4009: { // clear
        const QColor colour = argb(c.u32());
        // The operation does not get toDevice(), so the large square is not moved by world or page
        // scale. The current clip still limits it.
        QPainterPath all;
        all.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
        VectorOp op;
        op.kind = VectorOp::Kind::Fill;
        op.path = all;
        op.brush = QBrush(colour);
        if (GdiPlayer::transformUsable(op.transform))
            gdi_.recordOp(std::move(op), state_.clipIndex);
        return;
    }
    case 0x400A:   // fill rectangles
    case 0x400B: { // draw rectangles
        QBrush brush;
        QPen pen;
        // Filling takes its brush or colour from the first word of the data, drawing takes its pen
        // from the low byte of the flags. That word has to be read before the count, so the order
        // matters here and in the shapes below.
        if (type == 0x400A ? !brushOf(colour, c.u32(), brush) : !penOf(flags, pen))
            return;
        const quint32 n = c.u32();
        // addRect() makes five path elements for each rectangle; the 64-bit product cannot wrap.
        if (!gdi_.roomFor(qint64(n) * 5))
            return;
        QPainterPath path;
        for (quint32 i = 0; i < n && c.ok(); ++i)
            path.addRect(readRect(c, flags));
        if (!c.ok()) {
            damaged_ = true;
            return;
        }
        if (type == 0x400A)
            fill(path, brush);
        else
            stroke(path, pen);
        return;
    }
    case 0x400C:   // fill polygon
    case 0x400D: { // draw lines, closed when the flag says so
        QBrush brush;
        QPen pen;
        if (type == 0x400C ? !brushOf(colour, c.u32(), brush) : !penOf(flags, pen))
            return;
        const quint32 n = c.u32();
        if (!gdi_.roomFor(n))
            return;
        QPainterPath path;
        path.addPolygon(readPoints(c, n, flags));
        if (type == 0x400C || (flags & 0x2000))
            path.closeSubpath();
        if (type == 0x400C)
            fill(path, brush);
        else
            stroke(path, pen);
        return;
    }
    case 0x400E: { // fill ellipse
        QBrush brush;
        if (!brushOf(colour, c.u32(), brush))
            return;
        QPainterPath path;
        path.addEllipse(readRect(c, flags));
        fill(path, brush);
        return;
    }
    case 0x400F: { // draw ellipse
        QPen pen;
        if (!penOf(flags, pen))
            return;
        QPainterPath path;
        path.addEllipse(readRect(c, flags));
        stroke(path, pen);
        return;
    }
    case 0x4010:   // fill pie
    case 0x4011:   // draw pie
    case 0x4012: { // draw arc
        QBrush brush;
        QPen pen;
        if (type == 0x4010 ? !brushOf(colour, c.u32(), brush) : !penOf(flags, pen))
            return;
        const double start = c.f32(), sweep = c.f32();
        const QRectF box = readRect(c, flags);
        // Angles run clockwise on the page from the x axis.
        QPainterPath path;
        if (type == 0x4012) {
            // Qt counts angles anticlockwise, hence the signs: start 0 and sweep 90 go from three
            // o'clock down to six. arcMoveTo() comes first so that no line is drawn from the
            // path's origin to the arc.
            path.arcMoveTo(box, -start);
            path.arcTo(box, -start, -sweep);
        } else {
            // Starting at the centre makes arcTo() add the first straight edge, and closing the
            // figure adds the second.
            path.moveTo(box.center());
            path.arcTo(box, -start, -sweep);
            path.closeSubpath();
        }
        if (type == 0x4010)
            fill(path, brush);
        else
            stroke(path, pen);
        return;
    }
    case 0x4014:   // fill path
    case 0x4015: { // draw path
        // Here the flags name the path, so the pen comes from the data as the brush does, unlike
        // in the shapes above.
        const Object* o = objects_.value(flags & 0xFF);
        if (!o || o->kind != Object::Path)
            return;
        if (type == 0x4014) {
            QBrush brush;
            if (brushOf(colour, c.u32(), brush))
                fill(o->path, brush);
        } else {
            QPen pen;
            if (penOf(c.u32(), pen))
                stroke(o->path, pen);
        }
        return;
    }
    case 0x4019: { // draw Bézier curves
        QPen pen;
        if (!penOf(flags, pen))
            return;
        const quint32 n = c.u32();
        if (!gdi_.roomFor(n))
            return;
        const QPolygonF p = readPoints(c, n, flags);
        if (p.size() < 4)
            return;
        QPainterPath path(p.first());
        // After the first point each curve takes three more, sharing its start with the end of the
        // one before. Seven points give two curves; with six, the last two are left over and
        // ignored.
        for (qsizetype i = 1; i + 2 < p.size(); i += 3)
            path.cubicTo(p.at(i), p.at(i + 1), p.at(i + 2));
        stroke(path, pen);
        return;
    }
    case 0x401A:   // draw image
    case 0x401B: { // draw image to a parallelogram
        const Object* o = objects_.value(flags & 0xFF);
        c.u32(); // image attributes
        const qint32 unit = c.i32();
        const QRectF source = c.rectF();
        // Only a source rectangle in unit 2 is handled, and it is passed on unconverted.
        if (!o || o->kind != Object::Image || o->image.isNull() || unit != 2)
            return;
        VectorOp op;
        op.kind = VectorOp::Kind::Image;
        op.image = o->image;
        op.source = source;
        if (type == 0x401A) {
            op.target = readRect(c, flags);
            op.transform = toDevice();
        } else {
            if (c.u32() != 3)
                return;
            const QPolygonF p = readPoints(c, 3, flags);
            if (p.size() != 3)
                return;
            // The unit square onto the parallelogram of its upper-left, upper-right and
            // lower-left corners.
            op.target = QRectF(0, 0, 1, 1);
            // The columns of edges run from the first corner: with (10, 10), (30, 10) and (10,
            // 50), the point (1, 1) lands on (30, 50).
            op.transform = QTransform(p[1].x() - p[0].x(), p[1].y() - p[0].y(), p[2].x() - p[0].x(), p[2].y() - p[0].y(),
                                      p[0].x(), p[0].y()) *
                           toDevice();
        }
        if (GdiPlayer::transformUsable(op.transform))
            gdi_.recordOp(std::move(op), state_.clipIndex);
        return;
    }
    case 0x401C: { // draw string
        const Object* font = objects_.value(flags & 0xFF);
        QBrush brush;
        if (!brushOf(colour, c.u32(), brush) || !font || font->kind != Object::Font)
            return;
        // An empty slot, or one of another kind, means no format; the text then starts at the
        // upper left of the layout.
        const Object* format = objects_.value(int(c.u32() & 0xFF));
        const quint32 length = c.u32();
        const QRectF layout = c.rectF();
        const QByteArrayView chars = c.take(quint64(length) * 2);
        if (!c.ok())
            return;
        QString text;
        for (quint32 i = 0; i < length; ++i)
            text.append(QChar(qFromLittleEndian<quint16>(chars.data() + 2 * i)));
        const double unit = fontPixel(*font);
        if (!(unit > 0))
            return;
        const QFontMetricsF m(font->font);
        const double width = m.horizontalAdvance(text) * unit;
        const int align = format && format->kind == Object::Format ? format->align : 0;
        const int lineAlign = format && format->kind == Object::Format ? format->lineAlign : 0;
        // Text is placed by its baseline, so the ascent is added to the top edge. The font's
        // measures are in font pixels and need unit to become world lengths. Centred in a layout
        // from 100 to 300, a text 50 wide starts at 200 - 25 = 175.
        double x = layout.x(), y = layout.y() + m.ascent() * unit;
        if (layout.width() > 0) {
            if (align == 1)
                x = layout.center().x() - width / 2;
            else if (align == 2)
                x = layout.right() - width;
        }
        // A layout of no height, like one of no width above, is only a point to start from, so
        // there is nothing to align within.
        if (layout.height() > 0) {
            const double h = (m.ascent() + m.descent()) * unit;
            if (lineAlign == 1)
                y = layout.center().y() - h / 2 + m.ascent() * unit;
            else if (lineAlign == 2)
                y = layout.bottom() - h + m.ascent() * unit;
        }
        VectorOp op;
        op.kind = VectorOp::Kind::Text;
        op.font = font->font;
        op.runs = {{QPointF(0, 0), text}};
        op.pen = QPen(brush.color());
        // From font pixels to world size, then to the place found above, then to the device. The
        // text goes out as one run, not broken at the layout's width.
        op.transform = QTransform::fromScale(unit, unit) * QTransform::fromTranslate(x, y) * toDevice();
        if (GdiPlayer::transformUsable(op.transform))
            gdi_.recordOp(std::move(op), state_.clipIndex);
        return;
    }
    case 0x4036: { // driver string: glyph numbers, or characters, each at a place of its own
        const Object* font = objects_.value(flags & 0xFF);
        QBrush brush;
        if (!brushOf(colour, c.u32(), brush) || !font || font->kind != Object::Font)
            return;
        const quint32 options = c.u32();
        const bool hasMatrix = c.u32() != 0;
        const quint32 count = c.u32();
        const QByteArrayView values = c.take(quint64(count) * 2);
        const QByteArrayView places = c.take(quint64(count) * 8);
        // The matrix lies behind both arrays, so it can be read only once they have been taken.
        const QTransform matrix = hasMatrix ? c.matrix() : QTransform();
        const double unit = fontPixel(*font);
        if (!c.ok() || count == 0 || !(unit > 0) || !gdi_.roomFor(count))
            return;
        if (options & 0x2) {
            gdi_.unsupported(QStringLiteral("EMF+ vertical text"));
            return;
        }
        const bool characters = options & 0x1;
        QList<quint16> glyphs;
        for (quint32 i = 0; i < count; ++i)
            glyphs.append(qFromLittleEndian<quint16>(values.data() + 2 * i));
        GdiPlayer::GlyphTable table;
        if (!characters) {
            // Glyph numbers mean something only in a particular font, so a raw font is looked up
            // for them; if none is found, nothing is drawn.
            table = gdi_.glyphTable(font->font, font->font.family(), glyphs);
            if (table.count == 0)
                return;
        }
        // Places in world units, turned into font pixels; with realized advances only the
        // first is given and the font's advances lead on from it.
        const bool realized = options & 0x4;
        const QFontMetricsF metrics(font->font);
        Cursor at(places);
        QPointF pen = at.pointF();
        VectorOp op;
        op.kind = VectorOp::Kind::Text;
        op.font = font->font;
        op.pen = QPen(brush.color());
        QList<quint32> known;
        QList<QPointF> positions;
        for (quint32 i = 0; i < count; ++i) {
            // All places are in world units. The first one was read before the loop, so the loop
            // reads on only from the second. Dividing by unit gives font pixels: with 0.0625, the
            // place (16, 32) becomes (256, 512).
            const QPointF place = realized || i == 0 ? pen : at.pointF();
            const quint16 g = glyphs.at(i);
            double advance = 0;
            if (characters) {
                op.runs.append({place / unit, QString(QChar(g))});
                advance = metrics.horizontalAdvance(QChar(g));
            } else if (table.has(g)) {
                // known and positions grow together, as Qt pairs them by index. A glyph the table
                // lacks is left out, but its place has been read by then, so those after it keep
                // theirs.
                known.append(g);
                positions.append(place / unit);
                advance = table.font.advancesForGlyphIndexes(QList<quint32>{g}, QRawFont::UseDesignMetrics).value(0).x();
            }
            pen = place + QPointF(advance * unit, 0);
        }
        if (!known.isEmpty()) {
            op.glyphs.setRawFont(table.font);
            op.glyphs.setGlyphIndexes(known);
            op.glyphs.setPositions(positions);
            op.glyphs.setUnderline(font->font.underline());
            op.glyphs.setStrikeOut(font->font.strikeOut());
        }
        if (op.runs.isEmpty() && op.glyphs.isEmpty())
            return;
        // The record's matrix acts after the scaling by unit, and so turns or slants the places as
        // well as the glyphs.
        op.transform = QTransform::fromScale(unit, unit) * matrix * toDevice();
        if (GdiPlayer::transformUsable(op.transform))
            gdi_.recordOp(std::move(op), state_.clipIndex);
        return;
    }
    case 0x4025:   // save
    case 0x4027:   // begin container
    case 0x4028: { // begin container, no parameters
        if (type == 0x4027) {
            const QRectF dest = c.rectF(), src = c.rectF();
            if (saved_.size() >= 1000)
                return;
            saved_.insert(c.u32(), state_);
            // Maps src onto dest ahead of the present world: with src (0, 0, 100, 100) and dest
            // (50, 50, 200, 200), the point (10, 10) goes to (70, 70). An empty src would divide
            // by zero and leaves the world alone, though the state has been saved.
            if (c.ok() && src.width() != 0 && src.height() != 0)
                setWorld(QTransform::fromTranslate(-src.x(), -src.y()) *
                         QTransform::fromScale(dest.width() / src.width(), dest.height() / src.height()) *
                         QTransform::fromTranslate(dest.x(), dest.y()) * state_.world);
            return;
        }
        // The limit stops a file from piling up saved states without end. An index used again
        // replaces the state saved under it.
        if (saved_.size() < 1000)
            saved_.insert(c.u32(), state_);
        return;
    }
    case 0x4026:   // restore
    case 0x4029: { // end container
        // take() removes the saved state, so each can be restored once; an unknown index changes
        // nothing.
        const quint32 index = c.u32();
        if (saved_.contains(index))
            state_ = saved_.take(index);
        return;
    }
    case 0x402A: {
        const QTransform t = c.matrix();
        if (c.ok())
            setWorld(t);
        return;
    }
    case 0x402B: state_.world = QTransform(); return;
    case 0x402C:
    case 0x402D:
    case 0x402E:
    case 0x402F: {
        // The order of the product matters: with a world that doubles, a move by (10, 10) takes
        // the origin to (20, 20) when prepended and to (10, 10) when appended.
        QTransform t;
        if (type == 0x402C)
            t = c.matrix();
        else if (type == 0x402D)
            t = QTransform::fromTranslate(c.f32(), c.f32());
        else if (type == 0x402E)
            t = QTransform::fromScale(c.f32(), c.f32());
        else
            t.rotate(c.f32());
        if (!c.ok())
            return;
        // Appended (after the world transform) or prepended.
        setWorld((flags & 0x2000) ? state_.world * t : t * state_.world);
        return;
    }
    case 0x4030:
        pageUnit_ = flags & 0xFF;
        pageScale_ = c.f32();
        // The negated test also catches zero and negative scales. An unusable value gives 1, not
        // the scale that was set before.
        if (!(pageScale_ > 1e-6) || pageScale_ > 1e6)
            pageScale_ = 1;
        return;
    case 0x4031:
        // The three members belong together: an unclipped state goes with an empty path and index
        // 0.
        state_.clipped = false;
        state_.clip = QPainterPath();
        state_.clipIndex = 0;
        return;
    case 0x4032: {
        // Mapped with the transform in force now, as setClip() expects device units. Bits 8 to 11
        // of the flags hold the combine mode.
        QPainterPath r;
        r.addRect(c.rectF());
        if (c.ok())
            setClip(toDevice().map(r), (flags >> 8) & 0x0F);
        return;
    }
    case 0x4033: {
        const Object* o = objects_.value(flags & 0xFF);
        if (o && o->kind == Object::Path)
            setClip(toDevice().map(o->path), (flags >> 8) & 0x0F);
        return;
    }
    case 0x4035: {
        const QPointF d = c.pointF();
        if (state_.clipped && c.ok()) {
            // The offset is a distance, not a place, so the mapped origin is subtracted to remove
            // the transform's own shift. If the transform doubles and then moves by 100, an offset
            // of 5 maps to 110 - 100 = 10.
            const QTransform m = toDevice();
            state_.clip.translate(m.map(d) - m.map(QPointF()));
            state_.clipIndex = gdi_.addClip(state_.clip);
        }
        return;
    }
    // Settings of quality and origin change nothing drawn here.
    case 0x401D:
    case 0x401E:
    case 0x401F:
    case 0x4020:
    case 0x4021:
    case 0x4022:
    case 0x4023:
    case 0x4024: return;
    case 0x4013:
    case 0x4034: gdi_.unsupported(QStringLiteral("EMF+ regions")); return;
    case 0x4016:
    case 0x4017:
    case 0x4018: gdi_.unsupported(QStringLiteral("EMF+ curves")); return;
    default: gdi_.unsupported(QStringLiteral("EMF+ record %1").arg(type, 4, 16, QLatin1Char('0'))); return;
    }
}
