#include "codepage.h"

#include <QtEndian>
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

QByteArray TextToCodePage(const QString& text, long codePage, qsizetype* firstMissing)
{
    if (firstMissing)
        *firstMissing = -1;
    QByteArray out;
    out.reserve(text.size());
    auto missing = [&](qsizetype at) {
        out.append('?');
        if (firstMissing && *firstMissing < 0)
            *firstMissing = at;
    };
    if (codePage == 1252) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int code = Cp1252Code(text[i]);
            if (code < 0)
                missing(i);
            else
                out.append(char(code));
        }
        return out;
    }
    iconv_t cd = iconv_open(QByteArray("CP" + QByteArray::number(qlonglong(codePage))).constData(), "UTF-16LE");
    // One character at a time, so that a character the page lacks costs only itself.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        if (cd == iconv_t(-1)) {
            if (text[i].unicode() < 0x80)
                out.append(char(text[i].unicode()));
            else
                missing(i);
            i += units - 1;
            continue;
        }
        char16_t in[2] = {qToLittleEndian(text[i].unicode()), pair ? qToLittleEndian(text[i + 1].unicode()) : u'\0'};
        char buffer[16];
        char* inPtr = reinterpret_cast<char*>(in);
        size_t inLeft = size_t(units) * 2;
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            missing(i);
        else
            out.append(buffer, outPtr - buffer);
        i += units - 1;
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    return out;
}
