// The list grid over a recordset: columns with captions, widths, visibility, alignment and
// formats as the rules give them; the current row in step with the recordset; selected rows
// as bookmarks in selection order; the navigator; the grid layout file; row numbers that read
// whole in the list panes and the pickers.
#include "lists/listfixture.h"

#include "core/appstate.h"
#include "core/base/twips.h"
#include "core/ui/gridlayout.h"
#include "lists/columnrules.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "lists/ui/listgrid.h"
#include "lists/ui/listnavigator.h"
#include "support/clippedtexts.h"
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

class RowNumbersTest : public ListDbTest {
protected:
    void TearDown() override
    {
        MainFontSize = 8;
        ListDbTest::TearDown();
    }
    // The item list holds items 1 to n.
    void makeItems(int n)
    {
        exec("delete from Product");
        ASSERT_TRUE(conn->execute("insert into Product (ProductKey, ProductCode, FullName, ProdType) "
                                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                                  "select i, 'C-' || i, 'Item ' || i, 2 from n",
                                  {n}))
            << ErrorsText(*conn).toStdString();
    }
    // The grid shown on its last row, selected for print (its number is bold then): the row
    // numbers in view that do not read whole, and the number of the last row in view.
    static std::string cutRowNumbers(ListGrid* grid)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid->window()));
        grid->setCurrentRow(grid->rowCount() - 1);
        grid->addSelBookmark(grid->recordset()->bookmark());
        QCoreApplication::processEvents();
        const QHeaderView* rows = grid->verticalHeader();
        QStringList out;
        for (const ClippedText& c : ClippedRowLabels(rows))
            out << Describe(grid->window()->objectName(), c);
        const int lastInView = rows->logicalIndexAt(rows->viewport()->height() - 1);
        out << rows->model()->headerData(lastInView < 0 ? rows->count() - 1 : lastInView, Qt::Vertical).toString();
        return out.join('\n').toStdString();
    }
};

TEST_P(RowNumbersTest, EveryRowNumberReadsWholeToTheLastRowAtEveryFont)
{
    for (const int rows : {9, 10, 99, 100, 100000}) {
        SCOPED_TRACE(rows);
        makeItems(rows);
        for (const float size : {8.0f, 11.0f, 14.0f}) {
            SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
            MainFontSize = size;
            Filter::Default().pbFilterIni = false;
            CustomerList1 pane;
            pane.resize(900, 500);
            pane.regim = "Product";
            pane.pbCustomer = -1;
            pane.Form_Load();
            pane.show();
            ASSERT_EQ(pane.DataGrid1()->rowCount(), rows);
            EXPECT_EQ(pane.DataGrid1()->verticalHeader()->font().pointSizeF(), size);
            EXPECT_EQ(cutRowNumbers(pane.DataGrid1()), std::to_string(rows));
        }
        // The pickers keep the program's window font, whatever the Forms Font.
        Filter::Default().pbFilterIni = false;
        CustomerListN picker;
        picker.regim = "Product";
        picker.pbSelect = true;
        picker.setTop(1000);
        picker.setLeft(1500);
        picker.show();
        ASSERT_EQ(picker.DataGrid1()->rowCount(), rows);
        EXPECT_EQ(cutRowNumbers(picker.DataGrid1()), std::to_string(rows));
    }
}

STOCKLANE_BOTH_ENGINES(RowNumbersTest);
