#pragma once
// The line element of the template designer: a widget (a box around the line) that draws one
// line between two points in twips inside it. The owner sets the points; resizing the box
// leaves them where they are. Mouse and key events are passed on as ShapeM does.
// Does not: fill its box. Its back colour (system colour 9) is kept but not drawn, so a line
// never hides what lies under its box; draw modes other than 13 draw as 13.
#include "elementcontrol.h"

#include <QVariantMap>

class LineM : public ElementControl {
    Q_OBJECT
public:
    explicit LineM(int index = 0, QWidget* parent = nullptr);

    long BackColor() const { return backColor_; }

    long BorderColor() const { return line_.borderColor; }
    void setBorderColor(long v);
    int BorderStyle() const { return line_.borderStyle; }
    void setBorderStyle(int v);
    int BorderWidth() const { return line_.borderWidth; }
    void setBorderWidth(int v);
    int DrawMode() const { return line_.drawMode; }
    void setDrawMode(int v);
    bool LineVisible() const { return line_.visible; }
    void setLineVisible(bool v);
    float LX1() const { return line_.x1; }
    void setLX1(float v);
    float LX2() const { return line_.x2; }
    void setLX2(float v);
    float LY1() const { return line_.y1; }
    void setLY1(float v);
    float LY2() const { return line_.y2; }
    void setLY2(float v);

    // Stored keys "BorderColor", "BorderStyle", "BorderWidth", "DrawMode", "LineVisible"
    // (a black solid visible line of width 1 by default); the end points are not stored.
    void ReadProperties(const QVariantMap& bag);
    void WriteProperties(QVariantMap& bag) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    long backColor_ = -2147483639; // &H80000009
    ControlLine line_;
};
