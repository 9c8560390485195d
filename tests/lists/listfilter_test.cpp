// The list filter: the fragment builder over the list names, the criteria in the settings
// file, and fragments run on the real views of both engines.
#include "listfixture.h"

#include <functional>

#include "core/base/inifile.h"
#include "core/data/dialect.h"
#include "lists/documentlist.h"
#include "lists/documentpicker.h"
#include "lists/inventoryreport.h"
#include "lists/listfilter.h"
#include "lists/masterlist.h"
#include "lists/masterpicker.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Like the helpers after it, this ticks a single row and leaves the other rows at their defaults,
// so the fragment built from it can hold one clause at most. An empty upper bound means an open
// range.
FilterCriteria number(const QString& from, const QString& to)
{
    FilterCriteria c;
    c.chkNumber = true;
    c.txtNumberFrom = from;
    c.txtNumber = to;
    return c;
}

FilterCriteria name(const QString& op, const QString& text)
{
    FilterCriteria c;
    c.chkName = true;
    c.cmbName = op;
    c.txtName = text;
    return c;
}

// The value stays text, as the window would hold it, so the tests can also pass what is no plain
// number, such as "12a" or "1,250.5", and expect no clause for it.
FilterCriteria total(const QString& op, const QString& value)
{
    FilterCriteria c;
    c.chkTotal = true;
    c.cmbTotal = op;
    c.txtTotal = value;
    return c;
}

FilterCriteria balance(const QString& op, const QString& value)
{
    FilterCriteria c;
    c.chkBalance = true;
    c.cmbBalance = op;
    c.txtBalance = value;
    return c;
}

// An invalid QDate leaves that end of the range open; the clause for it is then left out.
FilterCriteria dates(const QDate& from, const QDate& to)
{
    FilterCriteria c;
    c.chkDate = true;
    c.txtDateFrom = from;
    c.txtDateTo = to;
    return c;
}

FilterCriteria group(const QString& op, const QString& text)
{
    FilterCriteria c;
    c.chkGroup = true;
    c.cmbGroup = op;
    c.txtGroup = text;
    return c;
}

FilterCriteria location(const QString& op, const QString& text)
{
    FilterCriteria c;
    c.chkLocation = true;
    c.cmbLocation = op;
    c.txtLocation = text;
    return c;
}

} // namespace

// Compares the fragment text alone, with no database. Each fragment that is not empty starts with
// a space, because callers put it straight after "Where". The list name decides which column a row
// maps to: the same name row gives FullName for invoices, CompanyName for items and ProductCode
// for work orders.
TEST(FilterFragments, BuiltPerListName)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const Dialect& d = Dialect::sqlite();
    // Three ticked rows at once, to fix how clauses are joined: number, name, group, with AND
    // between them. The apostrophe in O'Brien must come out doubled inside the SQL literal.
    FilterCriteria all = number("A", "M");
    all.chkName = true;
    all.cmbName = "Like";
    all.txtName = "O'Brien";
    all.chkGroup = true;
    all.cmbGroup = "=";
    all.txtGroup = "Retail";
    // The criteria hold only the position in the status list, here 1. The clause compares
    // StatusName with the text passed to FilterFragment as its last argument, so "Rental" comes
    // from the call below.
    FilterCriteria status;
    status.chkStatus = true;
    status.cmbStatus = 1;
    // Operator and text are filled in but the check is off, so the expected fragment is empty: the
    // check alone decides whether a row takes part.
    FilterCriteria unticked = name("=", "Acme");
    unticked.chkName = false;
    // Only the end is set. The last day counts whole, so 31 January becomes "before 1 February",
    // which also crosses a month end.
    const FilterCriteria dateTo = dates(QDate(), QDate(2026, 1, 31));

    const struct {
        const char* list;
        FilterCriteria criteria;
        const char* fragment;
    } cases[] = {
        {"CustomerList", all,
         " FullName  Between 'A' AND 'M' AND CompanyName LIKE '%O''Brien%' ESCAPE '\\' AND KeyCode ='Retail'"},
        // An empty upper bound is an open range, not a stand-in "999999999999999".
        {"CustomerList", number("A", ""), " FullName >= 'A'"},
        {"ProductList", number("100", "  "), " FullName >= '100'"},
        {"InvoiceList", number("1001", "1002"), " InvNomer  Between '1001' AND '1002'"},
        {"PaymentList", number("5", "9"), " InvNomer  Between '5' AND '9'"},
        {"AdjustmentList", number("5", "9"), " ReceiverNomer  Between '5' AND '9'"},
        {"Statement", number("5", "9"), ""},
        {"InvoiceList", name("=", "Acme"), " FullName ='Acme'"},
        {"ProductList", name("like", "bolt"), " CompanyName LIKE '%bolt%' ESCAPE '\\'"},
        {"WorkOrderList", name("=", "B-1"), " ProductCode ='B-1'"},
        {"TransferList", name("=", "Main"), " WarehouseN.FullName ='Main'"},
        {"AdjustmentList", name("Like", "Main"), " Warehouse.FullName LIKE '%Main%' ESCAPE '\\'"},
        {"InvoiceList", name("~", "Acme"), ""},     // a bad operator
        {"InvoiceList", name("=", ""), ""},
        {"CustomerList", unticked, ""},
        {"InvoiceList", total(">", "100"), " Total >100"},
        {"WorkOrderList", total("<>", "1250.5"), " ToDayReceiv <>1250.5"},
        {"WorkOrderList", total("<>", "1,250.5"), ""}, // kept in the plain form, never grouped
        {"ProductList", total("<", "-2"), " On_Hand <-2"},
        {"InvoiceList", total(">", "12a"), ""},
        {"InvoiceList", total("=>", "12"), ""},
        {"CustomerList", total(">", "12"), ""},     // customers have no total row
        {"InvoiceList", balance("=", "0"), " BalanceDue =0"},
        {"ProductList", balance(">", "10"), " SalesPrice  >10"},
        {"ProductWListL", balance("<", "10"), " YourCost  <10"},
        // The customer and vendor lists ask their full balance view.
        {"CustomerList", balance(">", "100"),
         " CustomerKey IN (SELECT CustomerKey FROM CustomerBalance WHERE BalanceDue >100)"},
        {"VendorListL", balance(">", "0"), " CustomerKey IN (SELECT CustomerKey FROM VendorBalance WHERE BalanceDue >0)"},
        {"InvoiceList", dates(QDate(2026, 1, 5), QDate(2026, 1, 31)), " Date >= '2026-01-05' AND Date < '2026-02-01'"},
        {"InvoiceList", dateTo, " Date < '2026-02-01'"},
        {"ProductList", dates(QDate(2026, 1, 5), QDate(2026, 1, 31)), ""},
        {"InvoiceList", group("Like", "50%"), " Invoice.KeyCode LIKE '%50\\%%' ESCAPE '\\'"},
        {"EstimateList", group("=", "A"), " Estimate.KeyCode ='A'"},
        {"ProductList", location("=", "Service"), " IType ='Service'"},
        {"TransferList", location("Like", "Main"), " Warehouse.FullName LIKE '%Main%' ESCAPE '\\'"},
        {"InvoiceList", location("=", "Main"), ""},
        {"InvoiceList", status, " StatusName ='Rental'"},
        {"SomeOtherList", status, " StatusName ='Rental'"},
        {"SomeOtherList", all, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterFragment(c.list, c.criteria, d, "Rental").toStdString(), c.fragment) << c.list;
    // With no status chosen, position -1 and an empty name, the ticked row gives no clause instead
    // of a comparison with an empty name.
    FilterCriteria noStatus = status;
    noStatus.cmbStatus = -1;
    EXPECT_EQ(FilterFragment("InvoiceList", noStatus, d, ""), "");

    // The statement has its own builder, which takes just the two dates; FilterFragment gives
    // nothing for "Statement" in the table above. The end moves on by one day here too: 15 March
    // gives "before 16 March".
    EXPECT_EQ(StatementFragment(QDate(2026, 3, 1), QDate(2026, 3, 15), Dialect::postgres()),
              " Date >= '2026-03-01' AND Date < '2026-03-16'");
    EXPECT_EQ(StatementFragment(QDate(), QDate(), d), "");
    // A number typed in the user's locale is kept in the plain form, shown again in the locale's
    // and written with a point.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // In German the point groups digits and the comma starts the decimals, so "1.250,5" is 1250.5.
    // It is shown again as "1250,5": decimal comma, but no grouping.
    const QString kept = FilterNumberToKeep("1.250,5");
    EXPECT_EQ(kept, "1250.5");
    EXPECT_EQ(FilterNumberToShow(kept), "1250,5");
    // Text that is no number is kept as typed and not lost; the "12a" row of the table shows that
    // the fragment builder then makes no clause from it.
    EXPECT_EQ(FilterNumberToKeep("12a"), "12a");
    EXPECT_EQ(FilterFragment("InvoiceList", total(">", kept), d).toStdString(), " Total >1250.5");
}

TEST(FilterLayouts, RelabelTheRowsPerListName)
{
    // The number of known list names is fixed here, so adding or removing one means changing this
    // line as well.
    EXPECT_EQ(FilterListNames().size(), 22);
    const FilterLayout items = FilterLayoutFor("ProductList");
    // For items the location row serves as the item type and takes the place of the dates, which
    // is why locationInDateRow goes with a hidden date row below. Transfers show both rows, so
    // there the flag must be false.
    EXPECT_TRUE(items.locationShown && items.locationInDateRow && items.locationWide);
    EXPECT_EQ(items.locationCaption, "Item Type");
    EXPECT_FALSE(items.dateShown);
    EXPECT_FALSE(items.fromCalendar);
    EXPECT_EQ(items.numberCaption, "Item Name from");
    EXPECT_EQ(items.totalCaption, "On Hand:");
    EXPECT_EQ(items.balanceCaption, "Price:");
    EXPECT_EQ(items.groupCaption, "Category");
    const FilterLayout customers = FilterLayoutFor("CustomerList");
    EXPECT_FALSE(customers.dateShown || customers.totalShown || customers.statusShown || customers.locationShown);
    EXPECT_EQ(customers.numberCaption, "Name from");
    EXPECT_EQ(customers.nameCaption, "Company Name:");
    const FilterLayout transfers = FilterLayoutFor("TransferList");
    EXPECT_TRUE(transfers.locationShown && transfers.dateShown && transfers.statusShown);
    EXPECT_FALSE(transfers.locationInDateRow);
    EXPECT_EQ(transfers.locationCaption, "Source Location");
    EXPECT_EQ(FilterLayoutFor("ProductListReport").dateCaption, "Period from:");
    EXPECT_EQ(FilterLayoutFor("WorkOrderList").balanceCaption, "Amount");
    // A name without a layout of its own still gets the date, total and balance rows, but neither
    // status nor location.
    const FilterLayout unknown = FilterLayoutFor("Nothing");
    EXPECT_TRUE(unknown.dateShown && unknown.totalShown && unknown.balanceShown);
    EXPECT_FALSE(unknown.statusShown || unknown.locationShown);
}

// The settings file is removed before and after each test, so no test reads criteria left by
// another and missing keys really fall back to defaults. The German locale is a member, so it
// holds for the whole test unless the body opens another scope.
class FilterCriteriaTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(MainIniPath()); }
    void TearDown() override { QFile::remove(MainIniPath()); }
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
};

TEST_F(FilterCriteriaTest, RoundTripThroughTheSettingsFile)
{
    FilterCriteria c = number("A", "M");
    c.chkDate = true;
    c.txtDateFrom = QDate(2026, 1, 5);
    // The year is stored with two digits, so the reader has to choose the century: "99" must come
    // back as 1999, while "26" in the start date must come back as 2026.
    c.txtDateTo = QDate(1999, 12, 31);
    c.chkName = true;
    c.cmbName = "Like";
    c.txtName = QString::fromUtf8("Ó Briain");
    // An unticked row still keeps its operator and value in the file; the comparison of the whole
    // struct below would fail if they were dropped.
    c.chkTotal = false;
    c.cmbTotal = "<>";
    c.txtTotal = "12.5";
    c.chkStatus = true;
    c.cmbStatus = 2;
    ASSERT_TRUE(WriteFilterCriteria("InvoiceList", c));
    EXPECT_EQ(ReadFilterCriteria("InvoiceList"), c);
    // Dates are kept as month, day and two-digit year with the system's separator.
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "txtDateFrom", ""), "01.05.26");
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "chkNumber", ""), "1");

    // Defaults, and values that are no check, status or date.
    EXPECT_EQ(ReadFilterCriteria("Nothing"), FilterCriteria());
    for (const char* key : {"chkName", "chkStatus"})
        WriteIniString(MainIniPath(), "Odd", key, "x");
    // Only "1" is shown to count as a tick: both "x" and "2" read as unticked. A status that is no
    // number reads as 0, and month 13 with day 45 gives an invalid date, which leaves that end of
    // the range open.
    WriteIniString(MainIniPath(), "Odd", "chkNumber", "2");
    WriteIniString(MainIniPath(), "Odd", "cmbStatus", "abc");
    WriteIniString(MainIniPath(), "Odd", "txtDateFrom", "13/45/26");
    const FilterCriteria odd = ReadFilterCriteria("Odd");
    EXPECT_FALSE(odd.chkName || odd.chkStatus || odd.chkNumber);
    EXPECT_EQ(odd.cmbStatus, 0);
    EXPECT_FALSE(odd.txtDateFrom.isValid());
}

TEST_F(FilterCriteriaTest, NumbersTypedBeforeThePlainFormAreReadInTheLocaleOfTheDay)
{
    // A section written before holds "1.500" as typed under German: 1500, kept plain from now on.
    WriteIniString(MainIniPath(), "InvoiceList", "txtTotal", "1.500");
    WriteIniString(MainIniPath(), "InvoiceList", "txtBalance", "2,5");
    FilterCriteria c = ReadFilterCriteria("InvoiceList");
    EXPECT_EQ(c.txtTotal, "1500");
    EXPECT_EQ(c.txtBalance, "2.5");
    // Writing replaces the old "1.500" by the plain "1500". Had the old text stayed in the file,
    // the English locale below would take it for 1.5.
    ASSERT_TRUE(WriteFilterCriteria("InvoiceList", c));
    EXPECT_EQ(ReadIniString(MainIniPath(), "InvoiceList", "txtTotal", ""), "1500");
    // A change of locale reads the same numbers.
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    c = ReadFilterCriteria("InvoiceList");
    EXPECT_EQ(c.txtTotal, "1500");
    EXPECT_EQ(c.txtBalance, "2.5");
    EXPECT_EQ(FilterNumberToShow(c.txtTotal), "1500");
}

TEST_F(FilterCriteriaTest, CriteriaStoredAlreadyLeaveTheFileAsItWas)
{
    // Each opening of a list stores its criteria: the same criteria do not replace the file.
    FilterCriteria c = number("A", "M");
    ASSERT_TRUE(WriteFilterCriteria("InvoiceList", c));
    // The modification time shows whether the file was replaced. A date far in the past makes a
    // new write certain to differ, without waiting for the clock, and UTC on both sides keeps the
    // time zone out of the comparison.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    // Setting a file time needs an open file, and ReadWrite opens it without emptying it. An
    // ASSERT in a lambda leaves only the lambda: a failure is recorded, but the test body goes on.
    auto makeOld = [&] {
        QFile f(MainIniPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    makeOld();
    // Criteria already stored count as success: the call returns true though nothing is written.
    EXPECT_TRUE(WriteFilterCriteria("InvoiceList", c));
    EXPECT_EQ(QFileInfo(MainIniPath()).lastModified().toUTC(), old);
    // Other criteria, or the same for another list, are written.
    c.txtNumber = "N";
    EXPECT_TRUE(WriteFilterCriteria("InvoiceList", c));
    EXPECT_NE(QFileInfo(MainIniPath()).lastModified().toUTC(), old);
    // The write just before renewed the time, so it has to be set back before the next check can
    // tell anything. The criteria are the same as for InvoiceList, but the section OrderList does
    // not hold them yet.
    makeOld();
    EXPECT_TRUE(WriteFilterCriteria("OrderList", c));
    EXPECT_NE(QFileInfo(MainIniPath()).lastModified().toUTC(), old);
    EXPECT_EQ(ReadFilterCriteria("OrderList"), c);
}

// Fragments joined to the real list queries: letter case ignored, apostrophes, "%" and
// non-ASCII letters pass, the last day counts whole.
class FilterOnViewsTest : public ListDbTest {};

TEST_P(FilterOnViewsTest, FragmentsNarrowTheRealLists)
{
    seedLists();
    const Dialect& d = conn->dialect();
    // Joins the fragment to the real list query and returns the FullName values in list order,
    // separated by commas, so one string checks both which rows pass and how they sort.
    auto customers = [&](const FilterCriteria& c) {
        return fieldOf(MasterListSql(MasterListQuery("Customer", d), FilterFragment("CustomerList", c, d), "FullName"),
                       "FullName");
    };
    auto items = [&](const FilterCriteria& c) {
        return fieldOf(MasterListSql(MasterListQuery("Product", d), FilterFragment("ProductList", c, d), "FullName"),
                       "FullName");
    };
    // The name row reads CompanyName, so "'" finds nothing, although O'Brien has one in FullName.
    // Number ranges read FullName, ignore case and include the upper bound; "ábel" sorts after
    // "Zeller", so "A" to "p" leaves only O'Brien. For balances, Zeller's invoices make 120.5 +
    // 1000 = 1120.5 and O'Brien's single one 12.5, just under 13.
    const struct {
        FilterCriteria criteria;
        const char* rows;
    } customerCases[] = {
        {name("=", "acme tools"), "Zeller"},
        {name("Like", QString::fromUtf8("ó briain")), "O'Brien"},
        {name("Like", QString::fromUtf8("Ó BRIAIN &")), "O'Brien"},
        {name("Like", "10%"), "ábel"},
        {name("Like", "'"), ""},
        {number("o", ""), "O'Brien,Zeller,ábel"},
        {number("A", "p"), "O'Brien"},
        {number("O'B", "O'Brien"), "O'Brien"},
        {group("=", "retail"), "Zeller"},
        {balance(">", "500"), "Zeller"},
        {balance("<", "13"), "O'Brien,ábel"}, // no invoices: a balance of 0
    };
    for (const auto& c : customerCases)
        EXPECT_EQ(customers(c.criteria).toStdString(), c.rows) << FilterFragment("CustomerList", c.criteria, d).toStdString();

    // Bolt has 100 on hand and Anchor 7. On the item list the balance row means the sales price:
    // 1.25 for Bolt passes "< 12.5", while Anchor at exactly 12.5 does not.
    EXPECT_EQ(items(total(">", "50")), "Bolt");
    EXPECT_EQ(items(balance("<", "12.5")), "Bolt");
    EXPECT_EQ(items(location("=", "service")), "Setup");
    EXPECT_EQ(items(group("Like", "ware")), "Anchor,Bolt");

    // Document dates: the end day counts whole, a time of day included.
    const auto invoices = [&](const FilterCriteria& c) {
        // The fragment follows "Where" directly and brings its own space. It must not be empty
        // here, or "Where" would be left without a condition.
        return fieldOf("select InvNomer from Invoice Where" + FilterFragment("InvoiceList", c, d) + " order by InvNomer",
                       "InvNomer");
    };
    // Invoice 1002 is dated 31 January at 15:30 and passes because the clause asks for dates
    // before 1 February; 1003, dated 1 February, stays out. With 30 January as the end, 1002 drops
    // out too.
    EXPECT_EQ(invoices(dates(QDate(2026, 1, 5), QDate(2026, 1, 31))), "1001,1002");
    EXPECT_EQ(invoices(dates(QDate(2026, 1, 6), QDate())), "1002,1003");
    EXPECT_EQ(invoices(dates(QDate(), QDate(2026, 1, 30))), "1001");
    EXPECT_EQ(conn->scalar("select count(*) from Customer").toInt(), 3);
}

// seedLists is not called, so the six customers inserted here are the only ones the expected rows
// have to account for.
TEST_P(FilterOnViewsTest, LikeFindsTheTypedTextItself)
{
    // Each name but the first of a pair would match if "\\", "%" or "_" worked as escape or wildcard.
    int key = 10;
    // The values in a braced list are evaluated from left to right, so the key, number and full
    // name of a row share one value, and key++ moves on only for the next row.
    for (const char* n : {"C:\\Temp\\new", "C:Tempnew", "50% Off_Shop", "500 Off", "a_b", "axb"})
        ASSERT_TRUE(conn->execute("insert into Customer (CustomerKey, CustomNomer, FullName, CompanyName) values (?, ?, ?, ?)",
                                  {key, QString::number(key), QString::number(key++), QString(n)}))
            << ErrorsText(*conn).toStdString();
    const Dialect& d = conn->dialect();
    const struct {
        const char* typed;
        const char* rows;
    } cases[] = {
        {"C:\\Temp\\new", "C:\\Temp\\new"}, {"\\", "C:\\Temp\\new"}, {"50%", "50% Off_Shop"},
        {"a_b", "a_b"},  {"_", "50% Off_Shop,a_b"}, {"c:\\temp", "C:\\Temp\\new"},
    };
    for (const auto& c : cases) {
        // Sorted by CompanyName, which gives "50% Off_Shop,a_b" for a typed "_": both hold a real
        // underscore, and "axb" or "500 Off" must not appear.
        const QString sql = MasterListSql(MasterListQuery("Customer", d), FilterFragment("CustomerList", name("Like", c.typed), d),
                                          "CompanyName");
        EXPECT_EQ(fieldOf(sql, "CompanyName").toStdString(), c.rows) << sql.toStdString();
    }
}

// Every list that runs the filter, with the query it joins the fragment to.
struct FilteredList {
    QString name;    // the filter's list name
    QString base;    // the query before the fragment
    // Values for the placeholders in base. Fragments carry their values as literals and add no
    // placeholders, so the same binds fit the query with and without the fragment.
    QVariantList binds;
    std::function<QString(const QString& fragment)> sql;
};

TEST_P(FilterOnViewsTest, EveryOfferedRowRunsOnEveryList)
{
    seedDocuments();
    const Dialect& d = conn->dialect();
    QList<FilteredList> lists;
    for (const char* regim : {"Customer", "Vendor", "Product"}) {
        const QString base = MasterListQuery(regim, d);
        // The lambda keeps its own copy of base, because it is called in a later loop, when this
        // variable is gone. The document lists below copy their kind for the same reason.
        lists.append({MasterListKindFor(regim)->listName, base, {}, [base](const QString& f) { return MasterListSql(base, f, ""); }});
    }
    for (const MasterPickerMode& m : MasterPickerModes())
        for (long location : {0L, 1L}) {
            // Query and binds both depend on the location, so they have to be made from the same
            // pair of kind and location.
            const QString base = MasterPickerQuery(m.regim, location);
            lists.append({m.listName + "L", base, MasterPickerBinds(m.regim, location),
                          [base](const QString& f) { return MasterPickerSql(base, f, -1, 0, "", false); }});
        }
    lists.append({"ProductListReport", InventoryItemsSql(""), {}, [](const QString& f) { return InventoryItemsSql(f); }});
    for (const DocumentListKind& k : DocumentListKinds())
        lists.append({k.listName, k.query, {}, [k](const QString& f) { return DocumentListSql(k, f, -1, ""); }});
    for (const DocumentPickerKind& k : DocumentPickerKinds())
        lists.append({k.listName, k.query, {}, [k](const QString& f) {
                          // The picker narrows by its own kind condition as well, so the fragment
                          // first goes through DocumentPickerFilterClause, which takes both.
                          return DocumentPickerSql(k, DocumentPickerFilterClause(f, k.kindCondition), -1, "", false);
                      }});

    for (const FilteredList& list : lists) {
        SCOPED_TRACE(list.name.toStdString() + ": " + list.base.toStdString());
        // The columns are read from the query before any filter. The same list goes to the layout
        // and to the fragment builder, so the rows offered and the clauses built rest on the same
        // columns.
        const QStringList columns = QueryColumns(*conn, list.base, list.binds);
        const FilterLayout l = FilterLayoutFor(list.name, columns);
        // Each row the window offers, ticked with a value that builds its clause, then all at once.
        QList<FilterCriteria> rows;
        FilterCriteria all;
        // Applies the tick to a fresh set of criteria and to the shared one. After the calls
        // below, rows holds one entry for each offered row, and all holds their combination.
        auto add = [&](bool shown, const std::function<void(FilterCriteria&)>& tick) {
            if (!shown)
                return;
            FilterCriteria c;
            tick(c);
            tick(all);
            rows << c;
        };
        add(l.locationShown, [](FilterCriteria& c) { c.chkLocation = true; c.cmbLocation = "Like"; c.txtLocation = "a"; });
        add(l.dateShown, [](FilterCriteria& c) { c.chkDate = true; c.txtDateFrom = QDate(2020, 1, 1); c.txtDateTo = QDate(2030, 1, 1); });
        add(l.numberShown, [](FilterCriteria& c) { c.chkNumber = true; c.txtNumberFrom = "0"; c.txtNumber = "z"; });
        add(l.nameShown, [](FilterCriteria& c) { c.chkName = true; c.cmbName = "Like"; c.txtName = "a"; });
        add(l.totalShown, [](FilterCriteria& c) { c.chkTotal = true; c.cmbTotal = ">"; c.txtTotal = "-1"; });
        add(l.balanceShown, [](FilterCriteria& c) { c.chkBalance = true; c.cmbBalance = "<>"; c.txtBalance = "-1"; });
        add(l.groupShown, [](FilterCriteria& c) { c.chkGroup = true; c.cmbGroup = "Like"; c.txtGroup = "a"; });
        add(l.statusShown, [](FilterCriteria& c) { c.chkStatus = true; c.cmbStatus = 0; });
        rows << all;
        for (const FilterCriteria& c : rows) {
            const QString sql = list.sql(FilterFragment(list.name, c, d, "Approved", columns));
            EXPECT_TRUE(conn->query(sql, list.binds)) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
        }
        // A criterion saved for a row this query lacks is dropped; the rest stays.
        FilterCriteria every = all;
        // Ticks status, balance and total even where this list does not offer them. If their
        // clauses were still built, the query would name a missing column and fail to open.
        every.chkStatus = true;
        every.cmbStatus = 0;
        every.chkBalance = true;
        every.cmbBalance = "<>";
        every.txtBalance = "-1";
        every.chkTotal = true;
        every.cmbTotal = ">";
        every.txtTotal = "-1";
        const QString sql = list.sql(FilterFragment(list.name, every, d, "Approved", columns));
        EXPECT_TRUE(conn->query(sql, list.binds)) << sql.toStdString() << "\n" << ErrorsText(*conn).toStdString();
    }
}

TEST_P(FilterOnViewsTest, RowsTheQueryLacksAreDroppedOrMapped)
{
    seedDocuments();
    const Dialect& d = conn->dialect();
    // The customer list has no status: the saved status goes, the name stays.
    FilterCriteria c = name("Like", "acme");
    c.chkStatus = true;
    c.cmbStatus = 0;
    const QString customers = MasterListQuery("Customer", d);
    // Passing the columns is what lets the builder drop the saved status: the query has no such
    // column, and only "acme" is left to find Zeller.
    const QStringList columns = QueryColumns(*conn, customers);
    EXPECT_FALSE(FilterLayoutFor("CustomerList", columns).statusShown);
    EXPECT_EQ(fieldOf(MasterListSql(customers, FilterFragment("CustomerList", c, d, "Approved", columns), ""), "FullName"),
              "Zeller");
    // The purchase orders' view names the vendor VendorName.
    const DocumentListKind& orders = *DocumentListKindFor("POrder");
    const QStringList orderColumns = QueryColumns(*conn, orders.query);
    EXPECT_TRUE(FilterLayoutFor("POrderList", orderColumns).nameShown);
    // Without a look at the columns the name row would have no way to know that this query says
    // VendorName. The lower-case "northwind" must still find the seeded Northwind.
    const QString fragment = FilterFragment("POrderList", name("=", "northwind"), d, "", orderColumns);
    EXPECT_TRUE(fragment.contains("VendorName")) << fragment.toStdString();
    // fieldOf gives "<error>" for a failed query, which would pass this comparison, but its own
    // EXPECT has reported the failure by then.
    EXPECT_NE(fieldOf(DocumentListSql(orders, fragment, -1, ""), "VendorName"), "");
}

STOCKLANE_BOTH_ENGINES(FilterOnViewsTest);
