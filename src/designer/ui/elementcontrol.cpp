/*
 * Turns Qt's mouse, key and resize events into signals with button and shift bits and positions in
 * twips, and turns stored colours and style numbers into pens and brush patterns. The mouse and
 * key handlers do not call QWidget's, so these events stay accepted and do not travel on to the
 * parent widget.
 */
#include "elementcontrol.h"

#include "core/base/bgrcolor.h"
#include "core/base/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

int buttonBits(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) | (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftBits(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The fraction of a pixel is cut off first: 10.7 pixels count as 10.
float twips(qreal pixels) { return float(PixelsToTwips(int(pixels))); }

} // namespace

QPen ControlPen(long color, int borderStyle, int borderWidth)
{
    static const Qt::PenStyle styles[] = {Qt::NoPen,       Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
    QPen pen(BgrToColor(color));
    // The style number is the index into the table; one outside 0 to 6 draws a solid line.
    pen.setStyle(borderStyle >= 0 && borderStyle <= 6 ? styles[borderStyle] : Qt::SolidLine);
    // A stored width of 0 or less still draws one pixel wide.
    pen.setWidth(std::max(1, borderWidth));
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

Qt::BrushStyle ControlFillPattern(int fillStyle)
{
    static const Qt::BrushStyle patterns[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,
                                              Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // An unknown fill style fills nothing, so what lies behind stays visible.
    return fillStyle >= 0 && fillStyle <= 7 ? patterns[fillStyle] : Qt::NoBrush;
}

void DrawControlLine(QPainter& painter, const ControlLine& line)
{
    if (!line.visible)
        return;
    painter.setPen(ControlPen(line.borderColor, line.borderStyle, line.borderWidth));
    painter.drawLine(QPointF(TwipsToPixels(line.x1), TwipsToPixels(line.y1)),
                     QPointF(TwipsToPixels(line.x2), TwipsToPixels(line.y2)));
}

ElementControl::ElementControl(int index, QWidget* parent) : QWidget(parent), index_(index)
{
    // A plain QWidget takes no focus, and without it keyPressEvent would not be reached by a click
    // on the control.
    setFocusPolicy(Qt::ClickFocus);
}

void ElementControl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    emit Resize();
}

void ElementControl::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown(buttonBits(e->button()), shiftBits(e->modifiers()), twips(e->position().x()), twips(e->position().y()));
}

void ElementControl::mouseMoveEvent(QMouseEvent* e)
{
    // Passes all buttons held, where press and release pass the one that changed: a move with left
    // and right down gives 1 + 2 = 3.
    emit MouseMove(buttonBits(e->buttons()), shiftBits(e->modifiers()), twips(e->position().x()), twips(e->position().y()));
}

void ElementControl::mouseReleaseEvent(QMouseEvent* e)
{
    emit MouseUp(buttonBits(e->button()), shiftBits(e->modifiers()), twips(e->position().x()), twips(e->position().y()));
}

void ElementControl::keyPressEvent(QKeyEvent* e) { emit KeyDown(e->key(), shiftBits(e->modifiers())); }
