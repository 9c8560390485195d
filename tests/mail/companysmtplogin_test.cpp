/*
 * Checks on both engines how the SMTP login is read from the Company row: whether the switch hands
 * out user and password, and whether a sealed password opens under the key in the settings.
 */
#include "mail/companysmtplogin.h"
#include "core/data/dialect.h"
#include "core/settings.h"
#include "core/smtppassword.h"
#include "support/schematest.h"

class CompanyLogin : public SchemaTest {
protected:
    CompanyLogin() : SchemaTest(Objects::Tables) {}
};

TEST_P(CompanyLogin, TheSwitchDecidesWhetherUserAndPasswordAreTaken)
{
    EXPECT_FALSE(ReadCompanySmtpLogin(*conn).found);

    // DefaultEmail carries the switch, PaymentTerm the user and Type the password.
    exec("insert into Company (CompanyName, DefaultEmail, PaymentTerm, " + conn->dialect().quoteIdentifier("Type")
         + ") values ('Shop', ?, 'mailer', 'se''cret')",
         {QVariant(true)});
    CompanySmtpLogin on = ReadCompanySmtpLogin(*conn);
    EXPECT_TRUE(on.found);
    EXPECT_TRUE(on.useAuth);
    EXPECT_EQ(on.user, "mailer");
    EXPECT_EQ(on.password, "se'cret");

    // User and password stay in the row, so their empty results come from the switch alone.
    exec("update Company set DefaultEmail = ?", {QVariant(false)});
    const CompanySmtpLogin off = ReadCompanySmtpLogin(*conn);
    EXPECT_TRUE(off.found);
    EXPECT_FALSE(off.useAuth);
    EXPECT_EQ(off.user, "");
    EXPECT_EQ(off.password, "");
}


// The company window stores the password sealed: the mail client sends the password itself, and
// sends none for a value sealed under another user's key.
TEST_P(CompanyLogin, AProtectedPasswordIsRecoveredToSend)
{
    const QString sealed = ProtectSmtpPassword("s3cr'et");
    exec("insert into Company (CompanyName, DefaultEmail, PaymentTerm, " + conn->dialect().quoteIdentifier("Type")
             + ") values ('Shop', ?, 'mailer', ?)",
         {QVariant(true), sealed});
    EXPECT_EQ(ReadCompanySmtpLogin(*conn).password, "s3cr'et");

    const QString key = GetSetting(SmtpPasswordKeySetting);
    // A different 32-byte key, so the unchanged sealed value no longer opens and reads as empty.
    SaveSetting(SmtpPasswordKeySetting, QString::fromLatin1(QByteArray(32, 'o').toBase64()));
    EXPECT_EQ(ReadCompanySmtpLogin(*conn).password, "");
    // The check above is an EXPECT, so the former key is put back even when it fails.
    SaveSetting(SmtpPasswordKeySetting, key);
}

STOCKLANE_BOTH_ENGINES(CompanyLogin);
