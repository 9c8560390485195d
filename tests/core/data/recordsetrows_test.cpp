// Recordset rows as text and HTML, the sum of a column, and quoted text through SQL.
#include "core/data/recordsetrows.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "support/recordingpresenter.h"
#include "support/localescope.h"
#include "support/testdb.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// A valid QVariant of string type that holds no value, so it is bound as SQL NULL and not as an
// empty text.
QVariant Null() { return QVariant(QMetaType::fromType<QString>()); }

const QLocale English(QLocale::English, QLocale::UnitedStates);

} // namespace

class RecordsetTexts : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // here before the connection is used.
        if (IsSkipped())
            return;
        ASSERT_TRUE(conn->execute(QStringLiteral("CREATE TABLE Rows3 (Id integer, A varchar(60), B varchar(20), C varchar(20), N double precision)")));
        const QString add = QStringLiteral("INSERT INTO Rows3 (Id, A, B, C, N) VALUES (?, ?, ?, ?, ?)");
        // Row 1 carries the two awkward cells: a Null in B, and a comma inside the text of C.
        ASSERT_TRUE(conn->execute(add, {1, QStringLiteral("A"), Null(), QStringLiteral("B,C"), 1.5}));
        ASSERT_TRUE(conn->execute(add, {2, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), Null()}));
        ASSERT_TRUE(conn->execute(add, {3, QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r"), 2.25}));
    }
};

TEST_P(RecordsetTexts, RecordsetToTextFromTheCurrentRowToTheEnd)
{
    LocaleScope scope(English);
    auto rs = conn->query(QStringLiteral("SELECT A, B, C FROM Rows3 ORDER BY Id"));
    ASSERT_TRUE(rs);
    // Null becomes an empty cell and the comma inside "B,C" is not quoted, so three columns read
    // as "A,,B,C". The last row ends with a line break as well.
    EXPECT_EQ(RecordsetToText(rs.get()), QStringLiteral("A,,B,C\r\nx,y,z\r\np,q,r\r\n"));
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(RecordsetToText(rs.get()), QString()); // at its end

    // Moving back to row 1 and one step on shows that the text begins at the current row and
    // leaves out those before it.
    rs->moveFirst();
    rs->moveNext();
    EXPECT_EQ(RecordsetToText(rs.get()), QStringLiteral("x,y,z\r\np,q,r\r\n"));

    auto none = conn->query(QStringLiteral("SELECT A FROM Rows3 WHERE Id < 0"));
    ASSERT_TRUE(none);
    // Cleared first, so that an empty list afterwards shows that a recordset without rows brings
    // up no message, unlike a null pointer.
    TestPresenter().clear();
    EXPECT_EQ(RecordsetToText(none.get()), QString());
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(RecordsetTexts, HtmlRowsAndColumnSum)
{
    auto rs = conn->query(QStringLiteral("SELECT A, B FROM Rows3 WHERE Id < 3 ORDER BY Id"));
    ASSERT_TRUE(rs);
    // HTML spells a Null out as (NULL), where the plain text leaves the cell empty.
    EXPECT_EQ(RecordsetToHtmlRows(rs.get()),
              QStringLiteral("<TR><TD>A</TD><TD>(NULL)</TD></TR>\r\n<TR><TD>x</TD><TD>y</TD></TR>\r\n"));

    auto nums = conn->query(QStringLiteral("SELECT Id, N FROM Rows3 ORDER BY Id"));
    ASSERT_TRUE(nums);
    nums->moveNext(); // on row 2
    // The sum covers the whole column and not just the rows from row 2 on: 1.5 + Null + 2.25 =
    // 3.75, with the Null adding nothing.
    EXPECT_DOUBLE_EQ(SumColumn(nums.get(), 1), 3.75);
    EXPECT_EQ(ToLong(nums->value(0)), 2); // the current row is restored
    // A column index past the last field gives 0, as a null recordset does.
    EXPECT_DOUBLE_EQ(SumColumn(nums.get(), 7), 0);
    EXPECT_DOUBLE_EQ(SumColumn(nullptr, 0), 0);
}

TEST_P(RecordsetTexts, QuotedTextRoundTripsThroughSql)
{
    // Quotes inside a word, a backslash before a quote, letters outside ASCII, and a text of two
    // quotes only, which must not come back as one.
    const QString texts[] = {QStringLiteral("O'Hara's"), QStringLiteral("back\\slash \\' end"),
                             QString::fromUtf8("Grüße, Łódź – 東京 'ok'"), QStringLiteral("''")};
    // Starts above the fixture's Ids 1 to 3, so each lookup by Id finds just the row inserted in
    // this round.
    int id = 10;
    for (const QString& t : texts) {
        ASSERT_TRUE(conn->execute(QStringLiteral("INSERT INTO Rows3 (Id, A) VALUES (") + QString::number(id)
                                  + QStringLiteral(", '") + SqlQuote(t) + QStringLiteral("')")))
            << t.toStdString();
        auto rs = conn->query(QStringLiteral("SELECT A FROM Rows3 WHERE Id = ") + QString::number(id));
        ASSERT_TRUE(rs);
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->value(0).toString(), t);
        // The quoted text must also match as a search value. The four texts differ, so exactly one
        // row is found.
        auto found = conn->query(QStringLiteral("SELECT Id FROM Rows3 WHERE A = '") + SqlQuote(t) + QStringLiteral("'"));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->recordCount(), 1) << t.toStdString();
        ++id;
    }
}

STOCKLANE_BOTH_ENGINES(RecordsetTexts);

TEST(RecordsetTextsNoDb, MissingRecordsetSaysReportIsEmpty)
{
    RecordingPresenter& p = TestPresenter();
    // The presenter is shared between tests, so it is emptied before the call and again at the
    // end.
    p.clear();
    EXPECT_EQ(RecordsetToText(nullptr), QString());
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].prompt, QStringLiteral("Report is empty"));
    EXPECT_EQ(p.shown[0].style, int(Vb::OKOnly));
    p.clear();
}
