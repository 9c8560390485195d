// The vendor record loaded from a Vendor row and the item check against an item record, on both
// engines.
#include "importfixture.h"
#include "support/schematest.h"
#include "interop/accountinglookups.h"

namespace {

// The tests insert rows through the fixture's conn, call a lookup and compare the outcome with
// those rows. The vendor test loads a record by key and renders its filled properties as one text,
// then tries a nearly empty row and two keys without a row. The item test stores two products once
// and runs a table of cases against them, so its cases must not change the rows.
class AccountingLookups : public SchemaTest {
protected:
    AccountingLookups() : SchemaTest(Objects::Tables) {}
};
STOCKLANE_BOTH_ENGINES(AccountingLookups);

TEST_P(AccountingLookups, VendorRecordTakesTheCustomerMappingsColumns)
{
    // The values differ from one another, so a property filled from the wrong column shows up in
    // the joined text below.
    const long acme = Insert(*conn,
                             "insert into Vendor (VendorNomer, FullName, CompanyName, BillingAddress1, "
                             "BillingAddress4, BillingCity, BillingState, BillingCountry, BillingPostalCode, "
                             "ShippAddress1, Phone1, Phone2, Fax, ListID, CurrBalance) "
                             "values ('V1', 'Acme:East', 'Acme Ltd', '1 Road', 'Floor 4', 'Leeds', 'WY', 'UK', "
                             "'LS1', 'Dock 9', '555-1', '555-2', '555-3', 'L-9', 12.5)",
                             {}, "VendorKey");
    // Every column but the number and the name stays unset here, which gives the later checks a
    // Null balance and a Null company name.
    const long plain = Insert(*conn, "insert into Vendor (VendorNomer, FullName) values ('V2', 'Plain')", {}, "VendorKey");

    const auto v = LoadVendor(acme, *conn);
    ASSERT_TRUE(v);
    QStringList filled;
    // propertyNames() sets the order of the expected text: CompanyName comes after AltPhone there,
    // although its branch is first. A property without a branch reads as empty and drops out
    // unnoticed, so a newly mapped one needs a branch here as well as its part of the expected
    // text.
    for (const QString& p : accounting::vendor::propertyNames()) {
        const QString value = [&] {
            if (p == "CompanyName") return v->CompanyName();
            if (p == "BillAddress_Addr1") return v->BillAddress_Addr1();
            if (p == "BillAddress_Addr4") return v->BillAddress_Addr4();
            if (p == "BillAddress_City") return v->BillAddress_City();
            if (p == "BillAddress_State") return v->BillAddress_State();
            if (p == "BillAddress_Country") return v->BillAddress_Country();
            if (p == "BillAddress_PostalCode") return v->BillAddress_PostalCode();
            if (p == "FullName") return v->FullName();
            if (p == "ListID") return v->ListID();
            if (p == "Phone") return v->Phone();
            if (p == "AltPhone") return v->AltPhone();
            if (p == "Balance") return v->Balance();
            if (p == "Fax") return v->Fax(); // not mapped: stays empty
            return QString();
        }();
        // Leaving out empty values also checks Fax: the row holds 555-3, so a mapped Fax would add
        // "Fax=555-3" and break the comparison.
        if (!value.isEmpty())
            filled << p + "=" + value;
    }
    EXPECT_EQ(filled.join(";"), "ListID=L-9;FullName=Acme:East;BillAddress_Addr1=1 Road;BillAddress_Addr4=Floor 4;"
                                "BillAddress_City=Leeds;BillAddress_State=WY;BillAddress_Country=UK;"
                                "BillAddress_PostalCode=LS1;Phone=555-1;AltPhone=555-2;CompanyName=Acme Ltd;"
                                "Balance=12.5");

    const auto p = LoadVendor(plain, *conn);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Balance(), "0"); // a Null balance reads 0
    EXPECT_EQ(p->CompanyName(), "");
    EXPECT_FALSE(LoadVendor(0, *conn));
    // With positive keys the sum lies above both of them, so it names no row.
    EXPECT_FALSE(LoadVendor(plain + acme + 100, *conn));
}

TEST_P(AccountingLookups, ItemStillMatchesComparesNameAndDescriptionByListId)
{
    // ProductName and FullName differ for the bolt, so the case named "Bolt" fails only if the
    // full name is compared.
    Exec(*conn, "insert into Product (ProductName, FullName, InvDescription, ProdType, ListID) values "
                "('Bolt', 'Parts:Bolt', 'M6 bolt', 2, 'I-1'), ('Fee', 'Fee', NULL, 1, 'I-2')");
    struct Case {
        const char* listId;
        const char* fullName;
        const char* salesDesc;
        const char* desc;
        bool matches;
    } cases[] = {
        {"I-1", "Parts:Bolt", "M6 bolt", "", true},
        {"i-1", "Parts:Bolt", "M6 bolt", "", true},          // identifiers compare as the engine's text does
        {"I-1", "Parts:Bolt", "", "M6 bolt", true},          // no sales description: the plain one
        {"I-1", "Parts:Bolt", "M8 bolt", "M6 bolt", false},  // the sales description decides
        {"I-1", "Bolt", "M6 bolt", "", false},               // renamed since
        {"I-2", "Fee", "", "", true},                        // a Null description is empty
        {"I-3", "Parts:Bolt", "M6 bolt", "", false},         // no row of that identifier
        {" ", "Parts:Bolt", "M6 bolt", "", false},
    };
    for (const Case& c : cases) {
        // A new item for each case keeps texts of the case before from carrying over.
        accounting::Item item;
        item.setListID(c.listId);
        item.setFullName(c.fullName);
        item.setSalesDesc(c.salesDesc);
        item.setDesc(c.desc);
        EXPECT_EQ(ItemStillMatches(item, *conn), c.matches) << c.listId << " " << c.fullName << " " << c.salesDesc;
    }
}

} // namespace
