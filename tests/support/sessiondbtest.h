#pragma once
// A test on both engines over a company database (SchemaTest) that is also the session's shared
// connection (DbConnection, DbProviderKind), with the program's settings files removed before
// and after each test. For tests of the session layer and above (it includes core/appstate.h).
#include "core/appstate.h"
#include "support/schematest.h"

#include <QFile>

class SessionDbTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(MainIniPath());
        QFile::remove(GridIniPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection) << "no shared connection";
        DbProviderKind = db->kind();
    }

    void TearDown() override
    {
        DbConnection.reset();
        QFile::remove(MainIniPath());
        QFile::remove(GridIniPath());
        SchemaTest::TearDown();
    }
};
