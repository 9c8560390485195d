#include "barcodebox.h"

#include <QPainter>

BarcodeBox::BarcodeBox(QWidget* parent) : QWidget(parent), back_(Qt::white)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarcodeBox::setBackColor(const QColor& c)
{
    back_ = c;
    update();
}

void BarcodeBox::setDrawing(const QImage& drawing)
{
    drawing_ = drawing;
    drawn_ = true;
    update();
}

void BarcodeBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A drawn box stays white where its drawing does not reach (it was resized since).
    p.fillRect(rect(), drawn_ ? QColor(Qt::white) : back_);
    if (drawn_)
        p.drawImage(0, 0, drawing_);
}
