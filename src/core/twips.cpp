/*
 * Converts sizes at the primary screen's logical DPI, or at 96 without one, where 15 twips make
 * one pixel.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
double dpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double d = s ? s->logicalDotsPerInch() : 0.0;
    return d > 0 ? d : 96.0;
}
} // namespace

int TwipsToPixels(double twips) { return int(std::lround(twips * dpi() / 1440.0)); }
double PixelsToTwips(int pixels) { return pixels * 1440.0 / dpi(); }
