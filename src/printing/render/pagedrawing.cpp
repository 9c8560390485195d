/*
 * Draws the items of a preview page with a painter whose unit is the twip, for a screen image or a
 * paged device. SetTwipsScale has to come first, since DrawPreviewPage sets no scale of its own.
 * From there ReplayPage hands each item to PageDrawer, which calls the drawing function for its
 * kind. The zoom z is in the painter's scale already; it is passed along as well because line
 * widths are worked out in whole pixels.
 */
#include "pagedrawing.h"

#include "barcodelayout.h"
#include "pagefonts.h"
#include "core/base/bgrcolor.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>
#include <optional>

namespace {

// One pen pixel: a pixel of the screen at 100 %.
constexpr double kTwipsPerPenPixel = 15;

QString trimmedBlanks(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    // An untouched text is returned as it is, sharing its data instead of copying it.
    return b == 0 && e == s.size() ? s : s.mid(b, e - b);
}

bool hasBreak(const QString& s) { return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')); }

// The lines of a text at CR LF, CR or LF.
QStringList linesOf(const QString& s)
{
    // The result has at least one line, and a break at the end adds an empty one: "a", CR LF, "b",
    // LF gives "a", "b" and "".
    QStringList lines;
    int start = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << s.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines << s.mid(start);
    return lines;
}

// What the texts of a page last set on the painter: consecutive texts mostly share a font and
// a colour, and looking a font up or setting it anew costs more than drawing a short text.
struct TextState {
    // False until the first text is drawn, which forces font and pen to be set whatever the
    // painter held before.
    bool set = false;
    PreviewTextItem font; // the fields that make the font
    std::optional<PageFont> pageFont;
    long color = 0;
};

bool sameFont(const PreviewTextItem& a, const PreviewTextItem& b)
{
    // Decides whether the previous font is kept. A further field that shapes the font must be
    // compared here too, or a text would be drawn in the font of the one before it.
    return a.FontSize == b.FontSize && a.Bold == b.Bold && a.Italic == b.Italic && a.Underline == b.Underline &&
           a.Strikethrough == b.Strikethrough && a.FontName == b.FontName;
}

void drawText(QPainter& painter, const PreviewTextItem& r, TextState& state)
{
    // Comes before the test for empty text, so an item of blanks still shows its background. The
    // values 0 and white paint no box.
    if (r.BackColor > 0 && r.BackColor != 0xFFFFFF && !IsSystemColor(r.BackColor))
        painter.fillRect(QRectF(r.X, r.Y, r.Width, r.Height), BgrToColor(r.BackColor));
    const QString text = trimmedBlanks(r.Text);
    if (text.isEmpty())
        return;
    if (!state.set || !sameFont(state.font, r)) {
        state.pageFont = PageFontOf(r);
        state.font = r;
        painter.setFont(state.pageFont->font);
    }
    if (!state.set || state.color != r.Color) {
        state.color = r.Color;
        painter.setPen(BgrToColor(r.Color));
    }
    state.set = true;
    const QFontMetricsF& m = state.pageFont->metrics;
    const auto draw = [&](const QString& t, double top) {
        double left = r.X;
        // With X 1000, Width 2000 and a text 500 wide, right alignment (1) starts at 2500 and
        // centring (2) at 1750; other values start at X.
        if (r.Align == 1)
            left = r.X + r.Width - m.horizontalAdvance(t);
        else if (r.Align == 2)
            left = r.X + r.Width / 2 - m.horizontalAdvance(t) / 2;
        painter.drawText(QPointF(left, top + m.ascent()), t);
    };
    if (!hasBreak(text)) {
        draw(text, r.Y);
        return;
    }
    double top = r.Y;
    for (const QString& line : linesOf(text)) {
        // The first trimming reached only the ends of the whole text, so each line is trimmed
        // again to align properly. An empty line still moves top down.
        draw(trimmedBlanks(line), top);
        top += m.lineSpacing();
    }
}

class PageDrawer : public PreviewPageVisitor {
public:
    PageDrawer(QPainter& painter, double z) : painter_(painter), z_(z) {}
    // Texts come first and together, so the state they leave holds until the last of them.
    void text(const PreviewTextItem& t) override { drawText(painter_, t, texts_); }
    void line(const PreviewLineItem& l) override { DrawShapeItem(painter_, l, z_); }
    void picture(const PreviewPictureItem& p) override { DrawImageItem(painter_, p, z_); }
    void barcode(const PreviewBarcodeItem& b) override { DrawBarcodeItem(painter_, b, z_); }

private:
    QPainter& painter_;
    double z_;
    // Knows only what drawText sets. DrawShapeItem changes the pen without updating it, so a text
    // following a shape could take the shape's pen for its own.
    TextState texts_;
};

} // namespace

void SetTwipsScale(QPainter& painter, double z, double dpiX, double dpiY)
{
    // There are 1440 twips to the inch, so at 96 dpi and z = 1 a pixel is 15 twips. The scale
    // multiplies the one already set; calling this twice without a restore compounds it.
    painter.scale(z * dpiX / 1440.0, z * dpiY / 1440.0);
}

void SetTwipsScale(QPainter& painter, double z)
{
    const QPaintDevice* d = painter.device();
    SetTwipsScale(painter, z, d ? d->logicalDpiX() : 96, d ? d->logicalDpiY() : 96);
}

void DrawTextItem(QPainter& painter, const PreviewTextItem& item, double)
{
    // A new state makes the text set its own font and pen, at the cost of a font lookup per call.
    TextState fresh;
    drawText(painter, item, fresh);
}

void DrawShapeItem(QPainter& painter, const PreviewLineItem& r, double z)
{
    if (z <= 0)
        return;
    // The width is cut to whole pixels, at least one, then divided by z to undo the painter's
    // zoom. Width 3 at z = 1.5 gives 4.5, so 4 pixels or 40 twips, which a 96 dpi screen shows as
    // 4 pixels again.
    int pixels = int(std::floor(r.Width * z));
    if (pixels <= 0)
        pixels = 1;
    QPen pen(BgrToColor(r.Color));
    pen.setWidthF(pixels * kTwipsPerPenPixel / z);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double x1 = r.X1, y1 = r.Y1, x2 = r.X2, y2 = r.Y2;
    switch (r.Kind) {
    case 0: painter.drawLine(QPointF(x1, y1), QPointF(x2, y2)); return;
    case 2: {
        // The corner radius is an eighth of the height, whatever the width. The sides stop short
        // by it, where the arcs take over; (X1, Y1) is taken as the top-left corner.
        const double q = std::abs(y2 - y1) / 8;
        painter.drawLine(QPointF(x1 + q, y1), QPointF(x2 - q, y1));
        painter.drawLine(QPointF(x1 + q, y2), QPointF(x2 - q, y2));
        painter.drawLine(QPointF(x1, y1 + q), QPointF(x1, y2 - q));
        painter.drawLine(QPointF(x2, y1 + q), QPointF(x2, y2 - q));
        // Quarter circles, angles counter-clockwise from the direction of increasing x.
        const auto arc = [&](double cx, double cy, int from) {
            // Qt counts arc angles in sixteenths of a degree.
            painter.drawArc(QRectF(cx - q, cy - q, 2 * q, 2 * q), from * 16, 90 * 16);
        };
        arc(x1 + q, y1 + q, 90);
        arc(x1 + q, y2 - q, 180);
        arc(x2 - q, y1 + q, 0);
        arc(x2 - q, y2 - q, 270);
        return;
    }
    default: painter.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized()); return;
    }
}

void DrawImageItem(QPainter& painter, const PreviewPictureItem& r, double)
{
    r.Picture.draw(painter, QRectF(r.X, r.Y, r.Width, r.Height));
}

BarcodeSpec BarcodeSpecOf(const PreviewBarcodeItem& r)
{
    BarcodeSpec s;
    s.left = int(std::lround(r.Left));
    s.top = int(std::lround(r.Top));
    s.width = int(std::lround(r.Width));
    s.height = int(std::lround(r.Height));
    s.barcodeType = r.BarcodeType;
    s.value = r.Value;
    s.hideText = r.HideText;
    s.orientation = int(r.Orientation);
    s.fontName = r.FontName;
    s.fontSize = r.FontSize;
    s.bold = r.Bold;
    s.italic = r.Italic;
    s.underline = r.Underline;
    s.strikethrough = r.Strikethrough;
    s.foreColor = BgrToColor(r.ForeColor);
    s.codePage = 0;
    return s;
}

void DrawBarcodeItem(QPainter& painter, const PreviewBarcodeItem& r, double)
{
    PaintBarcode(painter, LayOutBarcode(BarcodeSpecOf(r)));
}

void DrawPreviewPage(QPainter& painter, const PreviewLists& lists, long page, double z)
{
    painter.save();
    // Lines stay unsmoothed while texts and scaled pictures are smoothed; the restore below gives
    // the caller its own hints, pen and font back.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PageDrawer drawer(painter, z);
    ReplayPage(lists, page, drawer);
    painter.restore();
}

QImage PreviewPageImage(const PreviewLists& lists, long page, double z, const QSize& size, double dpiX, double dpiY)
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    SetTwipsScale(painter, z, dpiX, dpiY);
    DrawPreviewPage(painter, lists, page, z);
    return image;
}

bool PrintPreviewPages(QPagedPaintDevice& device, const PreviewLists& lists, long from, long to)
{
    if (from > to)
        return true;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (long page = from; page <= to; ++page) {
        // Saved for each page because the scale would otherwise multiply from page to page.
        painter.save();
        SetTwipsScale(painter, 1);
        DrawPreviewPage(painter, lists, page, 1);
        painter.restore();
        // Asked for between pages only, so no blank page follows the last.
        if (page < to)
            device.newPage();
    }
    return painter.end();
}
