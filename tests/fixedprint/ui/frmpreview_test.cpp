// The fixed-layout preview opened through its public members as the lists' Statement command
// opens it: statements of several customers, zoom, the page box, Fit Page, the page size, printing
// ranges and copies at full size to PDF, label mode, refused kinds, export and e-mail through the
// registry, print at once, and TouchPreview; an invoice and a vendor payment shown and printed.
#include "fixedprint/documentfixture.h"
#include "fixedprint/statementfixture.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/ui/appprinter.h"
#include "core/ui/commondlg.h"
#include "core/ui/openers.h"
#include "fixedprint/ui/frmpreview.h"
#include "fixedprint/ui/openfixedpreview.h"
#include "fixedprint/ui/printjobs.h"
#include "fixedprint/ui/touchpreview.h"
#include "printing/ui/frmpreviewnew.h"
#include "support/pdfprobe.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Runs the preview over the statement data. The window takes its input from globals (PrintKeys,
// PrintNames, DbConnection, AmountFormat, the application's printer), so SetUp gives each of them
// a known value and TearDown puts them back for the tests that follow in the same process.
class PreviewWindow : public StatementFixture {
protected:
    void SetUp() override
    {
        StatementFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Print options left in the settings file by another test could change labels and layout,
        // so each test starts without the file.
        QFile::remove(MainIniPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection);
        AmountFormat = "###,##0.00";
        // AppPrinter() gives a reference to the one shared printer. Print jobs take paper and
        // output file from it, which is how the tests get a PDF in their own temporary folder.
        QPrinter& p = AppPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(outPdf());
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setCopyCount(1);
        p.setFullPage(false);
        TestPresenter().clear();
    }
    // GoogleTest calls this after a skipped or failed SetUp too, so nothing here may rely on SetUp
    // having reached its end.
    void TearDown() override
    {
        AppPrinter().setPageOrientation(QPageLayout::Portrait);
        AppPrinter().setPageSize(QPageSize(QPageSize::Letter));
        AppPrinter().setCopyCount(1);
        // Openers set by a test capture its local variables by reference. Left registered, they
        // would write to variables that no longer exist.
        SetOpener(OpenerKind::HtmlExport, nullptr);
        SetOpener(OpenerKind::EmailDocument, nullptr);
        // The connection taken from db is given up before the base class tears down, the reverse
        // of the order in SetUp.
        DbConnection.reset();
        QFile::remove(MainIniPath());
        PrintKeys.clear();
        PrintNames.clear();
        AmountFormat.clear();
        StatementFixture::TearDown();
    }

    // As the Statement command opens it: keys in PrintKeys, kind, period, shown modeless.
    std::unique_ptr<frmPreview> open(const QString& kind, const QVector<long>& keys)
    {
        // The keys are global and have to be in place before Form_Load lays out the pages.
        PrintKeys = keys;
        PrintNames = {};
        auto w = std::make_unique<frmPreview>();
        w->pbRegim = kind;
        w->pbDateFrom = march1();
        w->pbDateTo = march31();
        // Kind and period must be set by now: Form_Load builds the pages from them and throws
        // AppError for a statement without its period. Calling it directly lets that error reach
        // the test.
        w->Form_Load();
        w->show();
        return w;
    }
    QString outPdf() const { return dir.filePath("out.pdf"); }
    // Reads the laid-out text items, not the screen or a PDF, and returns them trimmed in list
    // order. Pages count from 1; page 0 gives an empty list, and blank items are dropped.
    static QStringList pageTexts(const frmPreview& w, long page)
    {
        QStringList out;
        for (const PreviewTextItem& t : w.pages().Lists.TextItems)
            if (t.Page == page && page > 0 && !t.Text.trimmed().isEmpty())
                out << t.Text.trimmed();
        return out;
    }

    // The expected amounts, such as 67.00, need a decimal point whatever the machine's locale. As
    // a member it is built before SetUp and destroyed after TearDown.
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    QTemporaryDir dir;
};

} // namespace

// Two customers' statements: balances, the period's invoices with paid amounts and balances,
// totals and the comment box, each on a page of its own; the A4 paper in portrait.
TEST_P(PreviewWindow, StatementsOfTwoCustomers)
{
    AppPrinter().setPageOrientation(QPageLayout::Landscape); // the jobs print portrait: so does the page
    const auto w = open("Customer", {1, 2});
    EXPECT_EQ(w->windowTitle(), "Preview");
    EXPECT_EQ(w->PageCount, 2);
    EXPECT_EQ(w->txtPage->text(), "1 / 2");
    EXPECT_EQ(w->lblPageSize->text(), "21.00cm x 29.70cm");
    EXPECT_EQ(w->lblRecord->text(), "Record:");
    // A4 in twips, 1440 to the inch: 11906 / 1440 * 2.54 = 21.0 cm across and 16838 gives 29.7 cm
    // down. The width being the smaller shows portrait despite the landscape printer, and the
    // unscaled size shows that the window opens at 100 %.
    EXPECT_EQ(w->picDoc->size(), QSize(TwipsToPixels(11906), TwipsToPixels(16838)));
    EXPECT_EQ(w->picDoc->page(), 1);
    const QStringList first = pageTexts(*w, 1);
    // 67 is the opening and 107 the closing balance. A-010 has 25 less 15 paid, leaving 10; the
    // totals are 45 invoiced and 45 - 15 = 30 open. contains() compares whole items, so each text
    // must be an item of its own.
    for (const char* expected : {"Statement", "67.00", "107.00", "Customer :  Birch & Co", "A-010", "25.00", "15.00", "10.00",
                                 "A-012", "Total", "45.00", "30.00"})
        EXPECT_TRUE(first.contains(expected)) << expected << "\n" << first.join('|').toStdString();
    const QStringList second = pageTexts(*w, 2);
    // The company name of customer 2 is only blanks, so the full name stands in for it, without
    // its leading blanks.
    EXPECT_TRUE(second.contains("Customer :  Cedar Person"));
    EXPECT_TRUE(second.contains("B-001"));
    EXPECT_FALSE(second.contains("A-010"));
    EXPECT_FALSE(w->cmdExport->isHidden());
    EXPECT_FALSE(w->cmdEmail->isHidden());
}

// The list panes' statements reach the window through the registry: the keys and names replace
// PrintKeys and PrintNames, an open end of the period takes the first records or today, and a
// kind without a layout shows its error and opens nothing.
TEST_P(PreviewWindow, TheRegistrysOpenerShowsStatementsModeless)
{
    // DateFrom is left out of the presets on purpose; the check further down expects 1 January
    // 1900 in its place.
    OpenRequest request{OpenerKind::FixedPreview};
    request.presets[Preset::DocumentKind] = "Customer";
    request.presets[Preset::Keys] = QVariantList{2};
    request.presets[Preset::Names] = QStringList{"Cedar Person"};
    request.presets[Preset::DateTo] = march31();
    OpenFixedPreviewFor(request);
    // The window is modeless and the call hands the test no pointer to it, so it is looked up
    // among the visible top-level widgets.
    frmPreview* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmPreview*>(top); p && p->isVisible())
            shown = p;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(PrintKeys, QVector<long>{2});
    EXPECT_EQ(PrintNames, QVector<QString>{"Cedar Person"});
    EXPECT_EQ(shown->pbDateFrom, QDate(1900, 1, 1));
    EXPECT_EQ(shown->pbDateTo, march31());
    EXPECT_TRUE(pageTexts(*shown, 1).contains("Customer :  Cedar Person"));
    // Deleted before the second request, or the closing loop would find this window and take it
    // for one opened by the refused kind.
    delete shown;

    request.presets[Preset::DocumentKind] = "Transfer";
    OpenFixedPreviewFor(request);
    // The opener turns the error into one message, whereas Show() lets the same AppError through
    // to its caller.
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmPreview*>(top) && top->isVisible());
}

TEST_P(PreviewWindow, ZoomPageBoxAndFitPage)
{
    // Four keys make four pages, even though 99 matches no customer and 1 comes twice.
    const auto w = open("Customer", {1, 2, 99, 1});
    w->resize(900, 500);
    QLineEdit* zoomBox = w->cboZoom->lineEdit();
    // The rows build on each other. 5 and 500 are pulled to the limits of 10 and 200 percent; abc
    // is no number, so its text stays in the box while the zoom keeps the 2 from the row before.
    const struct {
        const char* typed;
        const char* shown;
        double zoom;
    } zooms[] = {{"5", "10", 0.1}, {"500", "200", 2}, {"abc", "abc", 2}, {"75", "75", 0.75}};
    for (const auto& z : zooms) {
        zoomBox->setText(z.typed);
        QTest::keyClick(zoomBox, Qt::Key_Return);
        EXPECT_EQ(zoomBox->text(), z.shown) << z.typed;
        EXPECT_DOUBLE_EQ(w->Zoom, z.zoom) << z.typed;
    }
    // The zoom is applied to the twips before the conversion to pixels: 11906 * 0.75 = 8929.5
    // twips. Scaling the pixel width instead could round differently.
    EXPECT_EQ(w->picDoc->width(), TwipsToPixels(11906 * 0.75));

    // Run in this order from page 1. 5 is not pulled down to 4 but leaves page 1 showing, x leaves
    // the 3 of the row before, and the box's own form "4 / 4" is accepted and goes to page 4.
    const struct {
        const char* typed;
        const char* shown;
    } pages[] = {{"0", "1 / 4"}, {"-1", "1 / 4"}, {"5", "1 / 4"}, {"3", "3 / 4"}, {"x", "3 / 4"}, {"4 / 4", "4 / 4"}};
    for (const auto& p : pages) {
        w->txtPage->setText(p.typed);
        QTest::keyClick(w->txtPage, Qt::Key_Return);
        EXPECT_EQ(w->txtPage->text(), p.shown) << p.typed;
        EXPECT_EQ(w->picDoc->page(), w->CurrentPage);
    }
    // The last row left the window on page 4 of 4, where button 2 has nowhere to go. Button 0 then
    // jumps to page 1, where button 1 is off and button 3 is on.
    EXPECT_FALSE(w->cmdNavigate[2]->isEnabled());
    w->cmdNavigate[0]->click();
    EXPECT_EQ(w->txtPage->text(), "1 / 4");
    EXPECT_FALSE(w->cmdNavigate[1]->isEnabled());
    EXPECT_TRUE(w->cmdNavigate[3]->isEnabled());

    // Fit Page takes the smaller factor: the width's in a tall, narrow window, the height's in a wide, low one.
    const int fitPage = w->cboZoom->findText("Fit Page");
    // The factor is worked out for the window's size at the moment of the choice, so each resize
    // has to come before its cboZoom_Click.
    w->resize(500, 900);
    w->cboZoom_Click(fitPage);
    EXPECT_DOUBLE_EQ(w->Zoom, w->FitWidthZoom());
    w->resize(1200, 400);
    w->cboZoom_Click(fitPage);
    EXPECT_DOUBLE_EQ(w->Zoom, w->FitHeightZoom());
    // Makes sure the two factors really differ in the wide window; if they were equal, the check
    // before would pass whichever was taken.
    EXPECT_LT(w->FitHeightZoom(), w->FitWidthZoom());
}

// Pages 2 to 3 of 4, also asked in reverse, print just those two pages, at full size from a
// preview zoomed to 50 %, on the paper Page Setup chose.
TEST_P(PreviewWindow, PrintsARangeAtFullSize)
{
    // Page 2 is customer 2 with B-001 and page 3 belongs to the unknown key 99; customer 1 is on
    // pages 1 and 4, outside the range.
    const auto w = open("Customer", {1, 2, 99, 1});
    w->cboZoom_Click(w->cboZoom->findText("50"));
    ASSERT_DOUBLE_EQ(w->Zoom, 0.5);
    for (const auto& range : {std::pair{2L, 3L}, std::pair{3L, 2L}}) {
        // Without this the second pass could read the PDF left by the first and pass with nothing
        // printed.
        QFile::remove(outPdf());
        // Two copies are asked for. Each is a job of its own that writes the same output file, so
        // the PDF holds the two pages of one copy, not four.
        w->PrintChosen(PrintFlags::PageNums | PrintFlags::NoSelection, range.first, range.second, 2);
        EXPECT_EQ(PdfPages(outPdf()), 2) << range.first;
        // The number cell at 700 + 1300 across and 700 + 3850 down: 100 and 227.5 points, not half.
        const QStringList words = PdfWords(outPdf());
        // 20 twips make a point: 2000 / 20 = 100 and 4550 / 20 = 227.5, for which the pattern
        // takes 227 or 228. Had the 50 % zoom leaked into the job, the cell would be near 50 and
        // 114.
        EXPECT_EQ(words.filter(QRegularExpression("^B-001@100,22[78]$")).size(), 1) << words.join(' ').toStdString();
        // An A-0 number could only come from customer 1, so from a page outside the range.
        EXPECT_TRUE(words.filter(QRegularExpression("^A-0")).isEmpty());
    }
    EXPECT_TRUE(RunTool("pdfinfo", {outPdf()}).contains("(A4)")) << RunTool("pdfinfo", {outPdf()}).toStdString();
    // Printing must leave the screen's zoom alone, and the application's printer as SetUp made it,
    // although the jobs themselves use the full page.
    EXPECT_DOUBLE_EQ(w->Zoom, 0.5);
    EXPECT_EQ(AppPrinter().copyCount(), 1);
    EXPECT_FALSE(AppPrinter().fullPage());
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    // Through the printer dialog: all pages.
    QFile::remove(outPdf());
    int maxPage = 0;
    // Armed before the click, because the click does not return until the dialog is closed. The
    // highest page is noted here and checked afterwards.
    WhenModalIs<QPrintDialog>([&](QPrintDialog* d) {
        maxPage = d->maxPage();
        d->accept();
    });
    w->cmdPrint->click();
    EXPECT_EQ(maxPage, 4);
    EXPECT_EQ(PdfPages(outPdf()), 4);
}

// Each copy is one job of a single copy on a copy of the application's printer, full page and
// portrait; the application's printer keeps its settings.
TEST(PrintJobs, CopiesAreSeparateJobsOfOneCopy)
{
    // No fixture stands behind this test, so it puts copies, orientation and paper of the shared
    // printer back itself at the end.
    QPrinter& app = AppPrinter();
    app.setOutputFormat(QPrinter::PdfFormat);
    app.setOutputFileName(QDir::temp().filePath("stocklane-jobs.pdf"));
    app.setPageSize(QPageSize(QPageSize::A5));
    app.setPageOrientation(QPageLayout::Landscape);
    // Three copies on the application's printer as well: a job that simply inherited the setting
    // would report 3 instead of 1 below.
    app.setCopyCount(3);
    QStringList jobs;
    // The callback stands in for the drawing. It notes the settings of the printer it is handed,
    // and its true or false tells whether that job succeeded.
    const int done = PrintCopiesAsJobs(app, 3, [&](QPrinter& p) {
        jobs << QString("%1 %2 %3 %4 %5")
                    .arg(p.copyCount())
                    .arg(p.fullPage())
                    .arg(p.pageLayout().orientation() == QPageLayout::Portrait ? "portrait" : "landscape")
                    .arg(p.pageLayout().pageSize().id() == QPageSize::A5 ? "A5" : "other")
                    .arg(QFileInfo(p.outputFileName()).fileName());
        return true;
    });
    EXPECT_EQ(done, 3);
    // Each entry reads copy count, full page (true prints as 1), orientation, paper and file name,
    // and there is one per copy.
    EXPECT_EQ(jobs, QStringList(3, "1 1 portrait A5 stocklane-jobs.pdf"));
    EXPECT_EQ(app.copyCount(), 3);
    EXPECT_EQ(app.pageLayout().orientation(), QPageLayout::Landscape);
    // The result counts successful jobs, not attempts, so a callback that fails gives 0.
    EXPECT_EQ(PrintCopiesAsJobs(app, 3, [](QPrinter&) { return false; }), 0);
    app.setCopyCount(1);
    app.setPageOrientation(QPageLayout::Portrait);
    app.setPageSize(QPageSize(QPageSize::Letter));
}

TEST_P(PreviewWindow, AJobThatCannotStartIsReported)
{
    const auto w = open("Customer", {1});
    // The parent folder does not exist, so the PDF file cannot be created and the job cannot
    // begin. The name is changed after opening the window, as printing reads it only when a job
    // starts.
    AppPrinter().setOutputFileName(dir.filePath("missing/folder/out.pdf"));
    EXPECT_FALSE(w->PrintPages(1, 1, 1));
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "The printer could not be started.");
}

// A label run is given a key but builds no pages here, so the print paths have to cope with a page
// count of 0.
TEST_P(PreviewWindow, LabelModeHasNoPagesAndPrintsNothing)
{
    const auto w = open("Label", {1});
    EXPECT_TRUE(w->cmdExport->isHidden());
    EXPECT_TRUE(w->cmdEmail->isHidden());
    EXPECT_EQ(w->PageCount, 0);
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    // Calls the handler directly, past the disabled button, so the handler needs its own check. No
    // answer is armed: a dialog would leave the test waiting.
    w->cmdPrint_Click(); // no dialog comes up
    w->PrintChosen(PrintFlags::NoSelection, 1, 1, 1);
    // The folder is new for each test, so a file here could only come from the call above.
    EXPECT_FALSE(QFile::exists(outPdf()));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

// Show() must throw AppError before the window becomes visible. ADD_FAILURE is reached only if it
// returned normally.
TEST_P(PreviewWindow, KindsWithoutALayoutDoNotOpen)
{
    for (const char* kind : {"WorkOrder", "WorkOrderm", "Transfer", "Transferm"}) {
        PrintKeys = {1};
        auto* w = new frmPreview();
        w->pbRegim = kind;
        try {
            w->Show(true);
            ADD_FAILURE() << kind << " opened";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), QString("The preview has no layout for \"%1\".").arg(kind));
        }
        EXPECT_FALSE(w->isVisible());
        delete w;
    }
    // A statement without its period is refused too.
    frmPreview w;
    w.pbRegim = "Customer";
    EXPECT_THROW(w.Form_Load(), AppError);
}

TEST_P(PreviewWindow, ExportAsksTheRegistryWithTheChosenFile)
{
    const auto w = open("Customer", {1, 2});
    const QString path = dir.filePath("statement.htm");
    // Arms one answer for the next file dialog, so it is called again before each click. The
    // proposed name, title and filters are noted before selectFile replaces the selection; the
    // string behind the pointer must outlive the dialog.
    const auto answerSave = [path](QString* proposed) {
        WhenModalIs<QFileDialog>([path, proposed](QFileDialog* fd) {
            *proposed = QFileInfo(fd->selectedFiles().value(0)).fileName() + " " + fd->windowTitle() + " " + fd->nameFilters().join(';');
            fd->selectFile(path);
            // QFileDialog makes accept() protected, while it is public in QDialog. The call
            // through the base pointer still runs the file dialog's own version.
            static_cast<QDialog*>(fd)->accept();
        });
    };
    QString proposed;
    answerSave(&proposed);
    // The dialog comes first and the missing exporter is reported only after a file was chosen.
    w->cmdExport->click(); // no exporter registered yet
    EXPECT_EQ(proposed, "Customer.htm Save document as html file HTML Files (*.htm)");
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "The export to HTML is not available yet.");

    OpenRequest asked;
    SetOpener(OpenerKind::HtmlExport, [&](const OpenRequest& r) {
        asked = r;
        return OpenResult{true, 0, {}};
    });
    PrintKeys = {2}; // the keys as they stand when the command runs
    answerSave(&proposed);
    w->cmdExport->click();
    EXPECT_EQ(asked.kind, OpenerKind::HtmlExport);
    EXPECT_EQ(asked.preset(Preset::DocumentKind).toString(), "Customer");
    // The window was opened for 1 and 2, yet the request carries 2 alone: the export reads
    // PrintKeys again and does not use the keys of the pages shown.
    EXPECT_EQ(asked.preset(Preset::Keys).toList(), QVariantList({qlonglong(2)}));
    EXPECT_EQ(asked.preset(Preset::DateFrom).toDate(), march1());
    EXPECT_EQ(asked.preset(Preset::DateTo).toDate(), march31());
    EXPECT_EQ(asked.preset(Preset::ExportPath).toString(), path);

    // A failing export shows its error; a cancelled dialog asks nothing.
    TestPresenter().clear();
    // The return type is written out because a lambda that only throws would be deduced as void
    // and would not fit the opener.
    SetOpener(OpenerKind::HtmlExport, [](const OpenRequest&) -> OpenResult { throw AppError(75, "Path/File access error"); });
    answerSave(&proposed);
    w->cmdExport->click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Path/File access error");
    int calls = 0;
    SetOpener(OpenerKind::HtmlExport, [&](const OpenRequest&) {
        ++calls;
        return OpenResult{};
    });
    // Cancelling must end the command before the registry is asked, which the counter shows by
    // staying at 0.
    WhenModalIs<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
    w->cmdExport->click();
    EXPECT_EQ(calls, 0);
}

TEST_P(PreviewWindow, EmailAsksTheRegistryWithThePeriod)
{
    const auto w = open("Vendor", {1});
    OpenRequest asked;
    SetOpener(OpenerKind::EmailDocument, [&](const OpenRequest& r) {
        asked = r;
        return OpenResult{};
    });
    w->cmdEmail->click();
    // The e-mail request carries the document in its key field, where the export passes a list in
    // the Keys preset.
    EXPECT_EQ(asked.key, 1);
    EXPECT_EQ(asked.preset(Preset::DocumentKind).toString(), "Vendor");
    EXPECT_EQ(asked.preset(Preset::DateFrom).toDate(), march1());
    EXPECT_EQ(asked.preset(Preset::DateTo).toDate(), march31());
}

// With pbPrint the window prints at once after the printer dialog and is never shown.
TEST_P(PreviewWindow, PrintAtOnce)
{
    PrintKeys = {1, 2};
    // Show() is used instead of open(), because open() would show the window itself and bypass the
    // path taken with pbPrint.
    auto* w = new frmPreview();
    w->pbRegim = "Customer";
    w->pbDateFrom = march1();
    w->pbDateTo = march31();
    w->pbPrint = true;
    // Starts as true, so the test also fails if the printer dialog never comes up and the callback
    // never runs.
    bool shown = true;
    WhenModalIs<QPrintDialog>([&](QPrintDialog* d) {
        shown = w->isVisible();
        d->accept();
    });
    w->Show(true);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(w->isVisible());
    // The dialog is accepted unchanged, which prints both customers' pages.
    EXPECT_EQ(PdfPages(outPdf()), 2);
    delete w;
}

// Needs no database or fixture, as the window is only constructed. It does need a process in which
// no shared window exists yet, hence the first check and the delete at the end.
TEST(TouchPreview, MakesTheSharedWindowOnceWithoutLoadingIt)
{
    EXPECT_EQ(SharedPreviewInstance(), nullptr);
    TouchPreview();
    frmPreview* w = SharedPreviewInstance();
    ASSERT_NE(w, nullptr);
    TouchPreview();
    EXPECT_EQ(SharedPreviewInstance(), w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->PageCount, 0);
    EXPECT_TRUE(w->cboZoom->count() == 0); // not loaded
    delete w;
    // The shared pointer must follow the window's destruction; a stale one would make the next
    // TouchPreview keep a dead window.
    EXPECT_EQ(SharedPreviewInstance(), nullptr);
}

// TEST_P only defines the cases; without an instantiation for this fixture none of them would run.
STOCKLANE_BOTH_ENGINES(PreviewWindow);

// Documents and payments, reached only through the window's public members.
class DocumentWindow : public DocumentFixture {
protected:
    // Prepares the same globals as PreviewWindow, and PriceFormat too, since invoice lines show
    // unit prices as well as amounts.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(MainIniPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection);
        AmountFormat = PriceFormat = "###,##0.00";
        QPrinter& p = AppPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("out.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setCopyCount(1);
        TestPresenter().clear();
    }
    void TearDown() override
    {
        AppPrinter().setPageSize(QPageSize(QPageSize::Letter));
        DbConnection.reset();
        // The invoice test stores a logo path in this file, which would point into a deleted
        // folder for later tests.
        QFile::remove(MainIniPath());
        PrintKeys.clear();
        AmountFormat.clear();
        PriceFormat.clear();
        DocumentFixture::TearDown();
    }
    // No period is set: a single document loads without one, unlike a statement.
    std::unique_ptr<frmPreview> open(const QString& kind, const QVector<long>& keys)
    {
        PrintKeys = keys;
        auto w = std::make_unique<frmPreview>();
        w->pbRegim = kind;
        w->Form_Load();
        w->show();
        return w;
    }
    static QStringList pageTexts(const frmPreview& w, long page)
    {
        QStringList out;
        for (const PreviewTextItem& t : w.pages().Lists.TextItems)
            if (t.Page == page && !t.Text.trimmed().isEmpty())
                out << t.Text.trimmed();
        return out;
    }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    QTemporaryDir dir;
};

// A saved three-page invoice: logo, title and number, both address blocks, wrapped lines, the
// page caption over the repeated heading band, the totals on the last page; printed to PDF.
TEST_P(DocumentWindow, InvoiceShowsAndPrints)
{
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
    // The logo is found through the settings file, so the path has to be written before the window
    // loads.
    ASSERT_TRUE(WriteIniString(MainIniPath(), "InventoryMain", "Logo", dir.filePath("logo.png")));
    const auto w = open("Invoice", {1});
    ASSERT_EQ(w->PageCount, 3);
    EXPECT_EQ(w->txtPage->text(), "1 / 3");
    // A fatal check, because the next lines read index 1 and would run past the end of a shorter
    // list.
    ASSERT_EQ(w->pages().Lists.PictureItems.size(), 2); // the blank record and the logo
    EXPECT_EQ(w->pages().Lists.PictureItems[1].Page, 1);
    EXPECT_FALSE(w->pages().Lists.PictureItems[1].Picture.isNull());
    const QStringList first = pageTexts(*w, 1);
    // filter() looks for a part of an item, unlike contains(), because some of these texts are
    // only the beginning or a piece of what the layout prints.
    for (const char* expected : {"Invoice", "0001234", "Stocklane Test Co", "Main Street 1", "Birch & Co", "1 Elm St",
                                 "Green gadget with a very long", "Blue widget; Serial #SN-7"})
        EXPECT_TRUE(first.filter(expected).size() > 0) << expected << "\n" << first.join('|').toStdString();
    const QStringList second = pageTexts(*w, 2);
    EXPECT_TRUE(second.contains("Invoice # 0001234      Page  2")) << second.join('|').toStdString();
    EXPECT_TRUE(second.contains("Product Code:"));
    // The totals are looked for on page 3 alone, after the last of the invoice's lines.
    EXPECT_TRUE(pageTexts(*w, 3).contains("114.50"));
    EXPECT_TRUE(pageTexts(*w, 3).contains("64.50"));

    w->PrintChosen(PrintFlags::NoSelection, 1, 3, 1);
    EXPECT_EQ(PdfPages(dir.filePath("out.pdf")), 3);
    const QStringList words = PdfWords(dir.filePath("out.pdf"));
    // PdfWords gives each word as word@x,y. The ^ and @ make the match cover the whole word, and
    // escape() keeps the dot in 114.50 from matching any character.
    for (const char* word : {"0001234", "Birch", "Page", "114.50"})
        EXPECT_FALSE(words.filter(QRegularExpression(QString("^%1@").arg(QRegularExpression::escape(word)))).isEmpty()) << word;
}

// No print options are stored, so the title is the kind's own name, PaymentVen. The payment is
// applied to a receipt and to a purchase order, and both kinds of row must appear.
TEST_P(DocumentWindow, VendorPaymentShowsItsApplicationsAndPrints)
{
    const auto w = open("PaymentVen", {1});
    EXPECT_EQ(w->PageCount, 1);
    const QStringList texts = pageTexts(*w, 1);
    for (const char* expected : {"PaymentVen", "VP-1", "Acme Supply", "Receive", "R-1", "POrder", "PO-1", "Comments:", "Total:",
                                 "25.00", "Deposit:"})
        EXPECT_TRUE(texts.contains(expected)) << expected << "\n" << texts.join('|').toStdString();
    w->PrintChosen(PrintFlags::NoSelection, 1, 1, 1);
    EXPECT_EQ(PdfPages(dir.filePath("out.pdf")), 1);
    EXPECT_FALSE(PdfWords(dir.filePath("out.pdf")).filter(QRegularExpression("^VP-1@")).isEmpty());
}

STOCKLANE_BOTH_ENGINES(DocumentWindow);
