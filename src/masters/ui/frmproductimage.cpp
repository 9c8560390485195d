/*
 * Shows one pixmap in a modal window that remembers its place. The constructor builds the controls
 * and runs Form_Load, which restores the placement and fits the picture label to it; the opener
 * then sets the picture and runs the window. Closing the window and ending it through done() both
 * lead to Form_Unload, which saves the placement once per load.
 */
#include "frmproductimage.h"

#include "core/base/twips.h"
#include "core/ui/windowplacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <cmath>

namespace {

const PlacementKeys Placement{QStringLiteral("ProductImage")};
// The picture ends this far before the window's right and bottom edges.
constexpr int EdgeTwips = 40;

int px(double twips) { return TwipsToPixels(twips); }

} // namespace

frmProductImage::frmProductImage(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmProductImage");
    setWindowTitle("Picture");
    setModal(true);
    // No minimise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    chkStretch_ = new QCheckBox("Stretch", this);
    chkStretch_->setObjectName("chkStretch");
    chkStretch_->setGeometry(px(120), px(60), px(1500), px(260));
    imgProduct_ = new QLabel(this);
    imgProduct_->setObjectName("imgProduct");
    imgProduct_->setFrameShape(QFrame::Box);
    imgProduct_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgProduct_->move(px(120), px(360));
    // The focused child gets a key press before the dialog does, so keyPressEvent alone would miss
    // keys pressed on the check box.
    for (QWidget* w : {static_cast<QWidget*>(chkStretch_), static_cast<QWidget*>(imgProduct_)})
        w->installEventFilter(this);
    connect(chkStretch_, &QCheckBox::clicked, this, &frmProductImage::chkStretch_Click);
    Form_Load();
}

void frmProductImage::Form_Load()
{
    unloaded_ = false;
    RestoreWindowPlacement(this, Placement, QRectF(2000, 2000, 6500, 5500));
    Form_Resize(); // a hidden window gets its resize event only when shown
}

void frmProductImage::setPicture(const QPixmap& picture) { imgProduct_->setPixmap(picture); }

void frmProductImage::chkStretch_Click()
{
    // Scaling stretches the pixmap to the label, whose size follows the window, so the picture's
    // proportions are not kept.
    imgProduct_->setScaledContents(chkStretch_->isChecked());
    Form_Resize();
    imgProduct_->update();
}

void frmProductImage::Form_Resize()
{
    // The label's top left corner stays fixed, and its size never falls below 1 pixel, however
    // small the window gets.
    const QPoint at = imgProduct_->pos();
    imgProduct_->resize(qMax(1, width() - px(EdgeTwips) - at.x()), qMax(1, height() - px(EdgeTwips) - at.y()));
}

void frmProductImage::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmProductImage::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

bool frmProductImage::eventFilter(QObject* watched, QEvent* event)
{
    // Any key closes the window, also on the check box; so does a double-click on the picture.
    if (event->type() == QEvent::KeyPress
        || (event->type() == QEvent::MouseButtonDblClick && watched == imgProduct_)) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmProductImage::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmProductImage::done(int result)
{
    // A dialog that ends without a close event still saves its placement; after closeEvent the
    // flag unloaded_ makes this call do nothing.
    Form_Unload();
    QDialog::done(result);
}

void frmProductImage::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    SaveWindowPlacement(this, Placement);
}
