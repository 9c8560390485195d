// The sort of a list in its settings section.
#include "core/appstate.h"
#include "core/base/inifile.h"
#include "lists/listsort.h"

#include <QFile>
#include <gtest/gtest.h>

// The settings live in one file on disk, so it is removed before each test, to start from the
// defaults, and after it, to leave nothing for other tests.
class ListSortTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(MainIniPath()); }
    void TearDown() override { QFile::remove(MainIniPath()); }
};

TEST_F(ListSortTest, OnlyAscIsAscendingAndBadKeysReadAsZero)
{
    const ListSort none = ReadListSort("CustomerList");
    EXPECT_EQ(none.sortOrder, "Asc");
    EXPECT_EQ(none.sortKey, 0);
    EXPECT_TRUE(none.sortString.isEmpty());
    // The comparison is exact: "asc" in small letters and an empty order both count as descending.
    for (const char* order : {"Desc", "Des", "asc", ""}) {
        WriteIniString(MainIniPath(), "CustomerList", "SortOrder", order);
        EXPECT_FALSE(ReadListSort("CustomerList").ascending()) << order;
    }
    WriteIniString(MainIniPath(), "CustomerList", "SortKey", "three");
    EXPECT_EQ(ReadListSort("CustomerList").sortKey, 0);

    ASSERT_TRUE(WriteListSort("VendorList", {"Desc", 4, "Sum_Total"}));
    const ListSort back = ReadListSort("VendorList");
    EXPECT_EQ(back.sortOrder, "Desc");
    EXPECT_EQ(back.sortKey, 4);
    EXPECT_EQ(back.sortString, "Sum_Total");
}

TEST(ListSorts, HeadingClicksFlipTheSameColumnAndKeepTheOrderForAnother)
{
    ListSort s;
    // Column 2 is not the default key 0, so the first click only changes the column and the order
    // stays "Asc".
    s = HeadClickSort(s, 2, "CompanyName");
    EXPECT_EQ(s.sortKey, 2);
    EXPECT_EQ(s.sortOrder, "Asc");
    EXPECT_EQ(s.sortString, "CompanyName");
    s = HeadClickSort(s, 2, "CompanyName");
    EXPECT_EQ(s.sortOrder, "Desc");
    s = HeadClickSort(s, 4, "Sum_Total");
    EXPECT_EQ(s.sortOrder, "Desc") << "another column keeps the direction";
    EXPECT_EQ(s.sortString, "Sum_Total");
    // A flip gives "Asc" for an order other than "Asc", so the short form "Des" turns round as
    // "Desc" does.
    s.sortOrder = "Des";
    s = HeadClickSort(s, 4, "Sum_Total");
    EXPECT_EQ(s.sortOrder, "Asc");

    const QStringList columns = {"CustomerKey", "FullName", "Sum_Total", "odd name"};
    // The name is matched without regard to case or outer spaces, and the clause takes the
    // column's own spelling. "odd name" is refused although it is in the list, and unmatched text
    // gives an empty clause.
    EXPECT_EQ(SortClause("fullname", false, columns), "FullName");
    EXPECT_EQ(SortClause(" SUM_TOTAL ", true, columns), "Sum_Total Desc");
    EXPECT_EQ(SortClause("odd name", false, columns), "");
    EXPECT_EQ(SortClause("FullName; DROP TABLE Product", false, columns), "");
    EXPECT_EQ(SortClause("", true, columns), "");
}
