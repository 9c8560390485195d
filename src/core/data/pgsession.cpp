/*
 * Checks an idle libpq session for its end without sending anything, and builds the messages shown
 * once one is lost. The check reads only what has already reached the socket, so it changes
 * libpq's input buffer but runs no statement. The text functions keep no state: they choose
 * wording by what was under way or why reconnecting failed, and take the server as ready-made
 * text, such as PgServerAddressText returns.
 */
#include "pgsession.h"

#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>

bool PgSessionEnded(PGconn* c)
{
    if (!c || PQstatus(c) == CONNECTION_BAD)
        return true;
    // A server that ends a session sends its reason, then closes its end: both make the idle
    // socket readable, and the client library marks the session bad once it reads the end. A few
    // reads at most: a live session that keeps sending (notices) is no reason to wait.
    for (int i = 0; i < 4; ++i) {
        pollfd p{PQsocket(c), POLLIN, 0};
        if (p.fd < 0)
            return true;
        // A timeout of 0 makes poll return at once, so a quiet live session costs no wait. An
        // interrupted call uses up one of the four tries.
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        // One read may bring just the server's reason and the next the closed end, hence the loop.
        if (!PQconsumeInput(c))
            return true;
    }
    return PQstatus(c) == CONNECTION_BAD;
}

QString PgServerAddressText(const QString& host, int port)
{
    // An IPv6 host contains colons itself, so brackets keep the port apart; a plain host "db" with
    // 5432 gives "db:5432".
    return (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':')
           + QString::number(port);
}

QString EndedSessionText(EndedSession what, const QString& server, const QString& database, const QString& storing)
{
    // Both names go in with one arg call, which doesn't rescan inserted text: a database named
    // "a%2" stays as it is.
    const QString lost = QStringLiteral("The connection to the database \"%1\" on the server %2 was lost").arg(database, server);
    const QString why = QStringLiteral("(the server was stopped or restarted, or it ended the session)");
    const QString again = QStringLiteral("Try again once the server is back: the program connects again by itself.");
    const QString stored = storing.isEmpty() ? QStringLiteral("what was asked") : storing;
    switch (what) {
    case EndedSession::Transaction:
        return QStringLiteral("%1 while it was storing %2 %3: nothing of it was kept. %4").arg(lost, stored, why, again);
    case EndedSession::Commit:
        // Leaves out the advice to simply try again, since a commit that did go through would then
        // be stored twice.
        return QStringLiteral("%1 just as it was storing %2 %3: whether it was kept cannot be told. Once the server "
                              "is back, look for it before you store it again.")
            .arg(lost, stored, why);
    case EndedSession::Statement: break;
    }
    return QStringLiteral("%1 %2. %3").arg(lost, why, again);
}

QString ReplacedDatabaseText(const QString& server, const QString& database)
{
    return QStringLiteral("The database \"%1\" on the server %2 was replaced while this desk had it open: it was "
                          "restored from a backup, or made anew, while the desk's connection was away. Nothing was "
                          "done or stored now. What this desk showed may no longer be in it, and a new document takes "
                          "the next number of the database as it is now.\n\nLook over what the window shows, then do "
                          "it again to go on in the database as it is now.")
        .arg(database, server);
}

QString NoNewSessionText(PgRefusal why, const QString& server, const QString& database, const QString& user,
                         const QString& words)
{
    // Only this case drops the server's words; every other refusal, Other included, gets the text
    // below.
    if (why == PgRefusal::NoAnswer)
        return QStringLiteral("The server %1 does not answer: the connection to the database \"%2\" was lost (the "
                              "server was stopped or restarted, or the network is cut) and cannot be made again yet. "
                              "Try again once the server is back: the program connects again by itself.")
            .arg(server, database);
    QString text = QStringLiteral("The connection to the database \"%1\" on the server %2 was lost, and the server "
                                  "does not let user \"%3\" into it again. Start the program again: it tells what "
                                  "changed and offers the login window.")
                       .arg(database, server, user);
    if (!words.isEmpty())
        text += QStringLiteral("\n\n") + words;
    return text;
}
