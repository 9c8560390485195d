#include "codepage.h"

#include <cerrno>
#include <iconv.h>

namespace {
// Unicode of Windows-1252 codes 0x80 to 0x9F; the five unassigned codes map to themselves.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

int Cp1252Code(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0xFF)
        return u; // 0x80-0x9F also taken as codes, for text read as Latin-1
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

QChar Cp1252Char(int code)
{
    if (code >= 0x80 && code < 0xA0)
        return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code & 0xFF));
}

namespace {
// A conversion through iconv; false on any byte or character the target cannot take.
// failedAt gets the input byte offset of the failure (-1 when the page is unknown).
bool convert(const char* to, const char* from, const QByteArray& in, QByteArray& out, qsizetype& failedAt)
{
    out.clear();
    failedAt = -1;
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return false;
    QByteArray buffer(in.size() * 2 + 16, Qt::Uninitialized);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    qsizetype used = 0;
    bool ok = true;
    for (bool flushing = false;;) {
        char* dst = buffer.data() + used;
        size_t dstLeft = size_t(buffer.size() - used);
        const size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft) : iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = dst - buffer.constData();
        if (r == size_t(-1) && errno == E2BIG) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (r == size_t(-1)) {
            ok = false;
            break;
        }
        if (flushing)
            break;
        flushing = true;
    }
    iconv_close(cd);
    if (!ok) {
        failedAt = src - in.constData();
        return false;
    }
    buffer.truncate(used);
    out = buffer;
    return true;
}

QByteArray pageName(int codePage)
{
    switch (codePage) {
    case 874: case 932: case 936: case 949: case 950:
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257: case 1258:
        return "CP" + QByteArray::number(codePage);
    default:
        return {};
    }
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
const char kUtf16[] = "UTF-16LE";
#else
const char kUtf16[] = "UTF-16BE";
#endif
} // namespace

bool TextToCodePage(const QString& text, int codePage, QByteArray& bytes, qsizetype* missingAt)
{
    bytes.clear();
    if (missingAt)
        *missingAt = -1;
    const QByteArray page = pageName(codePage);
    if (page.isEmpty())
        return false;
    // Every page keeps ASCII as it is: no need to ask iconv for the common case.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        bytes = text.toLatin1();
        return true;
    }
    const QByteArray in(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    qsizetype failedAt = -1;
    if (convert(page.constData(), kUtf16, in, bytes, failedAt))
        return true;
    if (missingAt && failedAt >= 0)
        *missingAt = failedAt / 2;
    return false;
}

bool CodePageToText(const QByteArray& bytes, int codePage, QString& text)
{
    text.clear();
    const QByteArray page = pageName(codePage);
    if (page.isEmpty())
        return false;
    QByteArray out;
    qsizetype failedAt = -1;
    if (!convert(kUtf16, page.constData(), bytes, out, failedAt))
        return false;
    text = QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
    return true;
}

QByteArray TextToCodePageReplacing(const QString& text, int codePage, qsizetype* firstMissing)
{
    if (firstMissing)
        *firstMissing = -1;
    QByteArray out;
    if (TextToCodePage(text, codePage, out))
        return out;
    // Only a text with a missing character gets here: convert it a character at a time.
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        QByteArray bytes;
        if (TextToCodePage(text.mid(i, pair ? 2 : 1), codePage, bytes)) {
            out.append(bytes);
        } else if (text[i].unicode() < 0x80) {
            out.append(char(text[i].unicode()));
        } else {
            out.append('?');
            if (firstMissing && *firstMissing < 0)
                *firstMissing = i;
        }
        if (pair)
            ++i;
    }
    return out;
}
