#pragma once
// The barcode element of the designer (picBarCode): a box that shows the picture its barcode
// was last drawn into, and its back colour until it is first drawn. It never draws the barcode
// itself, so a paint never encodes and never reports a refused code.
#include <QImage>
#include <QWidget>

class BarcodeBox : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeBox(QWidget* parent = nullptr);
    void setBackColor(const QColor& c);
    // The drawing to show, in the box's pixels.
    void setDrawing(const QImage& drawing);
    const QImage& drawing() const { return drawing_; }
    bool drawn() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor back_;
    QImage drawing_;
    bool drawn_ = false;
};
