// The first day of a shop, as a new user meets the program: the company, a customer, two stock
// items and a service, an invoice whose lines come three ways and whose tax is switched off and
// on, saved, closed, opened again from the list and printed to PDF.
#include "programsession.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/appprinter.h"
#include "core/ui/linegrid.h"
#include "fixedprint/ui/frmproperties.h"
#include "lists/ui/customerlistn.h"
#include "masters/ui/company.h"
#include "masters/ui/custdet.h"
#include "masters/ui/produdet.h"
#include "printing/ui/frmpreviewnew.h"
#include "sales/ui/invoice.h"
#include "support/pdfprobe.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Drives the main window and the windows it opens as one running story, in which later steps lean
// on what earlier ones stored. The helpers put in a stock item and read back a grid line or a
// numbered box as text, so one string comparison covers several values. Windows are worked through
// whileModal: its first function opens the window, its second acts in it, and nested calls handle
// a window opened from another. Results are checked twice, on the screen and by a query on the
// database.
class FirstDay : public ProgramTest {
protected:

    // Goes through the item window, so the product gets the window's own defaults; the query after
    // both calls expects ProdType 2, which nothing here types.
    void addItem(const QString& name, const QString& price)
    {
        ProgramSession::whileModal<ProduDet>(
            [&] { ProgramSession::click(ProgramSession::child<QPushButton>(session->mainWindow(), "cmdNewProduct")); },
            [&](ProduDet* w) {
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtProductName"), name);
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtSalesPrice"), price);
                // Tab moves the focus out of the price box, so the typed price is finished before
                // the check box and OK are used.
                ProgramSession::pressKey(Qt::Key_Tab);
                // A click toggles, so the box is clicked only when it is off; the item ends up
                // taxable whichever way the window opens.
                auto* taxable = ProgramSession::child<QCheckBox>(w, "chkTaxInv");
                if (!taxable->isChecked())
                    ProgramSession::click(taxable);
                ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdOK"));
            });
    }

    // The line grid's row as "item quantity amount".
    static QString line(LineGrid* grid, int row)
    {
        // Reads the model's display text, so amounts come as formatted for the screen: "WIDGET-A 1
        // 12.00", where the database gives 12.
        auto at = [&](int column) { return grid->model()->index(row, column).data().toString(); };
        return at(2) + " " + at(5) + " " + at(7);
    }
    // In the invoice, index 1 is the document number, 15 the tax rate, 16 the tax and 17 the
    // total. A box that is not found gives an empty string, so the comparison fails with a
    // readable message instead of a crash.
    static QString box(const QWidget* w, int index)
    {
        auto* e = ProgramSession::child<QLineEdit>(w, QStringLiteral("txtFields_%1").arg(index).toLatin1().constData());
        return e ? e->text() : QString();
    }
};
STOCKLANE_BOTH_ENGINES(FirstDay);

TEST_P(FirstDay, CompanyCustomerItemsAndTheFirstInvoice)
{
    frmMain* main = session->mainWindow();
    ProgramSession::whileModal<Company>([&] { ProgramSession::child<QAction>(main, "mnuOurCompany")->trigger(); },
                                        [](Company* w) {
                                            ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields1_1"),
                                                                     "Corner Shop");
                                            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdOK"));
                                        });
    ProgramSession::whileModal<CustDet>(
        [&] { ProgramSession::click(ProgramSession::child<QPushButton>(main, "cmdNewCustomer")); },
        [](CustDet* w) {
            ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields1_1"), "BAKER");
            ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtFields1_2"), "Baker and Sons");
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdOK"));
        });
    addItem("WIDGET-A", "12");
    addItem("WIDGET-B", "5.50");
    // The item window makes stocked parts alone: the service is stored as it would make one.
    ASSERT_TRUE(session->db().execute(
        "insert into Product (ProductCode, ProductName, FullName, InvDescription, TaxInv, SalesPrice, ProdType, "
        "HoldSales, NonStock, NonDepleting, Sublevel) values ('FIT', 'Fitting', 'Fitting', 'Fitting service', 0, "
        "30, 1, 0, 0, 0, 0)"));
    EXPECT_EQ(session->rows("select CompanyName from Company"), "Corner Shop");
    // Ordering by key gives the order of creation. The price typed as 5.50 comes back as 5.5,
    // since the query shows the number and not the typed text. Code FIT and name Fitting differ on
    // purpose of the later line, which is found by its name.
    EXPECT_EQ(session->rows("select FullName, SalesPrice, ProdType from Product order by ProductKey"),
              "WIDGET-A,12,2|WIDGET-B,5.5,2|Fitting,30,1");

    // Declared outside the windows because it is filled in the first invoice window and compared
    // when the document is opened again.
    QString number;
    ProgramSession::whileModal<Invoice>(
        [&] { ProgramSession::click(ProgramSession::child<QPushButton>(main, "cmdnewInvoice")); },
        [&](Invoice* w) {
            // Alt+F opens the File menu, not the Find button.
            ProgramSession::pressKey(Qt::Key_F, Qt::AltModifier);
            // The popup may be null when no menu opened; the name check then fails and the cast
            // gives null. An open menu has to be closed, as it would take the keys and clicks
            // meant for the invoice.
            QWidget* popup = QApplication::activePopupWidget();
            EXPECT_EQ(popup ? popup->objectName() : QString(), "mnuFile");
            if (auto* menu = qobject_cast<QMenu*>(popup))
                menu->close();

            // The kind's tax default, 8 % calculated, from Page Options.
            ProgramSession::whileModal<frmProperties>(
                [&] { ProgramSession::child<QAction>(w, "mnuPageOptions")->trigger(); },
                [](frmProperties* options) {
                    ProgramSession::typeInto(ProgramSession::child<QLineEdit>(options, "TaxRate_1"), "8");
                    auto* calc = ProgramSession::child<QCheckBox>(options, "CalcTax_1");
                    if (!calc->isChecked())
                        ProgramSession::click(calc);
                    ProgramSession::click(ProgramSession::child<QPushButton>(options, "cmdOk"));
                });
            w->setWindowState(Qt::WindowMaximized);
            // A change of window state may take effect only after a round trip to the platform.
            // The geometry read below is the baseline for the check after the save, so it must be
            // the final one.
            QTest::qWait(200); // the platform places the window
            EXPECT_TRUE(w->isMaximized());
            const QRect maximized = w->geometry();

            // The customer from the customer picker.
            ProgramSession::whileModal<CustomerListN>(
                [&] { ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdCustomer")); },
                [](CustomerListN* picker) { ProgramSession::click(ProgramSession::child<QPushButton>(picker, "cmdSelect")); });
            EXPECT_EQ(ProgramSession::child<QLineEdit>(w, "txtCustomNomer")->text(), "BAKER");

            // One line of 12.00 typed by its code: 8 % tax.
            auto* grid = ProgramSession::child<LineGrid>(w, "grdDataGrid");
            // Column 2 is the item cell. Only the code is typed; quantity 1 and the price of 12
            // are expected to fill in by themselves.
            ProgramSession::clickCell(grid, 0, 2);
            ProgramSession::typeKeys("WIDGET-A");
            ProgramSession::pressKey(Qt::Key_Return);
            EXPECT_EQ(line(grid, 0), "WIDGET-A 1 12.00");
            // 8 % of 12.00 is 0.96, and 12.00 + 0.96 = 12.96.
            EXPECT_EQ(box(w, 16) + " " + box(w, 17), "0.96 12.96");

            // Calc Tax off: the rate box closes and the tax stays as it was; on again: the box
            // opens, 10 typed gives 1.20.
            auto* calcTax = ProgramSession::child<QCheckBox>(w, "chkFields_0");
            auto* rate = ProgramSession::child<QLineEdit>(w, "txtFields_15");
            // The two clicks below are toggles, off and then on, so they test the right thing only
            // from a checked start. A failed ASSERT here leaves this lambda, not the whole test.
            ASSERT_TRUE(calcTax->isChecked());
            ProgramSession::click(calcTax);
            EXPECT_FALSE(rate->isEnabled());
            EXPECT_EQ(box(w, 16) + " " + box(w, 17), "0.96 12.96");
            ProgramSession::click(calcTax);
            EXPECT_TRUE(rate->isEnabled());
            ProgramSession::typeInto(rate, "10");
            // The new rate counts once the box is left: 10 % of 12.00 is 1.20, total 13.20.
            ProgramSession::pressKey(Qt::Key_Tab);
            EXPECT_EQ(box(w, 16) + " " + box(w, 17), "1.20 13.20");

            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdSave"));
            number = box(w, 1);
            // There is no where clause, so the expected single row also shows that the save stored
            // exactly one invoice.
            EXPECT_EQ(session->rows("select TaxRate, Tax, Total from Invoice"), "10,1.2,13.2");
            EXPECT_EQ(box(w, 16) + " " + box(w, 17), "1.20 13.20");
            // A disabled Save button stands for nothing left to store. The save must also leave
            // the window maximized and in the same place.
            EXPECT_FALSE(w->cmdSave()->isEnabled());
            EXPECT_TRUE(w->isMaximized());
            EXPECT_EQ(w->geometry(), maximized);

            // Two more lines: one typed by the item's name, one from the item picker.
            ProgramSession::clickCell(grid, 1, 2);
            ProgramSession::typeKeys("Fitting");
            ProgramSession::pressKey(Qt::Key_Return);
            // The cell on the third line is chosen before the picker opens, so that the picked
            // item lands there and not on the Fitting line.
            ProgramSession::clickCell(grid, 2, 2);
            ProgramSession::whileModal<CustomerListN>(
                [&] { ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdProduct")); },
                [](CustomerListN* picker) {
                    auto* list = ProgramSession::child<QTableView>(picker, "DataGrid1");
                    for (int r = 0; list && r < list->model()->rowCount(); ++r)
                        for (int c = 0; c < list->model()->columnCount(); ++c)
                            if (list->model()->index(r, c).data().toString() == QLatin1String("WIDGET-B")) {
                                ProgramSession::clickCell(list, r, c);
                                // Setting r to the row count ends the outer loop, while the break
                                // ends only the inner one. The search covers all columns, so it
                                // does not depend on where the picker shows the name.
                                r = list->model()->rowCount();
                                break;
                            }
                    ProgramSession::click(ProgramSession::child<QPushButton>(picker, "cmdSelect"));
                });
            // The service shows as Fitting, the name typed, although its product code is FIT.
            EXPECT_EQ(line(grid, 1) + " / " + line(grid, 2), "Fitting 1 30.00 / WIDGET-B 1 5.50");
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdSave"));
            EXPECT_FALSE(w->cmdSave()->isEnabled());
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });
    // 12 + 30 + 5.50; the service is not taxable: 10 % of 17.50.
    EXPECT_EQ(session->rows("select d.ProductCode, d.Quantity, d.Extention from InvoiceDetail d order by d.InvDetKey"),
              "WIDGET-A,1,12|Fitting,1,30|WIDGET-B,1,5.5");
    // The lines make 47.50, and with 1.75 tax 49.25. Still a single row: the second save changed
    // the stored invoice and did not add another.
    EXPECT_EQ(session->rows("select TaxRate, Tax, Total from Invoice"), "10,1.75,49.25");

    // Opened again from the invoice list: what was stored; printed to PDF.
    QTemporaryDir out;
    // This is a reference to the program's printer, so the PDF format and file name set here must
    // be in place before the preview prints.
    QPrinter& printer = AppPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath("invoice.pdf"));
    ProgramSession::click(ProgramSession::child<QPushButton>(main, "OptionM_2"));
    QTableView* list = nullptr;
    ASSERT_TRUE(ProgramSession::waitUntil([&] {
        // More than one pane may hold a view named DataGrid1. The visible one with exactly one row
        // is taken, matching the one invoice stored; the wait repeats the search until the list
        // has loaded.
        for (QTableView* t : main->findChildren<QTableView*>("DataGrid1"))
            if (t->isVisible() && t->model() && t->model()->rowCount() == 1)
                list = t;
        return list != nullptr;
    })) << main->Label5()->text().toStdString();
    ProgramSession::whileModal<Invoice>(
        [&] {
            ProgramSession::clickCell(list, 0, 1);
            ProgramSession::pressKey(Qt::Key_F4);
        },
        [&](Invoice* w) {
            EXPECT_EQ(box(w, 1), number);
            EXPECT_EQ(box(w, 15) + " " + box(w, 16) + " " + box(w, 17), "10 1.75 49.25");
            // Opening a stored invoice must not by itself count as a change.
            EXPECT_FALSE(w->cmdSave()->isEnabled());
            ProgramSession::whileModal<frmPreviewNew>(
                [&] { ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdPrint")); },
                [](frmPreviewNew* preview) {
                    // Three windows are nested here: invoice, preview, print dialog. The dialog is
                    // accepted untouched, so the output stays the PDF file set above.
                    ProgramSession::whileModal<QPrintDialog>([&] { ProgramSession::click(preview->cmdPrint); },
                                                             [](QPrintDialog* d) { d->accept(); });
                    preview->close();
                });
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });
    // The final "-" sends the text to standard output. The file lies in the temporary folder,
    // which is removed when the test ends, so it is read here.
    const QString text = RunTool("pdftotext", {"-layout", out.filePath("invoice.pdf"), "-"});
    for (const char* expected : {"Corner Shop", "Baker and Sons", "WIDGET-A", "Fitting", "WIDGET-B", "49.25"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " is not in:\n" << text.toStdString();
}

} // namespace
