/*
 * Adds files to a zip archive or deletes entries from it through libzip. Zip turns the patterns in
 * specs_ into a list of planned entries, checks that list and the password before it opens the
 * archive, then queues each entry and commits once at the end. Delete matches its patterns against
 * the names in the archive and commits in the same way. An error or a cancel returns before the
 * commit, with the text in error_. The helpers above the methods make entry names, compare times
 * and write copies with converted line ends.
 */
#include "czip.h"

#include "lineends.h"
#include "ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <optional>
#include <zip.h>

namespace {

// Info-ZIP's normal level: archives the size of zip's own (level 5 was some
// 2 % larger on database files, and more on text), at about the same time as zip takes.
constexpr zip_uint32_t DeflateLevel = 6;

// An empty path is what marks a folder entry later on, when the update rules are applied and the
// entry is added.
struct PlannedEntry {
    QString name; // ends in "/" for a folder entry
    QString path; // the file; empty for a folder entry
};

// Zip asks this of the last part of a pattern only; a wildcard in a folder part is not expanded.
bool hasWildcard(const QString& s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

// The folder part of a file pattern as an entry name prefix: "/" between parts, no root, no "." or "..".
QString namePrefix(const QString& specFolder)
{
    // "C:/data/./x" gives "data/x" and "../a//b" gives "a/b". A part ending in a colon is dropped
    // only while no part has been kept, so it counts as a drive just at the front.
    QStringList parts;
    for (const QString& p : QDir::fromNativeSeparators(specFolder).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (p != QLatin1String(".") && p != QLatin1String("..") && !(parts.isEmpty() && p.endsWith(QLatin1Char(':'))))
            parts.append(p);
    return parts.join(QLatin1Char('/'));
}

// Without a prefix no slash is added, as the entry name would otherwise begin with one.
QString joinName(const QString& prefix, const QString& rest)
{
    return prefix.isEmpty() ? rest : prefix + QLatin1Char('/') + rest;
}

// Whether a file is newer than an entry's time. Entries keep DOS times in even seconds, which
// libzip gets by cutting the odd second: the file's time is cut the same way before comparing.
bool newerThanEntry(const QString& path, time_t entryTime)
{
    // A file of second 1001 is cut to 1000 and is not newer than an entry of 1000. Without the
    // cut, a file with an odd second would be stored again on each update.
    const qint64 secs = QFileInfo(path).lastModified().toSecsSinceEpoch();
    return (secs - (secs & 1)) > qint64(entryTime);
}

// Files are read in pieces of this size, so a large one is not held in memory whole.
constexpr qint64 ReadChunk = 1 << 20;

// Whether the whole file is text by Info-ZIP's rule; false when it cannot be read.
bool isTextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // One binary piece decides at once. Otherwise at least one piece must be text, so an empty
    // file is not text and is stored unconverted.
    bool text = false;
    QByteArray chunk;
    while (!(chunk = f.read(ReadChunk)).isEmpty()) {
        const TextClass c = ClassifyText(chunk);
        if (c == TextClass::Binary)
            return false;
        text = text || c == TextClass::Text;
    }
    // A read error ends the loop just like the end of the file, so it has to be asked for here.
    return text && f.error() == QFileDevice::NoError;
}

// Writes the file with its line ends converted to target; false with error set.
bool convertFile(const QString& path, const QString& target, LineEndConverter::Mode mode, QString* error)
{
    // NewOnly means that target must not exist yet; Zip gives each copy a new number as its name.
    QFile in(path), out(target);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + in.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = target + QStringLiteral(": ") + out.errorString();
        return false;
    }
    // One converter serves the whole file, so that a line end split between two chunks can be
    // handled; finish gives what is left over.
    LineEndConverter convert(mode);
    QByteArray chunk;
    while (!(chunk = in.read(ReadChunk)).isEmpty()) {
        const QByteArray piece = convert.convert(chunk);
        if (out.write(piece) != piece.size()) {
            *error = target + QStringLiteral(": ") + out.errorString();
            return false;
        }
    }
    const QByteArray rest = convert.finish();
    // The read error is looked at first: a failed read also gives an empty chunk, and a partly
    // read file would pass for a whole one.
    if (in.error() != QFileDevice::NoError || out.write(rest) != rest.size() || !out.flush()) {
        *error = (in.error() != QFileDevice::NoError ? path + QStringLiteral(": ") + in.errorString()
                                                      : target + QStringLiteral(": ") + out.errorString());
        return false;
    }
    return true;
}

} // namespace

// A level outside 0 to 2 is ignored and the former one stays.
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

// True means refused, the reverse of fail, with the error already set. Zip and Delete both ask
// this before any other work.
bool cZip::refusedOption()
{
    if (StoreVolumeLabel) {
        fail(QStringLiteral("The zip option StoreVolumeLabel is not supported."));
        return true;
    }
    if (ConvertCRLFToLF && ConvertLFToCRLF) {
        fail(QStringLiteral("The zip options ConvertCRLFToLF and ConvertLFToCRLF exclude each other."));
        return true;
    }
    return false;
}

// Says where to look on disk; entry names are made from the pattern as written. With BasePath
// "/data", "in/../a.db" becomes "/data/a.db". An absolute pattern passes BasePath by, and an empty
// BasePath means the current folder.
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
    if (refusedOption())
        return false;
    if (ZipFile.trimmed().isEmpty())
        return fail(QStringLiteral("No zip file is named."));
    if (specs_.isEmpty())
        return fail(QStringLiteral("Nothing to do: no file is named."));

    // Every pattern is resolved before the archive is opened, so one without a match fails the
    // call with nothing queued.
    QVector<PlannedEntry> planned;
    for (const QString& pattern : specs_) {
        const QString absolute = absolutePattern(pattern);
        const QFileInfo target(absolute);
        const QString written = QDir::fromNativeSeparators(pattern);
        // For "docs/a.txt" the cut is at 4 and the prefix is "docs"; a pattern without a slash has
        // an empty prefix.
        const int cut = int(written.lastIndexOf(QLatin1Char('/')));
        const QString prefix = StoreFolderNames ? namePrefix(cut < 0 ? QString() : written.left(cut)) : QString();
        // If the list has not grown by the end of this turn, the pattern matched nothing.
        const qsizetype before = planned.size();

        // Plans what lies in folder under the names folderName + "/" + relative path. Folder
        // entries need all three options, since they make no sense with bare names or without
        // descending.
        auto addTree = [&](const QString& folder, const QStringList& patterns, const QString& folderName) {
            QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
            if (StoreDirectories && StoreFolderNames && RecurseSubDirs)
                filters |= QDir::Dirs;
            // A pattern that starts with "." names hidden files on purpose. Never QDir::System:
            // reading a pipe or a device would hang or never end.
            if (IncludeSystemAndHiddenFiles || (!patterns.isEmpty() && patterns.first().startsWith(QLatin1Char('.'))))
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
            // The order in which a folder is read depends on the file system; sorting makes the
            // entry order repeatable. Each tree is sorted by itself, so the patterns keep their
            // own order.
            std::sort(found.begin(), found.end(), [](const PlannedEntry& a, const PlannedEntry& b) { return a.name < b.name; });
            planned += found;
        };

        const QString last = target.fileName();
        // Wildcards are tested first, so a name with "*" or "?" is treated as a pattern even where
        // a file is called exactly that.
        if (hasWildcard(last)) {
            addTree(target.path(), {last}, prefix);
        } else if (target.isFile()) {
            planned.append({StoreFolderNames ? joinName(prefix, last) : last, absolute});
        } else if (target.isDir()) {
            // For a folder written as "." this is empty: it gets no entry of its own, and its
            // contents are named relative to it.
            const QString folderName = StoreFolderNames ? namePrefix(written) : QString();
            if (StoreDirectories && StoreFolderNames && !folderName.isEmpty())
                planned.append({folderName + QLatin1Char('/'), QString()});
            // Without RecurseSubDirs a named folder adds at most its own entry. If it adds none,
            // the pattern fails below as not matched.
            if (RecurseSubDirs)
                addTree(absolute, {}, folderName);
        }
        if (planned.size() == before)
            return fail(QStringLiteral("Name not matched: ") + pattern);
    }

    // Entry names must be unique, as a later file would replace an earlier one under
    // ZIP_FL_OVERWRITE. Patterns that overlap, such as "*.db" and "a.db", are refused, and so are
    // equal bare names from two folders without StoreFolderNames.
    QSet<QString> names;
    for (const PlannedEntry& e : planned) {
        if (e.name.isEmpty() || names.contains(e.name))
            return fail(QStringLiteral("Two files would be stored as \"%1\".").arg(e.name));
        names.insert(e.name);
    }

    QByteArray password;
    if (Encrypt) {
        // libzip can be built without AES, so this is asked before the user is troubled for a
        // password.
        if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
            return fail(QStringLiteral("The zip option Encrypt is not available: the zip library has no AES encryption."));
        QString given;
        // With no handler cancel starts as true, so an encryption that was asked for fails instead
        // of storing the files in the clear.
        bool cancel = !PasswordRequest;
        if (PasswordRequest)
            PasswordRequest(given, cancel);
        given = given.trimmed();
        if (cancel || given.isEmpty())
            return fail(QStringLiteral("The zip option Encrypt needs a password, and none was given."));
        password = given.toUtf8().left(254);
    }
    const bool convertLines = ConvertCRLFToLF || ConvertLFToCRLF;
    // Has a meaning only when convertLines is true; refusedOption has ruled out both options at
    // once.
    const LineEndConverter::Mode lineEnds = ConvertCRLFToLF ? LineEndConverter::CrLfToLf : LineEndConverter::LfToCrLf;
    // libzip reads the source files when the archive is written, not when they are added, so the
    // copies must last until then. Declared before archive, the folder is also destroyed after it.
    std::optional<QTemporaryDir> converted; // text files with their new line ends, until the commit
    // Freshening follows the time rule of updating as well; the difference is that it takes in no
    // new names.
    const bool onlyNewer = UpdateOnlyIfNewer || FreshenFiles;

    ZipArchive archive;
    if (!archive.open(ZipFile, ZIP_CREATE))
        return fail(archive.error());
    int written = 0;
    for (const PlannedEntry& e : planned) {
        const QByteArray name = e.name.toUtf8();
        // Negative when the archive has no entry of that name.
        const zip_int64_t existing = zip_name_locate(archive.handle(), name.constData(), 0);
        QString verb = QStringLiteral("  adding: ");
        if (e.path.isEmpty()) {
            // Folder entries have no content to renew, and freshening adds nothing new.
            if (existing >= 0 || FreshenFiles)
                continue; // the folder entry is there already
        } else if (onlyNewer) {
            // A file not yet in the archive is added by an update and passed over by freshening.
            if (existing < 0) {
                if (FreshenFiles)
                    continue;
            } else {
                zip_stat_t st;
                zip_stat_init(&st);
                if (zip_stat_index(archive.handle(), zip_uint64_t(existing), 0, &st) < 0)
                    return fail(e.name + QStringLiteral(": ") + archive.libraryError());
                // An entry without a known time is replaced, since nothing shows that the file is
                // older.
                if ((st.valid & ZIP_STAT_MTIME) && !newerThanEntry(e.path, st.mtime))
                    continue;
                verb = FreshenFiles ? QStringLiteral("freshening: ") : QStringLiteral("updating: ");
            }
        }
        // Asked only for entries about to be written, after the skips above. A cancel drops the
        // entries queued before it too, because the commit is not reached.
        bool cancel = false;
        if (Cancel)
            Cancel(e.name, cancel);
        if (cancel)
            return fail(QStringLiteral("Cancelled."));
        if (messageLevel_ != 0 && Progress)
            Progress(verb + e.name, 1);
        // Counts the entries to write and also numbers the converted copies, so it must rise
        // before the copy gets its name.
        ++written;
        if (e.path.isEmpty()) {
            if (zip_dir_add(archive.handle(), name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return fail(e.name + QStringLiteral(": ") + archive.libraryError());
            continue;
        }
        QString source = e.path;
        // Files that are not text by this test are stored as they are, even with a conversion
        // option set.
        if (convertLines && isTextFile(e.path)) {
            if (!converted) {
                converted.emplace();
                if (!converted->isValid())
                    return fail(QStringLiteral("No work folder for the converted files: ") + converted->errorString());
            }
            source = converted->filePath(QString::number(written));
            QString error;
            if (!convertFile(e.path, source, lineEnds, &error))
                return fail(error);
        }
        zip_error_t err;
        zip_error_init(&err);
        // From offset 0 with length -1, which means up to the end of the file.
        zip_source_t* src = zip_source_file_create(QFile::encodeName(source).constData(), 0, -1, &err);
        if (!src) {
            const QString text = QString::fromLocal8Bit(zip_error_strerror(&err));
            zip_error_fini(&err);
            return fail(e.path + QStringLiteral(": ") + text);
        }
        zip_error_fini(&err);
        // Replaces the entry of this name if there is one, else appends; the index returned is the
        // one the settings below apply to.
        const zip_int64_t index =
            zip_file_add(archive.handle(), name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it still
            // belongs to this code.
            zip_source_free(src);
            return fail(e.name + QStringLiteral(": ") + archive.libraryError());
        }
        const zip_uint64_t at = zip_uint64_t(index);
        if (zip_set_file_compression(archive.handle(), at, ZIP_CM_DEFLATE, DeflateLevel) < 0)
            return fail(e.name + QStringLiteral(": ") + archive.libraryError());
        // A converted copy keeps the time of the file it was made from.
        if (source != e.path
            && zip_file_set_mtime(archive.handle(), at, time_t(QFileInfo(e.path).lastModified().toSecsSinceEpoch()), 0) < 0)
            return fail(e.name + QStringLiteral(": ") + archive.libraryError());
        // A password is filled in only under Encrypt and cannot be empty there, so it serves as
        // the flag.
        if (!password.isEmpty()
            && zip_file_set_encryption(archive.handle(), at, ZIP_EM_AES_256, password.constData()) < 0)
            return fail(e.name + QStringLiteral(": ") + archive.libraryError());
    }
    // Finding nothing newer is reported as a failure and the archive is left uncommitted.
    if (onlyNewer && written == 0)
        return fail(FreshenFiles ? QStringLiteral("Nothing to do: no entry of the archive has a newer file.")
                                 : QStringLiteral("Nothing to do: every file is as old as its entry."));
    if (!archive.commit())
        return fail(archive.error());
    return true;
}

// Needs an archive that exists, as it is opened without ZIP_CREATE. Patterns are matched against
// entry names, so BasePath plays no part.
bool cZip::Delete()
{
    error_.clear();
    if (refusedOption())
        return false;
    if (specs_.isEmpty())
        return fail(QStringLiteral("Nothing to do: no entry is named."));
    QVector<QRegularExpression> patterns;
    for (const QString& pattern : specs_)
        patterns.append(ZipNamePattern(QDir::fromNativeSeparators(pattern), true));

    ZipArchive archive;
    if (!archive.open(ZipFile, 0))
        return fail(archive.error());
    // libzip keeps the indexes of the other entries while some are marked deleted, so counting
    // upward misses none.
    const zip_int64_t count = zip_get_num_entries(archive.handle(), 0);
    int deleted = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.handle(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // An entry whose name cannot be read is matched as an empty name.
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        for (const QRegularExpression& re : patterns) {
            if (!re.match(name).hasMatch())
                continue;
            if (messageLevel_ != 0 && Progress)
                Progress(QStringLiteral("deleting: ") + name, 1);
            if (zip_delete(archive.handle(), zip_uint64_t(i)) < 0)
                return fail(name + QStringLiteral(": ") + archive.libraryError());
            ++deleted;
            // One match is enough; going on would delete and count the same entry again for a
            // second pattern.
            break;
        }
    }
    // Fails only if no pattern matched at all, unlike Zip, where each pattern must find something.
    if (deleted == 0)
        return fail(QStringLiteral("Name not matched: ") + specs_.join(QLatin1Char(' ')));
    if (!archive.commit())
        return fail(archive.error());
    return true;
}
