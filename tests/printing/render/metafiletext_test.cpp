#include "printing/render/pictureloader.h"
#include "printing/render/stillclock.h"
#include "support/picturecompare.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QString data(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/") + name; }

// LibreOffice's rasterisation of a fixture (make_references.py), the reference for its file.
QImage referenceOf(const QString& file)
{
    QString png = file;
    png.replace(QLatin1Char('.'), QLatin1Char('-')).append(QStringLiteral(".png"));
    return QImage(data(png)).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A chart's y axis title turned by escapement 2700 under a window that turns the y axis up
// (make_text.py): the turn goes the other way with the logical axes, so the title reads upward
// left of its point, beside the tick numbers, as its writer and LibreOffice show it. A device
// font keeps to the device's axes (reading downward, right of its point) unless its clip
// precision asks for the logical ones.
TEST(MetafileText, TurnedTextUnderAMirroredAxisTurnsAsTheFontAsks)
{
    struct Case {
        const char* file;
        bool upward;
    };
    const Case cases[] = {
        {"chart.wmf", true},
        {"chart.emf", true},
        {"chart-device-font.wmf", false},
        {"chart-device-font.emf", false},
        {"chart-device-font-lh.wmf", true},
        {"chart-device-font-lh.emf", true},
    };
    const QRgb title = qRgb(128, 0, 128), ticks = qRgb(0, 100, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PictureLoad loaded = ReadPicture(data(QLatin1String(c.file)), StillClock);
        ASSERT_TRUE(loaded.picture.isVector());
        EXPECT_EQ(loaded.problem, QString());
        const QImage shown = loaded.picture.toImage(QSize(936, 702), Qt::white, StillClock).convertToFormat(QImage::Format_RGB32);
        // The title's point is at x 700 of 9360 units, the numbers end at 1650.
        const QRect ink = InkOf(shown, title), numbers = InkOf(shown, ticks);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.height(), 3 * ink.width()); // standing, not lying
        if (c.upward) {
            EXPECT_LE(ink.right(), 71);
            EXPECT_LT(ink.right(), numbers.left());
        } else {
            EXPECT_GE(ink.left(), 69);
        }
    }
}

// In a picture box of another shape than its own (a 4:3 logo in 125 x 110, a wide chart made
// tall), text stretches with the shapes, its letters where the file's advances put them, however
// wide the font says it is: the picture is LibreOffice's stretched to the box, each text's ink
// where the reference's is.
TEST(MetafileText, TextStretchesWithThePictureBox)
{
    struct Case {
        const char* file;
        QRgb text;
    };
    const Case cases[] = {
        {"emf-logo.emf", qRgb(0xC0, 0x20, 0x20)},
        {"emf-logo.wmf", qRgb(0xC0, 0x20, 0x20)},
        {"emf-logo-em-width.emf", qRgb(0xC0, 0x20, 0x20)},
        {"chart.emf", qRgb(128, 0, 128)},
        {"chart.wmf", qRgb(0, 0, 160)},
        {"glyphs.emf", qRgb(150, 20, 20)},
        {"logo.emf", qRgb(0x20, 0x20, 0x80)},
    };
    for (const Case& c : cases) {
        for (const QSize box : {QSize(500, 440), QSize(300, 600)}) {
            SCOPED_TRACE(std::string(c.file) + " in " + std::to_string(box.width()) + " x " + std::to_string(box.height()));
            const Picture picture = LoadPicture(data(QLatin1String(c.file)), StillClock);
            const QImage reference = referenceOf(QLatin1String(c.file)).scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            ASSERT_FALSE(reference.isNull());
            const QImage shown = picture.toImage(box, Qt::white, StillClock).convertToFormat(QImage::Format_RGB32);
            EXPECT_LT(DifferingShare(shown, reference), 0.03);
            const QRect want = InkOf(reference, c.text), got = InkOf(shown, c.text);
            ASSERT_FALSE(want.isEmpty());
            // A fiftieth of the box: the few pixels the fixtures' own comparisons allow, stretched.
            const double slackX = box.width() / 50.0, slackY = box.height() / 50.0;
            EXPECT_NEAR(got.left(), want.left(), slackX);
            EXPECT_NEAR(got.right(), want.right(), slackX);
            EXPECT_NEAR(got.top(), want.top(), slackY);
            EXPECT_NEAR(got.bottom(), want.bottom(), slackY);
        }
    }
}

// Glyph numbers the font lacks, and glyph numbers of a font that is not installed: the text is
// drawn as far as it can be, and the problem names what is missing.
TEST(MetafileText, GlyphsTheFontLacksAreLeftOutAndTold)
{
    struct Case {
        const char* file;
        const char* problem;
    };
    const Case cases[] = {
        {"hostile/glyphs-beyond.emf", "not drawn: glyph numbers beyond the font \"Liberation Sans\""},
        {"hostile/glyphs-absent-font.emf", "not drawn: the font \"No Such Font Sans\" (its glyph numbers drawn in \""},
    };
    const QImage good = LoadPicture(data(QStringLiteral("glyphs.emf")), StillClock).toImage(QSize(600, 200), Qt::white, StillClock);
    const QRect goodInk = InkOf(good, qRgb(150, 20, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PictureLoad loaded = ReadPicture(data(QLatin1String(c.file)), StillClock);
        ASSERT_TRUE(loaded.picture.isVector());
        EXPECT_TRUE(loaded.problem.startsWith(QLatin1String(c.problem))) << loaded.problem.toStdString();
        // The glyphs there are stand on the baseline from the text's start.
        const QRect ink = InkOf(loaded.picture.toImage(QSize(600, 200), Qt::white, StillClock), qRgb(150, 20, 20));
        EXPECT_NEAR(ink.left(), goodInk.left(), 3);
        EXPECT_NEAR(ink.bottom(), goodInk.bottom(), 3);
        EXPECT_GT(ink.width(), goodInk.width() / 2);
    }
}
