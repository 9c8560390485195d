// Controls placed from twips grow to show their texts, moving what stands beside them; grid
// columns widen to their headers and values unless the user sized them.
#include "core/ui/wholetexts.h"

#include "core/appstate.h"
#include "core/ui/gridlayout.h"
#include "support/clippedtexts.h"
#include "support/layoutfaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString cutTexts(QWidget* window)
{
    QStringList out;
    for (const ClippedText& c : ClippedTexts(window))
        out << Describe(window->objectName(), c);
    return out.join('\n');
}

// No two visible children of parent share pixels.
QString overlaps(QWidget* parent)
{
    QStringList out;
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < children.size(); ++i)
        for (int j = i + 1; j < children.size(); ++j)
            if (children[i]->isVisible() && children[j]->isVisible()
                && children[i]->geometry().intersects(children[j]->geometry()))
                out << children[i]->objectName() + QStringLiteral(" / ") + children[j]->objectName();
    return out.join(", ");
}

template <typename W>
W* place(QWidget* parent, const char* name, const QString& text, QRect at)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setText(text);
    w->setGeometry(at);
    return w;
}

class WholeTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("window"));
        QFont f = ProgramWindowFont();
        f.setPointSize(11); // wider than the controls were placed for
        window.setFont(f);
    }
    void showAndFit()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        FitTexts(&window);
    }
    QWidget window;
};

TEST_F(WholeTexts, AWideCaptionGrowsItsControlMovingWhatStandsOnItsLine)
{
    window.resize(230, 90);
    auto* caption = place<QLabel>(&window, "lblTerms", QStringLiteral("Payment Terms"), {5, 5, 60, 20});
    auto* box = place<QLineEdit>(&window, "txtTerms", QString(), {68, 5, 150, 20});
    // A right-aligned total with free room on its left grows into it; its value stays put, but
    // for a space of the label's font kept between its text and the value.
    auto* total = place<QLabel>(&window, "lblBalance", QStringLiteral("Balance Due"), {90, 32, 40, 20});
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* value = place<QLineEdit>(&window, "txtBalance", QStringLiteral("1,234,567.89"), {133, 32, 40, 20});
    // A button on a line of its own, whose caption fits, stays where it was.
    auto* ok = place<QPushButton>(&window, "cmdOk", QStringLiteral("OK"), {5, 60, 80, 26});

    showAndFit();

    EXPECT_EQ(cutTexts(&window), QString());
    EXPECT_EQ(overlaps(&window), QString());
    EXPECT_GE(caption->x(), 3) << "a margin to the window's edge stays";
    EXPECT_EQ(box->width(), 150) << "a moved control keeps its size";
    EXPECT_GT(box->x(), 68);
    EXPECT_LT(total->x(), 90);
    const int space = total->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    EXPECT_EQ(total->geometry().right(), 129);
    EXPECT_EQ(value->x(), std::max(133, 130 + space));
    EXPECT_EQ(ok->geometry(), QRect(5, 60, 80, 26));
    EXPECT_GT(window.width(), 230) << "the moved box stood beyond the window's edge";
}

// Where every control of window stands, one line each.
QString layoutOf(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QRect r = w->geometry();
        out << QStringLiteral("%1 %2,%3 %4x%5").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return out.join('\n');
}

TEST_F(WholeTexts, AFormKeepsItsColumnsLabelsAndOrderAndASecondFittingChangesNothing)
{
    // Given a form drawn for a smaller font: a label column, a box column, and a second pair of
    // columns on the right; a caption over a memo that overlaps it by design.
    window.resize(300, 140);
    const char* captions[] = {"Reference", "Sales person", "FOB"};
    const char* names[][2] = {{"lblReference", "txtReference"}, {"lblSalesPerson", "txtSalesPerson"}, {"lblFob", "txtFob"}};
    QList<QLabel*> labels;
    QList<QLineEdit*> boxes;
    for (int i = 0; i < 3; ++i) {
        labels << place<QLabel>(&window, names[i][0], QString::fromLatin1(captions[i]), {5, 6 + 22 * i, 45, 17});
        boxes << place<QLineEdit>(&window, names[i][1], QString(), {53, 5 + 22 * i, 90, 19});
    }
    auto* number = place<QLabel>(&window, "lblNumber", QStringLiteral("Invoice #"), {150, 6, 45, 17});
    auto* numberBox = place<QLineEdit>(&window, "txtNumber", QStringLiteral("0000001"), {198, 5, 90, 19});
    auto* comments = place<QLabel>(&window, "lblComments", QStringLiteral("Comments:"), {5, 72, 80, 19});
    auto* memo = place<QLineEdit>(&window, "txtComments", QString(), {5, 88, 283, 40});

    // When it is fitted at the larger font.
    showAndFit();

    // Then every text shows whole and nothing overlaps or leaves the window.
    EXPECT_EQ(cutTexts(&window), QString());
    EXPECT_EQ(overlaps(&window), QString());
    EXPECT_EQ(LayoutFaults(&window), QStringList());
    // The boxes stay one column, each label just left of its box (its grown text a space of its
    // font from it) and on its line.
    const int gap = std::max(3, labels[0]->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    EXPECT_GT(boxes[0]->x(), 53) << "the widest label moved the column";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i]->x(), boxes[0]->x()) << captions[i];
        EXPECT_EQ(labels[i]->geometry().right() + 1 + gap, boxes[i]->x()) << captions[i];
        EXPECT_EQ(labels[i]->x(), 5) << captions[i];
        EXPECT_EQ(labels[i]->y() - boxes[i]->y(), labels[0]->y() - boxes[0]->y()) << captions[i];
    }
    // What stood right of them moved as far as they did, as one pair.
    EXPECT_GT(number->x(), boxes[0]->geometry().right());
    EXPECT_EQ(number->geometry().right() + 1 + gap, numberBox->x());
    // The caption over the memo keeps clear of it.
    EXPECT_GT(memo->y(), comments->geometry().bottom());

    // Fitting again, or after the window was resized, places everything where it stands.
    const QString fitted = layoutOf(&window);
    const QSize size = window.size();
    FitTexts(&window);
    EXPECT_EQ(layoutOf(&window), fitted);
    window.resize(size + QSize(40, 30));
    QTest::qWait(20);
    FitTexts(&window);
    EXPECT_EQ(layoutOf(&window), fitted);
    EXPECT_EQ(window.size(), size + QSize(40, 30)) << "the window neither shrinks nor grows further";
}

TEST_F(WholeTexts, APanelArrangedByItsWindowIsGivenWhatItsControlsNeed)
{
    // Given a window that places its two panels itself, the header at its designed height and
    // the status panel at the bottom, on every resize or layout request.
    window.resize(220, 120);
    auto* header = new QWidget(&window);
    header->setObjectName(QStringLiteral("Frame1"));
    auto* status = new QLabel(QStringLiteral("Ready"), &window);
    status->setObjectName(QStringLiteral("StatusLine"));
    SetArrangedByOwner(&window);
    struct Arranger : QObject {
        QWidget *window, *header, *status;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) {
                const int top = std::max(40, header->minimumHeight());
                header->setGeometry(0, 0, window->width(), top);
                status->setGeometry(0, window->height() - 20, window->width(), 20);
                window->setMinimumHeight(top + 20);
            }
            return false;
        }
    } arranger;
    arranger.window = &window;
    arranger.header = header;
    arranger.status = status;
    window.installEventFilter(&arranger);
    place<QLabel>(header, "lblTitle", QStringLiteral("Item Receipt Number"), {5, 5, 90, 17});
    place<QLineEdit>(header, "txtTitle", QString(), {5, 22, 90, 17});

    showAndFit();

    // Then the header grew to its controls, the window to the header, and the status line
    // stands below it.
    EXPECT_GT(header->minimumHeight(), 40);
    EXPECT_GE(header->height(), header->minimumHeight());
    EXPECT_GE(status->y(), header->geometry().bottom());
    EXPECT_EQ(cutTexts(&window), QString());
}

TEST_F(WholeTexts, GridColumnsWidenToHeadersAndValuesButNotOverTheUsersWidth)
{
    QStandardItemModel model(3, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("Invoice Number"), QStringLiteral("Date"),
                                     QStringLiteral("Memo"), QStringLiteral("Approved Amount")});
    for (int r = 0; r < 3; ++r) {
        model.setItem(r, 0, new QStandardItem(QStringLiteral("0000%1sr").arg(901 + r)));
        model.setItem(r, 1, new QStandardItem(QLocale().toString(QDate(2024, 12, 14), QLocale::LongFormat)));
        model.setItem(r, 2, new QStandardItem(QStringLiteral("a long free text that may be elided in its cell")));
        model.setItem(r, 3, new QStandardItem(QStringLiteral("1,234,567.89")));
    }
    auto* grid = new QTableView(&window);
    grid->setObjectName(QStringLiteral("grdList"));
    grid->setModel(&model);
    grid->setGeometry(0, 0, 600, 150);
    window.resize(600, 150);
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, 30);
    SetKeptColumnWidths(grid, {3});

    showAndFit();

    EXPECT_LT(grid->columnWidth(2), QFontMetrics(grid->font()).horizontalAdvance(model.item(0, 2)->text()))
        << "free text may be elided: it widens nothing";
    EXPECT_EQ(grid->columnWidth(3), 30) << "the user's width stays";
    // The rest shows whole (the user's own column aside).
    grid->setColumnWidth(3, 200);
    EXPECT_EQ(cutTexts(&window), QString());

    // The user's columns are kept with the layout, and come back as the user's.
    const QString layout = QStringLiteral("WholeTextsTest");
    QFile::remove(GridIniPath());
    ASSERT_TRUE(SaveGridLayout(grid, layout));
    SetKeptColumnWidths(grid, {});
    ASSERT_TRUE(LoadGridLayout(grid, layout));
    EXPECT_EQ(KeptColumnWidths(grid), QList<int>{3});
    QFile::remove(GridIniPath());
}

// The room a line edit has for text, and what text needs there, as the box itself measures.
bool showsWhole(const QLineEdit* box)
{
    return clipped_detail::lineEditTextWidth(box->font(), box->text()) <= clipped_detail::lineEditRoom(box).width();
}

TEST_F(WholeTexts, BoxesMadeForCodesAndCombosHoldWhatIsChosenLaterWithoutMovingAnything)
{
    // Given, at the larger font, a box for a vendor's number and a location combo as narrow as
    // they were drawn for the window font, both empty as a new document opens; a check box
    // parked out of view, as the totals panels park their other switches.
    window.resize(330, 60);
    place<QLabel>(&window, "lblVendor", QStringLiteral("Vendor"), {5, 6, 50, 17});
    auto* vendor = place<QLineEdit>(&window, "txtVendorNomer", QString(), {58, 5, 100, 19});
    SetShowsCodes(vendor);
    auto* button = place<QPushButton>(&window, "cmdVendor", QStringLiteral("..."), {160, 5, 20, 19});
    auto* location = new QComboBox(&window);
    location->setObjectName(QStringLiteral("cmbWarehouse"));
    location->setEditable(true);
    location->addItems({QStringLiteral("<Add new>"), QString(22, QLatin1Char('_')), QStringLiteral("_Own"),
                        QStringLiteral("Lager Nord")});
    location->setCurrentIndex(-1);
    location->setGeometry(190, 5, 60, 19);
    auto* parked = place<QCheckBox>(&window, "chkFields_1", QStringLiteral("Tax shipping"), {5, 200, 60, 16});

    showAndFit();
    const QString fitted = layoutOf(&window);

    // When the user chooses a vendor whose number is its name, and a location.
    vendor->setText(QStringLiteral("Großhandel Lenz"));
    location->setCurrentIndex(3);
    FitTexts(&window);

    // Then both show whole, the vendor's button still beside its box, and nothing moved when
    // they were chosen.
    EXPECT_TRUE(showsWhole(vendor)) << vendor->width();
    EXPECT_TRUE(showsWhole(location->lineEdit())) << location->width();
    EXPECT_GT(button->x(), vendor->geometry().right());
    EXPECT_EQ(layoutOf(&window), fitted);
    EXPECT_EQ(cutTexts(&window), QString()) << "the separator line is no entry to show";
    // The parked check box has the width its style asks for, where it stands.
    EXPECT_EQ(parked->width(), parked->sizeHint().width());
    EXPECT_EQ(parked->pos(), QPoint(5, 200));
}

TEST_F(WholeTexts, ABoxShowsTheStartOfALongerTextWhileTheUserIsNotAtIt)
{
    InstallTextFitting();
    window.setFont(QFont()); // the program's window font, which the fitting installs
    window.resize(240, 60);
    auto* name = place<QLineEdit>(&window, "txtName", QString(), {5, 5, 60, 19});
    auto* other = place<QLineEdit>(&window, "txtOther", QString(), {70, 5, 60, 19});
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("Short"), QStringLiteral("A location with a long name, wider than its box")});
    combo->setGeometry(140, 5, 90, 19);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QString longName = QStringLiteral("Zeller Hardware Incorporated");

    // A text the program sets, also the same text again, and a combo's choice: their start.
    name->setText(longName);
    EXPECT_EQ(name->cursorPosition(), 0);
    name->setCursorPosition(3);
    name->setText(longName);
    EXPECT_EQ(name->cursorPosition(), 0);
    combo->setCurrentIndex(1);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);

    // The box the user types in shows where the cursor is; once the user leaves it, its start.
    name->setFocus();
    name->setText(QString());
    QTest::keyClicks(name, longName);
    EXPECT_EQ(name->cursorPosition(), longName.size());
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_FALSE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), 0);
}

} // namespace
