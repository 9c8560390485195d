// The components of groups and assemblies, both engines: the rows read, the checks before the
// save (a name without an item, the item itself, direct and deeper loops) and the rewrite of
// the stored rows (keys reused in order, added, deleted, an emptied list).
#include "masters/itemcomponents.h"

#include "core/data/recordset.h"
#include "database/rowtext.h"
#include "support/schematest.h"

#include <functional>

namespace {

// Runs the component list of a group or assembly against a seeded database. SetUp stores six items
// and a chain of holders. The tests open an item's rows with OpenItemComponents, edit them as a
// recordset and pass them to CheckItemComponents or SaveItemComponents. What a save did is read
// back from ProductSet, where the row keys show whether a row was rewritten or added. The expected
// values rely on the items getting the keys 1 to 6 in insert order.
class ItemComponentsTest : public SchemaTest {
protected:
    ItemComponentsTest() : SchemaTest(Objects::Tables) {}

    void SetUp() override
    {
        SchemaTest::SetUp();
        // A return inside the base SetUp does not end this one, so a skipped or failed set-up has
        // to be tested for here before exec is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // 1 Kit holds 2 Bolt and 3 Nut; 5 Box holds 1 Kit; 6 Crate holds 5 Box.
        for (const char* name : {"Kit", "Bolt", "Nut", "Washer", "Box", "Crate"})
            exec("insert into Product (ProductName, FullName, InvDescription, ProductCode, ProdType) "
                 "values (?, ?, ?, ?, 12)",
                 {name, name, QString(name) + " description", QString(name).left(1)});
        // Read upwards, Nut is held by Kit, Kit by Box and Box by Crate, which gives the loop
        // checks one, two and three levels. Washer (4) is in no group, so the tests can add it
        // freely.
        for (const auto& [group, component, qty] : {std::tuple{1, 2, 4.0}, {1, 3, 8.0}, {5, 1, 1.0}, {6, 5, 2.0}})
            exec("insert into ProductSet (ProductGroup, Component, Quantity) values (?, ?, ?)", {group, component, qty});
    }

    // The key comes first in each text, as in "key|2|4", so a test can compare keys and contents
    // separately. Ordering by Pkey makes the position in the list meaningful.
    QStringList stored(long group)
    {
        return RowTexts(*conn, "select Pkey, Component, Quantity from ProductSet where ProductGroup = ? order by Pkey",
                        {qlonglong(group)});
    }
    static void append(Recordset& rows, long component, const QString& name, double qty)
    {
        rows.addNew();
        rows.setValue(ComponentField::Component, qlonglong(component));
        rows.setValue(ComponentField::FullName, name);
        rows.setValue(ComponentField::Quantity, qty);
        rows.update();
    }
    // The row number counts from 0. move() steps from the current row, so moveFirst() has to come
    // before it.
    static void moveTo(Recordset& rows, int row)
    {
        rows.moveFirst();
        rows.move(row);
    }
};

} // namespace

TEST_P(ItemComponentsTest, TheRowsComeInTheStoredOrderWithTheComponentsNames)
{
    auto rows = OpenItemComponents(*conn, 1);
    QStringList texts;
    for (; !rows->eof(); rows->moveNext()) {
        QStringList cells;
        for (int i = 0; i < rows->fieldCount(); ++i)
            cells << CellText(rows->value(i));
        texts << cells.mid(1).join('|'); // without the row's own key
    }
    // The name, code and description come from the component's Product row: Bolt's code is "B"
    // because SetUp takes the first letter of the name.
    EXPECT_EQ(texts, (QStringList{"2|B|Bolt|Bolt description|4|1", "3|N|Nut|Nut description|8|1"}));
    EXPECT_EQ(OpenItemComponents(*conn, -1)->recordCount(), 0) << "a new item starts empty";
}

TEST_P(ItemComponentsTest, TheSaveRewritesTheStoredRowsInTheirOrder)
{
    const struct {
        const char* what;
        std::function<void(Recordset&)> edit;
        QStringList components; // Component|Quantity in order
        // How many rows, counted from the first, must still have the key that stood at the same
        // position before the save.
        int keysReused;
    } cases[] = {
        {"unchanged", [](Recordset&) {}, {"2|4", "3|8"}, 2},
        {"a third row", [](Recordset& r) { append(r, 4, "Washer", 1); }, {"2|4", "3|8", "4|1"}, 2},
        {"an erased first name",
         [](Recordset& r) {
             moveTo(r, 0);
             // A name of blanks counts as erased, so Bolt is dropped. Nut then moves up and takes
             // the key of Bolt's old row, and the second stored row goes: one row "3|8", one key
             // reused.
             r.setValue(ComponentField::FullName, "  ");
             r.update();
         },
         {"3|8"}, 1},
        {"a row deleted, a quantity edited",
         [](Recordset& r) {
             moveTo(r, 1);
             r.deleteCurrent();
             moveTo(r, 0);
             r.setValue(ComponentField::Quantity, 2.5);
             r.update();
         },
         {"2|2.5"}, 1},
        {"emptied",
         [](Recordset& r) {
             // moveNext() follows each delete, so the loop relies on a deleted row staying
             // current. If the delete itself moved on, Nut would be stepped over and remain.
             for (r.moveFirst(); !r.eof(); r.moveNext())
                 r.deleteCurrent();
         },
         {}, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from two stored rows.
        exec("delete from ProductSet where ProductGroup = 1");
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (1, 2, 4)");
        exec("insert into ProductSet (ProductGroup, Component, Quantity) values (1, 3, 8)");
        // Read anew for each case, since the rows just inserted have keys of their own.
        const QStringList before = stored(1);
        ASSERT_EQ(before.size(), 2);
        auto rows = OpenItemComponents(*conn, 1);
        c.edit(*rows);
        SaveItemComponents(*conn, 1, *rows);
        const QStringList after = stored(1);
        QStringList components;
        // section from field 1 cuts off the key, so "key|2|4" becomes "2|4".
        for (const QString& row : after)
            components << row.section('|', 1);
        EXPECT_EQ(components, c.components) << c.what;
        // Rows past keysReused are not compared: an added third row has no earlier key to match.
        // value(i) gives an empty text for a missing row, so a short result fails the comparison
        // instead of reading outside the list.
        for (int i = 0; i < c.keysReused; ++i)
            EXPECT_EQ(after.value(i).section('|', 0, 0), before[i].section('|', 0, 0)) << c.what << " row " << i;
    }
    EXPECT_EQ(stored(5).size(), 1) << "other groups keep theirs";
}

TEST_P(ItemComponentsTest, TheChecksRefuseNamesWithoutItemsAndLoops)
{
    EXPECT_FALSE(ComponentMakesLoop(*conn, 1, 4));
    EXPECT_TRUE(ComponentMakesLoop(*conn, 1, 1)) << "itself";
    EXPECT_TRUE(ComponentMakesLoop(*conn, 1, 5)) << "Box holds Kit";
    EXPECT_TRUE(ComponentMakesLoop(*conn, 1, 6)) << "Crate holds Box, which holds Kit";
    // Sharing a component further down is allowed. Only a component that is the item or leads down
    // to it makes a loop.
    EXPECT_FALSE(ComponentMakesLoop(*conn, 5, 2)) << "Bolt is in Kit, below Box: no loop";
    EXPECT_FALSE(ComponentMakesLoop(*conn, -1, 5)) << "nothing holds an unsaved item";

    const struct {
        long component;
        const char* name;
        // Counted from 0: the stored rows are 0 and 1, so the appended row is 2.
        int problemRow; // -1: none
        const char* message;
    } cases[] = {
        {4, "Washer", -1, ""},
        {0, "", -1, ""}, // a row without a name is skipped
        {0, "Gizmo", 2, "The component \"Gizmo\" is not in the Item list. Pick an item for it or erase its name."},
        {1, "Kit", 2, "\"Kit\" cannot be a component of this item: it is the item itself or holds the item among its own components."},
        {6, "Crate", 2, "\"Crate\" cannot be a component of this item: it is the item itself or holds the item among its own components."},
    };
    for (const auto& c : cases) {
        auto rows = OpenItemComponents(*conn, 1);
        // Component 0 stands for a name with no item picked, which is refused only when the name
        // is filled in.
        append(*rows, c.component, c.name, 1);
        const auto problem = CheckItemComponents(*conn, 1, *rows);
        // No problem comes back as an empty optional, turned here into -1 and an empty text so
        // that one table serves both outcomes.
        EXPECT_EQ(problem ? problem->row : -1, c.problemRow) << c.name;
        EXPECT_EQ(problem ? problem->message.toStdString() : std::string(), c.message) << c.name;
    }
}

// TEST_P bodies run only for a suite that is instantiated, so a new parameterised fixture needs a
// line like this too.
STOCKLANE_BOTH_ENGINES(ItemComponentsTest);
