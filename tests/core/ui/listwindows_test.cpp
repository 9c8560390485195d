// The grid layout of list windows, the grid's scroll across a rebuild, and the group filter.
#include "core/ui/gridlayout.h"
#include "core/ui/groupfilter.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Each test starts with no stored layout and with six columns 60, 70, 80, 90, 100 and 110 pixels
// wide over rows of 20. The widths all differ, so a size that lands on the wrong column shows up.
class GridLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A file left by a run that broke off would feed its sizes into the first load, so it is
        // removed here as well as in TearDown.
        QFile::remove(GridIniPath());
        model.setColumnCount(6);
        model.setRowCount(2);
        grid.setModel(&model);
        for (int i = 0; i < 6; ++i)
            grid.setColumnWidth(i, 60 + i * 10);
        grid.verticalHeader()->setDefaultSectionSize(20);
    }
    void TearDown() override { QFile::remove(GridIniPath()); }
    QString stored(const QString& key) const
    {
        return ReadIniString(GridIniPath(), QStringLiteral("GridColumnProduct"), key, QStringLiteral("<none>"));
    }
    // Declared before the grid, which uses it without owning it, so the grid is destroyed first.
    QStandardItemModel model;
    QTableView grid;
};

} // namespace

TEST_F(GridLayouts, SaveWritesVisibleColumnsAndRowHeightInTwips)
{
    // One hidden column lies between visible ones and one at the end. The keys keep the column's
    // own index: Column3 follows Column1 and nothing is renumbered.
    grid.setColumnHidden(2, true);
    grid.setColumnHidden(5, true);
    ASSERT_TRUE(SaveGridLayout(&grid, QStringLiteral("Product")));
    const QStringList keys = IniFile::load(GridIniPath()).keys(QStringLiteral("GridColumnProduct"));
    EXPECT_EQ(keys, (QStringList{"Column0", "Column1", "Column3", "Column4", "RowHeight"}));
    EXPECT_EQ(stored(QStringLiteral("Column0")), QString::number(qRound(PixelsToTwips(60))));
    EXPECT_EQ(stored(QStringLiteral("RowHeight")), QString::number(qRound(PixelsToTwips(20))));

    // Loading with column 2 visible reads it with its current width as default.
    grid.setColumnHidden(2, false);
    // Sizes unlike the saved ones, so a value that matches afterwards must come from the file.
    // Column 2 had no key stored and stays at 33.
    for (int i = 0; i < 6; ++i)
        grid.setColumnWidth(i, 33);
    grid.verticalHeader()->setDefaultSectionSize(40);
    ASSERT_TRUE(LoadGridLayout(&grid, QStringLiteral("Product")));
    EXPECT_EQ(grid.columnWidth(0), 60);
    EXPECT_EQ(grid.columnWidth(1), 70);
    EXPECT_EQ(grid.columnWidth(2), 33);
    EXPECT_EQ(grid.columnWidth(3), 90);
    EXPECT_EQ(grid.columnWidth(4), 100);
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 20);
}

TEST_F(GridLayouts, HiddenColumnsKeepTheirEarlierValue)
{
    ASSERT_TRUE(SaveGridLayout(&grid, QStringLiteral("Product")));
    const QString before = stored(QStringLiteral("Column3"));
    // The new width must not reach the file: the second save skips the hidden column and neither
    // updates nor removes its key.
    grid.setColumnWidth(3, 200);
    grid.setColumnHidden(3, true);
    ASSERT_TRUE(SaveGridLayout(&grid, QStringLiteral("Product")));
    EXPECT_EQ(stored(QStringLiteral("Column3")), before);
}

TEST_F(GridLayouts, ANonNumberStopsTheLoadKeepingSizesSetBefore)
{
    // The columns are read in order. Column0 is applied, "wide" ends the load at Column1, and the
    // valid 3000 of Column2 is never reached, so columns 1 and 2 keep the fixture's 70 and 80.
    WriteIniString(GridIniPath(), QStringLiteral("GridColumnProduct"), QStringLiteral("Column0"), QStringLiteral("1500"));
    WriteIniString(GridIniPath(), QStringLiteral("GridColumnProduct"), QStringLiteral("Column1"), QStringLiteral("wide"));
    WriteIniString(GridIniPath(), QStringLiteral("GridColumnProduct"), QStringLiteral("Column2"), QStringLiteral("3000"));
    QString error;
    EXPECT_FALSE(LoadGridLayout(&grid, QStringLiteral("Product"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(grid.columnWidth(0), TwipsToPixels(1500));
    EXPECT_EQ(grid.columnWidth(1), 70);
    EXPECT_EQ(grid.columnWidth(2), 80);
}

TEST_F(GridLayouts, AnAbsentLayoutChangesNothing)
{
    // A missing section counts as success, not as an error, and each size falls back to the
    // current one.
    ASSERT_TRUE(LoadGridLayout(&grid, QStringLiteral("Nothing")));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grid.columnWidth(i), 60 + i * 10);
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 20);
}

// A hundred rows in a view 200 pixels high leave room to scroll both ways from the middle rows the
// tests use.
class GridScroll : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setRowCount(100);
        model.setColumnCount(2);
        for (int r = 0; r < 100; ++r)
            model.setItem(r, 0, new QStandardItem(QString::number(r)));
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
    }
    QStandardItemModel model;
    QTableView view;
};

TEST_F(GridScroll, RowReturnsToItsSavedPlace)
{
    view.setCurrentIndex(model.index(40, 0));
    view.scrollTo(model.index(40, 0), QAbstractItemView::PositionAtBottom);
    const int saved = GridRowTop(&view);
    // A saved top of 0 would leave the restore nothing to do, and the checks below would prove
    // nothing.
    ASSERT_GT(saved, 0);
    // A rebuild typically leaves the current row at the top.
    view.scrollTo(model.index(40, 0), QAbstractItemView::PositionAtTop);
    ASSERT_LT(GridRowTop(&view), saved);
    RestoreGridScroll(&view, saved);
    // The saved place is met to within a row: the restored top may lie lower than before, but by
    // less than one row height.
    EXPECT_GE(GridRowTop(&view), saved);
    EXPECT_LT(GridRowTop(&view) - saved, view.rowHeight(40));
}

TEST_F(GridScroll, NoCurrentRowOrTopNotBelowLeavesTheGrid)
{
    view.scrollTo(model.index(50, 0), QAbstractItemView::PositionAtTop);
    const int first = view.rowAt(0);
    RestoreGridScroll(&view, 10000); // no current row
    EXPECT_EQ(view.rowAt(0), first);
    // Row 52 is two rows below the top once row 50 is scrolled back there, so a saved top of 0
    // asks for no move.
    view.setCurrentIndex(model.index(52, 0));
    view.scrollTo(model.index(50, 0), QAbstractItemView::PositionAtTop);
    RestoreGridScroll(&view, 0);
    EXPECT_EQ(view.rowAt(0), 50);
    // A saved top no row can reach ends at the grid's start instead of looping.
    RestoreGridScroll(&view, 100000);
    EXPECT_EQ(view.rowAt(0), 0);
}

TEST(GroupFilter, SelectsTheSavedGroupOnlyForAnEqualityFilter)
{
    struct Case {
        const char* chk;
        const char* cmb;
        const char* txt;
        int expected;
    };
    const Case cases[] = {
        {"1", "=", " Tools ", 2},   // trimmed on both sides
        {"1", "<>", "Tools", 0},
        {"0", "=", "Tools", 0},
        {"1", "=", "tools", 0},     // letter case counts
        {"1", "=", "Nails", 0},     // absent: the first entry stays
        {"1", "=", "", 0},
        {"x", "=", "Tools", 0},     // not a number
        {"1", "=", "Paint", 3},
    };
    for (const Case& c : cases) {
        // All three keys are written in every round, so no case sees a value of the one before.
        WriteIniString(MainIniPath(), QStringLiteral("ProductList"), QStringLiteral("chkGroup"), QLatin1String(c.chk));
        WriteIniString(MainIniPath(), QStringLiteral("ProductList"), QStringLiteral("cmbGroup"), QLatin1String(c.cmb));
        WriteIniString(MainIniPath(), QStringLiteral("ProductList"), QStringLiteral("txtGroup"), QLatin1String(c.txt));
        QComboBox combo;
        // The trimmed "Tools" fits entries 2 and 4, and the first match wins.
        combo.addItems({"<All>", "Hardware", "Tools  ", "Paint", "Tools"});
        // Starting on the last entry makes an expected 0 a real change, not a box that was left
        // alone.
        combo.setCurrentIndex(4);
        LoadGroupFilter(QStringLiteral("ProductList"), &combo);
        EXPECT_EQ(combo.currentIndex(), c.expected) << c.chk << " " << c.cmb << " '" << c.txt << "'";
    }
    // The settings still hold the last case, an active filter for "Paint", so the search does run
    // on a box without entries.
    QComboBox empty;
    LoadGroupFilter(QStringLiteral("ProductList"), &empty); // no crash
    EXPECT_EQ(empty.currentIndex(), -1);
}
