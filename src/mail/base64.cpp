#include "base64.h"

#include "core/ansicodepage.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define STOCKLANE_BASE64_SSSE3 1
#endif

namespace {
constexpr unsigned char kPad = 64;
constexpr unsigned char kBad = 255;

#ifdef STOCKLANE_BASE64_SSSE3
// Four groups (12 bytes, of the 16 read at in) into 16 characters at out, with byte shuffles
// instead of a table look-up per character: on a large attachment the look-ups cost more than
// the socket. The indexes of each group are spread one to a byte, then each is lifted to its
// character by the offset of its range (A-Z, a-z, 0-9, +, /).
__attribute__((target("ssse3"))) inline void encodeFourGroups(const unsigned char* in, char* out)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    v = _mm_shuffle_epi8(v, _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m128i high = _mm_mulhi_epu16(_mm_and_si128(v, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
    const __m128i low = _mm_mullo_epi16(_mm_and_si128(v, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
    const __m128i indexes = _mm_or_si128(high, low);
    __m128i range = _mm_subs_epu8(indexes, _mm_set1_epi8(51)); // 1-12 for 52-63, else 0
    range = _mm_or_si128(range, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), indexes), _mm_set1_epi8(13)));
    const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                          '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(indexes, _mm_shuffle_epi8(offsets, range)));
}

// Sixteen groups (48 bytes) into 64 characters with three byte permutations of a whole register:
// the bytes of each group spread over four, each character's six bits shifted out of them, and
// those looked up in the alphabet.
#define STOCKLANE_BASE64_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi,ssse3")))
struct WideTables {
    unsigned char spread[64];
    char alphabet[64];
    WideTables()
    {
        static const unsigned char inGroup[4] = {1, 0, 2, 1};
        for (int j = 0; j < 64; ++j)
            spread[j] = static_cast<unsigned char>(3 * (j / 4) + inGroup[j % 4]);
        memcpy(alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", 64);
    }
};
alignas(64) const WideTables kWide;

STOCKLANE_BASE64_WIDE inline void encodeSixteenGroups(const unsigned char* in, char* out)
{
    // The masked forms throughout: only the 48 bytes are read, and GCC 12 warns of the others.
    const __mmask64 all = ~__mmask64(0);
    const __m512i bytes = _mm512_maskz_loadu_epi8(0xffffffffffffULL, in);
    const __m512i spread = _mm512_maskz_permutexvar_epi8(all, _mm512_load_si512(kWide.spread), bytes);
    const __m512i indexes = _mm512_maskz_multishift_epi64_epi8(all, _mm512_set1_epi64(0x3036242a1016040aLL), spread);
    _mm512_storeu_si512(out, _mm512_maskz_permutexvar_epi8(all, indexes, _mm512_load_si512(kWide.alphabet)));
}

// Whole lines of groupsPerLine groups (at least four), each followed by CR LF, while the line and
// four bytes past it can be read (the last block of a line reads on). A line's last block, when
// its groups are not a multiple of four, overlaps the block before and writes the same
// characters again. Returns the bytes taken; *o moves past what was written.
template <bool wide>
__attribute__((always_inline)) inline qsizetype encodeLinesWith(const unsigned char* in, qsizetype n, qsizetype groupsPerLine, char** o)
{
    const qsizetype lineBytes = 3 * groupsPerLine;
    char* out = *o;
    qsizetype i = 0;
    for (; i + lineBytes + 4 <= n; i += lineBytes) {
        qsizetype g = 0;
        if constexpr (wide) {
            for (; g + 16 <= groupsPerLine; g += 16)
                encodeSixteenGroups(in + i + 3 * g, out + 4 * g);
        }
        for (; g + 4 <= groupsPerLine; g += 4)
            encodeFourGroups(in + i + 3 * g, out + 4 * g);
        if (g < groupsPerLine)
            encodeFourGroups(in + i + lineBytes - 12, out + 4 * groupsPerLine - 16);
        out += 4 * groupsPerLine;
        *out++ = '\r';
        *out++ = '\n';
    }
    *o = out;
    return i;
}

__attribute__((target("ssse3"))) qsizetype encodeLines(const unsigned char* in, qsizetype n, qsizetype groupsPerLine, char** o)
{
    return encodeLinesWith<false>(in, n, groupsPerLine, o);
}

STOCKLANE_BASE64_WIDE qsizetype encodeLinesWide(const unsigned char* in, qsizetype n, qsizetype groupsPerLine, char** o)
{
    return encodeLinesWith<true>(in, n, groupsPerLine, o);
}

bool hasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

bool hasWide()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vbmi");
    return has;
}
#endif

int widestShuffle = 64; // characters at a time at most (see useShuffles)

const Base64& codec()
{
    static const Base64 c;
    return c;
}

} // namespace

Base64::Base64()
{
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (auto& d : decodeTable_)
        d = kBad;
    for (int v = 0; v < 64; ++v) {
        encodeTable_[v] = static_cast<unsigned char>(alphabet[v]);
        decodeTable_[encodeTable_[v]] = static_cast<unsigned char>(v);
    }
    decodeTable_[static_cast<unsigned char>('=')] = kPad;
    for (int v = 0; v < 4096; ++v) {
        pairs_[v][0] = char(encodeTable_[v >> 6]);
        pairs_[v][1] = char(encodeTable_[v & 63]);
    }
}

void Base64::useShuffles(int widest) { widestShuffle = widest; }

void Base64::EncodeB64(const QByteArray& FileIn, QByteArray& out) const { EncodeB64Lines(FileIn, 0, out); }

qsizetype Base64::LinesSize(qsizetype n, int CharsPerLine)
{
    const qsizetype chars = (n + 2) / 3 * 4;
    return CharsPerLine >= 4 && chars > 0 ? chars + 2 * ((chars - 1) / CharsPerLine) : chars;
}

qsizetype Base64::EncodeB64LinesTo(const char* FileIn, qsizetype n, int CharsPerLine, char* out) const
{
    const auto* in = reinterpret_cast<const unsigned char*>(FileIn);
    char* o = out;
    // A whole line at a time: the groups of a line need no test for its end.
    const qsizetype groupsPerLine = CharsPerLine >= 4 ? CharsPerLine / 4 : n / 3 + 1;
    qsizetype i = 0;
    qsizetype inLine = 0; // groups on the current line
#ifdef STOCKLANE_BASE64_SSSE3
    // Whole lines sixteen characters at a time, each with its break; the rest (the last line, a
    // text without breaks) as below, from the start of a line.
    // (Either leaves four bytes or more: a group follows.)
    if (CharsPerLine >= 16 && widestShuffle >= 64 && hasWide())
        i = encodeLinesWide(in, n, groupsPerLine, &o);
    else if (CharsPerLine >= 16 && widestShuffle >= 16 && hasSsse3())
        i = encodeLines(in, n, groupsPerLine, &o);

#endif
    while (i + 3 <= n) {
        if (inLine == groupsPerLine) {
            *o++ = '\r';
            *o++ = '\n';
            inLine = 0;
        }
        const qsizetype groups = std::min(groupsPerLine - inLine, (n - i) / 3);
        for (qsizetype g = 0; g < groups; ++g, i += 3, o += 4) {
            const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
            memcpy(o, pairs_[v >> 12], 2);
            memcpy(o + 2, pairs_[v & 4095], 2);
        }
        inLine += groups;
    }
    if (i < n) {
        if (inLine == groupsPerLine) {
            *o++ = '\r';
            *o++ = '\n';
        }
        const unsigned b1 = in[i], b2 = i + 1 < n ? in[i + 1] : 0;
        *o++ = char(encodeTable_[b1 >> 2]);
        *o++ = char(encodeTable_[((b1 & 3) << 4) | (b2 >> 4)]);
        *o++ = i + 1 < n ? char(encodeTable_[(b2 & 15) << 2]) : '=';
        *o++ = '=';
    }
    return o - out;
}

void Base64::EncodeB64Lines(const QByteArray& FileIn, int CharsPerLine, QByteArray& out) const
{
    // Whole groups per line keep the pass simple; other lengths break the text afterwards.
    const int perLine = CharsPerLine > 0 && CharsPerLine % 4 == 0 ? CharsPerLine : 0;
    out.resize(LinesSize(FileIn.size(), perLine));
    EncodeB64LinesTo(FileIn.constData(), FileIn.size(), perLine, out.data());
    if (CharsPerLine > 0 && perLine == 0) {
        QByteArray broken;
        Span(CharsPerLine, out, broken);
        if (broken.endsWith("\r\n"))
            broken.chop(2);
        out = broken;
    }
}

void Base64::Str2ByteArray(const QString& StringIn, QByteArray& out) const { out = AnsiBytes(StringIn); }

void Base64::Span(int CharsPerLine, const QByteArray& InArray, QByteArray& OutArray) const
{
    if (CharsPerLine < 1) {
        OutArray = InArray;
        return;
    }
    const qsizetype n = InArray.size();
    OutArray.resize(n + 2 * (n / CharsPerLine));
    const char* in = InArray.constData();
    char* out = OutArray.data();
    for (qsizetype at = 0; at < n; at += CharsPerLine) {
        const qsizetype len = qMin<qsizetype>(CharsPerLine, n - at);
        memcpy(out, in + at, size_t(len));
        out += len;
        if (len == CharsPerLine) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
}

bool Base64::DecodeB64(const QByteArray& FileIn, QByteArray& out) const
{
    out.clear();
    const qsizetype n = FileIn.size();
    if (n % 4 != 0)
        return false;
    out.reserve(n / 4 * 3);
    const auto* in = reinterpret_cast<const unsigned char*>(FileIn.constData());
    for (qsizetype g = 0; g < n; g += 4) {
        const unsigned d1 = decodeTable_[in[g]], d2 = decodeTable_[in[g + 1]];
        const unsigned d3 = decodeTable_[in[g + 2]], d4 = decodeTable_[in[g + 3]];
        const bool last = g + 4 == n;
        if (d1 >= kPad || d2 >= kPad || d3 == kBad || d4 == kBad || (d3 == kPad && d4 != kPad)
            || ((d3 == kPad || d4 == kPad) && !last)) {
            out.clear();
            return false;
        }
        out.append(char((d1 << 2) | (d2 >> 4)));
        if (d3 != kPad)
            out.append(char(((d2 & 15) << 4) | (d3 >> 2)));
        if (d4 != kPad)
            out.append(char(((d3 & 3) << 6) | d4));
    }
    return true;
}

void Base64::Unspan(const QByteArray& ArrayIn, QByteArray& ArrayOut) const
{
    ArrayOut = ArrayIn;
    ArrayOut.replace("\r\n", "");
}

QString Base64EncodeText(const QString& text, int lineLength)
{
    QByteArray encoded;
    codec().EncodeB64Lines(AnsiBytes(text), lineLength, encoded);
    return QString::fromLatin1(encoded);
}

QString Base64DecodeText(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' ')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (s.isEmpty() || s.size() % 4 != 0)
        return QString();
    QByteArray bytes;
    QByteArray group(4, 'A');
    for (qsizetype g = 0; g < s.size(); g += 4) {
        // A group by itself: "=" in its third or fourth place stands for 0 and drops its byte.
        bool pad3 = false, pad4 = false;
        for (int k = 0; k < 4; ++k) {
            const QChar c = s.at(g + k);
            if (c.unicode() > 127)
                return QString();
            const bool pad = c == QLatin1Char('=');
            if (pad && k < 2)
                return QString();
            if (k == 2)
                pad3 = pad;
            if (k == 3)
                pad4 = pad;
            group[k] = pad ? 'A' : char(c.unicode());
        }
        QByteArray three;
        if (!codec().DecodeB64(group, three))
            return QString();
        bytes += three.at(0);
        if (!pad3)
            bytes += three.at(1);
        if (!pad4)
            bytes += three.at(2);
    }
    return AnsiText(bytes);
}
