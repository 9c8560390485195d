/*
 * Holds the line's look and end points in line_. The setters and ReadProperties change it and ask
 * for a repaint, and paintEvent hands it to DrawControlLine.
 */
#include "linem.h"

#include <QPainter>

LineM::LineM(int index, QWidget* parent) : ElementControl(index, parent)
{
    // Starts as a horizontal line: both ends lie 180 twips down, and x runs from 180 to 1512, a
    // length of 1332 twips.
    line_.x1 = 180;
    line_.y1 = 180;
    line_.x2 = 1512;
    line_.y2 = 180;
}

void LineM::setBorderColor(long v) { line_.borderColor = v; update(); }
void LineM::setBorderStyle(int v) { line_.borderStyle = v; update(); }
void LineM::setBorderWidth(int v) { line_.borderWidth = v; update(); }
void LineM::setDrawMode(int v) { line_.drawMode = v; update(); }
void LineM::setLineVisible(bool v) { line_.visible = v; update(); }
void LineM::setLX1(float v) { line_.x1 = v; update(); }
void LineM::setLX2(float v) { line_.x2 = v; update(); }
void LineM::setLY1(float v) { line_.y1 = v; update(); }
void LineM::setLY2(float v) { line_.y2 = v; update(); }

void LineM::ReadProperties(const QVariantMap& bag)
{
    // An absent key resets its value to the default rather than keeping the earlier one; the end
    // points stay untouched.
    line_.borderColor = long(bag.value(QStringLiteral("BorderColor"), 0).toLongLong());
    line_.borderStyle = bag.value(QStringLiteral("BorderStyle"), 1).toInt();
    line_.borderWidth = bag.value(QStringLiteral("BorderWidth"), 1).toInt();
    line_.drawMode = bag.value(QStringLiteral("DrawMode"), 13).toInt();
    line_.visible = bag.value(QStringLiteral("LineVisible"), true).toBool();
    update();
}

void LineM::WriteProperties(QVariantMap& bag) const
{
    // The cast is needed because QVariant has no constructor that takes a long.
    bag.insert(QStringLiteral("BorderColor"), qlonglong(line_.borderColor));
    bag.insert(QStringLiteral("BorderStyle"), line_.borderStyle);
    bag.insert(QStringLiteral("BorderWidth"), line_.borderWidth);
    bag.insert(QStringLiteral("DrawMode"), line_.drawMode);
    bag.insert(QStringLiteral("LineVisible"), line_.visible);
}

void LineM::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawControlLine(p, line_);
}
