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
    // Entries are numbered from 1, so the loop includes FileCount() itself. The CRC is padded to
    // eight hex digits, which makes the 0 of an empty file read 00000000.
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

// Gives each test a temporary folder of its own, removed with the fixture, so tests can reuse
// names such as a.txt without seeing each other's files.
class ZipFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Creates missing parent folders, replaces an existing file's content and returns the full
    // path. It checks with EXPECT because ASSERT cannot be used in a function that returns a
    // value; a failed write is reported and the test goes on.
    QString write(const QString& name, const QByteArray& bytes, const QDateTime& modified = {})
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).path());
        EXPECT_TRUE(WriteBytes(p, bytes));
        // The time is set after the content is written, as writing would move it to the present.
        // Without a valid time the file keeps the moment of writing.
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
        // Hidden entries are included, so a leftover with a leading dot shows up too. A folder
        // without files adds nothing, so an empty result means no files, not no folders.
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
    // The ratio is the packed size in percent, and the packed column agrees with size * ratio /
    // 100 rounded down: 1200 * 2 / 100 = 24, and 1024 * 27 / 100 = 276. A stored entry has 100,
    // and an empty one 0 for both.
    EXPECT_EQ(listing(u), (QStringList{
                              "|alpha.txt|1200|2|24|18ec3b54|Deflated|2023-11-05 17:42:00|-",
                              "docs|beta.txt|4|100|4|8f910463|Stored|2023-11-05 17:42:00|-",
                              "docs/deep|gamma.bin|1024|27|276|b70b4c26|Deflated|2023-11-05 17:42:00|-",
                              "|empty.txt|0|0|0|00000000|Stored|2023-11-05 17:42:00|-",
                          }));
    // Directory() selects the entries it lists, so a caller who wants fewer has to unselect the
    // others.
    for (int i = 1; i <= u.FileCount(); ++i)
        EXPECT_TRUE(u.FileSelected(i));
    // Out of range: empty values.
    EXPECT_EQ(u.FileName(0), "");
    // The archive has four entries, so 0 and 9 lie on either side of the valid range 1 to 4.
    EXPECT_EQ(u.FileSize(9), 0);

    // A new archive path empties the list.
    u.setZipFile(path("other.zip"));
    EXPECT_EQ(u.FileCount(), 0);
}

TEST_F(ZipFolder, SelectedEntriesAreExtractedWithOrWithoutTheirFoldersOwnerOnly)
{
    // The numbers in unselected are positions in the archive listing above: {1, 4} drops alpha.txt
    // and empty.txt. Without folder names docs/deep/gamma.bin lands directly in the target folder
    // as gamma.bin.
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
        // Selection comes after Directory(), which fills the list that the numbers refer to;
        // Unzip() then keeps these choices.
        for (int i : c.unselected)
            u.setFileSelected(i, false);
        // This folder does not exist yet and has a blank in its name; Unzip() has to create it.
        u.UnzipFolder = out.path() + "/new folder";
        u.UseFolderNames = c.useFolderNames;
        ASSERT_TRUE(u.Unzip()) << u.LastError().toStdString();
        EXPECT_EQ(filesUnder(u.UnzipFolder), c.files);
        const QString gamma = u.UnzipFolder + (c.useFolderNames ? "/docs/deep/gamma.bin" : "/gamma.bin");
        // The last case leaves gamma.bin out. Where it is expected, the file list above has
        // already shown that it is there.
        if (QFileInfo::exists(gamma)) {
            EXPECT_EQ(ReadBytes(gamma).size(), 1024);
            EXPECT_EQ(Crc32(ReadBytes(gamma)), 0xb70b4c26u);
            // The mask removes the owner's bits, so the result must be empty: neither group nor
            // others may read or write the file.
            EXPECT_EQ(QFileInfo(gamma).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                      QFile::Permissions());
            EXPECT_EQ(QFileInfo(gamma).lastModified().toString("yyyy-MM-dd hh:mm"), "2023-11-05 17:42");
        }
    }
}

TEST_F(ZipFolder, ExistingFilesAreReplacedOnlyWhenAllowedOrAnswered)
{
    // With overwrite set the file is replaced without a question. Otherwise it is replaced only if
    // prompting is on, a handler is set and the handler replies 1; a prompt without a handler
    // keeps the file.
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
        // Entry 1, alpha.txt, stays selected, as it is the one that meets a file already on disk.
        for (int i = 2; i <= u.FileCount(); ++i)
            u.setFileSelected(i, false);
        u.UnzipFolder = out.path();
        u.OverwriteExisting = c.overwrite;
        u.PromptToOverwrite = c.prompt;
        QStringList asked;
        // Without this assignment OverwritePrompt stays unset, which is the case that -1 stands
        // for. The handler captures locals by reference, which outlive the Unzip() call below.
        if (c.answer >= 0)
            u.OverwritePrompt = [&](const QString& name, int& reply) {
                asked << name;
                reply = c.answer;
            };
        // Keeping the existing file is no failure: Unzip() gives true in the cases that leave
        // "kept" in place as well.
        ASSERT_TRUE(u.Unzip()) << u.LastError().toStdString();
        EXPECT_EQ(ReadBytes(out.filePath("alpha.txt")), c.expected);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(ZipFolder, TestZipReadsEverythingAndWritesNothing)
{
    cUnzip u;
    // There is no Directory() call here; Unzip() reads the archive's list itself when none was
    // read before.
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
    // The cases range from names and entry kinds that are refused as such, through sizes and
    // checksums that disagree with the data, to files that cannot be read as an archive. The two
    // lying archives differ in direction: one gives more than the 100 bytes it declares, the other
    // 100 of 1048576.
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
        // With folder names in use the paths inside the archive take part in the target path,
        // which is what the entries with dots, a root or backslashes need to have an effect.
        u.UseFolderNames = true;
        EXPECT_FALSE(u.Unzip());
        EXPECT_TRUE(u.LastError().contains(QLatin1String(c.named))) << u.LastError().toStdString();
        // This holds for failures found while reading data too, such as a CRC error, so a partly
        // written file must be gone again.
        EXPECT_EQ(filesUnder(out.path()), QStringList());
    }
    // The absolute entry points outside the output folder, where filesUnder() would not see it. A
    // file of this name left there by something else would fail the test as well.
    EXPECT_FALSE(QFileInfo::exists("/tmp/stocklane-evil.idb"));
}

TEST_F(ZipFolder, AnEncryptedEntryIsExtractedOnlyWithItsPassword)
{
    // The right password, a wrong one and one of blanks. The handler is asked once in each run, so
    // a wrong answer ends the run instead of leading to another question.
    for (const QString& password : {QString("secret"), QString("wrong"), QString("   ")}) {
        QTemporaryDir out;
        cUnzip u;
        u.setZipFile(ZipTestData("encrypted.zip"));
        ASSERT_TRUE(u.Directory());
        // Section -1 is the last field of the row, the encryption flag. It can be read before a
        // password handler is set.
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
        // Zipping into an existing archive keeps its other entries, so the archive of the previous
        // case has to go first.
        QFile::remove(archive);
        cZip z;
        z.ZipFile = archive;
        // The specs are relative to this folder, and stored folder names start below it:
        // src/one.txt, not the full path of the temporary folder.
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
    // StoreFolderNames is left at its default here, and the full paths come out as bare file
    // names.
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
    // The packed size is derived from the whole-number ratio, so it is an approximation: a ratio
    // of 2 gives 5000 * 2 / 100 = 100.
    EXPECT_EQ(u.FilePackedSize(1), 5000 * u.FileCompressionRatio(1) / 100);
    // The file was stamped 23:58:40; the reader reports the time without its seconds.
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
    // Specs stay in the object after a run. Cleared, the second run names a.txt alone, which shows
    // that b.txt survives because it is in the archive and not because it was added again.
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
    // This file shares its bare name with a.txt. Folder names are not stored, so both would become
    // the entry a.txt, which the second case expects to be refused.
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
        // Comparing the bytes, not the entry names, shows that the archive was not even rewritten
        // with the same content.
        EXPECT_EQ(ReadBytes(archive), before);
    }
    z.ClearFileSpecs();
    z.AddFileSpec(path("a.txt"));
    // The specs are valid this time, so the request to cancel is the reason the run fails.
    z.Cancel = [](const QString&, bool& cancel) { cancel = true; };
    EXPECT_FALSE(z.Zip());
    EXPECT_EQ(ReadBytes(archive), before);
    // A work file would lie beside the archive with its name as prefix; a cancelled run must have
    // removed it.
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
    // The pattern is resolved under BasePath and takes in the three files. The archive itself does
    // not exist yet when the run starts.
    z.AddFileSpec("*");
    ASSERT_TRUE(z.Zip());
    z.ClearFileSpecs();
    z.AddFileSpec("*.txt");
    // Delete() matches the same kind of specs against the entries of the archive, so *.txt removes
    // a.txt and b.txt and leaves c.bin.
    ASSERT_TRUE(z.Delete()) << z.LastError().toStdString();
    EXPECT_EQ(ZipEntryNames(archive), QStringList{"c.bin"});
    EXPECT_EQ(InfoZipTest(archive), "");
    // The specs are still *.txt, but the archive now holds just c.bin; a run that matches no entry
    // fails.
    EXPECT_FALSE(z.Delete()) << "nothing left to match";
}

TEST_F(ZipFolder, RefusedOptionsAndMessageLevels)
{
    write("a.txt", "a");
    // The options are pointers to members, so one loop can set different flags. The second is null
    // where a single option is enough for the refusal.
    const struct {
        bool cZip::*option;
        bool cZip::*second;
        const char* error;
    } cases[] = {
        {&cZip::StoreVolumeLabel, nullptr, "The zip option StoreVolumeLabel is not supported."},
        {&cZip::ConvertCRLFToLF, &cZip::ConvertLFToCRLF, "The zip options ConvertCRLFToLF and ConvertLFToCRLF exclude each other."},
    };
    for (const auto& c : cases) {
        cZip z;
        z.ZipFile = path("never.zip");
        z.AddFileSpec(path("a.txt"));
        // Member access binds tighter than .*, so this sets the member of z that c.option points
        // to.
        z.*c.option = true;
        if (c.second)
            z.*c.second = true;
        EXPECT_FALSE(z.Zip());
        EXPECT_EQ(z.LastError(), c.error);
        EXPECT_FALSE(z.Delete());
        EXPECT_FALSE(QFileInfo::exists(path("never.zip")));
    }
    cZip levels;
    EXPECT_EQ(levels.MessageLevel(), 2);
    levels.setMessageLevel(0);
    // A level out of range is ignored, not clamped: after 0 is set, 7 leaves it at 0.
    levels.setMessageLevel(7);
    EXPECT_EQ(levels.MessageLevel(), 0);

    const cUnzip::LibraryVersion v = cUnzip::Version();
    EXPECT_GE(v.major, 1);
    EXPECT_TRUE(v.extra.startsWith("libzip ")) << v.extra.toStdString();
}

TEST_F(ZipFolder, EncryptedArchivesAreAesThatSevenZipReadsWithThePassword)
{
    write("secret.txt", "the secret text, the secret text");
    write("plan.bin", QByteArray(3000, '\x07'));
    const QString archive = path("sealed.zip");
    cZip z;
    z.ZipFile = archive;
    z.Encrypt = true;
    EXPECT_TRUE(z.Encrpyt());
    z.AddFileSpec(path("secret.txt"));
    z.AddFileSpec(path("plan.bin"));

    // No password, a blank one or a cancelled request: nothing written.
    for (const QString& given : {QString("CANCEL"), QString("   "), QString()}) {
        int asked = 0;
        z.PasswordRequest = [&](QString& p, bool& cancel) {
            ++asked;
            p = given;
            cancel = given == "CANCEL";
        };
        EXPECT_FALSE(z.Zip());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(z.LastError(), "The zip option Encrypt needs a password, and none was given.");
        EXPECT_FALSE(QFileInfo::exists(archive));
    }
    int asked = 0;
    z.PasswordRequest = [&](QString& p, bool&) {
        ++asked;
        // Blanks around the password are dropped and the one inside stays, so the key is "s3cret
        // pass", as the 7-Zip call below shows.
        p = "  s3cret pass  ";
    };
    ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();
    EXPECT_EQ(asked, 1) << "one request a run";

    // The bare -p passes an empty password, so the listing does not stop to ask for one. The two
    // counts are one for each file added.
    const QString technical = SevenZip({"l", "-slt", "-p", archive});
    EXPECT_EQ(technical.count("Encrypted = +"), 2) << technical.toStdString();
    EXPECT_EQ(technical.count("Method = AES-256 Deflate"), 2) << technical.toStdString();
    QTemporaryDir out;
    // The helper marks a failed run by text that starts with FAILED. The wrong password comes
    // first, to show that 7-Zip really checks it.
    EXPECT_TRUE(SevenZip({"t", "-pwrong", archive}).startsWith("FAILED"));
    const QString extracted = SevenZip({"x", "-y", "-ps3cret pass", "-o" + out.path(), archive});
    ASSERT_FALSE(extracted.startsWith("FAILED")) << extracted.toStdString();
    EXPECT_EQ(ReadBytes(out.filePath("secret.txt")), "the secret text, the secret text");
    EXPECT_EQ(ReadBytes(out.filePath("plan.bin")), QByteArray(3000, '\x07'));

    // Read back here: listed as encrypted, extracted only with the trimmed password.
    for (const QString& password : {QString("s3cret pass"), QString("s3cret")}) {
        QTemporaryDir back;
        cUnzip u;
        u.setZipFile(archive);
        u.UnzipFolder = back.path();
        u.PasswordRequest = [&](QString& p, bool&) { p = password; };
        ASSERT_TRUE(u.Directory());
        EXPECT_TRUE(u.FileEncrypted(1) && u.FileEncrypted(2));
        const bool ok = u.Unzip();
        EXPECT_EQ(ok, password == "s3cret pass") << u.LastError().toStdString();
        EXPECT_EQ(filesUnder(back.path()), ok ? (QStringList{"plan.bin", "secret.txt"}) : QStringList());
    }
}

TEST_F(ZipFolder, HiddenFilesComeWithTheirOption)
{
    write("src/one.txt", "1");
    write("src/.profile", "p");
    write("src/.cache/blob", "b");
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        // Two archive names keep the runs apart; with one name the second run would add to the
        // entries of the first.
        const QString archive = path(hidden ? "with.zip" : "without.zip");
        cZip z;
        z.ZipFile = archive;
        z.BasePath = dir.path();
        z.StoreFolderNames = true;
        z.RecurseSubDirs = true;
        z.IncludeSystemAndHiddenFiles = hidden;
        z.AddFileSpec("src");
        ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();
        // The file blob has no leading dot itself. It is left out because the folder .cache is
        // hidden, and comes with the option together with that folder.
        EXPECT_EQ(ZipEntryNames(archive), hidden ? (QStringList{"src/.cache/blob", "src/.profile", "src/one.txt"})
                                                 : QStringList{"src/one.txt"});
    }
    // Folder entries already in an archive stay as they are when it is zipped into again.
    cZip folders;
    folders.ZipFile = path("folders.zip");
    folders.BasePath = dir.path();
    folders.StoreFolderNames = folders.RecurseSubDirs = folders.StoreDirectories = true;
    folders.AddFileSpec("src");
    ASSERT_TRUE(folders.Zip()) << folders.LastError().toStdString();
    // The second call is deliberate: it zips into the archive just written, which now has the
    // folder entry src/, and must neither fail nor store that entry twice.
    ASSERT_TRUE(folders.Zip()) << folders.LastError().toStdString();
    EXPECT_EQ(ZipEntryNames(folders.ZipFile), (QStringList{"src/", "src/one.txt"}));
}

// Update and freshen replace entries only with newer files; update also adds new files. What
// they leave unchanged fails the run as Info-ZIP's "Nothing to do". Append gives the same archive.
TEST_F(ZipFolder, UpdateFreshenAndAppendFollowTheFileTimes)
{
    const QDateTime old(QDate(2023, 5, 1), QTime(10, 0, 0));
    const QDateTime later = old.addDays(1);
    // The specs name a.txt and c.txt, so b.txt keeps its old content throughout. With
    // UpdateOnlyIfNewer and an older a.txt, the entry stays "old a" while c.txt is added;
    // FreshenFiles in the same state adds nothing and has nothing to replace, so the run fails.
    struct Case {
        const char* option;
        bool olderFiles;     // a.txt keeps the time of its entry, else it is newer
        const char* entries; // "name=content ..." after the run; empty: the run fails
        const char* error;
    } cases[] = {
        {"", false, "a.txt=new a b.txt=old b c.txt=new c", ""},
        {"AllowAppend", false, "a.txt=new a b.txt=old b c.txt=new c", ""},
        {"UpdateOnlyIfNewer", false, "a.txt=new a b.txt=old b c.txt=new c", ""},
        {"UpdateOnlyIfNewer", true, "a.txt=old a b.txt=old b c.txt=new c", ""},
        {"FreshenFiles", false, "a.txt=new a b.txt=old b", ""},
        {"FreshenFiles", true, "", "Nothing to do: no entry of the archive has a newer file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + (c.olderFiles ? " older" : " newer"));
        const QString archive = path("times.zip");
        // Starts each case from an archive holding the two old entries, whatever the case before
        // left.
        QFile::remove(archive);
        write("a.txt", "old a", old);
        write("b.txt", "old b", old);
        {
            cZip first;
            first.ZipFile = archive;
            first.AddFileSpec(path("a.txt"));
            first.AddFileSpec(path("b.txt"));
            ASSERT_TRUE(first.Zip()) << first.LastError().toStdString();
        }
        // With olderFiles the content changes but the time equals that of the entry. Equal does
        // not count as newer, so the new content must not reach the archive.
        write("a.txt", "new a", c.olderFiles ? old : later);
        write("c.txt", "new c", later);
        const QByteArray before = ReadBytes(archive);
        cZip z;
        z.ZipFile = archive;
        // The option's name sets one flag at most; the empty name leaves the three false, for a
        // plain run.
        z.UpdateOnlyIfNewer = QString(c.option) == "UpdateOnlyIfNewer";
        z.FreshenFiles = QString(c.option) == "FreshenFiles";
        z.AllowAppend = QString(c.option) == "AllowAppend";
        z.AddFileSpec(path("a.txt"));
        z.AddFileSpec(path("c.txt"));
        QStringList progress;
        z.Progress = [&](const QString& m, int) { progress << m; };
        const bool ok = z.Zip();
        EXPECT_EQ(ok, QString(c.error).isEmpty()) << z.LastError().toStdString();
        EXPECT_EQ(z.LastError(), c.error);
        // A failed run must leave the archive byte for byte as it was, and the checks of the
        // entries below do not apply to it.
        if (!ok) {
            EXPECT_EQ(ReadBytes(archive), before);
            continue;
        }
        EXPECT_EQ(InfoZipTest(archive), "");
        QStringList entries;
        for (const QString& name : ZipEntryNames(archive))
            entries << name + "=" + InfoZipPrint(archive, name);
        EXPECT_EQ(entries.join(' '), c.entries);
        // c.txt has no entry to freshen, so it must not be reported; a.txt gives the one message.
        if (QString(c.option) == "FreshenFiles")
            EXPECT_EQ(progress, QStringList{"freshening: a.txt"});
        // Checks the last message only, since the first case reports a.txt before it and the
        // second leaves it out.
        if (QString(c.option) == "UpdateOnlyIfNewer")
            EXPECT_EQ(progress.last(), "  adding: c.txt");
    }
    // Nothing newer to update: the run fails and the archive stays as it was.
    cZip again;
    // The archive and a.txt are those of the last case, where the file has the time of its entry.
    // With no new file among the specs, there is nothing left to do.
    again.ZipFile = path("times.zip");
    again.UpdateOnlyIfNewer = true;
    again.AddFileSpec(path("a.txt"));
    EXPECT_FALSE(again.Zip());
    EXPECT_EQ(again.LastError(), "Nothing to do: every file is as old as its entry.");
}

TEST_F(ZipFolder, LineEndsOfTextFilesAreConvertedBothWays)
{
    const QDateTime stamp(QDate(2022, 3, 4), QTime(5, 6, 8));
    write("dos.txt", "one\r\ntwo\r\nlone\rend\r\n", stamp);
    write("unix.txt", "one\ntwo\r\nthree", stamp);
    // The length is 4 + 2 + 2 + 1 + 4 + 1 = 14 bytes and includes both kinds of line end, so a
    // conversion in either direction would change the content.
    const QByteArray binary("head\r\n\x01\x02\ntail\n", 14);
    write("data.bin", binary, stamp);
    // A lone CR, as in "lone\rend", is left alone in both directions. Text with mixed line ends
    // must not gain a second CR: "one\ntwo\r\nthree" becomes "one\r\ntwo\r\nthree".
    const struct {
        bool cZip::*option;
        const char* dos;
        const char* unix;
    } cases[] = {
        {&cZip::ConvertCRLFToLF, "one\ntwo\nlone\rend\n", "one\ntwo\nthree"},
        {&cZip::ConvertLFToCRLF, "one\r\ntwo\r\nlone\rend\r\n", "one\r\ntwo\r\nthree"},
    };
    for (const auto& c : cases) {
        const QString archive = path("lines.zip");
        QFile::remove(archive);
        cZip z;
        z.ZipFile = archive;
        z.*c.option = true;
        // The order of adding matters for the date check below, which reads entry 1.
        for (const char* f : {"dos.txt", "unix.txt", "data.bin"})
            z.AddFileSpec(path(f));
        ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();
        EXPECT_EQ(InfoZipTest(archive), "");
        EXPECT_EQ(InfoZipPrint(archive, "dos.txt").toUtf8(), c.dos);
        EXPECT_EQ(InfoZipPrint(archive, "unix.txt").toUtf8(), c.unix);
        EXPECT_EQ(InfoZipPrint(archive, "data.bin").toLatin1(), binary) << "a binary file is stored as it is";
        cUnzip u;
        u.setZipFile(archive);
        ASSERT_TRUE(u.Directory());
        EXPECT_EQ(u.FileDate(1), QDateTime(QDate(2022, 3, 4), QTime(5, 6))) << "the file's own time";
    }
}

TEST_F(ZipFolder, ExtractOnlyNewerBlanksToUnderscoresAndCrLfLineEnds)
{
    const QDateTime old(QDate(2023, 5, 1), QTime(10, 0, 0));
    // Around the files on disk, which get old plus one day, this entry is a day newer and the next
    // a day older, so the first must replace its file and the second must not.
    write("in/new entry.txt", "lf\nlone cr\rcrlf\r\nend", old.addDays(2));
    write("in/old entry.txt", "old", old);
    // The explicit length is needed because the first byte is zero; without it the array would end
    // there and be empty.
    write("in/pic.bin", QByteArray("\x00\x01\n", 3), old);
    const QString archive = path("three.zip");
    cZip z;
    z.ZipFile = archive;
    z.BasePath = dir.path();
    z.AddFileSpec("in/*");
    ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();

    const QString out = path("out");
    write("out/new_entry.txt", "on disk", old.addDays(1)); // older than its entry
    write("out/old_entry.txt", "on disk", old.addDays(1)); // newer than its entry
    cUnzip u;
    u.setZipFile(archive);
    u.UnzipFolder = out;
    u.ExtractOnlyNewer = true;
    u.SpaceToUnderScore = true;
    // Overwriting is allowed, yet old_entry.txt keeps "on disk": ExtractOnlyNewer still protects a
    // file that is newer than its entry.
    u.OverwriteExisting = true;
    u.ConvertCRToCRLF = true;
    ASSERT_TRUE(u.Unzip()) << u.LastError().toStdString();
    EXPECT_EQ(filesUnder(out), (QStringList{"new_entry.txt", "old_entry.txt", "pic.bin"}));
    // Here a lone CR also becomes CR LF, unlike with the zip option ConvertLFToCRLF, and an
    // existing CR LF is not doubled.
    EXPECT_EQ(ReadBytes(out + "/new_entry.txt"), "lf\r\nlone cr\r\ncrlf\r\nend");
    EXPECT_EQ(ReadBytes(out + "/old_entry.txt"), "on disk");
    EXPECT_EQ(ReadBytes(out + "/pic.bin"), QByteArray("\x00\x01\n", 3));

    // Names that clash once blanks are underscores refuse the archive, as any clash does.
    write("in/new_entry.txt", "another");
    // z still has its specs from above and writes into the same archive.
    ASSERT_TRUE(z.Zip()) << z.LastError().toStdString();
    QTemporaryDir none;
    cUnzip clash;
    clash.setZipFile(archive);
    clash.UnzipFolder = none.path();
    clash.SpaceToUnderScore = true;
    EXPECT_FALSE(clash.Unzip());
    EXPECT_TRUE(clash.LastError().contains("the archive is refused")) << clash.LastError().toStdString();
    EXPECT_EQ(filesUnder(none.path()), QStringList());
}

TEST_F(ZipFolder, ADamagedArchiveListsNothing)
{
    // Cut short, not an archive, and not there: the three fail alike, with an empty list and an
    // error text.
    for (const char* file : {"truncated.zip", "notazip.zip", "no-such-file.zip"}) {
        cUnzip u;
        u.setZipFile(ZipTestData(file));
        EXPECT_FALSE(u.Directory()) << file;
        EXPECT_EQ(u.FileCount(), 0);
        EXPECT_FALSE(u.LastError().isEmpty());
    }
    cUnzip empty;
    // An archive without entries is valid, so Directory() succeeds; a count of 0 alone does not
    // tell it from a failure.
    empty.setZipFile(ZipTestData("empty.zip"));
    EXPECT_TRUE(empty.Directory());
    EXPECT_EQ(empty.FileCount(), 0);
}

} // namespace
