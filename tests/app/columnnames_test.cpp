// A refusal told on the status line names its column as a person reads it: without the colon
// the catalogue's captions carry (after Location is ticked in Screen Options, "Tax:" named "Tax").
#include "programsession.h"

#include "core/ui/linegrid.h"
#include "core/ui/statusline.h"
#include "printing/defaulttemplatetexts.h"
#include "sales/lineoperations.h"
#include "sales/ui/frmscreenoptions.h"
#include "sales/ui/invoice.h"

namespace {

class ColumnNames : public ProgramTest {};
STOCKLANE_BOTH_ENGINES(ColumnNames);

// Opens a stored invoice, shows one more column through Screen Options, then types a value the Tax
// column refuses and reads the status line. The nested callbacks run while their windows are open,
// so each outcome is carried out in a flag.
TEST_P(ColumnNames, ARefusalNamesTheColumnWithoutItsColon)
{
    addItem("KABEL", "Kabel", 5, 2, 2);
    // The invoice below points at this template by key 41, so the layout it opens with is the
    // default screen text.
    run("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) "
        "values (41, 'Invoice', 'Mine', ?, '', 0)",
        {DefaultScreenTemplateText(QStringLiteral("Invoice"))});
    run("insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, Date, Warehouse, TemplateKey, Total) "
        "values (51, '0000001', 0, 0, 0, '2026-12-14', 1, 41, 10)");
    // Selecting from Product picks up the key addItem gave the item, which the test does not know.
    run("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
        "Extention, ItemType, Warehouse, Status) select 51, '0000001', ProductKey, 'KABEL', 'Kabel', 'Y', 2, 5, 10, 2, 1, 0 "
        "from Product where ProductCode = 'KABEL'");

    const LineColumns c = SalesLineColumns();
    bool told = false;
    openFromList<Invoice>(8, QStringLiteral("0000001"), [&](Invoice* w) {
        LineGrid* grid = w->grdDataGrid();
        // Screen Options by its button's Alt key (the button is pressed a moment after the key):
        // Location ticked, then Enter (OK).
        const QKeySequence options = QKeySequence::mnemonic(ProgramSession::child<QPushButton>(w, "cmdSettingPro")->text());
        // A caption without a mnemonic gives an empty sequence, and options[0] would then be no
        // key at all.
        ASSERT_FALSE(options.isEmpty());
        bool ticked = false;
        EXPECT_TRUE(ProgramSession::whileModal<frmScreenOptions>(
            [&] {
                ProgramSession::clickCell(grid, 0, c.quantity);
                ProgramSession::pressKey(options[0].key(), options[0].keyboardModifiers());
                // Because the dialog opens after the key press has returned, the opener keeps
                // events running until the other callback has ticked the box, for 10 seconds at
                // most.
                ProgramSession::waitUntil([&] { return ticked; }, 10000);
            },
            [&](frmScreenOptions* o) {
                auto* location = ProgramSession::child<QCheckBox>(o, "Check1_33");
                EXPECT_FALSE(location->isChecked());
                ProgramSession::click(location);
                EXPECT_TRUE(location->isChecked());
                ProgramSession::pressKey(Qt::Key_Return);
                ticked = true;
            }));
        constexpr int locationColumn = 11;
        // Proves the ticked option reached the grid before the caption is checked; that caption
        // must still carry its colon, or the message below would prove nothing.
        ASSERT_FALSE(grid->isColumnHidden(locationColumn));
        ASSERT_EQ(grid->columnCaption(c.taxable), QStringLiteral("Tax:"));
        ProgramSession::clickCell(grid, 0, c.taxable);
        ProgramSession::typeKeys(QStringLiteral("XY"));
        ProgramSession::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(ProgramSession::child<StatusLine>(w, "StatusLine1")->Stext(),
                  QStringLiteral("The Tax of line 1 is Y or N: \"XY\" was not taken."));
        told = true;
        // Queued before close(), which asks its question while it runs.
        TestPresenter().answers = {Vb::Yes}; // closed without saving
        w->close();
    });
    TestPresenter().answers.clear();
    // Fails when the callback never ran or stopped early at one of its assertions.
    EXPECT_TRUE(told);
    // The stored line still has the flag it was inserted with, so the refused text did not reach
    // the database.
    EXPECT_EQ(session->rows("select Taxable from InvoiceDetail"), "Y");
}

} // namespace
