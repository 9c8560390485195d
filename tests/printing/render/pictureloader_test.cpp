#include "printing/render/pictureloader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
void writePng(const QString& path, QColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}
} // namespace

// Pictures are decoded by content and found whatever the letter case of their name; what is
// not a picture file gives an empty picture, at once.
TEST(LoadPicture, ByContentAndNameInAnyCase)
{
    QTemporaryDir dir;
    writePng(dir.filePath("Logo.wmf"), Qt::red); // a PNG under a metafile's name
    const QImage logo = LoadPicture(dir.filePath("Logo.wmf"));
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(4, 3));
    EXPECT_EQ(LoadPicture(dir.filePath("LOGO.WMF")).pixel(0, 0), QColor(Qt::red).rgb());

    // A real metafile: Qt decodes none.
    {
        QFile wmf(dir.filePath("real.wmf"));
        ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
        wmf.write(QByteArray::fromHex("d7cdc69a0000000000000000000000000000000000000000"));
    }
    EXPECT_TRUE(LoadPicture(dir.filePath("real.wmf")).isNull());
    EXPECT_TRUE(LoadPicture(dir.filePath("missing.png")).isNull());
    EXPECT_TRUE(LoadPicture("  ").isNull());
    EXPECT_TRUE(LoadPicture(dir.path()).isNull());
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(LoadPicture(fifo).isNull());
    EXPECT_TRUE(LoadPicture(dir.filePath("PIPE.PNG")).isNull());
}

TEST(PictureCache, LoadsEachPathOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.png");
    writePng(path, Qt::red);
    PictureCache cache;
    EXPECT_EQ(cache.load(path).pixel(0, 0), QColor(Qt::red).rgb());
    writePng(path, Qt::blue);
    EXPECT_EQ(cache.load(path).pixel(0, 0), QColor(Qt::red).rgb());
    cache.clear();
    EXPECT_EQ(cache.load(path).pixel(0, 0), QColor(Qt::blue).rgb());
}
