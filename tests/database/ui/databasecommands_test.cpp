// The command "Update old Database ".
#include "database/ui/databasecommands.h"

#include "core/appstate.h"
#include "core/connecthooks.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"
#include "database/versioncheck.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"

#include <gtest/gtest.h>

// Runs the upgrade command against a test database on both engines and reads its verdict from the
// last message box. The command works through the shared connection string and provider kind, so
// the test points those at its own database, while the fixture's separate conn prepares and
// inspects the tables.
class UpgradeCommand : public SchemaTest {};

TEST_P(UpgradeCommand, TheCommandReportsSuccessOnlyWhenAllWereBuilt)
{
    // The shared connection must be gone before the test database is dropped.
    struct Release {
        ~Release()
        {
            DbConnection.reset();
            SetVersionCheck(nullptr);
        }
    } release;
    ASSERT_TRUE(conn->execute("INSERT INTO Company (CompanyNomer, TaxHead) VALUES ('01', '3.2.6')"));
    SetVersionCheck([](Connection& c, long kind) { return CheckDatabaseVersion(c, kind); });
    DbConnection.reset();
    DbConnectionString = db->connectionString();
    DbProviderKind = db->kind();
    TestPresenter().clear();
    UpgradeOldDatabase();
    ASSERT_FALSE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(TestPresenter().shown.last().prompt, "Successful Database Update");

    // A table where a view belongs: the drop fails, nothing is rebuilt.
    ASSERT_TRUE(conn->execute("DROP VIEW TransferReport"));
    ASSERT_TRUE(conn->execute("CREATE TABLE TransferReport (x integer)"));
    TestPresenter().clear();
    UpgradeOldDatabase();
    // The summary naming the view has to come last, with at least one other box before it.
    ASSERT_GE(TestPresenter().shown.size(), 2);
    EXPECT_EQ(TestPresenter().shown.last().prompt, "Database Update failed at view TransferReport");
    // The condition 1 = 0 selects no row, so this checks that Stock can still be queried, whatever
    // it holds.
    EXPECT_TRUE(conn->query("SELECT * FROM Stock WHERE 1 = 0")) << "the other views stay";
}

STOCKLANE_BOTH_ENGINES(UpgradeCommand);
