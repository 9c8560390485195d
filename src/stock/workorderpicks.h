#pragma once
// What the work-order window's assembly and destination boxes read: an assembly by key or by
// the code typed, and a location's address for the ship-to lines. Every value is bound.
//
// Does not: add a missing assembly or location (FindOrAddProduct and FindOrAddWarehouse of
// core/lookups.h do), or fill any box.
#include "core/shareddb.h"

#include <QString>
#include <QStringList>
#include <optional>

struct AssemblyItem {
    long key = 0;
    QString fullName;
    QString description; // InvDescription
    double cost = 0;     // YourCost
    bool onHold = false; // HoldSales
};

// The item of a key (of any type: the item editor may have saved another); nothing for none.
// Database errors raise AppError.
std::optional<AssemblyItem> ReadAssembly(long key, Connection& db = SharedDb());
// The inventory assembly (type 12) whose FullName or ProductCode is the trimmed text, the lowest
// key first; nothing for a blank text or no match. Database errors raise AppError.
std::optional<AssemblyItem> FindAssemblyByCode(const QString& text, Connection& db = SharedDb());
// Address1 to Address4 of a location (Null as empty); nothing when there is no such location.
// Database errors raise AppError.
std::optional<QStringList> LocationAddress(long key, Connection& db = SharedDb());
