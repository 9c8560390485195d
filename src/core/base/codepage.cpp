#include "codepage.h"

#include "codepagetables.h"

#include <QList>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {
// Unicode of Windows-1252 codes 0x80 to 0x9F; the five unassigned codes map to themselves.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// glibc's name of a code page; nullptr for pages it does not convert, or not as their vendor
// maps them (those have tables of their own, codepagetables.h). Apple's Japanese, Chinese and
// Korean pages are the national standards that Windows' pages of those languages extend, with a
// few characters of Apple's own: they are read as those pages.
const char* iconvName(int codePage)
{
    switch (codePage) {
    case 367: return "ASCII";
    case 437: return "CP437";
    case 737: return "CP737";
    case 775: return "CP775";
    case 850: return "CP850";
    case 852: return "CP852";
    case 855: return "CP855";
    case 857: return "CP857";
    case 858: return "CP858";
    case 860: return "CP860";
    case 861: return "CP861";
    case 862: return "CP862";
    case 863: return "CP863";
    case 864: return "CP864";
    case 865: return "CP865";
    case 866: return "CP866";
    case 869: return "CP869";
    case 874: return "CP874";
    case 932: case 10001: return "CP932";
    case 936: case 10008: return "CP936";
    case 949: case 10003: return "CP949";
    case 950: case 10002: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 10017: return "MAC-UK";
    case 10029: return "MAC-CENTRALEUROPE";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

// The text of bytes in a page of a table of ours; nullopt at a byte the page leaves undefined.
std::optional<QString> fromTable(const QByteArray& bytes, const CodePageTable& table)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const uchar code = uchar(b);
        if (code < 0x80) {
            text.append(QChar(code));
            continue;
        }
        const QStringView entry(table.upperHalf[code - 0x80]);
        if (entry.isEmpty())
            return std::nullopt;
        text.append(entry);
    }
    return text;
}

// The bytes of a text in a page of a table of ours: each character its byte (the longest entry
// the text goes on with, as a few bytes stand for a letter with its mark; never a variant's);
// nullopt with *missingAt at the first character the page lacks.
std::optional<QByteArray> toTable(const QString& text, const CodePageTable& table, qsizetype* missingAt)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i).unicode() < 0x80) {
            out.append(char(text.at(i).unicode()));
            ++i;
            continue;
        }
        const QStringView rest = QStringView(text).sliced(i);
        int best = -1;
        qsizetype bestLength = 0;
        for (int k = 0; k < 128; ++k) {
            const QStringView entry(table.upperHalf[k]);
            if (entry.size() > bestLength && rest.startsWith(entry) && !std::strchr(table.variants, 0x80 + k)) {
                best = k;
                bestLength = entry.size();
            }
        }
        if (best < 0) {
            if (missingAt)
                *missingAt = i;
            return std::nullopt;
        }
        out.append(char(0x80 + best));
        i += bestLength;
    }
    return out;
}

// One conversion descriptor for a call, closed on every path.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != iconv_t(-1); }

    // Converts all of in; false at the first sequence the target lacks (or that is invalid),
    // with *failedAt its byte offset in the input.
    bool run(const QByteArray& in, QByteArray& out, qsizetype* failedAt)
    {
        char* src = const_cast<char*>(in.constData());
        size_t left = size_t(in.size());
        out.resize(in.size() + 16);
        size_t used = 0;
        // After the input, calls with none: the decoders of CP1255 and CP1258 hold a letter back
        // in case a combining mark follows, and give it only when told the text has ended.
        bool flushing = false;
        for (;;) {
            if (left == 0)
                flushing = true;
            char* dst = out.data() + used;
            size_t room = size_t(out.size()) - used;
            const size_t r = flushing ? iconv(cd_, nullptr, nullptr, &dst, &room) : iconv(cd_, &src, &left, &dst, &room);
            used = size_t(dst - out.data());
            if (r != size_t(-1)) {
                if (flushing)
                    break;
                continue;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            if (failedAt)
                *failedAt = src - in.constData();
            return false;
        }
        out.resize(qsizetype(used));
        return true;
    }

private:
    iconv_t cd_;
};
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

bool IsKnownCodePage(int codePage) { return iconvName(codePage) || CodePageTableOf(codePage); }

std::optional<QByteArray> TextToCodePage(const QString& text, int codePage, qsizetype* missingAt)
{
    if (missingAt)
        *missingAt = -1;
    if (const CodePageTable* table = CodePageTableOf(codePage))
        return toTable(text, *table, missingAt);
    const char* name = iconvName(codePage);
    if (!name)
        return std::nullopt;
    if (codePage == 1252) {
        // The table above, so that files and ciphers keep their bytes.
        QByteArray out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int code = Cp1252Code(text.at(i));
            if (code < 0) {
                if (missingAt)
                    *missingAt = i;
                return std::nullopt;
            }
            out.append(char(code));
        }
        return out;
    }
    // From UTF-32, so that the failing offset names its character.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in;
    in.reserve(ucs4.size() * 4);
    for (uint u : ucs4)
        for (int shift = 0; shift < 32; shift += 8)
            in.append(char((u >> shift) & 0xFF));
    Iconv cd(name, "UTF-32LE");
    QByteArray out;
    qsizetype failed = 0;
    if (!cd.ok())
        return std::nullopt;
    if (cd.run(in, out, &failed))
        return out;
    if (missingAt) {
        // Code point index to QChar index: surrogate pairs take two.
        const qsizetype point = failed / 4;
        qsizetype at = 0;
        for (qsizetype p = 0; p < point && at < text.size(); ++p)
            at += text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        *missingAt = at;
    }
    return std::nullopt;
}

std::optional<QString> TextFromCodePage(const QByteArray& bytes, int codePage)
{
    if (const CodePageTable* table = CodePageTableOf(codePage))
        return fromTable(bytes, *table);
    const char* name = iconvName(codePage);
    if (!name)
        return std::nullopt;
    if (codePage == 1252) {
        QString text;
        text.reserve(bytes.size());
        for (char b : bytes)
            text.append(Cp1252Char(uchar(b)));
        return text;
    }
    Iconv cd("UTF-16LE", name);
    QByteArray out;
    if (!cd.ok() || !cd.run(bytes, out, nullptr))
        return std::nullopt;
    QString text;
    text.reserve(out.size() / 2);
    for (qsizetype i = 0; i + 1 < out.size(); i += 2)
        text.append(QChar(char16_t(uchar(out[i]) | uchar(out[i + 1]) << 8)));
    return text;
}

QString CodePageCharsetName(int codePage)
{
    switch (codePage) {
    case 932: return QStringLiteral("Shift_JIS");
    case 936: return QStringLiteral("GBK");
    case 949: return QStringLiteral("EUC-KR");
    case 950: return QStringLiteral("Big5");
    case 10000: return QStringLiteral("macintosh");
    case 367: return QStringLiteral("US-ASCII");
    case 858: return QStringLiteral("IBM00858");
    case 65001: return QStringLiteral("UTF-8");
    case 874: return QStringLiteral("windows-874");
    case 437: case 775: case 850: case 852: case 855: case 857: case 860: case 861: case 862: case 863: case 864:
    case 865: case 866: case 869:
        return QStringLiteral("IBM%1").arg(codePage);
    default:
        return codePage >= 1250 && codePage <= 1258 ? QStringLiteral("windows-%1").arg(codePage) : QString();
    }
}

QByteArray TextToCodePageReplacing(const QString& text, int codePage, qsizetype* firstMissing)
{
    if (firstMissing)
        *firstMissing = -1;
    QByteArray out;
    qsizetype done = 0;
    while (done < text.size()) {
        qsizetype missing = -1;
        const QString rest = text.mid(done);
        if (const auto bytes = TextToCodePage(rest, codePage, &missing))
            return out + *bytes;
        if (missing < 0) { // unknown page: ASCII passes, the rest is missing
            for (qsizetype i = 0; i < rest.size(); ++i) {
                const QChar c = rest.at(i);
                if (c.unicode() < 0x80) {
                    out += char(c.unicode());
                    continue;
                }
                if (firstMissing && *firstMissing < 0)
                    *firstMissing = done + i;
                out += '?';
                if (c.isHighSurrogate() && i + 1 < rest.size())
                    ++i;
            }
            return out;
        }
        out += TextToCodePage(rest.left(missing), codePage).value_or(QByteArray());
        out += '?';
        if (firstMissing && *firstMissing < 0)
            *firstMissing = done + missing;
        done += missing + (rest.at(missing).isHighSurrogate() && missing + 1 < rest.size() ? 2 : 1);
    }
    return out;
}

QString TextFromCodePageReplacing(const QByteArray& bytes, int codePage)
{
    if (const auto text = TextFromCodePage(bytes, codePage))
        return *text;
    QString out;
    for (char b : bytes)
        out += uchar(b) < 0x80 ? QString(QChar(uchar(b)))
                               : TextFromCodePage(QByteArray(1, b), codePage).value_or(QString(QChar::ReplacementCharacter));
    return out;
}
