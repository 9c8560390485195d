#pragma once
// The two-tab strip "Actions" / "Lists" above the navigation lists (kept hidden by the main
// window). DrawTabs paints it with one side active; a press near its top reports the side.
#include <QWidget>

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // 0 "Actions", 1 "Lists".
    void DrawTabs(int activeSide);
    int activeSide() const { return active_; }

signals:
    // A mouse press within 500 twips of the top: 0 on the left half, 1 on the right half.
    void sidePressed(int side);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int active_ = 0;
};
