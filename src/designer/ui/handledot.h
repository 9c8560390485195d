#pragma once
// A selection handle of the designer: a square of HandleSize twips that the window moves into
// the band of the selected element. It reports presses, moves and releases with the pointer in
// twips of its band (its own position plus the pointer's inside it), so a drag goes on being
// reported while the pointer leaves the square. While ghosted it keeps receiving the drag but
// draws nothing (the element's handles are hidden while it is resized).
#include <QPoint>
#include <QWidget>

class HandleDot : public QWidget {
    Q_OBJECT
public:
    enum Look { Highlight, WhiteWithBorder };
    HandleDot(const QString& name, Look look, QWidget* parent = nullptr);

    // Its top-left corner in band twips (kept exactly; the widget is placed in pixels).
    void placeAt(QPoint twips);
    QPoint place() const { return place_; }
    void setGhost(bool ghost);
    bool ghost() const { return ghost_; }

signals:
    void pressed(Qt::MouseButton button, QPoint bandTwips);
    void moved(Qt::MouseButtons buttons, QPoint bandTwips);
    void released(Qt::MouseButton button, QPoint bandTwips);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPoint bandTwips(const QPointF& local) const;
    Look look_;
    QPoint place_;
    bool ghost_ = false;
};
