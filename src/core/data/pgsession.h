#pragma once
// A PostgreSQL session the server ended (stopped or restarted, the session ended by its
// administrator, the connection cut): found out between statements without asking the server,
// and told in the program's words. Opening a new session is the connection's
// (Connection::ensureSession); nothing here retries a statement.
#include "pgrefusal.h"

#include <QString>

typedef struct pg_conn PGconn;

// Whether the server has ended the session c, as far as it shows without a round trip: the
// client library knows it already, or the socket holds the server's last word and its end while
// no statement is under way. What came in is read into the client library's buffer, as it would
// be read at the next statement. A null c counts as ended.
bool PgSessionEnded(PGconn* c);

// What a session took with it when it ended, for its message.
enum class EndedSession {
    Statement,   // a statement outside a transaction, or none under way
    Transaction, // the transaction under way: the server rolled it back
    Commit,      // the commit under way: whether the server kept it cannot be told
};

// "host:port" as the messages name a server ("[::1]:5432").
QString PgServerAddressText(const QString& host, int port);

// The message of a session the server ended, naming the server and the database; storing names
// what a transaction under way was storing ("the invoice 0000012"; empty: what was asked).
QString EndedSessionText(EndedSession what, const QString& server, const QString& database,
                         const QString& storing = QString());

// The message of a session opened again on a database that is no longer the one the desk had open
// (restored from a backup, or made anew under its name, while the desk's session was away):
// nothing was done, and the desk goes on in the database as it is now at its next try.
QString ReplacedDatabaseText(const QString& server, const QString& database);

// The message of a session that ended and could not be opened again: the server does not answer
// (try again once it is back), or it answers but no longer lets the user into the database (start
// the program again, which tells what changed); words are the server's own, told after.
QString NoNewSessionText(PgRefusal why, const QString& server, const QString& database, const QString& user,
                         const QString& words);
