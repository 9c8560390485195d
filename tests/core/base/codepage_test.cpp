#include "core/base/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, RoundTripsAndNamesTheFirstMissingCharacter)
{
    const struct {
        int page;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {1252, QStringLiteral("Ì€¦ café"), QByteArray("\xCC\x80\xA6 caf\xE9")},
        {1251, QStringLiteral("Мир ¦"), QByteArray("\xCC\xE8\xF0 \xA6")},
        {1250, QStringLiteral("Łódź"), QByteArray("\xA3\xF3\x64\x9F")},
        {932, QStringLiteral("在庫 A"), QByteArray("\x8D\xDD\x8C\xC9 A")},
        {1257, QStringLiteral("plain ASCII"), QByteArray("plain ASCII")},
        {1252, QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        QByteArray bytes;
        ASSERT_TRUE(TextToCodePage(c.text, c.page, bytes));
        EXPECT_EQ(bytes, c.bytes);
        QString text;
        ASSERT_TRUE(CodePageToText(bytes, c.page, text));
        EXPECT_EQ(text, c.text);
    }

    QByteArray bytes("stale");
    qsizetype missing = -2;
    EXPECT_FALSE(TextToCodePage(QStringLiteral("abЖc"), 1252, bytes, &missing));
    EXPECT_EQ(missing, 2);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(TextToCodePage(QStringLiteral("Ŝ"), 1252, bytes, &missing)); // no best fit to "S"
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(TextToCodePage(QStringLiteral("a😀"), 1251, bytes, &missing));
    EXPECT_EQ(missing, 1);
    EXPECT_FALSE(TextToCodePage(QStringLiteral("abc"), 65001, bytes, &missing));
    EXPECT_EQ(missing, -1);

    QString text = QStringLiteral("stale");
    EXPECT_FALSE(CodePageToText(QByteArray("\x81\x20", 2), 932, text)); // a lead byte without its trail
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(CodePageToText("abc", 437, text));
}
