/*
 * Shows rendered documents, labels or statements page by page and prints them, saves the current
 * page as a JPEG file or passes the records on for e-mail. Form_Load fills context_ from the
 * stored printer settings and renders the records into context_.lists, which the page view,
 * PrintPages and cmdExport_Click all work from. The kind in pbRegim and the record keys must be
 * set before it runs. Changed print options go to the settings file first, then OKButton_Click
 * unloads and loads again, since the layout depends on paper and margins.
 */
#include "frmpreviewnew.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/exportfilename.h"
#include "core/base/fileutils.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/shareddb.h"
#include "core/ui/appprinter.h"
#include "core/ui/commondlg.h"
#include "core/ui/openers.h"
#include "printing/cjpeg.h"
#include "fixedprint/printoptionkeys.h"
#include "printing/previewcontrols.h"
#include "printing/statementrender.h"
#include "printing/render/pagedrawing.h"
#include "printing/render/printjobname.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <cmath>

namespace {

// Screen dots per inch, as the twips of window sizes convert.
double screenDpi() { return 1440.0 / PixelsToTwips(1); }

} // namespace

frmPreviewNew::frmPreviewNew(QWidget* parent) : PreviewWindowBase(parent, "lblView")
{
    setObjectName(QStringLiteral("frmPreviewNew"));
    lblView = zoomLabel();
    cmdExport = stripButton("cmdExport", QStringLiteral("&Save As jpg"), QString());
    cmdPrintOptions = stripButton("cmdPrintOptions", QStringLiteral("Print Options"), QStringLiteral("Print Options"));
    cmdPrint = stripButton("cmdPrint", QStringLiteral("Print"), QStringLiteral("Print"));
    cmdPrint->setDefault(true);
    cmdEmail = stripButton("cmdEmail", QStringLiteral("Send Email"), QStringLiteral("Send Email"));
    cmdClose = stripButton("cmdClose", QStringLiteral("Exit"), QStringLiteral("Exit"));
    for (QPushButton* b : {cmdExport, cmdPrintOptions, cmdPrint, cmdEmail, cmdClose})
        commandBar()->addWidget(b);
    picDoc->setLists(&context_.lists);
    optionsFrame = new frmPrintOptions(picCont);
    QPalette own = optionsFrame->palette(); // the window's colour, not the workspace's
    own.setColor(QPalette::Window, palette().color(QPalette::Window));
    optionsFrame->setPalette(own);
    optionsFrame->move(TwipsToPixels(120), TwipsToPixels(120));
    optionsFrame->hide();

    connect(cmdPrint, &QPushButton::clicked, this, &frmPreviewNew::cmdPrint_Click);
    connect(cmdPrintOptions, &QPushButton::clicked, this, &frmPreviewNew::cmdPrintOptions_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmPreviewNew::cmdExport_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmPreviewNew::cmdEmail_Click);
    connect(optionsFrame->OKButton, &QPushButton::clicked, this, &frmPreviewNew::OKButton_Click);
    connect(optionsFrame->CancelButton, &QPushButton::clicked, this, &frmPreviewNew::CancelButton_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // Without a measurer AddTextItem could not tell whether a text fits and would break it only at
    // its own line breaks.
    context_.measurer = &measurer_;
    resize(TwipsToPixels(9672), TwipsToPixels(6456));
}

frmPreviewNew::~frmPreviewNew() = default;

void frmPreviewNew::Form_Load()
{
    forgetToldPaintings();
    hideOptions();
    resetZoomAndPage();
    FirstActivation = true;

    settings = ReadPreviewPrinterSettings(MainIniPath());
    QPrinter& printer = AppPrinter();
    // Kept by the printer for every later window, as the stored choice is.
    printer.setPageOrientation(settings.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Read after the orientation is set, because that swaps width and height. fullRect leaves the
    // printer's margins out of account, and a point is 20 twips: A4 portrait, 595 x 842 points,
    // gives 11900 x 16840.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    PageWidth = std::lround(paper.width() * 20);
    PageHeight = std::lround(paper.height() * 20);

    // Copied at the first load only. The load after a change of print options must render the same
    // records, though another window may have refilled PrintKeys and PrintNames by then.
    if (!keysCopied_) {
        RecordKeys = PrintKeys;
        RecordNames = PrintNames;
        keysCopied_ = true;
    }
    cmdExport->setVisible(!IsLabelKind(pbRegim));

    // Margins, page height and number formats have to be in the context before the render calls
    // below, because the layout reads them while placing text.
    context_.pbRegim = pbRegim;
    context_.PageHeight = PageHeight;
    context_.TopMargin = settings.TopMargin;
    context_.LeftMargin = settings.LeftMargin;
    context_.BottomMargin = settings.BottomMargin;
    context_.WholeDoc = settings.WholeDoc;
    context_.priceFormat = PreparedNumberFormat(PriceFormat);
    context_.amountFormat = PreparedNumberFormat(AmountFormat);
    context_.db = &SharedDb();
    PictureLoad logo;
    if (IsStatementKind(pbRegim)) {
        context_.pbDateFrom = pbDateFrom;
        context_.pbDateTo = pbDateTo;
        logo = ReadPicture(LogoPath());
        context_.Logo = logo.picture;
        records_ = RenderStatementRecords(context_, RecordKeys, RecordNames);
    } else {
        records_ = RenderPreviewRecords(context_, pbKey, RecordKeys, RecordNames);
    }
    picDoc->invalidate();

    UpdateNavigation();
    ShowPageNumber();
    ShowPageSize();
    updatePrintButton();
    // The reports wait until the page view and the buttons are set, because each box holds up the
    // rest of the load until it is answered.
    const QString refused = RefusedBarcodesReport(context_.lists, records_, pbRegim);
    if (!refused.isEmpty())
        MsgBox(refused, Vb::OKOnly | Vb::Exclamation);
    QStringList pictures = context_.pictures.problems();
    // A logo that failed to load is mentioned only if the rendered pages place pictures, and then
    // ahead of the other problems.
    if (!logo.problem.isEmpty() && PlacesPictures(context_.lists))
        pictures.prepend(PictureProblemLine(LogoPath(), logo.problem));
    if (!pictures.isEmpty())
        MsgBox(PicturesReport(pictures), Vb::OKOnly | Vb::Exclamation);
}

void frmPreviewNew::Form_Activate()
{
    // Form_Load sets the flag, so the zoom is applied once per load and coming back to the window
    // later changes nothing.
    if (!FirstActivation)
        return;
    ApplyZoom();
    FirstActivation = false;
}

void frmPreviewNew::Form_Unload()
{
    context_.lists.clear();
    context_.pictures.clear();
    picDoc->invalidate();
}

void frmPreviewNew::DrawPage(long page)
{
    picDoc->showPage(page, ZoomFactor);
    ShowPageNumber();
}

void frmPreviewNew::updatePrintButton() { cmdPrint->setEnabled(!pn && PageCount() > 0); }

void frmPreviewNew::cmdPrint_Click()
{
    if (pn || PageCount() < 1)
        return;
    CommonDlg dlg(this);
    dlg.CancelError = true;
    dlg.DialogTitle = QStringLiteral("Print");
    dlg.FLAGS = PrintFlags::NoSelection;
    dlg.FromPage = 1;
    dlg.ToPage = int(PageCount());
    dlg.Copies = 1;
    dlg.Min = 1;
    dlg.Max = int(PageCount());
    if (!dlg.ShowPrinter() || dlg.FLAGS == 0)
        return;
    PrintChosen(dlg.FLAGS, dlg.FromPage, dlg.ToPage, dlg.Copies);
}

void frmPreviewNew::PrintChosen(long flags, long fromPage, long toPage, int copies)
{
    if (pn)
        return;
    const PrintPageRange range = PrintCommandRange(flags, fromPage, toPage, PageCount());
    AppPrinter().setCopyCount(PrintCopies(copies));
    PrintPages(range.from, range.to);
}

void frmPreviewNew::PrintPages(long fromPage, long toPage)
{
    if (pn)
        return;
    pn = true;
    updatePrintButton();
    QPrinter& printer = AppPrinter();
    // Positions are from the paper's corner: the printer's margins must not move them.
    const bool fullPage = printer.fullPage();
    printer.setFullPage(true);
    // The job is named for its documents; the application's printer keeps no name of its own.
    const QString docName = printer.docName();
    printer.setDocName(PrintJobName(pbRegim, PrintNames.isEmpty() ? QStringList{context_.DocumentNumber} : PrintNames));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = PrintPreviewPages(printer, context_.lists, fromPage, toPage);
    QGuiApplication::restoreOverrideCursor();
    printer.setFullPage(fullPage);
    printer.setDocName(docName);
    if (!printed)
        ShowErrorBox(QStringLiteral("The printer could not be started."));
    tellPaintingProblems();
}

QStringList frmPreviewNew::paintingProblems() const
{
    QStringList lines = context_.pictures.paintingProblems();
    // The statement logo is held in the context itself, not among its pictures, so it has to be
    // asked for separately.
    const QString logo = IsStatementKind(pbRegim) ? PaintingProblem(context_.Logo) : QString();
    if (!logo.isEmpty())
        lines.prepend(PictureProblemLine(LogoPath(), logo));
    return lines;
}

void frmPreviewNew::hideOptions()
{
    optionsFrame->hide();
    // Showing the options gave the default button to OK, so closing them must give it back to
    // Print.
    cmdPrint->setDefault(true);
}

void frmPreviewNew::cmdPrintOptions_Click()
{
    // A second click closes the frame and drops what was typed, as the boxes are filled from
    // settings at each opening.
    if (!optionsFrame->isHidden()) {
        hideOptions();
        return;
    }
    const bool landscape = AppPrinter().pageLayout().orientation() == QPageLayout::Landscape;
    // The second value is the width left beside the template: a page of 11900 with a left margin
    // of 500 and a template of 10000 gives 1400.
    optionsFrame->fill(settings, double(PageWidth) - settings.LeftMargin - context_.TemplateWidth, landscape);
    optionsFrame->adjustSize();
    optionsFrame->raise();
    optionsFrame->show();
    // Enter in the frame's boxes answers the frame, not Print.
    optionsFrame->OKButton->setDefault(true);
    optionsFrame->txtTop->setFocus();
}

void frmPreviewNew::OKButton_Click()
{
    const PrintOptionsEntry entry = optionsFrame->entry();
    QPrinter& printer = AppPrinter();
    // Works on a copy of the layout, so the paper size for the new orientation is known while the
    // printer keeps the old one. A refused entry or a failed write then returns with the printer,
    // the pages and the open frame as they were.
    QPageLayout chosen = printer.pageLayout();
    chosen.setOrientation(entry.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF paper = chosen.fullRect(QPageLayout::Point);
    const PrintOptionsResult result =
        ApplyPrintOptions(settings, entry, std::lround(paper.width() * 20), std::lround(paper.height() * 20));
    if (!result.refusal.isEmpty()) {
        MsgBox(result.refusal, Vb::OKOnly | Vb::Exclamation);
        return;
    }
    const QString ini = MainIniPath();
    // Must succeed before the reload, because Form_Load takes its settings from this file, not
    // from result.
    if (!WritePreviewPrinterSettings(ini, result.settings)) {
        ShowErrorBox(QStringLiteral("The print options could not be stored in \"%1\".").arg(QDir::toNativeSeparators(ini)));
        return;
    }
    printer.setPageOrientation(chosen.orientation());
    hideOptions();

    // Rendered again from the settings just stored: page 1 at 100 %.
    Form_Unload();
    try {
        Form_Load();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
    // The window is already active, so no activation would follow by itself; calling the handler
    // here applies the zoom, also after a failed load.
    FirstActivation = true;
    Form_Activate();
}

void frmPreviewNew::CancelButton_Click() { hideOptions(); }

void frmPreviewNew::cmdExport_Click()
{
    // Override cursors stack, so each set needs exactly one restore. The guard does it when an
    // error skips the normal restore; clearing the flag after that restore keeps it from happening
    // twice.
    struct PointerGuard {
        bool set = false;
        ~PointerGuard()
        {
            if (set)
                QGuiApplication::restoreOverrideCursor();
        }
    } pointer;
    try {
        CommonDlg dlg(this);
        dlg.DialogTitle = QStringLiteral("Save document as jpg file");
        dlg.CancelError = false;
        dlg.Filter = QStringLiteral("Image JPG Files (*.jpg)|*.jpg");
        dlg.InitialDir = ProgramFolder();
        dlg.DefaultExt = QStringLiteral("jpg");
        dlg.FileName = ExportFileName(pbRegim, context_.DocumentNumber) + QStringLiteral(".jpg");
        // FileName is filled in beforehand, so an empty name alone would not show a cancel; flags
        // still at 0 do.
        dlg.FLAGS = 0;
        dlg.ShowSave();
        const QString file = dlg.FileName;
        if (file.isEmpty() || dlg.FLAGS == 0)
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        pointer.set = true;
        // Lets the area under the closed dialog repaint before the long work, while holding back
        // clicks and keys that could start another command.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        // The whole page box at the current zoom, scrolled-out parts included.
        const QImage page = PreviewPageImage(context_.lists, CurrentPage, ZoomFactor, pageBoxSize(), screenDpi(), screenDpi());
        cJpeg jpeg;
        jpeg.Quality(90);
        jpeg.SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
        long saved = jpeg.SampleHDC(page, page.width(), page.height(), 0, 0);
        if (saved == 0) {
            // A nonzero result means failure. The old file is deleted only once the image has been
            // taken over, so a failure before that leaves it untouched.
            DeleteFileIfExists(file);
            saved = jpeg.SaveFile(file);
        }
        QGuiApplication::restoreOverrideCursor();
        pointer.set = false;
        if (saved != 0)
            MsgBox(QStringLiteral("The page could not be saved as \"%1\".").arg(QDir::toNativeSeparators(file)),
                   Vb::OKOnly | Vb::Exclamation);
        tellPaintingProblems();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

// Passes on all records of the window, unlike the export, which saves only the page shown.
void frmPreviewNew::cmdEmail_Click()
{
    // The window's own records: another window may have refilled the shared lists meanwhile.
    PrintKeys = RecordKeys;
    PrintNames = RecordNames;
    sendByEmail(pbRegim, RecordKeys, RecordNames, QDate(), QDate());
}
