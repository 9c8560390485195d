// The document picker on both engines: a customer's or vendor's open documents over statuses
// 0, 1, 2 and empty, selection that unloads the picker, the sort shared with the document list
// pane, the invoice kind's "By ..." items, Find returning to its row, and the click-away check.
#include "listwindowfixture.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/settings.h"
#include "lists/listsort.h"
#include "lists/ui/find.h"
#include "lists/ui/invoicelist.h"
#include "lists/ui/invoicelist1.h"
#include "support/whenmodal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class DocumentPickerWindowTest : public ListWindowTest {
protected:
    void TearDown() override
    {
        picker.reset();
        ListWindowTest::TearDown();
    }
    // A new picker of the kind, placed (and so loaded) as an opener does it.
    InvoiceList& open(const QString& regim, long party = -1, bool select = true)
    {
        picker = std::make_unique<InvoiceList>();
        picker->regim = regim;
        picker->pbCustomer = party;
        picker->pbSelect = select;
        picker->setTop(2000);
        picker->setLeft(3000);
        return *picker;
    }
    QString numbers() const { return Column(picker->DataGrid1(), "InvNomer"); }

    std::unique_ptr<InvoiceList> picker;
};

TEST_P(DocumentPickerWindowTest, APartysOpenDocumentsAndTheChoiceOfOne)
{
    ASSERT_TRUE(WriteListSort("InvoiceList", {"Asc", 1, ""}));
    ASSERT_TRUE(WriteListSort("OrderList", {"Asc", 1, ""}));
    ASSERT_TRUE(WriteListSort("POrderList", {"Asc", 1, ""}));
    const struct {
        const char* regim;
        long party;
        const char* numbers;
        const char* headings;
    } cases[] = {
        {"Invoice", 1, "1001,1002,1004", "Invoice #|Date|Customer|Group|Status"},
        {"Invoice", 2, "1003", "Invoice #|Date|Customer|Group|Status"},
        {"Order", 1, "2001,2002,2004", "Order #|Date|Customer|Total|Sold|Paid|Balance|Group|Customer #|Status"},
        {"POrder", 1, "4001,4003",
         "POrder #|Date|Date Req.|Vendor|Balance|Total|Paid|Received|Group|ShipMeth|PaymentTerms|Company Name|Status"},
        {"Transfer", -1, "000001tr", "Transfer #|Date|Source|Destination|Total|Group|Date Req.|Status"},
    };
    for (const auto& c : cases) {
        InvoiceList& p = open(c.regim, c.party);
        EXPECT_EQ(numbers().toStdString(), c.numbers) << c.regim << ' ' << c.party;
        EXPECT_EQ(Headings(p.DataGrid1()).toStdString(), c.headings) << c.regim;
        const QString chosen = numbers().section(',', -1);
        WhenModalIs<InvoiceList>([](InvoiceList* w) {
            EXPECT_TRUE(w->Timer1Running());
            w->DataGrid1()->setCurrentRow(w->DataGrid1()->rowCount() - 1);
            w->cmdSelect_Click();
        });
        p.Show();
        p.pbCustomer = -1;
        EXPECT_FALSE(p.IsLoaded()) << "a selection unloads the picker";
        EXPECT_EQ(p.regim, "");
        EXPECT_GE(p.pbInvKey, 1);
        EXPECT_EQ(p.tekzap, QString::number(p.pbInvKey));
    }
    EXPECT_EQ(picker->windowTitle(), "Transfers");
    EXPECT_TRUE(picker->button("cmdNew")->isHidden());
    EXPECT_NE(GetSetting("TransferListnWidth"), "");

    // After a requery in place the requery rules head the columns.
    open("Invoice", 1, false);
    ASSERT_TRUE(picker->ListRecordset()->requery());
    picker->SetupRequeryColumns();
    EXPECT_EQ(Headings(picker->DataGrid1()), "Invoice #|Date|Customer Description|Group|Customer Description");
    EXPECT_EQ(picker->DataGrid1()->rowCount(), 3);

    // Close answers -1; so does a selection on an empty list.
    open("Estimate", 1);
    EXPECT_EQ(picker->DataGrid1()->rowCount(), 0);
    WhenModalIs<InvoiceList>([](InvoiceList* w) { w->cmdSelect_Click(); });
    picker->Show();
    EXPECT_EQ(picker->pbInvKey, -1);
    open("Estimate", 2);
    WhenModalIs<InvoiceList>([](InvoiceList* w) { w->cmdClose_Click(); });
    picker->Show();
    EXPECT_EQ(picker->pbInvKey, -1);
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();

    // A kind the picker does not know: the error box and an empty list.
    open("Quote");
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(picker->DataGrid1()->rowCount(), 0);
}

TEST_P(DocumentPickerWindowTest, SortNumbersAreSharedWithTheDocumentListPane)
{
    // The invoice kind: "By &Group" issues the group column's position and carries the mark.
    open("Invoice", -1, false);
    EXPECT_FALSE(picker->menuItem("mnuByBalance")->isVisible());
    EXPECT_FALSE(picker->menuItem("mnuBySold")->isVisible());
    EXPECT_EQ(picker->menuItem("mnuByCustomer")->text(), "By &Name");
    picker->menuItem("mnuByGroup")->trigger();
    EXPECT_EQ(picker->SortClause(), "Invoice.KeyCode");
    EXPECT_EQ(Column(picker->DataGrid1(), "KeyCode"), "North,North,North,South,South");
    EXPECT_TRUE(picker->menuItem("mnuByGroup")->isChecked());
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "SortKey", ""), "5");
    picker->DataGrid1_HeadClick(5);
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "SortOrder", ""), "Desc");
    EXPECT_EQ(Column(picker->DataGrid1(), "KeyCode"), "South,South,North,North,North");

    // The pane reads the picker's number as its own column 5, the name, still descending.
    InvoiceList1 pane;
    pane.resize(900, 500);
    pane.regim = "Invoice";
    pane.pbCustomer = -1;
    pane.Form_Load();
    EXPECT_EQ(pane.SortExpression(), "FullName Desc");

    // A number beyond the picker's columns, as the pane's wider query may store: the picker
    // keeps the order it had (none at its load) and loads.
    ASSERT_TRUE(WriteIniString(MainIniPath(), "InvoiceList", "SortKey", "8"));
    open("Invoice");
    EXPECT_EQ(picker->SortClause(), "");
    EXPECT_EQ(picker->DataGrid1()->rowCount(), 5);
    // An item that issues no number for the kind does nothing.
    open("Payment");
    picker->menuItem("mnuByTotal")->trigger();
    EXPECT_FALSE(picker->menuItem("mnuByTotal")->isChecked());
    EXPECT_EQ(ReadIniString(MainIniPath(), "PaymentList", "SortKey", "none"), "none");
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
}

TEST_P(DocumentPickerWindowTest, AFailedFindReturnsToTheRowItStartedOn)
{
    ASSERT_TRUE(WriteListSort("OrderList", {"Asc", 1, ""}));
    open("Order", -1, false);
    picker->DataGrid1()->setCurrentRow(1);
    WhenModalIs<Find>([](Find* f) {
        f->txtFind->setText("2001"); // only above the current row
        f->cmdFind_Click();
    });
    picker->cmdFind_Click();
    EXPECT_EQ(picker->DataGrid1()->currentRow(), 1);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "No match found");
    WhenModalIs<Find>([](Find* f) {
        f->txtFind->setText("2004");
        f->cmdFind_Click();
    });
    picker->cmdFind_Click();
    EXPECT_EQ(picker->DataGrid1()->currentRow(), 3);
}

STOCKLANE_BOTH_ENGINES(DocumentPickerWindowTest);

// Help says what Help > Contents says: no help ships.
TEST_P(DocumentPickerWindowTest, HelpSaysNoHelpShips)
{
    open("Invoice");
    TestPresenter().clear();
    QTest::mouseClick(picker->findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
    EXPECT_EQ(TestPresenter().prompts(),
              QStringList{"Unable to display Help Contents. There is no Help associated with this project."});
}
