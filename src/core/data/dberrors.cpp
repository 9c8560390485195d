/*
 * Turns the errors a Connection holds into text or into a thrown AppError; a failed query goes
 * through ThrowFirstError, so QueryOrThrow returns a recordset or throws, never null.
 */
#include "dberrors.h"

#include "connection.h"
#include "recordset.h"
#include "core/base/apperror.h"

QString ConnectionErrorsText(const Connection* connection)
{
    QString text;
    if (!connection)
        return text;
    for (const DbError& e : connection->errors())
        text += QString::number(e.number) + QStringLiteral(" - ") + e.description + QStringLiteral("\r\n");
    return text;
}

std::unique_ptr<Recordset> QueryOrThrow(Connection& db, const QString& sql, const QVariantList& binds)
{
    auto rs = db.query(sql, binds);
    if (!rs)
        ThrowFirstError(&db, "Query failed: " + sql);
    return rs;
}

void ThrowFirstError(const Connection* db, const QString& fallback)
{
    // A null db is caught here too, before the line below reads it.
    if (!db || db->errors().isEmpty())
        throw AppError(-2147467259, fallback);
    throw AppError(db->errors().first().number, db->errors().first().description);
}
