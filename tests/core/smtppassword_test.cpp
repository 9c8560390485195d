// The SMTP password's stored form: sealed under a key of this user, opened only with that key,
// older plain values read as themselves.
#include "core/smtppassword.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/settings.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

class SmtpPasswordTest : public ::testing::Test {
protected:
    void SetUp() override { SaveSetting(SmtpPasswordKeySetting, QString()); }
    void TearDown() override { SaveSetting(SmtpPasswordKeySetting, QString()); }
};

} // namespace

TEST_F(SmtpPasswordTest, SealedPasswordsRoundTripAndNeverShowThePassword)
{
    const QString cases[] = {"secret", "pa's w%rd_", "Grüße-密码", QString(100, QLatin1Char('x'))};
    for (const QString& plain : cases) {
        const QString stored = ProtectSmtpPassword(plain);
        EXPECT_TRUE(stored.startsWith("$sb1$")) << stored.toStdString();
        EXPECT_FALSE(stored.contains(plain));
        EXPECT_TRUE(IsProtectedSmtpPassword(stored));
        EXPECT_EQ(RecoverSmtpPassword(stored), plain);
        // A fresh nonce each time: the same password never seals alike.
        EXPECT_NE(ProtectSmtpPassword(plain), stored);
    }
    EXPECT_EQ(ProtectSmtpPassword(QString()), QString());
}

TEST_F(SmtpPasswordTest, TheKeyIsMadeOnceAndKeptInTheOwnersStore)
{
    EXPECT_EQ(RecoverSmtpPassword("$sb1$AAAA"), QString()) << "no key yet";
    EXPECT_TRUE(GetSetting(SmtpPasswordKeySetting).isEmpty()) << "reading makes no key";
    const QString first = ProtectSmtpPassword("one");
    const QString key = GetSetting(SmtpPasswordKeySetting);
    EXPECT_EQ(QByteArray::fromBase64(key.toLatin1()).size(), 32);
    ProtectSmtpPassword("two");
    EXPECT_EQ(GetSetting(SmtpPasswordKeySetting), key);
    EXPECT_EQ(RecoverSmtpPassword(first), "one");

    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Stocklane"), AppTitle);
    EXPECT_EQ(QFile::permissions(s.fileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_FALSE(s.allKeys().join(' ').contains("one"));
}

TEST_F(SmtpPasswordTest, ValuesThisKeyCannotOpenReadEmptyAndPlainValuesReadAsThemselves)
{
    const QString sealed = ProtectSmtpPassword("secret");
    const struct {
        QString stored;
        QString read;
    } cases[] = {
        {"plain old", "plain old"},       // an older version's value
        {"", ""},
        {"$sb1$", ""},                    // nothing sealed
        {"$sb1$!!!", ""},                 // no Base64
        {sealed.left(sealed.size() - 4) + "AAAA", ""}, // damaged
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecoverSmtpPassword(c.stored), c.read) << c.stored.toStdString();

    // Another user's (or machine's) key opens nothing sealed here.
    SaveSetting(SmtpPasswordKeySetting, QString::fromLatin1(QByteArray(32, 'k').toBase64()));
    EXPECT_EQ(RecoverSmtpPassword(sealed), QString());
}
