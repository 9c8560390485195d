#pragma once
// The item's picture: a chosen file taken once as bytes (refused when too large or no image
// Qt can read), and the bytes stored in the item's ImageP row.
//
// Does not: convert or shrink the picture (the file's bytes are kept as they are), or keep
// more than one picture per item (the first ImageP row of the item is the one used).
#include "core/data/connection.h"

#include <QByteArray>
#include <QString>

// The largest picture file taken, in bytes.
constexpr qint64 ItemPictureLimit = 16 * 1024 * 1024;

struct ItemPictureFile {
    QByteArray bytes;
    QString refusal; // why the file was not taken; empty when it was
    bool ok() const { return refusal.isEmpty(); }
};
// Reads the file once: refused when it cannot be read, is over ItemPictureLimit (not read
// then) or holds no image Qt can read.
ItemPictureFile ReadItemPictureFile(const QString& path);

// Stores bytes as the item's picture: the item's first ImageP row is rewritten, or a row is
// added when it has none. Raises the connection's first error as an AppError on a failure.
void StoreItemPicture(Connection& db, long itemKey, const QByteArray& bytes);
