/*
 * Deals with PostgreSQL databases from the login to a finished company database: it checks names
 * and addresses, opens, explains refusals, reads rights, and creates, renames or drops. A refused
 * open goes from the connection string to a PgRefusal, on to a PgOpenResult and from there to a
 * text for the user. Functions named Statement only build SQL for somebody to run, while their
 * counterparts execute it over the given connection. State lives in the server and in that
 * connection, so a role taken with PgActAs affects the later queries that ask about current_user.
 */
#include "pgdatabase.h"

#include "schema.h"
#include "schemacatalog.h"
#include "viewregistry.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/dialect.h"
#include "core/data/pgpresence.h"
#include "core/data/pgrefusal.h"
#include "core/data/recordset.h"

#include <QHash>
#include <QRandomGenerator>

namespace {

// Quotes without asking the server, so it also works when no connection could be made.
// PgServerQuoted falls back on it when its own query fails.
QString quoted(const QString& name) { return Dialect::postgres().quoteExactIdentifier(name); }

// Whole characters, at most bytes bytes.
QString cutToBytes(QString text, int bytes)
{
    // Drops characters from the end until the UTF-8 form fits: "Größe" takes 7 bytes, and with a
    // limit of 3 it shrinks to 6, 4 and then 2 bytes, "Gr". A cut at the byte itself could split
    // the ö.
    while (text.toUtf8().size() > bytes) {
        text.chop(1);
        // A character outside the basic plane is two UTF-16 units; when its second half goes, the
        // first has to go too, or half a character would remain.
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

} // namespace

// The checks go from the form to the name to the port, so the message names the first thing wrong.
// An empty text without a port is not refused for its missing name, since PgServerLogin::host
// reads it as localhost.
bool CheckPgServerPort(const QString& server, QString* error)
{
    const QString text = server.trimmed();
    const ServerAddress a = SplitServerAddress(text);
    if (!a.wellFormed) {
        *error = QStringLiteral("The server \"%1\" is written in none of the forms the program reads: a name or "
                                "address (localhost), the same with a colon and the port (localhost:5433), or an IPv6 "
                                "address, in brackets before a port (::1, [::1]:5433).")
                     .arg(text);
        return false;
    }
    // A port or a bracket without a name is refused here; host() would otherwise quietly turn an
    // empty name into localhost.
    if (a.typedHost.isEmpty() && (a.hasPort || text.startsWith(QLatin1Char('[')))) {
        *error = QStringLiteral("The server \"%1\" names no server: give its name or address before the port (for "
                                "example localhost%2).")
                     .arg(text, a.hasPort ? QLatin1Char(':') + a.portText : QString());
        return false;
    }
    if (a.portValid)
        return true;
    // An IPv6 address goes back into its brackets, so that the example in the message, such as
    // [::1]:5432, is itself a form the program reads.
    const QString host =
        a.typedHost.contains(QLatin1Char(':')) ? QLatin1Char('[') + a.typedHost + QLatin1Char(']') : a.typedHost;
    *error = QStringLiteral("The port of the server \"%1\" must be a number from 1 to 65535, after the server's "
                            "name and a colon (for example %2:5432).")
                 .arg(text, host);
    return false;
}

QString PgServerLogin::host() const
{
    const QString host = SplitServerAddress(server).host;
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

int PgServerLogin::port() const { return SplitServerAddress(server).port; }

QString PgServerLogin::address() const
{
    const QString h = host();
    // An IPv6 address stands in brackets before its port, as the server box takes it.
    return (h.contains(QLatin1Char(':')) ? QLatin1Char('[') + h + QLatin1Char(']') : h) + QLatin1Char(':')
           + QString::number(port());
}

// Returns the name as the server will store it, which may be shorter than the one given. An empty
// result means refusal, with the reason in *error, so callers should go on with the returned name
// and not with their own.
QString CheckPgDatabaseName(const QString& name, QString* error)
{
    // Trimming serves the test alone: a name of blanks is refused, while blanks around a real name
    // stay in the result.
    if (name.trimmed().isEmpty()) {
        *error = QStringLiteral("The SQL database is not indicated");
        return QString();
    }
    // The name travels to the server as a C string, which a NUL would end early, so another
    // database than the one typed would be meant.
    if (name.contains(QChar(0))) {
        *error = QStringLiteral("A database name cannot hold a NUL character.");
        return QString();
    }
    // The cut comes before the comparison, so the reserved names are compared with what the server
    // would really use. Case is ignored: "Postgres" is refused as well, although a quoted name of
    // that spelling would be a different database.
    const QString cut = cutToBytes(name, PgMaxNameBytes); // as the server cuts
    for (const char* reserved : {"postgres", "template0", "template1"})
        if (cut.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0) {
            *error = QStringLiteral("The database name %1 belongs to the server.").arg(cut);
            return QString();
        }
    return cut;
}

// The name is cut to 40 bytes to leave room for the rest. With two underscores and the random part
// of up to 13 characters that makes 55, so a purpose of up to 8 bytes stays within PostgreSQL's
// usual 63. Beyond that the server would cut the random end.
QString PgWorkDatabasePrefix(const QString& name, const QString& purpose)
{
    return cutToBytes(name, 40) + QLatin1Char('_') + purpose + QLatin1Char('_');
}

// The name is the prefix followed by 64 random bits in base 36, at most 13 digits or small
// letters. It is unlikely to meet an existing name, but nothing here asks the server whether it
// does.
QString PgWorkDatabaseName(const QString& name, const QString& purpose)
{
    // The system's source: no state a forked process shares with its parent.
    return PgWorkDatabasePrefix(name, purpose) + QString::number(QRandomGenerator::system()->generate64(), 36);
}

QString PgConnectionString(const PgServerLogin& login, const QString& database)
{
    // The server goes in as typed, port included. The 2 has to agree with the one OpenPgDatabase
    // hands to open.
    return ConnectionStringFor(2, database, login.user, login.password, login.server, QString());
}

// The way back from PgConnectionString: it regains the login from a string, so that PgOpenResultOf
// can try the same user on another database.
PgServerLogin PgLoginOfConnectionString(const QString& connectionString, QString* database)
{
    const ConnectionString cs = ConnectionString::parse(connectionString);
    *database = cs.value(QStringLiteral("Initial Catalog"));
    return {cs.value(QStringLiteral("Data Source")), cs.value(QStringLiteral("User ID")),
            cs.value(QStringLiteral("Password"))};
}

// On success *detail is left alone. On failure it takes the words of the connection's errors,
// while the kind of failure is found separately from the connection string.
PgOpenResult OpenPgDatabase(Connection& db, const PgServerLogin& login, const QString& database, QString* detail)
{
    const QString connectionString = PgConnectionString(login, database);
    if (db.open(connectionString, 2))
        return PgOpenResult::Opened;
    *detail = PgOpenFailureWords(db);
    return PgOpenFailure(connectionString);
}

PgOpenResult PgOpenFailure(const QString& connectionString)
{
    return PgOpenResultOf(ReadPgRefusal(connectionString), connectionString);
}

// Most refusals map one to one. A reached connection limit needs a second look at the server,
// because the refusal does not tell whose limit it was.
PgOpenResult PgOpenResultOf(PgRefusal refusal, const QString& connectionString)
{
    switch (refusal) {
    case PgRefusal::NoAnswer: return PgOpenResult::NoAnswer;
    case PgRefusal::LoginRefused: return PgOpenResult::LoginRefused;
    case PgRefusal::NoDatabase: return PgOpenResult::NoDatabase;
    case PgRefusal::LoginDisabled: return PgOpenResult::LoginDisabled;
    case PgRefusal::HostRefused: return PgOpenResult::HostRefused;
    case PgRefusal::NoConnectRight: return PgOpenResult::NoConnectRight;
    case PgRefusal::TooManyConnections: {
        // The login's limit keeps it out of every database; the database's only out of that one.
        QString database;
        const PgServerLogin login = PgLoginOfConnectionString(connectionString, &database);
        // Tries the same login on the maintenance database. If that opens, the limit belongs to
        // the wanted database; if it meets a limit too, the user's own limit (or the server's) is
        // the cause. Another answer, such as no reply, settles nothing, and the general
        // ConnectionLimit covers both.
        switch (ReadPgRefusal(PgConnectionString(login, PgMaintenanceDatabase))) {
        case PgRefusal::Other: return PgOpenResult::DatabaseConnectionLimit; // it opened
        case PgRefusal::TooManyConnections: return PgOpenResult::UserConnectionLimit;
        default: return PgOpenResult::ConnectionLimit;
        }
    }
    // Whatever has no kind of its own ends as Refused, whose text carries the server's words
    // along.
    case PgRefusal::Other: break;
    }
    return PgOpenResult::Refused;
}

// One line per error, in the order the connection lists them; without errors the result is empty,
// and PgOpenFailureText then leaves the detail out.
QString PgOpenFailureWords(const Connection& failed)
{
    QStringList words;
    for (const DbError& e : failed.errors())
        words << e.description;
    return words.join(QLatin1Char('\n'));
}

// The sentences show names as typed, while the psql commands take the quoted forms, so a name with
// capitals or blanks works when pasted. The detail is added for LoginRefused and Refused; the
// other texts leave it out.
QString PgOpenFailureText(PgOpenResult result, const PgServerLogin& login, const QString& database,
                          const QString& detail)
{
    // No connection to ask the server how it writes the names: they go quoted, which it takes.
    const QString user = quoted(login.user), name = quoted(database);
    QString what;
    switch (result) {
    case PgOpenResult::Opened: return QString();
    case PgOpenResult::NoAnswer:
        // The client library's lines ("Connection refused", "Is the server running ...?") add
        // nothing the sentence does not say.
        return QStringLiteral("The server %1 does not answer. Is it running, and does it take connections from "
                              "this computer?")
            .arg(login.address());
    case PgOpenResult::LoginRefused: {
        // The server tells an expired password as a wrong one.
        what = QStringLiteral("The server %1 does not let user \"%2\" into the database \"%3\": it does not take "
                              "the password, which is wrong or has expired, or it has no user of that name.")
                   .arg(login.address(), login.user, database);
        const QString renew = QStringLiteral("A password that has expired (VALID UNTIL) is renewed by the server's "
                                             "administrator, in psql:\n\nALTER ROLE %1 VALID UNTIL 'infinity';")
                                  .arg(user);
        // The server's words stand between the sentence and the advice, so the command to copy
        // comes last.
        return what + (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail) + QStringLiteral("\n\n") + renew;
    }
    case PgOpenResult::NoDatabase:
        // The sentence says all the server said.
        return QStringLiteral("The server %1 has no database \"%2\".").arg(login.address(), database);
    case PgOpenResult::Refused:
        what = QStringLiteral("The server %1 did not open the database \"%2\" for user \"%3\".")
                   .arg(login.address(), database, login.user);
        // The one case that leaves the switch; the detail is added after it.
        break;
    // The sentences say all the server said.
    case PgOpenResult::LoginDisabled:
        return QStringLiteral("The server %1 takes the password of user \"%2\", but the user may not log in "
                              "(NOLOGIN), so no password typed helps. Ask the server's administrator to let it log "
                              "in again, in psql:\n\nALTER ROLE %3 LOGIN;")
            .arg(login.address(), login.user, user);
    case PgOpenResult::HostRefused:
        // The multi-argument arg fills all places in one pass, so a user or database name that
        // itself contains something like %1 is shown as it is and not replaced again.
        return QStringLiteral("The server %1 does not let user \"%2\" into the database \"%3\" from this computer: "
                              "no line of its pg_hba.conf lets the user in from here, or one refuses it, so no "
                              "password typed helps. Ask the server's administrator to add a line for this computer "
                              "to pg_hba.conf (host  %3  %2  its address/32  scram-sha-256) and reload the server.")
            .arg(login.address(), login.user, database);
    case PgOpenResult::NoConnectRight:
        return QStringLiteral("The server %1 lets user \"%2\" log in, but not into the database \"%3\": the user "
                              "lacks the right to connect to it (CONNECT), so no password typed helps. Ask the "
                              "server's administrator to give it, in psql:\n\nGRANT CONNECT ON DATABASE %4 TO %5;")
            .arg(login.address(), login.user, database, name, user);
    case PgOpenResult::UserConnectionLimit:
        // In PostgreSQL a limit of -1 means none, so the command lifts the user's limit altogether
        // rather than raising it by a number.
        return QStringLiteral("The server %1 takes no more connections of user \"%2\": the user's connection limit "
                              "is reached (a limit of 0 lets it in nowhere), or the server's own. Close the program "
                              "on a desk that does not need it, or ask the server's administrator to lift the user's "
                              "limit, in psql:\n\nALTER ROLE %3 CONNECTION LIMIT -1;")
            .arg(login.address(), login.user, user);
    case PgOpenResult::DatabaseConnectionLimit:
        return QStringLiteral("The server %1 takes no more connections to the database \"%2\": its connection limit "
                              "is reached (a limit of 0 lets in only superusers). Close the program on a desk that "
                              "does not need it, or ask the server's administrator to lift the database's limit, in "
                              "psql:\n\nALTER DATABASE %3 CONNECTION LIMIT -1;")
            .arg(login.address(), database, name);
    case PgOpenResult::ConnectionLimit:
        // Which limit was reached could not be told, so the text names each of them and gives both
        // commands.
        return QStringLiteral("The server %1 takes no more connections of user \"%2\" to the database \"%3\": a "
                              "connection limit is reached, the user's or the database's (a limit of 0 lets in only "
                              "superusers), or the server's own. Close the program on a desk that does not need it, "
                              "or ask the server's administrator to lift the limits, in psql:\n\nALTER ROLE %4 "
                              "CONNECTION LIMIT -1;\nALTER DATABASE %5 CONNECTION LIMIT -1;")
            .arg(login.address(), login.user, database, user, name);
    }
    return detail.isEmpty() ? what : what + QStringLiteral("\n\n") + detail;
}

// Counts tables, partitioned tables, views, materialized views and foreign tables outside the
// server's own schemas; a database holding nothing but sequences or functions is empty by this
// measure. The backslash makes the underscore literal, so a schema called pgdata still counts.
// False means the question failed, not that something was found.
bool PgDatabaseIsEmpty(Connection& db, bool* empty)
{
    // pg_class, not information_schema: a table the login may not read counts too.
    const QVariant count = db.scalar(QStringLiteral(
        "select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
        "where c.relkind in ('r', 'p', 'v', 'm', 'f') and n.nspname <> 'information_schema' "
        "and n.nspname not like 'pg\\_%'"));
    // *empty stays unset here, so a caller has to look at the return value first.
    if (!count.isValid())
        return false;
    *empty = count.toLongLong() == 0;
    return true;
}

// Reads encoding, collation and character type of the database the connection is in, not of one
// named by the caller. On false *locale keeps its old content.
bool ReadPgDatabaseLocale(Connection& db, PgDatabaseLocale* locale)
{
    std::unique_ptr<Recordset> rs = db.query(QStringLiteral(
        "select pg_encoding_to_char(encoding), datcollate, datctype from pg_database where datname = current_database()"));
    if (!rs || rs->eof())
        return false;
    *locale = {rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString()};
    return true;
}

bool IsProgramDatabaseLocale(const PgDatabaseLocale& locale)
{
    // "C.UTF-8", "C.utf8" and the like name one locale.
    QString ctype = locale.ctype.toLower();
    // "C.UTF-8" has become "c.utf-8" by now and turns into "c.utf8", the one spelling compared
    // below.
    ctype.remove(QLatin1Char('-'));
    // Only the character type is compared loosely. The collation has to be exactly C: a database
    // with C.UTF-8 for both is not accepted, as its collation is a different name.
    return locale.encoding == QLatin1String("UTF8") && locale.collate == QLatin1String("C")
           && ctype == QLatin1String("c.utf8");
}

// For statements a person will read: quote_ident adds quotes just where they are needed, so
// company stays bare and Company becomes "Company". If the server cannot answer, the name is
// quoted here, which is correct too, if less pretty.
QString PgServerQuoted(Connection& db, const QString& name)
{
    const QVariant quotedByServer = db.scalar(QStringLiteral("select quote_ident(?)"), {name});
    return quotedByServer.isValid() ? quotedByServer.toString() : quoted(name);
}

// An empty role means staying as the login and succeeds without a query. SET ROLE lasts beyond
// this call: current_user becomes the role for the session's later statements, while session_user
// stays the login.
bool PgActAs(Connection& c, const QString& role)
{
    return role.isEmpty() || c.execute(QStringLiteral("SET ROLE ") + quoted(role));
}

// The text for an administrator to run, with its semicolon. It takes the same
// PgProgramDatabaseSettings as CreatePgDatabase, so a database made by hand gets the settings of
// one made by the program.
QString PgCreateDatabaseStatement(Connection& db, const QString& name, const QString& owner)
{
    return QStringLiteral("CREATE DATABASE %1 OWNER %2 %3;")
        .arg(PgServerQuoted(db, name), PgServerQuoted(db, owner), PgProgramDatabaseSettings);
}

// Builds the text alone; DropPgDatabase is the function that drops.
QString PgDropDatabaseStatement(Connection& db, const QString& name)
{
    return QStringLiteral("DROP DATABASE %1;").arg(PgServerQuoted(db, name));
}

// Gives the CREATEDB attribute, one of the two that PgLoginMayCreateDatabases looks for.
QString PgAllowCreateDatabasesStatement(Connection& db, const QString& login)
{
    return QStringLiteral("ALTER ROLE %1 CREATEDB;").arg(PgServerQuoted(db, login));
}

namespace {

// The relations a session's unquoted names reach: the first schema of its search path that holds
// one of the name, also where the login may not use that schema (the server's own lookup skips
// such a schema, and so would not find the relation at all).
const char* const SearchPathRelations =
    "with entries as (select trim(p.entry) as entry, p.ord from "
    "unnest(string_to_array(current_setting('search_path'), ',')) with ordinality as p(entry, ord) "
    "where trim(p.entry) <> ''), "
    "path as (select n.oid as nsp, e.ord from entries e join pg_namespace n on n.nspname = case when e.entry in "
    "('$user', '\"$user\"') then current_user::text else (parse_ident(e.entry, false))[1] end), "
    "rel as (select distinct on (c.relname) c.oid, c.relname, c.relkind, c.relowner, c.relnamespace from pg_class c "
    "join path on path.nsp = c.relnamespace where c.relkind in ('r', 'p', 'v') order by c.relname, path.ord) ";

// One relation as the rights query reads it.
struct Relation {
    // ReadPgMissingRights fills this struct by position from the columns of its query, so a member
    // moved or put in between shifts the ones after it.
    QString owner;
    bool lacks = false;    // the login lacks a right on it the work needs
    bool readable = false; // it may read it
    // A fourth part tells whether the login may use and update the sequence; if so, reading is the
    // right it lacks.
    QStringList sequences; // those it lacks: name, owner and whether the owner has the rights, tab-separated
    bool superuserOwner = false;
    QString schema;
    // For a table: reading and the three kinds of writing; for a view: reading alone.
    bool ownerHasRights = true;
    bool ownerMayNotRead = false; // a view
};

// Where default_transaction_read_only was set on for the session, undone by the lines
// PgMendRightsLines gives: the settings of the database, the login, the login in the database and
// every login (ALTER ROLE ALL), then the server's configuration.
bool readReadOnly(Connection& db, PgMissingRights* out)
{
    // Asks for the value in force, for whether the server is a standby, and for the origin of the
    // value, in one row.
    std::unique_ptr<Recordset> rs = db.query(QStringLiteral(
        "select current_setting('default_transaction_read_only')::bool, pg_is_in_recovery(), (select source from "
        "pg_settings where name = 'default_transaction_read_only')"));
    if (!rs || rs->eof())
        return false;
    // Recorded before the early return, since a standby refuses writes even where the setting
    // itself is off.
    out->standby = rs->value(1).toBool();
    // With the setting off there is nothing to undo, and the list stays empty.
    if (!rs->value(0).toBool())
        return true;
    const QString source = rs->value(2).toString();
    // A 0 in setdatabase or setrole stands for all databases or all roles. The role is compared
    // with session_user, because such settings are applied at login and SET ROLE does not change
    // them. The list of words covers the short forms PostgreSQL takes for true, such as "t" or
    // "ye".
    rs = db.query(QStringLiteral(
        "select distinct s.setdatabase <> 0, s.setrole <> 0 from pg_db_role_setting s, unnest(s.setconfig) c where "
        "split_part(c, '=', 1) = 'default_transaction_read_only' and lower(trim(both '''' from split_part(c, '=', "
        "2))) in ('on', 'true', 'yes', '1', 't', 'tr', 'tru', 'y', 'ye') and s.setdatabase in (0, (select oid from "
        "pg_database where datname = current_database())) and s.setrole in (0, (select oid from pg_roles where "
        "rolname = session_user)) order by 1 desc, 2"));
    if (!rs)
        return false;
    for (; !rs->eof(); rs->moveNext()) {
        const bool database = rs->value(0).toBool(), user = rs->value(1).toBool();
        // The two flags give four names: true and true is "database user", true and false
        // "database", false and true "user", and neither is the setting for all users.
        out->readOnlySettings << (database && user ? QStringLiteral("database user")
                                  : database       ? QStringLiteral("database")
                                  : user           ? QStringLiteral("user")
                                                   : QStringLiteral("all users"));
    }
    // pg_settings names the source that won, so the server's entry is added when the configuration
    // file is what decides. A value set for a role or database shows that source instead.
    if (source == QLatin1String("configuration file"))
        out->readOnlySettings << QStringLiteral("server");
    // The setting is on, yet neither the stored settings nor the file explain it: it was then
    // given to this session in some other way, and the list still says something.
    if (out->readOnlySettings.isEmpty())
        out->readOnlySettings << QStringLiteral("session");
    return true;
}

// How the login and the owners of what it lacks stand to each other and to the schemas it may not
// use, once out->owners and out->lackedSchemas are known.
bool readStandings(Connection& db, PgMissingRights* out)
{
    // Runs once for each owner the login lacks something of, and several queries each time; one
    // that fails ends the whole reading.
    for (const QString& owner : std::as_const(out->owners)) {
        std::unique_ptr<Recordset> how = db.query(
            QStringLiteral("select pg_has_role(?, current_user, 'MEMBER'), pg_has_role(current_user, ?, 'USAGE')"),
            {owner, owner});
        if (!how || how->eof())
            return false;
        // The two directions differ: inLogin says the owner is a member of the login's role,
        // inherited that the login already uses the owner's rights without SET ROLE. Both can be
        // false, and that case needs the search below.
        const bool inLogin = how->value(0).toBool(), inherited = how->value(1).toBool();
        if (inLogin)
            out->ownersInLogin << owner;
        if (inherited)
            out->ownersInherited << owner;
        if (!inLogin && !inherited) {
            // A role both take on the rights of, whose own desk lacks the owner's objects alike (the
            // owner is its member): the database's owner first, then a login; never a group role
            // nobody logs in as, which needs no line.
            how = db.query(QStringLiteral(
                               "with d as (select datdba from pg_database where datname = current_database()) "
                               "select r.rolname from pg_roles r, d where r.rolname <> ? and r.rolname <> current_user "
                               "and not r.rolsuper and r.rolname !~ '^pg_' and (r.rolcanlogin or r.oid = d.datdba) and "
                               "pg_has_role(?, r.oid, 'USAGE') and pg_has_role(current_user, r.oid, 'USAGE') order by "
                               "r.oid = d.datdba desc, r.rolname limit 1"),
                           {owner, owner});
            if (!how)
                return false;
            // Without such a role the owner simply gets no entry in ownersInRoles, which is no
            // failure.
            if (!how->eof())
                out->ownersInRoles.insert(owner, how->value(0).toString());
        }
        // Checks this owner against the lacked schemas, so readLackedSchemas has to have filled
        // the list before. An owner reaches a schema by a right on it or by using the rights of
        // the schema's owner.
        for (PgLackedSchema& schema : out->lackedSchemas) {
            const QVariant reaches = db.scalar(QStringLiteral("select has_schema_privilege(?, n.oid, 'USAGE') or "
                                                              "pg_has_role(?, n.nspowner, 'USAGE') from pg_namespace n "
                                                              "where n.nspname = ?"),
                                               {owner, owner, schema.name});
            if (!reaches.isValid())
                return false;
            if (reaches.toBool())
                schema.ownersReaching << owner;
        }
    }
    // Tells whether the role takes on the rights of roles it belongs to by default. Where it does
    // not, membership alone does not make the owner's rights work without SET ROLE.
    const QVariant inherits = db.scalar(QStringLiteral("select rolinherit from pg_roles where rolname = current_user"));
    if (!inherits.isValid())
        return false;
    out->loginInherits = inherits.toBool();
    const QVariant owner = db.scalar(
        QStringLiteral("select pg_get_userbyid(datdba) from pg_database where datname = current_database()"));
    if (!owner.isValid())
        return false;
    out->databaseOwner = owner.toString();
    return true;
}

// The schemas of names the login may not use, with their owners, first in out->relations.
bool readLackedSchemas(Connection& db, const QStringList& names, PgMissingRights* out)
{
    // The names travel as one bound value, joined by line feeds and split again by chr(10) in the
    // query, so the number of schemas does not change the statement. An empty list matches no
    // schema.
    std::unique_ptr<Recordset> rs = db.query(
        QStringLiteral("select n.nspname, pg_get_userbyid(n.nspowner), has_schema_privilege(n.nspowner, n.oid, "
                       "'USAGE') and has_schema_privilege(n.nspowner, n.oid, 'CREATE'), pg_has_role(current_user, "
                       "n.nspowner, 'USAGE') from pg_namespace n where n.nspname = any(string_to_array(?, chr(10))) "
                       "and not has_schema_privilege(n.oid, 'USAGE') order by n.nspname"),
        {names.join(QLatin1Char('\n'))});
    if (!rs)
        return false;
    QStringList lacked;
    for (; !rs->eof(); rs->moveNext()) {
        // The last member, the owners reaching the schema, starts empty; readStandings fills it
        // later.
        out->lackedSchemas.append({rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toBool(),
                                   rs->value(3).toBool(), {}});
        lacked << QStringLiteral("schema ") + rs->value(0).toString();
    }
    // The schemas go first, as a right on a table is of no use to a login that may not use the
    // schema around it.
    out->relations = lacked + out->relations;
    return true;
}

} // namespace

// With forBackup it asks whether each table and sequence of the database can be read; without it,
// whether the relations the program names can be worked with. The result is gathered in a local
// and handed over at the end, so on false *missing is unchanged.
bool ReadPgMissingRights(Connection& db, PgMissingRights* missing, bool forBackup)
{
    PgMissingRights out;
    // A view the login may read but whose owner may not read what it shows is its owner's to mend.
    const auto note = [&](const QString& what, const QString& name, const QString& owner, bool ownerHasRights,
                          bool loginLacks = true) {
        // The entry goes to the end of relations. The callers depend on that: they take
        // relations.last() right after note to file the same text in a second list.
        out.relations << what + QLatin1Char(' ') + name;
        if (loginLacks && !out.owners.contains(owner))
            out.owners << owner;
        if (!ownerHasRights && !out.ownersWithoutRights.contains(owner))
            out.ownersWithoutRights << owner;
    };
    if (forBackup) {
        // What pg_dump reads: the rows of every table and sequence of the database's own schemas
        // (an extension's are the extension's), each by its name in its schema.
        std::unique_ptr<Recordset> rs = db.query(QStringLiteral(
            "select c.relname, pg_get_userbyid(c.relowner), case when c.relkind = 'S' then "
            "has_sequence_privilege(c.oid, 'SELECT') else has_table_privilege(c.oid, 'SELECT') end, "
            "(select rolsuper from pg_roles r where r.oid = c.relowner), n.nspname, case when c.relkind = 'S' then "
            "has_sequence_privilege(c.relowner, c.oid, 'SELECT') else has_table_privilege(c.relowner, c.oid, "
            "'SELECT') end, c.relkind = 'S' from pg_class c join pg_namespace n on n.oid = c.relnamespace where "
            "c.relkind in ('r', 'p', 'S') and n.nspname <> 'information_schema' and n.nspname !~ '^pg_' and not "
            "exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid and "
            "d.deptype = 'e') order by n.nspname, c.relkind = 'S', c.relname"));
        if (!rs)
            return false;
        for (; !rs->eof(); rs->moveNext()) {
            const QString schema = rs->value(4).toString();
            // The schema is noted before the readable tables are skipped: a login can hold SELECT
            // on a table and still be kept out by its schema, which readLackedSchemas then finds.
            if (!out.schemas.contains(schema))
                out.schemas << schema;
            if (rs->value(2).toBool())
                continue;
            const QString name = rs->value(0).toString();
            note(rs->value(6).toBool() ? QStringLiteral("sequence") : QStringLiteral("table"),
                 schema == QLatin1String("public") ? name : schema + QLatin1Char('.') + name, rs->value(1).toString(),
                 rs->value(5).toBool());
            // Kept apart from the list of owners, because a superuser among them concerns the
            // whole answer and not one relation.
            if (rs->value(3).toBool())
                out.superuserOwner = true;
        }
    } else {
        // The relations the program's unquoted names reach, each with whether it has the rights on
        // it and whether its owner has them, its sequences it lacks rights on, with their owners
        // and whether those have them, and for a view whether its owner may read what it shows
        // (the server reads it with the owner's rights, whoever asks).
        std::unique_ptr<Recordset> rs = db.query(
            QLatin1String(SearchPathRelations)
            + QStringLiteral(
                "select c.relname, pg_get_userbyid(c.relowner), has_table_privilege(c.oid, 'SELECT'), "
                "c.relkind = 'v' or (has_table_privilege(c.oid, 'INSERT') and has_table_privilege(c.oid, 'UPDATE') and "
                "has_table_privilege(c.oid, 'DELETE')), "
                "(select string_agg(s.relname || chr(9) || pg_get_userbyid(s.relowner) || chr(9) || "
                "(has_sequence_privilege(s.relowner, s.oid, 'USAGE') and has_sequence_privilege(s.relowner, s.oid, "
                "'UPDATE') and has_sequence_privilege(s.relowner, s.oid, 'SELECT'))::text || chr(9) || "
                "(has_sequence_privilege(s.oid, 'USAGE') and has_sequence_privilege(s.oid, 'UPDATE'))::text, chr(10)) "
                "from pg_depend d "
                "join pg_class s on s.oid = d.objid where d.classid = 'pg_class'::regclass and d.refclassid = "
                "'pg_class'::regclass and d.refobjid = c.oid and d.deptype in ('a', 'i') and s.relkind = 'S' and not "
                "(has_sequence_privilege(s.oid, 'USAGE') and has_sequence_privilege(s.oid, 'UPDATE') and "
                "has_sequence_privilege(s.oid, 'SELECT'))), "
                "(select rolsuper from pg_roles r where r.oid = c.relowner), (select n.nspname from pg_namespace n "
                "where n.oid = c.relnamespace), "
                "has_table_privilege(c.relowner, c.oid, 'SELECT') and (c.relkind = 'v' or "
                "(has_table_privilege(c.relowner, c.oid, 'INSERT') and has_table_privilege(c.relowner, c.oid, "
                "'UPDATE') and has_table_privilege(c.relowner, c.oid, 'DELETE'))), "
                "exists (select 1 from pg_rewrite w join pg_depend d on d.classid = 'pg_rewrite'::regclass and d.objid "
                "= w.oid and d.refclassid = 'pg_class'::regclass join pg_class t on t.oid = d.refobjid where "
                "w.ev_class = c.oid and t.oid <> c.oid and not has_table_privilege(c.relowner, t.oid, 'SELECT')) "
                "from rel c"));
        if (!rs)
            return false;
        // Keyed by the relation's name alone, which is enough because SearchPathRelations yields
        // one relation per name, the first on the search path.
        QHash<QString, Relation> found;
        for (; !rs->eof(); rs->moveNext()) {
            const bool readable = rs->value(2).toBool();
            // The login lacks something unless it may both read and write. The query answers true
            // to the writing part for a view, so for a view reading decides.
            found.insert(rs->value(0).toString(),
                         {rs->value(1).toString(), !(readable && rs->value(3).toBool()), readable,
                          rs->value(4).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts), rs->value(5).toBool(),
                          rs->value(6).toString(), rs->value(7).toBool(), rs->value(8).toBool()});
        }
        // Looks one of the program's names up among the relations found. The name is lowered
        // because PostgreSQL folds unquoted names to small letters. A name not found is passed
        // over: a relation that does not exist is not a missing right.
        const auto check = [&](const QString& what, const QString& name) {
            const auto it = found.constFind(name.toLower());
            if (it == found.constEnd())
                return;
            if (!out.schemas.contains(it->schema))
                out.schemas << it->schema;
            // Runs for a lacking table as well as for one that lacks just its sequences; the
            // superuser test is on the owner of the table itself.
            if ((it->lacks || !it->sequences.isEmpty()) && it->superuserOwner)
                out.superuserOwner = true;
            if (it->lacks) {
                // The owner counts as having the rights when it holds them on the relation and,
                // for a view, may also read what lies beneath.
                note(what, it.key(), it->owner, it->ownerHasRights && !it->ownerMayNotRead);
                // Can be read but not fully written. A view does not come here, because for it
                // lacking means it cannot be read.
                if (it->readable)
                    out.readOnly << out.relations.last();
            } else if (it->ownerMayNotRead) {
                // The login's own right is in order here, so the last argument keeps the owner out
                // of owners; the owner goes to ownersWithoutRights instead, as it is the one who
                // needs a right.
                note(what, it.key(), it->owner, false, false);
                out.unreadableViews << out.relations.last();
            }
            for (const QString& sequence : it->sequences) {
                // The parts are counted from 0: "invoice_seq", "anna", "true", "false" gives the
                // name, its owner, an owner who has the rights, and a login that lacks more than
                // reading.
                note(QStringLiteral("sequence"), sequence.section(QLatin1Char('\t'), 0, 0),
                     sequence.section(QLatin1Char('\t'), 1, 1),
                     sequence.section(QLatin1Char('\t'), 2, 2) == QLatin1String("true"));
                // Using and updating are allowed, so reading is what is missing.
                if (sequence.section(QLatin1Char('\t'), 3, 3) == QLatin1String("true"))
                    out.unreadable << out.relations.last();
            }
        };
        // The check runs over the program's own tables, then its views, so other relations in the
        // schema that the login cannot reach are not reported.
        for (const CatalogTable& table : CatalogTables())
            check(QStringLiteral("table"), table.name);
        for (const QString& view : ViewCreationOrder())
            check(QStringLiteral("view"), view);
        // Asked just for work with the program: a backup reads, and a read-only session does not
        // hinder that.
        if (!readReadOnly(db, &out))
            return false;
    }
    // The order matters: readStandings goes through the lacked schemas, and the || runs it after
    // readLackedSchemas has succeeded.
    if (!readLackedSchemas(db, out.schemas, &out) || !readStandings(db, &out))
        return false;
    *missing = out;
    return true;
}

// One statement for all the roles, as GRANT takes a list: two roles give GRANT a, b TO c;. The
// list has to hold at least one role to make a valid statement.
QString PgGrantMembershipStatement(Connection& db, const QStringList& roles, const QString& login)
{
    QStringList quotedRoles;
    for (const QString& role : roles)
        quotedRoles << PgServerQuoted(db, role);
    return QStringLiteral("GRANT %1 TO %2;").arg(quotedRoles.join(QStringLiteral(", ")), PgServerQuoted(db, login));
}

// Three grants in one text, in which %1 and %2 are filled wherever they recur. The schema right
// comes along because the table rights do nothing without it. ALL TABLES covers views too, but
// just what exists when the statement runs: tables made later need a new grant.
QString PgGrantTableRightsStatement(Connection& db, const QStringList& schemas, const QString& login)
{
    QStringList quotedSchemas;
    for (const QString& schema : schemas)
        quotedSchemas << PgServerQuoted(db, schema);
    const QString in = quotedSchemas.join(QStringLiteral(", "));
    const QString to = PgServerQuoted(db, login);
    return QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN "
                          "SCHEMA %1 TO %2; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2;")
        .arg(in, to);
}

// The second answer is true for the owner itself, for a member of the owning role and for a
// superuser, so it says more than that the two names are equal.
bool ReadPgDatabaseOwner(Connection& db, QString* owner, bool* ownedByLogin)
{
    std::unique_ptr<Recordset> rs = db.query(QStringLiteral(
        "select pg_get_userbyid(datdba), pg_has_role(current_user, datdba, 'MEMBER') from pg_database where datname = "
        "current_database()"));
    if (!rs || rs->eof())
        return false;
    *owner = rs->value(0).toString();
    *ownedByLogin = rs->value(1).toBool();
    return true;
}

QString PgDatabaseOwnerStatement(Connection& db, const QString& name, const QString& owner)
{
    return QStringLiteral("ALTER DATABASE %1 OWNER TO %2;").arg(PgServerQuoted(db, name), PgServerQuoted(db, owner));
}

// A superuser may create databases without the CREATEDB attribute, hence the or. The question is
// about current_user, so after PgActAs it concerns the role taken on.
bool PgLoginMayCreateDatabases(Connection& db, bool* may)
{
    const QVariant v = db.scalar(QStringLiteral("select rolcreatedb or rolsuper from pg_roles where rolname = current_user"));
    if (!v.isValid())
        return false;
    *may = v.toBool();
    return true;
}

// The return value says whether the server could be asked, and *exists holds the answer; mixing
// them up would take a failed query for a free name. Names that differ in case are different
// databases here.
bool PgDatabaseExists(Connection& admin, const QString& name, bool* exists)
{
    std::unique_ptr<Recordset> rs =
        admin.query(QStringLiteral("select datname from pg_database where datname = ?"), {name});
    if (!rs)
        return false;
    *exists = !rs->eof();
    return true;
}

bool SetPgDatabaseComment(Connection& admin, const QString& name, const QString& comment)
{
    // COMMENT takes no bound values: the text as a literal of the server's own quoting.
    const QVariant literal = comment.isEmpty() ? QVariant(QStringLiteral("NULL"))
                                               : admin.scalar(QStringLiteral("select quote_literal(?::text)"), {comment});
    // An empty comment became the bare word NULL, which removes the comment. If quoting the text
    // failed, the literal is invalid and no statement is sent.
    return literal.isValid()
           && admin.execute(QStringLiteral("COMMENT ON DATABASE ") + quoted(name) + QStringLiteral(" IS ")
                            + literal.toString());
}

// Counts sessions, not people or desks, and leaves out the one asking. A result of -1 means the
// server could not be asked, so a caller must not treat it as nobody connected.
int PgOtherSessions(Connection& admin, const QString& name)
{
    // The server hides the kind of a session of a role the login is no member of, but not its
    // database and login: a session with a login is a client's (a background worker running
    // another client's query counts while it runs; the server's own processes have no login).
    const QVariant count = admin.scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ? and "
                                                       "pid <> pg_backend_pid() and coalesce(backend_type = 'client "
                                                       "backend', usesysid is not null)"),
                                        {name});
    return count.isValid() ? count.toInt() : -1;
}

// Counts the others at work from two sources, the rows of deskpresence and the server's sessions,
// so that a desk known from both counts once. The result is -1 when a query fails. The two
// optional counts are set to 0 first and so hold a number on failure too.
int PgOtherDesks(Connection& c, const QString& ownDesk, int* unheard, int* sessionsAlone)
{
    if (unheard)
        *unheard = 0;
    if (sessionsAlone)
        *sessionsAlone = 0;
    // to_regclass gives NULL for a table that does not exist, where naming it directly would raise
    // an error; a missing table and an unreadable one then take the same path below.
    const QVariant readable = c.scalar(QStringLiteral(
        "select case when to_regclass('deskpresence') is null then false else "
        "has_table_privilege(to_regclass('deskpresence'), 'SELECT') end"));
    if (!readable.isValid())
        return -1;
    // The session name made for an empty desk is the part the desks' session names share; it
    // serves to recognise them and to cut the desk out of the name.
    const QString prefix = PgDeskSessionName(QString());
    // A client's session, as PgOtherSessions counts them, but the desk's own.
    const QString sessions = QStringLiteral(
        "select a.pid, a.application_name as name from pg_stat_activity a where a.datname = current_database() and "
        "a.pid <> pg_backend_pid() and coalesce(a.backend_type = 'client backend', a.usesysid is not null) and "
        "a.application_name is distinct from ?");
    // With no table to read, sessions are all there is to go by: a desk with two sessions counts
    // as two, and all of them are reported as sessions alone.
    if (!readable.toBool()) {
        const QVariant count = c.scalar(QStringLiteral("select count(*) from (") + sessions + QStringLiteral(") s"),
                                        {PgDeskSessionName(ownDesk)});
        if (sessionsAlone && count.isValid())
            *sessionsAlone = count.toInt();
        return count.isValid() ? count.toInt() : -1;
    }
    // A desk's row counts while the server has heard from it within the lapse of its running: a
    // row of an earlier run of the server ages from its start, as its desk could not renew it while
    // the server was down.
    std::unique_ptr<Recordset> rs = c.query(
        QStringLiteral("with present as (select desk from deskpresence where desk <> ? and now() - case when started "
                       "= pg_postmaster_start_time() then seen else pg_postmaster_start_time() end < make_interval("
                       "mins => ?)), sessions as (")
            + sessions
            + QStringLiteral("), parties as (select distinct case when starts_with(s.name, ?) then 'desk ' || "
                             "substr(s.name, ?) else 'pid ' || s.pid end as who from sessions s) select (select "
                             "count(*) from (select 'desk ' || desk from present union select who from parties) d), "
                             "(select count(*) from present p where not exists (select 1 from sessions s where s.name "
                             "= ? || p.desk)), (select count(*) from parties where who not in (select 'desk ' || desk "
                             "from present))"),
        {ownDesk.isEmpty() ? QStringLiteral("-") : ownDesk, PgPresenceLapseMinutes, PgDeskSessionName(ownDesk), prefix,
         int(prefix.size()) + 1, prefix});
    // The query is bound by position. The prefix length plus 1 is where the desk begins, as substr
    // counts from 1.
    if (!rs || rs->eof())
        return -1;
    if (unheard)
        *unheard = rs->value(1).toInt();
    if (sessionsAlone)
        *sessionsAlone = rs->value(2).toInt();
    // Suppose desks A and B have fresh rows, A holds two sessions and a foreign program holds one
    // with pid 77. The union is desk A, desk B and pid 77, so 3; B has a row without a session, so
    // unheard is 1; pid 77 has a session without a row, so sessionsAlone is 1.
    return rs->value(0).toInt();
}

// An empty owner leaves the clause out, and the database then belongs to the current role.
// PostgreSQL refuses CREATE DATABASE inside a transaction block, so admin must not have one open.
bool CreatePgDatabase(Connection& admin, const QString& name, const QString& owner)
{
    const QString ownedBy = owner.isEmpty() ? QString() : QStringLiteral(" OWNER ") + quoted(owner);
    return admin.execute(QStringLiteral("CREATE DATABASE ") + quoted(name) + ownedBy + QLatin1Char(' ')
                         + PgProgramDatabaseSettings);
}

// The server refuses the drop while others are connected to the database, or when admin itself is
// in it, and it does not run inside a transaction block either.
bool DropPgDatabase(Connection& admin, const QString& name)
{
    return admin.execute(QStringLiteral("DROP DATABASE ") + quoted(name));
}

// The server needs the database free of sessions for this as well, so admin has to be connected to
// another one.
bool RenamePgDatabase(Connection& admin, const QString& from, const QString& to)
{
    return admin.execute(QStringLiteral("ALTER DATABASE ") + quoted(from) + QStringLiteral(" RENAME TO ") + quoted(to));
}

// 150018 stands for version 15.18, the form ChoosePgClient takes. A failed query ends as 0, since
// an empty text converts to 0.
int PgServerVersionNumber(Connection& admin)
{
    return admin.scalar(QStringLiteral("select current_setting('server_version_num')")).toString().toInt();
}

// Takes off one white character at the end and no more: a text ending in two line feeds keeps one,
// and one ending in CR LF keeps the CR.
QString TableScriptForRun(const QString& fileText)
{
    if (!fileText.isEmpty() && fileText.back().isSpace())
        return fileText.left(fileText.size() - 1);
    return fileText;
}

// Tables, the caller's step and views run in one transaction. PostgreSQL can roll back the
// creation of tables and views, so a failure in the script or the views need not leave half a
// database behind.
bool BuildServerCompanyDatabase(Connection& db, const QString& script, const std::function<void()>& afterTables)
{
    return RunInTransaction(db, [&] {
        if (!RunTableScript(db, script))
            return false;
        // Optional, and placed where the tables exist but the views do not yet. It returns
        // nothing, so it cannot stop the build through a result.
        if (afterTables)
            afterTables();
        // Comes last because the views select from the tables the script made; its result decides
        // the outcome of the whole.
        return CreateViews(db);
    });
}
