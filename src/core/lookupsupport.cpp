/*
 * Turns failed database access into AppError exceptions, so callers get either a usable connection
 * or recordset or an exception, not a null pointer to test for.
 */
#include "lookupsupport.h"

#include "apperror.h"
#include "appstate.h"
#include "shareddb.h"
#include "connection.h"
#include "recordset.h"


Connection& SharedDb()
{
    if (!DbConnection)
        throw AppError(3704, "Operation is not allowed when the object is closed.");
    return *DbConnection;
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
    // The list is checked before first() is called, since an empty list has no first entry.
    if (!db || db->errors().isEmpty())
        throw AppError(-2147467259, fallback);
    throw AppError(db->errors().first().number, db->errors().first().description);
}
