#include "printing/render/modfunctions.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(LayoutText, EncodesCommasAndBreaksAndDecodesThemBack)
{
    const struct {
        QString shown, stored, back;
    } cases[] = {
        {"Net 30, due\r\non receipt", "Net 30~ due¦on receipt", "Net 30, due\r\non receipt"},
        {"a\nb", "ab", "ab"},                     // a lone line feed is dropped
        {"a\rb", "a¦b", "a\r\nb"},                // a lone carriage return comes back as CR LF
        {"5~6¦7", "5~6¦7", "5,6\r\n7"},           // typed tilde and broken bar come back as comma and break
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(EncodeLayoutText(c.shown), c.stored);
        EXPECT_EQ(DecodeLayoutText(c.stored), c.back);
    }
}

TEST(RotatedText, EscapementInWholeTenthsHalvesToEven)
{
    EXPECT_EQ(EscapementTenths(90), 900);
    EXPECT_EQ(EscapementTenths(45.25), 452);
    EXPECT_EQ(EscapementTenths(45.75), 458);
    EXPECT_EQ(EscapementTenths(-0.05), 0);
}

namespace {
QRect inkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}
} // namespace

// Turned a quarter counter-clockwise about its top-left corner, a text reads upwards from that
// corner: its ink lies above the anchor and to its right, taller than wide.
TEST(RotatedText, QuarterTurnReadsUpwardsFromTheAnchor)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    painter.setFont(font);
    const QTransform before = painter.transform();
    ASSERT_TRUE(TextOutRotated(painter, QStringLiteral("WWWW"), 200, 300, 90));
    EXPECT_EQ(painter.transform(), before);
    painter.end();
    const QRect ink = inkOf(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_LE(ink.bottom(), 300);
    EXPECT_GE(ink.left(), 200);

    QPainter idle;
    EXPECT_FALSE(TextOutRotated(idle, QStringLiteral("x"), 0, 0, 90));
    PrintRotatedText(idle, QStringLiteral("x"), 0, 0, 90); // ends silently
}

// In whole degrees, with the painter's point size as screen pixels: upright text lies right of
// and below its anchor.
TEST(RotatedText, PrintRotatedTextInWholeDegrees)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    painter.setFont(font);
    PrintRotatedText(painter, QStringLiteral("WWWW"), 50, 60, 0);
    EXPECT_EQ(painter.font().pointSize(), 12); // the painter's font is given back
    painter.end();
    const QRect ink = inkOf(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.width(), ink.height());
    EXPECT_GE(ink.top(), 60);
    EXPECT_GE(ink.left(), 50);
}

TEST(DotGrid, DotsFromTheFirstStepAcrossToTheFirstMultipleNotBelowTheWidth)
{
    const QList<QPoint> dots = DotGridPoints(1000, 300, 114);
    QList<int> rows, across;
    for (const QPoint& p : dots) {
        if (!rows.contains(p.y()))
            rows << p.y();
        if (p.y() == 0)
            across << p.x();
    }
    EXPECT_EQ(rows, (QList<int>{0, 114, 228}));
    EXPECT_EQ(across, (QList<int>{114, 228, 342, 456, 570, 684, 798, 912, 1026}));

    QImage picture(100, 50, QImage::Format_RGB32);
    DrawDotGrid(picture, 10, Qt::white);
    EXPECT_EQ(picture.pixel(10, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(15, 5), qRgb(255, 255, 255));
}

// A quarter turn moves what was below the centre to its right (counter-clockwise as seen), and
// target pixels that map outside the source keep their colour.
TEST(RotatePicture, QuarterTurnOfASquarePicture)
{
    QImage source(21, 21, QImage::Format_RGB32);
    source.fill(Qt::white);
    for (int d = 1; d <= 9; ++d)
        source.setPixel(10, 10 + d, qRgb(255, 0, 0)); // a red stroke below the centre
    QImage target(41, 41, QImage::Format_RGB32);
    target.fill(Qt::blue);
    RotatePicture(source, target, 1.5707964f);
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(target.pixel(20 + d, 20), qRgb(255, 0, 0)) << d;
    EXPECT_EQ(target.pixel(20, 25), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255)); // maps outside the smaller source
}

TEST(ObjectKindCode, KindNamesInAnyCase)
{
    EXPECT_EQ(ObjectKindCode("porder"), 3);
    EXPECT_EQ(ObjectKindCode("PaymentVen"), 5);
    EXPECT_EQ(ObjectKindCode("PRODUCT"), 10);
    EXPECT_EQ(ObjectKindCode("Adjustment"), 0);
}
