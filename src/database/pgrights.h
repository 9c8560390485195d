#pragma once
// Logins and owners of a company database on the server: what a login lacks to work in it,
// told with the administrator's lines that mend it, and as whom a restore acts so that the
// restored database and all in it stay its owner's. Every line is one the server accepts as the
// memberships stand and changes what it is offered for: a GRANT that would make two roles members
// of each other, or one of a membership the login holds, is never offered.
#include "pgdatabase.h"

#include <QString>

class Connection;

// The administrator's lines that let login work with what lacking names (ReadPgMissingRights on
// db, open on database): rights on the tables where a superuser owns them, the login owns them
// or takes on no rights of its roles (NOINHERIT); else membership of the owners whose rights it
// lacks, and for an owner that is a member of the login already (a GRANT the other way round is
// refused), or of a role whose rights the login has, what it owns given to the login or to that
// role (REASSIGN OWNED, run in the database; it keeps its way in through it): the fewest lines
// that let in the login and every desk that works through that role; an owner that lost its own
// rights on what it owns gets them back, as its members have no more than it has, and so does a
// schema's owner; a schema the login reaches no other way is given to it; a database set to take
// no changes is set back. Every line changes what the login lacks: a membership it holds is never
// offered. Lines run in the database begin with psql's "\c name".
QString PgMendRightsLines(Connection& db, const PgMissingRights& lacking, const QString& login,
                          const QString& database);

// Why the user (login.user) may not work with the tables of database on login's server: what
// it lacks (what it may read but not write, what it may not use at all), and the lines of
// PgMendRightsLines with what they do; then says what to do once they are run ("Then press OK
// again."). loginWindow names the window whose User Name and Password boxes take the tables'
// owner's login instead ("this window", "the login window that follows"); kept says what was left
// as it was. Of a database that takes no changes alone, that, with its lines.
QString PgMissingRightsMessage(Connection& db, const PgServerLogin& login, const QString& database,
                               const PgMissingRights& lacking, const QString& then,
                               const QString& loginWindow = QString(),
                               const QString& kept = QStringLiteral("The settings were left as they were."));

// Why the user (login.user) may not back up database: what pg_dump would read that it may not
// (ReadPgMissingRights for a backup), and the lines that let it.
QString PgBackupRightsMessage(Connection& db, const PgServerLogin& login, const QString& database,
                              const PgMissingRights& lacking);

// The roles a restore of a database deals with, as the server tells them.
struct PgRestoreRoles {
    QString login;              // the session's login
    QString owner;              // the database's owner (the login, for a database that is not there)
    QStringList tablesOwners;   // the owners of the program's tables in it (none where it has none)
    bool member = false;        // the login may act as the owner (SET ROLE): a member, directly or
                                // through other roles, or a superuser
    bool inherits = false;      // and has the owner's rights without SET ROLE
    bool loginMayCreate = false;   // CREATEDB, or a superuser
    bool ownerMayCreate = false;
    bool ownerIsSuperuser = false;
    bool ownerInLogin = false;     // the owner is a member of the login: GRANT owner TO login is refused

    bool isOwner() const { return login == owner; }
    // The role that creates, renames and drops the databases (SET ROLE): the owner when it may
    // create databases and the login is another; empty for the login itself, which then makes
    // the work database with OWNER owner.
    QString createAs() const;
    // The role pg_restore and the check of the restored database act as (SET ROLE), so that
    // what they make is the owner's: the owner when the login is another, else empty.
    QString restoreAs() const;
};
// Of database, asked on c, a connection of login's to the server; the tables' owners are read in
// the database itself (on c when it is open on it, else on a connection of its own). False when
// a query fails, with the errors on c.
bool ReadPgRestoreRoles(Connection& c, const PgServerLogin& login, const QString& database, PgRestoreRoles* roles);
// Why the login may not restore database so that its owner keeps it (empty when it may): the
// tables belong to another login than the database (a restore gives both to one, and the desks
// of the other would lose them); a login that is not the owner's member would take the database
// from the owner's desks; no role that would create the work database may create databases.
// Names the owners and gives the line that mends it, or the login to restore with. address
// names the server.
QString PgRestoreRefusal(Connection& c, const PgRestoreRoles& roles, const QString& database, const QString& address);
