#pragma once
// The desks that have a company database on a PostgreSQL server open, kept on the server itself,
// so that a restore counts every open desk whatever befell its session (the server restarted or
// stopped, the session ended by the administrator, the network cut): each desk that opens the
// database keeps a row of its own in the database's table deskpresence, renewed every minute and
// deleted when it closes the database. A row the server has not seen renewed for ten minutes of
// its running counts no more (a row of an earlier run of the server ages from its start): its desk
// ended without closing (a crash, the machine switched off) or has been cut off that long. Rows
// are not backed up (the backup leaves them out).
//
// Does not: keep a session of its own open (it would count against connection limits: each
// renewal is a short session), tell anything (a desk that cannot keep its row is counted by its
// session alone), or refuse a restore itself (PgOtherDesks, database/pgdatabase.h, counts).
#include <QString>

#include <memory>

typedef struct pg_conn PGconn;

inline const QString PgPresenceTable = QStringLiteral("deskpresence");
constexpr int PgPresenceRenewSeconds = 60;
constexpr int PgPresenceLapseMinutes = 10;

// A new desk's name: random, one for each opening of the database.
QString NewPgDesk();
// The name (application_name) of the sessions a desk opens, which tells them apart from those of
// other programs at the server.
QString PgDeskSessionName(const QString& desk);

// The desk's row put in or renewed on c's session, the table made first where it is missing (as
// the owner of the program's tables, so that it is theirs like every other); false, with nothing
// told, where the server refuses it (no rights, the schema hidden). Leaves c outside a
// transaction, as it was.
bool EnterPgPresence(PGconn* c, const QString& desk);
// The desk's row deleted on c's session; nothing told either way.
void LeavePgPresence(PGconn* c, const QString& desk);
// The same over a short session of its own, for a desk whose connection's session went: waits a
// few seconds at most for a server that does not answer.
void LeavePgPresence(const QString& connectionString, const QString& user, const QString& password,
                     const QString& desk);

// Renews a desk's row every PgPresenceRenewSeconds from a thread of its own, over a short session
// with the desk's login, so that a server that does not answer holds up no window. Stops (and
// waits for a renewal under way, which gives up within seconds) when it goes.
class PgPresenceKeeper {
public:
    PgPresenceKeeper(const QString& connectionString, const QString& user, const QString& password,
                     const QString& desk);
    ~PgPresenceKeeper();
    PgPresenceKeeper(const PgPresenceKeeper&) = delete;
    PgPresenceKeeper& operator=(const PgPresenceKeeper&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
