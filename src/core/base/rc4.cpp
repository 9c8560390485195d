/*
 * Makes a key stream from a shuffled table of 256 bytes and XORs it into data. Each byte drawn
 * changes the state, so deciphering needs a new Rc4Stream with the same key, advanced by the same
 * number of bytes as the enciphering one.
 */
#include "rc4.h"

#include "codepage.h"

#include <QByteArray>
#include <utility>

Rc4Stream::Rc4Stream(QByteArrayView key)
{
    for (int i = 0; i < 256; ++i)
        s_[i] = quint8(i);
    if (key.isEmpty())
        return;
    for (int i = 0, j = 0; i < 256; ++i) {
        // A short key repeats: with 5 key bytes, i = 5 takes byte 0 again.
        j = (j + s_[i] + quint8(key[i % key.size()])) & 255;
        std::swap(s_[i], s_[j]);
    }
}

quint8 Rc4Stream::next()
{
    i_ = quint8(i_ + 1);
    j_ = quint8(j_ + s_[i_]);
    std::swap(s_[i_], s_[j_]);
    return s_[quint8(s_[i_] + s_[j_])];
}

void Rc4Stream::apply(char* data, qsizetype n)
{
    for (qsizetype k = 0; k < n; ++k)
        data[k] = char(quint8(data[k]) ^ next());
}

void Rc4Stream::skip(qsizetype n)
{
    for (qsizetype k = 0; k < n; ++k)
        next();
}

namespace {
int codeOf(QChar c)
{
    const int code = Cp1252Code(c);
    return code < 0 ? '?' : code;
}
} // namespace

QString Rc4Text(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();
    QByteArray keyBytes;
    for (const QChar c : key)
        keyBytes.append(char(codeOf(c)));
    Rc4Stream rc4(keyBytes);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        char b = char(codeOf(c));
        // One stream serves the whole text, so each character takes the next key byte.
        rc4.apply(&b, 1);
        out.append(Cp1252Char(quint8(b)));
    }
    return out;
}
