#pragma once
// The File menu's backup and restore commands: "&Backup" > "&Database file" (mnuFileSaveAs)
// and the hidden "MS S&QL " (mnuBackupSQL); "&Restore" > "Database file" (mnuRestoreAccess)
// and the hidden "MS S&QL " (mnuRestoreSQL). Backups need the user's right DbBackup,
// restores DbRestore. The archive work is database/backup.h.

// Zips the current database file (".idb", any letter case) into a chosen archive.
void mnuFileSaveAs_Click();
// Extracts the database file of a chosen archive over a chosen file.
void mnuRestoreAccess_Click();
// Dumps the server database of the SQL login into a chosen archive.
void mnuBackupSQL_Click();
// Restores the server database of the SQL login from the dump in a chosen archive.
void mnuRestoreSQL_Click();
