// What choosing a customer writes into a sales header, and the customer found by its ID, on
// both engines.
#include "salesdb.h"

#include "sales/customerchoice.h"

// Tests the text helpers for address lines on their own, then the two customer lookups against a
// database. The fixture stores two customers that differ on purpose: the first has addresses,
// terms and a balance, the second mostly nulls, a quote in its ID, a hold and the opposite print
// flags. The lookups only read these rows, and header() flattens a choice into one string so that
// a single comparison covers fields, values and order.
TEST(CustomerAddressLines, CommaOnlyBetweenTwoGivenParts)
{
    const struct {
        const char* line;
        const char* city;
        const char* out;
    } cases[] = {{"Suite 4", "Leeds", "Suite 4, Leeds"}, {"", "Leeds", "Leeds"}, {"Suite 4", "", "Suite 4"},
                 {"  ", "Leeds", "  Leeds"},          {"", "", ""}};
    for (const auto& t : cases)
        EXPECT_EQ(AddressLineWithCity(t.line, t.city), t.out) << t.line << "|" << t.city;
    // An empty middle part keeps both separators, hence two spaces, and three empty parts still
    // give two spaces rather than an empty text.
    EXPECT_EQ(AddressStateLine("NY", "", "10001"), "NY  10001");
    EXPECT_EQ(AddressStateLine("", "", ""), "  ");
}

class CustomerChoiceTest : public SalesDbTest {
protected:
    void SetUp() override
    {
        SalesDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so it is tested here
        // before the inserts run.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName, BillingAddress1, BillingAddress4, "
             "BillingCity, BillingState, BillingCountry, BillingPostalCode, ShippAddress1, ShippAddress2, ShippAddress4, ShippCity, "
             "CurrBalance, Salesperson, PaymentTerm, Comments, PrintNotesInv, PrintNotesSt, Hold) values "
             "(1, 'C1', 'Zeller', 'Acme', 'Main St 1', 'Suite 4', 'Leeds', 'WY', '', 'LS1', 'Dock 2', 'Gate', '', "
             "'York', 7.5, 'Ann', 'Net 30', 'Call first', 'True', '0', 0), "
             "(2, 'O''Neil', 'ONeil', 'Oak', null, null, null, null, null, null, null, null, null, null, null, null, "
             "null, 'Note', '0', '1', 1)");
    }
    // A null value prints like an empty one, so this text cannot tell them apart.
    static QString header(const CustomerChoice& c)
    {
        QStringList out;
        for (const auto& [field, value] : c.header)
            out << field + "=" + value.toString();
        return out.join('|');
    }
};

TEST_P(CustomerChoiceTest, HeaderValuesFollowTheCustomerAndTheKind)
{
    const auto c = ChooseSalesCustomer(1, "Invoice", *conn);
    ASSERT_TRUE(c);
    // DiscountProc carries CurrBalance (7.5), and ShipTo5 is two spaces because no shipping state,
    // country or postal code is stored.
    EXPECT_EQ(header(*c), "Customer=1|BillAddress1=Main St 1|BillAddress2=|BillAddress3=|BillAddress4=Suite 4, Leeds|"
                          "BillAddress5=WY  LS1|ShipTo1=Dock 2|ShipTo2=Gate|ShipTo3=|ShipTo4=York|ShipTo5=  |"
                          "DiscountProc=7.5|Salesperson=Ann|Terms=Net 30|Comments=Call first");
    EXPECT_EQ(c->number, "C1");
    EXPECT_FALSE(c->hold);

    // Comments: an invoice by PrintNotesInv, an order by PrintNotesSt, never an estimate or receipt.
    const struct {
        long key;
        const char* regim;
        bool comments;
    } cases[] = {{1, "Invoice", true}, {1, "Order", false}, {1, "Estimate", false}, {1, "SaleReceipt", false},
                 {2, "Invoice", false}, {2, "Order", true},  {2, "Estimate", false}};
    for (const auto& t : cases) {
        const auto choice = ChooseSalesCustomer(t.key, t.regim, *conn);
        ASSERT_TRUE(choice);
        // Looks for the field name, so Comments must be left out of the header, not merely be
        // empty.
        EXPECT_EQ(header(*choice).contains("Comments="), t.comments) << t.key << t.regim;
    }
    const auto held = ChooseSalesCustomer(2, "Invoice", *conn);
    EXPECT_TRUE(held->hold);
    EXPECT_EQ(held->number, "O'Neil");
    EXPECT_FALSE(ChooseSalesCustomer(99, "Invoice", *conn));
}

TEST_P(CustomerChoiceTest, CustomerById)
{
    // The blanks around the typed ID are ignored, and its quote must match as plain text.
    const CustomerById a = FindCustomerById(" O'Neil ", *conn);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.key, 2);
    EXPECT_EQ(a.companyName, "Oak");
    EXPECT_EQ(a.shipTo[0], "");
    const CustomerById b = FindCustomerById("C1", *conn);
    EXPECT_EQ(b.key, 1);
    // The fourth line stays empty here, while the header's ShipTo4 above takes the city York.
    EXPECT_EQ(QStringList({b.shipTo[0], b.shipTo[1], b.shipTo[2], b.shipTo[3]}).join('|'), "Dock 2|Gate||");
    EXPECT_EQ(b.salesperson, "Ann");
    const CustomerById none = FindCustomerById("nobody", *conn);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.key, -1);
    // An unknown ID leaves single blanks in the texts, whereas a null address of a found customer
    // reads as empty.
    EXPECT_EQ(none.companyName, " ");
    EXPECT_EQ(none.shipTo[3], " ");
}

STOCKLANE_BOTH_ENGINES(CustomerChoiceTest);
