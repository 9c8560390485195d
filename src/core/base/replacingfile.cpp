/*
 * Replaces files so that the target's name keeps its old content until the new content is
 * complete. ReplacingFile writes to a temporary file beside the target; commit() flushes and
 * closes it, then gives it the target's name by a rename or a link. Any failure before that, or
 * destruction without a commit, removes the temporary file and leaves the target alone. The calls
 * go open, write, commit, and the first failure bars the later steps until the next open. The free
 * functions below do the same for bytes, a copied file or a file already finished.
 */
#include "replacingfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// The file a path names: a symbolic link's destination (made absolute), else the path itself.
QString replacedFile(const QString& path)
{
    // Renaming onto a symbolic link would replace the link itself, so the link's destination
    // becomes the target. The temporary file then also lies in that destination's folder, on the
    // side where the rename takes place.
    const QFileInfo fi(path);
    if (!fi.isSymLink())
        return fi.absoluteFilePath();
    return QFileInfo(fi.symLinkTarget()).absoluteFilePath();
}

// Flushes a folder's entries, so a rename in it survives a power cut. Folders that cannot be
// flushed (some file systems refuse) are left to the system.
void flushFolder(const QString& folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString randomPart()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString out;
    for (int i = 0; i < 6; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return out;
}

} // namespace

QString SystemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

ReplacingFile::ReplacingFile(const QString& target, Existing existing)
    : target_(existing == Existing::Replace ? replacedFile(target) : QFileInfo(target).absoluteFilePath()),
      existing_(existing)
{
}

ReplacingFile::~ReplacingFile() { cancelWriting(); }

bool ReplacingFile::fail(const QString& path, int errorNumber)
{
    // The first failure is the one told; later ones, often only its consequences, do not overwrite
    // its text.
    if (!failed_)
        setErrorString(path + QStringLiteral(": ") + SystemReason(errorNumber));
    failed_ = true;
    return false;
}

void ReplacingFile::closeAndRemove()
{
    // Clearing the descriptor and the name makes a repeated call harmless. After a successful
    // commit both are already clear, so the destructor removes nothing.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(nativePath(temporary_).constData());
    temporary_.clear();
    if (QIODevice::isOpen())
        QIODevice::close();
}

bool ReplacingFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly) || (mode & Append)) {
        setErrorString(target_ + QStringLiteral(": a replacing file is only written, from its start."));
        return false;
    }
    failed_ = false;
    end_ = 0;
    setErrorString(QString());
    // A file cannot be renamed onto a folder; finding this now spares writing everything first.
    if (QFileInfo(target_).isDir())
        return fail(target_, EISDIR);
    struct stat old {};
    const bool exists = existing_ == Existing::Replace && ::stat(nativePath(target_).constData(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = target_ + QLatin1Char('.') + randomPart() + QStringLiteral(".part");
        // The name is told before the file is made, so an interruption right after creation still
        // leaves it known. A name that turns out to be taken is told as well.
        if (noted_)
            noted_(name);
        // O_EXCL refuses a name already in use, even by a dangling link, so no other file is
        // opened here. The mode keeps the content owner-only from the first moment.
        fd_ = ::open(nativePath(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd_ >= 0) {
            temporary_ = name;
            break;
        }
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail the same way each time.
        if (errno != EEXIST)
            return fail(target_, errno);
    }
    if (fd_ < 0)
        return fail(target_, EEXIST);
    // The new file takes the old one's permission bits; a new file stays owner-only.
    if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0) {
        // Closing and unlinking can change errno, so it is saved first.
        const int why = errno;
        closeAndRemove();
        return fail(target_, why);
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 ReplacingFile::writeData(const char* data, qint64 size)
{
    if (failed_ || fd_ < 0)
        return -1;
    const qint64 at = pos();
    qint64 done = 0;
    while (done < size) {
        // The system may take fewer bytes than asked: if 600 of 1000 are taken at position 0, the
        // next round writes 400 at 600. A signal's interruption is simply tried again.
        const ssize_t n = ::pwrite(fd_, data + done, size_t(size - done), off_t(at + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(target_, errno);
            return -1;
        }
        if (n == 0) { // nothing written and no reason given: the device is full
            fail(target_, ENOSPC);
            return -1;
        }
        done += n;
    }
    end_ = std::max(end_, at + done);
    return done;
}

bool ReplacingFile::commit(const std::function<bool(QString* error)>& beforeRename)
{
    if (fd_ < 0) {
        // After a failed open the reason is already set and is kept.
        if (!failed_)
            setErrorString(target_ + QStringLiteral(": the file was not opened."));
        closeAndRemove();
        return false;
    }
    if (failed_) {
        closeAndRemove();
        return false;
    }
    // Some file systems tell of a full disk only here; those that cannot flush say so.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != ENOTSUP) {
        fail(target_, errno);
        closeAndRemove();
        return false;
    }
    // The descriptor is given up even when close reports an error, since closing it again could
    // hit a file opened meanwhile under the same number.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
        fail(target_, errno);
        closeAndRemove();
        return false;
    }
    // The hook runs with the new content flushed and the target still untouched, the last point at
    // which the replacement can be called off. Its text becomes the error string.
    if (beforeRename) {
        QString why;
        if (!beforeRename(&why)) {
            setErrorString(why);
            failed_ = true;
            closeAndRemove();
            return false;
        }
    }
    // A link refuses an existing name where a rename would replace it.
    const bool placed = existing_ == Existing::Replace
                            ? ::rename(nativePath(temporary_).constData(), nativePath(target_).constData()) == 0
                            : ::link(nativePath(temporary_).constData(), nativePath(target_).constData()) == 0;
    if (!placed) {
        fail(target_, errno);
        closeAndRemove();
        return false;
    }
    // The link gave the file a second name; dropping the temporary one leaves just the target.
    if (existing_ == Existing::Refuse)
        ::unlink(nativePath(temporary_).constData());
    // With the name cleared, no later cleanup tries to unlink it.
    temporary_.clear();
    QIODevice::close();
    flushFolder(QFileInfo(target_).absolutePath());
    return true;
}

void ReplacingFile::cancelWriting() { closeAndRemove(); }

bool ReplaceFileWith(const QString& target, const QByteArray& bytes, QString* error)
{
    ReplacingFile file(target);
    // The steps stop at the first that fails, and the destructor then removes the temporary file.
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool ReplaceFileWithCopy(const QString& source, const QString& target, QString* error,
                         const std::function<bool(QString* error)>& beforeRename)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        why = source + QStringLiteral(": ") + in.errorString();
        return false;
    }
    ReplacingFile out(target);
    if (!out.open()) {
        why = out.errorString();
        return false;
    }
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            why = out.errorString();
            return false;
        }
    }
    // An empty chunk means either the end or a read error. Without this check a source that broke
    // off halfway would be committed as a complete copy.
    if (in.error() != QFileDevice::NoError) {
        why = source + QStringLiteral(": ") + in.errorString();
        return false;
    }
    if (!out.commit(beforeRename)) {
        why = out.errorString();
        return false;
    }
    return true;
}

bool MoveIntoPlace(const QString& finished, const QString& target, QString* error)
{
    const int fd = ::open(nativePath(finished).constData(), O_RDONLY | O_CLOEXEC);
    // The content must be on disk before the rename, or a power cut could leave the target's name
    // on an incomplete file.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)) {
        const int why = errno;
        if (fd >= 0)
            ::close(fd);
        *error = finished + QStringLiteral(": ") + SystemReason(why);
        return false;
    }
    ::close(fd);
    const QString to = replacedFile(target);
    // A rename works only within one file system; when it fails, the finished file stays where it
    // was.
    if (::rename(nativePath(finished).constData(), nativePath(to).constData()) != 0) {
        *error = to + QStringLiteral(": ") + SystemReason(errno);
        return false;
    }
    flushFolder(QFileInfo(to).absolutePath());
    return true;
}

QString UnusedNameBeside(const QString& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = path + QLatin1Char('.') + randomPart() + QStringLiteral(".part");
        // exists() follows links and reports a dangling one as absent, hence the second test. The
        // name is only found free, not reserved; an empty result means 100 tries were all taken.
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
    return QString();
}

bool IsReplacementLeftover(const QString& path)
{
    // Judges the name alone: "stock.db.aB3x9Z.part" matches, "stock.db.part" does not, as "db" is
    // not six characters.
    static const QRegularExpression tail(QStringLiteral("\\.[A-Za-z0-9]{6}\\.part$"));
    return tail.match(path).hasMatch();
}
