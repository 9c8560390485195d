/*
 * Pads short colour tables to 2 entries for 1-bit formats and 256 for 8-bit ones, keeping the
 * colours already there.
 */
#include "indexedimage.h"

QImage WithFullColorTable(QImage image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8: break;
    default: return image;
    }
    const qsizetype entries = qsizetype(1) << image.depth();
    QList<QRgb> table = image.colorTable();
    if (table.size() >= entries)
        return image;
    table.resize(entries, qRgb(0, 0, 0));
    image.setColorTable(table);
    return image;
}
