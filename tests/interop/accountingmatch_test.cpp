// The eleven match-or-add routines of the accounting-package exchange, as one table over their
// edge cases, on both engines.
#include "importfixture.h"
#include "support/schematest.h"
#include "interop/accountingmatch.h"

#include "core/base/apperror.h"

namespace {

class AccountingMatch : public SchemaTest {
protected:
    AccountingMatch() : SchemaTest(Objects::Tables) {}
};
STOCKLANE_BOTH_ENGINES(AccountingMatch);

struct Routine {
    const char* name;
    long (*match)(const QString&, const QString&, Connection&);
    QString table, key, nameColumn;
    QString renamed;      // takes a new name when found by ListID; empty: the masters
    bool blankIsNone;     // a name of blanks gives 0
    QString alsoNamed;    // a second column written with the name, checked too
};

const Routine Routines[] = {
    {"MatchWarehouse", MatchWarehouse, "Warehouse", "PKey", "FullName", "", false, ""},
    {"MatchVendor", MatchVendor, "Vendor", "VendorKey", "FullName", "", false, "VendorNomer"},
    {"MatchCustomer", MatchCustomer, "Customer", "CustomerKey", "FullName", "", true, "CustomNomer"},
    {"MatchTaxCode", MatchTaxCode, "SalesTaxCode", "PKey", "TaxCode", "TaxCode", false, ""},
    {"MatchPaymentMethod", MatchPaymentMethod, "PaymentMethod", "PKey", "PaymentMethod", "PaymentMethod", false, ""},
    {"MatchPaymentTerm", MatchPaymentTerm, "PaymentTerms", "PKey", "PaymentTerm", "PaymentTerm", false, ""},
    {"MatchProduct", MatchProduct, "Product", "ProductKey", "FullName", "FullName", false, ""},
    {"MatchJobType", MatchJobType, "JobType", "PKey", "JobType", "JobType", false, ""},
    {"MatchShipMethod", MatchShipMethod, "ShipMethod", "PKey", "ShippingMethod", "ShippingMethod", false, ""},
    {"MatchCustomerType", MatchCustomerType, "CustomerType", "PKey", "FullName", "CustomerType", false, "CustomerType"},
    {"MatchVendorType", MatchVendorType, "VendorType", "PKey", "FullName", "VendorType", false, "VendorType"},
};

TEST_P(AccountingMatch, EachRoutineFindsStampsAddsAndRenamesByItsRules)
{
    Connection& c = *conn;
    for (const Routine& r : Routines) {
        SCOPED_TRACE(r.name);
        auto rows = [&] { return Count(c, r.table); };
        auto text = [&](const QString& column, long key) {
            return c.scalar("select " + column + " from " + r.table + " where " + r.key + " = ?", {qlonglong(key)})
                .toString();
        };
        const long stored = Insert(c, "insert into " + r.table + " (" + r.nameColumn + ") values ('Alpha')", {}, r.key);

        // A blank listId touches nothing.
        EXPECT_EQ(r.match("  ", "Alpha", c), 0);
        EXPECT_EQ(rows(), 1);

        // A name match (any letter case) takes the listId and the name; the next call finds it by the listId.
        EXPECT_EQ(r.match("L1", "ALPHA", c), stored);
        EXPECT_EQ(text("ListID", stored), "L1");
        EXPECT_EQ(text(r.nameColumn, stored), "ALPHA");
        if (!r.alsoNamed.isEmpty())
            EXPECT_EQ(text(r.alsoNamed, stored), "ALPHA");
        EXPECT_EQ(r.match("L1", "", c), stored);
        EXPECT_EQ(rows(), 1);

        // An unknown listId with an empty name makes nothing; a name of blanks makes a row but a customer.
        EXPECT_EQ(r.match("L9", "", c), 0);
        EXPECT_EQ(rows(), 1);
        const long blanks = r.match("L8", "   ", c);
        EXPECT_EQ(blanks == 0, r.blankIsNone);
        EXPECT_EQ(rows(), r.blankIsNone ? 1 : 2);

        // Found by listId under a new name: lookups and items take it, masters stay.
        EXPECT_EQ(r.match("L1", "Beta", c), stored);
        EXPECT_EQ(text(r.renamed.isEmpty() ? r.nameColumn : r.renamed, stored), r.renamed.isEmpty() ? "ALPHA" : "Beta");
        EXPECT_EQ(text(r.nameColumn, stored), r.renamed == r.nameColumn ? "Beta" : "ALPHA");

        // An apostrophe is stored as it is and found again by name.
        const long quoted = r.match("L2", "O'Neil", c);
        EXPECT_GT(quoted, stored);
        EXPECT_EQ(text(r.nameColumn, quoted), "O'Neil");
        EXPECT_EQ(r.match("L3", "O'Neil", c), quoted);
        EXPECT_EQ(text("ListID", quoted), "L3");
    }
}

TEST_P(AccountingMatch, TextsAreCutToTheirColumns)
{
    const QString longName(80, QChar(u'é'));
    const long key = MatchShipMethod(QString(60, 'L'), longName, *conn);
    ASSERT_GT(key, 0);
    EXPECT_EQ(Rows(*conn, "select ShippingMethod, ListID from ShipMethod"),
              QStringList({longName.left(50) + "|" + QString(50, 'L')}));
    EXPECT_EQ(MatchShipMethod("other", longName, *conn), key); // found again by the cut name
}

TEST_P(AccountingMatch, DatabaseErrorsReachTheCaller)
{
    Exec(*conn, "drop table JobType");
    EXPECT_THROW(MatchJobType("L1", "Remodel", *conn), AppError);
    EXPECT_EQ(MatchJobType(" ", "Remodel", *conn), 0); // a blank listId asks nothing
}

} // namespace
