/*
 * Turns text and bytes into the pieces of a mail message, keeping no message state between calls.
 * A body should pass CanonicalLineEnds first, because the later checks count on CR LF line ends.
 * IsSevenBitBody then decides between the raw body and Base64Lines, and DotStuffed comes last,
 * over the assembled data. The message identifier and the boundary draw on the same random
 * letters.
 */
#include "mimeparts.h"

#include "base64.h"
#include "core/base/codepage.h"

#include <QRandomGenerator>

namespace {
QByteArray randomLetters(int count)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out;
    // bounded(62) gives 0 to 61, the 26 + 26 + 10 characters of the array, so its closing NUL at
    // index 62 is never drawn.
    for (int i = 0; i < count; ++i)
        out += letters[QRandomGenerator::system()->bounded(62)];
    return out;
}
} // namespace

bool HasLineBreakOrNul(const QString& text)
{
    for (QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return true;
    return false;
}

QByteArray CanonicalLineEnds(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray DotStuffed(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + 64);
    qsizetype from = 0;
    // The search below needs a CR LF in front of the dot, so a dot that opens the data is handled
    // here.
    if (data.startsWith('.'))
        out += '.';
    for (;;) {
        const qsizetype at = data.indexOf("\r\n.", from);
        if (at < 0)
            break;
        out.append(data.constData() + from, at + 2 - from);
        out += '.';
        // Resumes at the dot itself, which the next append copies behind the extra one.
        from = at + 2;
    }
    out.append(data.constData() + from, data.size() - from);
    return out;
}

QByteArray Base64Lines(const QByteArray& bytes)
{
    static const Base64 codec;
    QByteArray lines;
    codec.EncodeB64Lines(bytes, 76, lines);
    return lines;
}

bool IsSevenBitBody(const QByteArray& bytes)
{
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > 998)
            return false;
        for (char c : line)
            if (c == 0 || uchar(c) > 127)
                return false;
    }
    return true;
}

QByteArray HeaderValue(const QString& text, int codePage)
{
    // 900 leaves room for the header's name within a line of 998 octets. A literal "=?" forces
    // encoding, as a reader could take it for an encoded word.
    bool plain = text.size() <= 900 && !text.contains(QLatin1String("=?"));
    for (QChar c : text)
        plain = plain && c.unicode() >= 32 && c.unicode() < 127;
    if (plain)
        return text.toLatin1();
    const QByteArray bytes = TextToCodePage(text, codePage).value_or(QByteArray());
    const QByteArray head = "=?" + CodePageCharsetName(codePage).toLatin1() + "?B?";
    // Whole groups of three bytes per word; single-byte pages keep characters whole.
    const qsizetype perWord = (75 - head.size() - 2) / 4 * 3;
    static const Base64 codec;
    QByteArray out;
    // Base64 makes 4 characters of 3 bytes: with a head of 17 characters, 75 - 17 - 2 = 56
    // characters hold 14 groups, so each word takes 42 bytes.
    for (qsizetype at = 0; at < bytes.size(); at += perWord) {
        if (at > 0)
            out += "\r\n ";
        QByteArray encoded;
        codec.EncodeB64(bytes.mid(at, perWord), encoded);
        out += head + encoded + "?=";
    }
    return out;
}

QByteArray MailDate(const QDateTime& when) { return when.toString(Qt::RFC2822Date).toLatin1(); }

QByteArray NewMessageId(const QString& sender, const QString& hostName)
{
    const qsizetype at = sender.lastIndexOf(QLatin1Char('@'));
    QString domain = at >= 0 ? sender.mid(at + 1).trimmed() : QString();
    // A sender without "@", or with a domain character outside ASCII letters, digits, "." and "-",
    // gets the host name instead.
    bool usable = !domain.isEmpty();
    for (QChar c : domain)
        usable = usable && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')) && c.unicode() < 127;
    if (!usable)
        domain = hostName;
    return "<" + randomLetters(24) + "@" + domain.toLatin1() + ">";
}

QByteArray NewBoundary(const QList<QByteArray>& parts)
{
    for (;;) {
        const QByteArray boundary = "NextMimePart_" + randomLetters(24);
        bool unique = true;
        for (const QByteArray& p : parts)
            unique = unique && !p.contains(boundary);
        if (unique)
            return boundary;
    }
}
