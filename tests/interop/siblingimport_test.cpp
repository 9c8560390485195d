// The copy of a sibling product's database: number texts, key maps, the mapped tables with
// their links into a company database on either engine, the company row's logins, and the
// failures that leave the target as it was.
#include "interop/siblingimport.h"

#include "interop/siblingfixture.h"

#include "core/data/sqlitesource.h"
#include "core/login.h"
#include "core/smtppassword.h"
#include "interop/jetsource.h"
#include "support/localescope.h"

#include <QTemporaryDir>

namespace {

// The text is the number, one blank and the name, cut at the end to the given size. The first case
// spends 4 + 1 characters on number and blank, which leaves 5 of the name.
TEST(PartyNumberText, NumberBlankAndNameCutToTheColumn)
{
    const QVariant null(QMetaType(QMetaType::QString));
    struct Case {
        QVariant number, name;
        bool trim;
        int size;
        QString text;
    };
    // With trim set, the number loses its blanks on both sides before the joining blank is added,
    // hence "C1 " with one blank. Size 0 means no cut.
    const Case cases[] = {
        {"0001", "Sixteen Char Co.", false, 10, "0001 Sixte"}, // a 4-character number and a 16-character name
        {" C1 ", null, true, 100, "C1 "},                      // a Null name leaves the number and the blank
        {" C1 ", "", true, 100, "C1 "},                        // so does an empty one
        {null, "Acme", false, 100, " Acme"},                   // a Null number counts as empty
        {" V8", "Grünwald", false, 0, " V8 Grünwald"},         // a vendor's number as stored
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartyNumberText(c.number, c.name, c.trim, c.size), c.text) << c.text.toStdString();
}

TEST(SiblingKeyMaps, OnlyImportedPositiveKeysFindARow)
{
    // Each table has its own map from source key to new key, and a lookup that finds nothing gives
    // 0 instead of an error.
    SiblingKeyMaps maps;
    maps.add(SiblingKeyMaps::Customer, qlonglong(5), 100);
    maps.add(SiblingKeyMaps::Customer, qlonglong(5), 200); // the first row found wins
    // A row without a key must stay unreachable: the Null lookup further down expects 0, not 300.
    maps.add(SiblingKeyMaps::Customer, QVariant(QMetaType(QMetaType::LongLong)), 300);
    maps.add(SiblingKeyMaps::Vendor, qlonglong(6), 400);
    EXPECT_EQ(maps.FindCustomerKey(5), 100);
    // A key that arrives as text finds the same row as the number.
    EXPECT_EQ(maps.find(SiblingKeyMaps::Customer, QString("5")), 100);
    for (long k : {0L, -5L, 6L, 7L})
        EXPECT_EQ(maps.FindCustomerKey(k), 0) << k; // 0, negative, another table's, not imported
    EXPECT_EQ(maps.find(SiblingKeyMaps::Customer, QVariant(QMetaType(QMetaType::LongLong))), 0);
    EXPECT_EQ(maps.FindVendorKey(6), 400);
}

// Each test gets a fresh target on the engine under test and a freshly filled source file. Tests
// change the source through filler or the target through target, then call copy() and compare what
// the target holds.
class SiblingImport : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Skipping here also skips the test body, so no test runs with a null target.
        if (GetParam() == Engine::PostgreSQL && !PostgresAvailable())
            GTEST_SKIP() << "PostgreSQL test server not configured (STOCKLANE_PG_* unset)";
        targetDb = MakeCompanyDatabase(GetParam());
        ASSERT_TRUE(targetDb);
        target = targetDb->connect();
        ASSERT_TRUE(dir.isValid());
        // The content is SQLite despite the extension; copy() opens it with the SQLite source
        // class directly, so the name selects nothing.
        path = dir.filePath("pennard.mdb");
        MakeSiblingStandIn(path, filler);
        FillSiblingCompany(filler);
        // The open database's own customer carries a user number that equals a source key.
        Exec(*target, "insert into Customer (CustomNomer, FullName, UserKey) values ('OWN', 'Own Customer', 1)");
        // Copied rows are expected to carry this user number, and the company row this time as its
        // DateEdit, so both are fixed values.
        options.userKey = 5;
        options.now = QDateTime(QDate(2025, 3, 4), QTime(10, 30));
    }

    SiblingImportOutcome copy()
    {
        // The source is opened anew for each call and closed on return, so a copy sees what filler
        // changed before it. EXPECT is used because ASSERT cannot return from a function that has
        // a result.
        QList<DbError> errors;
        auto source = SqliteSourceDatabase::open(path, &errors);
        EXPECT_TRUE(source);
        return source ? CopySiblingDatabase(*source, *target, options) : SiblingImportOutcome();
    }

    long key(const QString& sql) { return long(target->scalar(sql).toLongLong()); }
    // New keys are assigned during the copy, so expected rows look them up and splice them in as
    // text instead of fixing numbers.
    QString k(const QString& sql) { return QString::number(key(sql)); }

    // What the target holds of every copied table, and its lookups.
    QStringList snapshot()
    {
        // These are row counts only: an overwritten row does not show, and a test that cares about
        // one must read its values too.
        QStringList out;
        for (const QString& t : SiblingTables() + QStringList{"Company", "PaymentTerms", "PaymentMethod"})
            out << t + "=" + QString::number(Count(*target, t));
        return out;
    }

    // Members are destroyed from the last to the first, so target disconnects before targetDb
    // goes, and filler closes the file before dir removes it.
    QTemporaryDir dir;
    QString path;
    Connection filler;
    std::unique_ptr<TestDatabase> targetDb;
    std::unique_ptr<Connection> target;
    SiblingImportOptions options;
};
STOCKLANE_BOTH_ENGINES(SiblingImport);

TEST_P(SiblingImport, CopiesEveryTableLinkedToTheNewRows)
{
    // Forty digits are more than the target keeps; the check on length(Phone1) below expects 30,
    // so a long text is cut and does not stop the copy.
    Exec(filler, "update Vendor set Phone1 = ? where VendorKey = 7", {QString(40, '9')});
    QStringList events;
    options.tableDone = [&](const QString& t) { events << t; };
    const SiblingImportOutcome out = copy();
    ASSERT_TRUE(out.ok) << out.table.toStdString() << ": " << out.error.toStdString();
    EXPECT_EQ(out.sharedNumbers, QStringList());
    // Six names are reported for sixteen source tables, so the callback does not fire once per
    // table. The order is checked as well.
    EXPECT_EQ(events, QStringList({"Vendor", "Product", "InvoiceDetail", "POrderDetail", "ReceiverDetail", "PaymentDetailVen"}));

    // In the expected rows "|" separates values and "~" is Null. The vendor number keeps its
    // leading blank, where the customer number below loses it.
    EXPECT_EQ(Rows(*target, "select VendorNomer, FullName, length(Phone1), UserKey from Vendor order by VendorKey"),
              QStringList({"V7 O'Brien Supplies|V7 O'Brien Supplies|30|5", " V8 Grünwald GmbH| V8 Grünwald GmbH|~|5"}));
    EXPECT_EQ(Rows(*target, "select CustomNomer, FullName, UserKey from Customer where CustomNomer <> 'OWN' order by CustomerKey"),
              QStringList({"C1 Åsa's Shop|C1 Åsa's Shop|5", " Nameless Number| Nameless Number|5", "C3 |C3 |5"}));
    // ProductCode also fills ProductName and FullName, and the Null HoldSales of BOLT arrives as
    // 0.
    EXPECT_EQ(Rows(*target, "select ProdType, ProductCode, ProductName, FullName, InvDescription, TaxInv, HoldSales "
                            "from Product order by ProductKey"),
              QStringList({"2|BOLT|BOLT|BOLT|Bolt M8|1|0", "2|NUT|NUT|NUT|Nut M8|0|0"}));

    // Headers name their party, order and terms by the new keys; 0 where the source named
    // nothing imported (a negative party, one never imported, a Null order).
    EXPECT_EQ(Rows(*target, "select i.InvNomer, i.Customer = 0, c.FullName, i.OrdKey, s.InvNomer, t.PaymentTerm from Invoice i "
                            "left join Customer c on c.CustomerKey = i.Customer left join SOrder s on s.InvKey = i.OrdKey "
                            "left join PaymentTerms t on t.PKey = i.TermPkey order by i.InvNomer"),
              QStringList({"INV-1|0|C1 Åsa's Shop|" + k("select InvKey from SOrder") + "|SO-1|Net 45 days",
                           "INV-2|1|~|0|~|~", "INV-3|1|~|0|~|Net 45 days"}));
    // The left join above shows "~" for any key without a terms row; this pins the stored value
    // for empty terms to 0.
    EXPECT_EQ(Rows(*target, "select i.TermPkey from Invoice i where i.InvNomer = 'INV-2'"), QStringList({"0"}));
    // SO-1, INV-1 and INV-3 share this one row although INV-3 spells it in other case with outer
    // blanks.
    EXPECT_EQ(Count(*target, "PaymentTerms", "PaymentTerm = 'Net 45 days'"), 1); // added once
    // With inner joins a broken link drops the row, so the comparison fails instead of showing a
    // Null.
    EXPECT_EQ(Rows(*target, "select p.POrdNomer, v.CompanyName, t.PaymentTerm from POrder p join Vendor v on v.VendorKey = p.Vendor "
                            "join PaymentTerms t on t.PKey = p.TermPKey"),
              QStringList({"PO-1|O'Brien Supplies|COD on arrival"}));
    EXPECT_EQ(Rows(*target, "select r.ReceiverNomer, v.CompanyName, p.POrdNomer, t.PaymentTerm from Receiver r "
                            "join Vendor v on v.VendorKey = r.Vendor join POrder p on p.POrdKey = r.POrdKey "
                            "join PaymentTerms t on t.PKey = r.TermsKey"),
              QStringList({"R-1|Grünwald GmbH|PO-1|COD on arrival"}));

    // Lines name their item, their header and the sales-order line by the new keys.
    EXPECT_EQ(Rows(*target, "select d.InvNomer, p.ProductCode, h.InvNomer, o.InvNomer, d.OrdDetKey from InvoiceDetail d "
                            "left join Product p on p.ProductKey = d.ProductKey left join Invoice h on h.InvKey = d.InvKey "
                            "left join OrderDetail o on o.InvDetKey = d.OrdDetKey order by d.InvNomer"),
              QStringList({"INV-1|BOLT|INV-1|SO-1|" + k("select InvDetKey from OrderDetail"), "INV-2|NUT|INV-2|~|0"}));
    EXPECT_EQ(Rows(*target, "select h.InvNomer from OrderDetail d join SOrder h on h.InvKey = d.InvKey"), QStringList({"SO-1"}));
    EXPECT_EQ(Rows(*target, "select h.POrdNomer, p.ProductCode from POrderDetail d join POrder h on h.POrdKey = d.POrdKey "
                            "join Product p on p.ProductKey = d.ProductKey"),
              QStringList({"PO-1|NUT"}));
    EXPECT_EQ(Rows(*target, "select h.POrdNomer, p.ProductCode, d.ToDayReceiv from ReceiverDetail d join POrder h on "
                            "h.POrdKey = d.POrdKey join Product p on p.ProductKey = d.ProductKey"),
              QStringList({"PO-1|NUT|100"}));

    // Payments: the party by the new key, one method for both spellings, and application
    // lines linked by their exact kind only.
    const QString method = k("select PKey from PaymentMethod where PaymentMethod = 'Postal Order'");
    // Three payments in two tables use two spellings of this method, and they must end in a single
    // lookup row.
    EXPECT_EQ(Count(*target, "PaymentMethod", "PaymentMethod = 'Postal Order'"), 1);
    EXPECT_EQ(Rows(*target, "select p.PaymentNomer, c.FullName, p.PaymentMethod, p.UserKey from Payment p "
                            "join Customer c on c.CustomerKey = p.Customer order by p.PaymentNomer"),
              QStringList({"P-1|C1 Åsa's Shop|" + method + "|5", "P-2|C3 |" + method + "|5"}));
    EXPECT_EQ(Rows(*target, "select v.CompanyName from PaymentVen p join Vendor v on v.VendorKey = p.Customer"),
              QStringList({"Grünwald GmbH"}));
    // The amount 10 comes first; the two lines of 5 tie and are ordered by kind, 'Other' before
    // 'POrder'.
    EXPECT_EQ(Rows(*target, "select Payment, InvKey from PaymentDetailVen order by PaidAmount desc, Payment"),
              QStringList({"Receive|" + k("select ReceiverKey from Receiver"), "Other|~", "POrder|" + k("select POrdKey from POrder")}));
    // Amounts 1, 3 and 4 give the order invoice, Order, Invoice. The source key was 21 in all
    // three, so the last two prove that orders and invoices are looked up separately.
    EXPECT_EQ(Rows(*target, "select Payment, InvKey from PaymentDetail order by PaidAmount"),
              QStringList({"invoice|~", "Order|" + k("select InvKey from SOrder"),
                           "Invoice|" + k("select InvKey from Invoice where InvNomer = 'INV-1'")}));

    // New rows the program adds later take keys past the imported ones.
    const QVariant next = target->insertReturningKey("insert into Invoice (InvNomer) values ('NEXT')", {}, "InvKey");
    ASSERT_TRUE(next.isValid()) << ErrorsText(*target).toStdString();
    // The new row is left out of the maximum, since its key could never exceed itself.
    EXPECT_GT(next.toLongLong(), key("select max(InvKey) from Invoice where InvNomer <> 'NEXT'"));
}

TEST_P(SiblingImport, CompanyRowTakesTheSourceLoginOnlyForANewDatabase)
{
    // A new database: the source's logins, the passwords kept as this program keeps them.
    ASSERT_TRUE(copy().ok);
    auto company = target->query("select CompanyName, AdminName, AdminPwd, PaymentTerm, Type, BarCode, DataProvider, "
                                 "TaxInv, DateEdit from Company");
    ASSERT_TRUE(company && !company->eof());
    EXPECT_EQ(company->value("CompanyName").toString(), "Pennard Ltd");
    EXPECT_EQ(company->value("AdminName").toString(), "boss");
    // The administrator password is kept as a digest, so it can only be matched; the mail password
    // below must be recoverable in plain form.
    EXPECT_TRUE(IsPasswordDigest(company->value("AdminPwd").toString()));
    EXPECT_TRUE(PasswordMatches("secret", company->value("AdminPwd").toString()));
    EXPECT_EQ(company->value("PaymentTerm").toString(), "smtp-user");
    EXPECT_TRUE(IsProtectedSmtpPassword(company->value("Type").toString()));
    EXPECT_EQ(RecoverSmtpPassword(company->value("Type").toString()), "smtp-pw");
    EXPECT_EQ(Rows(*target, "select BarCode, DataProvider, TaxInv from Company"), QStringList({"3|2|1"}));
    EXPECT_EQ(company->value("DateEdit").toDateTime(), options.now);
    // The result is released before the connection it came from is closed.
    company.reset();

    // The open database: its first row is overwritten, but both of its logins stay.
    target.reset();
    // The assignment destroys the previous database, which is why its connection was reset first.
    // The new one starts without a company row.
    ASSERT_TRUE(targetDb = MakeCompanyDatabase(GetParam()));
    target = targetDb->connect();
    // The second row is there to show that the copy overwrites the first row alone.
    Exec(*target, "insert into Company (CompanyName, AdminName, AdminPwd, PaymentTerm, Type) values "
                  "('Open Co', 'admin', 'kept-digest', 'mail-user', 'kept-sealed'), ('Second', 'x', 'y', 'z', 'w')");
    // The first half ran with the default, which must mean a new database for its expectations to
    // hold.
    options.newDatabase = false;
    ASSERT_TRUE(copy().ok);
    EXPECT_EQ(Rows(*target, "select CompanyName, AdminName, AdminPwd, PaymentTerm, Type, BarCode from Company order by CompanyKey"),
              QStringList({"Pennard Ltd|admin|kept-digest|mail-user|kept-sealed|3", "Second|x|y|z|w|~"}));
}

TEST_P(SiblingImport, FailureInTheNinthTableLeavesNothing)
{
    // The snapshot counts rows only, so this name is what reveals a company row that was
    // overwritten and not restored.
    Exec(*target, "insert into Company (CompanyName) values ('Before')");
    const QStringList before = snapshot();
    // A quantity the source holds as text: reading table 9 fails after eight tables went in.
    ASSERT_EQ(SiblingTables().indexOf("POrderDetail"), 8);
    // SQLite stores 'lots' in a REAL column as text because it does not look like a number, so the
    // failure comes when the copy reads it.
    Exec(filler, "insert into POrderDetail (POrdDetKey, POrdKey, Quantity) values (62, 51, 'lots')");
    const SiblingImportOutcome out = copy();
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.table, "POrderDetail");
    EXPECT_TRUE(out.error.contains("Quantity")) << out.error.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Rows(*target, "select CompanyName from Company"), QStringList({"Before"}));
}

TEST_P(SiblingImport, DocumentNumberTheTargetHoldsIsRefusedAndNamed)
{
    // The case differs on purpose: 'inv-2' must clash with the source's INV-2, and the message
    // must quote the source's spelling. Tables copied before Invoice have to be undone too.
    Exec(*target, "insert into Invoice (InvNomer) values ('inv-2')");
    const QStringList before = snapshot();
    const SiblingImportOutcome out = copy();
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.table, "Invoice");
    EXPECT_TRUE(out.error.contains("\"INV-2\"")) << out.error.toStdString();
    EXPECT_EQ(snapshot(), before);
}

// A number a sibling keeps in a text column is read as a file's number: the plain form, else
// the person's locale's; one that is no number there is named and nothing is copied.
TEST_P(SiblingImport, ANumberKeptAsTextIsReadAsTheLocaleWritesItOrNamed)
{
    // SQLite cannot change the type of an existing column, so the table is rebuilt with ListPrice
    // and Weight as text.
    Exec(filler, "drop table Product");
    Exec(filler, "create table Product (" +
                     SiblingColumnsDdl("ProductKey:I ProductCode InvDescription PODescription ListPrice YourCost:R Weight "
                                       "KeyCode TaxInv:B TaxPO:B NonStock:B NonDepleting:B MaxQuantity:R MinQuantity:R "
                                       "TargetQuantity:R PercentList:R PercentSales:R MethodList MethodSales HoldSales:B "
                                       "Comments") +
                     ")");
    // Keys 11 and 12 are used again so that the detail rows still find their products. '1.500' is
    // valid in plain form, '12,5' only where the comma is the decimal sign, and ' 2 ' checks that
    // outer blanks are ignored.
    Exec(filler, "insert into Product (ProductKey, ProductCode, InvDescription, ListPrice, Weight) values "
                 "(11, 'BOLT', 'Bolt M8', '1.500', ' 2 '), (12, 'NUT', 'Nut M8', '12,5', '0.75')");
    {
        // Under the C locale BOLT's price reads as 1.5, so the copy first stops at NUT's '12,5'.
        // The block ends this locale before the German one is set.
        LocaleScope c(QLocale::c());
        const QStringList before = snapshot();
        const SiblingImportOutcome out = copy();
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.table, "Product");
        EXPECT_TRUE(out.error.contains("Column ListPrice: the value \"12,5\" is no number.")) << out.error.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
    // This second copy goes into the same target and can succeed only because the failed one left
    // no document numbers behind to clash with.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const SiblingImportOutcome out = copy();
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // '1.500' must give 1.5, not 1500: the plain form is tried before the German reading, in which
    // the point groups thousands.
    EXPECT_EQ(Rows(*target, "select ProductCode, ListPrice, Weight from Product where ProductCode in ('BOLT', 'NUT') "
                            "order by ProductCode"),
              QStringList({"BOLT|1.5|2", "NUT|12.5|0.75"}));
}

TEST_P(SiblingImport, PartiesCutToOneNumberAreNamed)
{
    // "V9 " and 120 letters fill 123 characters, so the A or B that tells the two names apart is
    // the 124th and falls to the cut at 100.
    const QString name = QString(120, 'x');
    Exec(filler, "insert into Vendor (VendorKey, VendorNomer, CompanyName) values (9, 'V9', ?), (10, 'V9', ?)",
         {name + "A", name + "B"});
    const SiblingImportOutcome out = copy();
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // 100 characters less the 3 of "V9 " leave 97 of the name. Both rows are still copied; the
    // shared number is reported and is not an error.
    EXPECT_EQ(out.sharedNumbers, QStringList({"Vendor \"V9 " + name.left(97) + "\" (2 rows)"}));
}

TEST_P(SiblingImport, SourceLackingAMappedColumnOrTableIsNamed)
{
    QList<DbError> errors;
    {
        auto source = SqliteSourceDatabase::open(path, &errors);
        ASSERT_TRUE(source);
        // An empty text means that nothing the copy needs is missing.
        EXPECT_EQ(MissingSiblingColumns(*source), QString());
    }
    // The source is opened again after each change, so the check reads the tables as they now
    // stand.
    Exec(filler, "alter table Payment drop column cc");
    {
        auto source = SqliteSourceDatabase::open(path, &errors);
        EXPECT_EQ(MissingSiblingColumns(*source), "The table Payment of the source database has no column cc.");
    }
    Exec(filler, "drop table Company");
    auto source = SqliteSourceDatabase::open(path, &errors);
    // Payment still lacks its column here, yet the missing Company table is what gets named, since
    // one message reports one problem.
    EXPECT_EQ(MissingSiblingColumns(*source), "The source database has no table Company.");
    const QStringList before = snapshot();
    const SiblingImportOutcome out = copy();
    EXPECT_FALSE(out.ok);
    // The copy must find the gap itself; no caller has to run the column check first.
    EXPECT_EQ(out.table, "Company");
    EXPECT_EQ(snapshot(), before);
}

// Debian's Jet 4 example has one table of its own: the copy stops at its missing Company.
TEST_P(SiblingImport, JetFileWithoutTheSiblingTablesWritesNothing)
{
    const QString folder = qEnvironmentVariable("STOCKLANE_JET_EXAMPLES");
    // The example file is not part of the test data, so its absence skips the test instead of
    // failing it.
    if (folder.isEmpty() || !QFile::exists(folder + "/Monitor.mdb"))
        GTEST_SKIP() << "Debian's Monitor.mdb is absent (STOCKLANE_JET_EXAMPLES; scripts/test fetches it)";
    QList<DbError> errors;
    auto source = JetSourceDatabase::open(folder + "/Monitor.mdb", &errors);
    ASSERT_TRUE(source);
    EXPECT_EQ(MissingSiblingColumns(*source), "The source database has no table Company.");
    const QStringList before = snapshot();
    // copy() would open the SQLite file made in SetUp, so the Jet source is passed to the copy
    // directly.
    const SiblingImportOutcome out = CopySiblingDatabase(*source, *target, options);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.table, "Company");
    EXPECT_EQ(snapshot(), before);
}

} // namespace
