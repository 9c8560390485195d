// Dialect: each expression it writes runs on its engine with the same result.
#include "core/dialect.h"
#include "support/testdb.h"

TEST(Dialect, SqliteDateTextDropsAMidnightTime)
{
    // Only an exact midnight loses its time; one second later the full form is written.
    EXPECT_EQ(Dialect::sqliteDateText(QDateTime(QDate(2025, 1, 5), QTime(0, 0))), "2025-01-05");
    EXPECT_EQ(Dialect::sqliteDateText(QDateTime(QDate(2025, 1, 5), QTime(0, 0, 1))), "2025-01-05 00:00:01");
    EXPECT_EQ(Dialect::sqliteDateText(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))), "2025-12-31 23:59:59");
    EXPECT_FALSE(Dialect::forKind(0).isServer());
    EXPECT_FALSE(Dialect::forKind(5).isServer());
    EXPECT_FALSE(Dialect::forKind(3).isServer());
    EXPECT_TRUE(Dialect::forKind(2).isServer());
}

class DialectTest : public EngineTest {};

TEST_P(DialectTest, ExpressionsGiveTheSameResultsOnBothEngines)
{
    const Dialect& d = conn->dialect();
    // The column types come from the dialect, so one test body serves each engine. Nothing below
    // can run without the table, hence ASSERT.
    ASSERT_TRUE(conn->execute("create table T (K " + d.keyColumnType() + ", S " + d.textType(10) + ", M " + d.memoType() +
                              ", N " + d.doubleType() + ", I " + d.integerType() + ", Y " + d.yesNoType() + ", D " +
                              d.dateType() + ", B " + d.binaryType() + ")"))
        << conn->errors().value(0).description.toStdString();
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    const QByteArray blob("\x00\x01\xFFz", 4);
    // M is bound as null so that ifNull has something to replace. Y is left out, so the 0 expected
    // from it must come from the column's declaration; a null would read as empty text.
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
    // Comparing as text keeps the numeric type that a driver returns out of the result.
    for (const auto& c : cases)
        EXPECT_EQ(conn->scalar("select " + c.expr + " from T").toString(), c.expected.toString()) << c.expr.toStdString();
    // The stored moment is 5 January 10:30, so it lies after that day's literal, which means
    // midnight, and is not equal to it.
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

STOCKLANE_BOTH_ENGINES(DialectTest);
