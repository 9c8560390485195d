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
        bool passwordTaken;
        PgRefusal refusal;
    } cases[] = {
        {"", false, PgRefusal::NoAnswer},          // no server sent a word
        {"57P03", false, PgRefusal::NoAnswer},     // starting up or shutting down
        {"08P01", false, PgRefusal::NoAnswer},     // the connection itself failed
        {"28P01", true, PgRefusal::LoginRefused},  // wrong password, expired, or no such login
        {"28000", false, PgRefusal::HostRefused},  // pg_hba.conf refuses before asking the password
        {"28000", true, PgRefusal::LoginDisabled}, // the role may not log in (NOLOGIN)
        {"42501", true, PgRefusal::NoConnectRight},
        {"3D000", true, PgRefusal::NoDatabase},
        {"53300", true, PgRefusal::TooManyConnections},
        {"XX000", true, PgRefusal::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PgRefusalOfCode(c.code, c.passwordTaken), c.refusal) << c.code;
}

// Each step the server refuses, asked of the real server: what the old way of telling them
// (whether the login reaches the maintenance database) got wrong among them: a login kept out of
// "postgres" asking for a database that is not there, and one without the right to connect; a
// login that may not log in is told apart from pg_hba.conf by the password it was asked first.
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
    // Logins the administrator shut out: no retyping lets them in.
    TestLogins logins;
    const QString disabled = logins.make("sl_t_nologin_"), expired = logins.make("sl_t_expired_"),
                  limited = logins.make("sl_t_limited_");
    ASSERT_TRUE(logins.run("ALTER ROLE " + disabled + " NOLOGIN"));
    ASSERT_TRUE(logins.run("ALTER ROLE " + expired + " VALID UNTIL '2001-01-01'"));
    ASSERT_TRUE(logins.run("ALTER ROLE " + limited + " CONNECTION LIMIT 0"));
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
        {"a login kept out of postgres", at(server, "postgres", confined, password), PgRefusal::HostRefused, "28000"},
        {"that login, no database of the name", at(server, db->name() + "_none", confined, password),
         PgRefusal::NoDatabase, "3D000"},
        {"no right to connect", at(server, closed->name(), plain, password), PgRefusal::NoConnectRight, "42501"},
        {"a login that may not log in", at(server, db->name(), disabled, password), PgRefusal::LoginDisabled, "28000"},
        {"that login, a wrong password", at(server, db->name(), disabled, password + "x"), PgRefusal::LoginRefused,
         "28P01"},
        {"an expired password, told as a wrong one", at(server, db->name(), expired, password),
         PgRefusal::LoginRefused, "28P01"},
        {"a connection limit of 0", at(server, db->name(), limited, password), PgRefusal::TooManyConnections, "53300"},
        {"a database that opens", at(server, db->name(), user, password), PgRefusal::Other, ""},
    };
    for (const auto& c : cases) {
        QString code = "unset";
        EXPECT_EQ(ReadPgRefusal(c.connectionString, &code), c.refusal) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
}

} // namespace
