/*
 * Paints the designer's bands, dividers and rulers and turns pointer events on a divider into
 * signals in twips. The band copies a picture prepared by redrawDots, while the ruler draws its
 * text afresh from marks_ on each repaint.
 */
#include "surfacewidgets.h"

#include "core/base/bgrcolor.h"
#include "core/base/twips.h"
#include "printing/render/modfunctions.h"
#include "printing/render/printtemplate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
// The position is cut to a whole pixel before it is converted: at 15 twips a pixel, 10.7 becomes
// 10 and then 150.
QPoint twipsOf(const QPointF& p) { return {int(std::lround(PixelsToTwips(int(p.x())))), int(std::lround(PixelsToTwips(int(p.y()))))}; }
} // namespace

DesignBand::DesignBand(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    // Tells Qt not to clear the widget first, so paintEvent has to cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DesignBand::redrawDots(int widthTwips, int heightTwips, int step)
{
    dots_ = DotGridPoints(widthTwips, heightTwips, step);
    // At least one pixel each way, since a QImage without area is null and cannot be drawn into.
    picture_ = QImage(std::max(1, TwipsToPixels(widthTwips)), std::max(1, TwipsToPixels(heightTwips)), QImage::Format_RGB32);
    picture_.fill(BgrToColor(WindowBackground));
    const QRgb black = qRgb(0, 0, 0);
    for (const QPoint& d : dots_) {
        const int x = TwipsToPixels(d.x()), y = TwipsToPixels(d.y());
        // A dot on the far edge can convert to a pixel just outside the picture, where setPixel
        // must not be called.
        if (picture_.valid(x, y))
            picture_.setPixel(x, y, black);
    }
    update();
}

void DesignBand::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // The picture may be smaller than the widget, and does not exist before the first redrawDots;
    // the background covers the rest.
    p.fillRect(e->rect(), BgrToColor(WindowBackground));
    p.drawImage(0, 0, picture_);
}

DividerStrip::DividerStrip(const QString& name, Qt::Orientation dragged, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setCursor(dragged == Qt::Vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void DividerStrip::paintEvent(QPaintEvent*)
{
    // A strip a shade darker than the window, so that it shows where to grab.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button).darker(115));
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the
    // -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DividerStrip::mousePressEvent(QMouseEvent* e) { emit pressed(twipsOf(e->position())); }
// Mouse tracking is not switched on here, so moves arrive only while a button is held.
void DividerStrip::mouseMoveEvent(QMouseEvent* e) { emit moved(twipsOf(e->position())); }
void DividerStrip::mouseReleaseEvent(QMouseEvent* e) { emit released(twipsOf(e->position())); }

RulerStrip::RulerStrip(const QString& name, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation)
{
    setObjectName(name);
    // Without tracking, mouseMoveEvent would not run for a pointer passing with no button held,
    // and the override would stay.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerStrip::setMarks(const QList<RulerMark>& marks)
{
    marks_ = marks;
    update();
}

void RulerStrip::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), BgrToColor(WindowBackground));
    QFont f = font();
    f.setPointSizeF(7);
    p.setFont(f);
    p.setPen(BgrToColor(-2147483640)); // window text
    const int ascent = p.fontMetrics().ascent();
    for (const RulerMark& m : marks_) {
        // The text's top-left corner at the mark: 20 twips down the horizontal ruler, 30
        // across the vertical one.
        const QPoint at = orientation_ == Qt::Horizontal ? QPoint(TwipsToPixels(m.position), TwipsToPixels(20))
                                                         : QPoint(TwipsToPixels(30), TwipsToPixels(m.position));
        // drawText places the baseline, so the ascent is added to bring the text's top to the
        // mark.
        p.drawText(at + QPoint(0, ascent), m.text);
    }
}

void RulerStrip::mouseMoveEvent(QMouseEvent* e)
{
    // Pointer shapes set for the whole program by the element handles end over the rulers.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QWidget::mouseMoveEvent(e);
}
