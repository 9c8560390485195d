// The balance box window on both engines: what the registry's opener shows for a customer and
// for an item with the item list's own labels, nothing for a key below 1, and a failed load
// that still opens with what was filled.
#include "masters/ui/customdata.h"
#include "masterwindowfixture.h"

#include "support/localescope.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Seeds one customer, an invoice of 12.5 and an invoice line of item 7, then reads the balance box
// back as strings so that a whole window compares as one list. The first test goes through the
// registered opener, where a handler set beforehand reads and closes the modal box. The second
// builds the window itself and calls its load directly, because what counts there is the state
// left after a refused mode.
class CustomDataTest : public MasterWindowTest {
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName, Phone1) values "
             "(1, 'Smith', 'Smith', 'Smith & Co', '555-1')");
        exec("insert into Invoice (InvKey, InvNomer, Customer, TxnType, Status, Total, Date) values "
             "(1, '1001', 1, 0, 0, 12.5, '2026-01-05')");
        // Makes invoice 1001 the last sale of item 7, which the item case below reads back.
        exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity) values (1, '1001', 7, 2)");
    }

    // Opens the box through the registry and returns its captions and values, row by row.
    QStringList shown(const OpenRequest& r)
    {
        QStringList out;
        // Set before OpenWindow(), which returns only once the modal box is closed, so out is
        // still alive when the handler fills it.
        WhenModalIs<CustomData>([&out](CustomData* w) {
            out << w->windowTitle();
            for (const char* row : {"Name", "Nomer", "Balance", "Invoice", "Payment", "Phone"}) {
                // Captions are named with either lbl or Lbl, as in lblBalance and LblNomer, so
                // both are tried; the values start with a plain l.
                const QLabel* caption = w->Label(QString("lbl") + row) ? w->Label(QString("lbl") + row)
                                                                       : w->Label(QString("Lbl") + row);
                out << caption->text() + "=" + w->Label(QString("l") + row)->text();
            }
            w->findChild<QPushButton*>("cmdClose")->click();
        });
        OpenWindow(r);
        return out;
    }
};

} // namespace

TEST_P(CustomDataTest, TheOpenerShowsThePartyOrTheItemWithTheListsLabels)
{
    SetOpener(OpenerKind::BalanceBox, &OpenBalanceBox);
    // Fixes the formats, so 2026-01-05 reads 01/05/26 whatever the machine's own locale is.
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    OpenRequest customer;
    customer.kind = OpenerKind::BalanceBox;
    customer.key = 1;
    customer.presets.insert(Preset::DocumentKind, "Customer");
    EXPECT_EQ(shown(customer), QStringList({"Customer Balance", "Name:=Smith & Co", "Customer Number:=Smith",
                                            "Account Balance:=12.50", "Last Invoice:=Number: 1001    01/05/26",
                                            "Last Payment:=", "Phone :=555-1"}));

    OpenRequest item;
    item.kind = OpenerKind::BalanceBox;
    item.key = 7;
    // The keys after the first are label names and replace those labels' texts; lblName and the
    // invoice labels are not preset and keep the box's own.
    item.presets = {{Preset::DocumentKind, "Product"}, {"lblBalance", "On Hand"}, {"lBalance", "-2"},
                    {"LblNomer", "Product Code"}, {"lNomer", "Bolt"}, {"lName", "Hex bolt"},
                    {"lblPayment", "Last Receiver"}, {"lblPhone", "Last POrder"}};
    EXPECT_EQ(shown(item), QStringList({"Last sale and buy", "Name:=Hex bolt", "Product Code=Bolt", "On Hand=-2",
                                        "Last Invoice:=Number: 1001    01/05/26", "Last Receiver=",
                                        "Last POrder="}));

    // Nothing opens for no key.
    item.key = 0;
    EXPECT_EQ(OpenBalanceBox(item).saved, false);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    // The registry outlives this test, so the opener is taken out again.
    SetOpener(OpenerKind::BalanceBox, {});
}

TEST_P(CustomDataTest, AFailedLoadIsShownAndTheBoxStillOpens)
{
    CustomData w;
    w.pbRegim = "Nonsense";
    w.pbCustomerKey = 1;
    w.Form_Load();
    EXPECT_EQ(prompts(), QStringList{"The balance window has no mode \"Nonsense\"."});
    EXPECT_EQ(w.windowTitle(), "Customer Balance");
    EXPECT_EQ(w.Label("lName")->text(), "");
}

STOCKLANE_BOTH_ENGINES(CustomDataTest);
