// Forward-only and static walks: the same rows and values, a forward-only walk that turns
// into a snapshot when asked for more than the next row, writes during a walk, failures in
// the middle of the rows, statements kept between opens, and memory over many reopenings.
#include "core/data/blockpool.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlDriver>
#include <malloc.h>
#include <map>
#include <sqlite3.h>

namespace {

// The kinds table as the schema describes it, so Yes/No and dates read as such on both engines.
class KindsSchema : public SchemaInfo {
public:
    // Only Kinds is known here, in any letter case. For the other tables these tests create, a
    // lookup by table and column finds nothing.
    std::optional<ColumnInfo> column(const QString& table, const QString& column) const override
    {
        return table.compare("Kinds", Qt::CaseInsensitive) == 0 ? columnByName(column) : std::nullopt;
    }
    std::optional<ColumnInfo> columnByName(const QString& column) const override
    {
        // The keys are lower case because the lookup lowers the name it is given. Built once, on
        // the first call.
        static const std::map<QString, ColumnInfo> cols = {
            {"k", {FieldType::Integer, 4}}, {"t", {FieldType::Text, 20}}, {"m", {FieldType::Text, 0}},
            {"n", {FieldType::Integer, 8}}, {"d", {FieldType::Double, 8}}, {"dt", {FieldType::Date, 8}},
            {"yn", {FieldType::Boolean, 2}}, {"bin", {FieldType::Binary, 0}}};
        auto it = cols.find(column.toLower());
        return it == cols.end() ? std::nullopt : std::optional<ColumnInfo>(it->second);
    }
    QString keyColumn(const QString& table) const override
    {
        return table.compare("Kinds", Qt::CaseInsensitive) == 0 ? "K" : QString();
    }
    QString canonicalName(const QString& anyCase) const override
    {
        // Gives back the spelling in this list for a name in any letter case, such as "Dt" for
        // "DT", and a null string for a name that is not in it.
        for (const char* n : {"Kinds", "K", "T", "M", "N", "D", "Dt", "YN", "Bin"})
            if (anyCase.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return n;
        return {};
    }
};

// A value with its kind, as one short string: "text:abc", "null:int", "bytes:00ff".
QString described(const QVariant& v)
{
    // An invalid value has no type at all. It is what a recordset gives when it has no current
    // row, and must not be mixed up with a typed Null.
    if (!v.isValid())
        return "invalid";
    QString kind;
    // The kind is settled before the Null check, so that a Null still tells the type of its
    // column.
    switch (v.metaType().id()) {
    case QMetaType::QString: kind = "text"; break;
    case QMetaType::LongLong: kind = "int"; break;
    case QMetaType::Double: kind = "double"; break;
    case QMetaType::Bool: kind = "bool"; break;
    case QMetaType::QDateTime: kind = "date"; break;
    case QMetaType::QByteArray: kind = "bytes"; break;
    // Other types show under Qt's own name. For a 32-bit integer that is "int" too, so both
    // integer widths read alike.
    default: kind = v.metaType().name();
    }
    if (v.isNull())
        return "null:" + kind;
    switch (v.metaType().id()) {
    // 17 significant digits tell any two doubles apart, so 0.1 reads as 0.10000000000000001 and a
    // value changed in its last bit would show.
    case QMetaType::Double: return kind + ':' + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDateTime: return kind + ':' + v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QByteArray: return kind + ':' + QString::fromLatin1(v.toByteArray().toHex());
    default: return kind + ':' + v.toString();
    }
}

// Every row from the current one on, each as its values joined by "|".
QStringList rowsFromHere(Recordset& rs)
{
    QStringList rows;
    // Leaves the recordset at its end. A caller that wants the rows again has to move back first.
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << described(rs.value(i));
        rows << cells.join('|');
    }
    return rows;
}

// Bytes that glibc has handed out and not got back. Freed memory that the allocator holds on to is
// mostly left out, so it does not look like growth.
size_t heapInUse() { return mallinfo2().uordblks; }

} // namespace

class RecordsetWalkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from there, as a skip does. Without this
        // check the lines below would use a connection that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Installed by address, so the object has to outlive its use. TearDown takes it out again
        // before the fixture is destroyed.
        SetSchemaInfo(&schema);
        const Dialect& d = conn->dialect();
        // SQLite's integer holds 64 bits, but PostgreSQL's holds 32, too few for the values of N
        // in rows 3 and 4.
        const QString bigint = engine() == Engine::PostgreSQL ? "bigint" : "integer";
        ASSERT_TRUE(conn->execute("create table Kinds (K " + d.integerType() + " primary key, T " + d.textType(20) +
                                  ", M " + d.memoType() + ", N " + bigint + ", D " + d.doubleType() + ", Dt " +
                                  d.dateType() + ", YN " + d.yesNoType() + ", Bin " + d.binaryType() + ")"))
            << ErrorsText(*conn).toStdString();
        // Row 1 is Null wherever it can be, and row 2 holds empty texts, zeros and empty bytes,
        // which must stay distinct from Null. Row 3 has 9007199254740993, which is 2^53 + 1 and
        // would be rounded if it went through a double, and bytes with a zero in front, hence the
        // explicit length 4. Row 4 has an integer next to the 64-bit minimum and 300 bytes. Yes/No
        // is given both as numbers and as bools.
        const QVariantList rows[] = {
            {1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 0, QVariant()},
            {2, "", "", 0, 0.0, QDateTime(QDate(2024, 2, 29), QTime(0, 0)), false, QByteArray("")},
            {3, QString::fromUtf8("Écrou — 東京 ü"), QString::fromUtf8("naïve\nline 'two'"), qlonglong(9007199254740993),
             -1.5e300, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), true, QByteArray("\x00\xff\x01'", 4)},
            {4, "plain", "memo", qlonglong(-9223372036854775807), 0.1, QDateTime(QDate(2025, 1, 5), QTime(10, 30)), 1,
             QByteArray(300, 'x')},
        };
        for (const QVariantList& r : rows)
            ASSERT_TRUE(conn->execute("insert into Kinds values (?, ?, ?, ?, ?, ?, ?, ?)", r))
                << ErrorsText(*conn).toStdString();
    }

    void TearDown() override
    {
        // Done before the base class tears down, while the schema member still exists, so that no
        // pointer to a destroyed object stays installed.
        SetSchemaInfo(nullptr);
        EngineTest::TearDown();
    }

    // Numbers X of 1..count, each with J "[X]" and then pad characters.
    void makeNumbers(int count, int pad = 0)
    {
        ASSERT_TRUE(conn->execute("create table Numbers (X " + conn->dialect().integerType() + " primary key, J " +
                                  conn->dialect().memoType() + ")"));
        // One transaction for all the rows spares a commit for each of the thousands of inserts.
        Transaction t(*conn);
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(conn->execute("insert into Numbers values (?, ?)", {i, QString("[%1]").arg(i) + QString(pad, 'p')}));
        ASSERT_TRUE(t.commit());
    }

    // Owned by the fixture. SetUp passes its address to SetSchemaInfo, so it must stay a member
    // and not become a local.
    KindsSchema schema;
};

TEST_P(RecordsetWalkTest, ForwardOnlyAndStaticWalksGiveEveryKindAlike)
{
    // The bytes show as hexadecimal, two digits each, so 300 bytes make 600 characters.
    const QString x300 = QString::fromLatin1(QByteArray(300, 'x').toHex());
    const QStringList expected = {
        "int:1|null:text|null:text|null:int|null:double|null:date|bool:false|null:bytes",
        "int:2|text:|text:|int:0|double:0|date:2024-02-29T00:00:00|bool:false|bytes:",
        QString::fromUtf8("int:3|text:Écrou — 東京 ü|text:naïve\nline 'two'|int:9007199254740993|double:-1.5000000000000001e+300|"
                          "date:1999-12-31T23:59:59|bool:true|bytes:00ff0127"),
        "int:4|text:plain|text:memo|int:-9223372036854775807|double:0.10000000000000001|date:2025-01-05T10:30:00|"
        "bool:true|bytes:" + x300,
    };
    // Both cursor types are held to the same expected list, so a difference in type, Null or
    // precision between the two ways of reading shows up here.
    for (CursorType cursor : {CursorType::ForwardOnly, CursorType::Static}) {
        Recordset rs;
        ASSERT_TRUE(rs.open("select * from Kinds order by K", *conn, cursor, LockType::ReadOnly))
            << ErrorsText(*conn).toStdString();
        EXPECT_EQ(rs.field(5).type, FieldType::Date);
        EXPECT_EQ(rs.field(6).type, FieldType::Boolean);
        EXPECT_EQ(rs.field(7).type, FieldType::Binary);
        EXPECT_EQ(rs.absolutePosition(), 1);
        EXPECT_EQ(rowsFromHere(rs).join('\n').toStdString(), expected.join('\n').toStdString()) << "cursor " << int(cursor);
        EXPECT_TRUE(rs.eof());
        // Past the last row the position is PosEOF, another step fails, and a value is invalid and
        // not a Null of the column's type.
        EXPECT_EQ(rs.absolutePosition(), PosEOF);
        EXPECT_FALSE(rs.moveNext());
        EXPECT_FALSE(rs.value(0).isValid());
    }
    // Empty results: BOF and EOF at once, no position.
    Recordset none;
    ASSERT_TRUE(none.open("select * from Kinds where K > 99", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
    EXPECT_TRUE(none.bof() && none.eof());
    EXPECT_EQ(none.absolutePosition(), PosUnknown);
    EXPECT_EQ(none.recordCount(), 0);
}

TEST_P(RecordsetWalkTest, ForwardOnlyWalkTurnsIntoASnapshotWhenAskedForMore)
{
    // Counted before moving: the rows not read yet are read, and the walk goes on over them.
    Recordset counted;
    ASSERT_TRUE(counted.open("select K from Kinds order by K", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
    EXPECT_EQ(counted.recordCount(), 4);
    // Counting must not move the walk: the first row is still the current one, so all four keys
    // follow.
    EXPECT_EQ(FieldFromHere(counted, "K"), "1,2,3,4");

    // Asked after rows were passed: read again, standing where the walk stood.
    Recordset rs;
    ASSERT_TRUE(rs.open("select K from Kinds order by K", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
    EXPECT_TRUE(rs.moveFirst()); // nothing passed yet: stays
    rs.moveNext();
    rs.moveNext();
    // Positions count from 1, so two steps from the first row lead to 3. The count and the value
    // read next must leave the walk on that row.
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.value("K").toInt(), 3);
    // A step back needs a row that was already passed, which works here because the count has
    // turned the walk into a snapshot.
    EXPECT_TRUE(rs.movePrevious());
    EXPECT_EQ(rs.value("K").toInt(), 2);
    EXPECT_TRUE(rs.moveFirst());
    EXPECT_EQ(FieldFromHere(rs, "K"), "1,2,3,4");

    Recordset found;
    ASSERT_TRUE(found.open("select K, T from Kinds order by K", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
    found.moveNext();
    // The search begins with row 1 already passed, and it must still reach row 4.
    EXPECT_TRUE(found.find("T = 'plain'"));
    EXPECT_EQ(found.value("K").toInt(), 4);
    // The filter takes in rows before the current one: from row 4 it goes back to keys 1 and 2 and
    // stands on the first of them.
    found.setFilter("K <= 2");
    EXPECT_EQ(FieldFromHere(found, "K"), "1,2");
}

TEST_P(RecordsetWalkTest, SnapshotKeepsTextOfEveryShortLengthWhole)
{
    // Lengths 0..40 over and over, each character telling its place, across the store's
    // first cells and text into its blocks.
    auto textOf = [](int row) {
        QString s;
        for (int k = 0; k < row % 41; ++k)
            s += QChar('a' + (row + k * 7) % 26);
        return s;
    };
    const int count = 3000;
    ASSERT_TRUE(conn->execute("create table Texts (X " + conn->dialect().integerType() + " primary key, S " +
                              conn->dialect().memoType() + ")"));
    {
        Transaction t(*conn);
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(conn->execute("insert into Texts values (?, ?)", {i, textOf(i)}));
        ASSERT_TRUE(t.commit());
    }
    Recordset rs;
    ASSERT_TRUE(rs.open("select X, S from Texts order by X", *conn, CursorType::Static, LockType::ReadOnly));
    // The count is checked first, since the loop below would not notice rows missing at the end.
    ASSERT_EQ(rs.recordCount(), count);
    int wrong = 0;
    // The key is compared along with the text, so a row out of order is caught even where its text
    // would fit.
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i)
        if (rs.value(0).toInt() != i || rs.value(1).toString() != textOf(i))
            EXPECT_LT(++wrong, 5) << "row " << i << ": " << rs.value(1).toString().toStdString();
    EXPECT_EQ(wrong, 0);
}

TEST_P(RecordsetWalkTest, TextsKeptFromAForwardWalkStayAsRead)
{
    // A walk writes a column's next text over the last one's storage when nothing holds it:
    // values kept as values, as texts, or changed by the caller must not change with the rows
    // read after them. Lengths shrink and grow from row to row, with Nulls, empty texts and
    // texts longer than a reused one.
    const QStringList texts = {"abc", "abcdefghijklmnopq", "", QString(), QString::fromUtf8("Écrou — 東京 ü"), "x",
                               QString::fromUtf8("𝄞 clef ") + QString(40, 'c'), QString(3000, 'L'), "tail"};
    ASSERT_TRUE(conn->execute("create table Texts (X " + conn->dialect().integerType() + " primary key, S " +
                              conn->dialect().memoType() + ")"));
    // Nine texts three times over make 27 rows numbered from 0, and row r holds texts[r % 9]. A
    // null QString goes in as an invalid QVariant to be stored as Null, apart from the empty text.
    for (int i = 0; i < 3 * texts.size(); ++i) {
        const QString& t = texts[i % texts.size()];
        ASSERT_TRUE(conn->execute("insert into Texts values (?, ?)", {i, t.isNull() ? QVariant() : QVariant(t)}));
    }
    Recordset rs;
    ASSERT_TRUE(rs.open("select X, S from Texts order by X", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
    std::vector<QVariant> values;
    QStringList strings, changed;
    for (; !rs.eof(); rs.moveNext()) {
        const int row = rs.value(0).toInt();
        // Each row is kept in one of three ways by its number modulo 3, so row r lies at index r /
        // 3 of its list. Row 7, for example, is strings[2].
        if (row % 3 == 0) {
            values.push_back(rs.value(1));
        } else if (row % 3 == 1) {
            strings << rs.value(1).toString();
        } else {
            QString s = rs.value(1).toString();
            // Appending changes a text that may still share its storage with the recordset. The
            // change must stay in this copy and not reach the rows read later.
            s.append('!');
            changed << s;
        }
    }
    ASSERT_EQ(int(values.size() + strings.size() + changed.size()), 3 * texts.size());
    for (int i = 0; i < 3 * texts.size(); ++i) {
        const QString& expected = texts[i % texts.size()];
        // Picks the list by the same modulo 3 as the walk, and takes the appended '!' off again
        // before comparing.
        const QString got = i % 3 == 0 ? values[size_t(i / 3)].toString()
                                       : (i % 3 == 1 ? strings[i / 3] : changed[i / 3].chopped(1));
        EXPECT_EQ(got, expected) << "row " << i;
        // QString treats null and empty as equal, so the comparison above cannot tell them apart.
        // The kept QVariant has to be asked.
        if (i % 3 == 0)
            EXPECT_EQ(values[size_t(i / 3)].isNull(), expected.isNull()) << "row " << i;
    }
}

TEST_P(RecordsetWalkTest, TextBytesReadAsQtReadsThem)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "text that is not UTF-8: SQLite only";
    // Plain text of every length about the reader's steps, a character of each width after it,
    // and bytes that are not well-formed UTF-8: each as QString::fromUtf8 reads it.
    QList<QByteArray> cases;
    // Characters of two, three and four bytes, each after 0 to 34 plain letters, so that the first
    // wide one falls on every offset in that range. The second form goes on with more text after
    // it.
    for (const QByteArray& wide : {QByteArray("\xC3\xA9"), QByteArray("\xE6\x9D\xB1"), QByteArray("\xF0\x9D\x84\x9E")})
        for (int plain = 0; plain <= 34; ++plain) {
            cases << QByteArray(plain, 'a') + wide;
            cases << QByteArray(plain, 'b') + wide + "z" + wide + QByteArray(plain % 5, 'y');
        }
    for (int plain = 1; plain <= 40; ++plain)
        cases << QByteArray(plain, 'p');
    // Some literals are split because a hex escape takes in every hex digit after it: without the
    // break, the 'a' of "after" would become part of \xBF.
    for (const char* bad : {"\xEF\xBB\xBF" "after a mark", "cut \xC3", "cut \xE6\x9D", "cut \xF0\x9D\x84", "lone \x80 byte",
                            "overlong \xC0\x80 \xE0\x80\x80 \xF0\x80\x80\x80", "surrogate \xED\xA0\x80",
                            "nonchars \xEF\xBF\xBE \xEF\xB7\x90 \xF0\x9F\xBF\xBF", "past \xF4\x90\x80\x80 \xF5\x80",
                            "0123456789abcdef\xFF" "0123456789abcdef", "mark in \xEF\xBB\xBF the middle"})
        cases << QByteArray(bad);
    // The length is given because a QByteArray made from a plain C string would end at the zero
    // byte.
    cases << QByteArray("nul \0 inside", 13);
    ASSERT_TRUE(conn->execute("create table Bytes (X integer primary key, S text)"));
    // The bytes are bound as a blob and cast in SQL, which relabels them as text without changing
    // them. Bound as a QString, they would have been decoded before they were stored.
    for (int i = 0; i < cases.size(); ++i)
        ASSERT_TRUE(conn->execute("insert into Bytes values (?, cast(? as text))", {i, cases[i]}));
    for (CursorType cursor : {CursorType::ForwardOnly, CursorType::Static}) {
        Recordset rs;
        ASSERT_TRUE(rs.open("select X, S from Bytes order by X", *conn, cursor, LockType::ReadOnly));
        int row = 0;
        for (; !rs.eof(); rs.moveNext(), ++row) {
            // The expected text is worked out by Qt from the same bytes, so replacement characters
            // and byte order marks follow Qt's own rules.
            const QString expected = QString::fromUtf8(cases[row]);
            EXPECT_EQ(rs.value(1).toString(), expected) << "cursor " << int(cursor) << ", bytes " << cases[row].toHex().constData();
        }
        // Without this count, a walk that ended early would pass with the rows it did read.
        EXPECT_EQ(row, cases.size());
    }
}

TEST_P(RecordsetWalkTest, WritesDuringAWalkLeaveItsRowsAsTheyWereWhenItBegan)
{
    Recordset rs;
    ASSERT_TRUE(rs.open("select K, T from Kinds order by K", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
    QStringList seen;
    for (; !rs.eof(); rs.moveNext()) {
        // a nested read and writes on the same connection, the rows walked among them
        auto inner = std::make_unique<Recordset>();
        ASSERT_TRUE(inner->open("select count(*) AS C from Kinds", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
        const int k = rs.value("K").toInt();
        // Changes just the rows the walk has not reached: at key 1 these are 2, 3 and 4. The
        // insert then adds 101, which sorts after them and would be met later if the walk saw new
        // rows.
        ASSERT_TRUE(conn->execute("update Kinds set T = 'changed' where K > ?", {k}));
        ASSERT_TRUE(conn->execute("insert into Kinds (K, T, YN) values (?, 'new', 0)", {100 + k}));
        seen << QString::number(k) + '=' + rs.value("T").toString();
    }
    // Rows 1 and 2 both show nothing after the sign, one being Null and the other empty. No
    // 'changed' and no key above 100 may appear.
    EXPECT_EQ(seen.join(','), QString::fromUtf8("1=,2=,3=Écrou — 東京 ü,4=plain"));
    EXPECT_TRUE(rs.isOpen());

    // A walk outlives its connection's closing with its rows whole.
    Recordset open;
    ASSERT_TRUE(open.open("select K from Kinds order by K", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
    open.moveNext();
    // Closed with one row passed and the rest still to come, so those rows have to be available
    // without the connection.
    conn->close();
    // This walk was opened after the writes above, so the four inserted keys belong to its rows.
    EXPECT_EQ(FieldFromHere(open, "K"), "2,3,4,101,102,103,104");
}

TEST_P(RecordsetWalkTest, FailureInTheMiddleOfTheRowsFillsTheErrorsAndClosesTheRecordset)
{
    makeNumbers(3000);
    // Row 2000 cannot be made: its JSON is broken (SQLite) or it divides by zero (PostgreSQL).
    ASSERT_TRUE(conn->execute("update Numbers set J = '{' where X = 2000"));
    const QString failing = engine() == Engine::PostgreSQL ? "select X, 1 / (X - 2000) AS Q from Numbers order by X"
                                                           : "select X, json(J) AS Q from Numbers order by X";
    for (CursorType cursor : {CursorType::ForwardOnly, CursorType::Static}) {
        Recordset rs;
        int walked = 0;
        // The failure may come from open itself or from a later step, and both are accepted. What
        // is checked below must hold either way.
        if (rs.open(failing, *conn, cursor, LockType::ReadOnly))
            for (; !rs.eof(); rs.moveNext())
                ++walked;
        EXPECT_FALSE(conn->errors().isEmpty()) << "cursor " << int(cursor);
        EXPECT_FALSE(rs.isOpen());
        // A failed walk reports its end like a finished one, so a loop on eof() stops normally.
        // The connection's errors tell the two apart.
        EXPECT_TRUE(rs.eof());
        EXPECT_EQ(rs.recordCount(), 0);
        EXPECT_FALSE(rs.value(0).isValid());
        // At most the 1999 rows before the broken one can have been walked, and none if open
        // failed.
        EXPECT_LT(walked, 2000);
        // the connection goes on
        ASSERT_TRUE(rs.open("select X from Numbers where X <= 3 order by X", *conn, cursor, LockType::ReadOnly))
            << ErrorsText(*conn).toStdString();
        // A successful open empties the error list, so the earlier failure is not taken for one of
        // this query.
        EXPECT_TRUE(conn->errors().isEmpty());
        EXPECT_EQ(FieldFromHere(rs, "X"), "1,2,3");
    }
}

TEST_P(RecordsetWalkTest, CorruptPageInTheMiddleOfTheRowsEndsTheWalkWithAnError)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "a page of the file: SQLite only";
    // 200 characters of padding in each row make Numbers fill most of the file, so that the page
    // picked below is one of its own.
    makeNumbers(3000, 200);
    // Both are asked before closing, since the file is then changed directly, without the engine.
    const int pageSize = conn->scalar("pragma page_size").toInt();
    const int pages = conn->scalar("pragma page_count").toInt();
    conn->close();
    {
        // a page two thirds into the file (rows of Numbers) overwritten with garbage
        QFile f(db->name());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages are counted from 0 here. With 180 pages of 4096 bytes, say, page 120 would be
        // overwritten from byte 491520. Its whole length is replaced, so the neighbouring pages
        // stay intact.
        ASSERT_TRUE(f.seek(qint64(pages * 2 / 3) * pageSize));
        f.write(QByteArray(pageSize, char(0xff)));
    }
    // A new connection has to read the pages from the file again, and QFile has written and closed
    // it at the end of the block above.
    conn = db->connect();
    ASSERT_TRUE(conn);
    Recordset rs;
    int walked = 0;
    ASSERT_TRUE(rs.open("select X, J from Numbers order by X", *conn, CursorType::ForwardOnly, LockType::ReadOnly))
        << ErrorsText(*conn).toStdString();
    for (; !rs.eof(); rs.moveNext())
        ++walked;
    // The damage is met on the way: open succeeds and some rows are read, but not all 3000.
    EXPECT_GT(walked, 0);
    EXPECT_LT(walked, 3000);
    ASSERT_FALSE(conn->errors().isEmpty());
    EXPECT_EQ(conn->errors().first().number, SQLITE_CORRUPT) << ErrorsText(*conn).toStdString();
    EXPECT_FALSE(rs.isOpen());
    // Kinds lies on other pages, so the same connection can still read it after the error.
    ASSERT_TRUE(rs.open("select K from Kinds order by K", *conn, CursorType::ForwardOnly, LockType::ReadOnly));
    EXPECT_EQ(FieldFromHere(rs, "K"), "1,2,3,4");
}

TEST_P(RecordsetWalkTest, KeptStatementsFollowAChangedTable)
{
    // The same text is used for every open, so a statement kept from an earlier one can be met
    // again after the table has changed.
    const QString sql = "select * from Changing";
    ASSERT_TRUE(conn->execute("create table Changing (A integer)"));
    ASSERT_TRUE(conn->execute("insert into Changing values (1)"));
    for (int round = 0; round < 2; ++round) {
        Recordset rs;
        ASSERT_TRUE(rs.open(sql, *conn, CursorType::ForwardOnly, LockType::ReadOnly));
        EXPECT_EQ(rs.fieldCount(), 1);
    }
    ASSERT_TRUE(conn->execute("drop table Changing"));
    // The new table has a different number of columns, so a statement still describing the old one
    // would show as a field count of 1.
    ASSERT_TRUE(conn->execute("create table Changing (B integer, C integer)"));
    ASSERT_TRUE(conn->execute("insert into Changing values (2, 3)"));
    for (CursorType cursor : {CursorType::ForwardOnly, CursorType::Static}) {
        Recordset rs;
        ASSERT_TRUE(rs.open(sql, *conn, cursor, LockType::ReadOnly)) << ErrorsText(*conn).toStdString();
        ASSERT_EQ(rs.fieldCount(), 2);
        // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written, so the
        // case is levelled before comparing.
        EXPECT_EQ(rs.field(1).name.toLower(), "c");
        EXPECT_EQ(rs.value(1).toInt(), 3);
    }
    // A statement given new values reads with them, not the last ones.
    for (int k : {2, 4, 2})
        EXPECT_EQ(conn->scalar("select K from Kinds where K = ?", {k}).toInt(), k);
}

TEST_P(RecordsetWalkTest, ReopeningAThousandTimesKeepsMemoryFlat)
{
    makeNumbers(2000);
    for (CursorType cursor : {CursorType::ForwardOnly, CursorType::Static}) {
        auto walk = [&] {
            Recordset rs;
            if (!rs.open("select * from Numbers order by X", *conn, cursor, LockType::ReadOnly))
                return 0;
            int n = 0;
            // Asking for the text makes the recordset produce it, so its storage is part of what
            // is measured. No J is empty, so each of the 2000 rows counts.
            for (; !rs.eof(); rs.moveNext())
                n += rs.value(1).toString().size() > 0;
            return n;
        };
        // Fifty rounds first, so that memory kept for reuse is already there when the starting
        // point is taken.
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(walk(), 2000);
        const size_t before = heapInUse();
        for (int i = 0; i < 1000; ++i)
            walk();
        const qint64 grown = qint64(heapInUse()) - qint64(before);
        // 100 KB over 1000 openings is about 102 bytes each, so even a small block lost on every
        // opening would go over it.
        EXPECT_LT(grown, 100 * 1024) << "cursor " << int(cursor);
    }
    // Small snapshots kept open (a form's lookups) hold little each, whatever larger results
    // went before them.
    const qint64 before = qint64(heapInUse()) - qint64(dbi::BlockPool::keptBytes());
    std::vector<std::unique_ptr<Recordset>> open;
    for (int i = 0; i < 100; ++i) {
        // The recordsets stay in the list until after the measurement. Closed earlier, they would
        // give their memory back and nothing would be seen.
        open.push_back(std::make_unique<Recordset>());
        ASSERT_TRUE(open.back()->open("select * from Kinds where K = 3", *conn, CursorType::Static, LockType::ReadOnly));
    }
    const qint64 held = qint64(heapInUse()) - qint64(dbi::BlockPool::keptBytes()) - before;
    // Each snapshot holds a single row and may cost up to 24 KB on average, including its own
    // fields and bookkeeping.
    EXPECT_LT(held / 100, 24 * 1024);
}

STOCKLANE_BOTH_ENGINES(RecordsetWalkTest);
