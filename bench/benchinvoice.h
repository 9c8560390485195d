#pragma once
// A stored invoice of many lines with the built-in invoice template, for the benchmarks of the
// template preview and its page export.
#include "benchsupport.h"
#include "printing/defaulttemplatetexts.h"

namespace bench {

// Invoice `key` (number: the key in seven digits, "0000002") of the given number of lines, on a
// database storeInvoice filled.
inline bool addInvoice(Connection& c, int key, int lines)
{
    if (!makeNumbers(c, lines))
        return false;
    Transaction t(c);
    const QString k = QString::number(key), number = QStringLiteral("'%1'").arg(key, 7, 10, QLatin1Char('0'));
    const QStringList statements = {
        "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Terms, ShipTo1, SubTotal, Tax, Total) "
        "VALUES (" + k + ", " + number + ", 0, 1, 'Net 30', 'Somewhere 5', 1000, 80, 1080)",
        numberedRows("InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Serial, "
                     "Quantity, UnitPrice, Extention, Warehouse)",
                     QString::number(qint64(key - 1) * 10000000) + " + i, " + k + ", " + number +
                         ", i % 3 + 1, 'P' || (i % 3 + 1), 'Line ' || i || ' of the bench, a description long enough to take two lines of its column', "
                         "CASE WHEN i % 10 = 0 THEN 'SN' || i ELSE '' END, i % 7 + 1, 1.25, (i % 7 + 1) * 1.25, 1",
                     lines),
    };
    return runEach(c, statements) && t.commit() && run(c, "DROP TABLE N");
}

// The company, customer 1, location 1 and items 1-3 an invoice of the benches names.
inline QStringList invoiceMasters()
{
    return {
        "INSERT INTO Company (CompanyKey, CompanyName, BillingAddress1, BillingAddress2) "
        "VALUES (1, 'Bench Company', 'Street 1', 'Town')",
        "INSERT INTO Customer (CustomerKey, CustomNomer, CompanyName, FullName) VALUES (1, 'C1', 'Customer Ltd', 'Customer')",
        "INSERT INTO Warehouse (PKey, FullName) VALUES (1, 'Main')",
        "INSERT INTO Product (ProductKey, ProductCode, FullName, Weight) VALUES (1, 'P1', 'Part one', 1.5), "
        "(2, 'P2', 'Part two', NULL), (3, 'P3', 'Part three', 0.25)",
    };
}

// Company, customer, location, three items, invoice 1 ("0000001") of the given number of lines
// and template 1 (the built-in "Invoice" template), on a database whose objects exist.
inline bool storeInvoice(Connection& c, int lines)
{
    {
        Transaction t(c);
        if (!runEach(c, invoiceMasters()))
            return false;
        if (!c.execute("INSERT INTO Template (PKey, FormName, TemplateName, TemplatePrint, Inactive) VALUES (1, 'Invoice', "
                       "'Invoice Template', ?, 0)",
                       {DefaultPrintTemplateText("Invoice")}))
            return false;
        if (!t.commit())
            return false;
    }
    return addInvoice(c, 1, lines);
}

} // namespace bench
