/*
 * Converts twips to pixels and back at the primary screen's logical resolution, and to named units
 * by fixed factors.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
double dpi()
{
    // Without a screen 96 dots per inch are assumed, which makes a pixel 15 twips.
    const QScreen* s = QGuiApplication::primaryScreen();
    const double d = s ? s->logicalDotsPerInch() : 0.0;
    return d > 0 ? d : 96.0;
}
} // namespace

int TwipsToPixels(double twips) { return int(std::lround(twips * dpi() / 1440.0)); }
double PixelsToTwips(int pixels) { return pixels * 1440.0 / dpi(); }

float FromTwips(const QString& unit, double twips)
{
    const QString u = unit.toUpper();
    if (u == "TWIP")
        return float(twips);
    if (u == "INCH")
        return float(twips / 1440.0);
    // A centimetre is 566.93 twips, rounded here to 567; ToTwips must use the same factor to undo
    // this.
    if (u == "CM")
        return float(twips / 567.0);
    if (u == "MM")
        return float(twips / 56.7);
    return 0;
}

float ToTwips(const QString& unit, double length)
{
    const QString u = unit.toUpper();
    if (u == "TWIP")
        return float(length);
    if (u == "INCH")
        return float(length * 1440.0);
    if (u == "CM")
        return float(length * 567.0);
    if (u == "MM")
        return float(length * 56.7);
    return 0;
}
