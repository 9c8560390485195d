/*
 * Checks path splitting, text files, temporary names, twip conversion, pauses and record lookup by
 * calling the routines and comparing results. The Files tests each work in their own
 * QTemporaryDir, which deletes itself at the end, so they share no state. Where encoding or old
 * content matters, the bytes are read back through readAll rather than through the routines under
 * test.
 */
#include "core/base/apperror.h"
#include "core/base/fileutils.h"
#include "core/base/recordlist.h"
#include "core/base/twips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened gives a marker text, so it cannot pass for an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

TEST(Paths, SplitAtTheLastSlashOrBackslash)
{
    struct Case { const char* path; const char* name; const char* folder; };
    // The last separator of either kind wins: in "/home/ann\\odd/Invent.idb" the slash comes
    // later, so the backslash stays in the folder. The folder loses its separator and is therefore
    // empty for a file in the root.
    const Case cases[] = {
        {"C:\\Data\\Invent.idb", "Invent.idb", "C:\\Data"},
        {"/home/ann/data/Invent.idb", "Invent.idb", "/home/ann/data"},
        {"/home/ann\\odd/Invent.idb", "Invent.idb", "/home/ann\\odd"},
        {"C:\\Data/mixed\\x.zip", "x.zip", "C:\\Data/mixed"},
        {"/Invent.idb", "Invent.idb", ""},
        {"/home/ann/", "", "/home/ann"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path;
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
    }
}

TEST(Paths, APathWithoutSeparatorIsAnErrorForTheCaller)
{
    for (const char* p : {"Invent.idb", ""}) {
        EXPECT_THROW(FileNameOfPath(p), AppError) << p;
        EXPECT_THROW(FolderOfPath(p), AppError) << p;
    }
    // EXPECT_THROW does not look inside the exception, so the call is repeated here to check its
    // number and description.
    try {
        FolderOfPath("Invent.idb");
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_FALSE(e.description().isEmpty());
    }
}

TEST(Paths, TempFolderEndsWithSlash)
{
    const QString t = TempFolder();
    ASSERT_FALSE(t.isEmpty());
    EXPECT_TRUE(t.endsWith('/'));
    EXPECT_TRUE(QDir(t).exists());
}

TEST(Files, ExistsWriteAndDelete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("templ.txt");
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(dir.path())); // a folder is not a file
    WriteTextFile(path, "first\r\nline");
    EXPECT_TRUE(FileExists(path));
    // Shorter than the first text, so leftover old bytes would show too.
    WriteTextFile(path, QString::fromUtf8("short \u00e9"));
    EXPECT_EQ(readAll(path), QByteArray("short \xc3\xa9")); // replaced, not appended

    // A read-only file can go.
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_NO_THROW(DeleteFileIfExists(path));
    EXPECT_FALSE(FileExists(path));
    EXPECT_NO_THROW(DeleteFileIfExists(path)); // absent: nothing to do
}

TEST(Files, WriteIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    EXPECT_THROW(WriteTextFile(dir.filePath("missing/x.txt"), "new"), AppError);
    EXPECT_FALSE(FileExists(dir.filePath("missing/x.txt")));
}

TEST(Files, FailedWriteIntoReadOnlyFolderKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("templ.txt");
    WriteTextFile(path, "old content");
    // The old file itself stays writable; only making new files beside it is barred. An exception
    // is expected all the same, so the write must depend on creating a file in the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // An account such as root can write in spite of the permissions, and then the failure cannot
    // be provoked.
    if (QFile f(dir.filePath("probe")); f.open(QIODevice::WriteOnly)) {
        f.remove();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_THROW(WriteTextFile(path, "new"), AppError);
    EXPECT_EQ(readAll(path), QByteArray("old content"));
    // QTemporaryDir needs the write right back to delete the folder's content. The checks above
    // are EXPECTs, so a failed one still gets here.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Files, ReadTextFileLinesEndsEachLineWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    // A bare line feed, a CR LF and a last line without an end all come back with CR LF. An absent
    // file gives an empty text, no exception.
    WriteTextFile(path, "one\ntwo\r\nthree");
    EXPECT_EQ(ReadTextFileLines(path), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(ReadTextFileLines(dir.filePath("none.txt")), "");
}

TEST(Units, FromTwipsAndBack)
{
    struct Case { const char* unit; double twips; float expected; };
    // 567 twips make a centimetre, so 1134 give 2 cm and 567 give 10 mm. Units are matched in any
    // letter case; one that is not converted gives 0, which has no way back.
    const Case cases[] = {
        {"cm", 1134, 2.0f}, {"CM", 567, 1.0f}, {"Inch", 2880, 2.0f}, {"twip", 123, 123.0f},
        {"mm", 567, 10.0f}, {"point", 20, 0.0f}, {"", 100, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FromTwips(c.unit, c.twips), c.expected) << c.unit;
        if (c.expected != 0)
            EXPECT_FLOAT_EQ(ToTwips(c.unit, c.expected), float(c.twips)) << c.unit;
    }
}

// At once: well within the second a pause of 1 takes (a loaded machine may hold any call back a
// while).
TEST(Waiting, PauseZeroReturnsAtOnceAndOneSecondWaits)
{
    QElapsedTimer t;
    t.start();
    Pause(0);
    Pause(-3);
    EXPECT_LT(t.elapsed(), 1000);
    t.restart();
    Pause(1);
    EXPECT_GE(t.elapsed(), 1000);
}

namespace {
struct Rec { QString ListID, FullName, Name; };
} // namespace

TEST(Records, IndexByListIdFullNameOrName)
{
    // Positions count from 1, and 0 means not found. Names match in any letter case and without
    // blanks at the end.
    const QList<Rec> recs = {{"80000001-1", "Acme:Job 1", "Job 1"}, {"80000002-1", "Bolt Co", "Bolt Co"}};
    EXPECT_EQ(RecordIndexInList(recs, "80000002-1"), 2);
    EXPECT_EQ(RecordIndexInList(recs, "acme:job 1 "), 1);
    EXPECT_EQ(RecordIndexInList(recs, "BOLT CO"), 2);
    EXPECT_EQ(RecordIndexInList(recs, "80000001-1 "), 0); // the id is compared exactly
    EXPECT_EQ(RecordIndexInList(recs, "nobody"), 0);
}

TEST(SmallRoutines, MakeTempFileNameCreatesAFreshFile)
{
    QString a, b;
    // The call creates the file as well as naming it, so both must be removed below.
    ASSERT_TRUE(MakeTempFileName("", "Inv", 0, a));
    ASSERT_TRUE(MakeTempFileName("", "Inv", 0, b));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("Inv"));
    QFile::remove(a);
    QFile::remove(b);
    QString c;
    EXPECT_FALSE(MakeTempFileName("/nonexistent-folder-xyz", "x", 0, c));
    EXPECT_TRUE(c.isEmpty());
}
