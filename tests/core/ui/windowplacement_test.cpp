// Where windows go: stored placements brought onto the screens, kept as they were left, and
// message boxes over the window they speak for.
#include "core/settings.h"
#include "core/base/twips.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/missingitem.h"
#include "core/ui/widgetpresenter.h"
#include "core/ui/windowplacement.h"
#include "core/ui/wholetexts.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

TEST(PlaceOnScreens, AWindowWhoseTitleBarShowsStaysElseComesOntoItsScreen)
{
    // Two screens side by side, the primary on the left; a frame of 1 pixel with a title bar
    // 20 high.
    const QList<QRect> screens = {QRect(0, 0, 1000, 800), QRect(1000, 100, 800, 600)};
    const QMargins frame(1, 20, 1, 1);
    const struct {
        const char* name;
        QRect stored;
        QRect placed;
    } cases[] = {
        {"on the primary screen", QRect(50, 40, 600, 400), QRect(50, 40, 600, 400)},
        {"on the second screen", QRect(1200, 300, 500, 300), QRect(1200, 300, 500, 300)},
        {"across both", QRect(900, 200, 400, 300), QRect(900, 200, 400, 300)},
        {"title bar a little above the top", QRect(50, 10, 600, 400), QRect(50, 20, 600, 400)},
        {"title bar above the second screen's top", QRect(1200, 110, 500, 300), QRect(1200, 120, 500, 300)},
        {"only a sliver showing on the left", QRect(-590, 40, 600, 400), QRect(1, 40, 600, 400)},
        {"a border past the right edge", QRect(400, 40, 600, 400), QRect(399, 40, 600, 400)},
        {"larger than its screen", QRect(10, 30, 1100, 900), QRect(1, 20, 998, 779)},
        {"far away and larger than the screen", QRect(-5000, 9000, 1200, 900), QRect(1, 20, 998, 779)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnScreens(c.stored, frame, screens), c.placed) << c.name;
    EXPECT_EQ(PlaceOnScreens(QRect(-9, -9, 5, 5), frame, {}), QRect(-9, -9, 5, 5)) << "no screens: as stored";
}

namespace {

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        for (const char* k : {"Left", "Top", "Width", "Height", "WindowState"})
            SaveSetting(QStringLiteral("Test") + k, QString());
    }
    static QString stored()
    {
        QStringList out;
        for (const char* k : {"Left", "Top", "Width", "Height", "WindowState"})
            out << GetSetting(QStringLiteral("Test") + k);
        return out.join(',');
    }
    const PlacementKeys keys{QStringLiteral("Test")};
    static QRectF twips(const QRect& r)
    {
        return QRectF(PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(r.width()), PixelsToTwips(r.height()));
    }
    // The frame's top left: its screen's top left plus a title bar and some.
    static QPoint onScreen(int x, int y)
    {
        return QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(x, y);
    }
};

} // namespace

TEST_F(WindowPlacementTest, AWindowOpensWhereItWasClosedAtTheSizeItHad)
{
    // Given a window moved and sized by the user, closed and opened again five times
    // Then each time it comes back to the same inner area, and the stored twips do not drift.
    const QRect put(onScreen(61, 83), QSize(301, 207));
    {
        QDialog first;
        RestoreWindowPlacement(&first, keys, twips(QRect(onScreen(100, 100), QSize(200, 150))));
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        first.setGeometry(put);
        SaveWindowPlacement(&first, keys);
    }
    const QString once = stored();
    for (int run = 0; run < 5; ++run) {
        QDialog w;
        RestoreWindowPlacement(&w, keys, twips(QRect(onScreen(100, 100), QSize(200, 150))));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.geometry(), put) << "opening " << run + 1;
        SaveWindowPlacement(&w, keys);
        EXPECT_EQ(stored(), once);
    }
    EXPECT_TRUE(once.endsWith(",0")) << once.toStdString();
}

TEST_F(WindowPlacementTest, AWindowClosedMaximisedOpensMaximisedOverItsNormalPlacement)
{
    const QRect normal(onScreen(40, 60), QSize(300, 200));
    {
        QDialog w;
        w.setGeometry(normal);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized(); }));
        SaveWindowPlacement(&w, keys);
    }
    EXPECT_EQ(stored(), QString("%1,%2,%3,%4,2")
                            .arg(std::lround(PixelsToTwips(normal.x())))
                            .arg(std::lround(PixelsToTwips(normal.y())))
                            .arg(std::lround(PixelsToTwips(normal.width())))
                            .arg(std::lround(PixelsToTwips(normal.height()))))
        << "the normal placement, and that it was maximised";

    QDialog again;
    RestoreWindowPlacement(&again, keys, twips(QRect(onScreen(100, 100), QSize(200, 150))));
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_TRUE(again.isMaximized());
    EXPECT_EQ(again.normalGeometry(), normal) << "what it comes back to from maximised";
    again.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.isMaximized(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.geometry() == normal; })) << "back to its normal placement";
    SaveWindowPlacement(&again, keys);
    EXPECT_TRUE(stored().endsWith(",0"));

    // A minimised window keeps what was stored before.
    const QString before = stored();
    again.showMinimized();
    if (QTest::qWaitFor([&] { return again.isMinimized(); })) {
        again.setGeometry(normal.translated(50, 50));
        SaveWindowPlacement(&again, keys);
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(WindowPlacementTest, BadOrMissingValuesGiveTheFallbackAndAStoredSizeIsNotGrownAgain)
{
    // Given values that are no numbers, the fallback stands for them.
    SaveSetting("TestLeft", "left");
    SaveSetting("TestWidth", "");
    SaveSetting("TestTop", QString::number(PixelsToTwips(onScreen(0, 90).y())));
    SaveSetting("TestHeight", "1500");
    const QRect fallback(onScreen(70, 70), QSize(260, 180));
    QDialog w;
    RestoreWindowPlacement(&w, keys, twips(fallback));
    EXPECT_EQ(w.geometry(), QRect(fallback.x(), onScreen(0, 90).y(), 260, TwipsToPixels(1500)));

    // Given a window whose text needs more room than its size: without a stored size the fitting
    // grows it as it shows; with one it keeps that size.
    InstallTextFitting();
    auto open = [](QDialog& d) {
        auto* label = new QLabel(QString(60, QLatin1Char('W')), &d);
        label->setGeometry(5, 5, 50, 20);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(50);
    };
    clear();
    QDialog fresh;
    RestoreWindowPlacement(&fresh, keys, twips(fallback));
    open(fresh);
    EXPECT_GT(fresh.width(), 260) << "the fitting grows a window on its first opening";
    SaveSetting("TestWidth", "3900");
    SaveSetting("TestHeight", "2700");
    QDialog restored;
    RestoreWindowPlacement(&restored, keys, twips(fallback));
    open(restored);
    EXPECT_EQ(restored.size(), QSize(TwipsToPixels(3900), TwipsToPixels(2700)));
}

TEST(MessageBoxes, ABoxIsCentredOnTheWindowItSpeaksForAndShowsItsWholeText)
{
    // Given the main window, then a dialog over it that has just closed, a box speaks for the
    // modal window in front, else for the main window; it is centred on it and its text shows.
    // So does the question about an item missing from the item list.
    InstallTextFitting();
    QMainWindow main;
    main.setGeometry(QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(30, 40), QSize(700, 500)));
    MainForm = &main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QApplication::setActiveWindow(&main);
    const QString longText = QStringLiteral("System imported the Customers,Vendors and Items. Do you want create a "
                                            "receiving item receipt with 'On Hand' amounts?");
    const QString missingItem = QStringLiteral("The Item:   NOPE-1\nDescription - A part nobody listed yet;\n"
                                               "  is absent in the Item list\n"
                                               "Are you sure you want to add this record to the Item list?");
    WidgetPresenter presenter;
    auto centreOf = [](const QWidget* w) { return OuterFrame(w).center(); };
    // Under a window manager a window is framed a moment after it shows (on a loaded machine
    // some seconds after).
    auto settle = [](const QWidget* w) {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QTest::qWaitFor([w] { return !FrameMargins(w).isNull(); }, 20000);
    };
    auto expectCentredAndWhole = [&](QWidget* box, const QWidget* owner, const char* labelName) {
        settle(box);
        EXPECT_EQ(box->parentWidget(), owner);
        // The window manager may place a box anew as it frames it; the program's place stands.
        QTest::qWaitFor([&] { return (centreOf(box) - centreOf(owner)).manhattanLength() <= 4; }, 20000);
        const QPoint d = centreOf(box) - centreOf(owner);
        EXPECT_LE(std::abs(d.x()), 2);
        EXPECT_LE(std::abs(d.y()), 2);
        EXPECT_TRUE(box->screen()->availableGeometry().contains(OuterFrame(box))) << "not wholly on the screen";
        auto* label = box->findChild<QLabel*>(QLatin1String(labelName));
        ASSERT_NE(label, nullptr);
        const auto needed = [label] {
            return label->heightForWidth(label->width()) > 0 ? label->heightForWidth(label->width()) : label->sizeHint().height();
        };
        // The window manager's first size for the frame may reach the box a moment before its
        // layout's own size does: the layout's size stands.
        QTest::qWaitFor([&] { return label->height() >= needed(); }, 20000);
        EXPECT_GE(label->height(), needed()) << labelName << " in a box of " << box->width() << "x" << box->height();
        EXPECT_GE(label->width(), label->wordWrap() ? 100 : label->sizeHint().width());
    };
    auto expectBoxesOver = [&](const QWidget* owner) {
        settle(owner);
        WhenModalIs<QMessageBox>([&](QMessageBox* box) {
            expectCentredAndWhole(box, owner, "qt_msgbox_label");
            box->done(QMessageBox::No);
        });
        presenter.messageBox(longText, Vb::YesNo | Vb::Question | Vb::DefaultButton2, QStringLiteral("On Hand amounts"), 0);
        WhenModalIs<dlgYesNo>([&](dlgYesNo* box) {
            expectCentredAndWhole(box, owner, "Msg");
            EXPECT_EQ(box->Msg->text(), missingItem);
            box->NoButton->click();
        });
        EXPECT_FALSE(AskMissingItem(missingItem).yes);
    };
    {
        QDialog dialog(&main);
        dialog.setGeometry(QRect(main.geometry().topLeft() + QPoint(300, 200), QSize(350, 250)));
        WhenModalIs<QDialog>([&](QDialog* d) {
            expectBoxesOver(d);
            d->accept();
        });
        dialog.exec();
    }
    QApplication::setActiveWindow(nullptr);
    expectBoxesOver(&main);
    MainForm = nullptr;
}
