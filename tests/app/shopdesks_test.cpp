// Every desk of a server shop, as a person works it, in the states an administrator leaves its
// logins, rights and database in, and in what befalls the shop under its open desks (the server
// restarted or stopped, a session ended, a network cut, the shop restored from another desk, a
// login refused as a desk connects again): each desk's plain start in a shop of its own, a
// restore from each, and the five desks at work in one shop they share, each through a door of
// its own to the server (support/serverdoor.h), each desk's work followed by the others'.
#include "programsession.h"

#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/connect.h"
#include "core/connecthooks.h"
#include "core/login.h"
#include "core/data/connectionstring.h"
#include "core/ui/linegrid.h"
#include "core/ui/logindialogs.h"
#include "database/backup.h"
#include "database/pgclient.h"
#include "database/pgrights.h"
#include "database/ui/dbselect.h"
#include "database/versioncheck.h"
#include "mainwindow/createnew.h"
#include "sales/lineoperations.h"
#include "sales/ui/invoice.h"
#include "lists/ui/customerlistn.h"
#include "masters/ui/produdet.h"
#include "printing/ui/previewwindowbase.h"
#include "reports/ui/reportlistdin.h"
#include "reports/ui/reportviewer.h"
#include "support/archivefiles.h"
#include "support/serverdoor.h"
#include "support/whenmodal.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <functional>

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
struct ShopState;

struct ShopLogins {
    QString owner, member, staff, throughRole, superuser, outsider;
    QString database, renamed;
    QString password, newPassword;
    QString desk; // the login of the desk that starts
    QString mends; // the lines the desk is to be offered for what it lacks; empty: not checked
    // The lines state offers desk (none for the login that is no member, whose way in differs).
    QString mendsFor(const ShopState& state, int desk) const;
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
//   w  the database takes no changes, with its line, alike
//   n  the login may not log in (NOLOGIN), with its line, alike
//   e  the login refused, its password expired (told as a wrong one), with the line that renews
//      it, alike; the cursor stands in the password box
//   c  the login may not connect to the database, with its line, alike
//   k  the database's connection limit is reached, with its line, alike
//   u  the login's connection limit is reached, with its line, alike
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
// What a state changes, which the walk of the desks at work takes by groups.
enum class About { Rights, Owners, Logins, UnderOpenDesks };

// What befalls the shop while a desk has an invoice typed (the walk's "during"): the
// administrator's lines, the server restarted (every desk's connection ended, the server back at
// once), stopped until the desk's Save was told so, the desk's network cut while another desk
// counts it, the shop restored from another desk while the desk had been cut off longer than the
// desks' lapse, or the desk's session ended while its Save was storing.
enum class Befalls { Lines, Restart, Stop, Cut, RestoredUnder, EndsMidSave };

struct ShopState {
    About about;
    const char* what;
    QString inShop;   // run in the shop by the administrator, one a line
    QString onServer; // then on the maintenance database, once the shop has no session; one
                      // naming {desk} is run for each desk's login
    const char* starts;   // a word for each desk, each in a shop of its own; none where each desk meets the
                          // state in the shop they share as in its own (the walk's word)
    const char* restores; // a letter for each desk; none where the start's mending leaves a state restored
                          // alike already
    const char* walk;     // a word for each desk, starting in turn in one shop they share
    const char* mends = nullptr; // the fewest lines that let every desk of the owner in, offered to each
                                 // of them told what it lacks
    const char* during = nullptr; // run by the administrator once every desk works in the shop, while
                                  // each desk in turn (from duringAt) has an invoice typed; one a line,
                                  // {desk} the login of the desk typing
    int duringAt = 0;
    Befalls befalls = Befalls::Lines;
};

QString ShopLogins::mendsFor(const ShopState& state, int desk) const
{
    return state.mends && desk >= 0 && desk != 4 ? fill(QLatin1String(state.mends)) : QString();
}

const QVector<ShopState>& shopStates()
{
    static const QVector<ShopState> states = {
        {About::Rights, "as the README leaves it", {}, {}, "o o o o t", "rrrrx", "o o o o t"},
        {About::Rights, "the member's membership revoked", "REVOKE {owner} FROM {member}", {}, "o t o o t", "rxrrx",
         "o t o o t"},
        {About::Rights, "the second role's membership revoked", "REVOKE {owner} FROM {staff}", {}, "o o t o t",
         "rrxrx", "o o t o t"},
        // The views read with the owner's rights: the superuser's desk is told too. The owner's
        // lines give its rights back, which lets every member in.
        {About::Rights, "the owner's rights on a table taken", "REVOKE ALL ON TABLE invoice FROM {owner}", {},
         "t t t t t", "rrrrx", "t o o o t"},
        {About::Rights, "the owner's rights on a sequence taken",
         "REVOKE ALL ON SEQUENCE invoice_invkey_seq FROM {owner}", {}, "t t t o t", "rrrrx", "t o o o t"},
        // A backup reads it.
        {About::Rights, "a sequence's SELECT taken from the owner",
         "REVOKE SELECT ON SEQUENCE invoice_invkey_seq FROM {owner}", {}, "t t t o t", nullptr, "t o o o t"},
        {About::Rights, "the owner's rights on all tables taken",
         "REVOKE ALL ON ALL TABLES IN SCHEMA public FROM {owner}", {}, "t t t t t", "rrrrx", "t o o o t"},
        {About::Rights, "the schema's rights taken",
         "REVOKE ALL ON SCHEMA public FROM pg_database_owner\nREVOKE ALL ON SCHEMA public FROM PUBLIC", {},
         "t t t o t", "rrrrx", "t o o o t"},
        // A superuser's sessions take no changes either.
        {About::Rights, "the database made read-only",
         "ALTER DATABASE {database} SET default_transaction_read_only = on", {}, "w w w w t", "rrrrx", "w o o o t"},
        {About::Owners, "the database given to the member", "ALTER DATABASE {database} OWNER TO {member}", {},
         "o o o o t", "xxxxx", "o o o o t"},
        // The tables go back to the owner: one line for the owner and the member through a role.
        {About::Owners, "the tables given to the member", GiveTablesStatement("{member}"), {}, "t o t o t", "xxxxx",
         "t o o o t", "\\c {database}\nREASSIGN OWNED BY {member} TO {owner};"},
        // Its owner's views read it with their owner's rights.
        {About::Owners, "a table given to the member", "ALTER TABLE invoice OWNER TO {member}", {}, "t t t t t",
         "xxxxx", "t o o o t"},
        // As a member's restore with an earlier version left it.
        {About::Owners, "the shop given to the member",
         GiveTablesStatement("{member}") + "\nALTER DATABASE {database} OWNER TO {member}", {}, "t o t o t", "xxxrx",
         "t o o o t", "\\c {database}\nREASSIGN OWNED BY {member} TO {owner};"},
        {About::Logins, "CONNECT revoked from PUBLIC", "REVOKE CONNECT ON DATABASE {database} FROM PUBLIC", {},
         nullptr, nullptr, "o o o o ct"},
        // Superusers are not held to connection limits.
        {About::Logins, "the database's connection limit 0", {}, "ALTER DATABASE {database} CONNECTION LIMIT 0",
         "k k k o kt", nullptr, "k o o o t"},
        {About::Logins, "the desk's connection limit 0", {}, "ALTER ROLE {desk} CONNECTION LIMIT 0", nullptr, nullptr,
         "u u u o ut"},
        {About::Logins, "the desk's login may not log in", {}, "ALTER ROLE {desk} NOLOGIN", nullptr, nullptr,
         "n n n n nt"},
        {About::Logins, "the desk's password expired", {}, "ALTER ROLE {desk} VALID UNTIL '2001-01-01'", nullptr,
         nullptr, "e e e e et"},
        {About::Logins, "the desk's password changed", {}, "ALTER ROLE {desk} PASSWORD {newPassword}", nullptr,
         nullptr, "p p p p pt"},
        // The owner's login owns the shop: the server drops it with the shop only.
        {About::Logins, "the desk's login dropped", {}, "DROP ROLE {desk}", nullptr, nullptr, "- l l l lt"},
        {About::Logins, "the database renamed", {}, "ALTER DATABASE {database} RENAME TO {renamed}", nullptr,
         nullptr, "d d d d dt"},
        // As a restart or a cut ends them (each waited for, as a person's next click would be):
        // every desk's next action opens a session anew.
        {About::UnderOpenDesks, "the desks' sessions ended", {}, {}, nullptr, nullptr, "o o o o t", nullptr,
         "SELECT count(pg_terminate_backend(pid, 60000)) FROM pg_stat_activity WHERE datname = '{database}' AND pid "
         "<> pg_backend_pid()",
         2},
        {About::UnderOpenDesks, "the member's membership revoked while it types an invoice", {}, {}, nullptr, nullptr,
         "o o o o t", nullptr, "REVOKE {owner} FROM {member}", 1},
        {About::UnderOpenDesks, "the owner's rights on a table taken while a member types an invoice", {}, {},
         nullptr, nullptr, "o o o o t", nullptr, "\\c {database}\nREVOKE ALL ON TABLE invoice FROM {owner}", 2},
        // The superuser's Save works: the next desk's list meets it first.
        {About::UnderOpenDesks, "the schema's rights taken while a superuser types an invoice", {}, {}, nullptr,
         nullptr, "o o o o t", nullptr,
         "\\c {database}\nREVOKE ALL ON SCHEMA public FROM pg_database_owner\nREVOKE ALL ON SCHEMA public FROM PUBLIC",
         3},
        {About::UnderOpenDesks, "the server restarted while a desk types an invoice", {}, {}, nullptr, nullptr,
         "o o o o t", nullptr, "", 0, Befalls::Restart},
        {About::UnderOpenDesks, "the server stopped until a desk's Save is told so", {}, {}, nullptr, nullptr,
         "o o o o t", nullptr, "", 0, Befalls::Stop},
        {About::UnderOpenDesks, "the network cut at a desk that types an invoice", {}, {}, nullptr, nullptr,
         "o o o o t", nullptr, "", 0, Befalls::Cut},
        {About::UnderOpenDesks, "the shop restored from another desk while a desk typing was cut off", {}, {},
         nullptr, nullptr, "o o o o t", nullptr, "", 0, Befalls::RestoredUnder},
        {About::UnderOpenDesks, "a desk's session ended while its Save was storing", {}, {}, nullptr, nullptr,
         "o o o o t", nullptr, "", 0, Befalls::EndsMidSave},
        // Told as the start tells them, with the line; superusers are held to no connection limit.
        {About::UnderOpenDesks, "the desk's login may no longer log in when it connects again", {}, {}, nullptr,
         nullptr, "o o o o t", nullptr,
         "ALTER ROLE {desk} NOLOGIN\nSELECT count(pg_terminate_backend(pid, 60000)) FROM pg_stat_activity WHERE "
         "usename = '{desk}'"},
        {About::UnderOpenDesks, "the desk's password expired when it connects again", {}, {}, nullptr, nullptr,
         "o o o o t", nullptr,
         "ALTER ROLE {desk} VALID UNTIL '2001-01-01'\nSELECT count(pg_terminate_backend(pid, 60000)) FROM "
         "pg_stat_activity WHERE usename = '{desk}'"},
        {About::UnderOpenDesks, "the desk's connection limit reached when it connects again", {}, {}, nullptr,
         nullptr, "o o o o t", nullptr,
         "ALTER ROLE {desk} CONNECTION LIMIT 0\nSELECT count(pg_terminate_backend(pid, 60000)) FROM "
         "pg_stat_activity WHERE usename = '{desk}'"},
        {About::UnderOpenDesks, "the database made read-only while a desk types an invoice, its session ended", {},
         {}, nullptr, nullptr, "o o o o t", nullptr,
         "ALTER DATABASE {database} SET default_transaction_read_only = on\nSELECT count(pg_terminate_backend(pid, "
         "60000)) FROM pg_stat_activity WHERE datname = '{database}'"},
    };
    return states;
}

// The desk's settings file: section [InventoryMain] of the data folder's.
QString mainSetting(const QString& key, const QString& def)
{
    return ReadIniString(MainIniPath(), QStringLiteral("InventoryMain"), key, def);
}

// The plain start: the kind of the settings file prepared as the main window's load prepares
// it, then the connect.
bool plainStart()
{
    DbConnection.reset();
    DbConnectionString.clear();
    QString kind = mainSetting(QStringLiteral("Type"), QStringLiteral("0"));
    PrepareConnection(kind);
    return ConnectDatabase();
}

// The lines a told text gives, between "in psql:" and the next blank line.
QString toldLines(const QString& told)
{
    return told.section(QStringLiteral("in psql:\n\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
}

// Whether what a box tells is in the program's own words: none of the driver's, the server's or
// the tools' own ("-2147467259 - ...", "ERROR:  permission denied", "pg_dump: error: ...").
bool programWords(const QString& told)
{
    for (const char* theirs : {"-2147467259", "ERROR:", "FATAL:", "pg_dump:", "pg_restore:", "permission denied",
                               "does not exist", "read-only transaction", "Not connect with Database"})
        if (told.contains(QLatin1String(theirs)))
            return false;
    return true;
}

// Every state of shopStates times every desk: each desk in a shop and logins of its own, copied
// from one made once (the program's tables, an item, their backup, then the tables given to a
// login of the test's own, which each copy gives to its own owner), and the desks together in
// one shop. The desks start as the program starts (the settings file's login, the connect, the
// login window offered as the program offers it).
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
        InstallProgram();
        const ConnectionString cs = ConnectionString::parse(db->connectionString());
        server = cs.value(QStringLiteral("Data Source"));
        password = cs.value(QStringLiteral("Password"));
        administrator = loginOf(superuser);
        ASSERT_TRUE(maintenance.open(PgConnectionString(administrator, PgMaintenanceDatabase), 2));
        ASSERT_TRUE(BuildServerCompanyDatabase(*conn, TableScriptForRun(TableScriptText())))
            << ErrorsText(*conn).toStdString();
        // The company row stamped, as the first start stamps it (a shop that takes no changes
        // opens then), and an item every desk's invoice sells.
        ASSERT_TRUE(CheckDatabaseVersion(*conn, 2)) << ErrorsText(*conn).toStdString();
        ASSERT_TRUE(conn->execute("insert into Product (ProductCode, ProductName, FullName, InvDescription, TaxInv, "
                                  "SalesPrice, ProdType, HoldSales, NonStock, NonDepleting, Sublevel) values ('WALK', "
                                  "'Walk', 'WALK', 'Walk', 0, 10, 1, 0, 0, 0, 0)"))
            << ErrorsText(*conn).toStdString();
        ASSERT_TRUE(conn->execute("insert into Customer (CustomNomer, FullName, Sublevel) values ('Rowan', 'Rowan', 0)"))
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
        SetServerLoginOffer(&OfferServerLogin);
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
    // The lines a box gives run word for word in psql as a superuser.
    void runToldLines(const QString& told)
    {
        const QString lines = toldLines(told);
        ASSERT_FALSE(lines.isEmpty()) << "no lines in: " << told.toStdString();
        QString error;
        EXPECT_TRUE(runInPsql(lines, administrator, &error)) << lines.toStdString() << "\n" << error.toStdString();
    }
    // A shop in the state for desk's login (-1: for every desk's, which share it). Where the
    // desk's column says '-', the server refuses the state's statements.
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
        run(maintenance, QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE %3").arg(l.database, l.owner, db->name()));
        shops << l.database << l.renamed;
        {
            Connection c;
            EXPECT_TRUE(c.open(PgConnectionString(administrator, l.database), 2)) << ErrorsText(c).toStdString();
            run(c, QStringLiteral("REASSIGN OWNED BY %1 TO %2").arg(made, l.owner));
            for (const QString& sql : l.fill(state.inShop).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                run(c, sql);
        }
        const QStringList starts =
            QString::fromLatin1(desk < 0 || !state.starts ? state.walk : state.starts).split(QLatin1Char(' '));
        for (int d = desk < 0 ? 0 : desk; d < (desk < 0 ? 5 : desk + 1); ++d) {
            l.desk = l.fill(QLatin1String(Desks[d].login));
            for (const QString& sql : l.fill(state.onServer).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                // The server renames no database with sessions, and the administrator's may still be ending.
                QDeadlineTimer deadline(120000);
                while (!maintenance.execute(sql) && maintenance.errors().value(0).number == 55006 && !deadline.hasExpired())
                    QTest::qWait(100);
                EXPECT_EQ(maintenance.errors().isEmpty(), starts[d] != QLatin1String("-"))
                    << sql.toStdString() << ": " << ErrorsText(maintenance).toStdString();
            }
            if (!state.onServer.contains(QLatin1String("{desk}")))
                break;
        }
        l.desk = desk < 0 ? QString() : l.fill(QLatin1String(Desks[desk].login));
        l.mends = l.mendsFor(state, desk);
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
            if (restoring ? !state.restores : !state.starts)
                continue;
            SCOPED_TRACE(state.what);
            const QStringList starts = QString::fromLatin1(state.starts ? state.starts : state.walk).split(QLatin1Char(' '));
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

    // A desk's start as meets says (a word of ShopState's starts): start() runs it as the
    // program does, the settings file named as l.desk's; each step that tells is answered as the
    // word says (the first with Cancel, which keeps the settings byte for byte, when cancelFirst),
    // until the shop opens. Whether it opened.
    bool startAsTold(const ShopLogins& l, int desk, const QString& meets, bool cancelFirst,
                     const std::function<bool()>& start, const QString& at = QString())
    {
        const QString address = PgServerLogin{at.isEmpty() ? server : at, {}, {}}.address();
        TestPresenter().clear();
        // What the step tells, checked, and its box.
        const auto told = [&](QChar step, frmLoginSQL* w) {
            const QStringList shown = TestPresenter().prompts();
            TestPresenter().clear();
            EXPECT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" / ")).toStdString();
            const QString text = shown.value(0);
            EXPECT_TRUE(programWords(text)) << text.toStdString();
            const QString database = w->txtDatabase->text();
            const QString refused =
                QStringLiteral("The server %1 does not let user \"%2\" into the database \"%3\"").arg(address, l.desk, database);
            QLineEdit* box = nullptr; // nothing typed mends it: the cursor is where it was
            QString opening;
            switch (step.toLatin1()) {
            case 't':
                opening = QStringLiteral("The user \"%1\" may not read and write the tables of the database \"%2\"")
                              .arg(l.desk, database);
                if (!l.mends.isEmpty())
                    EXPECT_EQ(toldLines(text), l.mends) << text.toStdString();
                break;
            case 'w':
                opening = QStringLiteral("The database \"%1\" on the server %2 takes no changes").arg(database, address);
                break;
            case 'n':
                opening = QStringLiteral("The server %1 takes the password of user \"%2\", but the user may not log in")
                              .arg(address, l.desk);
                break;
            case 'c':
                opening = QStringLiteral("The server %1 lets user \"%2\" log in, but not into the database \"%3\"")
                              .arg(address, l.desk, database);
                break;
            case 'k':
                opening = QStringLiteral("The server %1 takes no more connections to the database \"%2\"").arg(address, database);
                break;
            case 'u':
                opening = QStringLiteral("The server %1 takes no more connections of user \"%2\"").arg(address, l.desk);
                break;
            case 'p':
            case 'e':
            case 'l':
                opening = refused;
                EXPECT_TRUE(text.contains(QStringLiteral("ask the server's administrator"))) << text.toStdString();
                box = w->txtPassword;
                break;
            case 'd':
                opening = QStringLiteral("The server %1 has no database \"%2\"").arg(address, database);
                box = w->txtDatabase;
                break;
            default: ADD_FAILURE() << "nothing to tell: " << text.toStdString();
            }
            EXPECT_TRUE(text.startsWith(opening)) << text.toStdString();
            if (box)
                EXPECT_EQ(w->focusWidget(), box) << "the cursor stands where the person types what changed";
            return text;
        };
        const QByteArray settings = FileBytesOrNone(MainIniPath());
        qsizetype step = 0;
        const bool tells = meets != QLatin1String("o") && meets != QLatin1String("-");
        if (tells && cancelFirst) {
            WhenModalIs<frmLoginSQL>([&](frmLoginSQL* w) {
                told(meets[0], w);
                QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            });
            offerAwaited = true;
            EXPECT_FALSE(start());
            offerAwaited = false;
            EXPECT_EQ(TestPresenter().prompts(), QStringList());
            EXPECT_EQ(FileBytesOrNone(MainIniPath()), settings) << "Cancel keeps the settings";
        }
        if (tells && meets[0] == 'l') {
            // Told outside the window when it was not cancelled there first.
            if (!cancelFirst) {
                WhenModalIs<frmLoginSQL>([&](frmLoginSQL* w) {
                    told(meets[0], w);
                    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
                });
                offerAwaited = true;
                EXPECT_FALSE(start());
                offerAwaited = false;
            }
            QString error;
            EXPECT_TRUE(runInPsql(l.fill(QStringLiteral("CREATE ROLE {desk} LOGIN PASSWORD {password} ")
                                         + QLatin1String(Desks[desk].made)),
                                  administrator, &error))
                << error.toStdString();
            ++step;
        }
        offerAwaited = step < meets.size() && meets[step] != 'o' && meets[step] != '-';
        if (offerAwaited) {
            WhenModalIs<frmLoginSQL>([&](frmLoginSQL* w) {
                for (; step < meets.size() && w->isVisible(); ++step) {
                    SCOPED_TRACE(std::string("step ") + meets[step].toLatin1());
                    const QString text = told(meets[step], w);
                    if (meets[step] == 'p') {
                        EXPECT_EQ(w->txtPassword->selectedText(), password) << "the old one goes as the new is typed";
                        QTest::keyClicks(w->focusWidget(), l.newPassword);
                    } else if (meets[step] == 'd') {
                        EXPECT_EQ(w->txtDatabase->selectedText(), l.database);
                        QTest::keyClicks(w->focusWidget(), l.renamed);
                    } else {
                        runToldLines(text);
                    }
                    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                }
                if (w->isVisible()) {
                    ADD_FAILURE() << "the login window stays: " << TestPresenter().prompts().join(" / ").toStdString();
                    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
                }
            });
        }
        const bool opened = start();
        offerAwaited = false;
        EXPECT_TRUE(opened);
        EXPECT_EQ(step, tells ? meets.size() : 0);
        EXPECT_EQ(TestPresenter().prompts().join(QStringLiteral(" / ")).toStdString(), "");
        return opened;
    }

    // The desks at work in one shop, in the state named what.
    void walk(const char* what);

    QString superuser, server, password, made, archive, workRoot;
    PgServerLogin administrator;
    Connection maintenance; // the administrator's, to make the shops' databases
    QTemporaryDir work;
    QStringList shops;
    TestLogins roles; // outlive the shops
    TestLogins superusers{"STOCKLANE_PG_SUPER_USER"};
    bool offerAwaited = false;
};

// A desk at work in a shop it shares: its data folder and settings, and its connection while
// another desk works in the program (which holds one desk's at a time), still open at the server.
struct WorkingDesk {
    QString folder;
    QString login;
    std::unique_ptr<ServerDoor> door; // its way to the server, which a restart or a cut ends
    std::unique_ptr<Connection> connection;
    QString connectionString, opened;
    long kind = 0;
};

// The program's main window with one desk at a time in it: use() lets go of the list shown (its
// rows are the desk's) and swaps the desks' connections and data folders.
class DeskSwitch {
public:
    explicit DeskSwitch(frmMain* main) : main_(main) {}
    ~DeskSwitch()
    {
        leave();
        scope_.reset();
    }
    void use(WorkingDesk& desk)
    {
        leave();
        scope_.emplace(desk.folder);
        DbConnection = std::move(desk.connection);
        DbConnectionString = desk.connectionString;
        OpenedConnectionString = desk.opened;
        DbProviderKind = desk.kind;
        current_ = &desk;
    }
    // The desk's program closed: its connection let go.
    void close(WorkingDesk& desk)
    {
        use(desk);
        DbConnection.reset();
    }
    frmMain* main() const { return main_; }

private:
    void leave()
    {
        main_->UnloadPane();
        main_->SetPreviousTab(0);
        if (!current_)
            return;
        current_->connection = std::move(DbConnection);
        current_->connectionString = DbConnectionString;
        current_->opened = OpenedConnectionString;
        current_->kind = DbProviderKind;
        current_ = nullptr;
    }
    frmMain* main_;
    std::optional<DataFolderScope> scope_;
    WorkingDesk* current_ = nullptr;
};

// The invoice list (Shipping) as its side button shows it, anew: its rows, or -1 when it is not
// shown.
int invoicesListed(frmMain* main)
{
    main->UnloadPane();
    main->SetPreviousTab(0);
    if (main->ChangeTab(8) != frmMain::TabResult::Hosted)
        return -1;
    auto* pane = dynamic_cast<InvoiceList1*>(main->CurrentPane());
    return pane ? pane->DataGrid1()->model()->rowCount() : -1;
}

} // namespace

// Each desk's plain start opens the shop and works in it as the program does (rows that draw key
// numbers written, a view read; nothing kept), or tells what stands in the way and offers the
// login window: Cancel there keeps the settings file byte for byte; done as told (the lines run
// word for word in psql as a superuser, or what changed typed where the cursor stands), OK opens
// the shop and the next start opens it at once.
TEST_P(ShopDesks, EveryDeskOpensTheShopOrIsToldWhatLetsItIn)
{
    forEachDesk(false, [&](const ShopLogins& l, int desk, const QString& meets, char) {
        // The desk as it worked until the administrator's change: its login typed once.
        QString error;
        ASSERT_TRUE(StoreSqlLogin(SqlLoginSection(QString()), {l.database, server, l.desk, password}, &error))
            << error.toStdString();
        QString kind = QStringLiteral("2");
        PrepareConnection(kind);
        startAsTold(l, desk, meets, true, &plainStart);
        bool works = DbConnection && DbConnection->beginTrans();
        for (const char* sql : {"insert into Invoice default values", "insert into Customer (CustomNomer) values ('x')",
                                "update Invoice set Notes = 'x'", "delete from Customer", "select count(*) from InvPay",
                                "select last_value from invoice_invkey_seq"})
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

namespace {

// The five desks at work in one shop they share, each through a door of its own to the server
// (support/serverdoor.h: a restart ends every door's connections, a cut one desk's), in the state
// named what. Each desk's work is followed by every other desk's; anything an action tells is in
// the program's words, with lines that, run word for word as a superuser, let the same action work
// at the next try, nothing typed lost; the invoices are numbered one after another from the first,
// none skipped or drawn twice.
//  1. Each desk starts as the program starts (told and mended as its word of the walk says) and
//     works: its list shows every invoice saved so far; New Invoice takes the customer from its
//     picker, opens the item picker, types the item and saves, and the stored invoice's preview
//     shows; New Item saves an item; File > Backup writes a good archive; the report wizard runs.
//  2. What befalls the shop under the open desks (the state's during), each desk in turn typing an
//     invoice: that desk's Save, then every other desk's list and Save.
//  3. Every desk works again: its list and an invoice.
//  4. A restore from every desk while the others have the shop open: refused, saying on how many.
//  5. Each desk alone (the others closed): a restore cancelled at the login window, answered No,
//     then Yes (a refusal told in the login window mended first): the shop is the backup's, and
//     the desk lists it and saves an invoice numbered after the backup's last.
//  6. Every desk starts again and works in the restored shop.
void ShopDesks::walk(const char* what)
{
    const auto found = std::find_if(shopStates().begin(), shopStates().end(),
                                    [&](const ShopState& s) { return qstrcmp(s.what, what) == 0; });
    ASSERT_NE(found, shopStates().end()) << what;
    const ShopState& state = *found;
    Main();
    QPointer<frmMain> main = qobject_cast<frmMain*>(MainForm);
    ASSERT_TRUE(main && QTest::qWaitForWindowExposed(main));
    const auto closeProgram = qScopeGuard([&] { ProgramSession::close(main); });
    const ShopLogins l = shop(state, -1);
    const QStringList walk = QString::fromLatin1(state.walk).split(QLatin1Char(' '));
    std::array<WorkingDesk, 5> desks;
    DeskSwitch on(main);
    int current = -1; // the desk in the window
    const auto use = [&](int d) {
        on.use(desks[d]);
        current = d;
    };
    int saved = 0; // the invoices the shop holds
    int items = 0; // the items the desks made in it
    // The administrator's look into the shop (under its new name where it was renamed), on a
    // session gone before anything counts the shop's desks again.
    const auto shopName = [&] {
        return DbConnectionString.isEmpty()
                   ? l.database
                   : ConnectionString::parse(DbConnectionString).value(QStringLiteral("Initial Catalog"));
    };
    const auto inShop = [&](const QString& sql, const QVariantList& binds = {}) {
        const QString name = shopName();
        Connection c;
        EXPECT_TRUE(c.open(PgConnectionString(administrator, name), 2)) << ErrorsText(c).toStdString();
        const QVariant pid = c.scalar(QStringLiteral("select pg_backend_pid()"));
        const QStringList rows = sql.startsWith(QLatin1String("select")) ? QueryRows(c, sql, binds) : QStringList();
        if (!sql.startsWith(QLatin1String("select")))
            EXPECT_TRUE(c.execute(sql, binds)) << sql.toStdString() << ": " << ErrorsText(c).toStdString();
        c.close();
        EXPECT_TRUE(ProgramSession::waitUntil([&] {
            return maintenance.scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = ?"), {pid})
                       .toInt()
                   == 0;
        }));
        return rows;
    };
    // The invoices stored, numbered one after another from the first.
    const auto numbered = [&] {
        QStringList expected;
        for (int n = 1; n <= saved; ++n)
            expected << QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
        EXPECT_EQ(inShop(QStringLiteral("select InvNomer from Invoice order by InvKey")), expected);
    };
    // The event loop of the window a step runs in, a moment (a refusal lasts to the end of its action).
    const auto settle = [] { BoxCheckingPresenter::waitQuietly([] { return false; }, 30); };
    // An action that tells: in the program's words, with lines; run, the next try works.
    const auto retold = [&](const char* action, const std::function<bool()>& act) {
        const QStringList told = TestPresenter().prompts();
        SCOPED_TRACE(action);
        EXPECT_FALSE(told.isEmpty()) << "it failed without a word";
        for (const QString& text : told)
            EXPECT_TRUE(programWords(text)) << text.toStdString();
        runToldLines(told.join(QStringLiteral("\n\n")));
        TestPresenter().clear();
        settle();
        return act();
    };
    const auto quiet = [&] {
        EXPECT_EQ(TestPresenter().prompts().join(" / ").toStdString(), "");
        TestPresenter().clear();
    };
    // The invoice list, showing every invoice saved.
    const auto list = [&] {
        TestPresenter().clear();
        int listed = invoicesListed(main);
        if (listed < 0 || !TestPresenter().prompts().isEmpty())
            retold("the list", [&] {
                listed = invoicesListed(main);
                return listed >= 0;
            });
        EXPECT_EQ(listed, saved);
        quiet();
    };
    // File > Backup as a person runs it: the archive chosen, OK in the login window the command
    // fills with the desk's login.
    const auto backUpOnce = [&](const QString& to) {
        SetDatabaseSaveChooser([to](const QString&, const QString&, const QString&, const QString&) { return to; });
        QFile::remove(to);
        TestPresenter().clear();
        ProgramSession::whileModal<frmLoginSQL>([&] { ProgramSession::child<QAction>(main, "mnuFileSaveAs")->trigger(); },
                                                [](frmLoginSQL*) { ProgramSession::pressKey(Qt::Key_Return); });
        SetDatabaseSaveChooser({});
        return TestPresenter().prompts().value(0).contains(QStringLiteral(" Backup Successfully to "))
               && ServerDumpEntryProblem(to).isEmpty();
    };
    std::array<int, 5> backedUp{}, itemsBackedUp{}; // the invoices and items each desk's archive holds
    const auto archiveOf = [&](int d) { return work.filePath(QStringLiteral("walk-%1.zip").arg(d)); };
    const auto backUp = [&](int d) {
        const bool written = backUpOnce(archiveOf(d)) || retold("the backup", [&] { return backUpOnce(archiveOf(d)); });
        EXPECT_TRUE(written) << TestPresenter().prompts().join(" / ").toStdString();
        backedUp[d] = saved;
        itemsBackedUp[d] = items;
        TestPresenter().clear();
    };
    // File > Restore of the archive: from the file chooser to the login window (OK, or Cancel),
    // a refusal told there mended and OK again, then the question answered. Whether the question
    // came.
    const auto restore = [&](const QString& from, int answer, bool cancelLogin = false) {
        SetDatabaseFileChooser([from](const QString&, const QString&, const QString&, const QString&) { return from; });
        TestPresenter().clear();
        TestPresenter().answers << answer;
        ProgramSession::whileModal<frmLoginSQL>(
            [&] { ProgramSession::child<QAction>(main, "mnuRestoreAccess")->trigger(); },
            [&](frmLoginSQL* w) {
                if (cancelLogin) {
                    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
                    return;
                }
                ProgramSession::pressKey(Qt::Key_Return);
                if (w->isVisible())
                    retold("the restore's login", [&] {
                        ProgramSession::pressKey(Qt::Key_Return);
                        return !w->isVisible();
                    });
            });
        SetDatabaseFileChooser({});
        if (cancelLogin)
            TestPresenter().answers.clear();
        return TestPresenter().shown.value(0).prompt == QStringLiteral("Are you sure you want to replace existing datadase?");
    };
    // A restore while others have the shop open: refused at once, saying on how many; the desk
    // works on.
    const auto restoreRefused = [&](int others, const QString& unheard = QString()) {
        const QString backup = archiveOf(3);
        SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return backup; });
        TestPresenter().clear();
        ProgramSession::child<QAction>(main, "mnuRestoreAccess")->trigger();
        SetDatabaseFileChooser({});
        EXPECT_EQ(TestPresenter().prompts(),
                  QStringList{QStringLiteral("The database \"%1\" is in use on %2 (the program open there, or another "
                                             "program), and the server replaces no database in use. Close it there "
                                             "first, then restore again.%3")
                                  .arg(shopName(),
                                       others == 1 ? QStringLiteral("1 other desk or connection")
                                                   : QStringLiteral("%1 other desks or connections").arg(others),
                                       unheard)});
        TestPresenter().clear();
    };
    // The report wizard's first report, run with one column.
    const auto report = [&] {
        const auto run = [&] {
            main->UnloadPane();
            main->SetPreviousTab(0);
            if (main->ChangeTab(11) != frmMain::TabResult::Hosted)
                return false;
            auto* wizard = dynamic_cast<ReportListDin*>(main->CurrentPane());
            if (!wizard)
                return false;
            // Its first column (the first row chooses none).
            if (!wizard->chkReport[1]->isChecked())
                wizard->chkReport[1]->setChecked(true);
            bool shown = false;
            ProgramSession::whileModal<ReportViewer>([&] { wizard->cmdOk_Click(); },
                                                     [&](ReportViewer* v) {
                                                         shown = true;
                                                         v->close();
                                                     });
            return shown;
        };
        TestPresenter().clear();
        EXPECT_TRUE(run() || retold("the report", run));
        quiet();
    };
    // New > Item, its name and price typed, OK.
    const auto saveItem = [&] {
        ProgramSession::whileModal<ProduDet>(
            [&] { CreateNew(*main, QStringLiteral("mnuNewProduct")); },
            [&](ProduDet* w) {
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtProductName"),
                                         QStringLiteral("ITEM%1").arg(++items));
                ProgramSession::typeInto(ProgramSession::child<QLineEdit>(w, "txtSalesPrice"), QStringLiteral("5"));
                ProgramSession::pressKey(Qt::Key_Tab);
                TestPresenter().clear();
                ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdOK"));
                if (w->isVisible())
                    retold("the item's save", [&] {
                        ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdOK"));
                        return !w->isVisible();
                    });
            });
        quiet();
    };
    // New > Invoice: the customer from its picker, the item picker opened by F4 and closed, the item
    // typed, then Save in one of four ways (a click, a click from the quantity's open cell, Alt+S or
    // the menu's Save from there) after whileTyped: stored, or told (what is typed kept) and stored
    // by the same Save once mended (mend: the lines by default). Then the stored invoice's preview
    // where asked. The number it was stored under is checked against those before it.
    const auto saveInvoice = [&](int way, const std::function<void(Invoice*)>& whileTyped,
                                 const std::function<bool(Invoice*)>& mend, bool preview) {
        TestPresenter().clear();
        ProgramSession::whileModal<Invoice>([&] { CreateNew(*main, QStringLiteral("mnuNewInvoice")); }, [&](Invoice* w) {
            ProgramSession::whileModal<CustomerListN>(
                [&] { ProgramSession::click(w->findChild<QPushButton*>("cmdCustomer")); },
                [&](CustomerListN* picker) {
                    EXPECT_EQ(picker->ListRecordset()->recordCount(), 1);
                    ProgramSession::pressKey(Qt::Key_Return);
                });
            EXPECT_EQ(w->findChild<QLineEdit*>("txtCustomNomer")->text(), "Rowan");
            LineGrid* grid = w->grdDataGrid();
            ProgramSession::clickCell(grid, 0, SalesLineColumns().item);
            ProgramSession::whileModal<CustomerListN>([&] { ProgramSession::pressKey(Qt::Key_F4); },
                                                      [&](CustomerListN* picker) {
                                                          EXPECT_EQ(picker->ListRecordset()->recordCount(), items + 1);
                                                          ProgramSession::pressKey(Qt::Key_Escape);
                                                      });
            ProgramSession::clickCell(grid, 0, SalesLineColumns().item);
            ProgramSession::typeKeys(QStringLiteral("WALK"));
            ProgramSession::pressKey(Qt::Key_Tab);
            ProgramSession::typeKeys(QStringLiteral("2"));
            if (way % 4 == 0)
                ProgramSession::pressKey(Qt::Key_Tab);
            const auto typed = [&] {
                return grid->lineModel()->value(0, SalesLineColumns().item).toString() + " x"
                       + VariantText(grid->lineModel()->value(0, SalesLineColumns().quantity));
            };
            if (whileTyped)
                whileTyped(w);
            TestPresenter().clear();
            switch (way % 4) {
            case 2:
                ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
                EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->cmdSave()->isDown(); }));
                break;
            case 3: w->findChild<QAction*>("mnuSave")->trigger(); break;
            default: ProgramSession::click(w->cmdSave());
            }
            if (w->isDirty()) {
                const QStringList told = TestPresenter().prompts();
                SCOPED_TRACE("the save");
                EXPECT_EQ(told.size(), 1) << "one box for one Save: " << told.join(" / ").toStdString();
                EXPECT_EQ(typed(), "WALK x2") << "what was typed is kept";
                if (mend) {
                    EXPECT_TRUE(mend(w));
                } else {
                    EXPECT_TRUE(retold("the save", [&] {
                        ProgramSession::click(w->cmdSave());
                        return !w->isDirty();
                    }));
                }
            }
            if (!w->isDirty()) {
                ++saved;
                EXPECT_EQ(w->findChild<QLineEdit*>("txtFields_1")->text(),
                          QStringLiteral("%1").arg(saved, 7, 10, QLatin1Char('0')));
                numbered();
                // Stored, and what the window reads again meets what was taken meanwhile (a view
                // its owner may no longer read): told alike.
                if (!TestPresenter().prompts().isEmpty())
                    retold("the invoice read again", [] { return true; });
                quiet();
                if (preview)
                    ProgramSession::whileModal<PreviewWindowBase>([&] { w->findChild<QAction*>("mnuPreview")->trigger(); },
                                                                  [](PreviewWindowBase* p) { p->close(); });
            } else {
                TestPresenter().answers << Vb::Yes; // closed unsaved
            }
            quiet();
            w->close();
        });
        TestPresenter().clear();
    };
    // A desk's work: its list, an invoice (the pickers and the preview with it), an item, a backup
    // and a report; light: its list and an invoice.
    const auto workAt = [&](int d, bool light) {
        SCOPED_TRACE(std::string(Desks[d].who) + (light ? ", again" : ""));
        list();
        saveInvoice(d, {}, {}, !light);
        if (light)
            return;
        saveItem();
        backUp(d);
        report();
    };
    // A desk started as the program starts, told and mended as meets says.
    const auto start = [&](int d, const QString& meets, bool cancelFirst) {
        SCOPED_TRACE(std::string("the start of ") + Desks[d].who);
        use(d);
        ShopLogins mine = l;
        mine.desk = desks[d].login;
        mine.mends = meets == QLatin1String("o") ? QString() : l.mendsFor(state, d);
        int listed = -1;
        EXPECT_TRUE(startAsTold(
            mine, d, meets, cancelFirst,
            [&] {
                QString kind = mainSetting(QStringLiteral("Type"), QStringLiteral("0"));
                PrepareConnection(kind);
                listed = invoicesListed(main);
                return listed >= 0;
            },
            desks[d].door->address()));
        EXPECT_EQ(listed, saved);
    };

    // 1. The desks start and work, each through its own door.
    for (int d = 0; d < 5; ++d) {
        WorkingDesk& desk = desks[d];
        desk.folder = work.filePath(QStringLiteral("desk-%1").arg(d));
        ASSERT_TRUE(QDir().mkpath(desk.folder));
        desk.login = l.fill(QLatin1String(Desks[d].login));
        desk.door = std::make_unique<ServerDoor>(qEnvironmentVariable("STOCKLANE_PG_HOST"),
                                                 qEnvironmentVariable("STOCKLANE_PG_PORT").toInt());
        ASSERT_TRUE(desk.door->isOpen());
        use(d);
        // The desk as it worked until the administrator's change: its login typed once.
        QString error;
        ASSERT_TRUE(StoreSqlLogin(SqlLoginSection(QString()),
                                  {l.database, desk.door->address(), desk.login, password}, &error))
            << error.toStdString();
        QString kind = QStringLiteral("2");
        PrepareConnection(kind);
        start(d, walk[d], true);
        workAt(d, false);
        // Lines run for this desk leave the others as they worked.
        if (walk[d] != QLatin1String("o"))
            for (int other = 0; other < d; ++other) {
                SCOPED_TRACE(std::string("then ") + Desks[other].who);
                use(other);
                list();
            }
        if (HasFatalFailure())
            return;
    }

    // 2. What befalls the shop under the open desks, each desk in turn typing an invoice.
    if (state.during) {
        for (int i = 0; i < 5; ++i) {
            const int d = (state.duringAt + i) % 5;
            SCOPED_TRACE(std::string("under the open desks, ") + Desks[d].who);
            use(d);
            ShopLogins mine = l;
            mine.desk = desks[d].login;
            const auto lines = [&] {
                QString error;
                EXPECT_TRUE(runInPsql(mine.fill(QLatin1String(state.during)), administrator, &error))
                    << error.toStdString();
            };
            const QString away = QStringLiteral("The server %1 does not answer: the connection to the database \"%2\" "
                                                "was lost (the server was stopped or restarted, or the network is cut) "
                                                "and cannot be made again yet. Try again once the server is back: the "
                                                "program connects again by itself.")
                                     .arg(desks[d].door->address(), l.database);
            // Told that the server does not answer, twice; then the door opened, the same Save.
            const auto whileAway = [&](Invoice* w) {
                EXPECT_EQ(TestPresenter().prompts(), QStringList{away});
                TestPresenter().clear();
                ProgramSession::click(w->cmdSave());
                EXPECT_EQ(TestPresenter().prompts(), QStringList{away});
                TestPresenter().clear();
                EXPECT_EQ(inShop(QStringLiteral("select count(*) from Invoice")), QStringList{QString::number(saved)});
                for (WorkingDesk& desk : desks)
                    EXPECT_TRUE(desk.door->open());
                ProgramSession::click(w->cmdSave());
                return !w->isDirty();
            };
            const int restorer = (d + 1) % 4;
            switch (state.befalls) {
            case Befalls::Lines: saveInvoice(d, [&](Invoice*) { lines(); }, {}, false); break;
            case Befalls::Restart:
                saveInvoice(d, [&](Invoice*) {
                    for (WorkingDesk& desk : desks) {
                        desk.door->close();
                        EXPECT_TRUE(desk.door->open());
                    }
                }, {}, false);
                break;
            case Befalls::Stop:
                // The item picker (F4 in the item's cell, left) shows no window while its rows cannot be
                // read; the Save is told.
                saveInvoice(d, [&](Invoice* w) {
                    for (WorkingDesk& desk : desks)
                        desk.door->close();
                    if (d % 4 != 0)
                        return;
                    TestPresenter().clear();
                    ProgramSession::clickCell(w->grdDataGrid(), 0, SalesLineColumns().item);
                    ProgramSession::pressKey(Qt::Key_F4);
                    EXPECT_EQ(QApplication::activeModalWidget(), w) << "no picker";
                    EXPECT_EQ(TestPresenter().prompts(), QStringList{away});
                }, whileAway, false);
                // The list and File > Backup while the server is stopped: told in the program's words,
                // the backup's login window kept; OK there once the server is back writes it.
                for (WorkingDesk& desk : desks)
                    desk.door->close();
                TestPresenter().clear();
                EXPECT_EQ(invoicesListed(main), -1);
                EXPECT_EQ(TestPresenter().prompts(), QStringList{away});
                TestPresenter().clear();
                QFile::remove(archiveOf(d));
                SetDatabaseSaveChooser([&](const QString&, const QString&, const QString&, const QString&) {
                    return archiveOf(d);
                });
                ProgramSession::whileModal<frmLoginSQL>(
                    [&] { ProgramSession::child<QAction>(main, "mnuFileSaveAs")->trigger(); },
                    [&](frmLoginSQL* w) {
                        ProgramSession::pressKey(Qt::Key_Return);
                        EXPECT_EQ(TestPresenter().prompts(),
                                  QStringList{QStringLiteral("The server %1 does not answer. Is it running, and does it "
                                                             "take connections from this computer?")
                                                  .arg(desks[d].door->address())});
                        EXPECT_TRUE(w->isVisible());
                        TestPresenter().clear();
                        for (WorkingDesk& desk : desks)
                            EXPECT_TRUE(desk.door->open());
                        ProgramSession::pressKey(Qt::Key_Return);
                    });
                SetDatabaseSaveChooser({});
                EXPECT_TRUE(TestPresenter().prompts().value(0).contains(QStringLiteral(" Backup Successfully to ")))
                    << TestPresenter().prompts().join(" / ").toStdString();
                backedUp[d] = saved;
                itemsBackedUp[d] = items;
                TestPresenter().clear();
                break;
            case Befalls::Cut:
                // Another desk counts it while it is cut off.
                saveInvoice(d, [&](Invoice*) {
                    desks[d].door->close();
                    Connection& other = *desks[restorer].connection;
                    EXPECT_EQ(ServerDatabaseInUse(other, l.database, other.presenceDesk()).section(" again.", 1).trimmed(),
                              QStringLiteral("One of them has it open without a connection to the server now (the "
                                             "server was restarted, or the network is cut): a desk counts until the "
                                             "program is closed there, or until the server has heard nothing from it "
                                             "for 10 minutes (a program that ended without being closed)."));
                }, whileAway, false);
                break;
            case Befalls::RestoredUnder: {
                // Cut off longer than the desks' lapse, while another desk, the rest closed, restores the
                // backup: the next Save is told and stores nothing; the same Save then stores the invoice
                // numbered after the backup's last.
                const QString replaced =
                    QStringLiteral("The database \"%1\" on the server %2 was replaced while this desk had it open: it "
                                   "was restored from a backup, or made anew, while the desk's connection was away. "
                                   "Nothing was done or stored now. What this desk showed may no longer be in it, and a "
                                   "new document takes the next number of the database as it is now.\n\nLook over what "
                                   "the window shows, then do it again to go on in the database as it is now.")
                        .arg(l.database, desks[d].door->address());
                saveInvoice(d, [&](Invoice*) {
                    desks[d].door->close();
                    inShop(QStringLiteral("update deskpresence set seen = seen - interval '11 minutes' where desk = ?"),
                           {DbConnection->presenceDesk()});
                    for (int other = 0; other < 5; ++other)
                        if (other != d)
                            desks[other].connection.reset();
                    const PgServerLogin by{server, desks[restorer].login, password};
                    Connection admin;
                    EXPECT_TRUE(admin.open(PgConnectionString(by, PgMaintenanceDatabase), 2));
                    QString error;
                    EXPECT_TRUE(RestoreServerDatabase(admin, archiveOf(3), by, l.database, workRoot, &error))
                        << error.toStdString();
                    saved = backedUp[3];
                    items = itemsBackedUp[3];
                    EXPECT_TRUE(desks[d].door->open());
                }, [&](Invoice* w) {
                    EXPECT_EQ(TestPresenter().prompts(), QStringList{replaced});
                    TestPresenter().clear();
                    settle();
                    ProgramSession::click(w->cmdSave());
                    return !w->isDirty();
                }, false);
                // The others closed start again.
                for (int other = 0; other < 5; ++other)
                    if (other != d) {
                        start(other, QStringLiteral("o"), false);
                        saveInvoice(other, {}, {}, false);
                    }
                break;
            }
            case Befalls::EndsMidSave: {
                const QString lost = QStringLiteral("The connection to the database \"%1\" on the server %2 was lost "
                                                    "while it was storing the invoice %3 (the server was stopped or "
                                                    "restarted, or it ended the session): nothing of it was kept. Try "
                                                    "again once the server is back: the program connects again by "
                                                    "itself.")
                                         .arg(l.database, desks[d].door->address())
                                         .arg(saved + 1, 7, 10, QLatin1Char('0'));
                saveInvoice(d, [&](Invoice*) {
                    inShop(QStringLiteral("create function sl_t_cut() returns trigger language plpgsql as $$ begin "
                                          "perform pg_terminate_backend(pg_backend_pid()); return new; end $$"));
                    inShop(QStringLiteral("create trigger sl_t_cut before insert on InvoiceDetail for each row execute "
                                          "function sl_t_cut()"));
                }, [&](Invoice* w) {
                    EXPECT_EQ(TestPresenter().prompts(), QStringList{lost});
                    TestPresenter().clear();
                    numbered();
                    inShop(QStringLiteral("drop trigger sl_t_cut on InvoiceDetail"));
                    inShop(QStringLiteral("drop function sl_t_cut()"));
                    ProgramSession::click(w->cmdSave());
                    return !w->isDirty();
                }, false);
                break;
            }
            }
            for (int j = 1; j < 5; ++j) {
                const int other = (d + j) % 5;
                SCOPED_TRACE(std::string("then ") + Desks[other].who);
                use(other);
                list();
                saveInvoice(other, {}, {}, false);
            }
            if (HasFatalFailure())
                return;
        }
    }

    // 3. Every desk's work followed by every other's.
    for (int d = 0; d < 5; ++d) {
        use(d);
        workAt(d, true);
    }
    // 4. A restore refused from every desk while the others have the shop open.
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE(std::string("a restore while the others work, from ") + Desks[d].who);
        use(d);
        restoreRefused(4);
        list();
    }
    // 5. Each desk alone.
    for (WorkingDesk& desk : desks)
        on.close(desk);
    const QString backup = archiveOf(3);
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE(std::string("a restore from ") + Desks[d].who + ", alone");
        use(d);
        EXPECT_FALSE(restore(backup, Vb::No, true)) << "cancelled at the login window";
        EXPECT_EQ(TestPresenter().prompts(), QStringList());
        TestPresenter().clear();
        list();
        EXPECT_TRUE(restore(backup, Vb::No)) << TestPresenter().prompts().join(" / ").toStdString();
        TestPresenter().clear();
        list();
        EXPECT_TRUE(restore(backup, Vb::Yes));
        EXPECT_EQ(TestPresenter().prompts().value(1),
                  backup + QStringLiteral(" Restored Successfully to database ") + shopName());
        TestPresenter().clear();
        saved = backedUp[3];
        items = itemsBackedUp[3];
        list();
        saveInvoice(d, {}, {}, false);
        on.close(desks[d]);
        if (HasFatalFailure())
            return;
    }
    // 6. Every desk again, in the restored shop.
    for (int d = 0; d < 5; ++d) {
        start(d, QStringLiteral("o"), false);
        workAt(d, true);
    }
    for (WorkingDesk& desk : desks)
        on.close(desk);
    dropShop(l);
}

} // namespace

// The walk of the desks at work, a test for each state of the table.
#define SHOP_AT_WORK(Name, what)                                                                                       \
    TEST_P(ShopDesks, EveryDeskWorks##Name##OrIsToldWhatLetsItWork) { walk(what); }

SHOP_AT_WORK(AsTheReadmeLeavesIt, "as the README leaves it")
SHOP_AT_WORK(WithTheMembersMembershipRevoked, "the member's membership revoked")
SHOP_AT_WORK(WithTheSecondRolesMembershipRevoked, "the second role's membership revoked")
SHOP_AT_WORK(WithTheOwnersRightsOnATableTaken, "the owner's rights on a table taken")
SHOP_AT_WORK(WithTheOwnersRightsOnASequenceTaken, "the owner's rights on a sequence taken")
SHOP_AT_WORK(WithASequencesSelectTakenFromTheOwner, "a sequence's SELECT taken from the owner")
SHOP_AT_WORK(WithTheOwnersRightsOnAllTablesTaken, "the owner's rights on all tables taken")
SHOP_AT_WORK(WithTheSchemasRightsTaken, "the schema's rights taken")
SHOP_AT_WORK(InADatabaseMadeReadOnly, "the database made read-only")
SHOP_AT_WORK(InADatabaseGivenToTheMember, "the database given to the member")
SHOP_AT_WORK(WithTheTablesGivenToTheMember, "the tables given to the member")
SHOP_AT_WORK(WithATableGivenToTheMember, "a table given to the member")
SHOP_AT_WORK(InAShopGivenToTheMember, "the shop given to the member")
SHOP_AT_WORK(WithConnectRevokedFromPublic, "CONNECT revoked from PUBLIC")
SHOP_AT_WORK(WithTheDatabasesConnectionLimitZero, "the database's connection limit 0")
SHOP_AT_WORK(WithTheDesksConnectionLimitZero, "the desk's connection limit 0")
SHOP_AT_WORK(WhoseLoginMayNotLogIn, "the desk's login may not log in")
SHOP_AT_WORK(WhosePasswordExpired, "the desk's password expired")
SHOP_AT_WORK(WhosePasswordChanged, "the desk's password changed")
SHOP_AT_WORK(WhoseLoginWasDropped, "the desk's login dropped")
SHOP_AT_WORK(InADatabaseRenamed, "the database renamed")
SHOP_AT_WORK(WhenTheSessionsEnded, "the desks' sessions ended")
SHOP_AT_WORK(WhenAMembershipIsRevokedWhileTyping, "the member's membership revoked while it types an invoice")
SHOP_AT_WORK(WhenATablesRightsAreTakenWhileTyping, "the owner's rights on a table taken while a member types an invoice")
SHOP_AT_WORK(WhenTheSchemasRightsAreTakenWhileTyping, "the schema's rights taken while a superuser types an invoice")
SHOP_AT_WORK(WhenTheServerRestarts, "the server restarted while a desk types an invoice")
SHOP_AT_WORK(WhenTheServerStops, "the server stopped until a desk's Save is told so")
SHOP_AT_WORK(WhenTheNetworkIsCut, "the network cut at a desk that types an invoice")
SHOP_AT_WORK(WhenTheShopIsRestoredUnderADesk, "the shop restored from another desk while a desk typing was cut off")
SHOP_AT_WORK(WhenASessionEndsWhileItsSaveStores, "a desk's session ended while its Save was storing")
SHOP_AT_WORK(WhenTheLoginMayNoLongerLogIn, "the desk's login may no longer log in when it connects again")
SHOP_AT_WORK(WhenThePasswordExpires, "the desk's password expired when it connects again")
SHOP_AT_WORK(WhenTheConnectionLimitIsReached, "the desk's connection limit reached when it connects again")
SHOP_AT_WORK(WhenTheDatabaseIsMadeReadOnly, "the database made read-only while a desk types an invoice, its session ended")

// Every state of the table has its walk.
TEST_P(ShopDesks, EveryStateOfTheTableIsWalked)
{
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    int walks = 0;
    for (int i = 0; i < suite->total_test_count(); ++i)
        walks += QString::fromLatin1(suite->GetTestInfo(i)->name()).startsWith(QLatin1String("EveryDeskWorks")) ? 1 : 0;
    EXPECT_EQ(walks / 2, shopStates().size()) << "both engines";
}

STOCKLANE_BOTH_ENGINES(ShopDesks);
