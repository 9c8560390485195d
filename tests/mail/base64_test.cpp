#include "core/appstate.h"
#include "mail/base64.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {
QByteArray bytes(const Base64& b, void (Base64::*op)(const QByteArray&, QByteArray&) const, const QByteArray& in)
{
    QByteArray out;
    (b.*op)(in, out);
    return out;
}
} // namespace

TEST(Base64Text, Rfc4648VectorsBothWays)
{
    const char* const vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                      {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                      {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        EXPECT_EQ(Base64EncodeText(v[0], 0), v[1]) << v[0];
        EXPECT_EQ(Base64DecodeText(v[1]), v[0]) << v[1];
    }
}

TEST(Base64Text, LineBreaksFallAfterEveryLineLengthCharacters)
{
    // 12 characters at 4: three lines; 8 at 7: seven and one; no break at the end.
    EXPECT_EQ(Base64EncodeText("foobarfo", 4), "Zm9v\r\nYmFy\r\nZm8=");
    EXPECT_EQ(Base64EncodeText("foob", 7), "Zm9vYg=\r\n=");
    EXPECT_EQ(Base64EncodeText("foob", 8), "Zm9vYg==");
    EXPECT_EQ(Base64EncodeText("foob", -1), "Zm9vYg==");
}

TEST(Base64Text, DecodingSkipsBreaksAndRefusesWhatIsNotBase64)
{
    const QString text = QString("The quick brown fox jumps over the lazy dog. ").repeated(4);
    const QString broken = Base64EncodeText(text, 76);
    EXPECT_TRUE(broken.contains("\r\n"));
    EXPECT_EQ(Base64DecodeText(broken), text);
    EXPECT_EQ(Base64DecodeText(" Zm9v YmFy "), "foobar");
    // Each group by itself: padded groups may follow each other.
    EXPECT_EQ(Base64DecodeText("Zg==Zm8="), "ffo");
    for (const char* bad : {"Zm9v\tYmFy", "Zm9v-mFy", "Zm9v_mFy", "Zm9vYmF", "=m9v", "Z=9v", "Zm9\xC3\xA9"})
        EXPECT_EQ(Base64DecodeText(QString::fromUtf8(bad)), "") << bad;
}

TEST(Base64Text, TextIsTakenAsItsBytesInTheAnsiCodePage)
{
    const long saved = MainCharset;
    MainCharset = 0; // Windows-1252
    EXPECT_EQ(Base64EncodeText(QString::fromUtf8("é€"), 0), "6YA=");
    EXPECT_EQ(Base64DecodeText("6YA="), QString::fromUtf8("é€"));
    EXPECT_EQ(Base64EncodeText(QString::fromUtf8("Ж"), 0), "Pw=="); // "?" for a missing character
    MainCharset = 204; // Windows-1251
    EXPECT_EQ(Base64EncodeText(QString::fromUtf8("Ж"), 0), "xg==");
    EXPECT_EQ(Base64DecodeText("xg=="), QString::fromUtf8("Ж"));
    MainCharset = saved;
}

TEST(Base64Class, EncodeAndDecodeBytes)
{
    const Base64 b;
    EXPECT_EQ(bytes(b, &Base64::EncodeB64, "\x01\x02\x03\x04"), "AQIDBA==");
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QByteArray encoded = bytes(b, &Base64::EncodeB64, all);
    EXPECT_EQ(encoded.size(), 344);
    QByteArray back;
    EXPECT_TRUE(b.DecodeB64(encoded, back));
    EXPECT_EQ(back, all);

    struct Case { const char* in; bool ok; const char* out; };
    const Case cases[] = {
        {"Zg==", true, "f"},
        {"Zm9vYmFy", true, "foobar"},
        {"", true, ""},
        {"Zm9vY", false, ""},
        {"Zm9v@mFy", false, ""},
        {"Zg==Zm9v", false, ""}, // padding before the last group
        {"Zm=v", false, ""},
        {"\xEA\xEB\xEC\xED", false, ""}, // codes above the table
    };
    for (const Case& c : cases) {
        QByteArray out("x");
        EXPECT_EQ(b.DecodeB64(c.in, out), c.ok) << c.in;
        EXPECT_EQ(out, QByteArray(c.out)) << c.in;
    }
}

TEST(Base64Class, MailLinesBreakEveryLineLengthAtAnyInputLength)
{
    // Around each line's end (57 bytes make 76 characters) and the partial last group.
    const Base64 b;
    QByteArray in;
    for (int n = 0; n <= 3 * 57 + 4; ++n) {
        QByteArray plain, expected, lines;
        b.EncodeB64(in, plain);
        b.Span(76, plain, expected);
        if (expected.endsWith("\r\n"))
            expected.chop(2);
        b.EncodeB64Lines(in, 76, lines);
        EXPECT_EQ(lines, expected) << n;
        EXPECT_EQ(Base64::LinesSize(n, 76), expected.size()) << n;
        in.append(char(n * 37));
    }
}

TEST(Base64Class, LinesAgreeWithQtWithAndWithoutShufflesAtEveryLength)
{
    // Whole lines go 64 or 16 characters at a time where the processor can, the rest through the
    // table: every line length around the blocks (a whole number of them, one group over, three
    // over), every length up to three lines and a tail, every start; and the same with only the
    // narrow shuffles and with none, as on processors without the wide or any.
    const Base64 b;
    QByteArray data;
    for (int i = 0; i < 400; ++i)
        data.append(char((i * 151 + 7) ^ (i >> 3)));
    const auto restore = qScopeGuard([] { Base64::useShuffles(64); });
    for (const int shuffles : {64, 16, 0}) {
        Base64::useShuffles(shuffles);
        for (const int perLine : {4, 16, 20, 28, 64, 68, 76, 128, 140}) {
            const int lineBytes = perLine / 4 * 3;
            for (int from = 0; from < 4; ++from) {
                for (int n = 0; n <= 3 * lineBytes + 20; ++n) {
                    const QByteArray in = data.mid(from, n);
                    QByteArray plain, lines, expected;
                    b.EncodeB64(in, plain);
                    ASSERT_EQ(plain, in.toBase64()) << n;
                    b.EncodeB64Lines(in, perLine, lines);
                    b.Span(perLine, in.toBase64(), expected);
                    if (expected.endsWith("\r\n"))
                        expected.chop(2);
                    ASSERT_EQ(lines, expected) << shuffles << " " << perLine << " " << from << " " << n;
                }
            }
        }
    }
}

TEST(Base64Class, SpanAndUnspan)
{
    const Base64 b;
    QByteArray out;
    b.Span(4, "abcdefgh", out);
    EXPECT_EQ(out, "abcd\r\nefgh\r\n");
    b.Span(4, "abcdefghij", out);
    EXPECT_EQ(out, "abcd\r\nefgh\r\nij");
    b.Span(0, "abc", out);
    EXPECT_EQ(out, "abc");
    b.Unspan("ab\r\ncd\nef\r\r\ngh\r", out);
    EXPECT_EQ(out, "abcd\nef\rgh\r");
    b.Str2ByteArray("abc", out);
    EXPECT_EQ(out, "abc");
}
