// Why a PostgreSQL server refused a connection, told by the code it answered with: the table of
// codes, and the real server refusing each step.
#include "core/data/pgrefusal.h"

#include "core/data/connectionstring.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

TEST(PgRefusalOfCode, EachClassOfRefusalIsToldApart)
{
    const struct {
        const char* code;
        PgRefusal refusal;
    } cases[] = {
        {"", PgRefusal::NoAnswer},          // no server sent a word
        {"57P03", PgRefusal::NoAnswer},     // starting up or shutting down
        {"08P01", PgRefusal::NoAnswer},     // the connection itself failed
        {"28P01", PgRefusal::LoginRefused}, // wrong password, or no such login
        {"28000", PgRefusal::LoginRefused}, // pg_hba.conf refuses, or the role may not log in
        {"42501", PgRefusal::LoginRefused}, // no CONNECT right on the database
        {"3D000", PgRefusal::NoDatabase},
        {"53300", PgRefusal::Other}, // too many connections
        {"XX000", PgRefusal::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PgRefusalOfCode(c.code), c.refusal) << c.code;
}

// Each step the server refuses, asked of the real server: what the old way of telling them
// (whether the login reaches the maintenance database) got wrong among them: a login kept out of
// "postgres" asking for a database that is not there, and one without the right to connect.
TEST(PgRefusal, TheServerTellsWhichStepItRefusedByItsCode)
{
    if (!PostgresAvailable())
        GTEST_SKIP() << "PostgreSQL test server not configured";
    const std::unique_ptr<TestDatabase> db = TestDatabase::create(Engine::PostgreSQL);
    ASSERT_TRUE(db);
    const QString server = qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT");
    const QString user = qEnvironmentVariable("STOCKLANE_PG_USER");
    const QString password = qEnvironmentVariable("STOCKLANE_PG_PASSWORD");
    const QString plain = qEnvironmentVariable("STOCKLANE_PG_PLAIN_USER", "stocklane_plain");
    const QString confined = qEnvironmentVariable("STOCKLANE_PG_CONFINED_USER", "stocklane_confined");
    // A database the plain login may not connect to.
    const std::unique_ptr<TestDatabase> closed = TestDatabase::create(Engine::PostgreSQL);
    ASSERT_TRUE(closed);
    ASSERT_TRUE(closed->connect()->execute("REVOKE CONNECT ON DATABASE " + closed->name() + " FROM PUBLIC"));
    const auto at = [&](const QString& s, const QString& database, const QString& u, const QString& p) {
        return ConnectionStringFor(2, database, u, p, s, QString());
    };
    const struct {
        const char* what;
        QString connectionString;
        PgRefusal refusal;
        QString code;
    } cases[] = {
        {"nothing at the port", at(server.section(':', 0, 0) + ":1", db->name(), user, password), PgRefusal::NoAnswer, ""},
        {"a wrong password", at(server, db->name(), user, password + "x"), PgRefusal::LoginRefused, "28P01"},
        {"a login that is not there", at(server, db->name(), "sl_t_nobody", password), PgRefusal::LoginRefused,
         "28P01"},
        {"no password where one is asked", at(server, db->name(), user, ""), PgRefusal::LoginRefused, ""},
        {"no database of the name", at(server, db->name() + "_none", user, password), PgRefusal::NoDatabase, "3D000"},
        {"a login kept out of postgres", at(server, "postgres", confined, password), PgRefusal::LoginRefused, "28000"},
        {"that login, no database of the name", at(server, db->name() + "_none", confined, password),
         PgRefusal::NoDatabase, "3D000"},
        {"no right to connect", at(server, closed->name(), plain, password), PgRefusal::LoginRefused, "42501"},
        {"a database that opens", at(server, db->name(), user, password), PgRefusal::Other, ""},
    };
    for (const auto& c : cases) {
        QString code = "unset";
        EXPECT_EQ(ReadPgRefusal(c.connectionString, &code), c.refusal) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
}

} // namespace
