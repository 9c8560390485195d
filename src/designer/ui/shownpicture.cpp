/*
 * Picks the pixel size at which a picture is turned into a pixmap.
 */
#include "shownpicture.h"

#include <algorithm>

QPixmap ShownPicture(const Picture& picture, QSize shown)
{
    if (picture.isNull())
        return QPixmap();
    if (!picture.isVector())
        return QPixmap::fromImage(picture.image());
    QSize pixels = shown.isEmpty() ? picture.screenImage().size() : shown * 2;
    // Shown at 3000 by 1000, a drawing would need 6000 by 2000 and is reduced to 4096 by 1365.
    if (pixels.width() > 4096 || pixels.height() > 4096)
        pixels.scale(4096, 4096, Qt::KeepAspectRatio);
    return QPixmap::fromImage(picture.toImage(pixels.expandedTo(QSize(1, 1))));
}
