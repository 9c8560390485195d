// The sales window's header handlers, customer picker, item picker and stock check on both
// engines: editors reached through the registry are recorded by test openers.
#include "salesfixture.h"

#include "core/ui/calendar.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/openers.h"
#include "core/ui/statusline.h"
#include "lists/ui/customerlistn.h"
#include "sales/ui/documentcontrols.h"
#include "support/localescope.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QList<OpenRequest> opened;
OpenResult nextResult;

OpenResult recordOpen(const OpenRequest& r)
{
    opened << r;
    return nextResult;
}

} // namespace

class InvoiceHeaderTest : public SalesWindowTest {
protected:
    void SetUp() override
    {
        SalesWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        opened.clear();
        nextResult = {};
        for (OpenerKind k : kinds)
            SetOpener(k, &recordOpen);
    }
    void TearDown() override
    {
        for (OpenerKind k : kinds)
            SetOpener(k, {});
        SalesWindowTest::TearDown();
    }
    QLineEdit* box(Invoice* w, int i) { return qobject_cast<QLineEdit*>(w->txtFields(i)); }
    // Types into a header box and leaves it, as a user does.
    void typeAndLeave(Invoice* w, QLineEdit* e, const QString& text)
    {
        Q_UNUSED(w);
        if (e->isReadOnly()) {
            e->setText(text);
        } else {
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, text);
        }
        if (e->hasFocus()) {
            e->clearFocus();
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(e, &out);
        }
    }
    void leaveCombo(QComboBox* c, const QString& text)
    {
        c->setEditText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(c, &out);
    }
    const QList<OpenerKind> kinds{OpenerKind::Location, OpenerKind::PaymentTerms, OpenerKind::PaymentMethod,
                                  OpenerKind::ShipMethod, OpenerKind::Comments};
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// Numeric boxes: "12a" is refused (kept to be mended, told, stored as nothing), "1,250.00"
// stays; a blank text box holds "", not Null; a blank sales-order box sets OrdKey -1; the number
// box is trimmed.
TEST_P(InvoiceHeaderTest, LeavingABox)
{
    auto w = load("Invoice");
    w->show();
    QApplication::setActiveWindow(w.get());
    typeAndLeave(w.get(), box(w.get(), 14), "12a");
    EXPECT_EQ(box(w.get(), 14)->text(), "12a");
    EXPECT_DOUBLE_EQ(w->headerValue("Shipping").toDouble(), 0);
    EXPECT_EQ(w->statusLine()->Stext(), "\"12a\" cannot be read as a number.");
    typeAndLeave(w.get(), box(w.get(), 14), "1,250.00");
    EXPECT_DOUBLE_EQ(w->headerValue("Shipping").toDouble(), 1250);
    EXPECT_TRUE(w->isDirty());
    typeAndLeave(w.get(), box(w.get(), 9), "   ");
    EXPECT_FALSE(w->headerValue("Notes").isNull());
    EXPECT_EQ(w->headerValue("Notes").toString(), "");
    w->rs()->setValue("OrdKey", 7);
    typeAndLeave(w.get(), box(w.get(), 22), " ");
    EXPECT_EQ(w->headerValue("OrdKey").toLongLong(), -1);
    typeAndLeave(w.get(), box(w.get(), 1), " 0000200 ");
    EXPECT_EQ(w->headerValue("InvNomer").toString(), "0000200");
}

// A typed location: Quick Add twice adds one row; a known name in other case is chosen; New
// Location with OK takes the editor's key, with Cancel or the box closed empties the combo.
TEST_P(InvoiceHeaderTest, TypedLocation)
{
    auto w = load("Invoice");
    w->show();
    QApplication::setActiveWindow(w.get());
    auto* combo = child<QComboBox>(*w, "cmbWarehouse");
    if (DbProviderKind == 2) // the fixture's rows were given their keys
        exec("select setval(pg_get_serial_sequence('warehouse', 'pkey'), 10)");
    WhenModalIs<dlgYesNo>([](dlgYesNo* d) {
        EXPECT_EQ(d->YesButton->text(), "New Location");
        EXPECT_TRUE(d->NoButton->isHidden());
        d->cmdOnlyAddNew->click();
    });
    leaveCombo(combo, "Garage");
    // Typed again (now in the list, in other case): chosen without the question, no second row.
    combo->setCurrentIndex(-1);
    leaveCombo(combo, "GARAGE");
    ASSERT_EQ(count("select count(*) from Warehouse where FullName = 'Garage'"), 1) << prompts().join("|").toStdString();
    const long garage = conn->scalar("select PKey from Warehouse where FullName = 'Garage'").toLongLong();
    EXPECT_EQ(w->headerValue("Warehouse").toLongLong(), garage);
    EXPECT_EQ(combo->currentText(), "Garage");

    leaveCombo(combo, "back");
    EXPECT_EQ(w->headerValue("Warehouse").toLongLong(), 2);
    EXPECT_TRUE(opened.isEmpty());

    nextResult = OpenResult{true, 2, "Back"};
    WhenModalIs<dlgYesNo>([](dlgYesNo* d) { d->YesButton->click(); });
    w->rs()->setValue("Warehouse", 1);
    leaveCombo(combo, "Shed");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, OpenerKind::Location);
    EXPECT_EQ(opened[0].preset(Preset::Name).toString(), "Shed");
    EXPECT_EQ(w->headerValue("Warehouse").toLongLong(), 2);

    nextResult = {};
    WhenModalIs<dlgYesNo>([](dlgYesNo* d) { d->YesButton->click(); });
    leaveCombo(combo, "Attic");
    EXPECT_EQ(combo->currentText(), "");
    WhenModalIs<dlgYesNo>([](dlgYesNo* d) { d->reject(); });
    leaveCombo(combo, "Cellar");
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(count("select count(*) from Warehouse where FullName in ('Attic', 'Cellar', 'Shed')"), 0);
}

// A typed new term opens the terms editor with the name; Cancel keeps TermPkey. A sales
// receipt's "<Add new>" opens the payment-method editor and takes its text and key.
TEST_P(InvoiceHeaderTest, TermsAndPaymentMethods)
{
    auto w = load("Invoice");
    w->show();
    QApplication::setActiveWindow(w.get());
    w->rs()->setValue("TermPkey", 1);
    auto* terms = child<QComboBox>(*w, "cmbPaymentTerms");
    leaveCombo(terms, "Net 60");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, OpenerKind::PaymentTerms);
    EXPECT_TRUE(opened[0].presets.values().contains(QVariant("Net 60")));
    EXPECT_EQ(w->headerValue("TermPkey").toLongLong(), 1);
    opened.clear();
    leaveCombo(terms, "net 30");
    EXPECT_TRUE(opened.isEmpty()) << "a known term in other case is chosen";
    EXPECT_EQ(w->headerValue("Terms").toString(), "Net 30");

    auto r = load("SaleReceipt");
    r->show();
    exec("insert into PaymentMethod (PKey, PaymentMethod, Inactive) values (3, 'Card', 0)");
    nextResult = OpenResult{true, 3, "Card"};
    auto* methods = child<QComboBox>(*r, "cmbPaymentTerms");
    methods->setCurrentIndex(0);
    r->cmbPaymentTerms_Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, OpenerKind::PaymentMethod);
    EXPECT_EQ(r->headerValue("Terms").toString(), "Card");
    EXPECT_EQ(r->headerValue("TermPkey").toLongLong(), 3);
    EXPECT_EQ(methods->currentText(), "Card");
}

// A standard comment replaces the comments and marks the document changed.
TEST_P(InvoiceHeaderTest, ChosenCommentMarksChanged)
{
    auto w = loadStored("Invoice", "50");
    ASSERT_FALSE(w->isDirty());
    auto* comments = child<QComboBox>(*w, "cmbComments");
    comments->setCurrentIndex(2);
    w->cmbComments_Click();
    EXPECT_EQ(w->headerValue("Comments").toString(), "Thanks");
    EXPECT_TRUE(w->isDirty());
}

// The customer by ID restores hand-edited ship-to lines; an unknown ID clears them.
TEST_P(InvoiceHeaderTest, CustomerById)
{
    exec("update Customer set ShippAddress1 = 'Dock 2', Salesperson = 'Ann' where CustomerKey = 1");
    auto w = load("Invoice");
    auto* id = child<QLineEdit>(*w, "txtCustomNomer");
    w->rs()->setValue("ShipTo1", "typed by hand");
    id->setText("C1");
    w->txtCustomNomer_Leave();
    EXPECT_EQ(w->headerValue("Customer").toLongLong(), 1);
    EXPECT_EQ(w->headerValue("ShipTo1").toString(), "Dock 2");
    EXPECT_EQ(w->headerValue("Salesperson").toString(), "Ann");
    id->setText("gone");
    w->txtCustomNomer_Leave();
    EXPECT_EQ(w->headerValue("Customer").toLongLong(), -1);
    EXPECT_EQ(w->headerValue("ShipTo1").toString(), " ");
    EXPECT_EQ(id->text(), " ");
}

// The customer picker: addresses, discount (recomputed), the inactive warning; no choice changes
// nothing.
TEST_P(InvoiceHeaderTest, CustomerPicker)
{
    exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName, BillingAddress4, BillingCity, "
         "CurrBalance, Hold, PaymentTerm) values (2, 'C2', 'Young', 'Yard', 'Suite 4', 'Leeds', 10, 1, 'Net 30')");
    auto w = load("Invoice");
    w->rs()->setValue("Customer", 2); // the picker opens on it
    w->rs()->setValue("Discount", 0);
    w->show();
    WhenModalIs<CustomerListN>([](CustomerListN* p) { p->cmdSelect_Click(); });
    w->cmdCustomer_Click();
    EXPECT_EQ(w->headerValue("BillAddress4").toString(), "Suite 4, Leeds");
    EXPECT_DOUBLE_EQ(w->headerValue("DiscountProc").toDouble(), 10);
    EXPECT_EQ(w->headerValue("Terms").toString(), "Net 30");
    EXPECT_EQ(child<QLineEdit>(*w, "txtCustomNomer")->text(), "C2");
    EXPECT_TRUE(prompts().contains("This Customer have inactivite status!"));
    EXPECT_TRUE(w->isDirty());

    auto u = loadStored("Invoice", "50");
    u->show();
    WhenModalIs<CustomerListN>([](CustomerListN* p) { p->cmdClose_Click(); });
    u->cmdCustomer_Click();
    EXPECT_FALSE(u->isDirty());
    EXPECT_EQ(u->headerValue("Customer").toLongLong(), 0);
}

// Calendar: a box without a date opens on today; a digit opens it on date box 3, Right arrow not.
TEST_P(InvoiceHeaderTest, Calendar)
{
    auto w = load("Invoice");
    w->show();
    w->rs()->setValue("DateShip", QVariant());
    QDate shown;
    WhenModalIs<Calendar>([&](Calendar* c) {
        shown = c->TekDate();
        c->reject();
    });
    w->CalendarButton_Click(33);
    EXPECT_EQ(shown, QDate::currentDate());

    const struct {
        int key;
        bool opens;
    } keys[] = {{Qt::Key_5, true},     {Qt::Key_A, true},    {Qt::Key_Delete, true}, {Qt::Key_F3, true},
                {Qt::Key_Right, false}, {Qt::Key_Tab, false}, {Qt::Key_Space, false}, {Qt::Key_Shift, false},
                {Qt::Key_Backspace, false}, {Qt::Key_End, false}};
    for (const auto& k : keys) {
        QKeyEvent e(QEvent::KeyPress, k.key, Qt::NoModifier);
        EXPECT_EQ(OpensCalendar(e), k.opens) << k.key;
    }
}

// Items from "P&roducts" and the stock check: 4 asked with 3 on hand at the invoice's location
// warns with the figure.
TEST_P(InvoiceHeaderTest, ItemPickerAndStockCheck)
{
    exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, InvDescription, ProdType, SalesPrice, "
         "NonStock, NonDepleting, HoldSales, TaxInv) values (1, 'A1', 'Apple', 'Apple', 'Red', 2, 2.5, 0, 0, 1, 0)");
    exec("insert into ReceiverDetail (ProductKey, ToDayReceiv, Status, Transfer, Warehouse) values (1, 3, 0, 0, 1)");
    auto w = load("Invoice");
    w->show();
    WhenModalIs<CustomerListN>([](CustomerListN* p) {
        EXPECT_EQ(p->pbParent, "Invoice");
        EXPECT_EQ(p->pbLocation, 1);
        p->cmdSelect_Click();
    });
    w->cmdProduct_Click();
    LineGrid* grid = w->grdDataGrid();
    EXPECT_EQ(grid->lineModel()->value(0, 2).toString(), "Apple");
    EXPECT_TRUE(prompts().contains("This Product is placed on inactivite status!"));
    EXPECT_EQ(grid->currentColumn(), 5);
    EXPECT_TRUE(w->isDirty());
    TestPresenter().clear();
    grid->lineModel()->setValue(0, 5, 3);
    w->CheckStock(0, 5);
    EXPECT_TRUE(prompts().isEmpty());
    grid->lineModel()->setValue(0, 5, 4);
    w->CheckStock(0, 5);
    EXPECT_EQ(prompts(), QStringList{"We have only   3 units of this product"});
}

// The paid lock: a paid amount disables the customer choice and says so per kind.
TEST_P(InvoiceHeaderTest, PaidLock)
{
    for (const char* regim : {"Invoice", "Order"}) {
        auto w = load(regim);
        child<QLineEdit>(*w, "txtPaid")->setText("12.00");
        EXPECT_FALSE(child<QPushButton>(*w, "cmdCustomer")->isEnabled()) << regim;
        EXPECT_EQ(w->statusLine()->Stext(),
                  QString("This %1 was already paid").arg(QString(regim) == "Order" ? "Order" : "Invoice"));
    }
}

STOCKLANE_BOTH_ENGINES(InvoiceHeaderTest);
