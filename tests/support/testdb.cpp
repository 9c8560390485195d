/*
 * Makes throwaway SQLite and PostgreSQL databases for tests, opens connections to them and removes
 * them afterwards. A fixture's SetUp goes through TestDatabase::create and then connect, and
 * TearDown closes the connection before the database object goes, whose destructor drops a
 * PostgreSQL database through DropTestDatabases. Server addresses and logins come from
 * STOCKLANE_PG_* environment variables, read anew at each use. Failures are recorded as test
 * failures carrying the text of ErrorsText, and callers get null, false or an empty string where
 * nothing usable was made.
 */
#include "testdb.h"

#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <sqlite3.h>

namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

// Wraps a value in single quotes and doubles those inside, so a'b becomes 'a''b'. It serves both
// connection string values and the password literal in CREATE ROLE.
QString quoted(QString v) { return '\'' + v.replace('\'', QStringLiteral("''")) + '\''; }

QString serverString(const QString& database, const QString& user = env("STOCKLANE_PG_USER"))
{
    QString source = env("STOCKLANE_PG_HOST");
    if (!env("STOCKLANE_PG_PORT").isEmpty())
        source += ':' + env("STOCKLANE_PG_PORT");
    // The four-argument arg() fills all places in one pass, so a password that contains "%3" is
    // not itself substituted.
    return QStringLiteral("Provider= 'PostgreSQL' ;Persist Security Info=True;User ID= %1;Password= %2;"
                          "Initial Catalog= %3;Data Source=%4;Connect Timeout=0")
        .arg(quoted(user), quoted(env("STOCKLANE_PG_PASSWORD")), quoted(database), source);
}

} // namespace

QString ErrorsText(const Connection& c)
{
    QString t;
    for (const DbError& e : c.errors())
        t += QString::number(e.number) + " - " + e.description + '\n';
    return t;
}

// Reads forward only and leaves the recordset at its end, so a caller who needs the rows again
// must reposition it.
QString FieldFromHere(Recordset& rs, const QString& field)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.value(field).toString();
    return out.join(',');
}

QStringList QueryRows(Connection& c, const QString& sql, const QVariantList& binds)
{
    QStringList out;
    auto rs = c.query(sql, binds);
    EXPECT_TRUE(rs) << ErrorsText(c).toStdString();
    // EXPECT_TRUE does not leave the function, so the loop tests rs again before using it.
    for (; rs && !rs->eof(); rs->moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->value(i);
            if (v.isNull())
                fields << QStringLiteral("~");
            else if (v.typeId() == QMetaType::Bool)
                fields << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            else
                fields << v.toString();
        }
        out << fields.join('|');
    }
    return out;
}

// Also the suffix of parameterized test names, which GoogleTest limits to letters, digits and
// underscores.
std::string EngineName(Engine e) { return e == Engine::SQLite ? "SQLite" : "PostgreSQL"; }

bool PostgresAvailable() { return !env("STOCKLANE_PG_HOST").isEmpty() && !env("STOCKLANE_PG_USER").isEmpty(); }

bool CreateEmptySqliteFile(const QString& path)
{
    // An existing file is refused rather than opened, so true means the database is new.
    if (QFileInfo::exists(path))
        return false;
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    // Writes the header page, so the file is a database and not just an empty file.
    const bool ok = sqlite3_exec(db, "CREATE TABLE t_(a); DROP TABLE t_;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::unique_ptr<TestDatabase> TestDatabase::create(Engine engine)
{
    auto t = std::unique_ptr<TestDatabase>(new TestDatabase());
    t->engine_ = engine;
    if (engine == Engine::SQLite) {
        t->dir_ = std::make_unique<QTemporaryDir>();
        if (!t->dir_->isValid())
            return nullptr;
        t->name_ = t->dir_->filePath(QStringLiteral("company.sqlite"));
        if (!CreateEmptySqliteFile(t->name_))
            return nullptr;
        t->connectionString_ =
            QStringLiteral("Provider= 'SQLite';Persist Security Info=False;Data Source= %1").arg(quoted(t->name_));
        return t;
    }
    if (!PostgresAvailable())
        return nullptr;
    Connection admin;
    if (!admin.open(serverString(QStringLiteral("postgres")), 2)) {
        ADD_FAILURE() << "cannot reach the test server: " << ErrorsText(admin).toStdString();
        return nullptr;
    }
    // The 64-bit random number takes at most 13 base-36 digits. The prefix must match the one
    // DropTestDatabases checks, or the database would never be dropped. As name_ is set before
    // CREATE DATABASE, a failure there still leads the destructor to a drop, which IF EXISTS makes
    // harmless.
    t->name_ = QStringLiteral("sl_t_%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    if (!admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' LC_CTYPE 'C.UTF-8' "
                                      "LC_COLLATE 'C'")
                           .arg(t->name_))) {
        ADD_FAILURE() << "CREATE DATABASE failed: " << ErrorsText(admin).toStdString();
        return nullptr;
    }
    t->connectionString_ = serverString(t->name_);
    // Extensions belong to one database, so citext needs a connection to the new one, not the
    // admin connection.
    Connection c;
    if (!c.open(t->connectionString_, 2) || !c.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))) {
        ADD_FAILURE() << "citext: " << ErrorsText(c).toStdString();
        return t; // dropped by the destructor
    }
    return t;
}

// SQLite needs no step here: the QTemporaryDir in dir_ removes its folder along with the file.
TestDatabase::~TestDatabase()
{
    if (engine_ == Engine::PostgreSQL && !name_.isEmpty())
        DropTestDatabases({name_});
}

void DropTestDatabases(const QStringList& names)
{
    if (names.isEmpty() || !PostgresAvailable())
        return;
    const QString superuser = env("STOCKLANE_PG_SUPER_USER");
    Connection admin;
    if (!admin.open(serverString(QStringLiteral("postgres"), superuser.isEmpty() ? env("STOCKLANE_PG_USER") : superuser),
                    2)) {
        ADD_FAILURE() << "cannot reach the test server to drop " << names.join(", ").toStdString() << ": "
                      << ErrorsText(admin).toStdString();
        return;
    }
    admin.execute(QStringLiteral("SET client_min_messages = warning")); // no notice for each name not there
    for (const QString& name : names) {
        // Only what a test made: the superuser drops anything, the server's own databases too.
        if (!name.startsWith(QLatin1String("sl_t_")))
            continue;
        const QString drop =
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Dialect::postgres().quoteExactIdentifier(name));
        // Sessions that are still ending (55006), or that a login which is not the superuser may
        // not end (42501), pass by waiting; nothing else does.
        QDeadlineTimer deadline(120000);
        while (!admin.execute(drop)) {
            const long code = admin.errors().value(0).number;
            if ((code != 55006 && code != 42501) || deadline.hasExpired()) {
                ADD_FAILURE() << "the database " << name.toStdString() << " stays: " << ErrorsText(admin).toStdString();
                break;
            }
            QThread::msleep(100);
        }
    }
}

// The result is never null, even when opening fails; callers check isOpen().
std::unique_ptr<Connection> TestDatabase::connect() const
{
    auto c = std::make_unique<Connection>();
    if (!c->open(connectionString_, kind()))
        ADD_FAILURE() << "cannot open the test database: " << ErrorsText(*c).toStdString();
    return c;
}

void EngineTest::SetUp()
{
    if (engine() == Engine::PostgreSQL && !PostgresAvailable())
        GTEST_SKIP() << "PostgreSQL test server not configured (STOCKLANE_PG_* unset)";
    db = TestDatabase::create(engine());
    // A fatal failure or a skip in SetUp bypasses the test body, but TearDown still runs, so it
    // must cope with null pointers.
    ASSERT_TRUE(db) << "could not create the " << EngineName(engine()) << " test database";
    conn = db->connect();
    ASSERT_TRUE(conn && conn->isOpen());
}

void EngineTest::TearDown()
{
    // The connection closes first, so that no session or open file of the fixture's own is in the
    // way when the database is removed.
    conn.reset();
    db.reset();
}

TestLogins::TestLogins() = default;

bool TestLogins::open()
{
    if (maker_.isOpen())
        return true;
    const QString maker = env("STOCKLANE_PG_ROLES_USER");
    if (maker.isEmpty()) {
        ADD_FAILURE() << "STOCKLANE_PG_ROLES_USER is not set: start the test server anew (scripts/pg-server)";
        return false;
    }
    if (maker_.open(serverString(QStringLiteral("postgres"), maker), 2))
        return true;
    ADD_FAILURE() << "cannot reach the test server as " << maker.toStdString() << ": " << ErrorsText(maker_).toStdString();
    return false;
}

TestLogins::~TestLogins()
{
    // PostgreSQL refuses to drop a role that still owns objects or holds rights, hence the
    // databases must be gone by now.
    for (const QString& login : made_)
        if (!maker_.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login)))
            ADD_FAILURE() << "the login " << login.toStdString() << " stays: " << ErrorsText(maker_).toStdString();
}

QString TestLogins::make(const QString& base, const QString& options)
{
    const QString login = base + QString::number(QRandomGenerator::global()->generate(), 36);
    if (!open())
        return QString();
    // The options go in as plain SQL after the password, so "CREATEDB" ends the statement as it
    // stands.
    if (!maker_.execute(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD %2 %3")
                            .arg(login, quoted(env("STOCKLANE_PG_PASSWORD")), options))) {
        ADD_FAILURE() << "cannot make the login " << login.toStdString() << ": " << ErrorsText(maker_).toStdString();
        return QString();
    }
    // Noted only once the role exists, so the destructor drops just what was made here. A role
    // created through run() is not in this list, and its test must drop it.
    made_ << login;
    return login;
}

bool TestLogins::run(const QString& sql)
{
    if (!open())
        return false;
    if (maker_.execute(sql))
        return true;
    ADD_FAILURE() << sql.toStdString() << ": " << ErrorsText(maker_).toStdString();
    return false;
}
