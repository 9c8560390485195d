#include "backupcommands.h"

#include "commandsteps.h"
#include "dbselect.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/pgpresence.h"
#include "core/login.h"
#include "core/programoptions.h"
#include "core/ui/logindialogs.h"
#include "core/userrights.h"
#include "database/backup.h"
#include "database/pgdatabase.h"
#include "database/pgrights.h"

#include <QFileInfo>
#include <QLineEdit>
#include <optional>

namespace {

const QString PlainCaption = QStringLiteral("Inventory System");
const QString ZipFilter = QStringLiteral("Zip Files (*.zip)|*.zip");
const QString ServerZipFilter = QStringLiteral("Backup Files (*.zip)|*.zip|All Files (*.*)|*.*");

// The company database the program has open: the one DbConnectionString names, a server
// database or a file. Nothing prepared yet: the stored file.
struct OpenCompany {
    bool server = false;
    PgServerLogin login; // a server database's
    QString name;        // a server database's
    QString file;        // a file database's
};

OpenCompany openCompany()
{
    OpenCompany open;
    if (DbConnectionString.isEmpty()) {
        open.file = ReadMainSetting(QStringLiteral("Database"), ProgramPath(QStringLiteral("Invent.idb")));
    } else if (DbProviderKind == 2) {
        open.server = true;
        open.login = PgLoginOfConnectionString(DbConnectionString, &open.name);
    } else {
        open.file = DatabaseFileOf(DbConnectionString);
    }
    return open;
}

QString openServerText(const OpenCompany& open)
{
    return QStringLiteral("the database \"%1\" on the server %2").arg(open.name, open.login.address());
}

bool confirmReplace(const QString& path)
{
    return !QFileInfo::exists(path)
           || AskYesNo(QStringLiteral("Are you sure you want to replace existing file?"), QStringLiteral("Save"));
}

// The first entry of an archive when it ends in suffix; shows why not otherwise. An archive of
// the other kind of database is named as such, with the database that is open.
bool firstEntry(const QString& archive, const QString& suffix, const OpenCompany& open, QString* entry)
{
    QString error;
    switch (FirstBackupEntry(archive, suffix, entry, &error)) {
    case BackupEntry::Found: return true;
    case BackupEntry::NotArchive:
        MsgBox(NotArchiveText(archive, suffix), Vb::OKOnly | Vb::Exclamation, AppTitle);
        return false;
    case BackupEntry::Unreadable: ShowErrorBox(error); return false;
    case BackupEntry::Empty:
    case BackupEntry::OtherKind: break;
    }
    QString other;
    if (FirstBackupEntry(archive, open.server ? FileBackupSuffix : ServerBackupSuffix, &other, &error)
        != BackupEntry::Found) {
        MsgBox(NoBackupEntryText(suffix, *entry), Vb::OKOnly | Vb::Exclamation, AppTitle);
        return false;
    }
    const QString text = open.server
        ? QStringLiteral("%1 holds a database file (%2), not a backup of a server database.\n\nThe open database is %3: "
                         "it is restored from a backup of a server database (an archive holding %4). To restore the "
                         "database file, open a database file first (File > Open Database).")
              .arg(archive, other, openServerText(open), ServerBackupEntry)
        : QStringLiteral("%1 holds a backup of a server database (%2), not a database file.\n\nThe open database is "
                         "the file %3: it is restored from a backup of a database file (an archive holding a %4 "
                         "file). To restore the server database, open it first: stocklane %5")
              .arg(archive, other, open.file, FileBackupSuffix, OpenServerOption);
    MsgBox(text, Vb::OKOnly | Vb::Exclamation, AppTitle);
    return false;
}

// The SQL login window of a server command: filled with the open database's login, its
// password as the program opened the database with it, and taken only for that database and
// when the login opens it. admin, which the command goes on with, is then open on the database
// itself, or for a restore on the server's maintenance database, from which the open one is
// replaced (the server renames no database a connection is on); a restore's login must be one
// that may restore it so that its owner keeps it (PgRestoreRefusal). The window says why not
// otherwise, naming the open database, and stays open.
std::optional<PgServerLogin> loginForOpenDatabase(const QString& caption, const OpenCompany& open, Connection& admin,
                                                  bool fromMaintenance)
{
    frmLoginSQL& window = LoginSQLWindow();
    window.txtServer->setText(open.login.server);
    window.txtDatabase->setText(open.name);
    window.txtUserID->setText(open.login.user);
    window.txtPassword->setText(open.login.password);
    std::optional<PgServerLogin> taken;
    const auto forOpenDatabase = [&](SqlLoginValues& typed, SqlLoginBox* correct) {
        const std::optional<PgServerLogin> login = TypedServerLogin(typed, correct);
        if (!login)
            return false;
        if (typed.database != open.name || login->address() != open.login.address()) {
            *correct = typed.database != open.name ? SqlLoginBox::Database : SqlLoginBox::Server;
            MsgBox(QStringLiteral("Backup and restore work on the open database, %1. The database \"%2\" on the "
                                  "server %3 is not open.\n\nTo back up or restore that one, open it first: "
                                  "stocklane %4")
                       .arg(openServerText(open), typed.database, login->address(), OpenServerOption),
                   Vb::OKOnly | Vb::Exclamation, AppTitle);
            return false;
        }
        admin.close();
        if (!OpenServerDatabaseOrSay(admin, *login, open.name, correct))
            return false;
        // The desk's own: a restore's count leaves it out, also while it is still ending.
        if (DbConnection && !DbConnection->presenceDesk().isEmpty())
            admin.scalar(QStringLiteral("select set_config('application_name', ?, false)"),
                         {PgDeskSessionName(DbConnection->presenceDesk())});
        if (fromMaintenance) {
            // Whether the login may restore the database so that its owner keeps it: asked of
            // the database itself, so it is told also where the maintenance database is out of
            // its reach.
            PgRestoreRoles roles;
            if (!ReadPgRestoreRoles(admin, *login, open.name, &roles)) {
                ShowConnectionErrors(&admin);
                return false;
            }
            if (const QString refused = PgRestoreRefusal(admin, roles, open.name, login->address());
                !refused.isEmpty()) {
                MsgBox(refused, Vb::OKOnly | Vb::Exclamation, AppTitle);
                return false;
            }
            admin.close();
            QString detail;
            if (OpenPgDatabase(admin, *login, PgMaintenanceDatabase, &detail) != PgOpenResult::Opened) {
                MsgBox(QStringLiteral("The server %1 lets user \"%2\" into the database \"%3\", but not into its "
                                      "database \"%4\", from which a restore replaces \"%3\". Ask the server's "
                                      "administrator to let the user into \"%4\" (pg_hba.conf), then restore "
                                      "again.\n\n%5")
                           .arg(login->address(), login->user, open.name, PgMaintenanceDatabase, detail),
                       Vb::OKOnly | Vb::Exclamation, AppTitle);
                return false;
            }
        }
        taken = login;
        return true;
    };
    const bool shown = ShowSqlLogin(caption, QString(), forOpenDatabase);
    // The password stays out of the window's next use.
    window.txtPassword->clear();
    if (!shown)
        return std::nullopt;
    return taken;
}

// The end of a restore: its message, or why it failed and that it did. A restore may succeed
// with a note in error.
void reportRestore(bool restored, const QString& archive, const QString& success, const QString& error)
{
    if (!restored)
        MsgBox(error, Vb::OKOnly | Vb::Exclamation, AppTitle);
    if (restored)
        MsgBox(archive + success, Vb::OKOnly | Vb::Information, AppTitle);
    else
        MsgBox(archive + QStringLiteral(" Restored Not Successfull "), Vb::OKOnly | Vb::Exclamation, AppTitle);
    if (restored && !error.isEmpty())
        ShowErrorBox(error);
}

void backupFile(const OpenCompany& open)
{
    try {
        const QString& database = open.file;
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
                    MsgBox(error, Vb::OKOnly | Vb::Exclamation, AppTitle);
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

void restoreFile(const OpenCompany& open)
{
    try {
        const QString last = ReadMainSetting(QStringLiteral("DatabaseC"), ProgramPath(QStringLiteral("C_Invent.zip")));
        const QString archive = ChooseDatabaseFile(QStringLiteral("Restore  database from backup file"), ZipFilter,
                                                   QString(), last);
        if (archive.isEmpty())
            return;
        ShowMainFormTab();
        QString entry;
        if (!firstEntry(archive, FileBackupSuffix, open, &entry))
            return;
        const QFileInfo current(open.file.isEmpty() ? ProgramFolder() : open.file);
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
        // Over the open database, the program's reconnect decides whether the old file comes back.
        const bool overOpen = SameFile(target, open.file);
        auto reconnect = [&] {
            if (!overOpen)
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

void backupServer(const OpenCompany& open)
{
    Connection admin;
    const std::optional<PgServerLogin> login =
        loginForOpenDatabase(QStringLiteral("Backup Database"), open, admin, false);
    if (!login)
        return;
    const QString& name = open.name;
    const QString last = ReadMainSetting(QStringLiteral("DatabaseCSQL"), ProgramPath(QStringLiteral("SQL_Inv.zip")));
    // The desk keeps its session (pg_dump needs none of it), so that a restore from another desk
    // counts it and is refused while it is open.
    const QString archive = ChooseDatabaseSaveFile(QStringLiteral("Backup SQL Server database As"), ServerZipFilter,
                                                   QStringLiteral("zip"), last);
    if (archive.isEmpty())
        return;
    ShowMainFormTab();
    if (!confirmReplace(archive))
        return;
    bool exists = false;
    if (!PgDatabaseExists(admin, name, &exists)) {
        ShowConnectionErrors(&admin);
        return;
    }
    if (!exists) {
        MsgBox(QStringLiteral("The SQL Database '") + name + QStringLiteral("' is absent!"));
        return;
    }
    WaitPointer wait;
    wait.setStatus(QStringLiteral("Create Backup file from SQL server.Please wait!"));
    LetEventsRun();
    QString error;
    const bool done = BackupServerDatabase(admin, *login, name, archive, CommandWorkRoot(), &error, [&wait] {
        wait.setStatus(QStringLiteral("Compress Backup file.Please wait!"));
        LetEventsRun();
    });
    admin.close();
    wait.restore();
    if (!done) {
        MsgBox(error, Vb::OKOnly | Vb::Exclamation, AppTitle);
        return;
    }
    if (!WriteMainPath(QStringLiteral("DatabaseCSQL"), archive))
        ShowErrorBox(QStringLiteral("The settings file cannot be written: ") + MainIniPath());
    MsgBox(QStringLiteral("The SQL database ") + name + QStringLiteral(" Backup Successfully to ") + archive,
           Vb::OKOnly | Vb::Information, AppTitle);
    SetStatusText(QStringLiteral("Main form of Inventory System"));
}

// The desk stays connected as it was (caption and all) until the restore itself, so that a
// restore from any other desk counts it while it is refused or cancelled here.
void restoreServer(const OpenCompany& open)
{
    const QString last = ReadMainSetting(QStringLiteral("DatabaseCSQL"), ProgramPath(QStringLiteral("SQL_Inv.zip")));
    const QString archive =
        ChooseDatabaseFile(QStringLiteral("Restore SQL Server database from"), ServerZipFilter, QString(), last);
    if (archive.isEmpty())
        return;
    ShowMainFormTab();
    QString entry;
    if (!firstEntry(archive, ServerBackupSuffix, open, &entry))
        return;
    // What the archive alone shows is told before anything is asked, and so is another desk
    // that has the database open: counted by the desk's own connection, which the server tells
    // apart from the others.
    if (const QString problem = ServerDumpEntryProblem(archive); !problem.isEmpty()) {
        MsgBox(problem, Vb::OKOnly | Vb::Exclamation, AppTitle);
        return;
    }
    const bool deskOpen = DbConnection && DbConnection->isOpen() && DbConnection->connectionString() == DbConnectionString;
    // A desk whose session went (a restart) counts on a new one; what stands in the way of that
    // (the server away, the login refused, the database replaced meanwhile) is told as at any action.
    if (deskOpen && !DbConnection->ensureSession()) {
        ShowConnectionErrors(DbConnection.get());
        return;
    }
    const QString ownDesk = deskOpen ? DbConnection->presenceDesk() : QString();
    Connection probe;
    if (deskOpen || probe.open(PgConnectionString(open.login, open.name), 2)) {
        WaitPointer wait;
        const QString inUse = ServerDatabaseInUse(deskOpen ? *DbConnection : probe, open.name, ownDesk);
        wait.restore();
        if (!inUse.isEmpty()) {
            MsgBox(inUse, Vb::OKOnly | Vb::Exclamation, AppTitle);
            return;
        }
    }
    probe.close();
    Connection admin;
    const std::optional<PgServerLogin> login =
        loginForOpenDatabase(QStringLiteral("Restore Database backup from  file"), open, admin, true);
    if (!login)
        return;
    const QString& name = open.name;
    bool exists = false;
    if (!PgDatabaseExists(admin, name, &exists)) {
        ShowConnectionErrors(&admin);
        return;
    }
    if (exists && !AskYesNo(QStringLiteral("Are you sure you want to replace existing datadase?"), QStringLiteral("Save")))
        return;
    // The database must be free to be replaced: the desk's own session goes, its login kept.
    if (DbConnection)
        DbConnection->endSession();
    WaitPointer wait;
    wait.setStatus(QStringLiteral("Decompress Backup file.Please wait!"));
    LetEventsRun();
    QString error;
    const bool restored = RestoreServerDatabase(
        admin, archive, *login, name, CommandWorkRoot(), &error,
        [&wait](ServerRestoreStep step) {
            if (step != ServerRestoreStep::Extracted)
                return;
            wait.setStatus(QStringLiteral("Restore SQL Database.Please wait!"));
            LetEventsRun();
        },
        ownDesk);
    admin.close();
    wait.restore();
    // A restored database is opened anew at the next command (its version checked, its login
    // asked); the kept one is open again at once, as it was.
    if (restored)
        ReleaseDbConnection(PlainCaption);
    else if (DbConnection)
        DbConnection->ensureSession();
    reportRestore(restored, archive, QStringLiteral(" Restored Successfully to database ") + name, error);
}

// Both entries of a menu act on the open database, whichever the user reaches.
void backupOpenDatabase()
{
    if (!CheckRight(QStringLiteral("DbBackup")))
        return;
    const OpenCompany open = openCompany();
    if (open.server)
        backupServer(open);
    else
        backupFile(open);
}

void restoreOpenDatabase()
{
    if (!CheckRight(QStringLiteral("DbRestore")))
        return;
    const OpenCompany open = openCompany();
    if (open.server)
        restoreServer(open);
    else
        restoreFile(open);
}

} // namespace

void mnuFileSaveAs_Click() { backupOpenDatabase(); }

void mnuRestoreAccess_Click() { restoreOpenDatabase(); }

void mnuBackupSQL_Click() { backupOpenDatabase(); }

void mnuRestoreSQL_Click() { restoreOpenDatabase(); }
