/*
 * Lists a zip archive into entries_ and extracts the chosen entries from it through libzip.
 * Directory fills the list that the accessors and setFileSelected work on; Unzip calls it when
 * listed_ is false, then opens the archive again and finds each entry by its stored archive index.
 * Unzip goes in stages: names and links of the whole archive, selection, passwords, free space,
 * then the bytes. The early stages fail without having written a file, and a later failure goes
 * through undo, which deletes the files made so far. Failures put their text in error_ by way of
 * fail.
 */
#include "cunzip.h"

#include "lineends.h"
#include "ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <memory>
#include <optional>
#include <zip.h>

namespace {

// The size of the read buffer, 1048576 bytes, and so also the most that the text test in Unzip
// gets to see.
constexpr qint64 ChunkSize = 1 << 20;

// A method without a case shows its number padded to three digits, so 7 would read "Unk:007".
QString methodName(zip_uint16_t method)
{
    switch (method) {
    case ZIP_CM_STORE: return QStringLiteral("Stored");
    case ZIP_CM_SHRINK: return QStringLiteral("Shrunk");
    case ZIP_CM_REDUCE_1: return QStringLiteral("Reduced1");
    case ZIP_CM_REDUCE_2: return QStringLiteral("Reduced2");
    case ZIP_CM_REDUCE_3: return QStringLiteral("Reduced3");
    case ZIP_CM_REDUCE_4: return QStringLiteral("Reduced4");
    case ZIP_CM_IMPLODE: return QStringLiteral("Imploded");
    case ZIP_CM_DEFLATE: return QStringLiteral("Deflated");
    case ZIP_CM_DEFLATE64: return QStringLiteral("Deflat64");
    case ZIP_CM_BZIP2: return QStringLiteral("BZip2");
    case ZIP_CM_LZMA: return QStringLiteral("LZMA");
    case ZIP_CM_XZ: return QStringLiteral("XZ");
    default: return QStringLiteral("Unk:%1").arg(method, 3, 10, QLatin1Char('0'));
    }
}

// Why an entry name may not be extracted; empty when it may.
QString unsafeName(const QString& name)
{
    const QString why = ZipNameReachingOut(name);
    if (why.isEmpty() && name.contains(QLatin1Char('\\')))
        return QStringLiteral("a backslash in its name");
    return why;
}

// Unix hosts keep the file mode in the upper 16 bits of the external attributes: mode 0120777
// masked with 0170000 leaves 0120000, a link. Entries of other hosts, and those whose attributes
// cannot be read, count as no link.
bool isSymbolicLink(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) < 0)
        return false;
    constexpr zip_uint32_t TypeMask = 0170000, Link = 0120000;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & TypeMask) == Link;
}

// "a/b.txt" gives "b.txt"; a folder entry such as "a/" gives an empty name, by which Unzip skips
// it in the clash check.
QString baseName(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : name.mid(slash + 1);
}

} // namespace

// Unzip uses this both for the clash check and for the target path, so the names compared are the
// names written. With UseFolderNames the blanks in folder parts change too.
QString cUnzip::localName(const QString& name) const
{
    if (!SpaceToUnderScore)
        return name;
    QString out = name;
    return out.replace(QLatin1Char(' '), QLatin1Char('_'));
}

cUnzip::LibraryVersion cUnzip::Version()
{
    LibraryVersion v;
    v.extra = QStringLiteral("libzip ") + QString::fromLatin1(zip_libzip_version());
    // A part that is absent from the version text reads as 0, because value() gives an empty
    // string for it.
    const QStringList parts = QString::fromLatin1(zip_libzip_version()).split(QLatin1Char('.'));
    v.major = parts.value(0).toInt();
    v.minor = parts.value(1).toInt();
    v.revision = parts.value(2).toInt();
    return v;
}

// Clearing listed_ makes the next Unzip list the new archive, with all its entries selected,
// unless Directory is called first.
void cUnzip::setZipFile(const QString& path)
{
    zipFile_ = path;
    entries_.clear();
    listed_ = false;
}

// Callers count from 1 and the vector from 0. The empty entry is static because a reference to it
// is returned.
const cUnzip::Entry& cUnzip::at(int index) const
{
    static const Entry none;
    return index >= 1 && index <= entries_.size() ? entries_.at(index - 1) : none;
}

void cUnzip::setFileSelected(int index, bool selected)
{
    if (index >= 1 && index <= entries_.size())
        entries_[index - 1].selected = selected;
}

// Returns false so that a bool method can store the text and leave in one statement.
bool cUnzip::fail(const QString& error)
{
    error_ = error;
    return false;
}

// Each call builds the list anew, so earlier selections are lost. listed_ turns true only after
// the last entry was read; a failure midway leaves an empty list, and Unzip will try to list
// again.
bool cUnzip::Directory()
{
    error_.clear();
    entries_.clear();
    listed_ = false;
    ZipArchive archive;
    if (!archive.open(zipFile_, ZIP_RDONLY))
        return fail(archive.error());
    zip_t* za = archive.handle();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Unzip reads names with the same encoding flag, so both see one spelling of a name.
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) < 0) {
            entries_.clear();
            return fail(archive.libraryError());
        }
        Entry e;
        // The archive's own number is kept because skipped folder entries shift the list: with
        // "a/" first and "a/x" second, x has archive index 1 but is first in entries_.
        e.index = i;
        e.fullName = QString::fromUtf8(st.name ? st.name : "");
        // Without a slash this is -1, so the name starts at 0 and is the full name; "docs/" has
        // nothing after its slash and is taken for a folder.
        const qsizetype slash = e.fullName.lastIndexOf(QLatin1Char('/'));
        e.name = e.fullName.mid(slash + 1);
        if (e.name.isEmpty())
            continue; // a folder entry
        e.folder = slash < 0 ? QString() : e.fullName.left(slash);
        e.size = qint64(st.size);
        e.packed = qint64(st.comp_size);
        // Adding half the size rounds to the nearest percent: 67 bytes packed from 200 give (6700
        // + 100) / 200 = 34. An empty entry would divide by zero.
        e.ratio = st.size == 0 ? 0 : int((st.comp_size * 100 + st.size / 2) / st.size);
        e.crc = st.crc;
        e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        // Seconds are dropped for display only, 10:15:42 becoming 10:15; modified keeps them for
        // ExtractOnlyNewer and the extracted file.
        e.date = QDateTime(e.modified.date(), QTime(e.modified.time().hour(), e.modified.time().minute()));
        e.method = methodName(st.comp_method);
        e.encrypted = st.encryption_method != ZIP_EM_NONE;
        entries_.append(e);
    }
    listed_ = true;
    return true;
}

bool cUnzip::Unzip()
{
    error_.clear();
    if (zipFile_.isEmpty())
        return true;
    // A list that exists is kept as it is, with the caller's selection.
    if (!listed_ && !Directory())
        return false;

    ZipArchive archive;
    if (!archive.open(zipFile_, ZIP_RDONLY))
        return fail(archive.error());
    zip_t* za = archive.handle();

    // The whole archive is checked before anything is written.
    QHash<QString, QString> bareNames;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    // This runs over every entry, selected or not, so one refused name stops the run even if
    // nobody asked for that entry.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return fail(archive.libraryError());
        const QString name = QString::fromUtf8(raw);
        QString why = unsafeName(name);
        if (why.isEmpty() && isSymbolicLink(za, zip_uint64_t(i)))
            why = QStringLiteral("a symbolic link");
        if (!why.isEmpty())
            return fail(QStringLiteral("%1: the archive is refused, the entry has %2.").arg(name, why));
        const QString bare = localName(baseName(name));
        if (bare.isEmpty())
            continue;
        // Folders do not tell names apart here, even with UseFolderNames: "a/Read.txt" and
        // "b/read.TXT" both give the key "read.txt" and the archive is refused. The map holds the
        // full name to report the earlier entry.
        const QString key = bare.toCaseFolded();
        if (bareNames.contains(key))
            return fail(QStringLiteral("%1: the archive is refused, the entry has the name of %2.").arg(name, bareNames.value(key)));
        bareNames.insert(key, name);
    }

    // The entries to extract: every one when all are selected, else those whose names match a
    // selected name.
    QVector<const Entry*> chosen;
    // chosen points into entries_, so the list must not be refilled until Unzip returns; the
    // callbacks it runs must not call setZipFile or Directory on this object.
    QVector<QString> selectedNames;
    for (const Entry& e : entries_)
        if (e.selected)
            selectedNames.append(e.fullName);
    const Qt::CaseSensitivity cs = CaseSensitiveFileNames ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const Entry& e : entries_) {
        bool take = selectedNames.size() == entries_.size();
        for (qsizetype k = 0; !take && k < selectedNames.size(); ++k)
            take = selectedNames.at(k).compare(e.fullName, cs) == 0;
        if (take)
            chosen.append(&e);
    }

    // Passwords of encrypted entries; once refused, every later request of the run is refused.
    QHash<qint64, QByteArray> passwords;
    // All passwords are asked for before the first file is made, one request per encrypted entry,
    // and kept by archive index.
    for (const Entry* e : chosen) {
        if (!e->encrypted)
            continue;
        QString password;
        bool cancel = true;
        if (PasswordRequest) {
            cancel = false;
            PasswordRequest(password, cancel);
        }
        password = password.trimmed();
        if (cancel || password.isEmpty())
            return fail(QStringLiteral("%1: the archive is refused, the entry is encrypted.").arg(e->fullName));
        // The cut counts UTF-8 bytes, not characters. cZip::Zip trims and cuts in the same way, so
        // a long password gives the same bytes on both sides.
        passwords.insert(e->index, password.toUtf8().left(254));
    }

    // A test run neither makes the folder nor looks at the free space.
    const QString folder = UnzipFolder.isEmpty() ? QDir::currentPath() : UnzipFolder;
    if (!TestZip) {
        if (!QDir().mkpath(folder))
            return fail(folder + QStringLiteral(": the folder cannot be made."));
        // The folder is made first so that there is a file system to ask. A negative answer means
        // the space is unknown, and the comparison is then left out.
        const qint64 available = QStorageInfo(folder).bytesAvailable();
        qint64 declared = 0;
        // The sum grows entry by entry and the one that crosses the limit is named: with 100 bytes
        // free, entries of 60 and 50 fail at the second, at 110.
        for (const Entry* e : chosen) {
            declared += e->size;
            if (e->size < 0 || declared < 0 || (available >= 0 && declared > available))
                return fail(QStringLiteral("%1: the archive is refused, its entries declare more bytes than the %2 "
                                           "free in %3.")
                                .arg(e->fullName)
                                .arg(available)
                                .arg(folder));
        }
    }

    // Holds just the files this run has created, so undo leaves files that were skipped alone.
    // Folders made on the way stay.
    QStringList written;
    auto undo = [&](const QString& error) {
        for (const QString& path : written)
            QFile::remove(path);
        return fail(error);
    };
    std::unique_ptr<char[]> buffer(new char[ChunkSize]);
    for (const Entry* e : chosen) {
        // A run can be stopped here between entries, but only with a MessageLevel other than 0, as
        // Progress is not called otherwise.
        if (MessageLevel != 0 && Progress) {
            int reply = 0;
            Progress((TestZip ? QStringLiteral("    testing: ") : QStringLiteral("  inflating: ")) + e->fullName, reply);
            if (reply != 0)
                return undo(QStringLiteral("Cancelled."));
        }
        const QString target = folder + QLatin1Char('/') + localName(UseFolderNames ? e->fullName : e->name);
        QFile out(target);
        if (!TestZip) {
            // exists() follows links and is false for one whose target is gone, hence the second
            // test.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
                // The stored time is in even seconds; the file's is rounded up to match.
                const qint64 fileTime = QFileInfo(target).lastModified().toSecsSinceEpoch();
                // A file of second 1001 counts as 1002, so an entry stored as 1002 is not newer
                // and is skipped.
                if (ExtractOnlyNewer && e->modified.toSecsSinceEpoch() <= fileTime + (fileTime & 1)) {
                    if (MessageLevel != 0 && Message)
                        Message(QStringLiteral("  skipping: ") + e->fullName);
                    continue;
                }
                // OverwriteExisting wins over the prompt. With neither set, or with no handler
                // installed, reply stays 0 and the file that exists is kept.
                int reply = OverwriteExisting ? 1 : 0;
                if (!OverwriteExisting && PromptToOverwrite && OverwritePrompt)
                    OverwritePrompt(e->fullName, reply);
                if (reply == 0) {
                    if (MessageLevel != 0 && Message)
                        Message(QStringLiteral("  skipping: ") + e->fullName);
                    continue;
                }
                // The old file has to go first because NewOnly below refuses a path that exists.
                // For a link this removes the link, not the file it leads to.
                if (!QFile::remove(target))
                    return undo(target + QStringLiteral(": the file cannot be replaced."));
            }
            if (UseFolderNames && !QDir().mkpath(QFileInfo(target).path()))
                return undo(QFileInfo(target).path() + QStringLiteral(": the folder cannot be made."));
            // The path joins written only after the open succeeded; added earlier, undo could
            // delete a file that this run did not make.
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return undo(target + QStringLiteral(": ") + out.errorString());
            written.append(target);
        }
        zip_file_t* zf = passwords.contains(e->index)
                             ? zip_fopen_index_encrypted(za, zip_uint64_t(e->index), 0, passwords.value(e->index).constData())
                             : zip_fopen_index(za, zip_uint64_t(e->index), 0);
        if (!zf)
            return undo(e->fullName + QStringLiteral(": ") + archive.libraryError());
        qint64 total = 0;
        QString error;
        std::optional<LineEndConverter> lineEnds; // decided on the first piece, as Info-ZIP does
        bool firstPiece = true;
        // Gives false once a write came up short, which ends the read loop; the text stays in
        // error.
        auto put = [&](const QByteArray& bytes) {
            if (out.write(bytes) != bytes.size())
                error = out.errorString();
            return error.isEmpty();
        };
        // For a declared size of 10 the first read asks for 11 bytes. If 10 come, the next asks
        // for 1 and gets 0, the normal end; if 11 come, the entry fails before that piece is
        // written. Since total never passes the size here, at least 1 byte is asked for.
        for (;;) {
            // At most one byte past the declared size is read: enough to see the lie.
            const qint64 want = std::min<qint64>(ChunkSize, e->size - total + 1);
            const zip_int64_t n = zip_fread(zf, buffer.get(), zip_uint64_t(want));
            if (n < 0) {
                error = QString::fromLocal8Bit(zip_file_strerror(zf));
                break;
            }
            if (n == 0)
                break;
            total += n;
            if (total > e->size) {
                error = QStringLiteral("the entry gives more than its declared %1 bytes").arg(e->size);
                break;
            }
            // Testing still reads and counts everything, so the size checks and libzip's own read
            // errors apply as in a real run.
            if (TestZip)
                continue;
            // This wraps the buffer without copying, so piece is valid only until the next read
            // fills the buffer again.
            const QByteArray piece = QByteArray::fromRawData(buffer.get(), qsizetype(n));
            if (firstPiece && ConvertCRToCRLF && LooksLikeText(piece))
                lineEnds.emplace(LineEndConverter::AnyToCrLf);
            firstPiece = false;
            if (!put(lineEnds ? lineEnds->convert(piece) : piece))
                break;
        }
        // The converter may still have bytes to give after the last piece; they belong at the end
        // of the file.
        if (error.isEmpty() && lineEnds)
            put(lineEnds->finish());
        // The entry is closed whatever happened before. The checks that follow each look at error
        // first, so the earliest cause is the one reported.
        const int closed = zip_fclose(zf);
        if (error.isEmpty() && total < e->size)
            error = QStringLiteral("the entry gives %1 of its declared %2 bytes").arg(total).arg(e->size);
        if (error.isEmpty() && closed != 0) {
            zip_error_t err;
            zip_error_init_with_code(&err, closed);
            error = QString::fromLocal8Bit(zip_error_strerror(&err));
            zip_error_fini(&err);
        }
        // QFile buffers its writes, so a full disk may show only at this flush.
        if (error.isEmpty() && !TestZip && !out.flush())
            error = out.errorString();
        // The time is set after the flush, because a later write would move it again, and before
        // the close, because it needs the open file.
        if (error.isEmpty() && !TestZip)
            out.setFileTime(e->modified, QFileDevice::FileModificationTime);
        out.close();
        if (!error.isEmpty())
            return undo(e->fullName + QStringLiteral(": ") + error);
    }
    return true;
}
