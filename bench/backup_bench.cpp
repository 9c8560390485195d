// Backup and restore of a 200 MB SQLite company (times the scale given as argument):
// BackupFileDatabase (VACUUM INTO on the program's connection, then cZip into a new archive
// renamed over the target) against VACUUM INTO on a bare sqlite3 handle and Info-ZIP's
// command-line "zip -6" of the copy (target at most 1.2x, and an archive at most 1.05x the size
// of zip's); and the restore's extraction (cUnzip with its checks, the first entry into a fresh
// folder) against bare libzip reading the entry into a file (target at most 1.1x). The two
// sides of each take turns five times, each run after a sync so that neither pays for the
// other's writes.
// Usage: bench_backup_bench [scale]
#include "benchsupport.h"
#include "database/backup.h"
#include "database/cunzip.h"
#include "database/schema.h"
#include "database/schemacatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <unistd.h>
#include <zip.h>

namespace {

constexpr double BackupTarget = 1.2;
constexpr double SizeTarget = 1.05;
constexpr double ExtractTarget = 1.1;

// Fills the company's lines until the file holds bytes: item lines with texts of a small
// vocabulary, which compress about as real lines do.
bool fill(const QString& path, qint64 bytes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    static const char* words[] = {"hammer", "drill", "oak", "pine", "brass", "screw", "bolt", "panel", "steel",
                                  "copper", "grey", "large", "small", "set", "pack", "kit", "blue", "white"};
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, Description, Quantity, "
                       "UnitPrice, Extention, Warehouse, Status) VALUES (?,?,?,?,?,?,?,?,1,0)",
                       -1, &st, nullptr);
    QRandomGenerator rng(17);
    int line = 0;
    bool ok = true;
    while (ok && QFileInfo(path).size() < bytes) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int k = 0; k < 20000 && ok; ++k, ++line) {
            QByteArray text;
            for (int w = 0; w < 6; ++w)
                text += QByteArray(words[rng.bounded(int(std::size(words)))]) + ' ';
            text += QByteArray::number(rng.bounded(100000));
            const QByteArray number = QByteArray::number(1000000 + line / 8);
            const QByteArray code = "IT-" + QByteArray::number(rng.bounded(5000));
            const double qty = rng.bounded(50) + 1, price = rng.bounded(10000) / 100.0;
            sqlite3_bind_int(st, 1, line / 8);
            sqlite3_bind_text(st, 2, number.constData(), int(number.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, rng.bounded(5000));
            sqlite3_bind_text(st, 4, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 6, qty);
            sqlite3_bind_double(st, 7, price);
            sqlite3_bind_double(st, 8, qty * price);
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// VACUUM INTO a copy of the same name in its own folder, then "zip -6" of it.
bool bareBackup(const QString& database, const QString& workFolder, const QString& archive)
{
    const QString folder = workFolder + "/bare", copy = folder + "/" + QFileInfo(database).fileName();
    QDir().mkpath(folder);
    QFile::remove(copy);
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(copy) + "'";
    const bool vacuumed = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!vacuumed)
        return false;
    QFile::remove(archive);
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start("zip", {"-6", "-q", archive, QFileInfo(copy).fileName()});
    const bool ok = zip.waitForFinished(-1) && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
    QFile::remove(copy);
    return ok;
}

bool bareExtract(const QString& archive, const QString& target)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    zip_file_t* zf = za ? zip_fopen_index(za, 0, 0) : nullptr;
    QFile out(target);
    if (!zf || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    zip_int64_t n;
    while ((n = zip_fread(zf, buffer.get(), 1 << 20)) > 0)
        out.write(buffer.get(), n);
    zip_fclose(zf);
    zip_close(za);
    return n == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallSchemaInfo();
    const double scale = argc > 1 ? std::max(0.01, QString(argv[1]).toDouble()) : 1.0;
    QTemporaryDir dir;
    const QString database = dir.filePath("Company.idb"), work = dir.filePath("TMP");
    QDir().mkpath(work);
    {
        Connection c;
        if (!bench::openNewSqlite(c, database) || !CreateDatabaseObjects(c)
            || !c.execute("INSERT INTO Company (CompanyNomer, CompanyName) VALUES ('01', 'Bench')")) {
            std::fprintf(stderr, "set-up failed: %s\n", qPrintable(c.errors().value(0).description));
            return 1;
        }
    }
    if (!fill(database, qint64(200 * 1024 * 1024 * scale))) {
        std::fprintf(stderr, "filling failed\n");
        return 1;
    }
    std::printf("SQLite company of %.1f MB\n", QFileInfo(database).size() / 1048576.0);

    if (QStandardPaths::findExecutable("zip").isEmpty()) {
        std::fprintf(stderr, "zip is missing: install Info-ZIP's zip\n");
        return 1;
    }
    const QString archive = dir.filePath("backup.zip"), bareArchive = dir.filePath("bare.zip");
    bool done = true;
    const auto backups = bench::takeTurns(
        5,
        {[&] {
             QString error;
             if (!BackupFileDatabase(database, archive, work, &error)) {
                 std::fprintf(stderr, "backup: %s\n", qPrintable(error));
                 done = false;
             }
         },
         [&] { done = bareBackup(database, work, bareArchive) && done; }},
        [] { ::sync(); });
    if (!done)
        return 1;
    const double size = QFileInfo(archive).size(), zipSize = QFileInfo(bareArchive).size();
    const bool small = size <= SizeTarget * zipSize;
    std::printf("archive of %.1f MB, zip's %.1f MB: %.3fx (target <= %g)%s\n", size / 1048576.0, zipSize / 1048576.0,
                size / zipSize, SizeTarget, small ? "" : "  MISSED");
    bool ok = bench::reportTurns("SQLite", "backup: VACUUM INTO + cZip / + zip -6", backups, 0, 1, BackupTarget) && small;

    const auto extracts = bench::takeTurns(
        5,
        {[&] {
             QTemporaryDir out(work + "/restore-XXXXXX");
             cUnzip u;
             u.setZipFile(archive);
             bool extracted = u.Directory();
             for (int i = 2; i <= u.FileCount(); ++i)
                 u.setFileSelected(i, false);
             u.UnzipFolder = out.path();
             extracted = extracted && u.Unzip();
             if (!extracted)
                 std::fprintf(stderr, "extract: %s\n", qPrintable(u.LastError()));
             done = extracted && done;
         },
         [&] {
             QTemporaryDir out(work + "/bare-XXXXXX");
             done = bareExtract(archive, out.filePath("Company.idb")) && done;
         }},
        [] { ::sync(); });
    ok = bench::reportTurns("SQLite", "restore's extraction: cUnzip / bare libzip", extracts, 0, 1, ExtractTarget) && ok;
    return ok && done ? 0 : 1;
}
