#include "barcodeimage.h"
#include "printing/render/clsbarcode.h"

#include <gtest/gtest.h>

namespace {
BarcodeSpec item(const char* type, const QString& value, int width, int height, int orientation = 50)
{
    BarcodeSpec s;
    s.left = 1000;
    s.top = 2000;
    s.width = width;
    s.height = height;
    s.barcodeType = QString::fromLatin1(type);
    s.value = value;
    s.orientation = orientation;
    s.fontName = QStringLiteral("DejaVu Sans");
    s.fontSize = 10;
    return s;
}

// The module text the bars of a geometry cover, read along the code (left to right, or upwards).
QString modulesOf(const BarcodeGeometry& g, const BarcodeSpec& s, int count)
{
    const bool vertical = s.orientation == 50;
    QString out(count, '0');
    for (const QRectF& r : g.bars) {
        const double from = vertical ? r.left() - s.left : s.top + s.height - r.bottom();
        const double size = vertical ? r.width() : r.height();
        EXPECT_EQ(std::fmod(from, g.moduleSize), 0);
        EXPECT_EQ(std::fmod(size, g.moduleSize), 0);
        for (int i = int(from / g.moduleSize); i < int((from + size) / g.moduleSize); ++i)
            out[i] = '1';
    }
    return out;
}
} // namespace

// Whatever the symbology and orientation, the bars are exactly the encoder's modules, one
// rectangle per bar, and modules that do not fill the box leave its far end white.
TEST(LayOutBarcode, BarsAreTheModulesOneRectangleEach)
{
    const struct {
        const char* type;
        const char* value;
    } cases[] = {{"EAN13", "590123412345752495"}, {"EAN8", "9638507"},   {"UPCA", "03600029145"},
                 {"UPCE", "012345612"},          {"CODE128", "\u00CCStock 42"}, {"CODE39", "CODE 39"},
                 {"CODE39S", "CODE 39"},          {"CODABAR", "A1:2.3$4/5B"}, {"CODE25", "1234"},
                 {"ITF", "1234"},                 {"MSI", "1234567"}};
    for (const auto& c : cases) {
        for (int orientation : {50, 0}) {
            SCOPED_TRACE(std::string(c.type) + " " + std::to_string(orientation));
            BarcodeSpec s = item(c.type, QString::fromUtf8(c.value), 3000, 3000, orientation);
            const BarcodeEncoding e = EncodeBarcodeItem(s);
            ASSERT_FALSE(e.refused()) << e.refusal.toStdString();
            const BarcodeGeometry g = LayOutBarcode(s);
            EXPECT_EQ(g.moduleSize, 3000 / e.modules.size());
            EXPECT_EQ(modulesOf(g, s, e.modules.size()), e.modules);
            EXPECT_EQ(g.bars.size(), e.modules.count(QStringLiteral("01")));
            EXPECT_EQ(g.turned, orientation != 50);
            for (const QRectF& r : g.bars)
                EXPECT_TRUE(orientation == 50 ? r.top() == s.top : r.left() == s.left);
        }
    }
    // A Code 39 box of 1972 twips with 138 modules: 14-twip modules, the last 40 twips white.
    const BarcodeSpec s = item("CODE39", "ABCDE", 1972, 1000);
    const BarcodeGeometry g = LayOutBarcode(s);
    EXPECT_EQ(EncodeBarcodeItem(s).modules.size(), 138);
    EXPECT_EQ(g.moduleSize, 14);
    EXPECT_EQ(138 * g.moduleSize, s.width - 40);
    double right = 0;
    for (const QRectF& r : g.bars)
        right = std::max(right, r.right());
    EXPECT_LE(right, s.left + s.width - 40 - 5 * 14); // beyond the quiet zone
}

TEST(LayOutBarcode, BarLengthTextRoomAndGuardBars)
{
    // Text shown, 10 points: room 320 twips, or a tenth of the height when that is more.
    EXPECT_EQ(LayOutBarcode(item("CODE39", "AB", 2000, 1000)).barLength, 680);
    EXPECT_EQ(LayOutBarcode(item("CODE39", "AB", 2000, 4000)).barLength, 3600);
    EXPECT_EQ(LayOutBarcode(item("CODE39", "AB", 1000, 2000, 0)).barLength, 680);

    // Hidden text: Code 128 fills the height; EAN-13 keeps 90 % and its guards reach 99 %.
    BarcodeSpec code128 = item("CODE128", "\u00CCAB", 2000, 1000);
    code128.hideText = QStringLiteral(" R1 ");
    const BarcodeGeometry g128 = LayOutBarcode(code128);
    EXPECT_TRUE(g128.texts.isEmpty());
    for (const QRectF& r : g128.bars)
        EXPECT_EQ(r.height(), 1000);
    BarcodeSpec ean = item("EAN13", "590123412345", 2000, 1000);
    ean.hideText = QStringLiteral("R1");
    const BarcodeGeometry g = LayOutBarcode(ean);
    ASSERT_EQ(g.bars.size(), 30);
    for (int bar = 1; bar <= 30; ++bar) {
        const bool guard = bar <= 2 || bar == 15 || bar == 16 || bar >= 29;
        EXPECT_EQ(g.bars[bar - 1].height(), guard ? 990 : 900) << bar;
    }
    // UPC-A: the first and last digit's bars are long too; UPC-E its whole end guard.
    BarcodeSpec upca = item("UPCA", "03600029145", 2000, 1000), upce = item("UPCE", "0123456", 2000, 1000);
    int longA = 0, longE = 0;
    for (const QRectF& r : LayOutBarcode(upca).bars)
        longA += r.height() > 680;
    for (const QRectF& r : LayOutBarcode(upce).bars)
        longE += r.height() > 680;
    EXPECT_EQ(longA, 10);
    EXPECT_EQ(longE, 5);
}

// EAN-13 with text: the first digit left of the symbol, six digits under each half, the add-on's
// digits after the end guard; all at the end of the normal bars.
TEST(LayOutBarcode, Ean13DigitGroupsInPlace)
{
    for (int orientation : {50, 0}) {
        SCOPED_TRACE(orientation);
        const BarcodeSpec s = item("EAN13", "59012341234512", 2800, 2800, orientation);
        const BarcodeGeometry g = LayOutBarcode(s);
        ASSERT_EQ(g.texts.size(), 15);
        ASSERT_EQ(g.bars.size(), 30 + 2 + 2 + 1 + 2); // add-on: start, "1", separator, "2"
        const bool v = orientation == 50;
        // Distance along the code from its start edge.
        const auto along = [&](double x, double y) { return v ? x - s.left : s.top + s.height - y; };
        const auto barStart = [&](int bar) { return along(g.bars[bar - 1].left(), g.bars[bar - 1].bottom()); };
        const auto barEnd = [&](int bar) {
            const QRectF& r = g.bars[bar - 1];
            return v ? r.right() - s.left : s.top + s.height - r.top();
        };
        QString shown;
        for (int k = 1; k <= 15; ++k) {
            const BarcodeGlyph& t = g.texts[k - 1];
            shown += t.text;
            const double a = along(t.at.x(), t.at.y());
            if (v)
                EXPECT_EQ(t.at.y(), s.top + g.barLength);
            else
                EXPECT_EQ(t.at.x(), s.left + g.barLength + 40);
            if (k == 1)
                EXPECT_LT(a, barStart(1) - 50);
            else if (k <= 7)
                EXPECT_TRUE(a >= barEnd(2) - 20 && a < barStart(15)) << k;
            else if (k <= 13)
                EXPECT_TRUE(a >= barEnd(16) && a < barStart(29)) << k;
            else
                EXPECT_GT(a, barEnd(30)) << k;
        }
        EXPECT_EQ(shown, "590123412345712");
        // The left half's digits are evenly spaced.
        EXPECT_EQ(along(g.texts[3].at.x(), g.texts[3].at.y()) - along(g.texts[2].at.x(), g.texts[2].at.y()),
                  along(g.texts[6].at.x(), g.texts[6].at.y()) - along(g.texts[5].at.x(), g.texts[5].at.y()));
    }
    // Other symbologies spread their text over the box: character k at k/(n + 2) of it.
    const BarcodeGeometry g = LayOutBarcode(item("CODE39S", "AB", 2000, 1000));
    ASSERT_EQ(g.texts.size(), 2);
    EXPECT_EQ(g.texts[1].at, QPointF(1000 + 2000.0 / 4 * 2, 2000 + 680));
}

// POSTNET: each character a one-module bar and a one-module space, "1" full, "0" half height,
// all standing on the same line.
TEST(LayOutBarcode, PostnetFullAndHalfBarsOnOneBaseline)
{
    BarcodeSpec s = item("POSTNET", "12345", 3200, 1000);
    s.hideText = QStringLiteral("R1");
    const BarcodeGeometry g = LayOutBarcode(s);
    const QString bars = clsBarCode().BarEncode("12345", BarType::Postnet, true, false);
    ASSERT_EQ(g.bars.size(), 32);
    EXPECT_EQ(g.moduleSize, 3200 / 64);
    for (int i = 0; i < 32; ++i) {
        const QRectF& r = g.bars[i];
        EXPECT_EQ(r.left(), s.left + 2 * i * g.moduleSize);
        EXPECT_EQ(r.width(), g.moduleSize);
        EXPECT_EQ(r.bottom(), s.top + 1000);
        EXPECT_EQ(r.height(), bars.at(i) == '1' ? 1000 : 500) << i;
    }
    s.orientation = 0;
    const BarcodeGeometry h = LayOutBarcode(s);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(h.bars[i].right(), s.left + s.width);
        EXPECT_EQ(h.bars[i].width(), bars.at(i) == '1' ? s.width : s.width / 2);
    }
}

TEST(LayOutBarcode, RefusedEmptyOrSizelessGivesTheWhiteBoxAlone)
{
    const BarcodeGeometry refused = LayOutBarcode(item("EAN13", "12345678901", 2000, 1000));
    EXPECT_EQ(refused.box, QRectF(1000, 2000, 2000, 1000));
    EXPECT_TRUE(refused.bars.isEmpty());
    EXPECT_TRUE(refused.texts.isEmpty());
    EXPECT_EQ(refused.refusal, "The string to encode is incorrect length.");
    const BarcodeGeometry code39 = LayOutBarcode(item("CODE39", "a*b", 2000, 1000));
    EXPECT_TRUE(code39.texts.isEmpty());
    EXPECT_EQ(code39.refusal, "Invalid Character Specified");

    for (const BarcodeSpec& s : {item("CODE128", "  ", 2000, 1000), item("EAN13", "590123412345", 0, 1000),
                                 item("EAN13", "590123412345", 2000, 0)}) {
        const BarcodeGeometry g = LayOutBarcode(s);
        EXPECT_TRUE(g.bars.isEmpty());
        EXPECT_TRUE(g.texts.isEmpty());
        EXPECT_TRUE(g.refusal.isEmpty());
    }
    // An unknown name is Codabar: mostly refused, drawn when the value suits Codabar.
    EXPECT_FALSE(LayOutBarcode(item("QR", "12345", 2000, 1000)).refusal.isEmpty());
    EXPECT_FALSE(LayOutBarcode(item("QR", "A12345B", 2000, 1000)).bars.isEmpty());
}

// Painted at 300 dpi: a red item has black bars and red digits; the refused one is white.
TEST(PaintBarcode, BlackBarsTextInTheItemsColour)
{
    BarcodeSpec s = item("EAN13", "590123412345", 2000, 1440);
    s.foreColor = QColor(255, 0, 0);
    const BarcodeGeometry g = LayOutBarcode(s);
    const QImage image = PaintedBarcode(g, QSizeF(4000, 4500), 300);
    int red = 0, black = 0, other = 0;
    const QRect barArea(QPointF(s.left + 100, s.top).toPoint() * 300 / 1440,
                        QPointF(s.left + 1900, s.top + g.barLength - 20).toPoint() * 300 / 1440);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == Qt::black)
                black += barArea.contains(x, y) ? 1 : 0;
            else if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                red += y > barArea.bottom() ? 1 : 0;
            else if (c != Qt::white && barArea.contains(x, y))
                ++other;
        }
    EXPECT_GT(black, 1000);
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);

    const QImage blank = PaintedBarcode(LayOutBarcode(item("EAN13", "123", 2000, 1440)), QSizeF(4000, 4500), 300);
    QImage white(blank.size(), blank.format());
    white.fill(Qt::white);
    EXPECT_EQ(blank, white);
}

// Zoom changes the transform only: at zoom 2 every bar edge sits at twice its zoom-1 place.
// At 1200 dpi wide bars show no seam: one dark run per bar.
TEST(PaintBarcode, ZoomScalesAndWideBarsHaveNoSeams)
{
    BarcodeSpec s = item("CODE128", "\u00CCStocklane 1200", 2600, 1000);
    s.codePage = 1252;
    s.hideText = QStringLiteral("R1");
    const BarcodeGeometry g = LayOutBarcode(s);
    const QImage one = PaintedBarcode(g, QSizeF(4000, 3500), 300, 1), two = PaintedBarcode(g, QSizeF(4000, 3500), 300, 2);
    const auto r1 = DarkRuns(one, 2500 * 300 / 1440, true), r2 = DarkRuns(two, 2 * 2500 * 300 / 1440, true);
    EXPECT_EQ(r1.size(), g.bars.size());
    ASSERT_EQ(r1.size(), r2.size());
    for (int i = 0; i < r1.size(); ++i) {
        EXPECT_NEAR(r2[i].first, 2 * r1[i].first, 1);
        EXPECT_NEAR(r2[i].second, 2 * r1[i].second, 1);
    }
    const QImage fine = PaintedBarcode(g, QSizeF(4000, 3500), 1200);
    EXPECT_EQ(DarkRuns(fine, 2500 * 1200 / 1440, true).size(), g.bars.size());
    BarcodeSpec turned = s;
    turned.orientation = 0;
    turned.width = 1000;
    turned.height = 2600;
    const BarcodeGeometry t = LayOutBarcode(turned);
    EXPECT_EQ(DarkRuns(PaintedBarcode(t, QSizeF(3000, 5000), 1200), 1500 * 1200 / 1440, false).size(), t.bars.size());
}
