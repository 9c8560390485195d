#pragma once
// Indexed images (1 and 8 bits a pixel) whose colour table is shorter than their pixels can
// index, as damaged bitmaps and picture files give them: Qt's drawing looks colours up without
// a bound, so every indexed image the program draws goes through here first.
#include <QImage>

// The image with a colour table of 2^depth entries, the missing ones opaque black; any other
// image as it is.
QImage WithFullColorTable(QImage image);
