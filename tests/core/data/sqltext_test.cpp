// Reading SQL text: the table edits go to, placeholders for PostgreSQL, spellings of names.
#include "core/data/dbinternal.h"

#include <gtest/gtest.h>

// A select whose rows belong to one table yields that name without brackets or quotes. A join, a
// comma list, a subquery in FROM, GROUP BY, UNION or a statement that is not a select yields empty
// text, because no single table could take an edit. A subquery in WHERE does not count against the
// outer table, and neither does a plain count(*).
TEST(SqlText, BaseTableIsTheSingleTableAfterFrom)
{
    const struct {
        const char* sql;
        // Empty means that no single table can be named.
        const char* table;
    } cases[] = {
        {"select * from Customer", "Customer"},
        {"SELECT CustomerKey, FullName FROM Customer WHERE Sublevel = 0 ORDER BY FullName", "Customer"},
        {"select c.* from Customer c where c.x = 1", "Customer"},
        {"select * from Customer as c", "Customer"},
        {"select * from [Invoice Detail] where InvKey = ?", "Invoice Detail"},
        {"select * from \"Product\" limit 5", "Product"},
        {"select count(*) from Product", "Product"},
        {"select * from Product where ProductKey in (select ProductKey from InvoiceDetail)", "Product"},
        {"select * from Invoice i join Customer c on c.CustomerKey = i.CustomerKey", ""},
        {"select * from Invoice i left join Customer c on 1 = 1", ""},
        {"select * from Invoice, Customer", ""},
        {"select * from (select * from Invoice) x", ""},
        {"select Status, count(*) from Invoice group by Status", ""},
        {"select 1 from a union select 1 from b", ""},
        {"update Invoice set x = 1", ""},
        {"select 1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbi::baseTableOf(c.sql).toStdString(), c.table) << c.sql;
}

TEST(SqlText, PlaceholdersAreNumberedOutsideLiteralsAndComments)
{
    // Each skipped region ends by its own rule. The doubled quote in 'it''s ?' does not close the
    // literal, and in E'\' ?' the backslash keeps the second quote inside it. A line comment ends
    // at the newline, so the mark after it becomes $2, and a $tag$ body runs to the same tag.
    const struct {
        const char* sql;
        const char* expected;
        int count;
    } cases[] = {
        {"select * from t where a = ? and b = ?", "select * from t where a = $1 and b = $2", 2},
        {"select '?' , ? from t", "select '?' , $1 from t", 1},
        {"select 'it''s ?', ?", "select 'it''s ?', $1", 1},
        {"select E'\\' ?', ?", "select E'\\' ?', $1", 1},
        {"select \"a?\" from t where x = ?", "select \"a?\" from t where x = $1", 1},
        {"select ? -- what?\n, ?", "select $1 -- what?\n, $2", 2},
        {"select /* ? */ ?", "select /* ? */ $1", 1},
        {"select $$ ? $$, ?", "select $$ ? $$, $1", 1},
        {"select $tag$ ? $tag$, ?", "select $tag$ ? $tag$, $1", 1},
        {"select 'Ünï ?', ?", "select 'Ünï ?', $1", 1},
    };
    for (const auto& c : cases) {
        // Starts at -1, so a call that never sets the count fails the check below.
        int n = -1;
        // The result is compared as UTF-8 bytes, so the accented letters must come through the
        // rewrite unchanged.
        EXPECT_EQ(dbi::numberedPlaceholders(QString::fromUtf8(c.sql), &n), QByteArray(c.expected)) << c.sql;
        EXPECT_EQ(n, c.count) << c.sql;
    }
}

TEST(SqlText, SpellingsPreferTheCapitalisedForm)
{
    // Keys are lower case and values keep a written spelling. Here invkey comes first in plain
    // lower case, and the later InvKey still replaces it.
    const auto s = dbi::identifierSpellings("select invkey, InvKey, \"Quoted Name\", x AS Total from Invoice -- Ignored");
    EXPECT_EQ(s.value("invkey"), "InvKey");
    EXPECT_EQ(s.value("quoted name"), "Quoted Name");
    EXPECT_EQ(s.value("total"), "Total");
    EXPECT_EQ(s.value("invoice"), "Invoice");
    EXPECT_FALSE(s.contains("ignored"));
}

TEST(SqlText, RelationsAreTheNamesAfterFromJoinAndTheCommasOfAFromList)
{
    // Names come in the order they are met, without schema prefix or brackets, and include those
    // inside subqueries. A comma counts only within a FROM list, so the one in "order by a.x, c.y"
    // adds nothing.
    const struct {
        const char* sql;
        const char* relations;
    } cases[] = {
        {"select * from Stock", "Stock"},
        {"select * from public.Stock s where s.IType = 'x'", "Stock"},
        {"SELECT * FROM ((ReceiverDetail LEFT JOIN Receiver ON a = b) LEFT JOIN Vendor ON c = d)",
         "ReceiverDetail,Receiver,Vendor"},
        {"select a.x from Invoice a, Customer c where a.k = c.k order by a.x, c.y", "Invoice,Customer"},
        {"select * from Product where ProductKey in (select ProductKey from InvoiceDetail)", "Product,InvoiceDetail"},
        {"select * from (select * from [Invoice Detail]) x", "Invoice Detail"},
        {"select extract(year from d) as y from Invoice", "d,Invoice"}, // a stray FROM costs nothing
        {"select 1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbi::sqlNames(c.sql).relations.join(',').toStdString(), c.relations) << c.sql;
}

TEST(SqlText, AliasesKeepTheirWrittenSpelling)
{
    const auto n = dbi::sqlNames("select ItemType.iType AS IType, count(*) as Cnt, x \"Bare\" from ItemType AS T");
    // The alias IType wins over the column's own spelling iType, although both share the
    // lower-case key.
    EXPECT_EQ(n.aliases.value("itype"), "IType");
    EXPECT_EQ(n.aliases.value("cnt"), "Cnt");
    EXPECT_FALSE(n.aliases.contains("bare")); // without AS the name is not read as an alias
}

TEST(SqlText, IsoDatesParseAndOthersDoNot)
{
    // A missing time means midnight, missing seconds mean zero, and .250 is 250 milliseconds. The
    // whole text must be a real date: 30 February, hour 25 and a trailing x each give the invalid
    // QDateTime, which compares equal to another invalid one.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2025-01-05", QDateTime(QDate(2025, 1, 5), QTime(0, 0))},
        {"2025-01-05 14:30:15", QDateTime(QDate(2025, 1, 5), QTime(14, 30, 15))},
        {"2025-01-05T14:30", QDateTime(QDate(2025, 1, 5), QTime(14, 30))},
        {"2025-01-05 14:30:15.250", QDateTime(QDate(2025, 1, 5), QTime(14, 30, 15, 250))},
        {"2025-02-30", QDateTime()},
        {"01/05/2025", QDateTime()},
        {"2025-01-05 25:00:00", QDateTime()},
        {"2025-01-05x", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbi::parseIsoDateTime(c.text, int(qstrlen(c.text))), c.expected) << c.text;
}
