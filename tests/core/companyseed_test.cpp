// Seeding the company database the program has open.
#include "core/companyseed.h"

#include "core/appstate.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"

#include <QRegularExpression>

class CompanySeed : public SchemaTest {
protected:
    CompanySeed() : SchemaTest(Objects::Tables) {}
};

// A failure shows the error list once and writes nothing.
TEST_P(CompanySeed, AFailureShowsTheErrorListAndWritesNothing)
{
    exec("DROP TABLE ShipMethod");
    TestPresenter().clear();
    DbConnection = std::move(conn);
    SeedLookupTables();
    conn = std::move(DbConnection);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    const QString prompt = TestPresenter().shown.first().prompt;
    EXPECT_TRUE(QRegularExpression("^-?\\d+ - \\S").match(prompt).hasMatch()) << prompt.toStdString();
    EXPECT_EQ(conn->scalar("SELECT count(*) FROM ItemType").toInt(), 0);

    // Without an open company database it does nothing.
    TestPresenter().clear();
    SeedLookupTables();
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

STOCKLANE_BOTH_ENGINES(CompanySeed);
