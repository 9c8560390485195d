// Connection: connection strings, opening and refusing, statements, binds, errors, transactions.
#include "core/data/connection.h"

#include "core/data/connectionstring.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

// Checks the connection layer from the outside: strings are parsed and quoted, connections are
// opened or refused, and statements, binds, bulk copies and transactions are run against a real
// database. The first tests build their own Connection or need none; the parameterised ones use
// the fixture's conn, already open, and db, which supplies its string and kind, once for each
// engine. A failing call leaves its errors on the connection until a later call replaces them, so
// errors() has to be read before the next statement. Tests create tables under plain names such as
// t, so each needs a database where those are not there yet.
TEST(ConnectionString, ParsesTheShapesTheProgramBuilds)
{
    // One string, one key to look up in it and the value it must give. Between them the cases fix
    // the rules: keys match in any letter case, blanks around a quoted value are dropped, either
    // quote may enclose a value, and a semicolon inside quotes does not end it. A doubled quote
    // stands for one, so 'it''s;x' reads as it's;x.
    struct Case {
        const char* text;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Provider=SQLite;Data Source=/data/Qinvent.ddb;Mode=Share Deny None;Database Password=qatumo7741", "Data Source",
         "/data/Qinvent.ddb"},
        {"Provider=SQLite;Data Source=/data/Qinvent.ddb;Mode=Share Deny None;Database Password=qatumo7741",
         "database password", "qatumo7741"},
        {"Provider= 'SQLite';Persist Security Info=False;Data Source= '/tmp/a b/Dinvent.ddb'", "data source",
         "/tmp/a b/Dinvent.ddb"},
        {"Provider= 'PostgreSQL' ;Persist Security Info=True;User ID= 'sa';Password= '';Initial Catalog= 'inventory';"
         "Data Source=127.0.0.1:5433;Connect Timeout=0",
         "Provider", "PostgreSQL"},
        {"Provider= 'PostgreSQL' ;User ID= 'sa';Password= '';Initial Catalog= 'inventory';Data Source=127.0.0.1",
         "Password", ""},
        {"Provider= 'PostgreSQL' ;Password= 'it''s;x';Data Source=h", "Password", "it's;x"},
        {"Provider= 'ODBC';Password= \"a'b\";Data Source= 'dsn'", "Password", "a'b"},
        {"Provider= 'ODBC';Data Source= 'dsn'", "Initial Catalog", ""},
    };
    // An absent key reads as an empty string, as the last case shows, so this comparison alone
    // cannot tell a key with no value from a missing one.
    for (const Case& c : cases)
        EXPECT_EQ(ConnectionString::parse(c.text).value(c.key), QString::fromUtf8(c.expected)) << c.text << " / " << c.key;
    // contains() draws the distinction that value() does not: a key with nothing after its equals
    // sign is present.
    EXPECT_TRUE(ConnectionString::parse("Provider=SQLite;Database Password=").contains("database password"));
    EXPECT_FALSE(ConnectionString::parse("Provider=SQLite").contains("Password"));
}

TEST(ConnectionString, QuotedValuesComeBackUnchanged)
{
    // Each value is awkward in its own way. The one with both kinds of quote cannot be solved by
    // choosing the other quote, so it needs doubling, and the padded one must keep its outer
    // blanks.
    for (const QString& v : {QString("plain"), QString("semi;colon"), QString("it's"), QString("say \"hi\""),
                            QString("both ' and \""), QString(" padded "), QString()}) {
        // The value is followed by a second key on purpose: if quoting let a semicolon or quote
        // escape, User ID would be lost or misread even where the password happened to look right.
        const QString text = "Password=" + ConnectionString::quoteValue(v) + ";User ID=u";
        const ConnectionString cs = ConnectionString::parse(text);
        EXPECT_EQ(cs.value("Password"), v) << text.toStdString();
        EXPECT_EQ(cs.value("User ID"), "u") << text.toStdString();
    }
    // A value with nothing special in it gets no quotes added.
    EXPECT_EQ(ConnectionString::quoteValue("plain"), "plain");
}

TEST(ConnectionOpen, UnknownProviderAndClosedConnectionFailCleanly)
{
    Connection c;
    EXPECT_FALSE(c.open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", 1));
    ASSERT_EQ(c.errors().size(), 1);
    EXPECT_FALSE(c.isOpen());
    // A connection that is not open reports kind -1, both here, where opening failed, and after
    // close().
    EXPECT_EQ(c.providerKind(), -1);
    EXPECT_FALSE(c.execute("select 1"));
    // Still one error, not two: the failed execute() replaced the error left by open() instead of
    // adding to it.
    EXPECT_EQ(c.errors().size(), 1);
    EXPECT_EQ(c.query("select 1"), nullptr);
    EXPECT_FALSE(c.scalar("select 1").isValid());
}

TEST(ConnectionOpen, ANewDatabaseFileOpensAndIsTheOwnersOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.idb");
    QString error;
    ASSERT_TRUE(CreateEmptyDatabaseFile(path, &error)) << error.toStdString();
    // Qt on Unix reports the current user's rights a second time through the User flags, so those
    // two are masked out. What is left must be exactly the owner's read and write; a single group
    // or other bit makes the comparison fail.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Connection c;
    EXPECT_TRUE(c.open("Provider= 'SQLite';Data Source= '" + path + "'", 5)) << ErrorsText(c).toStdString();
    // The count can only be read if the new file is already a valid database, and zero shows that
    // it holds no tables or indexes.
    EXPECT_EQ(c.scalar("select count(*) from sqlite_master").toInt(), 0);

    // An existing file is never made over.
    EXPECT_FALSE(CreateEmptyDatabaseFile(path, &error));
    EXPECT_TRUE(error.startsWith(path + ": ")) << error.toStdString();
}

TEST(ConnectionOpen, MissingOdbcDataSourceFailsWithErrors)
{
    // The same missing data source is tried without and with a user and password, since the two
    // strings differ in shape and both must end in a reported error.
    for (const char* s : {"Provider= 'ODBC';Persist Security Info=False;Data Source= 'no_such_dsn_sl';Connect Timeout=0;"
                          "Initial Catalog= 'inv'",
                          "Provider= 'ODBC';Password= 'p';Persist Security Info=True;User ID= 'u';Data Source= "
                          "'no_such_dsn_sl';Connect Timeout=0;Initial Catalog= 'inv'"}) {
        Connection c;
        EXPECT_FALSE(c.open(s, 3));
        EXPECT_FALSE(c.errors().isEmpty()) << s;
        EXPECT_FALSE(c.isOpen());
        for (const DbError& e : c.errors())
            EXPECT_FALSE(e.description.isEmpty());
    }
}

// Adds nothing to EngineTest; it gives these tests a suite name of their own, which the last line
// of the file needs to run them on both engines.
class ConnectionTest : public EngineTest {};

TEST_P(ConnectionTest, OpensWithTheBuiltStringAndReportsItsKind)
{
    EXPECT_EQ(conn->connectionString(), db->connectionString());
    EXPECT_EQ(conn->providerKind(), engine() == Engine::SQLite ? 5 : 2);
    // Addresses are compared, not contents: a connection hands out the one shared dialect object
    // of its engine.
    EXPECT_EQ(&conn->dialect(), engine() == Engine::PostgreSQL ? &Dialect::postgres() : &Dialect::sqlite());
    EXPECT_EQ(conn->scalar("select 1 + 1").toInt(), 2);
    conn->close();
    EXPECT_FALSE(conn->isOpen());
    EXPECT_EQ(conn->providerKind(), -1);
    EXPECT_TRUE(conn->open(db->connectionString(), db->kind())) << ErrorsText(*conn).toStdString();
    if (engine() == Engine::PostgreSQL) {
        // The server's JIT start-up would cost the program's short queries more than it saves.
        EXPECT_EQ(conn->scalar("show jit").toString(), "off");
        return;
    }
    // The strings of kinds 0 and 1 are alike: the kind given tells them apart.
    const QString fileString = ConnectionStringFor(1, db->name(), QString(), QString(), QString(), "pw");
    // Only a given kind of 1 is reported as 1; 0, 2 and 5 all come back as 0 for this string. So
    // the string decides which kinds are possible and the number merely settles the tie, whereas
    // the fixture's own SQLite string reports 5.
    for (long kind : {0, 1, 2, 5}) {
        Connection c;
        ASSERT_TRUE(c.open(fileString, kind)) << ErrorsText(c).toStdString();
        EXPECT_EQ(c.providerKind(), kind == 1 ? 1 : 0) << kind;
        EXPECT_EQ(&c.dialect(), &Dialect::sqlite()) << kind;
    }
}

TEST_P(ConnectionTest, RefusesWhatCannotBeOpenedAndCreatesNothing)
{
    QTemporaryDir dir;
    QFile notDb(dir.filePath("notes.txt"));
    ASSERT_TRUE(notDb.open(QIODevice::WriteOnly));
    // 43 bytes repeated 40 times make 1720, well past SQLite's 100-byte header, so the file is
    // refused for its content and not for being too short.
    notDb.write(QByteArray("This is plain text, not a database at all.\n").repeated(40));
    notDb.close();
    QString wrongPassword = db->connectionString();
    // This relies on the built string holding its password in single quotes. Were the pattern to
    // match nothing, the string would stay valid, the open would succeed and the wrong password
    // case would fail.
    wrongPassword.replace(QRegularExpression("Password= '[^']*'"), "Password= 'wrong'");
    QString noDatabase = db->connectionString();
    noDatabase.replace(QRegularExpression("Initial Catalog= '[^']*'"), "Initial Catalog= 'sl_no_such_db'");

    const QString empty = dir.filePath("empty.idb");
    // Creates a file of zero bytes, closed again as the temporary goes. SQLite by itself accepts
    // such a file as a new database, so the refusal expected below has to come from the
    // connection's own check.
    QFile(empty).open(QIODevice::WriteOnly);

    // Each failure names what failed in clean lines: the file for the embedded engine, the
    // server's words (no driver tag, severity word or layout blanks, its lines kept) for
    // PostgreSQL.
    struct Case {
        // Names the case in failure messages; it plays no part in the check.
        const char* what;
        QString text;
        QString description; // a regular expression
    };
    std::vector<Case> cases;
    if (engine() == Engine::SQLite) {
        // Paths go into a regular expression, where the dot in a file name would match any
        // character, so they are escaped first.
        const auto quoted = [](const QString& p) { return QRegularExpression::escape(p); };
        cases = {{"missing file", "Provider= 'SQLite';Persist Security Info=False;Data Source= '" +
                                      dir.filePath("missing.ddb") + "'",
                  "Could not find file '" + quoted(dir.filePath("missing.ddb")) + "'\\."},
                 {"missing file, kind 0", "Provider=SQLite;Data Source=" + dir.filePath("gone.ddb") +
                                              ";Mode=Share Deny None;Database Password=qatumo7741",
                  ".*gone\\.ddb.*"},
                 {"not a database", "Provider= 'SQLite';Data Source= '" + notDb.fileName() + "'",
                  quoted(notDb.fileName()) + ": file is not a database"},
                 {"empty file", "Provider= 'SQLite';Data Source= '" + empty + "'",
                  quoted(empty) + ": the file is empty and not a database\\."},
                 {"a folder", "Provider= 'SQLite';Data Source= '" + dir.path() + "'", ".*"},
                 {"no file named", "Provider= 'SQLite';Data Source= ''", ".*"}};
    } else {
        // Port 1 stands in for a server that is not there. The IPv6 case accepts whatever reason
        // follows "failed:", on one line or two, because that depends on how the machine is set up
        // for IPv6.
        cases = {{"wrong password", wrongPassword,
                  "connection to server at \"[^\"]+\", port \\d+ failed: password authentication failed for user \"[^\"]+\""},
                 {"missing database", noDatabase, ".* failed: database \"sl_no_such_db\" does not exist"},
                 {"unreachable server", "Provider= 'PostgreSQL' ;User ID= 'x';Password= 'y';Initial Catalog= 'z';"
                                        "Data Source=127.0.0.1:1;Connect Timeout=0",
                  "connection to server at \"127\\.0\\.0\\.1\", port 1 failed: Connection refused\n"
                  "Is the server running on that host and accepting TCP/IP connections\\?"},
                 // An IPv6 address in brackets is the address, its port the port.
                 {"IPv6 server", "Provider= 'PostgreSQL' ;User ID= 'x';Password= 'y';Initial Catalog= 'z';"
                                 "Data Source=[::1]:1;Connect Timeout=0",
                  "connection to server at \"::1\", port 1 failed: [^\n]+(\n[^\n]+)?"}};
    }
    for (const Case& c : cases) {
        Connection bad;
        EXPECT_FALSE(bad.open(c.text, db->kind())) << c.what;
        EXPECT_FALSE(bad.isOpen()) << c.what;
        ASSERT_FALSE(bad.errors().isEmpty()) << c.what;
        const QString d = bad.errors().first().description;
        // The whole description must match, not a part of it. The dot does not match a line break,
        // so even a case that expects only .* refuses a message with text on several lines.
        EXPECT_TRUE(QRegularExpression("^(?:" + c.description + ")$").match(d).hasMatch()) << c.what << ": " << d.toStdString();
        // simplified() trims the ends and turns inner runs of whitespace into one blank, so a line
        // equals its simplified self only when it has no tabs, double blanks or padding.
        for (const QString& line : d.split('\n'))
            EXPECT_EQ(line, line.simplified()) << c.what << ": stray whitespace";
        EXPECT_FALSE(bad.execute("select 1")) << c.what;
    }
    if (engine() == Engine::SQLite) {
        // SQLite creates a missing file by default when it opens one, so a mistyped path could
        // leave an empty database behind; neither missing path may exist after the attempts.
        EXPECT_FALSE(QFile::exists(dir.filePath("missing.ddb")));
        EXPECT_FALSE(QFile::exists(dir.filePath("gone.ddb")));
        Connection bad;
        // Depends on the missing file case staying first in the list, since its exact number and
        // text are compared next.
        bad.open(cases[0].text, db->kind());
        EXPECT_EQ(bad.errors().first().number, -2147467259);
        EXPECT_EQ(bad.errors().first().description, "Could not find file '" + dir.filePath("missing.ddb") + "'.");
        QFile f(notDb.fileName());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("This is plain text, not a database at all.\n").repeated(40));
        EXPECT_EQ(QFileInfo(empty).size(), 0) << "nothing written into an empty file";
    }
    // the good string still opens afterwards
    Connection again;
    EXPECT_TRUE(again.open(db->connectionString(), db->kind())) << ErrorsText(again).toStdString();
}

TEST_P(ConnectionTest, ExecuteReportsErrorsAndClearsThemOnTheNextCall)
{
    EXPECT_FALSE(conn->execute("select * from no_such_table"));
    ASSERT_EQ(conn->errors().size(), 1);
    EXPECT_NE(conn->errors().first().number, 0);
    EXPECT_FALSE(conn->errors().first().description.isEmpty());
    EXPECT_TRUE(conn->execute("create table t (k integer primary key, name varchar(20))"));
    EXPECT_TRUE(conn->errors().isEmpty());
    // Two placeholders and one value: the call must fail rather than fill the gap with a Null.
    EXPECT_FALSE(conn->execute("insert into t (k, name) values (?, ?)", {1}));
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_EQ(conn->query("select nonsense from t"), nullptr);
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_FALSE(conn->scalar("select nonsense from t").isValid());
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_FALSE(conn->scalar("select name from t").isValid()); // no row: unset, no error
    EXPECT_TRUE(conn->errors().isEmpty());
}

TEST_P(ConnectionTest, RowsAffectedAndNewKeys)
{
    const Dialect& dl = conn->dialect();
    ASSERT_TRUE(conn->execute("create table item (ItemKey " + dl.keyColumnType() + ", Name " + dl.textType(30) + ")"));
    const QVariant k1 = conn->insertReturningKey("insert into item (Name) values (?)", {"first"}, "ItemKey");
    // This text ends in a semicolon and the one before does not; the key must come back either
    // way.
    const QVariant k2 = conn->insertReturningKey("insert into item (Name) values (?);", {"second"}, "ItemKey");
    ASSERT_TRUE(k1.isValid()) << ErrorsText(*conn).toStdString();
    ASSERT_TRUE(k2.isValid());
    EXPECT_EQ(k2.toLongLong(), k1.toLongLong() + 1);
    EXPECT_EQ(conn->scalar("select Name from item where ItemKey = ?", {k2}).toString(), "second");
    // Starts at -1, a count no update gives, so the check for 2 passes only if execute() wrote the
    // number.
    int rows = -1;
    EXPECT_TRUE(conn->execute("update item set Name = Name || 'x'", {}, &rows));
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(conn->insertReturningKey("insert into item (Nope) values (?)", {1}, "ItemKey").isValid());
    EXPECT_FALSE(conn->errors().isEmpty());
}

TEST_P(ConnectionTest, PreparedStatementsRunAgainWithNewValues)
{
    ASSERT_TRUE(conn->execute("create table t (k integer primary key, name varchar(20) not null)"));
    // Two rows a run, hence four values. The loop's runs insert keys 0 and 1, 2 and 3, then 4 and
    // 5, which makes the six rows counted after it.
    const QString insert = "insert into t (k, name) values (?, ?), (?, ?)";
    int rows = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(conn->executePrepared(insert, {2 * i, QString("n%1").arg(2 * i), 2 * i + 1, "O'x"}, &rows))
            << ErrorsText(*conn).toStdString();
        EXPECT_EQ(rows, 2);
    }
    EXPECT_EQ(conn->scalar("select count(*) from t").toInt(), 6);

    // A refused run reports its error and leaves the statement usable, also after a rollback.
    ASSERT_TRUE(conn->beginTrans());
    // The Null breaks the NOT NULL column. PostgreSQL then refuses further statements until the
    // transaction is rolled back, while a prepared statement outlives the rollback, so the same
    // text must work again afterwards.
    EXPECT_FALSE(conn->executePrepared(insert, {10, QVariant(), 11, "b"}));
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_TRUE(conn->rollbackTrans());
    EXPECT_FALSE(conn->executePrepared(insert, {10, "a"}));
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_TRUE(conn->executePrepared(insert, {10, "a", 11, "b"}));
    EXPECT_TRUE(conn->errors().isEmpty());
    // More texts than are kept run as execute() runs them.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(conn->executePrepared(QString("update t set name = ? where k = %1").arg(i), {"u"}));
    // The key is part of the text, so the loop ran 40 different statements. Only keys 0 to 5, 10
    // and 11 exist, which gives 8 rows; the other 32 updates match nothing and still succeed.
    EXPECT_EQ(conn->scalar("select count(*) from t where name = 'u'").toInt(), 8);

    // Forgotten, a text is prepared again when it runs again.
    conn->forgetPrepared(insert);
    // The view lists the statements prepared in this session, so zero shows that forgetting also
    // released the statement on the server and not just the client's record of it.
    if (engine() == Engine::PostgreSQL)
        EXPECT_EQ(conn->scalar("select count(*) from pg_prepared_statements where statement like 'insert%'").toInt(), 0);
    EXPECT_TRUE(conn->executePrepared(insert, {12, "c", 13, "d"}));
    conn->forgetPrepared(insert);

    // Reopened, the connection prepares anew.
    ASSERT_TRUE(conn->open(db->connectionString(), db->kind()));
    EXPECT_TRUE(conn->executePrepared(insert, {20, "e", 21, "f"}));
    // The 8 rows from before, plus 12 and 13 after forgetting, plus 20 and 21 after reopening,
    // make 12.
    EXPECT_EQ(conn->scalar("select count(*) from t").toInt(), 12);
}

TEST_P(ConnectionTest, TextRoundTripsThroughBindsAndRecordset)
{
    const Dialect& dl = conn->dialect();
    ASSERT_TRUE(conn->execute("create table t (k integer, s " + dl.memoType() + ")"));
    // Texts that would break if a value were pasted into the statement or altered on the way:
    // quotes, backslashes, characters of several bytes, outer blanks, wildcards, comment marks and
    // a question mark that must not count as a placeholder. The index of each is its key.
    const QStringList texts = {"O'Brien's \"best\"", "C:\\path\\to\\file", "back\\'slash", "Ünïcödé ÉÀ ñ ß Ωμέγα",
                               "日本語テキスト", "emoji 😀 end", "", " lead and trail ", "percent % under _ star *",
                               "semi; -- comment /* x */ ?"};
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(conn->execute("insert into t (k, s) values (?, ?)", {i, texts[i]})) << ErrorsText(*conn).toStdString();
    auto rs = conn->query("select k, s from t order by k");
    ASSERT_TRUE(rs);
    for (int i = 0; i < texts.size(); ++i, rs->moveNext()) {
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->value("s").toString(), texts[i]);
        // Finds the row by equality while the recordset is still being walked, so a second query
        // must not disturb the first. It also shows that the empty text is stored as text: as a
        // Null it would match nothing, and the result would be 0 instead of 6.
        EXPECT_EQ(conn->scalar("select k from t where s = ?", {texts[i]}).toInt(), i) << texts[i].toStdString();
    }
    EXPECT_TRUE(rs->eof());
}

TEST_P(ConnectionTest, ValuesBindAndReadInTheirKinds)
{
    const Dialect& dl = conn->dialect();
    ASSERT_TRUE(conn->execute("create table v (k integer, n " + dl.doubleType() + ", b " +
                              (engine() == Engine::SQLite ? QString("BOOLEAN NOT NULL DEFAULT 0") : dl.yesNoType()) +
                              ", d " + (engine() == Engine::SQLite ? QString("DATETIME") : dl.dateType()) + ", s " +
                              dl.textType(10) + ")"));
    const QDateTime midnight(QDate(2025, 1, 5), QTime(0, 0));
    const QDateTime afternoon(QDate(2025, 1, 5), QTime(14, 30, 15));
    ASSERT_TRUE(conn->execute("insert into v values (?, ?, ?, ?, ?)", {1, 2.5, true, midnight, "a"}))
        << ErrorsText(*conn).toStdString();
    ASSERT_TRUE(conn->execute("insert into v values (?, ?, ?, ?, ?)", {2, 10, false, afternoon, QVariant()}));
    ASSERT_TRUE(conn->execute("insert into v values (?, ?, ?, ?, ?)", {3, QVariant(), 0, QDate(2024, 2, 29), "c"}));
    auto rs = conn->query("select k, n, b, d, s from v order by k");
    ASSERT_TRUE(rs);
    // The kind follows the declared column: BOOLEAN in SQLite reads as Boolean, the PostgreSQL
    // dialect's yes/no type as Integer. The checks below therefore go through toInt(), which
    // serves both.
    EXPECT_EQ(rs->field(2).type, engine() == Engine::SQLite ? FieldType::Boolean : FieldType::Integer);
    EXPECT_EQ(rs->field(3).type, FieldType::Date);
    EXPECT_EQ(rs->value("n").toDouble(), 2.5);
    EXPECT_NE(rs->value("b").toInt(), 0);
    EXPECT_EQ(rs->value("d").toDateTime(), midnight);
    rs->moveNext();
    EXPECT_EQ(rs->value("n").toDouble(), 10.0);
    EXPECT_EQ(rs->value("b").toInt(), 0);
    EXPECT_EQ(rs->value("d").toDateTime(), afternoon);
    // A Null in a row is a valid QVariant that is null, unlike the invalid one scalar() returns
    // when there is no row. Callers can tell the two apart.
    EXPECT_TRUE(rs->value("s").isValid());
    EXPECT_TRUE(rs->value("s").isNull());
    rs->moveNext();
    EXPECT_TRUE(rs->value("n").isNull());
    EXPECT_EQ(rs->value("d").toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // dates compare with literals of the dialect
    EXPECT_EQ(conn->scalar("select count(*) from v where d >= " + dl.dateLiteral(QDate(2025, 1, 5))).toInt(), 2);
    // A date literal means midnight, so equality finds only row 1. The comparison before it also
    // takes in the row at 14:30:15, and the row from 2024 falls outside both.
    EXPECT_EQ(conn->scalar("select count(*) from v where d = " + dl.dateLiteral(QDate(2025, 1, 5))).toInt(), 1);
    EXPECT_EQ(conn->scalar("select count(*) from v where d = ?", {afternoon}).toInt(), 1);
    EXPECT_EQ(conn->scalar("select count(*) from v where b <> 0").toInt(), 1);
    if (engine() == Engine::SQLite) {
        EXPECT_EQ(conn->scalar("select d from v where k = 1").toDateTime(), midnight);
    }
}

// Rows copied in bulk read back as the same rows inserted one by one with bound values; a row
// the table refuses leaves nothing of the copy. SQLite has no bulk path and says so.
TEST_P(ConnectionTest, CopiedRowsMatchInsertedOnesAndAFailedCopyWritesNothing)
{
    const Dialect& dl = conn->dialect();
    const QString columns = "(k integer NOT NULL, s " + dl.memoType() + ", n " + dl.doubleType() + ", i " +
                            dl.integerType() + ", b " + dl.yesNoType() + ", d " + dl.dateType() + ", x " +
                            dl.binaryType() + ")";
    ASSERT_TRUE(conn->execute("create table copied " + columns));
    ASSERT_TRUE(conn->execute("create table bound " + columns));
    const QStringList names{"k", "s", "n", "i", "b", "d", "x"};
    // Tabs, line ends and backslashes are special in PostgreSQL's COPY text format, where \N means
    // Null; row 4 must still read back as those two characters, and its binary value as four
    // bytes, not the single byte that \x41 denotes in hex. Rows 6 and 7 set an empty text against
    // a Null one.
    const QVariantList rows[] = {
        {1, "tab\there", 2.5, 7, true, QDateTime(QDate(2025, 1, 5), QTime(14, 30, 15)), QByteArray("\x00\x5c\xff", 3)},
        {2, "line\nbreak\r\nand CR", -0.125, qlonglong(-2147483647), false, QDate(2024, 2, 29), QByteArray()},
        {3, "back\\slash \\N \\. \\t", 1e-300, -3, 0, QVariant(), QVariant()},
        {4, "\\N", QVariant(), QVariant(), 1, QVariant(), QByteArray("\\x41")},
        {5, "Ünïcödé Ωμέγα 日本語 😀", 0.1, 0, 0, QVariant(), QVariant()},
        {6, "", 1e300, 0, 0, QVariant(), QVariant()},
        {7, QVariant(QMetaType(QMetaType::QString)), 3, 0, 0, QVariant(), QVariant()},
    };
    QVariantList values;
    for (const QVariantList& row : rows) {
        // copyRows() takes one flat list, cut into rows by the number of names: 7 rows of 7
        // columns give 49 values in column order.
        values += row;
        ASSERT_TRUE(conn->execute("insert into bound values (?, ?, ?, ?, ?, ?, ?)", row)) << ErrorsText(*conn).toStdString();
    }
    if (engine() == Engine::SQLite) {
        EXPECT_FALSE(conn->canCopyRows());
        EXPECT_FALSE(conn->copyRows("copied", names, values));
        EXPECT_FALSE(conn->errors().isEmpty());
        return;
    }
    ASSERT_TRUE(conn->canCopyRows());
    ASSERT_TRUE(conn->copyRows("copied", names, values)) << ErrorsText(*conn).toStdString();
    auto copied = conn->query("select * from copied order by k");
    auto bound = conn->query("select * from bound order by k");
    ASSERT_TRUE(copied && bound);
    int count = 0;
    for (; !bound->eof(); bound->moveNext(), copied->moveNext(), ++count) {
        ASSERT_FALSE(copied->eof());
        for (const QString& name : names) {
            const QVariant a = copied->value(name), b = bound->value(name);
            // Null is compared separately because a null string and an empty one count as equal in
            // Qt, which would let rows 6 and 7 be confused unnoticed.
            EXPECT_EQ(a.isNull(), b.isNull()) << name.toStdString() << " of row " << count + 1;
            EXPECT_EQ(a, b) << name.toStdString() << " of row " << count + 1;
        }
    }
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(copied->eof());

    // A row of the wrong width, a Null in a NOT NULL column, an unknown column: nothing written,
    // inside a transaction or not.
    const int before = conn->scalar("select count(*) from copied").toInt();
    // Three values cannot be divided into rows of two, so the copy is refused.
    EXPECT_FALSE(conn->copyRows("copied", {"k", "s"}, {8, "a", 9}));
    ASSERT_TRUE(conn->beginTrans());
    // The refused row sits between two good ones, so neither what came before it nor what follows
    // may remain. The error is read before rollbackTrans(), while it is still that of the copy.
    EXPECT_FALSE(conn->copyRows("copied", {"k", "s"}, {8, "first", QVariant(), "refused", 10, "last"}));
    EXPECT_TRUE(ErrorsText(*conn).contains("null", Qt::CaseInsensitive)) << ErrorsText(*conn).toStdString();
    ASSERT_TRUE(conn->rollbackTrans());
    EXPECT_FALSE(conn->copyRows("copied", {"k", "nosuch"}, {8, "a"}));
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_EQ(conn->scalar("select count(*) from copied").toInt(), before);
    // the connection goes on working after a failed copy
    EXPECT_TRUE(conn->copyRows("copied", {"k"}, {11}));
    EXPECT_EQ(conn->scalar("select count(*) from copied").toInt(), before + 1);
}

TEST_P(ConnectionTest, TransactionsCommitRollBackAndNest)
{
    ASSERT_TRUE(conn->execute("create table t (k integer)"));
    // Counts through the same connection, which would see its own uncommitted rows, so it is
    // called only after a transaction has ended.
    auto count = [&] { return conn->scalar("select count(*) from t").toInt(); };

    // With no transaction begun there is nothing to commit or roll back, and both calls say so by
    // failing.
    EXPECT_FALSE(conn->commitTrans());
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_FALSE(conn->rollbackTrans());

    ASSERT_TRUE(conn->beginTrans());
    conn->execute("insert into t values (1)");
    EXPECT_TRUE(conn->rollbackTrans());
    EXPECT_EQ(count(), 0);

    ASSERT_TRUE(conn->beginTrans());
    conn->execute("insert into t values (1)");
    ASSERT_TRUE(conn->beginTrans());
    EXPECT_EQ(conn->transactionDepth(), 2);
    conn->execute("insert into t values (2)");
    // The inner commit only brings the depth from 2 to 1; the outer one makes both rows permanent
    // and brings it to 0.
    EXPECT_TRUE(conn->commitTrans());
    EXPECT_TRUE(conn->commitTrans());
    EXPECT_EQ(conn->transactionDepth(), 0);
    EXPECT_EQ(count(), 2);

    // an inner rollback cannot be committed over
    ASSERT_TRUE(conn->beginTrans());
    conn->execute("insert into t values (3)");
    ASSERT_TRUE(conn->beginTrans());
    EXPECT_TRUE(conn->rollbackTrans());
    // The inner rollback has already doomed the whole transaction, so the outer commit fails, row
    // 3 is gone and the count stays at 2.
    EXPECT_FALSE(conn->commitTrans());
    EXPECT_FALSE(conn->errors().isEmpty());
    EXPECT_EQ(count(), 2);

    {
        // Leaving the braces without commit() rolls back in the destructor. The scope is needed so
        // that this has happened before the count is taken.
        Transaction tx(*conn);
        ASSERT_TRUE(tx.ok());
        conn->execute("insert into t values (4)");
    }
    EXPECT_EQ(count(), 2);
    {
        Transaction tx(*conn);
        conn->execute("insert into t values (4)");
        EXPECT_TRUE(tx.commit());
    }
    EXPECT_EQ(count(), 3);
    // the error that made a transaction give up survives its rollback
    {
        Transaction tx(*conn);
        EXPECT_FALSE(conn->execute("insert into nowhere values (1)"));
    }
    EXPECT_FALSE(conn->errors().isEmpty());
}

TEST_P(ConnectionTest, ScriptsRunEveryStatementAndReportAFailure)
{
    EXPECT_TRUE(conn->execute("create table a (k integer); create table b (k integer);\ninsert into a values (1);\n"));
    EXPECT_EQ(conn->scalar("select count(*) from a").toInt(), 1);
    // The failure comes in the second statement, so an error must surface even when the script
    // began well. Whether the first insert stays is not checked.
    EXPECT_FALSE(conn->execute("insert into b values (1); insert into missing values (2);"));
    EXPECT_FALSE(conn->errors().isEmpty());
}

TEST_P(ConnectionTest, ResultNamesComeBackAsTheQueryWroteThem)
{
    ASSERT_TRUE(conn->execute("create table Customer (CustomerKey integer, CustomNomer varchar(20))"));
    ASSERT_TRUE(conn->execute("insert into Customer values (1, 'A')"));
    auto rs = conn->query("select CustomerKey, CustomNomer as Nomer, count(*) AS Cnt from Customer group by "
                          "CustomerKey, CustomNomer");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->fieldCount(), 3);
    // PostgreSQL folds unquoted names to lower case, so the spelling has to be recovered from the
    // query text; aliases are included, whether written with "as" or "AS".
    EXPECT_EQ(rs->field(0).name, "CustomerKey");
    EXPECT_EQ(rs->field(1).name, "Nomer");
    EXPECT_EQ(rs->field(2).name, "Cnt");
    // Lookup by name ignores case, although the field itself is called Nomer.
    EXPECT_EQ(rs->value("nomer").toString(), "A");
    // On PostgreSQL the spelling is taken from the given query; on SQLite the name comes back as
    // it was passed.
    EXPECT_EQ(conn->canonicalColumnName("customerkey", "select CustomerKey from x"),
              engine() == Engine::PostgreSQL ? "CustomerKey" : "customerkey");
}

// Without this line the TEST_P bodies above would be compiled but not run, as parameterised tests
// need to be instantiated.
STOCKLANE_BOTH_ENGINES(ConnectionTest);
