// The one measurer of page texts: the widths it gives are the widths every target draws, on
// pictures of any resolution, on a PDF printer and at every zoom.
#include "printing/render/pagedrawing.h"
#include "printing/render/pagefonts.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// Leaves text and position at their defaults: measuring takes the text as a separate argument,
// while drawing reads both from the item.
PreviewTextItem font(const char* face, float size, bool bold = false, bool italic = false)
{
    PreviewTextItem t;
    t.FontName = QString::fromLatin1(face);
    t.FontSize = size;
    t.Bold = bold;
    t.Italic = italic;
    return t;
}

// The first and last column holding a dark pixel.
std::pair<int, int> inkColumns(const QImage& image)
{
    // Both stay -1 when no pixel is darker than grey 160, so a blank image gives {-1, -1}. Paler
    // antialiased edges do not count as ink.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160) {
                if (first < 0)
                    first = x;
                // Columns are visited left to right, so the last assignment is the rightmost; one
                // dark pixel settles a column.
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

TEST(PageFonts, ArialIsMetricCompatible)
{
    // The built-in templates name Arial; fonts-liberation2 gives its widths.
    EXPECT_EQ(QFontInfo(PreviewFont("Arial", 10, false, false)).family(), "Liberation Sans");
    const QFont f = PreviewFont(" Arial ", 10, true, true, true, true);
    // A point is 20 twips, so 10 points give 200, and the 8 points below give 160.
    EXPECT_EQ(f.pixelSize(), 200); // twips
    EXPECT_TRUE(f.bold() && f.italic() && f.underline() && f.strikeOut());
    EXPECT_EQ(f.hintingPreference(), QFont::PreferNoHinting);
    EXPECT_EQ(PreviewFont("", 0, false, false).pixelSize(), 160); // no size: 8 points
}

TEST(PageFonts, WidthsAreTheSameOnEveryDevice)
{
    QImage screen(10, 10, QImage::Format_RGB32), fine(10, 10, QImage::Format_RGB32);
    fine.setDotsPerMeterX(11811); // 300 dpi
    fine.setDotsPerMeterY(11811);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter printer(&pdf);
    const PageFontMeasurer measurer;
    const PreviewTextItem fonts[] = {font("Arial", 10), font("Arial", 12, true), font("DejaVu Sans", 8, false, true),
                                     font("", 9)};
    for (const PreviewTextItem& f : fonts)
        for (const QString text : {"Invoice 0000123", "Wide WWW and narrow iii", "1,234.56"}) {
            // Measured once with no device named; the metrics of each device below must match it
            // to double precision.
            const double width = *measurer.textWidth(text, f);
            EXPECT_GT(width, 0);
            for (QPaintDevice* device : {static_cast<QPaintDevice*>(&screen), static_cast<QPaintDevice*>(&fine),
                                         static_cast<QPaintDevice*>(&printer)})
                EXPECT_DOUBLE_EQ(QFontMetricsF(PreviewFont(f), device).horizontalAdvance(text), width)
                    << f.FontName.toStdString() << " " << text.toStdString() << " " << device->logicalDpiX();
        }
}

TEST(PageFonts, DrawnTextEndsWhereTheMeasureSaysAtEveryZoom)
{
    const PageFontMeasurer measurer;
    PreviewTextItem t = font("Arial", 10);
    // Twenty equal letters add up any rounding of a single advance: 0.1 pixel a letter would shift
    // the end by 2, past the tolerance of 1.5.
    t.Text = "HHHHHHHHHHHHHHHHHHHH";
    t.X = 300;
    t.Y = 100;
    const double width = *measurer.textWidth(t.Text, t);
    const QFontMetricsF m = PageFontOf(t).metrics;
    // The measured width includes the blank bearings at both sides of a letter, so the ink starts
    // after the first H's left bearing and stops before the last H's right one.
    const double inkLeft = t.X + m.leftBearing('H'), inkRight = t.X + width - m.rightBearing('H');
    for (const double dpi : {96.0, 300.0})
        for (const double z : {0.5, 1.0, 2.0}) {
            // Pixels per twip, at 1440 twips an inch: zoom 2 at 96 dpi gives 192 / 1440, which
            // puts X = 300 at column 40.
            const double scale = z * dpi / 1440;
            // The 40 spare columns let text that runs too long show up as ink instead of being
            // clipped at the edge.
            QImage image(int((t.X + width) * scale) + 40, int(600 * scale) + 10, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            SetTwipsScale(p, z, dpi, dpi);
            DrawTextItem(p, t, z);
            p.end();
            const auto [first, last] = inkColumns(image);
            EXPECT_NEAR(first, inkLeft * scale, 1.5) << dpi << " dpi, zoom " << z;
            // The last dark column is an index, and its right edge lies one further: ink ending in
            // column 40 reaches to 41.
            EXPECT_NEAR(last + 1, inkRight * scale, 1.5) << dpi << " dpi, zoom " << z;
        }
}
