#pragma once
// The status line of a window: a left pane with a text (optionally bold) and a right pane
// with today's date, both laid out in twips whenever the control is resized. Its minimum
// height holds a line of its font: hosts place it by its height, not the designed one.
#include <QWidget>

class QFrame;
class QLabel;

class StatusLine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Stext READ Stext WRITE setStext)
public:
    explicit StatusLine(QWidget* parent = nullptr);

    QString Stext() const;
    void setStext(const QString& text);
    void setFtext(bool bold);

    // The panes, for hosts and tests that look at the layout.
    QFrame* leftPane() const { return left_; }
    QFrame* rightPane() const { return right_; }
    QLabel* textLabel() const { return text_; }
    QLabel* dateLabel() const { return date_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layoutPanes();
    void followFont();
    QFrame* left_;
    QFrame* right_;
    QLabel* text_;
    QLabel* date_;
};

// The geometry of the two panes for a control of w x h twips (each rectangle in twips,
// relative to the control; the labels are relative to their pane).
struct StatusLineGeometry {
    double leftX, leftY, leftW, leftH;
    double rightX, rightY, rightW, rightH;
};
StatusLineGeometry StatusLineLayout(double w, double h);
