#pragma once
// The File menu's backup and restore commands: "&Backup" > "&Database file" (mnuFileSaveAs)
// and the hidden "MS S&QL " (mnuBackupSQL); "&Restore" > "&Database file" (mnuRestoreAccess)
// and the hidden "MS S&QL " (mnuRestoreSQL). Backups need the user's right DbBackup,
// restores DbRestore. The archive work is database/backup.h.
//
// Both entries of a menu act on the open database (whichever the user reaches): a database
// file is zipped, or restored from an archive over a chosen file; a server database is dumped,
// or restored under its name, after the SQL login window, which takes that database alone. An
// archive of the other kind is refused, naming what it holds and what is open.

// Backs up the open database into a chosen archive.
void mnuFileSaveAs_Click();
void mnuBackupSQL_Click();
// Restores the open database from a chosen archive.
void mnuRestoreAccess_Click();
void mnuRestoreSQL_Click();
