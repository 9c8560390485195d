// The preview window opened through its public members, as the lists and editors open it: pages
// over all records, labels, zoom, navigation, the page box and its scrolling, the stored
// orientation, printing to PDF once, the refused-barcode report, its opener in the registry, and
// its print options, page export as JPEG and e-mail.
#include "printing/jpegfile.h"
#include "printing/renderfixture.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/ui/appprinter.h"
#include "core/ui/openers.h"
#include "printing/render/pagedrawing.h"
#include "printing/ui/frmpreviewnew.h"
#include "printing/ui/openpreview.h"
#include "support/pdfprobe.h"
#include "support/picturecompare.h"
#include "support/filemodes.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace templatelines;

namespace {

class PreviewWindow : public RenderFixtureTest {
protected:
    PreviewWindow() : RenderFixtureTest(Objects::TablesAndViews) {}
    void SetUp() override
    {
        RenderFixtureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(MainIniPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection);
        AmountFormat = PriceFormat = "###,##0.00";
        QPrinter& p = AppPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("out.pdf"));
        p.setPageSize(QPageSize(QPageSize::Letter));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setCopyCount(1);
        p.setFullPage(false);
        TestPresenter().clear();
        // Invoices 0000123 (43 lines: two pages) and 00'0124 (one page); labels with the
        // customer's name.
        exec("insert into Template (PKey, FormName, TemplateName, TemplatePrint) values (1, 'Invoice', 'I', ?)",
             {bands() + text("picHead", "field", 300, 0, 3000, "aInvNomer") + text("picItem", "field", 0, 0, 4000, "dDescription")});
        exec("insert into Template (PKey, FormName, TemplateName, TemplatePrint) values (5, 'Customer', 'C', ?)",
             {bands() + text("picFooter", "field", 0, 0, 4000, "aCompanyName")});
    }
    void TearDown() override
    {
        AppPrinter().setPageOrientation(QPageLayout::Portrait);
        AppPrinter().setPageSize(QPageSize(QPageSize::Letter));
        DbConnection.reset();
        QFile::remove(MainIniPath());
        PrintKeys.clear();
        PrintNames.clear();
        AmountFormat.clear();
        PriceFormat.clear();
        RenderFixtureTest::TearDown();
    }

    // A window loaded for kind and keys and shown (modeless, as from a list).
    std::unique_ptr<frmPreviewNew> open(const QString& kind, const QVector<long>& keys, long templateKey = 0)
    {
        PrintKeys = keys;
        PrintNames = {};
        auto w = std::make_unique<frmPreviewNew>();
        w->pbRegim = kind;
        w->pbKey = templateKey;
        w->pbPrint = false;
        w->Form_Load();
        w->show();
        return w;
    }
    QString outPdf() const { return dir.filePath("out.pdf"); }

    // Section "Printer" as stored: top, left, bottom, WholeDoc, Orientation ("-" when missing).
    static QString printerSection()
    {
        QStringList values;
        for (const char* key : {"TopMargin", "LeftMargin", "BottomMargin", "WholeDoc", "Orientation"})
            values << ReadIniString(MainIniPath(), "Printer", key, "-");
        return values.join(' ');
    }
    // Opens the options frame, types the margins (nullptr leaves a box as shown), chooses the
    // orientation and "Fill whole page", and presses OK.
    static void setOptions(frmPreviewNew& w, const char* top, const char* left, const char* bottom, bool landscape, bool whole)
    {
        if (w.optionsFrame->isHidden())
            w.cmdPrintOptions->click();
        frmPrintOptions& f = *w.optionsFrame;
        if (top)
            f.txtTop->setText(top);
        if (left)
            f.txtLeft->setText(left);
        if (bottom)
            f.txtBottom->setText(bottom);
        f.Option1[landscape ? 1 : 0]->setChecked(true);
        f.chkWholeDoc->setChecked(whole);
        f.OKButton->click();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_P(PreviewWindow, PagesOfAllRecordsAndNavigation)
{
    const auto w = open("Invoice", {1, 2});
    EXPECT_EQ(w->windowTitle(), "Preview");
    EXPECT_EQ(w->txtPage->text(), "1 / 3");
    EXPECT_FALSE(w->cmdExport->isHidden());
    EXPECT_EQ(w->picDoc->size(), QSize(TwipsToPixels(12240), TwipsToPixels(15840)));
    EXPECT_EQ(w->lblPageSize->text(), "21.59cm x 27.94cm");
    EXPECT_EQ(w->lblRecord->text(), "Record:");
    const auto navigation = [&] {
        QString s;
        for (QPushButton* b : w->cmdNavigate)
            s += b->isEnabled() ? '1' : '0';
        return w->txtPage->text() + " " + s;
    };
    EXPECT_EQ(navigation(), "1 / 3 0011");
    const struct {
        int button;
        const char* typed; // into the page box instead, with Enter
        const char* expected;
    } steps[] = {
        {3, nullptr, "3 / 3 1100"}, {1, nullptr, "2 / 3 1111"}, {-1, "0", "2 / 3 1111"},
        {-1, "-2", "2 / 3 1111"},   {-1, "abc", "2 / 3 1111"}, {-1, "3", "3 / 3 1100"},
        {-1, "1 / 3", "1 / 3 0011"}, {2, nullptr, "2 / 3 1111"}, {-1, "3,5", "2 / 3 1111"}, // no page 3,5
        {0, nullptr, "1 / 3 0011"},
    };
    for (const auto& s : steps) {
        if (s.button >= 0) {
            w->cmdNavigate[s.button]->click();
        } else {
            w->txtPage->setText(s.typed);
            QTest::keyClick(w->txtPage, Qt::Key_Return);
        }
        EXPECT_EQ(navigation(), s.expected) << s.button << " " << (s.typed ? s.typed : "");
        EXPECT_EQ(w->picDoc->page(), w->CurrentPage);
    }
    EXPECT_FALSE(w->pn); // Enter in the page box is no Print
}

TEST_P(PreviewWindow, ZoomAndThePageBox)
{
    const auto w = open("Invoice", {1, 2});
    w->resize(900, 500);
    QLineEdit* zoomBox = w->cboZoom->lineEdit();
    const struct {
        const char* typed;
        const char* shown;
        double zoom;
    } cases[] = {{"500", "200", 2}, {"5", "10", 0.1}, {"75", "75", 0.75}, {"abc", "abc", 0.75}};
    for (const auto& c : cases) {
        zoomBox->setText(c.typed);
        QTest::keyClick(zoomBox, Qt::Key_Return);
        EXPECT_EQ(zoomBox->text(), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(w->ZoomFactor, c.zoom) << c.typed;
        EXPECT_EQ(w->picDoc->width(), TwipsToPixels(w->PageWidth * c.zoom)) << c.typed;
    }
    EXPECT_FALSE(w->pn);

    // At 200 % the page box scrolls both ways from the margins.
    w->cboZoom->setCurrentIndex(0);
    w->cboZoom_Click(0);
    EXPECT_DOUBLE_EQ(w->ZoomFactor, 2);
    ASSERT_TRUE(w->hs->isEnabled() && w->vs->isEnabled());
    // The corner between the bars holds a button that takes no click.
    EXPECT_EQ(w->cmdDummy->text(), "//");
    EXPECT_FALSE(w->cmdDummy->isEnabled());
    EXPECT_EQ(w->cmdDummy->geometry().topLeft(), QPoint(w->vs->x(), w->hs->y()));
    EXPECT_EQ(w->picDoc->pos(), QPoint(TwipsToPixels(700), TwipsToPixels(700)));
    w->hs->setValue(w->hs->maximum());
    // The page's right edge keeps the margin's gap from the vertical bar.
    EXPECT_NEAR(w->picDoc->geometry().right() + 1, w->vs->x() - TwipsToPixels(700), 2);
    w->vs->setValue(5);
    EXPECT_EQ(w->picDoc->y(), TwipsToPixels(-50));

    // At 25 % the page stands centred and nothing scrolls.
    w->cboZoom_Click(6);
    EXPECT_FALSE(w->hs->isEnabled() || w->vs->isEnabled());
    EXPECT_NEAR(w->picDoc->x(), (w->picCont->width() - w->picDoc->width() - w->vs->width()) / 2, 1);

    // On a wide window the page fits by its height.
    w->resize(1600, 500);
    w->cboZoom_Click(9); // Fit Page
    const double page = w->ZoomFactor;
    w->cboZoom_Click(8); // Fit Height
    EXPECT_DOUBLE_EQ(w->ZoomFactor, page);
    w->cboZoom_Click(7); // Fit Width
    EXPECT_GT(w->ZoomFactor, page);
}

TEST_P(PreviewWindow, LabelsAPageEachWithoutExport)
{
    const auto w = open("CustomerLabel", {1, 2, 3});
    EXPECT_EQ(w->txtPage->text(), "1 / 3");
    EXPECT_TRUE(w->cmdExport->isHidden());
    QStringList names;
    for (const PreviewTextItem& t : w->context().lists.TextItems)
        if (!t.Text.isEmpty())
            names << QString("%1:%2").arg(t.Page).arg(t.Text);
    EXPECT_EQ(names.join(','), "1:Birch & Co,2:Cedar Ltd,3:Maple Inc");
}

TEST_P(PreviewWindow, StoredLandscapeReachesThePageAndThePrinter)
{
    ASSERT_TRUE(WriteIniString(MainIniPath(), "Printer", "Orientation", "2"));
    const auto w = open("Invoice", {2});
    EXPECT_GT(w->PageWidth, w->PageHeight);
    EXPECT_EQ(w->lblPageSize->text(), "27.94cm x 21.59cm");
    EXPECT_GT(w->picDoc->width(), w->picDoc->height());
    EXPECT_EQ(AppPrinter().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_P(PreviewWindow, PrintsOnceAtFullSize)
{
    const auto w = open("Invoice", {1, 2});
    w->cboZoom_Click(5); // 50 %
    int minPage = 0, maxPage = 0;
    WhenModalIs<QPrintDialog>([&](QPrintDialog* d) {
        minPage = d->minPage();
        maxPage = d->maxPage();
        d->accept();
    });
    w->cmdPrint->click();
    EXPECT_EQ(QString("%1..%2").arg(minPage).arg(maxPage), "1..3");
    EXPECT_TRUE(w->pn);
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    EXPECT_DOUBLE_EQ(w->ZoomFactor, 0.5);
    EXPECT_EQ(PdfPages(outPdf()), 3);
    // The number field at 700 + 0 across and 700 + 300 down: 35 and 50 points, not half.
    EXPECT_TRUE(PdfWords(outPdf()).contains("0000123@35,50")) << PdfWords(outPdf()).join(' ').toStdString();
    EXPECT_FALSE(AppPrinter().fullPage()); // the printer's own setting is back

    // A second Print shows no dialog and prints nothing.
    QFile::remove(outPdf());
    bool dialog = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            dialog = true;
            m->close();
        }
    });
    w->cmdPrint_Click();
    w->PrintPages(1, 3);
    QApplication::processEvents();
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(QFile::exists(outPdf()));
}

TEST_P(PreviewWindow, PrintRanges)
{
    const struct {
        long flags, from, to;
        int copies;
        int pages;
    } cases[] = {{2, 3, 2, 1, 2}, {2, 2, 9, 0, 2}, {0, 3, 3, 2, 3}, {32, 2, 2, 1, 3}, {34, 1, 1, 1, 1}};
    for (const auto& c : cases) {
        QFile::remove(outPdf());
        const auto w = open("Invoice", {1, 2});
        w->PrintChosen(c.flags, c.from, c.to, c.copies);
        EXPECT_EQ(PdfPages(outPdf()), c.pages) << c.flags << " " << c.from << ".." << c.to;
        EXPECT_EQ(AppPrinter().copyCount(), c.copies == 0 ? 1 : c.copies);
    }
    AppPrinter().setCopyCount(1);
}

TEST_P(PreviewWindow, WindowWithoutPagesPrintsNothing)
{
    const auto w = open("Invoice", {404});
    EXPECT_EQ(w->txtPage->text(), "1 / 0");
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    w->cmdPrint_Click(); // no dialog comes up
    w->PrintChosen(0, 1, 1, 1);
    EXPECT_FALSE(QFile::exists(outPdf()));
}

TEST_P(PreviewWindow, PageSetupPaperReachesTheJob)
{
    AppPrinter().setPageSize(QPageSize(QPageSize::A5));
    const auto w = open("Invoice", {2});
    EXPECT_EQ(w->PageWidth, std::lround(QPageSize(QPageSize::A5).sizePoints().width() * 20));
    w->PrintChosen(0, 1, 1, 1);
    const QString info = RunTool("pdfinfo", {outPdf()});
    EXPECT_TRUE(info.contains("(A5)")) << info.toStdString();
    // The job names its document; the application's printer keeps no name of it.
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Invoice \\S+\n"))) << info.toStdString();
    EXPECT_TRUE(AppPrinter().docName().isEmpty());
}

TEST_P(PreviewWindow, RefusedBarcodesAreToldOnceWhenItOpens)
{
    exec("update Template set TemplatePrint = ? where PKey = 5",
         {bands() + "picFooter,barcode,1,0,0,1000,3000,0,Arial,8,norm,norm,norm,norm,aCustomNomer,EAN13,,50,,,0\r\n"});
    const auto w = open("CustomerLabel", {1, 2});
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.startsWith("Some barcodes cannot be printed:\nCustomerLabel "));
    EXPECT_EQ(TestPresenter().shown[0].prompt.count('\n'), 2);
    w->cmdNavigate[3]->click();
    w->picDoc->grab();
    w->PrintChosen(0, 1, 2, 1);
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(PdfPages(outPdf()), 2);
}

TEST_P(PreviewWindow, OpenedByKindThroughTheRegistry)
{
    SetOpener(OpenerKind::Preview, &OpenPreviewFor);
    QString seen;
    WhenModalIs<frmPreviewNew>([&](frmPreviewNew* w) {
        seen = QString("%1 %2 %3 %4").arg(w->pbRegim).arg(w->pbKey).arg(w->RecordKeys.value(0)).arg(w->txtPage->text());
        w->cmdClose->click();
    });
    OpenRequest r{OpenerKind::Preview, 5, false, {}};
    r.presets.insert(Preset::DocumentKind, "CustomerLabel");
    r.presets.insert(Preset::Keys, QVariantList{2});
    r.presets.insert(Preset::Names, QStringList{"Cedar"});
    EXPECT_FALSE(OpenWindow(r).saved);
    EXPECT_EQ(seen, "CustomerLabel 5 2 1 / 1");
    EXPECT_EQ(PrintKeys, QVector<long>{2});

    // A kind the preview does not know: the error box, and no window.
    EXPECT_FALSE(OpenTemplatePreview("Statement", 0, true));
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.contains("Statement"));
    SetOpener(OpenerKind::Preview, {});
}

TEST_P(PreviewWindow, PrintOptionsShowTheStateAndToggle)
{
    const auto w = open("Invoice", {1, 2});
    frmPrintOptions* f = w->optionsFrame;
    EXPECT_EQ(f, w->findChild<frmPrintOptions*>("frmPrintOptions"));
    EXPECT_TRUE(f->isHidden());
    w->cmdPrintOptions->click();
    ASSERT_FALSE(f->isHidden());
    EXPECT_EQ(f->title(), "Print Options");
    // 700 twips are 12 mm; right of the 9000-twip template on 12240: 2540 twips, 45 mm.
    EXPECT_EQ(QString("%1 %2 %3 %4").arg(f->txtTop->text(), f->txtLeft->text(), f->txtBottom->text(), f->txtRight->text()),
              "12 12 12 45");
    EXPECT_TRUE(f->txtRight->isReadOnly());
    EXPECT_TRUE(f->Option1[0]->isChecked());
    EXPECT_FALSE(f->chkWholeDoc->isChecked());
    EXPECT_TRUE(f->OKButton->isDefault()); // Enter in a box answers the frame, not Print
    QTest::keyClick(f->txtLeft, Qt::Key_Return);
    EXPECT_FALSE(w->pn);
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(w->cmdPrint->isDefault());

    // The button hides a shown frame; Cancel hides it and stores nothing.
    QFile::remove(MainIniPath());
    w->cmdPrintOptions->click();
    w->cmdPrintOptions->click();
    EXPECT_TRUE(f->isHidden());
    w->cmdPrintOptions->click();
    f->txtTop->setText("30");
    f->Option1[1]->setChecked(true);
    f->CancelButton->click();
    EXPECT_TRUE(f->isHidden());
    EXPECT_EQ(printerSection(), "- - - - -");
    EXPECT_EQ(AppPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    // Shown again, it shows the state, not what was typed before Cancel.
    w->cmdPrintOptions->click();
    EXPECT_EQ(f->txtTop->text(), "12");
    EXPECT_TRUE(f->Option1[0]->isChecked());
}

TEST_P(PreviewWindow, PrintOptionsOkStoresTheMarginsAndRendersAgain)
{
    const auto w = open("Invoice", {1, 2});
    // Invoice 0000123's 43 rows need a second page with 700 twips above and below, not with
    // 680; with 1134 above they need it again.
    const struct {
        const char* top;
        const char* stored;
        const char* pages;
    } cases[] = {
        {"12", "680 680 680 False 1", "1 / 2"},  {"0", "113 680 680 False 1", "1 / 2"},
        {"1", "113 680 680 False 1", "1 / 2"},   {"20", "1134 680 680 False 1", "1 / 3"},
    };
    for (const auto& c : cases) {
        w->cmdNavigate[3]->click();
        w->cboZoom_Click(5);
        setOptions(*w, c.top, nullptr, nullptr, false, false);
        EXPECT_EQ(printerSection(), c.stored) << c.top;
        EXPECT_TRUE(w->optionsFrame->isHidden());
        // Rendered again with the stored margins: page 1 at 100 %.
        EXPECT_EQ(w->txtPage->text(), c.pages) << c.top;
        EXPECT_DOUBLE_EQ(w->ZoomFactor, 1);
        EXPECT_EQ(w->cboZoom->currentText(), "100");
        EXPECT_EQ(w->picDoc->page(), 1);
        EXPECT_EQ(w->context().TopMargin, ReadPreviewPrinterSettings(MainIniPath()).TopMargin);
    }
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    // A margin that is no number: told, nothing stored, the frame stays for a correction.
    setOptions(*w, "abc", nullptr, nullptr, false, false);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Top margin: \"abc\" cannot be read as a number.");
    EXPECT_EQ(printerSection(), "1134 680 680 False 1");
    EXPECT_FALSE(w->optionsFrame->isHidden());
    w->optionsFrame->CancelButton->click();
    TestPresenter().clear();

    // Margins that leave no room: a message, nothing stored, the frame stays for a correction.
    setOptions(*w, "140", nullptr, "140", false, false);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.startsWith("The margins leave no room on the page")) << TestPresenter().shown[0].prompt.toStdString();
    EXPECT_EQ(printerSection(), "1134 680 680 False 1");
    EXPECT_FALSE(w->optionsFrame->isHidden());
    w->optionsFrame->CancelButton->click();
}

TEST_P(PreviewWindow, LandscapeIsStoredAndKeptByTheNextWindow)
{
    const auto w = open("Invoice", {2});
    setOptions(*w, "20", nullptr, nullptr, true, false);
    EXPECT_EQ(printerSection(), "1134 680 680 False 2");
    EXPECT_GT(w->PageWidth, w->PageHeight);
    EXPECT_GT(w->picDoc->width(), w->picDoc->height());
    EXPECT_EQ(w->lblPageSize->text(), "27.94cm x 21.59cm");
    EXPECT_EQ(AppPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    w->cmdPrintOptions->click();
    EXPECT_TRUE(w->optionsFrame->Option1[1]->isChecked());
    w->optionsFrame->CancelButton->click();

    AppPrinter().setPageOrientation(QPageLayout::Portrait);
    const auto next = open("Invoice", {2});
    EXPECT_GT(next->PageWidth, next->PageHeight);
    EXPECT_EQ(next->context().TopMargin, 1134);

    // In landscape the page is 12240 twips high: a top and bottom that fit a portrait page
    // (120 + 100 mm) leave no room.
    setOptions(*next, "120", nullptr, "100", true, false);
    EXPECT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(printerSection(), "1134 680 680 False 2");
    setOptions(*next, "120", nullptr, "100", false, false);
    EXPECT_EQ(printerSection(), "6804 680 5670 False 1");
    EXPECT_LT(next->PageWidth, next->PageHeight);
}

TEST_P(PreviewWindow, FillWholePagePutsTheFooterAtThePageBottom)
{
    exec("update Template set TemplatePrint = ? where PKey = 1",
         {bands() + text("picHead", "field", 300, 0, 3000, "aInvNomer") + text("picItem", "field", 0, 0, 4000, "dDescription") +
          text("picFooter", "label", 0, 0, 2000, "FOOT")});
    const auto w = open("Invoice", {2});
    const auto footTop = [&] {
        for (const PreviewTextItem& t : w->context().lists.TextItems)
            if (t.Text == "FOOT")
                return t.Y;
        return -1.0;
    };
    const double below = footTop();
    ASSERT_GT(below, 0);
    setOptions(*w, nullptr, nullptr, nullptr, false, true);
    EXPECT_EQ(printerSection(), "680 680 680 True 1");
    // The 800-twip footer band ends at the usable height: page less the bottom margin.
    EXPECT_EQ(footTop(), w->PageHeight - 680 - 800);
    EXPECT_GT(footTop(), below);
    EXPECT_EQ(w->PageCount(), 1);
    w->cmdPrintOptions->click();
    EXPECT_TRUE(w->optionsFrame->chkWholeDoc->isChecked());
}

namespace {

// The picture djpeg makes of a file (grey when asked), null when it fails.
QImage djpeg(const QString& file, bool grey)
{
    QProcess p;
    QStringList args{"-pnm"};
    if (grey)
        args << "-grayscale";
    p.start("djpeg", args << file);
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        return {};
    return QImage::fromData(p.readAllStandardOutput());
}

double lumaPsnr(const QImage& source, const QImage& grey)
{
    double sum = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const double e = jpegtest::luma(source.pixel(x, y)) - qRed(grey.pixel(x, y));
            sum += e * e;
        }
    const double mse = sum / (double(source.width()) * source.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Answers the export's save dialog with path (and the overwrite question with Yes), noting the
// folder and file name it proposed.
void answerSave(const QString& path, QString* proposed = nullptr)
{
    WhenModalIs<QFileDialog>([path, proposed](QFileDialog* fd) {
        if (proposed)
            *proposed = QDir(fd->directory()).absolutePath() + " " + QFileInfo(fd->selectedFiles().value(0)).fileName() +
                        " " + fd->windowTitle() + " " + fd->nameFilters().join(';');
        if (QFile::exists(path))
            WhenModalIs<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        fd->selectFile(path);
        static_cast<QDialog*>(fd)->accept();
    });
}

} // namespace

TEST_P(PreviewWindow, ExportWritesTheWholePageBoxAtItsZoom)
{
    if (QStandardPaths::findExecutable("djpeg").isEmpty())
        FAIL() << "djpeg is missing: install libjpeg-turbo-progs";
    const auto w = open("Invoice", {2, 1});
    w->resize(600, 400); // the page is mostly scrolled out of view
    const QString file = dir.filePath("page.jpg");
    QString proposed;
    answerSave(file, &proposed);
    w->cmdExport->click();
    // The last rendered record's number.
    EXPECT_EQ(proposed, QDir(ProgramFolder()).absolutePath() +
                            " Invoice0000123.jpg Save document as jpg file Image JPG Files (*.jpg)");
    QImage grey = djpeg(file, true);
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.size(), w->picDoc->size());
    EXPECT_EQ(grey.size(), QSize(TwipsToPixels(12240), TwipsToPixels(15840)));
    const double dpi = 1440.0 / PixelsToTwips(1);
    const QImage page = PreviewPageImage(w->context().lists, 1, 1, w->picDoc->size(), dpi, dpi);
    EXPECT_GE(lumaPsnr(page, grey), 31.0);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    // Page 3 at 50 % to the same name: the file is replaced by the smaller page.
    w->cmdNavigate[3]->click();
    w->cboZoom_Click(5);
    answerSave(file);
    w->cmdExport->click();
    grey = djpeg(file, true);
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.size(), QSize(TwipsToPixels(12240 * 0.5), TwipsToPixels(15840 * 0.5)));
    EXPECT_EQ(grey.size(), w->picDoc->size());
    EXPECT_GE(lumaPsnr(PreviewPageImage(w->context().lists, 3, 0.5, w->picDoc->size(), dpi, dpi), grey), 31.0);
    EXPECT_FALSE(djpeg(file, false).isNull());

    // A cancelled dialog writes nothing.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    WhenModalIs<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
    w->cmdExport->click();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
}

TEST_P(PreviewWindow, ExportProposesANameWithoutPathCharactersAndReportsFailures)
{
    exec("update Invoice set InvNomer = '12/34\\5' where InvKey = 2");
    const auto w = open("Invoice", {2});
    QString proposed;
    WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
        proposed = QFileInfo(fd->selectedFiles().value(0)).fileName();
        fd->reject();
    });
    w->cmdExport->click();
    EXPECT_EQ(proposed, "Invoice12_34_5.jpg");

    // A folder that cannot be written: the system's reason, no file.
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    FileModesObeyed modes;
    answerSave(locked + "/page.jpg");
    w->cmdExport->click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.contains("Permission denied")) << TestPresenter().shown[0].prompt.toStdString();
    EXPECT_FALSE(QFile::exists(locked + "/page.jpg"));

    // A link planted under the chosen name: the save refuses it, and that is said, naming the
    // file, instead of passing for a saved page; nothing is written where the link points.
    const QString link = dir.filePath("planted.jpg"), target = dir.filePath("elsewhere.jpg");
    ASSERT_TRUE(QFile::link(target, link));
    answerSave(link);
    w->cmdExport->click();
    ASSERT_EQ(TestPresenter().shown.size(), 2);
    EXPECT_EQ(TestPresenter().shown[1].prompt,
              QString("The page could not be saved as \"%1\".").arg(QDir::toNativeSeparators(link)));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
}

TEST_P(PreviewWindow, EmailAsksTheMailServiceForTheWindowsRecords)
{
    PrintNames = {};
    const auto w = open("Invoice", {2, 1});
    w->RecordNames = {"00'0124", "0000123"};
    // Another window refills the shared lists meanwhile.
    PrintKeys = {99};
    PrintNames = {"other"};

    // Until the mail service is registered, the registry says so.
    w->cmdEmail->click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Sending documents by e-mail is not available yet.");

    OpenRequest seen;
    QVector<long> keysSeen;
    QVector<QString> namesSeen;
    SetOpener(OpenerKind::EmailDocument, [&](const OpenRequest& r) {
        seen = r;
        keysSeen = PrintKeys;
        namesSeen = PrintNames;
        return OpenResult{};
    });
    w->cmdEmail->click();
    SetOpener(OpenerKind::EmailDocument, {});
    EXPECT_EQ(seen.kind, OpenerKind::EmailDocument);
    EXPECT_EQ(seen.key, 2);
    EXPECT_EQ(seen.preset(Preset::DocumentKind).toString(), "Invoice");
    EXPECT_EQ(seen.preset(Preset::Keys).toList(), QVariantList({2, 1}));
    EXPECT_EQ(seen.preset(Preset::Names).toStringList(), QStringList({"00'0124", "0000123"}));
    for (const char* date : {Preset::DateFrom, Preset::DateTo}) {
        EXPECT_EQ(seen.preset(date).typeId(), QMetaType::QDate);
        EXPECT_TRUE(seen.preset(date).toDate().isNull());
    }
    EXPECT_EQ(keysSeen, QVector<long>({2, 1}));
    EXPECT_EQ(namesSeen, QVector<QString>({"00'0124", "0000123"}));
}

TEST_P(PreviewWindow, StatementsOfAPeriodPageZoomAndPrint)
{
    PrintKeys = {1, 2};
    PrintNames = {};
    auto w = std::make_unique<frmPreviewNew>();
    w->pbRegim = "Customer";
    // Without a period the load is refused before anything is laid out.
    EXPECT_THROW(w->Form_Load(), AppError);
    w->pbDateFrom = QDate(2024, 3, 1);
    w->pbDateTo = QDate(2024, 3, 31);
    w->Form_Load();
    w->show();
    EXPECT_EQ(w->txtPage->text(), "1 / 2"); // a party a page
    w->cboZoom_Click(5); // 50 %
    WhenModalIs<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    w->cmdPrint->click();
    EXPECT_EQ(PdfPages(outPdf()), 2);
    const QString words = PdfWords(outPdf()).join(' ');
    for (const char* expected : {"Statement@", "C-1@", "Payment@", "Cedar@"})
        EXPECT_TRUE(words.contains(expected)) << expected << " in " << words.toStdString();
}

STOCKLANE_BOTH_ENGINES(PreviewWindow);

// A template whose logo is a metafile (a WMF, then an EMF) shows it in the page box, prints it
// into the PDF as drawing (its text stays text) and exports it into the JPEG, each time as
// LibreOffice rasterises the same file.
TEST_P(PreviewWindow, MetafileLogosShowPrintAndExportAsTheirDrawing)
{
    if (QStandardPaths::findExecutable("djpeg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        FAIL() << "djpeg or pdftoppm is missing: install libjpeg-turbo-progs and poppler-utils";
    // The logo 8560 x 4000 twips at the page's top-left margin corner (700, 700).
    const QRectF logoTwips(700, 700, 8560, 4000);
    const auto box = [&](double dpi) {
        const double k = dpi / 1440;
        return QRectF(logoTwips.topLeft() * k, logoTwips.size() * k).toRect();
    };
    for (const char* name : {"logo.wmf", "logo.emf"}) {
        SCOPED_TRACE(name);
        const QString logo = dir.filePath(QLatin1String(name));
        QFile::remove(logo);
        ASSERT_TRUE(QFile::copy(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/") + QLatin1String(name), logo));
        QString png = QLatin1String(name);
        const QImage reference(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/") + png.replace('.', '-') + ".png");
        ASSERT_FALSE(reference.isNull());
        exec("update Template set TemplatePrint = ? where PKey = 1",
             {bands(4400) + "picHead,image,1,0,0,4000,8560," + logo + "\r\n" + text("picItem", "field", 0, 0, 4000, "dDescription")});
        TestPresenter().clear();
        const auto w = open("Invoice", {2});
        EXPECT_TRUE(TestPresenter().shown.isEmpty());

        // The page box at 100 %.
        w->cboZoom_Click(3);
        const QImage shown = w->picDoc->grab().toImage();
        const double dpi = 1440.0 / PixelsToTwips(1);
        EXPECT_LT(DifferingShare(shown.copy(box(dpi)), reference), 0.03);

        // The PDF: drawn by poppler at the reference's 192 dots per inch.
        w->PrintChosen(0, 1, 1, 1);
        EXPECT_TRUE(PdfWords(outPdf()).join(' ').contains("Stocklane@"));
        const QImage printed = PdfPageImage(outPdf(), 1, 192);
        ASSERT_FALSE(printed.isNull());
        EXPECT_LT(DifferingShare(printed.copy(box(192)), reference), 0.02);
        QFile::remove(outPdf());

        // The exported page.
        const QString jpeg = dir.filePath("page.jpg");
        answerSave(jpeg);
        w->cmdExport->click();
        const QImage exported = djpeg(jpeg, false);
        ASSERT_FALSE(exported.isNull());
        EXPECT_LT(DifferingShare(exported.copy(box(dpi)), reference), 0.03);
    }
}

// A chart whose bars are patterns inverted over the paper (a raster operation) shows its bars in
// the page box, the PDF and the exported JPEG, in the colours the graphics interface gives.
TEST_P(PreviewWindow, RasterOperationsOfAPictureShowPrintAndExport)
{
    if (QStandardPaths::findExecutable("djpeg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        FAIL() << "djpeg or pdftoppm is missing: install libjpeg-turbo-progs and poppler-utils";
    const QString chart = dir.filePath("bars.emf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/corpus/rop-bars-rec.emf"), chart));
    // The picture 5670 x 3969 twips (its own size, 1000 x 700 device units) at (700, 700).
    exec("update Template set TemplatePrint = ? where PKey = 1",
         {bands(4400) + "picHead,image,1,0,0,3969,5670," + chart + "\r\n" + text("picItem", "field", 0, 0, 4000, "dDescription")});
    TestPresenter().clear();
    const auto w = open("Invoice", {2});
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    // The middle of the bars' feet, in device units of the picture.
    const QList<std::pair<QPointF, QColor>> bars = {{{175, 600}, QColor(0, 70, 134)}, {{345, 600}, QColor(255, 66, 14)},
                                                   {{685, 600}, QColor(87, 157, 28)}};
    const auto check = [&](const QImage& page, double dpi, int tolerance) {
        for (const auto& [at, colour] : bars) {
            const QPointF twips(700 + at.x() * 5670 / 1000, 700 + at.y() * 3969 / 700);
            const QColor got = page.pixelColor((twips * dpi / 1440).toPoint());
            EXPECT_NEAR(got.red(), colour.red(), tolerance) << at.x();
            EXPECT_NEAR(got.green(), colour.green(), tolerance) << at.x();
            EXPECT_NEAR(got.blue(), colour.blue(), tolerance) << at.x();
        }
    };
    w->cboZoom_Click(3);
    const double dpi = 1440.0 / PixelsToTwips(1);
    check(w->picDoc->grab().toImage(), dpi, 0);

    w->PrintChosen(0, 1, 1, 1);
    const QImage printed = PdfPageImage(outPdf(), 1, 96);
    ASSERT_FALSE(printed.isNull());
    check(printed, 96, 2);
    QFile::remove(outPdf());

    const QString jpeg = dir.filePath("page.jpg");
    answerSave(jpeg);
    w->cmdExport->click();
    const QImage exported = djpeg(jpeg, false);
    ASSERT_FALSE(exported.isNull());
    check(exported, dpi, 12);
}

// Pictures that cannot be drawn whole are told once when the window opens, a line per file
// (whatever names and records reach it), and the pages show the rest.
TEST_P(PreviewWindow, PicturesNotDrawnWholeAreToldOnceWhenItOpens)
{
    const QString hostile = QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/hostile/");
    const QString flood = dir.filePath("flood.wmf"), cut = dir.filePath("cut.emf");
    ASSERT_TRUE(QFile::copy(hostile + "flood.wmf", flood));
    ASSERT_TRUE(QFile::copy(hostile + "cut.emf", cut));
    exec("update Template set TemplatePrint = ? where PKey = 1",
         {bands(2000) + "picHead,image,1,0,0,1000,1000," + flood + "\r\n" + "picHead,image,1,0,1000,1000,1000," + cut + "\r\n" +
          "picItem,image,1,0,5000,200,200," + dir.filePath("FLOOD.WMF") + "\r\n" + text("picItem", "field", 0, 0, 4000, "dDescription")});
    const auto w = open("Invoice", {1, 2});
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Some pictures could not be drawn whole:\n" + flood +
                                                   ": not drawn: flood fill\n" + cut + ": nothing drawn, the file is cut short");
    // The rectangle of the metafile drawn in part shows (green at its middle, 1000 twips in).
    w->cboZoom_Click(3);
    const QImage shown = w->picDoc->grab().toImage();
    EXPECT_EQ(shown.pixelColor(TwipsToPixels(700 + 500), TwipsToPixels(700 + 500)), QColor(40, 170, 60));
    EXPECT_EQ(TestPresenter().shown.size(), 1);
}

// A painting of a picture that the clock stops (here a copy of the page's picture painted
// against a clock already past its limit) is told after the next page drawn, naming the file,
// and once only: not again after the next page or after printing.
TEST_P(PreviewWindow, PaintingsTheClockStopsAreToldOnceAfterThePage)
{
    const QString gdi = dir.filePath("gdi.emf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/gdi.emf"), gdi));
    exec("update Template set TemplatePrint = ? where PKey = 1",
         {bands(2000) + "picHead,image,1,0,0,1000,1000," + gdi + "\r\n" + text("picItem", "field", 0, 0, 4000, "dDescription")});
    const auto w = open("Invoice", {1, 2});
    w->picDoc->grab();
    QApplication::processEvents();
    EXPECT_EQ(TestPresenter().shown.size(), 0);

    const QList<PreviewPictureItem>& items = w->context().lists.PictureItems;
    const auto placed = std::find_if(items.cbegin(), items.cend(), [](const PreviewPictureItem& p) { return p.Page > 0; });
    ASSERT_NE(placed, items.cend());
    QImage scratch(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    placed->Picture.draw(painter, QRectF(0, 0, 100, 100), [] { return kMaxPaintMilliseconds + 1; });
    painter.end();
    EXPECT_EQ(TestPresenter().shown.size(), 0);

    w->picDoc->invalidate();
    w->picDoc->grab();
    QApplication::processEvents();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt,
              "Some pictures could not be drawn whole:\n" + gdi + ": not drawn: the rest of a drawing too slow to paint");
    w->cmdNavigate_Click(2);
    w->picDoc->grab();
    w->PrintPages(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(TestPresenter().shown.size(), 1);
}

// Metafile text in picture boxes of other shapes than the pictures' own (4:3 logos in 1250 x
// 1100, one with a font as wide as its em, a 4:3 chart with a turned title in a square, glyph
// numbers made half as wide): the page box, the PDF and the JPEG show each as LibreOffice
// rasterises it, stretched to its box, its letters apart and where the reference has them.
TEST_P(PreviewWindow, MetafileTextStretchesWithItsPictureBox)
{
    if (QStandardPaths::findExecutable("djpeg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        FAIL() << "djpeg or pdftoppm is missing: install libjpeg-turbo-progs and poppler-utils";
    struct Picture {
        const char* file;
        QRect twips; // in the head band
        QRgb text;
    };
    const Picture pictures[] = {
        {"emf-logo.emf", {0, 0, 1250, 1100}, qRgb(0xC0, 0x20, 0x20)},
        {"emf-logo-em-width.emf", {2000, 0, 1250, 1100}, qRgb(0xC0, 0x20, 0x20)},
        {"emf-logo.wmf", {4000, 0, 1250, 1100}, qRgb(0xC0, 0x20, 0x20)},
        {"chart.emf", {0, 1500, 4500, 4500}, qRgb(128, 0, 128)},
        {"glyphs.emf", {5000, 1500, 3000, 500}, qRgb(150, 20, 20)},
    };
    QString lines = bands(6200);
    for (const Picture& p : pictures) {
        const QString file = dir.filePath(QLatin1String(p.file));
        ASSERT_TRUE(QFile::copy(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/") + QLatin1String(p.file), file));
        lines += QString("picHead,image,1,%1,%2,%3,%4,%5\r\n")
                     .arg(p.twips.y())
                     .arg(p.twips.x())
                     .arg(p.twips.height())
                     .arg(p.twips.width())
                     .arg(file);
    }
    exec("update Template set TemplatePrint = ? where PKey = 1", {lines + text("picItem", "field", 0, 0, 4000, "dDescription")});
    TestPresenter().clear();
    const auto w = open("Invoice", {2});
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    // Each box of a page drawn at dpi against its reference stretched to the box, and where the
    // page is not compressed, the ink of its text; the page's margin corner is at (700, 700).
    const auto boxOf = [](const Picture& p, double dpi) {
        const double k = dpi / 1440;
        return QRectF(QPointF(700 + p.twips.x(), 700 + p.twips.y()) * k, QSizeF(p.twips.size()) * k).toRect();
    };
    const auto compare = [&](const QImage& page, double dpi, const char* where, bool ink) {
        for (const Picture& p : pictures) {
            SCOPED_TRACE(std::string(where) + ", " + p.file);
            const QRect box = boxOf(p, dpi);
            QString png = QLatin1String(p.file);
            const QImage reference = QImage(QStringLiteral(STOCKLANE_TEST_DATA "/metafiles/") + png.replace('.', '-') + ".png")
                                         .scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            ASSERT_FALSE(reference.isNull());
            const QImage shown = page.copy(box).convertToFormat(QImage::Format_RGB32);
            EXPECT_LT(DifferingShare(shown, reference), 0.04);
            if (!ink)
                continue;
            const QRect want = InkOf(reference, p.text), got = InkOf(shown, p.text);
            ASSERT_FALSE(want.isEmpty());
            const double slack = 2 + box.width() / 40.0;
            EXPECT_NEAR(got.left(), want.left(), slack);
            EXPECT_NEAR(got.right(), want.right(), slack);
            EXPECT_NEAR(got.top(), want.top(), slack);
            EXPECT_NEAR(got.bottom(), want.bottom(), slack);
        }
    };
    const double screen = 1440.0 / PixelsToTwips(1);
    w->cboZoom_Click(0); // 200 %
    compare(w->picDoc->grab().toImage(), 2 * screen, "page box", true);
    w->cboZoom_Click(3); // 100 %, as the page is exported
    const QImage shown = w->picDoc->grab().toImage();
    compare(shown, screen, "page box at 100 %", false);

    w->PrintChosen(0, 1, 1, 1);
    const QImage printed = PdfPageImage(outPdf(), 1, 192);
    ASSERT_FALSE(printed.isNull());
    compare(printed, 192, "PDF", true);

    // The exported page is the page box's, through JPEG's compression.
    const QString jpeg = dir.filePath("page.jpg");
    answerSave(jpeg);
    w->cmdExport->click();
    const QImage exported = djpeg(jpeg, false);
    ASSERT_FALSE(exported.isNull());
    compare(exported, screen, "JPEG", false);
    for (const Picture& p : pictures)
        EXPECT_LT(DifferingShare(exported.copy(boxOf(p, screen)), shown.copy(boxOf(p, screen))), 0.01) << p.file;
}
