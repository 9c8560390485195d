// The stock and quantity views over one fixture company, the same figures on both engines.
#include "database/schemacatalog.h"
#include "database/viewregistry.h"
#include "database/rowtext.h"
#include "support/schematest.h"

namespace {

// Columns of each view in order, as the lists, pickers, editors and reports read them.
const std::pair<const char*, const char*> kViewColumns[] = {
    {"PurchasePr", "ProductKey Sum_ToDayReceiv Sum_Paid"},
    {"SalePr", "ProductKey Sum_Quantity Sum_Sale"},
    {"WorkOrderPr", "ProductKey Sum_Quantity"},
    {"ProdOnHand", "ProductKey Sum_ToDayReceiv Sum_Paid Sum_Quantity Sum_Sale OnHand"},
    {"Stock", "CustomerKey FullName CompanyName SalesPrice ListPrice YourCost On_Hand IType KeyCode Sum_ToDayReceiv "
              "Sum_Quantity Sum_Paid Sum_Sale Taxable ProductCode PODescription StorageLoc Adjust BarCode Serial "
              "MinQuantity MaxQuantity TargetQuantity Weight Vendor_Name Allocated ProdType PrintItemsGroup ListID"},
    {"Stock2", "CustomerKey FullName CompanyName SalesPrice ListPrice YourCost On_Hand IType KeyCode Sum_ToDayReceiv "
               "Sum_Quantity Sum_Paid Sum_Sale Taxable ProductCode PODescription StorageLoc Adjust BarCode Serial "
               "MinQuantity MaxQuantity TargetQuantity Weight Vendor_Name ProdType PrintItemsGroup ListID"},
    {"OnOrdered1", "POrdDetKey Sum_Quantity"},
    {"OnOrder", "ProductKey Description OnOrde Sum_OnOrder"},
    {"pAllocated1", "OrdDetKey Sum_Quantity"},
    {"pAllocated", "ProductKey sAllocated Sum_OnOrder"},
    {"InvReport", "ProductKey ProductCode FullName InvDescription SalesPrice YourCost StorageLoc ListPrice UserName "
                  "DateEdit OnHand Sum_Paid Sum_Sale KeyCode TaxInv CostValue OnOrde sAllocated SalesValue ProdType "
                  "IType"},
    {"ReorderReport", "Department ProductCode ItemName InvDescription PODescription SalesPrice YourCost ListPrice "
                      "OnHand Tax OnOrdered MinQuantity MaxQuantity TargetQuantity Reorder ReorderAmount Overstock "
                      "OverstockAmount PrefVendor IType"},
};

TEST(StockViewColumns, ResolveInOrder)
{
    for (const auto& [view, columns] : kViewColumns) {
        QStringList names;
        for (const ViewColumn& c : ViewColumns(view))
            names << c.name;
        EXPECT_EQ(names.join(' '), columns) << view;
    }
}

class StockViews : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        buildCompany();
    }

    QVariant key(const QString& sql, const QVariantList& binds, const char* keyColumn)
    {
        const QVariant k = conn->insertReturningKey(sql, binds, keyColumn);
        EXPECT_TRUE(k.isValid()) << sql.toStdString();
        return k;
    }
    // An item: name, type, NonStock, NonDepleting, cost, target, maximum.
    void item(const char* name, int type, int nonStock = 0, int nonDepleting = 0, QVariant cost = {},
              QVariant target = {}, QVariant maximum = {})
    {
        exec("INSERT INTO Product (FullName, ProdType, NonStock, NonDepleting, YourCost, TargetQuantity, MaxQuantity) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {name, type, nonStock, nonDepleting, cost, target, maximum});
    }
    // A received row: number, item, quantity, cost, status, Transfer, purchase-order line and its ordered quantity.
    void received(const char* number, int product, double qty, double cost, QVariant status, QVariant transfer = 0,
                  QVariant poLine = {}, QVariant ordered = {})
    {
        exec("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status, Transfer, POrdDetKey, "
             "Quantity, Warehouse) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)",
             {number, product, qty, cost, status, transfer, poLine, ordered});
    }
    // An issued line: header number, InvKey, item, quantity, price, status, sales-order line filled.
    void issued(const char* number, int invKey, int product, double qty, double price, QVariant status,
                QVariant orderLine = {})
    {
        exec("INSERT INTO InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, UnitPrice, Status, OrdDetKey, "
             "Warehouse) VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
             {number, invKey, product, qty, price, status, orderLine});
    }

    // Items: 1 Widget, 2 Gadget (assembly), 3 Bolt, 4 Labour (NonStock service), 5 Download
    // (NonDepleting), 6 Empty (no lines), 7 Sprocket (ordered and allocated).
    void buildCompany()
    {
        item("Widget", 2, 0, 0, 2, 10, 4);
        item("Gadget", 12);
        item("Bolt", 2);
        item("Labour", 1, 1, 0);
        item("Download", 2, 0, 1);
        item("Empty", 4);
        item("Sprocket", 2, 0, 0, 3, 20, 0);
        const QVariant null;

        // Receipts of every status: 0, 1 and empty count, 2 and 4 do not; a row without Transfer does not.
        received("R1", 1, 10, 2, 0);
        received("R2", 1, 5, 2, 1);
        received("R3", 1, 3, 2, null);
        received("R4", 1, 100, 2, 2);
        received("R5", 1, 100, 2, 4);
        received("R6", 1, 50, 2, 0, null);
        // Invoices of every status and a sales receipt.
        const QVariant invoice = key("INSERT INTO Invoice (InvNomer, TxnType, Status) VALUES ('I1', 0, 0)", {}, "InvKey");
        issued("I1", invoice.toInt(), 1, 4, 5, 0);
        issued("I2", 0, 1, 1, 5, 1);
        issued("I3", 0, 1, 1, 5, null);
        issued("I4", 0, 1, 50, 5, 2);
        issued("I5", 0, 1, 50, 5, 3);
        issued("I6", 0, 1, 50, 5, 4);
        exec("INSERT INTO Invoice (InvNomer, TxnType, Status) VALUES ('S1', 1, 0)");
        issued("S1", 0, 1, 2, 5, 0);

        // A transfer of 3 Widgets from location 1 to 2: out with InvKey -3, in marked "t".
        const QVariant transfer =
            key("INSERT INTO Invoice (InvNomer, TxnType, Status, OrdKey) VALUES ('T1', 3, 0, -1)", {}, "InvKey");
        issued("T1", -3, 1, 3, 0, 0);
        received("t", 1, 3, 2, 0, transfer);

        // A work order builds 2 Gadgets from 4 Widgets and 6 Bolts.
        exec("INSERT INTO Invoice (InvNomer, TxnType, Status) VALUES ('W1', 2, 0)");
        issued("W1", -3, 1, 4, 0, 0);
        issued("W1", -3, 3, 6, 0, 0);
        received("m", 2, 2, 10, 0);
        received("R7", 3, 20, 0.5, 0);

        // NonStock counts no receipts; NonDepleting no issues.
        received("R8", 4, 5, 1, 0);
        issued("I7", 0, 4, 2, 30, 0);
        received("R9", 5, 7, 1, 0);
        issued("I8", 0, 5, 3, 4, 0);

        // A purchase order: 5 ordered, 2 received; 4 ordered under another description, none
        // received; 1 ordered, 2 received. A returned order does not count.
        const QVariant small = key("INSERT INTO POrderDetail (POrdNomer, ProductKey, Description, Quantity, UnitPrice, "
                                   "Status) VALUES ('P1', 7, 'Sprocket small', 5, 3, 0)",
                                   {}, "POrdDetKey");
        key("INSERT INTO POrderDetail (POrdNomer, ProductKey, Description, Quantity, UnitPrice, Status) VALUES "
            "('P1', 7, 'Sprocket large', 4, 3, 0)",
            {}, "POrdDetKey");
        const QVariant excess = key("INSERT INTO POrderDetail (POrdNomer, ProductKey, Description, Quantity, UnitPrice, "
                                    "Status) VALUES ('P1', 7, 'Sprocket small', 1, 3, 0)",
                                    {}, "POrdDetKey");
        key("INSERT INTO POrderDetail (POrdNomer, ProductKey, Description, Quantity, UnitPrice, Status) VALUES "
            "('P2', 7, 'Sprocket', 10, 3, 2)",
            {}, "POrdDetKey");
        received("R10", 7, 2, 3, 0, 0, small, 5);
        received("R10", 7, 2, 3, 0, 0, excess, 1);

        // A sales order of 6, of which 4 invoiced; a returned order does not count.
        const QVariant orderLine = key("INSERT INTO OrderDetail (InvNomer, ProductKey, Quantity, UnitPrice, Status) "
                                       "VALUES ('O1', 7, 6, 8, 0)",
                                       {}, "InvDetKey");
        key("INSERT INTO OrderDetail (InvNomer, ProductKey, Quantity, UnitPrice, Status) VALUES ('O2', 7, 10, 8, 2)",
            {}, "InvDetKey");
        issued("I9", 0, 7, 4, 8, 0, orderLine);
    }
};

TEST_P(StockViews, FiguresOfTheFixtureCompany)
{
    // Given the fixture company; then per item: on hand, received, sold, paid, sales, allocated,
    // and the same on hand from ProdOnHand and Stock2.
    EXPECT_EQ(RowTexts(*conn, "SELECT s.FullName, s.On_Hand, s.Sum_ToDayReceiv, s.Sum_Quantity, s.Sum_Paid, "
                              "s.Sum_Sale, s.Allocated, p.OnHand, t.On_Hand FROM (Stock s JOIN ProdOnHand p ON "
                              "p.ProductKey = s.CustomerKey) JOIN Stock2 t ON t.CustomerKey = s.CustomerKey "
                              "ORDER BY s.CustomerKey"),
              (QStringList{
                  "Widget|6|18|8|36|40|-|6|6",    // 18 received, 8 sold, 4 into the Gadgets; transfer left out
                  "Gadget|2|2|-|20|-|-|2|2",      // built
                  "Bolt|14|20|-|10|-|-|14|14",    // 6 into the Gadgets, none sold
                  "Labour|-2|5|2|5|60|-|-2|-2",   // NonStock: no receipts count
                  "Download|7|7|3|7|12|-|7|7",    // NonDepleting: no issues count
                  "Empty|0|-|-|-|-|-|0|0",        // no lines
                  "Sprocket|0|4|4|12|32|2|0|0",   // 6 ordered by customers, 4 invoiced
              }));
    EXPECT_EQ(RowTexts(*conn, "SELECT ProductKey, Description, OnOrde, Sum_OnOrder FROM OnOrder"),
              QStringList{"7|Sprocket large|7|21"}); // 3 + 4 + 0 (received in excess)
    EXPECT_EQ(RowTexts(*conn, "SELECT ProductKey, sAllocated, Sum_OnOrder FROM pAllocated"), QStringList{"7|2|16"});
    EXPECT_EQ(RowTexts(*conn, "SELECT ProductKey, Sum_Quantity FROM WorkOrderPr ORDER BY ProductKey"),
              (QStringList{"1|4", "3|6"}));
    // Stocked kinds only, one row per item.
    EXPECT_EQ(RowTexts(*conn, "SELECT FullName, OnHand, CostValue, OnOrde, sAllocated, IType FROM InvReport "
                              "ORDER BY ProductKey"),
              (QStringList{"Widget|6|12|-|-|-", "Gadget|2|0|-|-|-", "Bolt|14|0|-|-|-", "Download|7|0|-|-|-",
                           "Empty|0|0|-|-|-", "Sprocket|0|0|7|2|-"}));
    // Without a target or maximum the reorder and overstock figures stay empty.
    EXPECT_EQ(RowTexts(*conn, "SELECT ItemName, OnHand, OnOrdered, Reorder, ReorderAmount, Overstock, "
                              "OverstockAmount, Tax, PrefVendor FROM ReorderReport ORDER BY ItemName"),
              (QStringList{"Bolt|14|0|-|-|-|-|N|", "Download|7|0|-|-|-|-|N|", "Empty|0|0|-|-|-|-|N|",
                           "Gadget|2|0|-|-|-|-|N|", "Sprocket|0|7|13|39|0|0|N|", "Widget|6|0|4|8|2|4|N|"}));
}

TEST_P(StockViews, OneItemReadByNameAsTheStockCheckDoes)
{
    EXPECT_EQ(RowTexts(*conn, "SELECT CustomerKey, On_Hand, Allocated FROM Stock WHERE FullName = ?", {"widget"}),
              QStringList{"1|6|-"});
    EXPECT_EQ(RowTexts(*conn, "SELECT On_Hand FROM Stock WHERE FullName = ?", {"Sprocket"}), QStringList{"0"});
}

TEST_P(StockViews, ATransferLeavesTheTotalUnchanged)
{
    const QStringList before = RowTexts(*conn, "SELECT CustomerKey, On_Hand FROM Stock ORDER BY CustomerKey");
    const QVariant transfer =
        conn->insertReturningKey("INSERT INTO Invoice (InvNomer, TxnType, Status) VALUES ('T2', 3, 0)", {}, "InvKey");
    issued("T2", -3, 3, 5, 0, 0);
    received("t", 3, 5, 0.5, 0, transfer);
    EXPECT_EQ(RowTexts(*conn, "SELECT CustomerKey, On_Hand FROM Stock ORDER BY CustomerKey"), before);
}

TEST_P(StockViews, ColumnsInOrder)
{
    for (const auto& [view, columns] : kViewColumns)
        EXPECT_EQ(ColumnNames(*conn, QString("SELECT * FROM %1 WHERE 1=0").arg(view)).join(' '),
                  QString(columns).toLower())
            << view;
}

STOCKLANE_BOTH_ENGINES(StockViews);

} // namespace
