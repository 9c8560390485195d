#include "backupcommands.h"

#include "commandsteps.h"
#include "dbselect.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/ui/logindialogs.h"
#include "core/userrights.h"
#include "database/backup.h"
#include "database/pgdatabase.h"

#include <QFileInfo>

namespace {

const QString PlainCaption = QStringLiteral("Inventory System");
const QString ZipFilter = QStringLiteral("Zip Files (*.zip)|*.zip");
const QString ServerZipFilter = QStringLiteral("Backup Files (*.zip)|*.zip|All Files (*.*)|*.*");

bool confirmReplace(const QString& path)
{
    return !QFileInfo::exists(path)
           || AskYesNo(QStringLiteral("Are you sure you want to replace existing file?"), QStringLiteral("Save"));
}

// The first entry of an archive when it ends in suffix; shows why not otherwise.
bool firstEntry(const QString& archive, const QString& suffix, QString* entry)
{
    QString error;
    switch (FirstBackupEntry(archive, suffix, entry, &error)) {
    case BackupEntry::Found: return true;
    case BackupEntry::Empty: MsgBox(QStringLiteral("Backup file is empty!")); return false;
    case BackupEntry::Unreadable: ShowErrorBox(error); return false;
    }
    return false;
}

// Opens a connection to the server's maintenance database and looks the database up there;
// shows the errors when either fails.
bool lookUpServerDatabase(Connection& admin, const PgServerLogin& login, const QString& name, bool* exists)
{
    if (admin.open(PgConnectionString(login, PgMaintenanceDatabase), 2) && PgDatabaseExists(admin, name, exists))
        return true;
    ShowConnectionErrors(&admin);
    return false;
}

// The end of a restore: its message, or why it failed and that it did. A restore may succeed
// with a note in error.
void reportRestore(bool restored, const QString& archive, const QString& success, const QString& error)
{
    if (!restored)
        ShowErrorBox(error);
    MsgBox(archive + (restored ? success : QStringLiteral(" Restored Not Successfull ")));
    if (restored && !error.isEmpty())
        ShowErrorBox(error);
}

} // namespace

void mnuFileSaveAs_Click()
{
    if (!CheckRight(QStringLiteral("DbBackup")))
        return;
    try {
        const QString database = ReadMainSetting(QStringLiteral("Database"), ProgramPath(QStringLiteral("Invent.idb")));
        const QString last = ReadMainSetting(QStringLiteral("DatabaseC"), ProgramPath(QStringLiteral("C_Invent.zip")));
        if (!QFileInfo(database).isFile()) {
            MsgBox(QStringLiteral(" Can not find a current database!Use Menu item 'Open'"));
            return;
        }
        if (!database.endsWith(FileBackupSuffix, Qt::CaseInsensitive)) {
            ShowErrorBox(QStringLiteral("Only a database file (*.idb) can be backed up: ") + database);
        } else {
            const QString archive = ChooseDatabaseSaveFile(QStringLiteral("Backup current database As"), ZipFilter,
                                                           QStringLiteral("zip"), last);
            if (archive.isEmpty())
                return;
            ShowMainFormTab();
            if (SameFile(archive, database)) {
                ShowErrorBox(QStringLiteral("The backup file cannot be the database itself: ") + archive);
            } else {
                if (!confirmReplace(archive))
                    return;
                ReleaseDbConnection(PlainCaption);
                WaitPointer wait;
                LetEventsRun();
                QString error;
                if (!BackupFileDatabase(database, archive, CommandWorkRoot(), &error)) {
                    wait.restore();
                    ShowErrorBox(error);
                    return;
                }
                if (!WriteMainPath(QStringLiteral("DatabaseC"), archive))
                    throw AppError(75, QStringLiteral("The settings file cannot be written: ") + MainIniPath());
            }
        }
        LeavePane();
        ClickNavigationEntry();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void mnuRestoreAccess_Click()
{
    if (!CheckRight(QStringLiteral("DbRestore")))
        return;
    try {
        const QString database = ReadMainSetting(QStringLiteral("Database"), ProgramFolder());
        const QString last = ReadMainSetting(QStringLiteral("DatabaseC"), ProgramPath(QStringLiteral("C_Invent.zip")));
        const QString archive = ChooseDatabaseFile(QStringLiteral("Restore  database from backup file"), ZipFilter,
                                                   QString(), last);
        if (archive.isEmpty())
            return;
        ShowMainFormTab();
        QString entry;
        if (!firstEntry(archive, FileBackupSuffix, &entry))
            return;
        const QFileInfo current(database);
        const QString folder = current.isDir() ? current.filePath() : current.path();
        const QString target = ChooseDatabaseSaveFile(QStringLiteral("Restore database As"),
                                                      QStringLiteral("MS Access Files (*.idb)|*.idb"),
                                                      QStringLiteral("idb"), folder + QLatin1Char('/') + entry);
        if (target.isEmpty())
            return;
        if (QFileInfo::exists(target)
            && !AskYesNo(QStringLiteral("Are you sure you want to replace current database?"), QStringLiteral("Save")))
            return;
        ReleaseDbConnection(PlainCaption);

        WaitPointer wait;
        LetEventsRun();
        // Over the stored database, the program's reconnect decides whether the old file comes back.
        const bool stored = SameFile(target, ReadMainSetting(QStringLiteral("Database"), ProgramPath(QStringLiteral("Invent.idb"))));
        auto reconnect = [&] {
            if (!stored)
                return true;
            wait.restore();
            DbConnection.reset();
            return ConnectDatabase();
        };
        QString error;
        const bool restored = RestoreFileDatabase(archive, target, CommandWorkRoot(), reconnect, &error);
        wait.restore();
        reportRestore(restored, archive, QStringLiteral(" Restored Successfully to ") + target, error);
        LeavePane();
        ClickNavigationEntry();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void mnuBackupSQL_Click()
{
    if (!CheckRight(QStringLiteral("DbBackup")))
        return;
    if (!ShowSqlLogin(QStringLiteral("Backup Database")))
        return;
    const QString stored = ReadMainSetting(QStringLiteral("DatabaseSQL"), QString());
    if (stored.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("The SQL database is not indicated"));
        return;
    }
    QString error;
    const QString name = CheckPgDatabaseName(stored, &error);
    if (name.isEmpty()) {
        ShowErrorBox(error);
        return;
    }
    const QString last = ReadMainSetting(QStringLiteral("DatabaseCSQL"), ProgramPath(QStringLiteral("SQL_Inv.zip")));
    ReleaseDbConnection(AppTitle);
    const QString archive = ChooseDatabaseSaveFile(QStringLiteral("Backup SQL Server database As"), ServerZipFilter,
                                                   QStringLiteral("zip"), last);
    if (archive.isEmpty())
        return;
    ShowMainFormTab();
    if (!confirmReplace(archive))
        return;
    const PgServerLogin login = StoredServerLogin();
    Connection admin;
    bool exists = false;
    if (!lookUpServerDatabase(admin, login, name, &exists))
        return;
    if (!exists) {
        MsgBox(QStringLiteral("The SQL Database '") + name + QStringLiteral("' is absent!"));
        return;
    }
    WaitPointer wait;
    SetStatusText(QStringLiteral("Create Backup file from SQL server.Please wait!"));
    LetEventsRun();
    const bool done = BackupServerDatabase(admin, login, name, archive, CommandWorkRoot(), &error, [] {
        SetStatusText(QStringLiteral("Compress Backup file.Please wait!"));
        LetEventsRun();
    });
    admin.close();
    wait.restore();
    if (!done) {
        ShowErrorBox(error);
        return;
    }
    if (!WriteMainPath(QStringLiteral("DatabaseCSQL"), archive))
        ShowErrorBox(QStringLiteral("The settings file cannot be written: ") + MainIniPath());
    MsgBox(QStringLiteral("The SQL database ") + name + QStringLiteral(" Backup Successfully to ") + archive);
    SetStatusText(QStringLiteral("Main form of Inventory System"));
}

void mnuRestoreSQL_Click()
{
    if (!CheckRight(QStringLiteral("DbRestore")))
        return;
    const QString last = ReadMainSetting(QStringLiteral("DatabaseCSQL"), ProgramPath(QStringLiteral("SQL_Inv.zip")));
    ReleaseDbConnection(PlainCaption);
    const QString archive =
        ChooseDatabaseFile(QStringLiteral("Restore SQL Server database from"), ServerZipFilter, QString(), last);
    if (archive.isEmpty())
        return;
    ShowMainFormTab();
    QString entry;
    if (!firstEntry(archive, ServerBackupSuffix, &entry))
        return;
    if (!ShowSqlLogin(QStringLiteral("Restore Database backup from  file")))
        return;
    QString error;
    const QString name = CheckPgDatabaseName(ReadMainSetting(QStringLiteral("DatabaseSQL"), QStringLiteral("inventory")), &error);
    if (name.isEmpty()) {
        ShowErrorBox(error);
        return;
    }
    const PgServerLogin login = StoredServerLogin();
    Connection admin;
    bool exists = false;
    if (!lookUpServerDatabase(admin, login, name, &exists))
        return;
    if (exists && !AskYesNo(QStringLiteral("Are you sure you want to replace existing datadase?"), QStringLiteral("Save")))
        return;
    // The main form's tab reconnected the program; the database must be free to be replaced.
    ReleaseDbConnection(PlainCaption);
    WaitPointer wait;
    SetStatusText(QStringLiteral("Decompress Backup file.Please wait!"));
    LetEventsRun();
    const bool restored = RestoreServerDatabase(admin, archive, login, name, CommandWorkRoot(), &error, [] {
        SetStatusText(QStringLiteral("Restore SQL Database.Please wait!"));
        LetEventsRun();
    });
    admin.close();
    wait.restore();
    reportRestore(restored, archive, QStringLiteral(" Restored Successfully to database ") + name, error);
}
