#pragma once
// An open libzip archive for cZip and cUnzip: opened, then committed (written) or discarded
// when it goes out of scope. Errors are kept as text.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

struct zip;
typedef struct zip zip_t;

class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive(); // discards what was not committed
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // zip_open with flags (ZIP_CREATE, ZIP_RDONLY ...). False with error() set.
    bool open(const QString& path, int flags);
    // After a failed open: the file is there and readable, but no zip archive.
    bool notAnArchive() const { return notZip_; }
    // The archive of bytes held in memory (kept by the archive), read only; name stands for it
    // in error(). False with error() set.
    bool openBytes(const QByteArray& bytes, const QString& name);
    // Writes the changes (zip_close). False with error() set; nothing is written then.
    bool commit();
    zip_t* handle() const { return za_; }
    QString error() const { return error_; }
    // The library's last error on the open archive.
    QString libraryError() const;

private:
    zip_t* za_ = nullptr;
    QByteArray bytes_; // of an archive in memory
    QString path_;
    QString error_;
    bool notZip_ = false;
};

// Why an entry name (folders parted by "/") would reach outside the folder the archive stands
// for: "an absolute name" (from "/" or a drive letter) or "a \"..\" part in its name"; empty when
// it stays inside.
QString ZipNameReachingOut(const QString& name);

// An entry-name pattern with the wildcards * (any text, "/" too) and ?, matched whole.
QRegularExpression ZipNamePattern(const QString& wildcard, bool caseSensitive);
