// What a person repeats: every document window and editor opened from its list and closed ten
// times, maximised once in between, under de_DE at the default forms font, 11 pt and 14 pt. Each
// opening comes back at the same place and size (or maximised, where the window keeps its state), never off
// the screen. Run offscreen and, by tests/x11/windows.sh, under a window manager.
#include "programsession.h"

#include "core/appstate.h"
#include "core/ui/windowplacement.h"
#include "sales/ui/documenteditorbase.h"
#include "support/localescope.h"

#include <QPushButton>
#include <QScreen>

namespace {

class WindowPlaces : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One record in each list.
        const QStringList statements = {
            "insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values "
            "(801, 'C-801', 'Ostrowski', 'Ostrowski GmbH')",
            "insert into Vendor (VendorKey, VendorNomer, FullName, CompanyName) values (801, 'V-801', 'Brandt', 'Brandt KG')",
            "insert into Product (ProductKey, ProductCode, ProductName, FullName, SalesPrice, ProdType, HoldSales) "
            "values (801, 'P-801', 'Schraube', 'Schraube', 2.5, 2, 0)",
            "insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, Date, Warehouse) values "
            "(801, '0000001', 0, 0, 801, '2024-12-14', 1)",
            "insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, Date, Warehouse) values "
            "(802, '000001tr', 3, 0, 0, '2024-12-14', 1)",
            "insert into Warehouse (PKey, WarehouseName, FullName, Sublevel) values (801, 'Lager', 'Lager', 0)",
            "insert into Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, Total, Status, Warehouse, Date, DateReceived) "
            "values (801, '0000001', 0, 801, 0, 0, 1, '2024-12-14', '2024-12-14')",
        };
        for (const QString& sql : statements)
            ASSERT_TRUE(session->db().execute(sql)) << sql.toStdString() << ": " << ErrorsText(session->db()).toStdString();
        savedFontSize_ = MainFontSize;
    }
    void TearDown() override
    {
        MainFontSize = savedFontSize_;
        ProgramTest::TearDown();
    }

    // The list of the side button, once it shows a row.
    QTableView* listOf(const char* button)
    {
        frmMain* main = session->mainWindow();
        ProgramSession::click(ProgramSession::child<QPushButton>(main, button));
        QTableView* list = nullptr;
        ProgramSession::waitUntil([&] {
            for (QTableView* t : main->findChildren<QTableView*>("DataGrid1"))
                if (t->isVisible() && t->model() && t->model()->rowCount() > 0)
                    list = t;
            return list != nullptr;
        });
        return list;
    }

    // The window's place, and that all of its title bar lies on the screen and its frame is no
    // larger than the screen. A window whose controls need more than the screen at this font
    // (the offscreen screen is small) cannot fit: its title bar then starts on the screen.
    static bool fitsScreen(const QWidget* w)
    {
        const QSize least = w->minimumSize().grownBy(FrameMargins(w));
        const QRect screen = w->screen()->availableGeometry();
        return least.width() <= screen.width() && least.height() <= screen.height();
    }
    static void expectOnScreen(const QWidget* w, int opening)
    {
        const QRect screen = w->screen()->availableGeometry();
        const QRect frame = OuterFrame(w);
        const QMargins margins = FrameMargins(w);
        const bool fits = fitsScreen(w);
        auto where = [&] {
            return QStringLiteral(" (frame %1,%2 %3x%4 on %5x%6)")
                .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                .arg(screen.width()).arg(screen.height()).toStdString();
        };
        if (!fits) {
            EXPECT_TRUE(screen.contains(frame.topLeft())) << "opening " << opening << ": the title bar is off the screen" << where();
            return;
        }
        if (w->isMaximized()) {
            // A maximised window fills the screen; the platform may report the frame it had
            // before.
            EXPECT_TRUE(screen.contains(w->geometry())) << "opening " << opening << ": maximised past the screen";
            return;
        }
        const QRect title(frame.left(), frame.top(), frame.width(), std::max(1, margins.top()));
        EXPECT_TRUE(screen.contains(title)) << "opening " << opening << ": the title bar is off the screen" << where();
        EXPECT_TRUE(frame.width() <= screen.width() && frame.height() <= screen.height())
            << "opening " << opening << ": larger than the screen" << where();
    }

    int savedFontSize_ = 8;
};
STOCKLANE_BOTH_ENGINES(WindowPlaces);

TEST_P(WindowPlaces, EveryWindowComesBackWhereItWasClosed)
{
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    const struct {
        const char* button; // the side button of its list
        const char* row;    // the row's text in column 1, or the first row
        const char* window; // the class of the window the list opens
        bool keepsState;    // closed maximised, it opens maximised
    } cases[] = {
        {"OptionM_2", "", "Invoice", true},      {"OptionM_1", "", "Receiver", true},
        {"OptionM_6", "", "InvoiceO", false},    {"OptionM_0", "", "ProduDet", false},
        {"OptionM_3", "", "CustDet", false},     {"OptionM_4", "", "CustDet", false},
        {"OptionM_5", "Lager", "LookupEditor", false}, {"OptionM_5", "", "Company", false},
    };
    constexpr int Openings = 10;
    constexpr int Maximised = 4; // the opening that is maximised before it closes
    for (const int points : {8, 11, 14})
    for (const auto& c : cases) {
        // As the font command leaves it: windows styled afterwards take the new size.
        MainFontSize = points;
        SCOPED_TRACE(std::string(c.window) + " from the list of " + c.button + " at " + std::to_string(points) + " pt");
        QTableView* list = listOf(c.button);
        ASSERT_NE(list, nullptr) << "the list shows no row";
        int row = 0;
        for (int r = 0; *c.row && r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 1).data().toString().trimmed() == QLatin1String(c.row))
                row = r;
        QRect first;
        for (int opening = 1; opening <= Openings; ++opening) {
            bool opened = false;
            ProgramSession::whileModal<QDialog>(
                [&] {
                    ProgramSession::clickCell(list, row, 1);
                    ProgramSession::pressKey(Qt::Key_F4);
                },
                [&](QDialog* w) {
                    if (!w->inherits(c.window)) {
                        ADD_FAILURE() << "the list opened a " << w->metaObject()->className();
                        return;
                    }
                    opened = true;
                    BoxCheckingPresenter::settle(w);
                    expectOnScreen(w, opening);
                    // One larger than its screen at this font is brought onto it when it
                    // opens again, and stays there.
                    if (opening == 1 || (opening == 2 && !fitsScreen(w)))
                        first = w->geometry();
                    bool normalKnown = true;
                    if (opening == Maximised + 1 && c.keepsState) {
                        EXPECT_TRUE(w->isMaximized()) << "closed maximised, it opens maximised";
                        // Qt forgets the normal place of a window too large for its screen
                        // once it is maximised.
                        normalKnown = fitsScreen(w);
                        if (normalKnown)
                            EXPECT_EQ(w->normalGeometry(), first);
                        w->showNormal();
                        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isMaximized(); }));
                        BoxCheckingPresenter::settle(w);
                    } else {
                        EXPECT_FALSE(w->isMaximized()) << "opening " << opening;
                    }
                    if (normalKnown)
                        EXPECT_EQ(w->geometry(), first) << "opening " << opening;
                    const bool sizable = w->minimumSize() != w->maximumSize();
                    if (opening == Maximised && sizable) {
                        w->setWindowState(Qt::WindowMaximized);
                        EXPECT_TRUE(QTest::qWaitFor([&] { return w->isMaximized(); }));
                        BoxCheckingPresenter::settle(w);
                        expectOnScreen(w, opening);
                    }
                    if (auto* document = qobject_cast<DocumentEditorBase*>(w))
                        ProgramSession::click(ProgramSession::child<QPushButton>(document, "cmdClose"));
                    else
                        ProgramSession::pressKey(Qt::Key_Escape);
                });
            ASSERT_TRUE(opened) << "opening " << opening << " showed no " << c.window;
        }
    }
}

} // namespace
