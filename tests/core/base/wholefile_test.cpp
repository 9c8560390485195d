// Files read whole: refused by their size before anything is read, and only regular files.
#include "core/base/wholefile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Builds files, a FIFO and a directory path in a temporary directory, then passes each path
// through ReadWholeFile with a limit and compares the byte count, the reason text and the time
// taken. A successful read must leave the reason empty.
TEST(ReadWholeFile, ReadsRegularFilesUpToTheLimitAndRefusesTheRestByName)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString small = write("small.dtm", "a,b\r\n");
    // The limit is inclusive: 1000 bytes pass under a limit of 1000, and the next file, one byte
    // longer, is refused.
    const QString atLimit = write("limit.dtm", QByteArray(1000, 'x'));
    const QString over = write("over.dtm", QByteArray(1001, 'x'));
    // A sparse file of 2 GB: refused by its size at once, nothing of it read.
    const QString huge = dir.filePath("huge.dtm");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2 << 30 is 2147483648 bytes, the 2048 MB of the expected text. The qint64 is needed
        // because that value does not fit a 32-bit int.
        ASSERT_TRUE(f.resize(qint64(2) << 30));
    }
    const QString fifo = dir.filePath("pipe.dtm");
    // Opening a FIFO for reading blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        QString path;
        qint64 limit;
        int size;        // -1: refused
        QString why;
    };
    const Case cases[] = {
        {small, 1000, 5, ""},
        {atLimit, 1000, 1000, ""},
        {over, 1000, -1, "it holds 1001 bytes, more than the 1000 bytes such a file can hold"},
        {huge, MaxTextFileBytes, -1, "it holds 2048 MB, more than the 8 MB such a file can hold"},
        {fifo, MaxTextFileBytes, -1, "it is not a regular file"},
        {dir.path(), MaxTextFileBytes, -1, "it is not a regular file"},
        {dir.filePath("missing.dtm"), MaxTextFileBytes, -1, "it does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QElapsedTimer clock;
        clock.start();
        QString why;
        const std::optional<QByteArray> bytes = ReadWholeFile(c.path, c.limit, &why);
        EXPECT_LT(clock.elapsed(), 2000);
        // An empty file would give 0, so -1 can only mean a refusal.
        EXPECT_EQ(bytes ? int(bytes->size()) : -1, c.size);
        EXPECT_EQ(why, c.why);
    }
}

} // namespace
