#pragma once
// Files the program reads whole into memory (templates, screen templates, settings, list
// files, table scripts, pictures for a field) are read through ReadWholeFile with a limit
// far above what a real file of the kind holds: a crafted or damaged file of gigabytes is
// refused by its size before anything is read, and one that grows while it is read is cut
// off at the limit and refused too. Only regular files are read: a folder, device or pipe
// (which may never end) is refused.
#include <QByteArray>
#include <QString>
#include <optional>

// Limits by kind: texts a person writes or the program writes for itself, and lists of rows.
constexpr qint64 MaxTextFileBytes = qint64(8) << 20;
constexpr qint64 MaxListFileBytes = qint64(256) << 20;
constexpr qint64 MaxPictureFileBytes = qint64(64) << 20;

// The file's bytes; nullopt with *why the reason alone (not the path: callers name the file
// in their own message), e.g. "it holds 2048 MB, more than the 8 MB such a file can hold".
std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 limit, QString* why);
