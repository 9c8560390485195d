#pragma once
// Where an older database to import from is, and whether it is the open company database
// (importing a database into itself would double its stock).
#include <QString>

// Whether two paths name the same existing file: compared as canonical paths, so other
// spellings and symbolic links of one file are the same file. False when either is missing.
bool SameDatabaseFile(const QString& a, const QString& b);

// Whether two connection strings name the same server database: the same database name on the
// same server and port (the port 5432 when none is given; "localhost", "127.0.0.1", "::1"
// and an empty server are one machine). False when either names no database.
bool SameServerDatabase(const QString& a, const QString& b);

// The server login of an older database, as the SQL Server login window stores it in section
// InventoryOld of the main settings file, the password deciphered.
struct OldServerLogin {
    QString database; // default "inventory"
    QString server;   // default "127.0.0.1"
    QString user;     // default "sa"
    QString password;
};
OldServerLogin ReadOldServerLogin();
