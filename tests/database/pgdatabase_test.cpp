// What a server database must be for the program to work in it: a port that is a number, the
// encoding and locale the program's databases are made with, and the program's own tables.
#include "database/pgdatabase.h"
#include "database/schemacatalog.h"

#include "support/testdb.h"

namespace {

TEST(PgServerPort, APortAfterTheServersNameMustBeANumberTheServerCanListenOn)
{
    const struct Case {
        const char* server;
        bool taken;
    } cases[] = {
        {"", true},           {"localhost", true},     {"192.168.1.10:5433", true}, {" db.example.com:1 ", true},
        {"::1", true},        {"localhost:65535", true}, {"localhost:abc", false},   {"localhost:", false},
        {":5432", false},     {"localhost:0", false},  {"localhost:65536", false},  {"localhost:54 32", false},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(CheckPgServerPort(c.server, &error), c.taken) << c.server;
        if (!c.taken)
            EXPECT_TRUE(error.startsWith(QString("The port of the server \"%1\" must be a number from 1 to 65535")
                                             .arg(QString(c.server).trimmed())))
                << error.toStdString();
    }
}

TEST(PgDatabaseLocale, OnlyUtf8WithCollationCAndCharacterTypeCUtf8IsTheProgramsOne)
{
    const struct Case {
        PgDatabaseLocale locale;
        bool programs;
    } cases[] = {
        {{"UTF8", "C", "C.UTF-8"}, true},
        {{"UTF8", "C", "C.utf8"}, true},
        {{"LATIN1", "C", "C"}, false},
        {{"SQL_ASCII", "C", "C.UTF-8"}, false},
        {{"UTF8", "C", "C"}, false}, // folds no letters but ASCII
        {{"UTF8", "en_US.UTF-8", "C.UTF-8"}, false},
        {{"UTF8", "C", "en_US.UTF-8"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsProgramDatabaseLocale(c.locale), c.programs)
            << c.locale.encoding.toStdString() << " " << c.locale.collate.toStdString() << " "
            << c.locale.ctype.toStdString();
}

class PgProgramDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured";
        InstallSchemaInfo();
        db = TestDatabase::create(Engine::PostgreSQL);
        ASSERT_TRUE(db);
        conn = db->connect();
    }
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Connection> conn;
};

TEST_F(PgProgramDatabase, TheTablesTheDatabaseLacksAreNamedAndItsLocaleRead)
{
    Connection& c = *conn;
    QStringList missing;
    ASSERT_TRUE(PgMissingProgramTables(c, &missing));
    EXPECT_EQ(missing.size(), CatalogTables().size()) << "an empty database lacks them all";

    ASSERT_TRUE(BuildServerCompanyDatabase(c, TableScriptForRun(TableScriptText()))) << ErrorsText(c).toStdString();
    ASSERT_TRUE(PgMissingProgramTables(c, &missing));
    EXPECT_EQ(missing, QStringList());

    // Another program's company table in its place, a table gone; a table of the same name in
    // a schema the login does not search does not count.
    ASSERT_TRUE(c.execute("set client_min_messages = warning")); // the views dropped with them
    ASSERT_TRUE(c.execute("drop table company cascade"));
    ASSERT_TRUE(c.execute("create table company (id integer primary key, name text)"));
    ASSERT_TRUE(c.execute("drop table vendor cascade"));
    ASSERT_TRUE(c.execute("create schema elsewhere"));
    ASSERT_TRUE(c.execute("create table elsewhere.vendor (vendorkey integer)"));
    ASSERT_TRUE(PgMissingProgramTables(c, &missing));
    EXPECT_EQ(missing, (QStringList{"table vendor", "column company.companykey"}));

    PgDatabaseLocale locale;
    ASSERT_TRUE(ReadPgDatabaseLocale(c, &locale));
    EXPECT_EQ(QStringList({locale.encoding, locale.collate, locale.ctype}), QStringList({"UTF8", "C", "C.UTF-8"}));
    EXPECT_TRUE(IsProgramDatabaseLocale(locale));
}

TEST_F(PgProgramDatabase, TheCreateDatabaseLineQuotesOnlyWhatTheServerWould)
{
    const QString settings = " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8';";
    EXPECT_EQ(PgCreateDatabaseStatement(*conn, "shop", "stock"), "CREATE DATABASE shop OWNER stock" + settings);
    EXPECT_EQ(PgCreateDatabaseStatement(*conn, "My \"Shop\"", "user"),
              "CREATE DATABASE \"My \"\"Shop\"\"\" OWNER \"user\"" + settings);
}

} // namespace
