#pragma once
// Names held in memory and compared as the databases compare them: folded by the data layer's
// letter-case rule (core/data/sqlitefolding.h), so "tools" meets "Tools" and "Ähre" "ÄHRE".
// Names are compared as given: blanks around them count.
#include <QString>
#include <string>
#include <unordered_map>

class FoldedNames {
public:
    // Adds a name with its key; a name already held keeps its first key. False when it was held.
    bool insert(const QString& name, long key = 0);
    bool contains(const QString& name) const;
    // The key of the name; 0 when it is not held.
    long key(const QString& name) const;
    int size() const { return int(keys_.size()); }
    void reserve(int count);

    // The folded form the comparisons use.
    static std::u32string fold(const QString& name);

private:
    std::unordered_map<std::u32string, long> keys_;
};
