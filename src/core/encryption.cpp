#include "encryption.h"

#include "apperror.h"
#include "settings.h"

#include <QStringList>
#include <optional>

namespace {
// Unicode of Windows-1252 codes 0x80 to 0x9F; the five unassigned codes map to themselves.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString keyOrDefault(const QString& key) { return key.isEmpty() ? CipherDefaultKey() : key; }

QString settingOrSeed(const QString& name, const QString& seed)
{
    const QString v = GetSetting(name);
    if (!v.isEmpty())
        return v;
    SaveSetting(name, seed);
    return seed;
}

// Deciphers under a resolved key; nullopt for malformed text.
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
        digits += (!last && v < 10) ? QString("0%1").arg(v) : QString::number(v);
    }
    QStringList groups;
    for (int i = 0; i < digits.size(); i += 3)
        groups << digits.mid(i, 3);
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

QString CipherDefaultKey() { return settingOrSeed("CipherDefaultKey", "BlueHarbour"); }

QString CipherSettingsKey() { return settingOrSeed("CipherSettingsKey", "614273"); }

long CipherKeyOffset(const QString& key)
{
    if (key.isEmpty())
        return 0;
    long a = Cp1252Code(key[0]);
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
    const int h = int(text.size() / 2);
    const QString even = text.left(h), odd = text.mid(h);
    QString out;
    for (int i = 0; i < text.size(); ++i)
        out += (i % 2 == 1) ? even[i / 2] : odd[i / 2];
    return out;
}

QString EncryptText(const QString& text, QString& key)
{
    if (key.isEmpty())
        key = CipherDefaultKey();
    return EncryptText(text, std::as_const(key));
}

QString EncryptText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();
    const QString k = keyOrDefault(key);
    for (QChar c : k)
        if (Cp1252Code(c) < 0)
            throw AppError(5, "The cipher key holds a character outside the Windows-1252 set.");
    const long a = CipherKeyOffset(k);
    QString digits;
    for (QChar c : ReorderText(text)) {
        const int code = Cp1252Code(c);
        if (code < 0)
            throw AppError(5, "The password holds a character that cannot be stored. Use letters, digits and common signs.");
        const long n = a + code;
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

QString DecryptText(const QString& text, QString& key)
{
    if (key.isEmpty())
        key = CipherDefaultKey();
    return DecryptText(text, std::as_const(key));
}

QString DecryptText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();
    return decrypt(text, keyOrDefault(key)).value_or(QString());
}
