// What a server database must be for the program to work in it: a server box it reads as meant,
// the encoding and locale the program's databases are made with, and the program's own tables
// (on both engines, as the restores check an archive's database).
#include "database/pgdatabase.h"
#include "database/schema.h"
#include "database/schemacatalog.h"

#include "support/testdb.h"

#include <algorithm>

namespace {

TEST(PgServerPort, TheServerBoxTakesAHostBeforeAPortTheServerCanListenOnAndIPv6InBrackets)
{
    const QString portWords = "The port of the server \"%1\" must be a number from 1 to 65535";
    const QString noServer = "The server \"%1\" names no server: give its name or address before the port";
    const QString noForm = "The server \"%1\" is written in none of the forms the program reads: a name or address "
                           "(localhost), the same with a colon and the port (localhost:5433), or an IPv6 address, in "
                           "brackets before a port (::1, [::1]:5433).";
    const struct Case {
        const char* server;
        QString refusal; // empty: taken; %1 is the server as typed
        const char* host;
        int port;
    } cases[] = {
        {"", "", "localhost", 5432},
        {"localhost", "", "localhost", 5432},
        {"192.168.1.10:5433", "", "192.168.1.10", 5433},
        {" db.example.com:1 ", "", "db.example.com", 1},
        {"localhost:65535", "", "localhost", 65535},
        {"::1", "", "::1", 5432}, // a bare IPv6 address is all host
        {"fe80::1%eth0", "", "fe80::1%eth0", 5432},
        {"[::1]", "", "::1", 5432},
        {"[::1]:5493", "", "::1", 5493},
        {"[fe80::1%eth0]:6000", "", "fe80::1%eth0", 6000},
        {":5493", noServer, "", 0},
        {"[]:5493", noServer, "", 0},
        {"[]", noServer, "", 0},
        {"localhost:abc", portWords, "", 0},
        {"host:", portWords, "", 0},
        {"host:0", portWords, "", 0},
        {"host:65536", portWords, "", 0},
        {"host:+80", portWords, "", 0},
        {"localhost:54 32", portWords, "", 0},
        {"[::1]:0", portWords, "", 0},
        {"[::1", noForm, "", 0},
        {"[::1]5493", noForm, "", 0},
        {"localhost:5432:1", noForm, "", 0},
        {"a:b:c", noForm, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        QString error;
        EXPECT_EQ(CheckPgServerPort(c.server, &error), c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(error.startsWith(c.refusal.arg(QString(c.server).trimmed()))) << error.toStdString();
            continue;
        }
        // What the data layer connects to, and how messages name it.
        const PgServerLogin login{c.server, "u", "p"};
        EXPECT_EQ(login.host(), c.host);
        EXPECT_EQ(login.port(), c.port);
        const QString host = QString(c.host).contains(':') ? "[" + QString(c.host) + "]" : QString(c.host);
        EXPECT_EQ(login.address(), host + ":" + QString::number(c.port));
    }
    // The examples the refusals give are forms the box takes.
    QString error;
    CheckPgServerPort(":5493", &error);
    EXPECT_TRUE(error.endsWith("(for example localhost:5493).")) << error.toStdString();
    CheckPgServerPort("[::1]:0", &error);
    EXPECT_TRUE(error.endsWith("(for example [::1]:5432).")) << error.toStdString();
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

TEST_F(PgProgramDatabase, ItsLocaleIsRead)
{
    PgDatabaseLocale locale;
    ASSERT_TRUE(ReadPgDatabaseLocale(*conn, &locale));
    EXPECT_EQ(QStringList({locale.encoding, locale.collate, locale.ctype}), QStringList({"UTF8", "C", "C.UTF-8"}));
    EXPECT_TRUE(IsProgramDatabaseLocale(locale));
}

// What a database lacks of the program's tables, on both engines: the --open-server check and
// the restores' check of what an archive holds.
class ProgramTables : public EngineTest {};

TEST_P(ProgramTables, WhatTheDatabaseLacksIsNamedAndAnotherProgramsTablesDoNotCount)
{
    InstallSchemaInfo();
    Connection& c = *conn;
    QStringList missing;
    bool holdsTables = true;
    ASSERT_TRUE(MissingProgramTables(c, &missing, &holdsTables));
    EXPECT_EQ(missing.size(), CatalogTables().size()) << "an empty database lacks them all";
    EXPECT_FALSE(holdsTables);

    ASSERT_TRUE(CreateDatabaseObjects(c)) << ErrorsText(c).toStdString();
    ASSERT_TRUE(MissingProgramTables(c, &missing, &holdsTables));
    EXPECT_EQ(missing, QStringList());
    EXPECT_TRUE(holdsTables);

    // Another program's company table in its place, a table gone, the schema stamp's column
    // gone; on the server a table of the same name in a schema the login does not search, or
    // spelt in other letters, does not count.
    const bool server = engine() == Engine::PostgreSQL;
    if (server)
        ASSERT_TRUE(c.execute("set client_min_messages = warning")); // the views dropped with them
    const QString cascade = server ? " cascade" : "";
    ASSERT_TRUE(c.execute("drop table company" + cascade)) << ErrorsText(c).toStdString();
    ASSERT_TRUE(c.execute("create table company (id integer primary key, name text)"));
    ASSERT_TRUE(c.execute("drop table vendor" + cascade)) << ErrorsText(c).toStdString();
    ASSERT_TRUE(c.execute("create table vendorlist (vendorkey integer)"));
    ASSERT_TRUE(c.execute("drop table warehouse" + cascade)) << ErrorsText(c).toStdString();
    ASSERT_TRUE(c.execute("create table WAREHOUSE (pkey integer primary key, FullName text)"));
    if (server) {
        ASSERT_TRUE(c.execute("drop table status cascade"));
        ASSERT_TRUE(c.execute("create table \"Status\" (statuscode integer)"));
        ASSERT_TRUE(c.execute("create schema elsewhere"));
        ASSERT_TRUE(c.execute("create table elsewhere.vendor (vendorkey integer)"));
    }
    ASSERT_TRUE(MissingProgramTables(c, &missing));
    QStringList expected = {"table vendor", "column company.companykey", "column company.taxhead"};
    if (server)
        expected.insert(1, "table status");
    std::sort(expected.begin(), expected.end());
    QStringList sorted = missing;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(MissingProgramTablesText(missing).count(','), 2);
    EXPECT_EQ(MissingProgramTablesText({"table a", "table b", "table c", "table d", "table e"}),
              "table a, table b, table c and 2 more");
}

STOCKLANE_BOTH_ENGINES(ProgramTables);

TEST_F(PgProgramDatabase, TheCreateAndDropDatabaseLinesQuoteOnlyWhatTheServerWould)
{
    const QString settings = " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8';";
    EXPECT_EQ(PgCreateDatabaseStatement(*conn, "shop", "stock"), "CREATE DATABASE shop OWNER stock" + settings);
    EXPECT_EQ(PgCreateDatabaseStatement(*conn, "My \"Shop\"", "user"),
              "CREATE DATABASE \"My \"\"Shop\"\"\" OWNER \"user\"" + settings);
    EXPECT_EQ(PgDropDatabaseStatement(*conn, "shop"), "DROP DATABASE shop;");
    EXPECT_EQ(PgDropDatabaseStatement(*conn, "Shop 2"), "DROP DATABASE \"Shop 2\";");
}

} // namespace
