// What a server database must be for the program to work in it: a server box it reads as meant,
// the encoding and locale the program's databases are made with, and the program's own tables
// (on both engines, as the restores check an archive's database).
#include "database/pgdatabase.h"
#include "database/pgrights.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/versioncheck.h"
#include "damagedschema.h"
#include "database/viewregistry.h"

#include "support/testdb.h"

#include <QScopeGuard>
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
    // A connection to the database as login.
    std::unique_ptr<Connection> as(const QString& login)
    {
        auto c = std::make_unique<Connection>();
        const PgServerLogin l{qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT"),
                              login, qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
        EXPECT_TRUE(c->open(PgConnectionString(l, db->name()), 2)) << login.toStdString() << ": "
                                                                   << ErrorsText(*c).toStdString();
        return c;
    }
    TestLogins logins; // outlives the database, where they have rights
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

// What a database lacks of what the program uses, on both engines: the --open-server check and
// the restores' check of what an archive holds.
class ProgramTables : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InstallSchemaInfo();
        server = engine() == Engine::PostgreSQL;
        if (server)
            exec("set client_min_messages = warning"); // the views dropped with what they read
    }
    void exec(const QString& sql)
    {
        ASSERT_TRUE(conn->execute(sql)) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
    }
    QString cascade() const { return server ? " cascade" : ""; }
    bool server = false;
};

TEST_P(ProgramTables, WhatTheDatabaseLacksIsNamedAndAnotherProgramsTablesDoNotCount)
{
    Connection& c = *conn;
    QStringList missing;
    bool holdsTables = true;
    ASSERT_TRUE(MissingAfterVersionCheck(c, &missing, &holdsTables));
    EXPECT_EQ(missing.size(), CatalogTables().size() + AllViews().size()) << "an empty database lacks them all";
    EXPECT_FALSE(holdsTables);
    EXPECT_TRUE(LacksEveryProgramTable(missing));

    ASSERT_TRUE(CreateDatabaseObjects(c)) << ErrorsText(c).toStdString();
    ASSERT_TRUE(MissingAfterVersionCheck(c, &missing, &holdsTables));
    EXPECT_EQ(missing, QStringList());
    EXPECT_TRUE(holdsTables);

    // Another program's company table in its place (which the version check cannot read), a
    // table gone; on the server a table of the same name in a schema the login does not search,
    // or spelt in other letters, does not count.
    exec("drop table company" + cascade());
    exec("create table company (id integer primary key, name text)");
    exec("drop table vendor" + cascade());
    exec("create table vendorlist (vendorkey integer)");
    exec("drop table warehouse" + cascade());
    exec("create table WAREHOUSE (pkey integer primary key, FullName text)");
    if (server) {
        exec("drop table status cascade");
        exec("create table \"Status\" (statuscode integer)");
        exec("create schema elsewhere");
        exec("create table elsewhere.vendor (vendorkey integer)");
    }
    ASSERT_TRUE(MissingAfterVersionCheck(c, &missing));
    for (const char* lacked : {"table vendor", "column company.companykey", "column company.taxhead",
                               "column warehouse.warehousename", "column warehouse.address1"})
        EXPECT_TRUE(missing.contains(lacked)) << lacked;
    EXPECT_EQ(missing.contains("table status"), server);
    EXPECT_FALSE(missing.contains("table warehouse"));
    EXPECT_FALSE(missing.contains("column warehouse.pkey"));
    EXPECT_FALSE(missing.contains("column warehouse.fullname"));
    EXPECT_FALSE(LacksEveryProgramTable(missing)) << "the program's other tables are there";
    EXPECT_EQ(MissingProgramTablesText(missing).count(','), 2);
    EXPECT_EQ(MissingProgramTablesText({"table a", "table b", "table c", "table d", "table e"}),
              "table a, table b, table c and 2 more");
}

// Every column and every view counts, after the version check has brought an older database up
// to date as the program's start would: that check is taken back, the database left as it was.
TEST_P(ProgramTables, EveryColumnAndViewCountsOnceTheVersionCheckHasRun)
{
    Connection& c = *conn;
    ASSERT_TRUE(CreateDatabaseObjects(c)) << ErrorsText(c).toStdString();
    // An older database whose report view the version check makes anew.
    exec("insert into Company (CompanyNomer, TaxHead) values ('01', '1.0.0')");
    exec("drop view TransferReport");
    QStringList missing;
    ASSERT_TRUE(MissingProgramTables(c, &missing));
    EXPECT_EQ(missing, QStringList{"view transferreport"});
    ASSERT_TRUE(MissingAfterVersionCheck(c, &missing));
    EXPECT_EQ(missing, QStringList());
    ASSERT_TRUE(MissingProgramTables(c, &missing));
    EXPECT_EQ(missing, QStringList{"view transferreport"}) << "the check's upgrade is taken back";
    EXPECT_EQ(c.scalar("select TaxHead from Company").toString(), "1.0.0");

    // Columns and a view gone: named, tables first, in the catalogue's order.
    ASSERT_TRUE(DropColumnUnderViews(c, "Customer", "ResaleNumber")) << ErrorsText(c).toStdString();
    ASSERT_TRUE(DropColumnUnderViews(c, "Vendor", "AltContact")) << ErrorsText(c).toStdString();
    exec("drop view if exists TransferReport"); // made again on SQLite
    exec("drop view CustomerBalance2" + cascade());
    ASSERT_TRUE(MissingAfterVersionCheck(c, &missing));
    ASSERT_GE(missing.size(), 3) << missing.join(", ").toStdString();
    EXPECT_EQ(missing.mid(0, 3),
              (QStringList{"column customer.resalenumber", "column vendor.altcontact", "view customerbalance2"}));
    EXPECT_FALSE(LacksEveryProgramTable(missing));
    EXPECT_EQ(c.scalar("select TaxHead from Company").toString(), "1.0.0");
}

STOCKLANE_BOTH_ENGINES(ProgramTables);

TEST_F(PgProgramDatabase, TheAdministratorsLinesQuoteOnlyWhatTheServerWould)
{
    EXPECT_EQ(PgAllowCreateDatabasesStatement(*conn, "stock"), "ALTER ROLE stock CREATEDB;");
    EXPECT_EQ(PgAllowCreateDatabasesStatement(*conn, "Stock \"Keeper\""), "ALTER ROLE \"Stock \"\"Keeper\"\"\" CREATEDB;");
    const QString settings = " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8';";
    EXPECT_EQ(PgCreateDatabaseStatement(*conn, "shop", "stock"), "CREATE DATABASE shop OWNER stock" + settings);
    EXPECT_EQ(PgCreateDatabaseStatement(*conn, "My \"Shop\"", "user"),
              "CREATE DATABASE \"My \"\"Shop\"\"\" OWNER \"user\"" + settings);
    EXPECT_EQ(PgDropDatabaseStatement(*conn, "shop"), "DROP DATABASE shop;");
    EXPECT_EQ(PgDropDatabaseStatement(*conn, "Shop 2"), "DROP DATABASE \"Shop 2\";");
    EXPECT_EQ(PgGrantMembershipStatement(*conn, {"stock"}, "clerk"), "GRANT stock TO clerk;");
    EXPECT_EQ(PgGrantMembershipStatement(*conn, {"stock", "Old Owner"}, "Clerk"),
              "GRANT stock, \"Old Owner\" TO \"Clerk\";");
    EXPECT_EQ(PgDatabaseOwnerStatement(*conn, "shop3", "stock"), "ALTER DATABASE shop3 OWNER TO stock;");
}

// Tables a superuser owns: no membership is offered (it would make the desk's login one), but
// rights on the tables, which the administrator's line, run as written, gives.
TEST_F(PgProgramDatabase, TablesOfASuperuserAreOfferedAsRightsNotAsMembership)
{
    const QString super = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
    if (super.isEmpty())
        GTEST_SKIP() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
    ASSERT_TRUE(BuildServerCompanyDatabase(*conn, TableScriptForRun(TableScriptText()))) << ErrorsText(*conn).toStdString();
    auto administrator = as(super);
    ASSERT_TRUE(administrator->execute(GiveTablesStatement(super))) << ErrorsText(*administrator).toStdString();
    const QString desk = logins.make("sl_t_desk_");
    PgMissingRights lacking;
    ASSERT_TRUE(ReadPgMissingRights(*as(desk), &lacking));
    ASSERT_FALSE(lacking.relations.isEmpty());
    EXPECT_TRUE(lacking.superuserOwner);
    EXPECT_EQ(lacking.owners, QStringList{super});
    EXPECT_EQ(lacking.schemas, QStringList{"public"});
    const QString line = PgGrantTableRightsStatement(*administrator, lacking.schemas, desk);
    EXPECT_EQ(line, QString("GRANT USAGE ON SCHEMA public TO %1; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN "
                            "SCHEMA public TO %1; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1;")
                        .arg(desk));
    EXPECT_EQ(PgMendRightsLines(*administrator, lacking, desk, db->name()), "\\c " + db->name() + "\n" + line)
        << "run in the database";
    ASSERT_TRUE(administrator->execute(line)) << ErrorsText(*administrator).toStdString();
    ASSERT_TRUE(ReadPgMissingRights(*as(desk), &lacking));
    EXPECT_EQ(lacking.relations, QStringList());
    EXPECT_EQ(PgGrantTableRightsStatement(*conn, {"public", "My Shop"}, "Clerk"),
              "GRANT USAGE ON SCHEMA public, \"My Shop\" TO \"Clerk\"; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL "
              "TABLES IN SCHEMA public, \"My Shop\" TO \"Clerk\"; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN "
              "SCHEMA public, \"My Shop\" TO \"Clerk\";");
}

// The administrator's lines for a login that lacks the rights on the tables, whichever way the
// memberships go, each run as written (psql's \c as a connection to the database it names): a
// GRANT where the owner is no member of the login; where it is one, directly or through a second
// role (a shop a member restored with an older version: the tables the member's, the member the
// program login's), the GRANT the other way round, which the server refuses, gives way to the
// owner's objects given to the login, the database with them. A membership the login holds is
// never offered: where the owner lost its own rights, they go back to the owner; where the login
// takes on no rights of its roles (NOINHERIT), the rights go to the login. Then neither lacks
// anything.
TEST_F(PgProgramDatabase, TheLinesOfferedRunAsWrittenWhicheverWayTheMembershipsGo)
{
    const QString super = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
    if (super.isEmpty())
        GTEST_SKIP() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
    ASSERT_TRUE(BuildServerCompanyDatabase(*conn, TableScriptForRun(TableScriptText()))) << ErrorsText(*conn).toStdString();
    auto administrator = as(super);
    const auto backToTheProgram = qScopeGuard([&] {
        administrator->execute("ALTER DATABASE " + db->name() + " OWNER TO " + qEnvironmentVariable("STOCKLANE_PG_USER"));
    });
    // Lines run as written by a login: a first "\c name" connects to that database.
    const auto run = [&](const QString& lines, const QString& by) {
        QStringList statements = lines.split('\n');
        const QString database = statements.first().startsWith("\\c ") ? statements.takeFirst().mid(3) : db->name();
        Connection c;
        PgServerLogin l{qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT"), by,
                        qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
        ASSERT_TRUE(c.open(PgConnectionString(l, database), 2)) << ErrorsText(c).toStdString();
        for (const QString& statement : statements)
            EXPECT_TRUE(c.execute(statement)) << statement.toStdString() << ": " << ErrorsText(c).toStdString();
    };
    // OwnTables: the login owns the tables and was refused its rights on one of them. InOwner:
    // the login is a member of the owner, whose rights on a table were taken. NoInherit: the
    // login is a member of the owner but takes on no rights of its roles.
    enum class Way { None, OwnerInLogin, OwnerInLoginThroughARole, OwnTables, InOwner, NoInherit };
    for (const Way way : {Way::None, Way::OwnerInLogin, Way::OwnerInLoginThroughARole, Way::OwnTables, Way::InOwner,
                          Way::NoInherit}) {
        SCOPED_TRACE(int(way));
        const QString login = logins.make("sl_t_stock_", way == Way::NoInherit ? "NOINHERIT" : "");
        const QString owner = way == Way::None || way == Way::InOwner || way == Way::NoInherit
                                ? logins.make("sl_t_clerk_")
                            : way == Way::OwnTables    ? login
                            : way == Way::OwnerInLogin
                                ? logins.make("sl_t_clerk_", "IN ROLE " + login)
                                : logins.make("sl_t_clerk_", "IN ROLE " + logins.make("sl_t_staff_", "IN ROLE " + login));
        if (way == Way::InOwner || way == Way::NoInherit)
            ASSERT_TRUE(logins.run("GRANT " + owner + " TO " + login));
        // The database and every table and view the owner's, as such a restore left them.
        ASSERT_TRUE(administrator->execute(GiveTablesStatement(owner))) << ErrorsText(*administrator).toStdString();
        ASSERT_TRUE(administrator->execute("ALTER DATABASE " + db->name() + " OWNER TO " + owner));
        if (way == Way::OwnTables)
            ASSERT_TRUE(administrator->execute("REVOKE INSERT ON company FROM " + login));
        if (way == Way::InOwner)
            ASSERT_TRUE(administrator->execute("REVOKE ALL ON company FROM " + owner));
        PgMissingRights lacking;
        ASSERT_TRUE(ReadPgMissingRights(*as(login), &lacking));
        ASSERT_FALSE(lacking.relations.isEmpty());
        EXPECT_EQ(lacking.owners, QStringList{owner});
        const QString lines = PgMendRightsLines(*conn, lacking, login, db->name());
        if (way == Way::None) {
            EXPECT_EQ(lines, "GRANT " + owner + " TO " + login + ";");
            run(lines, qEnvironmentVariable("STOCKLANE_PG_ROLES_USER"));
        } else if (way == Way::OwnTables) {
            EXPECT_EQ(lines, "\\c " + db->name() + "\n" + PgGrantTableRightsStatement(*conn, {"public"}, login))
                << "no line that changes nothing (REASSIGN OWNED BY a login TO itself)";
            run(lines, login);
        } else if (way == Way::InOwner || way == Way::NoInherit) {
            EXPECT_EQ(lines, "\\c " + db->name() + "\n"
                                 + PgGrantTableRightsStatement(*conn, {"public"}, way == Way::InOwner ? owner : login))
                << "no GRANT of the membership the login holds";
            run(lines, super);
        } else {
            EXPECT_EQ(lacking.ownersInLogin, QStringList{owner});
            EXPECT_FALSE(administrator->execute("GRANT " + owner + " TO " + login)) << "the server refuses it";
            EXPECT_EQ(lines, "\\c " + db->name() + "\nREASSIGN OWNED BY " + owner + " TO " + login + ";");
            run(lines, super);
            EXPECT_EQ(as(login)->scalar("select pg_get_userbyid(datdba) from pg_database where datname = "
                                        "current_database()")
                          .toString(),
                      login)
                << "the database goes with its tables";
        }
        for (const QString& who : {login, owner}) {
            ASSERT_TRUE(ReadPgMissingRights(*as(who), &lacking));
            EXPECT_EQ(lacking.relations, QStringList()) << who.toStdString();
        }
    }
}

// What the tables' rights leave out and a desk needs all the same: the schema the tables lie in,
// and a database that takes changes. Each told with the lines that mend it, which run as written
// as a superuser (psql's \c as a connection to the database it names) and leave nothing lacking:
// the schema given back to its owner where its rights were taken from it (every member of the
// database's owner reaches it then, and a new member through the membership), else to the login;
// a read-only setting reset where it was set.
TEST_F(PgProgramDatabase, TheSchemaAndADatabaseThatTakesNoChangesAreToldWithLinesThatRunAsWritten)
{
    const QString super = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
    if (super.isEmpty())
        GTEST_SKIP() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
    ASSERT_TRUE(BuildServerCompanyDatabase(*conn, TableScriptForRun(TableScriptText()))) << ErrorsText(*conn).toStdString();
    const QString owner = qEnvironmentVariable("STOCKLANE_PG_USER");
    const QString name = db->name();
    auto administrator = as(super);
    // As psql runs them: on the maintenance database (or one already in the database, as an
    // administrator who ran earlier lines there is) until "\c" connects to the database.
    const auto run = [&](const QString& lines, const QString& startIn) {
        Connection c;
        const PgServerLogin l{qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT"),
                              super, qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
        ASSERT_TRUE(c.open(PgConnectionString(l, startIn), 2));
        for (const QString& statement : lines.split('\n')) {
            if (statement == "\\c " + name)
                ASSERT_TRUE(c.open(PgConnectionString(l, name), 2));
            else
                EXPECT_TRUE(c.execute(statement)) << statement.toStdString() << ": " << ErrorsText(c).toStdString();
        }
    };
    const QString granted = logins.make("sl_t_granted_");
    ASSERT_TRUE(administrator->execute("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + granted
                                       + "; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO " + granted));
    const QString member = logins.make("sl_t_member_", "IN ROLE " + owner);
    const QString outsider = logins.make("sl_t_other_");
    const QString connect = "\\c " + name + "\n";
    const QString reset = " RESET default_transaction_read_only;";
    const QString writable = "SET default_transaction_read_only = off;\n";
    const struct Case {
        const char* what;
        QString statement; // run by the superuser
        QString login;
        QString lacks;
        QString lines;
    } cases[] = {
        {"PUBLIC may not use the schema, a login with rights on the tables", "REVOKE USAGE ON SCHEMA public FROM PUBLIC",
         granted, "schema public", connect + "GRANT USAGE ON SCHEMA public TO " + granted + ";"},
        {"nor may its owner, the database's owner", "REVOKE ALL ON SCHEMA public FROM pg_database_owner", owner,
         "schema public", connect + "GRANT USAGE, CREATE ON SCHEMA public TO pg_database_owner;"},
        {"a member of the database's owner", "REVOKE ALL ON SCHEMA public FROM pg_database_owner", member,
         "schema public", connect + "GRANT USAGE, CREATE ON SCHEMA public TO pg_database_owner;"},
        {"a login that is no member: the membership reaches the schema given back", "REVOKE ALL ON SCHEMA public FROM pg_database_owner",
         outsider, "schema public,table " + CatalogTables()[0].name.toLower(), connect + "GRANT " + owner + " TO " + outsider + ";\nGRANT USAGE, CREATE ON SCHEMA public TO pg_database_owner;"},
        {"the database set read-only", "ALTER DATABASE " + name + " SET default_transaction_read_only = on", member,
         "", writable + "ALTER DATABASE " + name + reset},
        {"the login set read-only", "ALTER ROLE " + member + " SET default_transaction_read_only = true", member, "",
         writable + "ALTER ROLE " + member + reset},
        {"the login set read-only in the database, the database too",
         "ALTER ROLE " + member + " IN DATABASE " + name + " SET default_transaction_read_only = 'on'\nALTER DATABASE "
             + name + " SET default_transaction_read_only = on",
         member, "", writable + "ALTER DATABASE " + name + reset + "\nALTER ROLE " + member + " IN DATABASE " + name + reset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& statement : c.statement.split('\n'))
            ASSERT_TRUE(administrator->execute(statement)) << ErrorsText(*administrator).toStdString();
        PgMissingRights lacking;
        ASSERT_TRUE(ReadPgMissingRights(*as(c.login), &lacking));
        EXPECT_EQ(lacking.relations.mid(0, 2).join(','), c.lacks);
        EXPECT_EQ(lacking.takesChanges(), !c.lacks.isEmpty());
        const QString lines = PgMendRightsLines(*conn, lacking, c.login, name);
        EXPECT_EQ(lines, c.lines);
        // A database that takes no changes alone is told as such, with its lines.
        const QString told = PgMissingRightsMessage(*conn, {"localhost", c.login, ""}, name, lacking, "Then press OK.");
        EXPECT_EQ(told.startsWith("The database \"" + name + "\" on the server localhost:5432 takes no changes: it "
                                  "was set so "),
                  c.lacks.isEmpty())
            << told.toStdString();
        EXPECT_TRUE(told.contains("in psql:\n\n" + lines + "\n\nThen press OK.")) << told.toStdString();
        run(lines, c.lacks.isEmpty() ? name : PgMaintenanceDatabase);
        ASSERT_TRUE(ReadPgMissingRights(*as(c.login), &lacking));
        EXPECT_TRUE(lacking.none()) << lacking.relations.join(", ").toStdString();
    }
    ASSERT_TRUE(administrator->execute("GRANT USAGE ON SCHEMA public TO PUBLIC"));
}

// A second desk's own login on the program's database: what it lacks to read and write the
// tables (and draw their key numbers) is named with the tables' owner, whose members have it
// all; the owner and a member of the owner lack nothing. The database's owner counts alike.
TEST_F(PgProgramDatabase, WhatALoginLacksOnTheProgramsTablesIsNamedWithTheirOwner)
{
    ASSERT_TRUE(BuildServerCompanyDatabase(*conn, TableScriptForRun(TableScriptText()))) << ErrorsText(*conn).toStdString();
    const QString owner = qEnvironmentVariable("STOCKLANE_PG_USER");
    qsizetype keyed = 0;
    for (const CatalogTable& t : CatalogTables())
        keyed += !t.keyColumn().isEmpty();
    const qsizetype tables = CatalogTables().size(), views = ViewCreationOrder().size();
    const struct Case {
        const char* what;
        QString options;    // of the login
        QStringList grants; // on the database, by its owner
        qsizetype tablesLacked, viewsLacked, sequencesLacked;
        qsizetype readOnly = 0; // of the tables lacked
    } cases[] = {
        {"no rights", "", {}, tables, views, keyed},
        {"SELECT only", "", {"GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1"}, tables, 0, keyed, tables},
        {"the rights on the tables, not on their sequences", "",
         {"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"}, 0, 0, keyed},
        {"sequences it may draw from but not set", "",
         {"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1",
          "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1"},
         0, 0, keyed},
        // A backup reads them.
        {"sequences it may draw from and set but not read", "",
         {"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1",
          "GRANT USAGE, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1"},
         0, 0, keyed},
        {"every right", "",
         {"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1",
          "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1"},
         0, 0, 0},
        {"a member of the owner", "IN ROLE " + owner, {}, 0, 0, 0},
    };
    Connection& ownerConnection = *conn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString login = logins.make("sl_t_desk_", c.options);
        for (const QString& grant : c.grants)
            ASSERT_TRUE(ownerConnection.execute(grant.arg(login))) << ErrorsText(ownerConnection).toStdString();
        PgMissingRights lacking;
        ASSERT_TRUE(ReadPgMissingRights(*as(login), &lacking));
        const auto count = [&](const char* what) {
            return std::count_if(lacking.relations.cbegin(), lacking.relations.cend(),
                                 [&](const QString& r) { return r.startsWith(what); });
        };
        EXPECT_EQ(count("table "), c.tablesLacked);
        EXPECT_EQ(count("view "), c.viewsLacked);
        EXPECT_EQ(count("sequence "), c.sequencesLacked);
        EXPECT_EQ(lacking.relations.size(), c.tablesLacked + c.viewsLacked + c.sequencesLacked);
        EXPECT_EQ(lacking.readOnly.size(), c.readOnly) << "the tables it may read but not write";
        EXPECT_EQ(lacking.owners, lacking.relations.isEmpty() ? QStringList() : QStringList{owner});
        EXPECT_FALSE(lacking.superuserOwner);
        if (c.tablesLacked)
            EXPECT_EQ(lacking.relations.value(0), "table " + CatalogTables()[0].name.toLower());
        if (c.sequencesLacked && !c.tablesLacked)
            EXPECT_TRUE(lacking.relations.contains("sequence company_companykey_seq"))
                << lacking.relations.join(", ").toStdString();
        // The database's owner is the owner of the tables: a member counts as it.
        QString databaseOwner;
        bool owned = true;
        ASSERT_TRUE(ReadPgDatabaseOwner(*as(login), &databaseOwner, &owned));
        EXPECT_EQ(databaseOwner, owner);
        EXPECT_EQ(owned, !c.options.isEmpty());
    }
    PgMissingRights lacking;
    ASSERT_TRUE(ReadPgMissingRights(ownerConnection, &lacking));
    EXPECT_EQ(lacking.relations, QStringList()) << "the owner";
    QString databaseOwner;
    bool owned = false;
    ASSERT_TRUE(ReadPgDatabaseOwner(ownerConnection, &databaseOwner, &owned));
    EXPECT_TRUE(owned);
}

} // namespace
