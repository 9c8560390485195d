#include "base64.h"

#include "mailcodepage.h"

namespace {
constexpr unsigned char kPad = 64;
constexpr unsigned char kBad = 255;

const Base64& codec()
{
    static const Base64 c;
    return c;
}

// CR LF after every lineLength characters, not after the last one.
QByteArray breakLines(const QByteArray& in, int lineLength)
{
    if (lineLength <= 0 || in.size() <= lineLength)
        return in;
    QByteArray out;
    out.reserve(in.size() + 2 * (in.size() / lineLength));
    for (qsizetype at = 0; at < in.size(); at += lineLength) {
        if (at > 0)
            out += "\r\n";
        out += in.mid(at, lineLength);
    }
    return out;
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
}

void Base64::EncodeB64(const QByteArray& FileIn, QByteArray& out) const
{
    const auto* in = reinterpret_cast<const unsigned char*>(FileIn.constData());
    const qsizetype n = FileIn.size();
    out.resize((n + 2) / 3 * 4);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned b1 = in[i], b2 = in[i + 1], b3 = in[i + 2];
        *o++ = encodeTable_[b1 >> 2];
        *o++ = encodeTable_[((b1 & 3) << 4) | (b2 >> 4)];
        *o++ = encodeTable_[((b2 & 15) << 2) | (b3 >> 6)];
        *o++ = encodeTable_[b3 & 63];
    }
    if (n - i == 1) {
        const unsigned b1 = in[i];
        *o++ = encodeTable_[b1 >> 2];
        *o++ = encodeTable_[(b1 & 3) << 4];
        *o++ = '=';
        *o++ = '=';
    } else if (n - i == 2) {
        const unsigned b1 = in[i], b2 = in[i + 1];
        *o++ = encodeTable_[b1 >> 2];
        *o++ = encodeTable_[((b1 & 3) << 4) | (b2 >> 4)];
        *o++ = encodeTable_[(b2 & 15) << 2];
        *o++ = '=';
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
    OutArray.clear();
    OutArray.reserve(n + 2 * (n / CharsPerLine));
    for (qsizetype at = 0; at < n; at += CharsPerLine) {
        const qsizetype len = qMin<qsizetype>(CharsPerLine, n - at);
        OutArray.append(InArray.constData() + at, len);
        if (len == CharsPerLine)
            OutArray += "\r\n";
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
    codec().EncodeB64(AnsiBytes(text), encoded);
    return QString::fromLatin1(breakLines(encoded, lineLength));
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
