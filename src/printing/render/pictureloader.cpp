/*
 * Finds the file behind a picture path, decodes it by content and words what could not be drawn.
 * ReadPicture does the loading, and LoadPicture and PictureCache are built on it. Problems arise
 * at two moments: loading stores its own in PictureLoad, while a stopped painting is asked of the
 * picture afterwards. Reports of the second kind therefore make sense only once the pictures have
 * been painted.
 */
#include "pictureloader.h"

#include "metafile.h"

#include "core/base/indexedimage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {
// The file of the path, or of the same folder with the name in another letter case; empty
// when there is none.
QString existingFile(const QString& path)
{
    const QFileInfo exact(path);
    // An exact name that exists settles the matter: when it is a folder or a pipe, the result is
    // empty and no other letter case is tried.
    if (exact.exists())
        return exact.isFile() ? exact.filePath() : QString();
    const QDir folder = exact.dir();
    if (!folder.exists())
        return QString();
    // The System filter also lists pipes and devices, so a match still has to pass isFile() before
    // its path is returned.
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.fileName().compare(exact.fileName(), Qt::CaseInsensitive) == 0)
            return f.isFile() ? f.filePath() : QString();
    return QString();
}

QString nothingDrawn(const QString& why) { return QStringLiteral("nothing drawn, %1").arg(why); }
} // namespace

QString PictureFile(const QString& path) { return path.trimmed().isEmpty() ? QString() : existingFile(path); }

PictureLoad ReadPicture(const QString& path, const MetafileClock& clock)
{
    const QString file = PictureFile(path);
    if (file.isEmpty())
        return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {Picture(), nothingDrawn(QStringLiteral("the file cannot be opened"))};
    // peek() leaves the read position at the start, so readAll() below still gets the whole
    // metafile. The size is checked between the two, before the data is taken into memory.
    if (DetectMetafile(f.peek(64)) != MetafileKind::None) {
        if (f.size() > kMaxMetafileBytes)
            return {Picture(), nothingDrawn(QStringLiteral("the file is larger than %1 MB").arg(kMaxMetafileBytes / (1024 * 1024)))};
        const QByteArray data = f.readAll();
        const MetafileReading m = ReadMetafile(data, clock);
        if (!m.drawing)
            return {Picture(), nothingDrawn(m.error)};
        PictureLoad load{Picture(m.drawing), QString()};
        if (!m.notDrawn.isEmpty())
            load.problem = QStringLiteral("not drawn: ") + m.notDrawn.join(QStringLiteral(", "));
        return load;
    }
    f.close();
    QImageReader reader(file);
    // Without this the reader would let the file's suffix take part in choosing the format.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QImage image = WithFullColorTable(reader.read());
    if (image.isNull())
        return {Picture(), nothingDrawn(QStringLiteral("it is no picture this program can read"))};
    return {Picture(image), QString()};
}

Picture LoadPicture(const QString& path, const MetafileClock& clock) { return ReadPicture(path, clock).picture; }

QString PaintingProblem(const Picture& picture)
{
    return picture.paintingStopped() ? QStringLiteral("not drawn: the rest of a drawing too slow to paint") : QString();
}

QString ProblemAfterPainting(const PictureLoad& load)
{
    const QString painting = PaintingProblem(load.picture);
    if (painting.isEmpty())
        return load.problem;
    if (load.problem.isEmpty())
        return painting;
    // A drawn picture's problem is a list of what it leaves out.
    return load.problem + QStringLiteral(", ") + painting.mid(QStringLiteral("not drawn: ").size());
}

QString PictureProblemLine(const QString& path, const QString& problem)
{
    return QDir::toNativeSeparators(path.trimmed()) + QStringLiteral(": ") + problem;
}

QString PicturesReport(const QStringList& lines)
{
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("Some pictures could not be drawn whole:\n") + lines.join(QLatin1Char('\n'));
}

Picture PictureCache::load(const QString& path)
{
    const auto it = pictures_.constFind(path);
    if (it != pictures_.constEnd())
        return it->picture;
    // Missing files and failed loads are cached too, so a path is not tried again until clear().
    // The key is the path as given: two spellings of one file are read separately.
    const PictureLoad loaded = ReadPicture(path);
    pictures_.insert(path, loaded);
    order_.append(path);
    return loaded.picture;
}

QStringList PictureCache::problems() const
{
    return lines([](const PictureLoad& p) { return p.problem; });
}

QStringList PictureCache::paintingProblems() const
{
    return lines([](const PictureLoad& p) { return PaintingProblem(p.picture); });
}

QStringList PictureCache::lines(const std::function<QString(const PictureLoad&)>& problemOf) const
{
    QStringList lines;
    QStringList files; // one line per file, whatever names reached it
    for (const QString& path : order_) {
        const QString problem = problemOf(pictures_[path]);
        // Two paths differing only in letter case can lead to one file; comparing the found files
        // instead of the paths keeps the report to the first of them. Paths without a problem are
        // skipped before they can claim the file.
        const QString file = PictureFile(path);
        if (problem.isEmpty() || files.contains(file))
            continue;
        files.append(file);
        lines.append(PictureProblemLine(path, problem));
    }
    return lines;
}
