// Blank lines in a document's line recordset, and the stock of an item per vendor.
#include "core/doclines.h"

#include "lookupfixture.h"
#include "core/base/apperror.h"
#include "core/data/dialect.h"

class DocLinesTest : public LookupDbTest {
protected:
    // A line recordset of invoice "1" with the given product codes, at line `current` (1-based).
    std::unique_ptr<Recordset> lines(const QStringList& codes, int current)
    {
        // Key and quantity both count from 1, so code "b" has quantity 2 and a shifted line can be
        // recognised by its numbers. InvDetKey is left to the database, and ordering by it gives
        // the order of insertion.
        for (int i = 0; i < codes.size(); ++i)
            exec("insert into InvoiceDetail (InvNomer, ProductKey, ProductCode, Quantity, UnitPrice, PrintItemsGroup) "
                 "values ('1', ?, ?, ?, 2.5, 1)",
                 {i + 1, codes[i], i + 1});
        auto rs = std::make_unique<Recordset>();
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(rs->open("select InvDetKey, InvNomer, ProductKey, ProductCode, Quantity, UnitPrice, PrintItemsGroup "
                             "from InvoiceDetail order by InvDetKey",
                             *conn, CursorType::Static, LockType::BatchOptimistic))
            << errorText().toStdString();
        if (current > 0)
            rs->setAbsolutePosition(current);
        else
        {
            // Stepping on from the last line leaves the cursor at eof, which is how a set without
            // a current line is made.
            rs->moveLast();
            rs->moveNext();
        }
        return rs;
    }

    // Each line as "code:qty:group:invnomer"; a blank line reads "~:0:0:~".
    static QStringList contents(Recordset& rs)
    {
        QStringList out;
        // The walk leaves the cursor at eof, so a test must check the current position before it
        // calls this.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // Null reads as "~", which keeps it apart from empty text and from 0.
            auto text = [&](const char* f) {
                const QVariant v = rs.value(f);
                return v.isNull() || !v.isValid() ? QString("~") : v.toString();
            };
            // Going through double gives "1" for a whole number whether the column arrives as an
            // integer or a real.
            auto number = [&](const char* f) {
                const QVariant v = rs.value(f);
                return v.isNull() || !v.isValid() ? QString("~") : QString::number(v.toDouble());
            };
            out << text("ProductCode") + ":" + number("Quantity") + ":" + number("PrintItemsGroup") + ":" + text("InvNomer");
        }
        return out;
    }
};

TEST_P(DocLinesTest, InsertBlankLinesBeforeOrAfterTheCurrentLine)
{
    // The current line stays the same line of goods and moves down by the lines put above it: c at
    // 3 with two blanks before it ends at 5. Inserting after the last line leaves no current line,
    // and a count of 0 changes nothing.
    const struct {
        int current; // 0: past the last line
        int count;
        bool after;
        QStringList expected;
        // A value above the new line count means eof: 7 in the second case, where there are 6
        // lines.
        int currentAfter;
    } cases[] = {
        {3, 2, false, {"a:1:1:1", "b:2:1:1", "~:0:0:~", "~:0:0:~", "c:3:1:1", "d:4:1:1", "e:5:1:1"}, 5},
        {5, 1, true, {"a:1:1:1", "b:2:1:1", "c:3:1:1", "d:4:1:1", "e:5:1:1", "~:0:0:~"}, 7},
        {1, 1, false, {"~:0:0:~", "a:1:1:1", "b:2:1:1", "c:3:1:1", "d:4:1:1", "e:5:1:1"}, 2},
        {2, 0, false, {"a:1:1:1", "b:2:1:1", "c:3:1:1", "d:4:1:1", "e:5:1:1"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current * 100 + c.count * 10 + c.after);
        exec("delete from InvoiceDetail");
        auto rs = lines({"a", "b", "c", "d", "e"}, c.current);
        QList<qlonglong> keys;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            keys << rs->value(0).toLongLong();
        // Collecting the keys ran the cursor to eof, so the line under test has to be made current
        // again.
        rs->setAbsolutePosition(c.current);
        InsertBlankLines(*rs, c.count, c.after);
        // Must come before contents(), which moves the cursor.
        if (c.currentAfter <= rs->recordCount())
            EXPECT_EQ(rs->absolutePosition(), c.currentAfter);
        else
            EXPECT_TRUE(rs->eof());
        EXPECT_EQ(contents(*rs), c.expected);
        // The stored line keys stay where they were.
        QList<qlonglong> after;
        // The rows at the first five positions still have their old keys, so the contents move
        // down through the rows and the extra rows stand at the end. In the first case the third
        // row keeps its key but is now blank, and c is found in the fifth.
        for (rs->moveFirst(); !rs->eof() && after.size() < keys.size(); rs->moveNext())
            after << rs->value(0).toLongLong();
        EXPECT_EQ(after, keys);
    }
}

// No current line: past the last line the new lines are added at the end untouched; before
// the first line (a cursor moved back past it) they go on top, and no line is overwritten.
TEST_P(DocLinesTest, InsertWithoutACurrentLine)
{
    const struct {
        bool beforeFirst;
        bool after;
        QStringList expected;
        int currentAfter; // 0: past the last line
    } cases[] = {
        {false, false, {"a:1:1:1", "b:2:1:1", "c:3:1:1", "~:~:~:~", "~:~:~:~"}, 0},
        {true, false, {"~:0:0:~", "~:0:0:~", "a:1:1:1", "b:2:1:1", "c:3:1:1"}, 3},
        {true, true, {"~:0:0:~", "~:0:0:~", "a:1:1:1", "b:2:1:1", "c:3:1:1"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beforeFirst * 10 + c.after);
        exec("delete from InvoiceDetail");
        auto rs = lines({"a", "b", "c"}, c.beforeFirst ? 1 : 0);
        if (c.beforeFirst)
            rs->movePrevious();
        // Without this check a wrong starting position would test the ordinary insertion instead.
        ASSERT_TRUE(c.beforeFirst ? rs->bof() : rs->eof());
        InsertBlankLines(*rs, 2, c.after);
        // With lines added at the end, both eof and the last line are accepted as the final
        // position.
        if (c.currentAfter > 0)
            EXPECT_EQ(rs->absolutePosition(), c.currentAfter);
        else
            EXPECT_TRUE(rs->eof() || rs->absolutePosition() == rs->recordCount());
        EXPECT_EQ(contents(*rs), c.expected);
    }
}

// Lines written row by row that the database refuses: the error is raised to the caller's
// error box and no stored line changes.
TEST_P(DocLinesTest, ALineTheDatabaseRefusesIsRaised)
{
    const Dialect& d = conn->dialect();
    // Code is NOT NULL, so a line blanked to null cannot be stored.
    exec("create table StrictLines (LineKey " + d.keyColumnType() + ", Code " + d.textType(10) + " NOT NULL, Qty "
         + d.doubleType() + ")");
    exec("insert into StrictLines (Code, Qty) values ('a', 1), ('b', 2), ('c', 3)");
    Recordset rs;
    ASSERT_TRUE(rs.open("select * from StrictLines order by LineKey", *conn, CursorType::Static, LockType::Optimistic));
    rs.setAbsolutePosition(2);
    EXPECT_THROW(InsertBlankLines(rs, 1, false), AppError);
    // Read with a new query, so this shows what the database holds and not what the recordset has
    // in memory.
    EXPECT_EQ(rows("select Code, Qty from StrictLines order by LineKey"), (QStringList{"a|1", "b|2", "c|3"}));
}

TEST_P(DocLinesTest, InsertIntoAnEmptySetAddsUntouchedLines)
{
    auto rs = lines({}, 0);
    InsertBlankLines(*rs, 2, false);
    EXPECT_EQ(rs->recordCount(), 2);
    // With no line to move, quantity and group stay null instead of becoming 0.
    EXPECT_EQ(contents(*rs), (QStringList{"~:~:~:~", "~:~:~:~"}));
}

TEST_P(DocLinesTest, VendorStockIsUsedUpFirstInFirstOut)
{
    exec("insert into Vendor (VendorNomer, FullName) values ('A', 'Vendor A'), ('B', 'Vendor B'), ('C', 'Vendor C')");
    // The keys are assigned by the database, so they are read back by name.
    const qlonglong a = scalar("select VendorKey from Vendor where FullName='Vendor A'").toLongLong();
    const qlonglong b = scalar("select VendorKey from Vendor where FullName='Vendor B'").toLongLong();
    const qlonglong c = scalar("select VendorKey from Vendor where FullName='Vendor C'").toLongLong();
    exec("insert into Receiver (ReceiverNomer, Vendor, Date) values ('R1', ?, '2024-01-01'), ('R2', ?, '2024-02-01'), "
         "('R3', ?, '2024-03-01'), ('R4', ?, '2024-04-01')",
         {a, b, c, c});
    // A 10 (oldest), B 5, C 4 (and a cancelled 100 from C that counts for nothing).
    exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Quantity, Status) values "
         "('R1', 9, 10, 10, 0), ('R2', 9, 5, 5, NULL), ('R3', 9, 4, 4, 1), ('R4', 9, 100, 100, 4)");
    // 12 sold marked for A: A's 10, then 2 of the oldest receipt with stock left (B's).
    exec("insert into InvoiceDetail (InvNomer, ProductKey, Quantity, VendorK, Status) values "
         "('S1', 9, 12, ?, 0), ('S2', 9, 50, 0, 2)",
         {a});
    QStringList got;
    // A vendor whose stock is used up is still listed, with 0 remaining. The sale S2 of 50 with
    // status 2 takes nothing, otherwise all 19 pieces would be gone.
    for (const VendorStock& v : VendorsWithStock(9, *conn))
        got << v.name + "=" + QString::number(v.remaining) + "/" + QString::number(v.vendorKey);
    EXPECT_EQ(got, (QStringList{QString("Vendor A=0/%1").arg(a), QString("Vendor B=3/%1").arg(b),
                                QString("Vendor C=4/%1").arg(c)}));

    // Sales without a vendor use up the oldest receipts first.
    exec("insert into InvoiceDetail (InvNomer, ProductKey, Quantity, Status) values ('S3', 9, 4, 0)");
    // The 4 pieces of S3 take B's last 3 and then 1 of C's 4, which leaves 3.
    const QList<VendorStock> stock = VendorsWithStock(9, *conn);
    QStringList remaining;
    for (const VendorStock& v : stock)
        remaining << v.name + "=" + QString::number(v.remaining);
    EXPECT_EQ(remaining, (QStringList{"Vendor A=0", "Vendor B=0", "Vendor C=3"}));
}

TEST_P(DocLinesTest, ReceiptsWithoutDateComeFirst)
{
    exec("insert into Vendor (VendorNomer, FullName) values ('A', 'Vendor A'), ('B', 'Vendor B')");
    const qlonglong a = scalar("select VendorKey from Vendor where FullName='Vendor A'").toLongLong();
    const qlonglong b = scalar("select VendorKey from Vendor where FullName='Vendor B'").toLongLong();
    // SQLite sorts nulls first and PostgreSQL sorts them last in an ascending order, so the place
    // of the undated receipt must not depend on the engine.
    exec("insert into Receiver (ReceiverNomer, Vendor, Date) values ('R1', ?, '2024-01-01'), ('R2', ?, NULL)", {a, b});
    exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Status) values "
         "('R1', 9, 5, 0), ('R2', 9, 5, 0)");
    exec("insert into InvoiceDetail (InvNomer, ProductKey, Quantity, Status) values ('S1', 9, 3, 0)");
    QStringList remaining;
    for (const VendorStock& v : VendorsWithStock(9, *conn))
        remaining << v.name + "=" + QString::number(v.remaining);
    // The sale of 3 comes out of B's undated receipt, 5 - 3 = 2, and A's dated one stays whole.
    // The list order is therefore not the order of use.
    EXPECT_EQ(remaining, (QStringList{"Vendor A=5", "Vendor B=2"}));
}

STOCKLANE_BOTH_ENGINES(DocLinesTest);
