// The Jet reader on Debian's two example Access files (Jet 4 "Monitor.mdb" of mrtg-contrib,
// Jet 3 "testodbc.mdb" of fp-units-db-3.2.2; scripts/test fetches them and names their folder
// in STOCKLANE_JET_EXAMPLES), on the hostile files of tests/data/mdb, and on cuts of the real
// files: a damaged file is refused with a message, never read as fewer tables or rows.
#include "interop/jetsource.h"
#include "support/sourcerows.h"
#include "support/testdb.h"

#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The macro must be a string literal, since it is joined to "/mdb/" when compiled.
QString dataFile(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/mdb/") + name; }

// The example file, or empty when it is not there.
QString example(const char* name)
{
    // The folder is checked for being empty as well, because QDir of an empty path means the
    // current directory and a file lying there would be taken by chance.
    const QString dir = qEnvironmentVariable("STOCKLANE_JET_EXAMPLES");
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    return !dir.isEmpty() && QFile::exists(path) ? path : QString();
}

// This is a macro because GTEST_SKIP returns from the function it stands in, which has to be the
// test itself. It also declares var in the test's scope. The name must be a string literal, as it
// is joined into the message.
#define NEED_EXAMPLE(var, name)                                                                                      \
    const QString var = example(name);                                                                               \
    if (var.isEmpty())                                                                                               \
        GTEST_SKIP() << "Debian's example Access file " name " is absent: set STOCKLANE_JET_EXAMPLES to the folder " \
                        "holding Monitor.mdb and testodbc.mdb (scripts/test fetches them with apt-get download)";

QString errorsOf(const QList<DbError>& errors)
{
    QStringList t;
    for (const DbError& e : errors)
        t << e.description;
    return t.join("; ");
}

// A function that returns a value cannot use ASSERT, so a failure is only recorded here and null
// comes back. The caller must check the result before using it.
std::unique_ptr<JetSourceDatabase> openOrFail(const QString& path)
{
    QList<DbError> errors;
    std::unique_ptr<JetSourceDatabase> db = JetSourceDatabase::open(path, &errors);
    EXPECT_TRUE(db) << errorsOf(errors).toStdString();
    return db;
}

// Gives one "name:kind:size" text per column. On failure the error takes the place of the columns,
// so that the comparison in the test prints the reason.
QStringList columnsShown(SourceDatabase& db, const QString& table)
{
    QStringList shown;
    const auto columns = db.columns(table);
    if (!columns)
        return {"error: " + errorsOf(db.errors())};
    for (const SourceColumn& c : *columns)
        shown << c.name + ':' + SourceKindName(c.type) + ':' + QString::number(c.definedSize);
    return shown;
}

// A failed lookup gives an empty list. Passed on to ReadSourceRows, that is refused as asking for
// no column, so it cannot pass for a table without rows.
QStringList namesOf(SourceDatabase& db, const QString& table)
{
    QStringList names;
    if (const auto columns = db.columns(table))
        for (const SourceColumn& c : *columns)
            names << c.name;
    return names;
}

// Counts the process's open descriptors through Linux's /proc. The System filter adds entries that
// do not lead to regular files, such as pipes and sockets.
int openFiles() { return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size()); }

} // namespace

TEST(JetSource, Jet4ExampleGivesItsTableColumnKindsAndTypedRow)
{
    NEED_EXAMPLE(path, "Monitor.mdb");
    std::unique_ptr<JetSourceDatabase> db = openOrFail(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->jetVersion(), 4);
    EXPECT_EQ(db->fileName(), path);
    EXPECT_EQ(db->tableNames(), QStringList({"Monitor_Authenticate"}));
    EXPECT_EQ(columnsShown(*db, "Monitor_Authenticate"),
              QStringList({"ID:whole number:4", "LineNumber:number:9", "LinePassword:text:8", "LineSpeed:number:9",
                           "EMail_Address:text:50", "Graph_Day:Yes/No value:1", "Graph_Week:Yes/No value:1",
                           "Graph_Month:Yes/No value:1", "Graph_Year:Yes/No value:1", "Graph_EMail:Yes/No value:1",
                           "LastVisit:date:8", "Comment:text:255"}));
    // The letter before each value is the kind it was read as: i whole number, d number, s text, b
    // Yes/No, t date. A value of the wrong kind therefore fails even when its digits are right, as
    // with d:1234567890 beside s:12345678.
    EXPECT_EQ(ReadSourceRows(*db, "Monitor_Authenticate", namesOf(*db, "Monitor_Authenticate")),
              QStringList({"i:1 | d:1234567890 | s:12345678 | d:33600 | s:nobody@sunnyline.co.za | b:1 | b:1 | b:1 | "
                           "b:1 | b:0 | t:2000-06-17 20:36:24 | "
                           "s:Example Circuit Added For Monitor Example To Potential New Clients"}));
}

TEST(JetSource, Jet3ExampleGivesItsRowsInTheFilesOrder)
{
    // The file carries a stray byte after its last page; that tail is never read.
    NEED_EXAMPLE(path, "testodbc.mdb");
    std::unique_ptr<JetSourceDatabase> db = openOrFail(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->jetVersion(), 3);
    EXPECT_EQ(db->tableNames(), QStringList({"FPdev"}));
    EXPECT_EQ(columnsShown(*db, "FPdev"), QStringList({"id:whole number:4", "UserName:text:255", "InstEmail:text:255"}));
    // Table and columns are asked for in another letter case than the file's, so this also checks
    // that names match regardless of case. The row with id 6 comes last because nothing sorts the
    // rows.
    EXPECT_EQ(ReadSourceRows(*db, "fpdev", {"ID", "username"}),
              QStringList({"i:1 | s:Michael Van Canneyt", "i:2 | s:Florian Klaempfl", "i:3 | s:Carl-Eric Codere",
                           "i:4 | s:Daniel Mantione", "i:5 | s:Pierre Muller", "i:7 | s:Peter Vreman",
                           "i:8 | s:Gerry Dubois", "i:6 | s:Jonas Maebe"}));
}

TEST(JetSource, NullValuesComeAsNullsOfTheirKind)
{
    // The catalogue table holds Nulls in text and memo columns: local tables have no
    // foreign name and no connect text.
    NEED_EXAMPLE(path, "Monitor.mdb");
    std::unique_ptr<JetSourceDatabase> db = openOrFail(path);
    ASSERT_TRUE(db);
    // A Null is shown with its kind, as "s:null", which sets it apart from an empty text. The
    // catalogue has further rows, so the test looks for two of them and does not compare the whole
    // list.
    const QStringList rows = ReadSourceRows(*db, "MSysObjects", {"Name", "Type", "ForeignName", "Connect"});
    EXPECT_TRUE(rows.contains("s:MSysObjects | i:1 | s:null | s:null")) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains("s:Monitor_Authenticate | i:1 | s:null | s:null")) << rows.join('\n').toStdString();
    EXPECT_TRUE(columnsShown(*db, "MSysObjects").contains("Connect:text:0")); // a memo has no limit
}

TEST(JetSource, RefusesMissingNamesAndBinaryColumnsAndStopsWhenAsked)
{
    NEED_EXAMPLE(path, "Monitor.mdb");
    std::unique_ptr<JetSourceDatabase> db = openOrFail(path);
    ASSERT_TRUE(db);
    // One case for each refusal: an unknown table, an unknown column beside a known one, a binary
    // column beside a readable one, and an empty column list. The error texts are compared word
    // for word.
    struct Case {
        const char* table;
        QStringList columns;
        const char* error;
    } cases[] = {
        {"Company", {"CompanyName"}, "The source has no table 'Company'."},
        {"Monitor_Authenticate", {"ID", "Fax"}, "Table 'Monitor_Authenticate' of the source has no column 'Fax'."},
        {"MSysObjects", {"Name", "Owner"}, "Column 'Owner' of table 'MSysObjects' holds binary data, which is not read."},
        {"Monitor_Authenticate", {}, "No column of table 'Monitor_Authenticate' was asked for."},
    };
    // The result must be the error line alone, so no row may stand before the refusal.
    for (const Case& c : cases)
        EXPECT_EQ(ReadSourceRows(*db, c.table, c.columns), QStringList({QString("error: ") + c.error})) << c.table;
    EXPECT_FALSE(db->columns("Company"));

    int seen = 0;
    // The callback returns true for the first row (1 < 2) and false for the second (2 < 2 fails),
    // which ends the reading. A stop that was asked for gives false with an empty error list, and
    // that is how a caller tells it from a failure.
    EXPECT_FALSE(db->readRows("MSysObjects", {"Id"}, [&](const QVariantList&) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(db->errors().isEmpty());
    // The file stays readable after each refusal.
    EXPECT_EQ(ReadSourceRows(*db, "Monitor_Authenticate", {"ID"}), QStringList({"i:1"}));
}

TEST(JetSource, HostileFilesAreRefusedWithAMessage)
{
    // The messages are the part after the quoted path. In header-only.mdb the 4096 bytes are a
    // single Jet 4 page where three are needed.
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"empty.mdb", "is empty."},
        {"foreign.mdb", "is not an Access (Jet) database."},
        {"header-only.mdb", "is cut short: its 4096 bytes do not hold the first 3 pages of a Jet 4 database."},
        {"unknown-version.mdb", "is a Jet database of an unknown version (9); only Jet 3 and Jet 4 files are read."},
        {"cut-catalogue.mdb", "is damaged or cut short: its page 14 lies past the end of the file."},
    };
    // OpenSourceDatabase finds the Jet reader through this registration, while
    // JetSourceDatabase::open is called directly and does not depend on it.
    SetJetSourceReader(&OpenJetSource);
    for (const Case& c : cases) {
        const QString path = dataFile(c.file);
        // A missing test file would be refused too, so its presence is checked first to keep the
        // two apart.
        ASSERT_TRUE(QFile::exists(path)) << c.file;
        QList<DbError> errors;
        EXPECT_FALSE(JetSourceDatabase::open(path, &errors)) << c.file;
        ASSERT_EQ(errors.size(), 1) << c.file;
        EXPECT_EQ(errors[0].number, SourceErrorNumber);
        // The description is compared whole, path included, so a refusal for another reason does
        // not pass.
        EXPECT_EQ(errors[0].description, "'" + path + "' " + c.message);
        // Chosen by the first bytes, the same file meets the same refusal or none of the readers.
        errors.clear();
        EXPECT_FALSE(OpenSourceDatabase(path, &errors)) << c.file;
        EXPECT_EQ(errors.size(), 1) << c.file;
    }
    // The registration outlives the test, so it is cleared for the tests that run after it in the
    // same process.
    SetJetSourceReader({});
}

TEST(JetSource, NoCutOfARealFileReadsAsFewerTablesOrRows)
{
    NEED_EXAMPLE(jet3, "testodbc.mdb");
    NEED_EXAMPLE(jet4, "Monitor.mdb");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& source : {jet3, jet4}) {
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray whole = in.readAll();
        std::unique_ptr<JetSourceDatabase> full = openOrFail(source);
        ASSERT_TRUE(full);
        // The first table of the whole file, with its columns and rows, is the measure for every
        // cut of that file.
        const QString table = full->tableNames().value(0);
        const QStringList columns = namesOf(*full, table);
        const QStringList rows = ReadSourceRows(*full, table, columns);
        const int page = full->jetVersion() == 3 ? 2048 : 4096;
        // The integer division drops a tail shorter than a page, such as the stray byte of the Jet
        // 3 file, so the cuts below always remove at least part of a real page.
        const int pages = int(whole.size() / page);
        // At every page boundary before the last page, and half-way into each page.
        for (int cut = page; cut < pages * page; cut += page / 2) {
            // Both sources can give the same cut size and so the same name. Opening with WriteOnly
            // truncates the earlier file, so no bytes of it remain.
            const QString path = dir.filePath(QStringLiteral("cut%1.mdb").arg(cut));
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(whole.left(cut));
            // Closing writes out the buffered bytes. Otherwise the reader could find a file
            // shorter than the cut under test.
            out.close();
            QList<DbError> errors;
            std::unique_ptr<JetSourceDatabase> db = JetSourceDatabase::open(path, &errors);
            if (!db) {
                // A refusal at opening is a right outcome as long as it gives exactly one error
                // that speaks of the cut.
                EXPECT_EQ(errors.size(), 1) << cut;
                EXPECT_TRUE(errors.value(0).description.contains("cut short")) << errors.value(0).description.toStdString();
                continue;
            }
            // Opened: the catalogue was whole, so the table is there; its rows are all there or refused.
            EXPECT_EQ(db->tableNames(), full->tableNames()) << source.toStdString() << " cut at " << cut;
            const QStringList got = ReadSourceRows(*db, table, columns);
            // Neither rows nor an error would mean that the loss went unnoticed, and last() below
            // needs at least one entry.
            ASSERT_FALSE(got.isEmpty());
            // The error is looked for in the last entry, since rows read before the missing page
            // may stand ahead of it. Without an error the rows must equal those of the whole file.
            if (got.last().startsWith("error: "))
                EXPECT_TRUE(got.last().contains("is damaged or cut short")) << got.last().toStdString();
            else
                EXPECT_EQ(got, rows) << source.toStdString() << " cut at " << cut;
        }
    }
}

TEST(JetSource, LeavesNoFileOpen)
{
    NEED_EXAMPLE(path, "Monitor.mdb");
    const int before = openFiles();
    // Three ways out are repeated: a file opened and closed again with its temporary pointer, one
    // refused for a page past its end, and one refused for its version. A descriptor left open in
    // any of them would raise the count with each round.
    for (int i = 0; i < 10; ++i) {
        QList<DbError> errors;
        EXPECT_TRUE(JetSourceDatabase::open(path, &errors));
        EXPECT_FALSE(JetSourceDatabase::open(dataFile("cut-catalogue.mdb"), &errors));
        EXPECT_FALSE(JetSourceDatabase::open(dataFile("unknown-version.mdb"), &errors));
    }
    EXPECT_EQ(openFiles(), before);
}

TEST(JetDates, DaysCountAsJetCountsThem)
{
    // The whole part picks the day and the size of the fraction the time: -1.25 is day -1,
    // 1899-12-29, at a quarter of a day, 06:00. For 1.9999999 the time is 86399.99 seconds, which
    // rounds to a full day and gives 1900-01-01. After 2958465, the last day, there is no next
    // day, so the time stays at 23:59:59. One day beyond either end, NaN and huge numbers give no
    // date.
    const struct {
        double days;
        const char* shown; // "" for none
    } cases[] = {
        {0, "1899-12-30 00:00:00"},
        {36694.858611111, "2000-06-17 20:36:24"},
        // Before day 0 the fraction is still the time of day.
        {-1.25, "1899-12-29 06:00:00"},
        {-0.5, "1899-12-30 12:00:00"},
        {2.5, "1900-01-01 12:00:00"},
        {-657434, "0100-01-01 00:00:00"},
        {2958465 + 86399.0 / 86400, "9999-12-31 23:59:59"},
        // A time that rounds to midnight is the next day; past the last day it stays on it.
        {1.9999999, "1900-01-01 00:00:00"},
        {-1.9999999, "1899-12-30 00:00:00"},
        {2958465.9999999, "9999-12-31 23:59:59"},
        {-657435, ""},
        {2958466, ""},
        {std::nan(""), ""},
        {1e300, ""},
    };
    for (const auto& c : cases) {
        // A missing date becomes an empty string, so one table can hold both the dates and the
        // refusals.
        const std::optional<QDateTime> dt = JetDateFromDays(c.days);
        EXPECT_EQ(dt ? dt->toString("yyyy-MM-dd HH:mm:ss").toStdString() : std::string(), c.shown) << c.days;
    }
}

// The application sets the C library's numbers to the person's locale: a single reads the same
// under a German one, where strtod would stop at the point.
TEST(JetSingles, ReadAsTheirShortestDecimalInEveryCLocale)
{
    // With a null pointer setlocale only asks for the current setting. The text is copied because
    // later calls may overwrite the buffer it points to.
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // A locale that is not installed leaves the former one in force. The checks are then
        // skipped, as they would only repeat that one under a wrong name.
        if (!setlocale(LC_NUMERIC, locale)) {
            ADD_FAILURE() << locale << " is not installed (scripts/test generates it)";
            continue;
        }
        // Widened directly, 0.1f is about 0.100000001490116 and not equal to 0.1. The exact
        // comparison holds only when the value goes through its shortest decimal, "0.1".
        EXPECT_EQ(JetSingleValue(0.1f), 0.1) << locale;
        EXPECT_EQ(JetSingleValue(-12.5f), -12.5) << locale;
        EXPECT_EQ(JetSingleValue(1.5e-7f), 1.5e-7) << locale;
        // Infinity has no decimal to go through, so no value comes back.
        EXPECT_EQ(JetSingleValue(std::numeric_limits<float>::infinity()), std::nullopt) << locale;
    }
    // The C locale belongs to the whole process and is put back for the tests that follow.
    setlocale(LC_NUMERIC, before.c_str());
}

// Monitor.mdb's row and five copies with dates at the edges of Jet's range and large decimals
// (tests/data/mdb/README.md): libmdb's text of those dates is wrong, their bytes are not.
QStringList edgeValueRows()
{
    // An open failure is returned as an error line, so the comparison in the test shows its
    // reason.
    QList<DbError> errors;
    std::unique_ptr<JetSourceDatabase> db = JetSourceDatabase::open(dataFile("edge-values.mdb"), &errors);
    if (!db)
        return {"error: " + errorsOf(errors)};
    return ReadSourceRows(*db, "Monitor_Authenticate", {"ID", "LastVisit", "LineNumber", "EMail_Address"});
}

TEST(JetSource, DatesAndDecimalsComeFromTheirStoredBytes)
{
    // The dates are edges that the JetDates cases also cover, here taken from a file: both ends of
    // the range, and the day before day 0 with a time. The large decimals arrive as doubles, shown
    // with 15 significant digits.
    EXPECT_EQ(edgeValueRows(),
              QStringList({"i:1 | t:2000-06-17 20:36:24 | d:1234567890 | s:nobody@sunnyline.co.za",
                           "i:2 | t:0100-01-01 00:00:00 | d:7 | s:nobody@sunnyline.co.za",
                           "i:3 | t:1899-12-29 06:00:00 | d:-42 | s:nobody@sunnyline.co.za",
                           "i:4 | t:1899-12-30 00:00:00 | d:0 | s:nobody@sunnyline.co.za",
                           "i:5 | t:1900-01-01 12:00:00 | d:1.23456789012346e+17 | s:nobody@sunnyline.co.za",
                           "i:6 | t:9999-12-31 23:59:59 | d:-9.87654321098765e+17 | s:nobody@sunnyline.co.za"}));
}

// The dates read go into a date column of either engine and come back the same.
class JetDatesStored : public EngineTest {};

TEST_P(JetDatesStored, EdgeDatesSurviveTheTarget)
{
    QList<DbError> errors;
    std::unique_ptr<JetSourceDatabase> source = JetSourceDatabase::open(dataFile("edge-values.mdb"), &errors);
    ASSERT_TRUE(source) << errorsOf(errors).toStdString();
    ASSERT_TRUE(conn->execute("create table Dated (K integer, D " + conn->dialect().dateType() + ")"))
        << ErrorsText(*conn).toStdString();
    QStringList read;
    // Each row is noted as text before it is stored. The callback passes on the result of the
    // insert, so a failed one stops the reading and makes readRows false; the message then comes
    // from the target connection.
    ASSERT_TRUE(source->readRows("Monitor_Authenticate", {"ID", "LastVisit"}, [&](const QVariantList& row) {
        read << SourceRowText(row);
        return conn->execute("insert into Dated (K, D) values (?, ?)", row);
    })) << ErrorsText(*conn).toStdString();
    Recordset rs;
    ASSERT_TRUE(rs.open("select K, D from Dated order by K", *conn));
    QStringList stored;
    // The engines may hand back different types for these columns. Converting to qlonglong and
    // QDateTime first gives the same kind letters as the source's rows, so only the values are
    // compared.
    for (; !rs.eof(); rs.moveNext())
        stored << SourceValueText(QVariant(qlonglong(rs.value("K").toLongLong()))) + " | "
                      + SourceValueText(QVariant(rs.value("D").toDateTime()));
    EXPECT_EQ(stored, read);
    // Two empty lists would be equal as well, so the count makes sure that all six rows were read.
    EXPECT_EQ(read.size(), 6);
}

STOCKLANE_BOTH_ENGINES(JetDatesStored);
