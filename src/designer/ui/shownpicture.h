#pragma once
// The pixmap an image element shows of its picture. The element's picture box stretches it to
// the frame, so a metafile's drawing is drawn at twice the size it is shown at and stays sharp
// when the frame grows; a bitmap is shown as it is.
#include "printing/render/picture.h"

#include <QPixmap>
#include <QSize>

QPixmap ShownPicture(const Picture& picture, QSize shown);
