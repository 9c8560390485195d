// Lookup combos: fills, key selection, the "<Add new>" click flow and the default templates.
#include "core/base/apperror.h"
#include "core/ui/combos.h"
#include "core/defaulttemplates.h"
#include "core/ui/lookupeditors.h"
#include "core/ui/openers.h"
#include "core/lookups.h"
#include "core/lookupfixture.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Entries as "text/key", for whole-list comparisons.
QStringList Entries(const QComboBox& c)
{
    // Comparing whole lists catches a missing, extra or misplaced entry, which checks of single
    // rows would let through. An entry without a key ends in a bare slash.
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemText(i) + "/" + c.itemData(i).toString();
    return out;
}

// QComboBox::itemData reads Qt::UserRole by default, so this version finds the key in the same
// role and both kinds of list compare alike.
QStringList Entries(const QListWidget& l)
{
    QStringList out;
    for (int i = 0; i < l.count(); ++i)
        out << l.item(i)->text() + "/" + l.item(i)->data(Qt::UserRole).toString();
    return out;
}

// The separator line carries key 0, just like "<Add new>". The key can't tell the two apart; only
// the position does. Most fills use 22 underscores, the comment and template fills 31.
const QString Line22 = QString(22, '_') + "/0";
const QString Line31 = QString(31, '_') + "/0";

} // namespace

class CombosTest : public LookupDbTest {
protected:
    // The registered openers and the template source outlive a test, and the lambdas capture its
    // locals by reference. They're cleared here so that no later test calls into a finished one,
    // and before the base class takes down its part.
    void TearDown() override
    {
        SetLookupEditorOpener(LookupEditorKind::SalesTaxCode, {});
        SetLookupEditorOpener(LookupEditorKind::Product, {});
        SetLookupEditorOpener(LookupEditorKind::ScreenOptions, {});
        SetOpener(OpenerKind::PaymentTerms, {});
        SetDefaultTemplateSource({});
        LookupDbTest::TearDown();
    }

    // Callers compare the result with keys held in entries; a null or non-numeric value reads as
    // 0, which is also the key of "<Add new>".
    long key(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toLongLong(); }
};

TEST(SelectComboByKey, SelectsByKeyAndResetsNonNumericKeys)
{
    QComboBox combo;
    // Only an editable combo can have entry 0 selected while its text is empty, which the cases
    // for key 0 need.
    combo.setEditable(true);
    combo.addItem("<Add new>", 0);
    combo.addItem(QString(22, '_'), 0);
    combo.addItem("Net 30", 5);
    const struct {
        QVariant key;
        int index;
        QVariant keyAfter;
        QString shown;
    } cases[] = {
        {5, 2, 5, "Net 30"},
        {0, 0, 0, ""},          // "<Add new>" selected, its text not shown
        {17, -1, 17, ""},       // nothing selected
        {"abc", 0, 0, ""},      // not a number: 0 in the caller's variable
        {QVariant(), 0, 0, ""}, // Null too
    };
    for (const auto& c : cases) {
        // The key is passed by reference and may be rewritten, so each case works on a copy and
        // compares it afterwards.
        QVariant k = c.key;
        // Starting from "Net 30" means that a call which changed nothing would fail every case but
        // the first.
        combo.setCurrentIndex(2);
        EXPECT_EQ(SelectComboByKey(&combo, k), c.index) << c.key.toString().toStdString();
        EXPECT_EQ(combo.currentIndex(), c.index);
        EXPECT_EQ(k.toLongLong(), c.keyAfter.toLongLong());
        EXPECT_EQ(combo.currentText(), c.shown);
    }

    QListWidget list;
    // Giving the list as parent both inserts the item and hands its ownership to the list, so
    // nothing needs deleting.
    new QListWidgetItem("<Add new>", &list);
    list.item(0)->setData(Qt::UserRole, 0);
    new QListWidgetItem("Main", &list);
    list.item(1)->setData(Qt::UserRole, 3);
    QVariant k = 3;
    EXPECT_EQ(SelectComboByKey(&list, k), 1);
    k = 17;
    EXPECT_EQ(SelectComboByKey(&list, k), -1);
    // An unknown key also clears the row selected by the call before, so an old choice can't pass
    // for the new one.
    EXPECT_EQ(list.currentRow(), -1);
}

TEST_P(CombosTest, LookupFillsListAddNewLineAndActiveRowsByName)
{
    // The names mix upper and lower case so that the order expected below, cod before Net 30 and
    // air before UPS, proves a sort that ignores case. Plain character order would put the
    // capitals first.
    exec("insert into PaymentTerms (PaymentTerm, Inactive) values ('Net 30', 0), ('cod', 0), ('Old', 1)");
    exec("insert into SalesTaxCode (TaxCode, Inactive) values ('Tax', 0)");
    exec("insert into ShipMethod (ShippingMethod, Inactive) values ('UPS', 0), ('air', 0)");
    exec("insert into PaymentMethod (PaymentMethod, Inactive) values ('Cash', 0)");
    exec("insert into Comments (Comments, Inactive) values ('Thanks', 0), ('Hidden', 1)");
    exec("insert into JobType (JobType, FullName, Inactive) values ('J', 'Jobs:J', 0)");
    exec("insert into Status (StatusCode, StatusName) values (1, 'Rental'), (0, 'Approved')");
    const long net = key("select PKey from PaymentTerms where PaymentTerm='Net 30'");
    const long cod = key("select PKey from PaymentTerms where PaymentTerm='cod'");
    const long ups = key("select PKey from ShipMethod where ShippingMethod='UPS'");
    const long air = key("select PKey from ShipMethod where ShippingMethod='air'");

    QComboBox combo;
    FillPaymentTermsCombo(&combo, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line22, QString("cod/%1").arg(cod), QString("Net 30/%1").arg(net)}));
    // A QComboBox selects its first entry by itself when filled from empty, so the fill has to
    // clear the selection or "<Add new>" would look chosen.
    EXPECT_EQ(combo.currentIndex(), -1);
    FillShipMethodCombo(&combo, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line22, QString("air/%1").arg(air), QString("UPS/%1").arg(ups)}));
    FillCommentsCombo(&combo, *conn);
    EXPECT_EQ(Entries(combo).mid(1), (QStringList{Line31, "Thanks/" + QString::number(key("select PKey from Comments where Inactive=0"))}));
    FillTaxCodeCombo(&combo, *conn);
    // Two fixed lines and one code. The same combo serves every fill here, so the count also shows
    // that the earlier entries were removed.
    EXPECT_EQ(combo.count(), 3);
    FillPaymentMethodCombo(&combo, *conn);
    EXPECT_EQ(combo.itemText(2), "Cash");
    FillJobTypeCombo(&combo, *conn);
    // Job types are shown by FullName, "Jobs:J", not by the short JobType "J".
    EXPECT_EQ(combo.itemText(2), "Jobs:J");
    FillStatusCombo(&combo, *conn);
    // The status list has no "<Add new>" or separator, and its key is StatusCode. Approved
    // therefore really has key 0, which doesn't mean a new entry here.
    EXPECT_EQ(Entries(combo), (QStringList{"Approved/0", "Rental/1"}));
}

TEST_P(CombosTest, CustomerAndVendorListsShowEveryActiveRowAndLeaveOneOut)
{
    const long added = FindOrAddCustomer("Zed", *conn); // relies on Hold's default 0
    exec("insert into Customer (CustomNomer, FullName, Hold) values ('a', 'alpha', 0), ('h', 'Held', 1)");
    const long alpha = key("select CustomerKey from Customer where FullName='alpha'");

    QListWidget list;
    FillCustomerList(&list, *conn);
    // The held customer is left out, and alpha comes before Zed although a small a sorts after a
    // capital Z by character code.
    EXPECT_EQ(Entries(list), (QStringList{"<Add new>/0", Line22, QString("alpha/%1").arg(alpha), QString("Zed/%1").arg(added)}));

    QComboBox combo;
    // The second argument is the key of the one customer to leave out.
    FillCustomerCombo(&combo, alpha, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line22, QString("Zed/%1").arg(added)}));

    exec("insert into Vendor (VendorNomer, FullName, Hold) values ('v', 'Vend', 0), ('w', 'Gone', 1)");
    // No vendor has key -1, so nobody is left out and only the held one is missing.
    FillVendorCombo(&combo, -1, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line22, QString("Vend/%1").arg(key("select VendorKey from Vendor where FullName='Vend'"))}));
}

TEST_P(CombosTest, CustomerListHasNoRowCap)
{
    QVariantList binds;
    QString values;
    for (int i = 0; i < 400; ++i) {
        // All 400 rows go into one statement, with a comma before each group but the first. Every
        // row adds two binds, in the order of its two question marks.
        values += QString(i ? "," : "") + "(?, ?, 0)";
        // Padding to five digits makes the order by text the same as the order by number. Without
        // it C99 would come last instead of C399.
        binds << QString::number(i) << QString("C%1").arg(i, 5, 10, QChar('0'));
    }
    exec("insert into Customer (CustomNomer, FullName, Hold) values " + values, binds);
    QListWidget list;
    FillCustomerList(&list, *conn);
    // 400 customers plus "<Add new>" and the separator make 402 rows, so the last customer is at
    // index 401.
    EXPECT_EQ(list.count(), 402);
    EXPECT_EQ(list.item(401)->text(), "C00399");
}

TEST_P(CombosTest, TypeAndLocationCombos)
{
    // The type x has an empty FullName and must not appear, as it would show as a blank line.
    exec("insert into CustomerType (CustomerType, FullName, Inactive) values ('Retail', 'Retail', 0), ('x', '', 0)");
    const long retail = key("select PKey from CustomerType where FullName='Retail'");
    QComboBox combo;
    FillCustomerTypeCombo(&combo, false, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line22, QString("Retail/%1").arg(retail)}));
    // The flag drops both fixed lines and leaves only the types themselves, so the first type is
    // then at index 0.
    FillCustomerTypeCombo(&combo, true, *conn);
    EXPECT_EQ(Entries(combo), QStringList{QString("Retail/%1").arg(retail)});

    exec("insert into VendorType (VendorType, FullName, Inactive) values ('Supplier', 'Supplier', 0)");
    FillVendorTypeCombo(&combo, true, *conn);
    EXPECT_EQ(combo.itemText(0), "Supplier");

    exec("insert into Warehouse (WarehouseName, FullName, Inactive) values ('Main', 'Main', 0), ('Back', 'Back', 0), "
         "('Shut', 'Shut', 1)");
    const long main = key("select PKey from Warehouse where FullName='Main'");
    const long back = key("select PKey from Warehouse where FullName='Back'");
    // With the flag set, the list starts with "<All locations>" and has no separator, so locations
    // begin at index 1 instead of 2. Main is left out by its key, Shut because it's inactive.
    FillLocationCombo(&combo, main, true, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<All locations>/0", QString("Back/%1").arg(back)}));
    FillLocationCombo(&combo, 0, false, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line22, QString("Back/%1").arg(back), QString("Main/%1").arg(main)}));
    QListWidget list;
    FillWarehouseCombo(&list, *conn);
    EXPECT_EQ(list.count(), 4);
}

TEST_P(CombosTest, ItemTypesFallBackToTwoWhenTableIsEmpty)
{
    QComboBox combo;
    FillItemTypeCombo(&combo, *conn);
    // These two entries come from the fill itself while the table is empty. As soon as it has rows
    // they alone count, so "Inventory Part" is gone from the second list.
    EXPECT_EQ(Entries(combo), (QStringList{"Service/1", "Inventory Part/2"}));
    exec("insert into ItemType (PKey, iType, ItemKey) values (1, 'Service', 1), (12, 'Inventory Assembly', 12)");
    FillItemTypeCombo(&combo, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"Service/1", "Inventory Assembly/12"}));
}

TEST_P(CombosTest, GroupCodesAndSalespeopleSkipBlanks)
{
    exec("insert into Customer (CustomNomer, FullName, KeyCode) values ('1', 'a', 'West'), ('2', 'b', 'East'), "
         "('3', 'c', 'West'), ('4', 'd', ''), ('5', 'e', NULL)");
    QComboBox combo;
    FillGroupCodeCombo(&combo, "Customer", "<All Categories>", *conn);
    // The five customers give two codes: West is listed once, and the empty and NULL ones are
    // skipped. The entries carry no key, so callers have to use the text.
    EXPECT_EQ(Entries(combo), (QStringList{"<All Categories>/", "East/", "West/"}));
    FillGroupCodeCombo(&combo, "Customer", "", *conn);
    // An empty heading adds no line at all, which leaves just the two codes.
    EXPECT_EQ(combo.count(), 2);
    // A table name can't be bound as a parameter, so it's checked before it goes into the
    // statement. Anything but a plain name throws, and the count below shows the table untouched.
    EXPECT_THROW(FillGroupCodeCombo(&combo, "Customer; drop table Customer", "", *conn), AppError);
    EXPECT_EQ(count("Customer"), 5);

    exec("insert into Invoice (InvNomer, Salesperson) values ('1', 'Ann'), ('2', ' '), ('3', 'Ann'), ('4', 'Bob')");
    FillSalespersonCombo(&combo, *conn);
    // The first, empty entry is added by the fill and lets the user choose nobody; it doesn't come
    // from invoice 2, whose blank name is skipped.
    EXPECT_EQ(Entries(combo), (QStringList{"/", "Ann/", "Bob/"}));
}

TEST_P(CombosTest, PriceProductComboPadsNamesToTheLongest)
{
    // Only items of type 10 that aren't held belong in this list, so two of the four rows drop
    // out.
    exec("insert into Product (FullName, ProdType, SalesPrice, HoldSales) values ('ab', 10, 8.25, 0), "
         "('twelve chars', 10, 5, 0), ('held', 10, 1, 1), ('part', 2, 1, 0)");
    QComboBox combo;
    int width = 0;
    FillPriceProductCombo(&combo, width, *conn);
    EXPECT_EQ(width, 12);
    ASSERT_EQ(combo.count(), 4);
    // Each character a name is short of the longest is made up by two spaces: "ab" lacks 12 - 2 =
    // 10 and gets 20. The longest name gets none.
    EXPECT_EQ(combo.itemText(2), "8.25% ab" + QString(20, ' '));
    EXPECT_TRUE(combo.itemText(3).endsWith("% twelve chars"));
    EXPECT_EQ(combo.itemData(2).toLongLong(), key("select ProductKey from Product where FullName='ab'"));
}

TEST_P(CombosTest, ItemFillsByNameAndPaddedWithTheirDescriptions)
{
    // The washer has an empty FullName and the service a NULL description, the two gaps that the
    // fills below treat in different ways.
    exec("insert into Product (ProductCode, ProductName, FullName, InvDescription, ProdType) values "
         "('B-1', 'bolt', 'Bolt', 'M6 bolt', 2), ('W-22', 'wash', '', 'Washer', 2), "
         "('SVC', 'fit', 'Fitting service', NULL, 1)");
    const long bolt = key("select ProductKey from Product where FullName='Bolt'");
    const long wash = key("select ProductKey from Product where ProductName='wash'");
    const long fit = key("select ProductKey from Product where FullName='Fitting service'");

    // Every item by full name, the name of a blank one in its place; one left out.
    QComboBox combo;
    // Nothing has key 0, so all three items are listed. The washer shows its ProductName and is
    // also sorted by it, after Fitting service.
    FillProductCombo(&combo, 0, *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line22, QString("Bolt/%1").arg(bolt),
                                           QString("Fitting service/%1").arg(fit), QString("wash/%1").arg(wash)}));
    EXPECT_EQ(combo.currentIndex(), -1);
    FillProductCombo(&combo, fit, *conn);
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.findData(qlonglong(fit)), -1);

    // Codes (list) and names (combo) padded to the longest, at least 10, then the description.
    QListWidget list;
    int width = 0;
    FillProductCodeList(&list, -1, width, *conn);
    // The longest code has only four characters, but the width never falls below 10.
    EXPECT_EQ(width, 10);
    // Padding is two spaces for each missing character, followed by two more and the description.
    // B-1 gets 2 * (10 - 3) = 14 and W-22 gets 12. A NULL description leaves the end empty.
    EXPECT_EQ(Entries(list), (QStringList{"<Add new>/0", Line22,
                                          "B-1" + QString(14, ' ') + "  M6 bolt/" + QString::number(bolt),
                                          "SVC" + QString(14, ' ') + "  /" + QString::number(fit),
                                          "W-22" + QString(12, ' ') + "  Washer/" + QString::number(wash)}));
    FillProductNameCombo(&combo, 2, width, *conn);
    EXPECT_EQ(width, 10);
    // The 2 limits the list to items of that type, so the service is missing. Unlike
    // FillProductCombo, this fill doesn't fall back on ProductName: the washer shows 20 spaces for
    // its name and comes first.
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line22, QString(20, ' ') + "  Washer/" + QString::number(wash),
                                           "Bolt" + QString(12, ' ') + "  M6 bolt/" + QString::number(bolt)}));
    FillProductNameCombo(&combo, -1, width, *conn);
    // With -1 items of every type are listed, and the 15 characters of "Fitting service" now set
    // the width, so that name gets no padding.
    EXPECT_EQ(width, 15);
    EXPECT_EQ(combo.itemText(4), "Fitting service  ");
}

TEST_P(CombosTest, GroupCodesIntoAListAndAComboWithABlankFirst)
{
    exec("insert into Vendor (VendorNomer, FullName, KeyCode) values ('1', 'a', 'Paper'), ('2', 'b', ' '), "
         "('3', 'c', 'Ink'), ('4', 'd', 'Paper')");
    QListWidget list;
    FillGroupCodeList(&list, "Vendor", *conn);
    // Paper is used twice and listed once, and the vendor with a blank code adds nothing.
    EXPECT_EQ(Entries(list), (QStringList{"Ink/", "Paper/"}));
    QComboBox combo;
    FillGroupCodeComboBlank(&combo, "Vendor", *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"/", "Ink/", "Paper/"}));
    // Text after the table name is refused as well, even where it would make a valid statement.
    EXPECT_THROW(FillGroupCodeList(&list, "Vendor where 1=1", *conn), AppError);
}

TEST_P(CombosTest, ItemStockPerLocationIntoAGridAndSelectedKeys)
{
    exec("insert into Warehouse (WarehouseName, FullName, Inactive) values ('A', 'Attic', 0), ('B', 'Barn', 0)");
    const long attic = key("select PKey from Warehouse where FullName='Attic'");
    const long barn = key("select PKey from Warehouse where FullName='Barn'");
    exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status) values "
         "('r1', 5, 10, ?, 0), ('r2', 5, 2.5, ?, 0)",
         {qlonglong(attic), qlonglong(barn)});
    // The sale takes out exactly what the barn received, 2.5 - 2.5 = 0, and a location with
    // nothing left gets no row.
    exec("insert into InvoiceDetail (InvNomer, ProductKey, Quantity, Warehouse, Status) values ('i1', 5, 2.5, ?, 0)",
         {qlonglong(barn)});
    QTableWidget grid;
    FillItemLocationsGrid(&grid, 5, *conn);
    ASSERT_EQ(grid.rowCount(), 1); // the barn holds none now
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "On Hand");
    EXPECT_EQ(grid.item(0, 0)->text() + " " + grid.item(0, 1)->text(), "Attic 10");
    // The location key is kept on the cell of the first column, so code that reads a chosen row
    // must ask that cell.
    EXPECT_EQ(grid.item(0, 0)->data(Qt::UserRole).toLongLong(), attic);

    QComboBox combo;
    FillLocationCombo(&combo, 0, false, *conn);
    // With nothing selected the result is 0, the same as for "<Add new>", so callers can't tell
    // the two apart by it.
    EXPECT_EQ(SelectedItemData(&combo), 0);
    // Index 3 is the second location, after the two fixed lines and Attic.
    combo.setCurrentIndex(3);
    EXPECT_EQ(SelectedItemData(&combo), barn);
    QListWidget list;
    FillWarehouseCombo(&list, *conn);
    EXPECT_EQ(SelectedItemData(&list), 0);
    list.setCurrentRow(2);
    EXPECT_EQ(SelectedItemData(&list), attic);
}

TEST(FillFileCombo, NamesOfTheFolderFilesWithTheExtensionInAnyCase)
{
    QTemporaryDir dir;
    // Each name tries one rule: the extension matches in any case, it must be the last one, a file
    // named only ".rpt" has no name to show, and only the final suffix is cut from "two.dots.rpt".
    for (const char* name : {"Sales.rpt", "ABC.RPT", "notes.txt", "x.rpt.bak", ".rpt", "two.dots.rpt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder with a matching name must not be listed as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.rpt"));
    QComboBox combo;
    // The old entry shows that the fill empties the combo first. The last call relies on this too:
    // with no match the list ends up empty.
    combo.addItem("old");
    FillFileCombo(&combo, "rpt", dir.path());
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names << combo.itemText(i);
    EXPECT_EQ(names, (QStringList{"ABC", "Sales", "two.dots"}));
    EXPECT_EQ(combo.currentIndex(), -1);
    FillFileCombo(&combo, "doc", dir.path());
    EXPECT_EQ(combo.count(), 0);
}

TEST_P(CombosTest, LocationsWithStockCountOnlyLinesThatCount)
{
    // B is inactive but still holds stock, so it has to appear in both lists below.
    exec("insert into Warehouse (WarehouseName, FullName, Inactive) values ('A', 'A', 0), ('B', 'B', 1), ('C', 'C', 0)");
    const long a = key("select PKey from Warehouse where FullName='A'");
    const long b = key("select PKey from Warehouse where FullName='B'");
    const long c = key("select PKey from Warehouse where FullName='C'");
    // Item 5: A gets 10 in, 3 out; B 4 in; a cancelled receipt (status 4) and a returned sale count for nothing.
    exec("insert into ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status) values "
         "('r1', 5, 10, ?, 0), ('r2', 5, 4, ?, NULL), ('r3', 5, 100, ?, 4), ('r4', 6, 50, ?, 0)",
         {qlonglong(a), qlonglong(b), qlonglong(c), qlonglong(c)});
    // A has 10 - 3 = 7. The sale with status 2 takes nothing from B, which stays at 4. The receipt
    // with a NULL status counts like one with status 0.
    exec("insert into InvoiceDetail (InvNomer, ProductKey, Quantity, Warehouse, Status) values "
         "('i1', 5, 3, ?, 1), ('i2', 5, 2, ?, 2)",
         {qlonglong(a), qlonglong(b)});
    QListWidget list;
    FillLocationsWithStock(&list, 5, true, *conn);
    // The flag limits the list to locations that hold the item and changes the first line. The
    // entry text is the quantity, four spaces and the name, so the location has to be read from
    // the key.
    EXPECT_EQ(Entries(list), (QStringList{"<Item on locations>/0", Line22, QString("7    A/%1").arg(a), QString("4    B/%1").arg(b)}));
    FillLocationsWithStock(&list, 5, false, *conn);
    // Without the flag C is listed too, with 0, since its only lines are a cancelled receipt and
    // one of another item.
    EXPECT_EQ(Entries(list), (QStringList{"<Add new>/0", Line22, QString("7    A/%1").arg(a), QString("4    B/%1").arg(b),
                                          QString("0    C/%1").arg(c)}));
}

TEST_P(CombosTest, TemplateComboStoresTheDefaultOfAKindWithoutTemplates)
{
    QComboBox combo;
    // No default source yet: nothing is stored.
    FillTemplateCombo(&combo, "Estimate", *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line31}));
    EXPECT_EQ(count("Template"), 0);

    // The source is a pair of functions, the first giving the print part and the second the screen
    // part for a form name. The texts built here show which one filled which column.
    SetDefaultTemplateSource({[](const QString& kind) { return "print " + kind; },
                              [](const QString& kind) { return "screen " + kind; }});
    FillTemplateCombo(&combo, "Estimate", *conn);
    EXPECT_EQ(rows("select FormName, TemplateName, TemplatePrint, TemplateScreen, Inactive from Template"),
              QStringList{"Estimate|Estimate Template|print Estimate|screen Estimate|0"});
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line31, "Estimate Template/" + QString::number(key("select PKey from Template"))}));
    FillTemplateCombo(&combo, "Estimate", *conn);
    // The default is stored only while the kind has no template; a second fill finds the first one
    // and adds nothing.
    EXPECT_EQ(count("Template"), 1);

    // Labels have no screen part; an unknown kind gets nothing.
    FillTemplateCombo(&combo, "Customer", *conn);
    // The source would return text for the screen part here too, so the empty column shows that
    // the fill leaves it out for labels.
    EXPECT_EQ(rows("select TemplateName, TemplateScreen from Template where FormName='Customer'"),
              QStringList{"Customer Label Template|"});
    FillTemplateCombo(&combo, "Label", *conn);
    EXPECT_EQ(Entries(combo), (QStringList{"<Add new>/0", Line31}));

    // The invoice list holds the sales receipt templates too.
    exec("insert into Template (FormName, TemplateName, Inactive) values ('SaleReceipt', 'Receipt A', 0), "
         "('SaleReceipt', 'Old', 1)");
    // A sales receipt template is enough for the invoice list, so no invoice default is stored
    // although the source is still set. The inactive one is not shown.
    FillTemplateCombo(&combo, "Invoice", *conn);
    EXPECT_EQ(count("Template", "FormName='Invoice'"), 0);
    QStringList names;
    for (int i = 2; i < combo.count(); ++i)
        names << combo.itemText(i);
    EXPECT_EQ(names, QStringList{"Receipt A"});
}

TEST_P(CombosTest, ClickFlowsOfSeparatorCancelAndSavedEditor)
{
    exec("insert into SalesTaxCode (TaxCode, Inactive) values ('Low', 0), ('High', 0)");
    const long low = key("select PKey from SalesTaxCode where TaxCode='Low'");
    QComboBox combo;
    FillTaxCodeCombo(&combo, *conn);

    // The separator line puts the previous choice back.
    QVariant current = qlonglong(low);
    combo.setCurrentIndex(1);
    EXPECT_EQ(TaxCodeComboClick(&combo, current, *conn), low);
    EXPECT_EQ(combo.currentText(), "Low");

    // An ordinary entry gives its key and leaves the window's key alone.
    combo.setCurrentIndex(2);
    // Codes are sorted by name, so index 2 is High. Since current stays at Low, the caller has to
    // store the returned key itself.
    EXPECT_EQ(TaxCodeComboClick(&combo, current, *conn), key("select PKey from SalesTaxCode where TaxCode='High'"));
    EXPECT_EQ(current.toLongLong(), low);

    // "<Add new>" and Cancel; no editor registered acts the same after saying so.
    TestPresenter().clear();
    combo.setCurrentIndex(0);
    EXPECT_EQ(TaxCodeComboClick(&combo, current, *conn), low);
    EXPECT_EQ(combo.currentText(), "Low");
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "The tax code window is not available yet.");
    int opened = 0;
    SetLookupEditorOpener(LookupEditorKind::SalesTaxCode, [&](const LookupEditorRequest&) {
        ++opened;
        // A result left at its defaults means that the window was cancelled.
        return LookupEditorResult{};
    });
    combo.setCurrentIndex(0);
    EXPECT_EQ(TaxCodeComboClick(&combo, current, *conn), low);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(combo.count(), 4);

    // "<Add new>" and OK: the editor saved a new code; the combo is refilled and shows it.
    long saved = 0;
    SetLookupEditorOpener(LookupEditorKind::SalesTaxCode, [&](const LookupEditorRequest&) {
        EXPECT_TRUE(conn->execute("insert into SalesTaxCode (TaxCode, Inactive) values ('New', 0)"));
        saved = key("select PKey from SalesTaxCode where TaxCode='New'");
        return LookupEditorResult{true, saved, "New"};
    });
    combo.setCurrentIndex(0);
    EXPECT_EQ(TaxCodeComboClick(&combo, current, *conn), saved);
    // Unlike an ordinary choice, a saved new entry is also written to current, so the window's key
    // and the combo agree after the refill.
    EXPECT_EQ(current.toLongLong(), saved);
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.currentText(), "New");
}

TEST_P(CombosTest, ClickRoutinesPassTheirPresets)
{
    QComboBox combo;
    // No default source is set in this test, so the list holds only its two fixed lines until the
    // editor below adds a template.
    FillTemplateCombo(&combo, "Invoice", *conn);
    LookupEditorRequest seen;
    SetLookupEditorOpener(LookupEditorKind::ScreenOptions, [&](const LookupEditorRequest& r) {
        // The request is copied because the reference is only good during the call, while the
        // checks follow after it.
        seen = r;
        EXPECT_TRUE(conn->execute("insert into Template (FormName, TemplateName, Inactive) values ('Invoice', 'Mine', 0)"));
        return LookupEditorResult{true, long(key("select PKey from Template where TemplateName='Mine'")), "Mine"};
    });
    QVariant current = 0;
    combo.setCurrentIndex(0);
    // The form name travels to the editor as regim, and the two numbers are its position, top
    // before left.
    const long got = TemplateComboClick(&combo, current, "Invoice", 300, 400, *conn);
    EXPECT_EQ(seen.kind, LookupEditorKind::ScreenOptions);
    EXPECT_EQ(seen.regim, "Invoice");
    EXPECT_EQ(seen.top, 300);
    EXPECT_EQ(seen.left, 400);
    EXPECT_EQ(got, key("select PKey from Template where TemplateName='Mine'"));
    EXPECT_EQ(combo.currentText(), "Mine");

    // The item editor reports the saved item's full name; its key is found by that name.
    int width = 0;
    FillPriceProductCombo(&combo, width, *conn);
    SetLookupEditorOpener(LookupEditorKind::Product, [&](const LookupEditorRequest& r) {
        seen = r;
        EXPECT_TRUE(conn->execute("insert into Product (FullName, ProdType, SalesPrice, HoldSales) values ('VAT', 10, 20, 0)"));
        // The editor gives no key and spells the name in small letters, so the key must be found
        // by name without regard to case.
        return LookupEditorResult{true, 0, "vat"};
    });
    current = 0;
    combo.setCurrentIndex(0);
    const long vat = PriceProductComboClick(&combo, current, width, *conn);
    // The editor is asked for type 10, the only type this combo lists; an item of another type
    // would be saved but not appear after the refill.
    EXPECT_EQ(seen.itemType, 10);
    EXPECT_EQ(vat, key("select ProductKey from Product where FullName='VAT'"));
    EXPECT_EQ(current.toLongLong(), vat);
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST_P(CombosTest, ItemComboClicksOpenANewItemOfAnyTypeAndRefillWithEveryItem)
{
    exec("insert into Product (ProductName, FullName, InvDescription, ProdType) values ('a', 'Anvil', 'Heavy', 2)");
    // Both passes share one database, so the second starts with the Hammer saved by the first.
    for (const bool byName : {true, false}) {
        QComboBox combo;
        int width = 0;
        if (byName)
            FillProductCombo(&combo, 0, *conn);
        else
            FillProductNameCombo(&combo, 2, width, *conn);
        LookupEditorRequest seen;
        const QString made = byName ? "Hammer" : "Drill";
        SetLookupEditorOpener(LookupEditorKind::Product, [&](const LookupEditorRequest& r) {
            seen = r;
            // The new item has type 1, so a refill that kept the limit to type 2 would not contain
            // it and could not select it.
            EXPECT_TRUE(conn->execute("insert into Product (ProductName, FullName, ProdType) values (?, ?, 1)",
                                      {made, made}));
            return LookupEditorResult{true, 0, made};
        });
        QVariant current = 0;
        combo.setCurrentIndex(0);
        const long got = byName ? ProductComboClick(&combo, current, 1200, 300, *conn)
                                : ProductNameComboClick(&combo, current, 1200, 300, *conn);
        EXPECT_EQ(seen.kind, LookupEditorKind::Product);
        EXPECT_EQ(seen.itemType, -1); // any type
        EXPECT_EQ(seen.top, 1200);
        EXPECT_EQ(seen.left, 300);
        EXPECT_EQ(got, key("select ProductKey from Product where FullName=?", {made}));
        EXPECT_EQ(current.toLongLong(), got);
        EXPECT_EQ(SelectedItemData(&combo), got);
        // The first pass has two fixed lines, Anvil and Hammer, which is 4; the second has Drill
        // as well, which is 5. A refill limited to type 2 would give 3.
        EXPECT_EQ(combo.count(), byName ? 4 : 5) << "every item after the refill"; // the service too
    }
}

// "<Add new>" asks the openers registry: the request of a new record with the typed name, and
// the key the window reports.
TEST_P(CombosTest, AddNewOpensTheRegisteredWindow)
{
    exec("insert into PaymentTerms (PaymentTerm, Inactive) values ('Net 30', 0)");
    QComboBox combo;
    FillPaymentTermsCombo(&combo, *conn);
    OpenRequest seen;
    // Payment terms use the openers registry with its own request and result types, not the lookup
    // editors registered by the other click tests.
    SetOpener(OpenerKind::PaymentTerms, [&](const OpenRequest& r) {
        seen = r;
        EXPECT_TRUE(conn->execute("insert into PaymentTerms (PaymentTerm, Inactive) values ('Net 60', 0)"));
        return OpenResult{true, long(key("select PKey from PaymentTerms where PaymentTerm='Net 60'")), "Net 60"};
    });
    QVariant current = 0;
    // The typed text is passed apart from the combo, since choosing "<Add new>" has already
    // replaced what the combo shows. It reaches the window as the preset name.
    QString term = "Net 6";
    combo.setCurrentIndex(0);
    const long got = PaymentTermsComboClick(&combo, current, term, *conn);
    EXPECT_EQ(seen.kind, OpenerKind::PaymentTerms);
    EXPECT_TRUE(seen.isNew);
    // A new record has no key yet, so the request carries -1 together with isNew.
    EXPECT_EQ(seen.key, -1);
    EXPECT_EQ(seen.preset(Preset::Name).toString(), "Net 6");
    EXPECT_EQ(got, key("select PKey from PaymentTerms where PaymentTerm='Net 60'"));
    EXPECT_EQ(combo.currentText(), "Net 60");
}

// Tests written with TEST_P run only where their suite is instantiated. Without this line none of
// them would run, while the two plain TEST cases still would.
STOCKLANE_BOTH_ENGINES(CombosTest);
