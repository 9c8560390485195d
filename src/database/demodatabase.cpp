/*
 * Fills a company database with a small set of rows that agree with each other. Customers, vendors
 * and items go in first, and the keys their inserts return link the purchase order, receipt,
 * invoice and payment to them. The work is one lambda given to RunInTransaction, which returns
 * false at the first failed statement. Amounts are computed from the item table, so totals and
 * lines follow a changed price, and LastNum is set last, to the document numbers used.
 */
#include "demodatabase.h"

#include "schema.h"
#include "core/data/connection.h"

#include <QDate>
#include <QDateTime>

namespace {

// Serves customers and vendors alike. The name fills the number, full name and company name
// columns, so two rows of one array with the same name would also share their number.
struct Party {
    const char* name;
    const char* address;
    const char* city;
    const char* phone;
};

// The first row is the one the invoice and the payment belong to, through customerKeys[0]. Rows
// added after it change no document.
const Party Customers[] = {
    {"Alder Bakery", "12 Mill Lane", "Brackford", "555-0101"},
    {"Birch Dental", "4 Harbour Road", "Brackford", "555-0102"},
    {"Cedar School", "90 College Street", "Lowmere", "555-0103"},
    {"Dunmore Hotel", "1 Quay Side", "Lowmere", "555-0104"},
    {"Elm Garage", "33 Station Road", "Fennick", "555-0105"},
    {"Fir Tree Cafe", "7 Market Square", "Fennick", "555-0106"},
    {"Gorse Farm", "Gorse Hill", "Ashby Vale", "555-0107"},
    {"Holly Florist", "18 Church Walk", "Ashby Vale", "555-0108"},
    {"Ivy Surgery", "2 Green Street", "Brackford", "555-0109"},
};

// The first row is the vendor of the purchase order and its receipt; the others have no documents.
const Party Vendors[] = {
    {"Northway Supplies", "Unit 4, Northway Park", "Carrow", "555-0201"},
    {"Kestrel Tools", "88 Forge Road", "Carrow", "555-0202"},
    {"Marlin Paper", "15 Dock Street", "Seaholme", "555-0203"},
    {"Osprey Electric", "6 Pylon Way", "Seaholme", "555-0204"},
    {"Plover Paints", "21 Colour Lane", "Dunwich Cross", "555-0205"},
    {"Quail Fixings", "3 Bolt Yard", "Dunwich Cross", "555-0206"},
    {"Raven Timber", "Sawmill Road", "Hollin", "555-0207"},
    {"Swift Freight", "40 Depot Road", "Hollin", "555-0208"},
    {"Teal Plastics", "9 Moulding Row", "Carrow", "555-0209"},
};

// The price is used on the invoice and the cost on the purchase order and receipt, so changing one
// leaves the other side's totals alone.
struct Item {
    const char* code;
    const char* description;
    double price;
    double cost;
};

// The order of the rows matters: the first three are ordered and received, the first two are sold.
// At least three rows are needed, since the loops below index them directly.
const Item Items[] = {
    {"HAM-16", "Claw hammer 16 oz", 14.95, 8.10},    {"SCR-PH2", "Screwdriver PH2", 4.50, 2.05},
    {"DRL-18V", "Cordless drill 18 V", 89.00, 55.40}, {"TAP-50", "Tape measure 5 m", 7.25, 3.60},
    {"SAW-HND", "Hand saw 500 mm", 16.80, 9.25},     {"PLR-CMB", "Combination pliers", 11.40, 5.95},
    {"LVL-600", "Spirit level 600 mm", 19.90, 11.30}, {"GLV-L", "Work gloves, large", 3.95, 1.70},
    {"BOX-TL", "Tool box 19 inch", 24.50, 13.80},
};

} // namespace

bool WriteDemonstrationCompany(Connection& conn)
{
    return RunInTransaction(conn, [&] {
        // Midnight of the current day, taken once, so that the documents carry the same date even
        // if the run passes midnight.
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        int rows = 0;
        // There is no WHERE, so each Company row gets the new name and address; its other columns
        // stay as they are.
        if (!conn.execute(QStringLiteral("UPDATE Company SET CompanyName=?, BillingAddress1=?, BillingAddress2=?, Phone1=?"),
                          {QStringLiteral("Raze Zovir"), QStringLiteral("5 Foundry Road"), QStringLiteral("Brackford"),
                           QStringLiteral("555-0100")},
                          &rows))
            return false;
        // Zero changed rows means the table is empty, and only then is a row added. The && keeps
        // the INSERT from running after a successful update.
        if (rows == 0
            && !conn.execute(QStringLiteral("INSERT INTO Company (CompanyNomer, CompanyName, BillingAddress1, "
                                            "BillingAddress2, Phone1, BarCode, DataProvider) VALUES (?,?,?,?,?,2,2)"),
                             {QStringLiteral("01"), QStringLiteral("Raze Zovir"), QStringLiteral("5 Foundry Road"),
                              QStringLiteral("Brackford"), QStringLiteral("555-0100")}))
            return false;

        // Keys are appended in array order, so itemKeys[k] belongs to Items[k]. The documents
        // below rely on that pairing; skipping a row in one of these loops would break it.
        QVariantList customerKeys, vendorKeys, itemKeys;
        for (const Party& p : Customers) {
            const QVariant key = conn.insertReturningKey(
                QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName, BillingAddress1, BillingCity, "
                               "Phone1, Sublevel, CreditLimit, CurrBalance, Hold) VALUES (?,?,?,?,?,?,0,0,0,0)"),
                {p.name, p.name, p.name, p.address, p.city, p.phone}, QStringLiteral("CustomerKey"));
            // An invalid key stands for a failed insert. Stopping here keeps the lists free of
            // gaps and the later rows free of empty links.
            if (!key.isValid())
                return false;
            customerKeys.append(key);
        }
        for (const Party& p : Vendors) {
            const QVariant key = conn.insertReturningKey(
                QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, CompanyName, BillingAddress1, BillingCity, "
                               "Phone1, Sublevel, CreditLimit, CurrBalance, Hold) VALUES (?,?,?,?,?,?,0,0,0,0)"),
                {p.name, p.name, p.name, p.address, p.city, p.phone}, QStringLiteral("VendorKey"));
            if (!key.isValid())
                return false;
            vendorKeys.append(key);
        }
        for (const Item& i : Items) {
            // The code is bound twice, as ProductName and FullName, and the description twice, for
            // the invoice and purchase order texts. The values follow the order of the question
            // marks, so a new column needs its value at the same place.
            const QVariant key = conn.insertReturningKey(
                QStringLiteral("INSERT INTO Product (ProductName, FullName, InvDescription, PODescription, ProdType, "
                               "SalesPrice, YourCost, Sublevel, TaxInv, TaxPO, NonStock, NonDepleting, HoldSales) "
                               "VALUES (?,?,?,?,2,?,?,0,1,0,0,0,0)"),
                {i.code, i.code, i.description, i.description, i.price, i.cost}, QStringLiteral("ProductKey"));
            if (!key.isValid())
                return false;
            itemKeys.append(key);
        }

        // Ten of each of the first three items ordered from the first vendor and received.
        const QString po = QStringLiteral("P0000001"), receipt = QStringLiteral("R0000001");
        // With the present costs this is 10 * 8.10 + 10 * 2.05 + 10 * 55.40 = 655.50. The lines
        // below use the same factor of 10 for Quantity and Extention, so the total stays their sum
        // only if all are changed together.
        double poTotal = 0;
        for (int k = 0; k < 3; ++k)
            poTotal += 10 * Items[k].cost;
        const QVariant poKey = conn.insertReturningKey(
            QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor, Date, Warehouse, SubTotal, Total, Status) "
                           "VALUES (?,?,?,1,?,?,0)"),
            {po, vendorKeys[0], today, poTotal, poTotal}, QStringLiteral("POrdKey"));
        if (!poKey.isValid())
            return false;
        // Comes after the order because it stores both the order's key and its number. It takes
        // the order's total unchanged, as everything ordered is received.
        const QVariant receiptKey = conn.insertReturningKey(
            QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType, Vendor, POrdKey, POrdNomer, Date, "
                           "DateReceived, Warehouse, SubTotal, Total, Status) VALUES (?,0,?,?,?,?,?,1,?,?,0)"),
            {receipt, vendorKeys[0], poKey, po, today, today, poTotal, poTotal}, QStringLiteral("ReceiverKey"));
        if (!receiptKey.isValid())
            return false;
        // Each pass writes an order line and then the receipt line that points to it by key.
        // Received equals Quantity on both, so nothing is left outstanding.
        for (int k = 0; k < 3; ++k) {
            const QVariant line = conn.insertReturningKey(
                QStringLiteral("INSERT INTO POrderDetail (POrdKey, POrdNomer, ProductKey, ProductCode, Description, "
                               "Quantity, UnitPrice, Extention, Received, Warehouse, Status) VALUES (?,?,?,?,?,10,?,?,10,1,0)"),
                {poKey, po, itemKeys[k], Items[k].code, Items[k].description, Items[k].cost, 10 * Items[k].cost},
                QStringLiteral("POrdDetKey"));
            // The || runs the second insert only with a valid order line key. The cost is bound
            // three times, for ReceivPrice, UnitPrice and Costs, and then the line amount: 8.10
            // and 81.00 for the first item.
            if (!line.isValid()
                || !conn.execute(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, "
                                                "Description, ToDayReceiv, Quantity, Received, ReceivPrice, UnitPrice, "
                                                "Costs, Extention, POrdKey, POrdDetKey, Warehouse, Transfer, Status) "
                                                "VALUES (?,?,?,?,10,10,10,?,?,?,?,?,?,1,0,0)"),
                                 {receipt, itemKeys[k], Items[k].code, Items[k].description, Items[k].cost,
                                  Items[k].cost, Items[k].cost, 10 * Items[k].cost, poKey, line}))
                return false;
        }

        // Two of the first two items sold to the first customer, paid in full.
        const QString invoice = QStringLiteral("0000001");
        // With the present prices this is 2 * 14.95 + 2 * 4.50 = 38.90, the sum of the two invoice
        // lines of 29.90 and 9.00.
        const double invoiceTotal = 2 * Items[0].price + 2 * Items[1].price;
        // The total is bound for SubTotal, Total and PaidAmount, which is why BalanceDue can be a
        // fixed 0. The payment below has to be for the same amount.
        const QVariant invoiceKey = conn.insertReturningKey(
            QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Warehouse, SubTotal, Total, "
                           "PaidAmount, BalanceDue, Status, OrdKey) VALUES (?,0,?,?,1,?,?,?,0,0,0)"),
            {invoice, customerKeys[0], today, invoiceTotal, invoiceTotal, invoiceTotal}, QStringLiteral("InvKey"));
        if (!invoiceKey.isValid())
            return false;
        for (int k = 0; k < 2; ++k)
            if (!conn.execute(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, "
                                             "Description, Quantity, UnitPrice, Extention, Warehouse, ItemType, Status) "
                                             "VALUES (?,?,?,?,?,2,?,?,1,2,0)"),
                              {invoiceKey, invoice, itemKeys[k], Items[k].code, Items[k].description, Items[k].price,
                               2 * Items[k].price}))
                return false;
        const QString payment = QStringLiteral("0000001");
        // The payment line finds its payment by number, not by a returned key, so a plain execute
        // is enough for both. It carries the invoice's key and number and its full amount.
        if (!conn.execute(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Date, DatePaid, Total, PaidAmount, "
                                         "Status) VALUES (?,?,?,?,?,?,0)"),
                          {payment, customerKeys[0], today, today, invoiceTotal, invoiceTotal})
            || !conn.execute(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, Date, "
                                            "BalanceDue, PaidAmount, Status) VALUES (?,'Invoice',?,?,?,0,?,0)"),
                             {payment, invoiceKey, invoice, today, invoiceTotal}))
            return false;

        int numbers = 0;
        // Stores the same strings the documents were written with, prefix included. If a document
        // number above changes, it changes here too, since both use one variable.
        if (!conn.execute(QStringLiteral("UPDATE LastNum SET InvNomer=?, ReceiverNomer=?, POrdNomer=?"),
                          {invoice, receipt, po}, &numbers))
            return false;
        // An updated row is enough; with none, the result of the INSERT decides whether the whole
        // run succeeds.
        return numbers > 0
               || conn.execute(QStringLiteral("INSERT INTO LastNum (InvNomer, ReceiverNomer, POrdNomer) VALUES (?,?,?)"),
                               {invoice, receipt, po});
    });
}
