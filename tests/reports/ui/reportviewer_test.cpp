// The report window over rows made in memory: paging and zoom, printing a page range and copies,
// no printer, saving as PDF, and the runtime of the list printouts (a design shown modally on a
// printer set up from the application's printer; a field the data lacks shows nothing).
#include "core/base/apperror.h"
#include "core/ui/appprinter.h"
#include "core/base/twips.h"
#include "reports/ui/reporttexts.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A page header "Page %p", one detail row of 2000 twips per row: four rows a page on A4.
ReportDesign PagedDesign()
{
    ReportDesign d;
    d.Name = "rptPaged";
    d.Caption = "Paged";
    ReportSection& ph = d.addSection("PH", ReportSectionKind::PageHeader, 300);
    AddLabel(ph, "lblPage", 0, 0, 2000, 240, "Page %p");
    ReportSection& detail = d.addSection("Detail", ReportSectionKind::Detail, 3500);
    AddTextBox(detail, "txtName", 0, 0, 3000, 240, "Name");
    return d;
}

ReportTable Rows(int count)
{
    ReportTable t({"Name"});
    for (int i = 1; i <= count; ++i)
        t.addRow({QString("Row %1").arg(i)});
    return t;
}

class ReportViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPresenter().clear();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    QStringList prompts() const { return TestPresenter().prompts(); }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    ReportTable rows = Rows(10); // three pages
};

} // namespace

TEST_F(ReportViewerTest, PagesAndZoom)
{
    ReportViewer v(nullptr, PagedDesign(), {&rows}, printer);
    v.show();
    ASSERT_EQ(v.pages().PageCount, 3);
    EXPECT_EQ(v.windowTitle(), "Paged");
    EXPECT_EQ(v.CurrentPage(), 1);
    EXPECT_EQ(v.lblPages->text(), "of 3");
    EXPECT_FALSE(v.cmdPrevious->isEnabled());
    EXPECT_TRUE(v.cmdNext->isEnabled());

    const struct {
        std::function<void()> act;
        long page;
    } steps[] = {
        {[&] { v.cmdNext->click(); }, 2},
        {[&] { v.cmdLast->click(); }, 3},
        {[&] { v.ShowPage(9); }, 3},
        {[&] { QTest::keyClick(&v, Qt::Key_PageUp); }, 2},
        {[&] { v.cmdFirst->click(); }, 1},
        {[&] { v.ShowPage(0); }, 1},
        {[&] { v.txtPage->setText("3"); emit v.txtPage->returnPressed(); }, 3},
        {[&] { v.txtPage->setText("abc"); emit v.txtPage->returnPressed(); }, 3},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(v.CurrentPage(), s.page);
        EXPECT_EQ(v.txtPage->text(), QString::number(s.page));
    }
    EXPECT_FALSE(v.cmdNext->isEnabled());
    EXPECT_FALSE(v.cmdLast->isEnabled());

    const int fullWidth = v.picDoc->width();
    const struct {
        QString typed;
        double zoom;
    } zooms[] = {{"50%", 0.5}, {"abc", 0.5}, {"500", 4}, {"5%", 0.1}, {"100", 1}};
    for (const auto& z : zooms) {
        v.cmbZoom->setEditText(z.typed);
        emit v.cmbZoom->lineEdit()->returnPressed();
        EXPECT_DOUBLE_EQ(v.ZoomFactor(), z.zoom) << z.typed.toStdString();
    }
    EXPECT_EQ(v.picDoc->width(), fullWidth);
    v.SetZoom(0.5);
    EXPECT_NEAR(v.picDoc->width(), fullWidth / 2.0, 1);
    EXPECT_EQ(v.cmbZoom->currentText(), "50%");
    v.cmbZoom->setCurrentIndex(v.cmbZoom->findText("Page Width"));
    emit v.cmbZoom->activated(v.cmbZoom->currentIndex());
    EXPECT_LE(v.picDoc->width(), v.scrollArea->viewport()->width());
    EXPECT_GT(v.picDoc->width(), v.scrollArea->viewport()->width() - 20);
}

TEST_F(ReportViewerTest, PrintsTheChosenRangeAndCopiesAsOneJob)
{
    ReportViewer v(nullptr, PagedDesign(), {&rows}, printer);
    WhenModalIs<QPrintDialog>([](QPrintDialog* d) {
        d->findChild<QRadioButton*>("printRange")->setChecked(true);
        d->findChild<QSpinBox*>("to")->setValue(3);
        d->findChild<QSpinBox*>("from")->setValue(2);
        d->findChild<QSpinBox*>("copies")->setValue(2);
        d->accept();
    });
    v.cmdPrint_Click();
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join('|').toStdString();
    const PdfInfo pdf = ReadPdfInfo(dir.filePath("printed.pdf"));
    EXPECT_EQ(pdf.pages, 4); // pages 2 and 3, twice
    EXPECT_LT(pdf.width, pdf.height);
    EXPECT_EQ(pdf.title, "Paged"); // the job is named by the report's title

    // A range past the end prints what there is; cancelling prints nothing.
    QFile::remove(dir.filePath("printed.pdf"));
    const long last = v.pages().PageCount;
    EXPECT_TRUE(PrintReportPages(printer, v.pages(), 2, 9, 1));
    EXPECT_EQ(ReadPdfInfo(dir.filePath("printed.pdf")).pages, last - 1);
    QFile::remove(dir.filePath("printed.pdf"));
    WhenModalIs<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
    v.cmdPrint_Click();
    EXPECT_FALSE(QFile::exists(dir.filePath("printed.pdf")));
}

TEST_F(ReportViewerTest, WithoutAPrinterPrintSaysSoAndPdfStillWorks)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    printer.setOutputFileName(QString());
    printer.setPageOrientation(QPageLayout::Landscape);
    ReportViewer v(nullptr, PagedDesign(), {&rows}, printer);
    EXPECT_EQ(v.pages().PageCount, 5); // landscape: two rows a page
    v.cmdPrint_Click(); // no dialog comes up: the message is recorded
    EXPECT_EQ(prompts(), QStringList{"No printer is installed, so the report cannot be printed. Save it as PDF instead."});

    const QString path = dir.filePath("saved.pdf");
    WhenModalIs<QFileDialog>([path](QFileDialog* d) {
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();
    });
    v.cmdExport_Click();
    const PdfInfo pdf = ReadPdfInfo(path);
    EXPECT_EQ(pdf.pages, 5);
    EXPECT_GT(pdf.width, pdf.height);
    EXPECT_EQ(pdf.title, "Paged");

    // A file that cannot be written: the reason, no file.
    TestPresenter().clear();
    QString error;
    EXPECT_FALSE(WriteReportPdf(dir.filePath("missing/saved.pdf"), v.pages(), printer.pageLayout(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/saved.pdf")));
}

TEST_F(ReportViewerTest, ListPrintoutsShowTheirDesignOnTheApplicationsPaper)
{
    QPrinter& app = AppPrinter();
    const QPageLayout before = app.pageLayout();
    app.setPageSize(QPageSize(QPageSize::Letter));
    app.setPageOrientation(QPageLayout::Portrait);
    double paperWidth = 0;
    QWidget owner;
    WhenModalIs<ReportViewer>([&paperWidth](ReportViewer* v) {
        paperWidth = v->pages().lists.TextItems.size() > 1 ? v->picDoc->width() : 0;
        EXPECT_EQ(ControlTexts(*v, "Detail", "txtName").size(), 10);
        v->reject();
    });
    ShowReport(&owner, PagedDesign(), {&rows});
    EXPECT_NEAR(paperWidth, TwipsToPixels(12240), 1); // Letter, 8.5 inches

    // A field the rows lack: the error comes back and no window shows.
    ReportDesign wrong = PagedDesign();
    wrong.control("Detail", "txtName").DataField = "FullName";
    EXPECT_THROW(ShowReport(&owner, wrong, {&rows}), AppError);
    app.setPageLayout(before);
}
