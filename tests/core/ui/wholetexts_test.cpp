// Controls placed from twips grow to show their texts, moving what stands beside them; grid
// columns widen to their headers and values unless the user sized them.
#include "core/ui/wholetexts.h"

#include "core/appstate.h"
#include "core/ui/gridlayout.h"
#include "support/clippedtexts.h"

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
    // A right-aligned total with free room on its left grows into it; its value stays put.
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
    EXPECT_EQ(total->geometry().right(), 129);
    EXPECT_EQ(value->x(), 133);
    EXPECT_EQ(ok->geometry(), QRect(5, 60, 80, 26));
    EXPECT_GT(window.width(), 230) << "the moved box stood beyond the window's edge";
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

} // namespace
