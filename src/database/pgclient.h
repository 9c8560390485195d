#pragma once
// The server's own dump and restore programs (pg_dump, pg_restore) of an installed PostgreSQL
// client. They run as child processes with an argument list, never through a shell; host,
// port, user, database and password reach them only through the child's environment
// (PGHOST ... PGPASSWORD), so no value can turn into an option or a connection string. Their
// own messages are in English (LC_MESSAGES=C); the server's follow the server's settings.
#include "pgdatabase.h"

#include <QStringList>
#include <QVector>
#include <optional>

struct PgClient {
    int major = 0;     // 15 for PostgreSQL 15
    QString binFolder; // holds pg_dump and pg_restore
};

// The installed clients, newest first: Debian's /usr/lib/postgresql/<N>/bin, else the
// programs found on PATH.
QVector<PgClient> InstalledPgClients();
// The newest client, when it is not older than the server (a client reads and writes the
// dumps of servers up to its own version). None, with *error naming the package to install
// ("postgresql-client-<N>"), otherwise.
std::optional<PgClient> ChoosePgClient(const QVector<PgClient>& installed, int serverVersionNumber, QString* error);

// Runs tool ("pg_dump", "pg_restore") of client with args against database of the login's
// server and waits for it. False, with the program's own message in *error, when it cannot
// start or ends with an exit code other than 0. *output gets what it wrote on stdout.
bool RunPgTool(const PgClient& client, const QString& tool, const QStringList& args, const PgServerLogin& login,
               const QString& database, QString* error, QByteArray* output = nullptr);
