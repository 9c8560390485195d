/*
 * Keeps the rectangle's settings in its own members and the inner line's in line_; each setter
 * stores its value and asks for a repaint. paintEvent then layers back, fill pattern and border,
 * with the line last, while resizeEvent keeps the child picture at the control's size. Only the
 * rectangle's settings go through ReadProperties and WriteProperties.
 */
#include "shapem.h"

#include "core/base/bgrcolor.h"
#include "core/base/twips.h"

#include <QPainter>
#include <algorithm>

ShapeM::ShapeM(int index, QWidget* parent) : ElementControl(index, parent), picture_(new QWidget(this))
{
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->hide();
    // The inner line stays hidden until setLineVisible(true).
    line_.visible = false;
    resize(TwipsToPixels(1236), TwipsToPixels(612));
}

void ShapeM::setShape(int v) { shape_ = v; update(); }
void ShapeM::setBorderColor(long v) { borderColor_ = v; update(); }
void ShapeM::setBackColor(long v) { backColor_ = v; update(); }
void ShapeM::setBackstyle(int v) { backStyle_ = v; update(); }
void ShapeM::setBorderStyle(int v) { borderStyle_ = v; update(); }
void ShapeM::setBorderWidth(int v) { borderWidth_ = v; update(); }
void ShapeM::setDrawMode(int v) { drawMode_ = v; update(); }
void ShapeM::setFillColor(long v) { fillColor_ = v; update(); }
void ShapeM::setFillStyle(int v) { fillStyle_ = v; update(); }
void ShapeM::setShapeVisible(bool v) { shapeVisible_ = v; update(); }
void ShapeM::setLBorderColor(long v) { line_.borderColor = v; update(); }
void ShapeM::setLBorderStyle(int v) { line_.borderStyle = v; update(); }
void ShapeM::setLBorderWidth(int v) { line_.borderWidth = v; update(); }
void ShapeM::setLDrawMode(int v) { line_.drawMode = v; update(); }
void ShapeM::setLX1(float v) { line_.x1 = v; update(); }
void ShapeM::setLX2(float v) { line_.x2 = v; update(); }
void ShapeM::setLY1(float v) { line_.y1 = v; update(); }
void ShapeM::setLY2(float v) { line_.y2 = v; update(); }
void ShapeM::setLineVisible(bool v) { line_.visible = v; update(); }

void ShapeM::ReadProperties(const QVariantMap& bag)
{
    // The default is wrapped with fromValue because QVariant has no constructor for long. A value
    // that does not convert to a number reads as 0, not as the default.
    const auto num = [&](const char* key, long def) { return bag.value(QLatin1String(key), QVariant::fromValue(def)).toLongLong(); };
    shape_ = int(num("Shape", 0));
    borderColor_ = long(num("BorderColor", 0));
    // Map keys are case-sensitive, so this lower-case "c" must match the spelling in
    // WriteProperties.
    backColor_ = long(num("Backcolor", 0x00FFFFFF));
    backStyle_ = int(num("BackStyle", 1));
    borderStyle_ = int(num("BorderStyle", 1));
    borderWidth_ = int(num("BorderWidth", 1));
    drawMode_ = int(num("DrawMode", 13));
    fillColor_ = long(num("FillColor", 0x00FFC0C0));
    fillStyle_ = int(num("FillStyle", 0));
    shapeVisible_ = bag.value(QStringLiteral("ShapeVisible"), true).toBool();
    update();
}

void ShapeM::WriteProperties(QVariantMap& bag) const
{
    bag.insert(QStringLiteral("Shape"), shape_);
    bag.insert(QStringLiteral("BorderColor"), qlonglong(borderColor_));
    bag.insert(QStringLiteral("Backcolor"), qlonglong(backColor_));
    bag.insert(QStringLiteral("BackStyle"), backStyle_);
    bag.insert(QStringLiteral("BorderStyle"), borderStyle_);
    bag.insert(QStringLiteral("BorderWidth"), borderWidth_);
    bag.insert(QStringLiteral("DrawMode"), drawMode_);
    bag.insert(QStringLiteral("FillColor"), qlonglong(fillColor_));
    bag.insert(QStringLiteral("FillStyle"), fillStyle_);
    bag.insert(QStringLiteral("ShapeVisible"), shapeVisible_);
}

void ShapeM::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (shapeVisible_) {
        const QPen pen = ControlPen(borderColor_, borderStyle_, borderWidth_);
        // The border lies inside the control, as the frame fills it.
        const qreal inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
        // Half the pen lies on each side of the path. With a pen 3 pixels wide the inset is 1.5,
        // so a control 100 pixels wide gets a box 97 wide and the border's outer edge meets the
        // control's.
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // A sixth of the shorter side: a box of 60 by 30 gets corners of radius 5.
        const qreal radius = std::min(box.width(), box.height()) / 6;
        const auto draw = [&](QPainter& painter) {
            if (shape_ == 4)
                painter.drawRoundedRect(box, radius, radius);
            else
                painter.drawRect(box);
        };
        p.setRenderHint(QPainter::Antialiasing, shape_ == 4);
        // Back and fill are drawn without a pen, so that the border is stroked once, over both.
        p.setPen(Qt::NoPen);
        if (backStyle_ == 1) {
            p.setBrush(BgrToColor(backColor_));
            draw(p);
        }
        // A hatched pattern leaves gaps through which the back painted before it shows.
        const Qt::BrushStyle fill = ControlFillPattern(fillStyle_);
        if (fill != Qt::NoBrush) {
            p.setBrush(QBrush(BgrToColor(fillColor_), fill));
            draw(p);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(pen);
        draw(p);
    }
    // Shape 4 leaves smoothing on, so it is switched off for the line. The line is outside the
    // block above and does not depend on shapeVisible_.
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawControlLine(p, line_);
}

void ShapeM::resizeEvent(QResizeEvent* e)
{
    picture_->setGeometry(rect());
    ElementControl::resizeEvent(e);
}
