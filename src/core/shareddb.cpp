/*
 * Hands out the open DbConnection by reference and raises an AppError while it is null.
 */
#include "shareddb.h"

#include "appstate.h"
#include "core/base/apperror.h"
#include "core/data/connection.h"

Connection& SharedDb()
{
    if (!DbConnection)
        throw AppError(3704, "Operation is not allowed when the object is closed.");
    return *DbConnection;
}
