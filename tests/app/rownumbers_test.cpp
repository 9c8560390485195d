// Row numbers of the item list as a person reads them in the running program: 18 items, the
// list opened with its side button at Forms Font 8 and 14 pt, Ctrl+End to the last row and F5
// to select it for print (a selected row's number is bold): every number in view reads whole.
#include "programsession.h"
#include "support/clippedtexts.h"

#include "core/appstate.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/listgrid.h"

#include <QHeaderView>

namespace {

class RowNumbers : public ProgramTest {};
STOCKLANE_BOTH_ENGINES(RowNumbers);

TEST_P(RowNumbers, TheItemListShowsEveryRowNumberWholeAtEveryFormsFont)
{
    for (int i = 1; i <= 18; ++i)
        addItem(QStringLiteral("Lampe %1").arg(i), QStringLiteral("Lampe %1").arg(i), 10, 5, 2);
    frmMain* main = session->mainWindow();
    for (const float size : {8.0f, 14.0f}) {
        SCOPED_TRACE(QStringLiteral("Forms Font %1 pt").arg(size).toStdString());
        // The font command as it leaves things: the list is built anew with the new size.
        MainFontSize = size;
        main->UnloadCurrentPane();
        main->PrevTabNumber = 0;
        ProgramSession::click(main->OptionM(0));
        ASSERT_TRUE(ProgramSession::waitUntil([&] { return main->CurrentPane() && main->CurrentPane()->regim == "Product"; }));
        auto* list = dynamic_cast<CustomerList1*>(main->CurrentPane());
        ASSERT_NE(list, nullptr);
        ListGrid* grid = list->DataGrid1();
        ASSERT_EQ(grid->rowCount(), 18);

        ProgramSession::clickCell(grid, 0, grid->gridModel()->columnOf("FullName"));
        ProgramSession::pressKey(Qt::Key_End, Qt::ControlModifier);
        ProgramSession::pressKey(Qt::Key_F5);
        EXPECT_TRUE(ProgramSession::waitUntil([&] { return grid->selectionModel()->isRowSelected(17); }));
        EXPECT_EQ(grid->currentRow(), 17);

        const QHeaderView* rows = grid->verticalHeader();
        QStringList cut;
        for (const ClippedText& c : ClippedRowLabels(rows))
            cut << Describe(QStringLiteral("item list"), c);
        EXPECT_EQ(cut.join('\n'), QString());
        const int last = rows->logicalIndexAt(rows->viewport()->height() - 1);
        EXPECT_EQ(rows->model()->headerData(last < 0 ? rows->count() - 1 : last, Qt::Vertical).toString(), "18");
    }
}

} // namespace
