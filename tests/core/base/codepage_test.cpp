#include "core/base/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, TextRoundTripsThroughEachPage)
{
    struct Case { int page; const char* text; };
    const Case cases[] = {
        {1250, "Zażółć gęślą jaźń"},
        {1251, "Съешь же ещё этих мягких булок"},
        {1252, "Façade € „quoted“ naïve"},
        {932, "日本語のテキストとｶﾀｶﾅ"},
        {1253, "Καλημέρα"},
        {10000, "Grüße, € ﬁ"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto bytes = TextToCodePage(text, c.page);
        ASSERT_TRUE(bytes.has_value()) << c.page;
        EXPECT_EQ(TextFromCodePage(*bytes, c.page), text) << c.page;
    }
}

// Every page the program names, with a text ending in a letter and, where the page has them, one
// ending in a combining mark. The decoders of 1255 and 1258 hold a letter back in case a mark
// follows: it must come out at the end. Compared decomposed, as 1255 and 1258 compose.
TEST(CodePage, TextsKeepTheirLastLetterOrMark)
{
    struct Case { int page; const char* text; };
    const Case cases[] = {
        {874, "ภาษาไทย"}, {874, "สวัสดี"},
        {932, "日本語のテキスト"}, {936, "中文文本"}, {949, "한국어 텍스트"}, {950, "繁體中文"},
        {1250, "Zażółć"}, {1251, "Съешь"}, {1252, "naïve"}, {1253, "Καλημέρα"}, {1254, "Türkçe ğ"},
        {1255, "שלום"}, {1255, "שָׁלוֹם"}, {1255, "שָ"},
        {1256, "مرحبا"}, {1256, "مَ"},
        {1257, "Žaliųjų"},
        {1258, "Implied"}, {1258, "SSF"}, {1258, "Tiếng Việt"}, {1258, "Việ"}, {1258, "a\u0301"},
        {10000, "Grüße ﬁ"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto bytes = TextToCodePage(text, c.page);
        ASSERT_TRUE(bytes.has_value()) << c.page << " " << c.text;
        const auto back = TextFromCodePage(*bytes, c.page);
        ASSERT_TRUE(back.has_value()) << c.page << " " << c.text;
        EXPECT_EQ(back->normalized(QString::NormalizationForm_D), text.normalized(QString::NormalizationForm_D))
            << c.page << " " << c.text;
    }
    // each page named is one the converter knows
    for (const Case& c : cases)
        EXPECT_TRUE(IsKnownCodePage(c.page)) << c.page;
    // cut inside a combining sequence: after its base letter, or a mark alone
    EXPECT_EQ(TextFromCodePage("Vi\xEA", 1258), QString::fromUtf8("Viê"));
    EXPECT_EQ(TextFromCodePage("Vi\xEA\xF2", 1258), QString::fromUtf8("Việ"));
    EXPECT_EQ(TextFromCodePage("\xF2", 1258), QString::fromUtf8("\u0323"));
    EXPECT_EQ(TextFromCodePage("\xF9\xEC\xE5\xED", 1255), QString::fromUtf8("שלום"));
}

TEST(CodePage, TheFirstMissingCharacterIsNamed)
{
    struct Case { int page; const char* text; qsizetype at; };
    const Case cases[] = {
        {1252, "abcЖd", 3},
        {1251, "a\xF0\x9F\x98\x80" "bЖ", 1}, // an emoji: one character, two QChars
        {1251, "Ж\xF0\x9F\x98\x80", 1},
        {1250, "ok 日", 3},
        {932, "日本\xF0\x9F\x98\x80", 2},
    };
    for (const Case& c : cases) {
        qsizetype at = -2;
        EXPECT_FALSE(TextToCodePage(QString::fromUtf8(c.text), c.page, &at).has_value()) << c.text;
        EXPECT_EQ(at, c.at) << c.text;
    }
    qsizetype at = -2;
    EXPECT_FALSE(TextToCodePage("abc", 42, &at).has_value());
    EXPECT_EQ(at, -1);
    EXPECT_FALSE(TextFromCodePage("\x81", 932).has_value()); // a lead byte alone
    EXPECT_FALSE(TextFromCodePage("abc", 42).has_value());
    // pages of tables of their own: a character the page lacks, a byte it leaves undefined
    EXPECT_FALSE(TextToCodePage(QString::fromUtf8("ab\u05D0"), 10029, &at).has_value());
    EXPECT_FALSE(TextToCodePage(QString::fromUtf8("Ärkusz \u05D0"), 10006, &at).has_value());
    EXPECT_EQ(at, 7);
    EXPECT_FALSE(TextFromCodePage("a\x80", 720).has_value());
    EXPECT_EQ(TextFromCodePageReplacing("a\x80\x82", 720), QString::fromUtf8("a\uFFFD\u00E9"));
}

TEST(CodePage, Page1252KeepsTheTableOfEarlierFiles)
{
    QByteArray all;
    for (int code = 0; code < 256; ++code)
        all.append(char(code));
    const auto text = TextFromCodePage(all, 1252);
    ASSERT_TRUE(text.has_value());
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(text->at(code), Cp1252Char(code)) << code;
    EXPECT_EQ(TextToCodePage(*text, 1252), all);
}

TEST(CodePage, CharsetNames)
{
    EXPECT_EQ(CodePageCharsetName(1251), "windows-1251");
    EXPECT_EQ(CodePageCharsetName(1252), "windows-1252");
    EXPECT_EQ(CodePageCharsetName(874), "windows-874");
    EXPECT_EQ(CodePageCharsetName(932), "Shift_JIS");
    EXPECT_EQ(CodePageCharsetName(10000), "macintosh");
    EXPECT_EQ(CodePageCharsetName(437), "IBM437");
    EXPECT_EQ(CodePageCharsetName(65001), "UTF-8");
    EXPECT_EQ(CodePageCharsetName(10029), "");
    EXPECT_EQ(CodePageCharsetName(42), "");
}

// Every page a file may name (a workbook's CODEPAGE record, a metafile's font): bytes written in
// the page by other converters (Python's codecs, Perl's Encode) read as a text of its letters, and
// the text writes back to them. The single-byte Macintosh pages and DOS Arabic come from tables
// of the program's own, the others through iconv; Apple's Japanese, Chinese and Korean pages as
// Windows' pages of those languages.
TEST(CodePage, ReadsAndWritesEveryPageAFileMayName)
{
    struct Case { int page; QByteArray bytes; const char* text; };
    const Case cases[] = {
        {367, "Plain ASCII", "Plain ASCII"},
        {437, "Gr\x94\xE1" "e \xAB \xB0", "Größe ½ ░"},
        {720, "\xEA\xA9\xA5\xA0\x9F", "مرحبا"},
        {737, "\x89\x98\xA2\x9E\xA3\xE2\xA8\x98", "Καλημέρα"},
        {775, "\xCF" "ali\xD6j\xD6", "Žaliųjų"},
        {850, "Fa\x87" "ade \x92", "Façade Æ"},
        {852, "Za\xBE\xA2\x88\x86", "Zażółć"},
        {855, "\xE4\x9E\xA8\xF5\xED", "Съешь"},
        {857, "T\x81rk\x87" "e \xA7\x8D\x9F", "Türkçe ğış"},
        {858, "Preis 5 \xD5", "Preis 5 €"},
        {860, "A\x87\x84o", "Ação"},
        {861, "\x8D\xA2r\x8Cur", "Þórður"},
        {862, "\x99\x8C\x85\x8D", "שלום"},
        {863, "Qu\x82" "bec", "Québec"},
        {864, "\xB0\xB1\xB2 \xE5\xCD", "٠١٢ \uFEE3\uFEA3"},
        {865, "\x92r\x9B", "Ærø"},
        {866, "\x91\xEA\xA5\xE8\xEC", "Съешь"},
        {869, "\xB5\xD6\xE5\xE1\xE6\x9D\xEB\xD6", "Καλημέρα"},
        {1361, "\xD0" "e\x8A\x82\xB4\xE1", "한국어"},
        {10001, "\x93\xFA\x96{\x8C\xEA\x82\xCC\x83" "e\x83L\x83X\x83g", "日本語のテキスト"},
        {10002, "\xC1" "c\xC5\xE9\xA4\xA4\xA4\xE5", "繁體中文"},
        {10003, "\xC7\xD1\xB1\xB9\xBE\xEE", "한국어"},
        {10004, "\xE5\xD1\xCD\xC8\xC7", "مرحبا"},
        {10005, "\xF9\xEC\xE5\xED", "שלום"},
        {10006, "\xBA\xE1\xEC\xE8\xED\xDB\xF2\xE1", "Καλημέρα"},
        {10007, "\x91\xFA\xE5\xF8\xFC \xB6", "Съешь ґ"},
        {10008, "\xD6\xD0\xCE\xC4\xCE\xC4\xB1\xBE", "中文文本"},
        {10010, "\xAFtiin\xDF\xBE", "Știință"},
        {10017, "\x93\xEA\xF0\xE0\xBB\xED\xE0", "Україна"},
        {10021, "\xC0\xD2\xC9\xD2\xE4\xB7\xC2", "ภาษาไทย"},
        {10029, "\x80rkusz1 \xFC" "adowno\xE6\x8D", "Ärkusz1 Ładowność"},
        {10079, "\xDE\x97r\xDDur \xA0mir \xDD", "Þórður Ýmir ð"},
        {10081, "T\x9Frk\x8D" "e \xDB\xDD\xDF \xDC", "Türkçe ğış İ"},
        {10082, "\xC8\xE6\xBE\xB9\xF0", "Čćžšđ"},
        {65001, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Grüße €"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(IsKnownCodePage(c.page)) << c.page;
        EXPECT_EQ(TextFromCodePage(c.bytes, c.page), text) << c.page;
        EXPECT_EQ(TextToCodePage(text, c.page), c.bytes) << c.page;
    }
    // A byte that stands for a letter and its mark (Macintosh Hebrew's lamed with holam) reads as
    // both and writes back to the one byte; the right-to-left forms of ASCII read as ASCII.
    EXPECT_EQ(TextFromCodePage("\xC0\xA8", 10005), QString::fromUtf8("\u05DC\u05B9)"));
    EXPECT_EQ(TextToCodePage(QString::fromUtf8("\u05DC\u05B9)"), 10005), QByteArray("\xC0)"));
    // Macintosh Thai's tone mark in another position reads as the mark, which writes its own byte
    EXPECT_EQ(TextFromCodePage("\x83", 10021), QString::fromUtf8("\u0E48"));
    EXPECT_EQ(TextToCodePage(QString::fromUtf8("\u0E48"), 10021), QByteArray("\xE8"));
    // ASCII has no upper half
    EXPECT_FALSE(TextFromCodePage("\xE4", 367).has_value());
}
