#pragma once
// The errors of a connection as the error box shows them, and raised as an AppError for the
// calling window's error box.
#include <QString>
#include <QVariant>
#include <memory>

class Connection;
class Recordset;

// The text of a connection's error box: a line "<number> - <description>" + CR LF per error
// ("" for none or no connection).
QString ConnectionErrorsText(const Connection* connection);
// Opens a read-only snapshot, or raises the connection's first error as an AppError.
std::unique_ptr<Recordset> QueryOrThrow(Connection& db, const QString& sql, const QVariantList& binds = {});
// Raises the connection's first error as an AppError; the fallback text when it holds none.
[[noreturn]] void ThrowFirstError(const Connection* db, const QString& fallback);
