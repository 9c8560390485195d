#pragma once
// The standard rows of the company database the program has open (database/seed.h on
// DbConnection).

// Seeds DbConnection in one transaction; on failure shows the error list and writes nothing.
void SeedLookupTables();
