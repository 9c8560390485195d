#pragma once
// Points the main settings file at a test database, so that the main window's load connects
// to it: the file itself for SQLite, the stored server login for PostgreSQL (whose Database
// key then names otherFile, a file that is not the database).
#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/data/connectionstring.h"
#include "core/login.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

// The Company table a connect reads, with the row of "Test Co" and no administrator password:
// enough for the main window's tests that need no other table.
inline void CreateMinimalCompany(Connection& c)
{
    ASSERT_TRUE(c.execute("create table Company (CompanyKey integer primary key, CompanyName varchar(50), "
                          "Email varchar(50), SMTP varchar(50), DefaultEmail smallint, AdminName varchar(50), "
                          "AdminPwd varchar(200), BarCode varchar(50), DataProvider varchar(50), TaxHead varchar(50))"));
    ASSERT_TRUE(c.execute("insert into Company (CompanyKey, CompanyName, AdminPwd) values (1, 'Test Co', '')"));
}

// Every table and view of a company database, with the Company row of "Test Co" and no
// administrator password, in place of the minimal Company table.
inline void CreateCompanyDatabase(Connection& c)
{
    ASSERT_TRUE(c.execute("drop table Company"));
    InstallSchemaInfo();
    ASSERT_TRUE(CreateDatabaseObjects(c)) << ErrorsText(c).toStdString();
    ASSERT_TRUE(c.execute("insert into Company (CompanyKey, CompanyName, AdminPwd) values (1, 'Test Co', '')"));
}

inline void PointMainWindowAt(const TestDatabase& db, const QString& otherFile)
{
    if (db.engine() == Engine::SQLite) {
        WriteIniString(MainIniPath(), "InventoryMain", "Type", "0");
        WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + db.name() + "'");
        return;
    }
    const ConnectionString cs = ConnectionString::parse(db.connectionString());
    WriteIniString(MainIniPath(), "InventoryMain", "Type", "2");
    WriteIniString(MainIniPath(), "InventoryMain", "Database", "'" + otherFile + "'");
    QString error;
    ASSERT_TRUE(StoreSqlLogin("InventoryMain",
                              {cs.value("Initial Catalog"), cs.value("Data Source"), cs.value("User ID"),
                               cs.value("Password")},
                              &error))
        << error.toStdString();
}
