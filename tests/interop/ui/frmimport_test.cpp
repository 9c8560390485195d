// The list import window driven as the list commands open it: the update from a LibreOffice
// workbook with a mapped column and the map kept for the next opening, an item update from an
// ".xls" price list of formulas mapped by clicks and keys as a person does it, a workbook
// protected by a password (of Excel 4.0 as of later versions) refused, and the CSV append that
// leaves numbers in use in a red grid; an item update from formula cells other programs write,
// from a workbook Excel encrypted with its own password, from a price list whose shared string
// goes on past a CONTINUE record of its option byte alone and from records alone that mix Excel
// 2.x's cells with the later versions'; price lists in both number forms and as spreadsheets
// write them under German, appended under three locales; items exported and appended again.
#include "interop/ui/frmimport.h"

#include "interop/importfixture.h"
#include "interop/csvwriter.h"
#include "interop/importrowsmodel.h"
#include "lists/listexchange.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/ui/wholetexts.h"
#include "support/clippedtexts.h"
#include "support/datafolder.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString dataFile(const QString& name) { return QStringLiteral(STOCKLANE_TEST_DATA "/") + name; }

class ImportWindowTest : public CompanyDatabaseTest {
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        folder = std::make_unique<DataFolderScope>(dir.path());
        DbConnection.reset();
        DbConnectionString = database->connectionString();
        DbProviderKind = database->kind();
        TestPresenter().clear();
    }
    void TearDown() override
    {
        DbConnection.reset();
        folder.reset();
    }
    OpenRequest itemRequest(const QString& file)
    {
        OpenRequest r;
        r.kind = OpenerKind::Import;
        r.presets[Preset::DocumentKind] = "Product";
        r.presets[Preset::ImportMode] = qlonglong(1);
        r.presets[Preset::ImportQuery] = "SELECT ProductCode, ProductName, FullName, YourCost, ListPrice, TaxInv FROM Product";
        r.presets[Preset::ImportSeek] = "SELECT ProductKey,ProductCode from Product Where ProductCode='";
        r.presets[Preset::ImportKeyField] = "ProductCode";
        r.presets[Preset::ImportFile] = file;
        r.presets[Preset::Caption] = "Update information about Products from Excel file";
        return r;
    }
    OpenRequest request(long mode, const QString& file)
    {
        OpenRequest r;
        r.kind = OpenerKind::Import;
        r.presets[Preset::DocumentKind] = "Customer";
        r.presets[Preset::ImportMode] = qlonglong(mode);
        r.presets[Preset::ImportQuery] =
            mode == 1 ? "SELECT CustomNomer, CompanyName, BillingAddress1, Phone1, Email FROM Customer"
                      : "SELECT CustomNomer, CompanyName, BillingAddress1, Phone1, Email, FullName FROM Customer";
        r.presets[Preset::ImportSeek] = "SELECT CustomerKey,CustomNomer from Customer Where CustomNomer='";
        r.presets[Preset::ImportKeyField] = "CustomNomer";
        r.presets[Preset::ImportFile] = file;
        if (mode == 1)
            r.presets[Preset::Caption] = "Update information about Customers from Excel file";
        return r;
    }
    // An item price list appended from a CSV file: code, name, price and cost, in that order.
    OpenRequest priceListRequest(const QString& file)
    {
        OpenRequest r;
        r.kind = OpenerKind::Import;
        r.presets[Preset::DocumentKind] = "Product";
        r.presets[Preset::ImportMode] = qlonglong(0);
        r.presets[Preset::ImportQuery] = "SELECT ProductCode, ProductName, SalesPrice, YourCost, FullName FROM Product";
        r.presets[Preset::ImportSeek] = "SELECT ProductKey,ProductCode from Product Where ProductCode='";
        r.presets[Preset::ImportKeyField] = "ProductCode";
        r.presets[Preset::ImportFile] = file;
        return r;
    }
    QString lastPrompt() { return TestPresenter().shown.isEmpty() ? QString() : TestPresenter().shown.last().prompt; }

    QTemporaryDir dir;
    std::unique_ptr<DataFolderScope> folder;
};
INSTANTIATE_TEST_SUITE_P(Engines, ImportWindowTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& i) { return EngineName(i.param); });

TEST_P(ImportWindowTest, UpdateFromWorkbookMapsAColumnAddsAndKeepsTheMap)
{
    Exec(*db, "INSERT INTO Customer (CustomNomer, FullName) VALUES ('C-1', 'C-1')");
    {
        frmImport w;
        w.SetMembers(request(1, dataFile("xlsx/customers.xlsx")));
        w.Form_Load();
        auto* sheets = w.findChild<QComboBox*>("Combo2");
        ASSERT_GE(sheets->count(), 1);
        EXPECT_EQ(sheets->itemText(0), "customers");
        EXPECT_EQ(w.gridModel()->captions().value(0), "CustomNomer -> CustomNomer");
        w.DataGrid1_HeadClick(3);
        auto* chooser = w.findChild<QComboBox*>("Combo1");
        chooser->setCurrentText("Phone1");
        w.Combo1_Validate();
        EXPECT_EQ(w.gridModel()->captions().value(3), "Phone1 -> Phone1");
        const int rows = w.gridModel()->rowCount();
        TestPresenter().answers = {Vb::Yes};
        w.cmdAdd_Click();
        EXPECT_EQ(lastPrompt(), QString("Add %1 records. \r\nUpdate 1 records: , C-1").arg(rows - 1));
        EXPECT_EQ(Rows(*db, "SELECT Phone1 FROM Customer WHERE CustomNomer = 'C-1'"), QStringList({"555-0100"}));
        w.Form_Unload();
    }
    EXPECT_EQ(ReadIniString(MainIniPath(), "UpdateExcelCustomer", "Field 3", "?"), "Phone1");
    frmImport again;
    again.SetMembers(request(1, dataFile("xlsx/customers.xlsx")));
    again.Form_Load();
    EXPECT_EQ(again.gridModel()->captions().value(3), "Phone1 -> Phone1");
}

TEST_P(ImportWindowTest, ItemUpdateFromXlsTakesFormulaResults)
{
    Exec(*db, "INSERT INTO Product (ProductCode, FullName, ProdType, ListPrice, TaxInv) VALUES ('P-1', 'old', 2, 1, 0)");
    InstallTextFitting();
    frmImport w;
    w.SetMembers(itemRequest(dataFile("xls/pricelist.xls")));
    w.Form_Load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* sheets = w.findChild<QComboBox*>("Combo2");
    QStringList listed;
    for (int i = 0; i < sheets->count(); ++i)
        listed << sheets->itemText(i);
    EXPECT_EQ(listed, QStringList({"Products", "Prices", "Products!Codes"}));

    // the grid shows what the formulas gave; the key and "List Price" are mapped at once
    auto* grid = w.findChild<QTableView*>("DataGrid1");
    auto shown = [&](int row, int column) { return grid->model()->index(row, column).data().toString(); };
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(QStringList({shown(0, 3), shown(0, 4), shown(0, 5), shown(1, 3), shown(1, 4), shown(2, 3)}),
              QStringList({"15", "true", "P-1 Widget", "3.75", "false", ""}));
    EXPECT_EQ(w.gridModel()->captions().value(3), "List Price -> ListPrice");

    // a click on a header, the first letter of a field in the chooser (a letter typed soon after
    // another would search for both)
    auto* header = grid->horizontalHeader();
    auto* chooser = w.findChild<QComboBox*>("Combo1");
    for (const auto& [column, key] : {std::pair{4, 'T'}, std::pair{5, 'F'}, std::pair{2, 'Y'}}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
        ASSERT_TRUE(chooser->isVisible());
        QTest::qWait(20); // a person looks at the list before choosing
        QTest::keyClick(chooser, key);
        EXPECT_FALSE(chooser->isVisible());
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
    }
    EXPECT_EQ(w.gridModel()->captions().mid(2, 4), QStringList({"YourCost -> YourCost", "List Price -> ListPrice",
                                                                 "TaxInv -> TaxInv", "FullName -> FullName"}));
    // Each mapped header shows whole, the last one mapped too.
    QTest::qWait(20);
    for (const ClippedText& c : ClippedTexts(&w))
        ADD_FAILURE() << Describe(QStringLiteral("import"), c).toStdString();

    TestPresenter().answers = {Vb::Yes};
    QTest::mouseClick(w.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(lastPrompt(), "Add 2 records. \r\nUpdate 1 records: , P-1");
    // the error of P-3's price stores 0
    EXPECT_EQ(Rows(*db, "SELECT ProductCode, ListPrice, TaxInv, FullName FROM Product ORDER BY ProductCode"),
              QStringList({"P-1|15|1|P-1 Widget", "P-2|3.75|0|P-2 Gadget", "P-3|0|1|"}));

    // the named range as a table of its own
    sheets->setCurrentIndex(1);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->columnCount(), 5);
    w.Form_Unload();
}

// Formula cells that other programs put under Excel 4.0's record number into Excel 97-2003 and
// Excel 5.0/95 workbooks: their results show in the grid and are stored.
TEST_P(ImportWindowTest, ItemUpdateTakesFormulaCellsUnderTheOlderRecordNumber)
{
    for (const char* file : {"xls/formula-0406.xls", "xls/formula-0406-biff5.xls"}) {
        Exec(*db, "DELETE FROM Product");
        Exec(*db, "INSERT INTO Product (ProductCode, FullName, ProdType, ListPrice, TaxInv) VALUES ('P-1', 'old', 2, 1, 0)");
        frmImport w;
        w.SetMembers(itemRequest(dataFile(file)));
        w.Form_Load();
        const ImportRowsModel* grid = w.gridModel();
        ASSERT_EQ(grid->rowCount(), 2) << file;
        QStringList shown;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 5; ++column)
                shown << grid->index(row, column).data().toString();
        }
        EXPECT_EQ(shown, QStringList({"P-1", "Widget", "15", "true", "2024-03-14", "P-2", "Gadget", "3.75", "false", ""}))
            << file;
        for (const auto& [column, field] : {std::pair{1, "ProductName"}, std::pair{3, "TaxInv"}}) {
            w.DataGrid1_HeadClick(column);
            w.findChild<QComboBox*>("Combo1")->setCurrentText(field);
            w.Combo1_Validate();
        }
        EXPECT_EQ(grid->captions().mid(1, 3), QStringList({"ProductName -> ProductName", "List Price -> ListPrice",
                                                           "TaxInv -> TaxInv"}))
            << file;
        TestPresenter().answers = {Vb::Yes};
        w.cmdAdd_Click();
        EXPECT_EQ(lastPrompt(), "Add 1 records. \r\nUpdate 1 records: , P-1") << file;
        EXPECT_EQ(Rows(*db, "SELECT ProductCode, ProductName, ListPrice, TaxInv FROM Product ORDER BY ProductCode"),
                  QStringList({"P-1|Widget|15|1", "P-2|Gadget|3.75|0"}))
            << file;
        w.Form_Unload();
    }
}

// A published price list whose long shared string goes on past a CONTINUE record of its option
// byte alone, and a worksheet of records alone whose first row is Excel 2.x's records and whose
// second is the later versions': every row shows, "Price" mapped by a click and a key, and
// "Add Products" stores every row.
TEST_P(ImportWindowTest, ItemUpdateShowsAndStoresEveryRowOfOddlyWrittenWorkbooks)
{
    const QString notice = QString("Prices in € include VAT at the rates of the week – 7 % on food, 19 % on the rest; "
                                   "deliveries on Mondays and Thursdays. ")
                               .repeated(12)
                               .left(1168);
    const struct {
        const char* file;
        QString sheet;
        int rows;
        QString lastRow; // its first cell
        QString prompt;
        QString code, stored; // of the first row
    } cases[] = {
        {"xls/weekly-prices.xls", "Weekly Prices with taxes", 96, notice, "Add 96 records. \r\nUpdate 0 records: ",
         "Apples, class I, 1 kg", "Apples, class I, 1 kg|0.86"},
        {"xls/mixed-rows.xls", "mixed-rows", 1, "BIFF3-5", "Add 1 records. \r\nUpdate 0 records: ", "BIFF3-5",
         "BIFF3-5|8765.43"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Exec(*db, "DELETE FROM Product");
        TestPresenter().clear();
        frmImport w;
        w.SetMembers(itemRequest(dataFile(c.file)));
        w.Form_Load();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(TestPresenter().shown.isEmpty()) << lastPrompt().toStdString();
        EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->currentText(), c.sheet);
        auto* grid = w.findChild<QTableView*>("DataGrid1");
        ASSERT_EQ(grid->model()->rowCount(), c.rows);
        EXPECT_EQ(grid->model()->index(c.rows - 1, 0).data().toString(), c.lastRow);

        auto* header = grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
        QTest::keyClick(w.findChild<QComboBox*>("Combo1"), 'L');
        EXPECT_TRUE(w.gridModel()->captions().value(1).endsWith(" -> ListPrice")) << w.gridModel()->captions().value(1).toStdString();
        TestPresenter().answers = {Vb::Yes};
        QTest::mouseClick(w.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
        EXPECT_EQ(lastPrompt(), c.prompt);
        EXPECT_EQ(Rows(*db, "SELECT count(*) FROM Product"), QStringList{QString::number(c.rows)});
        EXPECT_EQ(Rows(*db, "SELECT ProductCode, ListPrice FROM Product WHERE ProductCode = '" + c.code + "'"),
                  QStringList{c.stored});
        w.Form_Unload();
    }
}

TEST_P(ImportWindowTest, WorkbookWithAPasswordIsRefusedSayingSo)
{
    for (const char* file : {"xls/password.xls", "xlsx/password.xlsx", "xls/biff4-password.xls"}) {
        TestPresenter().clear();
        frmImport w;
        w.SetMembers(itemRequest(dataFile(file)));
        w.Form_Load();
        EXPECT_TRUE(lastPrompt().contains("is protected by a password")) << file << ": " << lastPrompt().toStdString();
        EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->count(), 0) << file;
        EXPECT_EQ(w.gridModel()->rowCount(), 0) << file;
        w.Form_Unload();
    }
}

// An ".xlsx" price list that Excel encrypted with its own password (agile and standard
// encryption) opens without a word: its sheets listed, its rows shown and stored.
TEST_P(ImportWindowTest, WorkbookEncryptedWithExcelsOwnPasswordIsRead)
{
    for (const char* file : {"xlsx/velvet-agile.xlsx", "xlsx/velvet-standard.xlsx"}) {
        Exec(*db, "DELETE FROM Product");
        TestPresenter().clear();
        frmImport w;
        w.SetMembers(itemRequest(dataFile(file)));
        w.Form_Load();
        w.show();
        EXPECT_TRUE(TestPresenter().shown.isEmpty()) << file << ": " << lastPrompt().toStdString();
        const auto* sheets = w.findChild<QComboBox*>("Combo2");
        ASSERT_EQ(sheets->count(), 3) << file;
        EXPECT_EQ(sheets->currentText(), "Products") << file;
        ASSERT_EQ(w.gridModel()->rowCount(), 3) << file;
        EXPECT_EQ(w.gridModel()->index(0, 1).data().toString(), "Widget") << file;
        w.DataGrid1_HeadClick(1);
        w.findChild<QComboBox*>("Combo1")->setCurrentText("ProductName");
        w.Combo1_Validate();
        TestPresenter().answers = {Vb::Yes};
        QTest::mouseClick(w.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
        EXPECT_EQ(lastPrompt(), "Add 3 records. \r\nUpdate 0 records: ") << file;
        EXPECT_EQ(Rows(*db, "SELECT ProductCode, ProductName, ListPrice FROM Product ORDER BY ProductCode"),
                  QStringList({"P-1|Widget|15", "P-2|Gadget|3.75", "P-3||0"}))
            << file;
        w.Form_Unload();
    }
}

TEST_P(ImportWindowTest, CsvAppendLeavesNumbersInUseInARedGrid)
{
    Exec(*db, "INSERT INTO Customer (CustomNomer, FullName) VALUES ('C-2', 'C-2')");
    frmImport w;
    w.SetMembers(request(0, dataFile("csv/customers.csv")));
    w.Form_Load();
    ASSERT_GT(w.gridModel()->rowCount(), 2);
    EXPECT_EQ(w.gridModel()->rows()[0].value(1).toString(), "Smith, Jones & Co");
    EXPECT_EQ(w.gridModel()->rows()[1].value(2).toString(), "Line one\nLine two");
    const int rows = w.gridModel()->rowCount();
    TestPresenter().answers = {Vb::Yes};
    w.cmdImport_Click();
    EXPECT_EQ(lastPrompt(), QString("Append %1 records. Some lines are not added in the table. They have nonunique "
                                    "numbers. Try change CustomNomer and repeat import.")
                                .arg(rows - 1));
    ASSERT_EQ(w.gridModel()->rowCount(), 1);
    EXPECT_EQ(w.gridModel()->rows()[0].value(0).toString(), "C-2");
    EXPECT_EQ(w.findChild<QTableView*>("DataGrid1")->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(Rows(*db, "SELECT CompanyName FROM Customer WHERE CustomNomer = 'C-1'"), QStringList({"Smith, Jones & Co"}));
}

TEST_P(ImportWindowTest, CsvLineBreaksAreStoredAsTheFileHasThem)
{
    frmImport w;
    w.SetMembers(request(0, dataFile("csv/line-breaks.csv")));
    w.Form_Load();
    ASSERT_EQ(w.gridModel()->rowCount(), 2);
    TestPresenter().answers = {Vb::Yes};
    w.cmdImport_Click();
    EXPECT_EQ(lastPrompt(), "Append 2 records. ");
    EXPECT_EQ(db->scalar("SELECT BillingAddress1 FROM Customer WHERE CustomNomer = 'W-1'").toString(),
              "12 High St\r\nLeeds\r\nLS1 1AA");
    EXPECT_EQ(db->scalar("SELECT CompanyName FROM Customer WHERE CustomNomer = 'W-2'").toString(), "Two\r\nLines Ltd");
}

} // namespace

namespace {

// The rows of the price list stored, "code|price|cost", sorted.
QStringList storedPrices(Connection& db)
{
    QStringList rows = Rows(db, "SELECT ProductCode, SalesPrice, YourCost FROM Product");
    rows.sort();
    return rows;
}

// The keys of the rows left in the grid, in code order.
QStringList keysLeft(const ImportRowsModel& grid)
{
    QStringList keys;
    for (const QVariantList& row : grid.rows())
        keys << row.value(0).toString();
    keys.sort();
    return keys;
}

} // namespace

// A price list holding numbers in both forms, and price lists as spreadsheets write them where
// the comma is the decimal sign (Excel's ";" with Windows-1252 or UTF-8 and its mark, CR LF;
// LibreOffice's and Google Sheets' quoted "12,5"), appended through the window under three
// locales: every price is stored as the file means it in that locale, or its row is told by
// row, column and text and stays in the grid, where it can be put right and imported.
TEST_P(ImportWindowTest, CsvPricesAreStoredAsTheFileMeansThemOrTheirRowsTold)
{
    const QLocale c = QLocale::c(), german(QLocale::German, QLocale::Germany), french(QLocale::French, QLocale::France);
    const QStringList spreadsheets{"csv/excel-de.csv", "csv/excel-de-utf8.csv", "csv/libreoffice-de.csv",
                                   "csv/google-sheets-de.csv"};
    struct Case {
        QLocale locale;
        QStringList files;
        QStringList stored; // code|price|cost
        QStringList told;   // codes left in the grid
    };
    const Case cases[] = {
        {c, {"csv/prices-both-forms.csv"},
         {"A-1|12.5|3", "A-10|0|1", "A-11|7.25|1", "A-3|1500|0.25", "A-5|1500.25|1", "A-6|1000|-3", "A-7|1.5|2"},
         {"A-12", "A-2", "A-4", "A-8", "A-9"}},
        {german, {"csv/prices-both-forms.csv"},
         {"A-1|12.5|3", "A-10|0|1", "A-11|7.25|1", "A-2|12.5|3", "A-3|1500|0.25", "A-4|1500.25|1", "A-6|1000|-3",
          "A-7|1.5|2"},
         {"A-12", "A-5", "A-8", "A-9"}},
        {french, {"csv/prices-both-forms.csv"},
         {"A-1|12.5|3", "A-10|0|1", "A-11|7.25|1", "A-12|1500.5|1", "A-2|12.5|3", "A-3|1500|0.25", "A-6|1000|-3",
          "A-7|1.5|2"},
         {"A-4", "A-5", "A-8", "A-9"}},
        {german, spreadsheets, {"B-1|12.5|3.75", "B-2|0.08|0.02", "B-3|1234.5|899"}, {}},
        {french, spreadsheets, {"B-1|12.5|3.75", "B-2|0.08|0.02"}, {"B-3"}},
        {c, spreadsheets, {}, {"B-1", "B-2", "B-3"}},
    };
    for (const Case& k : cases)
        for (const QString& file : k.files) {
            SCOPED_TRACE((file + " under " + k.locale.name()).toStdString());
            LocaleScope scope(k.locale);
            Exec(*db, "DELETE FROM Product");
            TestPresenter().clear();
            frmImport w;
            w.SetMembers(priceListRequest(dataFile(file)));
            w.Form_Load();
            EXPECT_EQ(w.gridModel()->captions(), QStringList({"ProductCode", "ProductName", "SalesPrice", "YourCost"}));
            TestPresenter().answers = {Vb::Yes};
            w.cmdImport_Click();
            QStringList stored = k.stored;
            stored.sort();
            EXPECT_EQ(storedPrices(*db), stored);
            EXPECT_EQ(keysLeft(*w.gridModel()), k.told);
            if (!k.told.isEmpty())
                EXPECT_TRUE(lastPrompt().contains(QString("%1 row").arg(k.told.size()))) << lastPrompt().toStdString();
            else
                EXPECT_EQ(lastPrompt(), QString("Append %1 records. ").arg(k.stored.size()));
        }
    if (HasFailure())
        return;

    // What the person reads, and a row put right in the grid and imported again.
    LocaleScope scope(c);
    Exec(*db, "DELETE FROM Product");
    frmImport w;
    w.SetMembers(priceListRequest(dataFile("csv/prices-both-forms.csv")));
    w.Form_Load();
    TestPresenter().answers = {Vb::Yes};
    w.cmdImport_Click();
    EXPECT_EQ(lastPrompt(), "Append 7 records. \r\n\r\n5 rows were not stored: a value in them is not a number (write a "
                            "number as 12.5). Correct the values in the grid and run the command again.\r\n"
                            "Row 1, column SalesPrice: \"12,5\"\r\nRow 2, column SalesPrice: \"1.500,25\"\r\n"
                            "Row 3, column SalesPrice: \"12.5x\"\r\nRow 4, column SalesPrice: \"1.5.2\"\r\n"
                            "Row 5, column SalesPrice: \"1 500,5\"");
    ASSERT_EQ(w.gridModel()->rows().value(0).value(0).toString(), "A-2");
    ASSERT_TRUE(w.gridModel()->setData(w.gridModel()->index(0, 2), "12.5", Qt::EditRole));
    TestPresenter().answers = {Vb::Yes};
    w.cmdImport_Click();
    EXPECT_TRUE(lastPrompt().startsWith("Append 1 records. \r\n\r\n4 rows were not stored")) << lastPrompt().toStdString();
    EXPECT_EQ(Rows(*db, "SELECT SalesPrice FROM Product WHERE ProductCode = 'A-2'"), QStringList({"12.5"}));

    // What a person types into the grid is read as typed: in the locale's form first ("1.500"
    // is 1500 under German), else as the file's form the message names ("12.5").
    LocaleScope inGerman(german);
    Exec(*db, "DELETE FROM Product");
    frmImport de;
    de.SetMembers(priceListRequest(dataFile("csv/prices-both-forms.csv")));
    de.Form_Load();
    TestPresenter().answers = {Vb::Yes};
    de.cmdImport_Click();
    ASSERT_EQ(keysLeft(*de.gridModel()), QStringList({"A-12", "A-5", "A-8", "A-9"}));
    ImportRowsModel* grid = de.gridModel();
    ASSERT_TRUE(grid->setData(grid->index(0, 2), "1.500", Qt::EditRole));
    ASSERT_TRUE(grid->setData(grid->index(1, 2), "12.5", Qt::EditRole));
    TestPresenter().answers = {Vb::Yes};
    de.cmdImport_Click();
    EXPECT_EQ(Rows(*db, "SELECT ProductCode, SalesPrice FROM Product WHERE ProductCode IN ('A-5', 'A-8') ORDER BY SalesPrice"),
              QStringList({"A-8|12.5", "A-5|1500"}));
    EXPECT_EQ(keysLeft(*grid), QStringList({"A-12", "A-9"}));
}

// The item picker's export and its import take the same columns in the same order: items
// exported to CSV and appended again under the same locale come back with every number exactly
// as it was, under a point and two comma locales.
TEST_P(ImportWindowTest, ItemsExportedToCsvAndImportedAgainKeepTheirNumbers)
{
    const QString numbers = "YourCost, ListPrice, PercentList, SalesPrice, PercentSales, Weight, MaxQuantity, "
                            "MinQuantity, TargetQuantity, HoldSales, TaxInv";
    // Every number to its last digit.
    auto stored = [&] {
        QStringList rows;
        auto rs = db->query("SELECT ProductCode, " + numbers + " FROM Product ORDER BY ProductCode");
        EXPECT_TRUE(rs);
        for (; rs && !rs->eof(); rs->moveNext()) {
            QStringList fields{rs->value(0).toString()};
            for (int i = 1; i < rs->fieldCount(); ++i)
                fields << QString::number(rs->value(i).toDouble(), 'g', 17);
            rows << fields.join('|');
        }
        return rows;
    };
    const QString path = dir.filePath("ItemList.csv");
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        LocaleScope scope(locale);
        Exec(*db, "DELETE FROM Product");
        const QVariantList items[] = {
            {"R-1", 1500, 1234567.891, 12.5, 0.1, 100.0 / 3, 0.005, 1000, 1500, 2500, 0, 1},
            {"R-2", 0.1, 1e-7, -0.25, 9.9, 1.5, 1.234, 1, 0, 7, 1, 0},
        };
        for (const QVariantList& item : items)
            Exec(*db, "INSERT INTO Product (ProductCode, " + numbers + ", ProdType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?, 2)",
                 item);
        const QStringList before = stored();

        Recordset rs;
        ASSERT_TRUE(rs.open(PickerExportSql("Product"), *db, CursorType::Static, LockType::ReadOnly));
        QString error;
        ASSERT_TRUE(WriteRecordsetCsv(path, rs, &error)) << error.toStdString();
        rs.close();
        Exec(*db, "DELETE FROM Product");

        const ImportMembers m = PickerAppendImport("Product", path);
        OpenRequest r;
        r.kind = OpenerKind::Import;
        r.presets[Preset::DocumentKind] = m.pbRegim;
        r.presets[Preset::ImportMode] = qlonglong(m.pbUpdXls);
        r.presets[Preset::ImportQuery] = m.pbSQLstring;
        r.presets[Preset::ImportSeek] = m.pbSQLseek;
        r.presets[Preset::ImportKeyField] = m.pbKeyField;
        r.presets[Preset::ImportFile] = m.pbFileName;
        TestPresenter().clear();
        frmImport w;
        w.SetMembers(r);
        w.Form_Load();
        TestPresenter().answers = {Vb::Yes};
        w.cmdImport_Click();
        EXPECT_EQ(lastPrompt(), "Append 2 records. ");
        EXPECT_EQ(stored(), before);
    }
}
