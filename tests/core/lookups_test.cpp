// Record lookups, find-or-add, missing items, customer loading, prices and document parties,
// on both engines.
#include "core/lookups.h"

#include "lookupfixture.h"
#include "core/userrights.h"
#include "core/base/values.h"
#include "core/data/dialect.h"

#include <QLocale>
#include <functional>

namespace {

// One row for each find-or-add function. The tests loop over the rows and build their SQL from the
// table and column names, so a rule shared by customers, vendors, warehouses and products is
// written once. A new function of this kind needs only a new row.
struct FindOrAddCase {
    const char* table;
    // Needed as a field because the names follow no single pattern: Warehouse has PKey, the others
    // have the table name with Key.
    const char* keyColumn;
    const char* numberColumn; // the column that also gets the name
    // The single right that lets a user who is not the administrator add a row; finding one needs
    // none.
    const char* right;
    // Gives the four functions one signature. The product's extra arguments are fixed inside its
    // lambda.
    std::function<long(const QString&, Connection&)> findOrAdd;
};

const std::vector<FindOrAddCase>& findOrAddCases()
{
    static const std::vector<FindOrAddCase> cases{
        {"Customer", "CustomerKey", "CustomNomer", "CustomerNew", [](const QString& n, Connection& c) { return FindOrAddCustomer(n, c); }},
        {"Vendor", "VendorKey", "VendorNomer", "VendorNew", [](const QString& n, Connection& c) { return FindOrAddVendor(n, c); }},
        {"Warehouse", "PKey", "WarehouseName", "Company", [](const QString& n, Connection& c) { return FindOrAddWarehouse(n, c); }},
        {"Product", "ProductKey", "ProductName", "ProductNew",
         [](const QString& n, Connection& c) { return FindOrAddProduct(n, "desc", 1.5, 2, c); }},
    };
    return cases;
}

// Logs in a user who has exactly the given rights.
void LoginUserWith(const QStringList& rights)
{
    // Only the named rights are put into the map; one that is absent counts as not granted.
    UserRights r;
    r.userKey = 7;
    for (const QString& right : rights)
        r.granted.insert(right, true);
    SetCurrentUserRights(r);
    // The fixture turns AdminMode on, and with it the rights would not be looked at. The fixture's
    // TearDown turns it on again for the next test.
    AdminMode = false;
}

} // namespace

// Adds nothing to the fixture, but gives these tests a suite name of their own for the
// instantiation at the end.
class LookupsTest : public LookupDbTest {};

TEST_P(LookupsTest, FindOrAddTrimsAddsOnceAndFindsAgainInAnyLetterCase)
{
    for (const auto& c : findOrAddCases()) {
        SCOPED_TRACE(c.table);
        const long key = c.findOrAdd("  Tools & Co ", *conn);
        ASSERT_GT(key, 0) << errorText().toStdString();
        // FullName and the number column must both hold the name without its outer blanks, for
        // instance CustomNomer and FullName of the new customer.
        EXPECT_EQ(rows(QString("select FullName, %1 from %2 where %3=?").arg(c.numberColumn, c.table, c.keyColumn),
                       {qlonglong(key)}),
                  QStringList{"Tools & Co|Tools & Co"});
        // "tools & co" is the same row: no second one beside it.
        EXPECT_EQ(c.findOrAdd("TOOLS & CO", *conn), key);
        // The stored "Tools & Co" is in mixed case, so neither the upper nor the lower spelling
        // equals it; both must be found by a comparison that ignores case, on either engine.
        EXPECT_EQ(c.findOrAdd("tools & co", *conn), key);
        EXPECT_EQ(count(c.table), 1);
    }
    // Checked once after the loop: none of the adds and finds in the four tables may have shown a
    // message.
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(LookupsTest, FindOrAddKeepsAwkwardNamesExactly)
{
    // A quote, the LIKE wildcards % and _, a backslash and accented letters: characters that
    // change the meaning of a statement or a pattern if a name is pasted into it instead of being
    // bound and compared as it stands.
    const QStringList names{"O'Brien", "100%_off", "back\\slash", "Café Müller", "a_b%c'd"};
    for (const auto& c : findOrAddCases()) {
        SCOPED_TRACE(c.table);
        // All names are added before one is looked up again, so a name that matched a different
        // row would come back with the wrong key.
        QList<long> keys;
        for (const QString& name : names)
            keys << c.findOrAdd(name, *conn);
        for (int i = 0; i < names.size(); ++i) {
            ASSERT_GT(keys[i], 0) << names[i].toStdString();
            EXPECT_EQ(scalar(QString("select FullName from %1 where %2=?").arg(c.table, c.keyColumn), {qlonglong(keys[i])})
                          .toString(),
                      names[i]);
            EXPECT_EQ(c.findOrAdd(names[i], *conn), keys[i]) << names[i].toStdString();
        }
        // Five rows after ten calls: no name was merged with another and none was added twice.
        EXPECT_EQ(count(c.table), names.size());
    }
}

TEST_P(LookupsTest, FindOrAddOfBlankNameAddsNothing)
{
    for (const auto& c : findOrAddCases()) {
        SCOPED_TRACE(c.table);
        // A null string and one of blanks only are the same after trimming; both give 0, the value
        // for no row.
        for (const QString& blank : {QString(), QString("   ")})
            EXPECT_EQ(c.findOrAdd(blank, *conn), 0);
        EXPECT_EQ(count(c.table), 0);
    }
}

TEST_P(LookupsTest, FindOrAddWithoutNewRightFindsButNeverAdds)
{
    for (const auto& c : findOrAddCases()) {
        SCOPED_TRACE(c.table);
        // Needed in every round, since the round before ends with a limited user. Without it
        // "Known" could not be added to the second table.
        AdminMode = true;
        const long existing = c.findOrAdd("Known", *conn);
        ASSERT_GT(existing, 0);

        // InvoiceNew is the right to add to none of the four tables, so the known name is still
        // found in another letter case, while the unknown one gives 0 and leaves the count at 1.
        LoginUserWith({"InvoiceNew"});
        EXPECT_EQ(c.findOrAdd("known", *conn), existing);
        EXPECT_EQ(c.findOrAdd("Unknown", *conn), 0);
        EXPECT_EQ(count(c.table), 1);

        // The row's own right is enough without any other, and the count goes from 1 to 2.
        LoginUserWith({c.right});
        EXPECT_GT(c.findOrAdd("Unknown", *conn), 0);
        EXPECT_EQ(count(c.table), 2);
    }
}

TEST_P(LookupsTest, NewCustomerHasItsNameAsNumberAndIsActive)
{
    const long key = FindOrAddCustomer(" Smith ", *conn);
    ASSERT_GT(key, 0);
    // The given name serves as the customer number as well, and Hold is 0, not null.
    EXPECT_EQ(rows("select CustomNomer, FullName, Hold from Customer"), QStringList{"Smith|Smith|0"});
    EXPECT_EQ(CustomerKeyByNumber("SMITH", *conn), key);
}

TEST_P(LookupsTest, FindOrAddProductStoresCostWithPointInCommaLocale)
{
    // A default constructed QLocale is a copy of the current default, kept so that it can be
    // restored.
    const QLocale saved;
    // German writes the decimal sign as a comma. A cost turned into text by this locale would be
    // "12,5", which SQL does not read as one number.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const long key = FindOrAddProduct("Bolt", "M6 bolt ", 12.5, 3, *conn);
    // Restored before the ASSERT, which leaves the test when it fails and would otherwise hand the
    // German locale on to later tests.
    QLocale::setDefault(saved);
    ASSERT_GT(key, 0);
    EXPECT_DOUBLE_EQ(scalar("select YourCost from Product").toDouble(), 12.5);
    // The description keeps its trailing blank, unlike a name, and fills both the sales and the
    // purchase text. The 3 passed in arrives as ProdType.
    EXPECT_EQ(rows("select ProductName, FullName, InvDescription, PODescription, ProdType from Product"),
              QStringList{"Bolt|Bolt|M6 bolt |M6 bolt |3"});
}

TEST_P(LookupsTest, FindOrAddOnDatabaseErrorShowsErrorsAndGivesZero)
{
    // Without the table the search fails on both engines. The result is the same 0 as for a blank
    // name, so only the message tells the two apart.
    exec("drop table Vendor");
    EXPECT_EQ(FindOrAddVendor("Acme", *conn), 0);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    // Only checked for being there, since the wording of a database error depends on the engine.
    EXPECT_FALSE(TestPresenter().shown[0].prompt.isEmpty());
}

TEST_P(LookupsTest, AddPaymentTermAndMethodTrimTheCallersName)
{
    // AddPaymentTerm takes its text by reference and trims it in place, so the caller goes on with
    // the name that was stored: "  Net 30 " becomes "Net 30".
    QString term = "  Net 30 ";
    const long key = AddPaymentTerm(term, *conn);
    EXPECT_EQ(term, "Net 30");
    ASSERT_GT(key, 0);
    // Another letter case finds the first term instead of adding a second.
    QString again = "net 30";
    EXPECT_EQ(AddPaymentTerm(again, *conn), key);
    EXPECT_EQ(count("PaymentTerms"), 1);
    EXPECT_EQ(PaymentTermKey(" Net 30 ", *conn), key);

    QString method = " Cash";
    const long cash = AddPaymentMethod(method, *conn);
    EXPECT_EQ(method, "Cash");
    EXPECT_GT(cash, 0);
    // Inactive is written as 0, so a new method is in use from the start.
    EXPECT_EQ(rows("select PaymentMethod, Inactive from PaymentMethod"), QStringList{"Cash|0"});

    QString blank = "   ";
    EXPECT_EQ(AddPaymentMethod(blank, *conn), 0);
    EXPECT_EQ(count("PaymentMethod"), 1);
}

TEST_P(LookupsTest, KeyAndNameLookups)
{
    // Code, name and full name all differ, so a lookup that read the wrong column would give a
    // visibly wrong text.
    exec("insert into Product (ProductCode, ProductName, FullName, InvDescription, SalesPrice) values "
         "('BC-1', 'Hammer', 'Tools:Hammer', 'A hammer', 7.25)");
    const long item = scalar("select ProductKey from Product").toLongLong();
    exec("insert into Vendor (VendorNomer, FullName) values ('V', 'Vendor One')");
    exec("insert into Warehouse (WarehouseName, FullName) values ('Back', 'Main:Back')");
    exec("insert into Customer (CustomNomer, FullName) values ('C-9', 'Cust Nine')");
    const long vendor = scalar("select VendorKey from Vendor").toLongLong();
    const long warehouse = scalar("select PKey from Warehouse").toLongLong();
    const long customer = scalar("select CustomerKey from Customer").toLongLong();

    EXPECT_DOUBLE_EQ(ProductSalesPrice(item, *conn), 7.25);
    EXPECT_EQ(ProductCodeOf(item, *conn), "BC-1");
    EXPECT_EQ(ProductNameOf(item, *conn), "Hammer");
    EXPECT_EQ(ProductDescriptionOf(item, *conn), "A hammer");
    EXPECT_EQ(VendorNameOf(vendor, *conn), "Vendor One");
    // A warehouse is named by its FullName, "Main:Back", whereas ProductNameOf above gives the
    // short "Hammer" and not "Tools:Hammer".
    EXPECT_EQ(WarehouseNameOf(warehouse, *conn), "Main:Back");
    EXPECT_EQ(CustomerNameOf(customer, *conn), "Cust Nine");
    // Keys of 0, below 0 or unknown give the empty result.
    for (long none : {0L, -4L, 99999L}) {
        EXPECT_EQ(CustomerNameOf(none, *conn), "");
        EXPECT_DOUBLE_EQ(ProductSalesPrice(none, *conn), 0);
    }

    // By full name, not by code.
    EXPECT_EQ(ProductKeyByCode("tools:hammer", *conn), item);
    EXPECT_EQ(ProductKeyByCode("BC-1", *conn), 0);
    EXPECT_EQ(WarehouseKeyByName("MAIN:BACK", *conn), warehouse);
    EXPECT_EQ(CustomerKeyByNumber("c-9", *conn), customer);
    // Blanks only give 0, as an unknown number does.
    EXPECT_EQ(CustomerKeyByNumber("  ", *conn), 0);
    EXPECT_EQ(PaymentTermKey("none such", *conn), 0);
}

TEST_P(LookupsTest, LookupListNamesItemFlagsAndTypeKeys)
{
    // Most of these tables get a single row, which is why the key queries below can do without a
    // where clause.
    exec("insert into ShipMethod (ShippingMethod) values ('UPS')");
    exec("insert into VendorType (VendorType, FullName) values ('Wholesale', 'Trade:Wholesale')");
    exec("insert into SalesTaxCode (TaxCode, Description) values ('Tax', 'Taxable')");
    exec("insert into PaymentMethod (PaymentMethod) values ('Cash')");
    exec("insert into PaymentTerms (PaymentTerm) values ('Net 30')");
    exec("insert into CustomerType (CustomerType, FullName) values ('Retail', 'Shop:Retail')");
    exec("insert into Vendor (VendorNomer, FullName) values ('N', 'Northwind')");
    exec("insert into Product (ProductCode, FullName, InvDescription, ProdType, TaxPO, ListID) values "
         "('BC-1', 'Tools:Hammer', 'A hammer', 12, 1, '80000001-X'), ('BC-2', 'Nail', NULL, 2, 0, NULL)");
    const auto key = [&](const char* sql) { return long(scalar(sql).toLongLong()); };
    const long hammer = key("select ProductKey from Product where ProductCode='BC-1'");
    const long nail = key("select ProductKey from Product where ProductCode='BC-2'");

    // The lookups run while this array is filled; the loop after it only compares. The type
    // functions give the short name, "Wholesale" and not "Trade:Wholesale". ProductTaxPO has no
    // empty result: an unknown item gives "N", just like one with the flag off.
    const struct {
        QString got;
        const char* expected;
    } names[] = {
        {ShippingMethodOf(key("select PKey from ShipMethod"), *conn), "UPS"},
        {VendorTypeOf(key("select PKey from VendorType"), *conn), "Wholesale"},
        {TaxCodeOf(key("select PKey from SalesTaxCode"), *conn), "Tax"},
        {PaymentMethodOf(key("select PKey from PaymentMethod"), *conn), "Cash"},
        {PaymentTermOf(key("select PKey from PaymentTerms"), *conn), "Net 30"},
        {CustomerTypeOf(key("select PKey from CustomerType"), *conn), "Retail"},
        {ShippingMethodOf(0, *conn), ""},
        {CustomerTypeOf(99999, *conn), ""},
        {ProductTaxPO(hammer, *conn), "Y"},
        {ProductTaxPO(nail, *conn), "N"},
        {ProductTaxPO(99999, *conn), "N"},
    };
    for (const auto& n : names)
        EXPECT_EQ(n.got, n.expected);

    // The stored list id ends in a capital X, so it too is compared without regard to letter case.
    EXPECT_EQ(ProductTypeByListId("80000001-x", *conn), 12);
    EXPECT_EQ(ProductTypeByListId("  ", *conn), 0);
    const ItemByCode found = ProductByCode("bc-1", *conn);
    EXPECT_EQ(found.key, hammer);
    EXPECT_EQ(found.fullName, "Tools:Hammer");
    EXPECT_EQ(found.description, "A hammer");
    EXPECT_EQ(ProductByCode("Tools:Hammer", *conn).key, 0) << "by code, not by full name";

    // The way back from name to key uses the full name, although CustomerTypeOf gives the short
    // one; the two functions are not inverses of each other.
    EXPECT_EQ(CustomerTypeKeyByName("shop:retail", *conn), key("select PKey from CustomerType"));
    EXPECT_EQ(VendorTypeKeyByName("Trade:Wholesale", *conn), key("select PKey from VendorType"));
    EXPECT_EQ(VendorKeyByName(" NORTHWIND ", *conn), key("select VendorKey from Vendor"));
    // Wholesale is there as a vendor type but is not the name of a vendor.
    EXPECT_EQ(VendorKeyByName("Wholesale", *conn), 0);

    // Works as AddPaymentTerm does: the caller's text is trimmed in place, and a second spelling
    // finds the same row.
    QString status = " On hold ";
    const long held = AddJobStatus(status, *conn);
    EXPECT_GT(held, 0);
    EXPECT_EQ(status, "On hold");
    QString again = "ON HOLD";
    EXPECT_EQ(AddJobStatus(again, *conn), held);
    EXPECT_EQ(count("JobStatus"), 1);
}

// A text typed for a line names an item by its code, else its name, else its full name, letter
// case aside: a sub-item and a sub-item's sub-item by the full name the lists show; a full name
// that is also another item's code, and a name that is also one's code, name that other item.
TEST_P(LookupsTest, ATypedTextNamesAnItemByItsCodeThenItsNameThenItsFullName)
{
    // The rows are built to collide. "A:B" is the full name of item 4 and the code of item 5, and
    // the code wins. "rot" is the name of item 2 and the code of item 6, so it gives 6, and item 2
    // is reached by "STUHL:ROT" or "st-r".
    exec("insert into Product (ProductKey, ProductCode, ProductName, FullName) values "
         "(1, 'ST', 'STUHL', 'STUHL'), (2, 'ST-R', 'ROT', 'STUHL:ROT'), (3, null, 'C', 'A:B:C'), "
         "(4, null, 'B', 'A:B'), (5, 'A:B', 'Angle bracket', 'Angle bracket'), (6, 'ROT', 'Red paint', 'Red paint'), "
         "(7, null, 'O''Brien', 'Tools:O''Brien')");
    const struct {
        const char* typed;
        long key; // 0: none; -1: no lookup at all
    } cases[] = {
        {"ST", 1},        {"stuhl", 1},     {"STUHL:ROT", 2}, {" stuhl:rot ", 2}, {"st-r", 2},
        {"A:B:C", 3},     {"c", 3},         {"A:B", 5},       {"B", 4},           {"rot", 6},
        {"o'brien", 7},   {"Tools:O'Brien", 7}, {"STUHL:", 0}, {"nothing", 0},     {"  ", -1},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Recordset> item = OpenTypedItem(c.typed, *conn);
        // OpenTypedItem has two ways to find nothing: no recordset at all for a blank text, and an
        // open one at its end for a text that matches no item. They become -1 and 0 here so that
        // the table can tell them apart, and callers must test the pointer before eof().
        const long key = !item ? -1 : item->eof() ? 0 : long(ToLong(item->value("ProductKey")));
        EXPECT_EQ(key, c.key) << c.typed;
    }
}

TEST_P(LookupsTest, CustomerNameOfZeroDoesNotTouchTheDatabase)
{
    exec("drop table Customer");
    EXPECT_EQ(CustomerNameOf(0, *conn), "");
}

// ---- missing items on save

TEST_P(MissingItemsTest, YesWithNoMoreQuestionsAddsAllAfterOneQuestion)
{
    // A ProductKey of 0 marks a line whose item is not linked yet. The recordset is opened for
    // batch updates, so the new keys are read from it below and not from InvoiceDetail.
    auto rs = lines({{0, "A", "alpha", 1.5}, {0, "B", "beta", 2}, {0, "C", "gamma", 3}});
    // The first value of an answer says whether to add the item, the second whether to add the
    // rest without asking. The fixture takes one answer from this queue for each question.
    answers = {{true, true}};
    AddMissingItems(*rs, "SalesPrice", "UnitPrice", *conn);
    EXPECT_EQ(questions.size(), 1);
    // Each line's UnitPrice lands in the product column named in the call, here SalesPrice. The
    // line's description fills both product texts, and the item gets type 2.
    EXPECT_EQ(rows("select FullName, ProductName, InvDescription, PODescription, ProdType, SalesPrice from Product "
                   "order by FullName"),
              (QStringList{"A|A|alpha|alpha|2|1.5", "B|B|beta|beta|2|2", "C|C|gamma|gamma|2|3"}));
    EXPECT_EQ(lineKeys(*rs), (QStringList{"A=" + QString::number(itemKey("A")), "B=" + QString::number(itemKey("B")),
                                          "C=" + QString::number(itemKey("C"))}));
    EXPECT_TRUE(questions[0].contains("The Item:   A"));
    EXPECT_TRUE(questions[0].contains("Description - alpha;"));
    EXPECT_EQ(lineTypes(*rs), "2|2|2") << "an inventory part, as added";
}

TEST_P(MissingItemsTest, NoThenYesWithoutCheckAsksEachTime)
{
    auto rs = lines({{0, "A", "alpha", 1}, {0, "B", "beta", 2}, {0, "C", "gamma", 3}});
    // The second value is false each time, so a no settles only line A, and B and C are asked
    // about in turn.
    answers = {{false, false}, {true, false}, {true, false}};
    AddMissingItems(*rs, "YourCost", "UnitPrice", *conn);
    EXPECT_EQ(questions.size(), 3);
    // A was refused, so it has no product and its line keeps key 0. The prices go to YourCost this
    // time, because that is the column passed in.
    EXPECT_EQ(rows("select FullName, YourCost from Product order by FullName"), (QStringList{"B|2", "C|3"}));
    EXPECT_EQ(lineKeys(*rs), (QStringList{"A=0", "B=" + QString::number(itemKey("B")), "C=" + QString::number(itemKey("C"))}));
}

// An item that is there is found as a typed one is (its code, then its name, then its full name)
// and is not asked about; the line then holds it as a typed line does: its key, its full name and
// its type. Blank names and lines with a key are left alone.
TEST_P(MissingItemsTest, KnownItemsAndBlankNamesAreNotAskedAbout)
{
    // 'Known' is both the name of the first item and the code of the third. As the code is tried
    // first, the line "known" below is linked to Other.
    exec("insert into Product (ProductCode, ProductName, FullName, InvDescription, ProdType) values "
         "(null, 'Known', 'Known', 'known item', 1), ('K-2', 'Rot', 'Stuhl:Rot', null, 2), "
         "('Known', 'Other', 'Other', null, 4), ('SET', 'Set', 'Set', null, 7)");
    // Five lines name an item that is there: "stuhl:rot", "K-2" and " rot " reach the same one by
    // full name, code and name. Two lines have a blank name, and the last already has a key.
    auto rs = lines({{0, "known", "typed", 1},
                     {0, "stuhl:rot", "", 1},
                     {0, "K-2", "", 1},
                     {0, " rot ", "", 1},
                     {0, "set", "", 1},
                     {0, "  ", "blank", 1},
                     {0, "", "", 0},
                     {5, "Keyed", "", 0}});
    AddMissingItems(*rs, "SalesPrice", "UnitPrice", *conn);
    EXPECT_TRUE(questions.isEmpty());
    const QString other = QString::number(itemKey("Other"));
    const QString rot = QString::number(itemKey("Stuhl:Rot"));
    // ProductCode on a linked line is replaced by the item's full name, so "K-2" turns into
    // "Stuhl:Rot". The blank names stay exactly as typed, and "Keyed" keeps its 5.
    EXPECT_EQ(lineKeys(*rs), (QStringList{"Other=" + other, "Stuhl:Rot=" + rot, "Stuhl:Rot=" + rot, "Stuhl:Rot=" + rot,
                                          "Set=" + QString::number(itemKey("Set")), "  =0", "=0", "Keyed=5"}));
    // Other has type 4 and Stuhl:Rot type 2. The set has type 7 but its line gets no ItemType, and
    // the three lines left alone have none either.
    EXPECT_EQ(lineTypes(*rs), "4|2|2|2|~|~|~|~") << "a group found at the save is no group head";
    EXPECT_EQ(count("Product"), 4);
}

// A new code typed with blanks around it is added without them, and its line holds the item
// added: the next save finds it and asks nothing.
TEST_P(MissingItemsTest, ANewCodeTypedWithBlanksAroundItIsAddedAndHeldWithoutThem)
{
    auto rs = lines({{0, "KABEL-NEU ", "cable", 2}});
    // One answer for two saves: a question at the second save would raise the count to 2.
    answers = {{true, false}};
    AddMissingItems(*rs, "SalesPrice", "UnitPrice", *conn);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(rows("select FullName, ProductName from Product"), QStringList{"KABEL-NEU|KABEL-NEU"});
    EXPECT_EQ(lineKeys(*rs), QStringList{"KABEL-NEU=" + QString::number(itemKey("KABEL-NEU"))});
    // The line now carries a key, so this pass leaves it alone.
    AddMissingItems(*rs, "SalesPrice", "UnitPrice", *conn);
    EXPECT_EQ(questions.size(), 1) << "not asked again";
    EXPECT_EQ(count("Product"), 1);
}

TEST_P(MissingItemsTest, WithoutProductNewRightActsAsNo)
{
    auto rs = lines({{0, "A", "alpha", 1}});
    LoginUserWith({"InvoiceNew"});
    // A yes to everything stands ready but is never taken: the right is checked before the
    // question, and without it the line stays as it was.
    answers = {{true, true}};
    AddMissingItems(*rs, "SalesPrice", "UnitPrice", *conn);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(count("Product"), 0);
    EXPECT_EQ(lineKeys(*rs), QStringList{"A=0"});
}

// Without the program's question window each missing item is asked about in a Yes/No box.
TEST_P(MissingItemsTest, WithoutAQuestionWindowAYesNoBoxAsksForEachItem)
{
    // Takes away the question function that the fixture's SetUp installed.
    SetMissingItemQuestion({});
    auto rs = lines({{0, "A", "alpha", 1}, {0, "B", "beta", 2}});
    // A Yes/No box can give only the add or skip part of an answer, so the yes for A does not
    // spare the question for B.
    TestPresenter().answers = {Vb::Yes, Vb::No};
    AddMissingItems(*rs, "SalesPrice", "UnitPrice", *conn);
    ASSERT_EQ(TestPresenter().shown.size(), 2);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.startsWith("The Item:   A"));
    EXPECT_EQ(TestPresenter().shown[0].style, Vb::YesNo | Vb::Question);
    EXPECT_EQ(rows("select FullName from Product order by FullName"), QStringList{"A"});
}

// Lines written row by row that the database refuses: the error list once, and the walk stops
// (it must not stand on the refused line for ever).
TEST_P(MissingItemsTest, ALineTheDatabaseRefusesShowsTheErrorsAndStops)
{
    // The dialect supplies the column types, so one statement serves both engines. The CHECK lets
    // the lines in with key 0 but refuses any real product key, which makes linking a line fail.
    const Dialect& d = conn->dialect();
    exec("create table CheckedLines (LineKey " + d.keyColumnType() + ", ProductKey " + d.integerType()
         + " CHECK (ProductKey <= 0), ProductCode " + d.textType(50) + ", Description " + d.textType(50) + ", UnitPrice "
         + d.doubleType() + ")");
    // Both items exist, so no question is asked and the only failure is the writing of the line.
    exec("insert into Product (FullName) values ('Known'), ('Other')");
    exec("insert into CheckedLines (ProductKey, ProductCode, Description, UnitPrice) values "
         "(0, 'Known', '', 1), (0, 'Other', '', 1)");
    Recordset rs;
    // With Optimistic locking each changed row goes to the database at once, unlike the batch
    // recordset of lines(), so the refusal comes up during the walk itself.
    ASSERT_TRUE(rs.open("select * from CheckedLines order by LineKey", *conn, CursorType::Static, LockType::Optimistic));
    AddMissingItems(rs, "SalesPrice", "UnitPrice", *conn);
    EXPECT_TRUE(questions.isEmpty());
    // Both lines would be refused; a single box shows that the walk ended at the first.
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_FALSE(TestPresenter().shown[0].prompt.isEmpty());
    EXPECT_EQ(rows("select ProductKey from CheckedLines order by LineKey"), (QStringList{"0", "0"}));
}

TEST_P(MissingItemsTest, PriceColumnMustBeOneTheEditorsPass)
{
    auto rs = lines({{0, "A", "alpha", 1}});
    answers = {{true, false}};
    // A column name cannot be a bound value in SQL, so it has to be checked before use. This text
    // is more than a bare name: no product is added and one message is shown.
    AddMissingItems(*rs, "SalesPrice=0,ProdType", "UnitPrice", *conn);
    EXPECT_EQ(count("Product"), 0);
    EXPECT_EQ(TestPresenter().shown.size(), 1);
}

TEST_P(MissingItemsTest, MissingComponentsAreAddedAfterTheQuestion)
{
    exec("insert into Product (FullName, InvDescription) values ('Screw', 'small screw')");
    // The item editor's component rows: COMPONENT, FullName, InvDescription.
    auto rs = std::make_unique<Recordset>();
    // The condition 1=0 opens the recordset with the right columns but no rows. The rows added
    // below stay in it, as it is opened for batch updates, and ProductSet is not written.
    ASSERT_TRUE(rs->open("select ProductSet.Pkey, ProductSet.Component AS COMPONENT, Product.FullName, "
                         "Product.InvDescription from ProductSet left join Product on ProductSet.Component = "
                         "Product.ProductKey where 1=0",
                         *conn, CursorType::Static, LockType::BatchOptimistic))
        << errorText().toStdString();
    for (const auto& [name, description] : {std::pair{"screw", "typed"}, std::pair{"Nut", "hex nut"}}) {
        rs->addNew();
        // 0 marks a component not linked to an item, as ProductKey does on a document line.
        rs->setValue("COMPONENT", 0);
        rs->setValue("FullName", name);
        rs->setValue("InvDescription", description);
        rs->update();
    }
    // A single answer is enough, since "screw" is found in spite of its letter case and only "Nut"
    // is asked about.
    answers = {{true, false}};
    AddMissingComponents(*rs, *conn);
    EXPECT_EQ(questions.size(), 1);
    // Screw is left untouched, with its purchase text and type still null, shown as "~". Nut takes
    // its description for both texts and gets type 2.
    EXPECT_EQ(rows("select FullName, InvDescription, PODescription, ProdType from Product order by ProductKey"),
              (QStringList{"Screw|small screw|~|~", "Nut|hex nut|hex nut|2"}));
    QStringList got;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        got << rs->value("FullName").toString() + "=" + QString::number(rs->value("COMPONENT").toLongLong()) + "/"
                   + rs->value("InvDescription").toString();
    // A found component takes over the item's description, so "typed" becomes "small screw". Its
    // name stays as typed, "screw", whereas a document line would get the item's full name.
    EXPECT_EQ(got, (QStringList{"screw=" + QString::number(itemKey("Screw")) + "/small screw",
                                "Nut=" + QString::number(itemKey("Nut")) + "/hex nut"}));
}

// ---- customer, prices, parties

TEST_P(LookupsTest, LoadCustomerFillsItsTwentyTwoProperties)
{
    // Some columns are left out on purpose of the check: BillingAddress2 has no value and must
    // come back as an empty text, while ' b1 ' must keep its blanks.
    exec("insert into Customer (CustomNomer, FullName, CompanyName, BillingAddress1, BillingAddress4, BillingCity, "
         "BillingState, BillingCountry, BillingPostalCode, ShippAddress2, ShippCity, ShippState, ShippCountry, "
         "ShippPostalCode, ListID, Phone1, Phone2, CurrBalance, FirstName) values "
         "('N', 'Full', 'Co', ' b1 ', 'b4', 'City', 'ST', 'Land', '123', 's2', 'SC', 'SS', 'SL', 'SP', 'L1', 'p1', 'p2', "
         "12.5, 'First')");
    const long key = scalar("select CustomerKey from Customer").toLongLong();
    const auto c = LoadCustomer(key, *conn);
    ASSERT_TRUE(c);
    const QStringList got{c->FullName, c->CompanyName, c->BillAddress_Addr1, c->BillAddress_Addr2, c->BillAddress_Addr4,
                          c->BillAddress_City, c->BillAddress_State, c->BillAddress_Country, c->BillAddress_PostalCode,
                          c->ShipAddress_Addr2, c->ShipAddress_City, c->ShipAddress_State, c->ShipAddress_Country,
                          c->ShipAddress_PostalCode, c->ListID, c->Phone, c->AltPhone, c->TotalBalance, c->FirstName};
    // The text ends with an empty field: FirstName stays unset although the row holds 'First', so
    // LoadCustomer does not fill it. The balance arrives as text, "12.5".
    EXPECT_EQ(got.join('|'), "Full|Co| b1 ||b4|City|ST|Land|123|s2|SC|SS|SL|SP|L1|p1|p2|12.5|");

    // Key 0 and an unknown key both give an empty result, which callers have to test before using
    // the customer.
    EXPECT_FALSE(LoadCustomer(0, *conn));
    EXPECT_FALSE(LoadCustomer(key + 100, *conn));
}

TEST_P(LookupsTest, LoadCustomerWithNullBalanceGivesZero)
{
    exec("insert into Customer (CustomNomer, FullName) values ('N', 'Full')");
    const auto c = LoadCustomer(scalar("select CustomerKey from Customer").toLongLong(), *conn);
    ASSERT_TRUE(c);
    // CurrBalance was not given in the insert; the property holds the text "0", not an empty one
    // as an unset property would.
    EXPECT_EQ(c->TotalBalance, "0");
}

TEST(CustomerRecord, UnsetIsEmptyAndValuesComeBackUnchanged)
{
    Customer c;
    EXPECT_TRUE(c.CreditLimit.isEmpty());
    EXPECT_TRUE(c.JobEndDate.isEmpty());
    c.Notes = "  spaced  ";
    EXPECT_EQ(c.Notes, "  spaced  ");
}

TEST_P(LookupsTest, UpdateProductPricesWritesPricesAndDescriptionWhenGiven)
{
    exec("insert into Product (FullName, InvDescription) values ('Item', 'old')");
    const long key = scalar("select ProductKey from Product").toLongLong();
    // The prices are passed in the order cost, list, sales, and three different numbers would show
    // up a swap. The empty description means that the stored one is kept, hence "old" below.
    EXPECT_TRUE(UpdateProductPrices(key, 1.25, 2.5, 3.75, "", *conn));
    EXPECT_EQ(rows("select YourCost, ListPrice, SalesPrice, InvDescription from Product"), QStringList{"1.25|2.5|3.75|old"});
    EXPECT_TRUE(UpdateProductPrices(key, 1, 2, 3, "new", *conn));
    EXPECT_EQ(rows("select YourCost, ListPrice, SalesPrice, InvDescription from Product"), QStringList{"1|2|3|new"});
    // No row has this key, and false reports that nothing was updated.
    EXPECT_FALSE(UpdateProductPrices(key + 1, 1, 2, 3, "x", *conn));
}

TEST_P(LookupsTest, DocumentPartyKeyByKind)
{
    // Each document gets its own party number, 11 to 17, so reading the wrong table cannot give
    // the expected value by chance. PaymentVen keeps its party in a column called Customer.
    exec("insert into Invoice (InvNomer, Customer) values ('1', 11)");
    exec("insert into SOrder (InvNomer, Customer) values ('1', 12)");
    exec("insert into POrder (POrdNomer, Vendor) values ('1', 13)");
    exec("insert into Receiver (ReceiverNomer, Vendor) values ('1', 14)");
    exec("insert into Payment (PaymentNomer, Customer) values ('1', 15)");
    exec("insert into PaymentVen (PaymentNomer, Customer) values ('1', 16)");
    exec("insert into Estimate (InvNomer, Customer) values ('1', 17)");
    const struct {
        const char* kind;
        const char* keySql;
        long expected;
    } cases[] = {
        {"Invoice", "select InvKey from Invoice", 11},       {"SOrder", "select InvKey from SOrder", 12},
        {"POrder", "select POrdKey from POrder", 13},        {"Receiver", "select ReceiverKey from Receiver", 14},
        {"Payment", "select PaymentKey from Payment", 15},   {"PaymentVen", "select PaymentKey from PaymentVen", 16},
        {"Estimate", "select InvKey from Estimate", -1},
    };
    for (const auto& c : cases) {
        const long key = scalar(c.keySql).toLongLong();
        EXPECT_EQ(DocumentPartyKey(c.kind, key, *conn), c.expected) << c.kind;
        EXPECT_EQ(DocumentPartyKey(c.kind, key + 50, *conn), -1) << c.kind;
    }
}

// Each TEST_P suite needs an instantiation of its own, so a further fixture class in this file
// would need a further line here.
STOCKLANE_BOTH_ENGINES(LookupsTest);
STOCKLANE_BOTH_ENGINES(MissingItemsTest);
