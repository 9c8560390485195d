// The document picker's rules on the real tables and views: a party's open documents over
// statuses 0, 1, 2 and empty, the kind condition joined to the filter, the "By ..." items and
// their check marks, sort numbers over the query's columns, and the headings at load and after
// a requery.
#include "listfixture.h"

#include "lists/documentpicker.h"
#include "lists/masterlist.h"

TEST(DocumentPickerItems, NumbersAndMarksPerKind)
{
    // Items in menu order: Number, Date, Customer, Balance, Total, Paid, Group, SaleOrder, Sold,
    // Sumbuying, SumSale, Group2; 0 issues nothing.
    const struct {
        const char* regim;
        const char* numbers;
    } issued[] = {
        {"Invoice", "1 2 4 0 0 0 5 0 0 0 11 12"},
        {"Order", "1 2 3 4 5 6 7 9 10 0 11 12"},
        {"Receiver", "1 2 3 4 5 6 7 9 10 0 11 12"},
        {"POrder", "1 2 3 4 5 6 7 8 9 10 11 12"},
        {"Transfer", "1 2 0 0 0 0 0 0 0 0 11 12"},
    };
    for (const auto& k : issued) {
        QStringList numbers;
        for (int item = 0; item < 12; ++item)
            numbers << QString::number(DocumentPickerItemNumber(k.regim, item));
        EXPECT_EQ(numbers.join(' ').toStdString(), k.numbers) << k.regim;
    }
    // The item carrying the mark for numbers 1 to 11; "-" for none.
    const struct {
        const char* regim;
        const char* marks;
    } marked[] = {
        {"POrder", "Number Date Customer Balance Total Paid Group SaleOrder Sold Sumbuying -"},
        {"Order", "Number Date Customer Balance Total Paid Group Group SaleOrder Sold -"},
        {"Payment", "Number Date - Customer Balance Total Paid Group SaleOrder Sold -"},
        // The invoice query's group column is its fifth: "By &Group" issues it and is marked.
        {"Invoice", "Number Date - Customer Group Total Paid Group SaleOrder Sold -"},
    };
    for (const auto& k : marked) {
        QStringList marks;
        for (long n = 1; n <= 11; ++n) {
            const int item = DocumentPickerMarkedItem(k.regim, n);
            marks << (item < 0 ? QString("-") : DocumentPickerEntryNames()[item].mid(5));
        }
        EXPECT_EQ(marks.join(' ').toStdString(), k.marks) << k.regim;
    }
    const DocumentPickerKind& invoice = *DocumentPickerKindFor("Invoice");
    EXPECT_FALSE(invoice.byShown[3]) << "no balance column in the invoice query";
    EXPECT_TRUE(invoice.byShown[6]);
    EXPECT_EQ(invoice.byCaptions[2], "By &Name");
    EXPECT_TRUE(DocumentPickerKindFor("Transfer")->newHidden);
    EXPECT_EQ(DocumentPickerKindFor("SaleReceipt")->listName, "SaleReceiptList");
}

class DocumentPickerTest : public ListDbTest {};

TEST_P(DocumentPickerTest, APartysOpenDocumentsCountAnEmptyStatusAsOpen)
{
    seedDocuments();
    const struct {
        const char* regim;
        QString filter;
        long party;
        const char* numbers;
    } cases[] = {
        // Customer 1: invoices of status 0, 0, 1; not the returned 1005, not the sales receipt.
        {"Invoice", "", 1, "1001,1002,1004"},
        {"Invoice", "", 2, "1003"}, // status empty
        {"Invoice", "", -1, "1001,1002,1003,1004,1005"},
        {"Order", "", 1, "2001,2002,2004"},
        {"POrder", "", 1, "4001,4003"},
        {"Transfer", "", -1, "000001tr"},
        {"SaleReceipt", "", -1, "000001sr"},
        // The filter joins the party's condition.
        {"Order", " KeyCode ='South'", 1, "2004"},
        {"Invoice", " InvNomer >= '1002'", 1, "1002,1004"},
    };
    for (const auto& c : cases) {
        const DocumentPickerKind& kind = *DocumentPickerKindFor(c.regim);
        const QString clause = DocumentPickerFilterClause(c.filter, kind.kindCondition);
        const QString sql = DocumentPickerSql(kind, clause, c.party, "InvKey", false);
        EXPECT_EQ(fieldOf(sql, "InvNomer").toStdString(), c.numbers) << sql.toStdString();
    }
    EXPECT_EQ(DocumentPickerFilterClause(" KeyCode ='x'", " TxnType=0 "), " KeyCode ='x' AND TxnType=0 ");
    EXPECT_EQ(DocumentPickerSql(*DocumentPickerKindFor("Order"), "", 7, "", false),
              "select * from OrderSale Where (Status < 2 Or Status Is Null) And  Customer=7 Order by InvKey");
}

TEST_P(DocumentPickerTest, SortNumbersTakeTheQuerysColumnAtTheirPosition)
{
    seedDocuments();
    const struct {
        const char* regim;
        long n;
        std::optional<QString> field;
        const char* numbers;
    } cases[] = {
        {"Invoice", 0, "InvKey", "1001,1002,1003,1004,1005"},
        // KeyCode is also a customer's column: qualified, the order runs.
        {"Invoice", 5, "Invoice.KeyCode", "1001,1004,1005,1002,1003"},
        {"Invoice", 7, std::nullopt, nullptr},
        {"Transfer", 4, "Warehouse.FullName", "000001tr"},
        {"Estimate", 6, "Estimate.KeyCode", "3001"},
        {"Order", 3, "FullName", "2005,2001,2002,2003,2004"},
    };
    for (const auto& c : cases) {
        const DocumentPickerKind& kind = *DocumentPickerKindFor(c.regim);
        const std::optional<QString> field = DocumentPickerSortField(c.regim, c.n, QueryColumns(*conn, kind.query));
        EXPECT_EQ(field, c.field) << c.regim << ' ' << c.n;
        if (!c.numbers)
            continue;
        const QString sql = DocumentPickerSql(kind, kind.kindCondition, -1, *field + ", InvNomer", false);
        EXPECT_EQ(fieldOf(sql, "InvNomer").toStdString(), c.numbers) << sql.toStdString();
    }
}

TEST_P(DocumentPickerTest, HeadingsAtLoadAndAfterARequery)
{
    seedDocuments();
    const struct {
        const char* regim;
        bool requery;
        const char* headings;
    } cases[] = {
        {"Invoice", false, "Invoice # | Date | Customer | Group | Status"},
        {"Order", false, "Order # | Date | Customer | Total | Sold | Paid | Balance | Group | Customer # | Status"},
        {"Transfer", false, "Transfer # | Date | Source | Destination | Total | Group | Date Req. | Status"},
        {"POrder", false,
         "POrder # | Date | Date Req. | Vendor | Balance | Total | Paid | Received | Group | ShipMeth | PaymentTerms | "
         "Company Name | Status"},
        {"Payment", false,
         "Payment # | Date | Company Name | Customer # | Total | Apply Paid | Deposit | Group | PaymentKind | DatePaid"},
        {"PaymentVen", false,
         "PaymentVen # | Date | Company Name | PaymentVen # | Total | Apply Paid | Group | Kredit | PaymentKind | "
         "DatePaid"},
        // After a requery names read "<party> Description" and the status columns show.
        {"Invoice", true, "Invoice # | Date | Customer Description | Group | Customer Description"},
        {"Order", true,
         "Order # | Date | Customer Description | Total | Sold | Paid | Balance | Group | Customer # | "
         "Customer Description | Status"},
    };
    for (const auto& c : cases) {
        const DocumentPickerKind& kind = *DocumentPickerKindFor(c.regim);
        const QStringList fields = QueryColumns(*conn, kind.query);
        const QVector<ListColumn> columns =
            ApplyColumnRules(fields, c.requery ? DocumentPickerRequeryRules(c.regim, kind.partyWord)
                                               : DocumentPickerColumnRules(c.regim, kind.partyWord, "0.00", "#,##0.00"));
        EXPECT_EQ(VisibleCaptions(columns).toStdString(), c.headings) << c.regim << (c.requery ? " requery" : "");
    }
}

STOCKLANE_BOTH_ENGINES(DocumentPickerTest);
