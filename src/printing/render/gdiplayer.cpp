/*
 * Turns calls in the style of the Windows graphics interface into a flat list of vector operations
 * and clip paths in a VectorDrawing. Mapping, pen, brush, font, clip and current position live in
 * one device state, dc_, which save and restore copy whole. Most figures pass through shape(),
 * which either adds them to an open path in device units or sends them by fillWith() and
 * strokeWith() to record(), where the limits are checked and the clip index is attached. A path
 * has to be begun, drawn and ended before it can be filled, stroked, widened or turned into a
 * clip. Limits on operations, elements and time set full_, after which record() refuses whatever
 * follows, while refused pixels, clips and unusable transformations merely add to the list of
 * things not drawn.
 */
#include "gdiplayer.h"

#include "rasterlayer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QtEndian>
#include <QtMath>
#include <cmath>

namespace {

// Limits of one metafile: what a logo needs many times over, and what keeps a hostile file from
// taking the memory or the time of the program.
constexpr qsizetype kMaxOps = 50000;
// Path elements, text runs and clip elements draw on this one budget.
constexpr qint64 kMaxPathElements = 2000000;
// A running total over the bitmaps, not a limit for one: 33,554,432 pixels, which a single picture
// of 8192 x 4096 uses up.
constexpr qint64 kMaxPixels = 32LL * 1024 * 1024;
constexpr int kMaxSavedStates = 1000;
constexpr int kMaxClipElements = 2000;
// Elements handed to the combining of clips, all told.
constexpr qint64 kMaxClipWork = 1000000;
// Compared with what the clock returns in exhausted().
constexpr qint64 kMaxMilliseconds = 5000;
// Fonts are laid out at this pixel size and scaled: small logical sizes keep their shapes.
constexpr int kFontPixels = 256;

// Ternary codes of raster operations drawn without pixels.
constexpr int kSrcCopy = 0xCC;
// The complement of 0xCC: image() draws it as a plain copy of a picture inverted beforehand, so no
// destination pixels are needed.
constexpr int kNotSrcCopy = 0x33;
constexpr int kPatCopy = 0xF0;
constexpr int kBlackness = 0x00;
constexpr int kWhiteness = 0xFF;
constexpr int kDstCopy = 0xAA;

// Maps (1, 0) to origin + u and (0, 1) to origin + v, so u and v are the device images of the two
// unit axes.
QTransform unitSquareTo(QPointF u, QPointF v, QPointF origin) { return QTransform(u.x(), u.y(), v.x(), v.y(), origin.x(), origin.y()); }

// An 8 x 8 hatch of the graphics interface in colour on transparent pixels.
QImage hatchImage(int hatch, const QColor& color)
{
    // Pixels left transparent let whatever lies beneath show through; fillWith() and
    // patternBrush() put the background colour there when it is wanted.
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const QRgb c = color.rgba();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (hatch) {
            case 0: on = y == 4; break;                                // horizontal
            case 1: on = x == 4; break;                                // vertical
            case 2: on = x == y; break;                                // forward diagonal
            case 3: on = x == 7 - y; break;                            // backward diagonal
            case 4: on = x == 4 || y == 4; break;                      // cross
            case 5: on = x == y || x == 7 - y; break;                  // diagonal cross
            // An unknown hatch number gives a tile filled whole, so the area is still painted.
            default: on = true; break;
            }
            if (on)
                img.setPixel(x, y, c);
        }
    return img;
}

// The dash lengths, in pen widths, of the cosmetic line styles.
QList<qreal> cosmeticDashes(int style)
{
    // Values alternate dash and gap, starting with a dash, and their number is even as Qt
    // requires. An empty list means an unbroken line.
    switch (style) {
    case 1: return {18, 6};
    case 2: return {3, 3};
    case 3: return {9, 6, 3, 6};
    case 4: return {9, 3, 3, 3, 3, 3};
    case 8: return {1, 1};
    default: return {};
    }
}

// The geometric mean of the two axis scales, as one number for pen widths and brush tiles: scales
// of 4 and 9 give 6. Mirroring does not matter because the determinant is taken without its sign.
double scaleOf(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

// The number of glyphs of a font, from its maximum profile; glyph numbers from there on are not
// the font's.
quint32 glyphCount(const QRawFont& font)
{
    // The table starts with a four-byte version followed by the big-endian 16-bit glyph count, so
    // six bytes are the least that can be read. The 0 returned otherwise is what glyphTable()
    // takes for a font it cannot use.
    const QByteArray maxp = font.fontTable("maxp");
    if (maxp.size() < 6)
        return 0;
    return qFromBigEndian<quint16>(maxp.constData() + 4);
}

} // namespace

// devicePixel_ is the size of one 96 dpi pixel in device units: at 10 units per millimetre it is
// 10 * 25.4 / 96, about 2.65. An empty clock is replaced by a StartedClock.
GdiPlayer::GdiPlayer(VectorDrawing& out, QSizeF deviceUnitsPerMm, MetafileClock clock)
    : out_(out), unitsPerMm_(deviceUnitsPerMm), devicePixel_(deviceUnitsPerMm.width() * 25.4 / 96.0),
      clock_(clock ? std::move(clock) : StartedClock())
{
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes;
    // pen widths and tile scales are multiplied by this value.
    if (!(devicePixel_ > 0) || !std::isfinite(devicePixel_))
        devicePixel_ = 1;
}

// --- mapping

void GdiPlayer::setMapMode(int mode)
{
    // A number outside the known range leaves the mode as it was.
    if (mode >= MmText && mode <= MmAnisotropic)
        dc_.mapMode = mode;
}

void GdiPlayer::setWindowOrg(QPointF p) { dc_.windowOrg = p; }
void GdiPlayer::setViewportOrg(QPointF p) { dc_.viewportOrg = p; }
void GdiPlayer::offsetWindowOrg(QPointF d) { dc_.windowOrg += d; }
void GdiPlayer::offsetViewportOrg(QPointF d) { dc_.viewportOrg += d; }

// logicalToDevice() divides by the window extent, so a zero or non-finite side must not get into
// the state. Negative sides are accepted and mirror the axis.
void GdiPlayer::setWindowExt(QSizeF s)
{
    // The interface refuses an extent of zero; the one before stays.
    if (s.width() != 0 && s.height() != 0 && std::isfinite(s.width()) && std::isfinite(s.height()))
        dc_.windowExt = s;
}

void GdiPlayer::setViewportExt(QSizeF s)
{
    if (s.width() != 0 && s.height() != 0 && std::isfinite(s.width()) && std::isfinite(s.height()))
        dc_.viewportExt = s;
}

void GdiPlayer::scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom)
{
    // The product goes through setWindowExt(), so a zero numerator or an overflow to infinity
    // leaves the extent unchanged. A width of 1000 scaled by 3 / 2 becomes 1500.
    if (xDenom != 0 && yDenom != 0)
        setWindowExt(QSizeF(dc_.windowExt.width() * xNum / xDenom, dc_.windowExt.height() * yNum / yDenom));
}

void GdiPlayer::scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        setViewportExt(QSizeF(dc_.viewportExt.width() * xNum / xDenom, dc_.viewportExt.height() * yNum / yDenom));
}

void GdiPlayer::setWorldTransform(const QTransform& t)
{
    // A refused matrix leaves the previous world transformation in force and is reported among the
    // things not drawn.
    if (transformUsable(t))
        dc_.world = t;
    else
        unsupported(QStringLiteral("an invalid transformation"));
}

void GdiPlayer::modifyWorldTransform(const QTransform& t, int mode)
{
    // QTransform products apply the left factor first: mode 2 puts the new matrix before the
    // current one, mode 3 after it. Mode 1 resets, mode 4 replaces, other numbers do nothing.
    switch (mode) {
    case 1: dc_.world = QTransform(); break;
    case 2: setWorldTransform(t * dc_.world); break;
    case 3: setWorldTransform(dc_.world * t); break;
    case 4: setWorldTransform(t); break;
    default: break;
    }
}

// The world transformation is applied first, then the page mapping (x - window origin) * scale +
// viewport origin. With window origin 100, window extent 200, viewport origin 10 and viewport
// extent 400 the scale is 2, and x = 150 lands on 110.
QTransform GdiPlayer::logicalToDevice() const
{
    double sx = 1, sy = 1;
    const double mmX = unitsPerMm_.width(), mmY = unitsPerMm_.height();
    switch (dc_.mapMode) {
    // The modes with a fixed physical unit have a y axis pointing up, hence the negative vertical
    // scale. The factors are millimetres per logical unit: a tenth here, a hundredth of an inch
    // (0.254) for MmLoEnglish.
    case MmLoMetric: sx = 0.1 * mmX; sy = -0.1 * mmY; break;
    case MmHiMetric: sx = 0.01 * mmX; sy = -0.01 * mmY; break;
    case MmLoEnglish: sx = 0.254 * mmX; sy = -0.254 * mmY; break;
    case MmHiEnglish: sx = 0.0254 * mmX; sy = -0.0254 * mmY; break;
    case MmTwips: sx = 25.4 / 1440 * mmX; sy = -25.4 / 1440 * mmY; break;
    case MmIsotropic: {
        sx = dc_.viewportExt.width() / dc_.windowExt.width();
        sy = dc_.viewportExt.height() / dc_.windowExt.height();
        // Both axes take the smaller magnitude, so shapes keep their proportions and fit the
        // viewport, while each axis keeps its own direction: scales 2 and -3 become 2 and -2.
        const double m = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
        break;
    }
    case MmAnisotropic:
        sx = dc_.viewportExt.width() / dc_.windowExt.width();
        sy = dc_.viewportExt.height() / dc_.windowExt.height();
        break;
    // MmText keeps the scale of 1: one logical unit is one device unit, with y pointing down.
    default: break;
    }
    const QTransform page(sx, 0, 0, sy, dc_.viewportOrg.x() - dc_.windowOrg.x() * sx,
                          dc_.viewportOrg.y() - dc_.windowOrg.y() * sy);
    return dc_.world * page;
}

// Drawing methods ask this before they use a mapping. strokePath() and widenPath() also invert the
// matrix afterwards, so one that flattens the plane must fail here.
bool GdiPlayer::transformUsable(const QTransform& t)
{
    const double v[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double x : v)
        if (!std::isfinite(x) || std::abs(x) > 1e9)
            return false;
    // Finite entries can still describe a collapsed plane: scales of 1e-7 on both axes give a
    // determinant of 1e-14 and are refused.
    const double det = std::abs(t.determinant());
    return det > 1e-12 && det < 1e12;
}

// --- states

void GdiPlayer::save()
{
    // The state is not pushed beyond the limit, so a later relative restore counts from the last
    // one that was.
    if (saved_.size() >= kMaxSavedStates) {
        unsupported(QStringLiteral("too many saved states"));
        return;
    }
    saved_.append(dc_);
}

// A negative number counts back from the newest saved state, a positive one names a state from the
// oldest, starting at 1. With three saved, -1 gives keep = 2 and brings back the newest, while 1
// gives keep = 0 and brings back the oldest. Zero leaves keep at -1 and is refused.
void GdiPlayer::restore(int which)
{
    qsizetype keep = -1; // how many saved states remain
    if (which < 0)
        keep = saved_.size() + which;
    else if (which > 0)
        keep = which - 1;
    if (keep < 0 || keep >= saved_.size())
        return; // the interface fails such a call and keeps the state
    // The copy has to come before the resize, which destroys the chosen state together with those
    // saved after it. The path being built is not part of dc_ and is not rolled back.
    dc_ = saved_.at(keep);
    saved_.resize(keep);
}

// --- recording

bool GdiPlayer::exhausted()
{
    // Setting full_ makes the stop permanent: the clock is not asked again and record() refuses
    // further operations.
    if (!full_ && clock_() > kMaxMilliseconds) {
        full_ = true;
        unsupported(QStringLiteral("the rest of a drawing too slow to read"));
    }
    return full_;
}

// The total grows with each bitmap admitted; a refused one is not charged, so a smaller one may
// still fit. Comparing with the remaining budget avoids an overflow that adding first could cause.
bool GdiPlayer::admitPixels(qint64 pixels)
{
    if (pixels <= 0 || pixels > kMaxPixels - pixels_) {
        unsupported(QStringLiteral("bitmaps too large"));
        return false;
    }
    pixels_ += pixels;
    return true;
}

// One combination may involve 4000 elements and all together a million, so 250 of the largest use
// up the budget. Exceeding it does not set full_: the drawing goes on with the clip it had.
bool GdiPlayer::admitClipWork(qint64 elements)
{
    // Combining clips costs more than the elements it keeps: the work is bounded apart.
    if (elements > kMaxClipElements * 2 || elements > kMaxClipWork - clipWork_) {
        unsupported(QStringLiteral("clipping too complex"));
        return false;
    }
    clipWork_ += elements;
    return true;
}

// Tells beforehand whether so many elements would fit, without reserving them; record() and
// addClip() do the counting. A refusal, including one for a negative number, ends the recording.
bool GdiPlayer::roomFor(qint64 elements)
{
    if (!full_ && elements >= 0 && elements <= kMaxPathElements - pathElements_)
        return true;
    full_ = true;
    unsupported(QStringLiteral("the rest of a drawing too large"));
    return false;
}

QString GdiPlayer::nothingDrawn(const QStringList& notDrawn)
{
    if (notDrawn.isEmpty())
        return QStringLiteral("it draws nothing");
    return QStringLiteral("it draws nothing (not drawn: %1)").arg(notDrawn.join(QStringLiteral(", ")));
}

void GdiPlayer::unsupported(const QString& what)
{
    // A message is kept once, however often its cause recurs, so the list stays short for a
    // drawing that repeats the same unsupported thing.
    if (!notDrawn_.contains(what))
        notDrawn_.append(what);
}

// Takes the operation by value and attaches the clip in force. The result is false when nothing
// was added.
bool GdiPlayer::record(VectorOp op)
{
    if (full_)
        return false;
    // An index of -1 marks a clip not yet stored in out_.clips. Once added, later operations under
    // the same clip share the entry; a state saved before that still holds -1 and adds the clip
    // again after a restore.
    if (dc_.clipped && dc_.clipIndex < 0) {
        // The clip joins the drawing when something is drawn under it.
        dc_.clipIndex = addClip(dc_.clip);
        if (full_)
            return false;
    }
    // Text has no path, so its runs are counted instead.
    const qint64 elements = op.path.elementCount() + op.runs.size();
    // Reaching a limit ends the drawing here instead of skipping one large operation, so what is
    // recorded stays an unbroken beginning of the picture.
    if (out_.ops.size() >= kMaxOps || pathElements_ + elements > kMaxPathElements) {
        full_ = true;
        unsupported(QStringLiteral("the rest of a drawing too large"));
        return false;
    }
    pathElements_ += elements;
    op.clip = dc_.clipIndex;
    out_.ops.append(std::move(op));
    return true;
}

// Binary mode 11 leaves the destination as it is; fills, strokes, gradients and text return before
// building an operation.
bool GdiPlayer::drawsNothing() const { return dc_.rop2 == 11; }

// Modes 1, 16 and 4 give black, white and the inverted colour whatever lies beneath, so they are
// settled in the colour and binaryRop() returns -1 for them. In mode 4 (200, 0, 55) becomes (55,
// 255, 200). For the other modes the colour stays and the operation's rop does the combining.
QColor GdiPlayer::ropColor(const QColor& c) const
{
    switch (dc_.rop2) {
    case 1: return Qt::black;
    case 16: return Qt::white;
    case 4: return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
    default: return c;
    }
}

// The style word is read in parts: the low four bits are the line style, 0xF00 the cap, 0xF000 the
// join and 0x10000 marks a geometric pen.
QPen GdiPlayer::qpen(const GdiPen& pen, const QTransform& toDevice) const
{
    const int style = int(pen.style & 0x0F);
    const bool geometric = (pen.style & 0x10000) != 0;
    const double scale = scaleOf(toDevice);
    // One device pixel expressed in logical units, the least width a line may have. With
    // devicePixel_ 2 and a scale of 4 it is 0.5, so a pen of width 0 is drawn 0.5 wide.
    const double thinnest = scale > 0 ? devicePixel_ / scale : 1;
    const double width = std::max(pen.width, thinnest);
    // The small margin keeps a pen of exactly one pixel cosmetic despite rounding. Such a pen
    // ignores the cap and join bits.
    const bool cosmetic = !geometric && width <= thinnest * 1.0001;
    QPen p(ropColor(pen.color));
    p.setWidthF(width);
    p.setMiterLimit(dc_.miterLimit);
    if (cosmetic) {
        p.setCapStyle(Qt::FlatCap);
        p.setJoinStyle(Qt::MiterJoin);
    } else {
        switch (pen.style & 0xF00) {
        case 0x100: p.setCapStyle(Qt::SquareCap); break;
        case 0x200: p.setCapStyle(Qt::FlatCap); break;
        default: p.setCapStyle(Qt::RoundCap); break;
        }
        switch (pen.style & 0xF000) {
        case 0x1000: p.setJoinStyle(Qt::BevelJoin); break;
        case 0x2000: p.setJoinStyle(Qt::MiterJoin); break;
        default: p.setJoinStyle(Qt::RoundJoin); break;
        }
    }
    // Qt measures dashes in pen widths and needs an even number of them, so lengths are divided by
    // the width and an odd list repeats its last entry: {6, 3, 6} at width 3 becomes {2, 1, 2, 2}.
    // The floor of 0.01 keeps a zero length from entering the pattern. Style 7 without dashes
    // stays solid.
    if (style == 7 && !pen.dashes.isEmpty()) {
        QList<qreal> d;
        for (qreal x : pen.dashes)
            d.append(std::max<qreal>(x / width, 0.01));
        if (d.size() % 2)
            d.append(d.last());
        p.setDashPattern(d);
    } else if (style >= 1 && style <= 4) {
        if (cosmetic)
            p.setDashPattern(cosmeticDashes(style));
        else
            p.setStyle(Qt::PenStyle(style + 1)); // the dash styles share their order
    } else if (style == 8) {
        // Alternating dots: one width on, one width off, for cosmetic and geometric pens alike.
        p.setDashPattern(cosmeticDashes(8));
    }
    return p;
}

// Style 0 is a plain colour, 2 a hatch, and 3, 5 and 6 take their tile from the brush's picture.
// Other styles, the hollow one included, give an empty brush.
QBrush GdiPlayer::qbrush(const GdiBrush& brush, const QTransform& toDevice) const
{
    switch (brush.style) {
    case 0: return QBrush(ropColor(brush.color));
    case 2:
    case 3:
    case 5:
    case 6: {
        const QImage tile = brush.style == 2 ? hatchImage(brush.hatch, ropColor(brush.color)) : brush.pattern;
        // A pattern brush without a usable picture falls back to its plain colour.
        if (tile.isNull())
            return QBrush(ropColor(brush.color));
        QBrush b(tile);
        // Pattern pixels are device pixels, whatever the mapping.
        const double scale = scaleOf(toDevice);
        // The tile is shrunk by what the mapping will enlarge: with devicePixel_ 2 and a scale of
        // 4 a tile pixel is 0.5 logical units, which the mapping turns into 2 device units again.
        if (scale > 0)
            b.setTransform(QTransform::fromScale(devicePixel_ / scale, devicePixel_ / scale));
        return b;
    }
    default: return QBrush();
    }
}

QBrush GdiPlayer::patternBrush(const QTransform& toDevice) const
{
    // A hatch's gaps are the background colour in a pattern.
    QBrush b = qbrush(dc_.brush, toDevice);
    // The gaps are filled whatever the background mode says, unlike in fillWith(), because a
    // raster operation needs a pattern value at every pixel.
    if (dc_.brush.style == 2) {
        QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
        tile.fill(dc_.bkColor);
        // The temporary painter ends with this statement, so the tile is finished before a brush
        // takes it.
        QPainter(&tile).drawImage(0, 0, b.textureImage());
        // The new brush starts without a transformation, so the tile's scaling has to be carried
        // over.
        const QTransform t = b.transform();
        b = QBrush(tile);
        b.setTransform(t);
    }
    return b;
}

// Translates a binary mode into the ternary code the operations carry, or returns -1 where plain
// painting is enough. Numbers outside 1 to 16 are painted plainly too.
int GdiPlayer::binaryRop() const
{
    // Black, white, the inverted pen and nothing at all need no pixels of the destination.
    const int mode = dc_.rop2;
    if (mode < 1 || mode > 16 || mode == 1 || mode == 4 || mode == 11 || mode == 13 || mode == 16)
        return -1;
    // Bit 2p + d of mode - 1 is the result for pen bit p and destination bit d.
    int code = 0;
    // Bit 1 of i, the source, is ignored, so the code comes out the same with or without one. Mode
    // 7 gives mode - 1 = 6, set for pen 0 with destination 1 and for pen 1 with destination 0: i =
    // 1, 3, 4 and 6, hence 0x5A, pattern xor destination.
    for (int i = 0; i < 8; ++i)
        if (((mode - 1) >> (((i >> 2) & 1) * 2 + (i & 1))) & 1)
            code |= 1 << i;
    return code;
}

void GdiPlayer::fillWith(const QPainterPath& path, const GdiBrush& brush, const QTransform& toDevice)
{
    if (brush.style == 1 || drawsNothing())
        return;
    // An opaque background takes two operations: the whole area in the background colour first,
    // then the hatch lines, whose tile is transparent between them.
    if (brush.style == 2 && dc_.bkOpaque)
        fillIn(path, QBrush(dc_.bkColor), toDevice, binaryRop());
    fillIn(path, qbrush(brush, toDevice), toDevice, binaryRop());
}

// Neither the brush style nor the binary mode is looked at here; callers have settled both and
// pass the ternary code themselves.
void GdiPlayer::fillIn(const QPainterPath& path, const QBrush& brush, const QTransform& toDevice, int rop)
{
    VectorOp op;
    op.kind = VectorOp::Kind::Fill;
    op.transform = toDevice;
    op.path = path;
    op.brush = brush;
    op.rop = rop;
    record(std::move(op));
}

void GdiPlayer::strokeWith(const QPainterPath& path, const GdiPen& pen, const QTransform& toDevice)
{
    const int style = int(pen.style & 0x0F);
    // Line style 5 is the pen that draws nothing.
    if (style == 5 || drawsNothing())
        return;
    VectorOp op;
    op.kind = VectorOp::Kind::Stroke;
    op.transform = toDevice;
    op.path = path;
    op.pen = qpen(pen, toDevice);
    op.rop = binaryRop();
    // Dash patterns set by hand also change the pen's style, so this test catches those as well as
    // the built-in ones. The order matters: the solid line in the background colour must lie under
    // the dashes.
    if (op.pen.style() != Qt::SolidLine && dc_.bkOpaque) {  // the gaps in the background colour first
        VectorOp gaps = op;
        gaps.pen.setStyle(Qt::SolidLine);
        gaps.pen.setColor(dc_.bkColor);
        record(std::move(gaps));
    }
    record(std::move(op));
}

// The common end of the figure methods, taking coordinates in logical units. The flags choose the
// selected brush and pen, and they play no part while a path is open.
void GdiPlayer::shape(const QPainterPath& logical, bool fill, bool stroke)
{
    const QTransform m = logicalToDevice();
    if (inPath_) {
        // Points are stored in device units because the mapping may change between the calls that
        // build one path.
        path_.addPath(m.map(logical));
        return;
    }
    if (!transformUsable(m))
        return;
    QPainterPath path = logical;
    path.setFillRule(dc_.winding ? Qt::WindingFill : Qt::OddEvenFill);
    // Filling comes first so that the outline lies on top of the area's edge.
    if (fill)
        fillWith(path, dc_.brush, m);
    if (stroke)
        strokeWith(path, dc_.pen, m);
}

// --- drawing

void GdiPlayer::moveTo(QPointF p)
{
    // The position is kept in logical units, so it is mapped anew when it is used.
    dc_.position = p;
    if (inPath_)
        path_.moveTo(logicalToDevice().map(p));
}

void GdiPlayer::lineTo(QPointF p)
{
    if (inPath_) {
        const QTransform m = logicalToDevice();
        // QPainterPath would start an empty path at (0, 0); the figure has to begin at the current
        // position.
        if (path_.elementCount() == 0)
            path_.moveTo(m.map(dc_.position));
        path_.lineTo(m.map(p));
    } else {
        // Outside a path each segment becomes an operation of its own, so consecutive lines are
        // not joined and a dash pattern starts afresh with each.
        QPainterPath line(dc_.position);
        line.lineTo(p);
        shape(line, false, true);
    }
    dc_.position = p;
}

void GdiPlayer::polyline(const QPolygonF& points)
{
    // Unlike polylineTo(), this neither starts at the current position nor moves it.
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    if (inPath_) {
        path_.addPath(logicalToDevice().map(path));
        return;
    }
    shape(path, false, true);
}

void GdiPlayer::polylineTo(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    if (inPath_) {
        const QTransform m = logicalToDevice();
        if (path_.elementCount() == 0)
            path_.moveTo(m.map(dc_.position));
        for (const QPointF& p : points)
            path_.lineTo(m.map(p));
    } else {
        QPainterPath path(dc_.position);
        for (const QPointF& p : points)
            path.lineTo(p);
        shape(path, false, true);
    }
    // The position moves to the last point whether or not a path is open, so that following calls
    // continue from there.
    dc_.position = points.last();
}

void GdiPlayer::polygon(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    // addPolygon() leaves the outline open; closing it gives the stroke its last edge and a proper
    // join at the first point.
    path.closeSubpath();
    shape(path, true, true);
}

void GdiPlayer::polyPolygon(const QList<QPolygonF>& polygons)
{
    // The polygons share one path so that the fill rule works across them: with odd-even filling,
    // one inside another makes a hole.
    QPainterPath path;
    for (const QPolygonF& p : polygons) {
        if (p.size() < 2)
            continue;
        path.addPolygon(p);
        path.closeSubpath();
    }
    if (!path.isEmpty())
        shape(path, true, true);
}

void GdiPlayer::polyPolyline(const QList<QPolygonF>& lines)
{
    QPainterPath path;
    for (const QPolygonF& p : lines)
        if (p.size() >= 2)
            path.addPolygon(p);
    if (!path.isEmpty())
        shape(path, false, true);
}

// Takes a start point and three more for each curve; points left over are ignored. Nine points
// give two curves made of the first seven.
void GdiPlayer::polyBezier(const QPolygonF& points)
{
    if (points.size() < 4)
        return;
    QPainterPath path(points.first());
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
    if (inPath_) {
        path_.addPath(logicalToDevice().map(path));
        return;
    }
    shape(path, false, true);
}

// The curves start at the current position, so the points come in plain threes.
void GdiPlayer::polyBezierTo(const QPolygonF& points)
{
    if (points.size() < 3)
        return;
    const QTransform m = logicalToDevice();
    if (inPath_) {
        if (path_.elementCount() == 0)
            path_.moveTo(m.map(dc_.position));
        for (qsizetype i = 0; i + 2 < points.size(); i += 3)
            path_.cubicTo(m.map(points.at(i)), m.map(points.at(i + 1)), m.map(points.at(i + 2)));
    } else {
        QPainterPath path(dc_.position);
        for (qsizetype i = 0; i + 2 < points.size(); i += 3)
            path.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
        shape(path, false, true);
    }
    // The end of the last complete curve: with 8 points two are left over, and 8 - 1 - 2 = 5 is
    // the last one used.
    dc_.position = points.at(points.size() - 1 - (points.size() % 3));
}

void GdiPlayer::polyDraw(const QPolygonF& points, const QByteArray& types)
{
    QPainterPath path(dc_.position);
    QPointF figureStart = dc_.position;
    for (qsizetype i = 0; i < points.size() && i < types.size(); ++i) {
        const int t = quint8(types.at(i));
        // The lowest bit is the flag that closes the figure; the rest tells move (6), line (2) and
        // curve (4) apart.
        switch (t & ~1) {
        case 6:
            path.moveTo(points.at(i));
            figureStart = points.at(i);
            break;
        case 2: path.lineTo(points.at(i)); break;
        case 4:
            // A curve takes three points at once, this one included. With fewer left the method
            // returns without drawing.
            if (i + 2 >= points.size())
                return;
            path.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
            i += 2;
            break;
        default: return; // a damaged record draws nothing
        }
        // After a curve i stands on its third point, whose type holds the closing flag: types 4,
        // 4, 5 make one curve that closes. The minimum guards the case of fewer types than points.
        if (quint8(types.at(std::min(i, types.size() - 1))) & 1) {
            path.closeSubpath();
            dc_.position = figureStart;
        } else {
            dc_.position = points.at(i);
        }
    }
    if (inPath_)
        path_.addPath(logicalToDevice().map(path));
    else
        shape(path, false, true);
}

void GdiPlayer::rectangle(const QRectF& r)
{
    QPainterPath path;
    // Corners may be given in either order; normalizing makes the size positive.
    path.addRect(r.normalized());
    shape(path, true, true);
}

void GdiPlayer::roundRect(const QRectF& r, QSizeF corner)
{
    QPainterPath path;
    // The corner size is that of the whole ellipse, while Qt wants radii: 20 x 10 becomes 10 and
    // 5.
    path.addRoundedRect(r.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    shape(path, true, true);
}

void GdiPlayer::ellipse(const QRectF& r)
{
    QPainterPath path;
    path.addEllipse(r.normalized());
    shape(path, true, true);
}

// Angles run counter-clockwise from the right, with y pointing down: 90 degrees is the top of the
// box. This matches Qt's arcs, so these points meet the ends of arcTo().
QPointF GdiPlayer::arcPoint(const QRectF& box, double degrees) const
{
    const double a = qDegreesToRadians(degrees);
    return QPointF(box.center().x() + box.width() / 2 * std::cos(a), box.center().y() - box.height() / 2 * std::sin(a));
}

void GdiPlayer::arc(const QRectF& rect, QPointF start, QPointF end, ArcKind kind)
{
    const QRectF box = rect.normalized();
    // An empty box is refused before the radii are used as divisors.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    // The arc ends where the rays from the centre through the points cross the ellipse; the
    // angles are those of that crossing on the unit circle the ellipse is stretched from.
    const double a1 = qRadiansToDegrees(std::atan2(-(start.y() - c.y()) / ry, (start.x() - c.x()) / rx));
    // In a box of 200 x 100 centred on the origin, the point (100, 50) becomes (1, -1) after
    // division by the radii and the flip of y, which is -45 degrees although the ray itself is
    // flatter.
    const double a2 = qRadiansToDegrees(std::atan2(-(end.y() - c.y()) / ry, (end.x() - c.x()) / rx));
    double sweep;
    if (!dc_.clockwise) {
        // Adding 720 keeps the argument of fmod positive, as the difference lies within a full
        // turn either way. From 90 to 0 degrees this gives 270 counter-clockwise, and the other
        // branch gives -90. A sweep of nothing means the points coincide, which stands for the
        // whole ellipse.
        sweep = std::fmod(a2 - a1 + 720, 360);
        if (sweep <= 1e-9)
            sweep = 360;
    } else {
        sweep = -std::fmod(a1 - a2 + 720, 360);
        if (sweep >= -1e-9)
            sweep = -360;
    }
    QPainterPath path;
    switch (kind) {
    case Arc:
        // Moving to the arc's start first keeps arcTo() from drawing a line to it.
        path.arcMoveTo(box, a1);
        path.arcTo(box, a1, sweep);
        shape(path, false, true);
        break;
    case ArcTo:
        // The connecting line from the current position belongs to the figure, and the position
        // then moves to the arc's end.
        path.moveTo(dc_.position);
        path.lineTo(arcPoint(box, a1));
        path.arcTo(box, a1, sweep);
        shape(path, false, true);
        dc_.position = arcPoint(box, a1 + sweep);
        break;
    case Chord:
        path.arcMoveTo(box, a1);
        path.arcTo(box, a1, sweep);
        path.closeSubpath();
        shape(path, true, true);
        break;
    case Pie:
        // Starting at the centre makes arcTo() add the first radius; closing the figure adds the
        // second.
        path.moveTo(c);
        path.arcTo(box, a1, sweep);
        path.closeSubpath();
        shape(path, true, true);
        break;
    }
}

void GdiPlayer::angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    if (!(radius > 0) || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees))
        return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Ten turns either way is the most that is drawn, which bounds the size of the path. The final
    // position is worked out from the limited sweep.
    sweepDegrees = std::clamp(sweepDegrees, -3600.0, 3600.0);
    QPainterPath path(dc_.position);
    path.lineTo(arcPoint(box, startDegrees));
    path.arcTo(box, startDegrees, sweepDegrees);
    if (inPath_)
        path_.addPath(logicalToDevice().map(path));
    else
        shape(path, false, true);
    dc_.position = arcPoint(box, startDegrees + sweepDegrees);
}

void GdiPlayer::setPixel(QPointF p, const QColor& color)
{
    const QTransform m = logicalToDevice();
    if (!transformUsable(m))
        return;
    QPainterPath dot;
    // The point is mapped but the square is measured in device units, so the dot has the same size
    // at any scale. The path is then already in device units and needs no further transformation.
    dot.addRect(QRectF(m.map(p), QSizeF(devicePixel_, devicePixel_)));
    fillIn(dot, QBrush(color), QTransform());
}

// Uses the given colour directly, past the selected brush, the binary mode and an open path.
// Opaque text rectangles and the black and white raster operations rely on that.
void GdiPlayer::fillRect(const QRectF& r, const QColor& color)
{
    const QTransform m = logicalToDevice();
    if (!transformUsable(m))
        return;
    QPainterPath box;
    box.addRect(r.normalized());
    fillIn(box, QBrush(color), m);
}

void GdiPlayer::fillGradient(const QRectF& r, const QGradient& gradient)
{
    const QTransform m = logicalToDevice();
    if (!transformUsable(m) || drawsNothing())
        return;
    QPainterPath box;
    box.addRect(r.normalized());
    fillIn(box, QBrush(gradient), m);
}

// Clips count against the same element budget as the operations. The return value is the position
// in out_.clips that operations refer to.
int GdiPlayer::addClip(const QPainterPath& deviceClip)
{
    if (deviceClip.elementCount() > kMaxClipElements) {
        unsupported(QStringLiteral("clipping too complex"));
        return 0;
    }
    if (full_ || pathElements_ + deviceClip.elementCount() > kMaxPathElements) {
        full_ = true;
        unsupported(QStringLiteral("the rest of a drawing too large"));
        return 0;
    }
    pathElements_ += deviceClip.elementCount();
    out_.clips.append(deviceClip);
    return int(out_.clips.size() - 1);
}

// Records under a clip the caller has already stored, by swapping its index in for the one call.
// With an index of 0 or more, record() does not add the state's own clip.
bool GdiPlayer::recordOp(VectorOp op, int clip)
{
    const int own = dc_.clipIndex;
    dc_.clipIndex = clip;
    const bool done = record(std::move(op));
    dc_.clipIndex = own;
    return done;
}

// The steps shared by text and glyphText(). With alignment bit 1 the caller's reference is
// replaced by the current position. The opaque rectangle is painted before the callers test for
// empty text, so a call without characters can serve to fill a rectangle.
bool GdiPlayer::textBegins(QPointF& reference, int options, const QRectF& rect)
{
    if (!transformUsable(logicalToDevice()) || drawsNothing())
        return false;
    if (options & kEtoOpaque && rect.isValid())
        fillRect(rect, dc_.bkColor);
    if (dc_.textAlign & 1)
        reference = dc_.position;
    return true;
}

// Builds the font at a fixed pixel size together with the factor back to logical units; ascent and
// descent are in font pixels until multiplied by unit.
GdiPlayer::TextFont GdiPlayer::textFont() const
{
    const GdiFont& f = dc_.font;
    TextFont tf;
    QFont font = QGuiApplication::font();
    if (!f.face.trimmed().isEmpty())
        font.setFamily(f.face.trimmed());
    font.setPixelSize(kFontPixels);
    // Without hinting and kerning the measures scale evenly and do not depend on neighbouring
    // letters, as positions worked out one by one require.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setWeight(QFont::Weight(std::clamp(f.weight > 0 ? f.weight : 400, 100, 900)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    const QFontMetricsF metrics(font);
    tf.ascent = metrics.ascent();
    tf.descent = metrics.descent();
    const double cell = tf.ascent + tf.descent;
    const QTransform m = logicalToDevice();
    const double scaleY = std::hypot(m.m21(), m.m22()); // device units per logical unit, upwards
    // The em height in logical units: a negative height is the em, a positive one the cell.
    double em;
    // A cell height is reduced by the font's ratio of em to cell: height 300 in a font with a cell
    // of 320 pixels gives 300 * 256 / 320 = 240. Height 0 picks an em of 16 device pixels.
    if (f.height < 0)
        em = -double(f.height);
    else if (f.height > 0)
        em = f.height * kFontPixels / (cell > 0 ? cell : kFontPixels);
    else
        em = scaleY > 0 ? 16 * devicePixel_ / scaleY : 16;
    // Logical units per font pixel: an em of 240 gives 0.9375.
    tf.unit = em / kFontPixels;
    // A width is the average character's, by a measure writers do not agree on; a width of
    // the em (give or take its rounding) is the mark LibreOffice's WMF export gives a font
    // scaled evenly, drawn by LibreOffice at its natural width.
    if (f.width > 0 && !(f.height < 0 && std::abs(f.width + f.height) <= 1)) {
        // The requested average width over the natural one: 15 asked for where the font has 10
        // stretches the letters by 1.5. The limits keep odd values from making the text vanish or
        // explode.
        const double average = metrics.averageCharWidth() * tf.unit;
        if (average > 0)
            tf.stretch = std::clamp(f.width / average, 0.05, 20.0);
    }
    tf.font = font;
    return tf;
}

// The natural length is in font pixels without stretch, the given one in logical units: 1000
// pixels at unit 0.5 are 500, so 600 given makes the stretch 1.2. It replaces the value textFont()
// derived from the average width; a sum that is not positive leaves that value alone.
void GdiPlayer::TextFont::fitAdvances(double natural, double given)
{
    // The advances a file gives were measured with the font it meant at the width it asked
    // for: a font made wider or narrower takes their measure, so that its letters neither
    // overlap nor drift apart whatever width the writer counted as average. The last advance
    // leads nowhere (writers pad it) and is not counted.
    if (natural > 0 && given > 0)
        stretch = std::clamp(given / (natural * unit), 0.05, 20.0);
}

void GdiPlayer::text(QPointF reference, const QString& text, const QList<QPointF>& advances, int options, const QRectF& rect)
{
    if (!textBegins(reference, options, rect) || text.isEmpty())
        return;
    TextFont tf = textFont();
    const QFontMetricsF metrics(tf.font);
    if (dc_.font.width > 0 && !advances.isEmpty()) {
        // Leaves out the last character, which is two units long when it is a surrogate pair. The
        // advances must hold an entry for each unit before it, since at() does not check in
        // release builds.
        const qsizetype last = text.size() - (text.size() > 1 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
        double given = 0;
        for (qsizetype i = 0; i < last; ++i)
            given += advances.at(i).x();
        tf.fitAdvances(metrics.horizontalAdvance(text.left(last)), given);
    }
    const double unit = tf.unit, stretch = tf.stretch;

    // Glyph positions along the baseline, logical units.
    QList<VectorGlyphRun> runs;
    double width = 0;
    if (!advances.isEmpty()) {
        QPointF pen;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair stays together in one run and moves the pen by the advances of both
            // halves. Missing entries count as zero here because value() is used.
            qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QPointF step;
            for (qsizetype k = i; k < i + n; ++k)
                step += advances.value(k);
            runs.append({pen, text.mid(i, n)});
            pen += step;
            i += n - 1;
        }
        width = pen.x();
    } else {
        // Without given advances the font's own width counts, plus the extra spacing after each
        // unit, the last included.
        width = metrics.horizontalAdvance(text) * unit * stretch + dc_.charExtra * text.size();
        if (dc_.charExtra != 0) {
            double x = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                runs.append({QPointF(x, 0), QString(text.at(i))});
                x += metrics.horizontalAdvance(text.at(i)) * unit * stretch + dc_.charExtra;
            }
        } else {
            // Undisturbed text stays one run, so Qt can shape it as a whole.
            runs.append({QPointF(0, 0), text});
        }
    }
    VectorOp op;
    op.kind = VectorOp::Kind::Text;
    op.font = tf.font;
    // Run positions are still in logical units; placeText() converts them to font pixels.
    op.runs = runs;
    placeText(reference, tf, width, std::move(op), options, rect);
}

// Glyph numbers have a meaning only within one font, so the raw font actually found is examined. A
// count of 0 tells the caller to give up.
GdiPlayer::GlyphTable GdiPlayer::glyphTable(const QFont& font, const QString& face, const QList<quint16>& glyphs)
{
    GlyphTable table;
    table.font = QRawFont::fromFont(font);
    table.count = table.font.isValid() ? glyphCount(table.font) : 0;
    if (table.count == 0) {
        unsupported(QStringLiteral("text of glyph numbers in a font without a glyph table"));
        return table;
    }
    const QString family = table.font.familyName();
    // Another family may assign the same numbers to other letters, so the substitution is
    // reported, but the text is still drawn.
    if (!face.isEmpty() && family.compare(face, Qt::CaseInsensitive) != 0)
        unsupported(QStringLiteral("the font \"%1\" (its glyph numbers drawn in \"%2\")").arg(face, family));
    if (std::any_of(glyphs.begin(), glyphs.end(), [&](quint16 g) { return !table.has(g); }))
        unsupported(QStringLiteral("glyph numbers beyond the font \"%1\"").arg(family));
    return table;
}

void GdiPlayer::glyphText(QPointF reference, const QList<quint16>& glyphs, const QList<QPointF>& advances, int options, const QRectF& rect)
{
    if (!textBegins(reference, options, rect) || glyphs.isEmpty())
        return;
    TextFont tf = textFont();
    const GlyphTable table = glyphTable(tf.font, dc_.font.face.trimmed(), glyphs);
    if (table.count == 0)
        return;
    // Numbers beyond the font are dropped here, so this list and the natural advances can be
    // shorter than the glyph list.
    QList<quint32> known;
    for (quint16 g : glyphs)
        if (table.has(g))
            known.append(g);
    const QList<QPointF> natural = table.font.advancesForGlyphIndexes(known, QRawFont::UseDesignMetrics);
    // Fitting needs both lists to match entry by entry, so it is skipped when a glyph was dropped.
    // The loop stops before the last advance.
    if (dc_.font.width > 0 && !advances.isEmpty() && known.size() == glyphs.size()) {
        double span = 0, given = 0;
        for (qsizetype i = 0; i + 1 < glyphs.size(); ++i) {
            span += natural.value(i).x();
            given += advances.at(i).x();
        }
        tf.fitAdvances(span, given);
    }

    // Glyph positions along the baseline, logical units; a number left out keeps its advance.
    QList<QPointF> positions;
    QPointF pen;
    // Index into the shortened list, moving on just for glyphs the font has. With glyphs 5, 9999
    // and 7 in a font of 1000, k is 0, 1, 1 and the third glyph reads the second natural advance.
    qsizetype k = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const bool drawn = table.has(glyphs.at(i));
        if (drawn)
            positions.append(pen);
        if (!advances.isEmpty())
            pen += advances.value(i);
        else
            pen.rx() += (drawn ? natural.value(k).x() * tf.unit * tf.stretch : 0) + dc_.charExtra;
        k += drawn ? 1 : 0;
    }
    VectorOp op;
    op.kind = VectorOp::Kind::Text;
    op.font = tf.font;
    // With no known glyph the operation stays empty, yet placeText() still paints the background
    // and moves the position.
    if (!known.isEmpty()) {
        op.glyphs.setRawFont(table.font);
        op.glyphs.setGlyphIndexes(known);
        op.glyphs.setPositions(positions);
        op.glyphs.setUnderline(dc_.font.underline);
        op.glyphs.setStrikeOut(dc_.font.strikeout);
    }
    placeText(reference, tf, pen.x(), std::move(op), options, rect);
}

// Expects positions and width in logical units along a baseline starting at (0, 0). It shifts them
// by the alignment, turns and places the text on the device, and records background and text.
void GdiPlayer::placeText(QPointF reference, const TextFont& tf, double width, VectorOp op, int options, const QRectF& rect)
{
    const QTransform m = logicalToDevice();
    const double unit = tf.unit, stretch = tf.stretch;
    double dx = 0;
    // 2 aligns the right end with the reference point, 6 the middle, and otherwise the text starts
    // there.
    switch (dc_.textAlign & 6) {
    case 2: dx = -width; break;
    case 6: dx = -width / 2; break;
    default: break;
    }
    double dy = 0;
    // 0 puts the top of the cell at the reference, so the baseline moves down by the ascent; 8
    // puts the bottom there, so it moves up by the descent. Otherwise the reference lies on the
    // baseline.
    switch (dc_.textAlign & 24) {
    case 0: dy = tf.ascent * unit; break;
    case 8: dy = -tf.descent * unit; break;
    default: break;
    }
    // Logical text units into font pixels.
    const QTransform toFont = QTransform::fromTranslate(dx, dy) * QTransform::fromScale(1 / (unit * stretch), 1 / unit);
    // The alignment shift is applied before the division by unit: with unit 0.5, stretch 1 and a
    // shift of (0, 100), a run at (20, 0) goes to (40, 200). The scaling at the start of toDevice
    // undoes the division.
    for (VectorGlyphRun& r : op.runs)
        r.position = toFont.map(r.position);
    if (!op.glyphs.isEmpty()) {
        // positions() returns a copy, so the changed list has to be set again.
        QList<QPointF> positions = op.glyphs.positions();
        for (QPointF& p : positions)
            p = toFont.map(p);
        op.glyphs.setPositions(positions);
    }

    // Text stays upright whatever way the mapping turns the axes: the baseline runs along the
    // mapped x axis (turned back when a plain scaling mirrors it), the glyphs stand on it.
    QPointF u(m.m11(), m.m12());
    const double vLength = std::hypot(m.m21(), m.m22());
    if (m.m12() == 0 && m.m21() == 0)
        u = QPointF(std::abs(u.x()), 0);
    const double uLength = std::hypot(u.x(), u.y());
    if (uLength <= 0 || vLength <= 0)
        return;
    // Perpendicular to the baseline with the length of the mapped y axis. Under a scale of (2,
    // -3), u is (2, 0) and v is (0, 3), so letters are not turned upside down by a y axis that
    // points up.
    const QPointF v(-u.y() / uLength * vLength, u.x() / uLength * vLength);
    // The escapement turns the text counter-clockwise on the device. A mapping that mirrors an
    // axis turns it the other way, as the logical axes go, for every font but a device font
    // that does not ask for that (the printer's own fonts keep to the device's axes).
    double angle = dc_.font.escapement / 10.0;
    const GdiFont& f = dc_.font;
    if (m.determinant() < 0 && (f.clipPrecision & GdiFont::kClipLhAngles || f.outPrecision != GdiFont::kOutDevicePrecis))
        angle = -angle;
    const QPointF origin = m.map(reference);
    // Read from left to right: font pixels to logical sizes, onto the device axes, turned, then
    // moved to the reference. The turn comes before the move so that the text rotates about its
    // reference point. A positive angle in rotate() runs clockwise on the device, hence the sign.
    const QTransform toDevice = QTransform::fromScale(unit * stretch, unit) * unitSquareTo(u, v, QPointF()) *
                                QTransform().rotate(-angle) * QTransform::fromTranslate(origin.x(), origin.y());
    if (!transformUsable(toDevice))
        return;
    if (inPath_) {
        // Text inside a path bracket adds its outlines to the path.
        QPainterPath outline;
        for (const VectorGlyphRun& r : op.runs)
            outline.addText(r.position, op.font, r.text);
        const QList<quint32> indexes = op.glyphs.glyphIndexes();
        const QList<QPointF> positions = op.glyphs.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            outline.addPath(op.glyphs.rawFont().pathForGlyph(indexes.at(i)).translated(positions.value(i)));
        // The outlines were collected in font pixels and go into the path in device units, like
        // the other figures.
        path_.addPath(toDevice.map(outline));
        return;
    }

    // The clip of the text rectangle holds for this call alone. Index, flag and path describe one
    // clip and have to be put back together.
    const int savedClip = dc_.clipIndex;
    const bool savedClipped = dc_.clipped;
    const QPainterPath savedPath = dc_.clip;
    if (options & kEtoClipped && rect.isValid()) {
        QPainterPath r;
        r.addRect(rect.normalized());
        combineClip(m.map(r), 1);
    }
    // The background box is left out when the opaque option was given, because textBegins() deals
    // with that rectangle.
    if (dc_.bkOpaque && !(options & kEtoOpaque)) {
        QPainterPath back;
        // The box reaches from the ascent above the baseline to the descent below it. It passes
        // through the same transformations as the letters, so it turns with them.
        back.addRect(toFont.mapRect(QRectF(0, -tf.ascent * unit, width, (tf.ascent + tf.descent) * unit)));
        fillIn(back, QBrush(dc_.bkColor), toDevice);
    }
    if (!op.runs.isEmpty() || !op.glyphs.isEmpty()) {
        op.transform = toDevice;
        // The text colour travels in the pen.
        op.pen = QPen(ropColor(dc_.textColor));
        record(std::move(op));
    }
    if (options & kEtoClipped && rect.isValid()) {
        dc_.clipIndex = savedClip;
        dc_.clipped = savedClipped;
        dc_.clip = savedPath;
    }
    if (dc_.textAlign & 1)
        dc_.position = reference + QPointF(width, 0);
}

void GdiPlayer::image(const QImage& picture, const QRectF& dest, const QRectF& source, quint32 rop, qreal opacity)
{
    const int code = RopCode(rop);
    // Operations that do not involve the source are handed on before the picture is examined, so
    // they work with an empty one.
    if (!RopUsesSource(code)) {
        patBlt(dest, rop);
        return;
    }
    const QTransform m = logicalToDevice();
    if (picture.isNull() || !transformUsable(m) || dest.width() == 0 || dest.height() == 0)
        return;
    QImage img = picture;
    if (code == kNotSrcCopy) {
        // In this format the stored values are plain colours, neither palette indexes nor
        // multiplied by an alpha, so inverting them inverts what is seen.
        img = img.convertToFormat(QImage::Format_RGB32);
        img.invertPixels();
    }
    // A negative size mirrors the picture about that edge.
    QTransform mirror;
    // With x = 100 and width -40 the normalized target runs from 60 to 100, and x becomes 160 - x,
    // which swaps those two edges. The picture is flipped in place before the mapping is applied.
    if (dest.width() < 0)
        mirror.translate(2 * dest.x() + dest.width(), 0).scale(-1, 1);
    if (dest.height() < 0)
        mirror = mirror * QTransform().translate(0, 2 * dest.y() + dest.height()).scale(1, -1);
    VectorOp op;
    op.kind = VectorOp::Kind::Image;
    op.transform = mirror * m;
    op.target = dest.normalized();
    op.source = source.isValid() ? source : QRectF(img.rect());
    op.image = img;
    op.opacity = opacity;
    // Plain and inverted copies need nothing from the destination, so they keep the operation's
    // default rop and carry no brush.
    if (code != kSrcCopy && code != kNotSrcCopy) {
        // Combined with the pixels drawn before, the selected brush as the pattern.
        op.rop = code;
        op.brush = patternBrush(m);
    }
    record(std::move(op));
}

void GdiPlayer::patBlt(const QRectF& dest, quint32 rop)
{
    const int code = RopCode(rop);
    switch (code) {
    // The result is the destination itself, so nothing is recorded.
    case kDstCopy: break;
    case kBlackness: fillRect(dest, Qt::black); break;
    case kWhiteness: fillRect(dest, Qt::white); break;
    default: {
        const QTransform m = logicalToDevice();
        // A hollow brush has no pattern to offer, which cancels just the operations that use one.
        if (!transformUsable(m) || (dc_.brush.style == 1 && RopUsesPattern(code)))
            break;
        QPainterPath path;
        path.addRect(dest.normalized());
        // The brush is the pattern; an operation without one paints the rectangle whole.
        if (code == kPatCopy)
            fillIn(path, patternBrush(m), m);
        else
            fillIn(path, RopUsesPattern(code) ? patternBrush(m) : QBrush(Qt::black), m, code);
        break;
    }
    }
}

void GdiPlayer::invertRegion(const QPainterPath& region)
{
    const QTransform m = logicalToDevice();
    // Code 0x55 has its bits set where the destination bit is 0, so it inverts what is there; the
    // brush colour has no influence.
    if (transformUsable(m))
        fillIn(region, QBrush(Qt::black), m, 0x55);
}

// The region is in logical units, unlike the one given to selectClipRegion().
void GdiPlayer::fillRegion(const QPainterPath& region, const GdiBrush& brush)
{
    const QTransform m = logicalToDevice();
    if (transformUsable(m))
        fillWith(region, brush, m);
}

void GdiPlayer::paintRegion(const QPainterPath& region) { fillRegion(region, dc_.brush); }

void GdiPlayer::frameRegion(const QPainterPath& region, const GdiBrush& brush, QSizeF stroke)
{
    const QTransform m = logicalToDevice();
    if (!transformUsable(m))
        return;
    // The frame lies inside the region's edge: the region less itself shrunk by the stroke.
    const QRectF b = region.boundingRect();
    if (b.isEmpty())
        return;
    const double sx = std::abs(stroke.width()), sy = std::abs(stroke.height());
    QTransform shrink;
    // Shrinks about the centre by one stroke on each side: a region from 0 to 100 with a stroke of
    // 5 is scaled by 0.9 and then runs from 5 to 95. A region too thin for two strokes collapses
    // to a point, so it is filled whole.
    if (b.width() > 2 * sx && b.height() > 2 * sy)
        shrink = QTransform::fromTranslate(-b.center().x(), -b.center().y()) *
                 QTransform::fromScale((b.width() - 2 * sx) / b.width(), (b.height() - 2 * sy) / b.height()) *
                 QTransform::fromTranslate(b.center().x(), b.center().y());
    else
        shrink = QTransform::fromScale(0, 0);
    const QPainterPath frame = region.subtracted(shrink.map(region));
    fillWith(frame, brush, m);
}

// --- paths

void GdiPlayer::beginPath()
{
    // Starting again discards a path that was not used.
    inPath_ = true;
    path_ = QPainterPath();
}

// The path is kept for the methods that use it; they do nothing while it is still open.
void GdiPlayer::endPath() { inPath_ = false; }

void GdiPlayer::abortPath()
{
    inPath_ = false;
    path_ = QPainterPath();
}

void GdiPlayer::closeFigure()
{
    if (inPath_)
        path_.closeSubpath();
}

void GdiPlayer::fillPath()
{
    if (inPath_)
        return;
    QPainterPath p = path_;
    p.setFillRule(dc_.winding ? Qt::WindingFill : Qt::OddEvenFill);
    // The path already holds device coordinates, hence the empty transformation. It is used up by
    // this call.
    fillWith(p, dc_.brush, QTransform());
    path_ = QPainterPath();
}

void GdiPlayer::strokePath()
{
    if (inPath_)
        return;
    // The pen's width is in logical units: the path is stroked where it was drawn.
    const QTransform m = logicalToDevice();
    // The stored device path is taken back to logical units and mapped forward again by the
    // operation, so it lands where it was while the pen gets its logical width. With an unusable
    // mapping the path is dropped unstroked.
    if (transformUsable(m))
        strokeWith(m.inverted().map(path_), dc_.pen, m);
    path_ = QPainterPath();
}

void GdiPlayer::strokeAndFillPath()
{
    if (inPath_)
        return;
    // fillPath() empties path_, so a copy has to be put back for the stroke.
    const QPainterPath p = path_;
    fillPath();
    path_ = p;
    strokePath();
}

void GdiPlayer::widenPath()
{
    if (inPath_)
        return;
    const QTransform m = logicalToDevice();
    if (!transformUsable(m))
        return;
    QPainterPathStroker stroker(qpen(dc_.pen, m));
    // The pen works in logical units, so the path goes there and back. The outline replaces the
    // path and stays available for filling or clipping.
    path_ = m.map(stroker.createStroke(m.inverted().map(path_)));
}

void GdiPlayer::selectClipPath(int mode)
{
    if (inPath_)
        return;
    QPainterPath p = path_;
    // Path and clip are both in device units, so no mapping is needed; the fill rule decides what
    // counts as inside.
    p.setFillRule(dc_.winding ? Qt::WindingFill : Qt::OddEvenFill);
    combineClip(p, mode);
    path_ = QPainterPath();
}

// --- clipping

QRectF GdiPlayer::universe() const
{
    const QRectF f = out_.frame.isValid() ? out_.frame : QRectF(-1e6, -1e6, 2e6, 2e6);
    // A finite area to stand for no clip at all, since path operations need one to subtract from.
    // It extends the frame by its own size on each side: 0 to 100 becomes -100 to 200.
    return f.adjusted(-f.width(), -f.height(), f.width(), f.height());
}

void GdiPlayer::setClip(const QPainterPath& deviceClip, bool clipped)
{
    // Refusing leaves the clip before in force.
    if (clipped && deviceClip.elementCount() > kMaxClipElements) {
        unsupported(QStringLiteral("clipping too complex"));
        return;
    }
    dc_.clipped = clipped;
    dc_.clip = clipped ? deviceClip : QPainterPath();
    // A new clip gets -1 so that record() stores it on first use; 0 stands for drawing unclipped.
    // Resetting the index with each change keeps later operations off the old entry.
    dc_.clipIndex = clipped ? -1 : 0;
}

void GdiPlayer::combineClip(const QPainterPath& region, int mode)
{
    // A union or difference holds the elements of both: one too large is refused before the
    // work of making it.
    if (region.elementCount() > kMaxClipElements ||
        (mode >= 2 && mode <= 4 && dc_.clip.elementCount() + region.elementCount() > kMaxClipElements)) {
        unsupported(QStringLiteral("clipping too complex"));
        return;
    }
    // Replacing the clip combines nothing and is not charged.
    if (mode != 5 && !admitClipWork(dc_.clip.elementCount() + region.elementCount()))
        return;
    QPainterPath current;
    if (dc_.clipped)
        current = dc_.clip;
    else
        current.addRect(universe());
    switch (mode) {
    // An intersection that comes out empty still counts as clipped, so later drawing stays hidden
    // rather than becoming unrestricted.
    case 1: setClip(dc_.clipped ? current.intersected(region) : region, true); break;
    case 2: setClip(current.united(region), true); break;
    case 3: setClip(current.united(region).subtracted(current.intersected(region)), true); break;
    // What lies in either region but not in both: the union less the intersection.
    case 4: setClip(current.subtracted(region), true); break;
    // Without a clip the region is cut out of the area given by universe(), not out of an infinite
    // plane.
    case 5: setClip(region, !region.isEmpty()); break;
    default: break;
    }
}

void GdiPlayer::clipRect(const QRectF& r, int mode)
{
    const QTransform m = logicalToDevice();
    if (!transformUsable(m))
        return;
    QPainterPath p;
    p.addRect(r.normalized());
    // Mapped as a path, not a rectangle, so that a rotating transformation gives the correct
    // slanted outline.
    combineClip(m.map(p), mode);
}

void GdiPlayer::intersectClipRect(const QRectF& r) { clipRect(r, 1); }

void GdiPlayer::excludeClipRect(const QRectF& r) { clipRect(r, 4); }

void GdiPlayer::selectClipRegion(const QPainterPath& deviceRegion, int mode)
{
    // Replacing the clip with an empty region removes it.
    if (mode == 5 && deviceRegion.isEmpty()) {
        setClip(QPainterPath(), false);
        return;
    }
    combineClip(deviceRegion, mode);
}

void GdiPlayer::offsetClip(QPointF logicalOffset)
{
    if (!dc_.clipped)
        return;
    const QTransform m = logicalToDevice();
    // Subtracting the mapped origin cancels the translation: with a scale of 2 and a shift of 10,
    // an offset of 5 gives 20 - 10 = 10 device units.
    const QPointF d = m.map(logicalOffset) - m.map(QPointF(0, 0));
    setClip(dc_.clip.translated(d), true);
}
