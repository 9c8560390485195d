// The document list pane's rules on the real tables and views: each kind's query with and
// without filter or party, its visible columns at load and after a requery, and the sort: the
// stored column, its qualified ORDER BY expression (run on the engine) and its menu entry.
#include "listfixture.h"

#include "lists/documentlist.h"
#include "lists/masterlist.h"

// Checks how a document list turns its kind, filter, party and sort column into SQL, and how the
// resulting fields become headings. The first two tests call the text-building functions alone and
// compare exact strings. The DocumentListTest cases seed documents, run the built SQL on a real
// engine and compare the document numbers in row order, so an expression that reads well but does
// not run is caught too. Column rules and sort numbers work on the field names the query really
// returns, which ties the expected tables to the views.
TEST(DocumentListSql, WherePartJoinsFilterAndKindConditionOnce)
{
    const DocumentListKind& invoice = *DocumentListKindFor("Invoice");
    const DocumentListKind& receipts = *DocumentListKindFor("Receiver");
    const DocumentListKind& orders = *DocumentListKindFor("Order");
    const QString filter = " Date >= '2026-01-01' AND InvNomer >= '1'";
    const struct {
        const DocumentListKind& kind;
        QString filter;
        long party;
        QString sort;
        // The comparison is exact, down to the doubled spaces around the kind condition. Both -1
        // and 0 stand for no party, so the filter applies there, while party 2 replaces it. InvKey
        // closes each ORDER BY, which keeps rows with equal sort values in a fixed order.
        QString tail; // what follows the kind's query
    } cases[] = {
        {invoice, "", -1, "", " Where  TxnType=0  Order by InvKey"},
        {invoice, filter, 0, "", " Where " + filter + " AND TxnType=0  Order by InvKey"},
        {receipts, "", -1, "", " Where  TxnType <> 4  Order by InvKey"},
        {orders, "", -1, "", " Order by InvKey"},
        {orders, filter, -1, "InvNomer Desc", " Where " + filter + " Order by InvNomer Desc, InvKey"},
        // A party lists its documents of the kind only; the filter does not apply.
        {invoice, filter, 2, "Invoice.KeyCode", " Where Customer=2 AND TxnType=0  Order by Invoice.KeyCode, InvKey"},
        {orders, filter, 2, "", " Where Customer=2 Order by InvKey"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentListSql(c.kind, c.filter, c.party, c.sort).toStdString(),
                  (c.kind.query + c.tail).toStdString());
    EXPECT_EQ(DocumentListKinds().size(), 11);
    EXPECT_EQ(DocumentListKindFor("Quote"), nullptr);
}

TEST(DocumentListSort, StoredColumnEntryAndQualification)
{
    // A stored SortKey outside the query (the picker keeps its numbers there) sorts nothing.
    const struct {
        // With 9 columns the valid indexes are 0 to 8, so 8 is kept while 9, 12 and -2 fall back
        // to 0, the value for no sort.
        long stored;
        int expected;
    } keys[] = {{0, 0}, {3, 3}, {8, 8}, {9, 0}, {12, 0}, {-2, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(DocumentSortColumn(k.stored, 9), k.expected) << k.stored;

    const struct {
        // The same number can mean different entries per kind: 4 is the customer for Invoice,
        // whose 3 has none. An empty string is expected where no menu entry matches, as for
        // Payment with 0.
        const char* regim;
        int n;
        const char* entry;
    } entries[] = {{"POrder", 3, "mnuByCustomer"}, {"POrder", 10, "mnuBySumBuying"}, {"Receiver", 5, "mnuByTotal"},
                   {"Receiver", 7, "mnuByPaid"},   {"Order", 8, "mnuByGroup"},       {"Invoice", 3, ""},
                   {"Invoice", 4, "mnuByCustomer"}, {"Transfer", 10, "mnuBySold"},   {"Estimate", 11, ""},
                   {"Payment", 0, ""}};
    for (const auto& e : entries)
        EXPECT_EQ(DocumentSortEntry(e.regim, e.n).toStdString(), e.entry) << e.regim << ' ' << e.n;
}

// Adds nothing to the base; the separate class gives these tests their own suite name. Unlike a
// fixture that seeds in SetUp, each test here calls seedDocuments itself.
class DocumentListTest : public ListDbTest {};

TEST_P(DocumentListTest, EveryKindListsItsDocumentsUnderItsHeadings)
{
    seedDocuments();
    const struct {
        const char* regim;
        const char* numbers; // InvNomer of the rows, in key order
        // Each heading is a caption and its width, joined by a colon; hidden columns do not
        // appear. Adjustment's Location is expected with -1 instead of a positive width. The order
        // is part of the check: Receiver ends with Date Re., where POrder has it third.
        const char* headings;
    } cases[] = {
        {"Invoice", "1001,1002,1003,1004,1005",
         "Invoice #:900 | Date:900 | Date Re.:900 | Customer:1500 | Total:1000 | Group:1100 | Status:800"},
        {"SaleReceipt", "000001sr", "Receipt #:900 | Date:900 | Customer:1500 | Total:1000 | Group:1100 | Status:800"},
        {"WorkOrder", "000001wo",
         "Order #:1000 | Date:900 | Assembly:1400 | Description:1500 | Qty:1000 | Amount:1200 | Group:1100 | "
         "Status:800"},
        {"Transfer", "000001tr",
         "Transfer #:900 | Date:900 | From Location:1800 | To Location:1800 | Total:1000 | Group:1100 | "
         "Date Re.:900 | Person:1200 | Status:800"},
        {"Adjustment", "ADJ1", "Adjustment #:900 | Date:900 | Location:-1 | Total:1000 | Group:1100"},
        {"Order", "2001,2002,2003,2004,2005",
         "Order #:900 | Date:900 | Customer:1500 | Total:1000 | Shipped:900 | Paid:900 | Balance:1000 | "
         "Group:1100 | Status:800"},
        {"Estimate", "3001", "Estimate #:900 | Date:900 | Customer:1500 | Total:1000 | Group:1100 | Status:800"},
        {"POrder", "4001,4002,4003",
         "POrder #:900 | Date:900 | Date Re.:900 | Vendor:1500 | Balance:1000 | Total:1000 | Paid:900 | "
         "Received:900 | Group:1100 | Status:800"},
        {"Receiver", "R1",
         "Receipt #:900 | Date:900 | Vendor:1500 | Total:1000 | Group:1100 | Status:800 | Date Re.:900"},
        {"Payment", "5001", "Payment #:900 | Date:900 | Customer:1500 | Total:1000 | Group:1100 | Status:800"},
        {"PaymentVen", "6001", "Payment #:900 | Date:900 | Vendor:1500 | Total:1000 | Group:1100 | Status:800"},
    };
    for (const auto& c : cases) {
        const DocumentListKind& kind = *DocumentListKindFor(c.regim);
        const QString sql = DocumentListSql(kind, "", -1, "InvKey");
        Recordset rs;
        // Fatal, since the lines below read from this recordset; a kind whose query fails
        // therefore ends the test for the kinds after it as well.
        ASSERT_TRUE(rs.open(sql, *conn)) << c.regim << ": " << ErrorsText(*conn).toStdString();
        EXPECT_EQ(FieldFromHere(rs, "InvNomer").toStdString(), c.numbers) << c.regim;
        // The false asks for the headings at load; the next test passes true for those after a
        // requery.
        const QVector<ListColumn> columns = DocumentListColumns(c.regim, FieldNames(rs), false, "0.00", "#,##0.00");
        EXPECT_EQ(VisibleCaptions(columns, true).toStdString(), c.headings) << c.regim;
    }
    // The work order shows its assembly's receipt row; the transfer its two locations.
    EXPECT_EQ(fieldOf(DocumentListSql(*DocumentListKindFor("WorkOrder"), "", -1, ""), "ProductCode"), "K-1");
    EXPECT_EQ(fieldOf(DocumentListSql(*DocumentListKindFor("Transfer"), "", -1, ""), "Destination"), "Back store");
}

TEST_P(DocumentListTest, RequeryHeadingsDifferFromTheLoads)
{
    seedDocuments();
    // Captions change with the requery, not only widths: Receiver's "Receipt #" becomes "Receiver
    // #" and its "Date Re." a second "Date". The leading space in WorkOrder's " Description" is
    // part of the expected text.
    const struct {
        const char* regim;
        const char* headings;
    } cases[] = {
        {"Receiver", "Receiver # | Date | Vendor | Total | Group | Status | Date"},
        {"Transfer", "Transfer # | Date | From Location | To Location | Total | Group | Date Req. | Salesperson | Status"},
        {"WorkOrder", "Order # | Date | Assembly |  Description | Qty | Amount | Group | Status"},
        {"POrder", "POrder # | Date | Date Req. | Vendor Description | Balance | Total | Paid | Received | Group | Status"},
    };
    for (const auto& c : cases) {
        Recordset rs;
        // The kind's bare query is enough, without condition or order, because only its field
        // names are used.
        ASSERT_TRUE(rs.open(DocumentListKindFor(c.regim)->query, *conn)) << ErrorsText(*conn).toStdString();
        const QVector<ListColumn> columns = DocumentListColumns(c.regim, FieldNames(rs), true, "0.00", "#,##0.00");
        EXPECT_EQ(VisibleCaptions(columns).toStdString(), c.headings) << c.regim;
        // Hiding the key rests on the visible flag alone here, so code that judged by width would
        // show it.
        EXPECT_EQ(columns[0].widthTwips, 200) << "the key keeps a width after a requery";
        EXPECT_FALSE(columns[0].visible);
    }
}

TEST_P(DocumentListTest, SortColumnsOrderByTheirQualifiedNames)
{
    seedDocuments();
    const struct {
        const char* regim;
        int n;
        bool descending;
        // Transfer's columns 4 and 5 both sort by a FullName, and only the qualifier tells the two
        // locations apart. Adjustment sorts by ReceiverNomer although its rows return that number
        // as InvNomer. Column 0 and a number past the last column, such as 30, give an empty
        // expression, without a stray Desc even when descending is asked for.
        const char* expression;
        const char* numbers; // the rows in that order
    } cases[] = {
        {"Invoice", 7, false, "Invoice.KeyCode", "1001,1004,1005,1002,1003"},
        {"Invoice", 1, true, "InvNomer Desc", "1005,1004,1003,1002,1001"},
        {"Invoice", 0, true, "", nullptr},
        {"Transfer", 4, false, "Warehouse.FullName", "000001tr"},
        {"Transfer", 5, true, "WarehouseN.FullName Desc", "000001tr"},
        {"Adjustment", 1, false, "ReceiverNomer", "ADJ1"},
        {"Adjustment", 3, false, "Warehouse.FullName", "ADJ1"},
        {"Receiver", 5, true, "Total Desc", "R1"},
        {"Estimate", 6, false, "Estimate.KeyCode", "3001"},
        {"WorkOrder", 7, false, "Invoice.KeyCode", "000001wo"},
        {"Order", 3, false, "FullName", "2005,2001,2002,2003,2004"},
        {"POrder", 30, false, "", nullptr},
    };
    for (const auto& c : cases) {
        const DocumentListKind& kind = *DocumentListKindFor(c.regim);
        const QStringList fields = QueryColumns(*conn, kind.query);
        const QString expression = DocumentSortExpression(c.regim, fields, c.n, c.descending);
        EXPECT_EQ(expression.toStdString(), c.expression) << c.regim << ' ' << c.n;
        // The cases without numbers are those with an empty expression; going on would build an
        // ORDER BY that starts with a comma.
        if (!c.numbers)
            continue;
        // Column names the joined tables share would be ambiguous: the qualified ones run.
        const QString sql = DocumentListSql(kind, "", -1, expression + ", InvNomer");
        // InvNomer after the expression settles ties: Invoice.KeyCode puts 1001, 1004 and 1005 in
        // one run and 1002 and 1003 after it, each run in number order.
        EXPECT_EQ(fieldOf(sql, "InvNomer").toStdString(), c.numbers) << sql.toStdString();
    }
}

// Covers the DocumentListTest cases only; the two plain tests at the top take no connection and do
// not depend on the engine.
STOCKLANE_BOTH_ENGINES(DocumentListTest);
