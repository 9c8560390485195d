#pragma once
// The frame element of the template designer: a widget that draws a rectangle (shape 4: a
// rounded rectangle) filling it, with a hidden inner line and a hidden picture that also
// fills it. Its properties pass straight through to those three; colours are &H00BBGGRR
// numbers or system colours (drawn through the palette). Mouse and key events are passed on
// with positions in twips inside the control.
// Does not: draw other shape kinds than the two (ovals, circles and squares draw as
// rectangles), or draw modes other than 13 (each draws as 13; the value is kept).
#include "elementcontrol.h"

#include <QVariantMap>

class ShapeM : public ElementControl {
    Q_OBJECT
public:
    explicit ShapeM(int index = 0, QWidget* parent = nullptr);

    int Shape() const { return shape_; }
    void setShape(int v);
    long BorderColor() const { return borderColor_; }
    void setBorderColor(long v);
    long BackColor() const { return backColor_; }
    void setBackColor(long v);
    int Backstyle() const { return backStyle_; }
    void setBackstyle(int v);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int v);
    int DrawMode() const { return drawMode_; }
    void setDrawMode(int v);
    long FillColor() const { return fillColor_; }
    void setFillColor(long v);
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int v);
    bool ShapeVisible() const { return shapeVisible_; }
    void setShapeVisible(bool v);

    // The hidden inner line.
    long LBorderColor() const { return line_.borderColor; }
    void setLBorderColor(long v);
    int LBorderStyle() const { return line_.borderStyle; }
    void setLBorderStyle(int v);
    int LBorderWidth() const { return line_.borderWidth; }
    void setLBorderWidth(int v);
    int LDrawMode() const { return line_.drawMode; }
    void setLDrawMode(int v);
    float LX1() const { return line_.x1; }
    void setLX1(float v);
    float LX2() const { return line_.x2; }
    void setLX2(float v);
    float LY1() const { return line_.y1; }
    void setLY1(float v);
    float LY2() const { return line_.y2; }
    void setLY2(float v);
    bool LineVisible() const { return line_.visible; }
    void setLineVisible(bool v);

    // The stored settings: keys "Shape", "BorderColor", "Backcolor", "BackStyle",
    // "BorderStyle", "BorderWidth", "DrawMode", "FillColor", "FillStyle", "ShapeVisible"; an
    // absent key reads as the default (a black solid rectangle of width 1, filled solid with
    // &H00FFC0C0 over an opaque white back).
    void ReadProperties(const QVariantMap& bag);
    void WriteProperties(QVariantMap& bag) const;

    // The hidden picture box that fills the control (its geometry follows the control's).
    QWidget* Picture1() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int shape_ = 0;
    long borderColor_ = 0;
    long backColor_ = 0x00FFFFFF;
    int backStyle_ = 1;
    int borderStyle_ = 1;
    int borderWidth_ = 1;
    int drawMode_ = 13;
    long fillColor_ = 0x00FFC0C0;
    int fillStyle_ = 0;
    bool shapeVisible_ = true;
    ControlLine line_;
    QWidget* picture_;
};
