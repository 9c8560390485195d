// The replay of preview pages on pictures and on a PDF printer: text alignment and back colours,
// frames and pen widths, the order and page of records, zoom, barcodes with their colours, a
// real reader's view of them, and the pages of a print job.
#include "barcodeimage.h"
#include "printing/render/pagedrawing.h"
#include "printing/render/pagefonts.h"
#include "support/pdfprobe.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A white picture of a page area of w x h twips at dpi, and a twips painter on it at zoom z.
struct Canvas {
    // The size is rounded up so that a part of a pixel at the far edge still has room: 3000 twips
    // at 96 dpi and zoom 1 are 200 pixels, at zoom 2 they are 400.
    Canvas(double w, double h, double dpi, double z = 1)
        : image(int(std::ceil(w * z * dpi / 1440)), int(std::ceil(h * z * dpi / 1440)), QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        SetTwipsScale(painter, z, dpi, dpi);
    }
    // Ends the painting before the picture is handed out, so a canvas is drawn on first and read
    // once; nothing can be drawn through its painter afterwards.
    QImage done()
    {
        painter.end();
        return image;
    }
    // Declared before the painter and so destroyed after it: a painter must not outlive the image
    // it paints on.
    QImage image;
    QPainter painter;
};

// Pure red counts as dark too (grey value 87), while yellow (215) and Qt::gray (160) do not; the
// tests below use those two as backgrounds that ink() passes over.
bool dark(QRgb c) { return qGray(c) < 128; }

// The first and last column (or row) holding a dark pixel, -1 for none.
std::pair<int, int> ink(const QImage& image, bool columns)
{
    int first = -1, last = -1;
    const int n = columns ? image.width() : image.height(), m = columns ? image.height() : image.width();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            if (dark(columns ? image.pixel(i, j) : image.pixel(j, i))) {
                if (first < 0)
                    first = i;
                last = i;
                // One dark pixel settles this column or row; the outer loop goes on, because the
                // last one is wanted as well.
                break;
            }
    return {first, last};
}

// The box is 300 twips high and on page 1; a test that needs another page or a back colour sets it
// on the result.
PreviewTextItem textItem(const QString& text, double x, double y, double width, int align)
{
    PreviewTextItem t;
    t.FontName = "Arial";
    t.FontSize = 10;
    t.Text = text;
    t.X = x;
    t.Y = y;
    t.Width = width;
    t.Height = 300;
    t.Align = align;
    t.Page = 1;
    return t;
}

// The kinds used below are 0 for a line, 1 for a rectangle and 2 for a rectangle with rounded
// corners. The ends are in twips, but the width is in screen pixels.
PreviewLineItem lineItem(int kind, double x1, double y1, double x2, double y2, double width)
{
    PreviewLineItem l;
    l.Kind = kind;
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    l.Width = width;
    l.Page = 1;
    return l;
}

// Placed an inch from the left and top, which leaves white around the symbol for a reader.
// Orientation 50 runs the bars' sequence across the page, 51 runs it down.
PreviewBarcodeItem barcodeItem(const char* type, const QString& value, int orientation, double width, double height)
{
    PreviewBarcodeItem b;
    b.BarcodeType = QString::fromLatin1(type);
    b.Value = value;
    b.Orientation = orientation;
    b.Left = b.Top = 1440;
    b.Width = width;
    b.Height = height;
    b.FontName = "Arial";
    b.FontSize = 10;
    b.Page = 1;
    return b;
}

} // namespace

TEST(PageDrawing, TextAlignsInItsBox)
{
    // 720 dpi: a pixel is 2 twips. A field of width 2000 at x 1000.
    const QFontMetricsF m = PageFontOf(textItem("", 0, 0, 0, 0)).metrics;
    // Ink begins a left bearing after the text's origin and ends a right bearing before its
    // advance, so the expected edges below are corrected by both.
    const double lb = m.leftBearing('H'), rb = m.rightBearing('H'), w = m.horizontalAdvance("HHHH");
    const struct {
        const char* text;
        int align;
        double left, right; // where the ink is expected, twips
    } cases[] = {
        {"HHHH", 0, 1000 + lb, 1000 + w - rb},
        {"  HHHH  ", 1, 3000 - w + lb, 3000 - rb},
        {"HHHH", 2, 2000 - w / 2 + lb, 2000 + w / 2 - rb},
        {"HHHH", 7, 1000 + lb, 1000 + w - rb}, // any other value: at X
    };
    for (const auto& c : cases) {
        Canvas canvas(4000, 600, 720);
        DrawTextItem(canvas.painter, textItem(c.text, 1000, 100, 2000, c.align), 1);
        const auto [first, last] = ink(canvas.done(), true);
        // Columns times 2 give twips; the right edge is the far side of the last dark column,
        // hence the + 1. The case with spaces around it passes only if they take no part in the
        // alignment to the right.
        EXPECT_NEAR(first * 2, c.left, 3) << c.text << " " << c.align;
        EXPECT_NEAR((last + 1) * 2, c.right, 3) << c.text << " " << c.align;
    }
    // Lines of a text with breaks are aligned each on its own, one line height apart.
    Canvas canvas(4000, 1200, 720);
    // The first line is the shorter one, so its ink reaches the right edge only if it is aligned
    // by its own width and not by that of the whole text.
    DrawTextItem(canvas.painter, textItem("HH\r\nHHHH", 1000, 100, 2000, 1), 1);
    const QImage two = canvas.done();
    const auto [top, bottom] = ink(two, false);
    // Half way between the first line's baseline and the second line's capitals, in pixels.
    const int middle = int(std::lround((2 * (100 + m.ascent()) + m.lineSpacing() - m.capHeight()) / 4));
    // The two pixel rows at the middle must be free of ink, or the cuts below would mix the lines.
    EXPECT_EQ(ink(two.copy(0, middle - 1, two.width(), 2), true).first, -1);
    EXPECT_NEAR((ink(two.copy(0, top, two.width(), middle - top), true).second + 1) * 2, 3000 - rb, 3);
    EXPECT_NEAR((ink(two.copy(0, middle, two.width(), bottom - middle + 1), true).second + 1) * 2, 3000 - rb, 3);
}

TEST(PageDrawing, BackColourFillsTheBoxOnlyWhenAColour)
{
    const struct {
        // The low byte is red, so 255 is red. The last two values are the same 32 bits,
        // 0x80000005, read as signed and as unsigned; 0 leaves the box unfilled and does not paint
        // it black.
        long back;
        QColor expected;
    } cases[] = {
        {255, Qt::red},   {0x00FF00, Qt::green}, {0xFFFFFF, Qt::white},
        {0, Qt::white},   {-2147483643, Qt::white}, {2147483653L, Qt::white}, // a system colour, either sign
    };
    for (const auto& c : cases) {
        Canvas canvas(3000, 1000, 96);
        PreviewTextItem t = textItem("", 1500, 150, 1200, 0);
        t.BackColor = c.back;
        DrawTextItem(canvas.painter, t, 1);
        const QImage image = canvas.done();
        // At 15 twips to the pixel this is 1650, 225, within the box from 1500, 150 to 2700, 450;
        // column 90 is at 1350, before it.
        EXPECT_EQ(QColor(image.pixel(110, 15)), c.expected) << c.back; // inside the box
        EXPECT_EQ(QColor(image.pixel(90, 15)), QColor(Qt::white)) << c.back; // left of it
    }
}

TEST(PageDrawing, FramesAndRoundedCorners)
{
    // 720 dpi, a pen of 1 pixel (15 twips): a rectangle 1600 twips high has corners of radius 200.
    Canvas canvas(4200, 2800, 720);
    DrawShapeItem(canvas.painter, lineItem(2, 1000, 1000, 4000, 2600, 1), 1);
    const QImage r = canvas.done();
    const auto at = [&](double x, double y) { return dark(r.pixel(int(x / 2), int(y / 2))); };
    EXPECT_FALSE(at(1000, 1000)); // the corner itself is cut off
    // At x 1120 the curve is still 17 twips below the top edge (200 - sqrt(200² - 80²)), more than
    // the 7.5 that half the pen covers.
    EXPECT_FALSE(at(1120, 1000)); // the straight edge starts at 1200
    EXPECT_TRUE(at(1300, 1000));
    EXPECT_TRUE(at(1000, 1300));
    EXPECT_TRUE(at(4000, 2400));
    // The corner's circle is centred at 1200, 1200; at 45 degrees a radius of 200 goes 141.4 each
    // way. The next line takes the opposite corner, where 200 - 141.4 leaves 58.6 from the edges.
    EXPECT_TRUE(at(1200 - 141.4, 1200 - 141.4)); // on the quarter circle
    EXPECT_TRUE(at(4000 - 58.6, 2600 - 58.6));
    EXPECT_FALSE(at(2500, 1800)); // never filled

    Canvas square(4200, 2800, 720);
    DrawShapeItem(square.painter, lineItem(1, 1000, 1000, 4000, 2600, 1), 1);
    const QImage s = square.done();
    EXPECT_TRUE(dark(s.pixel(500, 500)));
    EXPECT_FALSE(dark(s.pixel(1250, 900)));
}

TEST(PageDrawing, PenWidthsArePixelsOfTheScreenAtEveryZoom)
{
    const struct {
        // The width is multiplied by the zoom (2 at zoom 2 gives 4) and never falls below one
        // pixel: 0 at either zoom and 1 at zoom 0.5 all give 1. A width of 2.5 gives 2.
        double width, zoom;
        int pixels; // at 96 dpi
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {3, 1, 3}, {2.5, 1, 2}, {1, 0.5, 1}, {2, 2, 4}, {0, 2, 1}};
    for (const auto& c : cases) {
        Canvas canvas(3000, 3000, 96, c.zoom);
        DrawShapeItem(canvas.painter, lineItem(0, 1500, 0, 1500, 3000, c.width), c.zoom);
        const QImage image = canvas.done();
        int count = 0;
        // The line is vertical and runs the whole height, so the dark pixels of the middle row are
        // its thickness.
        for (int x = 0; x < image.width(); ++x)
            count += dark(image.pixel(x, image.height() / 2));
        EXPECT_EQ(count, c.pixels) << c.width << " at " << c.zoom;
    }
}

TEST(PageDrawing, ZoomScalesThePage)
{
    PreviewLists lists;
    lists.LineItems.append(lineItem(1, 1500, 1500, 3000, 3000, 1));
    lists.TextItems.append(textItem("HHHH", 1500, 3300, 3000, 0));
    int frame[2], text[2];
    for (int i = 0; i < 2; ++i) {
        const double z = i + 1;
        Canvas canvas(4500, 4500, 96, z);
        DrawPreviewPage(canvas.painter, lists, 1, z);
        const QImage image = canvas.done();
        // The row at 2250 twips is half way down the frame and crosses only its sides, so the
        // first dark pixel is the left one: 1500 / 15 = 100, doubled at zoom 2.
        frame[i] = ink(image.copy(0, int(2250 * z / 15), image.width(), 1), true).first;
        // The right end of the text is measured, since it moves with both the position and the
        // size of the letters.
        text[i] = ink(image.copy(0, int(3300 * z / 15), image.width(), int(300 * z / 15)), true).second;
    }
    EXPECT_NEAR(frame[0], 100, 1);
    EXPECT_NEAR(frame[1], 200, 1);
    EXPECT_NEAR(text[1], 2 * text[0], 2);
}

TEST(PageDrawing, ReplayDrawsOnePageInItsOrder)
{
    PreviewLists lists;
    lists.TextItems.append(textItem("HHHH", 1500, 1500, 3000, 0));
    // The same text at the same place, but on page 2, where no picture covers it: its ink shows
    // that the picture stayed on page 1.
    PreviewTextItem onTwo = textItem("HHHH", 1500, 1500, 3000, 0);
    onTwo.Page = 2;
    lists.TextItems.append(onTwo);
    QImage yellow(4, 4, QImage::Format_RGB32);
    yellow.fill(Qt::yellow);
    PreviewPictureItem picture;
    picture.Picture = Picture(yellow);
    // The box from 1400 to 3400 across and 1400 to 2000 down is larger than the text's ink on all
    // sides, so any dark pixel left over means that the text was drawn after the picture.
    picture.X = picture.Y = 1400;
    picture.Width = 2000;
    picture.Height = 600;
    picture.Page = 1;
    lists.PictureItems.append(picture);
    lists.PictureItems.append(PreviewPictureItem{1400, 2500, Picture(), 2000, 600, 1, 0}); // no picture: nothing

    const auto page = [&](long p) {
        Canvas canvas(4500, 4500, 96);
        DrawPreviewPage(canvas.painter, lists, p, 1);
        return canvas.done();
    };
    // No item has page 0, so that canvas must stay empty.
    const QImage one = page(1), two = page(2), none = page(0);
    EXPECT_EQ(QColor(one.pixel(110, 105)), QColor(Qt::yellow)); // the picture covers the text
    EXPECT_EQ(ink(one, true).first, -1);                     // no dark pixel left
    EXPECT_EQ(QColor(two.pixel(110, 180)), QColor(Qt::white));
    EXPECT_NE(ink(two, true).first, -1);
    EXPECT_EQ(ink(none, true).first, -1);
}

TEST(PageDrawing, PageImageIsTheWholePageBoxAtItsZoom)
{
    PreviewLists lists;
    // A frame reaching the page's far corner: it must be in the picture, not cut at a view.
    lists.LineItems.append(lineItem(1, 1500, 1500, 12000, 15600, 1));
    lists.TextItems.append(textItem("HHHH", 1500, 3300, 3000, 0));
    // A Letter page of 12240 x 15840 twips at zoom 2 and 96 dpi: 1632 x 2112 pixels.
    const QSize box(int(12240 * 2 / 15), int(15840 * 2 / 15));
    const QImage image = PreviewPageImage(lists, 1, 2, box, 96, 96);
    ASSERT_EQ(image.size(), box);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::white));
    // Row 1200 crosses the frame's two sides, at 1500 * 2 / 15 = 200 and 12000 * 2 / 15 = 1600.
    const auto across = ink(image.copy(0, 9000 * 2 / 15, image.width(), 1), true);
    EXPECT_NEAR(across.first, 200, 1);
    EXPECT_NEAR(across.second, 1600, 1);
    // The same page drawn on a canvas of that zoom, pixel for pixel.
    Canvas canvas(12240, 15840, 96, 2);
    DrawPreviewPage(canvas.painter, lists, 1, 2);
    EXPECT_EQ(image, canvas.done());
    EXPECT_TRUE(PreviewPageImage(lists, 1, 2, QSize(0, 10), 96, 96).isNull());
}

TEST(PageDrawing, BarcodesDrawBlackBarsAndTextInTheirColour)
{
    PreviewBarcodeItem red = barcodeItem("EAN13", "590123412345", 50, 2000, 1000);
    red.ForeColor = 255;
    Canvas canvas(4000, 3000, 300);
    DrawBarcodeItem(canvas.painter, red, 1);
    const QImage image = canvas.done();
    // 2120 twips are 441 whole pixels at 300 dpi; two are taken off to keep the count clear of the
    // bars' lower edge.
    const int barsEnd = int((1440 + 680) * 300 / 1440.0) - 2; // bars are 680 twips long here
    int black = 0, redInBars = 0, redBelow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            // Loose bounds, so that the blended edge pixels of small red letters count as well.
            // Black is compared exactly.
            const bool isRed = c.red() > 150 && c.green() < 110 && c.blue() < 110;
            black += c == QColor(Qt::black);
            (y < barsEnd ? redInBars : redBelow) += isRed;
        }
    EXPECT_GT(black, 1000);
    EXPECT_EQ(redInBars, 0);
    EXPECT_GT(redBelow, 50);

    // A value the encoder refuses: the white box alone, and no message.
    Canvas refused(4000, 3000, 300);
    // Grey below makes the white box visible; on white paper a box that was not drawn would pass.
    refused.painter.fillRect(QRectF(0, 0, 4000, 3000), Qt::gray);
    DrawBarcodeItem(refused.painter, barcodeItem("EAN13", "59012341234", 50, 2000, 1000), 1);
    const QImage box = refused.done();
    EXPECT_EQ(QColor(box.pixel(300 * 2400 / 1440, 300 * 1900 / 1440)), QColor(Qt::white));
    EXPECT_EQ(QColor(box.pixel(10, 10)), QColor(Qt::gray));
    EXPECT_EQ(ink(box, true).first, -1);
}

TEST(PageDrawing, BarcodesScanAsTheirData)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty()) << "zbar-tools is a test package";
    const struct {
        const char* type;
        const char* value;
        // What the reader reports, not what was encoded: the EAN 13 value gains its check digit 7
        // and its add-on is a symbol of its own, and the first character of the CODE128 value is
        // not part of the data.
        QStringList expected;
    } cases[] = {
        {"Code39s", "STOCK-42", {"STOCK-42"}},
        {"EAN13", "59012341234512", {"12", "5901234123457"}},
        {"CODE128", "\u00CCInvoice 0000123", {"Invoice 0000123"}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases)
        for (const int orientation : {50, 51}) {
            PreviewBarcodeItem item = barcodeItem(c.type, QString::fromUtf8(c.value), orientation, 0, 0);
            // The symbol is encoded first to learn its length, then the box is made 14 twips to
            // the module, nearly 3 pixels at 300 dpi. Orientation 51 takes that length as its
            // height.
            const int modules = EncodeBarcodeItem(BarcodeSpecOf(item)).modules.size();
            (orientation == 50 ? item.Width : item.Height) = modules * 14.0;
            (orientation == 50 ? item.Height : item.Width) = 1440;
            // An inch of margin on either side of the item, matching its Left and Top of 1440.
            Canvas canvas(item.Width + 2880, item.Height + 2880, 300);
            DrawPreviewPage(canvas.painter, [&] {
                PreviewLists l;
                l.BarcodeItems.append(item);
                return l;
            }(), 1, 1);
            EXPECT_EQ(ZbarScan(canvas.done(), dir.filePath(QString("%1.png").arg(++n))), c.expected)
                << c.type << " " << orientation;
        }
}

TEST(PageDrawing, PrintJobHoldsExactlyTheRange)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils is a test package";
    PreviewLists lists;
    for (int p = 1; p <= 3; ++p) {
        PreviewTextItem t = textItem(QString("Page%1").arg(p), 1440, 2880, 3000, 0);
        t.Page = p;
        lists.TextItems.append(t);
    }
    QTemporaryDir dir;
    const struct {
        long from, to;
        const char* texts;
    } cases[] = {{1, 3, "Page1 Page2 Page3"}, {2, 3, "Page2 Page3"}, {3, 3, "Page3"}};
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("%1.pdf").arg(++n));
        {
            // The inner block destroys the writer before the tools open the file; until then the
            // PDF may be unfinished.
            QPdfWriter pdf(path);
            pdf.setPageSize(QPageSize(QPageSize::Letter));
            // Without margins the page's origin is the corner of the paper, on which the positions
            // checked below rely.
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            ASSERT_TRUE(PrintPreviewPages(pdf, lists, c.from, c.to));
        }
        const QString info = RunTool("pdfinfo", {path});
        // The line end in the pattern closes the number, so that 1 page cannot match the start of
        // 10.
        EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(c.to - c.from + 1)))) << info.toStdString();
        EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString();
        const QString bbox = RunTool("pdftotext", {"-bbox", path, "-"});
        QStringList words;
        const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]+)</word>");
        for (auto it = word.globalMatch(bbox); it.hasNext();) {
            const auto m = it.next();
            words << m.captured(3);
            // 1440 twips across: an inch, 72 points, at full size.
            EXPECT_NEAR(m.captured(1).toDouble(), 72, 1.5) << m.captured(3).toStdString();
            EXPECT_NEAR(m.captured(2).toDouble(), 144, 4) << m.captured(3).toStdString();
        }
        // The words come in page order, so this checks which pages were printed and their sequence
        // at once.
        EXPECT_EQ(words.join(' '), c.texts);
    }
    // An empty range starts no job.
    const QString empty = dir.filePath("empty.pdf");
    {
        QPdfWriter pdf(empty);
        EXPECT_TRUE(PrintPreviewPages(pdf, lists, 1, 0));
    }
    // The size is 0 for a file that does not exist as well as for an empty one, so either outcome
    // passes.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}
