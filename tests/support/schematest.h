#pragma once
// A test on both engines over a company database that SetUp makes: the tables, or the tables
// and the views, with the schema catalogue installed. For tests of the database layer and above
// (it includes database/schema.h). exec() runs a statement of the test's own set-up and fails the test with the
// engine's errors when it does not run; refuseInserts() makes the database refuse chosen rows.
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

    // The database refuses, with `message` as its error, every insert into `table` whose new
    // row meets `condition` (an expression over new.<column>, the same on both engines): a
    // failure in the middle of a save that must roll back.
    void refuseInserts(const QString& table, const QString& condition, const QString& message)
    {
        const QString name = "refuse_" + table.toLower();
        if (engine() == Engine::SQLite) {
            exec(QStringLiteral("create trigger %1 before insert on %2 when %3 begin select raise(abort, '%4'); end")
                     .arg(name, table, condition, message));
            return;
        }
        exec(QStringLiteral("create function %1() returns trigger language plpgsql as $$ begin if %2 then raise "
                            "exception '%3'; end if; return new; end $$")
                 .arg(name, condition, message));
        exec(QStringLiteral("create trigger %1 before insert on %2 for each row execute function %1()").arg(name, table));
    }

private:
    Objects objects_;
};
