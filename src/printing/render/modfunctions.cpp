/*
 * Rewrites free text into and out of its stored template form, and turns texts and pictures by an
 * angle. Both text routines meet in drawTurned, which moves and rotates the painter and leaves it
 * so; the callers therefore wrap it in save and restore. The picture routines write straight into
 * the pixels of the image they are given.
 */
#include "modfunctions.h"

#include "core/base/twips.h"

#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>

QString EncodeLayoutText(const QString& text)
{
    // A CR LF pair leaves a single mark, which decoding widens to CR LF again; a lone carriage
    // return also comes back as CR LF.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char(','))
            out += QLatin1Char('~');
        else if (c == QLatin1Char('\r'))
            out += LayoutBreak;
        else if (c != QLatin1Char('\n'))
            out += c;
    }
    return out;
}

QString DecodeLayoutText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == LayoutBreak)
            out += QLatin1String("\r\n");
        else if (c == QLatin1Char('~'))
            out += QLatin1Char(',');
        else
            out += c;
    }
    return out;
}

// An angle of 12.25 gives 122.5 and so 122 under the default rounding mode.
int EscapementTenths(double angle) { return int(std::nearbyint(angle * 10)); }

namespace {
// Text with its top-left corner at the painter's origin, turned counter-clockwise as the page
// is seen (Qt's y axis points down, so the turn is negative).
void drawTurned(QPainter& painter, const QString& text, double x, double y, double degrees)
{
    painter.translate(x, y);
    painter.rotate(-degrees);
    // drawText takes the baseline, so the ascent pushes the text down until its top edge sits on
    // the origin, the point it turns about.
    painter.drawText(QPointF(0, QFontMetricsF(painter.font(), painter.device()).ascent()), text);
}
} // namespace

bool TextOutRotated(QPainter& painter, const QString& text, double x, double y, double angle)
{
    if (!painter.isActive())
        return false;
    painter.save();
    drawTurned(painter, text, x, y, EscapementTenths(angle) / 10.0);
    painter.restore();
    return true;
}

void PrintRotatedText(QPainter& painter, const QString& text, int x, int y, int angle)
{
    if (!painter.isActive())
        return;
    painter.save();
    // The point size as a height in screen pixels; every other property of the font plain.
    QFont font(painter.font().family());
    // Points times 20 are twips, divided here by the twips of one pixel. The lower bound matters
    // because a font sized in pixels reports -1 points, and setPixelSize takes only sizes above 0.
    font.setPixelSize(std::max(1, int(std::nearbyint(painter.font().pointSizeF() * 20 / PixelsToTwips(1)))));
    painter.setFont(font);
    drawTurned(painter, text, x, y, angle);
    painter.restore();
}

void RotatePicture(const QImage& source, QImage& target, float angle)
{
    if (source.isNull() || target.isNull())
        return;
    const auto round = [](double v) { return int(std::nearbyint(v)); };
    const int sx = round(source.width() / 2.0), sy = round(source.height() / 2.0);
    const int tx = round(target.width() / 2.0), ty = round(target.height() / 2.0);
    const int n = std::max(target.width(), target.height());
    const int limit = round(n / 2.0 - 1);
    const auto copy = [&](int fx, int fy, int toX, int toY) {
        if (source.valid(fx, fy) && target.valid(toX, toY))
            target.setPixel(toX, toY, source.pixel(fx, fy));
    };
    // Walks one quadrant of offsets in the target and fetches each pixel from the source, so
    // rounding leaves no holes between turned pixels. The four copies are the same offset at
    // quarter turns, which saves three trigonometric steps.
    for (int j = 0; j <= limit; ++j) {
        for (int i = 0; i <= limit; ++i) {
            // The fixed angle, a quarter turn, stands in where j is 0 and the division would fail.
            const double a = j != 0 ? std::atan(double(i) / j) : 1.5707964;
            const int r = round(std::sqrt(double(j) * j + double(i) * i));
            const int dx = round(r * std::cos(a + angle));
            const int dy = round(r * std::sin(a + angle));
            copy(sx + dx, sy + dy, tx + j, ty + i);
            copy(sx - dx, sy - dy, tx - j, ty - i);
            copy(sx + dy, sy - dx, tx + i, ty - j);
            copy(sx - dy, sy + dx, tx - i, ty + j);
        }
    }
}

QList<QPoint> DotGridPoints(int width, int height, int step)
{
    step = std::max(1, step);
    QList<QPoint> dots;
    for (int y = 0; y < height; y += step) {
        for (int x = 0; x < width;) {
            // Stepping before appending puts the last dot at or past the width: width 10 and step
            // 4 give 4, 8 and 12. Whoever draws the dots has to test them against the picture, as
            // DrawDotGrid does.
            x += step;
            dots.append(QPoint(x, y));
        }
    }
    return dots;
}

void DrawDotGrid(QImage& picture, int step, const QColor& back)
{
    picture.fill(back);
    const QRgb black = qRgb(0, 0, 0);
    for (const QPoint& p : DotGridPoints(picture.width(), picture.height(), step))
        if (picture.valid(p))
            picture.setPixel(p, black);
}

int ObjectKindCode(const QString& kind)
{
    static const QHash<QString, int> codes{{"VENDOR", 2},     {"PORDER", 3}, {"RECEIVER", 4},
                                           {"PAYMENTVEN", 5}, {"CUSTOMER", 6}, {"ORDER", 7},
                                           {"INVOICE", 8},    {"PAYMENT", 9}, {"PRODUCT", 10}};
    return codes.value(kind.toUpper(), 0);
}
