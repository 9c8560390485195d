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
    EXPECT_FALSE(TextToCodePage("abc", 437, &at).has_value());
    EXPECT_EQ(at, -1);
    EXPECT_FALSE(TextFromCodePage("\x81", 932).has_value()); // a lead byte alone
    EXPECT_FALSE(TextFromCodePage("abc", 437).has_value());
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
    EXPECT_EQ(CodePageCharsetName(437), "");
}
