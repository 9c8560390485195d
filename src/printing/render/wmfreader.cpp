// Windows metafiles (".wmf"): an optional placeable header giving the picture's frame and its
// units per inch, the metafile header, then records of 16-bit words whose parameters stand in
// reverse order. A plain metafile's frame is its first window (origin and extent set before
// anything is drawn), else what it draws.
#include "dibimage.h"
#include "gdiplayer.h"
#include "metafile.h"
#include "rasterlayer.h"
#include "core/base/codepage.h"
#include "core/localeids.h"

#include <QtEndian>
#include <set>
#include <variant>

namespace {

// The words of one record's parameters; callers check the count before reading.
class Words {
public:
    explicit Words(QByteArrayView bytes) : bytes_(bytes) {}
    // Whole words only: an odd last byte is not counted, though from() still hands it on.
    qsizetype count() const { return bytes_.size() / 2; }
    qint16 s(qsizetype i) const { return qFromLittleEndian<qint16>(bytes_.data() + 2 * i); }
    quint16 u(qsizetype i) const { return qFromLittleEndian<quint16>(bytes_.data() + 2 * i); }
    // Takes words i and i + 1, the low word first.
    quint32 u32(qsizetype i) const { return qFromLittleEndian<quint32>(bytes_.data() + 2 * i); }
    QPointF point(qsizetype i) const { return QPointF(s(i), s(i + 1)); } // x, y
    QPointF pointYX(qsizetype i) const { return QPointF(s(i + 1), s(i)); }
    // Bottom, right, top, left from word i.
    QRectF rectBRTL(qsizetype i) const { return QRectF(QPointF(s(i + 3), s(i + 2)), QPointF(s(i + 1), s(i))); }
    // The bytes from that word to the end of the record; an empty view when the record ends before
    // it.
    QByteArrayView from(qsizetype word) const { return bytes_.sliced(std::min(bytes_.size(), 2 * word)); }

private:
    QByteArrayView bytes_;
};

// The path stays in logical coordinates; it is mapped to the device only when the region is
// selected as the clip.
struct Region {
    QPainterPath path;
};
using GdiObject = std::variant<std::monostate, GdiPen, GdiBrush, GdiFont, QList<QRgb>, Region>;

// Records name objects by a 16-bit index, so every entry of a full table (0 to 65534) can still be
// named.
constexpr qsizetype kMaxObjects = 65535;

// Turns records into calls on a GdiPlayer, which must outlive it. What it keeps itself is what
// later records refer back to: the object table and the selected palette. A record too short for
// its function is skipped and remembered in damaged_, and playing goes on with the next.
class WmfPlayer {
public:
    WmfPlayer(GdiPlayer& gdi) : gdi_(gdi) {}
    void play(quint16 function, const Words& w);
    bool damaged() const { return damaged_; }

private:
    QColor color(quint32 ref) const;
    void create(GdiObject object);
    const GdiObject* object(quint16 index) const;
    QString decode(QByteArrayView bytes) const;
    QPolygonF points(const Words& w, qsizetype at, qsizetype n) const;
    void text(QPointF at, QByteArrayView bytes, const QList<QPointF>& advances, int options, const QRectF& rect);
    void bitmap(QByteArrayView dib, const QRectF& dest, QRectF source, quint32 rop, bool paletteIndices, bool bottomUpSource);
    // Called before any word is read, since Words checks nothing itself. Records with a count
    // inside call it twice: once for the count, then for the length that follows from it.
    bool need(const Words& w, qsizetype n)
    {
        if (w.count() >= n)
            return true;
        damaged_ = true;
        return false;
    }

    GdiPlayer& gdi_;
    // An object's index is its place in this list. A deleted object leaves an empty entry behind,
    // so that the indexes of the others do not shift.
    QList<GdiObject> objects_;
    // Ordered, so that its first element is the lowest free index; being a set, it holds an index
    // once even when a file deletes the same object twice.
    std::set<qsizetype> free_;
    // A copy of the selected palette: changing its entries leaves the object in the table as it
    // was created, and deleting that object leaves this copy.
    QList<QRgb> palette_;
    bool damaged_ = false;
};

// A high byte of 1 makes the low 16 bits an index into the selected palette, black when out of
// range. Otherwise the low three bytes are red, green and blue: 0x000080FF is red 255, green 128,
// blue 0.
QColor WmfPlayer::color(quint32 ref) const
{
    if ((ref >> 24) == 1) {
        const quint32 index = ref & 0xFFFF;
        return index < quint32(palette_.size()) ? QColor(palette_.at(index)) : QColor(Qt::black);
    }
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// Records that create objects carry no index; the file counts on this rule instead. With objects
// 0, 1 and 2 and 1 deleted, the next object becomes 1 and the one after it 3. That is why a brush
// that cannot be drawn is still created with a substitute: leaving it out would make later indexes
// name the wrong objects.
void WmfPlayer::create(GdiObject object)
{
    // An object takes the lowest free entry of the table.
    if (!free_.empty()) {
        const qsizetype at = *free_.begin();
        free_.erase(free_.begin());
        objects_[at] = std::move(object);
    } else if (objects_.size() < kMaxObjects) {
        objects_.append(std::move(object));
    }
}

// Null for an index outside the table. A deleted entry gives a pointer to an empty variant, so
// callers must also test the type it holds. The pointer is good only until the table next changes.
const GdiObject* WmfPlayer::object(quint16 index) const { return index < objects_.size() ? &objects_.at(index) : nullptr; }

// Text ends at its first zero byte, and the charset of the font now selected decides the code
// page, so the font must have been selected before the text is played.
QString WmfPlayer::decode(QByteArrayView bytes) const
{
    qsizetype n = bytes.indexOf('\0');
    if (n < 0)
        n = bytes.size();
    return TextFromCodePageReplacing(bytes.first(n).toByteArray(), int(CodePageOfCharset(gdi_.font().charset)));
}

// The caller has checked that 2 * n words follow from word at.
QPolygonF WmfPlayer::points(const Words& w, qsizetype at, qsizetype n) const
{
    QPolygonF p;
    p.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        p.append(w.point(at + 2 * i));
    return p;
}

void WmfPlayer::text(QPointF at, QByteArrayView bytes, const QList<QPointF>& advances, int options, const QRectF& rect)
{
    // A zero byte shortens the text as well: 4 bytes with a zero at index 2 decode to 2
    // characters, and the 4 advances are dropped.
    const QString s = decode(bytes);
    // Advances go by byte: they fit the text only when each character is one byte.
    gdi_.text(at, s, advances.size() == s.size() ? advances : QList<QPointF>(), options, rect);
}

// Source rectangles that count from the bottom are turned over here: in a bottom-up picture of 100
// rows, a source with top 10 and height 20 gets top 100 - 10 - 20 = 70. A picture of negative
// height is stored top row first and keeps its source.
void WmfPlayer::bitmap(QByteArrayView dib, const QRectF& dest, QRectF source, quint32 rop, bool paletteIndices, bool bottomUpSource)
{
    // The header and colour table must lie within the record before the bytes are split into the
    // two parts DecodeDib takes.
    const std::optional<DibHeader> h = ReadDibHeader(dib, paletteIndices);
    if (!h || h->headerSize + h->colorTableSize > dib.size()) {
        gdi_.unsupported(QStringLiteral("a damaged bitmap"));
        return;
    }
    // Asked with the size the header claims, before any pixel is decoded; the product is taken in
    // 64 bits, as both factors come from the file.
    if (!gdi_.admitPixels(qint64(h->width) * std::abs(h->height)))
        return;
    QString why;
    const qsizetype infoSize = h->headerSize + h->colorTableSize;
    const QImage img = DecodeDib(dib.first(infoSize), dib.sliced(infoSize), paletteIndices, palette_, false, &why);
    if (img.isNull()) {
        gdi_.unsupported(why);
        return;
    }
    // Source rows count from the bottom of a picture stored bottom row first.
    if (bottomUpSource && h->height > 0)
        source.moveTop(img.height() - source.top() - source.height());
    gdi_.image(img, dest, source, rop);
}

// Records must come in file order, as each one acts on the state the earlier ones left. In the
// cases below word 0 is the last argument of the drawing call, so points come y first and
// rectangles bottom first.
void WmfPlayer::play(quint16 function, const Words& w)
{
    switch (function) {
    case 0x0102: if (need(w, 1)) gdi_.setBkMode(w.u(0)); break;
    case 0x0103: if (need(w, 1)) gdi_.setMapMode(w.u(0)); break;
    case 0x0104: if (need(w, 1)) gdi_.setRop2(w.u(0)); break;
    case 0x0106: if (need(w, 1)) gdi_.setPolyFillMode(w.u(0)); break;
    case 0x0108: if (need(w, 1)) gdi_.setTextCharExtra(w.s(0)); break;
    case 0x012E: if (need(w, 1)) gdi_.setTextAlign(w.u(0)); break;
    case 0x0201: if (need(w, 2)) gdi_.setBkColor(color(w.u32(0))); break;
    case 0x0209: if (need(w, 2)) gdi_.setTextColor(color(w.u32(0))); break;
    case 0x020B: if (need(w, 2)) gdi_.setWindowOrg(w.pointYX(0)); break;
    case 0x020C: if (need(w, 2)) gdi_.setWindowExt(QSizeF(w.s(1), w.s(0))); break;
    case 0x020D: if (need(w, 2)) gdi_.setViewportOrg(w.pointYX(0)); break;
    case 0x020E: if (need(w, 2)) gdi_.setViewportExt(QSizeF(w.s(1), w.s(0))); break;
    case 0x020F: if (need(w, 2)) gdi_.offsetWindowOrg(w.pointYX(0)); break;
    case 0x0211: if (need(w, 2)) gdi_.offsetViewportOrg(w.pointYX(0)); break;
    // Stored as y denominator, y numerator, x denominator, x numerator, and handed on from the
    // last word to the first.
    case 0x0410: if (need(w, 4)) gdi_.scaleWindowExt(w.s(3), w.s(2), w.s(1), w.s(0)); break;
    case 0x0412: if (need(w, 4)) gdi_.scaleViewportExt(w.s(3), w.s(2), w.s(1), w.s(0)); break;
    case 0x001E: gdi_.save(); break;
    case 0x0127: if (need(w, 1)) gdi_.restore(w.s(0)); break;
    case 0x0213: if (need(w, 2)) gdi_.lineTo(w.pointYX(0)); break;
    case 0x0214: if (need(w, 2)) gdi_.moveTo(w.pointYX(0)); break;
    case 0x0324:
    case 0x0325: {
        if (!need(w, 1))
            break;
        // The count is read first, then the length it asks for is checked: 3 points need 1 + 6 = 7
        // words. Room is asked for before the list of points is built.
        const qsizetype n = w.u(0);
        if (!need(w, 1 + 2 * n) || !gdi_.roomFor(n))
            break;
        if (function == 0x0324)
            gdi_.polygon(points(w, 1, n));
        else
            gdi_.polyline(points(w, 1, n));
        break;
    }
    case 0x0538: {
        if (!need(w, 1))
            break;
        const qsizetype polys = w.u(0);
        if (!need(w, 1 + polys))
            break;
        // The counts of all polygons stand before all the points. With counts 3 and 4 the total is
        // 7, the record needs 1 + 2 + 14 = 17 words, and the second polygon's points begin at word
        // 3 + 6 = 9.
        qsizetype total = 0;
        for (qsizetype i = 0; i < polys; ++i)
            total += w.u(1 + i);
        if (!need(w, 1 + polys + 2 * total) || !gdi_.roomFor(total + polys))
            break;
        QList<QPolygonF> list;
        qsizetype at = 1 + polys;
        for (qsizetype i = 0; i < polys; ++i) {
            const qsizetype n = w.u(1 + i);
            list.append(points(w, at, n));
            at += 2 * n;
        }
        gdi_.polyPolygon(list);
        break;
    }
    case 0x0418: if (need(w, 4)) gdi_.ellipse(w.rectBRTL(0)); break;
    case 0x041B: if (need(w, 4)) gdi_.rectangle(w.rectBRTL(0)); break;
    // The height and width of the corner ellipse stand in words 0 and 1, before the rectangle.
    case 0x061C: if (need(w, 6)) gdi_.roundRect(w.rectBRTL(2), QSizeF(w.s(1), w.s(0))); break;
    case 0x0817:
    case 0x081A:
    case 0x0830: {
        if (!need(w, 8))
            break;
        // The three records are laid out alike: end point in words 0 and 1, start point in 2 and
        // 3, rectangle from word 4.
        const GdiPlayer::ArcKind kind = function == 0x0817 ? GdiPlayer::Arc : function == 0x081A ? GdiPlayer::Pie : GdiPlayer::Chord;
        gdi_.arc(w.rectBRTL(4), w.pointYX(2), w.pointYX(0), kind);
        break;
    }
    case 0x041F: if (need(w, 4)) gdi_.setPixel(w.pointYX(2), color(w.u32(0))); break;
    case 0x0415: if (need(w, 4)) gdi_.excludeClipRect(w.rectBRTL(0)); break;
    case 0x0416: if (need(w, 4)) gdi_.intersectClipRect(w.rectBRTL(0)); break;
    case 0x0220: if (need(w, 2)) gdi_.offsetClip(w.pointYX(0)); break;
    case 0x012C: {
        if (!need(w, 1))
            break;
        // The region is mapped with the window and viewport in force now, so later changes of them
        // do not move the clip. An index that names no region selects an empty path.
        const GdiObject* o = object(w.u(0));
        if (o && std::holds_alternative<Region>(*o))
            gdi_.selectClipRegion(gdi_.logicalToDevice().map(std::get<Region>(*o).path), 5);
        else
            gdi_.selectClipRegion(QPainterPath(), 5);
        break;
    }
    case 0x012D: {
        if (!need(w, 1))
            break;
        const GdiObject* o = object(w.u(0));
        if (!o)
            break;
        // A deleted entry, a palette or a region matches none of these and leaves the selection as
        // it is; palettes and regions have records of their own.
        if (const auto* pen = std::get_if<GdiPen>(o))
            gdi_.selectPen(*pen);
        else if (const auto* brush = std::get_if<GdiBrush>(o))
            gdi_.selectBrush(*brush);
        else if (const auto* font = std::get_if<GdiFont>(o))
            gdi_.selectFont(*font);
        break;
    }
    case 0x0234: {
        if (!need(w, 1))
            break;
        // Pens and brushes made earlier keep their colours, because palette indices are resolved
        // when the object is created.
        const GdiObject* o = object(w.u(0));
        if (o && std::holds_alternative<QList<QRgb>>(*o))
            palette_ = std::get<QList<QRgb>>(*o);
        break;
    }
    case 0x01F0:
        if (need(w, 1) && w.u(0) < objects_.size()) {
            objects_[w.u(0)] = std::monostate();
            free_.insert(w.u(0));
        }
        break;
    case 0x02FA: {
        if (!need(w, 5))
            break;
        // The width is a point of which only x counts; its y in word 2 is skipped, and the colour
        // takes words 3 and 4.
        GdiPen pen;
        pen.style = w.u(0);
        pen.width = w.s(1);
        pen.color = color(w.u32(3));
        create(pen);
        break;
    }
    case 0x02FC: {
        if (!need(w, 4))
            break;
        GdiBrush brush;
        brush.style = w.u(0);
        brush.color = color(w.u32(1));
        brush.hatch = w.u(3);
        // Other styles need a bitmap this record does not carry; the brush is made solid in the
        // colour just read.
        if (brush.style != 0 && brush.style != 1 && brush.style != 2) {
            gdi_.unsupported(QStringLiteral("a brush of the device"));
            brush.style = 0;
        }
        create(brush);
        break;
    }
    case 0x0142: {
        if (!need(w, 2))
            break;
        GdiBrush brush;
        brush.style = 6;
        // The bitmap starts after two words, the second of which is 1 when its colour table holds
        // palette indices. The view may be empty; ReadDibHeader's result and the size test decide
        // whether anything is decoded, and gray stands in when nothing is.
        const QByteArrayView dib = w.from(2);
        const std::optional<DibHeader> h = ReadDibHeader(dib, w.u(1) == 1);
        if (h && h->headerSize + h->colorTableSize <= dib.size() && gdi_.admitPixels(qint64(h->width) * std::abs(h->height))) {
            const qsizetype infoSize = h->headerSize + h->colorTableSize;
            brush.pattern = DecodeDib(dib.first(infoSize), dib.sliced(infoSize), w.u(1) == 1, palette_, false, nullptr);
        }
        if (brush.pattern.isNull()) {
            gdi_.unsupported(QStringLiteral("a damaged pattern brush"));
            brush.style = 0;
            brush.color = Qt::gray;
        }
        create(brush);
        break;
    }
    case 0x01F9:
        gdi_.unsupported(QStringLiteral("a pattern brush of the device"));
        // Created without looking at the record's length, so the entry is taken in any case.
        create(GdiBrush{0, Qt::gray, 0, QImage()});
        break;
    case 0x02FB: {
        if (!need(w, 9))
            break;
        GdiFont font;
        font.height = w.s(0);
        font.width = std::abs(w.s(1));
        font.escapement = w.s(2);
        font.weight = w.s(4);
        // Nine words are five numbers and eight single bytes; the face name begins at byte 8 of
        // this view. The length check above guarantees those eight bytes, while the name may be
        // empty. Word 3 is not read.
        const QByteArrayView b = w.from(5);
        font.italic = b.at(0) != 0;
        font.underline = b.at(1) != 0;
        font.strikeout = b.at(2) != 0;
        font.charset = quint8(b.at(3));
        font.outPrecision = quint8(b.at(4));
        font.clipPrecision = quint8(b.at(5));
        // At most 32 bytes, and fewer when the record ends sooner or a zero byte ends the name.
        QByteArrayView face = b.sliced(8).first(std::min<qsizetype>(32, b.size() - 8));
        const qsizetype end = face.indexOf('\0');
        if (end >= 0)
            face = face.first(end);
        font.face = QString::fromLatin1(face.data(), face.size()).trimmed();
        create(font);
        break;
    }
    case 0x00F7: {
        if (!need(w, 2))
            break;
        const qsizetype n = w.u(1);
        if (!need(w, 2 + 2 * n))
            break;
        QList<QRgb> palette;
        for (qsizetype i = 0; i < n; ++i) {
            // Each entry is two words: red, green and blue from the lowest byte up, with the
            // fourth byte ignored.
            const quint32 e = w.u32(2 + 2 * i);
            palette.append(qRgb(e & 0xFF, (e >> 8) & 0xFF, (e >> 16) & 0xFF));
        }
        create(palette);
        break;
    }
    case 0x0037: {
        if (!need(w, 2))
            break;
        const qsizetype start = w.u(0), n = w.u(1);
        if (!need(w, 2 + 2 * n) || start + n > 1024)
            break;
        // Grows the palette when the entries reach past its end: with 16 entries, start 20 and 4
        // new ones it becomes 24 long, and entries 16 to 19 hold 0, which reads as black. The
        // limit of 1024 above bounds this growth.
        if (palette_.size() < start + n)
            palette_.resize(start + n);
        for (qsizetype i = 0; i < n; ++i) {
            const quint32 e = w.u32(2 + 2 * i);
            palette_[start + i] = qRgb(e & 0xFF, (e >> 8) & 0xFF, (e >> 16) & 0xFF);
        }
        break;
    }
    case 0x06FF: {
        // Region: next in chain, type, object count (2), size, scan count, largest scan,
        // bounds (4), then the scans: count, top, bottom, count / 2 pairs left right, count.
        if (!need(w, 11))
            break;
        const qsizetype scans = w.u(5);
        // Each scan of n coordinates holds at least n / 2 rectangles of five path elements.
        if (!gdi_.roomFor(qint64(w.count()) * 5 / 4))
            break;
        Region region;
        // Where scans overlap, the area must still count as inside; the odd-even rule would cut it
        // out. Normalizing each rectangle below gives them all the same direction, which the
        // winding rule relies on.
        region.path.setFillRule(Qt::WindingFill);
        qsizetype at = 11;
        for (qsizetype i = 0; i < scans; ++i) {
            if (!need(w, at + 3))
                break;
            // A bad scan ends the loop but not the case: the region made of the scans before it is
            // still created and takes its table entry.
            const qsizetype n = w.u(at);
            if (n % 2 || !need(w, at + 4 + n))
                break;
            const double top = w.s(at + 1), bottom = w.s(at + 2);
            // A scan with n = 4 gives two rectangles from words at + 3 to at + 6; the repeated
            // count after them is stepped over by the 4 in 4 + n.
            for (qsizetype k = 0; k < n; k += 2)
                region.path.addRect(QRectF(QPointF(w.s(at + 3 + k), top), QPointF(w.s(at + 4 + k), bottom)).normalized());
            at += 4 + n;
        }
        create(region);
        break;
    }
    case 0x0228:
    case 0x0429: {
        if (!need(w, function == 0x0228 ? 2 : 4))
            break;
        const GdiObject* region = object(w.u(0));
        const GdiObject* brush = object(w.u(1));
        // Both types are tested before std::get, which throws when the variant holds another type.
        if (!region || !brush || !std::holds_alternative<Region>(*region) || !std::holds_alternative<GdiBrush>(*brush))
            break;
        if (function == 0x0228)
            gdi_.fillRegion(std::get<Region>(*region).path, std::get<GdiBrush>(*brush));
        else
            gdi_.frameRegion(std::get<Region>(*region).path, std::get<GdiBrush>(*brush), QSizeF(w.s(3), w.s(2)));
        break;
    }
    case 0x012A:
    case 0x012B: {
        if (!need(w, 1))
            break;
        const GdiObject* region = object(w.u(0));
        if (!region || !std::holds_alternative<Region>(*region))
            break;
        if (function == 0x012A)
            gdi_.invertRegion(std::get<Region>(*region).path);
        else
            gdi_.paintRegion(std::get<Region>(*region).path);
        break;
    }
    case 0x0521: {
        if (!need(w, 1))
            break;
        const qsizetype n = w.u(0);
        // The string is padded to a whole word, and the position follows it: 5 bytes fill words 1
        // to 3, so y is word 4, x is word 5 and the record needs 6 words.
        const qsizetype words = (n + 1) / 2;
        if (!need(w, 1 + words + 2))
            break;
        const QByteArrayView bytes = w.from(1).first(n);
        text(w.pointYX(1 + words), bytes, {}, 0, QRectF());
        break;
    }
    case 0x0A32: {
        if (!need(w, 4))
            break;
        const QPointF at = w.pointYX(0);
        const qsizetype n = w.u(2);
        const int options = w.u(3);
        qsizetype pos = 4;
        QRectF rect;
        // The rectangle is in the record only when one of these options asks for it, and unlike
        // the others it is stored left, top, right, bottom.
        if (options & (GdiPlayer::kEtoOpaque | GdiPlayer::kEtoClipped)) {
            if (!need(w, 8))
                break;
            rect = QRectF(QPointF(w.s(4), w.s(5)), QPointF(w.s(6), w.s(7)));
            pos = 8;
        }
        const qsizetype words = (n + 1) / 2;
        if (!need(w, pos + words))
            break;
        const QByteArrayView bytes = w.from(pos).first(n);
        QList<QPointF> advances;
        // Advances are optional, one word for each byte of the string. With 5 bytes and no
        // rectangle the string fills words 4 to 6 and the advances words 7 to 11; a record of
        // fewer than 12 words is drawn without any.
        if (w.count() >= pos + words + n)
            for (qsizetype i = 0; i < n; ++i)
                advances.append(QPointF(w.s(pos + words + i), 0));
        text(at, bytes, advances, options, rect);
        break;
    }
    case 0x061D:
        if (need(w, 6))
            gdi_.patBlt(QRectF(w.s(5), w.s(4), w.s(3), w.s(2)), w.u32(0));
        break;
    case 0x0940:
    case 0x0B41:
    case 0x0922:
    case 0x0B23: {
        // Bit block transfers, plain (8 words and the bitmap) or stretched (10 and the bitmap;
        // the source size before the source point), of a device-independent bitmap or of one
        // of the device. Without a bitmap a record is a pattern fill with a reserved word
        // before the destination, or, as some writers leave that word out, as with one; a
        // raster operation that uses no source reads no bitmap.
        const bool stretched = function == 0x0B41 || function == 0x0B23;
        const qsizetype words = stretched ? 10 : 8;
        if (!need(w, words))
            break;
        const quint32 rop = w.u32(0);
        // One word beyond the fixed ones is the reserved word, which shifts the destination up by
        // one: a plain record of 9 words has height, width, y and x in words 5 to 8 instead of 4
        // to 7.
        if (w.count() == words + 1) {
            gdi_.patBlt(QRectF(w.s(words), w.s(words - 1), w.s(words - 2), w.s(words - 3)), rop);
            break;
        }
        const QRectF dest(w.s(words - 1), w.s(words - 2), w.s(words - 3), w.s(words - 4));
        // Tested before the device bitmaps are turned away, so that a record of theirs that only
        // fills with the brush is still drawn.
        if (!RopUsesSource(RopCode(rop))) {
            gdi_.patBlt(dest, rop);
            break;
        }
        if (function == 0x0922 || function == 0x0B23) {
            gdi_.unsupported(QStringLiteral("a bitmap of the device"));
            break;
        }
        // A plain transfer states no source size: it is the destination's, so nothing is scaled.
        const QRectF source = stretched ? QRectF(w.s(5), w.s(4), w.s(3), w.s(2)) : QRectF(w.s(3), w.s(2), dest.width(), dest.height());
        bitmap(w.from(words), dest, source, rop, false, false);
        break;
    }
    case 0x0F43: {
        if (!need(w, 11))
            break;
        const QRectF dest(w.s(10), w.s(9), w.s(8), w.s(7));
        if (!RopUsesSource(RopCode(w.u32(0)))) {
            gdi_.patBlt(dest, w.u32(0));
            break;
        }
        // Word 2 is 1 when the colour table holds palette indices. Source rows count from the
        // bottom in this record and the next, unlike in the transfers above.
        bitmap(w.from(11), dest, QRectF(w.s(6), w.s(5), w.s(4), w.s(3)), w.u32(0), w.u(2) == 1, true);
        break;
    }
    case 0x0D33: {
        if (!need(w, 9))
            break;
        const QRectF dest(w.s(8), w.s(7), w.s(6), w.s(5));
        // This record has one size, in words 5 and 6, for both source and destination, and carries
        // no raster operation, so a fixed one is passed.
        bitmap(w.from(9), dest, QRectF(w.s(4), w.s(3), w.s(6), w.s(5)), 0x00CC0020, w.u(0) == 1, true);
        break;
    }
    case 0x0419:
    case 0x0548: gdi_.unsupported(QStringLiteral("flood fill")); break;
    // Records that change nothing drawn here: stretching mode, mapper flags, relative mode,
    // layout, text justification, palette realizing and animation, escapes (comments, and the
    // copies of an enhanced metafile some programs add).
    case 0x0107:
    case 0x0231:
    case 0x0105:
    case 0x0149:
    case 0x020A:
    case 0x0035:
    case 0x0139:
    case 0x0436:
    case 0x0626: break;
    default: gdi_.unsupported(QStringLiteral("record %1").arg(function, 4, 16, QLatin1Char('0'))); break;
    }
}

// Ends ReadWmf's search for a plain metafile's window. Flood fills are listed although they are
// only reported, since they too mark the start of drawing. A drawing record added to
// WmfPlayer::play belongs here as well, or a window set after it could be taken for the frame.
bool drawsSomething(quint16 function)
{
    switch (function) {
    case 0x0213: case 0x0324: case 0x0325: case 0x0538: case 0x0418: case 0x041B: case 0x061C:
    case 0x0817: case 0x081A: case 0x0830: case 0x041F: case 0x0521: case 0x0A32: case 0x061D:
    case 0x0940: case 0x0B41: case 0x0F43: case 0x0D33: case 0x0922: case 0x0B23: case 0x0228:
    case 0x0429: case 0x012B: case 0x0419: case 0x0548: case 0x012A: return true;
    default: return false;
    }
}

} // namespace

// Works in two passes over the same records: the first checks their sizes and looks for a window,
// the second plays them. On failure the drawing is null and the reason is given; on success
// notDrawn tells what was left out.
MetafileReading ReadWmf(QByteArrayView data, const MetafileClock& clock)
{
    MetafileReading result;
    qsizetype pos = 0;
    std::optional<QRectF> bbox;
    double inch = 96;
    if (data.size() >= 4 && qFromLittleEndian<quint32>(data.data()) == 0x9AC6CDD7) {
        if (data.size() < 22)
            return {nullptr, QStringLiteral("the file is cut short"), {}};
        // The ten bytes from byte 6 are the box (words 0 to 3) and the units per inch (word 4).
        const Words h(data.sliced(6, 10));
        const QRectF r = QRectF(QPointF(h.s(0), h.s(1)), QPointF(h.s(2), h.s(3))).normalized();
        // An empty box is passed over and the frame is then sought as for a plain metafile; the
        // units per inch still count.
        if (r.width() > 0 && r.height() > 0)
            bbox = r;
        // Zero units per inch would be divided by further down; 1440 makes one unit a twip.
        inch = h.u(4) > 0 ? h.u(4) : 1440;
        pos = 22;
    }
    if (data.size() < pos + 18)
        return {nullptr, QStringLiteral("the file is cut short"), {}};
    const Words header(data.sliced(pos, 18));
    if ((header.u(0) != 1 && header.u(0) != 2) || header.u(1) != 9)
        return {nullptr, QStringLiteral("its header is damaged"), {}};
    pos += 18;

    // Every record is checked before any is played: a file cut short or damaged draws nothing.
    // A plain metafile's frame is the window it sets before it draws.
    std::optional<QPointF> windowOrg;
    // The last window set before the first drawing record wins. An extent with a zero side is
    // passed over, as it could not serve as a frame, and an origin counts only together with an
    // extent.
    std::optional<QSizeF> windowExt;
    bool drawn = false;
    for (qsizetype at = pos; at < data.size();) {
        if (data.size() - at < 6)
            return {nullptr, QStringLiteral("the file is cut short"), {}};
        const quint32 words = qFromLittleEndian<quint32>(data.data() + at);
        const quint16 function = qFromLittleEndian<quint16>(data.data() + at + 4);
        // The size counts words and includes the three of the record's own head. A size of 0 would
        // also keep the loop on the same record for ever.
        if (words < 3)
            return {nullptr, QStringLiteral("a record of the file is damaged"), {}};
        // Doubled in 64 bits: in 32 bits a size of 0x80000000 words would wrap to 0 and pass.
        if (qint64(words) * 2 > data.size() - at)
            return {nullptr, QStringLiteral("the file is cut short"), {}};
        // The end record; bytes after it are ignored. A file that stops after a whole record
        // without one is accepted too.
        if (function == 0)
            break;
        const Words w(data.sliced(at + 6, qsizetype(words) * 2 - 6));
        if (!drawn && function == 0x020B && w.count() >= 2)
            windowOrg = w.pointYX(0);
        else if (!drawn && function == 0x020C && w.count() >= 2 && w.s(0) != 0 && w.s(1) != 0)
            windowExt = QSizeF(w.s(1), w.s(0));
        else if (drawsSomething(function))
            drawn = true;
        at += qsizetype(words) * 2;
    }

    auto drawing = std::make_shared<VectorDrawing>();
    // Units per millimetre: 96 per inch gives about 3.78.
    GdiPlayer gdi(*drawing, QSizeF(inch / 25.4, inch / 25.4), clock);
    gdi.setMapMode(GdiPlayer::MmAnisotropic);
    // The box of a placeable header goes before the window. Normalizing turns an upward window
    // round: origin (0, 1000) with extent 2000 by -1000 becomes the frame from (0, 0), 2000 by
    // 1000.
    if (!bbox && windowExt)
        bbox = QRectF(windowOrg.value_or(QPointF()), *windowExt).normalized();
    // Window and viewport start out equal, so one unit of the file is one unit of the drawing. If
    // the file then sets a window of 200 in a frame 2000 wide, its units are drawn 10 times as
    // large and still fill the frame.
    if (bbox) {
        drawing->frame = *bbox;
        gdi.setWindowOrg(bbox->topLeft());
        gdi.setWindowExt(bbox->size());
        gdi.setViewportOrg(bbox->topLeft());
        gdi.setViewportExt(bbox->size());
    }

    WmfPlayer player(gdi);
    // Sizes are not checked again, as the first pass has covered every record up to the same end.
    // Playing also stops when the GdiPlayer is exhausted, and what was drawn until then is kept.
    while (pos < data.size() && !gdi.exhausted()) {
        const quint32 words = qFromLittleEndian<quint32>(data.data() + pos);
        const quint16 function = qFromLittleEndian<quint16>(data.data() + pos + 4);
        if (function == 0)
            break;
        player.play(function, Words(data.sliced(pos + 6, qsizetype(words) * 2 - 6)));
        pos += qsizetype(words) * 2;
    }
    // Short records do not fail the file; they are reported once, however many there were.
    if (player.damaged())
        gdi.unsupported(QStringLiteral("damaged records"));
    if (drawing->ops.isEmpty())
        return {nullptr, GdiPlayer::nothingDrawn(gdi.notDrawn()), {}};

    if (!bbox) {
        // Possible only after playing, since the bounds come from the recorded operations. Drawing
        // divides by the frame's width and height, so neither may be zero.
        const QRectF b = drawing->bounds();
        if (b.width() <= 0 || b.height() <= 0)
            return {nullptr, QStringLiteral("it draws nothing"), {}};
        drawing->frame = b;
    }
    // Needs the frame, so it comes after the frame is settled. It may cut at the very first
    // operation, which is why the list is tested for emptiness again.
    if (BoundPaintWork(*drawing))
        gdi.unsupported(QStringLiteral("the rest of a drawing too large"));
    if (drawing->ops.isEmpty())
        return {nullptr, GdiPlayer::nothingDrawn(gdi.notDrawn()), {}};
    // From the file's units to twips: a frame 2000 wide at 1000 units per inch is 2880 twips, two
    // inches.
    drawing->sizeTwips = drawing->frame.size() * (1440.0 / inch);
    result.notDrawn = gdi.notDrawn();
    result.drawing = std::move(drawing);
    return result;
}
