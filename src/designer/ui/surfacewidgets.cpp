#include "surfacewidgets.h"

#include "pointeroverride.h"

#include "core/base/bgrcolor.h"
#include "core/base/twips.h"
#include "printing/render/modfunctions.h"
#include "printing/render/printtemplate.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
QPoint twipsOf(const QPointF& p) { return {int(std::lround(PixelsToTwips(int(p.x())))), int(std::lround(PixelsToTwips(int(p.y()))))}; }
} // namespace

DesignBand::DesignBand(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    overlay_ = new BandOverlay(this);
}

void DesignBand::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    overlay_->setGeometry(rect());
}

void DesignBand::childEvent(QChildEvent* e)
{
    QWidget::childEvent(e);
    // Elements and handles come and go; what is drawn over them stays in front.
    if (e->type() == QEvent::ChildAdded && overlay_ && e->child() != overlay_)
        overlay_->raise();
}

void DesignBand::mousePressEvent(QMouseEvent* e)
{
    emit mousePressed(e->button(), twipsOf(e->position()), e->globalPosition().toPoint());
}
void DesignBand::mouseMoveEvent(QMouseEvent* e) { emit mouseMoved(e->buttons(), twipsOf(e->position())); }
void DesignBand::mouseReleaseEvent(QMouseEvent* e) { emit mouseReleased(e->button(), twipsOf(e->position())); }

BandOverlay::BandOverlay(QWidget* band) : QWidget(band)
{
    setObjectName(QStringLiteral("overlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(band->rect());
    show();
}

void BandOverlay::toggleRect(const QRect& r)
{
    if (!rects_.removeOne(r))
        rects_.append(r);
    update();
}

void BandOverlay::toggleLine(const QLine& l)
{
    if (!lines_.removeOne(l))
        lines_.append(l);
    update();
}

void BandOverlay::setOutlineRect(const std::optional<QRect>& r)
{
    outlineRect_ = r;
    raise();
    update();
}

void BandOverlay::setOutlineLine(const std::optional<QLine>& l)
{
    outlineLine_ = l;
    raise();
    update();
}

void BandOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Corners as twips, the far edge included in the outline as the rectangle's own edge.
    const auto box = [](const QRect& r) {
        return QRect(QPoint(TwipsToPixels(r.left()), TwipsToPixels(r.top())),
                     QPoint(TwipsToPixels(r.left() + r.width()), TwipsToPixels(r.top() + r.height())));
    };
    const auto line = [](const QLine& l) {
        return QLine(TwipsToPixels(l.x1()), TwipsToPixels(l.y1()), TwipsToPixels(l.x2()), TwipsToPixels(l.y2()));
    };
    for (const QRect& r : rects_)
        p.drawRect(box(r));
    for (const QLine& l : lines_)
        p.drawLine(line(l));
    if (outlineRect_)
        p.drawRect(box(*outlineRect_));
    if (outlineLine_)
        p.drawLine(line(*outlineLine_));
}

void DesignBand::redrawDots(int widthTwips, int heightTwips, int step)
{
    dots_ = DotGridPoints(widthTwips, heightTwips, step);
    picture_ = QImage(std::max(1, TwipsToPixels(widthTwips)), std::max(1, TwipsToPixels(heightTwips)), QImage::Format_RGB32);
    picture_.fill(BgrToColor(WindowBackground));
    const QRgb black = qRgb(0, 0, 0);
    for (const QPoint& d : dots_) {
        const int x = TwipsToPixels(d.x()), y = TwipsToPixels(d.y());
        if (picture_.valid(x, y))
            picture_.setPixel(x, y, black);
    }
    update();
}

void DesignBand::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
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
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DividerStrip::mousePressEvent(QMouseEvent* e) { emit pressed(twipsOf(e->position())); }
void DividerStrip::mouseMoveEvent(QMouseEvent* e) { emit moved(twipsOf(e->position())); }
void DividerStrip::mouseReleaseEvent(QMouseEvent* e) { emit released(twipsOf(e->position())); }

RulerStrip::RulerStrip(const QString& name, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation)
{
    setObjectName(name);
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
        p.drawText(at + QPoint(0, ascent), m.text);
    }
}

void RulerStrip::mouseMoveEvent(QMouseEvent* e)
{
    // Pointer shapes set for the whole program by the element handles end over the rulers.
    ClearAppPointer();
    QWidget::mouseMoveEvent(e);
}
