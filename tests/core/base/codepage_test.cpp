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
