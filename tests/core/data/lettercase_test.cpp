// Text compares without regard to case on both engines, non-ASCII letters too, and sorts alike.
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "core/data/sqlitefolding.h"
#include "support/testdb.h"

// Checks case folding at two levels. FoldedCompare, FoldedLike and FoldedCodePoints are called
// directly on UTF-8 text, with Qt's own lower-casing as the measure. LetterCaseTest then asks both
// engines for the same behaviour through SQL, over a small table of words that its SetUp fills
// anew for a test. Equality, LIKE, ordering and unique indexes all have to follow the same
// folding, or a lookup and an index would disagree about which texts are equal.
TEST(FoldedText, ComparesAndMatchesByQtLowerCase)
{
    // Reduces the result to its sign, as only that is compared. The lengths passed are bytes, not
    // characters.
    auto cmp = [](const char* a, const char* b) {
        const int c = FoldedCompare(a, int(qstrlen(a)), b, int(qstrlen(b)));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    // Order goes by folded code point, not by a language's alphabet: "zeta" comes before "éclair"
    // because z is U+007A and é is U+00E9. A text that is the beginning of another comes first.
    const struct {
        const char* a;
        const char* b;
        int expected;
    } compares[] = {{"tools", "Tools", 0}, {"É", "é", 0}, {"ÉCOLE", "école", 0}, {"straße", "STRAßE", 0},
                    {"Ωμέγα", "ΩΜΈΓΑ", 0}, {"abc", "abd", -1}, {"abc", "ab", 1}, {"", "", 0},
                    {"zeta", "éclair", -1}, {"Apple", "apple pie", -1}, {"a\xC3\x89z", "A\xC3\xA9Z", 0}};
    for (const auto& c : compares)
        EXPECT_EQ(cmp(c.a, c.b), c.expected) << c.a << " vs " << c.b;

    // An escape of 0 means there is none. With a backslash, "10\%%" is a literal percent sign and
    // then a wildcard, so "10% off" matches and "100 off" fails at its third character. An
    // underscore takes one character, not one byte: it matches the two-byte É.
    const struct {
        const char* pattern;
        const char* text;
        char32_t escape;
        bool expected;
    } likes[] = {{"é%", "École", 0, true},      {"%COLE", "école", 0, true},   {"_cole", "École", 0, true},
                 {"tools", "TOOLS", 0, true},   {"to%s", "tOOLs", 0, true},    {"to_s", "tools", 0, false},
                 {"10\\%%", "10% off", '\\', true}, {"10\\%%", "100 off", '\\', false}, {"a\\_b", "axb", '\\', false},
                 {"a\\_b", "A_B", '\\', true},  {"%", "", 0, true},            {"_", "", 0, false},
                 {"%ß%", "STRAßE", 0, true},    {"%x%y", "axbxcy", 0, true}};
    for (const auto& l : likes)
        EXPECT_EQ(FoldedLike(l.pattern, l.text, l.escape), l.expected) << l.pattern << " LIKE " << l.text;
}

TEST(FoldedText, LowersEveryCharacterAsQtDoes)
{
    // Reused for all calls, so FoldedCodePoints has to replace the contents, not append to them.
    std::u32string folded;
    int differences = 0;
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        // Surrogates are no characters of their own and have no UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const QString text = QString::fromUcs4(&cp, 1);
        const QByteArray utf8 = text.toUtf8();
        FoldedCodePoints(utf8.constData(), int(utf8.size()), folded);
        const QList<uint> expected = text.toLower().toUcs4();
        // One character may lower to several, as U+0130 does to i and a combining dot, so whole
        // sequences are compared. The sizes are checked first, which keeps std::equal within the
        // expected list.
        const bool same = folded.size() == size_t(expected.size()) &&
                          std::equal(folded.begin(), folded.end(), expected.begin());
        // Every difference is counted but only the first five are named, so a broken table does
        // not flood the output.
        if (!same && ++differences <= 5)
            ADD_FAILURE() << "U+" << std::hex << uint(cp);
    }
    EXPECT_EQ(differences, 0);
    // broken UTF-8 reads as replacement characters and never past the end
    FoldedCodePoints("a\xC3", 2, folded);
    EXPECT_EQ(folded, std::u32string(U"a\uFFFD"));
    FoldedCodePoints("\xE2\x82", 2, folded);
    // Two bytes of a cut three-byte sequence give one replacement character, not two.
    EXPECT_EQ(folded, std::u32string(U"\uFFFD"));
}

class LetterCaseTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function; without this
        // check the code below would use a connection that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        const Dialect& d = conn->dialect();
        ASSERT_TRUE(conn->execute("create table Word (K integer, W " + d.textType(40) + ")"));
        const char* words[] = {"Zeta", "alpha", "Éclair", "beta", "écrou", "Tools", "straße", "10% off", "100 off"};
        int k = 0;
        // K numbers the words from 1 in list order, which lets a case pick the first five or sort
        // by insertion.
        for (const char* w : words)
            ASSERT_TRUE(conn->execute("insert into Word values (?, ?)", {++k, QString::fromUtf8(w)}));
    }
    // Takes the whole tail of the statement, order by included. A failed query gives "<error>", so
    // it cannot pass for one that found no rows.
    QString words(const QString& where, const QVariantList& binds = {})
    {
        auto rs = conn->query("select W from Word " + where, binds);
        return rs ? FieldFromHere(*rs, "W") : QString("<error>");
    }
};

TEST_P(LetterCaseTest, ComparisonsLikeAndOrderFoldNonAsciiLetters)
{
    // Where W > 'zeta', the row "Zeta" is left out because it counts as equal, and the two words
    // in é follow z. The LIKE cases that find two words sort by K to fix their order.
    const struct {
        const char* where;
        QVariantList binds;
        const char* expected;
    } cases[] = {
        {"where W = 'tools'", {}, "Tools"},
        {"where W = 'ÉCLAIR'", {}, "Éclair"},
        {"where W = ?", {QString::fromUtf8("éCLAIR")}, "Éclair"},
        {"where W = ?", {QString::fromUtf8("STRAßE")}, "straße"},
        {"where W LIKE 'é%' order by K", {}, "Éclair,écrou"},
        {"where W LIKE ? order by K", {QString::fromUtf8("É%")}, "Éclair,écrou"},
        {"where W LIKE '%TA' order by K", {}, "Zeta,beta"},
        {"where W LIKE '_CLAIR'", {}, "Éclair"},
        {"where W LIKE '10\\%%' ESCAPE '\\'", {}, "10% off"},
        {"where lower(W) = 'éclair'", {}, "Éclair"},
        {"where upper(W) = 'ÉCROU'", {}, "écrou"},
        {"where W > 'zeta' order by W", {}, "Éclair,écrou"},
        {"where K <= 5 order by W", {}, "alpha,beta,Zeta,Éclair,écrou"},
        {"where K <= 5 order by W desc", {}, "écrou,Éclair,Zeta,beta,alpha"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(QString::fromUtf8(c.where), c.binds).toStdString(), c.expected) << c.where;
}

TEST_P(LetterCaseTest, UniqueIndexTreatsCaseVariantsAsOne)
{
    // The nine words differ by more than case, so the index can be built. K has no constraint, so
    // the refusal of "ÉCROU" comes from "écrou" alone.
    ASSERT_TRUE(conn->execute("create unique index WordW on Word (W)"));
    EXPECT_FALSE(conn->execute("insert into Word values (99, ?)", {QString::fromUtf8("ÉCROU")}));
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_TRUE(conn->execute("insert into Word values (99, ?)", {QString::fromUtf8("Écrous")}));
}

TEST_P(LetterCaseTest, DialectComparesComputedTextWithoutCase)
{
    const Dialect& d = conn->dialect();
    // textEquals leaves a placeholder for the bound value. The text is computed, so it cannot rely
    // on the column's own comparison rule.
    EXPECT_EQ(words("where " + d.textEquals(d.concat("W", "'!'")), {QString::fromUtf8("ÉCLAIR!")}).toStdString(),
              "Éclair");
    // The question mark here is inside a quoted literal and nothing is bound, so it must not be
    // taken for a placeholder.
    EXPECT_EQ(words("where " + d.caseInsensitiveText(d.concat("W", "'?'")) + " = 'tools?'").toStdString(), "Tools");
}

STOCKLANE_BOTH_ENGINES(LetterCaseTest);
