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

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {

// Screen dots per inch, as the twips of window sizes convert.
double screenDpi() { return 1440.0 / PixelsToTwips(1); }

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- the page box

PreviewPageBox::PreviewPageBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPageBox::setLists(const PreviewLists* lists)
{
    lists_ = lists;
    invalidate();
}

void PreviewPageBox::showPage(long page, double zoom)
{
    if (page != page_ || zoom != zoom_)
        cached_ = false;
    page_ = page;
    zoom_ = zoom;
    update();
}

void PreviewPageBox::invalidate()
{
    cached_ = false;
    update();
}

void PreviewPageBox::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (!cached_ || cache_.size() != pixels) {
        cache_ = QPixmap(pixels);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(palette().color(QPalette::Base));
        if (lists_) {
            QPainter painter(&cache_);
            SetTwipsScale(painter, zoom_, screenDpi(), screenDpi());
            DrawPreviewPage(painter, *lists_, page_, zoom_);
        }
        cached_ = true;
    }
    QPainter(this).drawPixmap(0, 0, cache_);
}

// ---- the window

frmPreviewNew::frmPreviewNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreviewNew"));
    setWindowTitle(QStringLiteral("Preview"));

    picControl = new QWidget(this);
    picControl->setObjectName(QStringLiteral("picControl"));
    auto* bar = new QHBoxLayout(picControl);
    bar->setContentsMargins(4, 4, 4, 4);
    lblView = new QLabel(QStringLiteral("Zoom"), picControl);
    lblView->setObjectName(QStringLiteral("lblView"));
    cboZoom = new QComboBox(picControl);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(true);
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    cboZoom->lineEdit()->installEventFilter(this);
    bar->addWidget(lblView);
    bar->addWidget(cboZoom);
    const char* navNames[] = {"cmdNavigate_0", "cmdNavigate_1", "cmdNavigate_2", "cmdNavigate_3"};
    const char* navTexts[] = {"<<", "<", ">", ">>"};
    const char* navTips[] = {"View first page", "View previous page", "View next page", "View last page"};
    for (int i = 0; i < 4; ++i) {
        cmdNavigate[i] = button(picControl, navNames[i], QString::fromLatin1(navTexts[i]), QString::fromLatin1(navTips[i]));
        cmdNavigate[i]->setMaximumWidth(TwipsToPixels(600));
        connect(cmdNavigate[i], &QPushButton::clicked, this, [this, i] { cmdNavigate_Click(i); });
        bar->addWidget(cmdNavigate[i]);
        if (i == 1) {
            txtPage = new QLineEdit(picControl);
            txtPage->setObjectName(QStringLiteral("txtPage"));
            txtPage->setAlignment(Qt::AlignCenter);
            txtPage->setMaximumWidth(TwipsToPixels(1400));
            txtPage->installEventFilter(this);
            bar->addWidget(txtPage);
        }
    }
    bar->addStretch();
    cmdExport = button(picControl, "cmdExport", QStringLiteral("&Save As jpg"), QString());
    cmdPrintOptions = button(picControl, "cmdPrintOptions", QStringLiteral("Print Options"), QStringLiteral("Print Options"));
    cmdPrint = button(picControl, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print"));
    cmdPrint->setDefault(true);
    cmdEmail = button(picControl, "cmdEmail", QStringLiteral("Send Email"), QStringLiteral("Send Email"));
    cmdClose = button(picControl, "cmdClose", QStringLiteral("Exit"), QStringLiteral("Exit"));
    for (QPushButton* b : {cmdExport, cmdPrintOptions, cmdPrint, cmdEmail, cmdClose})
        bar->addWidget(b);

    picCont = new QWidget(this);
    picCont->setObjectName(QStringLiteral("picCont"));
    picCont->setAutoFillBackground(true);
    QPalette workspace = picCont->palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    picCont->setPalette(workspace);
    picDoc = new PreviewPageBox(picCont);
    picDoc->setObjectName(QStringLiteral("picDoc"));
    picDoc->setLists(&context_.lists);
    hs = new QScrollBar(Qt::Horizontal, picCont);
    hs->setObjectName(QStringLiteral("hs"));
    vs = new QScrollBar(Qt::Vertical, picCont);
    vs->setObjectName(QStringLiteral("vs"));
    cmdDummy = new QPushButton(picCont);
    cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
    cmdDummy->setFocusPolicy(Qt::NoFocus);
    cmdDummy->setAutoDefault(false);
    picCmd = new QWidget(picCont);
    picCmd->setObjectName(QStringLiteral("picCmd"));
    auto* status = new QHBoxLayout(picCmd);
    status->setContentsMargins(4, 0, 4, 0);
    lblRecord = new QLabel(picCmd);
    lblRecord->setObjectName(QStringLiteral("lblRecord"));
    lblPageSize = new QLabel(picCmd);
    lblPageSize->setObjectName(QStringLiteral("lblPageSize"));
    status->addWidget(lblRecord);
    status->addWidget(lblPageSize);
    status->addStretch();
    optionsFrame = new frmPrintOptions(picCont);
    QPalette own = optionsFrame->palette(); // the window's colour, not the workspace's
    own.setColor(QPalette::Window, palette().color(QPalette::Window));
    optionsFrame->setPalette(own);
    optionsFrame->hide();

    connect(cboZoom, qOverload<int>(&QComboBox::activated), this, &frmPreviewNew::cboZoom_Click);
    connect(hs, &QScrollBar::valueChanged, this, &frmPreviewNew::hs_Change);
    connect(vs, &QScrollBar::valueChanged, this, &frmPreviewNew::vs_Change);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPreviewNew::cmdPrint_Click);
    connect(cmdPrintOptions, &QPushButton::clicked, this, &frmPreviewNew::cmdPrintOptions_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmPreviewNew::cmdExport_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmPreviewNew::cmdEmail_Click);
    connect(optionsFrame->OKButton, &QPushButton::clicked, this, &frmPreviewNew::OKButton_Click);
    connect(optionsFrame->CancelButton, &QPushButton::clicked, this, &frmPreviewNew::CancelButton_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    context_.measurer = &measurer_;
    resize(TwipsToPixels(9672), TwipsToPixels(6456));
}

frmPreviewNew::~frmPreviewNew() = default;

void frmPreviewNew::Show(bool modal)
{
    Form_Load();
    if (pbPrint) {
        cmdPrint_Click();
        if (!modal)
            deleteLater();
        return;
    }
    if (modal) {
        exec();
    } else {
        setAttribute(Qt::WA_DeleteOnClose);
        show();
    }
}

void frmPreviewNew::Form_Load()
{
    hideOptions();
    cboZoom->clear();
    cboZoom->addItems(PreviewZoomEntries());
    cboZoom->setCurrentIndex(3); // "100"
    ZoomFactor = 1;
    CurrentPage = 1;
    FirstActivation = true;

    settings = ReadPreviewPrinterSettings(MainIniPath());
    QPrinter& printer = AppPrinter();
    // Kept by the printer for every later window, as the stored choice is.
    printer.setPageOrientation(settings.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    PageWidth = std::lround(paper.width() * 20);
    PageHeight = std::lround(paper.height() * 20);

    if (!keysCopied_) {
        RecordKeys = PrintKeys;
        RecordNames = PrintNames;
        keysCopied_ = true;
    }
    cmdExport->setVisible(!IsLabelKind(pbRegim));

    context_.pbRegim = pbRegim;
    context_.PageHeight = PageHeight;
    context_.TopMargin = settings.TopMargin;
    context_.LeftMargin = settings.LeftMargin;
    context_.BottomMargin = settings.BottomMargin;
    context_.WholeDoc = settings.WholeDoc;
    context_.priceFormat = PreparedNumberFormat(PriceFormat);
    context_.amountFormat = PreparedNumberFormat(AmountFormat);
    context_.db = &SharedDb();
    if (IsStatementKind(pbRegim)) {
        context_.pbDateFrom = pbDateFrom;
        context_.pbDateTo = pbDateTo;
        context_.Logo = LoadPicture(LogoPath());
        records_ = RenderStatementRecords(context_, RecordKeys, RecordNames);
    } else {
        records_ = RenderPreviewRecords(context_, pbKey, RecordKeys, RecordNames);
    }
    picDoc->invalidate();

    UpdateNavigation();
    ShowPageNumber();
    ShowPageSize();
    updatePrintButton();
    const QString refused = RefusedBarcodesReport(context_.lists, records_, pbRegim);
    if (!refused.isEmpty())
        MsgBox(refused, Vb::OKOnly | Vb::Exclamation);
}

void frmPreviewNew::Form_Activate()
{
    if (!FirstActivation)
        return;
    ApplyZoom();
    FirstActivation = false;
}

void frmPreviewNew::Form_Resize()
{
    if (isMinimized())
        return;
    const int top = picControl->sizeHint().height();
    picControl->setGeometry(0, 0, width(), top);
    picCont->setGeometry(0, top, width(), std::max(0, height() - top));
    const int W = picCont->width(), H = picCont->height();
    const int across = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int strip = std::max(across, picCmd->sizeHint().height());
    const int status = std::min(TwipsToPixels(3600), W / 2);
    vs->setGeometry(W - across, 0, across, std::max(0, H - strip));
    picCmd->setGeometry(0, H - strip, status, strip);
    hs->setGeometry(status, H - strip, std::max(0, W - across - status), strip);
    cmdDummy->setGeometry(W - across, H - strip, across, strip);
    optionsFrame->move(TwipsToPixels(120), TwipsToPixels(120));
    CenterPage();
}

void frmPreviewNew::Form_Unload()
{
    context_.lists.clear();
    context_.pictures.clear();
    picDoc->invalidate();
}

void frmPreviewNew::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmPreviewNew::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmPreviewNew::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

bool frmPreviewNew::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter answers the box; it must not reach the default button (Print).
            if (watched == txtPage) {
                txtPage_Enter();
                return true;
            }
            if (watched == cboZoom->lineEdit()) {
                cboZoom_Enter();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPreviewNew::ApplyZoom()
{
    picDoc->hide();
    picDoc->resize(pageBoxSize());
    CenterPage();
    DrawPage(CurrentPage);
    picDoc->show();
}

void frmPreviewNew::CenterPage()
{
    const double contW = PixelsToTwips(picCont->width()), contH = PixelsToTwips(picCont->height());
    const double vsW = PixelsToTwips(vs->width()), hsH = PixelsToTwips(hs->height());
    const PageBoxAxis x = CenterPageAxis(contW, PageWidth * ZoomFactor, vsW, settings.LeftMargin, true);
    const PageBoxAxis y = CenterPageAxis(contH, PageHeight * ZoomFactor, hsH, settings.TopMargin, false);
    const QSignalBlocker hb(hs), vb(vs);
    hs->setEnabled(x.scrolls);
    hs->setRange(0, x.scrolls ? x.maximum : 0);
    hs->setSingleStep(10);
    hs->setPageStep(std::max(1, x.largeChange));
    vs->setEnabled(y.scrolls);
    vs->setRange(0, y.scrolls ? y.maximum : 0);
    vs->setSingleStep(10);
    vs->setPageStep(std::max(1, y.largeChange));
    hs->setValue(0);
    vs->setValue(0);
    picDoc->move(TwipsToPixels(x.position), TwipsToPixels(y.position));
}

void frmPreviewNew::hs_Change(int value)
{
    const double left = ScrolledPagePosition(value, hs->maximum(), settings.LeftMargin, PixelsToTwips(vs->width()));
    picDoc->move(TwipsToPixels(left), picDoc->y());
}

void frmPreviewNew::vs_Change(int value)
{
    const double top = ScrolledPagePosition(value, vs->maximum(), settings.TopMargin, PixelsToTwips(hs->height()));
    picDoc->move(picDoc->x(), TwipsToPixels(top));
}

void frmPreviewNew::DrawPage(long page)
{
    picDoc->showPage(page, ZoomFactor);
    ShowPageNumber();
}

void frmPreviewNew::UpdateNavigation()
{
    cmdNavigate[2]->setEnabled(CurrentPage < PageCount());
    cmdNavigate[3]->setEnabled(CurrentPage < PageCount());
    cmdNavigate[0]->setEnabled(CurrentPage > 1);
    cmdNavigate[1]->setEnabled(CurrentPage > 1);
}

void frmPreviewNew::ShowPageNumber()
{
    txtPage->setText(QStringLiteral("%1 / %2").arg(CurrentPage).arg(PageCount()));
}

void frmPreviewNew::ShowPageSize()
{
    lblRecord->setText(QStringLiteral("Record:"));
    lblPageSize->setText(PageSizeText(PageWidth, PageHeight));
}

void frmPreviewNew::setZoom(double zoom)
{
    if (zoom <= 0)
        return;
    ZoomFactor = zoom;
    ApplyZoom();
}

void frmPreviewNew::cboZoom_Click(int index)
{
    const QString entry = cboZoom->itemText(index);
    const double contW = PixelsToTwips(picCont->width()), contH = PixelsToTwips(picCont->height());
    const double width = FitZoom(contW, PixelsToTwips(vs->width()), settings.LeftMargin, PageWidth);
    const double height = FitZoom(contH, PixelsToTwips(hs->height()), settings.TopMargin, PageHeight);
    if (entry == QLatin1String("Fit Width"))
        setZoom(width);
    else if (entry == QLatin1String("Fit Height"))
        setZoom(height);
    else if (entry == QLatin1String("Fit Page"))
        setZoom(std::min(width, height));
    else if (const double value = entry.toDouble(); value != 0)
        setZoom(value / 100);
}

void frmPreviewNew::cboZoom_Enter()
{
    const std::optional<double> zoom = TypedZoom(cboZoom->currentText());
    if (!zoom)
        return;
    cboZoom->setEditText(QString::number(*zoom));
    setZoom(*zoom / 100);
}

void frmPreviewNew::cmdNavigate_Click(int index)
{
    switch (index) {
    case 0: CurrentPage = 1; break;
    case 1: CurrentPage -= 1; break;
    case 2: CurrentPage += 1; break;
    default: CurrentPage = PageCount(); break;
    }
    CurrentPage = std::clamp(CurrentPage, 1L, std::max(1L, PageCount()));
    UpdateNavigation();
    DrawPage(CurrentPage);
}

void frmPreviewNew::txtPage_Enter()
{
    if (const std::optional<long> page = TypedPage(txtPage->text(), PageCount())) {
        CurrentPage = *page;
        UpdateNavigation();
        DrawPage(CurrentPage);
    } else {
        ShowPageNumber();
    }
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
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = PrintPreviewPages(printer, context_.lists, fromPage, toPage);
    QGuiApplication::restoreOverrideCursor();
    printer.setFullPage(fullPage);
    if (!printed)
        ShowErrorBox(QStringLiteral("The printer could not be started."));
}

QSize frmPreviewNew::pageBoxSize() const
{
    return {std::max(1, TwipsToPixels(PageWidth * ZoomFactor)), std::max(1, TwipsToPixels(PageHeight * ZoomFactor))};
}

void frmPreviewNew::hideOptions()
{
    optionsFrame->hide();
    cmdPrint->setDefault(true);
}

void frmPreviewNew::cmdPrintOptions_Click()
{
    if (!optionsFrame->isHidden()) {
        hideOptions();
        return;
    }
    const bool landscape = AppPrinter().pageLayout().orientation() == QPageLayout::Landscape;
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
    FirstActivation = true;
    Form_Activate();
}

void frmPreviewNew::CancelButton_Click() { hideOptions(); }

void frmPreviewNew::cmdExport_Click()
{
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
        dlg.FLAGS = 0;
        dlg.ShowSave();
        const QString file = dlg.FileName;
        if (file.isEmpty() || dlg.FLAGS == 0)
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        pointer.set = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        // The whole page box at the current zoom, scrolled-out parts included.
        const QImage page = PreviewPageImage(context_.lists, CurrentPage, ZoomFactor, pageBoxSize(), screenDpi(), screenDpi());
        cJpeg jpeg;
        jpeg.Quality(90);
        jpeg.SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
        long saved = jpeg.SampleHDC(page, page.width(), page.height(), 0, 0);
        if (saved == 0) {
            DeleteFileIfExists(file);
            saved = jpeg.SaveFile(file);
        }
        QGuiApplication::restoreOverrideCursor();
        pointer.set = false;
        if (saved != 0)
            MsgBox(QStringLiteral("The page could not be saved as \"%1\".").arg(QDir::toNativeSeparators(file)),
                   Vb::OKOnly | Vb::Exclamation);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void frmPreviewNew::cmdEmail_Click()
{
    // The window's own records: another window may have refilled the shared lists meanwhile.
    PrintKeys = RecordKeys;
    PrintNames = RecordNames;
    OpenRequest request{OpenerKind::EmailDocument, RecordKeys.isEmpty() ? -1 : RecordKeys.first(), false, {}};
    QVariantList keys;
    for (long key : RecordKeys)
        keys << qlonglong(key);
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), pbRegim);
    request.presets.insert(QString::fromLatin1(Preset::Keys), keys);
    request.presets.insert(QString::fromLatin1(Preset::Names), QStringList(RecordNames.begin(), RecordNames.end()));
    request.presets.insert(QString::fromLatin1(Preset::DateFrom), QDate());
    request.presets.insert(QString::fromLatin1(Preset::DateTo), QDate());
    try {
        OpenWindow(request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}
