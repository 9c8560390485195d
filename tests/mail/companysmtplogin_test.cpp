#include "mail/companysmtplogin.h"
#include "core/data/dialect.h"
#include "support/schematest.h"

class CompanyLogin : public SchemaTest {
protected:
    CompanyLogin() : SchemaTest(Objects::Tables) {}
};

TEST_P(CompanyLogin, TheSwitchDecidesWhetherUserAndPasswordAreTaken)
{
    EXPECT_FALSE(ReadCompanySmtpLogin(*conn).found);

    exec("insert into Company (CompanyName, DefaultEmail, PaymentTerm, " + conn->dialect().quoteIdentifier("Type")
         + ") values ('Shop', ?, 'mailer', 'se''cret')",
         {QVariant(true)});
    CompanySmtpLogin on = ReadCompanySmtpLogin(*conn);
    EXPECT_TRUE(on.found);
    EXPECT_TRUE(on.useAuth);
    EXPECT_EQ(on.user, "mailer");
    EXPECT_EQ(on.password, "se'cret");

    exec("update Company set DefaultEmail = ?", {QVariant(false)});
    const CompanySmtpLogin off = ReadCompanySmtpLogin(*conn);
    EXPECT_TRUE(off.found);
    EXPECT_FALSE(off.useAuth);
    EXPECT_EQ(off.user, "");
    EXPECT_EQ(off.password, "");
}

STOCKLANE_BOTH_ENGINES(CompanyLogin);
