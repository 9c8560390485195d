#pragma once
// Helpers of the archive tests: the files of tests/data/zip, byte files, CRC-32, and Info-ZIP's
// own unzip as an independent reader of the archives the program writes.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString ZipTestData(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/zip/") + name; }

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Runs Info-ZIP's unzip; its stdout, or "FAILED: ..." when it exits with an error.
inline QString InfoZip(const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("FAILED: unzip did not run (") + p.errorString() + ')';
    if (exitCode)
        *exitCode = p.exitCode();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("FAILED: ") + out + QString::fromUtf8(p.readAllStandardError());
    return out;
}

// "" when "unzip -t" finds the archive sound, else what it said.
inline QString InfoZipTest(const QString& archive)
{
    const QString out = InfoZip({QStringLiteral("-tq"), archive});
    return out.startsWith(QLatin1String("No errors detected")) ? QString() : out;
}

// The entry names in archive order, as Info-ZIP's zipinfo lists them.
inline QStringList ZipEntryNames(const QString& archive)
{
    return InfoZip({QStringLiteral("-Z1"), archive}).split('\n', Qt::SkipEmptyParts);
}

// One entry's content as Info-ZIP extracts it.
inline QString InfoZipPrint(const QString& archive, const QString& entry)
{
    return InfoZip({QStringLiteral("-p"), archive, entry});
}

// Runs 7-Zip (p7zip) as the independent reader of AES-encrypted archives; its stdout, or
// "FAILED: ..." when it exits with an error.
inline QString SevenZip(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("7z"), args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("FAILED: 7z did not run (") + p.errorString() + ')';
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("FAILED: ") + out + QString::fromUtf8(p.readAllStandardError());
    return out;
}
