// A server session that the server ended under an open connection (its administrator ended it,
// the server went away and came back): found out before the next statement, told in the program's
// words, a transaction it took failed to its end, and a new session opened with the same login
// where the connection is told to.
#include "core/data/connection.h"

#include "core/data/connectionstring.h"
#include "support/serverdoor.h"
#include "support/testdb.h"

#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

class LostSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured";
        db = TestDatabase::create(Engine::PostgreSQL);
        ASSERT_TRUE(db);
        admin = db->connect();
        ASSERT_TRUE(admin);
        ASSERT_TRUE(admin->execute("create table kept (n integer)"));
    }
    // Ends the session of c as its administrator does (pg_terminate_backend), waiting until the
    // server has let it go.
    void endSessionOf(const QVariant& pid)
    {
        ASSERT_TRUE(admin->scalar("select pg_terminate_backend(?, 60000)", {pid}).toBool()) << ErrorsText(*admin).toStdString();
    }
    QVariant pidOf(Connection& c) { return c.scalar("select pg_backend_pid()"); }
    QString rows() { return QueryRows(*admin, "select coalesce(string_agg(n::text, ',' order by n), '') from kept").join(""); }
    // A connection string of the test's database through the door.
    QString throughDoor(const ServerDoor& door) const
    {
        const ConnectionString cs = ConnectionString::parse(db->connectionString());
        return ConnectionStringFor(2, db->name(), cs.value("User ID"), cs.value("Password"), door.address(), QString());
    }
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Connection> admin;
};

// After the administrator ended it: the connection told to reopen runs its next statement on a
// new session of the same login, as if nothing happened; another tells, at every statement, that
// the connection was lost, never the client library's "no connection to the server".
TEST_F(LostSession, TheNextStatementRunsOnANewSessionOrIsToldInTheProgramsWords)
{
    Connection reopening, kept;
    ASSERT_TRUE(reopening.open(db->connectionString(), 2));
    ASSERT_TRUE(kept.open(db->connectionString(), 2));
    reopening.setReopensLostSession(true);
    const QVariant before = pidOf(reopening);
    endSessionOf(before);
    endSessionOf(pidOf(kept));

    const QVariant after = pidOf(reopening);
    EXPECT_TRUE(after.isValid()) << ErrorsText(reopening).toStdString();
    EXPECT_NE(after, before);
    EXPECT_TRUE(reopening.execute("insert into kept values (1)")) << ErrorsText(reopening).toStdString();
    EXPECT_EQ(reopening.scalar("select current_user").toString(), qEnvironmentVariable("STOCKLANE_PG_USER"));

    const QString told = "The connection to the database \"" + db->name() + "\" on the server "
                         + qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT")
                         + " was lost (the server was stopped or restarted, or it ended the session). Try again once "
                           "the server is back: the program connects again by itself.";
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(kept.execute("insert into kept values (2)"));
        ASSERT_EQ(kept.errors().size(), 1);
        EXPECT_EQ(kept.errors()[0].number, LostSessionError);
        EXPECT_EQ(kept.errors()[0].description, told);
    }
    EXPECT_TRUE(kept.isOpen());
    EXPECT_EQ(rows(), "1");
}

// A session ended in the middle of a transaction took the transaction with it: what follows in
// it fails, and so does its commit, nothing of it kept; the transaction's end lets a new session
// run the same work again, stored once.
TEST_F(LostSession, ATransactionTheSessionTookFailsToItsEndAndTheNextOneIsStoredOnce)
{
    Connection c;
    ASSERT_TRUE(c.open(db->connectionString(), 2));
    c.setReopensLostSession(true);
    const auto store = [&](const std::function<void()>& between) {
        Transaction tx(c, "the rows 1 and 2");
        if (!tx.ok() || !c.execute("insert into kept values (1)"))
            return false;
        between();
        {
            Transaction inner(c);
            if (!inner.ok() || !c.execute("insert into kept values (2)") || !inner.commit())
                return false;
        }
        return tx.commit();
    };
    const QVariant pid = pidOf(c);
    EXPECT_FALSE(store([&] { endSessionOf(pid); }));
    ASSERT_EQ(c.errors().size(), 1) << ErrorsText(c).toStdString();
    EXPECT_EQ(c.errors()[0].number, LostSessionError);
    EXPECT_TRUE(c.errors()[0].description.contains("while it was storing the rows 1 and 2 (the server was stopped or "
                                                   "restarted, or it ended the session): nothing of it was kept."))
        << c.errors()[0].description.toStdString();
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_EQ(rows(), "");

    EXPECT_TRUE(store([] {})) << ErrorsText(c).toStdString();
    EXPECT_EQ(rows(), "1,2");
}

// While the server does not answer (stopped, or the network cut), each statement tells so and
// that it is to be tried again once the server is back; the first one after that works.
TEST_F(LostSession, WhileTheServerDoesNotAnswerThatIsToldAndTheFirstStatementOnceItIsBackWorks)
{
    ServerDoor door(qEnvironmentVariable("STOCKLANE_PG_HOST"), qEnvironmentVariable("STOCKLANE_PG_PORT").toInt());
    ASSERT_TRUE(door.isOpen());
    Connection c;
    ASSERT_TRUE(c.open(throughDoor(door), 2)) << ErrorsText(c).toStdString();
    c.setReopensLostSession(true);
    ASSERT_TRUE(c.execute("insert into kept values (1)"));

    door.close();
    const QString told = "The server " + door.address() + " does not answer: the connection to the database \""
                         + db->name() + "\" was lost (the server was stopped or restarted, or the network is cut) and "
                           "cannot be made again yet. Try again once the server is back: the program connects again by "
                           "itself.";
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(c.execute("insert into kept values (2)"));
        ASSERT_EQ(c.errors().size(), 1);
        EXPECT_EQ(c.errors()[0].number, LostSessionError);
        EXPECT_EQ(c.errors()[0].description, told);
        EXPECT_FALSE(c.ensureSession());
    }
    ASSERT_TRUE(door.open());
    EXPECT_TRUE(c.ensureSession()) << ErrorsText(c).toStdString();
    EXPECT_TRUE(c.execute("insert into kept values (3)")) << ErrorsText(c).toStdString();
    EXPECT_EQ(rows(), "1,3");

    // A transaction under way when the server goes.
    EXPECT_TRUE(c.beginTrans());
    EXPECT_TRUE(c.execute("insert into kept values (4)"));
    door.close();
    EXPECT_FALSE(c.execute("insert into kept values (5)"));
    EXPECT_TRUE(ErrorsText(c).contains("nothing of it was kept")) << ErrorsText(c).toStdString();
    EXPECT_FALSE(c.commitTrans());
    EXPECT_EQ(c.transactionDepth(), 0);
    ASSERT_TRUE(door.open());
    EXPECT_EQ(rows(), "1,3");
}

// A connection that lets its session go (as a restore frees the database) keeps its login: told
// to reopen, it opens a new session at its next statement; otherwise it stays lost.
TEST_F(LostSession, ASessionLetGoIsOpenedAgainAtTheNextStatementWhereTheConnectionReopens)
{
    Connection reopening, kept;
    ASSERT_TRUE(reopening.open(db->connectionString(), 2));
    ASSERT_TRUE(kept.open(db->connectionString(), 2));
    reopening.setReopensLostSession(true);
    // The server lets a session go a moment after its client did: waited for, with a generous bound.
    const auto sessions = [&](int expected) {
        int n = -1;
        for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(20)) {
            n = admin->scalar("select count(*) from pg_stat_activity where datname = current_database() and pid <> "
                              "pg_backend_pid()")
                    .toInt();
            if (n == expected)
                break;
        }
        return n;
    };
    EXPECT_EQ(sessions(2), 2);
    reopening.endSession();
    kept.endSession();
    EXPECT_EQ(sessions(0), 0);
    EXPECT_TRUE(reopening.execute("insert into kept values (1)")) << ErrorsText(reopening).toStdString();
    EXPECT_FALSE(kept.execute("insert into kept values (2)"));
    EXPECT_EQ(kept.errors().value(0).number, LostSessionError);
    EXPECT_EQ(sessions(1), 1);
    EXPECT_EQ(rows(), "1");
}

} // namespace
