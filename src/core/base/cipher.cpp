/*
 * Turns a text into characters of codes 100 to 199 and back, shifting each code by an offset drawn
 * from the key. EncipherText reorders the text, writes each shifted code as three digits in one
 * run, and stores every two digits as one character; decrypt undoes this from the end. With key
 * "A" (offset 65), "ab" is reordered to "ba", giving 163162 and the codes 116, 131 and 162.
 */
#include "cipher.h"

#include "apperror.h"
#include "codepage.h"

#include <QStringList>
#include <optional>

namespace {
// Deciphers under a key; nullopt for malformed text.
std::optional<QString> decrypt(const QString& text, const QString& key)
{
    QString digits;
    for (int p = 0; p < text.size(); ++p) {
        const int code = Cp1252Code(text[p]);
        if (code < 0)
            return std::nullopt;
        const int v = code - 100;
        const bool last = p == text.size() - 1;
        if (v < 0)
            return std::nullopt; // before the last place by the rule; in it, no group decodes
        // The last place may hold a lone digit, so it is not padded: 162 is stored as 16 and 2,
        // and padding would make it 1602.
        digits += (!last && v < 10) ? QString("0%1").arg(v) : QString::number(v);
    }
    QStringList groups;
    for (int i = 0; i < digits.size(); i += 3)
        groups << digits.mid(i, 3);
    // 104105 ends in the pair 05, which came back as 5; the group 15 becomes 105 again.
    if (!groups.isEmpty() && groups.last().size() == 2)
        groups.last().insert(1, '0'); // the final pair lost its leading zero
    const long a = CipherKeyOffset(key);
    QString plain;
    for (const QString& g : groups) {
        const int code = int(g.toLong() - a);
        if (code < 0 || code > 255)
            return std::nullopt;
        plain += Cp1252Char(code);
    }
    return RestoreOrder(plain);
}
} // namespace

long CipherKeyOffset(const QString& key)
{
    if (key.isEmpty())
        return 0;
    long a = Cp1252Code(key[0]);
    // The tests run in turn on the value just changed, so k can count twice: "AB" goes 65, 131,
    // 197, while "BA" gives 66 - 65 = 1. Stored texts decipher only while this order stays.
    for (int i = 1; i < key.size(); ++i) {
        const long k = Cp1252Code(key[i]);
        const long prev = Cp1252Code(key[i - 1]);
        if (k <= prev && k <= a)
            a -= k;
        if (k <= prev && k <= a)
            a -= k;
        if (k >= prev && k >= a)
            a += k;
        if (k >= prev && k < a)
            a += k;
    }
    return a;
}

QString RemoveSpaces(const QString& text)
{
    QString s = text;
    s.remove(' ');
    return s;
}

QString ReorderText(const QString& text)
{
    QString even, odd;
    for (int i = 0; i < text.size(); ++i)
        (i % 2 == 1 ? even : odd) += text[i]; // i is 0-based: position i + 1
    return even + odd;
}

QString RestoreOrder(const QString& text)
{
    // The even places come first and are never the longer part: "bdace" splits into "bd" and
    // "ace", giving "abcde".
    const int h = int(text.size() / 2);
    const QString even = text.left(h), odd = text.mid(h);
    QString out;
    for (int i = 0; i < text.size(); ++i)
        out += (i % 2 == 1) ? even[i / 2] : odd[i / 2];
    return out;
}

QString EncipherText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();
    for (QChar c : key)
        if (Cp1252Code(c) < 0)
            throw AppError(5, "The cipher key holds a character outside the Windows-1252 set.");
    const long a = CipherKeyOffset(key);
    QString digits;
    for (QChar c : ReorderText(text)) {
        const int code = Cp1252Code(c);
        if (code < 0)
            throw AppError(5, "The password holds a character that cannot be stored. Use letters, digits and common signs.");
        const long n = a + code;
        // decrypt cuts the digits in threes, so each sum must fill exactly three: 7 would become
        // 07, and 1000 has four.
        if (n < 10 || n > 999)
            throw AppError(5, "The password holds a character that cannot be stored under this cipher key.");
        digits += n < 100 ? QString("0%1 ").arg(n) : QString("%1 ").arg(n);
    }
    digits = RemoveSpaces(digits);
    QString out;
    for (int i = 0; i < digits.size(); i += 2)
        out += Cp1252Char(digits.mid(i, 2).toInt() + 100);
    return out;
}

QString DecipherText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();
    return decrypt(text, key).value_or(QString());
}
