#include "pgpresence.h"

#include "dbinternal.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Runs sql with text parameters; whether it went through, and the server's code where it did not.
bool run(PGconn* c, const char* sql, const std::vector<QByteArray>& params = {}, QByteArray* state = nullptr,
         QByteArray* value = nullptr)
{
    std::vector<const char*> values;
    for (const QByteArray& p : params)
        values.push_back(p.constData());
    PGresult* r = PQexecParams(c, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!ok && state && r)
        *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (ok && value)
        *value = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    PQclear(r);
    return ok;
}

// A database made read-only still keeps its desks: the row is the server's bookkeeping, not the
// shop's data.
bool begin(PGconn* c) { return run(c, "START TRANSACTION READ WRITE"); }
void rollBack(PGconn* c) { run(c, "ROLLBACK"); }

bool putRow(PGconn* c, const QByteArray& desk, QByteArray* state)
{
    static const QByteArray place = QSysInfo::machineHostName().toUtf8();
    if (!begin(c))
        return false;
    if (!run(c,
             "INSERT INTO deskpresence (desk, login, place, seen, started) VALUES ($1, session_user, $2, now(), "
             "pg_postmaster_start_time()) ON CONFLICT (desk) DO UPDATE SET seen = now(), started = "
             "pg_postmaster_start_time()",
             {desk, place}, state)
        || !run(c, "COMMIT")) {
        rollBack(c);
        return false;
    }
    return true;
}

// The table beside the program's own, and theirs: made acting as their owner (a member and a
// superuser may), so that the rights and owners a start reads find it as they find the others.
bool makeTable(PGconn* c)
{
    if (!begin(c))
        return false;
    QByteArray owner, statement;
    const bool made =
        run(c, "SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = to_regclass('company')", {}, nullptr, &owner)
        && !owner.isEmpty() && (owner == PQuser(c) || run(c, "SELECT set_config('role', $1, true)", {owner}))
        && run(c,
               "SELECT format('CREATE TABLE IF NOT EXISTS %I.deskpresence (desk text PRIMARY KEY, login text NOT "
               "NULL, place text, seen timestamptz NOT NULL, started timestamptz NOT NULL)', n.nspname) FROM "
               "pg_class c JOIN "
               "pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = to_regclass('company')",
               {}, nullptr, &statement)
        && !statement.isEmpty() && run(c, statement.constData()) && run(c, "COMMIT");
    if (!made)
        rollBack(c);
    return made;
}

} // namespace

QString NewPgDesk() { return QString::number(QRandomGenerator::system()->generate64(), 36); }

QString PgDeskSessionName(const QString& desk) { return QStringLiteral("Stocklane desk ") + desk; }

bool EnterPgPresence(PGconn* c, const QString& desk)
{
    if (!c || PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE)
        return false;
    const QByteArray name = desk.toUtf8();
    QByteArray state;
    if (putRow(c, name, &state))
        return true;
    // undefined_table: no desk of this version opened the database yet. Of two desks making it at
    // once, the second finds it made.
    if (state != "42P01")
        return false;
    makeTable(c);
    return putRow(c, name, nullptr);
}

void LeavePgPresence(PGconn* c, const QString& desk)
{
    if (!c || PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE)
        return;
    if (!begin(c))
        return;
    if (!run(c, "DELETE FROM deskpresence WHERE desk = $1", {desk.toUtf8()}) || !run(c, "COMMIT"))
        rollBack(c);
}

namespace {

// A short session of the desk's own, apart from its connection.
struct DeskSession {
    QByteArray host, port, database, user, password, timeout, name;

    DeskSession(const QString& connectionString, const QString& user, const QString& password, const QString& desk)
    {
        const dbi::PgTarget t = dbi::pgTargetOf(connectionString, user, password);
        host = t.host.toUtf8();
        port = QByteArray::number(t.port);
        database = t.database.toUtf8();
        this->user = t.user.toUtf8();
        this->password = t.password.toUtf8();
        timeout = QByteArray::number(std::min(t.timeoutSeconds, 5));
        name = PgDeskSessionName(desk).toUtf8();
    }
    // Each value as it stands; a short wait for a server that does not answer. Null when it did not
    // open.
    PGconn* open() const
    {
        const char* const keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout",
                                    "application_name", "keepalives", "tcp_user_timeout", nullptr};
        const char* const values[] = {host.constData(), port.constData(), database.constData(), user.constData(),
                                      password.constData(), timeout.constData(), name.constData(), "1", "10000",
                                      nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 0);
        if (c && PQstatus(c) == CONNECTION_OK)
            return c;
        PQfinish(c);
        return nullptr;
    }
};

} // namespace

void LeavePgPresence(const QString& connectionString, const QString& user, const QString& password,
                     const QString& desk)
{
    if (PGconn* c = DeskSession(connectionString, user, password, desk).open()) {
        LeavePgPresence(c, desk);
        PQfinish(c);
    }
}

struct PgPresenceKeeper::Impl {
    explicit Impl(DeskSession s, const QString& d) : session(std::move(s)), desk(d) {}
    const DeskSession session;
    const QString desk;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;

    void renew()
    {
        if (PGconn* c = session.open()) {
            EnterPgPresence(c, desk);
            PQfinish(c);
        }
    }

    void run()
    {
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, std::chrono::seconds(PgPresenceRenewSeconds), [this] { return stopping; })) {
            lock.unlock();
            renew();
            lock.lock();
        }
    }
};

PgPresenceKeeper::PgPresenceKeeper(const QString& connectionString, const QString& user, const QString& password,
                                   const QString& desk)
    : d(std::make_unique<Impl>(DeskSession(connectionString, user, password, desk), desk))
{
    d->thread = std::thread([this] { d->run(); });
}

PgPresenceKeeper::~PgPresenceKeeper()
{
    {
        const std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    d->thread.join();
}
