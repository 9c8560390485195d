// Connection strings, ConnectDatabase / ConnectSourceDatabase, the error list and the
// number formats.
#include "core/connect.h"

#include "core/appstate.h"
#include "core/connecthooks.h"
#include "core/settings.h"
#include "core/base/apperror.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/data/dialect.h"
#include "core/data/sourcedatabase.h"
#include "core/data/sqlitesource.h"
#include "support/recordingpresenter.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

// The kind is given as text: read as a number (blanks around it allowed); building a string
// changes no shared state.
TEST(ConnectionStrings, TheKindIsReadAsANumberAndNothingElseChanges)
{
    // The stored file password is expected in the kind 0 string below, where it is the last
    // argument, while the kind 2 string is expected with an empty one there.
    SaveSetting(QStringLiteral("DatabasePassword"), QStringLiteral("qatumo7741"));
    DbProviderKind = 1;
    const QString built = BuildConnectionString(QStringLiteral(" 2 "), QStringLiteral("inventory"), QStringLiteral("sa"),
                                                QString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(built, ConnectionStringFor(2, QStringLiteral("inventory"), QStringLiteral("sa"), QString(),
                                         QStringLiteral("127.0.0.1"), QString()));
    EXPECT_EQ(BuildConnectionString(QStringLiteral("0"), QStringLiteral("a.idb"), QString(), QString(), QString()),
              ConnectionStringFor(0, QStringLiteral("a.idb"), QString(), QString(), QString(), QStringLiteral("qatumo7741")));
    // The result is dropped because only the side effect matters: after strings of kinds 2, 0 and
    // 5 have been built, DbProviderKind must still be the 1 set above.
    BuildSourceConnectionString(QStringLiteral("5"), QStringLiteral("x"), QString(), QString(), QStringLiteral("h"));
    EXPECT_EQ(DbProviderKind, 1);
}

TEST(ConnectionStrings, ANonNumericKindIsAnErrorForTheCaller)
{
    // Empty text, letters alone, and a digit with a letter after it. The last one shows that a
    // number at the start is not enough: the whole text has to be numeric.
    for (const char* kind : {"", "abc", "2x"}) {
        try {
            BuildConnectionString(QLatin1String(kind), QStringLiteral("db"), QString(), QString(), QString());
            // Reached only when the call returns normally. An exception of another type than
            // AppError passes the catch below and fails the test as well.
            ADD_FAILURE() << "no error for kind '" << kind << "'";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 13);
        }
    }
}

TEST(ConnectionStrings, TheTwoFilePasswordsAreSettings)
{
    // The two values differ, so a builder that read the other one's setting would be caught by the
    // endsWith checks below.
    SaveSetting(QStringLiteral("DatabasePassword"), QStringLiteral("company-pw"));
    SaveSetting(QStringLiteral("SiblingDatabasePassword"), QStringLiteral("sibling-pw"));
    EXPECT_TRUE(BuildConnectionString(QStringLiteral("0"), QStringLiteral("/d/a.idb"), QString(), QString(), QString())
                    .endsWith(QStringLiteral("Database Password=company-pw")));
    EXPECT_TRUE(BuildSourceConnectionString(QStringLiteral("1"), QStringLiteral("/d/a.idb"), QString(), QString(), QString())
                    .endsWith(QStringLiteral("Database Password=sibling-pw")));

    // The keys are removed from the settings store itself, so that the getters find nothing saved.
    // The store is named by AppTitle, and the keys carry the group prefix that the SaveSetting
    // names leave out.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Stocklane"), AppTitle);
    s.remove(QStringLiteral("Settings/DatabasePassword"));
    s.remove(QStringLiteral("Settings/SiblingDatabasePassword"));
    s.sync();
    // With nothing saved, each getter falls back to its own built-in value, and the two differ.
    EXPECT_EQ(CompanyDatabasePassword(), QStringLiteral("qatumo7741"));
    EXPECT_EQ(SiblingDatabasePassword(), QStringLiteral("tuw41"));
}

TEST(ErrorList, OneLinePerErrorInOneBox)
{
    // The connection is never opened: the errors are added by hand, so the text can be checked
    // exactly and without a database.
    Connection c;
    c.addError(-2147467259, QStringLiteral("Could not find file"));
    c.addError(3024, QStringLiteral("Second"));
    RecordingPresenter& p = TestPresenter();
    p.clear();
    ShowConnectionErrors(&c);
    ASSERT_EQ(p.shown.size(), 1);
    // Each error becomes its number, " - ", its text and a line end, and the last line has the
    // line end too. The order is that in which the errors were added.
    EXPECT_EQ(p.shown[0].prompt, QStringLiteral("-2147467259 - Could not find file\r\n3024 - Second\r\n"));
    EXPECT_EQ(p.shown[0].style, Vb::OKOnly | Vb::Critical);
    EXPECT_EQ(p.shown[0].title, AppTitle);

    p.clear();
    Connection none;
    // An empty list is not skipped: one box is still shown, with an empty prompt.
    ShowConnectionErrors(&none);
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].prompt, QString());
    p.clear();
}

namespace {

// The defaults describe a company whose connect succeeds without a login. A test changes only the
// fields it is about.
struct CompanyRow {
    QString name = QStringLiteral("ACME");
    // Left empty along with the password, and without a password no login is asked for.
    QString adminName;
    QString adminPwd;
    // Text in the table and a QVariant here, so that a test can store a null or something that is
    // not a number.
    QVariant barCode = QStringLiteral("3");
    QVariant dataProvider = 0;
    QVariant taxHead = QStringLiteral("3.2.6");
    QVariant defaultEmail = 1;
};

// A minimal Company table with the columns ConnectDatabase reads.
bool makeCompany(Connection& c, const CompanyRow* row)
{
    if (!c.execute(QStringLiteral("CREATE TABLE Company (CompanyKey integer, CompanyName varchar(50), Email varchar(50), "
                                  "SMTP varchar(50), DefaultEmail smallint, AdminName varchar(50), AdminPwd varchar(100), "
                                  "BarCode varchar(20), DataProvider integer, TaxHead varchar(50))")))
        return false;
    // A null row leaves the table there but empty, a state in which ConnectDatabase still
    // succeeds.
    if (!row)
        return true;
    // The values are bound by position, so the list below must keep the order of the nine columns
    // after CompanyKey.
    return c.execute(QStringLiteral("INSERT INTO Company (CompanyKey, CompanyName, Email, SMTP, DefaultEmail, AdminName, "
                                    "AdminPwd, BarCode, DataProvider, TaxHead) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {row->name, QStringLiteral("office@acme.test"), QStringLiteral("mail.acme.test"), row->defaultEmail,
                      row->adminName, row->adminPwd, row->barCode, row->dataProvider, row->taxHead});
}

// One call of the login hook as the fixture recorded it. sourceMode is true when the call came
// from ConnectSourceDatabase and false when it came from ConnectDatabase.
struct LoginCall {
    QString name;
    QString pwd;
    bool sourceMode;
};

// Runs the connect functions against a test database, with the caption, version check and login
// hooks replaced by lambdas that record their calls and answer with versionOk and loginOk. A test
// works on the database through conn, while DbConnection and the source variables belong to the
// code under test. The shared variables are reset before each test, so the order of the tests does
// not matter to them.
class ConnectDb : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to ask for
        // itself before it goes on.
        if (IsSkipped())
            return;
        resetShared();
        SetCaptionHook([this](const QString& c) { caption = c; });
        SetVersionCheck([this](Connection& c, long kind) {
            ++versionChecks;
            checkedKinds << kind;
            // The connection is already stored in DbConnection when the check runs, so a refused
            // check means that ConnectDatabase has to drop it again.
            EXPECT_EQ(&c, DbConnection.get());
            return versionOk;
        });
        SetAdminLogin([this](const QString& n, const QString& p, bool source) {
            logins.append({n, p, source});
            // Stays true once one login has run under a busy pointer, however many logins follow.
            busyDuringLogin = busyDuringLogin || QApplication::overrideCursor() != nullptr;
            return loginOk;
        });
        TestPresenter().clear();
    }
    void TearDown() override
    {
        // The program's connections go first, before the base class's TearDown deals with the test
        // database.
        DbConnection.reset();
        SourceDb.reset();
        SourceDbConnection.reset();
        // The hooks hold a pointer to this fixture, which is destroyed after the test; left in
        // place, they would be called on a dead object by a later connect.
        SetVersionCheck(nullptr);
        SetAdminLogin(nullptr);
        SetCaptionHook(nullptr);
        TestPresenter().clear();
        EngineTest::TearDown();
    }
    // Also called between the cases of a test that connects several times. DbProviderKind and
    // SourceDbProviderKind are not touched here, so a test that depends on a kind sets it itself.
    static void resetShared()
    {
        DbConnection.reset();
        SourceDb.reset();
        SourceDbConnection.reset();
        DbConnectionString.clear();
        OpenedConnectionString.clear();
        SourceDbConnectionString.clear();
        // Marker values that no company row in these tests holds: a test that still finds them
        // knows that the connect left the variable alone, and one that expects a value cannot pass
        // on a leftover.
        OurCompanyName = CompanyEmail = SmtpServer = QStringLiteral("<earlier>");
        UseSmtpAuth = false;
        PriceDecimals = AmountDecimals = -7;
        PriceFormat = AmountFormat = QStringLiteral("<earlier>");
        AppTitle = QString::fromLatin1(DefaultAppTitle);
    }
    QStringList prompts() const { return TestPresenter().prompts(); }
    // The Company table with one row whose administrator is name / pwd.
    bool makeAdminCompany(const QString& name, const QString& pwd)
    {
        CompanyRow row;
        row.adminName = name;
        row.adminPwd = pwd;
        return makeCompany(*conn, &row);
    }
    // A connection string to a database that cannot be opened on this engine.
    QString unreachable() const
    {
        // On SQLite the string names a file that does not exist, next to the test database. Tests
        // can then also check that the failed open did not create it.
        if (engine() == Engine::SQLite)
            return BuildConnectionString(QStringLiteral("5"), db->name() + QStringLiteral(".missing"), QString(), QString(), QString());
        // On the server the user, password and host are the working ones and only the database
        // name is wrong, so the refusal is about the database and not about the login.
        const ConnectionString cs = ConnectionString::parse(db->connectionString());
        return BuildConnectionString(QStringLiteral("2"), QStringLiteral("no_such_db_h2"), cs.value(QStringLiteral("User ID")),
                                     cs.value(QStringLiteral("Password")), cs.value(QStringLiteral("Data Source")));
    }
    QString caption; // as the caption hook was last given it
    // The kind handed to each version check, in the order of the calls.
    QList<long> checkedKinds;
    int versionChecks = 0;
    // What the version check answers. False makes ConnectDatabase fail although the database
    // itself could be opened.
    bool versionOk = true;
    bool loginOk = true;
    bool busyDuringLogin = false;
    QList<LoginCall> logins;
};

} // namespace

TEST_P(ConnectDb, FirstConnectTakesCompanySettingsAndFormats)
{
    struct Case {
        const char* name;
        // barCode decides the price format and decimals, dataProvider those of the amounts, and
        // taxHead is the version without which neither of them is used.
        QVariant barCode, dataProvider, taxHead;
        const char* priceFormat;
        long priceDecimals;
        const char* amountFormat;
        long amountDecimals;
    };
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    // In the first case "3" gives "###,##0.000" and 3, while 0 gives a format without a fraction
    // but leaves AmountDecimals at 2; -1 does the same for prices. A null or "abc" gives two
    // places in both. With a blank or null version the 4 and 5 are ignored and everything stays at
    // two places.
    const Case cases[] = {
        {"version, 3 and 0", QStringLiteral("3"), 0, QStringLiteral("3.2.6"), "###,##0.000", 3, "###,##0", 2},
        {"blank version", QStringLiteral("4"), 5, QStringLiteral("   "), "###,##0.00", 2, "###,##0.00", 2},
        {"null version", QStringLiteral("4"), 5, null, "###,##0.00", 2, "###,##0.00", 2},
        {"null decimals", null, QVariant(QMetaType::fromType<int>()), QStringLiteral("3.0.0"), "###,##0.00", 2, "###,##0.00", 2},
        {"negative", QStringLiteral("-1"), 4, QStringLiteral("3.0.0"), "###,##0", 2, "###,##0.0000", 4},
        {"not a number", QStringLiteral("abc"), 1, QStringLiteral("3.0.0"), "###,##0.00", 2, "###,##0.0", 1},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {
            // makeCompany creates the table, so the one from the round before has to go first. The
            // first round has none to drop.
            ASSERT_TRUE(conn->execute(QStringLiteral("DROP TABLE Company")));
        }
        first = false;
        CompanyRow row;
        row.barCode = c.barCode;
        row.dataProvider = c.dataProvider;
        row.taxHead = c.taxHead;
        ASSERT_TRUE(makeCompany(*conn, &row)) << c.name;
        // Without this, a case could pass on the formats that the case before it had set.
        resetShared();
        DbConnectionString = db->connectionString();
        ASSERT_TRUE(ConnectDatabase()) << c.name << prompts().join('|').toStdString();
        EXPECT_EQ(PriceFormat, QLatin1String(c.priceFormat)) << c.name;
        EXPECT_EQ(PriceDecimals, c.priceDecimals) << c.name;
        EXPECT_EQ(AmountFormat, QLatin1String(c.amountFormat)) << c.name;
        EXPECT_EQ(AmountDecimals, c.amountDecimals) << c.name;
        EXPECT_EQ(OurCompanyName, QStringLiteral("ACME"));
        EXPECT_EQ(CompanyEmail, QStringLiteral("office@acme.test"));
        EXPECT_EQ(SmtpServer, QStringLiteral("mail.acme.test"));
        // DefaultEmail is 1 in the row, and the reset had set this to false, so the true comes
        // from this connect.
        EXPECT_TRUE(UseSmtpAuth);
        EXPECT_EQ(caption, QStringLiteral("Wrenfold Inventory System of ACME"));
        EXPECT_TRUE(logins.isEmpty()); // no administrator password
        EXPECT_TRUE(TestPresenter().shown.isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Closes the program's connection before the next round drops the table through conn.
        DbConnection.reset();
    }
}

TEST_P(ConnectDb, ConnectingTwiceOpensOnce)
{
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    // Email, SMTP and the administrator columns are left out and so are null, which the connect
    // has to cope with.
    ASSERT_TRUE(conn->execute(QStringLiteral("INSERT INTO Company (CompanyKey, CompanyName, TaxHead, BarCode, DataProvider) "
                                             "VALUES (1, 'ACME', '3.2.6', '2', 2)")));
    // Kept aside because ConnectDatabase writes DbConnectionString anew.
    const QString wanted = db->connectionString();
    DbConnectionString = wanted;
    ASSERT_TRUE(ConnectDatabase());
    Connection* opened = DbConnection.get();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isOpen());
    EXPECT_EQ(OpenedConnectionString, wanted);
    // After an open there are two strings: OpenedConnectionString keeps what was asked for, and
    // DbConnectionString becomes the connection's own. The second call below therefore starts from
    // the rewritten string and must still see it as the database that is open.
    EXPECT_EQ(DbConnectionString, opened->connectionString());
    EXPECT_EQ(versionChecks, 1);

    ASSERT_TRUE(ConnectDatabase());
    // The same object and a version count still at 1 show that the second call returned without
    // opening anything.
    EXPECT_EQ(DbConnection.get(), opened);
    EXPECT_EQ(versionChecks, 1);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(ConnectDb, AChangedStringReopensWithLoginAndCaptionButKeepsTheFormats)
{
    CompanyRow first;
    // 3 and 1 here against 5 and 5 in the second database, so the checks at the end can tell whose
    // formats are in force.
    first.barCode = QStringLiteral("3");
    first.dataProvider = 1;
    ASSERT_TRUE(makeCompany(*conn, &first));
    DbConnectionString = db->connectionString();
    ASSERT_TRUE(ConnectDatabase());
    Connection* opened = DbConnection.get();

    auto other = TestDatabase::create(engine());
    ASSERT_TRUE(other);
    {
        // This helper connection lives only in the inner block, so it is closed before
        // ConnectDatabase opens the same database.
        auto c = other->connect();
        ASSERT_TRUE(c);
        CompanyRow second;
        second.name = QStringLiteral("Other Co");
        // The blanks around the name and password are stored in the row, but the login hook must
        // get both trimmed.
        second.adminName = QStringLiteral(" boss ");
        second.adminPwd = QStringLiteral(" secret ");
        second.barCode = QStringLiteral("5");
        second.dataProvider = 5;
        // The first connect turned UseSmtpAuth on, so this 0 has to turn it off again on the
        // reopen.
        second.defaultEmail = 0;
        ASSERT_TRUE(makeCompany(*c, &second));
    }
    DbConnectionString = other->connectionString();
    ASSERT_TRUE(ConnectDatabase()) << prompts().join('|').toStdString();
    EXPECT_NE(DbConnection.get(), opened);
    EXPECT_EQ(OpenedConnectionString, other->connectionString());
    EXPECT_EQ(DbConnectionString, DbConnection->connectionString());
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].name, QStringLiteral("boss"));
    EXPECT_EQ(logins[0].pwd, QStringLiteral("secret"));
    EXPECT_FALSE(logins[0].sourceMode);
    EXPECT_EQ(caption, QStringLiteral("Wrenfold Inventory System of Other Co"));
    EXPECT_EQ(OurCompanyName, QStringLiteral("Other Co"));
    EXPECT_FALSE(UseSmtpAuth);
    EXPECT_EQ(versionChecks, 1);          // not run on a reopen
    EXPECT_EQ(PriceDecimals, 3);          // the first database's formats
    EXPECT_EQ(PriceFormat, QStringLiteral("###,##0.000"));
    EXPECT_EQ(AmountFormat, QStringLiteral("###,##0.0"));
    // The database in other is a local and goes at the end of the test, before TearDown runs, so
    // the connection to it is closed here.
    DbConnection.reset();
}

TEST_P(ConnectDb, AFailedOpenReportsAndTheNextCallRetries)
{
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    // Starts from a caption with a company's name in it, to show that a failed connect puts the
    // bare title back.
    caption = QStringLiteral("Wrenfold Inventory System of Old");
    DbConnectionString = unreachable();
    DbProviderKind = db->kind(); // set with the string, as the program prepares them
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(DbConnection, nullptr);
    const QStringList shown = prompts();
    // A file that cannot be opened gives two boxes, the error list and then the general message. A
    // server that refuses gives a single one.
    if (engine() == Engine::SQLite) {
        ASSERT_EQ(shown.size(), 2);
        EXPECT_FALSE(shown[0].isEmpty());
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\r\n")));
        EXPECT_TRUE(shown[0].contains(QStringLiteral(" - ")));
        EXPECT_EQ(shown[1], QStringLiteral("Not connect with Database"));
        EXPECT_EQ(TestPresenter().shown[1].title, AppTitle);
    } else {
        // A server's refusal is told in the program's words alone (BadTargetsFailCleanly...).
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("has no database \"no_such_db_h2\"."))) << shown[0].toStdString();
        EXPECT_EQ(TestPresenter().shown[0].title, AppTitle);
    }
    EXPECT_EQ(caption, AppTitle);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A connect that fails takes nothing over: the company name is still the marker from the
    // reset.
    EXPECT_EQ(OurCompanyName, QStringLiteral("<earlier>"));
    if (engine() == Engine::SQLite)
        EXPECT_FALSE(QFile::exists(db->name() + QStringLiteral(".missing"))); // nothing created

    TestPresenter().clear();
    // A new string is all that the retry needs; nothing of the failed attempt has to be cleared by
    // the caller.
    DbConnectionString = db->connectionString();
    EXPECT_TRUE(ConnectDatabase());
    EXPECT_NE(DbConnection, nullptr);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

// A server login that may not use the tables (a desk's own login without the owner's rights) is
// told what it lacks and the administrator's line, in one box, rather than the server's refusal
// of the first statement and "Not connect with Database"; no connection is kept. Without a login
// window to offer, the line then serves the next start, and with it run the connect succeeds.
TEST_P(ConnectDb, ALoginThatMayNotUseTheTablesIsToldWhatItLacksAndTheLine)
{
    if (engine() == Engine::SQLite)
        GTEST_SKIP() << "a database file has no logins";
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    TestLogins roles;
    const QString desk = roles.make(QStringLiteral("sl_t_desk_"));
    const ConnectionString cs = ConnectionString::parse(db->connectionString());
    const QString owner = cs.value(QStringLiteral("User ID"));
    // Only the user differs from the string that works, so the login itself is accepted and the
    // refusal comes from the missing rights on the tables.
    DbConnectionString = BuildConnectionString(QStringLiteral("2"), db->name(), desk, cs.value(QStringLiteral("Password")),
                                               cs.value(QStringLiteral("Data Source")));
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(DbConnection, nullptr);
    EXPECT_EQ(caption, AppTitle);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QStringList shown = prompts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The user \"%1\" may not read and write the tables of the database "
                                                   "\"%2\" on the server ")
                                        .arg(desk, db->name())))
        << shown[0].toStdString();
    // The table is created as Company, but PostgreSQL folds unquoted names to lower case, and so
    // the message has it in lower case.
    EXPECT_TRUE(shown[0].contains(QStringLiteral(": it has no rights on table company. ")));
    // Makes the desk login a member of the owner's role, through which it gets the owner's rights
    // on the tables.
    const QString line = QStringLiteral("GRANT %1 TO %2;").arg(owner, desk);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("in psql:\n\n") + line + QStringLiteral("\n\nThen start the program "
                                                                                          "again.")))
        << shown[0].toStdString();

    // Runs the very line that the message has to contain, so the test also proves that following
    // the advice works. The connection string is not set again: the next call retries with what
    // the failed one left.
    ASSERT_TRUE(roles.run(line));
    TestPresenter().clear();
    EXPECT_TRUE(ConnectDatabase());
    EXPECT_EQ(prompts(), QStringList());
    DbConnection.reset(); // before the login goes
}

TEST_P(ConnectDb, AFailedReopenDropsTheConnection)
{
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    DbConnectionString = db->connectionString();
    ASSERT_TRUE(ConnectDatabase());
    // The first connection is open and working at this point. It must not be kept as a fallback,
    // or the program would go on with a database that is no longer the one asked for.
    DbConnectionString = unreachable();
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(DbConnection, nullptr);
    // value() gives an empty string when there are fewer prompts, so a missing box fails the
    // comparison instead of reading past the end of the list.
    if (engine() == Engine::SQLite)
        EXPECT_EQ(prompts().value(1), QStringLiteral("Not connect with Database"));
    else
        EXPECT_TRUE(prompts().value(0).contains(QStringLiteral("has no database \"no_such_db_h2\".")));
}

TEST_P(ConnectDb, VersionCheckOrCompanyReadFailuresCountAsConnectionFailures)
{
    // No Company table at all: a server database made by hand and never filled gets one
    // message naming it and the option that fills it, not the engine's error.
    DbConnectionString = db->connectionString();
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(DbConnection, nullptr);
    if (engine() == Engine::PostgreSQL) {
        // On the server the missing tables are noticed before the version check is reached, so the
        // hook was not called.
        EXPECT_EQ(versionChecks, 0);
        ASSERT_EQ(prompts().size(), 1);
        EXPECT_EQ(prompts()[0], QStringLiteral("The database \"%1\" on the server %2:%3 does not hold the program's "
                                               "tables.\n\nTo make them, run: stocklane --new-server-database")
                                    .arg(db->name(), qEnvironmentVariable("STOCKLANE_PG_HOST"),
                                         qEnvironmentVariable("STOCKLANE_PG_PORT")));
        EXPECT_EQ(TestPresenter().shown[0].title, AppTitle);
        EXPECT_EQ(caption, AppTitle);
    } else {
        // On a file the same lack goes the usual way, with the error list first and the general
        // message second.
        ASSERT_EQ(prompts().size(), 2);
        EXPECT_FALSE(prompts()[0].isEmpty());
    }

    TestPresenter().clear();
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    // The table exists now, so this failure comes from the version check alone, and it is reported
    // with the same second box as an open that failed.
    versionOk = false;
    DbConnectionString = db->connectionString();
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(DbConnection, nullptr);
    EXPECT_EQ(prompts().value(1), QStringLiteral("Not connect with Database"));

    TestPresenter().clear();
    // The refusal is not remembered: with the same string the connect succeeds as soon as the
    // check agrees.
    versionOk = true;
    DbConnectionString = db->connectionString();
    EXPECT_TRUE(ConnectDatabase());
}

TEST_P(ConnectDb, LoginOnlyForANonBlankPassword)
{
    // A password of three blanks is empty once trimmed, so it counts as none although the
    // administrator has a name.
    ASSERT_TRUE(makeAdminCompany(QStringLiteral("admin"), QStringLiteral("   ")));
    DbConnectionString = db->connectionString();
    ASSERT_TRUE(ConnectDatabase());
    EXPECT_TRUE(logins.isEmpty());
    // Needed for the second half: with the connection still open and the string unchanged,
    // ConnectDatabase would return early and never read the changed row.
    DbConnection.reset();

    ASSERT_TRUE(conn->execute(QStringLiteral("UPDATE Company SET AdminPwd = 'pw'")));
    ASSERT_TRUE(ConnectDatabase());
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].name, QStringLiteral("admin"));
    EXPECT_EQ(logins[0].pwd, QStringLiteral("pw"));
    EXPECT_FALSE(busyDuringLogin); // the login window gets the normal pointer
}

TEST_P(ConnectDb, ACancelledLoginLeavesNoConnection)
{
    // No administrator name, only a password: the password alone decides that a login is asked
    // for.
    ASSERT_TRUE(makeAdminCompany(QString(), QStringLiteral("pw")));
    loginOk = false;
    DbConnectionString = db->connectionString();
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(DbConnection, nullptr);
    // The user cancelled and knows it, so no box is shown, neither the error list nor the general
    // message.
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    // The login comes before the company's settings are taken over, so a cancelled one leaves them
    // as they were.
    EXPECT_EQ(OurCompanyName, QStringLiteral("<earlier>"));
    EXPECT_EQ(caption, AppTitle);
}

TEST_P(ConnectDb, ACompanyTableWithoutRowsKeepsTheEarlierSettings)
{
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    // Any call of the caption hook would overwrite this text. A connect without a company row must
    // make none, unlike a failed one, which sets the bare title.
    caption = QStringLiteral("unchanged");
    DbConnectionString = db->connectionString();
    EXPECT_TRUE(ConnectDatabase());
    EXPECT_NE(DbConnection, nullptr);
    // The connect counts as a success, yet names and formats keep their markers because there is
    // no row to take them from.
    EXPECT_EQ(OurCompanyName, QStringLiteral("<earlier>"));
    EXPECT_EQ(PriceFormat, QStringLiteral("<earlier>"));
    EXPECT_EQ(caption, QStringLiteral("unchanged"));
}

TEST_P(ConnectDb, WithoutACaptionHookTheCaptionIsSkipped)
{
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    ASSERT_TRUE(conn->execute(QStringLiteral("INSERT INTO Company (CompanyKey, CompanyName) VALUES (1, 'ACME')")));
    // Both ways that set a caption are run without the hook: the success with a company name here
    // and the failure at the end.
    SetCaptionHook(nullptr);
    DbConnectionString = db->connectionString();
    EXPECT_TRUE(ConnectDatabase());
    DbConnectionString = unreachable();
    EXPECT_FALSE(ConnectDatabase());
}

TEST_P(ConnectDb, SourceDatabaseLogsInAndReportsItsOwnFailure)
{
    ASSERT_TRUE(makeAdminCompany(QStringLiteral("old admin"), QStringLiteral("oldpw")));
    SourceDbConnectionString = db->connectionString();
    ASSERT_TRUE(ConnectSourceDatabase()) << prompts().join('|').toStdString();
    ASSERT_NE(SourceDbConnection, nullptr);
    // The source string is rewritten to the connection's own, as the company string is, and the
    // next call must still recognise it.
    EXPECT_EQ(SourceDbConnectionString, SourceDbConnection->connectionString());
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins[0].sourceMode);
    EXPECT_FALSE(busyDuringLogin);
    EXPECT_EQ(logins[0].name, QStringLiteral("old admin"));
    EXPECT_EQ(OurCompanyName, QStringLiteral("<earlier>")); // nothing else of the row is used
    // The version check belongs to the company database; a source database is opened without it.
    EXPECT_EQ(versionChecks, 0);
    Connection* opened = SourceDbConnection.get();
    ASSERT_TRUE(ConnectSourceDatabase());
    // With the string unchanged the open connection is kept, and the administrator is not asked a
    // second time.
    EXPECT_EQ(SourceDbConnection.get(), opened);
    EXPECT_EQ(logins.size(), 1);

    SourceDbConnectionString = unreachable();
    EXPECT_FALSE(ConnectSourceDatabase());
    EXPECT_EQ(SourceDbConnection, nullptr);
    const QStringList shown = prompts();
    // Two boxes on either engine. The single box in the program's own words, which a server's
    // refusal gets from ConnectDatabase, is not used for the source.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[0].isEmpty());
    EXPECT_EQ(shown[1], QStringLiteral("Not connect with destination Database"));
    // The failure of the source also sets the caption back to the bare title.
    EXPECT_EQ(caption, AppTitle);
}

// A Jet file is read through the source interface alone: its Company row serves the login, the
// same string keeps it open, and a reader's failure is shown like a connection's.
TEST_P(ConnectDb, JetSourceIsReadThroughTheSourceInterface)
{
    if (engine() == Engine::PostgreSQL)
        GTEST_SKIP() << "a file source reads alike whatever the company database";
    ASSERT_TRUE(makeAdminCompany(QStringLiteral(" jet admin "), QStringLiteral("jetpw")));
    // Captured by reference in the reader below, so that the test can count the reads and later
    // switch the reader to failing.
    int reads = 0;
    QString failure;
    // The file's first bytes say Jet; the stand-in reader gives the company database's rows.
    SetJetSourceReader([&](const QString&, QList<DbError>* errors) -> std::unique_ptr<SourceDatabase> {
        ++reads;
        // A text in failure makes the reader fail as a real one would, with an entry in the error
        // list and a null result.
        if (!failure.isEmpty()) {
            errors->append({SourceErrorNumber, failure});
            return nullptr;
        }
        return SqliteSourceDatabase::open(db->name(), errors);
    });
    SourceDbConnectionString = BuildSourceConnectionString(QStringLiteral("1"), QStringLiteral(STOCKLANE_TEST_DATA "/mdb/header-only.mdb"),
                                                           QString(), QString(), QString());
    const QString wanted = SourceDbConnectionString;
    ASSERT_TRUE(ConnectSourceDatabase()) << prompts().join('|').toStdString();
    EXPECT_NE(SourceDb, nullptr);
    // A source is held in one of two places: SourceDb for a file that is read through a reader,
    // SourceDbConnection for a real connection. Here only the first may be filled.
    EXPECT_EQ(SourceDbConnection, nullptr);
    // The string stays as it was built, since there is no connection whose own string could
    // replace it.
    EXPECT_EQ(SourceDbConnectionString, wanted);
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].name, QStringLiteral("jet admin"));
    EXPECT_EQ(logins[0].pwd, QStringLiteral("jetpw"));
    EXPECT_TRUE(logins[0].sourceMode);
    ASSERT_TRUE(ConnectSourceDatabase());
    EXPECT_EQ(reads, 1); // kept open for the same string
    EXPECT_EQ(logins.size(), 1);

    // Without the release, the call below would find the source open for the same string and ask
    // for no login at all.
    ReleaseSourceDatabase();
    loginOk = false;
    EXPECT_FALSE(ConnectSourceDatabase());
    EXPECT_EQ(SourceDb, nullptr);
    EXPECT_EQ(prompts(), QStringList()); // a refused login says nothing

    // The refused login left SourceDb empty, so this call goes to the reader again. loginOk is
    // still false, but the reader fails before any login is asked for, and so the two boxes
    // appear.
    failure = QStringLiteral("The file is damaged.");
    EXPECT_FALSE(ConnectSourceDatabase());
    EXPECT_EQ(SourceDb, nullptr);
    EXPECT_EQ(SourceDbConnection, nullptr);
    const QStringList shown = prompts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(failure)) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("Not connect with destination Database"));
    // The reader refers to locals of this test and must not outlive them.
    SetJetSourceReader({});
}

// The kind chosen with the string (as PrepareConnection sets it) tells kinds 0 and 1 apart; the
// connect takes the kind of the connection it opened.
TEST_P(ConnectDb, BuiltStringsOpenOnThisEngineWithTheirKind)
{
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    if (engine() == Engine::SQLite) {
        for (long kind : {0, 1, 5}) {
            // Each round needs a fresh open, because an open connection could otherwise be kept
            // with the kind of the round before.
            DbConnection.reset();
            DbConnectionString = BuildConnectionString(QString::number(kind), db->name(), QString(), QString(), QString());
            DbProviderKind = kind;
            EXPECT_TRUE(ConnectDatabase()) << kind << prompts().join('|').toStdString();
            EXPECT_EQ(DbProviderKind, kind);
            // One and the same file is opened as kinds 0, 1 and 5, and the connection, the shared
            // variable and the version check must all agree on the kind.
            EXPECT_EQ(DbConnection->providerKind(), kind);
            EXPECT_EQ(checkedKinds.value(checkedKinds.size() - 1), kind) << "the version check gets the kind";
        }
        // A kind-5 string is kind 5 whatever kind was wanted.
        DbConnection.reset();
        DbConnectionString = db->connectionString();
        // A wrong wish on purpose: the connect has to replace this 1 with the 5 that the string
        // stands for.
        DbProviderKind = 1;
        ASSERT_TRUE(ConnectDatabase());
        EXPECT_EQ(DbProviderKind, 5);
    } else {
        const ConnectionString cs = ConnectionString::parse(db->connectionString());
        DbConnectionString = BuildConnectionString(QStringLiteral("2"), cs.value(QStringLiteral("Initial Catalog")),
                                                   cs.value(QStringLiteral("User ID")), cs.value(QStringLiteral("Password")),
                                                   cs.value(QStringLiteral("Data Source")));
        // Wrong on purpose as well: a server string always ends up as kind 2, whatever was set
        // before.
        DbProviderKind = 0;
        EXPECT_TRUE(ConnectDatabase()) << prompts().join('|').toStdString();
        EXPECT_EQ(DbProviderKind, 2);
    }
}

// Preparing an import builds the source database's string; that once set DbProviderKind, so
// the company connection read kinds 0 and 1 by the source's kind.
TEST_P(ConnectDb, BuildingASourceStringLeavesTheCompanyKindAlone)
{
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    // On SQLite the company is kind 1, which only DbProviderKind tells apart from kind 0. If
    // building a source string changed the variable, the connection would be taken for the wrong
    // kind.
    const long companyKind = engine() == Engine::SQLite ? 1 : 2;
    if (engine() == Engine::SQLite) {
        DbConnectionString = BuildConnectionString(QStringLiteral("1"), db->name(), QString(), QString(), QString());
    } else {
        DbConnectionString = db->connectionString();
    }
    DbProviderKind = companyKind;
    ASSERT_TRUE(ConnectDatabase()) << prompts().join('|').toStdString();
    ASSERT_EQ(DbProviderKind, companyKind);

    // The strings are only built and never opened, so the hosts and files in them need not exist.
    for (const char* sourceKind : {"0", "1", "2", "5"}) {
        SourceDbConnectionString =
            BuildSourceConnectionString(QLatin1String(sourceKind), QStringLiteral("old.idb"), QStringLiteral("sa"),
                                        QString(), QStringLiteral("oldhost"));
        EXPECT_EQ(DbProviderKind, companyKind) << sourceKind;
    }
    // Nothing has changed for the company, so this call has to leave both the connection and its
    // kind as they are.
    EXPECT_TRUE(ConnectDatabase());
    EXPECT_EQ(DbProviderKind, companyKind);
    EXPECT_EQ(DbConnection->providerKind(), companyKind);
    // Compares addresses: the connection must use the very dialect object that forKind gives for
    // its kind.
    EXPECT_EQ(&DbConnection->dialect(), &Dialect::forKind(int(companyKind)));

    // The source database opens with its own kind, and the company's stays.
    SourceDbConnectionString = DbConnectionString;
    // On SQLite the same file is now open twice, as kind 1 for the company and as kind 0 for the
    // source. On the server the source's 0 is corrected to 2.
    SourceDbProviderKind = 0;
    ASSERT_TRUE(ConnectSourceDatabase()) << prompts().join('|').toStdString();
    EXPECT_EQ(SourceDbProviderKind, engine() == Engine::SQLite ? 0 : 2);
    EXPECT_EQ(DbProviderKind, companyKind);
}

// The test framework joins parameterised tests with their engines when the run starts, so the
// tests below this line run on both engines too.
STOCKLANE_BOTH_ENGINES(ConnectDb);

TEST_P(ConnectDb, BadTargetsFailCleanlyWithoutShowingThePassword)
{
    // Given databases that cannot be opened, each connect leaves no connection, creates nothing
    // and shows no password: a file's failure as the error list and the message, a server's
    // refusal in one box of the program's words, naming what the server did not take (told by
    // its code, not its words), with the server's words after it.
    struct Target {
        // One target that must fail. An empty told marks a file, from which two boxes are
        // expected; otherwise it is the text that the single box has to begin with.
        long kind;
        QString text;
        QString told; // how a server's refusal begins
    };
    QList<Target> targets;
    // A text that occurs in no message by chance, so finding it in a prompt means that the
    // password was shown.
    const QString secret = QStringLiteral("Zq-secret-77");
    if (engine() == Engine::SQLite) {
        // For a file the password comes from this setting and not from an argument, so it has to
        // be saved before the strings are built.
        SaveSetting(QStringLiteral("DatabasePassword"), secret);
        const QString garbage = db->name() + QStringLiteral(".txt");
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file that exists but holds no database, so it fails for another reason than the
        // missing one.
        f.write(QByteArray(4096, 'x'));
        f.close();
        // A file that is missing, one that is not a database, and an empty path.
        targets = {{0, BuildConnectionString(QStringLiteral("0"), db->name() + QStringLiteral(".missing"), QString(), QString(), QString()), {}},
                   {1, BuildConnectionString(QStringLiteral("1"), garbage, QString(), QString(), QString()), {}},
                   {5, BuildConnectionString(QStringLiteral("5"), QString(), QString(), QString(), QString()), {}}};
    } else {
        const ConnectionString cs = ConnectionString::parse(db->connectionString());
        const QString catalog = cs.value(QStringLiteral("Initial Catalog"));
        const QString user = cs.value(QStringLiteral("User ID"));
        const QString host = cs.value(QStringLiteral("Data Source"));
        const QString server = QStringLiteral("The server ") + host + QStringLiteral(" ");
        // A wrong password, a missing database with the right password, and a port on which
        // nothing is expected to answer. Each needs a different text, so the three causes must be
        // told apart.
        targets = {{2, BuildConnectionString(QStringLiteral("2"), catalog, user, secret, host),
                    server + QStringLiteral("does not let user \"%1\" into the database \"%2\": it does not take the "
                                            "password, which is wrong or has expired, or it has no user of that "
                                            "name.\n\n")
                                 .arg(user, catalog)},
                   {2, BuildConnectionString(QStringLiteral("2"), QStringLiteral("no_such_db_h2"), user,
                                             cs.value(QStringLiteral("Password")), host),
                    server + QStringLiteral("has no database \"no_such_db_h2\".\n\nThe settings were left as they were.")},
                   {2, BuildConnectionString(QStringLiteral("2"), catalog, user, secret, QStringLiteral("127.0.0.1:1")),
                    QStringLiteral("The server 127.0.0.1:1 does not answer. Is it running, and does it take "
                                   "connections from this computer?\n\n")}};
    }
    for (const Target& target : targets) {
        TestPresenter().clear();
        DbConnectionString = target.text;
        DbProviderKind = target.kind;
        EXPECT_FALSE(ConnectDatabase());
        EXPECT_EQ(DbConnection, nullptr);
        const QStringList shown = prompts();
        EXPECT_FALSE(shown.join('|').contains(secret)) << shown.join('|').toStdString();
        if (target.told.isEmpty()) {
            ASSERT_EQ(shown.size(), 2);
            EXPECT_FALSE(shown[0].isEmpty());
            EXPECT_EQ(shown[1], QStringLiteral("Not connect with Database"));
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(target.told)) << shown[0].toStdString();
            // A server's refusal is shown as a warning, whereas the error list has the critical
            // style.
            EXPECT_EQ(TestPresenter().shown[0].style, Vb::OKOnly | Vb::Exclamation);
        }
    }
    if (engine() == Engine::SQLite)
        EXPECT_FALSE(QFile::exists(db->name() + QStringLiteral(".missing")));
    // The setting outlives the test, so the usual value is put back for the tests that run after
    // it.
    SaveSetting(QStringLiteral("DatabasePassword"), QStringLiteral("qatumo7741"));
}

TEST_P(ConnectDb, AClosedConnectionIsOpenedAgain)
{
    ASSERT_TRUE(makeCompany(*conn, nullptr));
    DbConnectionString = db->connectionString();
    ASSERT_TRUE(ConnectDatabase());
    // The object stays in DbConnection and the string is unchanged, so ConnectDatabase can see
    // only from the connection's state that it has to open again.
    DbConnection->close();
    ASSERT_TRUE(ConnectDatabase());
    ASSERT_NE(DbConnection, nullptr);
    EXPECT_TRUE(DbConnection->isOpen());
    // This reopen counts as a full connect and runs the version check again, unlike a reopen
    // caused by a changed string.
    EXPECT_EQ(versionChecks, 2);
}
