#pragma once
// A picture of a template image element or a logo: a bitmap, or a vector drawing read from a
// Windows metafile. Copies share their data.
#include "vectordrawing.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <memory>

class QPainter;

class Picture {
public:
    Picture() = default;
    explicit Picture(const QImage& image);
    explicit Picture(std::shared_ptr<const VectorDrawing> drawing);

    bool isNull() const;
    bool isVector() const { return bool(drawing_); }
    // The size the picture is meant to have on paper, twips: a bitmap's by its dots per metre
    // (96 dots per inch when it has none), a drawing's by its frame.
    QSizeF sizeInTwips() const;
    // Draws the picture stretched into box; a null picture draws nothing. clock: the time a
    // drawing's painting has taken (VectorDrawing::draw).
    void draw(QPainter& painter, const QRectF& box, const MetafileClock& clock = {}) const;
    // True once the clock has stopped a painting of the drawing (of this picture or a copy).
    bool paintingStopped() const { return drawing_ && drawing_->paintingStopped(); }
    // The picture stretched to pixels on background; a null image for a null picture or an
    // empty size. clock: as for draw.
    QImage toImage(const QSize& pixels, const QColor& background = Qt::transparent, const MetafileClock& clock = {}) const;
    // The picture at its own size on a screen of 96 dots per inch, no side above 4096 pixels
    // (a bitmap as it is).
    QImage screenImage() const;
    // The bitmap; null for a drawing.
    const QImage& image() const { return image_; }

private:
    QImage image_;
    std::shared_ptr<const VectorDrawing> drawing_;
};
