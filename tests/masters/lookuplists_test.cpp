// The checks of the lookup editors' OK on both engines: empty texts, duplicates compared trimmed
// and without regard to letter case (full names for locations and types, per parent), the
// editor's own row passing, and parents that would make a loop.
#include "masters/lookuplists.h"

#include "core/data/recordset.h"
#include "support/schematest.h"

namespace {

// Fixture for the database checks. SetUp fills the lists with a few rows under fixed keys, and the
// cases name records and parents by those keys, so a changed key or parent here changes what a
// case tests.
class LookupListsTest : public SchemaTest {
protected:
    LookupListsTest() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so this
        // one has to stop by itself before it writes any rows.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Store (1) <- Shelf A (2) <- Bin (4); Back (3).
        exec("insert into Warehouse (PKey, WarehouseName, FullName, Parent, Inactive) values "
             "(1, 'Store', 'Store', '0', 0), (2, 'Shelf A', 'Store:Shelf A', '1', 0), (3, 'Back', 'Back', '0', 0), "
             "(4, 'Bin', 'Store:Shelf A:Bin', '2', 0)");
        // A row with key 1 is a duplicate for a new entry but the record itself for an edit of key
        // 1: "cash " with key 0 is refused, "CASH" with key 1 passes.
        exec("insert into PaymentMethod (PKey, PaymentMethod, Inactive) values (1, 'Cash', 0)");
        exec("insert into Comments (PKey, Comments, Inactive) values (1, 'Thank you!', 0)");
        exec("insert into SalesTaxCode (PKey, TaxCode, Inactive) values (1, 'Tax', 0)");
        exec("insert into ShipMethod (PKey, ShippingMethod, Inactive) values (1, 'UPS', 0)");
        exec("insert into PaymentTerms (PKey, PaymentTerm, Inactive) values (1, 'Net 30', 0)");
        // Row 2 is there for its accented letter: "CAFÉ" typed under parent 1 must meet
        // 'Retail:Café', which takes case folding beyond ASCII. "Café" without a parent has
        // another full name and passes.
        exec("insert into CustomerType (PKey, CustomerType, FullName, Parent, Inactive) values "
             "(1, 'Retail', 'Retail', '0', 0), (2, 'Café', 'Retail:Café', '1', 0)");
        exec("insert into JobType (PKey, JobType, FullName, Parent, Inactive) values (1, 'Repairs', 'Repairs', '0', 0)");
    }
};

struct Case {
    LookupList list;
    // 0 for a new entry, otherwise the key of the row being edited, which is left out of the
    // duplicate check.
    long key;
    const char* text;
    long parentKey;
    // Goes before the trimmed text with a colon: "Back" and "Shelf A" give "Back:Shelf A". Empty
    // for an entry without a parent.
    const char* parentFullName;
    const char* message; // empty: passes
    const char* title;
    const char* fullName; // when it passes
};

// "Shelf A" shows the rule for lists with parents: under Store it meets row 2, under Back or at
// the top level it is free, and with key 2 it is row 2 itself. The loop case puts location 1 under
// 4, whose parents run 4, 2, 1 and so lead back to the edited row. Double spaces and line breaks
// in the messages are part of the comparison.
const Case Cases[] = {
    {LookupList::Location, 0, "  ", 0, "", "Please enter name", "Warehouse", ""},
    {LookupList::Location, 0, "Shelf A", 1, "Store", "This name is already in use.\n Please use another name.", "Warehouse", ""},
    {LookupList::Location, 0, "shelf a ", 1, "Store", "This name is already in use.\n Please use another name.", "Warehouse", ""},
    {LookupList::Location, 0, "Shelf A", 3, "Back", "", "", "Back:Shelf A"},
    {LookupList::Location, 0, "Shelf A", 0, "", "", "", "Shelf A"},
    {LookupList::Location, 2, "Shelf A", 1, "Store", "", "", "Store:Shelf A"}, // unchanged
    {LookupList::Location, 1, "Store", 1, "Store",
     "A location cannot be a sublocation of itself or of one of its own sublocations.", "Warehouse", ""},
    {LookupList::Location, 1, "Store", 4, "Store:Shelf A:Bin",
     "A location cannot be a sublocation of itself or of one of its own sublocations.", "Warehouse", ""},
    {LookupList::PaymentMethod, 0, "cash ", 0, "", "This  Payment Method is already in use.\n Please use another text.",
     "Payment Method", ""},
    {LookupList::PaymentMethod, 0, " Visa ", 0, "", "", "", "Visa"},
    {LookupList::PaymentMethod, 1, "CASH", 0, "", "", "", "CASH"},
    {LookupList::Comments, 0, "", 0, "", "Please enter text", "Comments", ""},
    {LookupList::Comments, 0, "thank you! ", 0, "", "This  text is already in use.\n Please use another text.", "Comments", ""},
    {LookupList::SalesTaxCode, 0, "TAX", 0, "", "This  code is already in use.\n Please use another text.", "Tax Code", ""},
    {LookupList::SalesTaxCode, 0, " ", 0, "", "Please enter Tax Code", "Tax Code", ""},
    {LookupList::ShipMethod, 0, "", 0, "", "Please enter text", "Ship Via", ""},
    {LookupList::ShipMethod, 0, "ups", 0, "", "This  Shipping Method is already in use.\n Please use another text.",
     "Shipping Method", ""},
    {LookupList::PaymentTerms, 0, "net 30", 0, "", "This  name is already in use.\n Please use another name.", "Payment Terms", ""},
    {LookupList::CustomerType, 0, "CAFÉ", 1, "Retail", "This  type is already in use.\n Please use another text.",
     "Customer Type", ""},
    {LookupList::CustomerType, 0, "Café", 0, "", "", "", "Café"},
    {LookupList::CustomerType, 1, "Retail", 2, "Retail:Café", "A type cannot be a subtype of itself or of one of its own subtypes.",
     "Customer Type", ""},
    {LookupList::JobType, 0, "O'Neil_50%", 1, "Repairs", "", "", "Repairs:O'Neil_50%"},
};

} // namespace

TEST_P(LookupListsTest, OkChecksEmptyTextsLoopsAndDuplicates)
{
    for (const Case& c : Cases) {
        const LookupListDef& d = LookupListOf(c.list);
        LookupSaveInput in;
        in.key = c.key;
        // The source texts are UTF-8 and some hold "é"; read as Latin-1 that letter would become
        // two characters and the comparison with the stored rows would fail.
        in.text = QString::fromUtf8(c.text);
        in.parentKey = c.parentKey;
        in.parentFullName = QString::fromUtf8(c.parentFullName);
        const LookupSaveCheck check = CheckLookupSave(*conn, d, in);
        // The window name and the typed text identify the case in a failure, since the loop goes
        // on after a failed expectation.
        const std::string what = (d.window + " '" + in.text + "'").toStdString();
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << what;
        EXPECT_EQ(check.title, QString::fromUtf8(c.title)) << what;
        // Names are compared for passing cases alone; the refused ones carry an empty fullName in
        // the table, which is not an expectation.
        if (check.ok()) {
            EXPECT_EQ(check.fullName, QString::fromUtf8(c.fullName)) << what;
            EXPECT_EQ(check.name, in.text.trimmed()) << what;
        }
    }
}

// Works on the table of definitions alone, so it is a plain TEST and does not run per engine.
TEST(LookupListTable, NineWindowsWithTheirTablesAndMainBoxes)
{
    QStringList windows;
    for (const LookupListDef& d : LookupLists())
        windows << d.window + ":" + d.table + "." + d.column + ":" + d.mainBox;
    // One joined text pins the order of the windows as well as their tables, columns and boxes, so
    // a moved, added or missing entry fails here.
    EXPECT_EQ(windows.join(' '),
              "frmWarehouse:Warehouse.WarehouseName:Text1_0 frmPaymentTerms:PaymentTerms.PaymentTerm:Text1_0 "
              "frmComments:Comments.Comments:Text1 frmSalesTaxCode:SalesTaxCode.TaxCode:Text1 "
              "frmJobType:JobType.JobType:Text1 frmPaymentMethod:PaymentMethod.PaymentMethod:Text1 "
              "frmVendorType:VendorType.VendorType:Text1 frmShipVia:ShipMethod.ShippingMethod:Text1 "
              "frmCustomerType:CustomerType.CustomerType:Text1");
    // Addresses are compared, not contents: the lookup by list and the lookup by window must lead
    // to the same entry, not to equal copies.
    for (const LookupListDef& d : LookupLists())
        EXPECT_EQ(&LookupListOf(d.list), LookupListByWindow(d.window));
}

// TEST_P bodies run only once their suite is instantiated, so this line has to name the fixture
// above.
STOCKLANE_BOTH_ENGINES(LookupListsTest);
