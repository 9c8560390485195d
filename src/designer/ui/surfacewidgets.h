#pragma once
// The pieces of the designer surface that hold no element: a band with its dot grid, a
// divider strip that reports drags, and a ruler strip with its marks. Sizes are given in twips
// by the window, which places them through the twips helper.
#include <QImage>
#include <QList>
#include <QWidget>

#include "designer/rulers.h"

// A band: the window background with the grid's dots, drawn into a picture once per change
// (redrawDots) rather than on every repaint.
class DesignBand : public QWidget {
    Q_OBJECT
public:
    explicit DesignBand(const QString& name, QWidget* parent = nullptr);
    // Redraws the dots of a band widthTwips x heightTwips at step twips.
    void redrawDots(int widthTwips, int heightTwips, int step);
    // The dots drawn last, in twips from the band's top-left corner.
    const QList<QPoint>& dots() const { return dots_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage picture_;
    QList<QPoint> dots_;
};

// A divider: reports a press, the pointer's moves and the release, in twips inside the strip.
class DividerStrip : public QWidget {
    Q_OBJECT
public:
    DividerStrip(const QString& name, Qt::Orientation dragged, QWidget* parent = nullptr);

signals:
    void pressed(QPoint twips);
    void moved(QPoint twips);
    void released(QPoint twips);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The moving strip of a ruler: its marks drawn at their twips along it.
class RulerStrip : public QWidget {
    Q_OBJECT
public:
    RulerStrip(const QString& name, Qt::Orientation orientation, QWidget* parent = nullptr);
    void setMarks(const QList<RulerMark>& marks);
    const QList<RulerMark>& marks() const { return marks_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    Qt::Orientation orientation_;
    QList<RulerMark> marks_;
};
