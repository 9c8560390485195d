// Backup and restore of a 200 MB SQLite company (times the scale given as argument) against the
// bare library calls: BackupFileDatabase (VACUUM INTO on the program's connection, then cZip
// into a new archive renamed over the target) against VACUUM INTO on a bare sqlite3 handle and
// bare libzip calls; and the restore's extraction (cUnzip with its checks, the first entry into
// a fresh folder) against bare libzip reading the entry into a file. The two sides take turns;
// prints the median of five runs of each and their ratio (target at most 1.1).
#include "benchsupport.h"
#include "database/backup.h"
#include "database/cunzip.h"
#include "database/schema.h"
#include "database/schemacatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <unistd.h>
#include <zip.h>

namespace {

constexpr double Target = 1.1;

// The time since t started, in ms; -1 when ok is false.
double ms(const QElapsedTimer& t, bool ok) { return ok ? t.nsecsElapsed() / 1e6 : -1; }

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

bool bareBackup(const QString& database, const QString& workFolder, const QString& archive)
{
    const QString copy = workFolder + "/bare-" + QFileInfo(database).fileName();
    QFile::remove(copy);
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(copy) + "'";
    const bool vacuumed = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!vacuumed)
        return false;
    QFile::remove(archive);
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &err);
    zip_source_t* src = za ? zip_source_file(za, QFile::encodeName(copy).constData(), 0, -1) : nullptr;
    const zip_int64_t index = src ? zip_file_add(za, QFile::encodeName(QFileInfo(database).fileName()).constData(), src, 0) : -1;
    const bool ok = index >= 0 && zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) == 0
                    && zip_close(za) == 0;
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

// Medians of five turns of each side; each side gives its time in ms, below 0 on failure.
// Each run starts with nothing left to write back, so neither side pays for the other's files,
// and the sides take the first place in turn.
std::pair<double, double> turns(const std::function<double()>& ours, const std::function<double()>& bare)
{
    std::vector<double> a, b;
    for (int i = 0; i < 5; ++i) {
        // Which side goes first changes from turn to turn.
        for (int side = 0; side < 2; ++side) {
            ::sync();
            if ((i + side) % 2 == 0)
                a.push_back(ours());
            else
                b.push_back(bare());
        }
        if (a.back() < 0 || b.back() < 0)
            std::exit(1);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[2], b[2]};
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

    const QString archive = dir.filePath("backup.zip"), bareArchive = dir.filePath("bare.zip");
    const auto [backup, bareBackupMs] = turns(
        [&] {
            QString error;
            QElapsedTimer t;
            t.start();
            const bool done = BackupFileDatabase(database, archive, work, &error);
            if (!done)
                std::fprintf(stderr, "backup: %s\n", qPrintable(error));
            return ms(t, done);
        },
        [&] {
            QElapsedTimer t;
            t.start();
            return ms(t, bareBackup(database, work, bareArchive));
        });
    std::printf("archive of %.1f MB\n", QFileInfo(archive).size() / 1048576.0);
    bool ok = bench::report("SQLite", "backup: VACUUM INTO + cZip", backup, bareBackupMs, Target);

    const auto [extract, bareExtractMs] = turns(
        [&] {
            QTemporaryDir out(work + "/restore-XXXXXX");
            QElapsedTimer t;
            t.start();
            cUnzip u;
            u.setZipFile(archive);
            bool done = u.Directory();
            for (int i = 2; i <= u.FileCount(); ++i)
                u.setFileSelected(i, false);
            u.UnzipFolder = out.path();
            done = done && u.Unzip();
            if (!done)
                std::fprintf(stderr, "extract: %s\n", qPrintable(u.LastError()));
            return ms(t, done);
        },
        [&] {
            QTemporaryDir out(work + "/bare-XXXXXX");
            QElapsedTimer t;
            t.start();
            return ms(t, bareExtract(archive, out.filePath("Company.idb")));
        });
    ok = bench::report("SQLite", "restore's extraction: cUnzip", extract, bareExtractMs, Target) && ok;
    return ok ? 0 : 1;
}
