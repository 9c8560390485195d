#pragma once
// Reads of the system registry. Linux has none: every value reads as absent.
#include <QString>

// Roots of the system registry, as their numbers.
constexpr long RegCurrentUser = 0x80000001L;
constexpr long RegLocalMachine = 0x80000002L;
// Always empty, the answer for a missing key or value.
QString ReadRegistryString(long root, const QString& keyPath, const QString& valueName);
