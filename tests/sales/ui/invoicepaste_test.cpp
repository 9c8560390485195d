// "P&aste Invoice" of the sales document window on both engines: the document picker driven by
// WhenModal, the question through the presenter, the header's gaps, the customer's ID in its
// box, the lines on a blank current line and at the end, a group kept in order, two pastes, a
// sales receipt's payment method, and the ways that change nothing.
#include "salesfixture.h"

#include "lists/ui/invoicelist.h"
#include "support/localescope.h"
#include "support/pickerchoice.h"
#include "support/whenmodal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class InvoicePasteWindowTest : public SalesWindowTest {
protected:
    void SetUp() override
    {
        SalesWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values (2, 'C2', 'Young', "
             "'Yarn Co')");
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, ShipTo1, ShipTo2, ShipMethod, "
             "TermPkey, FOB, Comments, Salesperson, Notes, KeyCode, Shipping, Discount, OrdKey, BillAddress1) values "
             "(60, '0000100', 0, 0, 2, 'Dock 4', 'Harbour Rd', 1, 1, 'Origin', 'Fragile', 'Ann', 'n1', 'G1', 5, 2, 0, "
             "'Bill St')");
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, Shipping, Discount) values "
             "(61, '0000101', 0, 1, 2, 3, 1), (62, '0000102', 0, 2, 2, 0, 0), (63, '0000103', 0, 0, 1, 0, 0)");
        // The source lines, stored out of key order: an item, a blank line, a group of one member.
        addLine(605, "0000100", "* Subtotal *", "", 0, 0, 77);
        addLine(603, "0000100", "Kit", "  *****", 1, 0, 7);
        addLine(601, "0000100", "Bolt", "Steel bolt", 2, 1.5, 0);
        addLine(604, "0000100", "Nut", "Hex nut", 4, 0.25, 0);
        addLine(602, "0000100", "", "", 0, 0, 0);
        addLine(611, "0000101", "Washer", "Flat", 10, 0.1, 0);
        // A stored invoice of customer 2 with a blank middle line.
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, OrdNomer, Shipping, Discount, "
             "OrdKey, TemplateKey) values (70, '0000200', 0, 0, 2, ' ', 0, 0, 12, 1)");
        addLine(701, "0000200", "First", "One", 1, 1, 0);
        addLine(702, "0000200", " ", " ", 0, 0, 0);
        addLine(703, "0000200", "Last", "Three", 1, 3, 0);
    }

    void addLine(int key, const char* number, const char* item, const char* text, double quantity, double price,
                 int type)
    {
        exec("insert into InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductCode, Description, Taxable, Quantity, "
             "UnitPrice, ItemType, Warehouse) values (?, 0, ?, ?, ?, 'Y', ?, ?, ?, 2)",
             {key, number, item, text, quantity, price, type});
    }

    // Picks the invoice of key in the picker (-1: closes it), noting the numbers it lists.
    void pick(long key) { ChooseInDocumentPicker(key, listed); }
    void paste(Invoice& w, long key, int answer = Vb::Yes)
    {
        pick(key);
        TestPresenter().answers = {answer};
        w.cmdEstimate_Click();
    }
    // The lines as "item/description/quantity/price/type/number".
    static std::string Lines(Invoice& w)
    {
        QStringList out;
        LineRecordsetModel* m = w.grdDataGrid()->lineModel();
        Recordset* rs = m->recordset();
        for (int row = 0; row < m->lineCount(); ++row) {
            const auto v = [&](const char* f) { return NzText(m->value(row, rs->fieldIndex(f))).toString(); };
            out << QStringList{v("ProductCode"), v("Description"), v("Quantity"), v("UnitPrice"), v("ItemType"),
                               v("InvNomer")}
                       .join('/');
        }
        return out.join(" | ").toStdString();
    }
    QString header(Invoice& w, const char* field) { return NzText(w.rs()->value(field)).toString(); }

    QStringList listed;
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// A new invoice without a customer takes the source's customer, ship-to, terms and the other
// gaps; the bill-to stays empty, OrdKey as it was; the box shows the customer's ID; the lines land
// on the new blank line and after it, the blank source line overwritten, the group in order.
TEST_P(InvoicePasteWindowTest, NewInvoiceTakesGapsAndLines)
{
    auto w = load("Invoice");
    paste(*w, 60);
    EXPECT_TRUE(listed.contains("0000100") && listed.contains("0000102")) << "no customer: every invoice";
    ASSERT_EQ(prompts().join('|'), "Are you sure you want to add records from Invoice?");
    EXPECT_EQ(TestPresenter().shown.value(0).title, "Add  Order  ");
    EXPECT_EQ(header(*w, "Customer"), "2");
    EXPECT_EQ(header(*w, "ShipTo1"), "Dock 4");
    EXPECT_EQ(header(*w, "ShipTo2"), "Harbour Rd");
    EXPECT_EQ(header(*w, "TermPkey"), "1");
    EXPECT_EQ(header(*w, "FOB"), "Origin");
    EXPECT_EQ(header(*w, "Salesperson"), "Ann");
    EXPECT_EQ(header(*w, "Comments"), "Fragile");
    EXPECT_EQ(header(*w, "OrdNomer"), "0000100");
    EXPECT_EQ(header(*w, "BillAddress1"), "");
    EXPECT_EQ(ToLong(w->rs()->value("OrdKey")), 0);
    EXPECT_EQ(ToDouble(w->rs()->value("Shipping")), 5);
    EXPECT_EQ(child<QLineEdit>(*w, "txtCustomNomer")->text(), "C2");
    EXPECT_EQ(child<QComboBox>(*w, "cmbPaymentTerms")->currentText(), "Net 30");
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->txtFields(5))->text(), "Dock 4");
    EXPECT_EQ(Lines(*w), "Bolt/Steel bolt/2/1.5/0/0000123 | Kit/  *****/1/0/7/0000123 | Nut/Hex nut/4/0.25/0/0000123 | "
                         "* Subtotal *//0/0/77/0000123");
    EXPECT_TRUE(w->isDirty());
}

// A document with a customer keeps it and the picker lists that customer's invoices below
// status 2; two pastes append both numbers and add up shipping and discount; the first copied
// line lands on the blank middle line under the cursor, the rest at the end; OrdKey stays.
TEST_P(InvoicePasteWindowTest, StoredDocumentKeepsCustomerAndAppends)
{
    auto w = loadStored("Invoice", "70");
    w->grdDataGrid()->setCurrentCell(1, 2);
    paste(*w, 61);
    EXPECT_EQ(listed.join(','), "0000100,0000101,0000200");
    paste(*w, 60);
    EXPECT_EQ(header(*w, "Customer"), "2");
    EXPECT_EQ(child<QLineEdit>(*w, "txtCustomNomer")->text(), "C2");
    EXPECT_EQ(header(*w, "OrdNomer"), "0000101,0000100");
    EXPECT_EQ(ToDouble(w->rs()->value("Shipping")), 8);
    EXPECT_EQ(ToDouble(w->rs()->value("Discount")), 3);
    EXPECT_EQ(ToLong(w->rs()->value("OrdKey")), 12);
    EXPECT_EQ(Lines(*w), "First/One/1/1/0/0000200 | Washer/Flat/10/0.1/0/0000200 | Last/Three/1/3/0/0000200 | "
                         "Bolt/Steel bolt/2/1.5/0/0000200 | Kit/  *****/1/0/7/0000200 | Nut/Hex nut/4/0.25/0/0000200 | "
                         "* Subtotal *//0/0/77/0000200");

    // Another customer's document: its own customer kept.
    auto other = load("Invoice");
    other->rs()->setValue("Customer", 1);
    paste(*other, 63);
    EXPECT_EQ(listed.join(','), "0000103");
    EXPECT_EQ(header(*other, "Customer"), "1");
}

// A sales receipt's terms box holds payment methods: its method stays.
TEST_P(InvoicePasteWindowTest, SaleReceiptKeepsItsMethod)
{
    auto w = load("SaleReceipt");
    QComboBox* methods = child<QComboBox>(*w, "cmbPaymentTerms");
    paste(*w, 60);
    EXPECT_EQ(header(*w, "TermPkey"), "0") << "the invoice's term key would name the method Cash";
    EXPECT_NE(methods->currentText(), "Cash");
    EXPECT_EQ(header(*w, "Customer"), "2");
    EXPECT_EQ(header(*w, "FOB"), "Origin");
}

// Nothing chosen, No to the question, or an invoice deleted meanwhile: nothing changes, Save
// stays disabled.
TEST_P(InvoicePasteWindowTest, NothingChosenOrNoChangesNothing)
{
    auto w = load("Invoice");
    const std::string lines = Lines(*w);
    paste(*w, -1);
    EXPECT_EQ(prompts().join('|'), "") << "no question without a choice";
    paste(*w, 60, Vb::No);
    EXPECT_EQ(prompts().size(), 1);
    WhenModalIs<InvoiceList>([this](InvoiceList* p) {
        Recordset* rs = p->ListRecordset();
        for (rs->moveFirst(); !rs->eof() && ToLong(rs->value("InvKey")) != 61;)
            rs->moveNext();
        exec("delete from Invoice where InvKey = 61");
        p->cmdSelect_Click();
    });
    TestPresenter().answers = {Vb::Yes};
    w->cmdEstimate_Click();
    EXPECT_EQ(prompts().size(), 3) << prompts().join('|').toStdString();
    EXPECT_EQ(header(*w, "Customer"), "0");
    EXPECT_EQ(header(*w, "OrdNomer"), "");
    EXPECT_EQ(Lines(*w), lines);
    EXPECT_FALSE(w->isDirty());
    EXPECT_FALSE(child<QPushButton>(*w, "cmdSave")->isEnabled());
}

STOCKLANE_BOTH_ENGINES(InvoicePasteWindowTest);
