/*
 * Tests the stored area's title bar against each screen, keeps the area on the first match and
 * otherwise clamps it onto the primary screen.
 */
#include "windowplacement.h"

#include <algorithm>

namespace {
// The part of a title bar that must show to be grabbed with the mouse, in pixels.
constexpr int GrabWidth = 100;
} // namespace

QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens, int titleHeight)
{
    if (screens.isEmpty())
        return stored;
    const QRect title(stored.left(), stored.top() - titleHeight, stored.width(), titleHeight);
    const int needed = std::min(stored.width(), GrabWidth);
    for (const QRect& s : screens) {
        const bool vertically = title.top() >= s.top() && title.bottom() <= s.bottom();
        // QRect::right() is left + width - 1, hence the + 1: spans 0 to 99 and 50 to 199 share 50
        // pixels.
        const int overlap = std::min(title.right(), s.right()) - std::max(title.left(), s.left()) + 1;
        if (vertically && overlap >= needed)
            return stored;
    }
    const QRect& primary = screens.first();
    const int width = std::min(stored.width(), primary.width());
    const int height = std::max(1, std::min(stored.height(), primary.height() - titleHeight));
    const int left = std::clamp(stored.left(), primary.left(), primary.left() + primary.width() - width);
    // std::clamp requires low <= high, and the inner max ensures it when the title bar leaves no
    // room.
    const int top = std::clamp(stored.top(), primary.top() + titleHeight,
                               std::max(primary.top() + titleHeight, primary.top() + primary.height() - height));
    return QRect(left, top, width, height);
}
