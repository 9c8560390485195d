#pragma once
// The enlarged picture of an item (caption "Picture"): the picture in imgProduct, shown at its
// own size or, with "Stretch" ticked, scaled to the window. The window takes its last place
// and size from the per-user settings ("ProductImage" + Left, Top, Width, Height, twips) and
// keeps them when it closes; any key and a double-click on the picture close it.
//
// Does not: keep the picture or the "Stretch" state between openings.
#include <QDialog>
#include <QPixmap>

class QCheckBox;
class QLabel;

class frmProductImage : public QDialog {
    Q_OBJECT
public:
    explicit frmProductImage(QWidget* parent = nullptr);

    // Takes the placement (on construction too); the picture shown.
    void Form_Load();
    void setPicture(const QPixmap& picture);
    void chkStretch_Click();

    QLabel* imgProduct() const { return imgProduct_; }
    QCheckBox* chkStretch() const { return chkStretch_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void Form_Resize();
    void Form_Unload();

    QLabel* imgProduct_ = nullptr;
    QCheckBox* chkStretch_ = nullptr;
    bool unloaded_ = false;
};
