/*
 * Shows a fixed-layout document page by page and sends it on to the printer, an HTML file or
 * e-mail. The caller's kind, keys and dates are read in Form_Load, which builds all pages into
 * model_; painting and printing then work from those same lists. Export and e-mail hand over the
 * kind and keys instead of the built pages. Form_Load has to run before the first activation,
 * which applies the zoom, and Form_Unload empties the lists again.
 */
#include "frmpreview.h"

#include "printjobs.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/exportfilename.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/shareddb.h"
#include "core/ui/appprinter.h"
#include "core/ui/commondlg.h"
#include "core/ui/openers.h"
#include "fixedprint/fixedpreviewload.h"
#include "printing/previewcontrols.h"
#include "printing/render/pagedrawing.h"
#include "printing/render/printjobname.h"
#include "printing/render/pictureloader.h"
#include "printing/ui/frmpreviewnew.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <cmath>

namespace {

// Override cursors form a stack, so each set needs its restore; the destructor provides it also
// when loading or printing throws.
struct WaitPointer {
    WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

frmPreview::frmPreview(QWidget* parent) : PreviewWindowBase(parent, "lblZoom")
{
    setObjectName(QStringLiteral("frmPreview"));
    lblZoom = zoomLabel();
    cmdExport = stripButton("cmdExport", QStringLiteral("&Export to html"), QString());
    // Position 0 puts the export button in front of what the base class already placed in the bar;
    // the other three go to its end.
    commandBar()->insertWidget(0, cmdExport);
    cmdPrint = stripButton("cmdPrint", QStringLiteral("Print"), QStringLiteral("Print"));
    cmdEmail = stripButton("cmdEmail", QStringLiteral("Send Email"), QStringLiteral("Send Email"));
    cmdClose = stripButton("cmdClose", QStringLiteral("Exit"), QStringLiteral("Exit"));
    for (QPushButton* b : {cmdPrint, cmdEmail, cmdClose})
        commandBar()->addWidget(b);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(7);
    lblRecord->setFont(small);
    lblPageSize->setFont(small);
    // The viewer gets the address of the lists, not a copy. It stays valid because model_ is a
    // member that later loads assign over instead of replacing.
    picDoc->setLists(&model_.Lists);

    connect(cmdPrint, &QPushButton::clicked, this, &frmPreview::cmdPrint_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmPreview::cmdExport_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmPreview::cmdEmail_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same

    model_.Measurer = &measurer_;
    resize(TwipsToPixels(8700), TwipsToPixels(6156));
}

frmPreview::~frmPreview() = default;

frmPreview::PageFrame frmPreview::pageFrame() const
{
    return {model_.PageWidth, model_.PageHeight, model_.LeftMargin, model_.TopMargin};
}

// The kind, keys and dates must be set beforehand. Paper size, logo, number formats and section
// all go into the model before the pages are built, because the layout draws on them.
void frmPreview::Form_Load()
{
    // A kind without a layout is refused before anything else runs.
    if (const QString refusal = FixedPreviewRefusal(pbRegim); !refusal.isEmpty())
        throw AppError(5, refusal);

    // Assigning a fresh model drops the pages of an earlier load, and with them the measurer,
    // which therefore has to be set again.
    model_ = FixedPageModel();
    model_.Measurer = &measurer_;
    forgetToldPaintings();
    resetZoomAndPage();
    PageCount = 0;
    FirstActivate = true;

    // The paper of the application's printer in portrait, as every job prints.
    QPageLayout paper = AppPrinter().pageLayout();
    // This turns a local copy of the layout; the printer's own orientation is left alone.
    paper.setOrientation(QPageLayout::Portrait);
    // In millimetres: the points of a QPageLayout are whole, which makes A4 20.99 cm wide.
    const QRectF full = paper.fullRect(QPageLayout::Millimeter);
    // Twips are 1440 to the inch of 25.4 mm: A4 at 210 x 297 mm gives 11906 x 16838.
    model_.PageWidth = std::lround(full.width() * 1440 / 25.4);
    model_.PageHeight = std::lround(full.height() * 1440 / 25.4);
    const PictureLoad logo = ReadPicture(LogoPath());
    model_.Logo = logo.picture;
    model_.Amounts = PreparedNumberFormat(AmountFormat);
    model_.Prices = PreparedNumberFormat(PriceFormat);
    model_.Section = pbRegim;

    // In label mode no pages are built here and drawPage() paints nothing, so export and e-mail
    // are hidden.
    const bool labels = LabelMode();
    cmdEmail->setVisible(!labels);
    cmdExport->setVisible(!labels);
    if (!labels) {
        // The block ends the wait pointer before any message box further down can open.
        WaitPointer wait;
        LoadFixedPreviewPages(model_, SharedDb(), pbRegim, PrintKeys, pbDateFrom, pbDateTo);
    }
    PageCount = model_.BuildPage;
    picDoc->setLists(&model_.Lists);
    cmdPrint->setEnabled(PageCount > 0);
    UpdateNavigation();
    ShowPageNumber();
    ShowPageSize();
    // A logo that could not be read is reported only if the built pages place pictures; otherwise
    // the user would be told of something the document does not show.
    if (!logo.problem.isEmpty() && PlacesPictures(model_.Lists))
        MsgBox(PicturesReport({PictureProblemLine(LogoPath(), logo.problem)}), Vb::OKOnly | Vb::Exclamation);
}

void frmPreview::Form_Activate()
{
    if (!FirstActivate)
        return;
    // Cleared before the zoom is applied, so an activation arriving meanwhile does not repeat it.
    // Later activations leave the user's zoom as it is.
    FirstActivate = false;
    ApplyZoom();
}

void frmPreview::Form_Unload()
{
    // The viewer still points at these lists, so they are emptied in place and it is told to
    // invalidate.
    model_.Lists.clear();
    model_.Logo = Picture();
    picDoc->invalidate();
}

void frmPreview::drawPage(long page)
{
    if (!LabelMode())
        RenderPreviewPage(page);
}

void frmPreview::RenderPreviewPage(long page)
{
    picDoc->showPage(page, Zoom);
    ShowPageNumber();
}

void frmPreview::cmdPrint_Click()
{
    if (PageCount < 1)
        return; // no pages, no job
    CommonDlg dlg(this);
    dlg.DialogTitle = QStringLiteral("Print");
    dlg.CancelError = true;
    dlg.FLAGS = PrintFlags::NoSelection;
    dlg.FromPage = 1;
    dlg.ToPage = int(PageCount);
    dlg.Copies = 1;
    dlg.Min = 1;
    dlg.Max = int(PageCount);
    // Either sign ends the command without printing: a false result or flags left at 0.
    if (!dlg.ShowPrinter() || dlg.FLAGS == 0)
        return;
    PrintChosen(dlg.FLAGS, dlg.FromPage, dlg.ToPage, dlg.Copies);
}

void frmPreview::PrintChosen(long flags, long fromPage, long toPage, int copies)
{
    const PrintPageRange range = PrintCommandRange(flags, fromPage, toPage, PageCount);
    // An empty range comes back with from above to, and nothing is printed.
    if (range.from > range.to)
        return;
    PrintPages(range.from, range.to, PrintCopies(copies));
}

// Returns true when every copy went out and also when there was nothing to print; false only after
// the error box has been shown.
bool frmPreview::PrintPages(long fromPage, long toPage, int copies)
{
    if (PageCount < 1 || fromPage > toPage)
        return true;
    // A copy count of 0 or less prints one copy.
    const int wanted = std::max(1, copies);
    int done = 0;
    {
        // The block restores the normal pointer before the messages below appear.
        WaitPointer wait;
        const QString job = PrintJobName(pbRegim, PrintNames.isEmpty() ? QStringList{model_.DocNumber} : PrintNames);
        // Each copy is a print job of its own, and the result is the number completed. With 3
        // wanted and 1 done, the box says printing stopped after 1 of 3 copies; with 0 done, that
        // the printer could not be started.
        done = PrintCopiesAsJobs(AppPrinter(), wanted, [&](QPrinter& printer) {
            printer.setDocName(job);
            return PrintPreviewPages(printer, model_.Lists, fromPage, toPage);
        });
    }
    tellPaintingProblems();
    if (done == wanted)
        return true;
    ShowErrorBox(done == 0 ? QStringLiteral("The printer could not be started.")
                           : QStringLiteral("Printing stopped after %1 of %2 copies: the printer failed.").arg(done).arg(wanted));
    return false;
}

// Covers problems that show up only when the logo is painted; those of reading the file are
// reported by Form_Load.
QStringList frmPreview::paintingProblems() const
{
    const QString logo = PaintingProblem(model_.Logo);
    return logo.isEmpty() ? QStringList() : QStringList{PictureProblemLine(LogoPath(), logo)};
}

void frmPreview::cmdExport_Click()
{
    try {
        CommonDlg dlg(this);
        dlg.DialogTitle = QStringLiteral("Save document as html file");
        dlg.CancelError = false;
        dlg.Filter = QStringLiteral("HTML Files (*.htm)|*.htm");
        dlg.InitialDir = ProgramFolder();
        dlg.DefaultExt = QStringLiteral("htm");
        dlg.FileName = ExportFileName(pbRegim, model_.DocNumber);
        // The flags go in as 0 and are tested after the dialog: still 0, or an empty file name,
        // means nothing was chosen.
        dlg.FLAGS = 0;
        dlg.ShowSave();
        const QString file = dlg.FileName;
        if (file.isEmpty() || dlg.FLAGS == 0)
            return;
        OpenRequest request{OpenerKind::HtmlExport, -1, false, {}};
        QVariantList keys;
        for (const long key : std::as_const(PrintKeys)) // as the list stands now
            keys << qlonglong(key);
        // Only a statement has a period. Other kinds pass null dates, so values left in pbDateFrom
        // and pbDateTo do not travel with the request.
        const bool statement = FixedPreviewKindOf(pbRegim) == FixedPreviewKind::Statement;
        request.presets.insert(QString::fromLatin1(Preset::DocumentKind), pbRegim);
        request.presets.insert(QString::fromLatin1(Preset::Keys), keys);
        request.presets.insert(QString::fromLatin1(Preset::DateFrom), statement ? pbDateFrom : QDate());
        request.presets.insert(QString::fromLatin1(Preset::DateTo), statement ? pbDateTo : QDate());
        request.presets.insert(QString::fromLatin1(Preset::ExportPath), file);
        // Lasts until the window has been opened. If that throws, the pointer is restored before
        // the handler shows its box.
        WaitPointer wait;
        OpenWindow(request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void frmPreview::cmdEmail_Click()
{
    // The period goes along under the same rule as in the export.
    const bool statement = FixedPreviewKindOf(pbRegim) == FixedPreviewKind::Statement;
    sendByEmail(pbRegim, PrintKeys, PrintNames, statement ? pbDateFrom : QDate(), statement ? pbDateTo : QDate());
}
