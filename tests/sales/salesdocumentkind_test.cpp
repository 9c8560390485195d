// The kinds of the sales document window as data, the key rule and the queries on both engines.
#include "sales/salesdocumentkind.h"

#include "core/base/values.h"
#include "core/data/recordset.h"
#include "support/schematest.h"

#include <gtest/gtest.h>

TEST(SalesDocumentKind, KindsAndNoOthers)
{
    struct Case {
        const char* regim;
        const char* header;
        const char* lines;
        int txnType;
        const char* numberLabel;
        const char* paidView;
        int help;
    };
    const Case cases[] = {
        {"Invoice", "Invoice", "InvoiceDetail", 0, "Invoice Number", "InvPay", 1019},
        {"SaleReceipt", "Invoice", "InvoiceDetail", 1, "Receipt No.", "InvPay", 1019},
        {"Order", "SOrder", "OrderDetail", -1, "Order Number", "OrderSale", 1016},
        {"Estimate", "Estimate", "EstimateDetail", -1, "Estimate Number", "", 1700},
    };
    for (const Case& c : cases) {
        const SalesDocumentKind* k = SalesKindOf(c.regim);
        ASSERT_NE(k, nullptr) << c.regim;
        EXPECT_EQ(k->headerTable, c.header);
        EXPECT_EQ(k->lineTable, c.lines);
        EXPECT_EQ(k->txnType, c.txnType);
        EXPECT_EQ(k->numberLabel, c.numberLabel);
        EXPECT_EQ(k->paidView, c.paidView);
        EXPECT_EQ(k->helpContext, c.help);
    }
    EXPECT_EQ(SalesKindOf("Order")->backColor, 0x00C0FFC0);
    EXPECT_EQ(SalesKindOf("WorkOrder"), nullptr);
    EXPECT_EQ(SalesKindOf("invoice"), nullptr);
    EXPECT_TRUE(SalesPaidQuery(*SalesKindOf("Estimate")).isEmpty());
}

// pbInvKey is a whole number or names no row.
TEST(SalesDocumentKind, DocumentKeyIsAWholeNumber)
{
    struct Case {
        const char* text;
        std::optional<long> key;
    };
    const Case cases[] = {
        {"12", 12},   {"-1", -1},          {" 7 ", 7},           {"+3", 3},
        {"abc", {}},  {"1.5", {}},         {"12a", {}},          {"", {}},
        {"1e3", {}},  {"99999999999", {}}, {"12 or 1=1", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDocumentKey(c.text), c.key) << c.text;
}

class SalesQueryTest : public SchemaTest {};

// The lines of a number in key order with the location's and vendor's names, the same text on
// both engines.
TEST_P(SalesQueryTest, LinesOfANumberWithNames)
{
    exec("insert into Warehouse (PKey, WarehouseName, FullName, Inactive) values (2, 'Back', 'Back store', 0)");
    exec("insert into Vendor (VendorKey, FullName) values (4, 'Northwind')");
    exec("insert into OrderDetail (InvKey, InvNomer, ProductCode, Description, Quantity, Warehouse, VendorK) values "
         "(0, 'O''1', 'B', 'second', 2, NULL, 4), (0, 'O''1', 'A', 'first', 1, 2, NULL), (0, 'O2', 'C', 'other', 3, 2, 4)");
    Recordset rs;
    ASSERT_TRUE(rs.open(SalesLineQuery(*SalesKindOf("Order")), *conn, CursorType::Keyset, LockType::BatchOptimistic,
                        {"O'1"}))
        << ErrorsText(*conn).toStdString();
    ASSERT_EQ(rs.fieldCount(), 19);
    const char* names[] = {"InvKey",   "InvDetKey", "ProductCode", "Description", "Taxable",   "Quantity", "UnitPrice",
                           "Extention", "ProductKey", "InvNomer",   "Serial",      "Location",  "Vendor",   "OrdDetKey",
                           "Warehouse", "VendorK",    "ItemType",   "PrintItemsGroup", "Warranty"};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(rs.field(i).name.toLower(), QString::fromLatin1(names[i]).toLower()) << i;
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << NzText(rs.value("ProductCode")).toString() + "|" + NzText(rs.value("Location")).toString() + "|"
                    + NzText(rs.value("Vendor")).toString();
    EXPECT_EQ(rows.join(" / "), "B||Northwind / A|Back store|");
}

// Sold under an order: open invoices and sales receipts made from it; a work order keeps a
// receipt line's key in OrdKey, which may equal the order's key, and does not count.
TEST_P(SalesQueryTest, SoldCountsOnlyInvoicesAndReceiptsOfTheOrder)
{
    exec("insert into Invoice (InvKey, InvNomer, TxnType, OrdKey, Status, Total) values "
         "(1, '1', 0, 5, 0, 100), (2, '2', 1, 5, NULL, 10), (3, '3', 2, 5, 0, 1000), (4, '4', 0, 5, 2, 7), "
         "(5, '5', 0, 6, 0, 3), (6, '6', NULL, 5, 1, 0.5)");
    EXPECT_DOUBLE_EQ(conn->scalar(SalesOrderSoldQuery(), {5}).toDouble(), 110.5);
    EXPECT_TRUE(conn->scalar(SalesOrderSoldQuery(), {9}).isNull());
}
STOCKLANE_BOTH_ENGINES(SalesQueryTest);
