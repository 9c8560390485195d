/*
 * Tests, reads, writes and deletes files, makes owner-only folders, splits paths and waits.
 * Failures come back in different ways: deleting, writing and path splitting throw AppError, the
 * folder routines return false with a reason in *why, and ReadTextFileLines gives an empty string.
 * Reading a whole file and replacing one are left to ReadWholeFile and ReplaceFileWith.
 */
#include "fileutils.h"

#include "apperror.h"
#include "replacingfile.h"
#include "wholefile.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

void DeleteFileIfExists(const QString& path)
{
    if (!FileExists(path))
        return;
    QFile f(path);
    // Some platforms refuse to delete a read-only file. The result is not checked, because
    // remove() reports the failure that counts.
    f.setPermissions(f.permissions() | QFile::WriteOwner | QFile::ReadOwner);
    if (!f.remove())
        throw AppError(75, QString("Path/File access error: %1").arg(f.errorString()));
}

void WriteTextFile(const QString& path, const QString& text)
{
    QString why;
    if (!ReplaceFileWith(path, text.toUtf8(), &why))
        throw AppError(75, QString("Path/File access error: %1").arg(why));
}

bool MakePrivateFolder(const QString& path, QString* why)
{
    // The absolute form gives the recursion an end, as the root is its own parent. With only /a
    // there, a call for /a/b/c makes /a/b first, then /a/b/c.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir())
        return true;
    // Parents first, so that the system's reason names the step that failed.
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !MakePrivateFolder(parent, why))
        return false;
    const QByteArray name = QFile::encodeName(absolute);
    if (::mkdir(name.constData(), S_IRWXU) != 0) {
        // Saved at once, since the calls below may overwrite errno.
        const int error = errno;
        if (error == EEXIST && QFileInfo(absolute).isDir())
            return true; // made meanwhile
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    return true;
}

bool FolderWritable(const QString& folder, QString* why)
{
    if (!QFileInfo(folder).isDir()) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".stocklane-XXXXXX")));
    if (probe.open())
        return true;
    if (why)
        *why = probe.errorString();
    return false;
}

bool MakeFilePrivate(const QString& path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void KeepNewFilesPrivate() { ::umask(S_IRWXG | S_IRWXO); }

namespace {
int lastSeparator(const QString& path)
{
    // An absent separator gives -1, so the result is negative only when both are missing.
    const int n = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    if (n < 0)
        throw AppError(5, "Invalid procedure call or argument");
    return n;
}
} // namespace

// For "dir/a.txt" the separator is at 3: the name is "a.txt" and the folder "dir". A path ending
// in a separator has an empty name.
QString FileNameOfPath(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString FolderOfPath(const QString& path) { return path.left(lastSeparator(path)); }

QString TempFolder()
{
    const QString t = QDir::tempPath();
    if (t.isEmpty())
        return QString();
    return t.endsWith('/') ? t : t + "/";
}

void Pause(long seconds)
{
    if (seconds <= 0)
        return;
    QElapsedTimer clock; // monotonic: a change of the time of day does not matter
    clock.start();
    const qint64 total = qint64(seconds) * 1000;
    // What is left is measured anew after each step, so steps that oversleep do not add up.
    for (qint64 left = total; left > 0; left = total - clock.elapsed())
        QThread::msleep(std::clamp<qint64>(left, 1, 50));
}

QString ReadTextFileLines(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxTextFileBytes, nullptr);
    if (!bytes)
        return QString();
    QTextStream in(*bytes);
    QString all;
    // readLine() drops the line end, so "a\nb" becomes "a\r\nb\r\n".
    while (!in.atEnd())
        all += in.readLine() + "\r\n";
    return in.status() == QTextStream::Ok ? all : QString();
}

bool ShellOpen(const QString& fileOrUrl)
{
    // An existing path wins over a reading as an address.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl::fromUserInput(fileOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool MakeTempFileName(const QString& folder, const QString& prefix, long unique, QString& fileName)
{
    fileName.clear();
    const QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
    QTemporaryFile f(QDir(dir).filePath(prefix.left(3) + "XXXXXX.tmp"));
    // Otherwise f would delete the file on return, and the name would no longer be reserved.
    f.setAutoRemove(false);
    if (!f.open())
        return false;
    fileName = f.fileName();
    return true;
}
