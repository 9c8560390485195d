// The frame and line controls of the designer, and the right-click hook of its data fields.
#include "designer/ui/apitextbox.h"
#include "designer/ui/frmnewproperties.h"
#include "designer/ui/linem.h"
#include "designer/ui/shapem.h"
#include "designer/ui/surfacewidgets.h"
#include "core/base/twips.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The control drawn over white.
QImage drawn(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // no background: the band shows through
    return image;
}

// Records the mouse presses that reach a widget.
class PressSpy : public QObject {
public:
    QList<Qt::MouseButton> presses;
    int contextMenus = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            presses.append(static_cast<QMouseEvent*>(e)->button());
        if (e->type() == QEvent::ContextMenu)
            ++contextMenus;
        return false;
    }
};

} // namespace

TEST(ElementControls, AFrameFromAnEmptyStoreIsABlackRectangleFilledLightBlueOverWhite)
{
    ShapeM frame(3);
    frame.ReadProperties({});
    EXPECT_EQ(frame.Index(), 3);
    EXPECT_EQ(frame.Shape(), 0);
    EXPECT_EQ(frame.BorderColor(), 0);
    EXPECT_EQ(frame.BackColor(), 0xFFFFFF);
    EXPECT_EQ(frame.Backstyle(), 1);
    EXPECT_EQ(frame.BorderStyle(), 1);
    EXPECT_EQ(frame.BorderWidth(), 1);
    EXPECT_EQ(frame.DrawMode(), 13);
    EXPECT_EQ(frame.FillColor(), 0xFFC0C0);
    EXPECT_EQ(frame.FillStyle(), 0);
    EXPECT_TRUE(frame.ShapeVisible());

    frame.resize(60, 40);
    const QImage image = drawn(frame);
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::black));   // the border, to the corner
    EXPECT_EQ(QColor(image.pixel(30, 20)), QColor(0xC0, 0xC0, 0xFF)); // the fill, red in the lowest byte

    // What is written reads back the same.
    frame.setShape(4);
    frame.setFillStyle(1);
    frame.setBorderColor(255);
    QVariantMap bag;
    frame.WriteProperties(bag);
    ShapeM copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Shape(), 4);
    EXPECT_EQ(copy.FillStyle(), 1);
    EXPECT_EQ(copy.BorderColor(), 255);
}

TEST(ElementControls, ShapeFourRoundsTheCornersAndTheInnerLineKeepsItsOwnWidth)
{
    ShapeM frame;
    frame.resize(80, 60);
    frame.setBorderWidth(3);
    EXPECT_EQ(QColor(drawn(frame).pixel(1, 1)), QColor(Qt::black));
    frame.setShape(4);
    // The corner lies outside the rounded border, the middle of an edge on it.
    const QImage rounded = drawn(frame);
    EXPECT_EQ(QColor(rounded.pixel(1, 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(rounded.pixel(40, 1)), QColor(Qt::black));

    frame.setLBorderWidth(7);
    EXPECT_EQ(frame.LBorderWidth(), 7);
    EXPECT_EQ(frame.BorderWidth(), 3);
    EXPECT_FALSE(frame.LineVisible()); // the inner line is hidden
    QVariantMap bag;
    frame.WriteProperties(bag);
    EXPECT_EQ(bag.value("BorderWidth").toInt(), 3);
    EXPECT_FALSE(bag.contains("LBorderWidth"));
    // The hidden picture follows the control's size.
    frame.show();
    frame.resize(90, 30);
    QApplication::processEvents();
    EXPECT_EQ(frame.Picture1()->geometry(), QRect(0, 0, 90, 30));
}

TEST(ElementControls, ALineDrawsOnlyItsLine)
{
    LineM line;
    line.ReadProperties({});
    EXPECT_EQ(line.BorderColor(), 0);
    EXPECT_EQ(line.BorderStyle(), 1);
    EXPECT_EQ(line.BorderWidth(), 1);
    EXPECT_EQ(line.DrawMode(), 13);
    EXPECT_TRUE(line.LineVisible());
    EXPECT_EQ(line.BackColor(), -2147483639);
    EXPECT_EQ(QPointF(line.LX1(), line.LY1()), QPointF(180, 180));

    line.resize(120, 60);
    line.setLX1(0);
    line.setLY1(450); // twips: 30 pixels down at 96 dpi
    line.setLX2(1800);
    line.setLY2(450);
    line.resize(100, 60); // resizing keeps the ends
    EXPECT_EQ(line.LX2(), 1800);
    const QImage image = drawn(line);
    const int y = TwipsToPixels(450);
    EXPECT_EQ(QColor(image.pixel(50, y)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(50, 5)), QColor(Qt::white)); // the box itself is not filled
}

TEST(ElementControls, AHookedFieldOpensTheDataFieldMenuOnARightPress)
{
    EXPECT_EQ(UnhookTextBox(nullptr), 0); // nothing hooked: 0, nothing changed

    frmNewProperties designer;
    designer.Load();
    designer.show();
    auto* field = new QLineEdit("Customer", designer.picHead);
    field->setReadOnly(true);
    field->show();
    PressSpy spy;
    field->installEventFilter(&spy); // before the hook: it sees only what the hook lets through
    HookTextBox(field);

    // A right press and the context-menu event that follows it, as the window system sends them.
    const auto rightClick = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &menu);
    };
    QString popped;
    WhenPopupIs<QMenu>([&](QMenu* m) {
        popped = m->objectName();
        m->close();
    });
    rightClick();
    EXPECT_EQ(popped, "mnuDataField");
    EXPECT_TRUE(spy.presses.isEmpty());
    EXPECT_EQ(spy.contextMenus, 0);

    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spy.presses, QList<Qt::MouseButton>{Qt::LeftButton});
    EXPECT_TRUE(field->hasFocus() || !QApplication::focusWidget()); // a left press edits as usual

    EXPECT_NE(UnhookTextBox(field), 0);
    EXPECT_EQ(UnhookTextBox(field), 0);
    // Unhooked, the right press reaches the box again (its own menu then opens).
    rightClick();
    auto* own = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->objectName(), "mnuDataField");
    own->close();
    EXPECT_EQ(spy.presses.size(), 2);
    EXPECT_EQ(spy.contextMenus, 1);
}
