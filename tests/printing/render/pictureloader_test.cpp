#include "printing/render/pictureloader.h"
#include "printing/render/stillclock.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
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

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString data(const char* name) { return QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/") + QLatin1String(name); }
} // namespace

// Pictures are decoded by content and found whatever the letter case of their name; a missing
// file gives an empty picture quietly, a file that cannot be drawn an empty picture and a reason.
TEST(LoadPicture, ByContentAndNameInAnyCase)
{
    QTemporaryDir dir;
    writePng(dir.filePath("Logo.wmf"), Qt::red); // a PNG under a metafile's name
    const Picture logo = LoadPicture(dir.filePath("Logo.wmf"));
    ASSERT_FALSE(logo.isNull());
    EXPECT_FALSE(logo.isVector());
    EXPECT_EQ(logo.image().size(), QSize(4, 3));
    EXPECT_EQ(LoadPicture(dir.filePath("LOGO.WMF")).image().pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_TRUE(ReadPicture(dir.filePath("Logo.wmf")).problem.isEmpty());

    // A metafile is a drawing, whatever its name.
    QFile::copy(data("gdi.emf"), dir.filePath("logo.png"));
    EXPECT_TRUE(LoadPicture(dir.filePath("LOGO.PNG")).isVector());

    // The header of a metafile and nothing more: damaged, and said so.
    writeBytes(dir.filePath("real.wmf"), QByteArray::fromHex("d7cdc69a0000000000000000000000000000000000000000"));
    const PictureLoad cut = ReadPicture(dir.filePath("real.wmf"));
    EXPECT_TRUE(cut.picture.isNull());
    EXPECT_EQ(cut.problem, "nothing drawn, the file is cut short");
    writeBytes(dir.filePath("text.png"), "plain text");
    EXPECT_EQ(ReadPicture(dir.filePath("text.png")).problem, "nothing drawn, it is no picture this program can read");

    for (const QString& quiet : {dir.filePath("missing.png"), QStringLiteral("  "), dir.path()}) {
        EXPECT_TRUE(ReadPicture(quiet).picture.isNull()) << quiet.toStdString();
        EXPECT_TRUE(ReadPicture(quiet).problem.isEmpty()) << quiet.toStdString();
    }
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(LoadPicture(fifo).isNull());
    EXPECT_TRUE(LoadPicture(dir.filePath("PIPE.PNG")).isNull());
}

// Indexed bitmaps (1, 4 and 8 bits a pixel) whose colour table is shorter than their pixels
// reach, in metafiles and as bitmap files, draw the colours past the table black, into an image
// and into a PDF page, and read no memory past the table.
TEST(LoadPicture, ColoursPastAShortColourTableAreBlack)
{
    const QRgb black = qRgb(0, 0, 0);
    // Each bitmap is two pixels: a colour of its table, then one past it.
    const QList<QRgb> colours[] = {{qRgb(200, 30, 30), black}, {qRgb(30, 60, 200), black}, {qRgb(240, 200, 20), black}};
    struct Case {
        const char* file;
        QList<int> depths; // the bitmaps it shows, left to right
    };
    const Case cases[] = {
        {"short-tables.emf", {1, 4, 8}},
        {"short-tables.wmf", {1, 4, 8}},
        {"short-table-1.bmp", {1}},
        {"short-table-4.bmp", {4}},
        {"short-table-8.bmp", {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PictureLoad loaded = ReadPicture(data("hostile/") + QLatin1String(c.file), StillClock);
        ASSERT_FALSE(loaded.picture.isNull());
        EXPECT_EQ(loaded.problem, QString());
        const int n = int(c.depths.size());
        const QImage shown = loaded.picture.toImage(QSize(200 * n, 100), Qt::white, StillClock);
        // Smooth stretching may move a channel by one.
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 2 && qAlpha(a) == qAlpha(b);
        };
        for (int i = 0; i < n; ++i) {
            const QList<QRgb>& expected = colours[c.depths[i] == 1 ? 0 : c.depths[i] == 4 ? 1 : 2];
            for (int x : {0, 1})
                EXPECT_TRUE(near(shown.pixel(200 * i + 100 * x + 50, 50), expected[x]))
                    << "depth " << c.depths[i] << ", pixel " << x << ": " << std::hex << shown.pixel(200 * i + 100 * x + 50, 50);
        }
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        QPainter painter(&writer);
        loaded.picture.draw(painter, QRectF(0, 0, 2000 * n, 1000));
        painter.end();
        EXPECT_GT(pdf.size(), 0);
    }
}

// A cache loads each path once and lists each file that is not drawn whole once, by the name
// first used, for the one report of a rendering.
TEST(PictureCache, LoadsEachPathOnceAndKeepsTheProblems)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.png");
    writePng(path, Qt::red);
    const QString broken = dir.filePath("Broken.wmf");
    writeBytes(broken, QByteArray::fromHex("d7cdc69a"));
    PictureCache cache;
    EXPECT_EQ(cache.load(path).image().pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_TRUE(cache.load(broken).isNull());
    EXPECT_TRUE(cache.load(dir.filePath("BROKEN.WMF")).isNull());
    writePng(path, Qt::blue);
    EXPECT_EQ(cache.load(path).image().pixel(0, 0), QColor(Qt::red).rgb());
    const QStringList lines = cache.problems();
    EXPECT_EQ(lines, QStringList{broken + ": nothing drawn, the file is cut short"});
    EXPECT_EQ(PicturesReport(lines), "Some pictures could not be drawn whole:\n" + lines.first());
    EXPECT_TRUE(PicturesReport({}).isEmpty());
    cache.clear();
    EXPECT_TRUE(cache.problems().isEmpty());
    EXPECT_EQ(cache.load(path).image().pixel(0, 0), QColor(Qt::blue).rgb());
}
