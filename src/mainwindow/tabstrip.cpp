/*
 * Paints a two-tab strip over a filled body and turns presses near its top into a side number.
 * DrawTabs stores the side in active_ and schedules a repaint, and paintEvent reads it from there.
 * A press emits sidePressed but leaves active_ alone, so the highlight moves when DrawTabs is
 * called.
 */
#include "tabstrip.h"

#include "core/base/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

TabStrip::TabStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("Tabbed");
}

void TabStrip::DrawTabs(int activeSide)
{
    // Any value other than 1 selects side 0, so active_ always matches one of the two sides that
    // paintEvent loops over.
    active_ = activeSide == 1 ? 1 : 0;
    update();
}

void TabStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const int tabH = TwipsToPixels(400);
    const int bodyTop = tabH - 6;
    const int cut = 10;
    const QColor fill(255, 224, 192);
    const QColor grey(128, 128, 128);

    // Body: filled, black frame, grey and white inner edges.
    p.fillRect(QRect(0, bodyTop, w, h - bodyTop), fill);
    p.setPen(Qt::black);
    p.drawRect(0, bodyTop, w - 1, h - bodyTop - 1);
    p.setPen(Qt::white);
    p.drawLine(1, bodyTop + 1, w - 2, bodyTop + 1);
    p.drawLine(1, bodyTop + 1, 1, h - 2);
    p.setPen(grey);
    p.drawLine(w - 2, bodyTop + 1, w - 2, h - 2);
    p.drawLine(1, h - 2, w - 2, h - 2);

    // With an odd width the right tab takes the spare pixel: for w = 101 the left spans 0 to 49
    // and the right 50 to 100.
    const int half = w / 2;
    for (int side = 0; side < 2; ++side) {
        const bool active = side == active_;
        const int x0 = side * half;
        const int x1 = side == 0 ? half - 1 : w - 1;
        const QPolygon outline({QPoint(x0, bodyTop), QPoint(x0, cut), QPoint(x0 + cut, 0),
                                QPoint(x1 - cut, 0), QPoint(x1, cut), QPoint(x1, bodyTop)});
        p.setBrush(fill);
        p.setPen(Qt::black);
        p.drawPolygon(outline);
        const int edge = active ? 2 : 1;
        p.setPen(QPen(Qt::white, edge));
        p.drawLine(x0 + 1, bodyTop, x0 + 1, cut);
        p.drawLine(x0 + 1, cut, x0 + cut, 1);
        p.drawLine(x0 + cut, 1, x1 - cut, 1);
        p.setPen(QPen(grey, edge));
        p.drawLine(x1 - 1, cut, x1 - 1, bodyTop);
        if (active) {
            // The active tab is open towards the body.
            p.setPen(fill);
            // Paints over the black line that the body frame and the outline leave at bodyTop, so
            // it must come after both.
            p.drawLine(x0 + 2, bodyTop, x1 - 2, bodyTop);
        }
        QFont f = font();
        f.setPointSize(8);
        f.setBold(active);
        p.setFont(f);
        p.setPen(active ? QColor(Qt::black) : QColor(64, 64, 64));
        p.drawText(QPoint(x0 + 20, 6 + p.fontMetrics().ascent()), side == 0 ? "Actions" : "Lists");
    }
}

void TabStrip::mousePressEvent(QMouseEvent* e)
{
    if (e->position().y() > TwipsToPixels(500))
        return;
    emit sidePressed(e->position().x() < width() / 2.0 ? 0 : 1);
}
