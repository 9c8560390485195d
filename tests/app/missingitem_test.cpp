// A code that names no item, typed into the invoice's and the transfer's grid and saved: the
// question whether to add it to the item list lies on the document window, as a message box
// would (owned by it, centred on it, on the screen, its whole text shown), and Yes adds the item.
// Run offscreen and, by tests/x11/windows.sh, under a window manager.
#include "programsession.h"

#include "core/ui/dlgyesno.h"
#include "core/ui/linegrid.h"
#include "sales/ui/invoice.h"
#include "stock/ui/invoiceo.h"
#include "support/celltyping.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The Item and Quantity columns, the same in both grids.
constexpr int ItemColumn = 2;
constexpr int QuantityColumn = 5;

class MissingItemQuestion : public ProgramTest {
protected:
    // Types code and a quantity into the first line of window's grid, saves, and looks at the
    // question the save asks before answering Yes.
    template <class Window>
    void saveWithUnknownCode(Window* window, const QString& code)
    {
        auto* grid = ProgramSession::child<LineGrid>(window, "grdDataGrid");
        ASSERT_TRUE(TypeInCell(grid, 0, ItemColumn, code));
        ASSERT_TRUE(TypeInCell(grid, 0, QuantityColumn, QStringLiteral("2")));
        QString question;
        ProgramSession::whileModal<dlgYesNo>(
            [&] { ProgramSession::click(ProgramSession::child<QPushButton>(window, "cmdSave")); },
            [&](dlgYesNo* box) {
                question = box->Msg->text();
                BoxCheckingPresenter::ExpectOverItsWindow(box, window, "the question about " + code.toStdString());
                ProgramSession::click(box->YesButton);
            });
        EXPECT_TRUE(question.startsWith(QStringLiteral("The Item:   ") + code)) << question.toStdString();
        EXPECT_FALSE(window->isDirty()) << "the document was not saved";
        ProgramSession::click(ProgramSession::child<QPushButton>(window, "cmdClose"));
    }
};
STOCKLANE_BOTH_ENGINES(MissingItemQuestion);

TEST_P(MissingItemQuestion, LiesOnTheInvoiceAndTheTransferItAsksFor)
{
    frmMain* main = session->mainWindow();
    addLocation("Back");
    ASSERT_FALSE(HasFatalFailure());
    ProgramSession::whileModal<Invoice>(
        [&] { ProgramSession::click(ProgramSession::child<QPushButton>(main, "cmdnewInvoice")); },
        [&](Invoice* w) { saveWithUnknownCode(w, QStringLiteral("NOPE-1")); });
    ProgramSession::whileModal<InvoiceO>(
        [&] { ProgramSession::child<QAction>(main, "mnuNewTransfer")->trigger(); },
        [&](InvoiceO* w) {
            ProgramSession::typeInto(ProgramSession::child<QComboBox>(w, "cmbWarehouseD"), "Back");
            ProgramSession::pressKey(Qt::Key_Tab);
            saveWithUnknownCode(w, QStringLiteral("NOPE-2"));
        });
    EXPECT_EQ(session->rows("select FullName from Product where FullName like 'NOPE-%' order by FullName"),
              "NOPE-1|NOPE-2");
}

} // namespace
