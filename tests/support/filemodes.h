#pragma once
// File modes as an ordinary user meets them. Tests run as root on the build machines, and
// root writes into folders and files whatever their modes say; while a FileModesObeyed
// lives, the calling thread gives up that override, so a read-only folder refuses it too.
// Does nothing for a user who is not root (the modes apply already).
#include <QString>
#include <QFileDevice>

class FileModesObeyed {
public:
    FileModesObeyed();
    ~FileModesObeyed();
    FileModesObeyed(const FileModesObeyed&) = delete;
    FileModesObeyed& operator=(const FileModesObeyed&) = delete;

private:
    bool dropped_ = false;
};

// A file's or folder's mode bits as an octal text ("600", "700").
QString ModeOf(const QString& path);
// The SHA-256 of a file's bytes in hex; empty when unreadable.
QString ChecksumOf(const QString& path);
