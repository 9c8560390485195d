// The old-database import on every pair of engines: the copy by name of the nine lists, the
// on-hand query and the opening receipt.
#include "importfixture.h"
#include "interop/olddatabaseimport.h"

#include "core/data/dialect.h"
#include "lists/documentlist.h"
#include "support/localescope.h"

#include <QDate>

namespace {

class OldDatabaseCopy : public ImportPairTest {};
STOCKLANE_ENGINE_PAIRS(OldDatabaseCopy);

TEST_P(OldDatabaseCopy, AddsTheNamesTheTargetLacksAndLeavesItsRowsAlone)
{
    Connection& s = *source;
    Connection& t = *target;
    // Both start with the standard lists ("Commercial", "UPS", "_Wrenfold", the comments),
    // which the copy finds in the target.
    Exec(t, "insert into Customer (CustomNomer, FullName, Phone1) values ('A', 'Acme', '111')");
    Exec(t, "insert into Customer (CustomNomer, FullName) values ('H', 'ÄHRE')");
    Exec(t, "insert into Customer (CustomNomer, FullName) values ('X', 'axb')");
    Exec(t, "insert into Template (FormName, TemplateName) values ('Invoice', 'Target Tpl')");

    Exec(s, "insert into CustomerType (CustomerType, FullName) values ('wholesale', 'wholesale')");
    Exec(s, "insert into CustomerType (CustomerType, FullName) values ('commercial', 'commercial')");
    Exec(s, "insert into Customer (CustomNomer, FullName, Phone1) values ('A2', 'ACME', '999')");
    Exec(s, "insert into Customer (CustomNomer, FullName) values ('H2', 'Ähre')");
    Exec(s, "insert into Customer (CustomerKey, CustomNomer, FullName, CustomerType, Phone1) "
            "values (500, 'O1', 'O''Brien', 7, '555')");
    Exec(s, "insert into Customer (CustomNomer, FullName) values ('P', '100% Cotton')");
    Exec(s, "insert into Customer (CustomNomer, FullName) values ('U', 'a_b')");
    Exec(s, "insert into Customer (CustomNomer, FullName) values ('Z', 'Zoë')");
    Exec(s, "insert into Customer (CustomNomer, FullName) values ('B', '   ')");
    Exec(s, "insert into Customer (CustomNomer) values ('N')");
    // A column the target lacks.
    Exec(s, "alter table Vendor add column Extra varchar(20)");
    Exec(s, "insert into Vendor (VendorNomer, FullName, Extra) values ('V', 'Vend One', 'x')");
    AddItem(s, "Bolt", 2.5);
    // VendorType stays empty; the tables after it are still copied.
    Exec(s, "insert into Warehouse (FullName) values ('North')");
    Exec(s, "insert into Warehouse (FullName) values ('_WRENFOLD')");
    Exec(s, "insert into ShipMethod (ShippingMethod) values ('ups')");
    // Older shapes: Comments.Inactive takes Null, Template lacks TemplateScreen and Inactive.
    if (GetParam().source == Engine::SQLite) {
        Exec(s, "PRAGMA legacy_alter_table=ON"); // leaves the views' texts alone
        Exec(s, "alter table Comments rename to OldComments");
        Exec(s, "create table Comments (PKey INTEGER PRIMARY KEY AUTOINCREMENT, Comments VARCHAR(255), Inactive INTEGER)");
        Exec(s, "alter table Template rename to OldTemplate");
        Exec(s, "create table Template (PKey INTEGER PRIMARY KEY AUTOINCREMENT, FormName VARCHAR(50), "
                "TemplateName VARCHAR(100), TemplatePrint TEXT)");
    } else {
        Exec(s, "alter table Comments alter column Inactive drop not null");
        Exec(s, "alter table Template drop column TemplateScreen");
        Exec(s, "alter table Template drop column Inactive");
    }
    // A Null value is not written: the target's default fills the column.
    Exec(s, "insert into Comments (Comments, Inactive) values ('Call first', NULL)");
    // Two templates of one name: the first counts; the target's own name blocks the source's.
    Exec(s, "insert into Template (FormName, TemplateName, TemplatePrint) values ('Invoice', 'Invoice A', 'first')");
    Exec(s, "insert into Template (FormName, TemplateName, TemplatePrint) values ('Order', 'invoice a', 'second')");
    Exec(s, "insert into Template (FormName, TemplateName) values ('Order', 'TARGET TPL')");

    const OldImportOutcome out = CopyOldDatabaseLists(s, t);
    ASSERT_TRUE(out.ok) << out.table.toStdString() << ": " << out.error.toStdString();
    EXPECT_EQ(out.added, QVector<int>({1, 0, 4, 1, 1, 1, 1, 0, 1}));

    EXPECT_EQ(Rows(t, "select CustomerType from CustomerType order by PKey"),
              QStringList({"Commercial", "NonProfit", "Residential", "wholesale"}));
    EXPECT_EQ(Rows(t, "select FullName, CustomNomer, Phone1, CustomerType from Customer order by CustomerKey"),
              QStringList({"Acme|A|111|~", "ÄHRE|H|~|~", "axb|X|~|~", "O'Brien|O1|555|7", "100% Cotton|P|~|~",
                           "a_b|U|~|~", "Zoë|Z|~|~"}));
    // The source's key is never written: the target numbers the row itself.
    EXPECT_LT(t.scalar("select CustomerKey from Customer where FullName = ?", {"O'Brien"}).toInt(), 500);
    EXPECT_EQ(Rows(t, "select FullName, VendorNomer from Vendor"), QStringList({"Vend One|V"}));
    EXPECT_EQ(Rows(t, "select FullName, YourCost from Product"), QStringList({"Bolt|2.5"}));
    EXPECT_EQ(Rows(t, "select FullName from Warehouse order by PKey"), QStringList({"_Wrenfold", "North"}));
    EXPECT_EQ(Rows(t, "select Comments, Inactive from Comments where Comments = 'Call first'"),
              QStringList({"Call first|0"}));
    EXPECT_EQ(Count(t, "ShipMethod"), 5);
    EXPECT_EQ(Rows(t, "select TemplateName, FormName, TemplatePrint, Inactive from Template order by PKey"),
              QStringList({"Target Tpl|Invoice|~|0", "Invoice A|Invoice|first|0"}));
}

// A number an older database keeps as text (SQLite keeps "12,5" as written in a number column)
// is read as a file's number: the plain form, else the person's locale's; a text that is no
// number in the locale is told by table, column and text, and nothing is copied.
TEST_P(OldDatabaseCopy, ANumberKeptAsTextIsReadAsTheLocaleWritesItOrTold)
{
    if (GetParam().source != Engine::SQLite)
        GTEST_SKIP() << "a PostgreSQL number column holds no text";
    Exec(*source, "insert into Product (FullName, ProductCode, SalesPrice, YourCost, ProdType) values "
                  "('Bolt', 'Bolt', '12,5', ' 3.75 ', 2)");
    ASSERT_EQ(Rows(*source, "select typeof(SalesPrice) from Product where FullName = 'Bolt'"), QStringList({"text"}));
    {
        LocaleScope c(QLocale::c());
        const OldImportOutcome out = CopyOldDatabaseLists(*source, *target);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.table, "Product");
        EXPECT_EQ(out.error, "Column SalesPrice: the value \"12,5\" is no number.");
        EXPECT_EQ(Count(*target, "Product"), 0);
    }
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const OldImportOutcome out = CopyOldDatabaseLists(*source, *target);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(Rows(*target, "select FullName, SalesPrice, YourCost from Product"), QStringList({"Bolt|12.5|3.75"}));
}

TEST_P(OldDatabaseCopy, EmptySourceAddsNothing)
{
    const OldImportOutcome out = CopyOldDatabaseLists(*source, *target);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.added, QVector<int>(9, 0));
}

TEST_P(OldDatabaseCopy, FailingTableRollsEveryTableBack)
{
    Exec(*source, "insert into Customer (CustomNomer, FullName) values ('C', 'Copied first')");
    Exec(*source, "insert into Template (FormName, TemplateName) values ('Invoice', 'Tpl')");
    Exec(*target, "drop table Template");
    const OldImportOutcome out = CopyOldDatabaseLists(*source, *target);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.table, "Template");
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(Count(*target, "Customer"), 0);
    EXPECT_EQ(target->transactionDepth(), 0);
}

// A view that never ends, under the name of a table the import reads: refused by its name,
// before a row is read (the same text on both engines).
QString EndlessView(const QString& name, const QString& columns)
{
    return "create view " + name + " as with recursive n(i) as (select 1 union all select i + 1 from n) select "
           + columns + " from n";
}

TEST_P(OldDatabaseCopy, AViewInPlaceOfATableIsRefusedByItsNameAndAnImportReadsBoundedRows)
{
    Exec(*source, "insert into Customer (CustomNomer, FullName) values ('C', 'Kept out')");
    Exec(*source, "drop table Comments");
    Exec(*source, EndlessView("Comments", "i as PKey, 'Note ' || i as Comments"));
    OldImportOutcome out = CopyOldDatabaseLists(*source, *target);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.table, "Comments");
    EXPECT_EQ(out.error, "Comments of the source database is no table (a view, or missing); only tables are read.");
    EXPECT_EQ(Count(*target, "Customer"), 0);

    // More rows than one import reads: refused, nothing written.
    Exec(*source, "drop view Comments");
    Exec(*source, "create table Comments (PKey integer primary key, Comments varchar(255))");
    for (int i = 0; i < 30; ++i)
        Exec(*source, QString("insert into Vendor (VendorNomer, FullName) values ('%1', 'Vendor %1')").arg(i));
    out = CopyOldDatabaseLists(*source, *target, 25);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.table, "Vendor");
    EXPECT_EQ(out.error, "The source database holds more than 25 rows in the tables the import reads; one import reads "
                         "at most that many.");
    EXPECT_EQ(Count(*target, "Customer") + Count(*target, "Vendor"), 0);
    out = CopyOldDatabaseLists(*source, *target, 1000);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(Count(*target, "Vendor"), 30);
}

// The stock of the source: items on two named locations and on one without a name, with lines
// that do not count (returned) and counting ones without a status.
struct SourceStock {
    long north = 0, south = 0, nameless = 0;
};

SourceStock AddSourceStock(Connection& s)
{
    SourceStock k;
    k.north = AddLocation(s, "North");
    k.south = AddLocation(s, "South");
    k.nameless = AddLocation(s, "   ");
    // Items in another order than the target's, so that the keys differ.
    const long gear = AddItem(s, "Gear", QVariant(QMetaType(QMetaType::Double)));
    const long washer = AddItem(s, "Washer", 0.1);
    const long nut = AddItem(s, "Nut", 0.5);
    const long bolt = AddItem(s, "Bolt", 2.5, true);
    const long blank = AddItem(s, "  ", 1);
    Receive(s, bolt, k.north, 10);
    Issue(s, bolt, k.north, 3);
    Receive(s, bolt, k.north, 5, 2); // returned: does not count
    Receive(s, bolt, k.south, 4, QVariant());
    Receive(s, nut, k.north, 2);
    Issue(s, nut, k.north, 2, QVariant());
    Issue(s, washer, k.south, 5);
    Receive(s, gear, k.nameless, 3);
    Receive(s, blank, k.north, 9);
    return k;
}

TEST_P(OldDatabaseCopy, OnHandQueryGivesTheAmountOnOneLocation)
{
    const SourceStock k = AddSourceStock(*source);
    struct Case {
        long location;
        QStringList rows; // item|on location, of the non-zero ones
    };
    const Case cases[] = {
        {k.north, {"  |9", "Bolt|7"}},
        {k.south, {"Bolt|4", "Washer|-5"}},
        {k.nameless, {"Gear|3"}},
        {1, {}},
    };
    const QString sql = "select FullName, On_Location from (" + OnHandQueryText(source->dialect())
                        + ") q where On_Location <> 0 order by FullName";
    for (const Case& c : cases)
        EXPECT_EQ(Rows(*source, sql, {qlonglong(c.location), qlonglong(c.location)}), c.rows) << c.location;
}

class OpeningReceipt : public ImportPairTest {};
STOCKLANE_ENGINE_PAIRS(OpeningReceipt);

TEST_P(OpeningReceipt, BooksTheSourceStockOnTheTargetItemsAndLocations)
{
    Connection& t = *target;
    AddItem(t, "Zed", 1);
    AddItem(t, "bolt", 9); // the source's "Bolt", under another key and letter case
    Exec(t, "insert into Receiver (ReceiverNomer) values ('0000001')");
    AddSourceStock(*source);
    ASSERT_TRUE(CopyOldDatabaseLists(*source, t).ok);

    const QDate today = QDate::currentDate();
    const OpeningReceiptOutcome out = WriteOpeningReceipt(*source, t, today);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.number, "0000002"); // the first free number, claimed
    EXPECT_EQ(out.lines, 4);
    EXPECT_DOUBLE_EQ(out.total, 7 * 2.5 + 4 * 2.5 - 5 * 0.1);

    EXPECT_EQ(Rows(t, "select ReceiverNomer, KeyCode, Subtotal, Total, Vendor, TxnType from Receiver where ReceiverKey > 1"),
              QStringList({QString("0000002|Initial receiving|%1|%1|~|0").arg(27.0)}));
    // A receipt of goods: the Receiving list shows it.
    const DocumentListKind* receipts = DocumentListKindFor("Receiver");
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(Rows(t, "select InvNomer, KeyCode from (" + DocumentListSql(*receipts, "", 0, "") + ") q"),
              QStringList({"0000002|Initial receiving"}));
    EXPECT_EQ(t.scalar("select Date from Receiver where ReceiverNomer = '0000002'").toDateTime().date(), today);
    EXPECT_EQ(t.scalar("select ReceiverNomer from LastNum").toString(), "0000002");
    // item (target's name) | code | description | taxable | amount | price | costs | extention | location
    EXPECT_EQ(Rows(t, "select p.FullName, d.ProductCode, d.Description, d.Taxable, d.ToDayReceiv, d.UnitPrice, "
                      "d.Costs, d.Extention, coalesce(w.FullName, '-') from ReceiverDetail d "
                      "join Product p on p.ProductKey = d.ProductKey left join Warehouse w on w.PKey = d.Warehouse "
                      "where d.ReceiverNomer = '0000002' order by p.FullName, d.ToDayReceiv"),
              QStringList({"bolt|Bolt|Bolt desc|Y|4|2.5|2.5|10|South", "bolt|Bolt|Bolt desc|Y|7|2.5|2.5|17.5|North",
                           "Gear|Gear|Gear desc|N|3|~|~|0|-", "Washer|Washer|Washer desc|N|-5|0.1|0.1|-0.5|South"}));
    // The Stock view of the target shows the stock.
    EXPECT_EQ(Rows(t, "select FullName, On_Hand from Stock where On_Hand <> 0 order by FullName"),
              QStringList({"bolt|11", "Gear|3", "Washer|-5"}));
}

TEST_P(OpeningReceipt, WithoutStockIsWrittenEmpty)
{
    ASSERT_TRUE(CopyOldDatabaseLists(*source, *target).ok);
    const OpeningReceiptOutcome out = WriteOpeningReceipt(*source, *target, QDate(2024, 2, 29));
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.lines, 0);
    EXPECT_EQ(Rows(*target, "select ReceiverNomer, Subtotal, Total from Receiver"), QStringList({"0000001|0|0"}));
    EXPECT_EQ(Count(*target, "ReceiverDetail"), 0);
}

TEST_P(OpeningReceipt, AStockViewWithoutEndIsReadOnlyUpToTheCap)
{
    // A server plans the join itself: should a plan ever read the whole view first, the
    // test fails by the server's timeout instead of hanging.
    if (GetParam().source == Engine::PostgreSQL)
        Exec(*source, "set statement_timeout = '30s'");
    AddLocation(*source, "North");
    Exec(*source, "drop view Stock");
    Exec(*source, EndlessView("Stock", "i as CustomerKey, 'Item ' || i as FullName, 'x' as CompanyName, 0 as ListPrice, "
                                        "1 as YourCost, 0 as SalesPrice, 1 as On_Hand, 0 as Taxable"));
    const OpeningReceiptOutcome out = WriteOpeningReceipt(*source, *target, QDate::currentDate(), 5000);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, "The source database holds more than 5000 rows in the tables the import reads; one import "
                         "reads at most that many.");
    EXPECT_EQ(Count(*target, "Receiver"), 0);
}

TEST_P(OpeningReceipt, SourceWithoutStockViewWritesNothing)
{
    Exec(*source, "drop view Stock");
    const OpeningReceiptOutcome out = WriteOpeningReceipt(*source, *target, QDate::currentDate());
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(Count(*target, "Receiver"), 0);
}

} // namespace
