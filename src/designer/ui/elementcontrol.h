#pragma once
// What the designer's frame and line controls share: the events they pass on (mouse positions
// in twips inside the control, VB-style button and shift bits), and the drawing of their lines
// with the stored colours and styles.
#include <QPen>
#include <QWidget>

class QPainter;

// A line as ShapeM and LineM draw it.
struct ControlLine {
    long borderColor = 0;
    int borderStyle = 1;
    int borderWidth = 1;
    int drawMode = 13;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips inside the control
    bool visible = true;
};

// The pen of a colour (&H00BBGGRR or a system colour), a border style (0 transparent, 1 solid,
// 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid) and a width in pixels.
QPen ControlPen(long color, int borderStyle, int borderWidth);
// The brush pattern of a fill style (0 solid, 1 transparent, 2 to 7 hatches).
Qt::BrushStyle ControlFillPattern(int fillStyle);
void DrawControlLine(QPainter& painter, const ControlLine& line);

class ElementControl : public QWidget {
    Q_OBJECT
public:
    explicit ElementControl(int index, QWidget* parent = nullptr);
    int Index() const { return index_; }

signals:
    // Button bits 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt.
    void MouseDown(int Button, int Shift, float x, float y);
    void MouseMove(int Button, int Shift, float x, float y);
    void MouseUp(int Button, int Shift, float x, float y);
    void KeyDown(int KeyCode, int Shift);
    void Resize();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int index_;
};
