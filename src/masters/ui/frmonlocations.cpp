/*
 * Keeps a centred label and a grid stacked in a dialog, recomputing both places from the window's
 * size at each resize event.
 */
#include "frmonlocations.h"

#include "core/base/twips.h"
#include "lists/ui/listgrid.h"

#include <QLabel>

namespace {
int px(double twips) { return TwipsToPixels(twips); }
} // namespace

frmOnLocations::frmOnLocations(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmOnLocations");
    setWindowTitle("On Locations");
    lblProduct_ = new QLabel(this);
    lblProduct_->setObjectName("lblProduct");
    lblProduct_->setAlignment(Qt::AlignCenter);
    lblProduct_->setGeometry(px(10), px(10), px(4000), px(255));
    grid_ = new ListGrid(this);
    // The grid has no place yet: the resize event that Qt sends when the window is first shown
    // gives it one.
    resize(px(4500), px(3600));
}

void frmOnLocations::Form_Resize()
{
    // The label across the top, the grid under it down to 20 twips above the bottom.
    const int w = qMax(1, width() - px(20));
    lblProduct_->setGeometry(px(10), px(10), w, lblProduct_->height());
    // QRect::bottom() is the last pixel row inside the label, hence the 1.
    const int top = lblProduct_->geometry().bottom() + 1 + px(10);
    grid_->setGeometry(lblProduct_->x(), top, w, qMax(1, height() - px(20) - top));
}

void frmOnLocations::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}
