/*
 * Keeps names under their folded form, so that insert, contains and key all meet in the same map
 * entry whatever the letter case.
 */
#include "foldednames.h"

#include "core/data/sqlitefolding.h"

#include <algorithm>

std::u32string FoldedNames::fold(const QString& name)
{
    // Most keys are ASCII: lowered in place, without the trip through UTF-8.
    std::u32string ascii(size_t(name.size()), U'\0');
    const auto* units = reinterpret_cast<const char16_t*>(name.constData());
    qsizetype i = 0;
    for (; i < name.size() && units[i] < 0x80; ++i)
        ascii[size_t(i)] = units[i] >= u'A' && units[i] <= u'Z' ? units[i] + 32 : units[i];
    if (i == name.size())
        return ascii;
    // A unit beyond ASCII was met: the part lowered so far is dropped and the whole name folded
    // anew.
    const QByteArray utf8 = name.toUtf8();
    std::u32string out;
    FoldedCodePoints(utf8.constData(), int(utf8.size()), out);
    return out;
}

void FoldedNames::reserve(int count) { keys_.reserve(size_t(std::max(count, 0))); }

bool FoldedNames::insert(const QString& name, long key) { return keys_.emplace(fold(name), key).second; }

bool FoldedNames::contains(const QString& name) const { return keys_.count(fold(name)) != 0; }

long FoldedNames::key(const QString& name) const
{
    const auto it = keys_.find(fold(name));
    // 0 also comes back for a name inserted with key 0; contains tells the two apart.
    return it == keys_.end() ? 0 : it->second;
}
