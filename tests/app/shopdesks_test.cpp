// Every desk of a server shop, as a person works it, in the states an administrator leaves its
// logins, rights and database in: each desk's plain start in a shop of its own, a restore from
// each, and the five desks at work in one shop they share, each desk's work followed by the
// others'.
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
#include "support/archivefiles.h"
#include "support/whenmodal.h"

#include <QAction>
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
                                  // desk duringAt has an invoice typed; one a line
    int duringAt = 0;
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
                     const std::function<bool()>& start)
    {
        const QString address = PgServerLogin{server, {}, {}}.address();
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

    // The desks at work in one shop, in each state about what about names.
    void walk(About about);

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

// The five desks at work in one shop they share, in each state about what about names, each
// desk's work followed by the others': each starts as the program starts (told and mended as its
// word of the walk says), its list showing every invoice saved so far, and saves an invoice; the
// owner backs the shop up; where lines were run for a desk, every desk started before it shows the
// list again. Where the state no longer tells the desks apart (the lines run), one desk a state
// takes each of the other steps, each desk in turn down the table: a backup; a restore while the
// others have the shop open, refused, saying on how many, its list showing again; and with the
// others closed, a restore answered No at the question (a refusal told in the login window mended
// first), the shop kept, then Yes, the shop replaced by that backup, and every desk starts again,
// lists what the backup held and saves one more. Anything an action tells is in the program's
// words, with lines that, run word for word as a superuser, let the same action work at the next
// try, nothing typed lost.
void ShopDesks::walk(About about)
{
    Main();
    QPointer<frmMain> main = qobject_cast<frmMain*>(MainForm);
    ASSERT_TRUE(main && QTest::qWaitForWindowExposed(main));
    const auto closeProgram = qScopeGuard([&] { ProgramSession::close(main); });
    // An action that tells: in the program's words, with lines; run, the next try works.
    const auto retold = [&](const char* what, const std::function<bool()>& act) {
        const QStringList told = TestPresenter().prompts();
        SCOPED_TRACE(what);
        EXPECT_FALSE(told.isEmpty()) << "it failed without a word";
        for (const QString& text : told)
            EXPECT_TRUE(programWords(text)) << text.toStdString();
        runToldLines(told.join(QStringLiteral("\n\n")));
        TestPresenter().clear();
        return act();
    };
    // File > Backup as a person runs it: the archive chosen, OK in the login window the command
    // fills with the desk's login; what it told is left in the presenter.
    const auto backUp = [&](const QString& to) {
        SetDatabaseSaveChooser([to](const QString&, const QString&, const QString&, const QString&) { return to; });
        QFile::remove(to);
        TestPresenter().clear();
        ProgramSession::whileModal<frmLoginSQL>([&] { ProgramSession::child<QAction>(main, "mnuFileSaveAs")->trigger(); },
                                                [](frmLoginSQL*) { ProgramSession::pressKey(Qt::Key_Return); });
        SetDatabaseSaveChooser({});
        return TestPresenter().prompts().value(0).contains(QStringLiteral(" Backup Successfully to "))
               && ServerDumpEntryProblem(to).isEmpty();
    };
    // File > Restore of the archive: answered (No keeps the shop) when the question comes; a refusal
    // told in the login window has its lines run and OK pressed again. Whether the question came.
    const auto restore = [&](const QString& from, int answer) {
        SetDatabaseFileChooser([from](const QString&, const QString&, const QString&, const QString&) { return from; });
        TestPresenter().clear();
        TestPresenter().answers << answer;
        ProgramSession::whileModal<frmLoginSQL>(
            [&] { ProgramSession::child<QAction>(main, "mnuRestoreAccess")->trigger(); },
            [&](frmLoginSQL* w) {
                ProgramSession::pressKey(Qt::Key_Return);
                if (w->isVisible())
                    retold("the restore's login", [&] {
                        ProgramSession::pressKey(Qt::Key_Return);
                        return !w->isVisible();
                    });
            });
        SetDatabaseFileChooser({});
        return TestPresenter().shown.value(0).prompt == QStringLiteral("Are you sure you want to replace existing datadase?");
    };
    // New > Invoice, its line typed, saved (whileTyped run before Save). A save refused tells in the
    // program's words, and the same Save works once the lines are run, with what was typed.
    const auto saveInvoice = [&](const std::function<void()>& whileTyped = {}) {
        bool saved = false;
        TestPresenter().clear();
        ProgramSession::whileModal<Invoice>([&] { CreateNew(*main, QStringLiteral("mnuNewInvoice")); }, [&](Invoice* w) {
            LineGrid* grid = w->grdDataGrid();
            ProgramSession::clickCell(grid, 0, SalesLineColumns().item);
            ProgramSession::typeKeys(QStringLiteral("WALK"));
            ProgramSession::pressKey(Qt::Key_Tab);
            const QString typed = grid->lineModel()->value(0, SalesLineColumns().item).toString();
            if (whileTyped)
                whileTyped();
            ProgramSession::click(w->cmdSave());
            saved = !w->isDirty();
            if (!saved)
                saved = retold("the save", [&] {
                    EXPECT_EQ(grid->lineModel()->value(0, SalesLineColumns().item).toString(), typed)
                        << "what was typed is kept";
                    ProgramSession::click(w->cmdSave());
                    return !w->isDirty();
                });
            if (!saved)
                TestPresenter().answers << Vb::Yes; // closed unsaved
            w->close();
        });
        return saved && TestPresenter().prompts().isEmpty();
    };
    int stateNumber = 0;
    for (const ShopState& state : shopStates()) {
        if (state.about != about)
            continue;
        SCOPED_TRACE(state.what);
        const ShopLogins l = shop(state, -1);
        const QStringList walk = QString::fromLatin1(state.walk).split(QLatin1Char(' '));
        std::array<WorkingDesk, 5> desks;
        DeskSwitch on(main);
        int saved = 0, backedUpInvoices = 0;
        const int backer = 1 + stateNumber % 4;
        const auto archiveOf = [&](int d) { return work.filePath(QStringLiteral("walk-%1.zip").arg(d)); };
        for (int d = 0; d < 5; ++d) {
            SCOPED_TRACE(Desks[d].who);
            WorkingDesk& desk = desks[d];
            desk.folder = work.filePath(QStringLiteral("desk-%1-%2").arg(stateNumber).arg(d));
            ASSERT_TRUE(QDir().mkpath(desk.folder));
            desk.login = l.fill(QLatin1String(Desks[d].login));
            on.use(desk);
            // The desk as it worked until the administrator's change: its login typed once.
            QString error;
            ASSERT_TRUE(StoreSqlLogin(SqlLoginSection(QString()), {l.database, server, desk.login, password}, &error))
                << error.toStdString();
            QString kind = QStringLiteral("2");
            PrepareConnection(kind);
            ShopLogins mine = l;
            mine.desk = desk.login;
            mine.mends = l.mendsFor(state, d);
            // The start: the main window's load prepares the settings' kind and shows the list,
            // with every invoice saved so far.
            int listed = -1;
            ASSERT_TRUE(startAsTold(mine, d, walk[d], true, [&] {
                QString kind = mainSetting(QStringLiteral("Type"), QStringLiteral("0"));
                PrepareConnection(kind);
                listed = invoicesListed(main);
                return listed >= 0;
            }));
            EXPECT_EQ(listed, saved);
            EXPECT_TRUE(saveInvoice()) << TestPresenter().prompts().join(" / ").toStdString();
            ++saved;
            // The owner backs up, and one desk more a state, each in turn.
            if (d == 0 || d == backer) {
                const bool backedUp = backUp(archiveOf(d)) || retold("the backup", [&] { return backUp(archiveOf(d)); });
                EXPECT_TRUE(backedUp) << TestPresenter().prompts().join(" / ").toStdString();
                TestPresenter().clear();
                backedUpInvoices = saved;
            }
            // Lines run for this desk must leave the others as they worked.
            if (walk[d] == QLatin1String("o"))
                continue;
            for (int other = 0; other < d; ++other) {
                SCOPED_TRACE(std::string("then ") + Desks[other].who);
                on.use(desks[other]);
                EXPECT_EQ(invoicesListed(main), saved);
                EXPECT_EQ(TestPresenter().prompts(), QStringList());
            }
        }
        // What the administrator does while every desk works, one desk with an invoice typed: that
        // desk's Save, then every other desk's list and Save, and the owner's backup work or are
        // told what lets them work.
        if (state.during) {
            for (int i = 0; i < 5; ++i) {
                const int d = (state.duringAt + i) % 5;
                SCOPED_TRACE(std::string("under the open desks, ") + Desks[d].who);
                on.use(desks[d]);
                TestPresenter().clear();
                if (i > 0) {
                    int listed = invoicesListed(main);
                    if (listed < 0 || !TestPresenter().prompts().isEmpty())
                        retold("the list", [&] {
                            listed = invoicesListed(main);
                            return listed >= 0;
                        });
                    EXPECT_EQ(listed, saved);
                    EXPECT_EQ(TestPresenter().prompts(), QStringList());
                }
                EXPECT_TRUE(saveInvoice([&] {
                    if (i > 0)
                        return;
                    QString error;
                    EXPECT_TRUE(runInPsql(l.fill(QLatin1String(state.during)), administrator, &error)) << error.toStdString();
                })) << TestPresenter().prompts().join(" / ").toStdString();
                ++saved;
            }
            on.use(desks[0]);
            const bool backedUp = backUp(archiveOf(0)) || retold("the backup", [&] { return backUp(archiveOf(0)); });
            EXPECT_TRUE(backedUp) << TestPresenter().prompts().join(" / ").toStdString();
            TestPresenter().clear();
        }
        const QString backup = archiveOf(backer);
        // A restore refused while the others have the shop open.
        const QString database = ConnectionString::parse(DbConnectionString).value(QStringLiteral("Initial Catalog"));
        {
            const int d = stateNumber % 5;
            SCOPED_TRACE(std::string("a restore while the others work, from ") + Desks[d].who);
            on.use(desks[d]);
            SetDatabaseFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return backup; });
            TestPresenter().clear();
            ProgramSession::child<QAction>(main, "mnuRestoreAccess")->trigger();
            SetDatabaseFileChooser({});
            EXPECT_EQ(TestPresenter().prompts(),
                      QStringList{QStringLiteral("The database \"%1\" is in use on 4 other desks or connections (the "
                                                 "program open there, or another program), and the server replaces no "
                                                 "database in use. Close it there first, then restore again.")
                                      .arg(database)});
            TestPresenter().clear();
            EXPECT_EQ(invoicesListed(main), saved) << TestPresenter().prompts().join(" / ").toStdString();
        }
        // With the others closed, a restore comes to the question (a refusal told in the login
        // window mended first); No keeps the shop, Yes replaces it with the backup, and every desk
        // starts again and works in the restored shop.
        for (WorkingDesk& desk : desks)
            on.close(desk);
        {
            const int d = (stateNumber + 2) % 5;
            SCOPED_TRACE(std::string("a restore from ") + Desks[d].who);
            on.use(desks[d]);
            EXPECT_TRUE(restore(backup, Vb::No)) << TestPresenter().prompts().join(" / ").toStdString();
            TestPresenter().clear();
            EXPECT_EQ(invoicesListed(main), saved);
            on.close(desks[d]);
            EXPECT_TRUE(restore(backup, Vb::Yes));
            EXPECT_EQ(TestPresenter().prompts().value(1),
                      backup + QStringLiteral(" Restored Successfully to database ") + database);
            on.close(desks[d]);
        }
        for (int d = 0; d < 5; ++d) {
            SCOPED_TRACE(std::string("after the restore, ") + Desks[d].who);
            on.use(desks[d]);
            ShopLogins mine = l;
            mine.desk = desks[d].login;
            int listed = -1;
            ASSERT_TRUE(startAsTold(mine, d, QStringLiteral("o"), false, [&] {
                QString kind = mainSetting(QStringLiteral("Type"), QStringLiteral("0"));
                PrepareConnection(kind);
                listed = invoicesListed(main);
                return listed >= 0;
            }));
            EXPECT_EQ(listed, backedUpInvoices + d);
            EXPECT_TRUE(saveInvoice()) << TestPresenter().prompts().join(" / ").toStdString();
        }
        for (WorkingDesk& desk : desks)
            on.close(desk);
        dropShop(l);
        ++stateNumber;
        if (HasFatalFailure())
            return;
    }
}

} // namespace

// The walk of the desks at work, by what the administrator changed.
TEST_P(ShopDesks, EveryDeskWorksInTheShopItSharesWhateverRightsWereTakenOrIsToldWhatLetsItWork)
{
    walk(About::Rights);
}

TEST_P(ShopDesks, EveryDeskWorksInTheShopItSharesWhoeverOwnsItOrIsToldWhatLetsItWork)
{
    walk(About::Owners);
}

TEST_P(ShopDesks, EveryDeskWorksInTheShopItSharesWhateverBefellItsLoginOrIsToldWhatLetsItWork)
{
    walk(About::Logins);
}

TEST_P(ShopDesks, EveryDeskWorksOnWhateverBefellTheShopUnderItOrIsToldWhatLetsItWork)
{
    walk(About::UnderOpenDesks);
}

STOCKLANE_BOTH_ENGINES(ShopDesks);
