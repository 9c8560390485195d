#pragma once
// Pictures compared with a reference drawn by another program: the share of places where they
// differ, and the box of the pixels of one colour.
#include <QImage>
#include <QRect>
#include <cstdlib>

// The share of pixels that differ by more than a quarter of the range in a channel after both
// pictures are reduced to a quarter of the reference's size: edges drawn a pixel apart and other
// antialiasing do not count, a shape missing or misplaced does.
inline double DifferingShare(const QImage& ours, const QImage& reference)
{
    const QSize small = reference.size() / 4;
    const QImage a = ours.convertToFormat(QImage::Format_RGB32).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 differing = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 || std::abs(qBlue(p) - qBlue(q)) > 64)
                ++differing;
        }
    return double(differing) / (qint64(small.width()) * small.height());
}

// The box of the pixels near a colour (the cores of glyphs drawn in it, not their edges).
inline QRect InkOf(const QImage& image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) + std::abs(qBlue(p) - qBlue(colour)) < 24)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}
