/*
 * Short column lists are expanded into SQL declarations, assembled into create-table statements
 * and run against a new SQLite file, after which a second function inserts linked rows through the
 * same connection. The tables must therefore exist before the company is filled in. No keys or
 * constraints are declared, so a row may carry a Null, negative or dangling link, which the copy
 * tests rely on. The connection is handed back open, and the caller can go on changing the source
 * through it before a copy reads the file.
 */
#pragma once
// A stand-in for the sibling product's database: an SQLite file with its 16 tables and the
// columns the import reads (declared in the sibling's kinds: whole numbers, numbers, Yes/No,
// dates, texts), and a small company in it whose rows name each other by the sibling's keys.
#include "interop/importfixture.h"

#include <QHash>


// "Name:Kind" separated by blanks: I whole number, R number, B Yes/No, D date, T text.
inline QString SiblingColumnsDdl(const QString& columns)
{
    // SQLite takes a column's affinity from these names. VARCHAR keeps '1.500' as text, while REAL
    // and INTEGER convert what looks like a number and store other text, such as 'lots',
    // unchanged.
    static const QHash<QString, QString> types{{"I", "INTEGER"}, {"R", "REAL"}, {"B", "BIT"}, {"D", "DATETIME"}, {"T", "VARCHAR(255)"}};
    QStringList out;
    // Skipping empty parts lets the shared lists below end in a blank and be joined freely;
    // otherwise that blank would declare a column without a name.
    for (const QString& c : columns.split(' ', Qt::SkipEmptyParts)) {
        const QStringList p = c.split(':');
        // A name without a kind is text: "InvKey:I InvNomer" becomes "InvKey INTEGER, InvNomer
        // VARCHAR(255)". An unlisted letter raises no error and leaves the column without a type.
        out << p[0] + ' ' + types.value(p.value(1, "T"));
    }
    return out.join(", ");
}

// Column groups that several tables have in common are built once and joined per table, so a
// change to one group reaches all the tables that use it.
inline QStringList SiblingStandInDdl()
{
    const QString address = "BillingAddress1 BillingAddress2 BillingAddress3 BillingAddress4 ShippAddress1 ShippAddress2 "
                            "ShippAddress3 ShippAddress4 Phone1 Phone2 Email PrintNotesInv PrintNotesSt Comments "
                            "Salesperson ";
    const QString totals = "TaxRate:R TaxRate2:R DiscountProc:R Discount:R Subtotal:R Shipping:R Tax:R Tax2:R Total:R "
                           "CalcTax:B CalcTax2:B TaxShipping:B TaxShipping2:B PaidAmount:R BalanceDue:R Notes signature ";
    const QString texts = "Date:D Salesperson Comments KeyCode Statement Terms DateRequired:D ";
    const QString shipTo = "ShipTo1 ShipTo2 ShipTo3 ShipTo4 ";
    // Orders and invoices have the same columns, with InvKey as the key of both; Invoice adds
    // OrdKey, which holds the InvKey of its order.
    const QString sales = "InvKey:I InvNomer Customer:I " + shipTo + texts + totals + "OrdNomer Serialized:B ";
    const QString lines = "ProductKey:I ProductCode Quantity:R Description UnitPrice:R Extention:R Taxable ";
    // Both payment tables use this list, so PaymentVen also calls its party Customer although the
    // column holds a vendor's key there.
    const QString payment = "PaymentKey:I PaymentNomer Customer:I DatePaid:D Date:D Deposit:R Comments KeyCode cc "
                            "PaymentKind CreditCard Total:R PaidAmount:R";
    // InvKey has no fixed target: the text in Payment says whether it is the key of an order, an
    // invoice, a purchase order or a receiver.
    const QString paymentLine = "PayDetKey:I InvKey:I InvNomer Date:D BalanceDue:R PaidAmount:R Notes PaymentNomer Payment";
    const QList<QPair<QString, QString>> tables{
        {"Company", "CompanyKey:I CompanyNomer CompanyName ShortName Type PaymentTerm " + address
                        + "TaxRate:R TaxInv:B TaxPO:B BarCode:I SMTP DefaultEmail:B FileOpen DataProvider:I ServerName "
                          "AdminName AdminPwd TaxHead"},
        {"Vendor", "VendorKey:I VendorNomer CompanyName ShortName " + address + "KeyCode"},
        {"Customer", "CustomerKey:I CustomNomer CompanyName ShortName " + address + "KeyCode"},
        {"Product", "ProductKey:I ProductCode InvDescription PODescription ListPrice:R YourCost:R Weight:R KeyCode "
                    "TaxInv:B TaxPO:B NonStock:B NonDepleting:B MaxQuantity:R MinQuantity:R TargetQuantity:R "
                    "PercentList:R PercentSales:R MethodList MethodSales HoldSales:B Comments"},
        {"SOrder", sales},
        {"OrderDetail", "InvDetKey:I " + lines + "InvKey:I InvNomer Serial OrdDetKey:I"},
        {"Invoice", sales + "OrdKey:I"},
        {"InvoiceDetail", "InvDetKey:I " + lines + "InvKey:I InvNomer Serial OrdDetKey:I"},
        {"POrder", "POrdKey:I POrdNomer Vendor:I " + shipTo + texts + "DateReceived:D " + totals + "Payment ReceivedOn:D"},
        {"POrderDetail", "POrdDetKey:I " + lines + "POrdKey:I POrdNomer Received:R"},
        {"Receiver", "ReceiverKey:I ReceiverNomer Vendor:I VendorInv POrdNomer POrdKey:I ShipTo4 " + texts
                         + "DateReceived:D " + totals + "Payment ReceivedOn:D Serialized:B"},
        {"ReceiverDetail", "RecDetKey:I " + lines + "ToDayReceiv:R ReceiverNomer Received:R POrdKey:I Costs:R ReceivPrice:R Serial"},
        {"PaymentVen", payment},
        {"PaymentDetailVen", paymentLine},
        {"Payment", payment},
        {"PaymentDetail", paymentLine},
    };
    QStringList ddl;
    for (const auto& [name, columns] : tables)
        ddl << "create table " + name + " (" + SiblingColumnsDdl(columns) + ")";
    return ddl;
}

// Creates the stand-in's empty tables at path and opens c on it.
inline void MakeSiblingStandIn(const QString& path, Connection& c)
{
    // A failed assertion returns from this function only; the caller runs on unless it checks for
    // the failure itself.
    ASSERT_TRUE(CreateEmptySqliteFile(path));
    ASSERT_TRUE(c.open("Provider= 'SQLite';Data Source= '" + path + "'", 5)) << ErrorsText(c).toStdString();
    for (const QString& sql : SiblingStandInDdl())
        Exec(c, sql);
}

// A small company: the sibling's keys start high and overlap the target's own numbers.
inline void FillSiblingCompany(Connection& c)
{
    // In this table Type and PaymentTerm hold the mail password and mail user, not a company type
    // or payment terms.
    Exec(c, "insert into Company (CompanyKey, CompanyName, AdminName, AdminPwd, Type, PaymentTerm, BarCode, DataProvider, "
            "TaxInv) values (1, 'Pennard Ltd', 'boss', 'secret', 'smtp-pw', 'smtp-user', 3, 2, 1)");
    // The blank before V8 has to survive the copy, and the Null phone has to stay Null.
    Exec(c, "insert into Vendor (VendorKey, VendorNomer, CompanyName, Phone1) values "
            "(7, 'V7', 'O''Brien Supplies', '555'), (8, ' V8', 'Grünwald GmbH', null)");
    // These three rows cover blanks around a number, a missing number and a missing name.
    Exec(c, "insert into Customer (CustomerKey, CustomNomer, CompanyName) values "
            "(1, ' C1 ', 'Åsa''s Shop'), (2, null, 'Nameless Number'), (3, 'C3', null)");
    Exec(c, "insert into Product (ProductKey, ProductCode, InvDescription, YourCost, TaxInv, HoldSales) values "
            "(11, 'BOLT', 'Bolt M8', 0.25, 1, null), (12, 'NUT', 'Nut M8', 0.1, 0, 0)");
    Exec(c, "insert into SOrder (InvKey, InvNomer, Customer, Terms, Total) values (21, 'SO-1', 1, 'Net 45 days', 10)");
    Exec(c, "insert into OrderDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Quantity) values "
            "(31, 21, 'SO-1', 11, 'BOLT', 40)");
    // Invoice 21 has all its links. Invoice 22 has a negative customer, no order and empty terms.
    // Invoice 23 has a customer that does not exist, order 0, and the first invoice's terms in
    // other case with outer blanks.
    Exec(c, "insert into Invoice (InvKey, InvNomer, Customer, OrdKey, Terms, Total) values "
            "(21, 'INV-1', 1, 21, 'Net 45 days', 10), (22, 'INV-2', -4, null, '', 5), (23, 'INV-3', 99, 0, ' net 45 DAYS ', 1)");
    Exec(c, "insert into InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Quantity, OrdDetKey) values "
            "(41, 21, 'INV-1', 11, 'BOLT', 40, 31), (42, 22, 'INV-2', 12, 'NUT', 5, null)");
    Exec(c, "insert into POrder (POrdKey, POrdNomer, Vendor, Terms) values (51, 'PO-1', 7, 'COD on arrival')");
    Exec(c, "insert into POrderDetail (POrdDetKey, POrdKey, POrdNomer, ProductKey, Quantity) values (61, 51, 'PO-1', 12, 100)");
    // The receiver names vendor 8 while its purchase order names vendor 7, so a vendor taken from
    // the order instead of the receiver would show.
    Exec(c, "insert into Receiver (ReceiverKey, ReceiverNomer, Vendor, POrdKey, POrdNomer, Terms) values "
            "(71, 'R-1', 8, 51, 'PO-1', 'COD on arrival')");
    Exec(c, "insert into ReceiverDetail (RecDetKey, ReceiverNomer, POrdKey, ProductKey, ToDayReceiv, Costs) values "
            "(81, 'R-1', 51, 12, 100, 0.1)");
    Exec(c, "insert into PaymentVen (PaymentKey, PaymentNomer, Customer, PaymentKind, Total) values "
            "(91, 'PV-1', 8, 'Postal Order', 20)");
    // The third line's key 71 does exist as a receiver, but its kind 'Other' must keep it from
    // being linked.
    Exec(c, "insert into PaymentDetailVen (PayDetKey, PaymentNomer, Payment, InvKey, PaidAmount) values "
            "(1, 'PV-1', 'POrder', 51, 5), (2, 'PV-1', 'Receive', 71, 10), (3, 'PV-1', 'Other', 71, 5)");
    Exec(c, "insert into Payment (PaymentKey, PaymentNomer, Customer, PaymentKind, Total) values "
            "(91, 'P-1', 1, 'Postal Order', 8), (92, 'P-2', 3, 'postal ORDER', 1)");
    // All three lines carry key 21, which is both an order and an invoice. The kind alone decides
    // between them, and the lower-case 'invoice' must match neither.
    Exec(c, "insert into PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, PaidAmount) values "
            "(1, 'P-1', 'Order', 21, 3), (2, 'P-1', 'Invoice', 21, 4), (3, 'P-1', 'invoice', 21, 1)");
}
