// The list import window driven as the list commands open it: the update from a LibreOffice
// workbook with a mapped column and the map kept for the next opening, and the CSV append
// that leaves numbers in use in a red grid.
#include "interop/ui/frmimport.h"

#include "interop/importfixture.h"
#include "interop/importrowsmodel.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "support/datafolder.h"
#include "support/recordingpresenter.h"

#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>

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
