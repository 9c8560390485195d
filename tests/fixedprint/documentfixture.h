/*
 * Seeds the database that the fixed-layout tests print from. On each SetUp the base class prepares
 * the schema and connection, then parties and products go in, followed by each document with its
 * lines, and last the payments whose applications refer to those documents. Keys, numbers and
 * amounts are chosen to agree with each other, so a test can load a document by its key and
 * compare printed sums and positions exactly. Dates, nulls and texts with control characters are
 * bound as parameters; plain values stand in the SQL.
 */
#pragma once
// Documents and payments of one company for the fixed layouts, on both engines. Keys are fixed
// so tests can name them.
//
// Invoice 1 "0001234": customer 1, serialized, 90 lines (1 with a serial, 2 a long description,
// 3 without price, 4 with a tab, then "Item line 5" ...), total 114.50 stored as the balance,
// then 50 applied by payment P-1 (prints 64.50). Invoices 2 "A'1%" and 3 "A'1%x" with a line
// each; 4 "S-1" a sales receipt (no paid row); 5 "C-1" cancelled (no paid row); 6 "N-1" without
// a customer. Order 1 "SO-1" total 40, 10 applied. Purchase order 1 "PO-1" and receipt 1 "R-1"
// of vendor 1. Payments P-1 (applied to the invoice and the order), P-2 (no applications, an
// unknown customer); vendor payment VP-1 (applied to the receipt and the purchase order).
// Items P1 (a comment), P2 (a blank comment), P3 (none).
#include "support/schematest.h"

#include <QDateTime>

// SetUp runs before each test and inserts the same keys again, so it counts on the base SetUp to
// hand over tables without these rows. Changing an amount or a text here changes what the layout
// tests expect.
class DocumentFixture : public SchemaTest {
protected:
    DocumentFixture() : SchemaTest(Objects::TablesAndViews) {}

    // Midnight of a day written as yyyy-MM-dd; text in another form gives an invalid QDateTime
    // rather than an error.
    static QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd"); }
    // A null that still has the type double, unlike a default QVariant, which has no type to bind
    // with.
    static QVariant null() { return QVariant(QMetaType(QMetaType::Double)); }

    void SetUp() override
    {
        // The base goes first, because exec needs its connection and tables.
        SchemaTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns just from that function, so it has
        // to be tested here before the inserts run.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Company (CompanyKey, CompanyName, BillingAddress1, BillingAddress2, Phone1) "
             "values (1, 'Stocklane Test Co', 'Main Street 1', 'Springfield', '555-1')");
        exec("insert into Customer (CustomerKey, CustomNomer, CompanyName, FullName, BillingAddress1, BillingAddress2, Phone1) "
             "values (1, 'C-1', 'Birch & Co', 'Birch', '1 Elm St', 'Oakville', '555-11')");
        // The vendor has key 1 like the customer. A payment read against the wrong party table
        // would still find a row, and the name would show it: Acme Supply against Birch & Co.
        exec("insert into Vendor (VendorKey, VendorNomer, CompanyName, FullName, BillingAddress1, Phone1) "
             "values (1, 'V-1', 'Acme Supply', 'Acme', '9 Mill Rd', '555-99')");
        // P2 holds two spaces and P3 holds NULL, so a test for NULL alone would take P2 as
        // commented.
        exec("insert into Product (ProductKey, ProductCode, FullName, Comments) values "
             "(1, 'P1', 'One', 'Comment of P1'), (2, 'P2', 'Two', '  '), (3, 'P3', 'Three', NULL)");

        // The total adds up: 100 subtotal - 0.5 discount + 5 shipping + 8 tax + 2 second tax =
        // 114.5. The comment is bound so that its CR LF reaches the column unchanged.
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Customer, Date, Terms, Notes, Salesperson, ShipTo1, ShipTo2, "
             "Serialized, DiscountProc, Discount, SubTotal, Shipping, Tax, TaxRate, Tax2, TaxRate2, Total, BalanceDue, "
             "Comments, Status) values (1, '0001234', 0, 1, ?, 'Net 30', 'ref', 'Ann', 'Ship 1', 'Ship 2', 1, 0.5, 0.5, "
             "100, 5, 8, 8, 2, 0, 114.5, 114.5, ?, 0)",
             {at("2024-03-05"), "Thanks\r\nBye"});
        // Keys from 200 up keep the lines of other invoices clear of 5 to 90, which the loop below
        // generates for invoice 1.
        const struct {
            int key, invKey;
            const char* number;
            const char* code;
            const char* description;
            const char* serial;
            const char* taxable;
            double quantity;
            QVariant price, extension;
        } lines[] = {
            {1, 1, "0001234", "P1", "Blue widget", "SN-7", "Y", 2, 1.5, 3},
            {2, 1, "0001234", "P2", "Green gadget with a very long description that wraps over two rows", "", "N", 1, 10, 10},
            {3, 1, "0001234", "P3", "No price", "", "N", 2.5, null(), null()},
            {4, 1, "0001234", "P3", "Tab\there", "", "N", 1, 1, 1},
            {200, 2, "A'1%", "P3", "Own line", "", "N", 1, 1, 1},
            {201, 3, "A'1%x", "P3", "Other line", "", "N", 1, 1, 1},
            {202, 6, "N-1", "P3", "Partyless line", "", "N", 1, 1, 1},
        };
        // Binding spares the quote in A'1% any escaping. As a LIKE pattern that number would also
        // match A'1%x, so lines looked up by pattern would mix invoices 2 and 3.
        for (const auto& l : lines)
            exec("insert into InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductCode, Description, Serial, Taxable, Quantity, "
                 "UnitPrice, Extention) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {l.key, l.invKey, l.number, l.code, l.description, l.serial, l.taxable, l.quantity, l.price, l.extension});
        QStringList rows;
        // Makes 86 rows with extension 1. With 3 + 10 + 1 from the lines above, the extensions sum
        // to 100, the subtotal of invoice 1.
        for (int i = 5; i <= 90; ++i)
            rows << QString("(%1, 1, '0001234', 'P3', 'Item line %1', 'N', 1, 1, 1)").arg(i);
        // Serial is left out of the column list here, whereas the lines above bind an empty text.
        exec("insert into InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductCode, Description, Taxable, Quantity, "
             "UnitPrice, Extention) values " + rows.join(", "));

        const struct {
            int key;
            const char* number;
            int txnType;
            // QVariant, so that N-1 can have a null customer.
            QVariant customer;
            double total, balance;
            int status;
        } invoices[] = {
            {2, "A'1%", 0, 1, 1, 1, 0},  {3, "A'1%x", 0, 1, 1, 1, 0}, {4, "S-1", 1, 1, 30, 0, 0},
            {5, "C-1", 0, 1, 44, 44, 2}, {6, "N-1", 0, QVariant(QMetaType(QMetaType::Int)), 1, 1, 0},
        };
        // The total is bound twice, as SubTotal and as Total; the balance differs from it for S-1,
        // which has 30 and 0.
        for (const auto& i : invoices)
            exec("insert into Invoice (InvKey, InvNomer, TxnType, Customer, Date, SubTotal, Total, BalanceDue, Status) "
                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {i.key, i.number, i.txnType, i.customer, at("2024-03-06"), i.total, i.total, i.balance, i.status});

        // The order shares key 1 with the first invoice, so an application's InvKey needs its
        // Payment text to tell which document is meant.
        exec("insert into SOrder (InvKey, InvNomer, TxnType, Customer, Date, SubTotal, Total, BalanceDue) "
             "values (1, 'SO-1', 0, 1, ?, 40, 40, 40)",
             {at("2024-03-01")});
        exec("insert into OrderDetail (InvDetKey, InvKey, InvNomer, ProductCode, Description, Taxable, Quantity, UnitPrice, "
             "Extention) values (1, 1, 'SO-1', 'P1', 'Ordered widget', 'Y', 4, 10, 40)");

        exec("insert into POrder (POrdKey, POrdNomer, Vendor, Date, DateRequired, SubTotal, Total, BalanceDue) "
             "values (1, 'PO-1', 1, ?, ?, 10, 10, 10)",
             {at("2024-03-02"), at("2024-03-20")});
        // 100 x 0.1 gives the purchase order's total of 10.
        exec("insert into POrderDetail (POrdDetKey, POrdKey, POrdNomer, ProductCode, Description, Serial, Taxable, Quantity, "
             "UnitPrice, Extention) values (1, 1, 'PO-1', 'P3', 'Bolts', 'S9', 'N', 100, 0.1, 10)");
        // Total 20 is the sum of the two lines below, 2 x 1 + 4 x 4.5. Those lines refer to the
        // receipt by number, not by key.
        exec("insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, VendorInv, POrdNomer, Date, DateReceived, Serialized, "
             "Total, Comments) values (1, 'R-1', 1, 'VI-9', 'PO-1', ?, ?, 1, 20, 'Received in full')",
             {at("2024-03-21"), at("2024-03-22")});
        // Inserted out of key order: the lines print by key.
        exec("insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductCode, Description, Serial, Taxable, ToDayReceiv, "
             "Costs) values (5, 'R-1', 'P3', 'Second', '', 'N', 2, 1)");
        exec("insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductCode, Description, Serial, Taxable, ToDayReceiv, "
             "Costs) values (3, 'R-1', 'P3', 'First', 'SR-1', 'Y', 4, 4.5)");

        // The 60 paid equals the two applications below, 50 and 10.
        exec("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, DatePaid, PaymentKind, PaidAmount, CreditCard, "
             "Comments, Total, Deposit, Status) values (1, 'P-1', 1, ?, ?, 'Check', 60, 'CHK-42', 'Thank you', 60, 0, 0)",
             {at("2024-03-10"), at("2024-03-11")});
        // PaidAmount and Deposit are NULL and are expected to print as 0.00.
        exec("insert into Payment (PaymentKey, PaymentNomer, Customer, Date, PaidAmount, Total, Deposit, Status) "
             "values (2, 'P-2', 99, ?, NULL, 7, NULL, 0)",
             {at("2024-03-12")});
        // Applications name their payment by number. BalanceDue holds the document's full amount
        // before the payment, and the NULL note prints as an empty text.
        exec("insert into PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, Date, BalanceDue, PaidAmount, Notes, "
             "Status) values (10, 'P-1', 'Invoice', 1, '0001234', ?, 114.5, 50, 'part', 0), "
             "(11, 'P-1', 'Order', 1, 'SO-1', ?, 40, 10, NULL, 0)",
             {at("2024-03-05"), at("2024-03-01")});
        // The Customer column holds the vendor's key here. The 25 paid is 20 for the receipt and 5
        // for the purchase order.
        exec("insert into PaymentVen (PaymentKey, PaymentNomer, Customer, Date, DatePaid, PaymentKind, PaidAmount, CreditCard, "
             "Comments, Total, Deposit, Status) values (1, 'VP-1', 1, ?, ?, 'Wire', 25, 'W-1', NULL, 25, 0, 0)",
             {at("2024-03-23"), at("2024-03-24")});
        exec("insert into PaymentDetailVen (PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, Date, BalanceDue, PaidAmount, "
             "Status) values (1, 'VP-1', 'Receive', 1, 'R-1', ?, 20, 20, 0), (2, 'VP-1', 'POrder', 1, 'PO-1', ?, 10, 5, 0)",
             {at("2024-03-21"), at("2024-03-02")});
    }
};
