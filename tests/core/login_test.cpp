// Password digests, rights and the login check.
#include "core/login.h"

#include "loginfixture.h"
#include "support/recordingpresenter.h"

#include <gtest/gtest.h>

// ---------------------------------------------------------------------------------------------
// Password digests

TEST(PasswordDigest, IsSaltedArgon2idThatFitsTheColumnsAndVerifies)
{
    // The same text is hashed twice, so a and b can differ yet both verify only because each
    // digest carries its own salt. The umlaut makes sure a non-ASCII letter takes part.
    const QString a = PasswordDigest(QStringLiteral("s3cret pässword"));
    const QString b = PasswordDigest(QStringLiteral("s3cret pässword"));
    ASSERT_TRUE(a.startsWith(QStringLiteral("$argon2id$"))) << a.toStdString();
    EXPECT_LE(a.size(), 128);
    EXPECT_NE(a, b); // salted
    EXPECT_TRUE(IsPasswordDigest(a));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("s3cret pässword"), a));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("s3cret pässword"), b));
    // The trailing blank counts: PasswordMatches compares the text as given and leaves trimming to
    // its caller.
    EXPECT_FALSE(PasswordMatches(QStringLiteral("s3cret pässword "), a));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("S3cret pässword"), a));
    EXPECT_FALSE(PasswordMatches(QString(), a));
}

// PasswordMatches treats a stored value in two ways: one with the digest prefix must verify as a
// digest, another is compared letter by letter. The cases pin down the border between the two.
TEST(PasswordDigest, PlainValuesCompareExactlyAndMalformedDigestsMatchNothing)
{
    const QString good = PasswordDigest(QStringLiteral("pw"));
    QString tampered = good;
    // Swaps one character for another valid Base64 letter: 'A' becomes 'B', anything else becomes
    // 'A', so the result is sure to differ. The very last character is left alone because in
    // unpadded Base64 it can hold bits that are not part of the hash.
    tampered[tampered.size() - 2] = tampered[tampered.size() - 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    struct Case {
        QString typed;
        QString stored;
        bool match;
    };
    // The last case puts a null character and more text after a good digest. Code that read the
    // stored value as a C string would stop at the null and accept "pw", so false here means that
    // the whole stored value counts.
    const Case cases[] = {
        {"pw", "pw", true},
        {"pw ", "pw", false},
        {"PW", "pw", false},
        {"", "", true},
        {"pw", good.left(good.size() - 5), false}, // truncated digest
        {"pw", tampered, false},
        {"pw", "$argon2id$", false},
        {"$argon2id$", "$argon2id$", false}, // a malformed digest is no plain value
        {"pw", "$argon2id$v=19$m=65536,t=2,p=1$garbage", false},
        {"pw", "$argon2id$" + QString(300, QLatin1Char('x')), false},
        {"pw", good + QChar(0) + "tail", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordMatches(c.typed, c.stored), c.match) << c.typed.toStdString() << " / " << c.stored.toStdString();
}

// ---------------------------------------------------------------------------------------------
// Rights

TEST(Rights, AreasNeedTheirNewRightToCreateAndTheirListRightToChange)
{
    struct Case {
        const char* kind;
        // The Users column that permits the action; an empty string means the kind needs no right.
        const char* create;
        const char* change;
    };
    // The column cannot be built by adding New or List to the kind: Receiver uses Receive,
    // PaymentVen uses Pay, Adjustment uses Adjusting, and Warehouse has the one right Company for
    // both actions.
    const Case cases[] = {
        {"Warehouse", "Company", "Company"},      {"Vendor", "VendorNew", "VendorList"},
        {"Customer", "CustomerNew", "CustomerList"}, {"Product", "ProductNew", "ProductList"},
        {"Invoice", "InvoiceNew", "InvoiceList"}, {"Receiver", "ReceiveNew", "ReceiveList"},
        {"Transfer", "TransferNew", "TransferList"}, {"Estimate", "EstimateNew", "EstimateList"},
        {"PaymentVen", "PayNew", "PayList"},      {"Adjustment", "AdjustingNew", "AdjustingList"},
        {"PaymentTerms", "", ""},                 {"ShipVia", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreaRight(c.kind, RightAction::Create), QString::fromLatin1(c.create)) << c.kind;
        EXPECT_EQ(AreaRight(c.kind, RightAction::Change), QString::fromLatin1(c.change)) << c.kind;
    }
    // Every right named is a column of Users.
    for (const Case& c : cases)
        if (*c.create)
            EXPECT_TRUE(UserRightColumns().contains(QString::fromLatin1(c.create))) << c.create;
}

TEST(Rights, RefusedCreateEditAndDeleteShowTheMessageAdministratorPassesAll)
{
    // Must stand before the assignments below, since it copies AdminMode and the user key when it
    // is constructed. Its destructor puts them back even when an ASSERT leaves the test early.
    LoginStateGuard guard;
    AdminMode = false;
    // Every column of UserRightColumns is set to false first, then these two to true.
    SetCurrentUserRights(rightsWith({"VendorList", "CustomerNew"}));
    TestPresenter().clear();

    EXPECT_FALSE(CheckAreaRight(QStringLiteral("Vendor"), RightAction::Create)); // a new vendor
    EXPECT_TRUE(CheckAreaRight(QStringLiteral("Vendor"), RightAction::Change));
    EXPECT_FALSE(CheckAreaRight(QStringLiteral("Customer"), RightAction::Change)); // edit or delete
    EXPECT_TRUE(CheckAreaRight(QStringLiteral("Customer"), RightAction::Create));
    EXPECT_TRUE(CheckAreaRight(QStringLiteral("JobType"), RightAction::Create)); // no right
    EXPECT_FALSE(CheckRight(QStringLiteral("DbBackup")));
    // The three refusals are creating a vendor, changing a customer and DbBackup; the three
    // permitted checks show nothing. ASSERT matters here, because the loop below would pass
    // without looking at anything if the list were empty.
    ASSERT_EQ(TestPresenter().shown.size(), 3);
    for (const ShownBox& b : TestPresenter().shown)
        EXPECT_EQ(b.prompt, QStringLiteral("Your user rights do not allow this."));

    // The rights row still grants only VendorList and CustomerNew, so the two permissions below
    // come from the mode alone.
    AdminMode = true;
    TestPresenter().clear();
    EXPECT_TRUE(CheckAreaRight(QStringLiteral("Vendor"), RightAction::Create));
    EXPECT_TRUE(CheckRight(QStringLiteral("DbRestore")));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(Login, NamesAndPasswordsTakeTheRightBranch)
{
    struct Case {
        const char* name;
        const char* pwd;
        LoginOutcome outcome;
        // nullptr where no user row is expected; the key is then not compared.
        const char* user; // the user row that logged in
    };
    // The fixture stores clerk's password as " pass " with blanks, so the typed "pass" matches
    // only if both sides are trimmed. It also has a Users row admin with "userpw": the name
    // belongs to the administrator first, and a wrong administrator password does not fall through
    // to that row.
    const Case cases[] = {
        {"Admin", "secret", LoginOutcome::Admin, nullptr},
        {"aDMIN", "secret", LoginOutcome::Admin, nullptr},         // any letter case
        {"Admin", "secret ", LoginOutcome::InvalidPassword, nullptr}, // typed as it stands
        {"admin", "userpw", LoginOutcome::InvalidPassword, nullptr},  // a user named like the administrator
        {"Admin ", "secret", LoginOutcome::InvalidUserName, nullptr}, // the name is not trimmed
        {"clerk", "pass", LoginOutcome::User, "clerk"},
        {"CLERK", "  pass  ", LoginOutcome::User, "clerk"},        // user passwords are trimmed
        {"clerk", "Pass", LoginOutcome::InvalidPassword, nullptr},
        {"O'Brien", "ob", LoginOutcome::User, "O'Brien"},
        {"o'brien", "ob", LoginOutcome::User, "O'Brien"},
        {"50%_off", "pct", LoginOutcome::User, "50%_off"},
        {"50%%off", "pct", LoginOutcome::InvalidUserName, nullptr}, // no wildcards
        {"5%", "pct", LoginOutcome::InvalidUserName, nullptr},
        {"Dup", "first", LoginOutcome::User, "Dup"},               // the first row by UserKey counts
        {"Dup", "second", LoginOutcome::InvalidPassword, nullptr},
        {"nobody", "x", LoginOutcome::InvalidUserName, nullptr},
        {"", "", LoginOutcome::InvalidUserName, nullptr},
    };
    // The cases share one database and their order has an effect: a good login replaces the plain
    // password by a digest. "aDMIN" and "CLERK" are therefore checked against digests written by
    // the cases before them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.pwd);
        // adminPwd() is read again for each case because the first one changes the stored value.
        const LoginResult r = CheckLogin(conn.get(), "Admin", adminPwd().trimmed(), QString::fromUtf8(c.name),
                                         QString::fromUtf8(c.pwd), false);
        EXPECT_EQ(int(r.outcome), int(c.outcome));
        // userKey orders by UserKey, so for Dup the expected key is that of the row with the
        // password "first".
        if (c.user)
            EXPECT_EQ(r.rights.userKey, userKey(QString::fromUtf8(c.user)));
    }
}

TEST_P(Login, PlainPasswordsAreReplacedByDigestsAtTheFirstGoodLoginOnly)
{
    // Wrong passwords write nothing.
    CheckLogin(conn.get(), "Admin", "secret", "Admin", "wrong", false);
    CheckLogin(conn.get(), "Admin", "secret", "clerk", "wrong", false);
    EXPECT_EQ(adminPwd(), "secret");
    // Still with its blanks, so a failed login does not even store the trimmed value.
    EXPECT_EQ(userPwd("clerk"), " pass ");

    ASSERT_EQ(int(CheckLogin(conn.get(), "Admin", "secret", "ADMIN", "secret", false).outcome), int(LoginOutcome::Admin));
    const QString admin = adminPwd();
    EXPECT_TRUE(admin.startsWith("$argon2id$")) << admin.toStdString();
    EXPECT_TRUE(PasswordMatches("secret", admin));
    // The digest logs in from now on.
    EXPECT_EQ(int(CheckLogin(conn.get(), "Admin", admin, "admin", "secret", false).outcome), int(LoginOutcome::Admin));
    // A new digest of the same password would have another salt, so an equal text proves that the
    // second login did not write.
    EXPECT_EQ(adminPwd(), admin);

    // The administrator's digest is passed on as his current password. The typed " pass" and the
    // stored " pass " both come down to "pass", and that trimmed text is what the new digest has
    // to verify.
    const LoginResult user = CheckLogin(conn.get(), "Admin", admin, "Clerk", " pass", false);
    ASSERT_EQ(int(user.outcome), int(LoginOutcome::User));
    const QString stored = userPwd("clerk");
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_TRUE(PasswordMatches("pass", stored));
    EXPECT_EQ(int(CheckLogin(conn.get(), "Admin", admin, "clerk", "pass ", false).outcome), int(LoginOutcome::User));
    EXPECT_EQ(userPwd("clerk"), stored);
    EXPECT_EQ(userPwd("O'Brien"), "ob") << "other users keep their values until they log in";

    // The rights of the row come with the login.
    EXPECT_FALSE(user.rights.has("VendorList"));
    // The fixture inserts clerk with VendorList 0 and CustomerList and EstimateList 1. Company is
    // not named in that insert and counts as not granted.
    EXPECT_TRUE(user.rights.has("CustomerList"));
    EXPECT_TRUE(user.rights.has("EstimateList"));
    EXPECT_FALSE(user.rights.has("Company"));
}

// The last argument of CheckLogin turns this mode on. The clerk's name and password would be good
// otherwise, yet the answer is the one for an unknown name, and the administrator's plain password
// stays plain after a good login.
TEST_P(Login, SourceModeChecksOnlyTheAdministratorAndRewritesNothing)
{
    EXPECT_EQ(int(CheckLogin(conn.get(), "Admin", "secret", "admin", "secret", true).outcome), int(LoginOutcome::Admin));
    EXPECT_EQ(adminPwd(), "secret");
    EXPECT_EQ(int(CheckLogin(conn.get(), "Admin", "secret", "clerk", "pass", true).outcome), int(LoginOutcome::InvalidUserName));
    EXPECT_EQ(userPwd("clerk"), " pass ");
}

TEST_P(Login, AMissingUsersTableIsReportedAndNobodyLogsIn)
{
    ASSERT_TRUE(conn->execute("DROP TABLE Users"));
    const LoginResult r = CheckLogin(conn.get(), "Admin", "secret", "clerk", "pass", false);
    // "clerk" is not the administrator's name, so the check has to read Users and meets the
    // missing table. Failed keeps this apart from a name that simply is not there, and the error
    // text goes with it.
    EXPECT_EQ(int(r.outcome), int(LoginOutcome::Failed));
    EXPECT_FALSE(r.error.isEmpty());
}

// TEST_P bodies run only for an instantiated suite, and the name given here must be that of the
// fixture class.
STOCKLANE_BOTH_ENGINES(Login);
