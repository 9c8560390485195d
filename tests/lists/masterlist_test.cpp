// The master lists on the real views: each kind's query in its engine's dialect, the columns
// the rules and the missing template leave, the query with filter and sort, the own location.
#include "listfixture.h"

#include "core/base/inifile.h"
#include "core/data/dialect.h"
#include "lists/columnrules.h"
#include "lists/listsort.h"
#include "lists/listtemplate.h"
#include "lists/masterlist.h"

namespace {

// The visible columns as "Caption:width[:format][:R]" joined by " | ".
QString VisibleColumns(const QVector<ListColumn>& columns)
{
    // A hidden column leaves no trace in the text, so comparing the whole string also proves which
    // columns are hidden. The format is left out when empty: "Type:1400" has neither a format nor
    // right alignment.
    QStringList out;
    for (const ListColumn& c : columns) {
        if (!c.visible)
            continue;
        QString s = c.caption + ':' + QString::number(c.widthTwips);
        if (!c.format.isEmpty())
            s += ':' + c.format;
        if (c.rightAligned)
            s += ":R";
        out << s;
    }
    return out.join(" | ");
}

} // namespace

class MasterListTest : public ListDbTest {};

TEST_P(MasterListTest, EveryKindShowsThePartsHeadingsWithoutATemplate)
{
    seedLists();
    const struct {
        const char* regim;
        const char* columns;
        int rows;
    } cases[] = {
        {"Customer", "Customer:1800 | Company Name:2000 | Total:1000:###,##0.00:R | Type:1400", 3},
        {"Vendor", "Vendor:1800 | Company Name:2000 | Total:1000:###,##0.00:R | Type:1400", 2},
        {"Product",
         "Item:1800 | Description:2000 | SalesPrice:1000:###,##0.00:R | Vend.Price:1000:###,##0.00:R | "
         "YourCost:1000:###,##0.00:R | On_Hand:1000:#0.####:R",
         3},
        {"Warehouse", "Location:7500", 2},
        {"PaymentTerms", "Payment Term:4000", 1},
        {"Comments", "Customer message:6000", 1},
        {"CustomerType", "Description:7500", 2},
        {"JobType", "Description:7500", 1},
        {"CustomerTax", "Tax Code:1000 | Description:2000 | Taxable:-1", 1},
        {"ShipVia", "Shipping method:4000", 1},
        {"PaymentMethod", "Payment Method:4000 | Payment Type:4000", 1},
        {"VendorType", "Description:7500", 1},
    };
    // A kind added to MasterListKinds() stops the test here until it gets its row above. Only the
    // number of kinds is compared, not their names.
    ASSERT_EQ(MasterListKinds().size(), std::size(cases));
    for (const auto& c : cases) {
        const QString sql = MasterListQuery(c.regim, conn->dialect());
        Recordset rs;
        // recordCount() and field(0) below need an open recordset, so the first query the engine
        // refuses ends the test with the engine's own errors.
        ASSERT_TRUE(rs.open(sql, *conn)) << c.regim << ": " << ErrorsText(*conn).toStdString();
        EXPECT_EQ(rs.recordCount(), c.rows) << c.regim;
        // Each list's query names its key CustomerKey, whatever the table calls it; the own key of
        // Warehouse is PKey.
        EXPECT_EQ(rs.field(0).name, "CustomerKey") << c.regim;
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields << rs.field(i).name;
        // Both number formats are the same here, so this table can't tell which column takes
        // which; the rules test below passes two different ones.
        QVector<ListColumn> columns = ApplyColumnRules(fields, MasterListColumnRules(c.regim, "###,##0.00", "###,##0.00"));
        // std::nullopt means that no template row is stored. That isn't the same as a stored empty
        // text, which shows another set of columns.
        ApplyListTemplate(columns, std::nullopt);
        EXPECT_EQ(VisibleColumns(columns).toStdString(), c.columns) << c.regim;
    }
    // The lookup lists' flag: "Yes" for an active row, "No" for an inactive one.
    EXPECT_EQ(fieldOf(MasterListQuery("Warehouse", conn->dialect()) + " order by CustomerKey", "Active"), "Yes,No");
    EXPECT_EQ(fieldOf(MasterListQuery("CustomerTax", conn->dialect()), "Taxable"), "Yes");
}

// Rules are tested on the field name alone: later rules override earlier ones per property.
TEST(MasterListColumnRules, LaterRulesOverrideEarlierOnes)
{
    // The two formats differ to show where each goes: ListPrice takes the first, "#0.00", and
    // Sum_Paid the second, "###,##0.00".
    const auto rules = MasterListColumnRules("Product", "#0.00", "###,##0.00");
    const struct {
        const char* field;
        const char* column;
    } cases[] = {
        {"CustomerKey", "Key:200:hidden"},
        {"KeyCode", "Category:1400"},
        {"MinQuantity", "Sold:-1:R"},               // "Quant" captions it "Sold"
        {"Sum_Paid", "Sum buying:1000:###,##0.00:R"}, // rule 22 after rule 18
        {"Sum_Sale", "Sum_Sale:1000:###,##0.00:R"},
        {"Sum_ToDayReceiv", "Received:1000:#0.####:R"},
        {"Sum_Quantity", "Sold:1000:#0.####:R"},
        {"ListPrice", "Vend.Price:1000:#0.00:R"},
        {"Vendor_Name", "Description:2000"},
        {"TaxInv", "TaxInv:-1:hidden"},
        {"ProdType", "ProdType:-1:hidden"},
        {"IType", "Type:1000"},
        {"Allocated", "Allocated:1000:R"},
        {"ProductCode", "ProductCode:-1"},
        {" Department ", "Category:1400"},
        {"department", "department:-1"}, // "is" keeps letter case
    };
    for (const auto& c : cases) {
        // ProductCode shows what is left without a matching rule: the field's own name as caption,
        // the width -1, and visible. Hidden columns are printed here too, with ":hidden" last.
        const ListColumn col = ApplyColumnRules(c.field, rules);
        QString s = col.caption + ':' + QString::number(col.widthTwips);
        if (!col.format.isEmpty())
            s += ':' + col.format;
        if (col.rightAligned)
            s += ":R";
        if (!col.visible)
            s += ":hidden";
        EXPECT_EQ(s.toStdString(), c.column) << c.field;
    }
    // Kind-dependent rules.
    EXPECT_EQ(ApplyColumnRules("CustomNomer", MasterListColumnRules("Customer", "", "")).caption, "Customer #");
    EXPECT_EQ(ApplyColumnRules("CustomNomer", rules).caption, "Item");
    EXPECT_EQ(ApplyColumnRules("CompanyName", MasterListColumnRules("Vendor", "", "")).caption, "Company Name");
    EXPECT_EQ(ApplyColumnRules("KeyCode", MasterListColumnRules("Customer", "", "")).caption, "Type");
}

// The query a list opens: filter and a sort that names a column of the query; a sort text
// that does not is refused and the list comes in the order of its keys, tables intact.
TEST_P(MasterListTest, QueryWithFilterAndSortAndARefusedSort)
{
    seedLists();
    const QString base = MasterListQuery("Customer", conn->dialect());
    const QStringList columns = QueryColumns(*conn, base);
    // ASSERT keeps first() and last() below off an empty list. PostgreSQL folds unquoted names to
    // lower case, so the last name is compared without regard to case.
    ASSERT_EQ(columns.size(), 19);
    EXPECT_EQ(columns.first(), "CustomerKey");
    EXPECT_EQ(columns.last().toLower(), "jobenddate");

    const QString sort = SortClause("fullname", true, columns);
    const QString sql = MasterListSql(base, " CompanyName LIKE '%o%'", sort);
    // The text is cut after " Where "; the blank left at its start is the filter's own. The key
    // follows the sort so that equal names still come in a fixed order.
    EXPECT_EQ(sql.section(" Where ", 1).toLower().toStdString(), " companyname like '%o%' order by fullname desc, customerkey");
    EXPECT_EQ(fieldOf(sql, "FullName"), QString::fromUtf8("ábel,Zeller,O'Brien"));

    // A sort text must be the whole name of a column. "1" would be valid SQL, a column's position,
    // and "FullName Desc" carries a direction that belongs in the second argument; both are
    // refused like the rest.
    for (const char* bad : {"FullName; DROP TABLE Product", "Nope", "FullName Desc", "1", "(select 1)"}) {
        const QString refused = SortClause(bad, false, columns);
        EXPECT_EQ(refused, "") << bad;
        EXPECT_EQ(MasterListSql(base, "", refused), base + " Order by CustomerKey") << bad;
    }
    EXPECT_EQ(conn->scalar("select count(*) from Product").toInt(), 3);
    // A key as the fourth argument narrows the list to that customer, and only while a balance is
    // due; the text then ends without an Order by.
    EXPECT_EQ(MasterListSql(base, "", "", 2), base + " Where BalanceDue>0 and CustomerKey=2");
}

TEST_P(MasterListTest, OwnLocationAndStatementCaptions)
{
    // seedLists() isn't called, since the own location is wanted in an empty table.
    EXPECT_EQ(conn->scalar("select count(*) from Warehouse").toInt(), 0);
    AddOwnLocation(*DbConnection);
    EXPECT_EQ(fieldOf(MasterListQuery("Warehouse", conn->dialect()), "FullName"), "_Wrenfold");

    SeedStatementCaptions("Customer");
    EXPECT_EQ(ReadIniString(MainIniPath(), "Customer", "Label6", ""), "Statement");
    EXPECT_EQ(ReadIniString(MainIniPath(), "Customer", "Label2", ""), "Begining balance:");
    WriteIniString(MainIniPath(), "Vendor", "Label6", "Account");
    SeedStatementCaptions("Vendor");
    // The default "none" tells a missing key from one stored empty.
    EXPECT_EQ(ReadIniString(MainIniPath(), "Vendor", "Label0", "none"), "none") << "another Label6 writes nothing";
}

STOCKLANE_BOTH_ENGINES(MasterListTest);
