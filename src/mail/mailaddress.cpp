/*
 * Takes typed mail addresses apart and writes them again in the forms that mail needs.
 * SplitMailAddresses cuts a list into pieces, ParseMailAddress turns one piece into a MailAddress,
 * and WireAddress and MailboxHeader build the protocol and header text from its fields. Callers
 * have to check valid first: the builders do not look at it, and a failed parse can leave the
 * display name filled while the address is empty.
 */
#include "mailaddress.h"

#include "base64.h"

#include <QUrl>

namespace {

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

// Letters, digits and the signs an unquoted word of a display name may hold (RFC 5322 atext).
bool isAtomText(QChar c)
{
    // The blank is let through so that a name of several words counts as plain; a dot or comma is
    // not, and such a name gets quoted.
    return c.unicode() < 128
           && (c.isLetterOrNumber() || QStringLiteral("!#$%&'*+-/=?^_`{|}~").contains(c) || c == QLatin1Char(' '));
}

// The display name as RFC 2047 "B" words of UTF-8, whole characters per word, folded.
QByteArray encodedWords(const QString& text)
{
    static const Base64 codec;
    // 45 is a multiple of 3, so a full word needs no padding. The 12 characters around the Base64
    // text make it 72, within the 75 that RFC 2047 allows.
    constexpr qsizetype MaxBytes = 45; // 60 Base64 characters: a word of 72
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        QByteArray encoded;
        codec.EncodeB64(chunk, encoded);
        // Folds the header line. Readers drop the white space between adjacent encoded words, so
        // the name joins up again.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + encoded + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // Flushed before the character that would not fit: with two-byte characters a word ends at
        // 44 bytes, because the next would make 46.
        if (chunk.size() + bytes.size() > MaxBytes)
            flush();
        chunk += bytes;
        i += n;
    }
    flush();
    return out;
}

} // namespace

QStringList SplitMailAddresses(const QString& text)
{
    QStringList out;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // An escaped quote must not end the quoted part. The backslash is kept here because
        // ParseMailAddress removes it later.
        if (quoted && c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += c;
            current += text.at(++i);
            continue;
        }
        if (c == QLatin1Char('"') && !bracket)
            quoted = !quoted;
        else if (c == QLatin1Char('<') && !quoted)
            bracket = true;
        else if (c == QLatin1Char('>') && !quoted)
            bracket = false;
        if (c == QLatin1Char(',') && !quoted && !bracket) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // Added even when empty, so an empty text gives one empty element and "a," gives two.
    out << current;
    return out;
}

QString AceDomain(const QString& domain)
{
    if (isAscii(domain))
        return domain;
    return QString::fromLatin1(QUrl::toAce(domain, QUrl::AceProcessingOption::IgnoreIDNWhitelist));
}

MailAddress ParseMailAddress(const QString& text)
{
    MailAddress a;
    const QString t = text.trimmed();
    QString address = t;
    // Gives the index of the bracket, -1 when there is none, or -2 when a quote is left open.
    const qsizetype open = [&] {
        // The "<" outside a quoted display name.
        bool quoted = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.at(i) == QLatin1Char('\\') && quoted)
                ++i;
            else if (t.at(i) == QLatin1Char('"'))
                quoted = !quoted;
            else if (t.at(i) == QLatin1Char('<') && !quoted)
                return i;
        }
        return quoted ? qsizetype(-2) : qsizetype(-1);
    }();
    if (open == -2)
        return a;
    if (open >= 0) {
        if (!t.endsWith(QLatin1Char('>')))
            return a;
        // The length leaves out both brackets: with size 7 and open 2, three characters from index
        // 3 are taken.
        address = t.mid(open + 1, t.size() - open - 2).trimmed();
        QString name = t.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
            QString unquoted;
            for (qsizetype i = 1; i + 1 < name.size(); ++i) {
                if (name.at(i) == QLatin1Char('\\') && i + 2 < name.size())
                    ++i;
                unquoted += name.at(i);
            }
            name = unquoted;
        }
        a.display = name;
    }
    for (QChar c : address)
        if (c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"'))
            return a;
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    a.local = at >= 0 ? address.left(at) : address;
    a.domain = at >= 0 ? address.mid(at + 1) : QString();
    a.ace = AceDomain(a.domain);
    // A name without a domain passes, and so does an empty text, with its parts all empty. What
    // fails here is a domain that has no ASCII form.
    a.valid = a.domain.isEmpty() || !a.ace.isEmpty();
    return a;
}

bool NeedsSmtpUtf8(const MailAddress& address) { return !isAscii(address.local); }

QByteArray WireAddress(const MailAddress& address)
{
    QByteArray out = address.local.toUtf8();
    if (!address.domain.isEmpty())
        out += '@' + address.ace.toLatin1();
    return out;
}

QByteArray MailboxHeader(const MailAddress& address)
{
    const QByteArray wire = WireAddress(address);
    const QString name = address.display.trimmed();
    if (name.isEmpty())
        return wire;
    // A name containing the start of an encoded word may not go out as it stands, since a reader
    // would try to decode it; it is encoded itself.
    bool atoms = !name.contains(QLatin1String("=?"));
    bool ascii = true;
    for (QChar c : name) {
        atoms = atoms && isAtomText(c);
        // Control characters, line breaks among them, fail this test, so they end up inside Base64
        // and not in the header line.
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    }
    QByteArray shown;
    if (atoms)
        shown = name.toLatin1();
    else if (ascii && !name.contains(QLatin1String("=?")))
        shown = '"' + QByteArray(name.toLatin1()).replace("\\", "\\\\").replace("\"", "\\\"") + '"';
    else
        shown = encodedWords(name);
    return shown + " <" + wire + '>';
}
