#include "backup.h"

#include "cunzip.h"
#include "czip.h"
#include "pgclient.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The files SQLite keeps beside a database while it is in use.
const QStringList SqliteCompanions = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

bool failed(QString* error, const QString& text)
{
    *error = text;
    return false;
}

// A fresh owner-only work folder under workRoot.
std::unique_ptr<QTemporaryDir> workFolder(const QString& workRoot, const QString& purpose, QString* error)
{
    if (!QDir().mkpath(workRoot)) {
        *error = workRoot + QStringLiteral(": the work folder cannot be made.");
        return nullptr;
    }
    auto dir = std::make_unique<QTemporaryDir>(workRoot + QLatin1Char('/') + purpose + QStringLiteral("-XXXXXX"));
    if (!dir->isValid()) {
        *error = workRoot + QStringLiteral(": ") + dir->errorString();
        return nullptr;
    }
    return dir;
}

// An unused name beside path, for a file that is renamed over path when complete.
QString nameBeside(const QString& path)
{
    const QFileInfo fi(path);
    QTemporaryFile reserve(fi.absolutePath() + QLatin1Char('/') + fi.fileName() + QStringLiteral(".XXXXXX.part"));
    if (!reserve.open())
        return QString();
    const QString name = reserve.fileName();
    reserve.close();
    reserve.remove();
    return name;
}

// Renames from over to (replacing it in one step).
bool replaceFile(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = to + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// The first entry, alone and by its bare name, extracted into folder.
bool extractFirstEntry(const QString& archivePath, const QString& suffix, const QString& folder, QString* path,
                       QString* error)
{
    QString name;
    switch (FirstBackupEntry(archivePath, suffix, &name, error)) {
    case BackupEntry::Found: break;
    case BackupEntry::Empty: return failed(error, QStringLiteral("Backup file is empty!"));
    case BackupEntry::Unreadable: return false;
    }
    cUnzip unzip;
    unzip.setZipFile(archivePath);
    if (!unzip.Directory())
        return failed(error, unzip.LastError());
    for (int i = 2; i <= unzip.FileCount(); ++i)
        unzip.setFileSelected(i, false);
    unzip.UnzipFolder = folder;
    unzip.UseFolderNames = false;
    unzip.CaseSensitiveFileNames = true;
    if (!unzip.Unzip())
        return failed(error, unzip.LastError());
    *path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(*path).isFile())
        return failed(error, name + QStringLiteral(": not extracted."));
    return true;
}

// Why an extracted file is no company database; empty when it is one.
QString fileDatabaseProblem(const QString& path)
{
    Connection c;
    if (!c.open(ConnectionStringFor(5, path, QString(), QString(), QString(), QString()) + QStringLiteral(";Mode=Read"), 5))
        return c.errors().value(0).description;
    const QVariant check = c.scalar(QStringLiteral("PRAGMA integrity_check"));
    if (check.toString() != QLatin1String("ok"))
        return check.isValid() ? check.toString() : c.errors().value(0).description;
    if (!c.query(QStringLiteral("select count(*) from Company")))
        return c.errors().value(0).description;
    return QString();
}

// Moves path and its companion files to aside (and back: the same with the names swapped).
bool moveWithCompanions(const QString& from, const QString& to, QString* error)
{
    if (!replaceFile(from, to, error))
        return false;
    for (const QString& companion : SqliteCompanions)
        if (QFileInfo::exists(from + companion) && !replaceFile(from + companion, to + companion, error))
            return false;
    return true;
}

void removeWithCompanions(const QString& path)
{
    QFile::remove(path);
    for (const QString& companion : SqliteCompanions)
        QFile::remove(path + companion);
}

std::optional<PgClient> clientFor(Connection& admin, QString* error)
{
    const int version = PgServerVersionNumber(admin);
    if (version <= 0) {
        *error = QStringLiteral("The server's version cannot be read: ") + admin.errors().value(0).description;
        return std::nullopt;
    }
    return ChoosePgClient(InstalledPgClients(), version, error);
}

QString firstError(const Connection& c) { return c.errors().value(0).description; }

} // namespace

bool CopyOverFile(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    QSaveFile out(target); // written under a temporary name, renamed in on commit
    if (!in.open(QIODevice::ReadOnly))
        return failed(error, source + QStringLiteral(": ") + in.errorString());
    if (!out.open(QIODevice::WriteOnly))
        return failed(error, target + QStringLiteral(": ") + out.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return failed(error, target + QStringLiteral(": ") + out.errorString());
    if (in.error() != QFileDevice::NoError)
        return failed(error, source + QStringLiteral(": ") + in.errorString());
    if (!out.commit())
        return failed(error, target + QStringLiteral(": ") + out.errorString());
    return true;
}

BackupEntry FirstBackupEntry(const QString& archivePath, const QString& suffix, QString* name, QString* error)
{
    cUnzip unzip;
    unzip.setZipFile(archivePath);
    if (!unzip.Directory()) {
        *error = unzip.LastError();
        return BackupEntry::Unreadable;
    }
    if (unzip.FileCount() == 0 || !unzip.FileName(1).endsWith(suffix, Qt::CaseInsensitive))
        return BackupEntry::Empty;
    *name = unzip.FileName(1);
    return BackupEntry::Found;
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

bool ZipIntoNewArchive(const QString& file, const QString& archivePath, QString* error)
{
    if (QFileInfo(archivePath).isDir())
        return failed(error, archivePath + QStringLiteral(": a folder, not a file."));
    const QString temporary = nameBeside(archivePath);
    if (temporary.isEmpty())
        return failed(error, archivePath + QStringLiteral(": no file can be written in its folder."));
    cZip zip;
    zip.ZipFile = temporary;
    zip.StoreFolderNames = false;
    zip.RecurseSubDirs = false;
    zip.AddFileSpec(file);
    if (!zip.Zip()) {
        QFile::remove(temporary);
        return failed(error, zip.LastError());
    }
    if (!replaceFile(temporary, archivePath, error)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool BackupFileDatabase(const QString& databasePath, const QString& archivePath, const QString& workRoot,
                        QString* error)
{
    if (SameFile(databasePath, archivePath))
        return failed(error, QStringLiteral("The backup file cannot be the database itself: ") + archivePath);
    auto work = workFolder(workRoot, QStringLiteral("backup"), error);
    if (!work)
        return false;
    const QString copy = work->filePath(QFileInfo(databasePath).fileName());
    {
        // The program's own connection: indexes are rebuilt with its letter-case rules.
        Connection c;
        if (!c.open(ConnectionStringFor(5, databasePath, QString(), QString(), QString(), QString()), 5))
            return failed(error, firstError(c));
        if (!c.execute(QStringLiteral("VACUUM INTO ?"), {copy}))
            return failed(error, firstError(c));
    }
    return ZipIntoNewArchive(copy, archivePath, error);
}

bool RestoreFileDatabase(const QString& archivePath, const QString& target, const QString& workRoot,
                         const std::function<bool()>& reconnect, QString* error)
{
    auto work = workFolder(workRoot, QStringLiteral("restore"), error);
    if (!work)
        return false;
    QString extracted;
    if (!extractFirstEntry(archivePath, FileBackupSuffix, work->path(), &extracted, error))
        return false;
    if (const QString problem = fileDatabaseProblem(extracted); !problem.isEmpty())
        return failed(error, QFileInfo(extracted).fileName() + QStringLiteral(" is no company database: ") + problem);

    QString aside;
    if (QFileInfo::exists(target)) {
        aside = nameBeside(target);
        if (aside.isEmpty())
            return failed(error, target + QStringLiteral(": its folder cannot be written."));
        if (!moveWithCompanions(target, aside, error)) {
            QString ignored;
            moveWithCompanions(aside, target, &ignored);
            return false;
        }
    }
    auto putBack = [&] {
        removeWithCompanions(target);
        QString ignored;
        if (!aside.isEmpty())
            moveWithCompanions(aside, target, &ignored);
    };
    if (!CopyOverFile(extracted, target, error)) {
        putBack();
        return false;
    }
    if (reconnect && !reconnect()) {
        putBack();
        return failed(error, QStringLiteral("The restored database could not be connected; the previous one is back."));
    }
    if (!aside.isEmpty())
        removeWithCompanions(aside);
    return true;
}

bool BackupServerDatabase(Connection& admin, const PgServerLogin& login, const QString& name,
                          const QString& archivePath, const QString& workRoot, QString* error,
                          const std::function<void()>& dumped)
{
    const std::optional<PgClient> client = clientFor(admin, error);
    if (!client)
        return false;
    auto work = workFolder(workRoot, QStringLiteral("backup"), error);
    if (!work)
        return false;
    const QString dump = work->filePath(ServerBackupEntry);
    if (!RunPgTool(*client, QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-f"), dump}, login, name,
                   error))
        return false;
    if (dumped)
        dumped();
    return ZipIntoNewArchive(dump, archivePath, error);
}

bool RestoreServerDatabase(Connection& admin, const QString& archivePath, const PgServerLogin& login,
                           const QString& name, const QString& workRoot, QString* error,
                           const std::function<void()>& extracted)
{
    const std::optional<PgClient> client = clientFor(admin, error);
    if (!client)
        return false;
    auto work = workFolder(workRoot, QStringLiteral("restore"), error);
    if (!work)
        return false;
    QString dump;
    if (!extractFirstEntry(archivePath, ServerBackupSuffix, work->path(), &dump, error))
        return false;
    if (extracted)
        extracted();
    if (!RunPgTool(*client, QStringLiteral("pg_restore"), {QStringLiteral("--list"), dump}, login, PgMaintenanceDatabase,
                   error))
        return false;

    const QString temporary = PgWorkDatabaseName(name, QStringLiteral("restore"));
    if (!CreatePgDatabase(admin, temporary))
        return failed(error, firstError(admin));
    auto dropTemporary = [&] { DropPgDatabase(admin, temporary); };
    if (!RunPgTool(*client, QStringLiteral("pg_restore"),
                   {QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"), QStringLiteral("--no-owner"),
                    QStringLiteral("-d"), temporary, dump},
                   login, temporary, error)) {
        dropTemporary();
        return false;
    }
    {
        Connection restored;
        if (!restored.open(PgConnectionString(login, temporary), 2)
            || !restored.query(QStringLiteral("select count(*) from Company"))) {
            const QString why = firstError(restored);
            restored.close();
            dropTemporary();
            return failed(error, QStringLiteral("The dump holds no company database: ") + why);
        }
    }

    bool exists = false;
    if (!PgDatabaseExists(admin, name, &exists)) {
        const QString why = firstError(admin);
        dropTemporary();
        return failed(error, why);
    }
    if (!exists) {
        if (RenamePgDatabase(admin, temporary, name))
            return true;
        const QString why = firstError(admin);
        dropTemporary();
        return failed(error, why);
    }
    const QString old = PgWorkDatabaseName(name, QStringLiteral("old"));
    if (!RenamePgDatabase(admin, name, old)) {
        const QString why = firstError(admin);
        dropTemporary();
        return failed(error, why);
    }
    if (!RenamePgDatabase(admin, temporary, name)) {
        const QString why = firstError(admin);
        RenamePgDatabase(admin, old, name);
        dropTemporary();
        return failed(error, why);
    }
    if (!DropPgDatabase(admin, old))
        *error = QStringLiteral("The previous database is kept as %1: %2").arg(old, firstError(admin));
    return true;
}
