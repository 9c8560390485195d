#pragma once
// The pictures of template image elements. A picture is decoded by its content, whatever its
// name says (a PNG named "Logo.wmf" shows). When no file has the exact name, a file of the same
// folder whose name differs only in letter case is taken. Only regular files are opened (a pipe
// would never end). Windows metafiles cannot be decoded here: like a missing file they give an
// empty picture, which draws nothing.
#include <QHash>
#include <QImage>
#include <QString>

// The picture of a file; a null image for a blank path, a missing file or one that is no picture.
QImage LoadPicture(const QString& path);
// The regular file LoadPicture reads for a path (the exact name, else one differing only in
// letter case); empty when there is none.
QString PictureFile(const QString& path);

// Loads each path once (the pictures of one rendering).
class PictureCache {
public:
    QImage load(const QString& path);
    void clear() { pictures_.clear(); }

private:
    QHash<QString, QImage> pictures_;
};
