/*
 * Turns a device-independent bitmap, given as a header with its colour table and separate pixel
 * bits, into a QImage. ReadDibHeader checks the header and works out the table's size; DecodeDib
 * relies on both and then takes one of three ways: an embedded JPEG or PNG goes to Qt's reader,
 * 32-bit pixels with alpha are copied directly, and everything else is wrapped into a bitmap file
 * in memory for Qt to read. A failure gives a null image and a short reason in `why`.
 */
#include "dibimage.h"

#include "core/base/indexedimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <climits>

namespace {

constexpr int kMaxSide = 32767;
// 4096 x 4096 is just allowed, which keeps a 32-bit image within 64 MiB. The limit is tested
// before pixels are decoded, so a damaged header cannot ask for more.
constexpr qint64 kMaxPixels = 16LL * 1024 * 1024;

// These readers do not check bounds; the caller must have made sure that the bytes exist.
// Unaligned offsets are fine.
quint32 u32(QByteArrayView v, qsizetype at) { return qFromLittleEndian<quint32>(v.data() + at); }
qint32 i32(QByteArrayView v, qsizetype at) { return qFromLittleEndian<qint32>(v.data() + at); }
quint16 u16(QByteArrayView v, qsizetype at) { return qFromLittleEndian<quint16>(v.data() + at); }

void putU32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

QImage decodeEmbedded(QByteArrayView bits, const char* format, QString* why)
{
    QByteArray data = bits.toByteArray();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the stream's own header, before any pixels are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide ||
        qint64(size.width()) * size.height() > kMaxPixels) {
        *why = QStringLiteral("a bitmap too large or damaged");
        return QImage();
    }
    const QImage img = WithFullColorTable(reader.read());
    if (img.isNull())
        *why = QStringLiteral("a damaged bitmap");
    return img;
}

} // namespace

std::optional<DibHeader> ReadDibHeader(QByteArrayView info, bool paletteIndices)
{
    if (info.size() < 12)
        return std::nullopt;
    DibHeader h;
    h.headerSize = u32(info, 0);
    int colourBytes = paletteIndices ? 2 : 4;
    quint32 used = 0;
    if (h.headerSize == 12) {
        h.width = u16(info, 4);
        h.height = u16(info, 6);
        h.bitCount = u16(info, 10);
        // The 12-byte header has unsigned 16-bit sizes, no compression field and three-byte
        // colours.
        colourBytes = paletteIndices ? 2 : 3;
    } else if (h.headerSize >= 40 && h.headerSize <= 124 && h.headerSize <= info.size()) {
        h.width = i32(info, 4);
        h.height = i32(info, 8);
        h.bitCount = u16(info, 14);
        h.compression = u32(info, 16);
        used = u32(info, 32);
    } else {
        return std::nullopt;
    }
    // A negative height means the rows are stored top down. INT_MIN is refused first because
    // std::abs cannot represent its positive value.
    if (h.headerSize > info.size() || h.width <= 0 || h.height == 0 || h.height == INT_MIN ||
        h.width > kMaxSide || std::abs(h.height) > kMaxSide)
        return std::nullopt;
    const bool embedded = h.compression == 4 || h.compression == 5;
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    case 0:
        if (embedded)
            break;
        return std::nullopt;
    default: return std::nullopt;
    }
    if (h.compression > 6 || (h.compression == 1 && h.bitCount != 8) || (h.compression == 2 && h.bitCount != 4))
        return std::nullopt;
    qsizetype masks = 0;
    // With a 40-byte header the colour masks follow it, three or four of four bytes each; longer
    // headers contain them.
    if (h.headerSize == 40 && (h.compression == 3 || h.compression == 6))
        masks = h.compression == 3 ? 12 : 16;
    qsizetype colours = 0;
    if (h.bitCount >= 1 && h.bitCount <= 8) {
        // A count of zero means a full table: 8 bits give 256 colours, 1024 bytes at four bytes
        // each.
        colours = used ? qsizetype(used) : (qsizetype(1) << h.bitCount);
        if (colours > 256)
            return std::nullopt;
    } else if (used > 0 && used <= 256) {
        colours = used; // an optional table that the pixels do not use
    }
    h.colorTableSize = masks + colours * colourBytes;
    return h;
}

QImage DecodeDib(QByteArrayView info, QByteArrayView bits, bool paletteIndices, const QList<QRgb>& palette,
                 bool alpha, QString* why)
{
    QString ignored;
    if (!why)
        why = &ignored;
    const std::optional<DibHeader> header = ReadDibHeader(info, paletteIndices);
    if (!header || header->headerSize + header->colorTableSize > info.size()) {
        *why = QStringLiteral("a damaged bitmap");
        return QImage();
    }
    const DibHeader& h = *header;
    if (qint64(h.width) * std::abs(h.height) > kMaxPixels) {
        *why = QStringLiteral("a bitmap too large");
        return QImage();
    }
    if (h.compression == 4)
        return decodeEmbedded(bits, "jpeg", why);
    if (h.compression == 5)
        return decodeEmbedded(bits, "png", why);

    const int rows = std::abs(h.height);
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits and take 16 bytes.
    const qint64 stride = ((qint64(h.width) * h.bitCount + 31) / 32) * 4;
    const bool compressed = h.compression == 1 || h.compression == 2;
    // Run-length data has no length that follows from the size, so only plain pixels can be tested
    // here.
    if (!compressed && stride * rows > bits.size()) {
        *why = QStringLiteral("a bitmap cut short");
        return QImage();
    }

    if (alpha && h.bitCount == 32 && h.compression == 0) {
        QImage img(h.width, rows, QImage::Format_ARGB32_Premultiplied);
        if (img.isNull()) {
            *why = QStringLiteral("a bitmap too large");
            return QImage();
        }
        for (int y = 0; y < rows; ++y) {
            // With a positive height the last stored row is the top one, so y = 0 reads row rows -
            // 1.
            const char* src = bits.data() + stride * (h.height > 0 ? rows - 1 - y : y);
            auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < h.width; ++x) {
                const auto* p = reinterpret_cast<const uchar*>(src + 4 * x);
                const int a = p[3];
                // A premultiplied colour may not exceed its alpha: red 200 with alpha 100 becomes
                // 100.
                dst[x] = qRgba(std::min<int>(p[2], a), std::min<int>(p[1], a), std::min<int>(p[0], a), a);
            }
        }
        return img;
    }

    // Qt's bitmap reader does the rest, from a bitmap file made of the pieces.
    QByteArray table = info.sliced(h.headerSize, h.colorTableSize).toByteArray();
    if (paletteIndices && h.bitCount <= 8) {
        // Entries are 16-bit indices into the palette: the table gets their colours.
        const qsizetype count = h.colorTableSize / 2;
        QByteArray rgb;
        for (qsizetype i = 0; i < count; ++i) {
            const quint16 index = u16(info, h.headerSize + 2 * i);
            // An index beyond the palette becomes a grey made from its low byte.
            const QRgb c = index < palette.size() ? palette.at(index) : qRgb(index, index, index);
            const char entry[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
            rgb.append(entry, h.headerSize == 12 ? 3 : 4);
        }
        table = rgb;
    }
    QByteArray headerBytes = info.first(h.headerSize).toByteArray();
    if (h.headerSize >= 40) {
        // The colour count the table now holds.
        const quint32 entries = paletteIndices && h.bitCount <= 8 ? quint32(h.colorTableSize / 2) : u32(info, 32);
        qToLittleEndian(entries, headerBytes.data() + 32);
    }
    const QByteArrayView pixels = compressed ? bits : bits.first(stride * rows);
    QByteArray file("BM");
    // The file header takes 14 bytes: with a 40-byte header and 256 four-byte colours the pixels
    // start at 1078.
    const quint32 offset = quint32(14 + headerBytes.size() + table.size());
    putU32(file, quint32(offset + pixels.size()));
    putU32(file, 0);
    putU32(file, offset);
    file.append(headerBytes).append(table).append(pixels.data(), pixels.size());
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // The colour count may be smaller than the pixels' indices reach: Qt's reader takes it as
    // the table's size.
    const QImage img = WithFullColorTable(reader.read());
    if (img.isNull())
        *why = QStringLiteral("a damaged bitmap");
    return img;
}
