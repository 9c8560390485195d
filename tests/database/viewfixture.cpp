/*
 * Fills a database with the rows of one small company and compares the results of queries with
 * expected texts. The rows are held as a constant list of tables; the filler turns each entry into
 * one INSERT with many rows and stops at the first that fails. Keys are fixed numbers that refer
 * to each other across the tables, and the expected figures of the view tests are worked out from
 * them, so changing a row here usually means changing those figures too. The comparison reads rows
 * as text, which lets one expected list serve both engines.
 */
#include "viewfixture.h"

#include "core/data/recordset.h"

#include <gtest/gtest.h>

namespace {
// Columns, then rows as SQL value lists; the same text runs on both engines.
struct Rows {
    const char* table;
    // The names are written out so that the values do not depend on the column order of the table;
    // columns left out take their defaults.
    const char* columns;
    // Each entry is one row without its parentheses, with as many values as there are columns. It
    // enters the SQL as it stands, so an apostrophe inside a text has to be doubled.
    QStringList values;
};

// The list is built at the first call and shared by later ones as a constant, so no test can
// change it for another.
const QVector<Rows>& fixture()
{
    // Payment lines add up to their header wherever there are any: P-1 paid 60 as 40 + 20, PV-1
    // paid 150 as 100 + 50. The InvKey of a payment line means a different table depending on
    // Payment: key 1 is I-1 under 'Invoice' but SO-1 under 'Order'. NULL, 0 and '' are separate
    // cases, above all in Status and Serial, and are not interchangeable. Vendor 1 shows how
    // figures follow: receipts 120 + 80 - 20 = 180, payments 150 + 10 = 160, balance 20.
    static const QVector<Rows> rows = {
        {"Status", "StatusCode, StatusName",
         {"0,'Approved'", "1,'Rental'", "2,'Returned'", "3,'Waiting'", "4,'Cancel'"}},
        {"ItemType", "PKey, iType, ItemKey",
         {"1,'Service',1", "2,'Inventory Part',2", "6,'Subtotal',6", "12,'Inventory Assembly',12"}},
        {"Warehouse", "PKey, WarehouseName, FullName", {"1,'Main','Main'", "2,'Back','Back room'"}},
        {"Users", "UserKey, UserName", {"1,'ann'"}},
        {"CustomerType", "PKey, CustomerType, FullName", {"1,'Retail','Retail'"}},
        {"VendorType", "PKey, VendorType, FullName", {"1,'Supplier','Supplier'"}},
        {"PaymentTerms", "PKey, PaymentTerm", {"1,'Net 30'"}},
        {"ShipMethod", "PKey, ShippingMethod", {"1,'Post'"}},
        {"JobType", "PKey, JobType, FullName", {"1,'Build','Build'"}},
        {"JobStatus", "PKey, JobStatus", {"1,'Open'"}},
        // Customer 2 has no documents at all; 3 pays only by a status-1 payment; 4 orders.
        {"Customer", "CustomerKey, CustomNomer, FullName, CompanyName, KeyCode, CustomerType, Hold, UserKey",
         {"1,'C-1','Acme','Acme Ltd','north',1,0,1", "2,'C-2','Bare','Bare Inc',NULL,0,1,NULL",
          "3,'C-3','Dora','Dora Co','south',1,0,NULL", "4,'C-4','Eve','Eve plc',NULL,1,0,NULL"}},
        {"Vendor",
         "VendorKey, VendorNomer, FullName, CompanyName, Type, CustomerType, Hold, KeyCode, JobType, JobStatus, UserKey",
         {"1,'V-1','Vance','Vance AG','Wholesale',1,0,'east',1,1,1", "2,'V-2','Wren','Wren BV',NULL,0,1,NULL,0,0,NULL"}},
        {"Product", "ProductKey, ProductCode, FullName, ProdType, YourCost, KeyCode, StorageLoc",
         {"1,'W','Widget',2,3,'tools','red'", "2,'G','Gadget',1,1,NULL,NULL", "3,'S','Sub',6,0,NULL,NULL",
          "4,'K','Kit',12,5,'kits',NULL"}},
        // 1-9 and 13 invoices of every status and a sales receipt (3); 10 a work order whose
        // OrdKey (its output row) equals sales order 2's key; 11 and 12 transfers; 13 has an
        // unknown customer and no total.
        {"Invoice",
         "InvKey, InvNomer, TxnType, Customer, Status, Total, SubTotal, Discount, OrdKey, Salesperson, KeyCode, "
         "UserKey, TermPkey, Date",
         {"1,'I-1',0,1,0,100,200,40,0,'sam','g1',1,1,'2025-01-05'", "2,'I-2',0,1,NULL,50,NULL,0,0,NULL,NULL,NULL,0,NULL",
          "3,'S-1',1,1,0,70,30,30,0,NULL,NULL,NULL,0,NULL", "4,'I-4',0,1,1,40,40,0,0,NULL,NULL,NULL,0,NULL",
          "5,'I-5',0,1,2,30,30,0,0,NULL,NULL,NULL,0,NULL", "6,'I-6',0,3,0,80,80,0,0,NULL,NULL,NULL,0,NULL",
          "7,'I-7',0,4,0,200,200,0,1,NULL,NULL,NULL,0,NULL", "8,'I-8',0,4,1,120,120,0,1,NULL,NULL,NULL,0,NULL",
          "9,'I-9',0,4,1,60,60,0,2,NULL,NULL,NULL,0,NULL", "10,'W-1',2,0,0,999,12,0,2,NULL,NULL,NULL,0,NULL",
          "11,'T-1',3,0,0,0,0,0,-1,'tom','moves',NULL,0,NULL", "12,'T-2',3,0,0,0,0,0,-1,NULL,NULL,NULL,0,NULL",
          "13,'I-13',0,99,0,NULL,NULL,NULL,0,NULL,NULL,NULL,0,NULL"}},
        {"SOrder", "InvKey, InvNomer, Customer, Status, Total",
         {"1,'SO-1',4,0,500", "2,'SO-2',4,1,90", "3,'SO-3',4,NULL,40"}},
        {"Payment", "PaymentKey, PaymentNomer, Customer, Status, PaidAmount, Total",
         {"1,'P-1',1,0,60,70", "2,'P-2',1,2,25,25", "3,'P-3',1,NULL,5,5", "4,'P-4',3,1,30,30", "5,'P-5',4,0,150,150"}},
        {"PaymentDetail", "PayDetKey, PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status",
         {"1,'P-1','Invoice',1,'I-1',40,0", "2,'P-1','Invoice',2,'I-2',20,0", "3,'P-2','Invoice',1,'I-1',25,2",
          "4,'P-4','Invoice',6,'I-6',30,1", "5,'P-5','Order',1,'SO-1',100,0", "6,'P-5','Order',1,'SO-1',50,0"}},
        // Receipts of status 0, 1, empty and 2, an adjustment and a receipt without vendor.
        {"Receiver",
         "ReceiverKey, ReceiverNomer, TxnType, Vendor, Status, Total, POrdKey, POrdNomer, KeyCode, TermsKey, VendorInv",
         {"1,'R-1',0,1,0,120,1,'PO-1','rg',1,'VI1'", "2,'R-2',0,1,1,80,1,'PO-1',NULL,0,NULL",
          "3,'R-3',0,1,NULL,500,0,NULL,NULL,0,NULL", "4,'A-1',4,1,0,-20,0,NULL,NULL,0,NULL",
          "5,'R-5',0,1,2,1000,0,NULL,NULL,0,NULL", "6,'R-6',0,NULL,0,5,0,NULL,NULL,0,NULL"}},
        {"PaymentVen", "PaymentKey, PaymentNomer, Customer, Status, PaidAmount, Total",
         {"1,'PV-1',1,0,150,150", "2,'PV-2',1,NULL,10,10", "3,'PV-3',1,2,7,7"}},
        {"PaymentDetailVen", "PayDetKey, PaymentNomer, Payment, InvKey, PaidAmount, Status",
         {"1,'PV-1','POrder',1,100,0", "2,'PV-1','POrder',1,50,0", "3,'PV-2','Receive',1,10,NULL",
          "4,'PV-3','Receive',1,7,2"}},
        {"POrder", "POrdKey, POrdNomer, Vendor, Status, Total, ShipMethod, TermPKey, KeyCode",
         {"1,'PO-1',1,0,300,1,1,'pg'", "2,'PO-2',NULL,NULL,10,0,0,NULL"}},
        {"POrderDetail",
         "POrdDetKey, POrdKey, POrdNomer, ProductKey, ProductCode, Description, Quantity, UnitPrice, Serial, Warehouse, "
         "Customer, Status",
         {"1,1,'PO-1',1,'W','Widget',5,2,NULL,2,0,0", "2,1,'PO-1',2,'G','Gadget',1,4,'SG',0,3,0"}},
        // 2 is work order 10's output ("m"), 3 transfer 11's incoming row ("t"), 4 a structure
        // line, 5 an orphan.
        {"ReceiverDetail",
         "RecDetKey, ReceiverNomer, ProductKey, ProductCode, Description, Serial, ToDayReceiv, Costs, ReceivPrice, "
         "UnitPrice, Warehouse, Customer, ItemType, Transfer, Status, POrdDetKey",
         {"1,'R-1',1,'W','Widget','S1',5,3,2.5,2,0,0,2,0,0,1", "2,'m',4,'K','Kit',NULL,1,12,0,12,1,1,12,0,0,0",
          "3,'t',1,'W','Widget',NULL,3,3,0,0,1,0,2,11,0,0", "4,'R-3',3,'S','Sub',NULL,0,0,0,0,0,0,7,0,NULL,0",
          "5,'R-404',2,'G','Gadget','',1,1,1,1,2,0,1,0,0,0", "6,'R-2',1,'W','Widget',NULL,2,3,2.5,2,1,0,2,0,1,1"}},
        // 4 a structure line, 5-7 lines of the work order and transfers (InvKey -3), 8 an orphan.
        {"InvoiceDetail",
         "InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Serial, Quantity, UnitPrice, Extention, "
         "Warehouse, VendorK, ItemType, Status, Taxable",
         {"1,1,'I-1',1,'W','Widget blue','SN1',2,50,100,2,1,2,0,'Y'", "2,1,'I-1',2,'G','Gadget','',1,20,20,0,0,1,0,'N'",
          "3,3,'S-1',1,'W','Bolt',NULL,1,30,30,1,0,2,0,'Y'", "4,1,'I-1',3,'S','Subtotal',NULL,0,0,120,0,0,6,0,'N'",
          "5,-3,'W-1',1,'W','Widget',NULL,4,0,0,1,0,2,0,'N'", "6,-3,'T-1',1,'W','Widget',NULL,3,0,0,2,0,2,0,'N'",
          "7,-3,'T-2',2,'G','Gadget',NULL,1,0,0,2,0,1,0,'N'", "8,5,'I-404',2,'G',NULL,'S9',1,5,5,NULL,0,1,0,'N'",
          "9,2,'I-2',1,'W','Widget',NULL,1,10,10,1,0,2,NULL,'Y'"}},
        {"OrderDetail", "InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Serial, Quantity, UnitPrice",
         {"1,1,'SO-1',1,'W','Widget','',10,50", "2,1,'SO-1',2,'G',NULL,NULL,1,20"}},
    };
    return rows;
}

} // namespace

// Opens no transaction of its own: when a table fails, the rows of the tables before it stay
// unless the caller undoes them. The tables must exist already.
bool FillViewFixture(Connection& conn)
{
    for (const Rows& r : fixture()) {
        // Joining with "), (" supplies the inner parentheses, and the pattern the outer pair.
        // Warehouse becomes INSERT INTO Warehouse (PKey, WarehouseName, FullName) VALUES
        // (1,'Main','Main'), (2,'Back','Back room'). All three parts go into one arg call, so a
        // percent mark with a digit inside a value would not be taken for a placeholder.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(r.table, r.columns, r.values.join(QStringLiteral("), (")));
        if (!conn.execute(sql)) {
            // Puts the statement among the connection's errors, because the message of the engine
            // alone may not tell which table failed. The SetUp of the fixture class prints these
            // errors.
            conn.addError(0, sql);
            return false;
        }
    }
    return true;
}

// Each expected row is its fields joined by "|", with "-" for NULL: customer 2, with no documents,
// reads "2|-|-|0|-" in CustomerBalance0. The rows are compared as one text, so a missing, extra or
// moved row fails as well. Queries with several rows therefore need an ORDER BY, since neither
// engine promises an order without one.
void ExpectViewRows(Connection& conn, const QVector<ViewCase>& cases)
{
    // EXPECT and not ASSERT, so one wrong view does not hide the results of the cases after it.
    for (const ViewCase& c : cases)
        EXPECT_EQ(RowTexts(conn, c.sql).join('\n').toStdString(), c.rows.join('\n').toStdString())
            << c.sql.toStdString();
}
