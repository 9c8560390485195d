#include "pgdatabase.h"

#include "schema.h"
#include "schemacatalog.h"
#include "viewregistry.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/dialect.h"
#include "core/data/pgrefusal.h"
#include "core/data/recordset.h"

#include <QHash>
#include <QRandomGenerator>

namespace {

QString quoted(const QString& name) { return Dialect::postgres().quoteExactIdentifier(name); }

// Whole characters, at most bytes bytes.
QString cutToBytes(QString text, int bytes)
{
    while (text.toUtf8().size() > bytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

} // namespace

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
    if (a.typedHost.isEmpty() && (a.hasPort || text.startsWith(QLatin1Char('[')))) {
        *error = QStringLiteral("The server \"%1\" names no server: give its name or address before the port (for "
                                "example localhost%2).")
                     .arg(text, a.hasPort ? QLatin1Char(':') + a.portText : QString());
        return false;
    }
    if (a.portValid)
        return true;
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

QString CheckPgDatabaseName(const QString& name, QString* error)
{
    if (name.trimmed().isEmpty()) {
        *error = QStringLiteral("The SQL database is not indicated");
        return QString();
    }
    if (name.contains(QChar(0))) {
        *error = QStringLiteral("A database name cannot hold a NUL character.");
        return QString();
    }
    const QString cut = cutToBytes(name, PgMaxNameBytes); // as the server cuts
    for (const char* reserved : {"postgres", "template0", "template1"})
        if (cut.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0) {
            *error = QStringLiteral("The database name %1 belongs to the server.").arg(cut);
            return QString();
        }
    return cut;
}

QString PgWorkDatabasePrefix(const QString& name, const QString& purpose)
{
    return cutToBytes(name, 40) + QLatin1Char('_') + purpose + QLatin1Char('_');
}

QString PgWorkDatabaseName(const QString& name, const QString& purpose)
{
    // The system's source: no state a forked process shares with its parent.
    return PgWorkDatabasePrefix(name, purpose) + QString::number(QRandomGenerator::system()->generate64(), 36);
}

QString PgConnectionString(const PgServerLogin& login, const QString& database)
{
    return ConnectionStringFor(2, database, login.user, login.password, login.server, QString());
}

PgServerLogin PgLoginOfConnectionString(const QString& connectionString, QString* database)
{
    const ConnectionString cs = ConnectionString::parse(connectionString);
    *database = cs.value(QStringLiteral("Initial Catalog"));
    return {cs.value(QStringLiteral("Data Source")), cs.value(QStringLiteral("User ID")),
            cs.value(QStringLiteral("Password"))};
}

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
    switch (ReadPgRefusal(connectionString)) {
    case PgRefusal::NoAnswer: return PgOpenResult::NoAnswer;
    case PgRefusal::LoginRefused: return PgOpenResult::LoginRefused;
    case PgRefusal::NoDatabase: return PgOpenResult::NoDatabase;
    case PgRefusal::Other: break;
    }
    return PgOpenResult::Refused;
}

QString PgOpenFailureWords(const Connection& failed)
{
    QStringList words;
    for (const DbError& e : failed.errors())
        words << e.description;
    return words.join(QLatin1Char('\n'));
}

QString PgOpenFailureText(PgOpenResult result, const PgServerLogin& login, const QString& database,
                          const QString& detail)
{
    QString what;
    switch (result) {
    case PgOpenResult::Opened: return QString();
    case PgOpenResult::NoAnswer:
        what = QStringLiteral("The server %1 does not answer. Is it running, and does it take connections from "
                              "this computer?")
                   .arg(login.address());
        break;
    case PgOpenResult::LoginRefused:
        what = QStringLiteral("The server %1 does not let user \"%2\" into the database \"%3\": the user name "
                              "or the password is wrong, or the user may not use that database.")
                   .arg(login.address(), login.user, database);
        break;
    case PgOpenResult::NoDatabase:
        // The sentence says all the server said.
        return QStringLiteral("The server %1 has no database \"%2\".").arg(login.address(), database);
    case PgOpenResult::Refused:
        what = QStringLiteral("The server %1 did not open the database \"%2\" for user \"%3\".")
                   .arg(login.address(), database, login.user);
        break;
    }
    return detail.isEmpty() ? what : what + QStringLiteral("\n\n") + detail;
}

bool PgDatabaseIsEmpty(Connection& db, bool* empty)
{
    // pg_class, not information_schema: a table the login may not read counts too.
    const QVariant count = db.scalar(QStringLiteral(
        "select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
        "where c.relkind in ('r', 'p', 'v', 'm', 'f') and n.nspname <> 'information_schema' "
        "and n.nspname not like 'pg\\_%'"));
    if (!count.isValid())
        return false;
    *empty = count.toLongLong() == 0;
    return true;
}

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
    ctype.remove(QLatin1Char('-'));
    return locale.encoding == QLatin1String("UTF8") && locale.collate == QLatin1String("C")
           && ctype == QLatin1String("c.utf8");
}

QString PgServerQuoted(Connection& db, const QString& name)
{
    const QVariant quotedByServer = db.scalar(QStringLiteral("select quote_ident(?)"), {name});
    return quotedByServer.isValid() ? quotedByServer.toString() : quoted(name);
}

bool PgActAs(Connection& c, const QString& role)
{
    return role.isEmpty() || c.execute(QStringLiteral("SET ROLE ") + quoted(role));
}

QString PgCreateDatabaseStatement(Connection& db, const QString& name, const QString& owner)
{
    return QStringLiteral("CREATE DATABASE %1 OWNER %2 %3;")
        .arg(PgServerQuoted(db, name), PgServerQuoted(db, owner), PgProgramDatabaseSettings);
}

QString PgDropDatabaseStatement(Connection& db, const QString& name)
{
    return QStringLiteral("DROP DATABASE %1;").arg(PgServerQuoted(db, name));
}

QString PgAllowCreateDatabasesStatement(Connection& db, const QString& login)
{
    return QStringLiteral("ALTER ROLE %1 CREATEDB;").arg(PgServerQuoted(db, login));
}

bool ReadPgMissingRights(Connection& db, PgMissingRights* missing)
{
    // The relations the program's unquoted names reach (those of the login's search path), each
    // with whether it has the rights on it, and its sequences it lacks rights on.
    std::unique_ptr<Recordset> rs = db.query(QStringLiteral(
        "select c.relname, pg_get_userbyid(c.relowner), has_table_privilege(c.oid, 'SELECT'), "
        "c.relkind = 'v' or (has_table_privilege(c.oid, 'INSERT') and has_table_privilege(c.oid, 'UPDATE') and "
        "has_table_privilege(c.oid, 'DELETE')), "
        "(select string_agg(s.relname || chr(9) || pg_get_userbyid(s.relowner), chr(10)) from pg_depend d "
        "join pg_class s on s.oid = d.objid where d.classid = 'pg_class'::regclass and d.refclassid = "
        "'pg_class'::regclass and d.refobjid = c.oid and d.deptype in ('a', 'i') and s.relkind = 'S' and not "
        "(has_sequence_privilege(s.oid, 'USAGE') and has_sequence_privilege(s.oid, 'UPDATE'))), "
        "(select rolsuper from pg_roles r where r.oid = c.relowner), (select n.nspname from pg_namespace n where n.oid = c.relnamespace) "
        "from pg_class c where c.relkind in ('r', 'p', 'v') and pg_table_is_visible(c.oid)"));
    if (!rs)
        return false;
    struct Lacking {
        QString owner;
        bool relation = false;
        bool readable = false;
        QStringList sequences; // name, a tab, owner
        bool superuserOwner = false;
        QString schema;
    };
    QHash<QString, Lacking> found;
    for (; !rs->eof(); rs->moveNext()) {
        const bool readable = rs->value(2).toBool();
        found.insert(rs->value(0).toString(),
                     {rs->value(1).toString(), !(readable && rs->value(3).toBool()), readable,
                      rs->value(4).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts), rs->value(5).toBool(),
                      rs->value(6).toString()});
    }
    PgMissingRights out;
    const auto note = [&](const QString& what, const QString& name, const QString& owner) {
        out.relations << what + QLatin1Char(' ') + name;
        if (!out.owners.contains(owner))
            out.owners << owner;
    };
    const auto check = [&](const QString& what, const QString& name) {
        const auto it = found.constFind(name.toLower());
        if (it == found.constEnd())
            return;
        if (!out.schemas.contains(it->schema))
            out.schemas << it->schema;
        if ((it->relation || !it->sequences.isEmpty()) && it->superuserOwner)
            out.superuserOwner = true;
        if (it->relation) {
            note(what, it.key(), it->owner);
            if (it->readable)
                out.readOnly << out.relations.last();
        }
        for (const QString& sequence : it->sequences)
            note(QStringLiteral("sequence"), sequence.section(QLatin1Char('\t'), 0, 0),
                 sequence.section(QLatin1Char('\t'), 1));
    };
    for (const CatalogTable& table : CatalogTables())
        check(QStringLiteral("table"), table.name);
    for (const QString& view : ViewCreationOrder())
        check(QStringLiteral("view"), view);
    for (const QString& owner : std::as_const(out.owners)) {
        const QVariant member = db.scalar(QStringLiteral("select pg_has_role(?, current_user, 'MEMBER')"), {owner});
        if (!member.isValid())
            return false;
        if (member.toBool())
            out.ownersInLogin << owner;
    }
    *missing = out;
    return true;
}

QString PgGrantMembershipStatement(Connection& db, const QStringList& roles, const QString& login)
{
    QStringList quotedRoles;
    for (const QString& role : roles)
        quotedRoles << PgServerQuoted(db, role);
    return QStringLiteral("GRANT %1 TO %2;").arg(quotedRoles.join(QStringLiteral(", ")), PgServerQuoted(db, login));
}

QString PgGrantTableRightsStatement(Connection& db, const QStringList& schemas, const QString& login)
{
    QStringList quotedSchemas;
    for (const QString& schema : schemas)
        quotedSchemas << PgServerQuoted(db, schema);
    const QString in = quotedSchemas.join(QStringLiteral(", "));
    const QString to = PgServerQuoted(db, login);
    return QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2; "
                          "GRANT USAGE, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2;")
        .arg(in, to);
}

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

bool PgLoginMayCreateDatabases(Connection& db, bool* may)
{
    const QVariant v = db.scalar(QStringLiteral("select rolcreatedb or rolsuper from pg_roles where rolname = current_user"));
    if (!v.isValid())
        return false;
    *may = v.toBool();
    return true;
}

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
    return literal.isValid()
           && admin.execute(QStringLiteral("COMMENT ON DATABASE ") + quoted(name) + QStringLiteral(" IS ")
                            + literal.toString());
}

int PgOtherSessions(Connection& admin, const QString& name)
{
    const QVariant count = admin.scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ? and "
                                                       "backend_type = 'client backend' and pid <> pg_backend_pid()"),
                                        {name});
    return count.isValid() ? count.toInt() : -1;
}

bool CreatePgDatabase(Connection& admin, const QString& name, const QString& owner)
{
    const QString ownedBy = owner.isEmpty() ? QString() : QStringLiteral(" OWNER ") + quoted(owner);
    return admin.execute(QStringLiteral("CREATE DATABASE ") + quoted(name) + ownedBy + QLatin1Char(' ')
                         + PgProgramDatabaseSettings);
}

bool DropPgDatabase(Connection& admin, const QString& name)
{
    return admin.execute(QStringLiteral("DROP DATABASE ") + quoted(name));
}

bool RenamePgDatabase(Connection& admin, const QString& from, const QString& to)
{
    return admin.execute(QStringLiteral("ALTER DATABASE ") + quoted(from) + QStringLiteral(" RENAME TO ") + quoted(to));
}

int PgServerVersionNumber(Connection& admin)
{
    return admin.scalar(QStringLiteral("select current_setting('server_version_num')")).toString().toInt();
}

QString TableScriptForRun(const QString& fileText)
{
    if (!fileText.isEmpty() && fileText.back().isSpace())
        return fileText.left(fileText.size() - 1);
    return fileText;
}

bool BuildServerCompanyDatabase(Connection& db, const QString& script, const std::function<void()>& afterTables)
{
    return RunInTransaction(db, [&] {
        if (!RunTableScript(db, script))
            return false;
        if (afterTables)
            afterTables();
        return CreateViews(db);
    });
}
