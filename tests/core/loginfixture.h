#pragma once
// A company database on both engines with an administrator and some users, and the login
// state a test may change (tests of the login logic and of the login windows).
#include "core/appstate.h"
#include "core/login.h"
#include "core/userrights.h"
#include "core/data/connection.h"
#include "support/schematest.h"

#include <initializer_list>

// Restores the login state every test may change.
struct LoginStateGuard {
    bool admin = AdminMode;
    long user = CurrentUserKey;
    ~LoginStateGuard()
    {
        AdminMode = admin;
        CurrentUserKey = user;
        SetCurrentUserRights(UserRights{});
    }
};

// A user row whose rights are all `others`, except the named ones, which are the opposite.
inline UserRights rightsExcept(bool others, std::initializer_list<const char*> flipped)
{
    UserRights r;
    r.userKey = 7;
    for (const QString& col : UserRightColumns())
        r.granted.insert(col, others);
    for (const char* name : flipped)
        r.granted.insert(QString::fromLatin1(name), !others);
    return r;
}
inline UserRights rightsWith(std::initializer_list<const char*> yes) { return rightsExcept(false, yes); }
inline UserRights allRightsBut(std::initializer_list<const char*> no) { return rightsExcept(true, no); }

struct UserRow {
    const char* name;
    const char* pwd;
    bool vendorList;
};

class Login : public SchemaTest {
protected:
    Login() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO Company (CompanyNomer, AdminName, AdminPwd, TaxHead) VALUES ('01', 'Admin', 'secret', '3.2.6')");
        const UserRow users[] = {
            {"clerk", " pass ", false}, {"O'Brien", "ob", true}, {"50%_off", "pct", true}, {"admin", "userpw", true},
            {"Dup", "first", true},     {"Dup", "second", true},
        };
        for (const UserRow& u : users)
            exec("INSERT INTO Users (UserName, UserPwd, VendorList, CustomerList, EstimateList) VALUES (?, ?, ?, 1, 1)",
                 {QString::fromUtf8(u.name), QString::fromUtf8(u.pwd), u.vendorList ? 1 : 0});
    }
    void TearDown() override
    {
        DbConnection.reset();
        SchemaTest::TearDown();
    }
    QString adminPwd() { return conn->scalar("SELECT AdminPwd FROM Company").toString(); }
    QString userPwd(const QString& name)
    {
        return conn->scalar("SELECT UserPwd FROM Users WHERE UserName = ? ORDER BY UserKey", {name}).toString();
    }
    long userKey(const QString& name)
    {
        return conn->scalar("SELECT UserKey FROM Users WHERE UserName = ? ORDER BY UserKey", {name}).toLongLong();
    }
};
