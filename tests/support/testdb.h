#pragma once
// Throwaway company databases on both engines: a fresh SQLite file in a temporary folder,
// or a fresh PostgreSQL database on the server that scripts/test started (STOCKLANE_PG_*
// environment variables). Every test that touches data runs on both engines.
#include "core/data/connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

enum class Engine { SQLite, PostgreSQL };

std::string EngineName(Engine e);
// True when the PostgreSQL server's environment is present.
bool PostgresAvailable();
// Creates an empty SQLite database file (the data layer refuses to create missing files).
bool CreateEmptySqliteFile(const QString& path);
// The errors of a connection, one "number - description" line each, for failure messages.
QString ErrorsText(const Connection& c);
// One field's values from the current row to the end, joined by "," (rows as one short string).
QString FieldFromHere(Recordset& rs, const QString& field);
// The rows of a query as "a|b|c" lines for whole-row comparisons: Null as "~", Yes/No columns as
// stored (0/1). A failed query adds a test failure and gives no rows.
QStringList QueryRows(Connection& c, const QString& sql, const QVariantList& binds = {});

// Drops the server's databases of these names that exist, first ending every session on them
// (the test's own programs' among them, which may still be closing): as the server's superuser
// (STOCKLANE_PG_SUPER_USER), who may end anyone's session, else as the program's login, waiting
// with a generous bound until the server lets them go. Drop them before the logins that own or
// have rights in them (TestLogins). Only the tests' own names are dropped (they begin with
// "sl_t_"): others are left alone. A database that stays is a test failure naming why.
void DropTestDatabases(const QStringList& names);

class TestDatabase {
public:
    // A fresh empty database; PostgreSQL ones are made UTF8, LC_CTYPE C.UTF-8, LC_COLLATE C
    // from template0, with the citext extension.
    static std::unique_ptr<TestDatabase> create(Engine engine);
    ~TestDatabase(); // drops it

    Engine engine() const { return engine_; }
    // The connection string in the shape BuildConnectionString gives (kind 5 / kind 2).
    QString connectionString() const { return connectionString_; }
    // Its provider kind: 5 or 2.
    long kind() const { return engine_ == Engine::SQLite ? 5 : 2; }
    // SQLite: the file; PostgreSQL: the database name.
    QString name() const { return name_; }
    // A new open connection to it.
    std::unique_ptr<Connection> connect() const;

private:
    Engine engine_ = Engine::SQLite;
    QString connectionString_;
    QString name_;
    std::unique_ptr<QTemporaryDir> dir_;
};

// A test that runs on both engines: TEST_P(MySuite, ...) with `class MySuite : public EngineTest {}`
// and STOCKLANE_BOTH_ENGINES(MySuite). SetUp makes db and conn (skips PostgreSQL when absent).
class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    Engine engine() const { return GetParam(); }
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Connection> conn;
};

#define STOCKLANE_BOTH_ENGINES(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                  \
                             ::testing::Values(Engine::SQLite, Engine::PostgreSQL),           \
                             [](const ::testing::TestParamInfo<Engine>& i) { return EngineName(i.param); })

// Logins of a test's own on the PostgreSQL server (a second desk's, a member of another login, a
// login a dump names), made by the login that may make logins (STOCKLANE_PG_ROLES_USER) with
// the test password, and dropped when this goes: it must outlive the databases they own or have
// rights in.
class TestLogins {
public:
    TestLogins();
    ~TestLogins();
    // A new login named base plus a random part, with CREATE ROLE's options ("CREATEDB", "IN ROLE
    // stocklane"); empty, with a failure recorded, when it cannot be made.
    QString make(const QString& base, const QString& options = QString());
    // A statement run as the maker (GRANT a TO b, DROP ROLE).
    bool run(const QString& sql);

private:
    bool open(); // the maker's connection, on first use
    Connection maker_;
    QStringList made_;
};
