// The zip archive wrapper: listing in archive order with sizes, CRC and dates, extracting
// selected entries, writing and updating archives that Info-ZIP accepts, and refusing the
// hostile and damaged archives of tests/data/zip.
#include "database/cunzip.h"
#include "database/czip.h"
#include "database/rowtext.h"
#include "ziptools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One listed entry as "folder|name|size|ratio|packed|crc|method|date|encrypted".
QStringList listing(cUnzip& u)
{
    QStringList rows;
    for (int i = 1; i <= u.FileCount(); ++i)
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                    .arg(u.FileDirectory(i), u.FileName(i))
                    .arg(u.FileSize(i))
                    .arg(u.FileCompressionRatio(i))
                    .arg(u.FilePackedSize(i))
                    .arg(u.FileCRC(i), 8, 16, QLatin1Char('0'))
                    .arg(u.FileCompressionMethod(i), u.FileDate(i).toString("yyyy-MM-dd hh:mm:ss"))
                    .arg(u.FileEncrypted(i) ? "enc" : "-");
    return rows;
}

class ZipFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes, const QDateTime& modified = {})
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).path());
        EXPECT_TRUE(WriteBytes(p, bytes));
        if (modified.isValid()) {
            QFile f(p);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        return p;
    }
    // The files below a folder, relative, sorted.
    QStringList filesUnder(const QString& folder) const
    {
        QStringList out;
        QDir d(folder);
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            if (fi.isDir())
                for (const QString& s : filesUnder(fi.filePath()))
                    out << fi.fileName() + "/" + s;
            else
                out << fi.fileName();
        }
        return out;
    }
};

TEST_F(ZipFolder, AnInfoZipArchiveListsInArchiveOrderWithSizesCrcMethodsAndDates)
{
    cUnzip u;
    u.setZipFile(ZipTestData("infozip.zip"));
    ASSERT_TRUE(u.Directory()) << u.LastError().toStdString();
    EXPECT_EQ(listing(u), (QStringList{
                              "|alpha.txt|1200|2|24|18ec3b54|Deflated|2023-11-05 17:42:00|-",
                              "docs|beta.txt|4|100|4|8f910463|Stored|2023-11-05 17:42:00|-",
                              "docs/deep|gamma.bin|1024|27|276|b70b4c26|Deflated|2023-11-05 17:42:00|-",
                              "|empty.txt|0|0|0|00000000|Stored|2023-11-05 17:42:00|-",
                          }));
    for (int i = 1; i <= u.FileCount(); ++i)
        EXPECT_TRUE(u.FileSelected(i));
    // Out of range: empty values.
    EXPECT_EQ(u.FileName(0), "");
    EXPECT_EQ(u.FileSize(9), 0);

    // A new archive path empties the list.
    u.setZipFile(path("other.zip"));
    EXPECT_EQ(u.FileCount(), 0);
}

TEST_F(ZipFolder, SelectedEntriesAreExtractedWithOrWithoutTheirFoldersOwnerOnly)
{
    struct Case {
        bool useFolderNames;
        QList<int> unselected;
        QStringList files;
    };
    const QList<Case> cases = {
        {true, {}, {"alpha.txt", "docs/beta.txt", "docs/deep/gamma.bin", "empty.txt"}},
        {false, {}, {"alpha.txt", "beta.txt", "empty.txt", "gamma.bin"}},
        {true, {1, 4}, {"docs/beta.txt", "docs/deep/gamma.bin"}},
        {false, {2, 3, 4}, {"alpha.txt"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir out;
        cUnzip u;
        u.setZipFile(ZipTestData("infozip.zip"));
        ASSERT_TRUE(u.Directory());
        for (int i : c.unselected)
            u.setFileSelected(i, false);
        u.UnzipFolder = out.path() + "/new folder";
        u.UseFolderNames = c.useFolderNames;
        ASSERT_TRUE(u.Unzip()) << u.LastError().toStdString();
        EXPECT_EQ(filesUnder(u.UnzipFolder), c.files);
        const QString gamma = u.UnzipFolder + (c.useFolderNames ? "/docs/deep/gamma.bin" : "/gamma.bin");
        if (QFileInfo::exists(gamma)) {
            EXPECT_EQ(ReadBytes(gamma).size(), 1024);
            EXPECT_EQ(Crc32(ReadBytes(gamma)), 0xb70b4c26u);
            EXPECT_EQ(QFileInfo(gamma).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                      QFile::Permissions());
            EXPECT_EQ(QFileInfo(gamma).lastModified().toString("yyyy-MM-dd hh:mm"), "2023-11-05 17:42");
        }
    }
}

TEST_F(ZipFolder, ExistingFilesAreReplacedOnlyWhenAllowedOrAnswered)
{
    struct Case {
        bool overwrite;
        bool prompt;
        int answer; // -1: no handler
        QByteArray expected;
        QStringList asked;
    };
    const QByteArray original = "kept";
    const QList<Case> cases = {
        {false, false, -1, original, {}},
        {false, true, -1, original, {}},
        {false, true, 0, original, {"alpha.txt"}},
        {false, true, 1, QByteArray("alpha\n").repeated(200), {"alpha.txt"}},
        {true, false, -1, QByteArray("alpha\n").repeated(200), {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir out;
        ASSERT_TRUE(WriteBytes(out.filePath("alpha.txt"), original));
        cUnzip u;
        u.setZipFile(ZipTestData("infozip.zip"));
        ASSERT_TRUE(u.Directory());
        for (int i = 2; i <= u.FileCount(); ++i)
            u.setFileSelected(i, false);
        u.UnzipFolder = out.path();
        u.OverwriteExisting = c.overwrite;
        u.PromptToOverwrite = c.prompt;
        QStringList asked;
        if (c.answer >= 0)
            u.OverwritePrompt = [&](const QString& name, int& reply) {
                asked << name;
                reply = c.answer;
            };
        ASSERT_TRUE(u.Unzip()) << u.LastError().toStdString();
        EXPECT_EQ(ReadBytes(out.filePath("alpha.txt")), c.expected);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(ZipFolder, TestZipReadsEverythingAndWritesNothing)
{
    cUnzip u;
    u.setZipFile(ZipTestData("infozip.zip"));
    u.UnzipFolder = path("out");
    u.TestZip = true;
    EXPECT_TRUE(u.Unzip()) << u.LastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("out")));

    cUnzip none; // no archive named: nothing to do
    EXPECT_TRUE(none.Unzip());
}

// Every archive of tests/data/zip that must be refused, and what the refusal names.
TEST_F(ZipFolder, HostileAndDamagedArchivesAreRefusedWithNothingExtracted)
{
    struct Case {
        const char* file;
        const char* named; // in the error
    };
    const Case cases[] = {
        {"dotdot.zip", "nested/../../evil.txt"},
        {"absolute.zip", "/tmp/stocklane-evil.idb"},
        {"backslash.zip", "..\\stocklane-evil.idb"},
        {"symlink.zip", "Invent.idb: the archive is refused, the entry has a symbolic link"},
        {"duplicate.zip", "old/INVENT.IDB"},
        {"encrypted.zip", "alpha.txt: the archive is refused, the entry is encrypted"},
        {"declared-huge.zip", "Invent.idb: the archive is refused, its entries declare more bytes"},
        {"lying-more.zip", "Invent.idb: the entry gives more than its declared 100 bytes"},
        {"lying-less.zip", "Invent.idb: the entry gives 100 of its declared 1048576 bytes"},
        {"crc-mismatch.zip", "Invent.idb: CRC error"},
        {"truncated.zip", "truncated.zip: "},
        {"notazip.zip", "notazip.zip: Not a zip archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir out;
        cUnzip u;
        u.setZipFile(ZipTestData(c.file));
        u.UnzipFolder = out.path();
        u.UseFolderNames = true;
        EXPECT_FALSE(u.Unzip());
        EXPECT_TRUE(u.LastError().contains(QLatin1String(c.named))) << u.LastError().toStdString();
        EXPECT_EQ(filesUnder(out.path()), QStringList());
    }
    EXPECT_FALSE(QFileInfo::exists("/tmp/stocklane-evil.idb"));
}

TEST_F(ZipFolder, AnEncryptedEntryIsExtractedOnlyWithItsPassword)
{
    for (const QString& password : {QString("secret"), QString("wrong"), QString("   ")}) {
        QTemporaryDir out;
        cUnzip u;
        u.setZipFile(ZipTestData("encrypted.zip"));
        ASSERT_TRUE(u.Directory());
        EXPECT_EQ(listing(u).value(0).section('|', -1), "enc");
        u.UnzipFolder = out.path();
        int asked = 0;
        u.PasswordRequest = [&](QString& p, bool&) {
            ++asked;
            p = password;
        };
        const bool ok = u.Unzip();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ok, password == "secret") << u.LastError().toStdString();
        EXPECT_EQ(filesUnder(out.path()), ok ? QStringList{"alpha.txt"} : QStringList());
    }
}

TEST_F(ZipFolder, WrittenArchivesHoldTheSpecsAndPassInfoZipsTest)
{
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 58, 40));
    write("src/one.txt", "one one one one one one", stamp);
    write("src/sub/two.bin", QByteArray(5000, 'x'), stamp);
    write("src/sub/.hidden", "h", stamp);
    write("src/three.txt", "", stamp);
    struct Case {
        bool folderNames;
        bool recurse;
        bool directories;
        QStringList specs;
        QStringList names;
    };
    const QList<Case> cases = {
        {false, false, false, {"src/one.txt", "src/sub/two.bin"}, {"one.txt", "two.bin"}},
        {true, false, false, {"src/one.txt", "src/sub/two.bin"}, {"src/one.txt", "src/sub/two.bin"}},
        {false, false, false, {"src/*.txt"}, {"one.txt", "three.txt"}},
        {true, true, false, {"src"}, {"src/one.txt", "src/sub/two.bin", "src/three.txt"}},
        {true, true, true, {"src"}, {"src/", "src/one.txt", "src/sub/", "src/sub/two.bin", "src/three.txt"}},
        {false, true, false, {"src/*.bin"}, {"two.bin"}},
        {true, false, false, {"src/sub/.hidden"}, {"src/sub/.hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specs.join(' ').toStdString());
        const QString archive = path("case.zip");
        QFile::remove(archive);
        cZip z;
        z.ZipFile = archive;
        z.BasePath = dir.path();
        z.StoreFolderNames = c.folderNames;
        z.RecurseSubDirs = c.recurse;
        z.StoreDirectories = c.directories;
        for (const QString& s : c.specs)
            z.AddFileSpec(s);
        EXPECT_EQ(z.FileSpecCount(), c.specs.size());
        EXPECT_EQ(z.FileSpec(1), c.specs.first());
        ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();
        EXPECT_EQ(InfoZipTest(archive), "");
        EXPECT_EQ(ZipEntryNames(archive), c.names);
    }

    // What the reader reports of a written archive.
    cZip z;
    z.ZipFile = path("one.zip");
    z.AddFileSpec(path("src/sub/two.bin"));
    z.AddFileSpec(path("src/three.txt"));
    ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();
    cUnzip u;
    u.setZipFile(path("one.zip"));
    ASSERT_TRUE(u.Directory());
    ASSERT_EQ(u.FileCount(), 2);
    EXPECT_EQ(u.FileName(1), "two.bin");
    EXPECT_EQ(u.FileSize(1), 5000);
    EXPECT_EQ(u.FileCRC(1), Crc32(QByteArray(5000, 'x')));
    EXPECT_EQ(u.FileCompressionMethod(1), "Deflated");
    EXPECT_LT(u.FileCompressionRatio(1), 5);
    EXPECT_EQ(u.FilePackedSize(1), 5000 * u.FileCompressionRatio(1) / 100);
    EXPECT_EQ(u.FileDate(1), QDateTime(QDate(2024, 2, 29), QTime(23, 58)));
    EXPECT_EQ(u.FileName(2), "three.txt");
    EXPECT_EQ(u.FileSize(2), 0);
    EXPECT_EQ(u.FileCRC(2), 0u);
}

TEST_F(ZipFolder, ZippingIntoAnExistingArchiveReplacesSameNamesAndAFailureKeepsItWhole)
{
    write("a.txt", "first a");
    write("b.txt", "first b");
    const QString archive = path("update.zip");
    cZip z;
    z.ZipFile = archive;
    z.AddFileSpec(path("a.txt"));
    z.AddFileSpec(path("b.txt"));
    ASSERT_TRUE(z.Zip());

    write("a.txt", "second a, longer");
    z.ClearFileSpecs();
    EXPECT_EQ(z.FileSpecCount(), 0);
    z.AddFileSpec(path("a.txt"));
    ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();
    EXPECT_EQ(ZipEntryNames(archive), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(InfoZipPrint(archive, "a.txt"), "second a, longer");
    EXPECT_EQ(InfoZipPrint(archive, "b.txt"), "first b");

    // Failures: nothing written, the archive as it was.
    const QByteArray before = ReadBytes(archive);
    struct Case {
        QStringList specs;
        const char* error;
    };
    write("sub/a.txt", "another a");
    const QList<Case> failures = {
        {{path("missing.txt")}, "Name not matched: "},
        {{path("a.txt"), path("sub/a.txt")}, "Two files would be stored as \"a.txt\"."},
        {{path("*.none")}, "Name not matched: "},
    };
    for (const Case& c : failures) {
        z.ClearFileSpecs();
        for (const QString& s : c.specs)
            z.AddFileSpec(s);
        EXPECT_FALSE(z.Zip());
        EXPECT_TRUE(z.LastError().startsWith(QLatin1String(c.error))) << z.LastError().toStdString();
        EXPECT_EQ(ReadBytes(archive), before);
    }
    z.ClearFileSpecs();
    z.AddFileSpec(path("a.txt"));
    z.Cancel = [](const QString&, bool& cancel) { cancel = true; };
    EXPECT_FALSE(z.Zip());
    EXPECT_EQ(ReadBytes(archive), before);
    EXPECT_EQ(QDir(dir.path()).entryList({"update.zip.*"}, QDir::Files), QStringList()) << "no work file left";
}

TEST_F(ZipFolder, DeleteRemovesTheEntriesItsSpecsMatch)
{
    write("a.txt", "a");
    write("b.txt", "b");
    write("c.bin", "c");
    const QString archive = path("d.zip");
    cZip z;
    z.ZipFile = archive;
    z.BasePath = dir.path();
    z.AddFileSpec("*");
    ASSERT_TRUE(z.Zip());
    z.ClearFileSpecs();
    z.AddFileSpec("*.txt");
    ASSERT_TRUE(z.Delete()) << z.LastError().toStdString();
    EXPECT_EQ(ZipEntryNames(archive), QStringList{"c.bin"});
    EXPECT_EQ(InfoZipTest(archive), "");
    EXPECT_FALSE(z.Delete()) << "nothing left to match";
}

TEST_F(ZipFolder, UnsupportedOptionsFailNamingTheOption)
{
    write("a.txt", "a");
    const QList<std::pair<bool cZip::*, const char*>> zipOptions = {
        {&cZip::Encrypt, "Encrypt"},
        {&cZip::StoreVolumeLabel, "StoreVolumeLabel"},
        {&cZip::IncludeSystemAndHiddenFiles, "IncludeSystemAndHiddenFiles"},
        {&cZip::UpdateOnlyIfNewer, "UpdateOnlyIfNewer"},
        {&cZip::FreshenFiles, "FreshenFiles"},
        {&cZip::AllowAppend, "AllowAppend"},
        {&cZip::ConvertCRLFToLF, "ConvertCRLFToLF"},
        {&cZip::ConvertLFToCRLF, "ConvertLFToCRLF"},
    };
    for (const auto& [option, name] : zipOptions) {
        cZip z;
        z.ZipFile = path("never.zip");
        z.AddFileSpec(path("a.txt"));
        z.*option = true;
        EXPECT_FALSE(z.Zip());
        EXPECT_EQ(z.LastError(), QStringLiteral("The zip option %1 is not supported.").arg(name));
        EXPECT_FALSE(z.Delete());
        EXPECT_FALSE(QFileInfo::exists(path("never.zip")));
    }
    cZip levels;
    EXPECT_EQ(levels.MessageLevel(), 2);
    levels.setMessageLevel(0);
    levels.setMessageLevel(7);
    EXPECT_EQ(levels.MessageLevel(), 0);

    const QList<std::pair<bool cUnzip::*, const char*>> unzipOptions = {
        {&cUnzip::ExtractOnlyNewer, "ExtractOnlyNewer"},
        {&cUnzip::SpaceToUnderScore, "SpaceToUnderScore"},
        {&cUnzip::ConvertCRToCRLF, "ConvertCRToCRLF"},
    };
    for (const auto& [option, name] : unzipOptions) {
        cUnzip u;
        u.setZipFile(ZipTestData("infozip.zip"));
        u.UnzipFolder = path("never");
        u.*option = true;
        EXPECT_FALSE(u.Unzip());
        EXPECT_EQ(u.LastError(), QStringLiteral("The unzip option %1 is not supported.").arg(name));
        EXPECT_FALSE(QFileInfo::exists(path("never")));
    }
}

TEST_F(ZipFolder, ADamagedArchiveListsNothing)
{
    for (const char* file : {"truncated.zip", "notazip.zip", "no-such-file.zip"}) {
        cUnzip u;
        u.setZipFile(ZipTestData(file));
        EXPECT_FALSE(u.Directory()) << file;
        EXPECT_EQ(u.FileCount(), 0);
        EXPECT_FALSE(u.LastError().isEmpty());
    }
    cUnzip empty;
    empty.setZipFile(ZipTestData("empty.zip"));
    EXPECT_TRUE(empty.Directory());
    EXPECT_EQ(empty.FileCount(), 0);
}

} // namespace
