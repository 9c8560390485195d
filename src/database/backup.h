#pragma once
// Backups of company databases into zip archives, and restores from them.
//
// Every backup writes a new archive (one deflated entry, no folder names) under a temporary
// name beside the target and renames it over the target when complete: a failure keeps the
// old archive. Work files live in a fresh owner-only folder under workRoot, locked while in
// use and removed at the end; RemoveInterruptedWork clears what a killed run left. A restore
// changes nothing until the archive's database passed every check, and then replaces the
// target in one rename: whenever it is interrupted, the path holds the old or the new
// database, whole.
//
// Every routine returns false with the reason in *error (a failed write names the file and the
// system's reason, such as "No space left on device"); a failed restore adds that the
// previous database was kept. Messages and questions are the commands'
// (database/ui/backupcommands.h).
#include "pgdatabase.h"

#include <QString>
#include <functional>

class Connection;

// The entry that holds a file database and a server dump.
inline const QString FileBackupSuffix = QStringLiteral(".idb");
inline const QString ServerBackupSuffix = QStringLiteral(".dat");
// The name a server dump is stored under.
inline const QString ServerBackupEntry = QStringLiteral("Torvadb.dat");

// The first entry of an archive when its name ends in suffix (letter case ignored); *name is
// the first entry's name also when it ends otherwise (OtherKind).
// NotArchive: the file is no zip archive at all (NotArchiveText tells it).
enum class BackupEntry { Found, Empty, OtherKind, NotArchive, Unreadable };
BackupEntry FirstBackupEntry(const QString& archivePath, const QString& suffix, QString* name, QString* error);
// Why a file that is no zip archive is not restored, and what File > Restore restores instead:
// the archives File > Backup makes of a database of the kind suffix names.
QString NotArchiveText(const QString& path, const QString& suffix);
// Why an archive whose first entry is first (empty: none) holds no backup of the kind suffix
// names: "Backup file is empty!", or for a server database's, what it holds instead.
QString NoBackupEntryText(const QString& suffix, const QString& first);

// Why the first entry of an archive is no dump of the kind File > Backup writes for a server
// database (pg_dump's custom format), told by its first bytes alone, as the restore would tell
// it; or why the archive cannot be read. Empty when it is one.
QString ServerDumpEntryProblem(const QString& archivePath);

// Zips file alone into a new archive at archivePath (replacing it only once complete).
bool ZipIntoNewArchive(const QString& file, const QString& archivePath, QString* error);

// Whether two paths name the same file (also when one does not exist yet).
bool SameFile(const QString& a, const QString& b);

// A file database: a consistent copy (VACUUM INTO, on a connection of its own, so another
// connection's uncommitted work is not in it and the live file is never copied), zipped
// under the database's file name. Refuses an archive path that is the database itself.
bool BackupFileDatabase(const QString& databasePath, const QString& archivePath, const QString& workRoot,
                        QString* error);

// Restores the first entry (a ".idb" file) of an archive over target. The extracted file
// must pass SQLite's integrity check and hold every table, column and view the program uses
// once the version check has brought it up to date (MissingAfterVersionCheck,
// database/versioncheck.h): the refusal names what it lacks; another program's database, or
// one without tables, is refused as such. The new file is copied beside the target under a
// temporary name and flushed to the disk; the old target stays reachable under a second name,
// its "-journal", "-wal" and "-shm" files move there, and one rename puts the new file in
// place. Then reconnect runs (the caller's connect to its stored database); when it returns
// false the old files come back, else they are deleted.
bool RestoreFileDatabase(const QString& archivePath, const QString& target, const QString& workRoot,
                         const std::function<bool()>& reconnect, QString* error);

// Clears the work folders under workRoot that runs of the program no longer use (a run killed
// during a backup or restore): the folder with its files, and the temporaries it noted beside
// a target. An old database kept aside by a restore interrupted before its swap gets its
// journals back. Folders of a running program (their lock held) stay.
void RemoveInterruptedWork(const QString& workRoot);

// A server database: pg_dump's custom format, zipped as "Torvadb.dat". admin is a connection
// to the server (for its version). What the server would refuse pg_dump (its connection, or a
// table, sequence or schema the login may not read) is told before in the program's words, with
// the administrator's lines (PgBackupRightsMessage); a failure of the tool otherwise in the
// server's words, never in the tool's. dumped runs before the zipping.
bool BackupServerDatabase(Connection& admin, const PgServerLogin& login, const QString& name,
                          const QString& archivePath, const QString& workRoot, QString* error,
                          const std::function<void()>& dumped = {});

// The steps of a server restore, each reported once done.
enum class ServerRestoreStep {
    Extracted,    // the dump is out of the archive
    WorkCopyMade, // an empty work database (PgWorkDatabaseName "restore") exists, marked as such
    Restored,     // pg_restore filled it
    Checked,      // it holds what the program uses
    RenamedAside, // within the swap's transaction: the old database has its "old" work name
    Swapped,      // committed: the restored database holds the name
    OldDropped,   // the old database is gone
};

// Why the database name is not free to be replaced: other desks have it open (PgOtherDesks,
// whatever befell their sessions) or other clients are connected to it, which the server would
// not let go; the message says how many. onShop is open on name; ownDesk is the desk that asks
// (its own sessions and row do not count). Without a desk, a connection that was just closed is
// given a moment to go. Empty when none is; the server's words when it cannot tell.
QString ServerDatabaseInUse(Connection& onShop, const QString& name, const QString& ownDesk = QString());

// Restores the first entry (a ".dat" dump) of an archive as database name: pg_restore checks
// the dump (--list; a file it cannot read is refused as no backup), restores it into a work
// database in one transaction, without the dump's owners and rights (GRANT), so that a dump
// naming logins this server lacks restores too. The work database and all in it belong to
// name's owner: a login that is the owner's member (or a superuser) acts as the owner
// (PgRestoreRoles, database/pgrights.h); one that is not, or whose restore no role may create,
// is refused before anything is made (PgRestoreRefusal), and so is every restore of a database
// whose tables belong to another login than the database. The work database must then hold what
// the program uses, as a file's restore checks it; then one transaction renames the old database
// aside and the work database to the name, and the old one is dropped. Whenever it is
// interrupted, the name holds the old database or the restored one. On failure the work
// database is dropped and the old one stays; the server refusing the login's connection to the
// work database is told in the program's words (PgOpenFailureText); a dump in pg_dump's form that
// the tool cannot read or restore is told as damaged (or of a newer PostgreSQL), the tool's first
// error line after the program's words. Refused before any of this while other desks have the
// database open or others are connected to it (ServerDatabaseInUse, asked on a connection of the
// login's to name; ownDesk the desk that restores).
// True with a note in *error when only the drop of the old database failed (it is kept under
// its work name, as is the old database of a run killed after the swap).
// Restores of one name take turns (a second one is refused while the first runs, on any
// computer); each first drops the work databases that killed restores of the name left: those
// it marked as its own with a comment, never another database whose name looks alike.
// step runs after each step (the commands' progress).
bool RestoreServerDatabase(Connection& admin, const QString& archivePath, const PgServerLogin& login,
                           const QString& name, const QString& workRoot, QString* error,
                           const std::function<void(ServerRestoreStep)>& step = {},
                           const QString& ownDesk = QString());
