// Building a company database on both engines: the script, keys, letter case, defaults,
// unique numbers, the default rows and the SQLite plans of the stock sums.
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/seed.h"
#include "database/viewregistry.h"
#include "support/recordingpresenter.h"
#include "database/rowtext.h"
#include "support/schematest.h"

#include <QRegularExpression>

namespace {

// Builds company databases through a live connection and reads them back with RowTexts, so one
// expected string serves both engines and a failed query shows up as an "ERROR" row. SchemaBuild
// makes the tables and views inside its tests, SchemaRules and SqlitePlans start from a schema
// that is already there, and Seeding picks what is built through its constructor. The tests count
// on empty tables and on keys that start at 1, so each one needs a fresh database and must insert
// the rows it reads.
class SchemaBuild : public EngineTest {};

TEST_P(SchemaBuild, ScriptRunsWholeAndEveryViewReads)
{
    // The script ends in ");\n", so chopped(1) removes the line break and leaves the last
    // semicolon in place.
    if (engine() == Engine::PostgreSQL) // as the new server database command reads the script
        ASSERT_TRUE(RunTableScript(*conn, TableScriptText().chopped(1)));
    else
        ASSERT_TRUE(CreateTables(*conn));
    // One comparison proves two things: a missing table would give an "ERROR: ..." row and a table
    // with rows another number, and neither equals "0".
    for (const CatalogTable& t : CatalogTables())
        EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM " + t.name), QStringList{"0"}) << t.name.toStdString();
    // Views come after the tables they read. SQLite accepts a view over a missing table or column
    // and complains only when it is read, which is why each view is also selected from below.
    ASSERT_TRUE(CreateViews(*conn));
    // WHERE 1=0 makes the engine resolve the view's columns without returning rows. Success is
    // then an empty list, for which value(0) gives an empty string instead of reading out of
    // range.
    for (const ViewText& v : AllViews())
        EXPECT_FALSE(RowTexts(*conn, "SELECT * FROM " + v.name + " WHERE 1=0").value(0).startsWith("ERROR"))
            << v.name.toStdString();
}

// The broken statement stands between two good ones: a1 has already been created when it fails and
// must disappear again, and a3 must not be created after it.
TEST_P(SchemaBuild, FailingStatementIsReportedAndNothingStays)
{
    // The dangling comma in a2 is a syntax error on both engines. The last statement has no
    // semicolon and still counts, hence "of 3" in the message.
    const QString script = "CREATE TABLE a1 (x integer);\nCREATE TABLE a2 (y integer,;\nCREATE TABLE a3 (z integer)";
    EXPECT_FALSE(RunTableScript(*conn, script));
    // At least two entries are needed, with the summary naming the statement as the last one. The
    // assertion also stops the test before last() could be called on an empty list.
    ASSERT_GE(conn->errors().size(), 2);
    // Thirty characters cover the 25 of "Statement 2 of 3 failed: " and the first five of the
    // statement's own text.
    EXPECT_EQ(conn->errors().last().description.left(30), "Statement 2 of 3 failed: CREAT");
    EXPECT_TRUE(RowTexts(*conn, "SELECT * FROM a1").value(0).startsWith("ERROR"));
    EXPECT_TRUE(RowTexts(*conn, "SELECT * FROM a3").value(0).startsWith("ERROR"));
}

class SchemaRules : public SchemaTest {};

TEST_P(SchemaRules, KeysComeBackInOrder)
{
    // Keys are compared as exact numbers, so this has to be the first insert into Invoice in this
    // database.
    EXPECT_EQ(conn->insertReturningKey("INSERT INTO Invoice (InvNomer) VALUES (?)", {"1001"}, "InvKey").toInt(), 1);
    EXPECT_EQ(conn->insertReturningKey("INSERT INTO Invoice (InvNomer) VALUES (?)", {"1002"}, "InvKey").toInt(), 2);
    // Each table counts by itself: after two invoices the first receiver line still gets key 1.
    EXPECT_EQ(conn->insertReturningKey("INSERT INTO ReceiverDetail (ReceiverNomer) VALUES (?)", {"m"}, "RecDetKey")
                  .toInt(),
              1);
    // A deleted key is not handed out again.
    exec("DELETE FROM Invoice WHERE InvKey=2");
    // Key 2 was the highest when it was deleted. A plain INTEGER PRIMARY KEY in SQLite would hand
    // it out again; AUTOINCREMENT remembers it, and a PostgreSQL sequence does not step back.
    EXPECT_EQ(conn->insertReturningKey("INSERT INTO Invoice (InvNomer) VALUES (?)", {"1003"}, "InvKey").toInt(), 3);
    // Status codes are written by the program.
    exec("INSERT INTO Status (StatusCode, StatusName) VALUES (0, 'Approved')");
    // Zero is a real status code here and must be stored as given, not replaced by a generated
    // key.
    EXPECT_EQ(RowTexts(*conn, "SELECT StatusCode FROM Status"), QStringList{"0"});
}

TEST_P(SchemaRules, TextComparesAndSortsWithoutRegardToCase)
{
    // Only "Tools" begins with T, so it alone gets TaxInv 1 and is the one product the Stock view
    // should show as taxable.
    for (const char* name : {"Tools", "École", "b", "A", "Z"})
        exec("INSERT INTO Product (FullName, TaxInv) VALUES (?, ?)", {QString::fromUtf8(name), name[0] == 'T' ? 1 : 0});
    struct Case {
        const char* sql;
        QVariantList binds;
        QStringList expected;
    };
    // SQLite's built-in NOCASE and LIKE fold only the 26 ASCII letters, so the "école" and "éC%"
    // cases need more than those. In the sorted cases É comes after Z, not beside E, and "A" is
    // missing from > 'a' because the two count as equal.
    const Case cases[] = {
        {"SELECT FullName FROM Product WHERE FullName = 'tools'", {}, {"Tools"}},
        {"SELECT FullName FROM Product WHERE FullName = ?", {"TOOLS"}, {"Tools"}},
        {"SELECT FullName FROM Product WHERE FullName = ?", {QString::fromUtf8("école")}, {QString::fromUtf8("École")}},
        {"SELECT FullName FROM Product WHERE FullName LIKE 'too%'", {}, {"Tools"}},
        {"SELECT FullName FROM Product WHERE FullName LIKE ?", {QString::fromUtf8("éC%")}, {QString::fromUtf8("École")}},
        {"SELECT FullName FROM Product WHERE FullName > 'a' ORDER BY FullName", {}, {"b", "Tools", "Z", QString::fromUtf8("École")}},
        {"SELECT FullName FROM Product ORDER BY FullName", {}, {"A", "b", "Tools", "Z", QString::fromUtf8("École")}},
        // Text a view computes compares the same way.
        {"SELECT FullName FROM Stock WHERE Taxable = 'y'", {}, {"Tools"}},
        {"SELECT FullName FROM Stock WHERE Taxable = ?", {"y"}, {"Tools"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowTexts(*conn, c.sql, c.binds), c.expected) << c.sql;
}

TEST_P(SchemaRules, NewRowsTakeTheDefaults)
{
    exec("INSERT INTO ReceiverDetail (ReceiverNomer) VALUES ('t')");
    // The two zeros are column defaults, while the dashes are Null: a quantity or status that was
    // not entered stays distinct from 0.
    EXPECT_EQ(RowTexts(*conn, "SELECT Transfer, PrintItemsGroup, ToDayReceiv, Status FROM ReceiverDetail"),
              QStringList{"0|0|-|-"});
    exec("INSERT INTO Product (FullName) VALUES ('x')");
    EXPECT_EQ(RowTexts(*conn, "SELECT NonStock, NonDepleting, TaxInv, HoldSales, SalesPrice FROM Product"),
              QStringList{"0|0|0|0|-"});
    // ImageI is given as Null only so that the insert names a column; the point is that ProductKey
    // fills itself with 0.
    exec("INSERT INTO ImageP (ImageI) VALUES (NULL)");
    EXPECT_EQ(RowTexts(*conn, "SELECT ProductKey FROM ImageP"), QStringList{"0"});
    // A Yes/No column is never empty.
    EXPECT_FALSE(conn->execute("INSERT INTO Product (FullName, NonStock) VALUES ('y', NULL)"));
}

TEST_P(SchemaRules, DuplicateDocumentNumberIsRefused)
{
    // Sales orders and estimates keep their own number in InvNomer too, so the same column name is
    // tested in three tables.
    const std::pair<const char*, const char*> numbers[] = {
        {"Invoice", "InvNomer"}, {"SOrder", "InvNomer"},         {"Estimate", "InvNomer"},
        {"Receiver", "ReceiverNomer"}, {"POrder", "POrdNomer"}, {"Payment", "PaymentNomer"},
        {"PaymentVen", "PaymentNomer"},
    };
    for (const auto& [table, column] : numbers) {
        // Table and column names cannot be bound as parameters, so they are put into the text and
        // only the number is bound.
        const QString insert = QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, column);
        EXPECT_TRUE(conn->execute(insert, {"N-1"})) << table;
        EXPECT_FALSE(conn->execute(insert, {"N-1"})) << table;
        EXPECT_FALSE(conn->execute(insert, {"n-1"})) << table << " (other letter case)";
        // A different number must still go in after two refusals, which also shows that a refused
        // insert leaves the connection usable.
        EXPECT_TRUE(conn->execute(insert, {"N-2"})) << table;
        EXPECT_EQ(RowTexts(*conn, QString("SELECT count(*) FROM %1").arg(table)), QStringList{"2"}) << table;
    }
    // Lines repeat their header's number.
    exec("INSERT INTO InvoiceDetail (InvNomer) VALUES ('N-1')");
    exec("INSERT INTO InvoiceDetail (InvNomer) VALUES ('N-1')");
}

TEST_P(SchemaRules, SeedingWritesTheDefaultRows)
{
    ASSERT_TRUE(SeedLookupTables(*conn));
    const QStringList itemTypes = RowTexts(*conn, "SELECT PKey, iType, ItemKey FROM ItemType ORDER BY PKey");
    // The size is asserted, not just expected, because at(6) and last() below need the rows to
    // exist.
    ASSERT_EQ(itemTypes.size(), 12);
    EXPECT_EQ(itemTypes.first(), "1|Service|1");
    EXPECT_EQ(itemTypes.at(6), "7|Group|7");
    EXPECT_EQ(itemTypes.last(), "12|Inventory Assembly|12");
    EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM ItemType WHERE PKey<>ItemKey"), QStringList{"0"});
    EXPECT_EQ(RowTexts(*conn, "SELECT StatusCode, StatusName FROM Status ORDER BY StatusCode"),
              (QStringList{"0|Approved", "1|Rental", "2|Returned", "3|Waiting", "4|Cancel"}));
    EXPECT_EQ(RowTexts(*conn, "SELECT PKey, FullName, WarehouseName FROM Warehouse"), QStringList{"1|_Wrenfold|-"});
    // "Due on receipt" stores zeros for its discount where the Net terms store Null, and the
    // strings keep the two apart as 0 and "-".
    EXPECT_EQ(RowTexts(*conn, "SELECT PaymentTerm, StdDueDays, DiscountPct, StdDiscountDays FROM PaymentTerms "
                              "ORDER BY PKey"),
              (QStringList{"1% 10 Net 30|30|1|10", "2% 10 Net 30|30|2.0234|10", "Due on receipt|0|0|0",
                           "Net 15|15|-|-", "Net 30|30|-|-", "Net 60|60|-|-"}));
    EXPECT_EQ(RowTexts(*conn, "SELECT PKey, JobStatus FROM JobStatus ORDER BY PKey"),
              (QStringList{"1|None", "2|Pending", "3|Awarded", "4|In progress", "5|Closed", "6|Not awarded"}));
    // The apostrophe checks that the text arrives whole, neither cut off nor doubled.
    EXPECT_EQ(RowTexts(*conn, "SELECT Comments FROM Comments ORDER BY PKey").value(1),
              "It's been a pleasure working with you!");
    EXPECT_EQ(RowTexts(*conn, "SELECT TaxCode, Taxable FROM SalesTaxCode ORDER BY PKey"),
              (QStringList{"Tax|1", "Non|0"}));
    EXPECT_EQ(RowTexts(*conn, "SELECT CustomerType, FullName FROM CustomerType ORDER BY PKey").value(1),
              "NonProfit|NonProfit");
    EXPECT_EQ(RowTexts(*conn, "SELECT JobType FROM JobType ORDER BY PKey"),
              (QStringList{"Extension", "New Construction", "Remodel", "Repairs"}));
    EXPECT_EQ(RowTexts(*conn, "SELECT PaymentMethod FROM PaymentMethod ORDER BY PKey").value(0), "American Express");
    EXPECT_EQ(RowTexts(*conn, "SELECT ShippingMethod FROM ShipMethod ORDER BY PKey").value(4), "US Mail");
    for (const char* empty : {"Company", "LastNum", "Users", "Template"})
        EXPECT_EQ(RowTexts(*conn, QString("SELECT count(*) FROM %1").arg(empty)), QStringList{"0"}) << empty;

    // Seeding a filled database meets the status codes already there and writes nothing.
    EXPECT_FALSE(SeedLookupTables(*conn));
    // Six is the count left by the first run; remarks added by a second run that was not undone
    // would raise it.
    EXPECT_EQ(RowTexts(*conn, "SELECT count(*) FROM Comments"), QStringList{"6"});
}

class Seeding : public SchemaTest {
protected:
    Seeding() : SchemaTest(Objects::Tables) {}
};

// Item types overwrite what is stored in key order and add the missing ones.
TEST_P(Seeding, ItemTypesAreOverwrittenInStoredOrder)
{
    // The stored ItemKey values run against the key order, 99 before 98. Matching by ItemKey would
    // swap the first two types, but row 1 must become Service and row 2 Inventory Part, with ten
    // more rows added to reach 12.
    exec("INSERT INTO ItemType (iType, ItemKey) VALUES ('old one', 99)");
    exec("INSERT INTO ItemType (iType, ItemKey) VALUES ('old two', 98)");
    ASSERT_TRUE(SeedLookupTables(*conn));
    const QStringList rows = RowTexts(*conn, "SELECT PKey, iType, ItemKey FROM ItemType ORDER BY PKey");
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows.mid(0, 3), (QStringList{"1|Service|1", "2|Inventory Part|2", "3|Non-Inventory Part|3"}));
}

TEST_P(Seeding, WritesNothingAndShowsTheErrorList)
{
    // With one target table gone, seeding must fail part of the way through, and the tables
    // checked below must be empty whether their turn came before or after it.
    exec("DROP TABLE ShipMethod");
    EXPECT_FALSE(SeedLookupTables(*conn));
    // The errors must still be readable after the work has been undone, since the caller shows
    // them.
    EXPECT_FALSE(conn->errors().isEmpty());
    for (const char* table : {"ItemType", "Comments", "PaymentTerms", "Status", "Warehouse"})
        EXPECT_EQ(RowTexts(*conn, QString("SELECT count(*) FROM %1").arg(table)), QStringList{"0"}) << table;

}

class SqlitePlans : public SchemaTest {};

// The stock sums read the covering indexes alone (an item's key, status, marker, quantity, price).
TEST_P(SqlitePlans, StockSumsUseTheCoveringIndexes)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "query plans are engine specific";
    // Joins the plan's rows into one text, so a check finds a step wherever the planner puts it.
    auto plan = [&](const QString& sql) { return RowTexts(*conn, "EXPLAIN QUERY PLAN " + sql).join('\n'); };
    EXPECT_TRUE(plan("SELECT * FROM PurchasePr").contains("COVERING INDEX ReceiverDetail_Stock"));
    EXPECT_TRUE(plan("SELECT * FROM SalePr").contains("COVERING INDEX InvoiceDetail_Stock"));
    const QString one = plan("SELECT * FROM Stock WHERE FullName = 'x'");
    EXPECT_TRUE(one.contains("INDEX Product_FullName")) << one.toStdString();
    // "(ProductKey=?)" means the index is searched for one product. The two plans above ask only
    // for a covering index and would also accept a walk through all of it.
    EXPECT_TRUE(one.contains("COVERING INDEX ReceiverDetail_Stock (ProductKey=?)")) << one.toStdString();
    EXPECT_TRUE(one.contains("COVERING INDEX InvoiceDetail_Stock (ProductKey=?)")) << one.toStdString();
    // SQLite writes SCAN for a full pass and SEARCH for a lookup, so one SCAN anywhere means that
    // reading a single item slows down as the tables grow.
    EXPECT_FALSE(one.contains("SCAN")) << one.toStdString();
    // A transfer's incoming rows, read by every save of it, without a pass over all received rows.
    const QString incoming = plan("SELECT RecDetKey FROM ReceiverDetail WHERE Transfer = 5 AND Transfer > 0 ORDER BY RecDetKey");
    EXPECT_TRUE(incoming.contains("INDEX ReceiverDetail_Transfer (Transfer=?)")) << incoming.toStdString();
}

// gtest runs TEST_P bodies only for suites that are instantiated, so a new fixture class needs its
// own line here.
STOCKLANE_BOTH_ENGINES(SchemaBuild);
STOCKLANE_BOTH_ENGINES(SchemaRules);
STOCKLANE_BOTH_ENGINES(Seeding);
STOCKLANE_BOTH_ENGINES(SqlitePlans);

} // namespace
