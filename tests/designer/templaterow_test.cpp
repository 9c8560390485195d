// The designer's Template row on both engines: reading it, and saving only over the text read.
#include "designer/templaterow.h"

#include "core/data/recordset.h"
#include "support/schematest.h"

// Gives each test two Template rows, one with a name and text and one with both left null, and
// runs the tests on both engines. The tests call the row functions through conn and then check the
// table with stored, which queries it directly and so does not depend on the code under test. A
// save passes along the text read earlier and goes through only if the row still holds it.
class TemplateRowTest : public SchemaTest {
protected:
    TemplateRowTest() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // checked before conn is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Keys as the database gives them (explicit keys would collide with the next one given).
        one = conn->insertReturningKey("insert into Template (FormName, TemplateName, TemplatePrint) values (?, ?, ?)",
                                       {"Invoice", "Plain", "document,\r\nmain,head,100,200,0,\r\n"}, "PKey")
                  .toLongLong();
        two = conn->insertReturningKey("insert into Template (FormName) values ('Product')", {}, "PKey").toLongLong();
        ASSERT_GT(one, 0);
        // Since two is the highest key, two + 99 names no row, and an added row can be expected to
        // get a greater key.
        ASSERT_GT(two, one);
    }
    long one = 0, two = 0;
    QString stored(long key)
    {
        const auto rs = conn->query("select TemplatePrint from Template where PKey=?", {qlonglong(key)});
        return rs && !rs->eof() ? rs->value("TemplatePrint").toString() : QStringLiteral("<no row>");
    }
};
STOCKLANE_BOTH_ENGINES(TemplateRowTest);

TEST_P(TemplateRowTest, ReadsNameAndTextNullsAsEmpty)
{
    const TemplateRowText first = ReadTemplateRow(*conn, one);
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.name, "Plain");
    EXPECT_EQ(first.text, "document,\r\nmain,head,100,200,0,\r\n");
    const TemplateRowText second = ReadTemplateRow(*conn, two);
    EXPECT_TRUE(second.found);
    EXPECT_EQ(second.name, "");
    EXPECT_EQ(second.text, "");
    // Only found tells a missing row from one whose text is null or empty.
    EXPECT_FALSE(ReadTemplateRow(*conn, two + 99).found);
}

TEST_P(TemplateRowTest, SavesOnlyOverTheTextItRead)
{
    const QString original = "document,\r\nmain,head,100,200,0,\r\n";
    struct Case { long key; QString expected; TemplateSaveStatus status; QString after; };
    // The order matters: the refused saves on row one come first and must leave its text alone, or
    // the last case would no longer find the original.
    const Case cases[] = {
        {two + 99, "", TemplateSaveStatus::NoRow, "<no row>"},
        {one, "something else", TemplateSaveStatus::ChangedMeanwhile, original},
        // The column compares without letter case in the database; a save must not.
        {one, original.toUpper(), TemplateSaveStatus::ChangedMeanwhile, original},
        {two, "", TemplateSaveStatus::Saved, "new,text"}, // a null reads as empty
        {one, original, TemplateSaveStatus::Saved, "new,text"},
    };
    for (const Case& c : cases) {
        const TemplateSaveResult r = SaveTemplateRow(*conn, c.key, c.expected, "new,text");
        EXPECT_EQ(r.status, c.status) << c.key << " " << c.expected.toStdString() << " " << r.message.toStdString();
        EXPECT_EQ(r.message.isEmpty(), c.status == TemplateSaveStatus::Saved);
        EXPECT_EQ(stored(c.key), c.after) << c.key;
        // A refused save must also end its transaction, not just a successful one.
        EXPECT_EQ(conn->transactionDepth(), 0);
    }
}

TEST_P(TemplateRowTest, AnotherConnectionsSaveIsNotOverwritten)
{
    const TemplateRowText read = ReadTemplateRow(*conn, one);
    const auto other = db->connect();
    // Both saves pass the same text read before; the first changes the row, so the second no
    // longer matches it.
    ASSERT_EQ(SaveTemplateRow(*other, one, read.text, "theirs").status, TemplateSaveStatus::Saved);
    EXPECT_EQ(SaveTemplateRow(*conn, one, read.text, "mine").status, TemplateSaveStatus::ChangedMeanwhile);
    EXPECT_EQ(stored(one), "theirs");
}

TEST_P(TemplateRowTest, AddsARowOfAKind)
{
    const TemplateSaveResult r = AddTemplateRow(*conn, "CustomerLabel", "document,CustomerLabel\r\n");
    ASSERT_EQ(r.status, TemplateSaveStatus::Saved) << r.message.toStdString();
    EXPECT_GT(r.key, two);
    EXPECT_EQ(stored(r.key), "document,CustomerLabel\r\n");
    EXPECT_EQ(conn->scalar("select FormName from Template where PKey=?", {qlonglong(r.key)}).toString(), "CustomerLabel");
}
