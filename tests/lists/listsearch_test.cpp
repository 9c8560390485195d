// The list search of the Find command over a recordset, on both engines.
#include "core/data/recordset.h"
#include "lists/listsearch.h"
#include "support/localescope.h"
#include "support/testdb.h"

class ListSearchTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(conn->execute("create table Item (ItemKey integer, Name varchar(30), Price double precision, "
                                  "Qty integer)"));
        ASSERT_TRUE(conn->execute("insert into Item values (1, 'Bolt', 12.5, 7), (2, 'anchor', 3, 12), "
                                  "(3, 'Clamp', NULL, 250), (4, 'Washer', 0.25, NULL)"));
        ASSERT_TRUE(rs.open("select ItemKey, Name, Price, Qty from Item order by ItemKey", *conn));
    }
    // Searches from the row at position start (-1: before the first, rows: past the end) and
    // gives "found row" or "none start".
    QString search(int start, const QString& text)
    {
        if (start < 0)
            rs.moveFirst(), rs.movePrevious();
        else if (start >= rs.recordCount())
            rs.moveLast(), rs.moveNext();
        else
            rs.setAbsolutePosition(start + 1);
        const ListSearchResult r = SearchList(rs, text);
        const int current = rs.bof() || rs.eof() ? -1 : rs.absolutePosition() - 1;
        if (r.found)
            return QString("found %1").arg(r.row) + (current == r.row ? "" : " (not current)");
        return QString("none %1").arg(r.startRow) + (current == r.startRow || r.startRow < 0 ? "" : " (not current)");
    }
    Recordset rs;
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

TEST_P(ListSearchTest, SearchesForwardFromTheNextRow)
{
    const struct {
        int start;
        const char* text;
        const char* result;
    } cases[] = {
        {-1, "12.50", "found 0"},   // numbers compare as "0.00"
        {-1, "2.5", "found 0"},
        {-1, "12.5", "found 0"},
        {-1, "ANCHOR", "found 1"},  // letter case ignored
        {0, "bolt", "none 1"},      // no wrap: the start row stays current
        {1, "bolt", "none 2"},
        {1, "0.00", "found 2"},     // Null numbers read as 0.00
        {1, "250.00", "found 2"},
        {2, "250", "none 3"},
        {3, "bolt", "found 0"},     // from the last row the search starts at the first
        {4, "bolt", "found 0"},     // past the end too
        {-1, "4", "none 0"},        // the key column is never searched
        {-1, "  ", "none -1"},      // blank text moves nothing
        {-1, " clamp ", "found 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(c.start, c.text).toStdString(), c.result) << c.start << " " << c.text;
    EXPECT_EQ(ListSearchText(rs, 3, 2), "0.25");
    EXPECT_EQ(ListSearchText(rs, 1, 1), "anchor");
}

TEST_P(ListSearchTest, AnEmptyListFindsNothing)
{
    Recordset empty;
    ASSERT_TRUE(empty.open("select ItemKey, Name from Item where 1=0", *conn));
    const ListSearchResult r = SearchList(empty, "bolt");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.startRow, -1);
}

STOCKLANE_BOTH_ENGINES(ListSearchTest);
