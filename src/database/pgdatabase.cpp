#include "pgdatabase.h"

#include "schema.h"
#include "schemacatalog.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <libpq-fe.h>

namespace {

QString quoted(const QString& name) { return Dialect::postgres().quoteExactIdentifier(name); }

// Host and port as the data layer reads them from "host[:port]".
std::pair<QString, int> splitServer(const QString& server)
{
    QString host = server.trimmed();
    int port = 5432;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && host.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int p = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(colon);
        }
    }
    return {host.isEmpty() ? QStringLiteral("localhost") : host, port};
}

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
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0 || text.count(QLatin1Char(':')) != 1)
        return true;
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    if (ok && colon > 0 && port >= 1 && port <= 65535)
        return true;
    *error = QStringLiteral("The port of the server \"%1\" must be a number from 1 to 65535, after the server's "
                            "name and a colon (for example %2:5432).")
                 .arg(text, colon > 0 ? text.left(colon) : QStringLiteral("localhost"));
    return false;
}

QString PgServerLogin::host() const { return splitServer(server).first; }

int PgServerLogin::port() const { return splitServer(server).second; }

QString PgServerLogin::address() const { return host() + QLatin1Char(':') + QString::number(port()); }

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

namespace {

QString errorWords(const Connection& c)
{
    QStringList words;
    for (const DbError& e : c.errors())
        words << e.description;
    return words.join(QLatin1Char('\n'));
}

} // namespace

PgOpenResult OpenPgDatabase(Connection& db, const PgServerLogin& login, const QString& database, QString* detail)
{
    if (db.open(PgConnectionString(login, database), 2))
        return PgOpenResult::Opened;
    *detail = errorWords(db);
    // Asks only whether the server takes connections: no login is sent. A server that let the
    // open run into its time limit has had its time.
    const QByteArray host = login.host().toUtf8();
    const QByteArray port = QByteArray::number(login.port());
    const char* const keys[] = {"host", "port", "connect_timeout", nullptr};
    const char* const values[] = {host.constData(), port.constData(), "5", nullptr};
    if (PQpingParams(keys, values, 0) != PQPING_OK)
        return PgOpenResult::NoAnswer;
    if (database == PgMaintenanceDatabase)
        return PgOpenResult::LoginRefused;
    Connection admin;
    if (!admin.open(PgConnectionString(login, PgMaintenanceDatabase), 2))
        return PgOpenResult::LoginRefused;
    bool exists = true;
    PgDatabaseExists(admin, database, &exists);
    return exists ? PgOpenResult::LoginRefused : PgOpenResult::NoDatabase;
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

bool PgMissingProgramTables(Connection& db, QStringList* missing)
{
    // The program names its tables and columns bare, so the server keeps them in lower case.
    std::unique_ptr<Recordset> rs = db.query(QStringLiteral(
        "select c.relname, a.attname from pg_class c join pg_attribute a on a.attrelid = c.oid "
        "where c.relkind in ('r', 'p') and pg_table_is_visible(c.oid) and a.attnum > 0 and not a.attisdropped"));
    if (!rs)
        return false;
    QHash<QString, QSet<QString>> columns;
    for (; !rs->eof(); rs->moveNext())
        columns[rs->value(0).toString()].insert(rs->value(1).toString());
    if (!rs->isOpen())
        return false;
    missing->clear();
    for (const CatalogTable& t : CatalogTables()) {
        const QString table = t.name.toLower();
        const auto found = columns.constFind(table);
        if (found == columns.constEnd())
            *missing << QStringLiteral("table ") + table;
        else if (const QString key = t.keyColumn().toLower(); !key.isEmpty() && !found->contains(key))
            *missing << QStringLiteral("column ") + table + QLatin1Char('.') + key;
    }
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

QString PgCreateDatabaseStatement(Connection& db, const QString& name, const QString& owner)
{
    std::unique_ptr<Recordset> rs = db.query(QStringLiteral("select quote_ident(?), quote_ident(?)"), {name, owner});
    const bool asked = rs && !rs->eof();
    return QStringLiteral("CREATE DATABASE %1 OWNER %2 %3;")
        .arg(asked ? rs->value(0).toString() : quoted(name), asked ? rs->value(1).toString() : quoted(owner),
             PgProgramDatabaseSettings);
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

bool CreatePgDatabase(Connection& admin, const QString& name)
{
    return admin.execute(QStringLiteral("CREATE DATABASE ") + quoted(name) + QLatin1Char(' ') + PgProgramDatabaseSettings);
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
