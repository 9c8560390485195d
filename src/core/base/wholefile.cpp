/*
 * Reads a regular file into memory through a single handle, checking the limit twice: against the
 * measured size before reading, and against the bytes that really arrive. A refusal comes back as
 * nullopt with its reason, worded here or taken from the system.
 */
#include "wholefile.h"

#include "replacingfile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString megabytes(qint64 bytes)
{
    if (bytes < (qint64(1) << 20))
        return QString::number(bytes) + QStringLiteral(" bytes");
    // Whole megabytes, rounded up, so a file just over the limit never reads as the limit.
    return QString::number((bytes + (qint64(1) << 20) - 1) >> 20) + QStringLiteral(" MB");
}

QString tooLarge(qint64 size, qint64 limit)
{
    return QStringLiteral("it holds %1, more than the %2 such a file can hold").arg(megabytes(size), megabytes(limit));
}

} // namespace

std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 limit, QString* why)
{
    QString ignored;
    // A null why is allowed: the reason then goes to a local string.
    QString& reason = why ? *why : ignored;
    // Opened first and measured by the handle, so the file measured is the file read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = errno == ENOENT ? QStringLiteral("it does not exist") : SystemReason(errno);
        return std::nullopt;
    }
    // Closes the handle on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = SystemReason(errno);
        return std::nullopt;
    }
    // The non-blocking open lets a pipe without a writer reach this check instead of hanging.
    if (!S_ISREG(st.st_mode)) { // a folder, or a pipe or device that may never end
        reason = QStringLiteral("it is not a regular file");
        return std::nullopt;
    }
    if (st.st_size > limit) {
        reason = tooLarge(st.st_size, limit);
        return std::nullopt;
    }
    QByteArray bytes;
    // The spare byte lets an unchanged file end without growing the buffer: 10 bytes fill 10 of
    // 11, and the next read returns 0.
    bytes.resize(qsizetype(st.st_size) + 1);
    qint64 read = 0;
    for (;;) {
        if (read == bytes.size()) {
            if (read > limit) {
                reason = tooLarge(read, limit);
                return std::nullopt;
            }
            // Here read is at most limit, so the buffer grows by at least one byte; its cap of
            // limit + 1 leaves room for the byte that proves the file too large.
            bytes.resize(qsizetype(std::min<qint64>(read * 2 + 4096, limit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + read, size_t(bytes.size() - read));
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR)
                continue;
            reason = SystemReason(errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        read += n;
    }
    if (read > limit) {
        reason = tooLarge(read, limit);
        return std::nullopt;
    }
    bytes.truncate(qsizetype(read));
    return bytes;
}
