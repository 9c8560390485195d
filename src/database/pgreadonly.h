#pragma once
// A company database on the server that takes no changes (its transactions read-only), told with
// the administrator's line that makes it take them again.
#include "pgdatabase.h"

#include <QString>

class Connection;

// Why the session db is open on takes no changes, as the server set it: the database, the login
// or both made read-only (default_transaction_read_only), the server's configuration, or a standby
// server; with the line that turns it off (none for a standby, which only follows its primary),
// then `then`. A session takes the setting as it starts. Empty when the session takes changes, or
// when the server cannot tell (with the errors on db).
QString PgReadOnlyMessage(Connection& db, const PgServerLogin& login, const QString& database, const QString& then);
