/*
 * Clears override bits from the thread's effective capability set alone; they stay permitted,
 * which lets the destructor raise them again.
 */
#include "filemodes.h"

#include <QCryptographicHash>
#include <QFile>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Bits 1 and 2, so the mask is 6 and lies wholly in data[0], which holds capabilities 0 to 31.
constexpr unsigned Override = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    // Version 3 passes 64 bits as two structs; pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

FileModesObeyed::FileModesObeyed()
{
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false) || (data[0].effective & Override) == 0)
        return;
    data[0].effective &= ~Override;
    dropped_ = capabilities(data, true);
}

FileModesObeyed::~FileModesObeyed()
{
    __user_cap_data_struct data[2]{};
    if (dropped_ && capabilities(data, false)) {
        // The kernel refuses effective bits that are not permitted.
        data[0].effective |= Override & data[0].permitted;
        capabilities(data, true);
    }
}

QString ModeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    // Masks off the file type: 0100600 gives "600".
    return QString::number(st.st_mode & 07777, 8);
}

QString ChecksumOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}
