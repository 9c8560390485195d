// The CSV writer of the exports: fields per RFC 4180 with the formula guard, numbers, Yes/No,
// dates and Null; a table written whole and read back field for field (by a strict reader and
// by the import's reader) on both engines; the line ends; a failed write keeping the old file.
#include "interop/csvreader.h"
#include "interop/csvwriter.h"

#include "core/data/recordset.h"
#include "support/localescope.h"
#include "support/schematest.h"
#include "interop/strictcsv.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An unreadable file gives a marker text and not an empty array, so a comparison with the expected
// bytes fails and shows the cause.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The ASSERT returns only from this helper, so the calling test goes on after a failure here. The
// file is closed when f goes out of scope, before the test opens the path again.
void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(CsvWriter, FieldsQuotedGuardedAndTyped)
{
    // Numbers keep "." whatever the locale.
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    struct Case {
        QVariant value;
        QString field;
    };
    // The guard, an apostrophe, goes on before the quoting: "\rx" becomes '\rx, and its line end
    // then brings the quotes around the whole. Text starting with = + - @, tab or carriage return
    // is guarded. "'=x" gets a second apostrophe, because otherwise it would read back as "=x",
    // while "'abc" needs none. The guard follows the type and not the look: the text "-5" is
    // guarded, the number -1.5 is not.
    const Case cases[] = {
        {QString("plain"), "plain"},
        {QString("Straße 5, Köln"), "\"Straße 5, Köln\""},
        {QString("say \"hi\""), "\"say \"\"hi\"\"\""},
        {QString("line1\r\nline2"), "\"line1\r\nline2\""},
        {QString("line1\nline2"), "\"line1\nline2\""},
        {QString("=1+2"), "'=1+2"},
        {QString("'=x"), "''=x"},
        {QString("=HYPERLINK(\"http://x.test\",\"go\")"), "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"go\"\")\""},
        {QString("-5"), "'-5"},
        {QString("+1 555"), "'+1 555"},
        {QString("@SUM(A1)"), "'@SUM(A1)"},
        {QString("\tx"), "'\tx"},
        {QString("\rx"), "\"'\rx\""},
        {QString("'abc"), "'abc"},
        {QString("'"), "'"},
        {QString("a-b=c"), "a-b=c"},
        {QString(""), ""},
        {QVariant(), ""},
        {QVariant(QMetaType(QMetaType::QString)), ""},
        {-1.5, "-1.5"},
        {1234567.25, "1234567.25"},
        {0.1, "0.1"},
        {1e20, "100000000000000000000"},
        {qlonglong(-7), "-7"},
        {42, "42"},
        {true, "1"},
        {false, "0"},
        {QDate(2026, 1, 5), "2026-01-05"},
        {QDateTime(QDate(2026, 1, 5), QTime(0, 0)), "2026-01-05"},
        {QDateTime(QDate(2026, 1, 31), QTime(15, 30)), "2026-01-31 15:30:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.value), c.field) << c.value.toString().toStdString();
    // Null leaves nothing between its two commas, and the guard works on each field, not on the
    // start of the record.
    EXPECT_EQ(CsvRecord({QString("a,b"), 2.5, QVariant(), QString("=x")}), "\"a,b\",2.5,,'=x");

    // Every guarded or quoted text reads back as it was through the import's reader.
    for (const Case& c : cases) {
        // Empty text and Null are both written as an empty field, so the reading back cannot tell
        // them apart. Numbers and dates come back as text and are left out too.
        if (c.value.typeId() != QMetaType::QString || c.value.toString().isEmpty())
            continue;
        QString error;
        // The second field and the line end make a whole record. A line end inside the quotes must
        // not split it, hence the single record expected below.
        const auto records = ParseCsvText(CsvField(c.value) + ",x\r\n", &error);
        ASSERT_TRUE(records) << error.toStdString();
        ASSERT_EQ(records->size(), 1);
        EXPECT_EQ(records->at(0).value(0), c.value.toString());
    }
}

TEST(CsvWriter, FailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("CustomerList.csv");
    writeText(path, "old,file\r\n");

    // A writer dropped before its commit leaves the old file.
    {
        // The inner block destroys the writer before the file is read again. Without a commit the
        // new record must not reach the path.
        CsvWriter writer(path);
        ASSERT_TRUE(writer.open());
        writer.writeTexts({"new"});
    }
    EXPECT_EQ(readAll(path), "old,file\r\n");

    // A folder that does not exist: refused with the reason.
    CsvWriter missing(dir.filePath("no/such/folder/x.csv"));
    // The refusal may come from either call. The && runs commit only after an open that succeeded.
    EXPECT_FALSE(missing.open() && missing.commit());
    EXPECT_FALSE(missing.errorString().isEmpty());
}

// Its own suite name lets the tests below be instantiated for both engines; conn and exec come
// from SchemaTest.
class CsvExportTest : public SchemaTest {};

TEST_P(CsvExportTest, TableReadsBackFieldForField)
{
    // Each value tries one rule: a guard-like start, a comma with non-ASCII letters, a line end
    // inside a field, a formula with quotes, a negative number that must stay unguarded, and a
    // date.
    exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName, BillingAddress1, Phone1, Comments, "
         "Hold, CreditLimit, JobStartDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {1, "C1", "'=x", "Ó Briain & Sons, Ltd.", "Straße 5\r\nKöln", "=HYPERLINK(\"http://x.test\",\"go\")",
          "He said \"no\"", 1, -1250.5, QDate(2026, 3, 1)});
    // The columns not named here stay Null, and '-5' is stored as text, so it must be guarded in
    // the file.
    exec("insert into Customer (CustomerKey, CustomNomer, FullName, Hold) values (2, '-5', 'ábel', 0)");
    QTemporaryDir dir;
    const QString path = dir.filePath("CustomerList.csv");
    Recordset rs;
    ASSERT_TRUE(rs.open("Select * from Customer order by CustomerKey", *conn)) << ErrorsText(*conn).toStdString();
    QString error;
    ASSERT_TRUE(WriteRecordsetCsv(path, rs, &error)) << error.toStdString();

    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    const auto records = ReadStrictCsv(bytes);
    ASSERT_TRUE(records) << bytes.toStdString();
    // The names, two rows, then the final empty line.
    ASSERT_EQ(records->size(), 4);
    // An empty line reads as a record of one empty field, which makes the count four: names, two
    // rows, this one.
    EXPECT_EQ(records->at(3), QStringList{QString()});
    const QStringList& names = records->at(0);
    ASSERT_EQ(names.size(), rs.fieldCount());
    for (int f = 0; f < rs.fieldCount(); ++f)
        EXPECT_EQ(names.at(f), rs.field(f).name);
    // Column names come in the engine's letter case.
    const auto column = [&names](const char* name) {
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // Row 0 is the first customer, one record below the names. The strict reader leaves the guard
    // in place, so it is taken off here before comparing.
    auto field = [&](int row, const char* name) { return StripFormulaGuard(records->at(row + 1).value(column(name))); };
    EXPECT_EQ(field(0, "FullName"), "'=x");
    EXPECT_EQ(field(0, "CompanyName"), "Ó Briain & Sons, Ltd.");
    EXPECT_EQ(field(0, "BillingAddress1"), "Straße 5\r\nKöln");
    EXPECT_EQ(field(0, "Phone1"), "=HYPERLINK(\"http://x.test\",\"go\")");
    EXPECT_EQ(field(0, "Comments"), "He said \"no\"");
    EXPECT_EQ(field(0, "Hold"), "1");
    EXPECT_EQ(field(0, "CreditLimit"), "-1250.5");
    EXPECT_EQ(field(0, "JobStartDate"), "2026-03-01");
    EXPECT_EQ(field(0, "ShippAddress1"), "");
    EXPECT_EQ(field(1, "CustomNomer"), "-5");
    EXPECT_EQ(field(1, "FullName"), "ábel");
    EXPECT_EQ(field(1, "Hold"), "0");

    // The import's reader sees the same values.
    const auto imported = ReadCsvFile(path, &error);
    ASSERT_TRUE(imported) << error.toStdString();
    // The import's reader has already removed the guard, so nothing is stripped. The column
    // positions found in the strict reader's names hold here because both read the same file.
    EXPECT_EQ(imported->at(1).value(column("CompanyName")),
              "Ó Briain & Sons, Ltd.");
    EXPECT_EQ(imported->at(2).value(column("CustomNomer")), "-5");
}

TEST_P(CsvExportTest, EmptyTableGivesTheNamesAndTwoLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VendorList.csv");
    Recordset rs;
    ASSERT_TRUE(rs.open("select VendorKey, VendorNomer, Hold from Vendor", *conn)) << ErrorsText(*conn).toStdString();
    QString error;
    ASSERT_TRUE(WriteRecordsetCsv(path, rs, &error)) << error.toStdString();
    const QByteArray bytes = readAll(path);
    // Lower case evens out the engines' spelling of the names. The first line end closes the
    // names, the second is the final empty line.
    EXPECT_EQ(bytes.toLower(), "vendorkey,vendornomer,hold\r\n\r\n");
}

STOCKLANE_BOTH_ENGINES(CsvExportTest);
