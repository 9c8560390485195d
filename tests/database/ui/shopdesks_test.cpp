// Every desk of a server shop, started as a person starts it and restoring, in the states an
// administrator leaves its logins, rights and database in.
#include "core/appstate.h"
#include "core/connect.h"
#include "core/connecthooks.h"
#include "core/login.h"
#include "core/base/programfolder.h"
#include "core/data/connection.h"
#include "core/data/connectionstring.h"
#include "core/ui/logindialogs.h"
#include "database/backup.h"
#include "database/pgclient.h"
#include "database/pgdatabase.h"
#include "database/pgrights.h"
#include "database/schemacatalog.h"
#include "database/ui/dbselect.h"
#include "support/archivefiles.h"
#include "support/recordingpresenter.h"
#include "support/testdb.h"
#include "support/whenmodal.h"
#include "commandfixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The administrator's lines run as written, each as psql's -c runs it, by login starting on the
// server's maintenance database: a "\c name" among them connects to that database.
bool runInPsql(const QString& lines, const PgServerLogin& login, QString* error)
{
    const QVector<PgClient> clients = InstalledPgClients();
    if (clients.isEmpty()) {
        *error = QStringLiteral("no psql is installed");
        return false;
    }
    QStringList args{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")};
    for (const QString& line : lines.split(QLatin1Char('\n')))
        args << QStringLiteral("-c") << line;
    return RunPgTool(clients.first(), QStringLiteral("psql"), args, login, PgMaintenanceDatabase, error);
}

// The desks, in the order of ShopState's columns: the login each starts with, and the CREATE
// ROLE options it was made with, which the administrator gives it again when it is made anew.
struct Desk {
    const char* who;
    const char* login;
    const char* made;
};
const Desk Desks[] = {
    {"the owner", "{owner}", "CREATEDB"},
    {"a member", "{member}", "IN ROLE {owner}"},
    {"a member through a second role", "{throughRole}", "IN ROLE {staff}"},
    {"a superuser", "{superuser}", "SUPERUSER"},
    {"a login that is no member", "{outsider}", "CREATEDB"},
};

// A shop's logins, as the README's step 5 makes them, and its database: each desk's own.
struct ShopLogins {
    QString owner, member, staff, throughRole, superuser, outsider;
    QString database, renamed;
    QString password, newPassword;
    QString desk; // the login of the desk that starts
    // The names in braces in text replaced; the passwords quoted.
    QString fill(QString text) const
    {
        const std::pair<const char*, QString> names[] = {
            {"{owner}", owner},       {"{member}", member},     {"{staff}", staff},
            {"{throughRole}", throughRole}, {"{superuser}", superuser}, {"{outsider}", outsider},
            {"{database}", database}, {"{renamed}", renamed},   {"{desk}", desk},
            {"{password}", QLatin1Char('\'') + password + QLatin1Char('\'')},
            {"{newPassword}", QLatin1Char('\'') + newPassword + QLatin1Char('\'')}};
        for (const auto& [key, name] : names)
            text.replace(QLatin1String(key), name);
        return text;
    }
};

// A state an administrator can leave a shop's logins, rights and database in, and what each
// desk meets there (in the order of Desks).
// A plain start meets, one letter a step, what the program tells until the shop opens:
//   o  the shop opens at once
//   t  what the login lacks, with lines: run word for word as a superuser, OK in the login
//      window that follows opens the shop
//   p  the login refused (its password changed): the cursor stands in the login window's
//      password box, and the new password typed there opens the shop
//   d  the database missing (renamed): the cursor stands in the database box, and the new name
//      typed there opens the shop
//   l  the login refused (dropped), saying whom to ask: once the administrator makes it anew
//      as it was made, the next start goes on
//   -  the administrator's statement is refused for this desk; the shop opens as before
// Every step that tells is first answered with Cancel, which leaves the settings file as it was.
// What opened is kept: the next plain start opens the shop at once.
// A restore keeps the tables' owner ('r') or is refused ('x').
struct ShopState {
    const char* what;
    QString inShop;   // run in the shop by the administrator, one a line
    QString onServer; // then on the maintenance database, once the shop has no session
    const char* starts;   // a word for each desk
    const char* restores; // a letter for each desk; none where the start's mending leaves the first state
};

const QVector<ShopState>& shopStates()
{
    static const QVector<ShopState> states = {
        {"as the README leaves it", {}, {}, "o o o o t", "rrrrx"},
        {"the member's membership revoked", "REVOKE {owner} FROM {member}", {}, "o t o o t", "rxrrx"},
        {"the second role's membership revoked", "REVOKE {owner} FROM {staff}", {}, "o o t o t", "rrxrx"},
        // The views read with the owner's rights: the superuser's desk is told too.
        {"the owner's rights on a table taken", "REVOKE ALL ON TABLE invoice FROM {owner}", {}, "t t t t t", "rrrrx"},
        {"the owner's rights on a sequence taken", "REVOKE ALL ON SEQUENCE invoice_invkey_seq FROM {owner}", {},
         "t t t o t", "rrrrx"},
        {"the owner's rights on all tables taken", "REVOKE ALL ON ALL TABLES IN SCHEMA public FROM {owner}", {},
         "t t t t t", "rrrrx"},
        {"the database given to the member", "ALTER DATABASE {database} OWNER TO {member}", {}, "o o o o t", "xxxxx"},
        {"the tables given to the member", GiveTablesStatement("{member}"), {}, "t o t o t", "xxxxx"},
        // Its owner's views read it with their owner's rights.
        {"a table given to the member", "ALTER TABLE invoice OWNER TO {member}", {}, "t t t t t", "xxxxx"},
        // As a member's restore with an earlier version left it.
        {"the shop given to the member", GiveTablesStatement("{member}") + "\nALTER DATABASE {database} OWNER TO {member}",
         {}, "t o t o t", "xxxrx"},
        {"the desk's password changed", {}, "ALTER ROLE {desk} PASSWORD {newPassword}", "p p p p pt", nullptr},
        // The owner's login owns the shop: the server drops it with the shop only.
        {"the desk's login dropped", {}, "DROP ROLE {desk}", "- l l l lt", nullptr},
        {"the database renamed", {}, "ALTER DATABASE {database} RENAME TO {renamed}", "d d d d dt", nullptr},
    };
    return states;
}

// Every state of shopStates times every desk, each desk in a shop and logins of its own, copied
// from one made once: the program's tables, their backup, then the tables given to a login of
// the test's own, which each copy gives to its own owner. The desks start as the program starts
// (the settings file's login, the connect, the login window offered as the program offers it).
class ShopDesks : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (engine() == Engine::SQLite)
            GTEST_SKIP() << "a database file has no logins";
        superuser = qEnvironmentVariable("STOCKLANE_PG_SUPER_USER");
        ASSERT_FALSE(superuser.isEmpty()) << "STOCKLANE_PG_SUPER_USER is not set: start the test server anew "
                                             "(scripts/pg-server)";
        InstallSchemaInfo();
        const ConnectionString cs = ConnectionString::parse(db->connectionString());
        server = cs.value(QStringLiteral("Data Source"));
        password = cs.value(QStringLiteral("Password"));
        administrator = loginOf(superuser);
        ASSERT_TRUE(maintenance.open(PgConnectionString(administrator, PgMaintenanceDatabase), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(*conn, TableScriptForRun(TableScriptText())))
            << ErrorsText(*conn).toStdString();
        conn->close();
        archive = work.filePath(QStringLiteral("shop.zip"));
        workRoot = work.filePath(QStringLiteral("TMP"));
        made = roles.make(QStringLiteral("sl_t_made_"));
        const PgServerLogin maker = loginOf(cs.value(QStringLiteral("User ID")));
        Connection c;
        ASSERT_TRUE(c.open(PgConnectionString(maker, PgMaintenanceDatabase), 2));
        QString error;
        ASSERT_TRUE(BackupServerDatabase(c, maker, db->name(), archive, workRoot, &error)) << error.toStdString();
        ASSERT_TRUE(c.open(PgConnectionString(administrator, db->name()), 2));
        run(c, GiveTablesStatement(made));
        InstallConnectSteps();
        // The program's offer; one that is not awaited is refused, as its modal window would wait
        // for ever.
        SetServerLoginOffer([this](const PgServerLogin& login, const QString& database, PgOpenResult why) {
            if (!offerAwaited) {
                ADD_FAILURE() << "the login window was offered: " << TestPresenter().prompts().join(" / ").toStdString();
                return false;
            }
            return OfferServerLogin(login, database, why);
        });
        TestPresenter().clear();
    }
    void TearDown() override
    {
        SetServerLoginOffer(nullptr);
        RemoveConnectSteps();
        forget();
        DropTestDatabases(shops);
        EngineTest::TearDown(); // the shops' source before its login goes
    }
    PgServerLogin loginOf(const QString& user) const { return {server, user, password}; }
    static void run(Connection& c, const QString& sql)
    {
        EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << ": " << ErrorsText(c).toStdString();
    }
    // No connection and no settings: a desk of its own.
    static void forget()
    {
        DbConnection.reset();
        DbConnectionString.clear();
        OpenedConnectionString.clear();
        QFile::remove(MainIniPath());
    }
    // The desk's own shop in the state. Where the desk's column says '-', the server refuses the
    // state's statements.
    ShopLogins shop(const ShopState& state, int desk)
    {
        ShopLogins l;
        l.owner = roles.make(QStringLiteral("sl_t_stock_"), QStringLiteral("CREATEDB"));
        l.member = roles.make(QStringLiteral("sl_t_clerk_"), QStringLiteral("IN ROLE ") + l.owner);
        l.staff = roles.make(QStringLiteral("sl_t_staff_"), QStringLiteral("IN ROLE ") + l.owner);
        l.throughRole = roles.make(QStringLiteral("sl_t_clerk_"), QStringLiteral("IN ROLE ") + l.staff);
        l.superuser = superusers.make(QStringLiteral("sl_t_super_"), QStringLiteral("SUPERUSER"));
        l.outsider = roles.make(QStringLiteral("sl_t_other_"), QStringLiteral("CREATEDB"));
        l.database = QStringLiteral("sl_t_shop_%1").arg(QRandomGenerator::global()->generate(), 0, 36);
        l.renamed = l.database + QStringLiteral("_moved");
        l.password = password;
        l.newPassword = QStringLiteral("n3w-") + password;
        l.desk = l.fill(QLatin1String(Desks[desk].login));
        run(maintenance, QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE %3").arg(l.database, l.owner, db->name()));
        shops << l.database << l.renamed;
        const bool refused = QString::fromLatin1(state.starts).split(QLatin1Char(' '))[desk] == QLatin1String("-");
        {
            Connection c;
            EXPECT_TRUE(c.open(PgConnectionString(administrator, l.database), 2)) << ErrorsText(c).toStdString();
            run(c, QStringLiteral("REASSIGN OWNED BY %1 TO %2").arg(made, l.owner));
            for (const QString& sql : l.fill(state.inShop).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                run(c, sql);
        }
        for (const QString& sql : l.fill(state.onServer).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The server renames no database with sessions, and the administrator's may still be ending.
            QDeadlineTimer deadline(120000);
            while (!maintenance.execute(sql) && maintenance.errors().value(0).number == 55006 && !deadline.hasExpired())
                QTest::qWait(100);
            EXPECT_EQ(maintenance.errors().isEmpty(), !refused) << sql.toStdString() << ": "
                                                                << ErrorsText(maintenance).toStdString();
        }
        return l;
    }
    void dropShop(const ShopLogins& l)
    {
        forget();
        DropTestDatabases({l.database, l.renamed});
        shops.removeOne(l.database);
        shops.removeOne(l.renamed);
    }
    // Each desk's own shop in each state (those with restores only, for restoring), with the desk's
    // login and what it is to meet.
    void forEachDesk(bool restoring,
                     const std::function<void(const ShopLogins&, int desk, const QString& start, char restore)>& check)
    {
        for (const ShopState& state : shopStates()) {
            if (restoring && !state.restores)
                continue;
            SCOPED_TRACE(state.what);
            const QStringList starts = QString::fromLatin1(state.starts).split(QLatin1Char(' '));
            for (int desk = 0; desk < 5; ++desk) {
                SCOPED_TRACE(Desks[desk].who);
                const ShopLogins l = shop(state, desk);
                check(l, desk, starts[desk], state.restores ? state.restores[desk] : '-');
                dropShop(l);
                if (HasFatalFailure())
                    return;
            }
        }
    }

    QString superuser, server, password, made, archive, workRoot;
    PgServerLogin administrator;
    Connection maintenance; // the administrator's, to make the shops' databases
    QTemporaryDir work;
    QStringList shops;
    TestLogins roles; // outlive the shops
    TestLogins superusers{"STOCKLANE_PG_SUPER_USER"};
    bool offerAwaited = false;
};

// The plain start: the kind of the settings file prepared as the main window's load prepares
// it, then the connect.
bool plainStart()
{
    DbConnection.reset();
    DbConnectionString.clear();
    QString kind = MainSetting(QStringLiteral("Type"), QStringLiteral("0"));
    PrepareConnection(kind);
    return ConnectDatabase();
}

// The lines a told text gives, between "in psql:" and the next blank line.
QString toldLines(const QString& told)
{
    return told.section(QStringLiteral("in psql:\n\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
}

} // namespace

// Each desk's plain start opens the shop and works in it as the program does (rows that draw key
// numbers written, a view read; nothing kept), or tells what stands in the way and offers the
// login window: Cancel there keeps the settings file byte for byte; done as told (the lines run
// word for word in psql as a superuser, or what changed typed where the cursor stands), OK opens
// the shop and the next start opens it at once.
TEST_P(ShopDesks, EveryDeskOpensTheShopOrIsToldWhatLetsItIn)
{
    const QString address = PgServerLogin{server, {}, {}}.address();
    forEachDesk(false, [&](const ShopLogins& l, int desk, const QString& meets, char) {
        // The desk as it worked until the administrator's change: its login typed once.
        QString error;
        ASSERT_TRUE(StoreSqlLogin(SqlLoginSection(QString()), {l.database, server, l.desk, password}, &error))
            << error.toStdString();
        QString kind = QStringLiteral("2");
        PrepareConnection(kind);
        TestPresenter().clear();
        // What the step tells, checked, and its box.
        const auto told = [&](QChar step, frmLoginSQL* w) {
            const QStringList shown = TestPresenter().prompts();
            TestPresenter().clear();
            EXPECT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" / ")).toStdString();
            const QString text = shown.value(0);
            const QString refused =
                QStringLiteral("The server %1 does not let user \"%2\" into the database \"%3\"").arg(address, l.desk, l.database);
            QLineEdit* box = nullptr; // lacking rights: the cursor is where it was
            if (step == 't') {
                EXPECT_TRUE(text.startsWith(QStringLiteral("The user \"%1\" may not read and write the tables of the "
                                                           "database \"%2\"")
                                                .arg(l.desk, w->txtDatabase->text())))
                    << text.toStdString();
            } else if (step == 'p' || step == 'l') {
                EXPECT_TRUE(text.startsWith(refused)) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("ask the server's administrator"))) << text.toStdString();
                box = w->txtPassword;
            } else if (step == 'd') {
                EXPECT_TRUE(text.startsWith(QStringLiteral("The server %1 has no database \"%2\"").arg(address, l.database)))
                    << text.toStdString();
                box = w->txtDatabase;
            } else {
                ADD_FAILURE() << "nothing to tell: " << text.toStdString();
            }
            if (box)
                EXPECT_EQ(w->focusWidget(), box) << "the cursor stands where the person types what changed";
            return text;
        };
        const QByteArray settings = FileBytesOrNone(MainIniPath());
        qsizetype step = 0;
        if (meets != QLatin1String("o") && meets != QLatin1String("-")) {
            WhenModalIs<frmLoginSQL>([&](frmLoginSQL* w) {
                told(meets[0], w);
                QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            });
            offerAwaited = true;
            EXPECT_FALSE(plainStart());
            offerAwaited = false;
            EXPECT_EQ(TestPresenter().prompts(), QStringList());
            EXPECT_EQ(FileBytesOrNone(MainIniPath()), settings) << "Cancel keeps the settings";
            if (meets[0] == 'l') {
                QString error;
                EXPECT_TRUE(runInPsql(l.fill(QStringLiteral("CREATE ROLE {desk} LOGIN PASSWORD {password} ")
                                             + QLatin1String(Desks[desk].made)),
                                      administrator, &error))
                    << error.toStdString();
                ++step;
            }
        }
        offerAwaited = step < meets.size() && meets[step] != 'o' && meets[step] != '-';
        if (offerAwaited) {
            WhenModalIs<frmLoginSQL>([&](frmLoginSQL* w) {
                for (; step < meets.size() && w->isVisible(); ++step) {
                    SCOPED_TRACE(std::string("step ") + meets[step].toLatin1());
                    const QString text = told(meets[step], w);
                    if (meets[step] == 't') {
                        const QString lines = toldLines(text);
                        QString error;
                        EXPECT_TRUE(runInPsql(lines, administrator, &error)) << lines.toStdString() << "\n"
                                                                             << error.toStdString();
                    } else if (meets[step] == 'p') {
                        EXPECT_EQ(w->txtPassword->selectedText(), password) << "the old one goes as the new is typed";
                        QTest::keyClicks(w->focusWidget(), l.newPassword);
                    } else if (meets[step] == 'd') {
                        EXPECT_EQ(w->txtDatabase->selectedText(), l.database);
                        QTest::keyClicks(w->focusWidget(), l.renamed);
                    }
                    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                }
                if (w->isVisible()) {
                    ADD_FAILURE() << "the login window stays: " << TestPresenter().prompts().join(" / ").toStdString();
                    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
                }
            });
        }
        EXPECT_TRUE(plainStart());
        offerAwaited = false;
        EXPECT_EQ(step, meets == QLatin1String("o") || meets == QLatin1String("-") ? 0 : meets.size());
        EXPECT_EQ(TestPresenter().prompts().join(QStringLiteral(" / ")).toStdString(), "");
        bool works = DbConnection && DbConnection->beginTrans();
        for (const char* sql : {"insert into Invoice default values", "insert into Customer (CustomNomer) values ('x')",
                                "update Invoice set Notes = 'x'", "delete from Customer", "select count(*) from InvPay"})
            works = works && DbConnection->execute(QLatin1String(sql));
        EXPECT_TRUE(works) << (DbConnection ? ErrorsText(*DbConnection).toStdString() : "no connection");
        if (DbConnection)
            DbConnection->rollbackTrans();
        // Kept for the next start.
        EXPECT_TRUE(plainStart());
        EXPECT_EQ(TestPresenter().prompts().join(QStringLiteral(" / ")).toStdString(), "");
        DbConnection.reset();
    });
}

// A restore from each desk, as the login window asks before the question and then the restore
// itself: the restored database and all in it are the tables' owner's, or it is refused alike
// before anything is made, the database kept.
TEST_P(ShopDesks, ARestoreFromEveryDeskKeepsTheTablesOwnerOrIsRefusedBeforeAnythingIsAsked)
{
    forEachDesk(true, [&](const ShopLogins& l, int, const QString&, char expected) {
        const bool restores = expected == 'r';
        const PgServerLogin login = loginOf(l.desk);
        const QString owners = QStringLiteral("select (select string_agg(distinct pg_get_userbyid(relowner), ',') from "
                                              "pg_class where relnamespace = 'public'::regnamespace), datdba, oid from "
                                              "pg_database where datname = current_database()");
        QStringList before;
        QString refusal;
        {
            Connection onShop;
            ASSERT_TRUE(onShop.open(PgConnectionString(login, l.database), 2)) << ErrorsText(onShop).toStdString();
            PgRestoreRoles restoreRoles;
            ASSERT_TRUE(ReadPgRestoreRoles(onShop, login, l.database, &restoreRoles)) << ErrorsText(onShop).toStdString();
            refusal = PgRestoreRefusal(onShop, restoreRoles, l.database, administrator.address());
            before = QueryRows(onShop, owners);
        }
        EXPECT_EQ(refusal.isEmpty(), restores) << refusal.toStdString();
        Connection from;
        ASSERT_TRUE(from.open(PgConnectionString(login, PgMaintenanceDatabase), 2));
        int steps = 0;
        QString error;
        EXPECT_EQ(RestoreServerDatabase(from, archive, login, l.database, workRoot, &error,
                                        [&steps](ServerRestoreStep) { ++steps; }),
                  restores)
            << error.toStdString();
        from.close();
        Connection onShop;
        ASSERT_TRUE(onShop.open(PgConnectionString(administrator, l.database), 2));
        const QStringList after = QueryRows(onShop, owners);
        ASSERT_EQ(before.size(), 1);
        ASSERT_EQ(after.size(), 1);
        if (restores) {
            EXPECT_NE(after[0], before[0]) << "a new database";
            const QString tablesOwner = before[0].section('|', 0, 0);
            EXPECT_EQ(after[0].section('|', 0, 0), tablesOwner) << "its tables, views and sequences";
            EXPECT_EQ(onShop.scalar(QStringLiteral("select pg_get_userbyid(datdba) from pg_database where datname = "
                                                   "current_database()")).toString(),
                      tablesOwner);
        } else {
            EXPECT_EQ(steps, 0) << "refused before anything was made";
            EXPECT_TRUE(error.startsWith(refusal)) << error.toStdString();
            EXPECT_EQ(after, before) << "the database kept";
        }
    });
}

STOCKLANE_BOTH_ENGINES(ShopDesks);
