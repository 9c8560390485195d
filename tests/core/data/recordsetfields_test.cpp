/*
 * Checks the helpers that address recordset fields by name, against real queries on both engines.
 * One finds the index of a field whatever the case or surrounding blanks; the other writes text
 * cut to the field's size, and the stored row is read back through a second recordset.
 */
#include "core/data/recordsetfields.h"

#include "core/data/recordset.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

class FieldsByName : public EngineTest {};

TEST_P(FieldsByName, FieldIndexByNameIgnoresCaseAndBlanks)
{
    // PostgreSQL folds the unquoted aliases to lower case; callers use the mixed-case names.
    Recordset rs;
    ASSERT_TRUE(rs.open("SELECT 1 AS CustomerKey, 'x' AS FullName, 2 AS Balance", *conn));
    struct Case { const char* name; int index; };
    const Case cases[] = {{"CustomerKey", 0}, {" FULLNAME ", 1}, {"balance", 2}, {"Missing", -1}, {"  ", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FieldIndexByName(&rs, c.name), c.index) << c.name;
    EXPECT_EQ(FieldIndexByName(nullptr, "CustomerKey"), -1);
}

TEST_P(FieldsByName, SetFieldTextCutsToTheDefinedSize)
{
    ASSERT_TRUE(conn->execute("CREATE TABLE Notes (NoteKey INTEGER PRIMARY KEY, Memo VARCHAR(5))"));
    Recordset rs;
    ASSERT_TRUE(rs.open("SELECT NoteKey, Memo FROM Notes", *conn, CursorType::Keyset, LockType::Optimistic));
    const int size = rs.field(FieldIndexByName(&rs, "Memo")).definedSize;
    ASSERT_TRUE(rs.addNew());
    rs.setValue("NoteKey", 1);
    SetFieldText(rs, "Memo", "abcdefgh");
    ASSERT_TRUE(rs.update());
    Recordset back;
    ASSERT_TRUE(back.open("SELECT Memo FROM Notes", *conn));
    // With a size of 5, "abcdefgh" must come back as "abcde". A field that reports no size would
    // keep the whole text.
    EXPECT_EQ(back.value(0).toString(), size > 0 ? QString("abcdefgh").left(size) : QString("abcdefgh"));
    EXPECT_EQ(size, 5);
}

STOCKLANE_BOTH_ENGINES(FieldsByName);
