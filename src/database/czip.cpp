#include "czip.h"

#include "ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <zip.h>

namespace {

// A backup is written at every use, so speed counts: zlib's level 5 searches a quarter of the
// matches of level 6 (Info-ZIP's normal level) and takes about half its time, for archives of
// database files some 2 % larger.
constexpr zip_uint32_t DeflateLevel = 5;

struct PlannedEntry {
    QString name; // ends in "/" for a folder entry
    QString path; // the file; empty for a folder entry
};

bool hasWildcard(const QString& s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

// The folder part of a file pattern as an entry name prefix: "/" between parts, no root, no "." or "..".
QString namePrefix(const QString& specFolder)
{
    QStringList parts;
    for (const QString& p : QDir::fromNativeSeparators(specFolder).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (p != QLatin1String(".") && p != QLatin1String("..") && !(parts.isEmpty() && p.endsWith(QLatin1Char(':'))))
            parts.append(p);
    return parts.join(QLatin1Char('/'));
}

QString joinName(const QString& prefix, const QString& rest)
{
    return prefix.isEmpty() ? rest : prefix + QLatin1Char('/') + rest;
}

} // namespace

void cZip::setMessageLevel(int level)
{
    if (level >= 0 && level <= 2)
        messageLevel_ = level;
}

bool cZip::fail(const QString& error)
{
    error_ = error;
    return false;
}

bool cZip::unsupportedOption()
{
    const std::pair<bool, const char*> options[] = {
        {Encrypt, "Encrypt"},
        {StoreVolumeLabel, "StoreVolumeLabel"},
        {IncludeSystemAndHiddenFiles, "IncludeSystemAndHiddenFiles"},
        {UpdateOnlyIfNewer, "UpdateOnlyIfNewer"},
        {FreshenFiles, "FreshenFiles"},
        {AllowAppend, "AllowAppend"},
        {ConvertCRLFToLF, "ConvertCRLFToLF"},
        {ConvertLFToCRLF, "ConvertLFToCRLF"},
    };
    for (const auto& [set, name] : options)
        if (set) {
            fail(QStringLiteral("The zip option %1 is not supported.").arg(QLatin1String(name)));
            return true;
        }
    return false;
}

QString cZip::absolutePattern(const QString& pattern) const
{
    const QString s = QDir::fromNativeSeparators(pattern);
    if (QDir::isAbsolutePath(s) || BasePath.trimmed().isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(s));
    return QDir::cleanPath(QDir(BasePath.trimmed()).absoluteFilePath(s));
}

bool cZip::Zip()
{
    error_.clear();
    if (unsupportedOption())
        return false;
    if (ZipFile.trimmed().isEmpty())
        return fail(QStringLiteral("No zip file is named."));
    if (specs_.isEmpty())
        return fail(QStringLiteral("Nothing to do: no file is named."));

    QVector<PlannedEntry> planned;
    for (const QString& pattern : specs_) {
        const QString absolute = absolutePattern(pattern);
        const QFileInfo target(absolute);
        const QString written = QDir::fromNativeSeparators(pattern);
        const int cut = int(written.lastIndexOf(QLatin1Char('/')));
        const QString prefix = StoreFolderNames ? namePrefix(cut < 0 ? QString() : written.left(cut)) : QString();
        const qsizetype before = planned.size();

        auto addTree = [&](const QString& folder, const QStringList& patterns, const QString& folderName) {
            QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
            if (StoreDirectories && StoreFolderNames && RecurseSubDirs)
                filters |= QDir::Dirs;
            // A pattern that starts with "." names hidden files on purpose.
            if (!patterns.isEmpty() && patterns.first().startsWith(QLatin1Char('.')))
                filters |= QDir::Hidden;
            QDirIterator it(folder, patterns, filters,
                            RecurseSubDirs ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
            QVector<PlannedEntry> found;
            while (it.hasNext()) {
                const QString path = it.next();
                const QFileInfo fi = it.fileInfo();
                const QString rel = QDir(folder).relativeFilePath(path);
                // Files inside hidden folders stay out as the hidden files do.
                if (!(filters & QDir::Hidden) && rel.split(QLatin1Char('/')).first().startsWith(QLatin1Char('.')))
                    continue;
                if (fi.isDir())
                    found.append({joinName(folderName, rel) + QLatin1Char('/'), QString()});
                else
                    found.append({StoreFolderNames ? joinName(folderName, rel) : fi.fileName(), path});
            }
            std::sort(found.begin(), found.end(), [](const PlannedEntry& a, const PlannedEntry& b) { return a.name < b.name; });
            planned += found;
        };

        const QString last = target.fileName();
        if (hasWildcard(last)) {
            addTree(target.path(), {last}, prefix);
        } else if (target.isFile()) {
            planned.append({StoreFolderNames ? joinName(prefix, last) : last, absolute});
        } else if (target.isDir()) {
            const QString folderName = StoreFolderNames ? namePrefix(written) : QString();
            if (StoreDirectories && StoreFolderNames && !folderName.isEmpty())
                planned.append({folderName + QLatin1Char('/'), QString()});
            if (RecurseSubDirs)
                addTree(absolute, {}, folderName);
        }
        if (planned.size() == before)
            return fail(QStringLiteral("Name not matched: ") + pattern);
    }

    QSet<QString> names;
    for (const PlannedEntry& e : planned) {
        if (e.name.isEmpty() || names.contains(e.name))
            return fail(QStringLiteral("Two files would be stored as \"%1\".").arg(e.name));
        names.insert(e.name);
    }

    ZipArchive archive;
    if (!archive.open(ZipFile, ZIP_CREATE))
        return fail(archive.error());
    for (const PlannedEntry& e : planned) {
        bool cancel = false;
        if (Cancel)
            Cancel(e.name, cancel);
        if (cancel)
            return fail(QStringLiteral("Cancelled."));
        if (messageLevel_ != 0 && Progress)
            Progress(QStringLiteral("  adding: ") + e.name, 1);
        const QByteArray name = e.name.toUtf8();
        if (e.path.isEmpty()) {
            if (zip_dir_add(archive.handle(), name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return fail(e.name + QStringLiteral(": ") + archive.libraryError());
            continue;
        }
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_file_create(QFile::encodeName(e.path).constData(), 0, -1, &err);
        if (!src) {
            const QString text = QString::fromLocal8Bit(zip_error_strerror(&err));
            zip_error_fini(&err);
            return fail(e.path + QStringLiteral(": ") + text);
        }
        zip_error_fini(&err);
        const zip_int64_t index =
            zip_file_add(archive.handle(), name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            return fail(e.name + QStringLiteral(": ") + archive.libraryError());
        }
        if (zip_set_file_compression(archive.handle(), zip_uint64_t(index), ZIP_CM_DEFLATE, DeflateLevel) < 0)
            return fail(e.name + QStringLiteral(": ") + archive.libraryError());
    }
    if (!archive.commit())
        return fail(archive.error());
    return true;
}

bool cZip::Delete()
{
    error_.clear();
    if (unsupportedOption())
        return false;
    if (specs_.isEmpty())
        return fail(QStringLiteral("Nothing to do: no entry is named."));
    QVector<QRegularExpression> patterns;
    for (const QString& pattern : specs_)
        patterns.append(ZipNamePattern(QDir::fromNativeSeparators(pattern), true));

    ZipArchive archive;
    if (!archive.open(ZipFile, 0))
        return fail(archive.error());
    const zip_int64_t count = zip_get_num_entries(archive.handle(), 0);
    int deleted = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.handle(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        for (const QRegularExpression& re : patterns) {
            if (!re.match(name).hasMatch())
                continue;
            if (messageLevel_ != 0 && Progress)
                Progress(QStringLiteral("deleting: ") + name, 1);
            if (zip_delete(archive.handle(), zip_uint64_t(i)) < 0)
                return fail(name + QStringLiteral(": ") + archive.libraryError());
            ++deleted;
            break;
        }
    }
    if (deleted == 0)
        return fail(QStringLiteral("Name not matched: ") + specs_.join(QLatin1Char(' ')));
    if (!archive.commit())
        return fail(archive.error());
    return true;
}
