// The item save's rules without a window, both engines: the checks as one table, the full name
// and depth of sub-items, the type an item opens with, and the columns the save writes itself.
#include "masters/itemrules.h"

#include "core/base/apperror.h"
#include "core/data/recordset.h"
#include "database/rowtext.h"
#include "support/schematest.h"

#include <QDateTime>

namespace {

// Tests what happens between pressing save and the stored Product row, without a window. SetUp
// stores a three-level branch and some single items. CheckItemSave is given an ItemSaveInput and
// answers with a problem and the field to focus, or with the full name to store. ReadItemParent
// supplies the parent's data for the full name and level, and WriteItemRow completes a pending
// recordset row and returns its key. The expected keys and parents depend on the insert order in
// SetUp.
class ItemRulesTest : public SchemaTest {
protected:
    ItemRulesTest() : SchemaTest(Objects::Tables) {}

    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Hardware > Bolts > M6; a café item with a non-ASCII code; two items without a code.
        // The database gives them the keys 1 to 6.
        const char* const items[] = {"'Hardware', 'Hardware', 'HW-1', '0', 0", "'Bolts', 'Hardware:Bolts', 'BO-1', '1', 1",
                                     "'M6', 'Hardware:Bolts:M6', 'M6-1', '2', 2",
                                     "'Café O''Neil', 'Café O''Neil', 'ÄB-1', '0', 0", "'Plain', 'Plain', '', '0', 0",
                                     "'Other', 'Other', NULL, '0', 0"};
        // The values are put into the statement as SQL literals, so the list can hold both an
        // empty code and a NULL one; this is also why the apostrophe is doubled.
        for (const char* item : items)
            exec(QString("insert into Product (ProductName, FullName, ProductCode, Parent, Sublevel) values (%1)").arg(item));
    }

    QStringList rows(const QString& sql, const QVariantList& binds = {}) { return RowTexts(*conn, sql, binds); }

    // Builds an input that passes the number check; key -1 means a new item. Each number has a
    // caption, a column and the text of its box. Tests change entries by position, so Sales Price
    // must stay at index 1.
    static ItemSaveInput input(long key, const QString& name, const QString& barCode = QString())
    {
        ItemSaveInput in;
        in.key = key;
        in.name = name;
        in.barCode = barCode;
        in.numbers = {{"Cost:", "YourCost", "1.50"},
                      {"Sales Price:", "SalesPrice", "1,234.50"},
                      {"Weight", "Weight", "0"}};
        return in;
    }
    // Takes the input by value, so it can wrap input(...) directly and leave the caller's copy
    // unchanged.
    static ItemSaveInput under(ItemSaveInput in, long parentKey, const QString& parentBox)
    {
        in.subitem = true;
        in.parentKey = parentKey;
        in.parentBoxText = parentBox;
        return in;
    }
};

} // namespace

TEST_P(ItemRulesTest, SaveChecksRefuseWhatWouldBreakTheItemList)
{
    using P = ItemSaveCheck::Problem;
    ItemSaveInput badNumber = input(-1, "Washer");
    badNumber.numbers[1].text = "12a";
    ItemSaveInput notChecked = input(-1, "Washer");
    // With the last member false, "abc" is let through: the box is not checked as a number.
    notChecked.numbers[1] = {"Sales Price:", "SalesPrice", "abc", false};
    ItemSaveInput blankNumber = input(-1, "Washer");
    blankNumber.numbers[0].text = " ";
    const struct {
        const char* what;
        // Names are compared by full name without regard to case: "BOLTS" under Hardware becomes
        // "Hardware:BOLTS" and meets the stored "Hardware:Bolts". An item's own row is left out by
        // its key, so key 1 may keep "HW-1".
        ItemSaveInput in;
        // For ParentLoop the parents are followed upwards: Hardware (1) under M6 (3) leads 3, 2, 1
        // and back to itself. A new item has no key to meet on that path, so the same parent is
        // accepted.
        P problem;
        // The field the window should go to, given by column name and not by caption.
        QString focus;
        QString fullName; // when it passes
    } cases[] = {
        {"blank name", input(-1, "   "), P::NoName, "ProductName", ""},
        {"sub-item without parent", under(input(-1, "Nut"), 0, " "), P::NoParent, "Parent", ""},
        {"bar code of another item, other letter case", input(-1, "Nut", "hw-1"), P::BarCodeUsed, "ProductName", ""},
        {"non-ASCII bar code, other letter case", input(-1, "Nut", "äb-1"), P::BarCodeUsed, "ProductName", ""},
        {"no bar code, like two items already", input(-1, "Nut", "  "), P::None, "", "Nut"},
        {"full name of another item", input(-1, " hardware "), P::NameUsed, "ProductName", ""},
        {"full name of another sub-item", under(input(-1, "BOLTS"), 1, "Hardware"), P::NameUsed, "ProductName", ""},
        {"apostrophe and accents", input(-1, "café o'neil"), P::NameUsed, "ProductName", ""},
        {"a number that is not one", badNumber, P::NotNumeric, "SalesPrice", ""},
        {"a box whose column is no number", notChecked, P::None, "", "Washer"},
        {"a blank box: a Null cost", blankNumber, P::None, "", "Washer"},
        {"an item keeping its own code and name", input(1, "Hardware", "HW-1"), P::None, "", "Hardware"},
        {"a sub-item keeping its own", under(input(3, "M6", "M6-1"), 2, "Bolts"), P::None, "", "Hardware:Bolts:M6"},
        {"itself as parent", under(input(2, "Bolts"), 2, "Bolts"), P::ParentLoop, "Parent", ""},
        {"its grandchild as parent", under(input(1, "Hardware"), 3, "M6"), P::ParentLoop, "Parent", ""},
        {"a new item under a grandchild", under(input(-1, "M6 long"), 3, "M6"), P::None, "", "Hardware:Bolts:M6:M6 long"},
    };
    for (const auto& c : cases) {
        const ItemSaveCheck check = CheckItemSave(*conn, c.in);
        EXPECT_EQ(check.problem, c.problem) << c.what;
        EXPECT_EQ(check.focusField.toStdString(), c.focus.toStdString()) << c.what;
        // The full name is part of the result only when the check passes, so it is not compared
        // for a refusal.
        if (c.problem == P::None)
            EXPECT_EQ(check.fullName.toStdString(), c.fullName.toStdString()) << c.what;
    }

    // The messages as the user sees them.
    const ItemSaveCheck number = CheckItemSave(*conn, badNumber);
    // The caption already ends in a colon, so the message puts only a blank between it and the
    // quoted text.
    EXPECT_EQ(number.message, "Sales Price: \"12a\" cannot be read as a number.");
    EXPECT_EQ(number.title, "Sales Price:");
    const ItemSaveCheck code = CheckItemSave(*conn, input(-1, "Nut", "HW-1"));
    // The line break is a lone carriage return, character 13; a line feed in its place would fail
    // the comparison.
    EXPECT_EQ(code.message, QString("Sorry, but this Bar Code in use.") + QChar(13) + " Try to use another code.");
    EXPECT_EQ(code.title, "Bar Code");
    const ItemSaveCheck name = CheckItemSave(*conn, input(-1, "Plain"));
    EXPECT_EQ(name.message, QString("Sorry, but this Item Name already exists.") + QChar(13) + " Try to use another name.");
    EXPECT_EQ(name.title, "Item name");
    EXPECT_EQ(CheckItemSave(*conn, input(-1, "")).message, "You must enter a Item Name");
    EXPECT_EQ(CheckItemSave(*conn, under(input(-1, "x"), 0, "")).message, "You must select a Parent Name");
}

TEST_P(ItemRulesTest, SubItemsTakeTheParentsFullNameAndOneLevelMore)
{
    const struct {
        long parentKey;
        // This is only the last part of the parent's full name. It is used for the full name when
        // the parent's row cannot be read.
        QString parentBox; // what the window shows: the parent's own name
        QString fullName;
        long sublevel;
    } cases[] = {
        {1, "Hardware", "Hardware:Nut", 1},
        {2, "Bolts", "Hardware:Bolts:Nut", 2}, // not "Bolts:Nut"
        {3, "M6", "Hardware:Bolts:M6:Nut", 3},
        {99, "Gone", "Gone:Nut", 1},           // the parent row was deleted
    };
    for (const auto& c : cases) {
        // Key 99 has no row. The name then falls back on the box text, "Gone:Nut", and the level
        // is 1, as if the parent were at the top.
        const ItemParent parent = ReadItemParent(*conn, c.parentKey);
        EXPECT_EQ(ItemFullName("  Nut ", true, c.parentBox, parent), c.fullName);
        EXPECT_EQ(ItemSublevel(true, c.parentKey, parent), c.sublevel);
    }
    // Without the sub-item flag the parent is ignored, even though a valid one is passed in.
    EXPECT_EQ(ItemFullName(" Nut ", false, "Hardware", ReadItemParent(*conn, 1)), "Nut");
    EXPECT_EQ(ItemSublevel(false, 1, ReadItemParent(*conn, 1)), 0);
    // A sub-item with no parent key stays at level 0, unlike one whose parent row is gone.
    EXPECT_EQ(ItemSublevel(true, 0, ItemParent{}), 0);
}

TEST(ItemTypeOnOpening, NewItemsTakeTheirTypeStoredOnesTheirsAndNoneIsAnInventoryPart)
{
    const struct {
        bool isNew;
        // A new item takes pbType and a stored one takes stored; the other value has no effect.
        // Zero or less gives 2, while a stored code such as 99 is kept as it is.
        long pbType, stored, shown;
    } cases[] = {
        {true, -1, 0, 2}, {true, 0, 7, 2},   {true, 10, 0, 10}, {true, 12, 3, 12},
        {false, 10, 0, 2}, {false, 0, -4, 2}, {false, 12, 5, 5}, {false, -1, 99, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemTypeOnOpening(c.isNew, c.pbType, c.stored), c.shown)
            << c.isNew << " " << c.pbType << " " << c.stored;
}

TEST_P(ItemRulesTest, WritingTheRowFillsTheSavesOwnColumnsAndGivesTheNewKey)
{
    Recordset rs;
    // No item has the key -1, so this opens an empty set that has the table's columns, ready for
    // addNew().
    ASSERT_TRUE(rs.open("select * from Product where ProductKey=-1", *conn, CursorType::Keyset,
                        LockType::BatchOptimistic));
    rs.addNew();
    rs.setValue("ProductName", " M8  ");
    rs.setValue("InvDescription", "Bolt M8, zinc");
    // A blank receiving description is filled from the invoice description, so "Bolt M8, zinc" is
    // expected in both.
    rs.setValue("PODescription", "  ");
    rs.setValue("KeyCode", " ");
    ItemRowWrite w;
    w.fullName = "Hardware:Bolts:M8";
    w.type = 2;
    w.subitem = true;
    w.parentKey = 2;
    // The level is taken from this parent: Bolts is at level 1, so the new row gets 2.
    w.parent = ReadItemParent(*conn, 2);
    w.userKey = 3;
    w.now = QDateTime(QDate(2026, 3, 1), QTime(10, 30));
    const long key = WriteItemRow(rs, w);
    // SetUp used the keys 1 to 6, so a larger one must come from the insert.
    EXPECT_GT(key, 6);
    EXPECT_EQ(rows("select ProductKey, ProductName, FullName, PODescription, KeyCode, ProdType, Parent, Sublevel, "
                   "UserKey from Product where FullName like 'Hardware:Bolts:M8'"),
              QStringList{QString::number(key) + "|M8|Hardware:Bolts:M8|Bolt M8, zinc||2|2|2|3"});

    // Not a sub-item: Parent and Sublevel go back to 0; a receiving description of its own stays.
    rs.setValue("PODescription", "Bolt M8 (bag of 100)");
    rs.setValue("KeyCode", "Bolts");
    // parentKey and parent are left filled on purpose: the flag alone must set both columns to 0.
    w.subitem = false;
    w.fullName = "M8";
    // The same key coming back shows that the second write updated the row and did not add
    // another.
    EXPECT_EQ(WriteItemRow(rs, w), key);
    EXPECT_EQ(rows("select FullName, PODescription, KeyCode, Parent, Sublevel from Product where ProductKey=?", {qlonglong(key)}),
              QStringList{"M8|Bolt M8 (bag of 100)|Bolts|0|0"});

    // A write the database refuses raises its error and keeps the edit pending.
    exec("drop table Product");
    rs.setValue("ProductName", "M8x");
    // With the table dropped the write must fail. This step has to come last, because the reads
    // above need the table.
    EXPECT_THROW(WriteItemRow(rs, w), AppError);
    // The typed value is still in the recordset after the error, so the user's edit is not lost.
    EXPECT_EQ(rs.value("ProductName").toString(), "M8x");
}

// Covers the TEST_P cases only; ItemTypeOnOpening is a plain TEST and runs once, without a
// database.
STOCKLANE_BOTH_ENGINES(ItemRulesTest);
