#pragma once
// The standard rows of a new company database: item types, statuses, lookup lists and the
// company's own location. Not examined first: seeding a filled database adds the lookup
// rows again (item types are overwritten in their stored order).
class Connection;

// Seeds conn in one transaction; false on failure, with the errors left on conn.
bool SeedLookupTables(Connection& conn);
