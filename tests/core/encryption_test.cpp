/*
 * Checks the text cipher by exact results, by round trips and by its failures. Enciphering
 * reorders the text, adds the key's offset to each Windows-1252 code, writes the sums as
 * three-digit groups, and turns each pair of those digits plus 100 into a character; deciphering
 * takes the same path backwards. Text that cannot be enciphered raises AppError, while malformed
 * cipher text quietly gives an empty string. An empty key is replaced by the default from the
 * settings store, which the tests share, so a test that changes it has to put it back.
 */
#include "core/base/apperror.h"
#include "core/encryption.h"
#include "core/base/cipher.h"
#include "core/base/codepage.h"
#include "core/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Every printable Windows-1252 character.
QString printableCp1252()
{
    // Leaves out the control codes, 127 and the five codes that Windows-1252 does not assign,
    // which makes 218 characters.
    QString s;
    for (int c = 32; c < 256; ++c)
        if (c != 127 && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            s += Cp1252Char(c);
    return s;
}

bool allCodesInCipherRange(const QString& s)
{
    for (QChar c : s) {
        const int code = Cp1252Code(c);
        // A pair of digits is 0 to 99, so with 100 added no other code can occur.
        if (code < 100 || code > 199)
            return false;
    }
    return true;
}
} // namespace

TEST(Cipher, KeyOffsetRules)
{
    struct Case { const char* key; long offset; const char* why; };
    // The sums can be followed by code: "123" is 49 + 50 + 50 + 51 = 200, "321" is 51 - 50 = 1
    // with nothing for the last, and "aa" is 97 - 97 + 97 = 97.
    const Case cases[] = {
        {"A", 65, "one character: its code"},
        {"123", 200, "rising: rules 3 and 4 at the second, rule 4 alone at the third"},
        {"321", 1, "falling: rule 1 once at the second, nothing at the third"},
        {"aa", 97, "equal neighbours meet both pairs: minus then plus"},
        {"614273", 17, "the settings-file key"},
        {"BlueHarbour", 165, "the default key"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CipherKeyOffset(c.key), c.offset) << c.key << ": " << c.why;
}

TEST(Cipher, RoundTripsPrintableTextUnderBothKeys)
{
    // Odd and even lengths are both needed, since an odd one leaves a single digit at the end.
    const QString all = printableCp1252();
    const QStringList texts = {"a", "ab", "secret", "P@ss w0rd!", QString::fromUtf8("caf\u00e9 \u20ac5 \u00ff"),
                               all, all.left(101)};
    for (const QString& key : {QString("614273"), QString("BlueHarbour")}) {
        for (const QString& t : texts) {
            const QString enc = EncryptText(t, key);
            // Three digits for each character, two digits to a character, rounded up: 1 gives 2
            // and 2 gives 3. A space with offset 17 is only 49 but must still fill three digits.
            EXPECT_EQ(enc.size(), (3 * t.size() + 1) / 2) << t.toStdString();
            EXPECT_TRUE(allCodesInCipherRange(enc)) << t.toStdString();
            EXPECT_EQ(DecryptText(enc, key), t) << t.toStdString() << " / " << key.toStdString();
        }
    }
}

TEST(Cipher, KnownCipherTextAndRestoredFinalZero)
{
    // "Xq" reordered is "qX": 113+17=130, 88+17=105 -> digits 130105 -> pairs 13 01 05.
    const QString enc = EncryptText("Xq", "614273");
    // The pairs 13, 01 and 05 plus 100 are the codes 113, 101 and 105.
    EXPECT_EQ(enc, "qei");
    // The final pair 05 comes back as the single digit 5; the zero must be restored.
    EXPECT_EQ(DecryptText("qei", "614273"), "Xq");
    // An odd digit string ends in a single digit: one character gives two.
    EXPECT_EQ(EncryptText("A", "A"), QString(QChar(100 + 13)) + QChar(100 + 0)); // 130 -> "13","0"
    EXPECT_EQ(DecryptText(EncryptText("A", "A"), "A"), "A");
}

TEST(Cipher, EmptyTextAndEmptyKey)
{
    EXPECT_EQ(EncryptText("", "614273"), "");
    EXPECT_EQ(DecryptText("", "614273"), "");
    QString key;
    const QString enc = EncryptText("hello", key);
    EXPECT_EQ(key, "BlueHarbour"); // written back to the caller's variable
    EXPECT_EQ(enc, EncryptText("hello", "BlueHarbour"));
    // A fresh empty variable, because key was filled above and would no longer show that
    // deciphering also falls back to the default.
    QString key2;
    EXPECT_EQ(DecryptText(enc, key2), "hello");
    EXPECT_EQ(key2, "BlueHarbour");
}

TEST(Cipher, KeysLiveInThePerUserStore)
{
    EXPECT_EQ(CipherDefaultKey(), "BlueHarbour");
    EXPECT_EQ(CipherSettingsKey(), "614273");
    EXPECT_EQ(GetSetting("CipherDefaultKey"), "BlueHarbour");
    EXPECT_EQ(GetSetting("CipherSettingsKey"), "614273");
    // A key changed in the store is the one used.
    SaveSetting("CipherDefaultKey", "A");
    QString key;
    EXPECT_EQ(DecryptText(EncryptText("xyz", key), "A"), "xyz");
    EXPECT_EQ(key, "A");
    // The store outlives this test, and others expect the usual default key.
    SaveSetting("CipherDefaultKey", "BlueHarbour");
}

TEST(Cipher, TextThatCannotBeEncipheredFailsVisibly)
{
    EXPECT_THROW(EncryptText(QString::fromUtf8("\u0416uk"), "614273"), AppError); // not in Windows-1252
    EXPECT_THROW(EncryptText(QString(QChar(5)), "321"), AppError);               // 1 + 5 is below 10
    const QString bigKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Confirms that even a space, the lowest printable code, would pass 999 under this key, so the
    // next check does meet the four-digit case.
    ASSERT_GT(CipherKeyOffset(bigKey) + 32, 999);
    EXPECT_THROW(EncryptText("a", bigKey), AppError); // a four-digit group would not decipher
    try {
        EncryptText(QString::fromUtf8("\u4e2d"), "614273");
        // Reached only if nothing was thrown, which would otherwise pass unnoticed.
        FAIL();
    } catch (const AppError& e) {
        EXPECT_FALSE(e.description().contains(QString::fromUtf8("\u4e2d"))); // no secret in the message
    }
}

TEST(Cipher, MalformedCipherTextGivesEmpty)
{
    struct Case { QString text; const char* why; };
    // In the first case "a" is 97, which would make a pair of -3. In the last, three times 199
    // gives the digits 999999, and 999 - 17 = 982 is no character code.
    const Case cases[] = {
        {QString("a") + "ei", "code below 100 before the last place"},
        {QString("qe") + "a", "code below 100 in the last place does not decode either"},
        {QString::fromUtf8("q\u4e2di"), "a character with no Windows-1252 code"},
        {QString(QChar(199)) + QChar(199) + QChar(199), "a result above 255"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecryptText(c.text, "614273"), "") << c.why;
}

TEST(Cipher, OldSettingsFilesReadAsLatin1StillDecipher)
{
    // An older settings file holds the bytes; read as Latin-1 codes 128-159 arrive as U+0080..U+009F.
    const QString enc = EncryptText("Zz~~", "614273");
    QString latin1;
    // Gives each character the code point equal to its byte, which is how Latin-1 reads a file.
    for (QChar c : enc)
        latin1 += QChar(char16_t(Cp1252Code(c)));
    EXPECT_EQ(DecryptText(latin1, "614273"), "Zz~~");
}

TEST(TextOrder, ReorderAndRestore)
{
    struct Case { const char* plain; const char* reordered; };
    // The second, fourth and further even places come first, then the odd ones: "abcde" becomes bd
    // followed by ace. With an odd length the first part is the shorter one, and restoring has to
    // split there.
    const Case cases[] = {{"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "bac"}, {"abcde", "bdace"}, {"abcdef", "bdface"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ReorderText(c.plain), c.reordered) << c.plain;
        EXPECT_EQ(RestoreOrder(c.reordered), c.plain) << c.plain;
    }
    EXPECT_EQ(RemoveSpaces(" a b  c "), "abc");
}
