// The stock check against the Stock view on both engines: the figure, the asked quantity and
// the items that never warn.
#include "salesdb.h"

#include "sales/stockcheck.h"

class StockCheckTest : public SalesDbTest {
protected:
    void SetUp() override
    {
        SalesDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Product (ProductKey, ProductCode, ProductName, FullName, ProdType, NonStock, NonDepleting) "
             "values (10, 'NS', 'NoStock', 'NoStock', 2, 1, 0), (11, 'ND', 'NoDeplete', 'NoDeplete', 2, 0, 1), "
             "(12, 'O', 'O''Brien', 'O''Brien', 2, 0, 0)");
        exec("update Product set NonStock = 0, NonDepleting = 0 where NonStock is null");
        // 3 apples, 1 bolt received; 3 bolts sold: -2 bolts; 2.5 of O'Brien.
        exec("insert into ReceiverDetail (ProductKey, ToDayReceiv, Status, Transfer) values (1, 3, 0, 0), (2, 1, 0, 0), "
             "(12, 2.5, 0, 0), (10, 5, 0, 0), (11, 5, 0, 0)");
        exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, Status) values (1, 'x', 2, 3, 0), "
             "(1, 'x', 11, 9, 0)");
    }
};

TEST_P(StockCheckTest, WarnsOnlyWhenMoreIsAskedThanIsOnHand)
{
    const struct {
        const char* item;
        const char* quantity;
        const char* warning; // "" for none
    } cases[] = {
        {"Apple", "3", ""},
        {"Apple", "4", "We have only   3 units of this product"},
        {" Apple ", "abc", ""}, // not numeric: 1
        {"Apple", "1,250.00", "We have only   3 units of this product"},
        {"Bolt", "1", "We have only  -2 units of this product"},
        {"Bolt", "", "We have only  -2 units of this product"},
        {"O'Brien", "3", "We have only   2.5 units of this product"},
        {"NoStock", "99", ""},
        {"NoDeplete", "99", ""},
        {"Tools:B2", "1", "We have only   0 units of this product"}, // a fixed asset is kept in stock
        {"Service", "99", ""},                                         // kinds not kept in stock
        {"Kit", "99", ""},                                             // a group's head
        {"Unknown", "99", ""},
        {"* Subtotal *", "99", ""},
        {"  ", "99", ""},
    };
    for (const auto& t : cases) {
        const auto warning = StockShortage(t.item, t.quantity, *conn);
        EXPECT_EQ(warning.value_or(QString()), QString::fromLatin1(t.warning)) << t.item << " " << t.quantity;
    }
}

// A line filled from an item checks that item, by its key; a line without one, the item its text
// names as typed: "B2" is the bolt's code (-2 on hand) and the name of the fixed asset "Tools:B2"
// (none on hand).
TEST_P(StockCheckTest, ALineNamesItsItemByItsKeyElseByItsTextAsTyped)
{
    const struct {
        const char* text;
        long key;
        const char* warning;
    } cases[] = {
        {"B2", 0, "We have only  -2 units of this product"},
        {"tools:b2", 0, "We have only   0 units of this product"},
        {"B2", 3, "We have only   0 units of this product"},
        {"Tools:B2", 2, "We have only  -2 units of this product"},
        {"B2", 5, ""}, // a service
        {"", 1, ""},   // 3 apples
    };
    for (const auto& t : cases) {
        const auto warning = StockShortage(t.text, "1", *conn, 0, nullptr, t.key);
        EXPECT_EQ(warning.value_or(QString()), QString::fromLatin1(t.warning)) << t.text << " key " << t.key;
    }
}

// A line with a location of its own compares with the stock there: receipts, sales and
// transfers in there count, other locations do not. A line without one yet (location 0)
// compares with the company's whole stock, whatever lies at the own location.
TEST_P(StockCheckTest, AtALocationComparesWithWhatLiesThere)
{
    exec("insert into ReceiverDetail (ProductKey, ToDayReceiv, Status, Transfer, Warehouse) values (1, 4, 0, 0, 2), "
         "(1, 2, 0, 9, 2), (1, 5, 0, 0, 1)");
    exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, Status, Warehouse) values "
         "(0, 'y', 1, 1, 0, 2), (-3, 't', 1, 5, 0, 1), (0, 'z', 1, 7, 3, 2)");
    const struct {
        const char* item;
        const char* quantity;
        long location;
        const char* warning;
    } cases[] = {
        {"Apple", "5", 2, ""}, // 4 + 2 moved in - 1 sold; the waiting sale does not count
        {"Apple", "6", 2, "We have only   5 units of this product"},
        {"Apple", "1", 1, "We have only   0 units of this product"}, // 5 in, 5 moved out
        {"Apple", "1", 3, "We have only   0 units of this product"}, // nothing there
        {"Apple", "11", 0, ""}, // 3 + 4 + 5 received, 1 sold
        {"Apple", "12", 0, "We have only   11 units of this product"},
        {"NoStock", "99", 2, ""},
        {"Service", "99", 2, ""},
        {"Unknown", "99", 2, ""},
    };
    for (const auto& t : cases) {
        const auto warning = StockShortage(t.item, t.quantity, *conn, t.location);
        EXPECT_EQ(warning.value_or(QString()), QString::fromLatin1(t.warning)) << t.item << " at " << t.location;
    }
}

// A document opened from the database has taken its stored lines' stock already: a stored line
// may take what lies there plus what the document held of the item there, in the company or at
// the line's location; no more than the document held never warns; a new line counts only what
// lies there. What the document held is what the stock figures count of its lines.
TEST_P(StockCheckTest, AStoredLineMayTakeWhatItsDocumentHeld)
{
    // Apple: 3 received without a location and 4 at 2. Invoice D sold 2 at 1 and 1 + 2 at 2
    // (the same item on two lines) and 1 bolt at 1; W waits; work order WO used 1 at 2;
    // transfer TR moved 1 out of 2. Now: the company 7 - 5 - 1 = 1, location 1 -2, location 2
    // 4 - 3 - 1 - 1 = -1; bolts 1 - 3 - 1 = -3.
    exec("insert into ReceiverDetail (ProductKey, ToDayReceiv, Status, Transfer, Warehouse) values (1, 4, 0, 0, 2)");
    exec("insert into Invoice (InvKey, InvNomer, TxnType) values (40, 'D', 0), (41, 'W', 0), (42, 'WO', 2), "
         "(43, 'TR', 3)");
    exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, Status, Warehouse) values "
         "(0, 'D', 1, 2, 0, 1), (0, 'D', 1, 1, 0, 2), (0, 'D', 1, 2, null, 2), (0, 'D', 2, 1, 0, 1), "
         "(0, 'W', 1, 9, 3, 2), (-3, 'WO', 1, 1, 0, 2), (-3, 'TR', 1, 1, 0, 2)");
    const struct {
        const char* document; // null: a new line
        const char* item;
        long location;
        const char* quantity;
        const char* warning;
    } cases[] = {
        {"D", "Apple", 0, "6", ""}, // 1 in the company + the 5 it held
        {"D", "Apple", 0, "7", "We have only   6 units of this product"},
        {"D", "Apple", 1, "1", ""}, // lowered from 2 where -2 lie now
        {"D", "Apple", 1, "2", ""},
        {"D", "Apple", 1, "3", "We have only   0 units of this product"},
        {"D", "Apple", 2, "3", ""}, // both of its lines there
        {"D", "Apple", 2, "4", "We have only   2 units of this product"},
        {"D", "Apple", 3, "1", "We have only   0 units of this product"}, // a location it held none at
        {"D", "Bolt", 0, "1", ""},                                          // a line changed to its other item
        {"D", "Bolt", 0, "2", "We have only  -2 units of this product"},
        {"D", "Service", 0, "99", ""},
        {nullptr, "Apple", 1, "1", "We have only  -2 units of this product"},
        {nullptr, "Apple", 0, "2", "We have only   1 units of this product"},
        {"W", "Apple", 2, "1", "We have only  -1 units of this product"}, // a waiting document takes nothing
        {"WO", "Apple", 0, "2", ""},
        {"WO", "Apple", 0, "3", "We have only   2 units of this product"},
        {"TR", "Apple", 0, "2", "We have only   1 units of this product"}, // the company's stock is the same
        {"TR", "Apple", 2, "1", ""},
        {"TR", "Apple", 2, "2", "We have only   0 units of this product"},
    };
    for (const auto& t : cases) {
        std::optional<HeldStock> held;
        if (t.document)
            held = HeldStock::Read(QString::fromLatin1(t.document), *conn);
        const auto warning = StockShortage(t.item, t.quantity, *conn, t.location, held ? &*held : nullptr);
        EXPECT_EQ(warning.value_or(QString()), QString::fromLatin1(t.warning))
            << (t.document ? t.document : "new line") << " " << t.item << " at " << t.location << ": " << t.quantity;
    }
}

// A sales line is checked by the stock where the save will store it: the header's location
// while the lines keep none of their own (a service keeps its own), else the line's own, and the
// header's for a stocked line that has none; location 1 where that is blank, or the header's box
// shows none. A stored line may take what its document
// held there as well. Apple lies at Back only: 4 received there, 2 sold there by invoice D; 3
// more came in without a location, so the company holds 5.
TEST_P(StockCheckTest, ASalesLineIsCheckedWhereItWillBeStored)
{
    exec("insert into ReceiverDetail (ProductKey, ToDayReceiv, Status, Transfer, Warehouse) values (1, 4, 0, 0, 2)");
    exec("insert into Invoice (InvKey, InvNomer, TxnType) values (40, 'D', 0)");
    exec("insert into InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, Status, Warehouse, ItemType) values "
         "(0, 'D', 1, 2, 0, 2, 2)");
    const QVariant none;
    const struct {
        const char* document; // null: a new line
        const char* item;
        long type;
        bool itemLocation;
        QVariant own;
        QVariant header;
        bool blank; // the header's location box shows nothing
        const char* quantity;
        long location;
        const char* warning;
    } cases[] = {
        {nullptr, "Apple", 2, false, none, 2, false, "2", 2, ""},
        {nullptr, "Apple", 2, false, 1, 2, false, "3", 2, "We have only   2 units of this product"},
        {nullptr, "Apple", 2, false, none, 1, false, "1", 1, "We have only   0 units of this product"},
        {nullptr, "Apple", 2, false, none, none, false, "1", 1, "We have only   0 units of this product"},
        {nullptr, "Apple", 2, false, none, 2, true, "1", 1, "We have only   0 units of this product"},
        {nullptr, "Apple", 2, true, 2, 1, false, "2", 2, ""},
        {nullptr, "Apple", 2, true, 2, 1, false, "3", 2, "We have only   2 units of this product"},
        {nullptr, "Apple", 2, true, none, 2, false, "1", 2, ""},
        {nullptr, "Apple", 2, true, 0, 2, false, "3", 2, "We have only   2 units of this product"},
        {nullptr, "Apple", 2, true, none, 2, true, "1", 1, "We have only   0 units of this product"},
        {nullptr, "Service", 1, false, 2, 1, false, "99", 2, ""},
        {"D", "Apple", 2, false, 2, 2, false, "1", 2, ""}, // lowered
        {"D", "Apple", 2, false, 2, 2, false, "4", 2, ""}, // the 2 there and the 2 it held
        {"D", "Apple", 2, false, 2, 2, false, "5", 2, "We have only   4 units of this product"},
        {"D", "Apple", 2, false, 2, 1, false, "1", 1, "We have only   0 units of this product"}, // held none there
        {"D", "Apple", 2, true, 2, 1, false, "4", 2, ""},
    };
    const HeldStock d = HeldStock::Read("D", *conn);
    for (const auto& t : cases) {
        const long location = SalesStockLocation(t.type, t.own, t.itemLocation, t.header, t.blank, *conn);
        EXPECT_EQ(location, t.location) << t.item << " asking " << t.quantity << " case " << (&t - cases);
        const auto warning = StockShortage(t.item, t.quantity, *conn, location, t.document ? &d : nullptr);
        EXPECT_EQ(warning.value_or(QString()), QString::fromLatin1(t.warning))
            << t.item << " asking " << t.quantity << " case " << (&t - cases);
    }

    // With one location its lines count the company's stock, wherever they go.
    exec("delete from Warehouse where PKey = 2");
    for (const auto& t : cases)
        EXPECT_EQ(SalesStockLocation(t.type, t.own, t.itemLocation, t.header, t.blank, *conn), 0) << (&t - cases);
    EXPECT_FALSE(StockShortage("Apple", "5", *conn, 0));
    EXPECT_EQ(StockShortage("Apple", "6", *conn, 0).value_or(QString()), "We have only   5 units of this product");
    EXPECT_FALSE(StockShortage("Apple", "7", *conn, 0, &d)) << "the 5 and the 2 the invoice held";
}

TEST(StockCheckRules, AskedQuantityAndMessage)
{
    EXPECT_DOUBLE_EQ(AskedQuantity("4"), 4);
    EXPECT_DOUBLE_EQ(AskedQuantity("abc"), 1);
    EXPECT_DOUBLE_EQ(AskedQuantity(""), 1);
    EXPECT_EQ(StockShortageMessage(3), "We have only   3 units of this product");
    EXPECT_EQ(StockShortageMessage(2.5), "We have only   2.5 units of this product");
    EXPECT_EQ(StockShortageMessage(-2), "We have only  -2 units of this product");
}

STOCKLANE_BOTH_ENGINES(StockCheckTest);
