/*
 * Seeds through the program's company connection; without one, nothing happens.
 */
#include "companyseed.h"

#include "appstate.h"
#include "connect.h"
#include "database/seed.h"

void SeedLookupTables()
{
    if (DbConnection && !SeedLookupTables(*DbConnection))
        ShowDbErrors();
}
