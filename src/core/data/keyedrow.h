#pragma once
// One row of a table with a numeric key column written from its column names and values:
// a new row (the key the engine gives it) or the stored row of that key. Names are as the
// table spells them (quoted here for the engine); every value is bound.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Connection;

// The row's key; nullopt when the statement failed (errors on the connection). An update that
// matches no row is no failure.
std::optional<long> WriteKeyedRow(Connection& db, const QString& table, const QString& keyColumn,
                                  const QStringList& names, const QVariantList& values, bool isNew, long key);
