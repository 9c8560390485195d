// Dialect: each expression it writes runs on its engine with the same result.
#include "core/data/dialect.h"

#include "core/data/recordset.h"
#include "support/testdb.h"

// Checks the SQL fragments a Dialect writes, partly as plain text and partly by pasting them into
// statements that run on a live connection. The first test needs no database; the DialectTest
// cases run once per engine, on the connection the EngineTest fixture provides as conn. They build
// their table from the dialect's own column types, so a wrong type name fails before any
// expression is tried.
TEST(Dialect, SqliteDateTextDropsAMidnightTime)
{
    EXPECT_EQ(Dialect::sqliteDateText(QDateTime(QDate(2025, 1, 5), QTime(0, 0))), "2025-01-05");
    EXPECT_EQ(Dialect::sqliteDateText(QDateTime(QDate(2025, 1, 5), QTime(0, 0, 1))), "2025-01-05 00:00:01");
    EXPECT_EQ(Dialect::sqliteDateText(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))), "2025-12-31 23:59:59");
    // Compared by address: forKind hands out the shared instances, and only kind 2 is PostgreSQL.
    for (int kind : {0, 1, 3, 4, 5})
        EXPECT_EQ(&Dialect::forKind(kind), &Dialect::sqlite()) << kind;
    EXPECT_EQ(&Dialect::forKind(2), &Dialect::postgres());
    // The first argument is the SQLite text, the second the PostgreSQL one.
    EXPECT_EQ(Dialect::sqlite().engineText("a", "b"), "a");
    EXPECT_EQ(Dialect::postgres().engineText("a", "b"), "b");
}

class DialectTest : public EngineTest {};

TEST_P(DialectTest, ExpressionsGiveTheSameResultsOnBothEngines)
{
    const Dialect& d = conn->dialect();
    ASSERT_TRUE(conn->execute("create table T (K " + d.keyColumnType() + ", S " + d.textType(10) + ", M " + d.memoType() +
                              ", N " + d.doubleType() + ", I " + d.integerType() + ", Y " + d.yesNoType() + ", D " +
                              d.dateType() + ", B " + d.binaryType() + ")"))
        << conn->errors().value(0).description.toStdString();
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end, leaving an empty array.
    const QByteArray blob("\x00\x01\xFFz", 4);
    // K and Y are not named, so the key column fills itself and Y takes the default that the cases
    // below read as 0. M is stored as Null for the ifNull case.
    ASSERT_TRUE(conn->execute("insert into T (S, M, N, I, D, B) values (?, ?, ?, ?, ?, ?)",
                              {"ab", QVariant(), 10, 4, QDateTime(QDate(2025, 1, 5), QTime(10, 30)), blob}));
    const struct {
        QString expr;
        QVariant expected;
    } cases[] = {
        {d.ifNull("M", "'none'"), "none"},
        {d.iif("N > 5", "'big'", "'small'"), "big"},
        {d.concat("S", "'cd'"), "abcd"},
        {"N / I", 2.5}, // REAL / double precision keeps fractions
        {"Y", 0},
        {"count(*)", 1},
    };
    // Compared as text, so the engines may return different value types as long as they print
    // alike: 10 / 4 must read "2.5", where integer division would give "2".
    for (const auto& c : cases)
        EXPECT_EQ(conn->scalar("select " + c.expr + " from T").toString(), c.expected.toString()) << c.expr.toStdString();
    // D holds 5 January at 10:30 and a date literal stands for midnight. So D is greater than the
    // literal of its own day and not equal to it; finding a whole day takes a range.
    const struct {
        QString where;
        int count;
    } dates[] = {
        {"D > " + d.dateLiteral(QDate(2025, 1, 5)), 1},
        {"D < " + d.dateLiteral(QDate(2025, 1, 6)), 1},
        {"D = " + d.dateTimeLiteral(QDateTime(QDate(2025, 1, 5), QTime(10, 30))), 1},
        {"D = " + d.dateLiteral(QDate(2025, 1, 5)), 0},
    };
    for (const auto& c : dates)
        EXPECT_EQ(conn->scalar("select count(*) from T where " + c.where).toInt(), c.count) << c.where.toStdString();
    EXPECT_EQ(conn->scalar("select B from T").toByteArray(), blob);
}

// What the schema, numbering and recordset code ask of the dialect runs on its engine: the
// prelude of a new database, the lock of a table in a transaction, quoted identifiers of
// mixed-case names, case-insensitive computed text.
TEST_P(DialectTest, SchemaLockAndIdentifierRulesRunOnTheirEngine)
{
    const Dialect& d = conn->dialect();
    EXPECT_EQ(&d, engine() == Engine::PostgreSQL ? &Dialect::postgres() : &Dialect::sqlite());
    for (const QString& statement : d.schemaPrelude())
        ASSERT_TRUE(conn->execute(statement)) << statement.toStdString();
    ASSERT_TRUE(conn->execute("create table LastNum (InvNomer " + d.textType(20) + ", OtherNomer " + d.textType(20) + ")"));
    // PostgreSQL accepts LOCK TABLE only inside a transaction. The insert that follows shows that
    // the lock does not shut out the connection holding it.
    ASSERT_TRUE(conn->beginTrans());
    EXPECT_TRUE(conn->execute(d.lockTableStatement("LastNum", "InvNomer"))) << conn->errors().value(0).description.toStdString();
    EXPECT_TRUE(conn->execute("insert into LastNum (InvNomer) values ('0000001')"));
    EXPECT_TRUE(conn->commitTrans());

    // The table was created with unquoted names, which PostgreSQL folds to lower case. Quoting
    // "InvNomer" with its capitals kept would therefore find no such column there.
    EXPECT_EQ(conn->scalar("select " + d.quoteIdentifier("InvNomer") + " from " + d.quoteIdentifier("LastNum")).toString(),
              "0000001");
    // The computed text is "0000001A", so the row is counted only if case is ignored.
    EXPECT_EQ(conn->scalar("select count(*) from LastNum where " + d.caseInsensitiveText("InvNomer || 'A'") + " = '0000001a'")
                  .toInt(),
              1);
}

STOCKLANE_BOTH_ENGINES(DialectTest);
