#pragma once
// What a test reads back of the files and archives a command wrote.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// A file's bytes; "<no file>" when it cannot be read, which no file of a test holds.
inline QByteArray FileBytesOrNone(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// The names of an archive's entries, as Info-ZIP's own unzip lists them.
inline QStringList ZipEntryNames(const QString& archive)
{
    QProcess p;
    p.start("unzip", {"-Z1", archive});
    if (!p.waitForFinished(60000))
        return {"unzip did not end"};
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}
