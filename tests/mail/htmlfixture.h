/*
 * Sets up the surroundings that the mail and HTML tests share: a temporary data folder, fixed
 * formats and locale, and a small set of linked records. SetUp first lets SchemaTest prepare the
 * database, then changes the global settings and inserts the rows; TearDown undoes this in
 * reverse. Tests change switches through setting, which writes to the settings file in the
 * temporary folder, and compare whole pages with expectGolden. Expected texts in many tests rest
 * on the exact values here, so a changed row can break tests in several files.
 */
#pragma once
// A company database with a document of every kind the HTML pages render, on both engines, and
// a private data folder (STOCKLANE_HOME) for "Stocklane.ini" and the mail files. Amounts and
// prices with two decimals, US dates, the Western character set. Keys are fixed so tests can
// name them.
//
// Invoice 1 "0000001" of customer 1 (serialized; lines P1 "Bolt" with serial SN-1, P2 "Nut";
// discount 0 / 12.5; paid 10 by payment P-1); invoice 2 "0000002" of customer 2; invoice 3
// "0000003" returned (no row in the paid view); sales order 1, purchase order 1, receipt 1 of
// vendor 1 (lines stored out of order), estimate 1; payment 1 "P-1" of customer 1 applied to
// invoice 1, vendor payment 1 "VP-1" applied to receipt 1. Product P1 has comments, P2 none.
#include "core/appstate.h"
#include "core/base/inifile.h"
#include "support/datafolder.h"
#include "support/localescope.h"
#include "support/schematest.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// The folder, scope and locale objects are created in SetUp and not in the constructor, so a test
// that is skipped or fails early never touches the global state.
class HtmlFixture : public SchemaTest {
protected:
    // Gives midnight of the day, written as in 2024-03-05. Text in another form gives an invalid
    // date.
    static QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd"); }
    // A null that still carries its type, so the bound parameter is NULL but known as text;
    // nullDate does the same for dates.
    static QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }
    static QVariant nullDate() { return QVariant(QMetaType(QMetaType::QDateTime)); }

    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // asked for here. Returning now leaves home_ null, which TearDown relies on.
        if (IsSkipped() || HasFatalFailure())
            return;
        home_ = std::make_unique<QTemporaryDir>();
        // From here on the settings and mail files are looked for in the temporary folder.
        folder_ = std::make_unique<DataFolderScope>(home_->path());
        // Dates are printed by locale: the expected texts have 3/5/2024 for 5 March.
        locale_ = std::make_unique<LocaleScope>(QLocale(QLocale::English, QLocale::UnitedStates));
        // The formats and the character set are globals shared by the whole test program, so they
        // are kept before being overwritten.
        saved_ = {AmountFormat, PriceFormat};
        savedCharset_ = MainCharset;
        AmountFormat = QStringLiteral("###,##0.00");
        PriceFormat = QStringLiteral("###,##0.00");
        MainCharset = 0;

        // The blank before Main Street is deliberate: stored texts may carry blanks at the ends,
        // as ' Net 30 ' and ' Bolt ' do further down.
        exec("insert into Company (CompanyKey, CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
             "BillingAddress4, BillingAddress5, Phone1) values (1, 'Wren & Co', ' Main Street 1', 'Springfield', "
             "'IL 62701', 'USA', 'Dept 5', '555-0100')");
        // Customer 2 has NULL in its second address line and phone, so the pages also meet missing
        // values.
        exec("insert into Customer (CustomerKey, CustomNomer, CompanyName, FullName, BillingAddress1, BillingAddress2, Phone1) "
             "values (1, 'C-1', 'Birch Ltd', 'Birch', '1 Elm St', 'Oakville', '555-11'), "
             "(2, 'C-2', 'Cedar Inc', 'Cedar', '2 Oak St', NULL, NULL)");
        exec("insert into Vendor (VendorKey, VendorNomer, CompanyName, FullName, BillingAddress1) values "
             "(1, 'V-1', 'Acme Supply', 'Acme', '9 Dock Rd'), (2, 'V-2', 'Beta Parts', 'Beta', '3 Mill Ln')");
        exec("insert into Warehouse (PKey, FullName) values (1, 'Main')");
        exec("insert into PaymentTerms (PKey, PaymentTerm) values (1, 'Net 30')");
        exec("insert into ShipMethod (PKey, ShippingMethod) values (1, 'UPS')");
        exec("insert into Product (ProductKey, ProductCode, FullName, Comments) values "
             "(1, 'P1', 'Bolt', 'Zinc bolt, M8'), (2, 'P2', 'Nut', NULL)");

        // Sales headers: Invoice, SOrder and Estimate share one layout.
        const QString header = QStringLiteral(
            "insert into %1 (InvKey, InvNomer, TxnType, Customer, Date, DateRequired, DateShip, TermPkey, Terms, ShipMethod, "
            "Notes, Salesperson, Comments, ShipTo1, ShipTo2, BillAddress1, BillAddress2, Serialized, DiscountProc, Discount, "
            "SubTotal, Shipping, TaxRate, Tax, TaxRate2, Tax2, Total, BalanceDue, Status, OrdNomer, POrder, FOB) "
            "values (?, ?, 0, ?, ?, ?, ?, 1, ' Net 30 ', 1, 'Ref 7', 'Ann', ?, 'Dock 4', 'Oakville', 'Birch Ltd', "
            "'1 Elm St', ?, ?, ?, 40, 5, 8.25, 3.3, 0, 0, ?, ?, ?, 'SO-1', 'CPO-9', 'Origin')");
        exec(header.arg("Invoice"), {1, "0000001", 1, at("2024-03-05"), at("2024-04-04"), at("2024-03-06"), "Thank you", 1, 0,
                                     12.5, 35.8, 25.8, 0});
        // SubTotal, shipping and tax are constants in the statement, so for this and the following
        // headers they do not add up to the total given here.
        exec(header.arg("Invoice"), {2, "0000002", 2, at("2024-03-08"), nullDate(), nullDate(), nullText(), 0, 0, 0, 10, 10, 0});
        // The last value is the status; 2 marks the returned invoice.
        exec(header.arg("Invoice"), {3, "0000003", 1, at("2024-03-09"), nullDate(), nullDate(), nullText(), 0, 0, 0, 7, 7, 2});
        exec(header.arg("SOrder"), {1, "0000010", 1, at("2024-03-01"), nullDate(), nullDate(), "Order note", 0, 5, 10, 35, 35, 0});
        exec(header.arg("Estimate"), {1, "0000020", 1, at("2024-03-02"), nullDate(), nullDate(), nullText(), 0, 0, 0, 40, 40, 0});
        // The table name is filled in with arg because a name cannot be bound as a parameter; the
        // values are bound.
        const QString line = QStringLiteral(
            "insert into %1 (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Serial, Taxable, Quantity, "
            "UnitPrice, Extention, Warehouse, Warranty) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
        // The description is stored with blanks around it and the pages are expected to show it
        // without them.
        exec(line.arg("InvoiceDetail"), {1, 1, "0000001", 1, "P1", " Bolt ", "SN-1", "Y", 3, 2.5, 7.5, "2025-03-05"});
        exec(line.arg("InvoiceDetail"), {2, 1, "0000001", 2, "P2", "Nut", "", "N", 2, 16.25, 32.5, nullText()});
        exec(line.arg("InvoiceDetail"), {3, 2, "0000002", 2, "P2", "Nut", "", "Y", 1, 10, 10, nullText()});
        exec(line.arg("OrderDetail"), {1, 1, "0000010", 1, "P1", "Bolt", "SN-9", "Y", 2, 2.5, 5, nullText()});
        exec(line.arg("EstimateDetail"), {1, 1, "0000020", 2, "P2", "Nut", "", "N", 4, 10, 40, nullText()});

        exec("insert into POrder (POrdKey, POrdNomer, Vendor, Date, DateRequired, ShipTo1, Terms, Notes, Salesperson, "
             "SubTotal, Total, BalanceDue, Status) values (1, 'PO-1', 1, ?, ?, 'Our dock', 'Net 30', 'Ref 9', 'Bob', 20, 20, 20, 0)",
             {at("2024-03-03"), at("2024-03-20")});
        exec("insert into POrderDetail (POrdDetKey, POrdKey, POrdNomer, ProductKey, ProductCode, Description, Taxable, "
             "Quantity, UnitPrice, Extention) values (1, 1, 'PO-1', 1, 'P1', 'Bolt', 'N', 8, 2.5, 20)");
        // The lines of a receipt refer to it by ReceiverNomer and not by its key, so the number
        // must be the same in both inserts.
        exec("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, Date, DateReceived, POrdNomer, VendorInv, Terms, "
             "Notes, Total, Status, Serialized) values (1, 'R-0001', 1, ?, ?, 'PO-1', 'VI-55', 'Net 30', 'Ref 3', 20, 0, 0)",
             {at("2024-03-12"), at("2024-03-13")});
        // Key 2 is inserted before key 1 so that a test can tell sorting by RecDetKey from the
        // order of storage. Two lines of 4 * 2.50 make the total of 20.
        exec("insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, ProductCode, Description, Taxable, "
             "ToDayReceiv, Costs, Extention, Transfer) values (2, 'R-0001', 2, 'P2', 'Nut', 'N', 4, 2.5, 10, 0), "
             "(1, 'R-0001', 1, 'P1', 'Bolt', 'N', 4, 2.5, 10, 0)");

        exec("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, DatePaid, PaymentKind, CreditCard, Total, "
             "PaidAmount, Deposit, Comments, Status) values (1, 'P-1', 1, ?, ?, 'Check', ' 1234 ', 15, 10, 5, 'Part', 0)",
             {at("2024-03-10"), at("2024-03-11")});
        // BalanceDue is what was owed before this payment: 35.80 less the 10 paid here is the
        // 25.80 in the header of invoice 1.
        exec("insert into PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, Date, BalanceDue, PaidAmount, "
             "Notes, Status) values (1, 'P-1', 'Invoice', 1, '0000001', ?, 35.8, 10, 'first', 0)",
             {at("2024-03-05")});
        // In this table the Customer column holds the vendor's key: the mail test expects the
        // address of vendor 1 for this payment.
        exec("insert into PaymentVen (PaymentKey, PaymentNomer, Customer, Date, DatePaid, PaymentKind, Total, PaidAmount, "
             "Deposit, Status) values (1, 'VP-1', 1, ?, ?, 'Wire', 20, 20, 0, 0)",
             {at("2024-03-14"), at("2024-03-14")});
        // InvKey and InvNomer hold the key and number of the receipt that was paid.
        exec("insert into PaymentDetailVen (PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, Date, BalanceDue, PaidAmount, "
             "Status) values (1, 'VP-1', 'Receive', 1, 'R-0001', ?, 20, 20, 0)",
             {at("2024-03-12")});
    }

    void TearDown() override
    {
        // Without home_ SetUp stopped before saving anything, and restoring would overwrite the
        // formats with empty strings.
        if (home_) {
            AmountFormat = saved_.first;
            PriceFormat = saved_.second;
            MainCharset = savedCharset_;
        }
        // The reverse of the order of creation: the folder scope has to end before the directory
        // it points to is deleted.
        locale_.reset();
        folder_.reset();
        home_.reset();
        SchemaTest::TearDown();
    }

    // Sets keys of a section of the main settings file.
    void setting(const QString& section, const QString& key, const QString& value)
    {
        // The file is loaded first so that keys set earlier survive the save. A failed ASSERT
        // leaves this helper but not the calling test.
        IniFile f = IniFile::load(MainIniPath());
        ASSERT_TRUE(f.setValue(section, key, value));
        ASSERT_TRUE(f.save(MainIniPath()));
    }

    QString homePath() const { return home_->path(); }

    // A page compared with a golden file of tests/data/html; on a difference the page goes to
    // /tmp/<name> for a look.
    static void expectGolden(const QString& page, const QString& name)
    {
        QFile f(QStringLiteral(STOCKLANE_TEST_DATA "/html/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        // Golden files are read as UTF-8, whatever code page the page names in its META line,
        // because the rendered text is compared and not the exported bytes.
        const QString golden = QString::fromUtf8(f.readAll());
        // The copy is a convenience: if it cannot be written, the comparison below still reports
        // the difference.
        if (page != golden) {
            QFile out(QStringLiteral("/tmp/") + name);
            if (out.open(QIODevice::WriteOnly))
                out.write(page.toUtf8());
        }
        EXPECT_EQ(page.toStdString(), golden.toStdString()) << "rendered page written to /tmp/" << name.toStdString();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<DataFolderScope> folder_;
    std::unique_ptr<LocaleScope> locale_;
    // First the amount format, second the price format.
    QPair<QString, QString> saved_;
    long savedCharset_ = 0;
};
