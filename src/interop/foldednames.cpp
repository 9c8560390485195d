#include "foldednames.h"

#include "core/data/sqlitefolding.h"

std::u32string FoldedNames::fold(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    std::u32string out;
    FoldedCodePoints(utf8.constData(), int(utf8.size()), out);
    return out;
}

bool FoldedNames::insert(const QString& name, long key) { return keys_.emplace(fold(name), key).second; }

bool FoldedNames::contains(const QString& name) const { return keys_.count(fold(name)) != 0; }

long FoldedNames::key(const QString& name) const
{
    const auto it = keys_.find(fold(name));
    return it == keys_.end() ? 0 : it->second;
}
