#pragma once
// Device-independent bitmaps as metafiles carry them: a bitmap header, its colour table and the
// pixels, read with every size checked against the bytes there are.
// Does not: decode palettes of the device (colour tables of palette indices take their colours
// from the palette handed in, else grey levels).
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

struct DibHeader {
    int width = 0;
    int height = 0; // negative for a picture stored top row first
    int bitCount = 0;
    quint32 compression = 0;
    qsizetype headerSize = 0;
    qsizetype colorTableSize = 0; // bytes of masks and colour table after the header
};

// The header at the start of info; nullopt when it is damaged or of a kind not read here.
// paletteIndices: the colour table holds 16-bit palette indices.
std::optional<DibHeader> ReadDibHeader(QByteArrayView info, bool paletteIndices = false);

// The bitmap of info (header and colour table) and bits (pixels). paletteIndices: the colour
// table holds 16-bit indices into palette. alpha: the fourth byte of 32-bit pixels is
// premultiplied alpha. A null image (with why) when the bitmap is damaged or too large.
QImage DecodeDib(QByteArrayView info, QByteArrayView bits, bool paletteIndices, const QList<QRgb>& palette,
                 bool alpha, QString* why);
