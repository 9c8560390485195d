#include "picturefield.h"

#include "core/base/apperror.h"
#include "core/data/recordset.h"

#include <QLabel>
#include <QPixmap>

bool LoadPictureFromField(QLabel* picture, Recordset* rs, const QString& field)
{
    if (!picture || !rs || !rs->isOpen() || rs->eof() || rs->bof())
        return false;
    try {
        const QVariant value = rs->value(field);
        const QByteArray bytes = value.isNull() ? QByteArray() : value.toByteArray();
        if (bytes.size() <= 2) {
            picture->clear();
            return false;
        }
        QPixmap pixmap;
        if (!pixmap.loadFromData(bytes))
            return false;
        picture->setPixmap(pixmap);
        return true;
    } catch (const AppError&) {
        return false;
    }
}
