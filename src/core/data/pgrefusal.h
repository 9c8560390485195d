#pragma once
// Why a PostgreSQL server did not open a connection, told by the error code (SQLSTATE) the
// server answered with, never by its words, which follow the server's language. Errors of an
// open connection keep their codes on the connection (Connection::errors) and are not read here.
// The server tells an expired password (VALID UNTIL) as a wrong one, by the same code: no
// refusal tells the two apart.
#include <QString>

enum class PgRefusal {
    NoAnswer,     // no server answered at host:port (none runs there, not reachable, no such host)
    LoginRefused, // the server did not take the password: wrong, expired, or no login of the name
    NoDatabase,   // the login was taken, but the server has no database of the name
    LoginDisabled,  // the password was taken, but the role may not log in (NOLOGIN)
    HostRefused,    // refused before any password: pg_hba.conf lets the login in from here to no such database
    NoConnectRight, // the login was taken, but it lacks the CONNECT right on the database
    TooManyConnections, // a connection limit is reached: the login's, the database's or the server's
    Other,        // another refusal: the server's words tell it
};

// The refusal an error code names; an empty code is a server that sent none. passwordTaken:
// the server asked for the password before it refused (a role that may not log in is refused
// only then; pg_hba.conf refuses with the same code before asking).
PgRefusal PgRefusalOfCode(const QString& sqlState, bool passwordTaken = false);

// Tries once more to open the PostgreSQL database a connection string names (read as
// Connection::open reads it), with the client library asked for the server's code, and tells
// why it is refused; *sqlState (when given) gets the code, empty when the server sent none.
// Waits for an answer as long as the open does. A database that opens after all counts as Other.
PgRefusal ReadPgRefusal(const QString& connectionString, QString* sqlState = nullptr);
