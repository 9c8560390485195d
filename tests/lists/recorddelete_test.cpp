// The delete service on both engines: each kind's use checks with their messages and
// entries, the first refusing check winning, the cap on the entries, sub-records and
// components; documents with their payments, marker rows of work orders and transfers,
// numbers that differ by a blank or hold an apostrophe, and a failing line delete that leaves
// the whole document in place.
#include "listfixture.h"

#include "lists/recorddelete.h"

// One case for runCases(): the rows to prepare, the record to delete, and what the service must
// answer and leave in the tables.
struct DeleteCase {
    const char* name;
    const char* kind;
    long key;
    // Statements run in this order inside the case's own transaction, so a later one can build on
    // an earlier one: one case inserts payments and then cancels them.
    QStringList setup;
    DeleteStatus status;
    // Compared for each status, so a case that isn't refused must have an empty text here.
    QString message;   // the refusal, for InUse
    QString check;     // a query of one column "n" whose rows, joined by ",", must give expected
    QString expected;
};

class RecordDeleteTest : public ListDbTest {
protected:
    // Works on rows the test has seeded once. The transaction round each case puts them back, so
    // the cases don't depend on their order and may use the same keys again.
    void runCases(const QVector<DeleteCase>& cases)
    {
        for (const DeleteCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case on the fixture's rows: its own changes are undone afterwards.
            ASSERT_TRUE(conn->beginTrans());
            for (const QString& sql : c.setup)
                exec(sql);
            // DeleteRecord() works inside the transaction opened above, so even a delete it
            // completes is undone by rollbackTrans().
            const DeleteResult r = DeleteRecord(*conn, c.kind, c.key);
            // As int, a mismatch prints as two numbers instead of raw bytes.
            EXPECT_EQ(int(r.status), int(c.status)) << r.message.toStdString();
            EXPECT_EQ(r.message.toStdString(), c.message.toStdString());
            // Read before the rollback, or the check would see the seeded rows again whatever the
            // delete did.
            EXPECT_EQ(fieldOf(c.check, "n").toStdString(), c.expected.toStdString());
            // A failed rollback ends the run, because the next case would start from this one's
            // changes.
            ASSERT_TRUE(conn->rollbackTrans());
        }
    }
};

TEST_P(RecordDeleteTest, MasterRecordsInUseAreRefusedWithTheirUses)
{
    // The kinds are named after lists, not tables: "ProductW" deletes from Product, while
    // "CustomerTax" stands for SalesTaxCode and "ShipVia" for ShipMethod. The check queries
    // therefore name the table.
    seedDocuments();
    // Entries come in two shapes. The documents of a customer, vendor or location stand one to a
    // line, each closed by this pair; sub-records, item uses and the uses of lookup records follow
    // one another, each closed by "; ".
    const QString rn = "\r\n";
    // Uses are looked up in a set order and the first check that finds some writes the whole
    // message: customer 6 has two orders and a payment, but only the orders are named. Dates print
    // as month/day/year without leading zeros, 2026-04-01 as 4/1/2026, and a NULL date leaves its
    // place empty. For the own location the setup removes the lines first, so Protected can't be
    // owed to a use.
    const QVector<DeleteCase> cases = {
        {"customer with an invoice: invoices only, though it has orders and estimates too", "Customer", 2, {},
         DeleteStatus::InUse,
         "You can not delete this Customer. You should at first delete Invoices:" + rn + " Invoice # 1003 from: 2/1/2026" + rn,
         "select count(*) as n from Customer where CustomerKey=2", "1"},
        {"customer with sales orders and payments but no invoices", "Customer", 6,
         {"insert into Customer (CustomerKey, FullName) values (6, 'Sol')",
          "insert into SOrder (InvKey, InvNomer, Customer, Date) values (6, '2006', 6, '2026-04-01'), "
          "(7, '2007', 6, NULL)",
          "insert into Payment (PaymentKey, PaymentNomer, Customer, Date) values (2, '5002', 6, '2026-04-02')"},
         DeleteStatus::InUse,
         "You can not delete this Customer. You should at first delete Sale Orders:" + rn
             + " Sale Order # 2006 from: 4/1/2026" + rn + " Sale Order # 2007 from: " + rn,
         "select count(*) as n from Customer where CustomerKey=6", "1"},
        {"customer with a job", "Customer", 7,
         {"insert into Customer (CustomerKey, FullName, Parent) values (7, 'Holt', '0'), (8, 'Holt:Roof', '7')"},
         DeleteStatus::InUse, "You can not delete this record. It has sub-records: " + rn + " Holt:Roof; ",
         "select count(*) as n from Customer where CustomerKey in (7, 8)", "2"},
        {"free customer", "Customer", 3, {}, DeleteStatus::Deleted, "",
         "select count(*) as n from Customer where CustomerKey=3", "0"},
        {"vendor with purchase orders", "Vendor", 1, {}, DeleteStatus::InUse,
         "You can not delete this Vendor. You should at first delete Purchase Orders:" + rn + " POrder # 4001 from: 3/7/2026"
             + rn + " POrder # 4002 from: 3/8/2026" + rn + " POrder # 4003 from: 3/9/2026" + rn,
         "select count(*) as n from Vendor where VendorKey=1", "1"},
        {"free vendor", "Vendor", 2, {}, DeleteStatus::Deleted, "", "select count(*) as n from Vendor", "1"},
        {"item on invoice lines, one entry a line", "Product", 1, {}, DeleteStatus::InUse,
         "You can not delete this Product. This product is used in such Invoices: " + rn + "# 1001; # 1005; # 000001tr; ",
         "select count(*) as n from Product where ProductKey=1", "1"},
        {"item on lines and a component: the lines win", "Product", 2,
         {"insert into ProductSet (ProductGroup, Component, Quantity) values (4, 2, 1)"}, DeleteStatus::InUse,
         "You can not delete this Product. This product is used in such Invoices: " + rn + "# 000001wo; # 1003; ",
         "select count(*) as n from Product where ProductKey=2", "1"},
        {"item only a component", "Product", 3,
         {"insert into ProductSet (ProductGroup, Component, Quantity) values (4, 3, 1)"}, DeleteStatus::InUse,
         "You can not delete this Product. This product is a component of: " + rn + " Kit; ",
         "select count(*) as n from Product where ProductKey=3", "1"},
        {"item with a sub-item", "Product", 3,
         {"insert into Product (ProductKey, FullName, Parent) values (9, 'Setup:Extra', '3')"}, DeleteStatus::InUse,
         "You can not delete this record. It has sub-records: " + rn + " Setup:Extra; ",
         "select count(*) as n from Product where ProductKey=3", "1"},
        {"free item from the items on a location", "ProductW", 3, {}, DeleteStatus::Deleted, "",
         "select count(*) as n from Product where ProductKey=3", "0"},
        {"the own location", "Warehouse", 1, {"delete from InvoiceDetail", "delete from ReceiverDetail"},
         DeleteStatus::Protected, "", "select count(*) as n from Warehouse where PKey=1", "1"},
        {"location on an invoice line", "Warehouse", 2, {}, DeleteStatus::InUse,
         "You can not delete this Location. You should at first delete Invoices:" + rn + " Invoice # 1003" + rn,
         "select count(*) as n from Warehouse where PKey=2", "1"},
        {"location with a sub-location", "Warehouse", 3,
         {"insert into Warehouse (PKey, FullName, Parent) values (3, 'Yard', '0'), (4, 'Yard:Shed', '3')"},
         DeleteStatus::InUse, "You can not delete this record. It has sub-records: " + rn + " Yard:Shed; ",
         "select count(*) as n from Warehouse", "4"},
        {"payment term on a receipt only; a transfer's destination location 2 is no term", "PaymentTerms", 2,
         {"insert into PaymentTerms (PKey, PaymentTerm) values (2, 'Net 60')",
          "update Receiver set TermsKey=2 where ReceiverKey=1"},
         DeleteStatus::InUse, "You can not delete this term. This term is used in such Receiving Lists: " + rn + "# R1; ",
         "select count(*) as n from PaymentTerms", "2"},
        {"customer message", "Comments", 1, {}, DeleteStatus::Deleted, "", "select count(*) as n from Comments", "0"},
        {"customer type", "CustomerType", 1, {}, DeleteStatus::InUse,
         "You can not delete this type. This type is used in such Customers: " + rn + " Zeller; ",
         "select count(*) as n from CustomerType", "2"},
        {"vendor type", "VendorType", 1, {}, DeleteStatus::InUse,
         "You can not delete this type. This type is used in such Vendors: " + rn + " Northwind; ",
         "select count(*) as n from VendorType", "1"},
        {"free job type", "JobType", 1, {}, DeleteStatus::Deleted, "", "select count(*) as n from JobType", "0"},
        {"tax code", "CustomerTax", 1, {"update Customer set SalesTaxCode=1 where CustomerKey=2"}, DeleteStatus::InUse,
         "You can not delete this tax code. This tax code is used in such Customers: " + rn + " O'Brien; ",
         "select count(*) as n from SalesTaxCode", "1"},
        {"shipping method", "ShipVia", 1, {"update Invoice set ShipMethod=1 where InvKey=1"}, DeleteStatus::InUse,
         "You can not delete this shipping method. This method is used in such Invoices: " + rn + "# 1001; ",
         "select count(*) as n from ShipMethod", "1"},
        {"payment method", "PaymentMethod", 1, {"update Product set PaymentMethod=1 where ProductKey=3"},
         DeleteStatus::InUse,
         "You can not delete this Payment method. This method is used in the next Payment Items: " + rn + "# Setup; ",
         "select count(*) as n from PaymentMethod", "1"},
        {"a kind without a rule", "Report", 1, {}, DeleteStatus::UnknownKind, "",
         "select count(*) as n from Customer", "3"},
    };
    runCases(cases);
}

TEST_P(RecordDeleteTest, ARefusalListsAHundredUsesThenAnEllipsis)
{
    seedLists();
    // Customer 2 already has type 2; 150 more make 151 uses.
    QStringList rows;
    for (int i = 0; i < 150; ++i)
        rows << QString("(%1, 'N%1', 2)").arg(100 + i);
    exec("insert into Customer (CustomerKey, FullName, CustomerType) values " + rows.join(','));
    const DeleteResult r = DeleteRecord(*conn, "CustomerType", 2);
    ASSERT_EQ(r.status, DeleteStatus::InUse);
    EXPECT_TRUE(r.message.startsWith("You can not delete this type. This type is used in such Customers: \r\n O'Brien; "
                                     " N100; "));
    // The first hundred are O'Brien and the 99 names N100 to N198. The last entry keeps its "; "
    // and the ellipsis brings a blank of its own, hence the two blanks.
    EXPECT_TRUE(r.message.endsWith(" N198;  ...")) << r.message.right(40).toStdString();
    // Each entry ends in "; " and the opening sentence has none, so this counts the entries: 100
    // of the 151 uses.
    EXPECT_EQ(r.message.count("; "), 100);

    // Exactly a hundred uses: no ellipsis.
    exec("delete from Customer where CustomerKey >= 199");
    // Keys 100 to 198 are 99 customers, with O'Brien exactly 100. The call can be repeated because
    // the refusal above left the type in place.
    EXPECT_TRUE(DeleteRecord(*conn, "CustomerType", 2).message.endsWith(" N198; "));
}

TEST_P(RecordDeleteTest, DocumentsGoWithTheirOwnLinesOnly)
{
    seedDocuments();
    const QString rn = "\r\n";
    // Status 0 and NULL both count as payments that block the delete, 2 as cancelled. Amounts
    // print with two decimals: 20 as 20.00, 100.5 as 100.50, and in the sales order case NULL as
    // 0.00.
    const QString payments =
        "insert into PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, Date, PaidAmount, Status) values "
        "('5001', 'Invoice', 1, '1001', '2026-03-10', 20, 0), ('5003', 'Invoice', 1, '1001', '2026-03-12', 100.5, NULL)";
    // Two rows, the invoice's header and its lines, so "1,1" means untouched and "0,0" both gone;
    // a delete that left the line behind would give "0,1".
    const QString invoiceRows = "select count(*) as n from Invoice where InvKey=1 union all "
                                "select count(*) from InvoiceDetail where InvNomer='1001'";
    const QVector<DeleteCase> cases = {
        {"invoice with two payments", "Invoice", 1, {payments}, DeleteStatus::InUse,
         "You can not delete this invoice. You should at first delete appropriate Payments:" + rn
             + " Payment # 5001 from: 3/10/2026 Amount: 20.00" + rn + " Payment # 5003 from: 3/12/2026 Amount: 100.50" + rn,
         invoiceRows, "1,1"},
        {"invoice whose payment is cancelled", "Invoice", 1,
         {payments, "update PaymentDetail set Status=2"}, DeleteStatus::Deleted, "", invoiceRows, "0,0"},
        {"sales order with a payment", "Order", 1,
         {"insert into PaymentDetail (PaymentNomer, Payment, InvKey, Date, PaidAmount) values "
          "('5004', 'Order', 1, NULL, NULL)"},
         DeleteStatus::InUse,
         "You can not delete this order. You should at first delete appropriate Payments:" + rn
             + " Payment # 5004 from:  Amount: 0.00" + rn,
         "select count(*) as n from SOrder where InvKey=1", "1"},
        {"work order and the assembly it built", "WorkOrder", 7, {}, DeleteStatus::Deleted, "",
         "select count(*) as n from Invoice where InvKey=7 union all "
         "select count(*) from InvoiceDetail where InvNomer='000001wo' union all "
         "select count(*) from ReceiverDetail where RecDetKey=100",
         "0,0,0"},
        {"work order without an output row", "WorkOrder", 7, {"update Invoice set OrdKey=NULL where InvKey=7"},
         DeleteStatus::Deleted, "", "select count(*) as n from ReceiverDetail", "4"},
        {"work order naming a receipt line keeps it", "WorkOrder", 7,
         {"update Invoice set OrdKey=(select min(RecDetKey) from ReceiverDetail where ReceiverNomer='R1') "
          "where InvKey=7"},
         DeleteStatus::Deleted, "", "select count(*) as n from ReceiverDetail", "4"},
        {"transfer and its incoming rows", "Transfer", 8, {}, DeleteStatus::Deleted, "",
         "select count(*) as n from InvoiceDetail where InvNomer='000001tr' union all "
         "select count(*) from ReceiverDetail where Transfer=8 union all select count(*) from Invoice",
         "0,0,7"},
        {"\"12 \" beside \"12\"", "Invoice", 21,
         {"insert into Invoice (InvKey, InvNomer, TxnType) values (20, '12', 0), (21, '12 ', 0)",
          "insert into InvoiceDetail (InvKey, InvNomer, ProductKey) values (20, '12', 1), (21, '12 ', 1)"},
         DeleteStatus::Deleted, "",
         "select count(*) as n from InvoiceDetail where InvNomer='12' union all "
         "select count(*) from InvoiceDetail where InvNomer='12 ' union all select count(*) from Invoice where InvKey=20",
         "1,0,1"},
        {"a number with an apostrophe", "Invoice", 22,
         {"insert into Invoice (InvKey, InvNomer, TxnType) values (22, 'O''12', 0)",
          "insert into InvoiceDetail (InvKey, InvNomer, ProductKey) values (22, 'O''12', 1)"},
         DeleteStatus::Deleted, "", "select count(*) as n from InvoiceDetail where InvNomer='O''12'", "0"},
        {"receipt numbered m keeps the work order's output", "Receiver", 3,
         {"insert into Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor) values (3, 'm', 0, 1)",
          "insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, Transfer) values (110, 'm', 1, 0), "
          "(111, 'm', 1, NULL)"},
         DeleteStatus::Deleted, "", "select RecDetKey as n from ReceiverDetail where ReceiverNomer='m'", "100"},
        {"adjustment numbered t keeps the transfer's rows", "Adjustment", 4,
         {"insert into Receiver (ReceiverKey, ReceiverNomer, TxnType) values (4, 't', 4)",
          "insert into ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, Transfer) values (112, 't', 1, 0)"},
         DeleteStatus::Deleted, "", "select RecDetKey as n from ReceiverDetail where ReceiverNomer='t'", "101"},
        {"customer payment and its lines", "Payment", 1,
         {"insert into PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) values ('5001', 'Invoice', 1, 20), "
          "('50011', 'Invoice', 1, 5)"},
         DeleteStatus::Deleted, "", "select PaymentNomer as n from PaymentDetail", "50011"},
    };
    // Lines belong to a document by its number, a text that must match whole and exactly: "12"
    // keeps its line when "12 " goes, and the line of payment 50011 stays when payment 5001 goes.
    runCases(cases);
}

TEST_P(RecordDeleteTest, AFailingLineDeleteLeavesTheWholeDocument)
{
    seedDocuments();
    // The same trigger is written twice, because SQLite takes its body inline and PostgreSQL needs
    // a separate function. It makes the engine refuse one line in the middle of a delete.
    if (engine() == Engine::SQLite) {
        // RAISE(ABORT) undoes only the DELETE that met it and leaves the transaction open, so
        // putting back the rest of the document is left to the service's own rollback.
        exec("CREATE TRIGGER keep_1003 BEFORE DELETE ON InvoiceDetail WHEN old.InvNomer = '1003' "
             "BEGIN SELECT RAISE(ABORT, 'line 1003 is kept'); END");
    } else {
        // RETURN old lets the lines of other invoices go; a NULL from a BEFORE row trigger would
        // skip the delete without an error.
        exec("CREATE FUNCTION keep_1003() RETURNS trigger AS $$ BEGIN "
             "IF old.InvNomer = '1003' THEN RAISE EXCEPTION 'line 1003 is kept'; END IF; RETURN old; END $$ "
             "LANGUAGE plpgsql");
        exec("CREATE TRIGGER keep_1003 BEFORE DELETE ON InvoiceDetail FOR EACH ROW EXECUTE FUNCTION keep_1003()");
    }
    // Invoice 3 bears the number 1003. No transaction is open here, unlike in runCases(), so
    // DeleteRecord() has to begin and end its own.
    const DeleteResult r = DeleteRecord(*conn, "Invoice", 3);
    EXPECT_EQ(r.status, DeleteStatus::Failed);
    EXPECT_TRUE(r.message.contains("line 1003 is kept")) << r.message.toStdString();
    // The error box still has the engine's errors after the rollback.
    ASSERT_FALSE(conn->errors().isEmpty());
    EXPECT_TRUE(conn->errors().first().description.contains("line 1003 is kept"));
    // 0 means the failed delete has closed what it opened; in a level left open, the next delete
    // would not be final.
    EXPECT_EQ(conn->transactionDepth(), 0);
    // Header and line are counted together because a half-done delete would leave just one of
    // them.
    EXPECT_EQ(fieldOf("select count(*) as n from Invoice where InvKey=3 union all "
                      "select count(*) from InvoiceDetail where InvNomer='1003'",
                      "n"),
              "1,1");
    // Another document still goes.
    EXPECT_EQ(DeleteRecord(*conn, "Invoice", 2).status, DeleteStatus::Deleted);
}

STOCKLANE_BOTH_ENGINES(RecordDeleteTest);
