#pragma once
// A small disk for tests of what a full disk does: a tmpfs of a given size mounted on a fresh
// temporary folder, unmounted again at the end. Mounting needs root (or the capability); where
// the system refuses it, mounted() is false and a test skips.
#include <QString>
#include <QTemporaryDir>

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Fills the disk but for `spare` bytes (whole 4 KiB pages), with a file named "filler".
    bool fill(qint64 spare);

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
