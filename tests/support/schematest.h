#pragma once
// A test on both engines over a company database that SetUp makes: the tables, or the tables
// and the views, with the schema catalogue installed. For tests of the database layer and above
// (it includes database/schema.h). exec() runs a statement of the test's own set-up and fails the test with the
// engine's errors when it does not run.
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "support/testdb.h"

class SchemaTest : public EngineTest {
protected:
    enum class Objects { Tables, TablesAndViews };
    explicit SchemaTest(Objects objects = Objects::TablesAndViews) : objects_(objects) {}

    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InstallSchemaInfo(); // the data layer learns the company tables' columns from the catalogue
        const bool made = objects_ == Objects::Tables ? CreateTables(*conn) : CreateDatabaseObjects(*conn);
        ASSERT_TRUE(made) << ErrorsText(*conn).toStdString();
    }

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(conn->execute(sql, binds)) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
    }

private:
    Objects objects_;
};
