// The item editor's stock figures and picture, both engines: the on-hand figure, "On Hand" with
// its per-location list shown and hidden (by the button and by the timer after the list lost
// the focus), the picture chosen, kept across a cancelled second choice, refused, stored and
// shown again, and the enlarged picture window with its placement.
#include "itemeditortest.h"

#include "core/base/twips.h"
#include "lists/ui/listgrid.h"
#include "masters/ui/frmonlocations.h"
#include "masters/ui/frmproductimage.h"
#include "support/modeltester.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Seeds stock movements whose sums can be checked by hand, then drives the item editor and its
// picture window and compares labels, lists, stored bytes and placement with them. Each case opens
// an editor through the base fixture, acts by click methods or real mouse and key events, and
// reads the result from the widgets or from ImageP. The seeding order matters, because receipts
// are moved between locations and new items are found by their highest key. Focus cases need an
// active window first, since the location list hides on losing the focus.
class ItemStockWindowTest : public ItemEditorTest {
protected:
    // Hardware ends with 5 - 3 = 2 at Main and 2 at Annex, together 4. Spare, Rental and Short
    // share the same movements, 2 in and 6 out, so that differences between them come from their
    // marks alone.
    void SetUp() override
    {
        ItemEditorTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it is
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Hardware (1) has 5 received at location 0 from the fixture; locations 1 Main, 2 Annex.
        for (const char* name : {"Main", "Annex"})
            exec("insert into Warehouse (WarehouseName, FullName) values (?, ?)", {name, name});
        // There is no where clause, so this has to run before the Annex receipt is added. Run
        // later, it would move that receipt to Main as well, and the list would lose its second
        // location.
        exec("update ReceiverDetail set Warehouse = 1");
        exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Transfer, Warehouse) "
             "values ('R1', 1, 2, 0, 2)");
        exec("insert into InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, Warehouse) values ('I1', 1, 1, 3, 1)");
        // 3 Spare (non-stock), 4 Rental (non-depleting), 5 Short: each 2 received and 6 issued.
        for (const auto& [name, nonStock, nonDepleting] :
             {std::tuple{"Spare", 1, 0}, {"Rental", 0, 1}, {"Short", 0, 0}}) {
            exec("insert into Product (ProductName, FullName, ProdType, NonStock, NonDepleting) values (?, ?, 2, ?, ?)",
                 {name, name, nonStock, nonDepleting});
            // The subquery finds the item inserted just above by its highest key, so no other item
            // may be inserted between these statements.
            exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Transfer, Warehouse) "
                 "values ('R1', (select max(ProductKey) from Product), 2, 0, 1)");
            exec("insert into InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, Warehouse) "
                 "values ('I1', 1, (select max(ProductKey) from Product), 6, 1)");
        }
        picturesDir = std::make_unique<QTemporaryDir>();
    }

    // These accessors look the widget up at each call, so after another open() they answer for the
    // editor opened last.
    QLabel* onHand() const { return child<QLabel>("lblOnhand"); }
    QPushButton* onHandButton() const { return child<QPushButton>("cmdOnLocations"); }
    ListGrid* locations() const { return window->LocationGrid(); }
    QLabel* picture() const { return child<QLabel>("Picture1"); }
    // Waits for the activation because focusWidget() and the focus events tell nothing dependable
    // before it. It returns void since ASSERT_TRUE can be used only in such a function.
    void showActive(ProduDet& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Writes a plain one-coloured picture into the test's temporary folder and returns its path.
    // The different sizes passed in tell the pictures apart once they are shown. EXPECT_TRUE is
    // used as the function returns a value.
    QString imageFile(const char* name, const char* format, QSize size = {40, 30})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = picturesDir->filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // A file that cannot be opened gives an empty array, which then differs from the bytes of a
    // real picture.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The dialog's answer has to be set before the click that asks for it. An empty path stands
    // for a cancelled dialog.
    void choose(ProduDet& w, const QString& path)
    {
        AnswerOpenDialog(path);
        w.cmdImage_Click();
    }

    std::unique_ptr<QTemporaryDir> picturesDir;
};

} // namespace

TEST_P(ItemStockWindowTest, TheOnHandFigureFollowsTheMarksAndTurnsRedBelowZero)
{
    // Text and colour are expected apart from each other: the colour follows received less issued
    // whatever the marks say. Rental shows 2 but is red, since 2 - 6 = -4, and Spare shows 0 in
    // red for the same sum.
    const struct {
        long key;
        const char* text;
        bool red;
    } cases[] = {
        {1, "4", false},  // 5 + 2 received, 3 issued
        {3, "0", true},   // non-stock: 0, red by its lines
        {4, "2", true},   // non-depleting: received only
        {5, "-4", true},
        {-1, "0", false}, // a new item: no row
    };
    for (const auto& c : cases) {
        open(c.key);
        EXPECT_EQ(onHand()->text(), c.text) << c.key;
        EXPECT_EQ(onHand()->palette().color(QPalette::WindowText) == QColor(Qt::red), c.red) << c.key;
    }
}

TEST_P(ItemStockWindowTest, OnHandShowsTheLocationsAndHidesThemOnASecondPressOrWhenLeft)
{
    ProduDet& w = open(1);
    showActive(w);
    // The second round shows that hiding leaves the list fit to be opened again, with the same two
    // rows and not with them added twice.
    for (int round = 0; round < 2; ++round) {
        w.cmdOnLocations_Click();
        ASSERT_TRUE(locations()->isVisible()) << round;
        ModelTesterScope tester(locations()->model());
        EXPECT_EQ(ModelRowTexts(*locations()->model()), (QStringList{"2|Annex|2", "1|Main|2"})) << round;
        EXPECT_TRUE(locations()->isColumnHidden(0));
        EXPECT_EQ(locations()->columnCaption(1), "Location");
        EXPECT_EQ(locations()->columnCaption(2), "Qty");
        // The button's lower left corner in the window's coordinates, so that it can be compared
        // with the list's pos().
        const QPoint below = onHandButton()->mapTo(&w, QPoint(0, onHandButton()->height()));
        EXPECT_EQ(locations()->pos(), below);
        EXPECT_EQ(locations()->width(), TwipsToPixels(2700));
        // The list must take the focus on opening, because losing it is what starts the hiding
        // later.
        EXPECT_EQ(QApplication::focusWidget(), locations());
        w.cmdOnLocations_Click();
        EXPECT_FALSE(locations()->isVisible()) << round;
    }

    // A press on the button takes the focus from the list first: the list is still shown then,
    // and the press hides it.
    w.cmdOnLocations_Click();
    ASSERT_TRUE(locations()->isVisible());
    QTest::mouseClick(onHandButton(), Qt::LeftButton);
    EXPECT_FALSE(locations()->isVisible());
    // Longer than the 200 ms of the timer, so its run is over by the check. If that run toggled
    // the list instead of hiding it, the list would be back.
    QTest::qWait(300);
    EXPECT_FALSE(locations()->isVisible()) << "the timer's run after it changes nothing";

    // Left for another box: hidden 200 ms later.
    w.cmdOnLocations_Click();
    box("txtProductName")->setFocus();
    EXPECT_TRUE(w.HideTimer()->isActive());
    EXPECT_TRUE(locations()->isVisible());
    // The 2000 ms are an upper limit for a slow machine; the wait ends as soon as the list is
    // hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !locations()->isVisible(); }, 2000));
    EXPECT_FALSE(w.HideTimer()->isActive());

    // A new item has no locations to show.
    ProduDet& fresh = open(-1);
    fresh.cmdOnLocations_Click();
    EXPECT_FALSE(locations()->isVisible());
}

TEST_P(ItemStockWindowTest, AChosenPictureIsStoredFromTheBytesReadWhenChosen)
{
    const QString png = imageFile("first.png", "png");
    const QByteArray pngBytes = bytesOf(png);
    ProduDet& w = open(1);
    EXPECT_TRUE(picture()->pixmap().isNull());
    choose(w, png);
    EXPECT_EQ(picture()->pixmap().size(), QSize(40, 30));
    EXPECT_EQ(w.ChosenPicture(), pngBytes);
    EXPECT_TRUE(okEnabled());
    // A second try cancelled keeps the first choice; the file removed before the save does not
    // matter.
    choose(w, QString());
    EXPECT_EQ(w.ChosenPicture(), pngBytes);
    // With the file gone, the save can only take the bytes kept in the window since the choice.
    QFile::remove(png);
    w.cmdOK_Click();
    ASSERT_TRUE(w.pbNeedSave) << prompts().join('/').toStdString();
    auto stored = conn->query("select ImageI from ImageP where ProductKey = 1");
    ASSERT_TRUE(stored && !stored->eof());
    EXPECT_EQ(stored->value(0).toByteArray(), pngBytes);

    // Shown again on reopening; another picture (JPEG, BMP) replaces it in the same row.
    open(1);
    // The first file no longer exists, so this 40 x 30 picture can only come from the stored row.
    EXPECT_EQ(picture()->pixmap().size(), QSize(40, 30));
    for (const auto& [name, format] : {std::pair{"second.jpg", "jpg"}, {"third.bmp", "bmp"}}) {
        const QString path = imageFile(name, format, {16, 8});
        ProduDet& next = open(1);
        choose(next, path);
        next.cmdOK_Click();
        ASSERT_TRUE(next.pbNeedSave) << name;
        EXPECT_EQ(rows("select count(*) from ImageP where ProductKey = 1"), QStringList{"1"});
        auto again = conn->query("select ImageI from ImageP where ProductKey = 1");
        // Compared byte for byte with the file: the picture is stored as it was read, not encoded
        // anew.
        EXPECT_EQ(again->value(0).toByteArray(), bytesOf(path)) << name;
    }
}

TEST_P(ItemStockWindowTest, ARefusedFileChangesNothingAndABadStoredPictureShowsNone)
{
    QFile text(picturesDir->filePath("notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text");
    text.close();
    QFile big(picturesDir->filePath("huge.bmp"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over 16 MiB, 16777217 in all. Resizing gives the file its length without a buffer
    // of that size.
    ASSERT_TRUE(big.resize(16 * 1024 * 1024 + 1));
    big.close();
    for (const QString& path : {text.fileName(), big.fileName()}) {
        ProduDet& w = open(1);
        TestPresenter().clear();
        choose(w, path);
        // Fatal, because the lines below index the first message.
        ASSERT_EQ(TestPresenter().shown.size(), 1) << path.toStdString();
        EXPECT_EQ(TestPresenter().shown[0].title, "Error Message");
        EXPECT_TRUE(TestPresenter().shown[0].prompt.contains(path));
        EXPECT_TRUE(w.ChosenPicture().isEmpty());
        EXPECT_TRUE(picture()->pixmap().isNull());
        // A refused file is no edit, so OK stays disabled.
        EXPECT_FALSE(okEnabled());
    }

    for (const QByteArray& bad : {QByteArray("xy"), QByteArray("no picture here")}) {
        exec("delete from ImageP");
        exec("insert into ImageP (ProductKey, ImageI) values (1, ?)", {bad});
        // Cleared before the opening, as it is the loading that must pass over the bad bytes
        // without a message.
        TestPresenter().clear();
        open(1);
        EXPECT_TRUE(picture()->pixmap().isNull()) << bad.constData();
        EXPECT_TRUE(TestPresenter().shown.isEmpty()) << bad.constData();
    }
}

TEST_P(ItemStockWindowTest, ThePictureWindowEnlargesStretchesAndKeepsItsPlace)
{
    for (const char* part : {"Left", "Top", "Width", "Height"})
        SaveSetting(QString("ProductImage") + part, QString()); // not numbers: the defaults
    {
        frmProductImage view;
        EXPECT_EQ(view.pos(), QPoint(TwipsToPixels(2000), TwipsToPixels(2000)));
        EXPECT_EQ(view.size(), QSize(TwipsToPixels(6500), TwipsToPixels(5500)));
        // QRect::right() is the last pixel inside, left + width - 1, so 1 is added to get the
        // edge. The same holds for bottom().
        EXPECT_EQ(view.imgProduct()->geometry().right() + 1, view.width() - TwipsToPixels(40));
        EXPECT_EQ(view.imgProduct()->geometry().bottom() + 1, view.height() - TwipsToPixels(40));
    }

    ProduDet& w = open(1);
    choose(w, imageFile("shown.png", "png", {30, 20}));
    // Set up before the click, since a modal window keeps cmdIncrease_Click from returning until
    // it is closed.
    WhenModalIs<frmProductImage>([](frmProductImage* view) {
        EXPECT_EQ(view->imgProduct()->pixmap().size(), QSize(30, 20));
        EXPECT_FALSE(view->imgProduct()->hasScaledContents());
        view->chkStretch()->click();
        EXPECT_TRUE(view->imgProduct()->hasScaledContents()) << "Stretch scales it to the window";
        // Moved and resized before the key closes the window, so that the next opening has a place
        // other than the defaults to show.
        view->move(TwipsToPixels(1000), TwipsToPixels(1200));
        view->resize(TwipsToPixels(4000), TwipsToPixels(3000));
        QTest::keyClick(view->chkStretch(), Qt::Key_A); // any key closes, on the check box too
    });
    w.cmdIncrease_Click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // It opens where it was left; a double-click on the picture closes it.
    WhenModalIs<frmProductImage>([](frmProductImage* view) {
        EXPECT_EQ(view->pos(), QPoint(TwipsToPixels(1000), TwipsToPixels(1200)));
        EXPECT_EQ(view->size(), QSize(TwipsToPixels(4000), TwipsToPixels(3000)));
        EXPECT_FALSE(view->imgProduct()->hasScaledContents()) << "Stretch is not kept";
        QTest::mouseClick(view->imgProduct(), Qt::LeftButton);
        EXPECT_TRUE(view->isVisible()) << "a single click does nothing";
        QTest::mouseDClick(view->imgProduct(), Qt::LeftButton);
    });
    QTest::mouseDClick(picture(), Qt::LeftButton); // the picture's double-click enlarges it too
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A plain TEST: it needs neither the database nor an engine and runs once.
TEST(ItemOnLocationsWindow, KeepsItsLabelAndGridLaidOutOnResize)
{
    frmOnLocations w;
    EXPECT_EQ(w.windowTitle(), "On Locations");
    w.show();
    w.resize(TwipsToPixels(5000), TwipsToPixels(4000));
    const QRect label = w.lblProduct()->geometry();
    const QRect grid = w.DataGrid1()->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(TwipsToPixels(10), TwipsToPixels(10)));
    EXPECT_EQ(label.width(), w.width() - TwipsToPixels(20));
    EXPECT_EQ(grid.left(), label.left());
    EXPECT_EQ(grid.width(), label.width());
    // The grid starts 10 twips under the label's lower edge; bottom() + 1 is the first pixel below
    // the label.
    EXPECT_EQ(grid.top(), label.bottom() + 1 + TwipsToPixels(10));
    EXPECT_EQ(grid.bottom() + 1, w.height() - TwipsToPixels(20));
}

STOCKLANE_BOTH_ENGINES(ItemStockWindowTest);
