// The eleven report catalogues: their sizes, titles and sources, and every column's field
// selecting from its source on both engines.
#include "reports/reportfixture.h"

#include "core/data/dialect.h"
#include "reports/reportquery.h"

// The first test compares ReportList() in memory with a hand-written table and needs no database.
// The second runs on the ReportDbTest fixture's connection and sends one query per column field.
// Both walk the same list, so a new report must be added to the table here, while the query test
// picks it up by itself.
TEST(ReportCatalog, ElevenReportsInListOrder)
{
    // Name and title are separate values: Shipping Report is titled Sales Report, and Overstock
    // Report shares the title Reorder Report.
    const struct {
        const char* name;
        int number;
        const char* title;
        int rows;
        int defaultNumeric;
    } expected[] = {
        {"Inventory Report", 1, "Inventory Report", 12, 5},
        {"Inventory Location Report", 2, "Inventory Location Report", 14, 5},
        {"Receiving Report", 3, "Receiving Report", 24, 5},
        {"Shipping Report", 4, "Sales Report", 21, 5},
        {"Reorder Report", 9, "Reorder Report", 20, 7},
        {"Overstock Report", 10, "Reorder Report", 20, 7},
        {"Item Receipt Report", 11, "Item Receipt Report", 18, 7},
        {"Invoice Report", 12, "Invoice Report", 21, 8},
        {"Customers Report", 16, "Customer Report", 16, 5},
        {"Vendors Report", 17, "Vendor Report", 16, 5},
        {"Transfer Report", 20, "Transfer Report", 17, 5},
    };
    const QVector<ReportDefinition>& list = ReportList();
    // Fatal, because the loop below indexes the list up to 10.
    ASSERT_EQ(list.size(), 11);
    for (int i = 0; i < 11; ++i) {
        const ReportDefinition& r = list[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(r.name, expected[i].name);
        EXPECT_EQ(r.number, expected[i].number);
        EXPECT_EQ(r.title, expected[i].title);
        EXPECT_EQ(r.columns.size(), expected[i].rows);
        EXPECT_EQ(r.defaultNumericRow, expected[i].defaultNumeric);
        // Row numbers count the "Nothing" entry at 0, so 5 means the sixth column, and a report of
        // 12 rows ends at index 11.
        EXPECT_TRUE(IsNumberColumn(r.columns[r.defaultNumericRow].type));
        EXPECT_EQ(r.columns[0].caption, "Nothing");
        EXPECT_EQ(r.columns[0].type, ColumnType::Null);
        for (int c = 1; c < r.columns.size(); ++c)
            EXPECT_NE(r.columns[c].type, ColumnType::Null) << c;
        // Compares addresses: the lookup must return the list's own entry, and two reports of one
        // name could not both pass.
        EXPECT_EQ(FindReport(r.name), &r);
    }
    EXPECT_EQ(FindReport("inventory report"), nullptr);
    EXPECT_EQ(list[0].columns[11].caption, "Date Last Edit");

    // Overstock shows Reorder's columns; vendors differ from customers in two captions.
    auto captions = [](const ReportDefinition& r) {
        QStringList out;
        for (const ReportColumn& c : r.columns)
            out << c.caption + "=" + c.field + "/" + ColumnTypeName(c.type) + "/" + QString::number(c.width);
        return out;
    };
    // Each column is flattened to caption, field, type and width, so one comparison covers all
    // four and their order.
    EXPECT_EQ(captions(list[4]), captions(list[5]));
    EXPECT_EQ(list[4].source, list[5].source);
    QStringList differ;
    for (int c = 0; c < 16; ++c)
        if (list[8].columns[c].caption != list[9].columns[c].caption)
            differ << list[8].columns[c].caption + ">" + list[9].columns[c].caption;
    EXPECT_EQ(differ.join(','), "Customer>Vendor,Sum Invoices>Sum Receiving");

    EXPECT_EQ(ReportOperators(ColumnType::Str).join(','), "All,Like,=,From");
    EXPECT_EQ(ReportOperators(ColumnType::Date).join(','), "All,>,=,<,<>,From");
    EXPECT_TRUE(ReportOperators(ColumnType::Null).isEmpty());
}

class ReportCatalogSources : public ReportDbTest {};

TEST_P(ReportCatalogSources, EveryFieldSelectsFromItsSource)
{
    for (const ReportDefinition& r : ReportList()) {
        const SqlPiece source = ReportSourceClause(r, 1);
        for (const ReportColumn& c : r.columns) {
            if (c.field.isEmpty())
                continue;
            // The false condition makes the engine process the statement without returning rows,
            // so the seeded data does not matter.
            const QString sql =
                "SELECT " + conn->dialect().quoteIdentifier(c.field) + " FROM " + source.sql + " WHERE 1=0";
            // Not fatal, so one run names every report and field that fails.
            EXPECT_TRUE(conn->query(sql, source.binds) != nullptr)
                << r.name.toStdString() << ": " << c.field.toStdString() << "\n" << ErrorsText(*conn).toStdString();
        }
    }
}

STOCKLANE_BOTH_ENGINES(ReportCatalogSources);
