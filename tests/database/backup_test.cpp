// Backups and restores of company databases on both engines, the server database routines
// (names, create and drop, the tables and views of a new database), the template copy of a
// new database file and the demonstration company.
#include "database/backup.h"
#include "core/data/dialect.h"
#include "database/czip.h"
#include "database/cunzip.h"
#include "database/demodatabase.h"
#include "database/newdatabase.h"
#include "database/pgclient.h"
#include "database/pgdatabase.h"
#include "database/rowtext.h"
#include "database/versioncheck.h"
#include "database/viewregistry.h"
#include "support/schematest.h"
#include "support/smalldisk.h"
#include "damagedschema.h"
#include "ziptools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

PgServerLogin testLogin()
{
    return {qEnvironmentVariable("STOCKLANE_PG_HOST") + ':' + qEnvironmentVariable("STOCKLANE_PG_PORT"),
            qEnvironmentVariable("STOCKLANE_PG_USER"), qEnvironmentVariable("STOCKLANE_PG_PASSWORD")};
}

std::unique_ptr<Connection> openAdmin()
{
    auto admin = std::make_unique<Connection>();
    EXPECT_TRUE(admin->open(PgConnectionString(testLogin(), PgMaintenanceDatabase), 2)) << ErrorsText(*admin).toStdString();
    return admin;
}

bool serverHas(Connection& admin, const QString& name)
{
    bool exists = false;
    EXPECT_TRUE(PgDatabaseExists(admin, name, &exists)) << ErrorsText(admin).toStdString();
    return exists;
}

// The work databases a server restore of name may leave behind.
QStringList leftoverDatabases(Connection& admin, const QString& name)
{
    return RowTexts(admin, "select datname from pg_database where starts_with(datname, ?) or starts_with(datname, ?)",
                    {name + "_restore_", name + "_old_"});
}

QStringList filesIn(const QString& folder)
{
    QStringList out;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        out << fi.fileName() + (fi.isDir() ? "/" + filesIn(fi.filePath()).join(',') : QString());
    out.sort();
    return out;
}

// A file database with the views and one customer, a copy of its connection's file.
class FileCompany {
public:
    explicit FileCompany(const QString& path) : path_(path)
    {
        EXPECT_TRUE(CreateEmptySqliteFile(path));
        Connection c;
        EXPECT_TRUE(c.open(connectionString(), 5));
        EXPECT_TRUE(CreateDatabaseObjects(c)) << ErrorsText(c).toStdString();
        EXPECT_TRUE(c.execute("INSERT INTO Company (CompanyNomer, CompanyName) VALUES ('01', 'Files Ltd')"));
    }
    QString connectionString() const { return "Provider= 'SQLite';Data Source= '" + path_ + "'"; }

private:
    QString path_;
};

// Round trips and refusals on both engines: a company database with one customer, on SQLite
// the file "Company.idb" (restores take ".idb" entries), on PostgreSQL the test's database.
class Backups : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(work.isValid());
        InstallSchemaInfo();
        if (engine() == Engine::SQLite) {
            company = work.filePath("Company.idb");
            ASSERT_TRUE(CreateEmptySqliteFile(company));
            reopen();
        } else {
            company = db->name();
            admin = openAdmin();
        }
        ASSERT_TRUE(CreateDatabaseObjects(*conn)) << ErrorsText(*conn).toStdString();
        exec("INSERT INTO Company (CompanyNomer, CompanyName) VALUES ('01', 'Round Trip Co')");
        exec("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Zoë Ökland', 'Zoë Ökland')");
    }
    void TearDown() override
    {
        if (admin && !HasFailure())
            EXPECT_EQ(leftoverDatabases(*admin, company), QStringList());
        admin.reset();
        EngineTest::TearDown();
    }
    void reopen()
    {
        if (engine() == Engine::PostgreSQL) {
            conn = db->connect();
            return;
        }
        conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->open("Provider= 'SQLite';Data Source= '" + company + "'", 5)) << ErrorsText(*conn).toStdString();
    }
    void exec(const QString& sql)
    {
        ASSERT_TRUE(conn->execute(sql)) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
    }
    QString archive() const { return work.filePath("backup.zip"); }
    QString workRoot() const { return work.filePath("TMP"); }

    bool backup(QString* error)
    {
        if (engine() == Engine::SQLite)
            return BackupFileDatabase(company, archive(), workRoot(), error);
        return BackupServerDatabase(*admin, testLogin(), db->name(), archive(), workRoot(), error);
    }
    bool restore(const QString& from, QString* error, const std::function<bool()>& reconnect = {})
    {
        conn->close(); // the program releases its connection first
        bool ok;
        if (engine() == Engine::SQLite)
            ok = RestoreFileDatabase(from, company, workRoot(), reconnect, error);
        else
            ok = RestoreServerDatabase(*admin, from, testLogin(), company, workRoot(), error);
        reopen();
        return ok;
    }
    QStringList customers() { return RowTexts(*conn, "SELECT FullName FROM Customer ORDER BY CustomerKey"); }

    // A backup at archive of a database of the engine's kind made by statements: on an empty
    // database, or with company set on a company database.
    void archiveOf(const QString& archive, const QStringList& statements, bool company = false,
                   const std::function<bool(Connection&)>& change = {})
    {
        QString e;
        if (engine() == Engine::SQLite) {
            const QString file = work.filePath("other.idb");
            QFile::remove(file); // an earlier failure's
            ASSERT_TRUE(CreateEmptySqliteFile(file));
            {
                Connection c;
                ASSERT_TRUE(c.open("Provider= 'SQLite';Data Source= '" + file + "'", 5));
                if (company)
                    ASSERT_TRUE(CreateDatabaseObjects(c)) << ErrorsText(c).toStdString();
                for (const QString& sql : statements)
                    ASSERT_TRUE(c.execute(sql)) << sql.toStdString() << ": " << ErrorsText(c).toStdString();
                if (change)
                    ASSERT_TRUE(change(c)) << ErrorsText(c).toStdString();
            }
            ASSERT_TRUE(ZipIntoNewArchive(file, archive, &e)) << e.toStdString();
            QFile::remove(file);
            return;
        }
        const QString other = "sl_t_other_" + QString::number(QRandomGenerator::global()->generate(), 36);
        ASSERT_TRUE(CreatePgDatabase(*admin, other)) << ErrorsText(*admin).toStdString();
        bool made = false;
        {
            Connection c;
            EXPECT_TRUE(c.open(PgConnectionString(testLogin(), other), 2));
            EXPECT_TRUE(c.execute("set client_min_messages = warning"));
            if (company)
                EXPECT_TRUE(BuildServerCompanyDatabase(c, TableScriptText())) << ErrorsText(c).toStdString();
            for (const QString& sql : statements)
                EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << ": " << ErrorsText(c).toStdString();
            if (change)
                EXPECT_TRUE(change(c)) << ErrorsText(c).toStdString();
            c.close();
            made = BackupServerDatabase(*admin, testLogin(), other, archive, workRoot(), &e);
        }
        DropTestDatabases({other}); // its sessions, the dump's too, may still be ending
        ASSERT_TRUE(made) << e.toStdString();
    }
    // A server dump at archive as pg_dump writes it in format ("p" plain SQL, "c" custom),
    // cut to its first bytes when given.
    void pgDumpOf(const QString& archive, const QString& format, qint64 bytes = -1)
    {
        QString e;
        const std::optional<PgClient> client = ChoosePgClient(InstalledPgClients(), PgServerVersionNumber(*admin), &e);
        ASSERT_TRUE(client) << e.toStdString();
        QTemporaryDir dir;
        const QString dump = dir.filePath(ServerBackupEntry);
        ASSERT_TRUE(RunPgTool(*client, "pg_dump", {"-F" + format, "-f", dump}, testLogin(), db->name(), &e))
            << e.toStdString();
        if (bytes >= 0)
            ASSERT_TRUE(QFile::resize(dump, bytes));
        ASSERT_TRUE(ZipIntoNewArchive(dump, archive, &e)) << e.toStdString();
    }

    QTemporaryDir work;
    QString company;
    std::unique_ptr<Connection> admin;
};

TEST_P(Backups, ARoundTripBringsBackTheDataAsAtBackup)
{
    QString error;
    ASSERT_TRUE(backup(&error)) << error.toStdString();
    EXPECT_EQ(InfoZipTest(archive()), "");
    const QString entry = engine() == Engine::SQLite ? QStringLiteral("Company.idb") : ServerBackupEntry;
    EXPECT_EQ(ZipEntryNames(archive()), QStringList{entry});
    EXPECT_EQ(filesIn(workRoot()), QStringList()) << "work files removed";

    exec("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Later', 'Later')");
    exec("UPDATE Company SET CompanyName = 'Changed'");
    ASSERT_TRUE(restore(archive(), &error)) << error.toStdString();
    EXPECT_EQ(error, "");
    EXPECT_EQ(customers(), QStringList{"Zoë Ökland"});
    EXPECT_EQ(RowTexts(*conn, "SELECT CompanyName FROM Company"), QStringList{"Round Trip Co"});
    // Case-insensitive text and its indexes came back as they were.
    EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM Customer WHERE FullName = 'ZOË ÖKLAND'"), QStringList{"1"});
    EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM Stock"), QStringList{"0"});
    if (engine() == Engine::SQLite)
        EXPECT_EQ(filesIn(work.path()), (QStringList{"Company.idb", "TMP/", "backup.zip"}));
}

TEST_P(Backups, ABackupDuringAnotherConnectionsUncommittedWriteHoldsOnlyWhatWasCommitted)
{
    ASSERT_TRUE(conn->beginTrans());
    exec("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Pending', 'Pending')");
    QString error;
    ASSERT_TRUE(backup(&error)) << error.toStdString();
    ASSERT_TRUE(conn->commitTrans());
    EXPECT_EQ(customers(), (QStringList{"Zoë Ökland", "Pending"}));
    ASSERT_TRUE(restore(archive(), &error)) << error.toStdString();
    EXPECT_EQ(customers(), QStringList{"Zoë Ökland"});
}

TEST_P(Backups, AFailedBackupKeepsTheOldArchive)
{
    ASSERT_TRUE(WriteBytes(archive(), "the old archive"));
    QString error;
    if (engine() == Engine::SQLite) {
        EXPECT_FALSE(BackupFileDatabase(work.filePath("missing.idb"), archive(), workRoot(), &error));
        EXPECT_TRUE(error.contains("missing.idb")) << error.toStdString();
        // The database itself as the archive: refused before anything is written.
        EXPECT_FALSE(BackupFileDatabase(company, company, workRoot(), &error));
        EXPECT_EQ(error, "The backup file cannot be the database itself: " + company);
        EXPECT_EQ(RowTexts(*conn, "SELECT CompanyName FROM Company"), QStringList{"Round Trip Co"});
    } else {
        EXPECT_FALSE(BackupServerDatabase(*admin, testLogin(), "sl_no_such_database", archive(), workRoot(), &error));
        EXPECT_TRUE(error.contains("sl_no_such_database")) << error.toStdString();
    }
    EXPECT_EQ(ReadBytes(archive()), "the old archive");
    EXPECT_EQ(filesIn(workRoot()), QStringList());
}

// A backup where no archive can be made is told of the file chosen and its folder, not of the zip
// library's temporary beside it, before the work; nothing is written.
TEST_P(Backups, ABackupIntoAFolderThatIsNotThereNamesTheChosenFile)
{
    ASSERT_TRUE(WriteBytes(work.filePath("plain.txt"), "a file where a folder was meant"));
    const QStringList before = filesIn(work.path());
    for (const QString& folder : {work.filePath("nodir"), work.filePath("plain.txt")}) {
        const QString chosen = folder + "/x.zip";
        QString error;
        EXPECT_FALSE(engine() == Engine::SQLite
                         ? BackupFileDatabase(company, chosen, workRoot(), &error)
                         : BackupServerDatabase(*admin, testLogin(), db->name(), chosen, workRoot(), &error));
        EXPECT_EQ(error, "The backup cannot be written to " + chosen + ": the folder " + folder
                             + " does not exist. Choose another folder, or make that one first.");
    }
    EXPECT_EQ(filesIn(work.path()), before);
}

// Every check of a restore, failing, leaves the old database as it was and no work files.
TEST_P(Backups, ARestoreFailingAtEachCheckKeepsTheOldDatabase)
{
    struct Case {
        QString archive;
        QString error; // contained in the reason
    };
    // Archives of the engine's kind whose database is not the program's: one without tables,
    // and another program's, with a company table of its own shape and tables of its own.
    const QString noCompany = work.filePath("no-company.zip"), anotherProgram = work.filePath("another-program.zip");
    archiveOf(noCompany, {});
    archiveOf(anotherProgram, {"create table company (id integer primary key, name text)",
                               "create table orders (id integer primary key, company integer, total numeric)",
                               "insert into company (id, name) values (1, 'Another Co')"});
    const QString entry = engine() == Engine::SQLite ? "other.idb" : ServerBackupEntry;
    const QString of = engine() == Engine::SQLite ? "a database file" : "a server database";
    const QString noBackup = "The archive holds no backup of " + of + " made by File > Backup: ";
    const QString chooseOne = ". Choose an archive that File > Backup made.\nThe previous database was kept.";
    QList<Case> cases = {
        {ZipTestData("notazip.zip"), "Not a zip archive"},
        {ZipTestData("truncated.zip"), "truncated.zip"},
        {ZipTestData("empty.zip"), "Backup file is empty!"},
        {ZipTestData("encrypted.zip"), engine() == Engine::SQLite ? QString("Backup file is empty!")
                                                                  : noBackup + "its first entry is alpha.txt, where "
                                                                               "File > Backup writes Torvadb.dat"},
        {noCompany, noBackup + entry + " in it holds no tables" + chooseOne},
        {anotherProgram, "The archive holds another program's database: " + entry + " has no table "},
    };
    if (engine() == Engine::SQLite) {
        cases += {
            {ZipTestData("first-not-idb.zip"), "Backup file is empty!"},
            {ZipTestData("not-a-database.zip"), "Invent.idb is no company database"},
            {ZipTestData("dotdot.zip"), "nested/../../evil.txt"},
            {ZipTestData("absolute.zip"), "/tmp/stocklane-evil.idb"},
            {ZipTestData("backslash.zip"), "..\\stocklane-evil.idb"},
            {ZipTestData("symlink.zip"), "symbolic link"},
            {ZipTestData("duplicate.zip"), "old/INVENT.IDB"},
            {ZipTestData("declared-huge.zip"), "declare more bytes"},
            {ZipTestData("lying-more.zip"), "more than its declared"},
            {ZipTestData("lying-less.zip"), "of its declared"},
            {ZipTestData("crc-mismatch.zip"), "CRC error"},
        };
    } else {
        // What holds no dump of the kind File > Backup writes is told so, without the tool's words;
        // a dump of that form the tool cannot read is told as damaged, with its first error line.
        const QString plain = work.filePath("plain.zip"), cut = work.filePath("cut.zip");
        pgDumpOf(plain, "p");
        pgDumpOf(cut, "c", 100);
        const QString noDump = noBackup + "Torvadb.dat in it is not a dump of the kind File > Backup writes" + chooseOne;
        cases += {
            {ZipTestData("not-a-dump.zip"), noDump},
            {plain, noDump},
            {cut, "The dump in the archive (Torvadb.dat) is damaged and cannot be restored. Choose another backup.\n"
                  "The previous database was kept.\n\npg_restore: error: "},
            {ZipTestData("not-a-database.zip"), noBackup + "its first entry is Invent.idb, where File > Backup writes "
                                                           "Torvadb.dat" + chooseOne},
            {ZipTestData("first-not-idb.zip"), noBackup + "its first entry is readme.txt, where File > Backup writes "
                                                          "Torvadb.dat" + chooseOne},
        };
    }
    // An encrypted backup: the restore gives no password, so the archive is refused.
    QTemporaryDir sealed;
    {
        const QString entry = sealed.filePath(engine() == Engine::SQLite ? "Invent.idb" : "Torvadb.dat");
        ASSERT_TRUE(WriteBytes(entry, "sealed content"));
        cZip z;
        z.ZipFile = sealed.filePath("sealed.zip");
        z.Encrypt = true;
        z.PasswordRequest = [](QString& password, bool&) { password = "secret"; };
        z.AddFileSpec(entry);
        ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();
        cases += {{z.ZipFile, "the archive is refused, the entry is encrypted"}};
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive.toStdString());
        QString error;
        EXPECT_FALSE(restore(c.archive, &error));
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        EXPECT_FALSE(error.startsWith("pg_restore")) << error.toStdString();
        EXPECT_EQ(customers(), QStringList{"Zoë Ökland"});
        EXPECT_EQ(filesIn(workRoot()), QStringList());
        if (engine() == Engine::SQLite)
            EXPECT_EQ(filesIn(work.path()), (QStringList{"Company.idb", "TMP/", "another-program.zip", "no-company.zip"}));
        else
            EXPECT_EQ(leftoverDatabases(*admin, company), QStringList());
    }
}

// A backup of the program's database with a part gone is refused, naming what it lacks; one of
// an older version, which the version check brings up to date, is restored.
TEST_P(Backups, ARestoreOfTheProgramsDatabaseLackingAPartIsRefusedNamingWhatItLacks)
{
    const QString cascade = engine() == Engine::PostgreSQL ? " cascade" : "";
    const QString lacks = "The archive's database lacks what the program uses: "
                          + (engine() == Engine::SQLite ? QString("other.idb") : ServerBackupEntry) + " has no ";
    const QString chooseAnother = ". Choose another backup of this program's database.\nThe previous database was kept.";
    const struct Case {
        const char* what;
        QStringList damage;
        QString told; // empty: restored
        std::function<bool(Connection&)> change;
    } cases[] = {
        {"a column", {}, lacks + "column customer.resalenumber" + chooseAnother,
         [](Connection& c) { return DropColumnUnderViews(c, "Customer", "ResaleNumber"); }},
        {"a column that views read", {}, lacks + "column invoice.total",
         [](Connection& c) { return DropColumnUnderViews(c, "Invoice", "Total"); }},
        {"a view", {"drop view CustomerBalance2" + cascade}, lacks + "view customerbalance2", {}},
        {"a table", {"drop table Template"}, lacks + "table template" + chooseAnother, {}},
        {"an older version's database",
         {"insert into Company (CompanyNomer, CompanyName, TaxHead) values ('01', 'Older Co', '1.0.0')",
          "drop view TransferReport"},
         "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = work.filePath("damaged.zip");
        archiveOf(archive, c.damage, true, c.change);
        QString error;
        EXPECT_EQ(restore(archive, &error), c.told.isEmpty());
        if (c.told.isEmpty()) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(customers(), QStringList());
            // The program's start brings it up to date.
            ASSERT_TRUE(CheckDatabaseVersion(*conn, engine() == Engine::SQLite ? 5 : 2)) << ErrorsText(*conn).toStdString();
            EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM TransferReport"), QStringList{"0"});
        } else {
            EXPECT_TRUE(error.startsWith(c.told)) << error.toStdString();
            EXPECT_EQ(customers(), QStringList{"Zoë Ökland"});
        }
        EXPECT_EQ(filesIn(workRoot()), QStringList());
        QFile::remove(archive);
    }
}

STOCKLANE_BOTH_ENGINES(Backups);

TEST(FileRestore, AFailedReconnectBringsTheOldFileBackAndOnlyTheFirstEntryIsRestored)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Company.idb"), target = dir.filePath("Target.idb");
    FileCompany from(source);
    ASSERT_TRUE(WriteBytes(target, "the old database"));
    ASSERT_TRUE(WriteBytes(target + "-journal", "its journal"));
    // An archive with the database first and another file after it.
    const QString archive = dir.filePath("two.zip");
    ASSERT_TRUE(WriteBytes(dir.filePath("notes.txt"), "notes"));
    QString error;
    ASSERT_TRUE(BackupFileDatabase(source, archive, dir.filePath("TMP"), &error)) << error.toStdString();
    {
        cZip add;
        add.ZipFile = archive;
        add.AddFileSpec(dir.filePath("notes.txt"));
        ASSERT_TRUE(add.Zip());
    }
    QFile::remove(dir.filePath("notes.txt"));

    int reconnects = 0;
    EXPECT_FALSE(RestoreFileDatabase(archive, target, dir.filePath("TMP"), [&] {
        ++reconnects;
        EXPECT_TRUE(QFileInfo(target).size() > 1000) << "the restored file is in place while connecting";
        EXPECT_FALSE(QFileInfo::exists(target + "-journal"));
        return false;
    }, &error));
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(error, "The restored database could not be connected.\nThe previous database was kept.");
    EXPECT_EQ(ReadBytes(target), "the old database");
    EXPECT_EQ(ReadBytes(target + "-journal"), "its journal");

    ASSERT_TRUE(RestoreFileDatabase(archive, target, dir.filePath("TMP"), [] { return true; }, &error)) << error.toStdString();
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Company.idb", "TMP/", "Target.idb", "two.zip"}));
    Connection c;
    ASSERT_TRUE(c.open("Provider= 'SQLite';Data Source= '" + target + "'", 5));
    EXPECT_EQ(RowTexts(c, "SELECT CompanyName FROM Company"), QStringList{"Files Ltd"});
}

// A disk that fills during a backup or restore: the file and the system's reason are named,
// the old database and the old archive stay, and no work file is left.
TEST(FileRestore, AFullDiskNamesTheFileAndItsReasonAndKeepsTheOldDatabase)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Company.idb"), archive = dir.filePath("backup.zip");
    FileCompany from(source);
    QString error;
    ASSERT_TRUE(BackupFileDatabase(source, archive, dir.filePath("TMP"), &error)) << error.toStdString();
    const qint64 size = QFileInfo(source).size();
    auto companyOf = [](const QString& path) {
        Connection c;
        if (!c.open("Provider= 'SQLite';Data Source= '" + path + "'", 5))
            return QStringList{"cannot open: " + ErrorsText(c)};
        return RowTexts(c, "SELECT CompanyName FROM Company");
    };

    // The target's disk has room for half the restored file.
    SmallDisk disk(3 * size + (256 << 10));
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be mounted here";
    const QString target = disk.filePath("Invent.idb");
    ASSERT_TRUE(QFile::copy(source, target));
    {
        Connection c;
        ASSERT_TRUE(c.open("Provider= 'SQLite';Data Source= '" + target + "'", 5));
        ASSERT_TRUE(c.execute("UPDATE Company SET CompanyName = 'Before'"));
    }
    ASSERT_TRUE(disk.fill(size / 2));
    EXPECT_FALSE(RestoreFileDatabase(archive, target, dir.filePath("TMP"), {}, &error));
    EXPECT_EQ(error, target + ": No space left on device\nThe previous database was kept.");
    EXPECT_EQ(companyOf(target), QStringList{"Before"});
    EXPECT_EQ(filesIn(disk.path()), (QStringList{"Invent.idb", "filler"}));
    EXPECT_EQ(filesIn(dir.filePath("TMP")), QStringList());

    // The work folder on the full disk: the extraction is refused, naming the entry.
    const QString other = dir.filePath("Other.idb");
    ASSERT_TRUE(QFile::copy(target, other));
    EXPECT_FALSE(RestoreFileDatabase(archive, other, disk.filePath("TMP"), {}, &error));
    EXPECT_TRUE(error.startsWith("Company.idb: the archive is refused, its entries declare more bytes than the "))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith("\nThe previous database was kept.")) << error.toStdString();
    EXPECT_EQ(companyOf(other), QStringList{"Before"});
    EXPECT_EQ(filesIn(disk.filePath("TMP")), QStringList());

    // A backup whose copy or archive does not fit: the old archive stays.
    const QString oldArchive = disk.filePath("old.zip");
    QFile::remove(disk.filePath("filler"));
    ASSERT_TRUE(WriteBytes(oldArchive, "the old archive"));
    ASSERT_TRUE(disk.fill(4096));
    EXPECT_FALSE(BackupFileDatabase(source, oldArchive, disk.filePath("TMP"), &error));
    EXPECT_TRUE(error.startsWith(disk.filePath("TMP/backup-"))) << error.toStdString();
    EXPECT_TRUE(error.endsWith("/Company.idb: database or disk is full")) << error.toStdString();
    EXPECT_FALSE(BackupFileDatabase(target, oldArchive, dir.filePath("TMP"), &error));
    EXPECT_TRUE(error.contains("No space left on device")) << error.toStdString();
    EXPECT_EQ(ReadBytes(oldArchive), "the old archive");
    EXPECT_EQ(filesIn(disk.path()), (QStringList{"Invent.idb", "TMP/", "filler", "old.zip"}));
}

// What a killed run leaves under the work folder goes at the next start, with the copies it
// noted beside the database; a running program's folder stays.
TEST(FileRestore, TheNextStartClearsOnlyWhatKilledRunsLeft)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("TMP");
    ASSERT_TRUE(QDir().mkpath(root + "/restore-dead01"));
    ASSERT_TRUE(QDir().mkpath(root + "/restore-alive1"));
    ASSERT_TRUE(QDir().mkpath(root + "/notours"));
    const QString target = dir.filePath("Invent.idb");
    ASSERT_TRUE(WriteBytes(target, "the database"));
    const QString part = target + ".Ab12Cd.part", unlisted = target + ".Zz99Zz.part";
    ASSERT_TRUE(WriteBytes(part, "half a copy"));
    ASSERT_TRUE(WriteBytes(unlisted, "someone else's"));
    ASSERT_TRUE(WriteBytes(root + "/restore-dead01/.beside", ("part\t" + part + "\npart\t" + target + "\n").toUtf8()));
    ASSERT_TRUE(WriteBytes(root + "/restore-dead01/Invent.idb", "extracted"));
    // A running program holds its folder's lock.
    const int alive = ::open(QFile::encodeName(root + "/restore-alive1/.lock").constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(alive, LOCK_EX | LOCK_NB), 0);

    RemoveInterruptedWork(root);
    ::close(alive);
    EXPECT_EQ(filesIn(root), (QStringList{"notours/", "restore-alive1/.lock"}));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Invent.idb", "Invent.idb.Zz99Zz.part", "TMP/notours/,restore-alive1/.lock"}));
}

TEST(ServerDatabases, NamesAreCheckedAndCutAsTheServerCutsThem)
{
    struct Case {
        QString name;
        QString used;  // empty: refused
        QString error;
    };
    const QString long64 = QString(64, 'a');
    const QString longWide = QString(30, QChar(0x00E9)) + "abcd"; // 60 + 4 bytes
    const QList<Case> cases = {
        {"inventory", "inventory", ""},
        {"Stock 2025", "Stock 2025", ""},
        {"x\"; DROP DATABASE y; --", "x\"; DROP DATABASE y; --", ""},
        {"   ", "", "The SQL database is not indicated"},
        {"", "", "The SQL database is not indicated"},
        {QString("a") + QChar(0) + "b", "", "A database name cannot hold a NUL character."},
        {"postgres", "", "The database name postgres belongs to the server."},
        {"Template1", "", "The database name Template1 belongs to the server."},
        {"template0", "", "The database name template0 belongs to the server."},
        {long64, QString(63, 'a'), ""},
        {longWide, QString(30, QChar(0x00E9)) + "abc", ""},
        {QString(32, QChar(0x00E9)) + "x", QString(31, QChar(0x00E9)), ""}, // no half character
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(CheckPgDatabaseName(c.name, &error), c.used) << c.name.toStdString();
        EXPECT_EQ(error, c.error) << c.name.toStdString();
    }
    PgServerLogin login{"db.example:6543", "u", "p"};
    EXPECT_EQ(login.host(), "db.example");
    EXPECT_EQ(login.port(), 6543);
    login.server = "";
    EXPECT_EQ(login.host(), "localhost");
    EXPECT_EQ(login.port(), 5432);
}

TEST(ServerDatabases, TheTableScriptLosesItsLastCharacterOnlyWhenThatIsWhiteSpace)
{
    EXPECT_EQ(TableScriptForRun("CREATE TABLE a (b int);\n"), "CREATE TABLE a (b int);");
    EXPECT_EQ(TableScriptForRun("CREATE TABLE a (b int)"), "CREATE TABLE a (b int)");
    EXPECT_EQ(TableScriptForRun("x\r\n"), "x\r");
    EXPECT_EQ(TableScriptForRun(""), "");
}

TEST(ServerDatabases, TheNewestClientIsTakenWhenItIsNotOlderThanTheServer)
{
    const QVector<PgClient> installed = {{13, "/c13"}, {16, "/c16"}, {15, "/c15"}};
    QString error;
    EXPECT_EQ(ChoosePgClient(installed, 150018, &error)->binFolder, "/c16");
    EXPECT_EQ(ChoosePgClient(installed, 160002, &error)->major, 16);
    EXPECT_FALSE(ChoosePgClient(installed, 170000, &error));
    EXPECT_EQ(error, "The installed PostgreSQL client 16 is older than the server (17). Install postgresql-client-17.");
    EXPECT_FALSE(ChoosePgClient({}, 150018, &error));
    EXPECT_EQ(error, "No PostgreSQL client (pg_dump, pg_restore) is installed. Install postgresql-client-15.");
}

class ServerDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured";
        admin = openAdmin();
        InstallSchemaInfo();
    }
    void TearDown() override
    {
        DropTestDatabases(made);
    }
    // A new database named base plus a random part (runs never meet).
    QString fresh(const QString& base)
    {
        const QString name = base + QString::number(QRandomGenerator::global()->generate(), 36);
        made << name;
        EXPECT_TRUE(CreatePgDatabase(*admin, name)) << ErrorsText(*admin).toStdString();
        return name;
    }
    TestLogins logins; // outlives the databases they own or have rights in
    std::unique_ptr<Connection> admin;
    QStringList made;
};

TEST_F(ServerDatabase, AHostileNameNamesExactlyThatDatabase)
{
    const QString y = fresh("sl_t_y");
    const QString hostile = fresh("sl_t_x\"; DROP DATABASE " + y + "; --");
    EXPECT_TRUE(serverHas(*admin, hostile));
    EXPECT_TRUE(serverHas(*admin, y));
    Connection c;
    ASSERT_TRUE(c.open(PgConnectionString(testLogin(), hostile), 2)) << ErrorsText(c).toStdString();
    EXPECT_EQ(RowTexts(c, "SELECT current_database()"), QStringList{hostile});
    c.close();
    const QString mixed = y + "_Mixed Case";
    made << mixed;
    EXPECT_TRUE(RenamePgDatabase(*admin, hostile, mixed));
    EXPECT_TRUE(serverHas(*admin, mixed));
    EXPECT_FALSE(serverHas(*admin, mixed.toLower()));
    EXPECT_TRUE(DropPgDatabase(*admin, mixed));
    EXPECT_FALSE(serverHas(*admin, mixed));
    EXPECT_TRUE(serverHas(*admin, y));
    // Created twice: the server refuses, the first stays.
    EXPECT_FALSE(CreatePgDatabase(*admin, y));
    EXPECT_TRUE(serverHas(*admin, y));
}

TEST_F(ServerDatabase, AFailedOpenTellsWhichStepFailedAndAnEmptyDatabaseIsTold)
{
    const QString name = fresh("sl_t_open");
    PgServerLogin wrongPassword = testLogin();
    wrongPassword.password += "x";
    PgServerLogin unknownUser = testLogin();
    unknownUser.user = "sl_t_nobody";
    PgServerLogin nothingListens = testLogin();
    nothingListens.server = testLogin().host() + ":1";
    const struct {
        const char* what;
        PgServerLogin login;
        QString database;
        PgOpenResult result;
    } cases[] = {
        {"a database of the server", testLogin(), name, PgOpenResult::Opened},
        {"nothing at the port", nothingListens, name, PgOpenResult::NoAnswer},
        {"a wrong password", wrongPassword, name, PgOpenResult::LoginRefused},
        {"an unknown user", unknownUser, name, PgOpenResult::LoginRefused},
        {"the maintenance database, wrong password", wrongPassword, PgMaintenanceDatabase, PgOpenResult::LoginRefused},
        {"no such database", testLogin(), name + "_none", PgOpenResult::NoDatabase},
    };
    for (const auto& c : cases) {
        Connection db;
        QString detail;
        EXPECT_EQ(OpenPgDatabase(db, c.login, c.database, &detail), c.result) << c.what;
        EXPECT_EQ(db.isOpen(), c.result == PgOpenResult::Opened) << c.what;
        EXPECT_EQ(detail.isEmpty(), c.result == PgOpenResult::Opened) << c.what << ": " << detail.toStdString();
        EXPECT_FALSE(detail.contains(testLogin().password)) << c.what;
    }

    // Empty until it holds a table or a view of its own; the extension's objects do not count.
    Connection db;
    QString detail;
    ASSERT_EQ(OpenPgDatabase(db, testLogin(), name, &detail), PgOpenResult::Opened);
    ASSERT_TRUE(db.execute("CREATE EXTENSION IF NOT EXISTS citext"));
    bool empty = false;
    ASSERT_TRUE(PgDatabaseIsEmpty(db, &empty));
    EXPECT_TRUE(empty);
    ASSERT_TRUE(db.execute("CREATE SCHEMA other"));
    ASSERT_TRUE(db.execute("CREATE VIEW other.v AS SELECT 1 AS one"));
    ASSERT_TRUE(PgDatabaseIsEmpty(db, &empty));
    EXPECT_FALSE(empty);
}

TEST_F(ServerDatabase, ANewDatabaseGetsEveryTableAndViewOrNothing)
{
    Connection db;
    ASSERT_TRUE(db.open(PgConnectionString(testLogin(), fresh("sl_t_new_db")), 2));
    ASSERT_TRUE(BuildServerCompanyDatabase(db, TableScriptForRun(TableScriptText()))) << ErrorsText(db).toStdString();
    // The 59 views of a server database (and the registry's helper views).
    const QStringList views = RowTexts(db, "SELECT lower(table_name) FROM information_schema.views WHERE "
                                           "table_schema = 'public'");
    for (const char* name : {"CustomerTotal", "CustomerPaid", "CustomerBalance", "CustomerBalance0", "CustomerBalance1",
                             "CustomerBalance2", "CustomerBalance3", "PaymentDetaili", "PaymentDetaili2", "PaymentDetailO",
                             "PaymentDetailVenO", "PaymentDetailVenR", "InvPay", "InvPay0", "InvPay2", "InvPay3",
                             "PaymentApply", "PaymentApply0", "PaymentApply02", "OnOrdered1", "OnOrder", "OrderSale",
                             "OrderSale0", "pAllocated1", "pAllocated", "PaymentAppVen", "PaymentAppVen0",
                             "PaymentAppVen02", "POrderPay", "POrderReport", "PurchasePr", "SalePr", "ProdOnHand", "Stock",
                             "Stock2", "InvoiceDetailq", "OrderDetailq", "ReceiverDetailq", "Profit", "ReceivListReport",
                             "ReceivListReport1", "ReceivPay", "ReceivPay1", "ReceivReport", "ReceivReport2", "SalesReport",
                             "ReorderReport", "VendorTotal", "VendorPaid", "VendorBalance0", "VendorBalance",
                             "VendorBalance1", "VendorBalance2", "VendorBalance3", "TransferWarehouse", "SOrderReport",
                             "InvReport", "TransferReport", "WorkOrderReport"})
        EXPECT_TRUE(views.contains(QString(name).toLower())) << name;
    EXPECT_EQ(views.size(), ViewCreationOrder().size());
    EXPECT_EQ(RowTexts(db, "SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public' AND "
                           "table_type = 'BASE TABLE'"),
              QStringList{QString::number(CatalogTables().size())});

    Connection broken;
    ASSERT_TRUE(broken.open(PgConnectionString(testLogin(), fresh("sl_t_broken_db")), 2));
    int afterTables = 0;
    EXPECT_FALSE(BuildServerCompanyDatabase(broken, TableScriptText() + "CREATE TABLE Oops (", [&] { ++afterTables; }));
    EXPECT_EQ(afterTables, 0);
    EXPECT_EQ(RowTexts(broken, "SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'"),
              QStringList{"0"});
}

TEST_F(ServerDatabase, ARestoreOverADatabaseInUseIsRefusedAndKeepsIt)
{
    QTemporaryDir dir;
    const QString name = fresh("sl_t_in_use");
    {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(c, TableScriptText()));
        ASSERT_TRUE(c.execute("INSERT INTO Company (CompanyName) VALUES ('Kept')"));
    }
    QString error;
    ASSERT_TRUE(BackupServerDatabase(*admin, testLogin(), name, dir.filePath("b.zip"), dir.filePath("TMP"), &error))
        << error.toStdString();
    // Someone else works in it, on one desk, then also on two desks of another login, whose
    // sessions the server shows the restoring login only in part: the restore says so at once,
    // before any of its steps (the server would refuse only the swap at their end, after waiting
    // for the others), and nothing is changed.
    PgServerLogin clerk = testLogin();
    clerk.user = logins.make("sl_t_clerk_", "IN ROLE " + testLogin().user);
    Connection user, desks[2];
    ASSERT_TRUE(user.open(PgConnectionString(testLogin(), name), 2));
    const QString refusal = "The database \"" + name + "\" is in use on %1 (the program open there, or another "
                            "program), and the server replaces no database in use. Close it there first, then restore "
                            "again.\nThe previous database was kept.";
    int opened = 0;
    for (const char* others :
         {"1 other desk or connection", "2 other desks or connections", "3 other desks or connections"}) {
        SCOPED_TRACE(others);
        int steps = 0;
        EXPECT_FALSE(RestoreServerDatabase(*admin, dir.filePath("b.zip"), testLogin(), name, dir.filePath("TMP"), &error,
                                           [&steps](ServerRestoreStep) { ++steps; }));
        EXPECT_EQ(error, refusal.arg(others));
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(RowTexts(user, "SELECT CompanyName FROM Company"), QStringList{"Kept"});
        EXPECT_EQ(leftoverDatabases(*admin, name), QStringList());
        EXPECT_EQ(filesIn(dir.filePath("TMP")), QStringList());
        if (opened < 2)
            ASSERT_TRUE(desks[opened++].open(PgConnectionString(clerk, name), 2));
    }
    // A desk that connects while the restore runs: the swap's refusal is told alike.
    for (Connection& desk : desks)
        desk.close();
    user.close();
    int connects = 0;
    Connection late;
    EXPECT_FALSE(RestoreServerDatabase(*admin, dir.filePath("b.zip"), testLogin(), name, dir.filePath("TMP"), &error,
                                       [&](ServerRestoreStep step) {
                                           if (step == ServerRestoreStep::Checked && connects++ == 0)
                                               EXPECT_TRUE(late.open(PgConnectionString(testLogin(), name), 2));
                                       }));
    EXPECT_EQ(error, refusal.arg("1 other desk or connection"));
    EXPECT_EQ(RowTexts(late, "SELECT CompanyName FROM Company"), QStringList{"Kept"});
    EXPECT_EQ(leftoverDatabases(*admin, name), QStringList());
    late.close();
    // Nobody else connected: a restore as a new name makes that database.
    ASSERT_TRUE(RestoreServerDatabase(*admin, dir.filePath("b.zip"), testLogin(), name + "_copy", dir.filePath("TMP"), &error))
        << error.toStdString();
    made << name + "_copy";
    Connection copy;
    ASSERT_TRUE(copy.open(PgConnectionString(testLogin(), name + "_copy"), 2));
    EXPECT_EQ(RowTexts(copy, "SELECT CompanyName FROM Company"), QStringList{"Kept"});
    EXPECT_EQ(leftoverDatabases(*admin, name + "_copy"), QStringList());
}

// Runs a server restore in a child process of its own, with its own session on the server,
// and kills the child (SIGKILL, as a user's kill or a power cut ends the program) the moment
// the restore reports step at. The child's exit status.
int restoreKilledAfter(ServerRestoreStep at, const QString& archive, const QString& name, const QString& workRoot)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        Connection admin;
        if (!admin.open(PgConnectionString(testLogin(), PgMaintenanceDatabase), 2))
            ::_exit(3);
        QString error;
        RestoreServerDatabase(admin, archive, testLogin(), name, workRoot, &error, [at](ServerRestoreStep step) {
            if (step == at)
                ::raise(SIGKILL);
        });
        ::_exit(4); // never reached the step
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return status;
}

// A restore killed after each of its steps: the name always opens, holding the old rows until
// the swap is committed and the restored rows from then on; the next restore of the name clears
// the work copy a killed one left, and the old database a kill after the swap kept stays whole.
TEST_F(ServerDatabase, ARestoreKilledAfterAnyStepLeavesTheOldOrTheRestoredDatabaseUnderTheName)
{
    QTemporaryDir dir;
    const QString name = fresh("sl_t_killed");
    const QString archive = dir.filePath("restored.zip"), workRoot = dir.filePath("TMP");
    const auto customers = [&](const QString& database) {
        Connection c;
        if (!c.open(PgConnectionString(testLogin(), database), 2))
            return "cannot open: " + ErrorsText(c);
        return RowTexts(c, "SELECT FullName FROM Customer").join(',');
    };
    const auto setCustomer = [&](const QString& fullName) {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2)) << ErrorsText(c).toStdString();
        ASSERT_TRUE(c.execute("UPDATE Customer SET FullName = ?", {fullName}));
    };
    {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(c, TableScriptText())) << ErrorsText(c).toStdString();
        ASSERT_TRUE(c.execute("INSERT INTO Company (CompanyName) VALUES ('Killed Co')"));
        ASSERT_TRUE(c.execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'Restored')"));
    }
    QString error;
    ASSERT_TRUE(BackupServerDatabase(*admin, testLogin(), name, archive, workRoot, &error)) << error.toStdString();
    // The killed run's session may end at the server a moment after the kill.
    const auto restoreToTheEnd = [&] {
        const QDeadlineTimer deadline(10000);
        for (;;) {
            error.clear();
            if (RestoreServerDatabase(*admin, archive, testLogin(), name, workRoot, &error))
                return true;
            if (!error.contains("is being restored already") || deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
    };

    const struct Case {
        ServerRestoreStep after;
        const char* what;
        QString underTheName;
        const char* leftover; // the work database the kill leaves: "restore", "old" or none
    } cases[] = {
        {ServerRestoreStep::Extracted, "extracted", "Before", ""},
        {ServerRestoreStep::WorkCopyMade, "work copy made", "Before", "restore"},
        {ServerRestoreStep::Restored, "dump restored", "Before", "restore"},
        {ServerRestoreStep::Checked, "checked", "Before", "restore"},
        {ServerRestoreStep::RenamedAside, "old renamed aside, within the swap", "Before", "restore"},
        {ServerRestoreStep::Swapped, "swapped", "Restored", "old"},
        {ServerRestoreStep::OldDropped, "old dropped", "Restored", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCustomer("Before");
        const int status = restoreKilledAfter(c.after, archive, name, workRoot);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        EXPECT_EQ(customers(name), c.underTheName);
        const QStringList left = leftoverDatabases(*admin, name);
        made << left;
        ASSERT_EQ(left.size(), *c.leftover ? 1 : 0) << left.join(',').toStdString();
        if (*c.leftover)
            EXPECT_TRUE(left[0].startsWith(PgWorkDatabasePrefix(name, c.leftover))) << left[0].toStdString();

        // The next restore: the restored rows, the killed run's work copy gone.
        RemoveInterruptedWork(workRoot);
        ASSERT_TRUE(restoreToTheEnd()) << error.toStdString();
        EXPECT_EQ(error, "");
        EXPECT_EQ(customers(name), "Restored");
        QStringList after = left.filter("_old_");
        EXPECT_EQ(leftoverDatabases(*admin, name), after);
        // The old database a kill after the swap kept holds the old rows.
        for (const QString& old : after) {
            EXPECT_EQ(customers(old), "Before");
            DropTestDatabases({old});
        }
    }
    EXPECT_EQ(filesIn(workRoot), QStringList());
}

// The next restore drops only the work copies the program made and marked as its own: a
// database of the user's whose name looks like one, made by hand or restored under such a name,
// stays through restores.
TEST_F(ServerDatabase, ARestoreDropsTheProgramsAbandonedWorkCopiesAndNoDatabaseOfTheUsers)
{
    QTemporaryDir dir;
    const QString name = fresh("sl_t_own");
    const QString archive = dir.filePath("b.zip"), workRoot = dir.filePath("TMP");
    {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(c, TableScriptText())) << ErrorsText(c).toStdString();
        ASSERT_TRUE(c.execute("INSERT INTO Company (CompanyName) VALUES ('Own Co')"));
    }
    QString error;
    ASSERT_TRUE(BackupServerDatabase(*admin, testLogin(), name, archive, workRoot, &error)) << error.toStdString();
    // The user's: made by hand, and one restored under a name of that shape.
    const QString byHand = name + "_restore_x", restoredAs = name + "_restore_y";
    made << byHand << restoredAs;
    ASSERT_TRUE(CreatePgDatabase(*admin, byHand));
    ASSERT_TRUE(RestoreServerDatabase(*admin, archive, testLogin(), restoredAs, workRoot, &error)) << error.toStdString();
    // The program's own, abandoned by a killed restore.
    const int status = restoreKilledAfter(ServerRestoreStep::WorkCopyMade, archive, name, workRoot);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
    RemoveInterruptedWork(workRoot);
    QStringList abandoned = leftoverDatabases(*admin, name);
    abandoned.removeAll(byHand);
    abandoned.removeAll(restoredAs);
    made << abandoned;
    ASSERT_EQ(abandoned.size(), 1);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        for (QDeadlineTimer deadline(10000);;) { // the killed run's session may linger a moment
            if (RestoreServerDatabase(*admin, archive, testLogin(), name, workRoot, &error)
                || !error.contains("is being restored already") || deadline.hasExpired())
                break;
            QThread::msleep(50);
        }
        EXPECT_EQ(error, "");
        QStringList left = leftoverDatabases(*admin, name);
        left.sort();
        EXPECT_EQ(left, (QStringList{byHand, restoredAs}));
    }
    Connection c;
    ASSERT_TRUE(c.open(PgConnectionString(testLogin(), restoredAs), 2));
    EXPECT_EQ(RowTexts(c, "SELECT CompanyName FROM Company"), QStringList{"Own Co"});
}

// A dump of a database of another encoding (the program's tables in LATIN1) is restored into a
// work copy made as the program's databases are, its texts converted: the database under the
// name is then one --open-server takes.
TEST_F(ServerDatabase, ADumpOfAnotherEncodingIsRestoredAsTheProgramsDatabase)
{
    QTemporaryDir dir;
    const QString latin1 = "sl_t_latin1_" + QString::number(QRandomGenerator::global()->generate(), 36);
    made << latin1;
    ASSERT_TRUE(admin->execute("CREATE DATABASE " + latin1 + " TEMPLATE template0 ENCODING 'LATIN1' LC_COLLATE 'C' "
                               "LC_CTYPE 'C'"))
        << ErrorsText(*admin).toStdString();
    {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(testLogin(), latin1), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(c, TableScriptText())) << ErrorsText(c).toStdString();
        ASSERT_TRUE(c.execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Zoë', 'Zoë Ökland')"));
    }
    QString error;
    ASSERT_TRUE(BackupServerDatabase(*admin, testLogin(), latin1, dir.filePath("b.zip"), dir.filePath("TMP"), &error))
        << error.toStdString();
    const QString name = fresh("sl_t_utf8");
    ASSERT_TRUE(RestoreServerDatabase(*admin, dir.filePath("b.zip"), testLogin(), name, dir.filePath("TMP"), &error))
        << error.toStdString();
    Connection c;
    ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2));
    EXPECT_EQ(RowTexts(c, "SELECT FullName FROM Customer WHERE FullName = 'ZOË ÖKLAND'"), QStringList{"Zoë Ökland"});
    PgDatabaseLocale locale;
    ASSERT_TRUE(ReadPgDatabaseLocale(c, &locale));
    EXPECT_TRUE(IsProgramDatabaseLocale(locale)) << locale.encoding.toStdString();
}

// A dump made by another login, giving rights to a login the server no longer has, to one it
// has and to everyone, restores: the database's owner (here the restoring login) owns what was
// restored, and the dump's rights stay out (a desk's login that is a member of the owner keeps
// its way in).
TEST_F(ServerDatabase, ADumpThatNamesOtherLoginsRestoresWithoutTheirRights)
{
    QTemporaryDir dir;
    const QString owner = logins.make("sl_t_owner_", "CREATEDB");
    const QString reporting = logins.make("sl_t_reporting_");
    const QString clerk = logins.make("sl_t_clerk_");
    const QString member = logins.make("sl_t_member_", "IN ROLE " + testLogin().user);
    ASSERT_FALSE(owner.isEmpty() || reporting.isEmpty() || clerk.isEmpty() || member.isEmpty());
    PgServerLogin asOwner = testLogin();
    asOwner.user = owner;
    const QString source = "sl_t_theirs_" + QString::number(QRandomGenerator::global()->generate(), 36);
    Connection ownerAdmin;
    ASSERT_TRUE(ownerAdmin.open(PgConnectionString(asOwner, PgMaintenanceDatabase), 2));
    ASSERT_TRUE(CreatePgDatabase(ownerAdmin, source)) << ErrorsText(ownerAdmin).toStdString();
    const auto dropSource = qScopeGuard([&] { DropTestDatabases({source}); }); // before the logins go
    {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(asOwner, source), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(c, TableScriptText())) << ErrorsText(c).toStdString();
        for (const QString& sql : {QString("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'Theirs')"),
                                   "GRANT SELECT ON Customer, Vendor TO " + reporting, "GRANT SELECT ON Product TO " + clerk,
                                   QString("GRANT SELECT ON Stock TO PUBLIC")})
            ASSERT_TRUE(c.execute(sql)) << sql.toStdString() << ": " << ErrorsText(c).toStdString();
        c.close();
        QString error;
        ASSERT_TRUE(BackupServerDatabase(ownerAdmin, asOwner, source, dir.filePath("theirs.zip"), dir.filePath("TMP"),
                                         &error))
            << error.toStdString();
        ASSERT_TRUE(DropPgDatabase(ownerAdmin, source));
    }
    ASSERT_TRUE(logins.run("DROP ROLE " + reporting)); // gone from the server

    const QString name = fresh("sl_t_restored");
    QString error;
    ASSERT_TRUE(RestoreServerDatabase(*admin, dir.filePath("theirs.zip"), testLogin(), name,
                                      dir.filePath("TMP"), &error))
        << error.toStdString();
    EXPECT_EQ(error, "");
    EXPECT_EQ(leftoverDatabases(*admin, name), QStringList());
    EXPECT_EQ(filesIn(dir.filePath("TMP")), QStringList());
    Connection c;
    ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2));
    EXPECT_EQ(RowTexts(c, "SELECT FullName FROM Customer"), QStringList{"Theirs"});
    EXPECT_EQ(RowTexts(c, "SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public'"),
              QStringList{testLogin().user});
    EXPECT_EQ(RowTexts(c, "SELECT count(*) FROM information_schema.role_table_grants WHERE grantee <> ?",
                       {testLogin().user}),
              QStringList{"0"})
        << "no rights of the dump's";
    // The desks: a member of the restoring login works in it, the clerk's rights stayed out.
    for (const auto& [login, rights] : {std::pair{member, true}, std::pair{clerk, false}}) {
        PgServerLogin desk = testLogin();
        desk.user = login;
        Connection d;
        ASSERT_TRUE(d.open(PgConnectionString(desk, name), 2));
        PgMissingRights lacking;
        ASSERT_TRUE(ReadPgMissingRights(d, &lacking));
        EXPECT_EQ(lacking.relations.isEmpty(), rights) << login.toStdString();
    }
}

// What pg_dump reads that the server would refuse the backing-up login (a sequence's SELECT taken
// from the owner, a table of the administrator's own) is told before the tool runs, in the
// program's words, naming it, with the lines that let the login read it; nothing is written.
// Once the lines are run as written, the backup goes.
TEST_F(ServerDatabase, ABackupTheServerWouldRefuseIsToldInTheProgramsWordsWithItsLines)
{
    const QString super = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
    if (super.isEmpty())
        GTEST_FAIL() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
    const QString name = fresh("sl_t_dumped");
    PgServerLogin asSuper = testLogin();
    asSuper.user = super;
    {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(c, TableScriptForRun(TableScriptText()))) << ErrorsText(c).toStdString();
    }
    Connection administrator;
    ASSERT_TRUE(administrator.open(PgConnectionString(asSuper, name), 2));
    QTemporaryDir dir;
    const QString archive = dir.filePath("b.zip");
    const struct Case {
        const char* what;
        const char* statement; // the administrator's, in the database
        QString lacks;
    } cases[] = {
        {"a sequence's SELECT taken from the owner", "REVOKE SELECT ON SEQUENCE invoice_invkey_seq FROM %1",
         "it may not read sequence invoice_invkey_seq"},
        {"a table of the administrator's own", "CREATE TABLE notes (line text)", "it may not read table notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(administrator.execute(QString::fromLatin1(c.statement).arg(testLogin().user)))
            << ErrorsText(administrator).toStdString();
        QString error;
        EXPECT_FALSE(BackupServerDatabase(*admin, testLogin(), name, archive, dir.filePath("TMP"), &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("The user \"%1\" may not read all that a backup of the database "
                                                    "\"%2\" on the server %3 reads: %4. No backup was written.")
                                         .arg(testLogin().user, name, testLogin().address(), c.lacks)))
            << error.toStdString();
        EXPECT_FALSE(error.contains("pg_dump")) << error.toStdString();
        EXPECT_FALSE(QFile::exists(archive));
        QStringList lines = error.section("in psql:\n\n", 1).section("\n\n", 0, 0).split('\n');
        ASSERT_EQ(lines.value(0), "\\c " + name);
        lines.removeFirst();
        for (const QString& line : lines)
            EXPECT_TRUE(administrator.execute(line)) << line.toStdString() << ": " << ErrorsText(administrator).toStdString();
        EXPECT_TRUE(BackupServerDatabase(*admin, testLogin(), name, archive, dir.filePath("TMP"), &error))
            << error.toStdString();
        EXPECT_TRUE(QFile::remove(archive));
    }
}

// Whoever restores a database, it and all in it stay its owner's: a member of the owner (directly
// or through a second role) and a superuser restore it as the owner, whether the owner or the
// restoring login may create databases; a login with CREATEDB that is no member, a member where
// neither may create databases, and a member given the database while its tables stayed the
// owner's are refused before anything is made, naming the owners and the line, and the database
// is kept; once the line is run as written, the restore goes.
TEST_F(ServerDatabase, ARestoreKeepsTheDatabaseItsOwnersWhoeverRestoresIt)
{
    const QString super = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
    if (super.isEmpty())
        GTEST_FAIL() << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew (scripts/pg-server)";
    QTemporaryDir dir;
    PgServerLogin asSuper = testLogin();
    asSuper.user = super;
    Connection administrator;
    ASSERT_TRUE(administrator.open(PgConnectionString(asSuper, PgMaintenanceDatabase), 2));
    enum class By { Member, SecondRole, Superuser, Creator };
    const struct Case {
        const char* what;
        bool ownerMayCreate;
        By by;
        bool restorerMayCreate;
        QString refusal; // the start of the refusal; empty: restored
        bool databaseToRestorer = false; // by the administrator, the tables left the owner's
    } cases[] = {
        {"a member, the owner may create databases", true, By::Member, false, {}},
        {"a member through a second role, only it may create databases", false, By::SecondRole, true, {}},
        {"a superuser, the owner may not create databases", false, By::Superuser, true, {}},
        {"a login that may create databases and is no member", true, By::Creator, true, "The database \""},
        {"a member, neither may create databases", false, By::Member, false, "The user \""},
        {"a member given the database", true, By::Member, false, "The database \"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString owner = logins.make("sl_t_owner_", c.ownerMayCreate ? "CREATEDB" : "");
        PgServerLogin asOwner = testLogin();
        asOwner.user = owner;
        // The owner's database with the program's tables and a row, and its backup.
        const QString name = "sl_t_owned_" + QString::number(QRandomGenerator::global()->generate(), 36);
        ASSERT_TRUE(administrator.execute("CREATE DATABASE " + name + " OWNER " + owner + " "
                                          + PgProgramDatabaseSettings))
            << ErrorsText(administrator).toStdString();
        const auto dropIt = qScopeGuard([&] { DropTestDatabases({name}); });
        {
            Connection o;
            ASSERT_TRUE(o.open(PgConnectionString(asOwner, name), 2));
            ASSERT_TRUE(BuildServerCompanyDatabase(o, TableScriptText())) << ErrorsText(o).toStdString();
            ASSERT_TRUE(o.execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Owned', 'Owned')"));
            QString error;
            ASSERT_TRUE(BackupServerDatabase(o, asOwner, name, dir.filePath("owned.zip"), dir.filePath("TMP"), &error))
                << error.toStdString();
            ASSERT_TRUE(o.execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('Later', 'Later')"));
        }
        PgServerLogin restorer = testLogin();
        const QString options = c.restorerMayCreate ? "CREATEDB" : "";
        switch (c.by) {
        case By::Member: restorer.user = logins.make("sl_t_clerk_", options + " IN ROLE " + owner); break;
        case By::SecondRole:
            restorer.user = logins.make("sl_t_clerk_", options + " IN ROLE " + logins.make("sl_t_staff_", "IN ROLE " + owner));
            break;
        case By::Superuser: restorer.user = super; break;
        case By::Creator: restorer.user = logins.make("sl_t_creator_", options); break;
        }
        if (c.databaseToRestorer)
            ASSERT_TRUE(administrator.execute("ALTER DATABASE " + name + " OWNER TO " + restorer.user));
        Connection restorersAdmin;
        ASSERT_TRUE(restorersAdmin.open(PgConnectionString(restorer, PgMaintenanceDatabase), 2));
        QString error;
        bool restored = RestoreServerDatabase(restorersAdmin, dir.filePath("owned.zip"), restorer, name,
                                              dir.filePath("TMP"), &error);
        EXPECT_EQ(restored, c.refusal.isEmpty()) << error.toStdString();
        EXPECT_EQ(leftoverDatabases(administrator, name), QStringList());
        const QString line = error.section("in psql:\n\n", 1).section('\n', 0, 0);
        if (c.databaseToRestorer) {
            EXPECT_TRUE(error.contains("belongs to \"" + restorer.user + "\", but its tables belong to \"" + owner
                                       + "\""))
                << error.toStdString();
            EXPECT_EQ(line, "ALTER DATABASE " + name + " OWNER TO " + owner + ";");
            ASSERT_TRUE(administrator.execute(line)) << ErrorsText(administrator).toStdString();
            restored = RestoreServerDatabase(restorersAdmin, dir.filePath("owned.zip"), restorer, name,
                                             dir.filePath("TMP"), &error);
            EXPECT_TRUE(restored) << error.toStdString();
        }
        Connection o;
        ASSERT_TRUE(o.open(PgConnectionString(asOwner, name), 2));
        const QStringList rows = restored ? QStringList{"Owned"} : QStringList{"Owned", "Later"};
        EXPECT_EQ(RowTexts(o, "SELECT FullName FROM Customer ORDER BY CustomerKey"), rows);
        EXPECT_EQ(RowTexts(o, "SELECT DISTINCT pg_get_userbyid(c.relowner) FROM pg_class c WHERE c.relnamespace = "
                              "'public'::regnamespace UNION SELECT pg_get_userbyid(datdba) FROM pg_database WHERE "
                              "datname = current_database()"),
                  QStringList{owner})
            << "the database, its tables, views and sequences";
        if (!restored) {
            EXPECT_TRUE(error.startsWith(c.refusal)) << error.toStdString();
            EXPECT_TRUE(error.contains("\"" + owner + "\"")) << error.toStdString();
            EXPECT_EQ(line, c.by == By::Creator ? "GRANT " + owner + " TO " + restorer.user + ";"
                                                : "ALTER ROLE " + owner + " CREATEDB;");
            EXPECT_TRUE(error.endsWith("Then restore again.\nThe previous database was kept.")) << error.toStdString();
        }
    }
}

// A dump damaged after it was written (a few bytes changed, the zip's CRC made to match) at its
// start, in the middle (a view's text) or at its end (a table's data) is told as damaged in the
// program's words, then the tool's first error line alone; the database under the name and its
// rows are kept, and no work copy or file is left.
TEST_F(ServerDatabase, ADamagedDumpIsToldAsDamagedWithTheToolsFirstErrorLine)
{
    QTemporaryDir dir;
    const QString name = fresh("sl_t_damaged");
    {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(c, TableScriptText())) << ErrorsText(c).toStdString();
        ASSERT_TRUE(c.execute("INSERT INTO Customer (CustomNomer, FullName) SELECT 'C' || g, 'Customer ' || g FROM "
                              "generate_series(1, 300) g"));
    }
    QString error;
    ASSERT_TRUE(BackupServerDatabase(*admin, testLogin(), name, dir.filePath("b.zip"), dir.filePath("TMP"), &error))
        << error.toStdString();
    cUnzip unzip;
    unzip.setZipFile(dir.filePath("b.zip"));
    unzip.UnzipFolder = dir.filePath("dump");
    ASSERT_TRUE(QDir().mkpath(unzip.UnzipFolder) && unzip.Unzip()) << unzip.LastError().toStdString();
    const QByteArray dump = ReadBytes(dir.filePath("dump/") + ServerBackupEntry);
    ASSERT_TRUE(dump.startsWith("PGDMP"));
    const qsizetype view = dump.indexOf("CREATE VIEW");
    ASSERT_GT(view, 0);
    {
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(testLogin(), name), 2));
        ASSERT_TRUE(c.execute("UPDATE Customer SET FullName = 'Kept'"));
    }
    const struct Case {
        const char* what;
        qsizetype at;
        const char* toolSaid; // in the error line
    } cases[] = {
        {"at its start", 5, "unsupported version"},
        {"in a view's text", view + 40, "invalid byte sequence"},
        {"at its end", dump.size() - 6, "could not uncompress data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = dump;
        damaged.replace(c.at, 3, "\xff\xfe\x7a");
        ASSERT_TRUE(WriteBytes(dir.filePath(ServerBackupEntry), damaged));
        ASSERT_TRUE(ZipIntoNewArchive(dir.filePath(ServerBackupEntry), dir.filePath("damaged.zip"), &error))
            << error.toStdString();
        EXPECT_EQ(ServerDumpEntryProblem(dir.filePath("damaged.zip")), "") << "a dump in pg_dump's form";
        EXPECT_FALSE(RestoreServerDatabase(*admin, dir.filePath("damaged.zip"), testLogin(), name, dir.filePath("TMP"),
                                           &error));
        const QString told = "The dump in the archive (Torvadb.dat) is damaged and cannot be restored. Choose another "
                             "backup.\nThe previous database was kept.\n\n";
        EXPECT_TRUE(error.startsWith(told)) << error.toStdString();
        const QString line = error.mid(told.size());
        EXPECT_TRUE(line.startsWith("pg_restore: error: ")) << line.toStdString();
        EXPECT_TRUE(line.contains(c.toolSaid)) << line.toStdString();
        EXPECT_FALSE(line.contains('\n')) << "the tool's first error line alone";
        EXPECT_LE(line.size(), 303);
        Connection kept;
        ASSERT_TRUE(kept.open(PgConnectionString(testLogin(), name), 2));
        EXPECT_EQ(RowTexts(kept, "SELECT DISTINCT FullName FROM Customer"), QStringList{"Kept"});
        kept.close();
        EXPECT_EQ(leftoverDatabases(*admin, name), QStringList());
        EXPECT_EQ(filesIn(dir.filePath("TMP")), QStringList());
    }
}

TEST(NewDatabaseFile, TheTemplateIsCopiedOverTheTargetAndNeverBecomesTheDatabase)
{
    EXPECT_EQ(NewDatabaseFileName(QDate(2025, 7, 1)), "Invent0725.idb");
    QTemporaryDir dir;
    const QString templ = dir.filePath("Qinvent.ddb"), target = dir.filePath("New.idb");
    ASSERT_TRUE(WriteBytes(templ, "template contents"));
    QString error;
    ASSERT_TRUE(CopyTemplateDatabase(templ, target, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(target), "template contents");

    // Over an existing file: its leftover journal files go with it.
    ASSERT_TRUE(WriteBytes(target, "old company"));
    for (const char* s : {"-journal", "-wal", "-shm"})
        ASSERT_TRUE(WriteBytes(target + s, "old"));
    ASSERT_TRUE(CopyTemplateDatabase(templ, target, &error));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"New.idb", "Qinvent.ddb"}));

    // Refusals and failures change nothing.
    ASSERT_TRUE(WriteBytes(target, "old company"));
    EXPECT_FALSE(CopyTemplateDatabase(templ, templ, &error));
    EXPECT_EQ(error, "The template " + templ + " cannot be a company database.");
    EXPECT_FALSE(CopyTemplateDatabase(dir.filePath("missing.ddb"), target, &error));
    EXPECT_FALSE(CopyTemplateDatabase(templ, dir.filePath("no folder/New.idb"), &error));
    EXPECT_EQ(ReadBytes(target), "old company");
    EXPECT_EQ(ReadBytes(templ), "template contents");
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"New.idb", "Qinvent.ddb"}));
}

class DemonstrationCompany : public SchemaTest {};

TEST_P(DemonstrationCompany, NineOfEachAndOneDocumentOfEachKindThatTheViewsCount)
{
    // The Company row the version check made is renamed, not doubled.
    exec("INSERT INTO Company (CompanyNomer, CompanyName, TaxHead) VALUES ('01', 'Before', '3.2.6')");
    ASSERT_TRUE(WriteDemonstrationCompany(*conn)) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(RowTexts(*conn, "SELECT CompanyName, TaxHead FROM Company"), QStringList{"Raze Zovir|3.2.6"});
    EXPECT_EQ(RowTexts(*conn, "SELECT (SELECT count(*) FROM Customer), (SELECT count(*) FROM Vendor), "
                              "(SELECT count(*) FROM Product), (SELECT count(*) FROM POrder), "
                              "(SELECT count(*) FROM Receiver), (SELECT count(*) FROM Invoice), "
                              "(SELECT count(*) FROM Payment)"),
              QStringList{"9|9|9|1|1|1|1"});
    EXPECT_EQ(RowTexts(*conn, "SELECT FullName, On_Hand FROM Stock WHERE On_Hand <> 0 ORDER BY FullName"),
              (QStringList{"DRL-18V|10", "HAM-16|8", "SCR-PH2|8"}));
    EXPECT_EQ(RowTexts(*conn, "SELECT InvNomer, BalanceDue FROM InvPay"), QStringList{"0000001|0"});
    // A second run fails on the numbers it would repeat and writes nothing.
    EXPECT_FALSE(WriteDemonstrationCompany(*conn));
    EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM Customer"), QStringList{"9"});
}

STOCKLANE_BOTH_ENGINES(DemonstrationCompany);

} // namespace
