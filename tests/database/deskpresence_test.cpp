// The desks that have a server database open, as a restore counts them: kept on the server
// whatever befalls a desk's session, lapsing only for a desk the server has not heard from in
// ten minutes of its running; and a database replaced under a desk while its session was away,
// refused until the desk is told and the action that told it ends.
#include "core/data/connection.h"
#include "core/data/pgpresence.h"
#include "database/backup.h"
#include "database/newdatabase.h"
#include "database/pgdatabase.h"
#include "database/rowtext.h"
#include "support/privateserver.h"
#include "support/schematest.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

PgServerLogin sharedLogin(const QString& user = qEnvironmentVariable("STOCKLANE_PG_USER"))
{
    return {qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT"), user,
            qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
}

// A company database of the program's tables on login's server, made by login.
QString makeShop(const PgServerLogin& login, QStringList* made)
{
    Connection admin;
    EXPECT_TRUE(admin.open(PgConnectionString(login, PgMaintenanceDatabase), 2)) << ErrorsText(admin).toStdString();
    const QString name = QStringLiteral("sl_t_desks_%1").arg(QRandomGenerator::global()->generate(), 0, 36);
    EXPECT_TRUE(CreatePgDatabase(admin, name)) << ErrorsText(admin).toStdString();
    if (made)
        *made << name;
    Connection shop;
    EXPECT_TRUE(shop.open(PgConnectionString(login, name), 2)) << ErrorsText(shop).toStdString();
    EXPECT_TRUE(BuildServerCompanyDatabase(shop, TableScriptText())) << ErrorsText(shop).toStdString();
    return name;
}

// A desk's connection as the program's start leaves it: reopening its sessions, kept present.
std::unique_ptr<Connection> openDesk(const PgServerLogin& login, const QString& database)
{
    auto desk = std::make_unique<Connection>();
    EXPECT_TRUE(desk->open(PgConnectionString(login, database), 2)) << ErrorsText(*desk).toStdString();
    desk->setReopensLostSession(true);
    desk->keepPresence();
    EXPECT_FALSE(desk->presenceDesk().isEmpty());
    return desk;
}

// How many others a desk outside them counts, and how many of them have no session: "3/1". A
// session just closed is waited for, as a restore waits for it.
QString counted(Connection& counter, const QString& ownDesk = QString())
{
    int unheard = -1, alone = 0, others = 0;
    for (QDeadlineTimer grace(2000); (others = PgOtherDesks(counter, ownDesk, &unheard, &alone)) > 0 && alone > 0
                                     && !grace.hasExpired();)
        QThread::msleep(50);
    return QString::number(others) + '/' + QString::number(unheard);
}

// The desks' sessions ended, as a restart or the administrator ends them (the test's own stay).
void endSessions(Connection& superuser, const QString& database)
{
    EXPECT_TRUE(superuser.scalar("select count(pg_terminate_backend(pid, 60000)) from pg_stat_activity where datname "
                                 "= ? and application_name like 'Stocklane desk %'",
                                 {database})
                    .isValid())
        << ErrorsText(superuser).toStdString();
}

class DeskPresence : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured";
        if (qEnvironmentVariable("STOCKLANE_PG_SUPER_USER").isEmpty())
            GTEST_FAIL() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
        InstallSchemaInfo();
    }
    void TearDown() override { DropTestDatabases(made); }
    TestLogins logins; // outlives the databases
    QStringList made;
};

// Three desks (the owner, a member, a superuser) open the shop: each counts once at another's
// restore, also once the server ended their sessions (as a restart or the administrator does), and
// without a session is named so; a desk's next statement takes a session again and counts as
// before; a desk the server has not heard from for ten minutes of its running lapses, and a desk
// that closes leaves. The table is the owner's, though a member made it, and a backup leaves its
// rows out.
TEST_F(DeskPresence, EveryDeskThatHasTheShopOpenCountsWhateverBefellItsSessionUntilItLapsesOrCloses)
{
    const PgServerLogin owner = sharedLogin();
    const QString shop = makeShop(owner, &made);
    const PgServerLogin member = sharedLogin(logins.make("sl_t_clerk_", "IN ROLE " + owner.user));
    const PgServerLogin superuser = sharedLogin(qEnvironmentVariable("STOCKLANE_PG_SUPER_USER"));
    Connection counter, administrator;
    ASSERT_TRUE(counter.open(PgConnectionString(owner, shop), 2));
    ASSERT_TRUE(administrator.open(PgConnectionString(superuser, PgMaintenanceDatabase), 2));
    EXPECT_EQ(counted(counter), "0/0") << "no desk yet, and no table of them";

    std::vector<std::unique_ptr<Connection>> desks;
    for (const PgServerLogin& login : {member, owner, superuser})
        desks.push_back(openDesk(login, shop));
    EXPECT_EQ(RowTexts(counter, "select pg_get_userbyid(relowner) from pg_class where oid = 'deskpresence'::regclass"),
              QStringList{owner.user});
    EXPECT_EQ(counted(counter), "3/0");
    EXPECT_EQ(counted(*desks[1], desks[1]->presenceDesk()), "3/0") << "the two others and the counter's session, "
                                                                        "not itself";

    endSessions(administrator, shop);
    EXPECT_EQ(counted(counter), "3/3");
    EXPECT_EQ(ServerDatabaseInUse(counter, shop).section(" again.", 1).trimmed(),
              "3 of them have it open without a connection to the server now (the server was restarted, or the "
              "network is cut): a desk counts until the program is closed there, or until the server has heard "
              "nothing from it for 10 minutes (a program that ended without being closed).");
    EXPECT_EQ(RowTexts(*desks[0], "select count(*) from Company"), QStringList{"0"}) << ErrorsText(*desks[0]).toStdString();
    EXPECT_EQ(counted(counter), "3/2");

    // Ten minutes of the server's running without a word from the desk.
    ASSERT_TRUE(counter.execute("update deskpresence set seen = now() - interval '11 minutes' where desk = ?",
                                {desks[2]->presenceDesk()}));
    EXPECT_EQ(counted(counter), "2/1");
    // Closed, also without a session: its row goes.
    desks[1]->close();
    EXPECT_EQ(counted(counter), "1/0");
    EXPECT_EQ(RowTexts(counter, "select count(*) from deskpresence"), QStringList{"2"});

    // The rows are left out of a backup; what it restores has the table, empty.
    QTemporaryDir dir;
    Connection maintenance;
    ASSERT_TRUE(maintenance.open(PgConnectionString(owner, PgMaintenanceDatabase), 2));
    QString error;
    ASSERT_TRUE(BackupServerDatabase(maintenance, owner, shop, dir.filePath("shop.zip"), dir.filePath("TMP"), &error))
        << error.toStdString();
    made << shop + "_copy";
    ASSERT_TRUE(RestoreServerDatabase(maintenance, dir.filePath("shop.zip"), owner, shop + "_copy", dir.filePath("TMP"),
                                      &error))
        << error.toStdString();
    Connection copy;
    ASSERT_TRUE(copy.open(PgConnectionString(owner, shop + "_copy"), 2));
    EXPECT_EQ(RowTexts(copy, "select count(*) from deskpresence"), QStringList{"0"});
}

// A desk not heard from in ten minutes of the server's running lapses; after a restart, a desk
// heard from only before it ages from the server's start (it could not renew while the server was
// down), so it counts again until ten minutes of the new run pass, and its next statement renews
// it. A real restart, of a server of the test's own.
TEST_F(DeskPresence, ADeskFromBeforeARestartAgesFromTheServersStart)
{
    PrivateServer server;
    if (!server.started())
        GTEST_SKIP() << server.whyNot().toStdString();
    const QString shop = makeShop(server.login(), nullptr);
    std::unique_ptr<Connection> desk = openDesk(server.login(), shop);
    Connection counter, administrator;
    ASSERT_TRUE(counter.open(PgConnectionString(server.login(), shop), 2));
    ASSERT_TRUE(administrator.open(PgConnectionString(server.superuser(), PgMaintenanceDatabase), 2));
    endSessions(administrator, shop);
    ASSERT_TRUE(counter.execute("update deskpresence set seen = now() - interval '1 hour'"));
    EXPECT_EQ(counted(counter), "0/0") << "lapsed";

    ASSERT_TRUE(server.restart());
    ASSERT_TRUE(counter.open(PgConnectionString(server.login(), shop), 2));
    EXPECT_EQ(counted(counter), "1/1");
    EXPECT_EQ(RowTexts(*desk, "select count(*) from Company"), QStringList{"0"}) << ErrorsText(*desk).toStdString();
    EXPECT_EQ(counted(counter), "1/0");
    EXPECT_EQ(RowTexts(counter, "select started = pg_postmaster_start_time() and seen > now() - interval '1 minute' "
                                "from deskpresence"),
              QStringList{"1"});
}

// A database replaced under a desk while its session was away (renamed aside, another made under
// its name, as a restore does): the desk's next statement, and every one after it, is refused
// with the program's words, nothing done, until the desk is told and the action that told it
// ends (its event loop runs again); then the desk works on the database as it is now.
TEST_F(DeskPresence, ADatabaseReplacedUnderADeskIsRefusedUntilToldAndTheActionEnds)
{
    const PgServerLogin owner = sharedLogin();
    const QString shop = makeShop(owner, &made);
    std::unique_ptr<Connection> desk = openDesk(owner, shop);
    ASSERT_TRUE(desk->execute("insert into Customer (CustomNomer) values ('before')"));
    Connection administrator;
    ASSERT_TRUE(administrator.open(PgConnectionString(sharedLogin(qEnvironmentVariable("STOCKLANE_PG_SUPER_USER")),
                                                      PgMaintenanceDatabase),
                                   2));
    endSessions(administrator, shop);
    made << shop + "_aside";
    ASSERT_TRUE(RenamePgDatabase(administrator, shop, shop + "_aside")) << ErrorsText(administrator).toStdString();
    made << shop;
    const QString again = makeShop(owner, nullptr);
    ASSERT_TRUE(RenamePgDatabase(administrator, again, shop)) << ErrorsText(administrator).toStdString();

    const QString told = "The database \"" + shop + "\" on the server " + owner.address()
                         + " was replaced while this desk had it open: it was restored from a backup, or made anew, "
                           "while the desk's connection was away. Nothing was done or stored now. What this desk "
                           "showed may no longer be in it, and a new document takes the next number of the database "
                           "as it is now.\n\nLook over what the window shows, then do it again to go on in the "
                           "database as it is now.";
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(desk->execute("insert into Customer (CustomNomer) values ('after')"));
        EXPECT_EQ(desk->errors().value(0).number, ReplacedDatabaseError);
        EXPECT_EQ(desk->errors().value(0).description, told);
        EXPECT_EQ(desk->query("select 1"), nullptr) << "reads too";
        EXPECT_EQ(desk->replacementTold(), step > 0);
        desk->noteReplacementTold();
    }
    QCoreApplication::processEvents(); // the action's event loop again
    QTest::qWait(50);
    ASSERT_TRUE(desk->execute("insert into Customer (CustomNomer) values ('after')")) << ErrorsText(*desk).toStdString();
    EXPECT_FALSE(desk->replacementTold());
    EXPECT_EQ(RowTexts(*desk, "select CustomNomer from Customer"), QStringList{"after"});
    Connection aside;
    ASSERT_TRUE(aside.open(PgConnectionString(owner, shop + "_aside"), 2));
    EXPECT_EQ(RowTexts(aside, "select CustomNomer from Customer"), QStringList{"before"});
}

} // namespace
