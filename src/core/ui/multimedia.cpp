/*
 * Plays wave files through one shared sound effect and moves the door of a CD drive. Every play
 * goes through start, which stops the previous sound first, so at most one is heard at a time.
 * PlayWaveSync then waits in a local event loop, with a time limit taken from the file's own
 * header, while the other two return at once. The door functions pass an error text upwards, empty
 * for success, and show it only at the last step.
 */
#include "multimedia.h"

#include "core/base/presenter.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
QSoundEffect* g_sound = nullptr;

QSoundEffect& sound()
{
    // Made at the first play and owned by the application, which deletes it at its end.
    if (!g_sound)
        g_sound = new QSoundEffect(QCoreApplication::instance());
    return *g_sound;
}

// Starts the file; False when there is nothing to play it on or it cannot be read.
bool start(const QString& file, int loops)
{
    // Comes before the checks, so the old sound ends even when the new file cannot be played.
    StopSound();
    if (!QFileInfo(file).isFile() || QMediaDevices::audioOutputs().isEmpty())
        return false;
    QSoundEffect& s = sound();
    s.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    s.setLoopCount(loops);
    s.play();
    // Tells only the state of this moment: a file still loading counts as started, and a later
    // failure shows in the status alone.
    return s.status() != QSoundEffect::Error;
}
} // namespace

// Walks the RIFF chunks without reading the samples and gives seconds, or 0 for a file it cannot
// make out. The "fmt " chunk has to come before "data", as the byte rate is taken from it.
double WaveDuration(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            break;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = f.read(size);
            if (fmt.size() >= 12)
                byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
        } else if (chunk.startsWith("data")) {
            // 352800 bytes of data at 176400 bytes a second give 2.0 seconds.
            return byteRate ? double(size) / byteRate : 0;
        } else if (!f.seek(f.pos() + size + (size & 1))) {
            // Chunks are padded to an even length: one of 5 bytes is skipped as 6, or the next
            // header would be read one byte off.
            break;
        }
    }
    return 0;
}

bool PlayWaveSync(const QString& file)
{
    if (!start(file, 1))
        return false;
    QSoundEffect& s = sound();
    QEventLoop loop;
    QObject::connect(&s, &QSoundEffect::playingChanged, &loop, [&] {
        if (!s.isPlaying())
            loop.quit();
    });
    QObject::connect(&s, &QSoundEffect::statusChanged, &loop, [&] {
        if (s.status() == QSoundEffect::Error)
            loop.quit();
    });
    // An audio system that never reports the end must not hold the program.
    QTimer::singleShot(int((WaveDuration(file) + 2) * 1000), &loop, &QEventLoop::quit);
    // A sound that ended or failed before the connections were made sends no further signal, so
    // its state is checked before waiting. For 3 seconds of sound the wait ends after 5 at the
    // latest. Keys and clicks stay queued until then.
    if (s.isPlaying() && s.status() != QSoundEffect::Error)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool ok = s.status() != QSoundEffect::Error;
    StopSound();
    return ok;
}

bool PlayWaveAsync(const QString& file) { return start(ShortPathName(file), 1); }

bool PlayWaveLoop(const QString& file) { return start(ShortPathName(file), QSoundEffect::Infinite); }

void StopSound()
{
    if (g_sound)
        g_sound->stop();
}

QString ShortPathName(const QString& path) { return path; }

QString FirstCdDrive(const QStringList& candidates)
{
    QStringList devices = candidates;
    // Without candidates the usual link is tried first, then /dev/sr0 to /dev/sr31; the first path
    // that exists wins, whatever it is.
    if (devices.isEmpty()) {
        devices << QStringLiteral("/dev/cdrom");
        for (int i = 0; i < 32; ++i)
            devices << QStringLiteral("/dev/sr%1").arg(i);
    }
    for (const QString& d : devices)
        if (QFileInfo::exists(d))
            return d;
    return QString();
}

QString SetCdDoor(const QString& device, bool open)
{
    if (device.isEmpty())
        return QStringLiteral("No CD drive was found.");
    // Non-blocking: a drive without a disc must still answer.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("The CD drive %1 cannot be opened: %2").arg(device, QString::fromLocal8Bit(std::strerror(errno)));
    if (open)
        ::ioctl(fd, CDROM_LOCKDOOR, 0); // a door locked by another program would refuse the eject
    // The result of the unlocking is ignored, since a door that stays locked makes this call fail
    // and be reported.
    const int done = ::ioctl(fd, open ? CDROMEJECT : CDROMCLOSETRAY, 0);
    // Kept now because closing the descriptor may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (done < 0)
        return QStringLiteral("The CD drive %1 does not %2 its door: %3")
            .arg(device, open ? QStringLiteral("open") : QStringLiteral("close"), QString::fromLocal8Bit(std::strerror(error)));
    return QString();
}

namespace {
bool cdDoor(bool open)
{
    const QString message = SetCdDoor(FirstCdDrive(), open);
    if (message.isEmpty())
        return true;
    MsgBox(message, Vb::Exclamation);
    return false;
}
} // namespace

bool OpenCdDoor() { return cdDoor(true); }
bool CloseCdDoor() { return cdDoor(false); }
