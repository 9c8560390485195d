// What the Security window edits: the names of new users, the check of names, and the save of
// the administrator's fields and the users in one transaction.
#include "core/security.h"

#include "core/login.h"
#include "core/data/recordset.h"
#include "support/schematest.h"

#include <gtest/gtest.h>

// The search starts at one more than the number of users and goes up from there. With 1User and
// 3User the count is 2, so 3User is tried, found taken, and 4User results. The unused 2User is not
// considered.
TEST(SecurityNames, NewUsersTakeTheFirstFreeNumberFromTheCountUp)
{
    const struct {
        QStringList names;
        const char* expected;
    } cases[] = {
        {{}, "1User"},
        {{"clerk", "boss"}, "3User"},
        {{"1User", "3User"}, "4User"},   // a deletion left the count's name taken
        {{" 3user ", "x"}, "4User"},     // trimmed, letter case ignored
        {{"2User", "3USER", "x"}, "4User"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewUserName(c.names).toStdString(), c.expected) << c.names.join(',').toStdString();
}

TEST(SecurityNames, BlankAndRepeatedNamesAreRefusedByName)
{
    // An empty problem means the names are accepted, quotes and percent signs included. For a
    // repeat, the message shows the later spelling, trimmed. The last case needs letter case to be
    // ignored beyond ASCII too.
    const struct {
        QStringList names;
        const char* problem;
    } cases[] = {
        {{"O'Brien", "50%", "Ólafur"}, ""},
        {{"clerk", "  "}, "A user name cannot be blank."},
        {{"clerk", "boss", " CLERK"}, "The user name \"CLERK\" is given to more than one user."},
        {{"ólafur", "Ólafur"}, "The user name \"Ólafur\" is given to more than one user."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserNameProblem(c.names).toStdString(), c.problem) << c.names.join(',').toStdString();
}

namespace {

class SecuritySave : public SchemaTest {
protected:
    SecuritySave() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts would run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The spaces around the password are deliberate test data: loading must trim them.
        exec("INSERT INTO Company (CompanyNomer, CompanyName, AdminName, AdminPwd) VALUES ('01', 'Acme', 'Admin', ' old ')");
        // The two users differ in their rights, and one has a null password, so that loading and
        // saving can be checked for both.
        exec("INSERT INTO Users (UserName, UserPwd, VendorList, EstimateList) VALUES ('clerk', 'pw', 1, 1), "
             "('O''Brien', NULL, 0, 0)");
    }

    // The users as "name:VendorList,CustomerNew,EstimateList" joined by ";", by key.
    QString users(const QString& table = "Users")
    {
        auto rs = conn->query("SELECT * FROM " + table + " ORDER BY UserKey");
        // A failed query gives a text that no expected list matches, so the comparison fails
        // instead of the loop using a missing recordset.
        if (!rs)
            return "<error>";
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << QString("%1:%2%3%4")
                       .arg(rs->value("UserName").toString())
                       .arg(rs->value("VendorList").toInt())
                       .arg(rs->value("CustomerNew").toInt())
                       .arg(rs->value("EstimateList").toInt());
        return out.join(';');
    }
    QString userPwd(const QString& name)
    {
        return conn->scalar("SELECT UserPwd FROM Users WHERE UserName = ?", {name}).toString();
    }
};

} // namespace

TEST_P(SecuritySave, LoadsTheAdministratorAndTheUsers)
{
    SecurityData d;
    ASSERT_TRUE(d.load(*conn)) << ErrorsText(*conn).toStdString();
    EXPECT_TRUE(d.hasCompanyRow);
    EXPECT_EQ(d.companyName, "Acme");
    EXPECT_EQ(d.adminName, "Admin");
    EXPECT_EQ(d.adminPwd, "old") << "trimmed, as the login reads it";
    EXPECT_EQ(d.adminNameSize, 50);
    EXPECT_EQ(d.userNames().join(','), "clerk,O'Brien");
    EXPECT_EQ(d.rightColumns.size(), 30);
    EXPECT_TRUE(d.users[0].rights.value("VendorList"));
    EXPECT_FALSE(d.users[1].rights.value("VendorList"));
}

TEST_P(SecuritySave, WritesTheCompanyAndEveryUserChange)
{
    SecurityData d;
    ASSERT_TRUE(d.load(*conn));
    d.adminName = "Boss";
    d.adminPwd = PasswordDigest("new");
    d.companyChanged = true;
    // Removing the first user moves O'Brien to index 0, which the lines below rely on.
    d.removeUser(0); // clerk
    d.users[0].name = "O'Brien ñ 50%";
    d.users[0].rights["CustomerNew"] = true;
    d.users[0].changed = true;
    const int added = d.addUser();
    // One user is left after the removal, so the count gives 2User.
    EXPECT_EQ(d.users[added].name, "2User");
    d.users[added].rights["VendorList"] = true;
    d.users[added].password = PasswordDigest("pw2");
    // The password and its flag are set together. O'Brien's flag stays unset, and the last check
    // shows that his stored password is then left alone.
    d.users[added].passwordChanged = true;

    ASSERT_TRUE(SaveSecurity(*conn, d)) << ErrorsText(*conn).toStdString();
    EXPECT_EQ(conn->scalar("SELECT AdminName FROM Company").toString(), "Boss");
    EXPECT_TRUE(PasswordMatches("new", conn->scalar("SELECT AdminPwd FROM Company").toString()));
    // The new row keeps the table's default for the rights the window has no box for.
    EXPECT_EQ(users(), "O'Brien ñ 50%:010;2User:100");
    EXPECT_TRUE(PasswordMatches("pw2", userPwd("2User")));
    EXPECT_TRUE(userPwd("O'Brien ñ 50%").isEmpty()) << "a password not typed stays as stored";
}

// The company update succeeds before the write to the users fails, so the old administrator name
// can survive only if the whole transaction is rolled back.
TEST_P(SecuritySave, AFailingWriteChangesNeitherTable)
{
    SecurityData d;
    ASSERT_TRUE(d.load(*conn));
    d.adminName = "Boss";
    d.companyChanged = true;
    d.users[0].rights["CustomerNew"] = true;
    d.users[0].changed = true;
    d.addUser();
    // The users' table goes away after the window read it: the company row is written first.
    exec("ALTER TABLE Users RENAME TO UsersGone");

    EXPECT_FALSE(SaveSecurity(*conn, d));
    EXPECT_FALSE(conn->errors().isEmpty());
    // A depth of zero shows that the failed save left no transaction open on the connection.
    EXPECT_EQ(conn->transactionDepth(), 0);
    EXPECT_EQ(conn->scalar("SELECT AdminName FROM Company").toString(), "Admin");
    // The digits are VendorList, CustomerNew and EstimateList in that order, so 101 is the clerk's
    // original set of rights without the new one.
    EXPECT_EQ(users("UsersGone"), "clerk:101;O'Brien:000");
}

TEST_P(SecuritySave, AMissingCompanyRowIsAddedWithZeroFigures)
{
    exec("DELETE FROM Company");
    SecurityData d;
    ASSERT_TRUE(d.load(*conn));
    EXPECT_FALSE(d.hasCompanyRow);
    d.adminName = "Admin";
    // companyChanged is not set here, yet the row must be written, because a missing company row
    // is reason enough to add one.
    ASSERT_TRUE(SaveSecurity(*conn, d)) << ErrorsText(*conn).toStdString();
    auto rs = conn->query("SELECT AdminName, AdminPwd, TaxRate, TaxInv FROM Company");
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->value("AdminName").toString(), "Admin");
    EXPECT_EQ(rs->value("TaxRate").toDouble(), 0);
    // A null also converts to 0, so the check above cannot tell a stored zero from a missing
    // figure.
    EXPECT_FALSE(rs->value("TaxRate").isNull());
    EXPECT_EQ(rs->value("TaxInv").toInt(), 0);
}

STOCKLANE_BOTH_ENGINES(SecuritySave);
