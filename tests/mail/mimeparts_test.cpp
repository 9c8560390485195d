/*
 * Checks, byte for byte, the pieces a mail message is put together from: line ends, doubled dots,
 * base64 bodies, header words and generated names. The tests feed literal input to free functions
 * and compare what comes back, so they need no connection and share no state. Ids and boundaries
 * are checked by shape and length instead of by value.
 */
#include "mail/mimeparts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(MimeParts, LineEndsBecomeCrLf)
{
    // A CR and the LF right after it are one line end, and either alone is one too: "\n\r" is
    // therefore two ends, and "\r\r\n" is a lone CR followed by a CRLF.
    const char* const cases[][2] = {{"a\nb", "a\r\nb"},     {"a\rb", "a\r\nb"},       {"a\r\nb", "a\r\nb"},
                                    {"a\n\rb", "a\r\n\r\nb"}, {"a\r\r\nb\n", "a\r\n\r\nb\r\n"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CanonicalLineEnds(c[0]), c[1]) << c[0];
}

TEST(MimeParts, LinesBeginningWithADotGetAnother)
{
    const char* const cases[][2] = {
        {".", ".."},
        {"a\r\n.\r\nb", "a\r\n..\r\nb"},
        {".x\r\n..\r\n.", "..x\r\n...\r\n.."},
        {"a.b\r\n x.", "a.b\r\n x."},
        {"a\r\n.", "a\r\n.."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DotStuffed(c[0]), c[1]) << c[0];
}

TEST(MimeParts, SevenBitBodies)
{
    EXPECT_TRUE(IsSevenBitBody("plain text\r\nlines\r\n"));
    // The limit counts a line without its CRLF: 998 octets pass, 999 do not.
    EXPECT_TRUE(IsSevenBitBody(QByteArray(998, 'x') + "\r\nshort"));
    EXPECT_FALSE(IsSevenBitBody(QByteArray(999, 'x') + "\r\nshort"));
    EXPECT_FALSE(IsSevenBitBody("caf\xE9"));
    // The length is given because the literal alone would end at its NUL.
    EXPECT_FALSE(IsSevenBitBody(QByteArray("a\0b", 3)));
}

TEST(MimeParts, Base64LinesHold76Characters)
{
    const QByteArray lines = Base64Lines(QByteArray(1000, '.'));
    const QList<QByteArray> split = lines.split('\n');
    // 1000 bytes give 334 groups of 4, or 1336 characters: 17 lines of 76 and a last one of 44.
    ASSERT_EQ(split.size(), 18);
    for (int i = 0; i + 1 < split.size(); ++i)
        EXPECT_EQ(split[i].size(), 77) << i; // 76 and the CR
    EXPECT_FALSE(lines.endsWith("\r\n"));
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(lines).replace("\r\n", "")), QByteArray(1000, '.'));
}

TEST(MimeParts, HeaderValuesEncodeWhatIsNotPlainAscii)
{
    EXPECT_EQ(HeaderValue("Invoice # 0000123", 1252), "Invoice # 0000123");
    EXPECT_EQ(HeaderValue(QString::fromUtf8("Счёт"), 1251), "=?windows-1251?B?0fe48g==?=");
    // Plain ASCII, yet encoded: left as it is, its "=?" would be read as an encoded word.
    EXPECT_EQ(HeaderValue("a =?x?B?y?=", 1252), "=?windows-1252?B?YSA9P3g/Qj95Pz0=?=");
    // Long texts fold into several words of at most 75 characters.
    const QByteArray folded = HeaderValue(QString::fromUtf8("Ж").repeated(100), 1251);
    const QList<QByteArray> words = folded.split('\n');
    EXPECT_GT(words.size(), 1);
    for (QByteArray w : words) {
        w = w.trimmed();
        EXPECT_LE(w.size(), 75);
        EXPECT_TRUE(w.startsWith("=?windows-1251?B?") && w.endsWith("?="));
    }
}

TEST(MimeParts, DateIdAndBoundary)
{
    const QDateTime when(QDate(2024, 1, 15), QTime(10, 5, 7), Qt::OffsetFromUTC, 3600);
    EXPECT_EQ(MailDate(when), "15 Jan 2024 10:05:07 +0100");
    const QByteArray id = NewMessageId("ann@shop.example", "host");
    EXPECT_TRUE(QRegularExpression("^<[A-Za-z0-9]{24}@shop\\.example>$").match(QString::fromLatin1(id)).hasMatch()) << id.constData();
    EXPECT_NE(NewMessageId("ann@shop.example", "host"), id);
    EXPECT_TRUE(NewMessageId("no address", "host.example").endsWith("@host.example>"));
    const QByteArray b = NewBoundary({"text", "NextMimePart"});
    EXPECT_TRUE(b.startsWith("NextMimePart_"));
    EXPECT_EQ(b.size(), 37);
}
