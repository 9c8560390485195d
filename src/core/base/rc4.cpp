#include "rc4.h"

#include "codepage.h"

#include <array>
#include <utility>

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
    std::array<int, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = i;
    if (!key.isEmpty()) {
        for (int i = 0, j = 0; i < 256; ++i) {
            j = (j + s[i] + codeOf(key[i % key.size()])) & 255;
            std::swap(s[i], s[j]);
        }
    }
    QString out;
    out.reserve(text.size());
    int i = 0, j = 0;
    for (QChar c : text) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        out.append(Cp1252Char(codeOf(c) ^ s[(s[i] + s[j]) & 255]));
    }
    return out;
}
