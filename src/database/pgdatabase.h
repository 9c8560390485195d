#pragma once
// Company databases on a PostgreSQL server: the stored server login, database names checked
// and quoted, existence, create, drop and rename through a connection to the server's
// maintenance database "postgres", and the tables and views of a new company database.
// Names are used exactly as given (letter case kept) in every statement and connection.
#include "core/data/pgrefusal.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class Connection;

// The server login the database commands store (frmLoginSQL): server "host[:port]", an IPv6
// address in brackets ("[::1]:5433"; see SplitServerAddress, core/data/connectionstring.h).
struct PgServerLogin {
    QString server;
    QString user;
    QString password;

    QString host() const; // without brackets; "localhost" for an empty server
    int port() const;     // 5432 unless the server names one
    QString address() const; // "host:port" ("[::1]:5432"), as messages name the server
};

// Whether the server box names a server the data layer reads as the user means it: one of the
// forms of SplitServerAddress, a host before a port, and a port that is a number the server can
// listen on, 1 to 65535; a server without one (or an IPv6 address without brackets) takes 5432.
// When not, *error says what is wrong, naming what was typed.
bool CheckPgServerPort(const QString& server, QString* error);

// The database that administrative statements connect to.
inline const QString PgMaintenanceDatabase = QStringLiteral("postgres");

// The longest database name the server keeps, in bytes; longer names are cut to it.
constexpr int PgMaxNameBytes = 63;

// The name a command may use: cut to PgMaxNameBytes bytes (on a character boundary), as the
// server would. Empty, with *error set, for a blank name, a name holding NUL, or the
// server's own databases "postgres", "template0" and "template1".
QString CheckPgDatabaseName(const QString& name, QString* error);

// A name for a work database that stands in for name ("restore", "old"): name cut to 40
// bytes, then "_" + purpose + "_" and a random part, so a leftover shows whose it was.
QString PgWorkDatabaseName(const QString& name, const QString& purpose);
// What every work database of name and purpose begins with (the random part follows).
QString PgWorkDatabasePrefix(const QString& name, const QString& purpose);

// The connection string of a database of the login's server.
QString PgConnectionString(const PgServerLogin& login, const QString& database);
// The login and database (*database) a server connection string names: PgConnectionString's
// parts again.
PgServerLogin PgLoginOfConnectionString(const QString& connectionString, QString* database);

// How opening a database of the server ended. The steps are told apart by the server's error
// codes (core/data/pgrefusal.h), not by its words, which follow the locales of the server and of
// this machine.
enum class PgOpenResult {
    Opened,
    NoAnswer,     // nothing takes connections at host:port (or the host name is unknown)
    LoginRefused, // the server answers but does not take the password: wrong, expired, or no such user
    NoDatabase,   // the login is taken, but the server has no database of the name
    Refused,      // the server refuses for another reason, which its words tell
    // Refusals no password typed helps, each with the administrator's line (PgOpenFailureText):
    LoginDisabled,  // the role may not log in (NOLOGIN)
    HostRefused,    // pg_hba.conf lets the user in from here to no such database
    NoConnectRight, // the user lacks CONNECT on the database
    UserConnectionLimit,     // the user's connection limit is reached (or the server's)
    DatabaseConnectionLimit, // the database's connection limit is reached
    ConnectionLimit,         // one of them, where the server's maintenance database cannot tell which
};
// Opens db on database of the login's server; on failure finds out which step failed, and
// *detail gets the server's (or the client library's) own words.
PgOpenResult OpenPgDatabase(Connection& db, const PgServerLogin& login, const QString& database, QString* detail);
// Which step failed when a server connection string did not open, asked of the server once more
// (a connection limit: also whether the login opens the maintenance database, whose limit is none
// of the database's).
PgOpenResult PgOpenFailure(const QString& connectionString);
// The same of a refusal read already (ReadPgRefusal): a connection limit is still asked of the
// server's maintenance database.
PgOpenResult PgOpenResultOf(PgRefusal refusal, const QString& connectionString);
// The server's (or the client library's) words of a failed open, a line each.
QString PgOpenFailureWords(const Connection& failed);
// What a failed open tells, in the program's words: the server, the user and the database, and
// which of them the server did not take; for a refusal the administrator mends, the lines to run
// in psql ("... in psql:\n\nlines"); then the server's own words (detail) where they add to it.
QString PgOpenFailureText(PgOpenResult result, const PgServerLogin& login, const QString& database,
                          const QString& detail);
// Whether the database holds no table or view of its own (the server's own schemas aside).
// False when the query fails, with the errors on db.
bool PgDatabaseIsEmpty(Connection& db, bool* empty);


// What a database was made with, as the server tells it.
struct PgDatabaseLocale {
    QString encoding; // "UTF8", "LATIN1" ...
    QString collate;  // LC_COLLATE
    QString ctype;    // LC_CTYPE
};
// Of the database db is open on. False when the query fails, with the errors on db.
bool ReadPgDatabaseLocale(Connection& db, PgDatabaseLocale* locale);
// Whether it is the one the program's databases are made with (PgProgramDatabaseSettings):
// UTF8, collation C and character type C.UTF-8, in any spelling of that locale's name ("C.utf8").
bool IsProgramDatabaseLocale(const PgDatabaseLocale& locale);
// The settings CREATE DATABASE gives the program's databases: UTF8 from template0 with
// LC_COLLATE 'C' and LC_CTYPE 'C.UTF-8'.
inline const QString PgProgramDatabaseSettings =
    QStringLiteral("TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'");
// A name as db's server writes it in a statement: quoted only where it would fold or refuse it
// bare (as the program quotes, should the server not answer).
QString PgServerQuoted(Connection& db, const QString& name);
// Makes c act as role (SET ROLE role), so that what it makes is role's; nothing for an empty
// role. False when the server refuses, with the errors on c.
bool PgActAs(Connection& c, const QString& role);
// The statement an administrator runs to make the database name for the login owner, as the
// README gives it; db's server quotes the names only where it would fold or refuse them bare.
QString PgCreateDatabaseStatement(Connection& db, const QString& name, const QString& owner);
// The statement that drops the database name, quoted alike.
QString PgDropDatabaseStatement(Connection& db, const QString& name);

// The statement an administrator runs to let login create databases, quoted alike.
QString PgAllowCreateDatabasesStatement(Connection& db, const QString& login);

// What the login db is open on lacks to read and write the program's tables (SELECT, INSERT,
// UPDATE, DELETE), to read its views (SELECT), to draw, set and read its tables' key numbers
// (USAGE, UPDATE and SELECT on their sequences: a backup reads them) and to reach them in their
// schema (USAGE), as "table company", "view stock", "sequence customer_customerkey_seq" or
// "schema public", in the catalogue's order, the schemas first; and whether the database takes
// changes. Relations the database lacks are not named: MissingProgramTables. The relations are
// those the program's unquoted names reach by the login's search path, also in a schema the login
// may not use. For a backup (forBackup), what pg_dump reads instead: every table and sequence of
// the database's own schemas (SELECT) and those schemas (USAGE); views and writing aside.
//   readOnly: those of them it may read but not write.
//   unreadable: the sequences of them it draws key numbers from but may not read (SELECT), which
//     a backup reads.
//   unreadableViews: views it may read whose owner may not read what they show (the server
//     reads a view with its owner's rights, whoever asks): no right of the login's mends them.
//   owners: the roles that own what the login lacks (unreadableViews and schemas aside), whose
//     members have their rights.
//   ownersInLogin: the owners that are members of the login already, which no GRANT can make
//     the login a member of in turn.
//   ownersInRoles: owner -> a role the owner takes on the rights of and the login too, which owns
//     the database or logs in (no superuser; the database's owner where it is one): that role's
//     own desk lacks what the owner owns alike, and what the owner owns given to it lets both in
//     and keeps the owner's way in, where a membership of the owner would give the login one
//     more role and leave that desk out.
//   ownersInherited: the owners whose rights the login has already (a member of them, directly
//     or through other roles, that inherits): no membership gives it more.
//   ownersWithoutRights: the owners that lack themselves what the login lacks of theirs (a
//     REVOKE from the owner; their members lack it with them), or whose views read what they
//     may not.
//   lackedSchemas: the schemas the login may not use (USAGE), each with its owner, whether the
//     owner lost its own rights on it, and who would reach it.
//   loginInherits: whether the login takes on the rights of its roles at all (not NOINHERIT).
//   schemas: those the program's relations lie in.
//   superuserOwner: whether a relation lacked is a superuser's, whose membership would make the
//     login one too.
//   databaseOwner: the database's owner.
//   readOnlySettings: where the database was set to take no changes for the login
//     (default_transaction_read_only on): "database", "user", "database user", "all users" (of
//     ALTER ROLE ALL), "server" (its configuration), or "session" (none of those: the client's);
//     standby: the server is a standby, which takes no changes at all.
struct PgLackedSchema {
    QString name;
    QString owner;              // pg_database_owner: the database's owner, and its members
    bool ownerHasRights = true; // USAGE and CREATE on it (the owner's upgrades create views)
    bool loginHasOwners = false; // the login takes on the owner's rights
    QStringList ownersReaching; // of owners: those that may use it, or take on its owner's rights
};
struct PgMissingRights {
    QStringList relations;
    QStringList readOnly;
    QStringList unreadable;
    QStringList unreadableViews;
    QStringList owners;
    QStringList ownersInLogin;
    QMap<QString, QString> ownersInRoles;
    QStringList ownersInherited;
    QStringList ownersWithoutRights;
    QList<PgLackedSchema> lackedSchemas;
    QStringList schemas;
    bool superuserOwner = false;
    bool loginInherits = true;
    QString databaseOwner;
    QStringList readOnlySettings;
    bool standby = false;

    // Whether the database takes changes.
    bool takesChanges() const { return readOnlySettings.isEmpty() && !standby; }
    // Whether the login lacks nothing and the database takes changes.
    bool none() const { return relations.isEmpty() && takesChanges(); }
};
// False when the query fails, with the errors on db.
bool ReadPgMissingRights(Connection& db, PgMissingRights* missing, bool forBackup = false);
// The statement that makes login a member of roles, which gives it their rights on whatever they
// own, through the program's upgrades and restores too: "GRANT stock TO clerk;", quoted alike.
QString PgGrantMembershipStatement(Connection& db, const QStringList& roles, const QString& login);
// The statements that give login the rights on what lies in schemas now (the tables' and the
// sequences', and the use of the schemas), where no membership may be offered: given again
// after the program's upgrades and restores. Quoted alike.
QString PgGrantTableRightsStatement(Connection& db, const QStringList& schemas, const QString& login);

// The owner of the database db is open on, and whether the login is it or a member of it (and so
// may fill it). False when the query fails, with the errors on db.
bool ReadPgDatabaseOwner(Connection& db, QString* owner, bool* ownedByLogin);
// The statement that gives the database name to owner, quoted alike.
QString PgDatabaseOwnerStatement(Connection& db, const QString& name, const QString& owner);

// Whether the login db is open with may create databases (CREATEDB, or a superuser). False
// when the query fails, with the errors on db.
bool PgLoginMayCreateDatabases(Connection& db, bool* may);

// Whether the database exists (the name bound, as stored). False when the query fails, with
// the errors on admin.
bool PgDatabaseExists(Connection& admin, const QString& name, bool* exists);
// The comment of a database (COMMENT ON DATABASE); an empty comment removes it. Runs inside
// a transaction too.
bool SetPgDatabaseComment(Connection& admin, const QString& name, const QString& comment);
// How many sessions of clients other than admin's own are connected to the database (a user's
// program on another desk, psql), whoever's login they are; -1 when the server cannot tell, with
// the errors on admin.
int PgOtherSessions(Connection& admin, const QString& name);
// How many other desks and clients have the database c is open on open: each desk present in it
// (core/data/pgpresence.h) but ownDesk once, with a session or none (a server restarted, a
// session ended, a network cut), and each session of another client (psql, another program) but
// c's own and ownDesk's. *unheard (when given) gets how many of the desks have no session now,
// *sessionsAlone how many of all are counted by their sessions alone (no row of a present desk:
// another program, or a desk whose program just closed, its session still ending). Where the
// database has no table of desks, or the login may not read it, the sessions alone. -1 when the
// server cannot tell, with the errors on c.
int PgOtherDesks(Connection& c, const QString& ownDesk, int* unheard = nullptr, int* sessionsAlone = nullptr);
// CREATE DATABASE with PgProgramDatabaseSettings, for owner when one is given (the login's
// own otherwise). Outside any transaction.
bool CreatePgDatabase(Connection& admin, const QString& name, const QString& owner = QString());
// DROP DATABASE; the server refuses while others are connected to it.
bool DropPgDatabase(Connection& admin, const QString& name);
bool RenamePgDatabase(Connection& admin, const QString& from, const QString& to);
// The server's version number (server_version_num, e.g. 150018); 0 when it cannot be read.
int PgServerVersionNumber(Connection& admin);

// The table script as a new database runs it: the file's text less its last character when
// that is white space (the file ends in a line break).
QString TableScriptForRun(const QString& fileText);
// The script's statements, then every view, in one transaction on a new, empty database;
// afterTables runs between the two (the commands' progress). False with the errors on db,
// which is then as empty as before.
bool BuildServerCompanyDatabase(Connection& db, const QString& script,
                                const std::function<void()>& afterTables = {});
