// The master picker's rules on the real views: the quantity of each item on a location from
// seeded lines, the items-on-location condition, the conditions of a load, the sort numbers
// against the query's columns, and the visible columns per mode and opening document.
#include "listfixture.h"

#include "lists/masterlist.h"
#include "lists/masterpicker.h"

TEST(MasterPickerSql, ConditionsOfALoad)
{
    const QString base = "select Stock.* from Stock";
    const struct {
        QString filter;
        // No party is -1 and no item type is 0. A party wins over a type, and a type over the
        // filter: the last case gives all three, and only "BalanceDue>0 and CustomerKey=3" is
        // left.
        long party, type;
        QString sort;
        // Has no effect without a sort: the first case asks for descending and still gets the
        // plain " Order by CustomerKey".
        bool descending;
        QString tail;
    } cases[] = {
        {"", -1, 0, "", true, " Order by CustomerKey"},
        {" KeyCode ='Kits'", -1, 0, "FullName", true, " Where  KeyCode ='Kits' Order by FullName Desc, CustomerKey"},
        // An item type takes the filter's place.
        {" KeyCode ='Kits'", -1, 12, "On_Hand", false, " Where ProdType=12 Order by On_Hand, CustomerKey"},
        {" KeyCode ='Kits'", 3, 12, "", false, " Where BalanceDue>0 and CustomerKey=3 Order by CustomerKey"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MasterPickerSql(base, c.filter, c.party, c.type, c.sort, c.descending).toStdString(),
                  (base + c.tail).toStdString());
    // A kind the picker doesn't know gives an empty text, not a query.
    EXPECT_EQ(MasterPickerQuery("Supplier", 0), "");
    EXPECT_EQ(MasterPickerByCaptions("Product")[6], "By List &Price");
    EXPECT_EQ(MasterPickerByCaptions("Vendor")[0], "B&y  Number");
}

class MasterPickerTest : public ListDbTest {};

TEST_P(MasterPickerTest, QuantityOnALocationCountsOpenLinesOnIt)
{
    seedDocuments();
    const struct {
        const char* regim;
        long location;
        const char* rows; // FullName=On_Location, by key
    } cases[] = {
        {"Product", 1, "Bolt=85,Anchor=5,Setup=0,Kit=1"},
        {"Product", 2, "Bolt=5,Anchor=-1,Setup=0,Kit=0"},
        // Only the items whose quantity there is not 0.
        {"ProductW", 1, "Bolt=85,Anchor=5,Kit=1"},
        {"ProductW", 2, "Bolt=5,Anchor=-1"},
        {"ProductW", 3, ""},
    };
    for (const auto& c : cases) {
        const QString base = MasterPickerQuery(c.regim, c.location);
        // For ProductW the caller passes the condition as the filter. It tests for "not 0" and not
        // for "more than 0", so Anchor=-1 on location 2 stays while Setup=0 goes.
        const QString filter = QString(c.regim) == "ProductW" ? OnLocationCondition() : QString();
        const QString sql = MasterPickerSql(base, filter, -1, 0, "CustomerKey", false);
        // The binds must be made for the same kind and location as the query text, whose
        // parameters they fill.
        auto rs = conn->query(sql, MasterPickerBinds(c.regim, c.location));
        ASSERT_TRUE(rs) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
        QStringList rows;
        for (; !rs->eof(); rs->moveNext())
            rows << rs->value("FullName").toString() + '=' + QString::number(rs->value("On_Location").toDouble());
        EXPECT_EQ(rows.join(',').toStdString(), c.rows) << c.regim << ' ' << c.location;
    }
    // Without a location the items come from the stock view, every column of it.
    EXPECT_EQ(MasterPickerBinds("Product", 0).size(), 0);
    // Location 0 needs no binds, so fieldOf() can run the text as it stands. Type 12 takes the
    // filter's place and leaves the Kit alone.
    EXPECT_EQ(fieldOf(MasterPickerSql(MasterPickerQuery("Product", 0), "", -1, 12, "", false), "FullName"), "Kit");
}

TEST_P(MasterPickerTest, SortNumbersNameFieldsTheQueryHas)
{
    seedDocuments();
    const QStringList customers = QueryColumns(*conn, MasterPickerQuery("Customer", 0));
    const QStringList items = QueryColumns(*conn, MasterPickerQuery("Product", 0));
    // The on-location query is given its binds even when only its column names are wanted.
    const QStringList onLocation =
        QueryColumns(*conn, MasterPickerQuery("ProductW", 1), MasterPickerBinds("ProductW", 1));
    const struct {
        const char* regim;
        // Held by reference, so the three lists above must outlive the table.
        const QStringList& columns;
        long n;
        // There are two ways to have no field: an empty string means the query lacks the field of
        // that number, std::nullopt that the number changes nothing. The optionals are compared
        // whole, so one can't pass for the other.
        std::optional<QString> field;
    } cases[] = {
        {"Customer", customers, 1, "FullName"},
        {"Customer", customers, 3, "Phone1"},
        {"Customer", customers, 5, ""}, // Sum_PaidAmount: the view has none
        {"Customer", customers, 6, ""}, // BalanceDue
        {"Customer", customers, 8, "Email"},
        {"Product", items, 5, "IType"},
        {"Product", items, 8, "Sum_ToDayReceiv"},
        {"ProductW", onLocation, 4, "On_Hand"},
        {"ProductW", onLocation, 5, ""},
        {"ProductW", onLocation, 11, ""},
        {"ProductW", onLocation, 17, OnLocationExpression()},
        {"Product", items, 17, ""},
        {"Product", items, 0, std::nullopt}, // the previous order stays
        {"Product", items, 13, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MasterPickerSortField(c.regim, c.n, 1, c.columns), c.field) << c.regim << ' ' << c.n;

    // Every field the table gives for the on-location query orders it on both engines.
    for (long n : {1, 2, 3, 4, 6, 7, 12, 17}) {
        // The * needs a value, so the loop may only hold numbers that don't give std::nullopt. 5
        // and 11 are left out because their field is empty in the table above.
        const QString sql = MasterPickerSql(MasterPickerQuery("ProductW", 1), OnLocationCondition(), -1, 0,
                                            *MasterPickerSortField("ProductW", n, 1, onLocation), true);
        EXPECT_TRUE(conn->query(sql, MasterPickerBinds("ProductW", 1))) << n << ": " << ErrorsText(*conn).toStdString();
    }
    const QString byQuantity = MasterPickerSql(MasterPickerQuery("ProductW", 1), OnLocationCondition(), -1, 0,
                                               OnLocationExpression(), true);
    auto rs = conn->query(byQuantity, MasterPickerBinds("ProductW", 1));
    ASSERT_TRUE(rs);
    // On location 1 the quantities are Bolt 85, Anchor 5 and Kit 1, hence this order; Setup has 0
    // there and the condition drops it.
    EXPECT_EQ(FieldFromHere(*rs, "FullName"), "Bolt,Anchor,Kit");
}

TEST_P(MasterPickerTest, ColumnsPerModeAndOpeningDocument)
{
    seedDocuments();
    const struct {
        const char* regim;
        long location;
        // The document the picker is opened from, empty for none. It takes columns away: "Invoice"
        // hides Vendor Price and Cost of the full item list, "Receiver" hides Cost of the ProductW
        // list.
        const char* parent;
        const char* columns;
    } cases[] = {
        {"Customer", 0, "", "Customer | Company Name | Phone | Total | Group | Email"},
        {"Vendor", 0, "", "Vendor | Company Name | Phone | Total | Group | Email"},
        {"Product", 0, "",
         "Item | Description | Sales Price | Vendor Price | Cost | On_Hand | Type | Category | Taxable | ProductCode | "
         "Description | StorageLoc | Adjust | BarCode | Serial | Weight | Vendor_Name | Allocated"},
        {"Product", 0, "Invoice",
         "Item | Description | Sales Price | On_Hand | Type | Category | Taxable | ProductCode | Description | "
         "StorageLoc | Adjust | BarCode | Serial | Weight | Vendor_Name | Allocated"},
        {"Product", 1, "Receiver", "Item | Description | On_Location | Vendor Price | On_Hand | Category"},
        {"ProductW", 1, "", "Item | Description | On_Location | Cost | Category"},
        {"ProductW", 1, "Receiver", "Item | Description | On_Location | Category"},
    };
    for (const auto& c : cases) {
        const QStringList fields =
            QueryColumns(*conn, MasterPickerQuery(c.regim, c.location), MasterPickerBinds(c.regim, c.location));
        const QVector<ListColumn> columns =
            ApplyColumnRules(fields, MasterPickerColumnRules(c.regim, c.parent, "0.00", "#,##0.00"));
        EXPECT_EQ(VisibleCaptions(columns).toStdString(), c.columns) << c.regim << ' ' << c.parent;
        // The key has to stay the first column of each of these queries although the user doesn't
        // see it.
        EXPECT_EQ(columns[0].field.toLower(), "customerkey");
        EXPECT_FALSE(columns[0].visible);
    }
}

STOCKLANE_BOTH_ENGINES(MasterPickerTest);
