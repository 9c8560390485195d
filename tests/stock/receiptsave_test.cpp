// The save of a receipt on both engines: the checks before anything is written; the header and
// lines in one transaction (stored lines reused in order, renumbering, status on the lines,
// LastNum, the number claim); a failure rolled back whole; the purchase order's payments; and
// the items' average cost, list and sales prices.
#include "stockdocumentsavetest.h"

#include "stock/receiptlayout.h"
#include "stock/receiptqueries.h"
#include "stock/receiptsave.h"
#include "core/data/dialect.h"
#include "support/missingitemanswers.h"

#include <QDateTime>
#include <memory>

namespace C = ReceiptColumn;

class ReceiptSaveTest : public StockDocumentSaveTest {
protected:
    void SetUp() override
    {
        StockDocumentSaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, ProdType, SalesPrice, ListPrice, "
             "YourCost, MethodSales, PercentSales) values "
             "(1, 'A1', 'Apple', 'Apple', 2, 9, 0, 0, '% Markup from Cost', 20), "
             "(2, 'B2', 'Bolt', 'Bolt', 2, 7, 0, 0, 'Discount from List', 10), "
             "(3, 'M1', 'Mill', 'Mill', 2, 5, 0, 0, 'Margin from Cost', 100), "
             "(4, 'M2', 'Mold', 'Mold', 2, 6, 0, 0, 'Margin from Cost', 150), "
             "(5, 'N1', 'Nail', 'Nail', 2, 4, 0, 0, 'Manual', 0), "
             "(6, 'P6', 'Pin', 'Pin', 2, 4, 1.5, 1.25, 'Manual', 0)");
        exec("insert into LastNum (InvNomer, ReceiverNomer) values ('0000001', '0000007')");
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (1, '_Own', '_Own', 0), "
             "(2, 'Back', 'Back', 0)");
    }
    void openHeader(long key)
    {
        header = std::make_unique<Recordset>();
        ASSERT_TRUE(header->open(ReceiptHeaderQuery(), *conn, CursorType::Static, LockType::BatchOptimistic,
                                 {qlonglong(key)}));
        header->setUpdateTable("Receiver", "ReceiverKey");
        if (key < 0) {
            header->addNew();
            header->setValue("Warehouse", 2);
            header->setValue("Status", 0);
            header->setValue("Vendor", 3);
        }
    }
    void openLines(const QString& number)
    {
        StockDocumentSaveTest::openLines(ReceiptLineQuery(), number, "ReceiverDetail", "RecDetKey");
    }
    // A line: item key and code, quantity received, receipt price, landed cost.
    void addLine(long key, const QString& code, double today, QVariant price, QVariant costs = {})
    {
        const int row = model.appendLine();
        model.setValue(row, C::ProductKey, qlonglong(key));
        model.setValue(row, C::ProductCode, code);
        model.setValue(row, C::ToDayReceiv, today);
        model.setValue(row, C::ReceivPrice, price);
        model.setValue(row, C::Costs, costs.isValid() ? costs : price);
        model.setValue(row, C::ItemType, 2);
    }
    // A new receipt of the given lines (key, code, quantity, price).
    ReceiptSaveResult saveNew(const QString& number, bool untouched = false)
    {
        ReceiptSave s(*conn);
        ReceiptSaveRequest r;
        r.header = header.get();
        r.lines = lines.get();
        r.isNew = true;
        r.untouchedNumber = untouched;
        r.userKey = 7;
        header->setValue("ReceiverNomer", number);
        return s.write(r);
    }
    ReceiptSaveResult saveStored(long key, const QString& loaded)
    {
        ReceiptSave s(*conn);
        ReceiptSaveRequest r;
        r.header = header.get();
        r.lines = lines.get();
        r.key = key;
        r.loadedNumber = loaded;
        return s.write(r);
    }
    // The stored lines of a number: "key:code:quantity:location:status" in key order.
    QString stored(const QString& number)
    {
        auto rs = conn->query("select RecDetKey, ProductCode, ToDayReceiv, Warehouse, Status from ReceiverDetail "
                              "where ReceiverNomer = ? order by RecDetKey",
                              {number});
        QStringList out;
        for (; rs && !rs->eof(); rs->moveNext())
            out << QStringList{rs->value(0).toString(), rs->value(1).toString(),
                               QString::number(rs->value(2).toDouble()), rs->value(3).toString(),
                               rs->value(4).toString()}
                       .join(':');
        return out.join(' ');
    }
    // An item's cost, list price, sales price and vendor.
    QString item(long key)
    {
        auto rs = conn->query("select YourCost, ListPrice, SalesPrice, PrefVendorKey from Product where ProductKey = ?",
                              {qlonglong(key)});
        return QStringList{QString::number(rs->value(0).toDouble()), QString::number(rs->value(1).toDouble()),
                           QString::number(rs->value(2).toDouble()), rs->value(3).toString()}
            .join(' ');
    }
    // A stored receipt with lines (code, quantity, cost) and a status.
    void storeReceipt(long key, const QString& number, long status, QList<std::tuple<long, double, double>> rows)
    {
        exec("insert into Receiver (ReceiverKey, ReceiverNomer, Status, Warehouse) values (?, ?, ?, 1)",
             {qlonglong(key), number, qlonglong(status)});
        for (const auto& [product, q, cost] : rows)
            exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, ToDayReceiv, ReceivPrice, "
                 "Costs, Status, Transfer, Warehouse, ItemType) values (?, ?, 'x', ?, ?, ?, ?, 0, 1, 2)",
                 {number, qlonglong(product), q, cost, cost, qlonglong(status)});
    }
    QString lastNum() { return conn->scalar("select ReceiverNomer from LastNum").toString(); }
};

TEST_P(ReceiptSaveTest, ChecksBeforeWriting)
{
    exec("insert into Receiver (ReceiverKey, ReceiverNomer) values (10, 'RCV-7a'), (11, '0000020')");
    const char* clash = "Sorry, but this Item Receipt Number already exists.\r Try to use a different Number.";
    const SaveNumericBox vendorOk{10, "", "3", true};
    const SaveNumericBox shipping{14, "Shipping:", "12a", true};
    const SaveNumericBox textBox{5, "Vendor Bill", "12a", false};
    const struct {
        const char* name;
        QString number;
        bool isNew;
        long key;
        QList<SaveNumericBox> boxes;
        const char* prompt; // "" for no refusal
        int box;
    } cases[] = {
        {"blank number", "  ", true, 0, {}, "You must enter a Item Receipt Number", 1},
        {"another's number in other case", "rcv-7A", false, 11, {}, clash, 1},
        {"another's number, new", "0000020", true, 0, {}, clash, 1},
        {"own number", "rcv-7a", false, 10, {vendorOk, textBox}, "", 0},
        {"work-order mark", "m", true, 0, {}, clash, 1},
        {"transfer mark", " T ", false, 10, {}, clash, 1},
        {"not numeric", "0000021", true, 0, {vendorOk, shipping}, "Shipping: \"12a\" cannot be read as a number.", 14},
    };
    ReceiptSave s(*conn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = s.check(c.number, c.isNew, c.key, false, c.boxes);
        if (!*c.prompt) {
            EXPECT_FALSE(refusal);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->prompt, c.prompt);
        EXPECT_EQ(refusal->box, c.box);
    }
}

// Three stored lines saved as two keep the first two keys and lose the third; a renumbering
// leaves another receipt's lines alone; the status and the header's location go on the lines.
TEST_P(ReceiptSaveTest, RewritesStoredLines)
{
    storeReceipt(10, "R-1", 0, {{1, 1, 2}, {1, 2, 2}, {1, 3, 2}});
    storeReceipt(11, "R-2", 0, {{2, 5, 1}});
    const QString before = stored("R-1");
    const QStringList keys = [&] {
        QStringList k;
        for (const QString& row : before.split(' '))
            k << row.section(':', 0, 0);
        return k;
    }();
    openHeader(10);
    header->setValue("ReceiverNomer", "R-9");
    header->setValue("Status", 2);
    header->setValue("Warehouse", 2);
    openLines("R-1");
    model.removeLine(2);
    model.setValue(0, C::ToDayReceiv, 4.0);
    const ReceiptSaveResult r = saveStored(10, "R-1");
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(r.number, "R-9");
    EXPECT_EQ(stored("R-1"), "");
    EXPECT_EQ(stored("R-9"), keys[0] + ":x:4:2:2 " + keys[1] + ":x:2:2:2");
    EXPECT_TRUE(stored("R-2").endsWith(":x:5:1:0"));
    EXPECT_EQ(conn->scalar("select ReceiverNomer from Receiver where ReceiverKey = 10").toString(), "R-9");
    EXPECT_EQ(lastNum(), "0000007"); // a stored receipt leaves the counter
}

// Lines typed before their items were found (ItemType 0, no key) are stored as if typed once the
// save found or added their items: their full names and types, and the receipt's location (2)
// for what is stocked, a code the user would not add (kept as an inventory part) included; a
// service keeps its own.
TEST_P(ReceiptSaveTest, LinesFoundOrAddedAtTheSaveAreStoredAsTyped)
{
    exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, ProdType) values "
         "(7, 'SV', 'Labour', 'Work:Labour', 1)");
    if (const QString catchUp = conn->dialect().keyCounterCatchUpQuery("Product", "ProductKey"); !catchUp.isEmpty())
        exec(catchUp);
    MissingItemAnswers answers({"NEW-Y"});
    openHeader(-1);
    openLines("0000008");
    const struct {
        const char* code;
        double today;
        double price;
    } typed[] = {{"work:labour", 1, 20}, {"b2", 2, 3}, {"NEW-Y", 3, 4}, {"NEW-N", 4, 5}};
    for (const auto& t : typed) {
        const int row = model.appendLine();
        model.setValue(row, C::ProductKey, -1);
        model.setValue(row, C::ProductCode, t.code);
        model.setValue(row, C::ToDayReceiv, t.today);
        model.setValue(row, C::ReceivPrice, t.price);
        model.setValue(row, C::Costs, t.price);
        model.setValue(row, C::ItemType, 0);
    }
    AddMissingItems(*lines, "YourCost", "Costs", *conn);
    EXPECT_EQ(answers.asked, QStringList({"NEW-Y", "NEW-N"}));
    ASSERT_TRUE(saveNew("0000008").saved) << ErrorsText(*conn).toStdString();
    const QStringList got =
        QueryRows(*conn, "select d.ProductCode, p.FullName, d.ItemType, d.ToDayReceiv, d.ReceivPrice, d.Warehouse from "
                         "ReceiverDetail d left join Product p on p.ProductKey = d.ProductKey order by d.RecDetKey");
    EXPECT_EQ(got, QStringList({"Work:Labour|Work:Labour|1|1|20|1", "Bolt|Bolt|2|2|3|2",
                               "NEW-Y|NEW-Y|2|3|4|2", "NEW-N|~|2|4|5|2"}));
}

// A new receipt claims its number; an untouched proposal taken meanwhile moves on to the next
// free one; a typed number taken meanwhile is refused; a cleared location is stored as 1.
TEST_P(ReceiptSaveTest, ClaimsTheNumber)
{
    openHeader(-1);
    header->setValue("Warehouse", 0);
    openLines("0000008");
    addLine(1, "A1", 1, 2.0);
    ReceiptSaveResult r = saveNew("0000008", true);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_GT(r.key, 0);
    EXPECT_EQ(lastNum(), "0000008");
    EXPECT_EQ(conn->scalar("select Warehouse from Receiver where ReceiverKey = ?", {qlonglong(r.key)}).toInt(), 1);
    EXPECT_EQ(conn->scalar("select UserKey from Receiver where ReceiverKey = ?", {qlonglong(r.key)}).toInt(), 7);

    auto other = db->connect();
    ASSERT_TRUE(other->execute("insert into Receiver (ReceiverNomer) values ('0000009')"));
    openHeader(-1);
    openLines("0000009");
    addLine(1, "A1", 1, 2.0);
    r = saveNew("0000009", true);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(r.number, "0000010");
    EXPECT_EQ(stored("0000009"), "");
    EXPECT_TRUE(stored("0000010").endsWith(":A1:1:2:0"));
    EXPECT_EQ(lastNum(), "0000010");

    openHeader(-1);
    openLines("0000009");
    r = saveNew("0000009", false);
    EXPECT_FALSE(r.saved);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Item Receipt Number");
    EXPECT_EQ(conn->scalar("select count(*) from Receiver").toInt(), 3);
}

// A line the database refuses rolls the header, lines, counter and item costs back; a retry
// writes once.
TEST_P(ReceiptSaveTest, FailureRollsBackAndRetrySavesOnce)
{
    refuseInserts("ReceiverDetail", "new.ProductCode = 'BAD'", "line rejected");
    openHeader(-1);
    openLines("0000008");
    addLine(1, "A1", 2, 3.0);
    addLine(0, "BAD", 1, 1.0);
    ReceiptSaveResult r = saveNew("0000008", true);
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(r.refusal);
    EXPECT_TRUE(ErrorsText(*conn).contains("line rejected")) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("select count(*) from Receiver").toInt(), 0);
    EXPECT_EQ(conn->scalar("select count(*) from ReceiverDetail").toInt(), 0);
    EXPECT_EQ(lastNum(), "0000007");
    EXPECT_EQ(item(1), "0 0 9 0");
    EXPECT_EQ(model.lineCount(), 2); // the window's lines as they were

    model.setValue(1, C::ProductCode, "Fixed");
    r = saveNew("0000008", true);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("select count(*) from Receiver").toInt(), 1);
    EXPECT_EQ(conn->scalar("select count(*) from ReceiverDetail").toInt(), 2);
    EXPECT_EQ(lastNum(), "0000008");
    EXPECT_EQ(item(1), "3 3 3.6 3");
}

// Averages over priced lines of live receipts; the sales price by each method; margins of 100
// and more keep the sales price and are named.
TEST_P(ReceiptSaveTest, UpdatesItemCosts)
{
    storeReceipt(10, "R-1", 0, {{1, 10, 2.0}, {2, 10, 5.0}, {3, 1, 4.0}, {4, 1, 4.0}});
    storeReceipt(11, "R-2", 4, {{1, 100, 9.0}, {5, 10, 8.0}}); // cancelled: out of the averages
    storeReceipt(12, "R-3", 0, {{5, 10, 0.0}});                 // unpriced: out of the averages
    openHeader(-1);
    openLines("0000008");
    addLine(1, "A1", 30, 3.0);
    addLine(2, "B2", 10, 7.0, 6.0);
    addLine(3, "M1", 1, 4.0);
    addLine(4, "M2", 1, 8.0);
    addLine(5, "N1", 10, 2.0);
    addLine(5, "N1", 5, QVariant());  // no receipt price: neither in the sums nor the list price
    addLine(6, "P6", 10, QVariant()); // the item keeps everything
    const ReceiptSaveResult r = saveNew("0000008", true);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(item(1), "2.75 3 3.3 3");
    EXPECT_EQ(item(2), "5.5 7 6.3 3");
    EXPECT_EQ(item(3), "4 4 5 3");
    EXPECT_EQ(item(4), "6 8 6 3");
    EXPECT_EQ(item(5), "2 2 4 3");
    EXPECT_EQ(item(6), "1.25 1.5 4 0");
    EXPECT_EQ(r.marginItems, QStringList({"Mill", "Mold"}));
    EXPECT_EQ(MarginItemsMessage(r.marginItems),
              "The Sales Price of Mill, Mold was not calculated: a margin must be below 100. It keeps its value.");
}

// The purchase order's payments move onto the receipt with running balances.
TEST_P(ReceiptSaveTest, MovesThePurchaseOrdersPayments)
{
    exec("insert into PaymentDetailVen (PayDetKey, PaymentNomer, Payment, InvKey, PaidAmount) values "
         "(1, 'P1', 'POrder', 30, 30), (2, 'P2', 'POrder', 30, 20), (3, 'P3', 'POrder', 31, 5)");
    ReceiptSave s(*conn);
    const auto payments = s.orderPayments(30, "PO-5");
    ASSERT_TRUE(payments);
    EXPECT_EQ(ReceiptSave::paymentsQuestion(*payments, "0000008"),
              "You have Payment # P1;P2; to Purchase Order number PO-5\r Want to transfer it on Receiving List "
              "number0000008 ?");
    EXPECT_FALSE(s.orderPayments(0, "PO-5"));

    openHeader(-1);
    header->setValue("POrdKey", 30);
    header->setValue("POrdNomer", "PO-5");
    header->setValue("BalanceDue", 100);
    header->setValue("Date", QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    openLines("0000008");
    addLine(1, "A1", 1, 2.0);
    ReceiptSaveRequest req;
    req.header = header.get();
    req.lines = lines.get();
    req.isNew = true;
    req.untouchedNumber = true;
    req.movePayments = true;
    header->setValue("ReceiverNomer", "0000008");
    const ReceiptSaveResult r = s.write(req);
    ASSERT_TRUE(r.saved) << ErrorsText(*conn).toStdString();
    auto rs = conn->query("select Payment, InvKey, InvNomer, BalanceDue from PaymentDetailVen order by PayDetKey");
    QStringList out;
    for (; !rs->eof(); rs->moveNext())
        out << QStringList{rs->value(0).toString(), QString::number(rs->value(1).toLongLong() == r.key),
                           rs->value(2).toString(), QString::number(rs->value(3).toDouble())}
                   .join(',');
    EXPECT_EQ(out.join(' '), "Receive,1,0000008,100 Receive,1,0000008,70 POrder,0,,0");
}

STOCKLANE_BOTH_ENGINES(ReceiptSaveTest);
