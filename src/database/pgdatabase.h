#pragma once
// Company databases on a PostgreSQL server: the stored server login, database names checked
// and quoted, existence, create, drop and rename through a connection to the server's
// maintenance database "postgres", and the tables and views of a new company database.
// Names are used exactly as given (letter case kept) in every statement and connection.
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
    LoginRefused, // the server answers but does not take the user and password, or may not let it in
    NoDatabase,   // the login is taken, but the server has no database of the name
    Refused,      // the server refuses for another reason, which its words tell
};
// Opens db on database of the login's server; on failure finds out which step failed, and
// *detail gets the server's (or the client library's) own words.
PgOpenResult OpenPgDatabase(Connection& db, const PgServerLogin& login, const QString& database, QString* detail);
// Which step failed when a server connection string did not open, asked of the server once more.
PgOpenResult PgOpenFailure(const QString& connectionString);
// The server's (or the client library's) words of a failed open, a line each.
QString PgOpenFailureWords(const Connection& failed);
// What a failed open tells, in the program's words: the server, the user and the database, and
// which of them the server did not take; then the server's own words (detail) where they add to it.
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
// UPDATE, DELETE), to read its views (SELECT) and to draw and set its tables' key numbers
// (USAGE and UPDATE on their sequences), as "table company", "view stock" or "sequence
// customer_customerkey_seq", in the catalogue's order; readOnly, those of them it may read but
// not write; owners, the roles that own them (whose members have their rights); ownersInLogin,
// those of the owners that are members of the login already, which no GRANT can make the login
// a member of in turn. Relations the database lacks are not named: MissingProgramTables.
// schemas, those the program's relations lie in; superuserOwner, whether a relation lacked is a
// superuser's, whose membership would make the login one too.
struct PgMissingRights {
    QStringList relations;
    QStringList readOnly;
    QStringList owners;
    QStringList ownersInLogin;
    QStringList schemas;
    bool superuserOwner = false;
};
// False when the query fails, with the errors on db.
bool ReadPgMissingRights(Connection& db, PgMissingRights* missing);
// The statement that makes login a member of roles, which gives it their rights on whatever they
// own, through the program's upgrades and restores too: "GRANT stock TO clerk;", quoted alike.
QString PgGrantMembershipStatement(Connection& db, const QStringList& roles, const QString& login);
// The statements that give login the rights on what lies in schemas now, where no membership
// may be offered: given again after the program's upgrades and restores. Quoted alike.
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
// program on another desk, psql); -1 when the server cannot tell, with the errors on admin.
int PgOtherSessions(Connection& admin, const QString& name);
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
