/*
 * Decodes a field's bytes into a label's pixmap and encodes the pixmap back. Both directions need
 * an open recordset standing on a row, and both turn an AppError from the recordset into False.
 */
#include "picturefield.h"

#include "core/base/apperror.h"
#include "core/base/indexedimage.h"
#include "core/data/recordset.h"

#include <QBuffer>
#include <QLabel>
#include <QPixmap>

bool LoadPictureFromField(QLabel* picture, Recordset* rs, const QString& field)
{
    if (!picture || !rs || !rs->isOpen() || rs->eof() || rs->bof())
        return false;
    try {
        const QVariant value = rs->value(field);
        // Null becomes an empty array, so it takes the same clearing branch as a value of 1 or 2
        // bytes.
        const QByteArray bytes = value.isNull() ? QByteArray() : value.toByteArray();
        if (bytes.size() <= 2) {
            picture->clear();
            return false;
        }
        const QImage image = WithFullColorTable(QImage::fromData(bytes));
        if (image.isNull())
            return false;
        picture->setPixmap(QPixmap::fromImage(image));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

bool SavePictureToField(QLabel* picture, Recordset* rs, const QString& field)
{
    if (!picture || picture->pixmap().isNull() || !rs || !rs->isOpen() || rs->eof() || rs->bof())
        return false;
    // Encoding finishes in memory before the field is touched, so a failed encoding leaves the row
    // as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture->pixmap().save(&buffer, "PNG"))
        return false;
    try {
        rs->setValue(field, bytes);
        return true;
    } catch (const AppError&) {
        return false;
    }
}
