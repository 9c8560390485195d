// Start-up: Main and the main window it creates, and the styling of windows.
#include "core/ui/startup.h"

#include "core/fontstate.h"
#include "core/appstate.h"
#include "core/localeids.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/ui/mainwindowinterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Also the main window factory and the window Main made.
class StartupState : public FontState {
protected:
    // gtest runs this after each test, and the charset test also calls it by hand. Running it
    // twice does no harm to the window: MainForm is null by then, and deleting null does nothing.
    // The factory is dropped because a test's lambda captures that test's locals by reference.
    void TearDown() override
    {
        SetMainWindowFactory(nullptr);
        delete MainForm;
        MainForm = nullptr;
        FontState::TearDown();
    }
};

// Spelled with full-width letters; the comparison with MainFontName is exact, so a name in plain
// ASCII letters would not match.
const QString Gothic = QString::fromUtf8("ＭＳ Ｐゴシック");

} // namespace

TEST_F(StartupState, MainCreatesTheProgramFolder)
{
    QTemporaryDir tmp;
    const QByteArray old = qgetenv("STOCKLANE_HOME");
    // Neither "new" nor "data" exists under the temporary folder, so Main has to make the parent
    // as well.
    const QString home = tmp.filePath(QStringLiteral("new/data"));
    qputenv("STOCKLANE_HOME", home.toUtf8());
    Main();
    // Put back before the check, so that a failure leaves no later test pointing at the temporary
    // folder.
    qputenv("STOCKLANE_HOME", old);
    EXPECT_TRUE(QDir(home).exists());
}

TEST_F(StartupState, MainReadsTheFontSetsTheFlagsAndShowsTheMainWindow)
{
    font("FontName", QStringLiteral("DejaVu Serif"));
    font("FontSize", QStringLiteral("10"));
    font("FontCharset", QStringLiteral("204"));
    font("ForeColor", QStringLiteral("255"));
    font("FontBold", QStringLiteral("True"));
    font("FontItalic", QStringLiteral("false"));
    SetLocaleIdOverride(1041); // not consulted: the stored charset is not 1
    QMainWindow* made = nullptr;
    // The lambda fills made when Main calls it. If Main never did, made would stay null and the
    // ASSERT_NE below would end the test before made is dereferenced.
    SetMainWindowFactory([&] {
        made = new QMainWindow;
        made->setObjectName(QStringLiteral("frmMain"));
        // The factory hands over a hidden window, so its being visible at the end is Main's doing.
        EXPECT_FALSE(made->isVisible());
        return made;
    });
    // Each of these starts at a value other than the one expected after Main, so a value merely
    // left alone fails the test.
    AdminMode = false;
    NoAccountingLink = true;
    AppTitle = QStringLiteral("something else");

    Main();

    EXPECT_EQ(MainFontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(MainFontSize, 10);
    EXPECT_EQ(MainCharset, 204);
    EXPECT_EQ(MainForeColor, 255);
    EXPECT_TRUE(MainFontBold);
    EXPECT_FALSE(MainFontItalic);
    EXPECT_TRUE(AdminMode);
    EXPECT_FALSE(NoAccountingLink);
    EXPECT_EQ(AppTitle, QStringLiteral("Wrenfold Inventory System"));
    EXPECT_EQ(QApplication::applicationName(), AppTitle);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MainForm, made);
    EXPECT_TRUE(made->isVisible());
}

TEST_F(StartupState, MainSettlesCharsetOneFromTheLocale)
{
    // A null fontName or fontSize means that the setting is not written at all, which differs from
    // writing an empty one.
    struct Case {
        long lcid;
        const char* fontName;
        const char* fontSize;
        long charset;
        QString face;
        float size;
    };
    const Case cases[] = {
        {1033, nullptr, nullptr, 0, QString(), 8},          // English, no FontName: all empty
        {1041, "Arial", "12", 128, Gothic, 9},              // Japanese: whatever the file holds
        {1049, "Arial", "12", 204, QString(), 12},           // Cyrillic: the name is cleared
    };
    for (const Case& c : cases) {
        // gtest has already called SetUp once for the whole test; calling it and TearDown in the
        // loop gives each locale its own set-up and deletes its window before the next Main
        // creates another.
        SetUp();
        if (c.fontName)
            font("FontName", QLatin1String(c.fontName));
        if (c.fontSize)
            font("FontSize", QLatin1String(c.fontSize));
        SetLocaleIdOverride(c.lcid);
        Main();
        EXPECT_EQ(MainCharset, c.charset) << c.lcid;
        EXPECT_EQ(MainFontName, c.face) << c.lcid;
        EXPECT_EQ(MainFontSize, c.size) << c.lcid;
        EXPECT_EQ(MainForm->objectName(), QStringLiteral("frmMain")); // the default window
        EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Wrenfold Inventory System"));
        TearDown();
    }
}

TEST(Edition, OnlyTheZudProductHidesTheAccountingLink)
{
    EXPECT_TRUE(NoAccountingLinkFor(QStringLiteral("Quillon Inventory System Zud")));
    EXPECT_FALSE(NoAccountingLinkFor(QStringLiteral("Quillon Inventory System")));
    EXPECT_FALSE(NoAccountingLinkFor(QString::fromLatin1(BuildProductName)));
}

namespace {

// A small window: a label placed by hand, a text box, a grid.
struct StyledWindow {
    // Declared first because the controls below take its address as their parent. It owns them and
    // deletes them with itself.
    QWidget window;
    QLabel* label = new QLabel(QStringLiteral("Customer name:"), &window);
    QLineEdit* edit = new QLineEdit(&window);
    QTableView* grid = new QTableView(&window);
    QStandardItemModel model{2, 2};
    StyledWindow()
    {
        label->setGeometry(15, 10, 120, 20);
        edit->setGeometry(140, 10, 100, 20);
        grid->setGeometry(10, 40, 300, 100);
        grid->setModel(&model);
    }
};

} // namespace

TEST_F(StartupState, ApplyMainFontStylesControlsAndKeepsTheirPlace)
{
    MainFontName = QStringLiteral("DejaVu Serif");
    MainFontSize = 12;
    // The low byte is red, the reverse of Qt's 0xRRGGBB: 0x0000FF is expected as QColor(255, 0,
    // 0).
    MainForeColor = 0x0000FF; // red
    MainFontBold = true;
    MainFontItalic = true;
    StyledWindow w;
    // Taken before styling: a label gets the face and size but keeps its own colour and weight.
    const QColor labelText = w.label->palette().color(QPalette::Text);
    ApplyMainFont(&w.window);

    // The window itself is not restyled, only the controls in it.
    EXPECT_EQ(w.window.font().family(), QApplication::font().family());
    for (QWidget* c : {static_cast<QWidget*>(w.label), static_cast<QWidget*>(w.edit), static_cast<QWidget*>(w.grid)}) {
        EXPECT_EQ(c->font().family(), QStringLiteral("DejaVu Serif")) << c->metaObject()->className();
        EXPECT_EQ(c->font().pointSizeF(), 12) << c->metaObject()->className();
    }
    EXPECT_TRUE(w.edit->font().bold());
    EXPECT_TRUE(w.edit->font().italic());
    EXPECT_EQ(w.edit->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_FALSE(w.label->font().bold());
    EXPECT_EQ(w.label->palette().color(QPalette::Text), labelText);
    EXPECT_EQ(w.grid->palette().color(QPalette::Text), QColor(255, 0, 0));
    // The header is a widget with a font of its own, so it is checked apart from the grid.
    EXPECT_TRUE(w.grid->horizontalHeader()->font().bold());
    EXPECT_EQ(w.grid->horizontalHeader()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(w.label->x(), 15);
    EXPECT_EQ(w.label->width(), 120);
}

TEST_F(StartupState, ApplyMainFontSizeLimits)
{
    // size is MainFontSize before the call and sizeAfter what the call leaves in it; applied tells
    // whether the controls take the font.
    struct Case {
        float size;
        bool applied;
        float sizeAfter;
    };
    // 36 is turned into 8 and applied, while 30 and 7 stay in MainFontSize but style nothing. 7.5
    // and 29 are applied as they are, so the limits lie between 7 and 7.5 and between 29 and 30.
    const Case cases[] = {{36, true, 8}, {30, false, 30}, {7, false, 7}, {7.5f, true, 7.5f}, {29, true, 29}};
    for (const Case& c : cases) {
        MainFontSize = c.size;
        StyledWindow w;
        // No case has the size 20, so an edit still at 20 was not styled.
        w.edit->setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        ApplyMainFont(&w.window);
        EXPECT_EQ(MainFontSize, c.sizeAfter) << c.size;
        EXPECT_EQ(w.edit->font().pointSizeF(), c.applied ? c.sizeAfter : 20) << c.size;
    }
}

TEST_F(StartupState, EmptyFaceAndSystemColourLeaveTheSystemChoice)
{
    MainFontName.clear();
    // A negative value is no red, green and blue mix, so the text colour must stay what it was.
    MainForeColor = -2147483640L;
    StyledWindow w;
    // A face set beforehand shows that an empty name puts the application's face back rather than
    // leaving the control's own.
    w.edit->setFont(QFont(QStringLiteral("DejaVu Serif"), 10));
    const QColor before = w.edit->palette().color(QPalette::Text);
    ApplyMainFont(&w.window);
    EXPECT_EQ(w.edit->font().family(), QApplication::font().family());
    EXPECT_EQ(w.edit->palette().color(QPalette::Text), before);
    ApplyMainFont(nullptr); // nothing to style
}
