// Import sources: values from a reader's text, choosing the reader by the file's first bytes,
// and an SQLite file read through the source interface.
#include "core/data/connectionstring.h"
#include "core/data/sourcedatabase.h"
#include "core/data/sqlitesource.h"
#include "support/sourcerows.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The macro has to be a string literal, since it is joined to "/mdb/" at compile time.
QString dataFile(const char* name) { return QStringLiteral(STOCKLANE_TEST_DATA "/mdb/") + name; }

QString errorsOf(const QList<DbError>& errors)
{
    QStringList t;
    for (const DbError& e : errors)
        t << e.description;
    return t.join("; ");
}

// A sibling-like SQLite file: parties with every kind, and a table the engine numbers.
class SqliteSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory may fail to be created, and then every path made from it would be useless.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("source.db");
        ASSERT_TRUE(CreateEmptySqliteFile(path));
        Connection c;
        ASSERT_TRUE(c.open(ConnectionStringFor(5, path, {}, {}, {}, {}), 5)) << ErrorsText(c).toStdString();
        // Row 7 fills every column and row 9 mixes Nulls with empty texts. The autoincrement key
        // makes SQLite add a table of its own for its counters, and the view gives a second name
        // that must not be listed as a table.
        for (const char* sql : {
                 "create table Vendor (VendorKey integer primary key, VendorNomer varchar(10), CompanyName varchar(50),"
                 " Balance double, Active bit, DateEdit datetime, Comments text, Logo blob)",
                 "insert into Vendor values (7, 'V001', 'Grüße & O''Neil', 12.5, 1, '2024-03-05 10:20:30', 'long note', x'0102')",
                 "insert into Vendor values (9, '', null, null, null, null, '', null)",
                 "create table Terms (PKey integer primary key autoincrement, Term varchar(20))",
                 "insert into Terms (Term) values ('Net 30')",
                 "create view VendorNames as select CompanyName from Vendor"}) {
            ASSERT_TRUE(c.execute(sql)) << sql << ErrorsText(c).toStdString();
        }
    }

    // Deletes the directory and the database in it when the fixture goes, so connections to path
    // must not be needed after that.
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST(SourceValueFromText, MakesEachKindAndRefusesWhatIsNotOfIt)
{
    // The letter before the colon is the kind of the value made. Empty text gives a Null of the
    // asked kind for whole numbers, doubles, dates and text. A single comma is read as the decimal
    // sign, so "1,5" is 1.5, but "1,234.5" has both signs and is refused. A whole number must use
    // up its entire text, so "12abc" fails and is not cut to 12.
    struct Case {
        FieldType type;
        const char* text;
        const char* expected; // SourceValueText, or "refused"
    } cases[] = {
        {FieldType::Integer, "42", "i:42"},
        {FieldType::Integer, "-2147483648", "i:-2147483648"},
        {FieldType::Integer, "", "i:null"},
        {FieldType::Integer, "1.5", "refused"},
        {FieldType::Integer, "12abc", "refused"},
        {FieldType::Double, "1234.5678", "d:1234.5678"},
        {FieldType::Double, "1.5e-07", "d:1.5e-07"},
        {FieldType::Double, "1,5", "d:1.5"}, // a reader writing in a comma locale
        {FieldType::Double, "1,234.5", "refused"},
        {FieldType::Double, "", "d:null"},
        {FieldType::Boolean, "1", "b:1"},
        {FieldType::Boolean, "0", "b:0"},
        {FieldType::Boolean, "2", "refused"},
        {FieldType::Date, "2000-06-17 20:36:24", "t:2000-06-17 20:36:24"},
        {FieldType::Date, "1899-12-30 00:00:00", "t:1899-12-30 00:00:00"},
        {FieldType::Date, "17/06/2000", "refused"},
        {FieldType::Date, "", "t:null"},
        {FieldType::Text, "Grüße", "s:Grüße"},
        {FieldType::Text, "", "s:null"},
        {FieldType::Binary, "AB", "refused"},
    };
    for (const Case& c : cases) {
        // Starts as false, so a conversion that did not report success would count as refused.
        bool ok = false;
        const QVariant v = SourceValueFromText(c.type, QByteArray(c.text), &ok);
        EXPECT_EQ(ok ? SourceValueText(v) : QString("refused"), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(OpenSourceDatabase, ChoosesTheReaderByTheFirstBytes)
{
    QTemporaryDir dir;
    const QString sqlite = dir.filePath("a.mdb"); // the name says nothing
    ASSERT_TRUE(CreateEmptySqliteFile(sqlite));
    EXPECT_EQ(SourceFileKindOf(sqlite), SourceFileKind::Sqlite);
    EXPECT_EQ(SourceFileKindOf(dataFile("header-only.mdb")), SourceFileKind::Jet);
    EXPECT_EQ(SourceFileKindOf(dataFile("foreign.mdb")), SourceFileKind::Unknown);
    EXPECT_EQ(SourceFileKindOf(dataFile("empty.mdb")), SourceFileKind::Unknown);
    // A missing file has the same kind as a foreign one. The difference appears only in the
    // message when it is opened, as the refused cases below show.
    EXPECT_EQ(SourceFileKindOf(dir.filePath("missing.mdb")), SourceFileKind::Unknown);

    QList<DbError> errors;
    std::unique_ptr<SourceDatabase> db = OpenSourceDatabase(sqlite, &errors);
    ASSERT_TRUE(db) << errorsOf(errors).toStdString();
    // A database without tables is still a proper source: it opens, and its list is simply empty.
    EXPECT_TRUE(db->tableNames().isEmpty());

    // A Jet file goes to the installed reader, and is refused while none is installed.
    SetJetSourceReader({});
    errors.clear();
    EXPECT_FALSE(OpenSourceDatabase(dataFile("header-only.mdb"), &errors));
    EXPECT_TRUE(errorsOf(errors).contains("no reader for Access databases")) << errorsOf(errors).toStdString();
    QString asked;
    // Stands in for a real reader: it notes the path it was given, adds its own error and returns
    // nothing.
    SetJetSourceReader([&](const QString& path, QList<DbError>* errs) -> std::unique_ptr<SourceDatabase> {
        asked = path;
        errs->append({SourceErrorNumber, "refused by the test reader"});
        return nullptr;
    });
    errors.clear();
    EXPECT_FALSE(OpenSourceDatabase(dataFile("header-only.mdb"), &errors));
    EXPECT_EQ(asked, dataFile("header-only.mdb"));
    // The reader's message has to arrive alone, with no general one added after it.
    EXPECT_EQ(errorsOf(errors), "refused by the test reader");
    // The reader holds a reference to the local variable asked, so it must be removed before this
    // test returns.
    SetJetSourceReader({});

    struct Refused {
        QString path;
        const char* message;
    } refused[] = {{dataFile("foreign.mdb"), "is neither an Access (Jet) nor an SQLite database"},
                   {dataFile("empty.mdb"), "is neither an Access (Jet) nor an SQLite database"},
                   {dir.filePath("missing.mdb"), "Could not find file"}};
    for (const Refused& r : refused) {
        errors.clear();
        EXPECT_FALSE(OpenSourceDatabase(r.path, &errors)) << r.path.toStdString();
        // Exactly one error for each refused file. The list is emptied in every round, so none is
        // left from the file before.
        ASSERT_EQ(errors.size(), 1) << r.path.toStdString();
        EXPECT_EQ(errors[0].number, SourceErrorNumber);
        EXPECT_TRUE(errors[0].description.contains(r.message)) << errors[0].description.toStdString();
    }
}

TEST_F(SqliteSourceTest, ListsTablesAndTheirColumnKinds)
{
    QList<DbError> errors;
    std::unique_ptr<SqliteSourceDatabase> db = SqliteSourceDatabase::open(path, &errors);
    ASSERT_TRUE(db) << errorsOf(errors).toStdString();
    EXPECT_EQ(db->fileName(), path);
    // Views and the engine's own tables are no source tables.
    EXPECT_EQ(db->tableNames(), QStringList({"Vendor", "Terms"}));

    // The table is asked for in lower case although it was created as Vendor.
    const auto columns = db->columns("vendor");
    ASSERT_TRUE(columns) << errorsOf(db->errors()).toStdString();
    QStringList shown;
    for (const SourceColumn& c : *columns)
        shown << c.name + ':' + SourceKindName(c.type) + ':' + QString::number(c.definedSize);
    // The size comes from the declared length of a text column, so varchar(10) gives 10. A text
    // column without a length and all the other kinds give 0.
    EXPECT_EQ(shown, QStringList({"VendorKey:whole number:0", "VendorNomer:text:10", "CompanyName:text:50",
                                  "Balance:number:0", "Active:Yes/No value:0", "DateEdit:date:0", "Comments:text:0",
                                  "Logo:binary value:0"}));
    // An unknown table gives no list at all, which differs from an empty one, and leaves the
    // reason in errors().
    EXPECT_FALSE(db->columns("Customer"));
    EXPECT_EQ(errorsOf(db->errors()), "The source has no table 'Customer'.");
}

TEST_F(SqliteSourceTest, ReadsTypedValuesWithEmptyTextAsNull)
{
    QList<DbError> errors;
    std::unique_ptr<SqliteSourceDatabase> db = SqliteSourceDatabase::open(path, &errors);
    ASSERT_TRUE(db);
    // Columns in the order asked, in any letter case, one of them twice.
    EXPECT_EQ(ReadSourceRows(*db, "VENDOR",
                             {"companyname", "VendorKey", "VendorNomer", "Balance", "Active", "DateEdit", "Comments",
                              "Logo", "vendorkey"}),
              QStringList({"s:Grüße & O'Neil | i:7 | s:V001 | d:12.5 | b:1 | t:2024-03-05 10:20:30 | s:long note | "
                           "x:2 bytes | i:7",
                           "s:null | i:9 | s:null | d:null | b:null | t:null | s:null | x:null | i:9"}));
    EXPECT_TRUE(db->errors().isEmpty());

    // Through a connection that is already open (the shared source connection).
    Connection c;
    ASSERT_TRUE(c.open(ConnectionStringFor(5, path, {}, {}, {}, {}), 5));
    // Works on a connection it did not open. That connection is declared first, so it is destroyed
    // after the source.
    SqliteSourceDatabase borrowed(c);
    EXPECT_EQ(ReadSourceRows(borrowed, "Terms", {"PKey", "Term"}), QStringList({"i:1 | s:Net 30"}));
}

TEST_F(SqliteSourceTest, RefusesMissingNamesAndValuesOfAnotherKind)
{
    Connection c;
    ASSERT_TRUE(c.open(ConnectionStringFor(5, path, {}, {}, {}, {}), 5));
    SqliteSourceDatabase db(c);
    // The missing column is noticed before any row is handed over, so the error stands alone,
    // without the keys of the two vendors.
    EXPECT_EQ(ReadSourceRows(db, "Vendor", {"VendorKey", "Fax"}),
              QStringList({"error: Table 'Vendor' of the source has no column 'Fax'."}));
    EXPECT_EQ(ReadSourceRows(db, "Invoice", {"InvKey"}), QStringList({"error: The source has no table 'Invoice'."}));

    // The engine keeps any value in any column; the source does not hand it on as a date.
    ASSERT_TRUE(c.execute("update Vendor set DateEdit = 'soon' where VendorKey = 9"));
    // Rows are checked as they are read: row 7 has already been delivered when the value in row 9
    // ends the reading.
    EXPECT_EQ(ReadSourceRows(db, "Vendor", {"VendorKey", "DateEdit"}),
              QStringList({"i:7 | t:2024-03-05 10:20:30",
                           "error: Column 'DateEdit' of table 'Vendor' holds 'soon', which is no date."}));

    // A reader that stops is no failure of the source.
    int seen = 0;
    // The first call raises seen to 1, and 1 < 1 is false, so the reading stops after one of the
    // two rows. The result is false here as well, so a caller has to look at errors() to tell a
    // stop from a failure.
    EXPECT_FALSE(db.readRows("Vendor", {"VendorKey"}, [&](const QVariantList&) { return ++seen < 1; }));
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(db.errors().isEmpty());
}
