/*
 * Mounts a size-limited tmpfs over a temporary folder and uses up its space on request; fill()
 * needs mounted() to be true, or it fills the disk under the folder.
 */
#include "smalldisk.h"

#include <QFile>
#include <sys/mount.h>
#include <sys/statvfs.h>

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!dir_.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Runs before dir_ is destroyed, so the folder can then be removed; the lazy detach succeeds
    // even while files are open.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill(qint64 spare)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(dir_.path()).constData(), &st) != 0)
        return false;
    const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const qint64 want = free - spare;
    const QByteArray page(4096, 'f');
    // Rounds down: with 20480 free and 5000 spare, want is 15480, so three pages (12288) are
    // written.
    for (qint64 written = 0; written + page.size() <= want; written += page.size())
        if (filler.write(page) != page.size())
            return false;
    // Writes are buffered, so a full disk may show only here.
    return filler.flush();
}
