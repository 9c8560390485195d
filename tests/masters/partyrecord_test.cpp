// The checks of a customer or vendor save on both engines: blank names, jobs without a parent,
// numbers, parents that would make a loop, and full names other rows have, compared without
// regard to letter case and exactly (quotes, "%", "_" and non-ASCII letters are no patterns).
#include "masters/partyrecord.h"

#include "core/data/recordset.h"
#include "support/schematest.h"

namespace {

// Fixture with customers three levels deep and a vendor with one sub-vendor. The keys are written
// explicitly because the cases name records and parents by them.
class PartyRecordTest : public SchemaTest {
protected:
    PartyRecordTest() : SchemaTest(Objects::Tables) {}
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Smith (1) <- Kitchen (2) <- Tiles (3); others plain.
        const QVariantList customers[] = {
            {1, "Smith", "Smith", "0", 0},       {2, "Kitchen", "Smith:Kitchen", "1", 1},
            {3, "Tiles", "Smith:Kitchen:Tiles", "2", 1}, {4, "O'Brien", "O'Brien", "0", 0},
            {5, "Émile", "Émile", "0", 0},       {6, "10%_off", "10%_off", "0", 0},
        };
        // Bound values carry the apostrophe, the percent sign and the accented letter to the table
        // unchanged, with no quoting in the SQL text.
        for (const QVariantList& c : customers)
            exec("insert into Customer (CustomerKey, CustomNomer, FullName, Parent, Sublevel) values (?, ?, ?, ?, ?)", c);
        exec("insert into Vendor (VendorKey, VendorNomer, FullName, Parent, Sublevel) values (1, 'Northwind', "
             "'Northwind', '0', 0), (2, 'East', 'Northwind:East', '1', 1)");
    }
};

struct Case {
    const char* what;
    const char* regim;
    // -1 for a new record, otherwise the record being saved. A record may keep its own full name:
    // key 1 passes as "Smith", while key 4 with the same name is refused because of row 1.
    long key;
    const char* name;
    // Decides whether the parent counts at all. With false the parent fields may be filled and are
    // still ignored: key 2 with parent "Smith" gets the plain full name "Kitchen".
    bool job;
    // The parent's full name as shown in the box; with job set, a text of blanks counts as no
    // parent.
    const char* parentText;
    long parentKey;
    const char* discount;
    // expected: a message (empty: passes) and then the full name or the focus
    const char* message;
    // Read in two ways: the full name when message is empty, otherwise the place the focus should
    // go to, which is "name", "parent" or the box given with the number.
    const char* fullNameOrFocus;
};

// Shared by the cases and by the title check in the test, which recognizes a duplicate by this
// exact text.
const char* const Duplicate = "This  Name is already in use.\n Please use another Name.";

// "10%xoff" must pass although "10%_off" is stored: used as a pattern, the stored "_" would match
// the "x". "kitchen" under Smith is refused because "Smith:kitchen" differs from row 2 in letter
// case only. In the last customer case the parent chain runs 3, 2, 1 and comes back to the edited
// record.
const Case Cases[] = {
    {"blank name", "Customer", -1, "   ", false, "", 0, "", "Please enter Customer Name", "name"},
    {"blank vendor name", "Vendor", -1, "", false, "", 0, "", "Please enter Vendor Name", "name"},
    {"job without parent", "Customer", -1, "Bath", true, " ", 0, "", "Please enter Parent Customer Name", "parent"},
    {"discount not a number", "Customer", -1, "Jones", false, "", 0, "12a", "Discount: \"12a\" cannot be read as a number.",
     "CurrBalance"},
    {"blank discount counts as 0", "Customer", -1, "Jones", false, "", 0, " ", "", "Jones"},
    {"new, other case", "Customer", -1, "SMITH", false, "", 0, "", Duplicate, "name"},
    {"new, apostrophe", "Customer", -1, "o'brien", false, "", 0, "", Duplicate, "name"},
    {"new, non-ASCII other case", "Customer", -1, "émile", false, "", 0, "", Duplicate, "name"},
    {"new, percent and underscore", "Customer", -1, "10%_OFF", false, "", 0, "", Duplicate, "name"},
    {"no pattern matching", "Customer", -1, "10%xoff", false, "", 0, "", "", "10%xoff"},
    {"vendor in other case", "Vendor", -1, "northwind", false, "", 0, "", Duplicate, "name"},
    {"unchanged record", "Customer", 1, "Smith", false, "", 0, "", "", "Smith"},
    {"another record's name", "Customer", 4, "Smith", false, "", 0, "", Duplicate, "name"},
    {"trimmed full name", "Customer", -1, "  Jones  ", false, "", 0, "", "", "Jones"},
    {"job", "Customer", -1, "Bath", true, "Smith", 1, "", "", "Smith:Bath"},
    {"job of a job", "Customer", -1, " Grout ", true, "Smith:Kitchen", 2, "", "", "Smith:Kitchen:Grout"},
    {"a job's name elsewhere", "Customer", -1, "kitchen", true, "Smith", 1, "", Duplicate, "name"},
    {"unticked job", "Customer", 2, "Kitchen", false, "Smith", 1, "", "", "Kitchen"},
    {"itself as parent", "Customer", 1, "Smith", true, "Smith", 1, "",
     "A customer cannot be a job of itself or of one of its own jobs.", "parent"},
    {"its job's job as parent", "Customer", 1, "Smith", true, "Smith:Kitchen:Tiles", 3, "",
     "A customer cannot be a job of itself or of one of its own jobs.", "parent"},
    {"its sub-vendor as parent", "Vendor", 1, "Northwind", true, "Northwind:East", 2, "",
     "A vendor cannot be placed under itself or under one of its own sub-vendors.", "parent"},
};

} // namespace

TEST_P(PartyRecordTest, SaveChecksInOrder)
{
    for (const Case& c : Cases) {
        // A fresh input for every case, so no parent or number is left over from the one before.
        PartySaveInput in;
        in.key = c.key;
        in.name = QString::fromUtf8(c.name);
        in.job = c.job;
        in.parentText = QString::fromUtf8(c.parentText);
        in.parentKey = c.parentKey;
        // Each entry holds the label used in the message, the name returned as focus and the typed
        // text. "12a" thus gives a message starting with "Discount:" and the focus "CurrBalance".
        // The credit limit is a fixed "0", so the discount is the number under test.
        in.numbers = {{"Discount", "CurrBalance", QString::fromLatin1(c.discount)}, {"Credit Limit", "CreditLimit", "0"}};
        const PartySaveCheck check = CheckPartySave(*conn, PartyTableOf(c.regim), in);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << c.what;
        if (check.ok()) {
            EXPECT_EQ(check.fullName, QString::fromUtf8(c.fullNameOrFocus)) << c.what;
        } else {
            EXPECT_EQ(check.focus, QString::fromUtf8(c.fullNameOrFocus)) << c.what;
            // The expected title is known for duplicates only, so the titles of other refusals are
            // not compared.
            if (check.message == QLatin1String(Duplicate))
                EXPECT_EQ(check.title, "Customer Number") << c.what;
        }
    }
}

// The kind is accepted in any of the two spellings used here: "vendor" finds the vendor table and
// comes back as "Vendor".
TEST(PartyTables, TheKindChoosesTableKeyAndNameColumn)
{
    const PartyTable v = PartyTableOf("vendor");
    EXPECT_EQ(QStringList({v.regim, v.table, v.keyColumn, v.nameColumn}).join(' '), "Vendor Vendor VendorKey VendorNomer");
    const PartyTable c = PartyTableOf("Customer");
    EXPECT_EQ(QStringList({c.regim, c.table, c.keyColumn, c.nameColumn}).join(' '),
              "Customer Customer CustomerKey CustomNomer");
    // An unknown kind has to throw; falling back to one of the two tables would check a save
    // against the wrong records.
    EXPECT_ANY_THROW(PartyTableOf("Product"));
}

// Runs the parameterized test on both engines; the table test above is a plain TEST and runs once.
STOCKLANE_BOTH_ENGINES(PartyRecordTest);
