/*
 * Checks the texts of the database views and compares the two engines that run them. The first
 * tests need no database: they look names up in the registry and expand the case-insensitive marks
 * for each dialect. The others create a test database and its objects before they query: a
 * parameterised suite reads computed text, one test reads SQLite's query plans, and the last loads
 * the same fixture rows into SQLite and PostgreSQL and compares column names and sorted rows view
 * by view. Those rows must be loaded before the comparison, because a view that gives none fails
 * it.
 */
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/viewregistry.h"
#include "database/viewtemplate.h"
#include "core/data/dialect.h"
#include "viewfixture.h"

#include <algorithm>

namespace {
// The views of customer and vendor balances, payments, documents and reports.
QStringList documentViewNames()
{
    // A name defined in two groups stays in the list twice, so the caller can detect it.
    QStringList names;
    for (const auto& group : {BalanceViewTexts(), PaymentViewTexts(), DocumentViewTexts(), ReportViewTexts()})
        names += group.keys();
    names.sort();
    return names;
}

TEST(ViewTexts, EveryDocumentViewIsRegisteredOnceInCreationOrder)
{
    QStringList names = documentViewNames();
    // The total over the four groups; adding or dropping a view in one of them changes it.
    EXPECT_EQ(names.size(), 48);
    // removeDuplicates() returns how many names it removed, so 0 means that no two groups share a
    // view.
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (const QString& name : names) {
        // The assertion must precede the reads below, which dereference the pointer.
        const ViewText* v = FindView(name);
        ASSERT_NE(v, nullptr) << name.toStdString();
        EXPECT_TRUE(v->sqlite.startsWith("CREATE VIEW " + name + " AS ")) << name.toStdString();
        EXPECT_TRUE(v->postgres.startsWith("CREATE VIEW " + name + " AS ")) << name.toStdString();
        EXPECT_TRUE(ViewCreationOrder().contains(name)) << name.toStdString();
    }
}

TEST(ViewTexts, CaseInsensitiveMarksExpandPerEngine)
{
    // In the last case the doubled quote keeps 'it''s' one literal, and the inner mark expands as
    // well as the outer: ci(b) becomes (b) COLLATE NOCASE, with a second COLLATE NOCASE after the
    // outer parenthesis.
    const struct {
        QString text, sqlite, postgres;
    } cases[] = {
        {"ci(coalesce(a,' ')) AS x", "(coalesce(a,' ')) COLLATE NOCASE AS x", "(coalesce(a,' '))::citext AS x"},
        // Parentheses and marks inside quotes are text; a name ending in "ci" is no mark.
        {"ci(a || ')ci(') AS x, bci(b)", "(a || ')ci(') COLLATE NOCASE AS x, bci(b)", "(a || ')ci(')::citext AS x, bci(b)"},
        {"ci(case a when 'it''s' then 'y' else ci(b) end)", "(case a when 'it''s' then 'y' else (b) COLLATE NOCASE end) COLLATE NOCASE",
         "(case a when 'it''s' then 'y' else (b)::citext end)::citext"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandCaseInsensitive(c.text, Dialect::sqlite()).toStdString(), c.sqlite.toStdString());
        EXPECT_EQ(ExpandCaseInsensitive(c.text, Dialect::postgres()).toStdString(), c.postgres.toStdString());
    }
}

class ComputedText : public ViewFixtureTest {};

// Text the views compute compares like stored text, without regard to case.
TEST_P(ComputedText, ComparesWithoutRegardToCase)
{
    // The literals differ from the view's text in case alone: 'acme' must find the rows that show
    // Acme, and '#sn1' the serial SN1. The underscore in '_COMPANY' is plain text, as = knows no
    // wildcards.
    ExpectViewRows(*conn, {
        {"SELECT CustomerKey FROM CustomerBalance1 WHERE InActive = 'YES'", {"2"}},
        {"SELECT InvKey FROM InvPay WHERE CustomerName = 'acme' ORDER BY InvKey", {"1", "2", "4"}},
        {"SELECT InvDetKey FROM InvoiceDetailq WHERE DescriptionS = 'WIDGET BLUE; SERIAL #sn1'", {"1"}},
        {"SELECT RecDetKey FROM ReceivReport2 WHERE VendorName = 'ASSEMBLY'", {"2"}},
        {"SELECT InvNomer FROM SalesReport WHERE Location = '_COMPANY' ORDER BY InvNomer", {"I-1", "I-404"}},
    });
}

STOCKLANE_BOTH_ENGINES(ComputedText);

// On SQLite a document or party read by key searches indexes only, and a whole list scans its
// header table once: each sum searches an index instead of scanning or aggregating its rows
// once per header.
TEST(ViewPlans, SumsSearchTheirIndexesOnSqlite)
{
    auto db = TestDatabase::create(Engine::SQLite);
    ASSERT_TRUE(db);
    auto conn = db->connect();
    // Without a connection the && stops before CreateDatabaseObjects, so the message tests conn
    // again before it asks for the errors.
    ASSERT_TRUE(conn && CreateDatabaseObjects(*conn)) << (conn ? ErrorsText(*conn).toStdString() : "");
    auto plan = [&](const QString& sql) { return RowTexts(*conn, "EXPLAIN QUERY PLAN " + sql).join('\n'); };
    const struct {
        QString sql;
        int scans;
    } cases[] = {
        {"SELECT * FROM CustomerBalance WHERE CustomerKey = 1", 0},
        {"SELECT * FROM VendorBalance WHERE CustomerKey = 1", 0},
        {"SELECT * FROM InvPay WHERE InvKey = 1", 0},
        {"SELECT * FROM OrderSale WHERE InvKey = 1", 0},
        {"SELECT * FROM SOrderReport WHERE InvKey = 1", 0},
        {"SELECT * FROM POrderPay WHERE InvKey = 1", 0},
        {"SELECT * FROM ReceivPay WHERE InvKey = 1", 0},
        {"SELECT * FROM CustomerBalance2", 1},
        {"SELECT * FROM VendorBalance1", 1},
        {"SELECT * FROM InvPay2", 1},
        {"SELECT * FROM InvPay0", 1},
        {"SELECT * FROM OrderSale0", 1},
        {"SELECT * FROM PaymentApply", 1},
        {"SELECT * FROM PaymentAppVen", 1},
        {"SELECT * FROM ReceivListReport", 1},
    };
    for (const auto& c : cases) {
        // The plan has one row per step, and a step that uses an index to find rows reads SEARCH,
        // so counting SCAN counts the full passes: 0 for a read by key, 1 for a whole list.
        const QString p = plan(c.sql);
        EXPECT_EQ(p.count("SCAN"), c.scans) << c.sql.toStdString() << "\n" << p.toStdString();
        // An automatic index is built while the query runs, and a co-routine runs a subquery as a
        // row source of its own. Either fails the test even when the number of scans is right.
        EXPECT_FALSE(p.contains("AUTOMATIC") || p.contains("CO-ROUTINE")) << c.sql.toStdString() << "\n"
                                                                          << p.toStdString();
    }
}

// Every view gives the same columns and the same rows on both engines.
TEST(ViewEngines, EveryViewGivesTheSameRowsOnBothEngines)
{
    if (!PostgresAvailable())
        GTEST_SKIP() << "no PostgreSQL server";
    InstallSchemaInfo(); // dates of SQLite come back as dates by the catalogue's column kinds
    auto lite = TestDatabase::create(Engine::SQLite);
    auto pg = TestDatabase::create(Engine::PostgreSQL);
    ASSERT_TRUE(lite && pg);
    auto liteConn = lite->connect();
    auto pgConn = pg->connect();
    ASSERT_TRUE(liteConn && pgConn);
    // The loop borrows raw pointers; liteConn and pgConn keep the connections open for the
    // comparisons below.
    for (Connection* c : {liteConn.get(), pgConn.get()})
        ASSERT_TRUE(CreateDatabaseObjects(*c) && FillViewFixture(*c)) << ErrorsText(*c).toStdString();

    // WHERE 1=0 gives the column names without reading rows.
    auto columns = [](Connection& c, const QString& view) {
        return ColumnNames(c, "SELECT * FROM " + view + " WHERE 1=0").join(',').toStdString();
    };
    // Sorting here, not with ORDER BY, gives both lists one order, whatever collation the engine
    // uses.
    auto sortedRows = [](Connection& c, const QString& view) {
        QStringList rows = RowTexts(c, "SELECT * FROM " + view);
        rows.sort();
        return rows;
    };
    for (const ViewText& v : AllViews()) {
        const QString& view = v.name;
        SCOPED_TRACE(view.toStdString());
        EXPECT_EQ(columns(*liteConn, view), columns(*pgConn, view));
        const QStringList liteRows = sortedRows(*liteConn, view);
        // Two empty results would compare equal and prove nothing, so the fixture must give rows
        // for each registered view.
        EXPECT_FALSE(liteRows.isEmpty());
        EXPECT_EQ(liteRows.join('\n').toStdString(), sortedRows(*pgConn, view).join('\n').toStdString());
    }
}
} // namespace
