#include "backup.h"

#include "cunzip.h"
#include "czip.h"
#include "pgclient.h"
#include "pgrights.h"
#include "schemacatalog.h"
#include "versioncheck.h"
#include "ziparchive.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/pgpresence.h"
#include "core/base/fileutils.h"
#include "core/base/replacingfile.h"
#include "core/base/wholefile.h"
#include "core/data/recordset.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// The files SQLite keeps beside a database while it is in use.
const QStringList SqliteCompanions = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// Said after every failed restore: nothing of the old database was changed.
const QString OldDatabaseKept = QStringLiteral("\nThe previous database was kept.");

bool failed(QString* error, const QString& text)
{
    *error = text;
    return false;
}

// The lock and the list of files made beside a target, inside a work folder.
const QString WorkLockName = QStringLiteral(".lock");
const QString BesideListName = QStringLiteral(".beside");
// The kinds of line in the list: a temporary copy, and an old file kept aside under a second
// name (followed by the file it was kept for).
const QString PartLine = QStringLiteral("part");
const QString AsideLine = QStringLiteral("aside");

// Takes the lock of a work folder: an flock on its lock file, which the system releases when
// the process ends however it ends. The descriptor; -1 when another process holds the lock.
int lockWorkFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + WorkLockName).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A fresh owner-only work folder under workRoot, locked while this process uses it, so that
// the next start can tell an interrupted run's folder from a running one's.
class WorkFolder {
public:
    ~WorkFolder()
    {
        if (lock_ >= 0)
            ::close(lock_);
    }
    QString path() const { return dir_->path(); }
    QString filePath(const QString& name) const { return dir_->filePath(name); }
    // Notes a file made beside a target, so that an interrupted run's leftovers can be found.
    void noteBeside(const QStringList& fields)
    {
        QFile list(filePath(BesideListName));
        if (list.open(QIODevice::WriteOnly | QIODevice::Append))
            list.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
    }

    static std::unique_ptr<WorkFolder> make(const QString& workRoot, const QString& purpose, QString* error)
    {
        QString why;
        if (!MakePrivateFolder(workRoot, &why)) {
            *error = workRoot + QStringLiteral(": ") + why;
            return nullptr;
        }
        auto folder = std::unique_ptr<WorkFolder>(new WorkFolder);
        folder->dir_ = std::make_unique<QTemporaryDir>(workRoot + QLatin1Char('/') + purpose + QStringLiteral("-XXXXXX"));
        if (!folder->dir_->isValid()) {
            *error = workRoot + QStringLiteral(": ") + folder->dir_->errorString();
            return nullptr;
        }
        folder->lock_ = lockWorkFolder(folder->path());
        if (folder->lock_ < 0) {
            *error = folder->filePath(WorkLockName) + QStringLiteral(": ") + SystemReason(errno);
            return nullptr;
        }
        return folder;
    }

private:
    WorkFolder() = default;
    std::unique_ptr<QTemporaryDir> dir_;
    int lock_ = -1; // released before the folder goes
};

// Renames from over to (replacing it in one step).
bool replaceFile(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = to + QStringLiteral(": ") + SystemReason(errno);
    return false;
}

bool sameInode(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The first entry, alone and by its bare name, extracted into folder.
bool extractFirstEntry(const QString& archivePath, const QString& suffix, const QString& folder, QString* path,
                       QString* error)
{
    QString name;
    switch (FirstBackupEntry(archivePath, suffix, &name, error)) {
    case BackupEntry::Found: break;
    case BackupEntry::Empty:
    case BackupEntry::OtherKind: return failed(error, NoBackupEntryText(suffix, name));
    case BackupEntry::NotArchive: return failed(error, NotArchiveText(archivePath, suffix));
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

// Why an archive holds no backup that File > Backup made of `of` ("a server database", "a
// database file"), and what to choose instead.
QString noBackupText(const QString& of, const QString& why)
{
    return QStringLiteral("The archive holds no backup of %1 made by File > Backup: %2. Choose an archive that "
                          "File > Backup made.")
        .arg(of, why);
}

const QString OfServerDatabase = QStringLiteral("a server database");
// How pg_dump's archives (custom format) begin.
const QByteArray PgDumpSignature = QByteArrayLiteral("PGDMP");
const QString OfDatabaseFile = QStringLiteral("a database file");

// Why a database restored from an archive (named entry in the messages; a backup of `of`) is
// not one the program works in: none, another program's, or the program's lacking tables,
// columns or views the program uses once the version check has brought it up to date; empty
// when it is one.
QString notProgramDatabase(Connection& c, const QString& entry, const QString& of)
{
    QStringList missing;
    bool holdsTables = false;
    if (!MissingAfterVersionCheck(c, &missing, &holdsTables))
        return entry + QStringLiteral(" is no company database: ") + c.errors().value(0).description;
    if (!holdsTables)
        return noBackupText(of, entry + QStringLiteral(" in it holds no tables"));
    if (missing.isEmpty())
        return QString();
    if (LacksEveryProgramTable(missing))
        return QStringLiteral("The archive holds another program's database: %1 has no %2. Choose a backup of "
                              "this program's database.")
            .arg(entry, MissingProgramTablesText(missing));
    return QStringLiteral("The archive's database lacks what the program uses: %1 has no %2. Choose another backup "
                          "of this program's database.")
        .arg(entry, MissingProgramTablesText(missing));
}

// Why an extracted file is no company database of the program's; empty when it is one.
QString fileDatabaseProblem(const QString& path)
{
    const QString entry = QFileInfo(path).fileName();
    Connection c;
    // Written to only within the check's transaction, which is rolled back.
    if (!c.open(ConnectionStringFor(5, path, QString(), QString(), QString(), QString()), 5))
        return entry + QStringLiteral(" is no company database: ") + c.errors().value(0).description;
    const QVariant check = c.scalar(QStringLiteral("PRAGMA integrity_check"));
    if (check.toString() != QLatin1String("ok"))
        return entry + QStringLiteral(" is no company database: ")
               + (check.isValid() ? check.toString() : c.errors().value(0).description);
    return notProgramDatabase(c, entry, OfDatabaseFile);
}

// Why no archive can be written at archivePath, told of the file the person chose (the zip
// library would name its temporary beside it); empty when its folder takes one.
QString archiveFolderProblem(const QString& archivePath)
{
    if (QFileInfo(archivePath).isDir())
        return archivePath + QStringLiteral(": a folder, not a file.");
    const QFileInfo folder(QFileInfo(archivePath).absolutePath());
    const QString file = QDir::toNativeSeparators(archivePath);
    if (!folder.isDir())
        return QStringLiteral("The backup cannot be written to %1: the folder %2 does not exist. Choose another "
                              "folder, or make that one first.")
            .arg(file, QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isWritable())
        return QStringLiteral("The backup cannot be written to %1: the folder %2 cannot be written. Choose another "
                              "folder.")
            .arg(file, QDir::toNativeSeparators(folder.filePath()));
    return QString();
}

// A new archive at archivePath: written by the zip library beside it and moved into place
// whole. work, when given, notes the temporary for the next start.
bool zipInto(const QString& file, const QString& archivePath, WorkFolder* work, QString* error)
{
    if (const QString problem = archiveFolderProblem(archivePath); !problem.isEmpty())
        return failed(error, problem);
    const QString temporary = UnusedNameBeside(archivePath);
    if (temporary.isEmpty())
        return failed(error, archivePath + QStringLiteral(": no file can be written in its folder."));
    if (work)
        work->noteBeside({PartLine, temporary});
    cZip zip;
    zip.ZipFile = temporary;
    zip.StoreFolderNames = false;
    zip.RecurseSubDirs = false;
    zip.AddFileSpec(file);
    if (!zip.Zip()) {
        QFile::remove(temporary);
        return failed(error, QString(zip.LastError()).replace(temporary, archivePath));
    }
    if (!MoveIntoPlace(temporary, archivePath, error)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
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

BackupEntry FirstBackupEntry(const QString& archivePath, const QString& suffix, QString* name, QString* error)
{
    cUnzip unzip;
    unzip.setZipFile(archivePath);
    if (!unzip.Directory()) {
        *error = unzip.LastError();
        // A file that begins as zip archives do is one, damaged: the library's words tell it.
        QFile file(archivePath);
        const bool zipStart = file.open(QIODevice::ReadOnly) && file.read(2) == QByteArrayLiteral("PK");
        ZipArchive archive;
        return !zipStart && !archive.open(archivePath, ZIP_RDONLY) && archive.notAnArchive() ? BackupEntry::NotArchive
                                                                                             : BackupEntry::Unreadable;
    }
    if (unzip.FileCount() == 0)
        return BackupEntry::Empty;
    *name = unzip.FileName(1);
    return name->endsWith(suffix, Qt::CaseInsensitive) ? BackupEntry::Found : BackupEntry::OtherKind;
}

QString NotArchiveText(const QString& path, const QString& suffix)
{
    const QString holding = suffix == ServerBackupSuffix
        ? QStringLiteral("of a server database, which hold its dump (%1)").arg(ServerBackupEntry)
        : QStringLiteral("of a database file, which hold the file (%1)").arg(FileBackupSuffix);
    return QStringLiteral("%1 is not a zip archive. File > Restore restores the program's own backups: the zip "
                          "archives File > Backup makes %2. Choose an archive that File > Backup made.")
        .arg(path, holding);
}

QString NoBackupEntryText(const QString& suffix, const QString& first)
{
    // A file database's restore says so of every archive without its entry.
    if (first.isEmpty() || suffix != ServerBackupSuffix)
        return QStringLiteral("Backup file is empty!");
    return noBackupText(OfServerDatabase, QStringLiteral("its first entry is %1, where File > Backup writes %2")
                                              .arg(first, ServerBackupEntry));
}

QString ServerDumpEntryProblem(const QString& archivePath)
{
    // The archive's first file entry, as FirstBackupEntry takes it (folder entries skipped): its
    // first bytes only, however large or hostile the rest.
    ZipArchive archive;
    if (!archive.open(archivePath, ZIP_RDONLY))
        return archive.error();
    zip_t* za = archive.handle();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = QString::fromUtf8(raw ? raw : "").section(QLatin1Char('/'), -1);
        if (name.isEmpty())
            continue;
        zip_file_t* file = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!file)
            return name + QStringLiteral(": ") + archive.libraryError();
        QByteArray start(PgDumpSignature.size(), '\0');
        const zip_int64_t got = zip_fread(file, start.data(), zip_uint64_t(start.size()));
        zip_fclose(file);
        if (got == start.size() && start == PgDumpSignature)
            return QString();
        return noBackupText(OfServerDatabase, name + QStringLiteral(" in it is not a dump of the kind File > Backup "
                                                                   "writes"));
    }
    return NoBackupEntryText(ServerBackupSuffix, QString());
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
    return zipInto(file, archivePath, nullptr, error);
}

bool BackupFileDatabase(const QString& databasePath, const QString& archivePath, const QString& workRoot,
                        QString* error)
{
    if (SameFile(databasePath, archivePath))
        return failed(error, QStringLiteral("The backup file cannot be the database itself: ") + archivePath);
    if (const QString problem = archiveFolderProblem(archivePath); !problem.isEmpty())
        return failed(error, problem);
    auto work = WorkFolder::make(workRoot, QStringLiteral("backup"), error);
    if (!work)
        return false;
    const QString copy = work->filePath(QFileInfo(databasePath).fileName());
    {
        // The program's own connection: indexes are rebuilt with its letter-case rules.
        Connection c;
        if (!c.open(ConnectionStringFor(5, databasePath, QString(), QString(), QString(), QString()), 5))
            return failed(error, firstError(c));
        if (!c.execute(QStringLiteral("VACUUM INTO ?"), {copy}))
            return failed(error, copy + QStringLiteral(": ") + firstError(c));
    }
    return zipInto(copy, archivePath, work.get(), error);
}

namespace {

bool restoreFile(const QString& archivePath, const QString& target, const QString& workRoot,
                 const std::function<bool()>& reconnect, QString* error)
{
    auto work = WorkFolder::make(workRoot, QStringLiteral("restore"), error);
    if (!work)
        return false;
    QString extracted;
    if (!extractFirstEntry(archivePath, FileBackupSuffix, work->path(), &extracted, error))
        return false;
    if (const QString problem = fileDatabaseProblem(extracted); !problem.isEmpty())
        return failed(error, problem);

    // The new file is written whole beside the target and renamed over it: until that rename
    // the path holds the old database, from it on the new one. The old file stays reachable
    // under a second name (a hard link; moved there where the file system has none) with its
    // companions, so a failed reconnect can put it back.
    ReplacingFile out(target);
    out.setBeforeCreate([&](const QString& temporary) { work->noteBeside({PartLine, temporary}); });
    if (!out.open())
        return failed(error, out.errorString());
    QFile in(extracted);
    if (!in.open(QIODevice::ReadOnly))
        return failed(error, extracted + QStringLiteral(": ") + in.errorString());
    for (QByteArray chunk; !(chunk = in.read(1 << 20)).isEmpty();)
        if (out.write(chunk) != chunk.size())
            return failed(error, out.errorString());
    if (in.error() != QFileDevice::NoError)
        return failed(error, extracted + QStringLiteral(": ") + in.errorString());
    in.close();

    const QString path = out.fileName();
    QString aside;
    bool moved = false; // aside by a rename, not a link: the path is empty until the swap
    auto putBack = [&] {
        if (aside.isEmpty())
            return;
        QString ignored;
        if (moved || !sameInode(aside, path)) {
            for (const QString& companion : SqliteCompanions)
                QFile::remove(path + companion);
            replaceFile(aside, path, &ignored);
        } else {
            QFile::remove(aside);
        }
        for (const QString& companion : SqliteCompanions)
            if (QFileInfo::exists(aside + companion))
                replaceFile(aside + companion, path + companion, &ignored);
    };
    const bool swapped = out.commit([&](QString* why) {
        if (!QFileInfo::exists(path))
            return true;
        aside = UnusedNameBeside(path);
        if (aside.isEmpty()) {
            *why = path + QStringLiteral(": no second name can be made beside it.");
            return false;
        }
        work->noteBeside({AsideLine, aside, path});
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
            if (!replaceFile(path, aside, why)) {
                aside.clear();
                return false;
            }
            moved = true;
        }
        // The old file's journals belong to it: left beside the new file they would be
        // played into it.
        for (const QString& companion : SqliteCompanions)
            if (QFileInfo::exists(path + companion) && !replaceFile(path + companion, aside + companion, why))
                return false;
        return true;
    });
    if (!swapped) {
        putBack();
        return failed(error, out.errorString());
    }
    if (reconnect && !reconnect()) {
        putBack();
        return failed(error, QStringLiteral("The restored database could not be connected."));
    }
    if (!aside.isEmpty())
        removeWithCompanions(aside);
    return true;
}

} // namespace

bool RestoreFileDatabase(const QString& archivePath, const QString& target, const QString& workRoot,
                         const std::function<bool()>& reconnect, QString* error)
{
    if (restoreFile(archivePath, target, workRoot, reconnect, error))
        return true;
    *error += OldDatabaseKept;
    return false;
}

void RemoveInterruptedWork(const QString& workRoot)
{
    const QFileInfoList folders = QDir(workRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        const QString name = folder.fileName();
        if (folder.isSymLink() || !(name.startsWith(QLatin1String("backup-")) || name.startsWith(QLatin1String("restore-"))))
            continue;
        const int lock = lockWorkFolder(folder.filePath());
        if (lock < 0)
            continue; // a running program's
        if (const auto list = ReadWholeFile(folder.filePath() + QLatin1Char('/') + BesideListName, MaxTextFileBytes, nullptr)) {
            for (const QByteArray& line : list->split('\n')) {
                const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
                if (fields.size() < 2 || !IsReplacementLeftover(fields[1]))
                    continue;
                const QString& made = fields[1];
                // The zip library's own temporary of an archive being written ("<made>.XXXXXX").
                const QFileInfo madeInfo(made);
                for (const QString& name : QDir(madeInfo.absolutePath()).entryList({madeInfo.fileName() + QStringLiteral(".*")},
                                                                                   QDir::Files | QDir::Hidden))
                    QFile::remove(madeInfo.absolutePath() + QLatin1Char('/') + name);
                if (fields[0] == AsideLine && fields.size() == 3 && sameInode(made, fields[2])) {
                    // Interrupted before the swap: the old file's journals go back to it.
                    QString ignored;
                    for (const QString& companion : SqliteCompanions)
                        if (QFileInfo::exists(made + companion) && !QFileInfo::exists(fields[2] + companion))
                            replaceFile(made + companion, fields[2] + companion, &ignored);
                } else if (fields[0] == AsideLine && fields.size() == 3 && !QFileInfo::exists(fields[2])
                           && QFileInfo::exists(made)) {
                    // Moved aside on a file system without links, and interrupted before the
                    // swap: the old file goes back.
                    QString ignored;
                    moveWithCompanions(made, fields[2], &ignored);
                    continue;
                }
                removeWithCompanions(made);
            }
        }
        QDir(folder.filePath()).removeRecursively();
        ::close(lock);
    }
}

namespace {

// The line of a tool's message that tells its error: the tool writes what it stopped at after
// it (a whole statement, dozens of lines). Cut where a line would fill a box.
QString firstErrorLine(const QString& toolText)
{
    constexpr int Longest = 300;
    const QStringList lines = toolText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString line = lines.value(0).trimmed();
    for (const QString& l : lines)
        if (l.contains(QLatin1String("error: "))) {
            line = l.trimmed();
            break;
        }
    return line.size() > Longest ? line.left(Longest) + QStringLiteral("...") : line;
}

// The server's words in a tool's error line, without the tool's own around them ("pg_dump:
// error: query failed: ERROR:  ...").
QString serverWordsOf(const QString& toolText)
{
    QString line = firstErrorLine(toolText);
    for (const char* prefix : {"pg_dump: ", "pg_restore: ", "error: ", "query failed: ", "could not execute query: ",
                               "ERROR:  ", "FATAL:  "})
        if (line.startsWith(QLatin1String(prefix)))
            line.remove(0, int(qstrlen(prefix)));
    return line;
}

// Why pg_dump would not dump the database name for login, in the program's words, with the
// lines that let it: its own connection refused, or what it reads and the login may not; empty
// when nothing stands in the way the server tells of.
QString backupRefusal(const PgServerLogin& login, const QString& name)
{
    Connection dumping; // as the tool connects
    QString detail;
    const PgOpenResult opened = OpenPgDatabase(dumping, login, name, &detail);
    if (opened != PgOpenResult::Opened)
        return PgOpenFailureText(opened, login, name, detail) + QStringLiteral("\n\nNo backup was written.");
    PgMissingRights lacking;
    if (!ReadPgMissingRights(dumping, &lacking, true) || lacking.relations.isEmpty())
        return QString();
    return PgBackupRightsMessage(dumping, login, name, lacking);
}

} // namespace

bool BackupServerDatabase(Connection& admin, const PgServerLogin& login, const QString& name,
                          const QString& archivePath, const QString& workRoot, QString* error,
                          const std::function<void()>& dumped)
{
    // Before the work, which takes its time.
    if (const QString problem = archiveFolderProblem(archivePath); !problem.isEmpty())
        return failed(error, problem);
    const std::optional<PgClient> client = clientFor(admin, error);
    if (!client)
        return false;
    // What the server would refuse pg_dump is told in the program's words, not in the tool's.
    if (const QString refused = backupRefusal(login, name); !refused.isEmpty())
        return failed(error, refused);
    auto work = WorkFolder::make(workRoot, QStringLiteral("backup"), error);
    if (!work)
        return false;
    const QString dump = work->filePath(ServerBackupEntry);
    // Which desks have the database open is the server's while it runs, not the shop's.
    if (!RunPgTool(*client, QStringLiteral("pg_dump"),
                   {QStringLiteral("-Fc"), QStringLiteral("--exclude-table-data=") + PgPresenceTable,
                    QStringLiteral("-f"), dump},
                   login, name, error)) {
        // A right taken while it ran is told as before it; anything else in the server's words.
        if (const QString refused = backupRefusal(login, name); !refused.isEmpty())
            return failed(error, refused);
        return failed(error, QStringLiteral("The backup of the database \"%1\" on the server %2 was stopped by the "
                                            "server: %3\n\nNo backup was written.")
                                 .arg(name, login.address(), serverWordsOf(*error)));
    }
    if (dumped)
        dumped();
    return ZipIntoNewArchive(dump, archivePath, error);
}

namespace {

// Whether a file begins as pg_dump's archives (custom format) do.
bool isPgArchive(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(PgDumpSignature.size()) == PgDumpSignature;
}

// Whether a dump's header names a later version of pg_dump's archive form (1.x) than the tool
// read: a damaged header names any.
bool laterArchiveForm(const QString& dump, const QString& toolLine)
{
    QFile f(dump);
    const QByteArray head = f.open(QIODevice::ReadOnly) ? f.read(PgDumpSignature.size() + 1) : QByteArray();
    return toolLine.contains(QLatin1String("unsupported version")) && head.size() == PgDumpSignature.size() + 1
           && head.back() == 1;
}

// Why a dump that pg_restore could not read or restore (its words in toolText) is refused; the
// tool's first error line goes to *detail.
QString unrestorableDumpText(const QString& dump, const PgClient& client, const QString& toolText, QString* detail)
{
    *detail = firstErrorLine(toolText);
    const QString entry = QFileInfo(dump).fileName();
    if (laterArchiveForm(dump, *detail))
        return QStringLiteral("The dump in the archive (%1) was written by a newer PostgreSQL than this computer's "
                              "pg_restore %2 reads, and cannot be restored here. Install a newer postgresql-client, "
                              "or choose another backup.")
            .arg(entry)
            .arg(client.major);
    return QStringLiteral("The dump in the archive (%1) is damaged and cannot be restored. Choose another backup.")
        .arg(entry);
}

// Restores of the names that share a work-database prefix take turns: a session lock of the
// server, which the server lets go when the session ends, however it ends. Then the work
// copies such a name's killed restores left behind are no one's.
class RestoreTurn {
public:
    RestoreTurn(Connection& admin, const QString& prefix) : admin_(admin), key_(QStringLiteral("stocklane restore ") + prefix)
    {
        taken_ = admin_.scalar(QStringLiteral("select pg_try_advisory_lock(hashtext(?))"), {key_}).toBool();
    }
    ~RestoreTurn()
    {
        if (taken_)
            admin_.scalar(QStringLiteral("select pg_advisory_unlock(hashtext(?))"), {key_});
    }
    bool taken() const { return taken_; }

private:
    Connection& admin_;
    QString key_;
    bool taken_ = false;
};

// Marks a database as a work copy this program made for a restore, until the swap gives it
// the name: only a database so marked is ever dropped as a killed restore's leftover.
const QString WorkCopyMark = QStringLiteral("Stocklane: the work copy of a restore, dropped by the next restore of "
                                            "its database once abandoned");

// Drops the work copies that earlier restores of name made and that never took its name (a
// restore killed before its swap): the prefix followed by the random part alone, and the mark.
// A database of the user's whose name looks alike is no work copy.
void dropAbandonedWorkCopies(Connection& admin, const QString& prefix)
{
    static const QRegularExpression randomPart(QStringLiteral("^[0-9a-z]+$"));
    QStringList names;
    if (auto rs = admin.query(QStringLiteral("select datname from pg_database where starts_with(datname, ?) and "
                                             "shobj_description(oid, 'pg_database') = ?"),
                              {prefix, WorkCopyMark}))
        for (; !rs->eof(); rs->moveNext())
            names << rs->value(0).toString();
    for (const QString& name : names)
        if (randomPart.match(name.mid(prefix.size())).hasMatch())
            DropPgDatabase(admin, name);
}

// A connection acting as a role while this lives.
class ActingRole {
public:
    ActingRole(Connection& c, const QString& role) : c_(c), acting_(!role.isEmpty()), ok_(PgActAs(c, role)) {}
    ~ActingRole()
    {
        if (acting_ && ok_)
            c_.execute(QStringLiteral("RESET ROLE"));
    }
    bool ok() const { return ok_; }

private:
    Connection& c_;
    bool acting_;
    bool ok_;
};

// Said when others have the database a restore replaces open; unheard of them without a session.
QString inUseText(const QString& name, int others, int unheard = 0)
{
    QString text = QStringLiteral("The database \"%1\" is in use on %2 (the program open there, or another program), "
                                  "and the server replaces no database in use. Close it there first, then restore "
                                  "again.")
                       .arg(name, others == 1 ? QStringLiteral("1 other desk or connection")
                                              : QStringLiteral("%1 other desks or connections").arg(others));
    if (unheard > 0)
        text += QStringLiteral(" %1 without a connection to the server now (the server was restarted, or the "
                               "network is cut): a desk counts until the program is closed there, or until the "
                               "server has heard nothing from it for %2 minutes (a program that ended without being "
                               "closed).")
                    .arg(unheard == 1 ? QStringLiteral("One of them has it open") : QStringLiteral("%1 of them have it open").arg(unheard))
                    .arg(PgPresenceLapseMinutes);
    return text;
}

// The server's refusal to rename a database others are connected to.
constexpr long ObjectInUse = 55006;

// The renames in one transaction (the server allows ALTER DATABASE ... RENAME in one): a kill
// at any moment leaves the old database or the restored one under the name. The restored one
// loses its work copy's mark with them. Without an old database, old is empty.
bool swapDatabases(Connection& admin, const QString& name, const QString& restored, const QString& old,
                   const std::function<void(ServerRestoreStep)>& step)
{
    if (!admin.beginTrans())
        return false;
    const auto rollBack = [&] { // keeping the reason
        const QList<DbError> why = admin.errors();
        admin.rollbackTrans();
        for (const DbError& e : why)
            admin.addError(e.number, e.description);
        return false;
    };
    if (!old.isEmpty()) {
        if (!RenamePgDatabase(admin, name, old))
            return rollBack();
        step(ServerRestoreStep::RenamedAside);
    }
    if (!RenamePgDatabase(admin, restored, name) || !SetPgDatabaseComment(admin, name, QString()) || !admin.commitTrans())
        return rollBack();
    return true;
}

bool restoreServer(Connection& admin, const QString& archivePath, const PgServerLogin& login, const QString& name,
                   const QString& workRoot, QString* error, QString* detail,
                   const std::function<void(ServerRestoreStep)>& step, const QString& ownDesk)
{
    const std::optional<PgClient> client = clientFor(admin, error);
    if (!client)
        return false;
    const QString prefix = PgWorkDatabasePrefix(name, QStringLiteral("restore"));
    const RestoreTurn turn(admin, prefix);
    if (!turn.taken())
        return failed(error, admin.errors().isEmpty()
                                 ? QStringLiteral("The database \"%1\" is being restored already (by another run of the "
                                                  "program); try again when that restore has ended.")
                                       .arg(name)
                                 : firstError(admin));
    // The restored database and all in it stay the owner's: a login that is the owner's member
    // acts as the owner; one that is not is refused, as the owner's desks would lose the database.
    PgRestoreRoles roles;
    if (!ReadPgRestoreRoles(admin, login, name, &roles))
        return failed(error, firstError(admin));
    if (const QString refused = PgRestoreRefusal(admin, roles, name, login.address()); !refused.isEmpty())
        return failed(error, refused);
    const ActingRole acting(admin, roles.createAs());
    if (!acting.ok())
        return failed(error, firstError(admin));
    const QString owner = roles.restoreAs();
    dropAbandonedWorkCopies(admin, prefix);
    // The desks are counted in the database itself, which the maintenance database cannot see into;
    // where the login cannot open it, its sessions alone, as the server renames no database in use.
    {
        const QString self = ownDesk.isEmpty() ? NewPgDesk() : ownDesk;
        Connection onShop;
        QString inUse;
        if (onShop.open(PgConnectionString(login, name), 2)) {
            onShop.scalar(QStringLiteral("select set_config('application_name', ?, false)"), {PgDeskSessionName(self)});
            inUse = ServerDatabaseInUse(onShop, name, ownDesk);
        } else {
            inUse = ServerDatabaseInUse(admin, name);
        }
        if (!inUse.isEmpty())
            return failed(error, inUse);
    }
    auto work = WorkFolder::make(workRoot, QStringLiteral("restore"), error);
    if (!work)
        return false;
    QString dump;
    if (!extractFirstEntry(archivePath, ServerBackupSuffix, work->path(), &dump, error))
        return false;
    step(ServerRestoreStep::Extracted);
    if (!RunPgTool(*client, QStringLiteral("pg_restore"), {QStringLiteral("--list"), dump}, login, PgMaintenanceDatabase,
                   error)) {
        // The tool's words tell what is wrong with a dump in its archive form (damaged, of a
        // newer server); of another file they only say that it is none.
        const QString entry = QFileInfo(dump).fileName();
        if (!isPgArchive(dump))
            return failed(error, noBackupText(OfServerDatabase, entry + QStringLiteral(" in it is not a dump of the kind "
                                                                                    "File > Backup writes")));
        return failed(error, unrestorableDumpText(dump, *client, *error, detail));
    }

    const QString temporary = PgWorkDatabaseName(name, QStringLiteral("restore"));
    if (!CreatePgDatabase(admin, temporary, owner))
        return failed(error, firstError(admin));
    auto dropTemporary = [&] { DropPgDatabase(admin, temporary); };
    if (!SetPgDatabaseComment(admin, temporary, WorkCopyMark)) {
        const QString why = firstError(admin);
        dropTemporary();
        return failed(error, why);
    }
    step(ServerRestoreStep::WorkCopyMade);
    // pg_restore connects to the work copy as the login: a refusal there (pg_hba.conf, a connection
    // limit) is told in the program's words, not as a damaged dump.
    {
        Connection restoring;
        QString detail;
        if (const PgOpenResult opened = OpenPgDatabase(restoring, login, temporary, &detail);
            opened != PgOpenResult::Opened) {
            dropTemporary();
            return failed(error, QStringLiteral("A restore makes the work database \"%1\" and restores the archive "
                                                "into it as user \"%2\", which the server refused. The database "
                                                "\"%3\" was left as it is.\n\n")
                                     .arg(temporary, login.user, name)
                                     + PgOpenFailureText(opened, login, temporary, detail));
        }
    }
    // The owner owns what is restored (the login acting as it), and the rights the dump gives
    // other logins stay out: a login the server lacks would fail the restore.
    QStringList restoreArgs = {QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                               QStringLiteral("--no-owner"), QStringLiteral("--no-privileges")};
    if (!owner.isEmpty())
        restoreArgs << QStringLiteral("--role=") + owner;
    if (!RunPgTool(*client, QStringLiteral("pg_restore"), restoreArgs + QStringList{QStringLiteral("-d"), temporary, dump},
                   login, temporary, error)) {
        dropTemporary();
        return failed(error, unrestorableDumpText(dump, *client, *error, detail));
    }
    step(ServerRestoreStep::Restored);
    // The restored database must be one the program opens, as --open-server checks one.
    {
        Connection restored;
        QString problem;
        if (!restored.open(PgConnectionString(login, temporary), 2) || !PgActAs(restored, owner))
            problem = QStringLiteral("The restored database cannot be opened: ") + firstError(restored);
        else
            problem = notProgramDatabase(restored, QFileInfo(dump).fileName(), OfServerDatabase);
        restored.close();
        if (!problem.isEmpty()) {
            dropTemporary();
            return failed(error, problem);
        }
    }
    step(ServerRestoreStep::Checked);

    bool exists = false;
    if (!PgDatabaseExists(admin, name, &exists)) {
        const QString why = firstError(admin);
        dropTemporary();
        return failed(error, why);
    }
    const QString old = exists ? PgWorkDatabaseName(name, QStringLiteral("old")) : QString();
    if (!swapDatabases(admin, name, temporary, old, step)) {
        const bool inUse = admin.errors().value(0).number == ObjectInUse;
        const QString why = firstError(admin);
        dropTemporary();
        return failed(error, inUse ? inUseText(name, std::max(1, PgOtherSessions(admin, name))) : why);
    }
    step(ServerRestoreStep::Swapped);
    if (old.isEmpty())
        return true;
    if (!DropPgDatabase(admin, old))
        *error = QStringLiteral("The previous database is kept as %1: %2").arg(old, firstError(admin));
    else
        step(ServerRestoreStep::OldDropped);
    return true;
}

} // namespace

QString ServerDatabaseInUse(Connection& onShop, const QString& name, const QString& ownDesk)
{
    // A connection its program just closed (the caller's own, or a desk's that closed) may stay a
    // moment at the server: what only a session counts is given the time the server would give it.
    int others = 0, unheard = 0, alone = 0;
    const bool onName = onShop.scalar(QStringLiteral("select current_database()")).toString() == name;
    const auto count = [&] {
        if (onName)
            return PgOtherDesks(onShop, ownDesk, &unheard, &alone);
        return alone = PgOtherSessions(onShop, name);
    };
    for (const QDeadlineTimer grace(2000); (others = count()) > 0 && alone > 0 && !grace.hasExpired();)
        QThread::msleep(100);
    if (others < 0)
        return firstError(onShop);
    return others > 0 ? inUseText(name, others, unheard) : QString();
}

bool RestoreServerDatabase(Connection& admin, const QString& archivePath, const PgServerLogin& login,
                           const QString& name, const QString& workRoot, QString* error,
                           const std::function<void(ServerRestoreStep)>& step, const QString& ownDesk)
{
    const auto noted = [&](ServerRestoreStep done) {
        if (step)
            step(done);
    };
    QString detail; // the tool's words, after the program's
    if (restoreServer(admin, archivePath, login, name, workRoot, error, &detail, noted, ownDesk))
        return true;
    *error += OldDatabaseKept;
    if (!detail.isEmpty())
        *error += QStringLiteral("\n\n") + detail;
    return false;
}
