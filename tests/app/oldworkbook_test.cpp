// An Excel 4.0 workbook brought into the item list as a person does it: Items, the Data menu's
// "Import from Excel", the workbook chosen in the file dialog, its sheets listed in the import
// window, two more columns mapped by a click on their headers and a key, "Add Products"; the
// items are then stored and the list shows them.
#include "programsession.h"

#include "core/ui/tabpane.h"
#include "interop/importrowsmodel.h"
#include "interop/ui/frmimport.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/listgrid.h"
#include "support/recordingpresenter.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class OldWorkbookImport : public ProgramTest {};
STOCKLANE_BOTH_ENGINES(OldWorkbookImport);

TEST_P(OldWorkbookImport, ItemsAddedAndUpdatedFromAnExcel4Workbook)
{
    ASSERT_TRUE(session->db().execute("insert into Product (ProductCode, ProductName, FullName, ProdType, ListPrice, "
                                      "TaxInv, HoldSales, NonStock, NonDepleting, Sublevel) values ('P-1', 'old', "
                                      "'old', 2, 1, 0, 0, 0, 0, 0)"));
    frmMain* main = session->mainWindow();
    ProgramSession::click(main->OptionM(0));
    ASSERT_TRUE(ProgramSession::waitUntil([&] { return main->CurrentPane() && main->CurrentPane()->regim == "Product"; }));
    auto* list = dynamic_cast<CustomerList1*>(main->CurrentPane());
    ASSERT_NE(list, nullptr);
    QAction* entry = ProgramSession::child<QAction>(main, "mnuImportXLS");
    ASSERT_TRUE(entry && entry->isVisible() && entry->isEnabled());

    const QString file = QStringLiteral(STOCKLANE_TEST_DATA "/xls/book4.xls");
    TestPresenter().clear();
    ProgramSession::whileModal<frmImport>(
        [&] {
            ProgramSession::whileModal<QFileDialog>([&] { entry->trigger(); }, [&](QFileDialog* dialog) {
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(dialog, "fileNameEdit"), file);
                ProgramSession::pressKey(Qt::Key_Return);
            });
        },
        [&](frmImport* w) {
            EXPECT_EQ(w->windowTitle(), "Update information about Products from Excel file");
            auto* sheets = ProgramSession::child<QComboBox>(w, "Combo2");
            QStringList listed;
            for (int i = 0; i < sheets->count(); ++i)
                listed << sheets->itemText(i);
            EXPECT_EQ(listed, QStringList({"Items", "Customers", "Items!Prices"}));

            // The first sheet is shown: its dates, Booleans and formula results; the key and
            // "List Price" are mapped at once.
            auto* grid = ProgramSession::child<QTableView>(w, "DataGrid1");
            ASSERT_EQ(grid->model()->rowCount(), 3);
            auto shown = [&](int row, int column) { return grid->model()->index(row, column).data().toString(); };
            EXPECT_EQ(QStringList({shown(0, 2), shown(0, 4).left(10), shown(0, 5), shown(0, 6), shown(1, 3)}),
                      QStringList({"12.5", "2024-03-14", "true", "P-1 Grüße", "12.34"}));
            EXPECT_EQ(w->gridModel()->captions().value(2), "List Price -> ListPrice");

            auto* header = grid->horizontalHeader();
            auto* chooser = ProgramSession::child<QComboBox>(w, "Combo1");
            for (const auto& [column, key] : {std::pair{5, 'T'}, std::pair{6, 'F'}}) {
                grid->scrollTo(grid->model()->index(0, column)); // as the scroll bar brings it into view
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(column) + 5, 5));
                ASSERT_TRUE(chooser->isVisible());
                QTest::keyClick(chooser, key);
                QTest::qWait(QApplication::keyboardInputInterval() + 50);
            }
            EXPECT_EQ(w->gridModel()->captions().mid(5, 2), QStringList({"TaxInv -> TaxInv", "FullName -> FullName"}));

            TestPresenter().answers = {Vb::Yes};
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdAdd"));
            EXPECT_EQ(TestPresenter().prompts().value(1), "Add 2 records. \r\nUpdate 1 records: , P-1");
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });

    // An error in the sheet stores nothing in its field.
    EXPECT_EQ(session->rows("select ProductCode, ListPrice, TaxInv, FullName from Product order by ProductCode"),
              "P-1,12.5,True,P-1 Grüße|P-2,25,False,|P-3,-4,True,");
    // The list read again shows the items added.
    QStringList codes;
    const QAbstractItemModel* model = list->DataGrid1()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->index(row, column).data().toString().startsWith("P-"))
                codes << model->index(row, column).data().toString();
    EXPECT_TRUE(codes.contains("P-2") && codes.contains("P-3")) << codes.join(",").toStdString();
}

} // namespace
