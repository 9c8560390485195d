#pragma once
// The pieces of the designer surface that hold no element: a band with its dot grid, a
// divider strip that reports drags, and a ruler strip with its marks. Sizes are given in twips
// by the window, which places them through the twips helper.
#include <QImage>
#include <QLine>
#include <QRect>
#include <optional>
#include <QList>
#include <QWidget>

#include "designer/rulers.h"

class BandOverlay;

// A band: the window background with the grid's dots, drawn into a picture once per change
// (redrawDots) rather than on every repaint. It reports the mouse over its free area (not over
// its elements) in twips, and holds the overlay the rubber band and outlines are drawn on.
class DesignBand : public QWidget {
    Q_OBJECT
public:
    explicit DesignBand(const QString& name, QWidget* parent = nullptr);
    // Redraws the dots of a band widthTwips x heightTwips at step twips.
    void redrawDots(int widthTwips, int heightTwips, int step);
    // The dots drawn last, in twips from the band's top-left corner.
    const QList<QPoint>& dots() const { return dots_; }
    BandOverlay* overlay() const { return overlay_; }

signals:
    void mousePressed(Qt::MouseButton button, QPoint twips, QPoint global);
    void mouseMoved(Qt::MouseButtons buttons, QPoint twips);
    void mouseReleased(Qt::MouseButton button, QPoint twips);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void childEvent(QChildEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage picture_;
    QList<QPoint> dots_;
    BandOverlay* overlay_ = nullptr;
};

// What is drawn over a band's elements, dotted: the rubber band of a drag (rectangles and
// lines that a second drawing removes, as drawing in invert mode does) and the outlines of a
// frame or line being dragged. It takes no mouse input and stays in front of the elements.
class BandOverlay : public QWidget {
    Q_OBJECT
public:
    explicit BandOverlay(QWidget* band);
    // Draws the outline of a rectangle (corners in twips), or removes it when drawn already.
    void toggleRect(const QRect& twips);
    // The same for a straight line.
    void toggleLine(const QLine& twips);
    // The outline of a frame (Shape1) and of a line (Line1); nullopt hides it.
    void setOutlineRect(const std::optional<QRect>& twips);
    void setOutlineLine(const std::optional<QLine>& twips);
    const QList<QRect>& rects() const { return rects_; }
    const QList<QLine>& lines() const { return lines_; }
    const std::optional<QRect>& outlineRect() const { return outlineRect_; }
    const std::optional<QLine>& outlineLine() const { return outlineLine_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QList<QRect> rects_;
    QList<QLine> lines_;
    std::optional<QRect> outlineRect_;
    std::optional<QLine> outlineLine_;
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
