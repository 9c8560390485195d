// The schema catalogue: columns and kinds other parts rely on, the DDL and script it yields,
// the script splitter, and the answers it gives the data layer.
#include "core/data/dialect.h"
#include "database/schema.h"
#include "database/schemacatalog.h"
#include "database/viewregistry.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Checks the schema catalogue and the SQL made from it purely in memory, without opening a
// connection. Columns are turned into short texts such as "text30" by describe, which takes the
// kind from kindName, so a wrong kind, size or default shows in one line. Later tests put
// questions to a SchemaCatalog, compare the statements for the two dialects, and split the
// generated script back into the PostgreSQL statements it was made from. The tests share no
// changing state, so their order does not matter.
QString kindName(ColumnKind k)
{
    // There is no default label, so a compiler can warn when a kind is added to the enum but not
    // here.
    switch (k) {
    case ColumnKind::Key: return "key";
    case ColumnKind::Integer: return "integer";
    case ColumnKind::Number: return "number";
    case ColumnKind::YesNo: return "yesno";
    case ColumnKind::Date: return "date";
    case ColumnKind::Text: return "text";
    case ColumnKind::Memo: return "memo";
    case ColumnKind::Bytes: return "bytes";
    }
    return "?";
}

QString describe(const QString& table, const QString& column)
{
    const CatalogTable* t = FindCatalogTable(table);
    if (!t)
        return "no table";
    const CatalogColumn* c = t->column(column);
    if (!c)
        return "no column";
    QString s = kindName(c->kind);
    if (c->kind == ColumnKind::Text)
        s += QString::number(c->size);
    // Only a default written in the catalogue appears here. Yes/No columns read plain "yesno"
    // although their DDL carries DEFAULT 0, as the PrintItemsGroup check in the DDL test shows.
    if (!c->defaultValue.isEmpty())
        s += "=" + c->defaultValue;
    return s;
}

TEST(SchemaCatalog, ColumnsHaveTheKindsOtherPartsRelyOn)
{
    struct Case {
        const char* table;
        const char* column;
        const char* expected;
    };
    // OrderDetail.OrdDetKey is expected as a plain integer despite its name: it is not its table's
    // generated key. Sizes are part of the expectation, so widening a column in the catalogue
    // means changing its line here.
    const Case cases[] = {
        {"Invoice", "InvKey", "key"},
        {"Invoice", "InvNomer", "text30"},
        {"Invoice", "Date", "date"},
        {"Invoice", "TaxRate2", "number"},
        {"Invoice", "CalcTax", "yesno"},
        {"Invoice", "OrdKey", "integer"},
        {"Invoice", "Comments", "memo"},
        // The sales editor binds the same columns in all three headers.
        {"SOrder", "TxnType", "integer"},
        {"SOrder", "OrdNomer", "text255"},
        {"Estimate", "TaxCodeCust", "integer"},
        {"Estimate", "TOBEPRINTED", "yesno"},
        {"Invoice", "Tobeemailed", "yesno"},
        {"Invoice", "signature", "memo"},
        {"Invoice", "POrder", "text50"},
        {"OrderDetail", "OrdDetKey", "integer"},
        {"EstimateDetail", "PrintItemsGroup", "yesno"},
        {"InvoiceDetail", "Warranty", "text50"},
        {"Receiver", "Terms", "text50"},
        {"Receiver", "ShipTo4", "text100"},
        {"Receiver", "DateRequired", "date"},
        {"Receiver", "ReceivedOn", "date"},
        {"Receiver", "Tax2", "number"},
        {"ReceiverDetail", "Transfer", "integer=0"},
        {"ReceiverDetail", "ProductCode", "text50"},
        {"ReceiverDetail", "PrintItemsGroup", "yesno"},
        {"POrder", "Salesperson", "text50"},
        {"POrder", "Statement", "memo"},
        {"Payment", "TemplateKey", "integer"},
        {"PaymentVen", "cc", "text255"},
        {"PaymentDetailVen", "Payment", "text20"},
        {"Product", "Stock", "number"},
        {"Product", "PaymentMethod", "integer"},
        {"Product", "NonStock", "yesno"},
        {"Product", "InvDescription", "text255"},
        {"Customer", "ShortName", "text50"},
        {"Customer", "CurrBalance", "number"},
        {"Customer", "SalesTaxCode", "integer"},
        {"Vendor", "Web", "text255"},
        {"Vendor", "JobEndDate", "date"},
        {"Vendor", "CreditLimit", "number"},
        {"Vendor", "ResaleNumber", "text50"},
        {"Vendor", "Type", "text50"},
        {"Vendor", "CustomerType", "integer"},
        {"PaymentTerms", "DateDriven", "yesno"},
        {"Company", "TaxHead", "text50"},
        {"Company", "BarCode", "integer"},
        {"Users", "AdjustingNew", "yesno"},
        {"Template", "TemplatePrint", "memo"},
        {"ImageP", "ImageI", "bytes"},
        {"ItemType", "iType", "text50"},
        {"LastNum", "WorkOrder", "text30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.table, c.column), c.expected) << c.table << "." << c.column;
}

TEST(SchemaCatalog, KeysAreFirstColumnsExceptLastNum)
{
    SchemaCatalog catalog;
    // The lower-case "invoice" shows that lookup ignores letter case. An empty answer covers three
    // situations: a table without a key (LastNum), a view (Stock) and an unknown name.
    const std::pair<const char*, const char*> keys[] = {
        {"invoice", "InvKey"}, {"ReceiverDetail", "RecDetKey"}, {"Status", "StatusCode"}, {"ProductSet", "Pkey"},
        {"LastNum", ""},       {"Stock", ""},                   {"NoSuchTable", ""},
    };
    for (const auto& [table, key] : keys)
        EXPECT_EQ(catalog.keyColumn(table), key) << table;
    // Starts at the second column, so a table may have its key first or have none, but a key
    // further along fails.
    for (const CatalogTable& t : CatalogTables())
        for (qsizetype i = 1; i < t.columns.size(); ++i)
            EXPECT_NE(t.columns.at(i).kind, ColumnKind::Key) << t.name.toStdString();
}

TEST(SchemaCatalog, ColumnNamesAreUniqueWithinATable)
{
    for (const CatalogTable& t : CatalogTables()) {
        // Made anew for each table, because the same column name in two tables is normal.
        QSet<QString> seen;
        for (const CatalogColumn& c : t.columns) {
            // Compared in lower case because neither engine tells unquoted names apart by case:
            // "Date" and "DATE" in one table would make CREATE TABLE fail.
            EXPECT_FALSE(seen.contains(c.name.toLower())) << t.name.toStdString() << "." << c.name.toStdString();
            seen.insert(c.name.toLower());
        }
    }
}

TEST(SchemaCatalog, ShortDescriptionVariantOnlyNarrowsItemDescriptions)
{
    const auto& standard = CatalogTables(TableVariant::Standard);
    const auto& narrow = CatalogTables(TableVariant::ShortDescriptions);
    // Tables and columns are paired by position below, so the lists must be equally long before
    // narrow is indexed with standard's numbers.
    ASSERT_EQ(standard.size(), narrow.size());
    QStringList differing;
    // Collects each column whose size differs, written with its narrow size, so the single
    // comparison below catches both a missing change and an extra one.
    for (qsizetype t = 0; t < standard.size(); ++t)
        for (qsizetype c = 0; c < standard[t].columns.size(); ++c)
            if (standard[t].columns[c].size != narrow[t].columns[c].size)
                differing << standard[t].name + "." + standard[t].columns[c].name + "="
                                 + QString::number(narrow[t].columns[c].size);
    // Product.InvDescription is 255 long in the standard variant, as the table of kinds above
    // expects, and 50 here. The names follow catalogue order.
    EXPECT_EQ(differing.join(' '), "Product.InvDescription=50 Product.PODescription=50");
}

TEST(SchemaCatalog, AnswersTheDataLayer)
{
    SchemaCatalog catalog;
    // Spelling given back for names PostgreSQL folds to lower case: tables, columns, view columns.
    const std::pair<const char*, const char*> spellings[] = {
        {"receiverdetail", "ReceiverDetail"}, {"todayreceiv", "ToDayReceiv"}, {"on_hand", "On_Hand"},
        {"sallocated", "sAllocated"},         {"vendor_name", "Vendor_Name"}, {"nosuchname", ""},
    };
    for (const auto& [folded, spelling] : spellings)
        EXPECT_EQ(catalog.canonicalName(folded), spelling) << folded;

    auto info = catalog.column("invoice", "DATE");
    // Asserted because the next line reads through info, which is empty when the column is not
    // known.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, FieldType::Date);
    info = catalog.column("Product", "FullName");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, FieldType::Text);
    EXPECT_EQ(info->definedSize, 255);
    EXPECT_FALSE(catalog.column("Product", "NoSuchColumn"));

    // View columns taken straight from a table carry its kind; computed ones are unknown.
    info = catalog.column("InvReport", "DateEdit");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, FieldType::Date);
    info = catalog.column("Stock", "CompanyName");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->definedSize, 255);
    // The catalogue knows how On_Hand is spelt, as tested above, but not its type: a known name
    // does not promise a known type.
    EXPECT_FALSE(catalog.column("Stock", "On_Hand"));

    // By name alone: one kind everywhere answers, the larger size when sizes differ.
    info = catalog.columnByName("datereceived");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, FieldType::Date);
    info = catalog.columnByName("Description");
    // Without a table name the answer must hold wherever the column occurs, so callers have to
    // expect an empty result even for a name that exists.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, FieldType::Text);
    EXPECT_EQ(info->definedSize, 255);
    // Comments is a long text in documents and a text in the lookup of remarks: same kind.
    EXPECT_TRUE(catalog.columnByName("Comments"));
    // Customer is a table's key reference (integer) everywhere it is a column.
    info = catalog.columnByName("customer");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, FieldType::Integer);
    // Taxable is "Y"/"N" text on lines but Yes/No in SalesTaxCode: ambiguous.
    EXPECT_FALSE(catalog.columnByName("Taxable"));
}

TEST(SchemaCatalog, DdlUsesEachEnginesTypes)
{
    const QStringList lite = TableStatements(Dialect::forKind(1));
    const QStringList pg = TableStatements(Dialect::forKind(2));
    // Both engines must get the same number of statements; a table or index made for only one of
    // them would break this.
    ASSERT_EQ(lite.size(), pg.size());
    // filter matches any part of a statement, so the space after the table name keeps out tables
    // whose names merely begin the same way. If nothing matches, value(0) is empty and the checks
    // below fail.
    const QString liteDetail = lite.filter("CREATE TABLE ReceiverDetail ").value(0);
    EXPECT_TRUE(liteDetail.contains("RecDetKey INTEGER PRIMARY KEY AUTOINCREMENT")) << liteDetail.toStdString();
    // The \b ends the number after 0, so a default such as 05 would not pass.
    EXPECT_TRUE(liteDetail.contains(QRegularExpression("Transfer INTEGER DEFAULT 0\\b")));
    // SQLite ignores letter case through the column's collation, PostgreSQL through the citext
    // type checked further down.
    EXPECT_TRUE(liteDetail.contains(QRegularExpression("ProductCode VARCHAR\\(50\\) COLLATE NOCASE")));
    const QString pgDetail = pg.filter("CREATE TABLE ReceiverDetail ").value(0);
    // BY DEFAULT lets an insert supply its own key value, which GENERATED ALWAYS would refuse.
    EXPECT_TRUE(pgDetail.contains("RecDetKey integer GENERATED BY DEFAULT AS IDENTITY")) << pgDetail.toStdString();
    EXPECT_TRUE(pgDetail.contains("ToDayReceiv double precision"));
    EXPECT_TRUE(pgDetail.contains("PrintItemsGroup smallint NOT NULL DEFAULT 0"));
    EXPECT_TRUE(pg.filter("CREATE TABLE LastNum ").value(0).contains("InvNomer citext"));
    // LastNum has no key column, so nothing in it may be generated.
    EXPECT_FALSE(pg.filter("CREATE TABLE LastNum ").value(0).contains("IDENTITY"));
    // Unlike filter, contains on a list compares whole statements, so this fixes the index columns
    // and their order too. Changing the index in the catalogue means changing this text.
    EXPECT_TRUE(pg.contains("CREATE INDEX ReceiverDetail_Stock ON ReceiverDetail (ProductKey, Warehouse, Status, "
                            "Transfer, ToDayReceiv, Costs)"));
    EXPECT_TRUE(lite.contains("CREATE UNIQUE INDEX Invoice_InvNomer ON Invoice (InvNomer)"));
}

TEST(SchemaCatalog, ScriptIsExtensionTablesIndexesAndAFinalLineBreak)
{
    const QString script = TableScriptText();
    // The extension has to come first, because the tables after it already use citext as a column
    // type.
    EXPECT_TRUE(script.startsWith("CREATE EXTENSION IF NOT EXISTS citext;\nCREATE TABLE Invoice ("));
    EXPECT_TRUE(script.endsWith(");\n"));
    // The script holds structure only. Views and default rows are made by separate steps,
    // CreateViews and SeedLookupTables.
    EXPECT_FALSE(script.contains("CREATE VIEW"));
    EXPECT_FALSE(script.contains("INSERT"));
    const QStringList statements = SplitSqlScript(script.chopped(1)); // as the new-database command reads it
    // The extra one is the CREATE EXTENSION line, which TableStatements does not return.
    EXPECT_EQ(statements.size(), 1 + TableStatements(Dialect::forKind(2)).size());
    // Equal last statements show that the final semicolon is taken off and leaves no empty
    // statement behind it.
    EXPECT_EQ(statements.last(), TableStatements(Dialect::forKind(2)).last());
}

TEST(SchemaCatalog, SplitsScriptsOutsideQuotesAndComments)
{
    struct Case {
        const char* script;
        QStringList expected;
    };
    // Empty statements vanish, outer blanks are trimmed and comments are dropped, while quoted
    // text stays as written. In 'it''s; fine' the doubled quote does not end the string, so the
    // semicolon after it does not split.
    const Case cases[] = {
        {"a; b;", {"a", "b"}},
        {"a;\n\n;  b  ", {"a", "b"}},
        {"insert into t values ('x;y'); c", {"insert into t values ('x;y')", "c"}},
        {"select 'it''s; fine'; d", {"select 'it''s; fine'", "d"}},
        {"select \"odd;name\" from t", {"select \"odd;name\" from t"}},
        {"a -- note; not a break\n; b", {"a", "b"}},
        {"a /* one; two */ ; b", {"a", "b"}},
        {"", {}},
    };
    // An empty script must give an empty list, not a list with one empty statement.
    for (const Case& c : cases)
        EXPECT_EQ(SplitSqlScript(c.script), c.expected) << c.script;
}

} // namespace
