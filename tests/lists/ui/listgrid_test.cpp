// The list grid over a recordset: columns with captions, widths, visibility, alignment and
// formats as the rules give them; the current row in step with the recordset; selected rows
// as bookmarks in selection order; the navigator; the grid layout file.
#include "lists/listfixture.h"

#include "core/base/twips.h"
#include "core/ui/gridlayout.h"
#include "lists/columnrules.h"
#include "lists/ui/listgrid.h"
#include "lists/ui/listnavigator.h"
#include "support/modeltester.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

class ListGridTest : public ListDbTest {
protected:
    void SetUp() override
    {
        ListDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seedLists();
        ASSERT_TRUE(rs.open("select * from Stock order by FullName", *conn, CursorType::Static, LockType::BatchOptimistic))
            << ErrorsText(*conn).toStdString();
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields << rs.field(i).name;
        columns = ApplyColumnRules(fields, MasterListColumnRules("Product", "###,##0.00", "###,##0.00"));
        grid.resize(600, 300);
    }
    QString headers() const
    {
        QStringList out;
        for (int c = 0; c < 7; ++c)
            out << (grid.isColumnHidden(c) ? "-" : grid.columnCaption(c));
        return out.join('|');
    }
    Recordset rs;
    QVector<ListColumn> columns;
    ListGrid grid;
};

TEST_P(ListGridTest, ShowsTheRulesColumnsThroughTheModel)
{
    ModelTesterScope tester(grid.gridModel());
    grid.setRecordset(&rs, columns);
    EXPECT_EQ(grid.objectName(), "DataGrid1");
    EXPECT_EQ(headers(), "-|Item|Description|SalesPrice|Vend.Price|YourCost|On_Hand");
    EXPECT_EQ(ModelRowTexts(*grid.gridModel()).value(1).section('|', 1, 6).toStdString(),
              "Bolt|Hex bolt|1.25|0.80|0.50|100");
    EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(0, 3), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(0, 3), RecordsetModel::FormatRole), "###,##0.00");
    EXPECT_EQ(grid.columnWidth(1), TwipsToPixels(1800));
    EXPECT_TRUE(grid.horizontalHeader()->font().bold());
    EXPECT_EQ(grid.rowHeight(0), grid.rowHeight(2));

    // Captions and visibility change in place; the widths read back in twips.
    grid.setColumnCaption(2, "Sales text");
    QVector<ListColumn> shown = grid.columns();
    EXPECT_EQ(shown[2].caption, "Sales text");
    EXPECT_EQ(shown[1].widthTwips, 1800);
    shown[6].visible = false;
    shown[7].visible = true;
    shown[7].caption = "Kind";
    grid.applyColumns(shown);
    EXPECT_EQ(headers(), "-|Item|Sales text|SalesPrice|Vend.Price|YourCost|-");
    EXPECT_EQ(grid.columnCaption(7), "Kind");
}

TEST_P(ListGridTest, CurrentRowMovesWithTheRecordset)
{
    grid.setRecordset(&rs, columns);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    ASSERT_TRUE(grid.setCurrentRow(2));
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_EQ(rs.value("FullName").toString(), "Setup");
    // The user moves: the recordset follows.
    grid.setCurrentIndex(grid.gridModel()->index(1, 1));
    EXPECT_EQ(rs.value("FullName").toString(), "Bolt");
    // The recordset moves: the grid follows when told.
    rs.moveFirst();
    grid.followRecordset();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_FALSE(grid.setCurrentRow(7));
    // Reading cells never moves the recordset.
    (void)ModelRowTexts(*grid.gridModel());
    EXPECT_EQ(rs.absolutePosition(), 1);
}

TEST_P(ListGridTest, SelectedRowsInSelectionOrder)
{
    grid.setRecordset(&rs, columns);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.addSelBookmark(rs.bookmarkAt(2));
    grid.addSelBookmark(rs.bookmarkAt(0));
    grid.addSelBookmark(rs.bookmarkAt(2));
    EXPECT_EQ(grid.selBookmarks(), (QList<Bookmark>{rs.bookmarkAt(2), rs.bookmarkAt(0)}));
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(2));
    // A Ctrl-click adds or takes out a row; a plain click only moves.
    const QRect cell = grid.visualRect(grid.gridModel()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    EXPECT_EQ(grid.selBookmarks().last(), rs.bookmarkAt(1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    EXPECT_FALSE(grid.isSelected(rs.bookmarkAt(1)));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(grid.selBookmarks().size(), 2);
    EXPECT_EQ(grid.currentRow(), 1);
    grid.removeSelBookmark(rs.bookmarkAt(2));
    EXPECT_EQ(grid.selBookmarks(), QList<Bookmark>{rs.bookmarkAt(0)});
    EXPECT_FALSE(grid.selectionModel()->isRowSelected(2));

    // Signals of the heading and the right button.
    QList<int> heads;
    QObject::connect(&grid, &ListGrid::headClicked, [&](int c) { heads << c; });
    int rights = 0;
    QObject::connect(&grid, &ListGrid::rightButtonPressed, [&](const QPoint&) { ++rights; });
    const QHeaderView* header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, 5));
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(heads, QList<int>{2});
    EXPECT_EQ(rights, 1);
}

TEST_P(ListGridTest, NavigatorFirstVisibleColumnAndLayout)
{
    grid.setRecordset(&rs, columns);
    ListNavigator nav(&grid);
    EXPECT_EQ(nav.objectName(), "pctNavigator");
    EXPECT_EQ(nav.cmdFirst->toolTip(), "First record");
    nav.cmdLast_Click();
    EXPECT_EQ(grid.currentRow(), 2);
    nav.cmdNext_Click(); // passes the last row: stays there
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_FALSE(rs.eof());
    nav.cmdPrevious_Click();
    EXPECT_EQ(rs.value("FullName").toString(), "Bolt");
    nav.cmdFirst_Click();
    nav.cmdPrevious_Click();
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_FALSE(rs.bof());

    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setFirstVisibleColumn(3);
    EXPECT_EQ(grid.firstVisibleColumn(), 3);

    // The layout file keeps the widths of the visible columns.
    grid.setColumnWidthTwips(2, 3000);
    ASSERT_TRUE(SaveGridLayout(&grid, "ProductListList"));
    ListGrid again;
    again.setRecordset(&rs, columns);
    ASSERT_TRUE(LoadGridLayout(&again, "ProductListList"));
    EXPECT_EQ(again.columnWidth(2), grid.columnWidth(2));
}

STOCKLANE_BOTH_ENGINES(ListGridTest);
