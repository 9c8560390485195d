// The preview window opened through its public members, as the lists and editors open it: pages
// over all records, labels, zoom, navigation, the page box and its scrolling, the stored
// orientation, printing to PDF once, the refused-barcode report, and its opener in the registry.
#include "printing/renderfixture.h"
#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/ui/appprinter.h"
#include "core/ui/openers.h"
#include "printing/ui/frmpreviewnew.h"
#include "printing/ui/openpreview.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QComboBox>
#include <QFile>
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
#include <gtest/gtest.h>

using namespace templatelines;

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The words of a PDF with their left edge and top, in points: "word@x,y".
QStringList pdfWords(const QString& path)
{
    QStringList out;
    const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]+)</word>");
    for (auto it = word.globalMatch(run("pdftotext", {"-bbox", path, "-"})); it.hasNext();) {
        const auto m = it.next();
        out << QString("%1@%2,%3").arg(m.captured(3)).arg(std::lround(m.captured(1).toDouble())).arg(std::lround(m.captured(2).toDouble()));
    }
    return out;
}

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
        {-1, "1 / 3", "1 / 3 0011"}, {2, nullptr, "2 / 3 1111"}, {0, nullptr, "1 / 3 0011"},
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
    EXPECT_EQ(pdfPages(outPdf()), 3);
    // The number field at 700 + 0 across and 700 + 300 down: 35 and 50 points, not half.
    EXPECT_TRUE(pdfWords(outPdf()).contains("0000123@35,50")) << pdfWords(outPdf()).join(' ').toStdString();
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
        EXPECT_EQ(pdfPages(outPdf()), c.pages) << c.flags << " " << c.from << ".." << c.to;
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
    const QString info = run("pdfinfo", {outPdf()});
    EXPECT_TRUE(info.contains("(A5)")) << info.toStdString();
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
    EXPECT_EQ(pdfPages(outPdf()), 2);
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

STOCKLANE_BOTH_ENGINES(PreviewWindow);
