#include "pgrefusal.h"

#include "dbinternal.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>

namespace {

// The client library gives the code of a refused start-up only inside its message: with the
// verbosity PQERRORS_SQLSTATE a server's error reads "<severity>:  <code>", after the address
// tried ("connection to server at ... failed: FATAL:  28P01"). The last one is the server's answer.
QString codeInMessage(const char* message)
{
    static const QRegularExpression code(QStringLiteral(":\\s+([0-9A-Z]{5})\\s*$"),
                                         QRegularExpression::MultilineOption);
    QString found;
    for (auto it = code.globalMatch(QString::fromUtf8(message)); it.hasNext();)
        found = it.next().captured(1);
    return found;
}

// Runs the start-up of c to its end, waiting for the server at most until deadline; false when it
// failed or the server took too long.
bool completeStartUp(PGconn* c, const QDeadlineTimer& deadline)
{
    PostgresPollingStatusType status = PGRES_POLLING_WRITING; // as the client library's own loop starts
    while (status != PGRES_POLLING_OK) {
        if (status == PGRES_POLLING_FAILED || PQstatus(c) == CONNECTION_BAD)
            return false;
        pollfd p{PQsocket(c), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const qint64 left = deadline.remainingTime();
        if (p.fd < 0 || left == 0)
            return false;
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        status = PQconnectPoll(c);
    }
    return true;
}

} // namespace

PgRefusal PgRefusalOfCode(const QString& sqlState, bool passwordTaken)
{
    // Class 28: the password refused (a login that does not exist is told as a wrong password,
    // so that nobody learns which logins there are; an expired one alike), or with 28000 a login
    // the server does not let in: after its password a role that may not log in, before it
    // pg_hba.conf. 42501: the login has no right to connect to the database. 53300: a connection
    // limit. Class 08 and 57P03 (starting up or shutting down): the server takes no connections.
    // No code: nothing answered.
    if (sqlState.isEmpty() || sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P03"))
        return PgRefusal::NoAnswer;
    if (sqlState == QLatin1String("28000"))
        return passwordTaken ? PgRefusal::LoginDisabled : PgRefusal::HostRefused;
    if (sqlState.startsWith(QLatin1String("28")))
        return PgRefusal::LoginRefused;
    if (sqlState == QLatin1String("42501"))
        return PgRefusal::NoConnectRight;
    if (sqlState == QLatin1String("3D000"))
        return PgRefusal::NoDatabase;
    if (sqlState == QLatin1String("53300"))
        return PgRefusal::TooManyConnections;
    return PgRefusal::Other;
}

PgRefusal ReadPgRefusal(const QString& connectionString, QString* sqlState)
{
    const dbi::PgTarget t = dbi::pgTargetOf(connectionString);
    const QByteArray host = t.host.toUtf8(), port = QByteArray::number(t.port), database = t.database.toUtf8(),
                     user = t.user.toUtf8(), password = t.password.toUtf8();
    // Each value as it stands: no key of the connection string can smuggle in others.
    const char* const keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* const values[] = {host.constData(), port.constData(), database.constData(), user.constData(),
                                  password.constData(), nullptr};
    PGconn* c = PQconnectStartParams(keys, values, 0);
    if (!c)
        return PgRefusal::NoAnswer;
    PQsetErrorVerbosity(c, PQERRORS_SQLSTATE);
    const bool opened = completeStartUp(c, QDeadlineTimer(t.timeoutSeconds * 1000LL));
    const QString code = opened ? QString() : codeInMessage(PQerrorMessage(c));
    // A server that asks for a password none was given sends no code: the client gives up.
    const bool passwordWanted = !opened && PQconnectionNeedsPassword(c);
    const bool passwordTaken = !opened && PQconnectionUsedPassword(c);
    PQfinish(c);
    if (sqlState)
        *sqlState = code;
    if (opened)
        return PgRefusal::Other;
    if (passwordWanted && code.isEmpty())
        return PgRefusal::LoginRefused;
    return PgRefusalOfCode(code, passwordTaken);
}
