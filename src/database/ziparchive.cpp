/*
 * Wraps the life of one libzip handle and the checks on entry names. Either open call sets the
 * handle; commit writes the archive and clears it, and the destructor discards a handle that is
 * still set. Failures are turned into text that starts with the archive's path or name.
 */
#include "ziparchive.h"

#include <QFile>
#include <zip.h>

ZipArchive::~ZipArchive()
{
    if (za_)
        zip_discard(za_);
}

bool ZipArchive::open(const QString& path, int flags)
{
    path_ = path;
    int code = 0;
    za_ = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (za_)
        return true;
    notZip_ = code == ZIP_ER_NOZIP;
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    error_ = path + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&err));
    zip_error_fini(&err);
    return false;
}

bool ZipArchive::openBytes(const QByteArray& bytes, const QString& name)
{
    path_ = name;
    // The source created below reads this buffer without copying or freeing it, so the member has
    // to keep the bytes alive as long as the archive is open.
    bytes_ = bytes;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* source = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &err);
    if (source) {
        za_ = zip_open_from_source(source, ZIP_RDONLY, &err);
        if (za_) {
            zip_error_fini(&err);
            return true;
        }
        // Only a successful open hands the source over to the archive; after a failed one it still
        // has to be freed here.
        zip_source_free(source);
    }
    error_ = name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&err));
    zip_error_fini(&err);
    return false;
}

bool ZipArchive::commit()
{
    if (!za_)
        return false;
    if (zip_close(za_) == 0) {
        za_ = nullptr;
        return true;
    }
    // A failed zip_close leaves the archive open, so its error is read first and the handle
    // discarded after that.
    error_ = path_ + QStringLiteral(": ") + libraryError();
    zip_discard(za_);
    za_ = nullptr;
    return false;
}

QString ZipArchive::libraryError() const
{
    return za_ ? QString::fromLocal8Bit(zip_strerror(za_)) : QString();
}

QString ZipNameReachingOut(const QString& name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch())
        return QStringLiteral("an absolute name");
    // Whole parts are compared: "a/../b" is reported, while "a..b" is not.
    if (name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("a \"..\" part in its name");
    return QString();
}

// Characters other than the two wildcards are escaped: "*.txt" becomes ".*\.txt", which matches
// "a/b.txt" but not "b.txt.bak".
QRegularExpression ZipNamePattern(const QString& wildcard, bool caseSensitive)
{
    QString re;
    for (const QChar c : wildcard) {
        if (c == QLatin1Char('*'))
            re += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              caseSensitive ? QRegularExpression::NoPatternOption
                                            : QRegularExpression::CaseInsensitiveOption);
}
