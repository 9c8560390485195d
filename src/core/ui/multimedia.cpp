#include "multimedia.h"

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

namespace {
QSoundEffect* g_sound = nullptr;

QSoundEffect& sound()
{
    if (!g_sound)
        g_sound = new QSoundEffect(QCoreApplication::instance());
    return *g_sound;
}

// Starts the file; False when there is nothing to play it on or it cannot be read.
bool start(const QString& file, int loops)
{
    StopSound();
    if (!QFileInfo(file).isFile() || QMediaDevices::audioOutputs().isEmpty())
        return false;
    QSoundEffect& s = sound();
    s.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    s.setLoopCount(loops);
    s.play();
    return s.status() != QSoundEffect::Error;
}
} // namespace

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
            return byteRate ? double(size) / byteRate : 0;
        } else if (!f.seek(f.pos() + size + (size & 1))) {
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
