// What the data commands hand the import window per command and kind, and on both engines
// every export and destination query they build opens on a company database.
#include "listfixture.h"

#include "lists/listexchange.h"

// No database is needed here: each row calls one builder, and the members it returns are compared
// with fixed text and numbers. The destination query is matched by its start only; endings that
// differ between builders are checked after the loop.
TEST(ListExchange, ImportMembersPerCommand)
{
    struct Case {
        ImportMembers members;
        const char* regim;
        // Compared with pbUpdXls. The rows expect 0 from both append builders, 1 from the update
        // builder and 2 from the accounting one.
        long mode;
        const char* firstColumns; // the start of the destination query
        // The expected text stops right after an opening quote, so the seek query is a prefix: it
        // can run only once a key value and a closing quote follow.
        const char* seek;
        const char* key;
        const char* file;
        // Empty in the append and accounting rows; only the update rows expect a caption, with the
        // kind in the plural.
        const char* caption;
    };
    const Case cases[] = {
        {ListAppendImport("Customer", "/d/c.csv"), "Customer", 0, "SELECT CustomNomer, CompanyName, FirstName, LastName,",
         "SELECT CustomerKey,CustomNomer from Customer Where CustomNomer='", "CustomNomer", "/d/c.csv", ""},
        {ListAppendImport("Product", "/d/p.csv"), "Product", 0, "SELECT ProductName, InvDescription, ProductCode,",
         "SELECT ProductKey,ProductCode from Product Where ProductCode='", "ProductCode", "/d/p.csv", ""},
        {ListUpdateImport("Vendor", "/d/v.xlsx"), "Vendor", 1, "SELECT VendorNomer, CompanyName, Type, PaymentTerm,",
         "SELECT VendorKey,VendorNomer from Vendor Where VendorNomer='", "VendorNomer", "/d/v.xlsx",
         "Update information about Vendors from Excel file"},
        {ListUpdateImport("Customer", "/d/c.xls"), "Customer", 1, "SELECT CustomNomer, CompanyName, CustomerType,",
         "SELECT CustomerKey,CustomNomer from Customer Where CustomNomer='", "CustomNomer", "/d/c.xls",
         "Update information about Customers from Excel file"},
        {ListAccountingImport("Product"), "Product", 2, "SELECT ProductCode, ProductName, FullName,",
         "SELECT ProductKey,ProductCode from Product Where ProductCode='", "ProductCode", "", ""},
        // The picker sets the mode and kind every time; its items on a location are items.
        {PickerAppendImport("Customer", "/d/c.csv"), "Customer", 0,
         "SELECT Customer.CustomNomer, Customer.CompanyName, Customer.CustomerType,",
         "SELECT CustomerKey,CustomNomer from Customer Where CustomNomer='", "CustomNomer", "/d/c.csv", ""},
        {PickerAppendImport("ProductW", "/d/p.csv"), "Product", 0, "SELECT Product.ProductCode, Product.InvDescription,",
         "SELECT ProductKey,ProductCode from Product Where ProductCode='", "ProductCode", "/d/p.csv", ""},
    };
    for (const Case& c : cases) {
        const ImportMembers& m = c.members;
        EXPECT_EQ(m.pbRegim, c.regim);
        EXPECT_EQ(m.pbUpdXls, c.mode) << c.regim;
        EXPECT_TRUE(m.pbSQLstring.startsWith(c.firstColumns)) << m.pbSQLstring.toStdString();
        EXPECT_EQ(m.pbSQLseek, c.seek);
        EXPECT_EQ(m.pbKeyField, c.key);
        EXPECT_EQ(m.pbFileName, c.file);
        EXPECT_EQ(m.caption, c.caption);
    }
    EXPECT_TRUE(ListAppendImport("Customer", "").pbSQLstring.endsWith(", Web, FullName FROM Customer"));
    EXPECT_TRUE(ListAccountingImport("Vendor").pbSQLstring.endsWith(", Web, ListID FROM Vendor"));
    // The picker's customer query ends in LIMIT 1 while its vendor query has no limit, so the two
    // kinds are checked apart.
    EXPECT_TRUE(PickerAppendImport("Customer", "").pbSQLstring.endsWith(" FROM Customer LIMIT 1"));
    EXPECT_FALSE(PickerAppendImport("Vendor", "").pbSQLstring.contains("LIMIT"));
    // Kinds without data commands.
    EXPECT_EQ(ListAppendImport("Warehouse", "x"), ImportMembers());
    EXPECT_EQ(ExchangeKind("ShipVia"), "");
    // ProductW folds into Product, which is why the picker row for ProductW above expects pbRegim
    // "Product" and the Product seek query.
    EXPECT_EQ(ExchangeKind("ProductW"), "Product");
    EXPECT_EQ(ListExportSql("Vendor"), "Select * from Vendor");
    EXPECT_EQ(ListExportSql("Invoice"), "");
}

class ListExchangeQueryTest : public ListDbTest {};

TEST_P(ListExchangeQueryTest, EveryQueryOpens)
{
    // Three customers are seeded, so the count of 1 at the end comes from the query's limit and
    // not from a nearly empty table.
    seedLists();
    for (const char* regim : {"Customer", "Vendor", "Product"}) {
        const QStringList queries = {ListExportSql(regim), PickerExportSql(regim),
                                     ListAppendImport(regim, "").pbSQLstring, ListUpdateImport(regim, "").pbSQLstring,
                                     ListAccountingImport(regim).pbSQLstring, PickerAppendImport(regim, "").pbSQLstring};
        for (const QString& sql : queries) {
            // Only opening is checked: a wrong column or table name makes the query fail on the
            // engine, and the message then carries the SQL and the engine's errors.
            auto rs = conn->query(sql);
            EXPECT_TRUE(rs) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
        }
    }
    // The picker's customer destination holds one row at most.
    auto rs = conn->query(PickerAppendImport("Customer", "").pbSQLstring);
    // ASSERT stops the test on a failed query, because the next line dereferences rs.
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 1);
}

STOCKLANE_BOTH_ENGINES(ListExchangeQueryTest);
