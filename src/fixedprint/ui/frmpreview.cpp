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
#include "printing/render/pictureloader.h"
#include "printing/ui/frmpreviewnew.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

struct WaitPointer {
    WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

frmPreview::frmPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));

    picControl = new QWidget(this);
    picControl->setObjectName(QStringLiteral("picControl"));
    auto* bar = new QHBoxLayout(picControl);
    bar->setContentsMargins(4, 4, 4, 4);
    cmdExport = button(picControl, "cmdExport", QStringLiteral("&Export to html"), QString());
    bar->addWidget(cmdExport);
    lblZoom = new QLabel(QStringLiteral("Zoom"), picControl);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    cboZoom = new QComboBox(picControl);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(true);
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    cboZoom->lineEdit()->installEventFilter(this);
    bar->addWidget(lblZoom);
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
    cmdPrint = button(picControl, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print"));
    cmdEmail = button(picControl, "cmdEmail", QStringLiteral("Send Email"), QStringLiteral("Send Email"));
    cmdClose = button(picControl, "cmdClose", QStringLiteral("Exit"), QStringLiteral("Exit"));
    for (QPushButton* b : {cmdPrint, cmdEmail, cmdClose})
        bar->addWidget(b);

    picCont = new QWidget(this);
    picCont->setObjectName(QStringLiteral("picCont"));
    picCont->setAutoFillBackground(true);
    QPalette workspace = picCont->palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    picCont->setPalette(workspace);
    picDoc = new PreviewPageBox(picCont);
    picDoc->setObjectName(QStringLiteral("picDoc"));
    picDoc->setLists(&model_.Lists);
    vs = new QScrollBar(Qt::Vertical, picCont);
    vs->setObjectName(QStringLiteral("vs"));
    hs = new QScrollBar(Qt::Horizontal, picCont);
    hs->setObjectName(QStringLiteral("hs"));
    cmdDummy = new QPushButton(QStringLiteral("//"), picCont);
    cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
    cmdDummy->setEnabled(false);
    cmdDummy->setAutoDefault(false);
    picCmd = new QWidget(picCont);
    picCmd->setObjectName(QStringLiteral("picCmd"));
    auto* status = new QHBoxLayout(picCmd);
    status->setContentsMargins(4, 0, 4, 0);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(7);
    lblRecord = new QLabel(picCmd);
    lblRecord->setObjectName(QStringLiteral("lblRecord"));
    lblRecord->setFont(small);
    lblPageSize = new QLabel(picCmd);
    lblPageSize->setObjectName(QStringLiteral("lblPageSize"));
    lblPageSize->setFont(small);
    status->addWidget(lblRecord);
    status->addWidget(lblPageSize);
    status->addStretch();

    connect(cboZoom, qOverload<int>(&QComboBox::activated), this, &frmPreview::cboZoom_Click);
    connect(hs, &QScrollBar::valueChanged, this, &frmPreview::hs_Change);
    connect(vs, &QScrollBar::valueChanged, this, &frmPreview::vs_Change);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPreview::cmdPrint_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmPreview::cmdExport_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmPreview::cmdEmail_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same

    model_.Measurer = &measurer_;
    resize(TwipsToPixels(8700), TwipsToPixels(6156));
}

frmPreview::~frmPreview() = default;

void frmPreview::Show(bool modal)
{
    Form_Load();
    if (pbPrint) {
        // Printed at once: the window is never shown.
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

void frmPreview::Form_Load()
{
    // A kind without a layout is refused before anything else runs.
    if (const QString refusal = FixedPreviewRefusal(pbRegim); !refusal.isEmpty())
        throw AppError(5, refusal);

    model_ = FixedPageModel();
    model_.Measurer = &measurer_;
    cboZoom->clear();
    cboZoom->addItems(PreviewZoomEntries());
    cboZoom->setCurrentIndex(3); // "100"
    Zoom = 1;
    CurrentPage = 1;
    PageCount = 0;
    FirstActivate = true;

    // The paper of the application's printer in portrait, as every job prints.
    QPageLayout paper = AppPrinter().pageLayout();
    paper.setOrientation(QPageLayout::Portrait);
    // In millimetres: the points of a QPageLayout are whole, which makes A4 20.99 cm wide.
    const QRectF full = paper.fullRect(QPageLayout::Millimeter);
    model_.PageWidth = std::lround(full.width() * 1440 / 25.4);
    model_.PageHeight = std::lround(full.height() * 1440 / 25.4);
    model_.Logo = LoadPicture(LogoPath());
    model_.Amounts = PreparedNumberFormat(AmountFormat);
    model_.Prices = PreparedNumberFormat(PriceFormat);
    model_.Section = pbRegim;

    const bool labels = LabelMode();
    cmdEmail->setVisible(!labels);
    cmdExport->setVisible(!labels);
    if (!labels) {
        WaitPointer wait;
        LoadFixedPreviewPages(model_, SharedDb(), pbRegim, PrintKeys, pbDateFrom, pbDateTo);
    }
    PageCount = model_.BuildPage;
    picDoc->setLists(&model_.Lists);
    cmdPrint->setEnabled(PageCount > 0);
    UpdateNavigation();
    ShowPageNumber();
    ShowPageSize();
}

void frmPreview::Form_Activate()
{
    if (!FirstActivate)
        return;
    FirstActivate = false;
    ApplyZoom();
}

void frmPreview::Form_Resize()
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
    CenterPage();
}

void frmPreview::Form_Unload()
{
    model_.Lists.clear();
    model_.Logo = QImage();
    picDoc->invalidate();
}

void frmPreview::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

bool frmPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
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

QSize frmPreview::pageBoxSize() const
{
    return {std::max(1, TwipsToPixels(model_.PageWidth * Zoom)), std::max(1, TwipsToPixels(model_.PageHeight * Zoom))};
}

void frmPreview::ApplyZoom()
{
    picDoc->hide();
    picDoc->resize(pageBoxSize());
    CenterPage();
    if (!LabelMode())
        RenderPreviewPage(CurrentPage);
    picDoc->show();
}

void frmPreview::CenterPage()
{
    const double contW = PixelsToTwips(picCont->width()), contH = PixelsToTwips(picCont->height());
    const double vsW = PixelsToTwips(vs->width()), hsH = PixelsToTwips(hs->height());
    const PageBoxAxis x = CenterPageAxis(contW, model_.PageWidth * Zoom, vsW, model_.LeftMargin, true);
    const PageBoxAxis y = CenterPageAxis(contH, model_.PageHeight * Zoom, hsH, model_.TopMargin, false);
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

void frmPreview::hs_Change(int value)
{
    const double left = ScrolledPagePosition(value, hs->maximum(), model_.LeftMargin, PixelsToTwips(vs->width()));
    picDoc->move(TwipsToPixels(left), picDoc->y());
}

void frmPreview::vs_Change(int value)
{
    const double top = ScrolledPagePosition(value, vs->maximum(), model_.TopMargin, PixelsToTwips(hs->height()));
    picDoc->move(picDoc->x(), TwipsToPixels(top));
}

void frmPreview::RenderPreviewPage(long page)
{
    picDoc->showPage(page, Zoom);
    ShowPageNumber();
}

void frmPreview::UpdateNavigation()
{
    cmdNavigate[0]->setEnabled(CurrentPage != 1);
    cmdNavigate[1]->setEnabled(CurrentPage != 1);
    cmdNavigate[2]->setEnabled(CurrentPage != PageCount);
    cmdNavigate[3]->setEnabled(CurrentPage != PageCount);
}

void frmPreview::ShowPageNumber() { txtPage->setText(QStringLiteral("%1 / %2").arg(CurrentPage).arg(PageCount)); }

void frmPreview::ShowPageSize()
{
    lblRecord->setText(QStringLiteral("Record:"));
    lblPageSize->setText(PageSizeText(model_.PageWidth, model_.PageHeight));
}

double frmPreview::FitWidthZoom() const
{
    return FitZoom(PixelsToTwips(picCont->width()), PixelsToTwips(vs->width()), model_.LeftMargin, model_.PageWidth);
}

double frmPreview::FitHeightZoom() const
{
    return FitZoom(PixelsToTwips(picCont->height()), PixelsToTwips(hs->height()), model_.TopMargin, model_.PageHeight);
}

double frmPreview::FitPageZoom() const { return std::min(FitWidthZoom(), FitHeightZoom()); }

void frmPreview::setZoom(double zoom)
{
    if (!(zoom > 0)) // a window too small for any page keeps its zoom
        return;
    Zoom = zoom;
    ApplyZoom();
}

void frmPreview::cboZoom_Click(int index)
{
    const QString entry = cboZoom->itemText(index);
    if (entry == QLatin1String("Fit Width"))
        setZoom(FitWidthZoom());
    else if (entry == QLatin1String("Fit Height"))
        setZoom(FitHeightZoom());
    else if (entry == QLatin1String("Fit Page"))
        setZoom(FitPageZoom());
    else if (const double value = entry.toDouble(); value != 0)
        setZoom(value / 100);
}

void frmPreview::cboZoom_Enter()
{
    const std::optional<double> percent = TypedZoom(cboZoom->currentText());
    if (!percent)
        return; // no number: nothing changes
    cboZoom->setEditText(QString::number(*percent));
    setZoom(*percent / 100);
}

void frmPreview::cmdNavigate_Click(int index)
{
    switch (index) {
    case 0: CurrentPage = 1; break;
    case 1: CurrentPage -= 1; break;
    case 2: CurrentPage += 1; break;
    default: CurrentPage = PageCount; break;
    }
    CurrentPage = std::clamp(CurrentPage, 1L, std::max(1L, PageCount));
    UpdateNavigation();
    if (!LabelMode())
        RenderPreviewPage(CurrentPage);
}

void frmPreview::txtPage_Enter()
{
    if (const std::optional<long> page = TypedPage(txtPage->text(), PageCount)) {
        CurrentPage = *page;
        UpdateNavigation();
        RenderPreviewPage(CurrentPage);
    } else {
        ShowPageNumber();
    }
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
    if (!dlg.ShowPrinter() || dlg.FLAGS == 0)
        return;
    PrintChosen(dlg.FLAGS, dlg.FromPage, dlg.ToPage, dlg.Copies);
}

void frmPreview::PrintChosen(long flags, long fromPage, long toPage, int copies)
{
    const PrintPageRange range = PrintCommandRange(flags, fromPage, toPage, PageCount);
    if (range.from > range.to)
        return;
    PrintPages(range.from, range.to, PrintCopies(copies));
}

bool frmPreview::PrintPages(long fromPage, long toPage, int copies)
{
    if (PageCount < 1 || fromPage > toPage)
        return true;
    const int wanted = std::max(1, copies);
    int done = 0;
    {
        WaitPointer wait;
        done = PrintCopiesAsJobs(AppPrinter(), wanted, [&](QPrinter& printer) {
            return PrintPreviewPages(printer, model_.Lists, fromPage, toPage);
        });
    }
    if (done == wanted)
        return true;
    ShowErrorBox(done == 0 ? QStringLiteral("The printer could not be started.")
                           : QStringLiteral("Printing stopped after %1 of %2 copies: the printer failed.").arg(done).arg(wanted));
    return false;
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
        dlg.FLAGS = 0;
        dlg.ShowSave();
        const QString file = dlg.FileName;
        if (file.isEmpty() || dlg.FLAGS == 0)
            return;
        OpenRequest request{OpenerKind::HtmlExport, -1, false, {}};
        QVariantList keys;
        for (const long key : std::as_const(PrintKeys)) // as the list stands now
            keys << qlonglong(key);
        const bool statement = FixedPreviewKindOf(pbRegim) == FixedPreviewKind::Statement;
        request.presets.insert(QString::fromLatin1(Preset::DocumentKind), pbRegim);
        request.presets.insert(QString::fromLatin1(Preset::Keys), keys);
        request.presets.insert(QString::fromLatin1(Preset::DateFrom), statement ? pbDateFrom : QDate());
        request.presets.insert(QString::fromLatin1(Preset::DateTo), statement ? pbDateTo : QDate());
        request.presets.insert(QString::fromLatin1(Preset::ExportPath), file);
        WaitPointer wait;
        OpenWindow(request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}

void frmPreview::cmdEmail_Click()
{
    const bool statement = FixedPreviewKindOf(pbRegim) == FixedPreviewKind::Statement;
    OpenRequest request{OpenerKind::EmailDocument, PrintKeys.isEmpty() ? -1 : PrintKeys.first(), false, {}};
    QVariantList keys;
    for (const long key : std::as_const(PrintKeys))
        keys << qlonglong(key);
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), pbRegim);
    request.presets.insert(QString::fromLatin1(Preset::Keys), keys);
    request.presets.insert(QString::fromLatin1(Preset::Names), QStringList(PrintNames.begin(), PrintNames.end()));
    request.presets.insert(QString::fromLatin1(Preset::DateFrom), statement ? pbDateFrom : QDate());
    request.presets.insert(QString::fromLatin1(Preset::DateTo), statement ? pbDateTo : QDate());
    try {
        OpenWindow(request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}
