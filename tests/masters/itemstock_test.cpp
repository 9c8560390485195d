// The item window's stock figures, both engines: the on-hand figure and its marks, and the
// quantities per location over lines of every status, a transfer, a work order and
// quantities that cancel out.
#include "masters/itemstock.h"

#include "core/data/recordset.h"
#include "database/rowtext.h"
#include "support/localescope.h"
#include "support/schematest.h"

namespace {

class ItemStockTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Locations 1 Main, 2 Back Room, 3 Annex, 4 Dock, 5 Yard; item 1 Widget, 2 Gadget.
        for (const char* name : {"Main", "Back Room", "Annex", "Dock", "Yard"})
            exec("insert into Warehouse (WarehouseName, FullName) values (?, ?)", {name, name});
        exec("insert into Product (ProductName, FullName, ProdType) values ('Widget', 'Widget', 2)");
        exec("insert into Product (ProductName, FullName, ProdType) values ('Gadget', 'Gadget', 2)");
        const QString in = "insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Status, Transfer, "
                           "Warehouse) values (?, ?, ?, ?, ?, ?)";
        const QString out = "insert into InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, Status, Warehouse) "
                            "values (?, ?, ?, ?, ?, ?)";
        const QVariant null;
        // Receipts of Widget: statuses 0, 1 and empty count; 2, 3 and 4 do not.
        exec(in, {"R1", 1, 10, 0, 0, 1});
        exec(in, {"R2", 1, 5, 1, 0, 1});
        exec(in, {"R3", 1, 3, null, 0, 2});
        exec(in, {"R4", 1, 100, 2, 0, 1});
        exec(in, {"R5", 1, 50, 3, 0, 3});
        exec(in, {"R6", 1, 40, 4, 0, 4});
        // Issues: the Back Room's 3 cancel out its receipt.
        exec(out, {"I1", 1, 1, 4, 0, 1});
        exec(out, {"I2", 2, 1, 7, 2, 1});
        exec(out, {"I3", 3, 1, 3, null, 2});
        // A transfer of 2 from Main to the Annex; a work order's output of 1 at the Dock.
        exec(out, {"T-1", -3, 1, 2, 0, 1});
        exec(in, {"t", 1, 2, 0, 9, 3});
        exec(in, {"m", 1, 1, 0, 0, 4});
        // In the Yard: 0.1 + 0.2 received, 0.3 issued.
        exec(in, {"R7", 1, 0.1, 0, 0, 5});
        exec(in, {"R8", 1, 0.2, 0, 0, 5});
        exec(out, {"I4", 4, 1, 0.3, 0, 5});
        // Gadget: more issued than received, at Main only.
        exec(in, {"R9", 2, 1, 0, 0, 1});
        exec(out, {"I5", 5, 2, 3, 0, 1});
    }

    QStringList locations(long item)
    {
        auto rs = OpenLocationStock(*conn, item);
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value("FullName").toString() + "|" + CellText(rs->value("On_Hand"));
        return out;
    }

    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

} // namespace

TEST(ItemOnHandFigure, FollowsTheMarksAndShowsNegativeStockInRed)
{
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    const QVariant null = QVariant::fromValue(nullptr);
    const struct {
        QVariant received, issued;
        bool nonStock, nonDepleting;
        const char* text;
        bool red;
    } cases[] = {
        {5, 8, false, false, "-3", true},
        {5, 8, true, false, "0", true},     // NonStock shows 0; red ignores the marks
        {5, 8, false, true, "5", true},     // NonDepleting: received only
        {8, 5, true, true, "0", false},
        {null, null, false, false, "0", false},
        {"", 2, false, false, "-2", true},  // blank counts 0
        {0.3, 0.1 + 0.2, false, false, "0", false}, // a stray remainder is 0, not red
        {1.23456, 0, false, false, "1.2346", false},
    };
    for (const auto& c : cases) {
        const ItemOnHand f = ItemOnHandFigure(c.received, c.issued, c.nonStock, c.nonDepleting);
        EXPECT_EQ(f.text.toStdString(), c.text) << c.received.toString().toStdString();
        EXPECT_EQ(f.negative, c.red) << c.received.toString().toStdString();
    }
}

TEST_P(ItemStockTest, TheOnHandFigureReadsTheStockView)
{
    // Widget: 10 + 5 + 3 + 1 (work order) + 0.3 received, 4 + 3 + 0.3 issued; the transfer's
    // rows do not count.
    EXPECT_EQ(ReadItemOnHand(*conn, 1, false, false).value().text, "12");
    EXPECT_EQ(ReadItemOnHand(*conn, 1, false, true).value().text, "19.3");
    const ItemOnHand gadget = ReadItemOnHand(*conn, 2, false, false).value();
    EXPECT_EQ(gadget.text, "-2");
    EXPECT_TRUE(gadget.negative);
    EXPECT_FALSE(ReadItemOnHand(*conn, -1, false, false)) << "a new item has no row";
}

TEST_P(ItemStockTest, ThePerLocationListCountsOpenLinesAtTheirLocations)
{
    // Main 10 + 5 - 4 - 2 (transferred out); the Annex the transfer's 2 (its status 3 receipt
    // left out); the Dock the work order's 1 (status 4 left out); the Back Room and the Yard
    // cancel out.
    EXPECT_EQ(locations(1), (QStringList{"Annex|2", "Dock|1", "Main|9"}));
    EXPECT_EQ(locations(2), QStringList{"Main|-2"});
    EXPECT_EQ(locations(99), QStringList{});
    auto rs = OpenLocationStock(*conn, 1);
    EXPECT_EQ(rs->value("PKey").toLongLong(), 3) << "the location's key comes first";
}

STOCKLANE_BOTH_ENGINES(ItemStockTest);
