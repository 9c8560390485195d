#pragma once
// Small shared pieces of the lookup, combo, numbering and line routines.
#include <QString>
#include <QVariant>
#include <memory>

class Connection;
class Recordset;

// Opens a read-only snapshot, or raises the connection's first error as an AppError, so that
// the calling window's error box reports it.
std::unique_ptr<Recordset> QueryOrThrow(Connection& db, const QString& sql, const QVariantList& binds = {});
// Raises the connection's first error as an AppError; the fallback text when it holds none.
[[noreturn]] void ThrowFirstError(const Connection* db, const QString& fallback);
