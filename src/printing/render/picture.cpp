/*
 * Holds a bitmap or a shared vector drawing, and a set drawing_ decides which of the two answers.
 * Rendering to an image goes through draw(), so the null and empty-box checks there hold for
 * painters and images alike.
 */
#include "picture.h"

#include <QPainter>
#include <cmath>

Picture::Picture(const QImage& image) : image_(image) {}

Picture::Picture(std::shared_ptr<const VectorDrawing> drawing) : drawing_(std::move(drawing)) {}

bool Picture::isNull() const { return drawing_ ? drawing_->frame.isEmpty() : image_.isNull(); }

QSizeF Picture::sizeInTwips() const
{
    if (drawing_)
        return drawing_->sizeTwips;
    const auto twips = [](int pixels, int dotsPerMeter) {
        // Dots per metre times 0.0254 are dots per inch, and an inch has 1440 twips: 300 pixels at
        // 11811 dots per metre give 1440.
        const double dpi = dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
        return std::round(pixels * 1440.0 / dpi);
    };
    return QSizeF(twips(image_.width(), image_.dotsPerMeterX()), twips(image_.height(), image_.dotsPerMeterY()));
}

void Picture::draw(QPainter& painter, const QRectF& box, const MetafileClock& clock) const
{
    if (isNull() || box.width() <= 0 || box.height() <= 0)
        return;
    if (drawing_)
        drawing_->draw(painter, box, clock);
    else
        painter.drawImage(box, image_);
}

QImage Picture::screenImage() const
{
    if (!drawing_)
        return image_;
    QSizeF pixels = sizeInTwips() / 15;
    // Only oversized drawings shrink, both sides by one factor: 8192 x 2048 becomes 4096 x 1024.
    if (pixels.width() > 4096 || pixels.height() > 4096)
        pixels.scale(4096, 4096, Qt::KeepAspectRatio);
    return toImage(QSize(std::max(1, int(std::lround(pixels.width()))), std::max(1, int(std::lround(pixels.height())))));
}

QImage Picture::toImage(const QSize& pixels, const QColor& background, const MetafileClock& clock) const
{
    if (isNull() || pixels.isEmpty())
        return QImage();
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    QPainter painter(&out);
    if (!drawing_)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), clock);
    return out;
}
