// The save of work orders and transfers on both engines: the checks before anything is
// written; a new work order with its lines and produced row, saved again in place; a transfer's
// incoming rows rewritten; a failure rolled back whole with the window's recordsets as they were.
#include "stockdocumentsavetest.h"

#include "stock/workorderlayout.h"
#include "stock/workordersave.h"
#include "core/numbering.h"
#include "core/data/dialect.h"
#include "support/missingitemanswers.h"

#include <memory>

namespace C = WorkOrderColumn;

// Drives the save of work orders and transfers against a seeded database and reads the tables back
// as compact strings. A test opens a header and its lines, fills the lines through the model,
// builds a request that points at both recordsets, and passes it to the save. It then compares the
// stored lines, the incoming rows, the number counters and the product prices with worked values.
// The recordsets belong to the fixture and stay open between saves, so a test can check them after
// a failure and save them again.
class WorkOrderSaveTest : public StockDocumentSaveTest {
protected:
    void SetUp() override
    {
        // A skip or a fatal assertion in the base leaves only the base function, so its outcome is
        // checked here before anything is seeded.
        StockDocumentSaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The assembly starts with type 12 and zero costs, so a later cost of 50 can only come
        // from a save, and a cost of 0 after a failure shows the rollback. The two parts have type
        // 2, the type addLine gives its lines.
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, ProdType, SalesPrice, ListPrice, "
             "YourCost) values (1, 'ASM', 'Table', 'Table', 12, 90, 0, 0), (2, 'LEG', 'Leg', 'Leg', 2, 5, 5, 5), "
             "(3, 'TOP', 'Top', 'Top', 2, 30, 30, 30)");
        // The counters hold the last numbers used: the next work order is 000013wo and the next
        // transfer 000005tr.
        exec("insert into LastNum (InvNomer, WorkOrder, Transfer) values ('0000001', '000012wo', '000004tr')");
        // The tests take goods from location 2 and bring them in at location 3, so a mix-up of
        // source and destination shows in the stored strings.
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, '_Own', '_Own', 0), "
             "(2, 'Back', 'Back', 0), (3, 'Shop', 'Shop', 0)");
        // The one invoice present before any save. Tests that count invoices include it, so 1
        // means nothing was added and 2 means one document was.
        exec("insert into Invoice (InvKey, InvNomer, TxnType) values (50, 'INV-1', 0)");
    }
    // Opens a document as the window would: a negative key gives a new header row, any other key
    // loads the stored one. It replaces the header recordset, so a request built earlier must not
    // be used afterwards.
    void open(long key, const QString& number)
    {
        model.setRecordset(nullptr);
        header = std::make_unique<Recordset>();
        ASSERT_TRUE(header->open(WorkOrderHeaderQuery(), *conn, CursorType::Static, LockType::BatchOptimistic,
                                 {qlonglong(key)}));
        // Names the table and key column that changes to the header rows are written to.
        header->setUpdateTable("Invoice", "InvKey");
        // Key -1 matches no stored invoice, so the row is added by hand. Warehouse 2 is the source
        // that the issued lines later show, and OrdKey 0 means no produced row exists yet.
        if (key < 0) {
            header->addNew();
            header->setValue("Warehouse", 2);
            header->setValue("Status", 0);
            header->setValue("OrdKey", 0);
            header->setValue("InvNomer", number);
        }
        openLines(WorkOrderLineQuery(), number, "InvoiceDetail", "InvDetKey");
    }
    // Appends a line with its extension worked out, e.g. 16 at 5 gives 80. The header's SubTotal
    // is not touched; a test that needs it sets it itself.
    void addLine(long key, const QString& code, double q, double price)
    {
        const int row = model.appendLine();
        model.setValue(row, C::ProductKey, qlonglong(key));
        model.setValue(row, C::ProductCode, code);
        model.setValue(row, C::Quantity, q);
        model.setValue(row, C::UnitPrice, price);
        model.setValue(row, C::Extention, q * price);
        model.setValue(row, C::ItemType, 2);
    }
    // Builds a request for the currently open header and lines, held as plain pointers, so call it
    // after open(). Quantity and price are text, as typed in the boxes: 4 built at a sales price
    // of 95, brought in at location 3. A test changes single fields on the returned copy.
    WorkOrderSaveRequest request(bool isNew, long key = 0, const QString& loaded = {})
    {
        WorkOrderSaveRequest r;
        r.header = header.get();
        r.lines = lines.get();
        r.isNew = isNew;
        r.key = key;
        r.loadedNumber = loaded;
        r.userKey = 7;
        r.assemblyKey = 1;
        r.assemblyCode = "ASM";
        r.assemblyName = "Oak table";
        r.quantityText = "4";
        r.priceText = "95";
        r.productLocation = 3;
        return r;
    }
    // Stored lines of a number: "code:quantity:location:InvKey".
    QString stored(const QString& number)
    {
        // Ordering by the detail key makes the result follow the order in which the rows were
        // inserted.
        auto rs = conn->query("select ProductCode, Quantity, Warehouse, InvKey from InvoiceDetail where InvNomer = ? "
                              "order by InvDetKey",
                              {number});
        // A failed query gives an empty string, so the comparison in the test fails instead of a
        // null recordset being read. Going through double prints 16 the same way whatever numeric
        // type the engine returns.
        QStringList out;
        for (; rs && !rs->eof(); rs->moveNext())
            out << QStringList{rs->value(0).toString(), QString::number(rs->value(1).toDouble()),
                               rs->value(2).toString(), rs->value(3).toString()}
                       .join(':');
        return out.join(' ');
    }
    // ReceiverDetail rows: "nomer:code:quantity:location:transfer:type".
    QString received()
    {
        // Reads the whole table without a filter; the expected strings rely on it being empty when
        // the test starts.
        auto rs = conn->query("select ReceiverNomer, ProductCode, ToDayReceiv, Warehouse, Transfer, ItemType "
                              "from ReceiverDetail order by RecDetKey");
        QStringList out;
        for (; rs && !rs->eof(); rs->moveNext())
            out << QStringList{rs->value(0).toString(), rs->value(1).toString(),
                               QString::number(rs->value(2).toDouble()), rs->value(3).toString(),
                               rs->value(4).toString(), rs->value(5).toString()}
                       .join(':');
        return out.join(' ');
    }
};

TEST_P(WorkOrderSaveTest, ChecksRefuseBeforeWriting)
{
    const WorkOrderSave wo(*StockDocumentKindOf("WorkOrder"), *conn);
    const WorkOrderSave tr(*StockDocumentKindOf("Transfer"), *conn);
    // A check that passes for both kinds. Each case starts from a fresh copy and changes it, so a
    // refusal can only come from that change.
    const auto base = [] {
        WorkOrderCheck c;
        c.number = "000013wo";
        c.isNew = true;
        c.assemblyCode = "ASM";
        c.assemblyKey = 1;
        c.sourceText = "Back";
        c.destinationText = "Shop";
        c.destinationKey = 3;
        return c;
    };
    struct Case {
        const char* name;
        bool transfer;
        std::function<void(WorkOrderCheck&)> change;
        QString prompt; // empty: accepted
        int box;
    };
    // Prompts are compared character by character, including the \r and the double space in the
    // text for a stored document. INV-1 belongs to invoice 50: a document with key 9 is refused
    // that number, while key 50 may keep its own.
    const QList<Case> cases{
        {"accepted", false, [](WorkOrderCheck&) {}, {}, 0},
        {"blank number", false, [](WorkOrderCheck& c) { c.number = "  "; }, "You must enter a Work Order Number", 1},
        {"blank transfer number", true, [](WorkOrderCheck& c) { c.number = ""; }, "You must enter a Transfer Order Number", 1},
        {"no assembly key", false, [](WorkOrderCheck& c) { c.assemblyKey = 0; },
         "You must enter the Inventory Assembly name", WorkOrderBox::Assembly},
        {"blank source", true, [](WorkOrderCheck& c) { c.sourceText = " "; }, "You must enter the Source Location",
         WorkOrderBox::Source},
        {"hidden source", true, [](WorkOrderCheck& c) { c.sourceText.clear(); c.sourceVisible = false; }, {}, 0},
        {"unresolved destination", true, [](WorkOrderCheck& c) { c.destinationKey = 0; },
         "You must enter the Destination Location", WorkOrderBox::Destination},
        {"an invoice's number", false, [](WorkOrderCheck& c) { c.number = "INV-1"; },
         "Sorry, but this Number in use.\r Try to use a different Number.", 1},
        {"stored, another's number", false, [](WorkOrderCheck& c) { c.number = "INV-1"; c.isNew = false; c.key = 9; },
         "Sorry, but this  Number in use.\r Try to use a different Number.", 1},
        {"stored, its own number", false, [](WorkOrderCheck& c) { c.number = "INV-1"; c.isNew = false; c.key = 50; }, {}, 0},
        {"12a", false, [](WorkOrderCheck& c) { c.boxes = {SaveNumericBox{8, "Freight", "12a", true}}; },
         "Freight: \"12a\" cannot be read as a number.", 8},
    };
    for (const Case& k : cases) {
        WorkOrderCheck c = base();
        k.change(c);
        // The result is empty when the check accepts. The ASSERT below stops the test before an
        // empty refusal is dereferenced.
        const auto refusal = (k.transfer ? tr : wo).check(c);
        if (k.prompt.isEmpty()) {
            EXPECT_FALSE(refusal) << k.name;
        } else {
            ASSERT_TRUE(refusal) << k.name;
            EXPECT_EQ(refusal->prompt, k.prompt) << k.name;
            EXPECT_EQ(refusal->box, k.box) << k.name;
        }
    }
    // Still only the seeded invoice: the checks wrote none.
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 1);
}

// 200 over 4 is 50, and 100 over 3 is cut to two decimals as 33.33. With quantity 0 nothing is
// divided and the subtotal 80 comes back as it is.
TEST_P(WorkOrderSaveTest, UnitCostIsSubTotalOverQuantityHalfToEven)
{
    EXPECT_DOUBLE_EQ(WorkOrderSave::unitCost(200, 4, 2), 50);
    EXPECT_DOUBLE_EQ(WorkOrderSave::unitCost(100, 3, 2), 33.33);
    EXPECT_DOUBLE_EQ(WorkOrderSave::unitCost(80, 0, 2), 80);
}

// A new work order: number claimed, produced row keyed in OrdKey, lines issued (InvKey -3),
// the assembly priced; saved again, everything updated in place.
TEST_P(WorkOrderSaveTest, NewWorkOrderThenResaveInPlace)
{
    open(-1, "000013wo");
    addLine(2, "LEG", 16, 5);
    addLine(3, "TOP", 4, 30);
    model.appendLine(); // a blank last line
    // The sum of the lines, 16 x 5 + 4 x 30 = 200. Over the 4 built this gives the unit cost of 50
    // expected below.
    header->setValue("SubTotal", 200);
    WorkOrderSave save(*StockDocumentKindOf("WorkOrder"), *conn);
    WorkOrderSaveResult r = save.write(request(true));
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(r.number, "000013wo");
    // The blank line is not stored, and both lines are issued from the header's location 2.
    EXPECT_EQ(stored("000013wo"), "LEG:16:2:-3 TOP:4:2:-3");
    EXPECT_EQ(received(), "m:ASM:4:3:0:12");
    // OrdKey of the work order holds the key of its row in ReceiverDetail, which the save also
    // returns as producedKey.
    EXPECT_EQ(conn->scalar("select OrdKey from Invoice where InvKey = ?", {qlonglong(r.key)}).toLongLong(), r.producedKey);
    EXPECT_EQ(conn->scalar("select TxnType from Invoice where InvKey = ?", {qlonglong(r.key)}).toInt(), 2);
    EXPECT_EQ(conn->scalar("select WorkOrder from LastNum").toString(), "000013wo");
    // Cost and list price both become 200 / 4 = 50, the sales price is the typed 95, and the
    // description is the assembly name from the request.
    auto p = conn->query("select YourCost, ListPrice, SalesPrice, InvDescription from Product where ProductKey = 1");
    EXPECT_EQ(QStringList({QString::number(p->value(0).toDouble()), QString::number(p->value(1).toDouble()),
                           QString::number(p->value(2).toDouble()), p->value(3).toString()})
                  .join(' '),
              "50 50 95 Oak table");
    p.reset();
    EXPECT_EQ(model.lineCount(), 3); // the window's lines untouched

    // Reloaded and saved again, built 2 now, one line fewer.
    const long key = r.key;
    // Loads the stored rows afresh, so the blank line is gone and row 1 is TOP. Removing it leaves
    // 16 x 5 = 80, the new subtotal.
    open(key, "000013wo");
    model.removeLine(1);
    header->setValue("SubTotal", 80);
    WorkOrderSaveRequest again = request(false, key, "000013wo");
    again.quantityText = "2";
    r = save.write(again);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(stored("000013wo"), "LEG:16:2:-3");
    // One row with the new quantity, not a second one beside the old.
    EXPECT_EQ(received(), "m:ASM:2:3:0:12");
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 2);

    // The produced row gone: inserted again and its key taken.
    exec("delete from ReceiverDetail");
    open(key, "000013wo");
    // This request has the default quantity text again, so the row comes back with 4 and not with
    // the 2 saved before.
    r = save.write(request(false, key, "000013wo"));
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(received(), "m:ASM:4:3:0:12");
    EXPECT_EQ(conn->scalar("select OrdKey from Invoice where InvKey = ?", {qlonglong(key)}).toLongLong(), r.producedKey);
}

TEST_P(WorkOrderSaveTest, TransferIncomingRowsThreeThenTwo)
{
    // LEG appears twice on purpose: each line must give its own incoming row, with no merging by
    // product.
    open(-1, "000005tr");
    addLine(2, "LEG", 1, 5);
    addLine(3, "TOP", 2, 30);
    addLine(2, "LEG", 3, 5);
    WorkOrderSave save(*StockDocumentKindOf("Transfer"), *conn);
    WorkOrderSaveResult r = save.write(request(true));
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    const QString k = QString::number(r.key);
    // Unlike a work order's produced row, a transfer's rows carry the transfer's invoice key, and
    // type 0 although the lines have type 2.
    EXPECT_EQ(received(), QStringList({"t:LEG:1:3:" + k + ":0", "t:TOP:2:3:" + k + ":0", "t:LEG:3:3:" + k + ":0"}).join(' '));
    EXPECT_EQ(conn->scalar("select Transfer from LastNum").toString(), "000005tr");

    open(r.key, "000005tr");
    model.removeLine(0);
    r = save.write(request(false, r.key, "000005tr"));
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    // The rows of the remaining lines keep their order, and none is left from the removed first
    // line.
    EXPECT_EQ(received(), QStringList({"t:TOP:2:3:" + k + ":0", "t:LEG:3:3:" + k + ":0"}).join(' '));
    EXPECT_EQ(stored("000005tr"), "TOP:2:2:-3 LEG:3:2:-3");
}

// Lines whose items the save finds (by code, name or full name) or adds are stored as if typed,
// in a work order and in a transfer from location 2: their full names and types, the stocked ones
// at the source; a service keeps its own, and a code the user would not add is kept as an
// inventory part there.
TEST_P(WorkOrderSaveTest, LinesFoundOrAddedAtTheSaveAreStoredAsTyped)
{
    exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, ProdType) values "
         "(4, 'SV', 'Labour', 'Work:Labour', 1), (5, 'LG-O', 'Oak', 'Leg:Oak', 2)");
    // The products above were inserted with explicit keys. Where the engine keeps a separate key
    // counter, it must be moved past them, or the item added later could get a key already in use.
    // An empty query means the engine needs no such step.
    if (const QString catchUp = conn->dialect().keyCounterCatchUpQuery("Product", "ProductKey"); !catchUp.isEmpty())
        exec(catchUp);
    // Both kinds run in the same database, so each needs its own code to add: one added in the
    // first pass would be found in the second and never asked about.
    const struct {
        const char* kind;
        const char* number;
        const char* added;
    } kinds[] = {{"WorkOrder", "000013wo", "NEW-W"}, {"Transfer", "000005tr", "NEW-T"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        MissingItemAnswers answers({k.added});
        open(-1, k.number);
        const QString added = QString::fromLatin1(k.added);
        // The first two match a full name and a code in another letter case; the third is added
        // when asked; NEW-N is asked about but not added. Quantities run 1 to 4 and prices 10 to
        // 40, so each stored row can be told apart.
        const QStringList typed{"leg:oak", "sv", added, "NEW-N"};
        for (int i = 0; i < typed.size(); ++i) {
            const int row = model.appendLine();
            model.setValue(row, C::ProductKey, -1);
            model.setValue(row, C::ProductCode, typed[i]);
            model.setValue(row, C::Quantity, i + 1);
            model.setValue(row, C::UnitPrice, 10 * (i + 1));
            model.setValue(row, C::ItemType, 0);
        }
        // Resolves the lines in place before the save reads them. Only the two codes with no
        // product are asked about, in line order.
        AddMissingItems(*lines, "YourCost", "UnitPrice", *conn);
        EXPECT_EQ(answers.asked, QStringList({added, "NEW-N"}));
        WorkOrderSave save(*StockDocumentKindOf(k.kind), *conn);
        ASSERT_TRUE(save.write(request(true)).saved) << ErrorsText(*conn).toStdString();
        // The left join keeps NEW-N, which has no product; its missing full name shows as ~.
        const QStringList got =
            QueryRows(*conn, "select d.ProductCode, p.FullName, d.ItemType, d.Quantity, d.UnitPrice, d.Warehouse from "
                             "InvoiceDetail d left join Product p on p.ProductKey = d.ProductKey where d.InvNomer = ? "
                             "order by d.InvDetKey",
                      {k.number});
        // Found lines take the product's full name as their code. The service stays at location 1,
        // while the others, NEW-N included, get the source location 2 and type 2.
        EXPECT_EQ(got, QStringList({"Leg:Oak|Leg:Oak|2|1|10|2", "Work:Labour|Work:Labour|1|2|20|1",
                                    added + "|" + added + "|2|3|30|2", "NEW-N|~|2|4|40|2"}));
    }
}

TEST_P(WorkOrderSaveTest, FailureRollsBackAndRetrySavesOnce)
{
    // Only the incoming rows refuse BAD, so the failure comes from the transfer's second table and
    // the issued lines must be undone with it.
    refuseInserts("ReceiverDetail", "new.ProductCode = 'BAD'", "row rejected");
    const QString proposed = NextTransferNumber(*conn); // as the window proposes it
    open(-1, proposed);
    addLine(2, "LEG", 1, 5);
    addLine(0, "BAD", 1, 1);
    WorkOrderSave save(*StockDocumentKindOf("Transfer"), *conn);
    WorkOrderSaveRequest req = request(true);
    req.untouchedNumber = true;
    WorkOrderSaveResult r = save.write(req);
    EXPECT_FALSE(r.saved);
    // A database failure is not a refusal: the refusal stays empty and the reason is read from the
    // connection's errors.
    EXPECT_FALSE(r.refusal);
    EXPECT_TRUE(ErrorsText(*conn).contains("row rejected")) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 1);
    EXPECT_EQ(conn->scalar("select count(*) from InvoiceDetail").toInt(), 0);
    EXPECT_EQ(conn->scalar("select count(*) from ReceiverDetail").toInt(), 0);
    // The number claim is undone too, so the retry below can still use the proposed number.
    EXPECT_EQ(conn->scalar("select Transfer from LastNum").toString(), "000004tr");
    EXPECT_EQ(model.lineCount(), 2);
    EXPECT_EQ(header->value("InvNomer").toString(), proposed);

    // Corrects the line in the same open recordset and sends the same request again, as a user
    // would after the error. The counts below show that nothing from the first attempt is stored
    // twice.
    model.setValue(1, C::ProductCode, "TOP");
    r = save.write(req);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(r.number, proposed);
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 2);
    EXPECT_EQ(conn->scalar("select count(*) from InvoiceDetail").toInt(), 2);
    EXPECT_EQ(conn->scalar("select count(*) from ReceiverDetail").toInt(), 2);
    EXPECT_EQ(conn->scalar("select Transfer from LastNum").toString(), proposed);
}

// Two users on the same proposal: the second moves on; a typed number taken is refused.
TEST_P(WorkOrderSaveTest, ProposalTakenMovesOnTypedNumberRefused)
{
    // Takes the number while the counter still says 000012wo, as if another user had saved it
    // first.
    exec("insert into Invoice (InvKey, InvNomer, TxnType) values (51, '000013wo', 2)");
    open(-1, "000013wo");
    addLine(2, "LEG", 1, 5);
    WorkOrderSave save(*StockDocumentKindOf("WorkOrder"), *conn);
    WorkOrderSaveResult r = save.write(request(true));
    EXPECT_FALSE(r.saved);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Invoice Number");
    EXPECT_EQ(conn->scalar("select count(*) from ReceiverDetail").toInt(), 0);

    // The same header and lines, now with the number marked as untouched: the save may move on to
    // 000014wo where it refused before.
    WorkOrderSaveRequest req = request(true);
    req.untouchedNumber = true;
    r = save.write(req);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(r.number, "000014wo");
    EXPECT_EQ(stored("000014wo"), "LEG:1:2:-3");
}

// The composition stored with the save when asked: rows per assembly from the item lines; a
// failure while writing it rolls the whole save back.
TEST_P(WorkOrderSaveTest, CompositionWrittenInsideTheSave)
{
    // An old composition row that a successful save must replace and a failed one must leave in
    // place.
    exec("insert into ProductSet (ProductGroup, Component, Quantity) values (1, 3, 9)");
    // Quantities are stored per assembly: 28 TOP for 4 tables is 7 and is rejected, while 16 LEG
    // gives 4 and passes.
    refuseInserts("ProductSet", "new.Quantity = 7", "set rejected");
    open(-1, "000013wo");
    addLine(2, "LEG", 16, 5);
    addLine(3, "TOP", 28, 30);
    header->setValue("SubTotal", 200);
    WorkOrderSave save(*StockDocumentKindOf("WorkOrder"), *conn);
    WorkOrderSaveRequest req = request(true);
    req.writeComposition = true;
    WorkOrderSaveResult r = save.write(req);
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(ErrorsText(*conn).contains("set rejected")) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("select count(*) from Invoice").toInt(), 1);
    EXPECT_EQ(conn->scalar("select count(*) from ReceiverDetail").toInt(), 0);
    // The assembly's price update is rolled back along with the documents, and the old composition
    // row is back.
    EXPECT_EQ(conn->scalar("select YourCost from Product where ProductKey = 1").toDouble(), 0);
    EXPECT_EQ(conn->scalar("select count(*) from ProductSet where Component = 3 and Quantity = 9").toInt(), 1);

    // Now 4 for 4 tables, so TOP is stored as 1 each and the trigger condition no longer matches.
    model.setValue(1, C::Quantity, 4.0);
    r = save.write(req);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    auto set = conn->query("select Component, Quantity from ProductSet where ProductGroup = 1 order by Pkey");
    QStringList rows;
    for (; !set->eof(); set->moveNext())
        rows << set->value(0).toString() + "x" + QString::number(set->value(1).toDouble());
    // Only the new rows remain; the old 9 of TOP is gone.
    EXPECT_EQ(rows.join(' '), "2x4 3x1");
}

// Parameterised tests run only once their suite is instantiated; this does it for both engines.
STOCKLANE_BOTH_ENGINES(WorkOrderSaveTest);
