// Enhanced metafiles (".emf"): a header giving the picture's frame in hundredths of a millimetre
// and the reference device, then records of 32-bit sizes. libuemf checks each record's own
// offsets and counts against its size before the record is read. EMF+ records (in comments)
// are left to the EMF+ player; a dual file draws from its plain records unless they draw
// nothing.
#include "dibimage.h"
#include "emfplusplayer.h"
#include "gdiplayer.h"
#include "metafile.h"
#include "rasterlayer.h"
#include "core/base/codepage.h"
#include "core/localeids.h"

#include <QHash>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <uemf.h>
#include <uemf_safe.h>
#include <variant>

namespace {

// One record's bytes, read by offset from the record's start; callers check the size first.
class Rec {
public:
    // Holds a view, not a copy, so the file's bytes must outlive the Rec. Offsets count from the
    // record's type field: the 32-bit type is at 0, the size at 4, and the first field of its own
    // at 8.
    explicit Rec(QByteArrayView bytes) : b_(bytes) {}
    qsizetype size() const { return b_.size(); }
    // n is the end of the last field wanted, not its start: reading a 32-bit field at 8 needs
    // has(12).
    bool has(qsizetype n) const { return b_.size() >= n; }
    // The readers check no bounds themselves. They take bytes at any alignment and in the file's
    // little-endian order, whatever the machine's own order is.
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(b_.data() + at); }
    qint32 i32(qsizetype at) const { return qFromLittleEndian<qint32>(b_.data() + at); }
    qint16 i16(qsizetype at) const { return qFromLittleEndian<qint16>(b_.data() + at); }
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(b_.data() + at); }
    float f32(qsizetype at) const
    {
        // The bits are put in the machine's byte order as an integer first and then copied into
        // the float, because reading them through a float pointer would break the aliasing rules.
        const quint32 bits = u32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    QPointF point(qsizetype at) const { return QPointF(i32(at), i32(at + 4)); }
    // Built from two stored corners, so width or height is negative when the file gives them in
    // reverse order; a caller that needs an ordered rectangle normalizes it.
    QRectF rect(qsizetype at) const { return QRectF(QPointF(i32(at), i32(at + 4)), QPointF(i32(at + 8), i32(at + 12))); }
    QSizeF size(qsizetype at) const { return QSizeF(i32(at), i32(at + 4)); }
    // bytes [offset, offset + count) when they lie inside the record.
    std::optional<QByteArrayView> span(quint64 offset, quint64 count) const
    {
        // Written as a subtraction because offset + count could wrap round. With 100 bytes, offset
        // 96 and count 8 fail since only 4 remain, while offset 100 and count 0 give an empty
        // view.
        if (offset > quint64(b_.size()) || count > quint64(b_.size()) - offset)
            return std::nullopt;
        return b_.sliced(qsizetype(offset), qsizetype(count));
    }
    // The file stores the two matrix rows and then the translation, which is the order QTransform
    // takes its six values in.
    QTransform xform(qsizetype at) const { return QTransform(f32(at), f32(at + 4), f32(at + 8), f32(at + 12), f32(at + 16), f32(at + 20)); }

private:
    QByteArrayView b_;
};

using GdiObject = std::variant<std::monostate, GdiPen, GdiBrush, GdiFont, QList<QRgb>>;

// Bounds the object table, whose indexes come from the file; put() enforces it.
constexpr qsizetype kMaxObjects = 65535;
// An index with this bit set names one of GDI's stock objects instead of an entry in the object
// table.
constexpr quint32 kStock = 0x80000000;

// Red is in the lowest byte, the reverse of QRgb: 0x00FF8000 gives red 0, green 128 and blue 255.
// The top byte is ignored here; color() looks at it first.
QColor colorOf(quint32 ref) { return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }

// The rectangles of region data (a 32-byte header then 16-byte rectangles) as a path; nullopt
// when damaged or past the player's room.
std::optional<QPainterPath> regionPath(QByteArrayView data, GdiPlayer& gdi)
{
    // The count below is read from inside the 32-byte header, so the header has to be there before
    // anything else is looked at.
    if (data.size() < 32)
        return std::nullopt;
    const Rec r(data);
    const quint64 count = r.u32(8);
    // Dividing the space keeps a huge count from overflowing: 64 bytes of data leave room for (64
    // - 32) / 16 = 2 rectangles. Each rectangle adds five elements to a path, hence the factor in
    // the room asked for.
    if (count > quint64(data.size() - 32) / 16 || !gdi.roomFor(qint64(count) * 5))
        return std::nullopt;
    QPainterPath path;
    // Rectangles of a region may overlap. With the odd-even rule an overlap would become a hole;
    // with this rule it stays filled, as normalizing gives the rectangles one common direction.
    path.setFillRule(Qt::WindingFill);
    for (quint64 i = 0; i < count; ++i)
        path.addRect(r.rect(qsizetype(32 + 16 * i)).normalized());
    return path;
}

// A block transfer whose raster operation uses no source: its destination and operation.
// Writers leave such a record's source fields empty or describe an empty bitmap there; they
// are not read. nullopt for any other record, and for one shorter than its fixed part.
struct SourcelessBlit {
    QRectF dest;
    // The whole 32-bit operation as stored; only the test for a source reduces it with RopCode.
    quint32 rop = 0;
};
// Both the check in ReadEmf and EmfPlayer::blit call this, so a record excused from the library's
// check is also drawn without its source fields being read. Keep the two uses in step.
std::optional<SourcelessBlit> sourcelessBlit(quint32 type, const Rec& r)
{
    // These two types keep the destination as position and size at 24 to 40 and the operation at
    // 40. The size test comes first in the condition because the operation is read only if it
    // passes.
    if ((type == 76 || type == 77) && r.has(type == 76 ? 100 : 108) && !RopUsesSource(RopCode(r.u32(40))))
        return SourcelessBlit{QRectF(r.i32(24), r.i32(28), r.i32(32), r.i32(36)), r.u32(40)};
    // This type keeps the destination's size apart from its position, at 72, and its operation at
    // 68.
    if (type == 81 && r.has(80) && !RopUsesSource(RopCode(r.u32(68))))
        return SourcelessBlit{QRectF(r.i32(24), r.i32(28), r.i32(72), r.i32(76)), r.u32(68)};
    return std::nullopt;
}

// Turns plain records into calls on the GdiPlayer, which holds the drawing state, and keeps here
// only the object table and the palette. Records must be played in file order, since later ones
// refer to objects and colours set up by earlier ones. A record that fails a size check is left
// out and playing goes on, with damaged_ remembering it for the end.
class EmfPlayer {
public:
    EmfPlayer(GdiPlayer& gdi) : gdi_(gdi) {}
    void play(quint32 type, const Rec& r);
    bool damaged() const { return damaged_; }

private:
    // The gate before fixed fields are read: a false answer has already noted the damage, so the
    // caller only has to return.
    bool need(const Rec& r, qsizetype n)
    {
        if (r.has(n))
            return true;
        damaged_ = true;
        return false;
    }
    // The count at offset at of items of each bytes from start; nullopt (and the record left
    // out) when they overrun the record or the drawing's room.
    std::optional<quint64> counted(const Rec& r, qsizetype at, qsizetype start, quint64 each);
    void put(quint32 index, GdiObject object);
    void select(quint32 index);
    QColor color(quint32 ref) const;
    QPolygonF points(const Rec& r, qsizetype at, quint64 n, bool small) const;
    void poly(quint32 type, const Rec& r, bool small);
    void polyPoly(quint32 type, const Rec& r, bool small);
    void text(const Rec& r, qsizetype emrtext, bool wide);
    std::optional<QImage> bitmapOf(const Rec& r, quint32 usage, qsizetype offsets, bool alpha, int* storedHeight = nullptr);
    void blit(quint32 type, const Rec& r);
    void fillRegion(quint32 type, const Rec& r);
    void gradient(const Rec& r);

    GdiPlayer& gdi_;
    // Keyed by the index the file chose. A new object under a used index replaces the old one, and
    // a delete record (type 40) removes it.
    QHash<quint32, GdiObject> objects_;
    // Read at the moment a colour is resolved: a pen or brush is stored with its final colour, so
    // selecting another palette later does not change it.
    QList<QRgb> palette_;
    // Stays set once set; one bad record is enough for the whole pass to be reported as damaged.
    bool damaged_ = false;
};

// start must lie past the count field, because checking start is what makes reading the count
// valid. Running out of room returns nullopt without marking damage, as the record itself is
// sound.
std::optional<quint64> EmfPlayer::counted(const Rec& r, qsizetype at, qsizetype start, quint64 each)
{
    if (!need(r, start))
        return std::nullopt;
    const quint64 n = r.u32(at);
    // A division, so that n times each cannot overflow: a 40-byte record with 4-byte points from
    // 28 holds at most (40 - 28) / 4 = 3.
    if (n > quint64(r.size() - start) / each) {
        damaged_ = true;
        return std::nullopt;
    }
    if (!gdi_.roomFor(qint64(n)))
        return std::nullopt;
    return n;
}

// A top byte of 1 marks a palette index in the low 16 bits: 0x01000003 is entry 3 of palette_, or
// black when the palette is shorter. Any other top byte leaves a plain colour.
QColor EmfPlayer::color(quint32 ref) const
{
    if ((ref >> 24) == 1) {
        const quint32 index = ref & 0xFFFF;
        return index < quint32(palette_.size()) ? QColor(palette_.at(index)) : QColor(Qt::black);
    }
    return colorOf(ref);
}

void EmfPlayer::put(quint32 index, GdiObject object)
{
    // Stock objects are fixed, so a record cannot define one. This also keeps indexes with the top
    // bit out of objects_.
    if (index & kStock)
        return;
    // A full table still accepts a new object under an index already in it, since that does not
    // make it larger.
    if (objects_.size() >= kMaxObjects && !objects_.contains(index)) {
        gdi_.unsupported(QStringLiteral("too many objects"));
        return;
    }
    objects_.insert(index, std::move(object));
}

// Handles pens, brushes, fonts and the stock objects. A palette from the table is not taken here,
// as palettes are selected by a record of their own, type 48 in play().
void EmfPlayer::select(quint32 index)
{
    if (index & kStock) {
        // With the top bit removed, 0 to 4 are solid brushes from white to black, 5 is the hollow
        // brush, 6 to 8 are the white, black and null pens, and the fonts share one default. For
        // example 0x80000005 selects the hollow brush.
        switch (index & ~kStock) {
        case 0: gdi_.selectBrush(GdiBrush{0, Qt::white, 0, {}}); break;
        case 1: gdi_.selectBrush(GdiBrush{0, QColor(0xC0, 0xC0, 0xC0), 0, {}}); break;
        case 2: gdi_.selectBrush(GdiBrush{0, QColor(0x80, 0x80, 0x80), 0, {}}); break;
        case 3: gdi_.selectBrush(GdiBrush{0, QColor(0x40, 0x40, 0x40), 0, {}}); break;
        case 4: gdi_.selectBrush(GdiBrush{0, Qt::black, 0, {}}); break;
        case 5: gdi_.selectBrush(GdiBrush{1, Qt::white, 0, {}}); break;
        case 6: gdi_.selectPen(GdiPen{0, 0, Qt::white, {}}); break;
        case 7: gdi_.selectPen(GdiPen{0, 0, Qt::black, {}}); break;
        case 8: gdi_.selectPen(GdiPen{5, 0, Qt::black, {}}); break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17: gdi_.selectFont(GdiFont()); break;
        case 15: palette_.clear(); break;
        default: break;
        }
        return;
    }
    const auto it = objects_.constFind(index);
    // An index with nothing under it leaves the earlier selection in force and is not counted as
    // damage.
    if (it == objects_.constEnd())
        return;
    if (const auto* pen = std::get_if<GdiPen>(&*it))
        gdi_.selectPen(*pen);
    else if (const auto* brush = std::get_if<GdiBrush>(&*it))
        gdi_.selectBrush(*brush);
    else if (const auto* font = std::get_if<GdiFont>(&*it))
        gdi_.selectFont(*font);
}

// Does no checking: callers have made sure that n points fit from at on. A small point is two
// signed 16-bit values in 4 bytes, the other kind two 32-bit values in 8.
QPolygonF EmfPlayer::points(const Rec& r, qsizetype at, quint64 n, bool small) const
{
    QPolygonF p;
    p.reserve(qsizetype(n));
    for (quint64 i = 0; i < n; ++i)
        p.append(small ? QPointF(r.i16(at + 4 * i), r.i16(at + 4 * i + 2)) : r.point(at + 8 * i));
    return p;
}

void EmfPlayer::poly(quint32 type, const Rec& r, bool small)
{
    // The 16 bytes from 8 to 24 are the record's bounds, which the drawing does not need; the
    // count follows at 24 and the points at 28.
    const std::optional<quint64> n = counted(r, 24, 28, small ? 4 : 8);
    if (!n)
        return;
    const QPolygonF p = points(r, 28, *n, small);
    // The 16-bit types from 85 to 91 follow the 32-bit types from 2 to 8 in the same order, 83
    // higher: 86 becomes 3, a polygon.
    switch (small ? type - 83 : type) {
    case 2: gdi_.polyBezier(p); break;
    case 3: gdi_.polygon(p); break;
    case 4: gdi_.polyline(p); break;
    case 5: gdi_.polyBezierTo(p); break;
    case 6: gdi_.polylineTo(p); break;
    default: break;
    }
}

void EmfPlayer::polyPoly(quint32 type, const Rec& r, bool small)
{
    // The fixed part ends at 32. After it come one 32-bit point count for each polygon and then
    // the points of all polygons in one run.
    if (!need(r, 32))
        return;
    const quint64 polys = r.u32(24), total = r.u32(28);
    const quint64 room = quint64(r.size() - 32);
    // The order matters: the subtraction cannot go below zero because the first test has shown
    // that the counts fit. With 48 bytes after the fixed part, two polygons and 4-byte points, up
    // to (48 - 8) / 4 = 10 points pass.
    if (polys > room / 4 || total > (room - polys * 4) / (small ? 4 : 8)) {
        damaged_ = true;
        return;
    }
    if (!gdi_.roomFor(qint64(total + polys)))
        return;
    QList<QPolygonF> list;
    qsizetype at = qsizetype(32 + 4 * polys);
    quint64 used = 0;
    for (quint64 i = 0; i < polys; ++i) {
        const quint64 n = r.u32(qsizetype(32 + 4 * i));
        // Each count is held against what is left of the checked total, so the reads stay inside
        // the record even if the counts disagree with it. Polygons already gathered are dropped
        // too, since drawing starts only after the loop.
        if (n > total - used) {
            damaged_ = true;
            return;
        }
        list.append(points(r, at, n, small));
        at += qsizetype(n * (small ? 4 : 8));
        used += n;
    }
    // Type 7, or 90 in the 16-bit form, is open lines; the other type is closed polygons.
    if ((small ? type - 83 : type) == 7)
        gdi_.polyPolyline(list);
    else
        gdi_.polyPolygon(list);
}

// at is where the text's own part starts, 36 for a single text or further on for each entry of a
// list. The string becomes glyph numbers or characters, the advances are matched to it, and both
// go to the GdiPlayer with the options it knows.
void EmfPlayer::text(const Rec& r, qsizetype at, bool wide)
{
    // The text's own part: reference point, character count, string offset, options, then the
    // rectangle unless the options say none, then the advances' offset.
    if (!need(r, at + 20))
        return;
    const QPointF reference = r.point(at);
    const quint64 n = r.u32(at + 8);
    const quint32 offString = r.u32(at + 12);
    const quint32 options = r.u32(at + 16);
    qsizetype next = at + 20;
    QRectF rect;
    // The optional rectangle moves the field after it: with at = 36 the advances' offset is at 72
    // when a rectangle is stored and at 56 when it is not.
    if (!(options & 0x100)) {
        if (!need(r, at + 36))
            return;
        rect = r.rect(at + 20);
        next = at + 36;
    }
    if (!need(r, next + 4))
        return;
    const quint32 offDx = r.u32(next);
    // Glyph numbers are 16-bit words whichever record carries them.
    const bool glyphs = options & 0x10;
    // The string's offset counts from the start of the record, not from at. n is 64 bits wide
    // here, so doubling a 32-bit count cannot overflow.
    const std::optional<QByteArrayView> bytes = r.span(offString, n * (wide || glyphs ? 2 : 1));
    if (!bytes) {
        damaged_ = true;
        return;
    }
    if (!gdi_.roomFor(qint64(n)))
        return;
    QString s;
    QList<quint16> numbers;
    if (glyphs) {
        numbers.resize(qsizetype(n));
        for (quint64 i = 0; i < n; ++i)
            numbers[qsizetype(i)] = qFromLittleEndian<quint16>(bytes->data() + 2 * i);
    } else if (wide) {
        s.resize(qsizetype(n));
        for (quint64 i = 0; i < n; ++i)
            s[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(bytes->data() + 2 * i));
    } else {
        // Byte text carries no code page, so the charset of the font selected at this moment
        // decides; the font record must have been played before.
        s = TextFromCodePageReplacing(bytes->toByteArray(), int(CodePageOfCharset(gdi_.font().charset)));
    }
    const bool pdy = options & 0x2000;
    QList<QPointF> advances;
    // Advances that are absent or run past the record are not treated as damage: the list stays
    // empty and the text is still passed on.
    if (offDx != 0 && n > 0) {
        // With the pair option each character has a horizontal and a vertical advance, 8 bytes
        // instead of 4, so three characters need 24 bytes. The vertical one changes sign on the
        // way.
        if (const std::optional<QByteArrayView> dx = r.span(offDx, n * 4 * (pdy ? 2 : 1))) {
            const Rec d(*dx);
            for (quint64 i = 0; i < n; ++i)
                advances.append(pdy ? QPointF(d.i32(8 * i), -double(d.i32(8 * i + 4))) : QPointF(d.i32(4 * i), 0));
        }
    }
    // The list must match the text one to one or be empty. In a multi-byte code page two bytes may
    // decode to one character, leaving two advances for it, and then all of them are dropped.
    if (advances.size() != (glyphs ? numbers.size() : s.size()))
        advances.clear();
    int drawOptions = 0;
    if (options & 0x2)
        drawOptions |= GdiPlayer::kEtoOpaque;
    if (options & 0x4)
        drawOptions |= GdiPlayer::kEtoClipped;
    // Glyph numbers leave before the trimming below, because 0 is a valid glyph number and not an
    // end mark.
    if (glyphs) {
        gdi_.glyphText(reference, numbers, advances, drawOptions, rect);
        return;
    }
    // Some strings are counted with their closing zeros. Each one is removed along with its
    // advance, so that the two lists stay the same length.
    while (s.endsWith(QChar(0))) {
        s.chop(1);
        if (!advances.isEmpty())
            advances.removeLast();
    }
    gdi_.text(reference, s, advances, drawOptions, rect);
}

// Fetches the bitmap shared by the block transfers and pattern brushes. Parts outside the record
// mark damage, while a bitmap that cannot be read is reported by name as not drawn; in either case
// the caller gets nullopt.
std::optional<QImage> EmfPlayer::bitmapOf(const Rec& r, quint32 usage, qsizetype at, bool alpha, int* storedHeight)
{
    // At at: offset and size of the bitmap header, offset and size of the pixels.
    const std::optional<QByteArrayView> info = r.span(r.u32(at), r.u32(at + 4));
    const std::optional<QByteArrayView> bits = r.span(r.u32(at + 8), r.u32(at + 12));
    if (!info || !bits) {
        damaged_ = true;
        return std::nullopt;
    }
    const std::optional<DibHeader> h = ReadDibHeader(*info, usage == 1);
    if (!h) {
        gdi_.unsupported(QStringLiteral("a damaged bitmap"));
        return std::nullopt;
    }
    // Asked after the header is read but before decoding, so that a tiny record claiming a huge
    // picture is refused before its pixels are allocated. The height is negative for a bitmap
    // stored top row first, hence the absolute value, and the product is taken in 64 bits.
    if (!gdi_.admitPixels(qint64(h->width) * std::abs(h->height)))
        return std::nullopt;
    QString why;
    // A usage of 1 means that the colour table holds indexes into the current palette instead of
    // colours, which is why palette_ goes along.
    QImage img = DecodeDib(*info, *bits, usage == 1, palette_, alpha, &why);
    if (img.isNull()) {
        gdi_.unsupported(why);
        return std::nullopt;
    }
    // The sign of the height is lost in the decoded image, yet callers that count rows from the
    // bottom need it.
    if (storedHeight)
        *storedHeight = h->height;
    return img;
}

void EmfPlayer::blit(quint32 type, const Rec& r)
{
    // Taken before the switch because the source fields of such a record may be empty or
    // meaningless and must not be read.
    if (const std::optional<SourcelessBlit> b = sourcelessBlit(type, r)) {
        gdi_.patBlt(b->dest, b->rop);
        return;
    }
    switch (type) {
    case 76:    // bit block transfer
    case 77:    // stretched
    case 114:   // alpha blend
    case 116: { // with a transparent colour
        // Type 76 has no source size, so its fixed part ends at 100; the others add a width and a
        // height there and end at 108.
        if (!need(r, type == 76 ? 100 : 108))
            return;
        const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
        const QPointF src(r.i32(44), r.i32(48));
        // In types 114 and 116 the field at 40 is not a raster operation but the blend settings or
        // the transparent colour, so a plain source copy stands in for the operation.
        const quint32 code = type == 114 || type == 116 ? 0x00CC0020 : r.u32(40);
        if (r.u32(88) == 0) {
            // No bitmap: the brush and the raster operation alone.
            gdi_.patBlt(dest, code);
            return;
        }
        const QTransform source = r.xform(52);
        // The turn is reported but the bitmap is still drawn, from its source rectangle as stored.
        if (source.isRotating())
            gdi_.unsupported(QStringLiteral("a turned bitmap source"));
        qreal opacity = 1;
        bool alpha = false;
        if (type == 114) {
            // The blend settings hold the overall opacity in the third byte and a flag for alpha
            // in the pixels in the lowest bit of the fourth: 0x01800000 gives 128 / 255, about
            // 0.5, with pixel alpha used.
            opacity = quint8(r.u32(40) >> 16) / 255.0;
            alpha = ((r.u32(40) >> 24) & 1) != 0;
        }
        std::optional<QImage> img = bitmapOf(r, r.u32(80), 84, alpha);
        if (!img)
            return;
        if (type == 116) {
            // The key and the pixels are compared without their alpha byte, since only the colour
            // decides.
            const QRgb key = colorOf(r.u32(40)).rgb() & 0xFFFFFF;
            // This format gives each pixel 32 bits with a separate, not premultiplied alpha, so
            // the colour bytes can be compared directly and a pixel set to 0 becomes fully
            // transparent.
            QImage keyed = img->convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < keyed.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
                for (int x = 0; x < keyed.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == key)
                        line[x] = 0;
            }
            img = keyed;
        }
        // An unstretched transfer takes as much from the source as it covers at the destination.
        // QTransform also reports a turned matrix as scaling, which is why both properties are
        // tested before the mapping.
        QRectF from(src, type == 76 ? dest.size() : QSizeF(r.i32(100), r.i32(104)));
        // The source rectangle is in the source's logical units; a scaling maps them to pixels.
        if (source.isScaling() && !source.isRotating())
            from = source.mapRect(from);
        gdi_.image(*img, dest, from, code, opacity);
        return;
    }
    case 80: { // bits to the device, unscaled
        if (!need(r, 76))
            return;
        // Receives the height as stored, whose sign tells which way the rows run.
        int stored = 0;
        std::optional<QImage> img = bitmapOf(r, r.u32(64), 48, false, &stored);
        if (!img)
            return;
        const double w = r.i32(40), h = r.i32(44);
        QRectF from(r.i32(32), r.i32(36), w, h);
        // The source position counts from the bottom row here, while the decoded image counts from
        // the top. With 100 rows, a position of 10 and a height of 20, the top becomes 100 - 10 -
        // 20 = 70.
        if (stored > 0)
            from.moveTop(img->height() - from.top() - from.height());
        // The size is in device pixels: logical units of the same size on the page.
        const QTransform m = gdi_.logicalToDevice();
        // The lengths of the transformed unit vectors are device pixels per logical unit on each
        // axis, and stay right when the axes are turned. At 0.5 pixel per unit, 40 pixels become
        // 80 units.
        const double sx = std::hypot(m.m11(), m.m12()), sy = std::hypot(m.m21(), m.m22());
        // A transform that flattens an axis to nothing would make the divisions below divide by
        // zero.
        if (sx <= 0 || sy <= 0)
            return;
        gdi_.image(*img, QRectF(r.point(24), QSizeF(w / sx, h / sy)), from, 0x00CC0020);
        return;
    }
    case 81: { // stretched bits
        if (!need(r, 80))
            return;
        const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
        QRectF from(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
        const quint32 code = r.u32(68);
        // The size of the bitmap header is 0: there is no bitmap to read, and the operation is
        // carried out with the brush alone.
        if (r.u32(52) == 0) {
            gdi_.patBlt(dest, code);
            return;
        }
        int stored = 0;
        std::optional<QImage> img = bitmapOf(r, r.u32(64), 48, false, &stored);
        if (!img)
            return;
        // Rows count from the bottom of a bitmap stored bottom row first.
        if (stored > 0)
            from.moveTop(img->height() - from.top() - from.height());
        gdi_.image(*img, dest, from, code);
        return;
    }
    default: return;
    }
}

// All four types hold their bounds at 8 and the size of the region data at 24; they differ in what
// stands between that and the data.
void EmfPlayer::fillRegion(quint32 type, const Rec& r)
{
    // Fill: brush and data; frame: brush, stroke size and data; paint and invert: data alone.
    qsizetype dataAt = 28;
    if (type == 71)
        dataAt = 32;
    else if (type == 72)
        dataAt = 40;
    if (!need(r, dataAt))
        return;
    const std::optional<QByteArrayView> data = r.span(quint64(dataAt), r.u32(24));
    const std::optional<QPainterPath> region = data ? regionPath(*data, gdi_) : std::nullopt;
    if (!region) {
        damaged_ = true;
        return;
    }
    if (type == 73) {
        gdi_.invertRegion(*region);
        return;
    }
    if (type == 74) {
        gdi_.paintRegion(*region);
        return;
    }
    // The record names its own brush. It is resolved here and not with select(), which would
    // replace the brush that the following records draw with.
    const quint32 index = r.u32(28);
    GdiBrush brush;
    if (index & kStock) {
        const quint32 stock = index & ~kStock;
        const int grey[] = {255, 0xC0, 0x80, 0x40, 0};
        // The same five greys as the stock brushes in select(), from white at 0 to black at 4; a
        // higher stock number gives a hollow brush.
        if (stock <= 4)
            brush.color = QColor(grey[stock], grey[stock], grey[stock]);
        else
            brush.style = 1;
    } else if (const auto it = objects_.constFind(index); it != objects_.constEnd() && std::holds_alternative<GdiBrush>(*it)) {
        brush = std::get<GdiBrush>(*it);
    } else {
        // The index is unknown or holds something other than a brush, so there is nothing to fill
        // with and the record is passed over.
        return;
    }
    if (type == 71)
        gdi_.fillRegion(*region, brush);
    else
        gdi_.frameRegion(*region, brush, r.size(32));
}

// The record holds a table of 16-byte vertices and then shapes that refer to the vertices by
// number: triangles of three in mode 2, rectangles of two opposite corners otherwise.
void EmfPlayer::gradient(const Rec& r)
{
    if (!need(r, 36))
        return;
    const quint64 vertices = r.u32(24), shapes = r.u32(28);
    const quint32 mode = r.u32(32);
    const quint64 room = quint64(r.size() - 36);
    const quint64 shapeSize = mode == 2 ? 12 : 8;
    // The vertices are checked first so that the subtraction cannot go below zero. A 76-byte
    // record leaves 40 bytes: two vertices take 32, and one 8-byte rectangle fits in the rest.
    if (vertices > room / 16 || shapes > (room - vertices * 16) / shapeSize) {
        damaged_ = true;
        return;
    }
    // Colour channels are 16 bits wide with the value in the high byte, so 0xFF00 becomes 255. The
    // fourth channel, alpha, is not read.
    const auto vertex = [&](quint64 i) {
        const qsizetype at = qsizetype(36 + 16 * i);
        return std::pair(QPointF(r.i32(at), r.i32(at + 4)),
                         QColor(r.u16(at + 8) >> 8, r.u16(at + 10) >> 8, r.u16(at + 12) >> 8));
    };
    const qsizetype shapesAt = qsizetype(36 + 16 * vertices);
    for (quint64 i = 0; i < shapes; ++i) {
        const qsizetype at = shapesAt + qsizetype(i * shapeSize);
        if (mode == 2) {
            const quint32 a = r.u32(at), b = r.u32(at + 4), c = r.u32(at + 8);
            // A shape that refers to a vertex outside the table is skipped by itself; the others
            // are still drawn.
            if (a >= vertices || b >= vertices || c >= vertices)
                continue;
            // A triangle's three colours are shown as their mean.
            const auto [pa, ca] = vertex(a);
            const auto [pb, cb] = vertex(b);
            const auto [pc, cc] = vertex(c);
            GdiBrush brush{0, QColor((ca.red() + cb.red() + cc.red()) / 3, (ca.green() + cb.green() + cc.green()) / 3,
                                     (ca.blue() + cb.blue() + cc.blue()) / 3),
                           0, {}};
            QPainterPath path;
            path.addPolygon(QPolygonF{pa, pb, pc});
            path.closeSubpath();
            gdi_.fillRegion(path, brush);
        } else {
            const quint32 a = r.u32(at), b = r.u32(at + 4);
            if (a >= vertices || b >= vertices)
                continue;
            const auto [pa, ca] = vertex(a);
            const auto [pb, cb] = vertex(b);
            // The two corners may come in any order. Normalizing gives a box with an ordered top
            // left corner, from which the gradient line below runs down in mode 1 and to the right
            // otherwise, starting with the first vertex's colour.
            const QRectF box = QRectF(pa, pb).normalized();
            QLinearGradient g = mode == 1 ? QLinearGradient(box.topLeft(), box.bottomLeft())
                                          : QLinearGradient(box.topLeft(), box.topRight());
            g.setColorAt(0, ca);
            g.setColorAt(1, cb);
            gdi_.fillGradient(box, g);
        }
    }
}

// Dispatches on the record's type number. The size asked of need() is the end of the last fixed
// field the case reads, so a case that comes to read another field must raise it too.
void EmfPlayer::play(quint32 type, const Rec& r)
{
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: poly(type, r, false); break;
    case 85:
    case 86:
    case 87:
    case 88:
    case 89: poly(type, r, true); break;
    case 7:
    case 8: polyPoly(type, r, false); break;
    case 90:
    case 91: polyPoly(type, r, true); break;
    case 56:
    case 92: {
        const bool small = type == 92;
        // Each point comes with one byte telling its kind, so an item takes 4 + 1 or 8 + 1 bytes,
        // although the kinds are stored together after all the points.
        const std::optional<quint64> n = counted(r, 24, 28, small ? 5 : 9);
        if (!n)
            return;
        const QPolygonF p = points(r, 28, *n, small);
        // Four 16-bit points put the kinds at 28 + 16 = 44. value() cannot fail, because counted()
        // has shown that points and kinds together fit.
        const QByteArray types = QByteArrayView(r.span(quint64(28 + *n * (small ? 4 : 8)), *n).value()).toByteArray();
        gdi_.polyDraw(p, types);
        break;
    }
    case 9: if (need(r, 16)) gdi_.setWindowExt(r.size(8)); break;
    case 10: if (need(r, 16)) gdi_.setWindowOrg(r.point(8)); break;
    case 11: if (need(r, 16)) gdi_.setViewportExt(r.size(8)); break;
    case 12: if (need(r, 16)) gdi_.setViewportOrg(r.point(8)); break;
    case 15: if (need(r, 20)) gdi_.setPixel(r.point(8), color(r.u32(16))); break;
    case 17: if (need(r, 12)) gdi_.setMapMode(int(r.u32(8))); break;
    case 18: if (need(r, 12)) gdi_.setBkMode(int(r.u32(8))); break;
    case 19: if (need(r, 12)) gdi_.setPolyFillMode(int(r.u32(8))); break;
    case 20: if (need(r, 12)) gdi_.setRop2(int(r.u32(8))); break;
    case 22: if (need(r, 12)) gdi_.setTextAlign(int(r.u32(8))); break;
    case 24: if (need(r, 12)) gdi_.setTextColor(color(r.u32(8))); break;
    case 25: if (need(r, 12)) gdi_.setBkColor(color(r.u32(8))); break;
    case 26: if (need(r, 16)) gdi_.offsetClip(r.point(8)); break;
    case 27: if (need(r, 16)) gdi_.moveTo(r.point(8)); break;
    case 29: if (need(r, 24)) gdi_.excludeClipRect(r.rect(8)); break;
    case 30: if (need(r, 24)) gdi_.intersectClipRect(r.rect(8)); break;
    case 31: if (need(r, 24)) gdi_.scaleViewportExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
    case 32: if (need(r, 24)) gdi_.scaleWindowExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
    case 33: gdi_.save(); break;
    // The number is signed: GDI counts back from the newest saved state with negative values, so
    // -1 is the last one saved.
    case 34: if (need(r, 12)) gdi_.restore(r.i32(8)); break;
    case 35: if (need(r, 32)) gdi_.setWorldTransform(r.xform(8)); break;
    case 36: if (need(r, 36)) gdi_.modifyWorldTransform(r.xform(8), int(r.u32(32))); break;
    case 37: if (need(r, 12)) select(r.u32(8)); break;
    case 38: {
        if (!need(r, 28))
            return;
        // The width is stored as a point, of which only the horizontal part at 16 counts; the
        // colour therefore follows at 24 and not at 20.
        put(r.u32(8), GdiPen{r.u32(12), double(r.i32(16)), color(r.u32(24)), {}});
        break;
    }
    case 39: {
        if (!need(r, 24))
            return;
        GdiBrush brush{int(r.u32(12)), color(r.u32(16)), int(r.u32(20)), {}};
        // Solid, hollow and hatched are the styles this record can describe in full. Another style
        // is reported and stored as solid in the record's colour, so that later selections still
        // find a brush.
        if (brush.style != 0 && brush.style != 1 && brush.style != 2) {
            gdi_.unsupported(QStringLiteral("a brush of the device"));
            brush.style = 0;
        }
        put(r.u32(8), brush);
        break;
    }
    case 93:
    case 94: {
        if (!need(r, 32))
            return;
        GdiBrush brush;
        brush.style = 6;
        if (std::optional<QImage> img = bitmapOf(r, r.u32(12), 16, false)) {
            // Kept now for bitmaps with colours of their own. The two-colour case below has to
            // assign again, because changing img afterwards does not reach the copy held here.
            brush.pattern = *img;
            // The colours are fixed from the state at the time this record is played, so later
            // changes of text or back colour do not reach the brush. Type 94 keeps the bitmap's
            // own colours even at one bit per pixel.
            if (type == 93 && img->depth() == 1) {
                // A monochrome brush takes the text and back colours.
                img->setColor(0, gdi_.textColor().rgb());
                img->setColor(1, gdi_.bkColor().rgb());
                brush.pattern = *img;
            }
        } else {
            // The brush is stored even without its bitmap, as solid grey; otherwise selecting its
            // index would leave the former brush in force.
            brush.style = 0;
            brush.color = Qt::gray;
        }
        put(r.u32(8), brush);
        break;
    }
    case 95: {
        if (!need(r, 52))
            return;
        GdiPen pen;
        pen.style = r.u32(28);
        pen.width = r.u32(32);
        pen.color = color(r.u32(40));
        const quint32 brushStyle = r.u32(36);
        // A hollow brush means a pen that draws nothing, so the line style in the low four bits
        // becomes 5, the null pen, and the other bits stay: 0x00010200 becomes 0x00010205.
        if (brushStyle == 1)
            pen.style = (pen.style & ~0x0Fu) | 5;
        else if (brushStyle != 0)
            gdi_.unsupported(QStringLiteral("a pen drawn with a pattern"));
        const quint64 entries = r.u32(48);
        // Dash lengths are read for the user-defined style 7 alone. A list that overruns the
        // record or is longer than 64 is left out, and the pen is stored without it.
        if ((pen.style & 0x0F) == 7 && entries <= quint64(r.size() - 52) / 4 && entries <= 64)
            for (quint64 i = 0; i < entries; ++i)
                pen.dashes.append(r.u32(qsizetype(52 + 4 * i)));
        put(r.u32(8), pen);
        break;
    }
    case 82: {
        if (!need(r, 104))
            return;
        GdiFont font;
        // The sign is kept, because in GDI a negative height is that of the characters and a
        // positive one that of the whole line cell.
        font.height = r.i32(12);
        font.width = std::abs(r.i32(16));
        font.escapement = r.i32(20);
        font.weight = r.i32(28);
        // Four one-byte fields are read as one 32-bit word, lowest byte first: italic, underline,
        // strikeout and charset. The word at 36 holds the two precisions in the same way.
        font.italic = (r.u32(32) & 0xFF) != 0;
        font.underline = ((r.u32(32) >> 8) & 0xFF) != 0;
        font.strikeout = ((r.u32(32) >> 16) & 0xFF) != 0;
        font.charset = int(r.u32(32) >> 24);
        font.outPrecision = int(r.u32(36) & 0xFF);
        font.clipPrecision = int((r.u32(36) >> 8) & 0xFF);
        QString face;
        // The face name has room for 32 UTF-16 units, from 40 to 104, and ends at a zero or at the
        // end of that room. Unit 31 is read at 102, which is why the record needs 104 bytes.
        for (qsizetype i = 0; i < 32; ++i) {
            const quint16 c = r.u16(40 + 2 * i);
            if (c == 0)
                break;
            face.append(QChar(c));
        }
        font.face = face.trimmed();
        put(r.u32(8), font);
        break;
    }
    case 40:
        if (need(r, 12))
            objects_.remove(r.u32(8));
        break;
    case 41: if (need(r, 28)) gdi_.angleArc(r.point(8), r.u32(16), r.f32(20), r.f32(24)); break;
    case 42: if (need(r, 24)) gdi_.ellipse(r.rect(8)); break;
    case 43: if (need(r, 24)) gdi_.rectangle(r.rect(8)); break;
    case 44: if (need(r, 32)) gdi_.roundRect(r.rect(8), r.size(24)); break;
    case 45:
    case 46:
    case 47:
    case 55: {
        if (!need(r, 40))
            return;
        const GdiPlayer::ArcKind kind = type == 45 ? GdiPlayer::Arc : type == 46 ? GdiPlayer::Chord : type == 47 ? GdiPlayer::Pie : GdiPlayer::ArcTo;
        gdi_.arc(r.rect(8), r.point(24), r.point(32), kind);
        break;
    }
    case 48: {
        if (!need(r, 12))
            return;
        // Only an index that holds a palette changes the current one. The stock palette,
        // 0x8000000F, clears it, and any other index leaves it as it was.
        const auto it = objects_.constFind(r.u32(8));
        if (it != objects_.constEnd() && std::holds_alternative<QList<QRgb>>(*it))
            palette_ = std::get<QList<QRgb>>(*it);
        else if (r.u32(8) == (kStock | 15))
            palette_.clear();
        break;
    }
    case 49: {
        if (!need(r, 16))
            return;
        // A 16-bit count, after a 16-bit version number at 12 that is not read. The entries are 4
        // bytes each from 16 on.
        const quint64 n = r.u16(14);
        if (n > quint64(r.size() - 16) / 4) {
            damaged_ = true;
            return;
        }
        QList<QRgb> palette;
        for (quint64 i = 0; i < n; ++i) {
            const qsizetype at = qsizetype(16 + 4 * i);
            // An entry is red, green, blue and a flags byte, so the order has to be turned round
            // for QRgb and the flags are dropped.
            palette.append(qRgb(quint8(r.u32(at)), quint8(r.u32(at) >> 8), quint8(r.u32(at) >> 16)));
        }
        put(r.u32(8), palette);
        break;
    }
    case 54: if (need(r, 16)) gdi_.lineTo(r.point(8)); break;
    case 57: if (need(r, 12)) gdi_.setArcDirection(int(r.u32(8))); break;
    case 58: if (need(r, 12)) gdi_.setMiterLimit(r.u32(8)); break;
    case 59: gdi_.beginPath(); break;
    case 60: gdi_.endPath(); break;
    case 61: gdi_.closeFigure(); break;
    case 62: gdi_.fillPath(); break;
    case 63: gdi_.strokeAndFillPath(); break;
    case 64: gdi_.strokePath(); break;
    case 66: gdi_.widenPath(); break;
    case 67: if (need(r, 12)) gdi_.selectClipPath(int(r.u32(8))); break;
    case 68: gdi_.abortPath(); break;
    case 71:
    case 72:
    case 73:
    case 74: fillRegion(type, r); break;
    case 75: {
        if (!need(r, 16))
            return;
        const quint32 mode = r.u32(12);
        // Without region data only mode 5, the copy mode, has a meaning in GDI: it takes the clip
        // away. The modes that combine need a region, and without one they do nothing here.
        if (r.u32(8) == 0) {
            if (mode == 5)
                gdi_.selectClipRegion(QPainterPath(), 5);
            return;
        }
        const std::optional<QByteArrayView> data = r.span(16, r.u32(8));
        const std::optional<QPainterPath> region = data ? regionPath(*data, gdi_) : std::nullopt;
        if (!region) {
            damaged_ = true;
            return;
        }
        // Clip regions are in device units already.
        gdi_.selectClipRegion(*region, int(mode));
        break;
    }
    case 76:
    case 77:
    case 80:
    case 81:
    case 114:
    case 116: blit(type, r); break;
    case 83:
    // The text's own part starts at 36, after the bounds, the graphics mode and two scale factors.
    // Type 83 holds bytes and type 84 holds 16-bit characters.
    case 84: text(r, 36, type == 84); break;
    case 96:
    case 97: {
        if (!need(r, 40))
            return;
        const quint64 n = r.u32(36);
        // The fixed 40-byte entries are checked as a table here; text() then checks the string and
        // advances of each, whose offsets also count from the start of the record.
        if (n > quint64(r.size() - 40) / 40) {
            damaged_ = true;
            return;
        }
        for (quint64 i = 0; i < n; ++i)
            text(r, qsizetype(40 + 40 * i), type == 97);
        break;
    }
    case 118: gradient(r); break;
    case 53: gdi_.unsupported(QStringLiteral("flood fill")); break;
    // Types that would have drawn something are reported instead of being passed over silently, so
    // the reader learns what is missing from the picture.
    case 78:
    case 79: gdi_.unsupported(QStringLiteral("a masked or turned bitmap")); break;
    case 108: gdi_.unsupported(QStringLiteral("small text")); break;
    // Records that change nothing drawn here: brush origin, mapper flags, stretching mode,
    // colour adjustment and matching, the meta region, palette resizing and realizing, path
    // flattening (curves are drawn as curves), colour spaces and profiles, layout, text
    // justification, and drawing escapes.
    case 13:
    case 16:
    case 21:
    case 23:
    case 28:
    case 50:
    case 51:
    case 52:
    case 65:
    case 98:
    case 99:
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case 110:
    case 111:
    case 112:
    case 115:
    case 119:
    case 120:
    case 121:
    case 122: break;
    default: {
        // The range is tested first so that the library is asked only for numbers it has names
        // for; a type outside it is reported by its number, such as "record 200".
        const char* name = type >= U_EMR_MIN && type <= U_EMR_MAX ? U_emr_names(type) : nullptr;
        QString text = name ? QString::fromLatin1(name) : QStringLiteral("record %1").arg(type);
        text.remove(QStringLiteral("U_EMR_"));
        gdi_.unsupported(text);
        break;
    }
    }
}

// The record types libuemf checks; the others are read here with checks of their own, or not
// at all.
bool checkedByLibrary(quint32 type)
{
    // False means only that the library is not asked. Such a record does not make the file fail,
    // and neither does a type number out of range: play() checks it, ignores it or reports it.
    switch (type) {
    case 69: case 96: case 97: case 102: case 103: case 105: case 106: case 107: case 109: case 110:
    case 111: case 112: case 113: case 117: case 119: case 120: case 121: return false;
    default: return type >= U_EMR_MIN && type <= U_EMR_MAX;
    }
}

// The optional fields after the first 88 bytes of the header (pixel format at 88 to 100, size in
// micrometres at 100 to 108) are there only where the header reaches over them and neither the
// description nor the pixel format lies on them: many writers put the description at 88.
bool headerHasMicrometres(const Rec& header, quint64 headerSize)
{
    // The description's length is counted in UTF-16 units, hence the doubling to bytes.
    const quint64 descriptionAt = header.u32(64), descriptionBytes = quint64(header.u32(60)) * 2;
    // Tells whether bytes from and up to to are header fields: the header must reach past them and
    // the description must miss them. Ten characters at 88 cover 88 to 108, so neither range is
    // free.
    const auto free = [&](quint64 from, quint64 to) {
        if (headerSize < to)
            return false;
        return descriptionBytes == 0 || descriptionAt >= to || descriptionAt + descriptionBytes <= from;
    };
    if (!free(88, 100) || !free(100, 108))
        return false;
    // Read only after 88 to 100 has been found free; before that, these bytes could be part of the
    // description's text. The pixel format must then itself keep clear of 100 to 108.
    const quint64 formatAt = header.u32(92), formatBytes = header.u32(88);
    return formatBytes == 0 || formatAt >= 108 || formatAt + formatBytes <= 100;
}

} // namespace

// Works in three steps: walk all records and check them, work out the scale and the frame from the
// header, then play the records into a drawing. On failure the drawing is null and the text gives
// the reason; on success the list names what was left out.
MetafileReading ReadEmf(QByteArrayView data, const MetafileClock& clock)
{
    // 88 bytes is the shortest header, and the fields read straight from it below depend on this
    // test.
    if (data.size() < 88)
        return {nullptr, QStringLiteral("the file is cut short"), {}};
    const Rec header(data);
    const quint32 headerSize = header.u32(4);
    // The header is itself a record of type 1. Its size may not exceed the data, which lets
    // headerHasMicrometres() trust the size as a limit for its reads.
    if (header.u32(0) != 1 || header.u32(40) != 0x464D4520 || headerSize < 88 || headerSize % 4 || headerSize > quint64(data.size()))
        return {nullptr, QStringLiteral("its header is damaged"), {}};

    // Every record is checked before any is played: a file cut short or damaged draws nothing.
    qsizetype pos = 0;
    bool ended = false;
    while (pos < data.size()) {
        // The type and size take 8 bytes and must be there before they are read.
        if (data.size() - pos < 8)
            return {nullptr, QStringLiteral("the file is cut short"), {}};
        const quint32 type = qFromLittleEndian<quint32>(data.data() + pos);
        const quint32 size = qFromLittleEndian<quint32>(data.data() + pos + 4);
        // A size under 8 could not even hold the type and size, and a size of 0 would keep the
        // walk at the same place for ever.
        if (size < 8 || size % 4)
            return {nullptr, QStringLiteral("a record of the file is damaged"), {}};
        if (size > quint64(data.size() - pos))
            return {nullptr, QStringLiteral("the file is cut short"), {}};
        // A block transfer without a source is read here alone: the library checks the
        // source fields it does not need.
        if (checkedByLibrary(type) && !sourcelessBlit(type, Rec(data.sliced(pos, size))) &&
            !U_emf_record_safe(data.data() + pos))
            return {nullptr, QStringLiteral("a record of the file is damaged"), {}};
        pos += size;
        // Type 14 ends the file. Bytes after it are not looked at, and a file without it counts as
        // cut short.
        if (type == 14) {
            ended = true;
            break;
        }
    }
    if (!ended)
        return {nullptr, QStringLiteral("the file is cut short"), {}};
    // The play loop runs to here without testing sizes again, relying on every record before this
    // point having passed the walk.
    const qsizetype end = pos;

    // The reference device: pixels per millimetre, from its size in micrometres when the header
    // holds that field.
    const QSizeF devicePixels(header.i32(72), header.i32(76));
    QSizeF deviceMm(header.i32(80), header.i32(84));
    // Preferred where present, because whole millimetres are a coarse measure of a small device.
    if (headerHasMicrometres(header, headerSize) && header.i32(100) > 0 && header.i32(104) > 0)
        deviceMm = QSizeF(header.i32(100) / 1000.0, header.i32(104) / 1000.0);
    // 96 pixels to the inch, used when the header's sizes are not all positive and would give a
    // zero, negative or infinite scale. A device of 1920 pixels over 508 mm comes to the same 3.78
    // per millimetre.
    QSizeF perMm(96 / 25.4, 96 / 25.4);
    if (devicePixels.width() > 0 && devicePixels.height() > 0 && deviceMm.width() > 0 && deviceMm.height() > 0)
        perMm = QSizeF(devicePixels.width() / deviceMm.width(), devicePixels.height() / deviceMm.height());

    // The frame in hundredths of a millimetre, both edges inside; else the bounds in device units.
    QRectF deviceFrame;
    const QRectF frame = header.rect(24);
    const QRectF bounds = header.rect(8);
    // Refuses reversed rectangles and absurdly large ones, which the file can state freely.
    const auto sane = [](const QRectF& r) { return r.width() >= 0 && r.height() >= 0 && r.width() < 1e7 && r.height() < 1e7; };
    if (sane(frame) && frame.width() > 0 && frame.height() > 0) {
        // The last hundredth belongs to the frame: edges 0 and 9999 make 10000 hundredths, or 100
        // mm. The result is then scaled to device pixels, the units the drawing uses.
        const QRectF mm(frame.x() / 100, frame.y() / 100, (frame.width() + 1) / 100, (frame.height() + 1) / 100);
        deviceFrame = QRectF(mm.x() * perMm.width(), mm.y() * perMm.height(), mm.width() * perMm.width(), mm.height() * perMm.height());
    } else if (sane(bounds) && bounds.width() > 0 && bounds.height() > 0) {
        deviceFrame = bounds.adjusted(0, 0, 1, 1);
    }

    // Chosen once, so that both passes run on the same clock.
    const MetafileClock time = clock ? clock : StartedClock();
    // A dual file is drawn from its plain records; when they draw nothing, from its EMF+ records.
    struct Pass {
        std::shared_ptr<VectorDrawing> drawing;
        QStringList notDrawn;
        bool plusPassedOver = false;
    };
    // Builds a new drawing and new players each time, so objects, state and notes of a first pass
    // cannot leak into a second.
    const auto play = [&](bool plusOfDual) {
        Pass pass{std::make_shared<VectorDrawing>(), {}, false};
        pass.drawing->frame = deviceFrame;
        GdiPlayer gdi(*pass.drawing, perMm, time);
        EmfPlayer player(gdi);
        EmfPlusPlayer plus(gdi, plusOfDual);
        // Stops early once the GdiPlayer has used up its room; what was drawn until then is kept.
        for (qsizetype at = 0; at < end && !gdi.exhausted();) {
            const quint32 type = qFromLittleEndian<quint32>(data.data() + at);
            const quint32 size = qFromLittleEndian<quint32>(data.data() + at + 4);
            const Rec r(data.sliced(at, size));
            // Moved on before the tests below, since several of them leave this round with
            // continue.
            at += size;
            if (type == 70) {
                // Comments: EMF+ records go to their player, the rest changes nothing.
                if (r.has(16) && r.u32(12) == 0x2B464D45) {
                    // The comment's stated size includes the 4-byte identifier at 12, so a size of
                    // 36 means 32 bytes of records from 16. A size under 4 gives an empty run
                    // instead of wrapping round.
                    const std::optional<QByteArrayView> records = r.span(16, quint64(r.u32(8)) >= 4 ? r.u32(8) - 4 : 0);
                    if (records)
                        plus.play(*records);
                }
                continue;
            }
            if (type == 1 || type == 14)
                continue;
            // A drawing of EMF+ records has plain records only to be played inside its GetDC
            // brackets.
            if (plus.drawsPlus() && !plus.inGetDc())
                continue;
            player.play(type, r);
        }
        // Damage found while playing does not discard the drawing; it adds a single note, however
        // many records were affected.
        if (player.damaged() || plus.damaged())
            gdi.unsupported(QStringLiteral("damaged records"));
        pass.notDrawn = gdi.notDrawn();
        pass.plusPassedOver = plus.passedOver();
        return pass;
    };
    Pass pass = play(false);
    // The second pass is made only when the first drew nothing and EMF+ drawing records were
    // passed over. It replaces the first result entirely, including its notes.
    if (pass.drawing->ops.isEmpty() && pass.plusPassedOver)
        pass = play(true);
    const std::shared_ptr<VectorDrawing>& drawing = pass.drawing;
    if (drawing->ops.isEmpty())
        return {nullptr, GdiPlayer::nothingDrawn(pass.notDrawn), {}};
    // Neither the frame nor the bounds of the header could be used, so the extent of what was
    // drawn becomes the frame. It must have an area, as the size below comes from it.
    if (drawing->frame.isEmpty()) {
        const QRectF b = drawing->bounds();
        if (b.width() <= 0 || b.height() <= 0)
            return {nullptr, QStringLiteral("it draws nothing"), {}};
        drawing->frame = b;
    }
    // The same note may already be there from the playing, and is not given twice.
    if (BoundPaintWork(*drawing) && !pass.notDrawn.contains(QStringLiteral("the rest of a drawing too large")))
        pass.notDrawn.append(QStringLiteral("the rest of a drawing too large"));
    // Tested again because limiting the paint work may have changed the list of operations.
    if (drawing->ops.isEmpty())
        return {nullptr, GdiPlayer::nothingDrawn(pass.notDrawn), {}};
    // Device pixels divided by pixels per millimetre give millimetres, and 1440 twips make an inch
    // of 25.4 mm. At 96 pixels to the inch, a frame 96 pixels wide becomes 1440 twips.
    drawing->sizeTwips = QSizeF(drawing->frame.width() / perMm.width() * 1440 / 25.4,
                                drawing->frame.height() / perMm.height() * 1440 / 25.4);
    MetafileReading result;
    result.notDrawn = pass.notDrawn;
    result.drawing = drawing;
    return result;
}
