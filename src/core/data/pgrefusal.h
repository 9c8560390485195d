#pragma once
// Why a PostgreSQL server did not open a connection, told by the error code (SQLSTATE) the
// server answered with, never by its words, which follow the server's language. Errors of an
// open connection keep their codes on the connection (Connection::errors) and are not read here.
#include <QString>

enum class PgRefusal {
    NoAnswer,     // no server answered at host:port (none runs there, not reachable, no such host)
    LoginRefused, // the server took neither the login nor its password, or may not let it in
    NoDatabase,   // the login was taken, but the server has no database of the name
    Other,        // another refusal (too many connections, say): the server's words tell it
};

// The refusal an error code names; an empty code is a server that sent none.
PgRefusal PgRefusalOfCode(const QString& sqlState);

// Tries once more to open the PostgreSQL database a connection string names (read as
// Connection::open reads it), with the client library asked for the server's code, and tells
// why it is refused; *sqlState (when given) gets the code, empty when the server sent none.
// Waits for an answer as long as the open does. A database that opens after all counts as Other.
PgRefusal ReadPgRefusal(const QString& connectionString, QString* sqlState = nullptr);
