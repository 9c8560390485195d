#include "pictureloader.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {
// The file of the path, or of the same folder with the name in another letter case; empty
// when there is none.
QString existingFile(const QString& path)
{
    const QFileInfo exact(path);
    if (exact.exists())
        return exact.isFile() ? exact.filePath() : QString();
    const QDir folder = exact.dir();
    if (!folder.exists())
        return QString();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.fileName().compare(exact.fileName(), Qt::CaseInsensitive) == 0)
            return f.isFile() ? f.filePath() : QString();
    return QString();
}
} // namespace

QString PictureFile(const QString& path) { return path.trimmed().isEmpty() ? QString() : existingFile(path); }

QImage LoadPicture(const QString& path)
{
    const QString file = PictureFile(path);
    if (file.isEmpty())
        return QImage();
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage PictureCache::load(const QString& path)
{
    const auto it = pictures_.constFind(path);
    if (it != pictures_.constEnd())
        return *it;
    const QImage picture = LoadPicture(path);
    pictures_.insert(path, picture);
    return picture;
}
