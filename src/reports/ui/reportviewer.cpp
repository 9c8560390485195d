/*
 * Shows a finished report in a modal window and sends its pages to a printer or a PDF file. The
 * window's constructor lays the report out once for the paper of the printer it is given; paging,
 * zooming, printing and exporting all read that one set of pages. ShowPage and SetZoom are the two
 * ways to change what is on screen: each clamps its value, writes it back to its box, resizes the
 * page box and asks for a repaint. Screen, printer and PDF share DrawReportPage, the screen at the
 * current zoom and the other two at scale 1. The window refers to the caller's printer, which must
 * therefore outlive it.
 */
#include "reportviewer.h"

#include "core/base/values.h"

#include "printercontrol.h"
#include "reportdrawing.h"
#include "core/base/presenter.h"
#include "core/base/replacingfile.h"
#include "core/base/twips.h"
#include "core/ui/appprinter.h"
#include "core/ui/commondlg.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The zoom is a factor, not a percentage: 0.1 is shown as 10% and 4 as 400%.
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 4;
// Both entries are matched by their text in zoomChosen, so the list and the comparison must use
// the same constants.
const QString PageWidthEntry = QStringLiteral("Page Width");
const QString WholePageEntry = QStringLiteral("Whole Page");

// A printer a job can reach: a system printer, or a file the printer writes to.
bool canPrint(const QPrinter& printer)
{
    return !printer.outputFileName().isEmpty() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

// The page box: the current page on white paper at the window's zoom.
class ReportPageBox : public QWidget {
public:
    explicit ReportPageBox(ReportViewer* viewer) : QWidget(viewer), viewer_(viewer)
    {
        setObjectName("picDoc");
        // Qt no longer clears the background with this set, so paintEvent has to cover the whole
        // box itself; its white fill does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        DrawReportPage(p, viewer_->pages_.lists, viewer_->page_, viewer_->zoom_);
    }

private:
    ReportViewer* viewer_;
};

// The paper size in twips. When the printer reports no usable size, the defaults of
// ReportPageSetup stand.
ReportPageSetup ReportPaper(const QPrinter& printer)
{
    ReportPageSetup setup;
    // fullRect already follows the orientation, so only the default size below needs swapping for
    // landscape. A point is 20 twips: Letter paper of 612 by 792 points becomes 12240 by 15840.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    if (paper.width() > 0 && paper.height() > 0) {
        setup.PaperWidth = paper.width() * 20;
        setup.PaperHeight = paper.height() * 20;
    } else if (printer.pageLayout().orientation() == QPageLayout::Landscape) {
        std::swap(setup.PaperWidth, setup.PaperHeight);
    }
    return setup;
}

ReportViewer::ReportViewer(QWidget* owner, ReportDesign design, const ReportDataSource& data, QPrinter& printer)
    : QDialog(owner), design_(std::move(design)), printer_(printer), setup_(ReportPaper(printer))
{
    // Reads design_ and not design, which was moved from above. This must come before ShowPage,
    // which needs the page count.
    pages_ = LayOutReport(design_, data, setup_, ReportTextMeasurer());
    setObjectName("ReportViewer");
    setWindowTitle(design_.Caption.isEmpty() ? design_.Name : design_.Caption);
    setModal(true);
    buildControls();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // At most nine tenths of the screen's width, less when the page at full size plus 80 pixels is
    // narrower. On a screen 1920 pixels wide the limit is 1728.
    resize(std::min(room.width() * 9 / 10, TwipsToPixels(paperWidth()) + 80), room.height() * 9 / 10);
    ShowPage(1);
}

ReportViewer::~ReportViewer() = default;

double ReportViewer::paperWidth() const { return setup_.PaperWidth; }
double ReportViewer::paperHeight() const { return setup_.PaperHeight; }

void ReportViewer::buildControls()
{
    auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        // Without this, Enter in the page or zoom box could also press one of the dialog's
        // buttons.
        b->setAutoDefault(false);
        return b;
    };
    cmdFirst = button("cmdFirst", "|<", "First page");
    cmdPrevious = button("cmdPrevious", "<", "Previous page");
    txtPage = new QLineEdit(this);
    txtPage->setObjectName("txtPage");
    txtPage->setAlignment(Qt::AlignRight);
    txtPage->setMaximumWidth(TwipsToPixels(900));
    lblPages = new QLabel(this);
    lblPages->setObjectName("lblPages");
    cmdNext = button("cmdNext", ">", "Next page");
    cmdLast = button("cmdLast", ">|", "Last page");
    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName("cmbZoom");
    cmbZoom->setEditable(true);
    // A typed zoom such as 85% is used but not added to the list.
    cmbZoom->setInsertPolicy(QComboBox::NoInsert);
    for (int z : {50, 75, 100, 125, 150, 200})
        cmbZoom->addItem(QString::number(z) + QLatin1Char('%'));
    cmbZoom->addItem(PageWidthEntry);
    cmbZoom->addItem(WholePageEntry);
    cmdPrint = button("cmdPrint", "&Print...", "Print the report");
    cmdExport = button("cmdExport", "Save as P&DF...", "Save the report as a PDF file");
    cmdClose = button("cmdClose", "&Close", "Close the report");

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFirst, cmdPrevious, txtPage, lblPages, cmdNext, cmdLast})
        bar->addWidget(w);
    bar->addSpacing(TwipsToPixels(300));
    bar->addWidget(cmbZoom);
    bar->addStretch(1);
    bar->addWidget(cmdPrint);
    bar->addWidget(cmdExport);
    bar->addWidget(cmdClose);

    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollArea->setBackgroundRole(QPalette::Dark);
    picDoc = new ReportPageBox(this);
    // The scroll area takes over the page box as its child. It is not told to resize its widget,
    // so the size set by fitPageBox holds.
    scrollArea->setWidget(picDoc);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scrollArea, 1);

    connect(cmdFirst, &QPushButton::clicked, this, [this] { ShowPage(1); });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { ShowPage(pages_.PageCount); });
    connect(txtPage, &QLineEdit::returnPressed, this, [this] { pageTyped(); });
    // Enter raises both signals, so pageTyped runs twice; the second run finds the page already
    // shown and only rewrites the number. Leaving the box raises this one alone.
    connect(txtPage, &QLineEdit::editingFinished, this, [this] { pageTyped(); });
    connect(cmbZoom, &QComboBox::activated, this, [this] { zoomChosen(); });
    connect(cmbZoom->lineEdit(), &QLineEdit::returnPressed, this, [this] { zoomChosen(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Setting the index by code does not raise activated, so zoomChosen does not run here; the
    // first ShowPage gives the page box its size.
    cmbZoom->setCurrentIndex(cmbZoom->findText("100%"));
}

void ReportViewer::ShowPage(long page)
{
    // Callers may pass any number: page_ - 1 on the first page stays at 1, and 99 in a report of
    // 12 pages gives 12. The inner max keeps the upper bound at 1 for a report without pages, as
    // clamp needs bounds in order.
    page_ = std::clamp(page, 1L, std::max(1L, pages_.PageCount));
    txtPage->setText(QString::number(page_));
    lblPages->setText(QStringLiteral("of %1").arg(pages_.PageCount));
    cmdFirst->setEnabled(page_ > 1);
    cmdPrevious->setEnabled(page_ > 1);
    cmdNext->setEnabled(page_ < pages_.PageCount);
    cmdLast->setEnabled(page_ < pages_.PageCount);
    fitPageBox();
    scrollArea->verticalScrollBar()->setValue(0);
    picDoc->update();
}

// Text that is no number, or the page already shown, only restores the box, so the view keeps its
// scroll position.
void ReportViewer::pageTyped()
{
    bool ok = false;
    const long typed = txtPage->text().trimmed().toLong(&ok);
    if (ok && typed != page_)
        ShowPage(typed);
    else
        txtPage->setText(QString::number(page_));
}

void ReportViewer::SetZoom(double z)
{
    zoom_ = std::clamp(z, MinZoom, MaxZoom);
    // The box shows a rounded percentage while zoom_ keeps the exact factor: 33.3% is drawn at
    // 0.333 and shown as 33%. This also replaces a chosen "Page Width", so the fit is worked out
    // once and does not follow later resizing.
    cmbZoom->setEditText(QString::number(std::lround(zoom_ * 100)) + QLatin1Char('%'));
    fitPageBox();
    picDoc->update();
}

void ReportViewer::zoomChosen()
{
    const QString text = cmbZoom->currentText().trimmed();
    const QSize room = scrollArea->viewport()->size();
    if (text == PageWidthEntry) {
        // Fits the page into the viewport less 8 pixels: a viewport of 608 and a page 800 pixels
        // wide at full size give 600 / 800, or 75%.
        SetZoom((room.width() - 8) / double(TwipsToPixels(paperWidth())));
        return;
    }
    if (text == WholePageEntry) {
        // The smaller of the two ratios is the one at which both width and height fit.
        SetZoom(std::min((room.width() - 8) / double(TwipsToPixels(paperWidth())),
                         (room.height() - 8) / double(TwipsToPixels(paperHeight()))));
        return;
    }
    // The percentage in the person's form ("66,5" under de_DE).
    const std::optional<double> percent = ParseNumber(QString(text).remove(QLatin1Char('%')).trimmed());
    if (percent && *percent > 0)
        SetZoom(*percent / 100);
    else
        SetZoom(zoom_); // not a number: the zoom stays
}

void ReportViewer::fitPageBox()
{
    picDoc->resize(TwipsToPixels(paperWidth() * zoom_), TwipsToPixels(paperHeight() * zoom_));
}

// Home and End turn pages only with Ctrl. Other keys go on to QDialog, which closes the window on
// Escape.
void ReportViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: ShowPage(page_ + 1); return;
    case Qt::Key_PageUp: ShowPage(page_ - 1); return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            ShowPage(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            ShowPage(pages_.PageCount);
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

void ReportViewer::cmdPrint_Click()
{
    if (!canPrint(printer_)) {
        MsgBox("No printer is installed, so the report cannot be printed. Save it as PDF instead.");
        return;
    }
    const int last = int(std::max(1L, pages_.PageCount));
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle("Print");
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // The dialog works on printer_ itself, which keeps its settings between prints, so range and
    // limits are set afresh each time.
    dialog.setMinMax(1, last);
    dialog.setFromTo(1, last);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return;
    long from = 1;
    long to = pages_.PageCount;
    if (printer_.printRange() == QPrinter::PageRange) {
        // A range entered backwards, such as 5 to 2, prints pages 2 to 5.
        from = std::min(printer_.fromPage(), printer_.toPage());
        to = std::max(printer_.fromPage(), printer_.toPage());
    }
    if (!PrintReportPages(printer_, pages_, from, to, std::max(1, printer_.copyCount())))
        MsgBox("The report could not be printed on " +
               (printer_.printerName().isEmpty() ? printer_.outputFileName() : printer_.printerName()) + ".");
}

void ReportViewer::cmdExport_Click()
{
    CommonDlg dlg(this);
    dlg.DialogTitle = "Save Report As PDF";
    dlg.Filter = "PDF Files (*.pdf)|*.pdf";
    dlg.DefaultExt = "pdf";
    dlg.FileName = (design_.Caption.isEmpty() ? QStringLiteral("Report") : design_.Caption) + ".pdf";
    if (!dlg.ShowSave() || dlg.FileName.isEmpty())
        return;
    QString error;
    if (!WriteReportPdf(dlg.FileName, pages_, printer_.pageLayout(), &error))
        MsgBox(error, Vb::OKOnly, "Error Message");
}

// Prints pages from to to, cut to the pages that exist. An empty range counts as success and
// starts no job; false means the job could not begin, continue or end.
bool PrintReportPages(QPrinter& printer, const ReportPages& pages, long from, long to, int copies)
{
    from = std::max(1L, from);
    to = std::min(to, pages.PageCount);
    if (from > to)
        return true;
    printer.setFullPage(true); // records are placed from the paper's corner
    // Where the printer cannot make copies itself (PDF), the job holds them.
    const int runs = printer.supportsMultipleCopies() ? 1 : std::max(1, copies);
    // The loop below repeats the pages, so the printer must not multiply them again. Three copies
    // of pages 2 to 3 come out as 2, 3, 2, 3, 2, 3.
    if (runs > 1)
        printer.setCopyCount(1);
    printer.setDocName(pages.title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    bool first = true;
    for (int copy = 0; copy < runs; ++copy) {
        for (long page = from; page <= to; ++page) {
            // Beginning the painter already opened the first sheet, so a new page is asked for
            // only before the later ones, including the first page of each further copy.
            if (!first && !printer.newPage())
                return false;
            first = false;
            DrawReportPage(painter, pages.lists, page, 1);
        }
    }
    return painter.end();
}

// Writes every page to path and returns false with the file's message in error, which may be null.
// Unlike printing, a report without pages still gives one page.
bool WriteReportPdf(const QString& path, const ReportPages& pages, const QPageLayout& layout, QString* error)
{
    ReplacingFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The block ends the painter and then the writer before commit, because the end of a PDF
        // is written only when painting finishes.
        QPdfWriter pdf(&file);
        pdf.setResolution(1200);
        pdf.setCreator(QGuiApplication::applicationName());
        pdf.setTitle(pages.title);
        // Zero margins put the origin at the paper's corner, as setFullPage does for printing.
        pdf.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0)));
        QPainter painter(&pdf);
        for (long page = 1; page <= std::max(1L, pages.PageCount); ++page) {
            if (page > 1)
                pdf.newPage();
            DrawReportPage(painter, pages.lists, page, 1);
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Returns only when the window is closed, so data and printer need to live no longer than this
// call.
void ShowReport(QWidget* owner, const ReportDesign& design, const ReportDataSource& data, QPrinter& printer)
{
    ReportViewer viewer(owner, design, data, printer);
    viewer.exec();
}

void ShowReport(QWidget* owner, const ReportDesign& design, const ReportDataSource& data)
{
    // Held here for the whole call, since the window uses its printer until it closes.
    PrinterControl printer(AppPrinter());
    ShowReport(owner, design, data, printer.printer());
}
