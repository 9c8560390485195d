/*
 * Draws a small square grip and turns mouse events on it into signals that carry twips. placeAt
 * keeps the position in twips beside the pixel geometry, and bandTwips adds the pointer's offset
 * to it, so the signals use the same coordinates placeAt was given. A ghost grip paints nothing
 * but stays a live widget that still reports the mouse.
 */
#include "handledot.h"

#include "core/base/bgrcolor.h"
#include "core/base/twips.h"
#include "designer/elementgeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

HandleDot::HandleDot(const QString& name, Look look, QWidget* parent) : QWidget(parent), look_(look)
{
    setObjectName(name);
    setMouseTracking(true);
    resize(TwipsToPixels(HandleSize), TwipsToPixels(HandleSize));
    hide();
}

void HandleDot::placeAt(QPoint twips)
{
    place_ = twips;
    setGeometry(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), std::max(1, TwipsToPixels(HandleSize)),
                std::max(1, TwipsToPixels(HandleSize)));
}

void HandleDot::setGhost(bool ghost)
{
    ghost_ = ghost;
    update();
}

QPoint HandleDot::bandTwips(const QPointF& local) const
{
    // The offset is cut to a whole pixel first: at 15 twips a pixel, 3.7 counts as 3 and adds 45.
    return place_ + QPoint(int(std::lround(PixelsToTwips(int(std::floor(local.x()))))),
                           int(std::lround(PixelsToTwips(int(std::floor(local.y()))))));
}

void HandleDot::paintEvent(QPaintEvent*)
{
    if (ghost_)
        return;
    QPainter p(this);
    if (look_ == Highlight) {
        p.fillRect(rect(), BgrToColor(-2147483635)); // &H8000000D, the highlight colour
        return;
    }
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void HandleDot::mousePressEvent(QMouseEvent* e) { emit pressed(e->button(), bandTwips(e->position())); }
void HandleDot::mouseMoveEvent(QMouseEvent* e) { emit moved(e->buttons(), bandTwips(e->position())); }
void HandleDot::mouseReleaseEvent(QMouseEvent* e) { emit released(e->button(), bandTwips(e->position())); }
