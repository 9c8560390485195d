#pragma once
// Twips of the designer's model to the pixels its widgets are placed in, and back.
#include "core/base/twips.h"

#include <QRect>
#include <algorithm>
#include <cmath>

inline QRect PixelRect(const QRect& twips)
{
    return QRect(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), std::max(0, TwipsToPixels(twips.width())),
                 std::max(0, TwipsToPixels(twips.height())));
}

inline int WholeTwips(int pixels) { return int(std::lround(PixelsToTwips(pixels))); }
