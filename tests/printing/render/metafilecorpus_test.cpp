// The corpus of tests/data/metafiles/corpus: charts and drawings as LibreOffice and Inkscape
// export them, and files written record by record, with LibreOffice's rasterisation of each.
// Each is read and drawn against a clock that stands still: the limits on work decide what is
// drawn, whatever the machine's speed.
#include "printing/render/metafile.h"
#include "printing/render/picture.h"
#include "printing/render/stillclock.h"
#include "support/picturecompare.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QDir corpus() { return QDir(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/corpus")); }

QString referenceOf(const QString& file)
{
    QString png = file;
    return png.replace(QLatin1Char('.'), QLatin1Char('-')).append(QStringLiteral(".png"));
}

// The references are A4 pages 1588 pixels wide, cut to what is not white.
const double kTwipsPerPixel = 1440.0 / (1588 / (210 / 25.4));

MetafileReading read(const QString& file)
{
    QFile f(corpus().filePath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ReadMetafile(f.readAll(), StillClock);
}

QRect notWhite(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int left = 0, right = image.width() - 1;
        while (left <= right && (line[left] & 0xFFFFFF) == 0xFFFFFF)
            ++left;
        while (right >= left && (line[right] & 0xFFFFFF) == 0xFFFFFF)
            --right;
        if (left <= right)
            box |= QRect(left, y, right - left + 1, 1);
    }
    return box;
}

// The picture drawn at the references' scale on white, cut like them.
QImage drawnLikeTheReference(const Picture& picture)
{
    const QSizeF pixels = picture.sizeInTwips() / kTwipsPerPixel;
    const QImage whole = picture.toImage(pixels.toSize(), Qt::white, StillClock).convertToFormat(QImage::Format_RGB32);
    return whole.copy(notWhite(whole));
}

} // namespace

// Every file is read and drawn whole (no crash, no hang, nothing left out: the work of each is
// bounded), draws something where LibreOffice does, and draws the size its frame says.
TEST(MetafileCorpus, EveryFileIsReadAndDrawn)
{
    const QStringList files = corpus().entryList({"*.emf", "*.wmf"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 40);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const MetafileReading m = read(file);
        ASSERT_TRUE(m.drawing) << m.error.toStdString();
        EXPECT_EQ(m.notDrawn, QStringList());
        const QImage reference(corpus().filePath(referenceOf(file)));
        const QImage ours = drawnLikeTheReference(Picture(m.drawing));
        EXPECT_FALSE(ours.isNull());
        // LibreOffice draws nothing of block transfers without their reserved word.
        if (file == QLatin1String("rop-blits-rec.wmf"))
            continue;
        ASSERT_FALSE(reference.isNull());
        EXPECT_GT(ours.width(), reference.width() * 0.85);
        EXPECT_GT(ours.height(), reference.height() * 0.85);
    }
}

// Where LibreOffice's rasterisation was checked by eye and found right, the drawing matches it:
// the same size (nothing at another scale), few pixels apart (nothing missing, moved or upside
// down). Left out: LibreOffice draws the EMF+ part of its own dual files (half-transparent
// shapes, transparent-lo) where this program draws the plain part, as the graphics interface
// does; it draws Inkscape's dashed pen solid (shapes-ink.emf) and cuts the legend off the
// Calc chart by way of Inkscape (calc-chart-ink.emf); and it gets raster operations wrong
// (rop-*, checked below against the interface's own rules instead).
TEST(MetafileCorpus, DrawsAsLibreOfficeWhereItsPictureWasChecked)
{
    const char* files[] = {
        "bitmap-ink.emf", "bitmap-ink.wmf", "bitmap-lo.emf", "bitmap-lo.wmf", "calc-chart-ink.wmf",
        "calc-chart-lo.emf", "calc-chart-lo.wmf", "chart-areas-lo.emf", "chart-areas-lo.wmf", "chart-bars-lo.emf",
        "chart-bars-lo.wmf", "chart-hbars-lo.emf", "chart-hbars-lo.wmf", "chart-lines-lo.emf", "chart-lines-lo.wmf",
        "chart-pie-lo.emf", "chart-pie-lo.wmf", "clip-ink.emf", "clip-ink.wmf", "clip-lo.emf", "clip-lo.wmf",
        "curves-ink.emf", "curves-ink.wmf", "curves-lo.emf", "curves-lo.wmf", "header-description-rec.emf",
        "plus-dual-rec.emf", "shapes-ink.wmf", "shapes-lo.emf", "shapes-lo.wmf", "text-ink.emf", "text-ink.wmf",
        "text-lo.emf", "text-lo.wmf", "transparent-ink.emf", "transparent-ink.wmf",
    };
    for (const char* name : files) {
        const QString file = QLatin1String(name);
        SCOPED_TRACE(name);
        const MetafileReading m = read(file);
        ASSERT_TRUE(m.drawing);
        const QImage reference = QImage(corpus().filePath(referenceOf(file))).convertToFormat(QImage::Format_RGB32);
        const QImage ours = drawnLikeTheReference(Picture(m.drawing));
        EXPECT_NEAR(ours.width(), reference.width(), reference.width() * 0.02 + 3);
        EXPECT_NEAR(ours.height(), reference.height(), reference.height() * 0.02 + 3);
        EXPECT_LT(DifferingShare(ours.scaled(reference.size()), reference), 0.03);
    }
}

// The files that paint with raster operations draw the colours the graphics interface gives
// (make_records.py says how each was made): bitmaps through their masks, patterns inverted,
// pens that mix with what lies below. Places are in the files' device units, drawn one unit to
// the pixel.
TEST(MetafileCorpus, RasterOperationsDrawAsTheGraphicsInterfaceDoes)
{
    struct Case {
        const char* file;
        QSize pixels;
        QList<std::pair<QPoint, QRgb>> colours;
    };
    const QRgb paper = qRgb(250, 246, 230), stripe1 = qRgb(90, 140, 195), red = qRgb(200, 30, 30),
               yellow = qRgb(250, 200, 20), blue = qRgb(30, 60, 200), black = qRgb(0, 0, 0);
    const QList<std::pair<QPoint, QRgb>> sourceless = {
        {{175, 600}, qRgb(0, 70, 134)},  {{345, 600}, qRgb(255, 66, 14)}, {{515, 600}, qRgb(255, 211, 32)},
        {{685, 600}, qRgb(87, 157, 28)}, {{855, 600}, qRgb(126, 0, 33)}, {{500, 622}, black},
        {{500, 410}, qRgb(255, 255, 255)}, {{250, 100}, qRgb(5, 9, 25)}, {{750, 100}, paper}};
    const Case cases[] = {
        // A ring by AND and OR, squares by XOR, AND and XOR, over striped paper.
        {"rop-masks-rec.emf", {1200, 600},
         {{{300, 300}, red}, {{300, 121}, yellow}, {{90, 90}, paper}, {{90, 110}, stripe1}, {{797, 142}, blue},
          {{742, 142}, stripe1}}},
        // Bars of patterns inverted over white, a selection inverted, stripes mixed with a brush.
        {"rop-bars-rec.emf", {1000, 700},
         {{{175, 600}, qRgb(0, 70, 134)}, {{345, 600}, qRgb(255, 66, 14)}, {{515, 600}, qRgb(255, 211, 32)},
          {{685, 600}, qRgb(87, 157, 28)}, {{855, 600}, qRgb(126, 0, 33)}, {{250, 100}, black},
          {{621, 100}, qRgb(40, 160, 220)}, {{706, 100}, black}}},
        // Exclusive-or rectangles (twice is none), AND and OR ellipses over coloured bands.
        {"rop-pens-rec.emf", {1000, 600},
         {{{100, 100}, qRgb(35, 195, 60)}, {{300, 250}, qRgb(60, 180, 60)}, {{300, 170}, qRgb(240, 240, 240)},
          {{420, 250}, qRgb(195, 75, 60)}, {{640, 60}, qRgb(220, 8, 16)}, {{640, 160}, qRgb(240, 192, 80)},
          {{880, 60}, qRgb(220, 60, 188)}, {{880, 260}, qRgb(60, 180, 188)}}},
        // A line chart's markers shown through their masks under a clip of many holes, and a
        // column highlighted by a pattern inverted over the plot.
        {"rop-chart-rec.emf", {1600, 1000},
         {{{619, 535}, qRgb(126, 0, 33)}, {{339, 478}, qRgb(87, 157, 28)}, {{269, 870}, qRgb(182, 170, 162)},
          {{100, 100}, qRgb(255, 252, 240)}}},
        // Block transfers that use no source, whatever their source fields hold: bars of the
        // brush, a black axis, a white gap, a selection inverted, a block left as it was.
        {"rop-blits-rec.emf", {1000, 700}, sourceless},
        {"rop-blits-rec.wmf", {1000, 700}, sourceless},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MetafileReading m = read(QLatin1String(c.file));
        ASSERT_TRUE(m.drawing);
        EXPECT_EQ(m.notDrawn, QStringList());
        const QImage shown = Picture(m.drawing).toImage(c.pixels, Qt::white, StillClock);
        for (const auto& [at, colour] : c.colours)
            EXPECT_EQ(shown.pixel(at) & 0xFFFFFF, colour & 0xFFFFFF) << at.x() << "," << at.y();
    }

    // A shape through a checker pattern between two inversions of its box: every other pixel
    // takes the shape's colour, the others keep what lay below, and the box around it is as
    // it was.
    const MetafileReading m = read(QStringLiteral("rop-pattern-rec.wmf"));
    ASSERT_TRUE(m.drawing);
    const QImage shown = Picture(m.drawing).toImage(QSize(1000, 600), Qt::white, StillClock).convertToFormat(QImage::Format_RGB32);
    const auto mean = [&shown](QPoint centre) {
        double r = 0, g = 0, b = 0;
        const QRect box(centre - QPoint(10, 10), QSize(21, 21));
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                r += qRed(shown.pixel(x, y));
                g += qGreen(shown.pixel(x, y));
                b += qBlue(shown.pixel(x, y));
            }
        const double n = box.width() * box.height();
        return std::array<double, 3>{r / n, g / n, b / n};
    };
    const auto near = [](std::array<double, 3> got, std::array<double, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 20)
                return false;
        return true;
    };
    EXPECT_TRUE(near(mean({500, 300}), {130, 65, 110}));  // half red, half the blue bar
    EXPECT_TRUE(near(mean({500, 130}), {240, 140, 120})); // half red, half the paper
    EXPECT_EQ(shown.pixel(215, 115), qRgb(250, 240, 200));
}
