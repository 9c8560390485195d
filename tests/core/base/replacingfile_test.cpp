// Files written over: the old file stays whole until the new one is, a failure names the file
// and the system's reason, and nothing is left beside the file.
#include "core/base/replacingfile.h"
#include "support/filemodes.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(ReplacingFile, TheOldFileStaysWholeUntilTheNewOneIsCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stocklane.ini");
    QString error;
    ASSERT_TRUE(ReplaceFileWith(path, "old", &error)) << error.toStdString();
    EXPECT_EQ(ModeOf(path), "600");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    ReplacingFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("new, longer"), 11);
    // Written where the writer stands, as a PDF writer going back expects.
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write("N"), 1);
    EXPECT_EQ(bytesOf(path), "old");
    EXPECT_TRUE(IsReplacementLeftover(file.temporaryName()));
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(bytesOf(path), "New, longer");
    EXPECT_EQ(ModeOf(path), "640") << "a replaced file keeps its mode";

    // Cancelled, or dropped uncommitted: the old file as it was, nothing beside it.
    {
        ReplacingFile dropped(path);
        ASSERT_TRUE(dropped.open());
        dropped.write("half");
    }
    ReplacingFile cancelled(path);
    ASSERT_TRUE(cancelled.open());
    cancelled.write("half");
    cancelled.cancelWriting();
    EXPECT_EQ(bytesOf(path), "New, longer");
    EXPECT_EQ(filesIn(dir.path()), QStringList{"Stocklane.ini"});

    // Through a link: the file it points to is replaced, the link stays.
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.ini")));
    ASSERT_TRUE(ReplaceFileWith(dir.filePath("link.ini"), "via link", &error));
    EXPECT_TRUE(QFileInfo(dir.filePath("link.ini")).isSymLink());
    EXPECT_EQ(bytesOf(path), "via link");

    // Refusing an existing name: the file and a link are left alone.
    ReplacingFile fresh(dir.filePath("link.ini"), ReplacingFile::Existing::Refuse);
    ASSERT_TRUE(fresh.open());
    fresh.write("x");
    EXPECT_FALSE(fresh.commit());
    EXPECT_EQ(fresh.errorString(), dir.filePath("link.ini") + ": File exists");
    EXPECT_EQ(bytesOf(path), "via link");
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Stocklane.ini", "link.ini"}));
}

TEST(ReplacingFile, AFullDiskNamesTheFileAndItsReasonAndKeepsTheOldFile)
{
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be mounted here";
    const QString path = disk.filePath("export.csv");
    QString error;
    ASSERT_TRUE(ReplaceFileWith(path, "the old export", &error)) << error.toStdString();
    ASSERT_TRUE(disk.fill(8192));
    // More than is free: the write fails part way, as a long export does.
    EXPECT_FALSE(ReplaceFileWith(path, QByteArray(200 * 1024, 'x'), &error));
    EXPECT_EQ(error, path + ": No space left on device");
    EXPECT_EQ(bytesOf(path), "the old export");
    EXPECT_EQ(filesIn(disk.path()), (QStringList{"export.csv", "filler"}));

    // A copy of a larger file, and a folder that refuses new files.
    QTemporaryDir dir;
    const QString big = dir.filePath("big");
    ASSERT_TRUE(ReplaceFileWith(big, QByteArray(300 * 1024, 'b'), &error));
    EXPECT_FALSE(ReplaceFileWithCopy(big, path, &error));
    EXPECT_EQ(error, path + ": No space left on device");
    EXPECT_FALSE(ReplaceFileWithCopy(dir.filePath("missing"), path, &error));
    EXPECT_TRUE(error.startsWith(dir.filePath("missing") + ": ")) << error.toStdString();
    {
        FileModesObeyed modes;
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_FALSE(ReplaceFileWith(dir.filePath("new.txt"), "x", &error));
        EXPECT_EQ(error, dir.filePath("new.txt") + ": Permission denied");
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_EQ(bytesOf(path), "the old export");
}

} // namespace
