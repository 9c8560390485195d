// Loading the sales document window on both engines, unseen: a new document of each kind,
// stored documents (payment and sales locks, templates, numbers, missing rows) and the screen
// templates applied to the window.
#include "salesfixture.h"

#include "core/base/twips.h"
#include "core/ui/statusline.h"
#include "support/localescope.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString Entries(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out.join('|');
}

QString LineCodes(Recordset* rs)
{
    QStringList out;
    for (int r = 0; r < rs->recordCount(); ++r)
        out << rs->valueAt(r, rs->fieldIndex("ProductCode")).toString();
    return out.join(',');
}

} // namespace

class InvoiceLoadTest : public SalesWindowTest {
protected:
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// A new document opens with its next number, today, location 1, "Approved", the first template
// of its kind, one blank line and Save disabled.
TEST_P(InvoiceLoadTest, NewDocumentOfEachKind)
{
    struct Case {
        const char* regim;
        const char* number;
        const char* caption;
        const char* title;
        const char* terms;
        long templateKey;
        std::vector<const char*> hidden;
        std::vector<const char*> visible;
    };
    const Case cases[] = {
        {"Invoice", "0000123", "Invoice", "Invoice", "<Add new>|______________________|Net 30", 1,
         {"txtReceived", "cmdShipped", "chkFields_2", "chkFields_7", "chkCalcPrice", "txtFields_0", "txtFields_4"},
         {"txtFields_22", "cmbShipVia", "txtPaid", "cmdPaid", "txtFields_18"}},
        {"SaleReceipt", "000123sr", "Sales Receipt", "Sales Receipt",
         "<Add new>|______________________|Cash|Check", 3,
         {"lblLabels_2", "txtFields_2", "txtFields_5", "txtFields_31", "txtFields_9", "txtFields_18", "txtFields_22",
          "txtFields_34", "txtFields_32", "txtFields_33", "Command2", "Command3", "cmbShipVia", "cmdPaid", "txtPaid"},
         {"txtFields_28", "txtFields_29", "cmbPaymentTerms"}},
        {"Order", "0000041", "Sales Order", "Sales Order", "<Add new>|______________________|Net 30", 4,
         {"lblLabels_25", "txtFields_22", "txtReceived", "cmdShipped"}, {"txtPaid", "cmbShipVia"}},
        {"Estimate", "0000008", "Estimate", "Estimate", "<Add new>|______________________|Net 30", 5,
         {"cmdPaid", "txtPaid", "txtFields_18", "lblLabels_18"}, {"txtFields_17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regim);
        auto w = load(c.regim);
        ASSERT_FALSE(w->loadFailed());
        Recordset* rs = w->rs();
        EXPECT_EQ(rs->value("InvNomer").toString(), c.number);
        EXPECT_EQ(qobject_cast<QLineEdit*>(w->txtFields(1))->text(), c.number);
        EXPECT_EQ(w->pbInvNomer, "novayanakladnaya");
        EXPECT_EQ(rs->value("Date").toDate(), QDate::currentDate());
        EXPECT_EQ(ToLong(rs->value("Warehouse")), 1);
        EXPECT_EQ(child<QComboBox>(*w, "cmbWarehouse")->currentText(), "_Own");
        EXPECT_EQ(child<QComboBox>(*w, "cmbStatus")->currentText(), "Approved");
        EXPECT_EQ(ToLong(rs->value("TemplateKey")), c.templateKey);
        EXPECT_EQ(ToLong(rs->value("Customer")), 0);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(child<QLabel>(*w, "lblCaption")->text(), c.title);
        EXPECT_EQ(Entries(child<QComboBox>(*w, "cmbPaymentTerms")), c.terms);
        EXPECT_EQ(w->rsD()->recordCount(), 1);
        EXPECT_EQ(w->rsD()->valueAt(0, 2).toString(), " ");
        EXPECT_EQ(w->rsD()->valueAt(0, 9).toString(), c.number);
        EXPECT_FALSE(w->cmdSave()->isEnabled());
        EXPECT_TRUE(child<QPushButton>(*w, "cmdPrint")->isEnabled());
        for (const char* name : c.hidden)
            EXPECT_FALSE(shown(*w, name)) << name;
        for (const char* name : c.visible)
            EXPECT_TRUE(shown(*w, name)) << name;
        EXPECT_EQ(count("select count(*) from " + w->kind()->headerTable + " where InvNomer = '" + c.number + "'"), 0)
            << "nothing is written";
    }
    auto receipt = load("SaleReceipt");
    EXPECT_EQ(ToLong(receipt->rs()->value("TxnType")), 1);
    EXPECT_EQ(receipt->lblLabels(1)->text(), "Receipt No.");
    EXPECT_EQ(receipt->lblLabels(10)->text(), "Sold to");
    EXPECT_EQ(receipt->lblLabels(4)->text(), "Payment method");
    EXPECT_EQ(receipt->lblLabels(27)->text(), "Check No.");
    auto order = load("Order");
    EXPECT_EQ(order->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(order->helpContext(), 1016);
    EXPECT_EQ(load("Estimate")->helpContext(), 1700);
}

// The default template lays the new invoice out: captions, shown columns, the fixed column set-up.
TEST_P(InvoiceLoadTest, NewInvoiceIsLaidOutByItsTemplate)
{
    auto w = load("Invoice");
    const LineGrid* grid = w->grdDataGrid();
    EXPECT_EQ(Headings(grid), "2:Item 3:Description 4:Tax 5:Quantity 6:Price 7:Amount");
    EXPECT_TRUE(grid->boldHeadings());
    EXPECT_EQ(grid->columnWidth(3), TwipsToPixels(2500));
    EXPECT_EQ(grid->columnWidth(2), TwipsToPixels(1640));
    EXPECT_TRUE(grid->hasColumnButton(2) && grid->hasColumnButton(3) && grid->hasColumnButton(4));
    EXPECT_TRUE(grid->isColumnLocked(11) && grid->isColumnLocked(12));
    EXPECT_EQ(grid->lineModel()->column(7).format, "###,##0.00");
    EXPECT_EQ(w->lblLabels(1)->text(), "Invoice #");
    EXPECT_EQ(w->lblLabels(15)->text(), "Tax%");
    EXPECT_EQ(w->lblLabels(57)->text(), "Due Date");
    EXPECT_EQ(child<QPushButton>(*w, "cmdPaid")->text(), "Paid Amount");
    EXPECT_FALSE(w->isDirty());
}

// Stored documents: the customer locks of payments and sales, a work order's key that is not a
// sale, an estimate that is never locked, a template that is gone, an empty number.
TEST_P(InvoiceLoadTest, StoredDocuments)
{
    exec("insert into Invoice (InvKey, InvNomer, TxnType, Customer, Status, Total, TemplateKey) values "
         "(10, '1010', 0, 1, 0, 100, 2), (11, '1011', 0, 1, 0, 50, 1), (12, '1012', 2, 1, 0, 500, 1), "
         "(13, '1013', 0, 1, 0, 10, 99), (14, NULL, 0, 1, 0, 10, 1)");
    exec("update Invoice set OrdKey = 20 where InvKey = 11");
    exec("update Invoice set OrdKey = 21 where InvKey = 12");
    exec("insert into SOrder (InvKey, InvNomer, Customer, Status, Total, TemplateKey) values "
         "(20, '2020', 1, 0, 80, 4), (21, '2021', 1, 0, 90, 4)");
    exec("insert into Estimate (InvKey, InvNomer, Customer, Status, Total, TemplateKey) values (10, '3010', 1, 0, 70, 5)");
    exec("insert into PaymentDetail (Payment, InvKey, InvNomer, PaidAmount, Status) values "
         "('Invoice', 10, '1010', 30, 0), ('Order', 10, '3010', 20, 0)");
    exec("insert into InvoiceDetail (InvKey, InvNomer, ProductCode, Quantity) values "
         "(0, '1010', 'B', 2), (0, '1010', 'A', 1), (0, '', 'stray', 1)");

    struct Case {
        const char* regim;
        const char* key;
        bool locked;
        const char* status;
        const char* paid;
        const char* sold;
    };
    const Case cases[] = {
        {"Invoice", "10", true, "This Invoice was already paid", "30.00", ""},
        {"Order", "20", true, "You already have sold under this Order ", "", "50.00"},
        {"Order", "21", false, "", "", ""},
        {"Estimate", "10", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.regim) + " " + c.key);
        TestPresenter().clear();
        auto w = loadStored(c.regim, c.key);
        ASSERT_FALSE(w->loadFailed()) << prompts().join('\n').toStdString();
        EXPECT_EQ(child<QPushButton>(*w, "cmdCustomer")->isEnabled(), !c.locked);
        EXPECT_EQ(child<QLineEdit>(*w, "txtCustomNomer")->isEnabled(), !c.locked);
        EXPECT_EQ(child<QLineEdit>(*w, "txtCustomNomer")->text(), "C1");
        EXPECT_EQ(w->statusLine()->Stext(), c.status);
        EXPECT_EQ(child<QLineEdit>(*w, "txtPaid")->text(), c.paid);
        EXPECT_EQ(child<QLineEdit>(*w, "txtReceived")->text(), c.sold);
        EXPECT_FALSE(w->isDirty());
        EXPECT_TRUE(TestPresenter().shown.isEmpty());
    }
    auto order = loadStored("Order", "20");
    EXPECT_TRUE(shown(*order, "cmdShipped"));
    EXPECT_FALSE(child<QPushButton>(*order, "cmdShipped")->isEnabled());
    EXPECT_TRUE(shown(*order, "lblLabels_40"));

    // Lines by number in key order; the number of a stored document is kept.
    auto invoice = loadStored("Invoice", "10");
    EXPECT_EQ(LineCodes(invoice->rsD()), "B,A");
    EXPECT_EQ(invoice->pbInvNomer, "1010");
    EXPECT_EQ(ToLong(invoice->rs()->value("TemplateKey")), 2);

    // A template that is gone: the kind's first, not stored.
    auto gone = loadStored("Invoice", "13");
    EXPECT_EQ(ToLong(gone->rs()->value("TemplateKey")), 1);
    EXPECT_EQ(gone->cmbTemplate()->currentText(), "Invoice A");
    EXPECT_FALSE(gone->isDirty());
    EXPECT_EQ(conn->scalar("select TemplateKey from Invoice where InvKey = 13").toInt(), 99);

    // An empty number shows no line, not even the lines without a number.
    auto empty = loadStored("Invoice", "14");
    EXPECT_EQ(empty->pbInvNomer, "novayanakladnay");
    EXPECT_EQ(empty->rsD()->recordCount(), 0);
}

// A key that is no number or names no row: the error, a read-only window, nothing written.
TEST_P(InvoiceLoadTest, KeyWithoutARowLeavesTheWindowReadOnly)
{
    const int before = count("select count(*) from Invoice");
    for (const char* key : {"999", "abc", "10 or 1=1"}) {
        SCOPED_TRACE(key);
        TestPresenter().clear();
        auto w = loadStored("Invoice", key);
        EXPECT_TRUE(w->loadFailed());
        ASSERT_EQ(TestPresenter().shown.size(), 1);
        EXPECT_TRUE(TestPresenter().shown[0].prompt.startsWith("Either BOF or EOF is True"));
        w->SetDirty(true);
        EXPECT_FALSE(w->cmdSave()->isEnabled());
        EXPECT_FALSE(child<QWidget>(*w, "Frame1")->isEnabled());
        EXPECT_EQ(w->grdDataGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_TRUE(w->mbWindowReady);
    }
    EXPECT_EQ(count("select count(*) from Invoice"), before);

    TestPresenter().clear();
    auto w = load("Letter");
    EXPECT_TRUE(w->loadFailed());
    EXPECT_EQ(prompts().join('|'), "\"Letter\" is not a kind of sales document.");
}

// Screen templates on the window: hidden columns, "%" captions, the Calculate Price switch, lines
// in order, malformed texts without a message.
TEST_P(InvoiceLoadTest, TemplatesApplyLineByLine)
{
    const QString base = DefaultScreenTemplateText("Invoice");
    struct Case {
        const char* what;
        QString text;
        std::function<void(Invoice&)> check;
    };
    const Case cases[] = {
        {"item 26 hidden", base + "scrHead,check,26,0,Item\r\n",
         [](Invoice& w) { EXPECT_TRUE(w.grdDataGrid()->isColumnHidden(2)); }},
        {"captions with %", base + "scrHead,check,22,1,VAT\r\nscrHead,check,35,1,Rebate\r\nscrHead,check,23,0,T2\r\n",
         [](Invoice& w) {
             EXPECT_EQ(w.lblLabels(16)->text(), "VAT");
             EXPECT_EQ(w.lblLabels(15)->text(), "VAT%");
             EXPECT_EQ(w.lblLabels(12)->text(), "Rebate");
             EXPECT_EQ(w.lblLabels(11)->text(), "Rebate%");
             EXPECT_FALSE(shown(w, "txtFields_23"));
             EXPECT_FALSE(shown(w, "chkFields_5"));
         }},
        {"Calculate Price on", base + "scrHead,check,40,1,Calculate Price as Amount / Quantity\r\n",
         [](Invoice& w) {
             EXPECT_TRUE(shown(w, "chkCalcPrice"));
             EXPECT_TRUE(child<QCheckBox>(w, "chkCalcPrice")->isChecked());
         }},
        {"the last line of an item wins; four fields keep the caption",
         base + "scrHead,check,17,0,Where\r\nscrHead,check,17,1\r\n",
         [](Invoice& w) {
             EXPECT_TRUE(shown(w, "cmbWarehouse"));
             EXPECT_EQ(w.lblLabels(70)->text(), "Where");
         }},
        {"malformed: valid lines apply, the columns stay hidden",
         "garbage\r\nscrHead,check,0,1,Title X\r\nscrHead,check\r\nscrHead,check,99,1,No",
         [](Invoice& w) {
             EXPECT_EQ(child<QLabel>(w, "lblCaption")->text(), "Title X");
             EXPECT_EQ(Headings(w.grdDataGrid()), "");
         }},
        {"a row with no valid line hides every column", "",
         [](Invoice& w) { EXPECT_EQ(Headings(w.grdDataGrid()), ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTemplateText(1, c.text);
        TestPresenter().clear();
        auto w = load("Invoice");
        ASSERT_FALSE(w->loadFailed());
        c.check(*w);
        EXPECT_TRUE(TestPresenter().shown.isEmpty());
        EXPECT_FALSE(w->isDirty());
    }

    // Item 40 hidden turns Calculate Price off again.
    setTemplateText(1, base + "scrHead,check,40,1,x\r\n");
    setTemplateText(2, base + "scrHead,check,40,0,x\r\n");
    auto w = load("Invoice");
    w->cmbTemplate()->setCurrentIndex(3);
    w->cmbTemplate_Click();
    EXPECT_FALSE(child<QCheckBox>(*w, "chkCalcPrice")->isChecked());
    EXPECT_FALSE(shown(*w, "chkCalcPrice"));
}

// Item 32 on a new document turns Serial on in the middle of the template: the default grid
// layout then puts the fixed headings over columns 2 to 7. When Serial is on already the
// template's headings stay.
TEST_P(InvoiceLoadTest, SerialItemOnANewDocumentReplacesTheHeadings)
{
    setTemplateText(1, "scrHead,check,26,1,A\r\nscrHead,check,27,1,B\r\nscrHead,check,28,1,C\r\n"
                       "scrHead,check,29,1,D\r\nscrHead,check,30,1,E\r\nscrHead,check,31,1,F\r\n"
                       "scrHead,check,32,1,Serial No\r\n");
    auto w = load("Invoice");
    EXPECT_TRUE(w->rs()->value("Serialized").toBool());
    EXPECT_TRUE(child<QCheckBox>(*w, "chkFields_2")->isChecked());
    EXPECT_EQ(Headings(w->grdDataGrid()),
              "2:Product Code: 3:Description: 4:Tax: 5:Quantity: 6:Price: 7:Extention: 10:Serial No");
    EXPECT_EQ(w->grdDataGrid()->lineModel()->column(7).format, "###,##0.00") << "the fixed set-up came last";

    exec("insert into Invoice (InvKey, InvNomer, TxnType, Serialized, TemplateKey) values (30, '1030', 0, 1, 1)");
    auto stored = loadStored("Invoice", "30");
    EXPECT_EQ(Headings(stored->grdDataGrid()), "2:A 3:B 4:C 5:D 6:E 7:F 10:Serial No");

    // Location the same way: its column, and the header location combo disabled.
    setTemplateText(1, DefaultScreenTemplateText("Invoice") + "scrHead,check,33,1,Where\r\n");
    auto located = load("Invoice");
    EXPECT_TRUE(located->rs()->value("ItemLocation").toBool());
    EXPECT_FALSE(located->grdDataGrid()->isColumnHidden(11));
    EXPECT_FALSE(child<QComboBox>(*located, "cmbWarehouse")->isEnabled());
}

// The template combo: another template lays the document out anew and marks it changed; the
// separator keeps the template; typed letters choose the first template they begin; a row
// deleted meanwhile keeps the columns and still gets the fixed set-up.
TEST_P(InvoiceLoadTest, TemplateCombo)
{
    setTemplateText(2, DefaultScreenTemplateText("Invoice").replace("scrHead,check,0,1,Invoice", "scrHead,check,0,1,Bill"));
    auto w = load("Invoice");
    QComboBox* combo = w->cmbTemplate();
    EXPECT_EQ(Entries(combo), "<Add new>|" + QString(31, '_') + "|Invoice A|Invoice B|Receipt A");
    combo->setCurrentIndex(3);
    w->cmbTemplate_Click();
    EXPECT_EQ(ToLong(w->rs()->value("TemplateKey")), 2);
    EXPECT_EQ(child<QLabel>(*w, "lblCaption")->text(), "Bill");
    EXPECT_TRUE(w->isDirty());
    EXPECT_FALSE(child<QPushButton>(*w, "cmdPrint")->isEnabled());

    w->SetDirty(false);
    combo->setCurrentIndex(1);
    w->cmbTemplate_Click();
    EXPECT_EQ(ToLong(w->rs()->value("TemplateKey")), 2);
    EXPECT_EQ(combo->currentText(), "Invoice B");
    EXPECT_TRUE(w->isDirty());

    // Typed letters choose the first template they begin, applied as if chosen; letters that
    // begin none change nothing and show nowhere.
    w->SetDirty(false);
    QTest::keyClicks(combo, "xyz");
    EXPECT_EQ(combo->currentText(), "Invoice B");
    EXPECT_EQ(ToLong(w->rs()->value("TemplateKey")), 2);
    EXPECT_FALSE(w->isDirty());
    QTest::keyClicks(combo, "inv");
    EXPECT_EQ(combo->currentText(), "Invoice A");
    EXPECT_EQ(ToLong(w->rs()->value("TemplateKey")), 1);
    EXPECT_NE(child<QLabel>(*w, "lblCaption")->text(), "Bill");
    EXPECT_TRUE(w->isDirty());
    QTest::keyClicks(combo, "invoice b");
    EXPECT_EQ(combo->currentText(), "Invoice B");
    EXPECT_EQ(ToLong(w->rs()->value("TemplateKey")), 2);

    // The row deleted meanwhile: the columns as they were, the fixed widths again.
    exec("delete from Template where PKey = 2");
    w->grdDataGrid()->setColumnWidth(3, 10);
    w->grdDataGrid()->setColumnCaption(2, "Kept");
    w->ApplyScreenTemplate();
    EXPECT_EQ(w->grdDataGrid()->columnWidth(3), TwipsToPixels(2500));
    EXPECT_EQ(Headings(w->grdDataGrid()), "2:Kept 3:Description 4:Tax 5:Quantity 6:Price 7:Amount");

    // Options without the screen options window: its message, nothing changes.
    TestPresenter().clear();
    w->SetDirty(false);
    combo->setCurrentIndex(2);
    w->cmdSettingPro_Click();
    EXPECT_EQ(prompts().join('|'), OpenerWindowName(OpenerKind::ScreenOptions) + " is not available yet.");
    EXPECT_FALSE(w->isDirty());
}

// Entries without a command are there, disabled.
TEST_P(InvoiceLoadTest, EntriesWithoutACommandAreDisabled)
{
    auto w = load("Invoice");
    EXPECT_FALSE(child<QAction>(*w, "mnuSaleOrder")->isEnabled());
    EXPECT_FALSE(child<QAction>(*w, "mnuPaymentInvoice")->isEnabled());
}
// The buttons' tool tips read as the window's design has them.
TEST_P(InvoiceLoadTest, ButtonsCarryTheirToolTips)
{
    const struct {
        const char* button;
        const char* tip;
    } cases[] = {
        {"cmdCustomer", "View customers list"},
        {"cmdProduct", "Product list, F4"},
        {"cmdEstimate", "Paste from existing  Invoice"},
        {"cmdPrint", "To send by printer"},
        {"cmdEmail", "To send by Email"},
        {"cmdTemplate", "Edit invoice template"},
    };
    auto w = load("Invoice");
    for (const auto& c : cases)
        EXPECT_EQ(child<QPushButton>(*w, c.button)->toolTip(), c.tip) << c.button;
}
STOCKLANE_BOTH_ENGINES(InvoiceLoadTest);
