// The list import window driven as the list commands open it: the update from a LibreOffice
// workbook with a mapped column and the map kept for the next opening, an item update from an
// ".xls" price list of formulas mapped by clicks and keys as a person does it, a workbook
// protected by a password (of Excel 4.0 as of later versions) refused, and the CSV append that
// leaves numbers in use in a red grid; an item update from formula cells other programs write,
// from a workbook Excel encrypted with its own password, from a price list whose shared string
// goes on past a CONTINUE record of its option byte alone and from records alone that mix Excel
// 2.x's cells with the later versions'; CSV files of other programs and by hand in every form
// of separator and number, under seven locales; a column nothing decides asked about once; rows
// told put right in the grid; every list exported and appended again.
#include "interop/ui/frmimport.h"

#include "interop/importfixture.h"
#include "interop/csvwriter.h"
#include "interop/importrowsmodel.h"
#include "lists/listexchange.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/ui/wholetexts.h"
#include "support/clippedtexts.h"
#include "support/datafolder.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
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

// The rows of the price list stored, "code|price|cost" with every digit, sorted.
QStringList storedPrices(Connection& db)
{
    QStringList rows;
    auto rs = db.query("SELECT ProductCode, SalesPrice, YourCost FROM Product");
    EXPECT_TRUE(rs);
    for (; rs && !rs->eof(); rs->moveNext()) {
        QStringList fields{rs->value(0).toString()};
        for (int i = 1; i < 3; ++i)
            fields << (rs->value(i).isNull() ? QString()
                                              : QString::number(rs->value(i).toDouble(), 'f', QLocale::FloatingPointShortest));
        rows << fields.join('|');
    }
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

namespace {

// What the file means: by code, "price|cost".
using Meant = QMap<QString, QString>;
const Meant Bench{{"B-1", "12.5|3.75"}, {"B-2", "0.08|0.02"}, {"B-3", "1234.5|899"}};

// A file of the import table: a data file, or a text written for the test.
struct Source {
    QString label; // the data file, or a name for the text
    QString text;  // empty for a data file
    Meant meant;   // every row the file means to store (a row meaning nothing sure is missing)
};

QList<Source> Sources()
{
    QList<Source> out;
    for (const char* f : {"excel-de.csv", "excel-de-utf8.csv", "libreoffice-de.csv", "google-sheets-de.csv",
                          "google-sheets-de.tsv", "excel-fr.csv", "libreoffice-fr.csv", "excel-pl-utf8.csv",
                          "excel-es.csv", "excel-de-ch.csv", "libreoffice-de-ch.csv"})
        out << Source{f, {}, Bench};
    out << Source{"google-sheets-es.csv", {}, Bench};
    out.last().meant.insert("B-4", "12345|9999.99");
    out << Source{"excel-en-in.csv", {}, Bench};
    out.last().meant.insert("B-4", "100000|75000");
    out << Source{"prices-both-forms.csv",
                  {},
                  {{"A-1", "12.5|3"}, {"A-2", "12.5|3"}, {"A-3", "1500|0.25"}, {"A-4", "1500.25|1"},
                   {"A-5", "1500.25|1"}, {"A-6", "1000|-3"}, {"A-10", "0|1"}, {"A-11", "7.25|1"},
                   {"A-12", "1500.5|1"}}};
    // French with every blank a keyboard or a program puts between groups, Swiss with both apostrophes.
    for (const QChar blank : {u' ', u'\u00a0', u'\u202f', u'\u2009'})
        out << Source{QString("french U+%1").arg(blank.unicode(), 4, 16, QChar('0')),
                      QString("Code;Nom;Prix;Achat\r\nF-1;x;1") + blank + "234,50;3,75\r\nF-2;y;12,5;1" + blank +
                          "000\r\n",
                      {{"F-1", "1234.5|3.75"}, {"F-2", "12.5|1000"}}};
    for (const QChar apostrophe : {u'\'', u'\u2019'})
        out << Source{QString("swiss U+%1").arg(apostrophe.unicode(), 4, 16, QChar('0')),
                      QString("Code,Name,Preis,Einkauf\r\nS-1,x,1") + apostrophe + "234.50,3.75\r\nS-2,y,12.5,1" +
                          apostrophe + "000\r\n",
                      {{"S-1", "1234.5|3.75"}, {"S-2", "12.5|1000"}}};
    // Numbers as the program's exports write them: the plain form, shortest.
    out << Source{"plain",
                  "Code,Name,Price,Cost\r\nP-1,x,1234567.891,0.005\r\nP-2,y,-0.25,1e-07\r\nP-3,z,1500,1.234\r\n",
                  {{"P-1", "1234567.891|0.005"}, {"P-2", "-0.25|0.0000001"}, {"P-3", "1500|1.234"}}};
    out << Source{"semicolon in a comma heading", "Code,Name,Price; net,Cost\r\nH-1,x,12.5,3\r\n", {{"H-1", "12.5|3"}}};
    out << Source{"no separator fits", "Code;Name;Price;Cost\r\nR-1;x;1,5;2\r\nR-2;y;z;2,5;3\r\n", {}};
    return out;
}

} // namespace

// The list import over a table of files x locales: files as Excel, LibreOffice and Google Sheets
// write them under German, French, Spanish, Polish, Swiss and Indian settings (";", "," and tab,
// a heading holding the other sign), numbers in each form a column can have (plain, German,
// French with each blank, Swiss with each apostrophe, both forms mixed), and a file no separator
// splits, appended as an item price list (code, name, price, cost) through the window: every row
// is stored as the file means it or told and left in the grid, the refused file before anything
// is stored. Where a row is in the locale's own form with its group signs, the locale's reader
// decides whether it is taken: stored as meant where it reads the texts, else told.
TEST_P(ImportWindowTest, CsvFilesAreStoredAsTheyMeanOrTold)
{
    const QLocale c = QLocale::c(), de(QLocale::German, QLocale::Germany), fr(QLocale::French, QLocale::France),
                  ch(QLocale::German, QLocale::Switzerland), es(QLocale::Spanish, QLocale::Spain),
                  pl(QLocale::Polish, QLocale::Poland), in(QLocale::English, QLocale::India);
    const QList<Source> sources = Sources();
    auto pathOf = [&](const Source& s) {
        if (s.text.isEmpty())
            return dataFile("csv/" + s.label);
        const QString path = dir.filePath(QString(s.label).replace(' ', '-') + ".csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(s.text.toUtf8());
        return path;
    };
    struct Run {
        QStringList stored; // code|price|cost
        QStringList told;   // codes left in the grid
        QMap<QString, QStringList> texts; // by code, the number texts as loaded
        QStringList prompts;
    };
    auto run = [&](const Source& s, const QLocale& locale) {
        LocaleScope scope(locale);
        Exec(*db, "DELETE FROM Product");
        TestPresenter().clear();
        Run r;
        frmImport w;
        w.SetMembers(priceListRequest(pathOf(s)));
        w.Form_Load();
        for (const QVariantList& row : w.gridModel()->rows())
            r.texts[row.value(0).toString()] = {row.value(2).toString(), row.value(3).toString()};
        TestPresenter().answers = {Vb::Yes};
        w.cmdImport_Click();
        r.stored = storedPrices(*db);
        r.told = keysLeft(*w.gridModel());
        r.prompts = TestPresenter().prompts();
        return r;
    };

    // Every file under every locale: nothing is stored as another number than the file means,
    // no question is asked of these files, and a refused file stores nothing.
    for (const Source& s : sources)
        for (const QLocale& locale : {c, de, fr, ch, es, pl, in}) {
            SCOPED_TRACE((s.label + " under " + locale.name()).toStdString());
            const Run r = run(s, locale);
            for (const QString& row : r.stored)
                EXPECT_EQ(s.meant.value(row.section('|', 0, 0)), row.section('|', 1)) << row.toStdString();
            EXPECT_LE(r.prompts.size(), 2) << r.prompts.join("\n").toStdString();
            if (s.meant.isEmpty()) {
                EXPECT_TRUE(r.stored.isEmpty());
                // Told at the opening, and again by "&Import".
                ASSERT_EQ(r.prompts.size(), 2);
                EXPECT_TRUE(r.prompts[0].contains("record 3 holds 5 values where the first record holds 4"))
                    << r.prompts[0].toStdString();
                EXPECT_EQ(r.prompts[1], r.prompts[0]);
            }
        }

    // Which rows are stored: "stored | told | the locale's reader decides".
    const struct {
        QStringList labels;
        QLocale locale;
        QString rows;
    } cases[] = {
        {{"excel-de.csv", "excel-de-utf8.csv", "libreoffice-de.csv", "google-sheets-de.csv", "google-sheets-de.tsv"},
         de, "B-1 B-2 B-3 | |"},
        {{"excel-de.csv", "google-sheets-de.tsv"}, c, " | B-1 B-2 B-3 |"},
        {{"excel-de.csv", "libreoffice-de.csv"}, fr, "B-1 B-2 | B-3 |"},
        {{"excel-de.csv"}, ch, " | B-1 B-2 B-3 |"},
        {{"excel-de.csv"}, in, " | B-1 B-2 B-3 |"},
        {{"excel-de.csv", "excel-es.csv"}, es, "B-1 B-2 | | B-3"},
        {{"excel-fr.csv", "libreoffice-fr.csv", "excel-pl-utf8.csv"}, fr, "B-1 B-2 | | B-3"},
        {{"excel-fr.csv", "libreoffice-fr.csv", "excel-pl-utf8.csv"}, pl, "B-1 B-2 | | B-3"},
        {{"excel-fr.csv", "excel-pl-utf8.csv"}, de, "B-1 B-2 | B-3 |"},
        {{"excel-fr.csv"}, c, " | B-1 B-2 B-3 |"},
        {{"excel-es.csv"}, de, "B-1 B-2 B-3 | |"},
        {{"google-sheets-es.csv"}, es, "B-1 B-2 B-3 | | B-4"},
        {{"google-sheets-es.csv"}, de, "B-1 B-2 B-3 B-4 | |"},
        {{"google-sheets-es.csv"}, fr, "B-1 B-2 B-3 | B-4 |"},
        {{"excel-en-in.csv"}, in, "B-1 B-2 B-3 | | B-4"},
        {{"excel-en-in.csv"}, c, "B-1 B-2 B-3 | | B-4"},
        {{"excel-en-in.csv"}, de, "B-1 B-2 | B-3 B-4 |"},
        {{"excel-de-ch.csv", "libreoffice-de-ch.csv"}, ch, "B-1 B-2 | | B-3"},
        {{"excel-de-ch.csv", "libreoffice-de-ch.csv"}, c, "B-1 B-2 | B-3 |"},
        {{"excel-de-ch.csv"}, de, "B-1 B-2 | B-3 |"},
        {{"french U+0020", "french U+00a0", "french U+202f", "french U+2009"}, fr, " | | F-1 F-2"},
        {{"french U+0020", "french U+00a0", "french U+202f", "french U+2009"}, pl, " | | F-1 F-2"},
        {{"french U+0020", "french U+00a0", "french U+202f", "french U+2009"}, de, " | F-1 F-2 |"},
        {{"french U+00a0"}, c, " | F-1 F-2 |"},
        {{"swiss U+0027", "swiss U+2019"}, ch, " | | S-1 S-2"},
        {{"swiss U+0027", "swiss U+2019"}, c, " | S-1 S-2 |"},
        {{"swiss U+0027"}, de, " | S-1 S-2 |"},
        // Both forms in one column: each text by its own, "1.500" told everywhere.
        {{"prices-both-forms.csv"}, c, "A-1 A-3 A-5 A-6 A-10 A-11 | A-2 A-4 A-7 A-8 A-9 A-12 |"},
        {{"prices-both-forms.csv"}, de, "A-1 A-2 A-3 A-4 A-6 A-10 A-11 | A-5 A-7 A-8 A-9 A-12 |"},
        {{"prices-both-forms.csv"}, fr, "A-1 A-2 A-3 A-6 A-10 A-11 | A-4 A-5 A-7 A-8 A-9 | A-12"},
        {{"plain"}, c, "P-1 P-2 P-3 | |"},
        {{"plain"}, de, "P-1 P-2 P-3 | |"},
        {{"plain"}, fr, "P-1 P-2 P-3 | |"},
        {{"plain"}, in, "P-1 P-2 P-3 | |"},
        {{"semicolon in a comma heading"}, de, "H-1 | |"},
    };
    for (const auto& k : cases)
        for (const QString& label : k.labels) {
            SCOPED_TRACE((label + " under " + k.locale.name()).toStdString());
            const auto source = std::find_if(sources.cbegin(), sources.cend(), [&](const Source& s) { return s.label == label; });
            ASSERT_NE(source, sources.cend());
            const Run r = run(*source, k.locale);
            const QStringList parts = k.rows.split('|');
            QStringList stored, told;
            for (const QString& code : parts[0].split(' ', Qt::SkipEmptyParts))
                stored << code + '|' + source->meant.value(code);
            told = parts[1].split(' ', Qt::SkipEmptyParts);
            for (const QString& code : parts[2].split(' ', Qt::SkipEmptyParts)) {
                bool takes = true;
                const QStringList meant = source->meant.value(code).split('|');
                for (int i = 0; i < 2; ++i) {
                    const QString text = r.texts.value(code).value(i);
                    const bool plain = QRegularExpression("^-?[0-9]+(\\.[0-9]+)?$").match(text.trimmed()).hasMatch();
                    takes = takes && (plain ? text.trimmed() == meant[i]
                                            : ParseNumber(text, k.locale) == std::optional<double>(meant[i].toDouble()));
                }
                (takes ? stored : told) << (takes ? code + '|' + source->meant.value(code) : code);
            }
            stored.sort();
            told.sort();
            EXPECT_EQ(r.stored, stored);
            EXPECT_EQ(r.told, told);
            if (!told.isEmpty())
                EXPECT_TRUE(r.prompts.value(1).contains(QString("%1 row").arg(told.size()))) << r.prompts.value(1).toStdString();
        }
}

// Excel's ";" file whose unquoted heading holds commas, appended through the item list's
// command under German: split at ";", the columns its heading names taken by name and the
// others by place, every price as German writes it; under C every row told, nothing stored.
TEST_P(ImportWindowTest, ExcelsSemicolonFileWithCommasInItsHeadingImportsRight)
{
    const ImportMembers m = ListAppendImport("Product", dataFile("csv/excel-de-heading-comma.csv"));
    OpenRequest r;
    r.kind = OpenerKind::Import;
    r.presets[Preset::DocumentKind] = m.pbRegim;
    r.presets[Preset::ImportMode] = qlonglong(m.pbUpdXls);
    r.presets[Preset::ImportQuery] = m.pbSQLstring;
    r.presets[Preset::ImportSeek] = m.pbSQLseek;
    r.presets[Preset::ImportKeyField] = m.pbKeyField;
    r.presets[Preset::ImportFile] = m.pbFileName;
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        LocaleScope scope(locale);
        Exec(*db, "DELETE FROM Product");
        TestPresenter().clear();
        frmImport w;
        w.SetMembers(r);
        w.Form_Load();
        EXPECT_EQ(w.gridModel()->captions(), QStringList({"ProductName", "InvDescription", "ProductCode", "PODescription",
                                                          "YourCost", "ListPrice", "SalesPrice"}));
        TestPresenter().answers = {Vb::Yes};
        w.cmdImport_Click();
        const QStringList stored = Rows(*db, "SELECT ProductCode, ProductName, InvDescription, PODescription, YourCost, "
                                             "ListPrice, SalesPrice FROM Product ORDER BY ProductCode");
        if (locale == QLocale::c()) {
            EXPECT_TRUE(stored.isEmpty());
            EXPECT_EQ(w.gridModel()->rowCount(), 3);
            continue;
        }
        EXPECT_EQ(lastPrompt(), "Append 3 records. ");
        EXPECT_EQ(stored, QStringList({"LEIM|Leim|Leim 0,5 l|Leim 0,5 l|3.5|4|4.99",
                                       "SCHR4|Schraube M4|Schraube|Schraube|0.12|0.15|0.2",
                                       "WB1|Werkbank|Werkbank Buche, geölt|Werkbank Buche, geölt|899|1250|1499"}));
    }
}

// A column whose texts read as two numbers and that nothing in the file decides ("1.500" and
// "2.250" alone under German) is asked about once, for all such columns; the answer reads them,
// Cancel stores nothing. Where the forms read here agree (C, French), nothing is asked.
TEST_P(ImportWindowTest, AColumnNothingDecidesIsAskedAboutOnce)
{
    const QString path = dir.filePath("thousands.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Code;Name;Price;Cost\r\nU-1;x;1.500;2.000\r\nU-2;y;2.250;750\r\n");
    }
    const QLocale de(QLocale::German, QLocale::Germany);
    const struct {
        QLocale locale;
        int answer; // to the question; 0: none asked
        QStringList stored;
    } cases[] = {
        {de, Vb::Yes, {"U-1|1500|2000", "U-2|2250|750"}},
        {de, Vb::No, {"U-1|1.5|2", "U-2|2.25|750"}},
        {de, Vb::Cancel, {}},
        {QLocale::c(), 0, {"U-1|1.5|2", "U-2|2.25|750"}},
        {QLocale(QLocale::French, QLocale::France), 0, {"U-1|1.5|2", "U-2|2.25|750"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE((k.locale.name() + " " + QString::number(k.answer)).toStdString());
        LocaleScope scope(k.locale);
        Exec(*db, "DELETE FROM Product");
        TestPresenter().clear();
        frmImport w;
        w.SetMembers(priceListRequest(path));
        w.Form_Load();
        TestPresenter().answers = {Vb::Yes};
        if (k.answer)
            TestPresenter().answers << k.answer;
        w.cmdImport_Click();
        EXPECT_EQ(storedPrices(*db), k.stored);
        const QStringList prompts = TestPresenter().prompts();
        if (k.answer) {
            ASSERT_GE(prompts.size(), 2);
            EXPECT_EQ(prompts[1], "Columns SalesPrice and YourCost hold numbers such as \"1.500\", which read as 1500 in "
                                  "the form of your regional settings and as 1,5 in the plain form that files use; "
                                  "nothing in the file tells which is meant.\r\n\r\nRead them as 1500? No reads them "
                                  "as 1,5, Cancel imports nothing.");
            EXPECT_EQ(TestPresenter().shown[1].style, Vb::YesNoCancel | Vb::Question | Vb::DefaultButton3);
        }
        EXPECT_EQ(prompts.size(), k.answer == Vb::Cancel ? 2 : k.answer ? 3 : 2);
        EXPECT_EQ(w.gridModel()->rowCount(), k.answer == Vb::Cancel ? 2 : 0);
    }
}

// Rows told for their numbers stay in the grid, where a person puts them right and imports again.
TEST_P(ImportWindowTest, RowsToldForTheirNumbersArePutRightInTheGrid)
{
    const QLocale c = QLocale::c(), german(QLocale::German, QLocale::Germany);
    // What the person reads, and a row put right in the grid and imported again.
    LocaleScope scope(c);
    Exec(*db, "DELETE FROM Product");
    frmImport w;
    w.SetMembers(priceListRequest(dataFile("csv/prices-both-forms.csv")));
    w.Form_Load();
    TestPresenter().answers = {Vb::Yes};
    w.cmdImport_Click();
    EXPECT_EQ(lastPrompt(), "Append 6 records. \r\n\r\n6 rows were not stored: a value in them is not a number or "
                            "reads as two numbers (write a number as 12.5, without group signs). Correct the values "
                            "in the grid and run the command again.\r\n"
                            "Row 1, column SalesPrice: \"12,5\"\r\nRow 2, column SalesPrice: \"1.500,25\"\r\n"
                            "Row 3, column SalesPrice: \"1.500\" reads as 1.5 or as 1500\r\n"
                            "Row 4, column SalesPrice: \"12.5x\"\r\nRow 5, column SalesPrice: \"1.5.2\"\r\n"
                            "Row 6, column SalesPrice: \"1 500,5\"");
    ASSERT_EQ(w.gridModel()->rows().value(0).value(0).toString(), "A-2");
    ASSERT_TRUE(w.gridModel()->setData(w.gridModel()->index(0, 2), "12.5", Qt::EditRole));
    TestPresenter().answers = {Vb::Yes};
    w.cmdImport_Click();
    EXPECT_TRUE(lastPrompt().startsWith("Append 1 records. \r\n\r\n5 rows were not stored")) << lastPrompt().toStdString();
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
    ASSERT_EQ(keysLeft(*de.gridModel()), QStringList({"A-12", "A-5", "A-7", "A-8", "A-9"}));
    ImportRowsModel* grid = de.gridModel();
    ASSERT_TRUE(grid->setData(grid->index(0, 2), "1.500", Qt::EditRole));
    ASSERT_TRUE(grid->setData(grid->index(1, 2), "1.500", Qt::EditRole)); // A-7, as the file had it
    ASSERT_TRUE(grid->setData(grid->index(2, 2), "12.5", Qt::EditRole));
    TestPresenter().answers = {Vb::Yes};
    de.cmdImport_Click();
    EXPECT_EQ(Rows(*db, "SELECT ProductCode, SalesPrice FROM Product WHERE ProductCode IN ('A-5', 'A-7', 'A-8') "
                        "ORDER BY ProductCode"),
              QStringList({"A-5|1500", "A-7|1500", "A-8|12.5"}));
    EXPECT_EQ(keysLeft(*grid), QStringList({"A-12", "A-9"}));
}

// Every list's own "Export to csv" (the list's: every column of the table in the table's order;
// the picker's: its own columns) appended again through the matching import under seven
// locales: the heading maps the columns by name, and every field the import carries comes back
// as it was, numbers to the last digit, texts with commas, quotes, line breaks and a leading
// minus alike.
TEST_P(ImportWindowTest, ListsExportedToCsvAndImportedAgainStoreTheSameRows)
{
    const QString path = dir.filePath("List.csv");
    const struct {
        QString kind;
        QString (*exportSql)(const QString&);
        ImportMembers (*import)(const QString&, const QString&);
    } exports[] = {
        {"Customer", ListExportSql, ListAppendImport}, {"Customer", PickerExportSql, PickerAppendImport},
        {"Vendor", ListExportSql, ListAppendImport},   {"Vendor", PickerExportSql, PickerAppendImport},
        {"Product", ListExportSql, ListAppendImport},  {"Product", PickerExportSql, PickerAppendImport},
    };
    const double numbers[] = {1234567.891, 0.1, 1e-7, 100.0 / 3, -0.005, 1500, 9.9, 0.25};
    for (const auto& e : exports) {
        const ImportMembers m = e.import(e.kind, path);
        QString error;
        const auto target = OpenImportTarget(*db, e.kind, m.pbSQLstring, m.pbKeyField, &error);
        ASSERT_TRUE(target) << error.toStdString();
        // Two rows, every field the import carries set by its kind.
        QStringList columns;
        QVector<QVariantList> rows(2);
        for (int i = 0; i < target->fields.size(); ++i) {
            const ImportField& f = target->fields[i];
            columns << f.name;
            for (int r = 0; r < 2; ++r) {
                QVariant v;
                switch (f.type) {
                case FieldType::Double:
                    // Weight only in three decimals, which German reads as thousands: the other
                    // columns of the file tell its form.
                    v = f.name.compare("Weight", Qt::CaseInsensitive) == 0 ? (r ? 12.345 : 1.234)
                                                                           : numbers[(i + 3 * r) % std::size(numbers)];
                    break;
                case FieldType::Integer: v = r ? -2 : 3; break;
                case FieldType::Boolean: v = r ? 0 : 1; break;
                default: {
                    const QString text = r ? QString("-5 = %1; 1.500").arg(f.name)
                                           : QString("Ó Briain, \"Ltd\"\r\n%1").arg(f.name);
                    v = f.size > 0 ? text.left(f.size) : text;
                }
                }
                rows[r] << v;
            }
        }
        auto stored = [&] {
            QStringList out;
            auto rs = db->query("SELECT " + columns.join(", ") + " FROM " + target->table + " ORDER BY " +
                                target->keyField);
            EXPECT_TRUE(rs);
            for (; rs && !rs->eof(); rs->moveNext()) {
                QStringList fields;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    fields << (IsNumberKind(rs->value(i)) ? QString::number(rs->value(i).toDouble(), 'g', 17)
                                                          : rs->value(i).toString());
                out << fields.join('|');
            }
            return out;
        };
        for (const QLocale& locale :
             {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
              QLocale(QLocale::German, QLocale::Switzerland), QLocale(QLocale::Spanish, QLocale::Spain),
              QLocale(QLocale::Polish, QLocale::Poland), QLocale(QLocale::English, QLocale::India)}) {
            SCOPED_TRACE((e.kind + " " + m.pbSQLstring.left(30) + " under " + locale.name()).toStdString());
            LocaleScope scope(locale);
            Exec(*db, "DELETE FROM " + target->table);
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << "?";
            for (const QVariantList& row : rows)
                Exec(*db, "INSERT INTO " + target->table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")",
                     row);
            const QStringList before = stored();
            ASSERT_EQ(before.size(), 2);

            Recordset rs;
            ASSERT_TRUE(rs.open(e.exportSql(e.kind), *db, CursorType::Static, LockType::ReadOnly));
            ASSERT_TRUE(WriteRecordsetCsv(path, rs, &error)) << error.toStdString();
            rs.close();
            Exec(*db, "DELETE FROM " + target->table);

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
            EXPECT_EQ(TestPresenter().prompts().value(1), "Append 2 records. ");
            EXPECT_EQ(stored(), before);
        }
    }
}
