// The list import's runs into a company database on both engines: value transfer, a column's
// number form taken from the file where its own texts do not tell it, keys matched by folded
// case, the counts of the three commands, the number made from a ListID, the column map in the
// settings file and a CSV heading's, and a failure that writes nothing.
#include "interop/importcolumnmap.h"
#include "interop/csvreader.h"
#include "interop/foldednames.h"
#include "interop/importrowsmodel.h"
#include "interop/listimport.h"

#include "interop/importfixture.h"

#include "core/base/datetext.h"
#include "core/data/sqlitefolding.h"
#include "core/base/inifile.h"
#include "database/schemacatalog.h"
#include "support/localescope.h"
#include "support/modeltester.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Null, empty text and a refused value each get their own mark, so a case expecting "" fails when
// the value comes out null. The optional overload calls the QVariant one and therefore stands
// after it.
QString Shown(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }
QString Shown(const std::optional<QVariant>& v) { return v ? Shown(*v) : QStringLiteral("<refused>"); }

TEST(ListImportTransfer, ValuesGoInByTheKindOfTheirField)
{
    // The third member is the character limit, which matters here for text: with 5, "abcdefgh"
    // becomes "abcde". The name goes into the failure message.
    const ImportField number{"SalesPrice", FieldType::Double, 0};
    const ImportField whole{"MaxQuantity", FieldType::Integer, 0};
    const ImportField yesNo{"HoldSales", FieldType::Boolean, 0};
    const ImportField text{"Phone1", FieldType::Text, 5};
    struct Case {
        ImportField field;
        QVariant value;
        // Decides between null and empty text for a null value that goes into a text field. The
        // two null cases on Phone1 differ in this flag alone.
        bool missingAsEmpty;
        // Compared as text, so numbers appear in their shortest form ("12.50" gives "12.5"). A
        // blank or null source gives 0 for numbers and yes/no fields, whereas a text that is not
        // wholly a number is refused: "12abc" does not become 12. A whole-number field drops the
        // fraction, "12.5" giving 12, and refuses 1e30, which no integer type can hold.
        QString expected;
    } cases[] = {
        {number, "12.50", false, "12.5"},
        {number, "abc", false, "<refused>"},
        {number, "12abc", false, "<refused>"},
        {number, "", false, "0"},
        {number, " ", false, "0"},
        {number, QDateTime(QDate(2024, 3, 14), QTime(0, 0)), false, "<refused>"},
        {number, QVariant(), false, "0"},
        {number, 7.25, false, "7.25"},
        {whole, "12", false, "12"},
        {whole, "12.5", false, "12"},
        {whole, "1e30", false, "<refused>"},
        {yesNo, "1", false, "1"},
        {yesNo, "TRUE", false, "1"},
        {yesNo, " false", false, "0"},
        {yesNo, "yes", false, "<refused>"},
        {yesNo, QVariant(), false, "0"},
        {yesNo, true, false, "1"},
        {text, "abcdefgh", false, "abcde"},
        // Five characters, not five UTF-16 units: an emoji at the edge is kept or left out whole.
        {text, QString::fromUtf8("abcd\xF0\x9F\x98\x80xy"), false, QString::fromUtf8("abcd\xF0\x9F\x98\x80")},
        {text, QString::fromUtf8("abcde\xF0\x9F\x98\x80"), false, "abcde"},
        {text, 1001.0, false, "1001"},
        {text, 0.5, false, "0.5"},
        {text, QVariant(), false, "<null>"},
        {text, QVariant(), true, ""},
        {text, QDateTime(QDate(2024, 3, 14), QTime(0, 0)), false, ShortDateText(QDate(2024, 3, 14)).left(5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(TransferValue(c.field, c.value, c.missingAsEmpty)), c.expected)
            << c.field.name.toStdString() << " <- " << Shown(c.value).toStdString();
}

TEST(ListImportTransfer, DecimalCommaOfTheLocaleCounts)
{
    // Holds until the end of the test and has to be a named object, since a temporary would end
    // with its own statement. The result still reads "12.5" because QVariant writes a double with
    // a point whatever the locale is.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Shown(TransferValue({"SalesPrice", FieldType::Double, 0}, "12,50", false)), "12.5");
}

TEST(ListImportKeys, PlainAndAccentedKeysFoldAsTheDatabasesCompare)
{
    // The plain-ASCII shortcut must agree with the general fold, and keys differing in case meet.
    const QStringList names{"", "B12", "O'Brien", "50% off", "a_b", " Tools ", "Ähre", "ÄHRE", "İstanbul", "x\u00e9Z"};
    // Empty, plain ASCII and accented names run through both folds, so the shortcut and the
    // general way are compared on the same input.
    for (const QString& name : names) {
        std::u32string general;
        const QByteArray utf8 = name.toUtf8();
        // The length is in UTF-8 bytes, not in characters: "Ähre" has 4 characters but 5 bytes,
        // and the QString's size would cut off its end.
        FoldedCodePoints(utf8.constData(), int(utf8.size()), general);
        EXPECT_EQ(FoldedNames::fold(name), general) << name.toStdString();
    }
    // insert() tells whether the folded name was new, and a repeated name keeps its first number:
    // "TOOLS" with 2 is turned away, and "tools" still finds 1. key() answers 0 for a name not
    // held, so 0 is no usable number for a stored one.
    FoldedNames held;
    EXPECT_TRUE(held.insert("Tools", 1));
    EXPECT_FALSE(held.insert("TOOLS", 2));
    EXPECT_TRUE(held.insert(" tools", 3)); // blanks count
    EXPECT_TRUE(held.insert("Ähre", 4));
    EXPECT_EQ(held.key("tools"), 1);
    EXPECT_EQ(held.key("ähre"), 4);
    EXPECT_EQ(held.key("ÄHRE"), 4);
    EXPECT_EQ(held.key("Tool"), 0);
}

TEST(ListImportCsvRows, ValuesAreCutBlankedAndPadded)
{
    const QVector<QStringList> records{{"h1", "h2", "h3"}, {"a", "  ", "toolongvalue", "extra"}, {"b"}};
    // Leaves out one heading record and makes rows of three cells, the third at most 4 characters
    // long; a limit of 0 cuts nothing. The first row's blanks become empty text, "toolongvalue"
    // becomes "tool" and "extra" falls away. The short second row is filled up with nulls.
    const auto rows = CsvGridRows(records, 1, 3, {0, 0, 4});
    ASSERT_EQ(rows.size(), 2);
    QStringList seen;
    for (const auto& r : rows)
        for (const QVariant& v : r)
            seen << Shown(v);
    EXPECT_EQ(seen.join("|"), "a||tool|b|<null>|<null>");
    // A first row beyond the end of the records gives no rows instead of reading past them.
    EXPECT_TRUE(CsvGridRows(records, 7, 3, {}).isEmpty());
}

TEST(ListImportColumnMap, PresetsStoredEntriesAndRoundTrip)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Stocklane.ini");
    // No map stored: the kind's preset.
    EXPECT_EQ(ReadColumnMap(ini, "Customer", {"No", "Name"}), QStringList({"CustomNomer", ""}));
    // Headings are matched without their outer blanks, so " List Price " finds ListPrice. "Name"
    // has no preset and stays unmapped.
    EXPECT_EQ(ReadColumnMap(ini, "Product", {"Code", "Name", " List Price "}),
              QStringList({"ProductCode", "", "ListPrice"}));
    // The first column is the key whatever its heading says: "List Price" in first place gives
    // ProductCode, not ListPrice.
    EXPECT_EQ(ReadColumnMap(ini, "Product", {"List Price", "Name"}), QStringList({"ProductCode", ""}));
    EXPECT_EQ(ReadColumnMap(ini, "Invoice0", {"A"}), QStringList({""}));
    // Five entries stored: a narrower sheet takes the first ones, the rest stay for a wider one.
    ASSERT_TRUE(WriteColumnMap(ini, "Vendor", {"VendorNomer", "", "Nothing", "Phone1", "Email"}));
    // The section is named after the kind, and entries are numbered from 0, so "Field 2" is the
    // third one. The "?" would show that the entry is missing.
    EXPECT_EQ(ReadIniString(ini, "UpdateExcelVendor", "Field 2", "?"), "Nothing");
    EXPECT_EQ(ReadColumnMap(ini, "Vendor", {"a", "b", "c"}), QStringList({"VendorNomer", "", "Nothing"}));
    // A map of one column replaces entry 0 and leaves entries 1 to 4 as they were, which the wider
    // read below shows.
    ASSERT_TRUE(WriteColumnMap(ini, "Vendor", {"Phone1"}));
    EXPECT_EQ(ReadColumnMap(ini, "Vendor", {"a", "b", "c", "d", "e"}),
              QStringList({"Phone1", "", "Nothing", "Phone1", "Email"}));

    // A CSV heading that names the key field maps by name: a column naming another column of the
    // table feeds nothing, one naming none takes its place's field when no column names that.
    InstallSchemaInfo();
    // The order counts, not just the names: a heading that names no column falls back on the field
    // at its own position in this list.
    const QStringList fields{"ProductName", "InvDescription", "ProductCode", "PODescription", "YourCost"};
    // Names match without regard to case or outer blanks. ProductKey is a column of the table but
    // not among the fields, so it feeds nothing. "Preis" is at position 3 and takes PODescription,
    // which no heading claims. The second PRODUCTCODE finds its field taken, and "x" and "y" lie
    // beyond the five fields.
    EXPECT_EQ(FieldsNamedByHeading({"ProductKey", "productcode", " ProductName ", "Preis", "PRODUCTCODE", "x", "y"},
                                   fields, "ProductCode", "Product"),
              QStringList({"Nothing", "ProductCode", "ProductName", "PODescription", "Nothing", "Nothing", "Nothing"}));
    EXPECT_EQ(FieldsNamedByHeading({"Beschreibung", "Name", "ProductCode"}, fields, "ProductCode", "Product"),
              QStringList({"ProductName", "InvDescription", "ProductCode"}));
    // Without a heading for the key field the result is an empty list, not a partial map. "Code"
    // does not count as ProductCode here, although the preset above accepts it.
    EXPECT_TRUE(FieldsNamedByHeading({"Code", "ProductName", "Price"}, fields, "ProductCode", "Product").isEmpty());
}

TEST(ListImportRowsModel, EditsRemovalsAndCaptionsPassTheModelTester)
{
    ImportRowsModel model;
    // Made before the first reset so that the changes below happen under its watch, and declared
    // after the model so that it is destroyed first.
    ModelTesterScope tester(&model);
    // Two captions make two columns: the short row gets a null cell and the third cell of the last
    // row is dropped. The limits allow 2 characters in the first column and leave the second
    // unlimited, so the typed "long" is kept as "lo".
    model.reset({"A", "B"}, {{"1", 2.0}, {"3"}, {"5", "6", "dropped"}}, {2, 0});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.data(model.index(1, 1), Qt::EditRole).isNull());
    EXPECT_TRUE(model.setData(model.index(0, 0), "long", Qt::EditRole));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "lo");
    model.setCaption(1, "B -> Phone1");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "B -> Phone1");
    EXPECT_TRUE(model.setData(model.index(1, 1), "7", Qt::EditRole));
    EXPECT_EQ(model.typedCells(), QList<QSet<int>>({{0}, {1}, {}})); // the cells typed, by row
    // The row numbers are those before the removal, in no particular order. Taking row 0 out first
    // and then looking for row 2 would miss, as just two rows would be left.
    model.removeRowsAt({2, 0});
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "3");
    // The typed marks move with their rows: the mark of old row 1 is now at row 0.
    EXPECT_EQ(model.typedCells(), QList<QSet<int>>({{1}}));
}

// Runs its tests against a company database, with helpers that open an import target on a chosen
// set of columns and put customers in place.
class ListImportRuns : public CompanyDatabaseTest {
protected:
    ImportTarget target(const QString& kind, const QString& columns, const QString& key)
    {
        const QString table = kind == "Product" ? "Product" : kind;
        QString error;
        auto t = OpenImportTarget(*db, kind, "SELECT " + columns + " FROM " + table, key, &error);
        // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one. After a failure the caller goes on with an empty target.
        EXPECT_TRUE(t) << error.toStdString();
        return t ? *t : ImportTarget{};
    }
    ImportTarget products()
    {
        return target("Product", "ProductCode, ProductName, FullName, InvDescription, PODescription, SalesPrice, HoldSales",
                      "ProductCode");
    }
    ImportTarget customers()
    {
        return target("Customer", "CustomNomer, CompanyName, Phone1, Email, Comments, FullName, ListID", "CustomNomer");
    }
    void addCustomer(const QString& number, const QString& fullName = QString())
    {
        // FullName falls back on the number when none is passed. The test is for null, so a caller
        // can still store an empty name by passing "".
        Exec(*db, "INSERT INTO Customer (CustomNomer, FullName) VALUES (?, ?)", {number, fullName.isNull() ? number : fullName});
    }
};
INSTANTIATE_TEST_SUITE_P(Engines, ListImportRuns, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& i) { return EngineName(i.param); });

TEST_P(ListImportRuns, AddProductsAppendsNewKeysAndUpdatesKnownOnesMatchedByFoldedCase)
{
    Exec(*db, "INSERT INTO Product (ProductCode, ProductName, FullName, SalesPrice) VALUES ('Ähre', 'Old', 'Old', 1)");
    const ImportTarget t = products();
    const QStringList map{"ProductCode", "ProductName", "SalesPrice", "InvDescription", "Nothing"};
    const QVector<QVariantList> rows{
        {"ÄHRE", "Ear of wheat", "12.50", QVariant(), "x"},
        {"N-1", "First", 3.0, "Described", "x"},
        {1001.0, "Second", "", QVariant(), "x"},
        {"N-1", "First again", 4.0, QVariant(), "x"}, // repeats a key new in this run
        {"  ", "blank key", 1.0, QVariant(), "x"},
        {"N-2", "No price", "12,5x", QVariant(), "x"}, // told, neither added
        {"ähre", "Changed", "abc", QVariant(), "x"},    // nor updated
    };
    // With true, unknown keys are added and known ones updated. ÄHRE updates the stored Ähre, N-1
    // is added and then updated by its second row, and the number 1001.0 is added as "1001". The
    // blank key is passed over, and the two rows with unreadable prices are left out whole, so
    // "Changed" never reaches the name.
    const ImportOutcome out = RunSheetImport(*db, t, rows, map, 0, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(out.updated, 2);
    // Keys are written as the sheet has them, with a separator before the first one too.
    EXPECT_EQ(out.updatedKeys, ", ÄHRE, N-1");
    ASSERT_EQ(out.refused.size(), 2);
    // Rows are counted from 1, so index 5 is told as row 6. The section call drops the heading
    // line of the text.
    EXPECT_EQ(RefusedValuesText(out, map).section("\r\n", 1),
              "Row 6, column SalesPrice: \"12,5x\"\r\nRow 7, column SalesPrice: \"abc\"");
    // An update rewrites the key in the sheet's letter case but leaves FullName alone. The second
    // N-1 row has no description and does not wipe out "Described", which the new row had also
    // passed on to PODescription. An empty price is stored as 0. "~" stands for null.
    EXPECT_EQ(Rows(*db, "SELECT ProductCode, ProductName, FullName, InvDescription, PODescription, SalesPrice FROM Product "
                        "ORDER BY ProductName"),
              QStringList({"ÄHRE|Ear of wheat|Old||~|12.5", "N-1|First again|First|Described|Described|4",
                           "1001|Second|Second|||0"}));
}

// Under German: a column whose texts are all thousands ("1.500") takes the form the file's other
// number columns tell when they agree; with nothing to tell, or columns telling both, its rows
// are told with the two numbers; a form given (the person's answer) reads them.
TEST_P(ListImportRuns, AColumnNothingOfItsOwnDecidesTakesTheFormOfTheFile)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const ImportTarget t = target("Product", "ProductCode, SalesPrice, YourCost, MaxQuantity", "ProductCode");
    const QStringList captions{"ProductCode", "SalesPrice", "YourCost", "MaxQuantity"};
    const struct {
        const char* what;
        QVector<QVariantList> rows;
        bool undecided;
        // One form per column in the order of the captions; an empty list means that nobody was
        // asked.
        QVector<NumberForm> given;
        QString stored; // code|quantity, or the refusal's line
    } cases[] = {
        {"German prices", {{"Q", "12,50", "", "1.500"}}, false, {}, "Q|1500"},
        {"plain prices", {{"Q", "12.5", "", "1.500"}}, false, {}, "Q|1.5"},
        {"nothing tells", {{"Q", "1500", "", "1.500"}}, true, {}, "Row 1, column MaxQuantity: \"1.500\" reads as 1,5 or as 1500"},
        {"the columns disagree", {{"Q", "12,50", "0.25", "1.500"}}, true, {},
         "Row 1, column MaxQuantity: \"1.500\" reads as 1,5 or as 1500"},
        {"the person's answer", {{"Q", "1500", "", "1.500"}}, true,
         {NumberForm::Own, NumberForm::Own, NumberForm::Own, NumberForm::Comma}, "Q|1500"},
    };
    for (const auto& c : cases) {
        // Empties the table between cases, so that a refused row is recognised by there being
        // nothing stored.
        Exec(*db, "DELETE FROM Product");
        // Asked without the given forms, so the case with the person's answer counts as undecided
        // here too. The answer takes effect in the run below.
        EXPECT_EQ(DecideNumberForms(t, c.rows, captions).undecided.isEmpty(), !c.undecided) << c.what;
        const ImportOutcome out = RunCsvAppend(*db, t, c.rows, captions, 0, {}, c.given);
        // A row refused for its number does not make the run fail; it is reported in the outcome
        // instead.
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        const QStringList stored = Rows(*db, "SELECT ProductCode, MaxQuantity FROM Product");
        EXPECT_EQ(stored.isEmpty() ? RefusedValuesText(out, captions).section("\r\n", 1) : stored.join(""), c.stored) << c.what;
    }
    // What the window asks with.
    const SourceNumberForms undecided = DecideNumberForms(t, {{"Q", "1500", "2.250", "1.500"}}, captions);
    EXPECT_EQ(undecided.undecided, QVector<int>({2, 3}));
    EXPECT_EQ(undecided.example, "2.250");
    EXPECT_EQ(undecided.asPlain, 2.25);
    EXPECT_EQ(undecided.asLocale, 2250);
    // A typed "12.5" tells the file nothing: the quantity is still undecided.
    EXPECT_EQ(DecideNumberForms(t, {{"Q", "12.5", "", "1.500"}}, captions, {{1}}).undecided, QVector<int>({3}));
}

TEST_P(ListImportRuns, UpdateWritesOnlyRowsWhoseKeyIsStored)
{
    addCustomer("C-1");
    const ImportTarget t = customers();
    const QStringList map{"CustomNomer", "Phone1", "Email"};
    // With false, an unknown key is no error: the run succeeds, but no customer is made.
    ImportOutcome out = RunSheetImport(*db, t, {{"nobody", "1", "a@b"}}, map, 0, false);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(Count(*db, "Customer", "Phone1 = '1'"), 0);
    out = RunSheetImport(*db, t, {{"c-1", 555.0, QVariant()}}, map, 0, false);
    ASSERT_TRUE(out.ok);
    // An update run counts its changed rows in added, not in updated as an adding run does.
    EXPECT_EQ(out.added, 1);
    // Looked up by FullName, because the update has rewritten the number from "C-1" to "c-1". The
    // number 555.0 is stored as the text "555", and the missing e-mail as null.
    EXPECT_EQ(Rows(*db, "SELECT CustomNomer, Phone1, Email FROM Customer WHERE FullName = 'C-1'"),
              QStringList({"c-1|555|~"}));
}

// A workbook's customers and vendors are read through a query without FullName; they still get
// it as the list shows it (the number, trimmed), new rows and stored rows that lack it alike.
TEST_P(ListImportRuns, WorkbookCustomersAndVendorsGetTheirFullName)
{
    for (const char* kind : {"Customer", "Vendor"}) {
        const QString number = QString(kind) == "Customer" ? "CustomNomer" : "VendorNomer";
        // The null FullName is set on purpose: it makes this a stored row that the import has to
        // complete.
        Exec(*db, "INSERT INTO " + QString(kind) + " (" + number + ", FullName) VALUES ('Stored', NULL)");
        const ImportTarget t = target(kind, number + ", CompanyName, Phone1", number);
        // The number keeps its outer blanks while FullName is trimmed, so " Birch Ltd " is listed
        // as "Birch Ltd".
        const ImportOutcome out = RunSheetImport(*db, t, {{" Birch Ltd ", "Birch", "1"}, {"Stored", "Kept", "2"}},
                                                 {number, "CompanyName", "Phone1"}, 0, true);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(Rows(*db, "SELECT " + number + ", FullName, CompanyName FROM " + QString(kind) + " WHERE Phone1 IN ('1', '2') "
                            "ORDER BY Phone1"),
                  QStringList({" Birch Ltd |Birch Ltd|Birch", "Stored|Stored|Kept"}))
            << kind;
    }
}

TEST_P(ListImportRuns, ImportAppendsNewNumbersAndKeepsTheOthers)
{
    addCustomer("C-1");
    // "aXb" would match "a_b" if keys were compared with LIKE, where the underscore stands for one
    // character; that row would then be taken for a stored one. "50%" tests the other wildcard.
    addCustomer("aXb");
    const ImportTarget t = customers();
    const QStringList captions{"CustomNomer", "CompanyName", "Nothing", "Phone1"};
    const QString longName = QString(300, 'n');
    const QVector<QVariantList> rows{
        {"O'Brien", "Smith, Jones & Co", "skip", "1"},
        {"c-1", "in use", "", ""},          // stored, other case
        {"50%", longName, "", QVariant()},
        {"a_b", "not like aXb", "", ""},
        {"O'BRIEN", "repeats a new number", "", ""},
        {"", "blank key", "", ""},
    };
    const ImportOutcome out = RunCsvAppend(*db, t, rows, captions, 0);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.added, 3);
    // Positions count from 0 in the rows passed in. Row 1 is stored already, row 4 repeats row 0
    // in another case and row 5 has no key.
    EXPECT_EQ(out.appendedRows, QVector<int>({0, 2, 3}));
    EXPECT_TRUE(out.keptKeyedRows);
    // Sorted by CustomerKey, so the rows come back in the order they were added. An empty phone
    // stays empty text, while a null one stays null.
    EXPECT_EQ(Rows(*db, "SELECT CustomNomer, FullName, Phone1 FROM Customer WHERE CustomNomer IN (?, ?, ?) ORDER BY CustomerKey",
                   {"O'Brien", "50%", "a_b"}),
              QStringList({"O'Brien|O'Brien|1", "50%|50%|~", "a_b|a_b|"}));
    // The name has to be shortened to fit but must not be lost; the exact width is left to the
    // schema. A missing row gives size 0 and fails the first check.
    const int size = Rows(*db, "SELECT CompanyName FROM Customer WHERE CustomNomer = '50%'").value(0).size();
    EXPECT_GT(size, 0);
    EXPECT_LT(size, 300);

    // Only a blank key stays: no warning.
    const ImportOutcome blank = RunCsvAppend(*db, t, {{"", "x", "", ""}, {"NEW", "y", "", ""}}, captions, 0);
    ASSERT_TRUE(blank.ok);
    EXPECT_FALSE(blank.keptKeyedRows);
    EXPECT_EQ(blank.added, 1);
}

TEST_P(ListImportRuns, LineBreaksOfACsvValueAreStoredAsTheFileHasThem)
{
    // Windows files hold multi-line addresses with CR LF; others LF, some a lone CR.
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.csv");
    QFile f(path);
    // Opened without QIODevice::Text, which on Windows would turn the LF of each CR LF into
    // another CR LF and spoil the bytes under test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Number,Company,Comments\r\n"
            "N-1,\"Shop\r\nBack door\",\"one\r\ntwo\r\n\"\r\n"
            "N-2,\"Shop\nBack door\",\"a\rb\"\n");
    // Closing flushes the text to disk before ReadCsvFile opens the same path.
    f.close();
    QString error;
    const auto records = ReadCsvFile(path, &error);
    ASSERT_TRUE(records) << error.toStdString();
    const ImportTarget t = customers();
    const ImportOutcome out = RunCsvAppend(*db, t, CsvGridRows(*records, 1, 3, {0, 0, 0}),
                                           {"CustomNomer", "CompanyName", "Comments"}, 0);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // The same breaks as in the file, with the one at the very end of a value included. A reader
    // or import that evened them out to LF would fail on N-1, and the lone CR of N-2 shows that it
    // does not count as the end of a record.
    const struct {
        const char* number;
        QString company, comments;
    } cases[] = {{"N-1", "Shop\r\nBack door", "one\r\ntwo\r\n"}, {"N-2", "Shop\nBack door", "a\rb"}};
    for (const auto& c : cases) {
        EXPECT_EQ(db->scalar("SELECT CompanyName FROM Customer WHERE CustomNomer = ?", {c.number}).toString(), c.company);
        EXPECT_EQ(db->scalar("SELECT Comments FROM Customer WHERE CustomNomer = ?", {c.number}).toString(), c.comments);
    }
}

TEST_P(ListImportRuns, FailureInTheMiddleWritesNothing)
{
    addCustomer("C-1");
    // The trigger refuses just the number BAD, so the row before it is written first and there is
    // something to roll back. PostgreSQL needs a function for the trigger to call, while SQLite
    // takes the body in the trigger itself.
    if (GetParam() == Engine::SQLite) {
        Exec(*db, "CREATE TRIGGER refuse BEFORE INSERT ON Customer WHEN NEW.CustomNomer = 'BAD' "
                  "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END");
    } else {
        Exec(*db, "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.CustomNomer = 'BAD' THEN "
                  "RAISE EXCEPTION 'refused by trigger'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        Exec(*db, "CREATE TRIGGER refuse BEFORE INSERT ON Customer FOR EACH ROW EXECUTE FUNCTION refuse()");
    }
    const ImportTarget t = customers();
    const int before = Count(*db, "Customer");
    const ImportOutcome append = RunCsvAppend(*db, t, {{"OK-1", "a"}, {"BAD", "b"}}, {"CustomNomer", "CompanyName"}, 0);
    EXPECT_FALSE(append.ok);
    EXPECT_TRUE(append.error.contains("refused by trigger")) << append.error.toStdString();
    // OK-1 went in before the failure but was undone, so it must not be reported as appended.
    EXPECT_TRUE(append.appendedRows.isEmpty());
    // Tests the undoing of an update: C-1 is changed before BAD fails. The row count alone would
    // not show a change left behind, hence the check on the name as well.
    const ImportOutcome add = RunSheetImport(*db, t, {{"C-1", "changed"}, {"BAD", "b"}}, {"CustomNomer", "CompanyName"}, 0, true);
    EXPECT_FALSE(add.ok);
    EXPECT_EQ(Count(*db, "Customer"), before);
    EXPECT_EQ(Count(*db, "Customer", "CompanyName = 'changed'"), 0);
}

TEST_P(ListImportRuns, NumberFromListIdTriesSuffixesWithOneCounterPerRun)
{
    // The candidates L-7 and L-70 are taken as full names, not as numbers, and still count as
    // used.
    addCustomer("X1", "L-7");
    addCustomer("X2", "L-70");
    int counter = 0;
    // Suffixes add up on the same text: L-7 is taken, so 0 is appended; L-70 is taken too, so 1 is
    // appended, and L-701 is free. The counter has moved from 0 to 2.
    EXPECT_EQ(NumberFromCandidate(*db, "Customer", "L-7", counter), std::optional<QString>("L-701"));
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(NumberFromCandidate(*db, "Customer", "Fresh", counter), std::optional<QString>("Fresh"));
    // With the counter at 1000 a taken candidate gets no further suffix, and the caller receives
    // no number instead of a duplicate.
    counter = 1000;
    EXPECT_EQ(NumberFromCandidate(*db, "Customer", "L-7", counter), std::nullopt);

    // An update keyed by ListID whose number comes out empty takes the made number.
    Exec(*db, "UPDATE Customer SET ListID = 'L-7' WHERE CustomNomer = 'X1'");
    // The target is opened with the number as its key and then switched to ListID, a column its
    // query also reads.
    ImportTarget t = customers();
    t.keyField = "ListID";
    const ImportOutcome out = RunSheetImport(*db, t, {{"L-7", ""}}, {"ListID", "CustomNomer"}, 0, false);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // L-7 is this row's own full name and L-70 belongs to X2, so the result is L-701 again. The
    // run starts a counter of its own: the 1000 above has no effect on it. The made number also
    // replaces the full name.
    EXPECT_EQ(Rows(*db, "SELECT CustomNomer, FullName FROM Customer WHERE ListID = 'L-7'"), QStringList({"L-701|L-701"}));
}

} // namespace
