/*
 * Loads a picture file within a size limit and stores its bytes for an item. Reading reports a
 * problem as a refusal text in the result, while storing raises an error.
 */
#include "itempicture.h"

#include "core/base/values.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

#include <QFile>
#include <QImage>

ItemPictureFile ReadItemPictureFile(const QString& path)
{
    ItemPictureFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.refusal = QStringLiteral("The file %1 could not be read: %2").arg(path, file.errorString());
        return out;
    }
    // Checking the size first avoids loading a huge file into memory just to refuse it.
    if (file.size() > ItemPictureLimit) {
        out.refusal = QStringLiteral("The picture %1 is larger than %2 MB.").arg(path).arg(ItemPictureLimit / (1024 * 1024));
        return out;
    }
    // Read to one byte past the limit, in case the file grew since its size was taken.
    QByteArray bytes = file.read(ItemPictureLimit + 1);
    if (bytes.size() > ItemPictureLimit) {
        out.refusal = QStringLiteral("The picture %1 is larger than %2 MB.").arg(path).arg(ItemPictureLimit / (1024 * 1024));
        return out;
    }
    // The decoded image serves only as a test; the file's original bytes are what is returned.
    if (QImage image; !image.loadFromData(bytes)) {
        out.refusal = QStringLiteral("The file %1 is not a picture this program can show.").arg(path);
        return out;
    }
    out.bytes = std::move(bytes);
    return out;
}

void StoreItemPicture(Connection& db, long itemKey, const QByteArray& bytes)
{
    // An item with several pictures gets its lowest key updated and the others stay. Without a
    // picture, min gives null, which leads to the insert.
    const QVariant first = db.scalar(QStringLiteral("SELECT min(PKey) FROM ImageP WHERE ProductKey = ?"), {qlonglong(itemKey)});
    // A failed query must stop here, or its empty result would pass for an item without a picture
    // and add a row.
    if (!db.errors().isEmpty())
        ThrowFirstError(&db, QStringLiteral("The picture could not be stored."));
    const bool stored = !first.isValid() || first.isNull()
                            ? db.execute(QStringLiteral("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)"),
                                         {qlonglong(itemKey), bytes})
                            : db.execute(QStringLiteral("UPDATE ImageP SET ImageI = ? WHERE PKey = ?"),
                                         {bytes, qlonglong(ToLong(first))});
    if (!stored)
        ThrowFirstError(&db, QStringLiteral("The picture could not be stored."));
}
