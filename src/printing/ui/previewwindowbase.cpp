/*
 * Runs the frame of a preview window: Show() loads, then prints at once or opens the window, and
 * Form_Resize() places the strips and scroll bars by hand. A zoom change goes through setZoom() to
 * ApplyZoom(), which resizes the page box, centres it and has the derived window draw the page.
 * Navigation changes CurrentPage, refreshes the buttons and draws without touching the zoom. The
 * page box paints from a cached picture, and each fresh drawing leads, through a queued signal, to
 * a report of painting problems not yet told.
 */
#include "previewwindowbase.h"

#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/ui/formtools.h"
#include "core/ui/openers.h"
#include "printing/previewcontrols.h"
#include "printing/render/pagedrawing.h"
#include "printing/render/pictureloader.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyle>

namespace {

// Screen dots per inch, as the twips of window sizes convert.
double screenDpi() { return 1440.0 / PixelsToTwips(1); }

} // namespace

// ---- the page box

PreviewPageBox::PreviewPageBox(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background before painting, so paintEvent must cover the whole widget;
    // the filled cache picture does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept, so the lists must live as long as the box uses them. Null gives a
// blank page.
void PreviewPageBox::setLists(const PreviewLists* lists)
{
    lists_ = lists;
    invalidate();
}

void PreviewPageBox::showPage(long page, double zoom)
{
    // The same page at the same zoom reuses the picture, so lists changed in place need
    // invalidate() to become visible.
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
    // The cache is sized in device pixels to stay sharp on scaled screens: a 400 x 300 box at
    // ratio 1.5 gets 600 x 450. Comparing that size also catches a resized box.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (!cached_ || cache_.size() != pixels) {
        cache_ = QPixmap(pixels);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(palette().color(QPalette::Base));
        if (lists_) {
            // The painter lives in this block so that it has finished with the picture before the
            // picture is drawn on the widget.
            QPainter painter(&cache_);
            SetTwipsScale(painter, zoom_, screenDpi(), screenDpi());
            DrawPreviewPage(painter, *lists_, page_, zoom_);
        }
        cached_ = true;
        emit pageDrawn();
    }
    QPainter(this).drawPixmap(0, 0, cache_);
}

// ---- the window frame

PreviewWindowBase::PreviewWindowBase(QWidget* parent, const char* zoomLabelName) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Preview"));

    picControl = new QWidget(this);
    picControl->setObjectName(QStringLiteral("picControl"));
    bar_ = new QHBoxLayout(picControl);
    bar_->setContentsMargins(4, 4, 4, 4);
    zoomLabel_ = new QLabel(QStringLiteral("Zoom"), picControl);
    zoomLabel_->setObjectName(QString::fromLatin1(zoomLabelName));
    cboZoom = new QComboBox(picControl);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(true);
    // Typed percentages do not become entries, so the list keeps its fixed order.
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    // Keys typed into an editable combo box arrive at its inner line edit, so the filter sits
    // there.
    cboZoom->lineEdit()->installEventFilter(this);
    bar_->addWidget(zoomLabel_);
    bar_->addWidget(cboZoom);
    const char* navNames[] = {"cmdNavigate_0", "cmdNavigate_1", "cmdNavigate_2", "cmdNavigate_3"};
    const char* navTexts[] = {"<<", "<", ">", ">>"};
    const char* navTips[] = {"View first page", "View previous page", "View next page", "View last page"};
    for (int i = 0; i < 4; ++i) {
        cmdNavigate[i] = stripButton(navNames[i], QString::fromLatin1(navTexts[i]), QString::fromLatin1(navTips[i]));
        cmdNavigate[i]->setMaximumWidth(TwipsToPixels(600));
        // The captured index tells the handler which button it was: 0 first, 1 previous, 2 next, 3
        // last.
        connect(cmdNavigate[i], &QPushButton::clicked, this, [this, i] { cmdNavigate_Click(i); });
        bar_->addWidget(cmdNavigate[i]);
        // The page number box stands between "previous" and "next".
        if (i == 1) {
            txtPage = new QLineEdit(picControl);
            txtPage->setObjectName(QStringLiteral("txtPage"));
            txtPage->setAlignment(Qt::AlignCenter);
            txtPage->setMaximumWidth(TwipsToPixels(1400));
            txtPage->installEventFilter(this);
            bar_->addWidget(txtPage);
        }
    }
    bar_->addStretch();

    picCont = new QWidget(this);
    picCont->setObjectName(QStringLiteral("picCont"));
    picCont->setAutoFillBackground(true);
    QPalette workspace = picCont->palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    picCont->setPalette(workspace);
    picDoc = new PreviewPageBox(picCont);
    picDoc->setObjectName(QStringLiteral("picDoc"));
    hs = new QScrollBar(Qt::Horizontal, picCont);
    hs->setObjectName(QStringLiteral("hs"));
    vs = new QScrollBar(Qt::Vertical, picCont);
    vs->setObjectName(QStringLiteral("vs"));
    cmdDummy = new QPushButton(picCont);
    cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
    cmdDummy->setText(QStringLiteral("//"));
    // Only fills the corner where the two scroll bars meet, so it takes neither clicks nor focus.
    cmdDummy->setEnabled(false);
    cmdDummy->setFocusPolicy(Qt::NoFocus);
    cmdDummy->setAutoDefault(false);
    picCmd = new QWidget(picCont);
    picCmd->setObjectName(QStringLiteral("picCmd"));
    // The strip stands over the page area: its own background keeps the page out of its texts.
    picCmd->setAutoFillBackground(true);
    auto* status = new QHBoxLayout(picCmd);
    status->setContentsMargins(4, 0, 4, 0);
    lblRecord = new QLabel(picCmd);
    lblRecord->setObjectName(QStringLiteral("lblRecord"));
    lblPageSize = new QLabel(picCmd);
    lblPageSize->setObjectName(QStringLiteral("lblPageSize"));
    status->addWidget(lblRecord);
    status->addWidget(lblPageSize);
    status->addStretch();

    // activated comes only from the user's choice, so resetZoomAndPage() can set the list without
    // starting a zoom. It also comes when the same entry is picked again, which lets "Fit Width"
    // be repeated after a resize.
    connect(cboZoom, qOverload<int>(&QComboBox::activated), this, &PreviewWindowBase::cboZoom_Click);
    connect(hs, &QScrollBar::valueChanged, this, &PreviewWindowBase::hs_Change);
    connect(vs, &QScrollBar::valueChanged, this, &PreviewWindowBase::vs_Change);
    // Told once the paint event is over: no message box opens inside it.
    connect(picDoc, &PreviewPageBox::pageDrawn, this, &PreviewWindowBase::tellPaintingProblems, Qt::QueuedConnection);
}

PreviewWindowBase::~PreviewWindowBase() = default;

void PreviewWindowBase::tellPaintingProblems()
{
    QStringList lines;
    for (const QString& line : paintingProblems())
        if (!toldPaintings_.contains(line))
            lines.append(line);
    if (lines.isEmpty())
        return;
    // Remembered before the message opens: a repaint behind it can queue another call, which would
    // otherwise tell the same lines again.
    toldPaintings_.append(lines);
    MsgBox(PicturesReport(lines), Vb::OKOnly | Vb::Exclamation);
}

// The button belongs to the strip but is not yet in its layout; the caller adds it where it should
// stand.
QPushButton* PreviewWindowBase::stripButton(const char* name, const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text, picControl);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

void PreviewWindowBase::Show(bool modal)
{
    // Loading comes first, so an error thrown here leaves before anything is printed or shown.
    Form_Load();
    if (pbPrint) {
        // Printed at once: the window is never shown.
        cmdPrint_Click();
        // A modeless opener gives up the window after Show, and one never shown gets no close to
        // delete it. deleteLater waits for the event loop, so the opener can still finish its own
        // call.
        if (!modal)
            deleteLater();
        return;
    }
    if (modal) {
        exec();
    } else {
        // Set only for modeless windows: a modal one still belongs to its opener, which would
        // delete it a second time.
        setAttribute(Qt::WA_DeleteOnClose);
        show();
    }
}

void PreviewWindowBase::resetZoomAndPage()
{
    cboZoom->clear();
    cboZoom->addItems(PreviewZoomEntries());
    // Index 3 must remain the "100" entry of PreviewZoomEntries(), to agree with the factor 1
    // stored next. Only state is set here; the page is redrawn by a later ApplyZoom().
    cboZoom->setCurrentIndex(3); // "100"
    storeZoom(1);
    CurrentPage = 1;
}

void PreviewWindowBase::Form_Resize()
{
    // A minimized window has no useful size to lay out; the old placement stays.
    if (isMinimized())
        return;
    const int top = picControl->sizeHint().height();
    picControl->setGeometry(0, 0, width(), top);
    picCont->setGeometry(0, top, width(), std::max(0, height() - top));
    const int W = picCont->width(), H = picCont->height();
    const int across = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int strip = std::max(across, picCmd->sizeHint().height());
    // The corner button shows its "//" whole: the strip grows by what its face lacks.
    QStyleOptionButton corner;
    // For example, a strip of 20 pixels whose button face is 12 high, with text 16 high, grows by
    // 4 to 24.
    corner.initFrom(cmdDummy);
    corner.rect = QRect(0, 0, across, strip);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &corner, cmdDummy);
    const int text = cmdDummy->fontMetrics().size(Qt::TextShowMnemonic, cmdDummy->text()).height();
    strip += std::max(0, text - face.height());
    // At 15 twips a pixel the status strip is 240 pixels wide, but never more than half the
    // workspace: 200 when W is 400.
    const int status = std::min(TwipsToPixels(3600), W / 2);
    // The vertical bar ends above the strip; the horizontal one fills what the status strip and
    // the corner leave. Negative sizes in a tiny window are cut to 0.
    vs->setGeometry(W - across, 0, across, std::max(0, H - strip));
    picCmd->setGeometry(0, H - strip, status, strip);
    hs->setGeometry(status, H - strip, std::max(0, W - across - status), strip);
    cmdDummy->setGeometry(W - across, H - strip, across, strip);
    // Comes last because it reads the workspace and bar sizes just set. It also puts both scroll
    // bars back to 0, so a resize returns to the page's start.
    CenterPage();
}

void PreviewWindowBase::done(int result)
{
    // Buttons that accept or reject, Escape and the title bar's close all arrive here, since
    // QDialog routes them through done().
    Form_Unload();
    QDialog::done(result);
}

void PreviewWindowBase::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void PreviewWindowBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zoom box, not the Export button at the strip's left: a space typed would press it.
    if (!focusWidget())
        FocusFirstTypingControl(this);
    // Runs at every show event, not just the first, so an implementation must bear repeated calls.
    Form_Activate();
}

bool PreviewWindowBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter answers the box; it must not reach a default button.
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

QSize PreviewWindowBase::pageBoxSize() const
{
    // A page 12240 twips wide at zoom 0.5 gives 6120 twips, or 408 pixels at 15 twips a pixel. The
    // minimum of 1 keeps the box from vanishing when there is no page size.
    const PageFrame page = pageFrame();
    return {std::max(1, TwipsToPixels(page.width * zoom())), std::max(1, TwipsToPixels(page.height * zoom()))};
}

void PreviewWindowBase::ApplyZoom()
{
    // Hidden while size, position and page change one after another, so no half-changed state is
    // painted.
    picDoc->hide();
    picDoc->resize(pageBoxSize());
    CenterPage();
    drawPage(CurrentPage);
    picDoc->show();
}

void PreviewWindowBase::CenterPage()
{
    const PageFrame page = pageFrame();
    const double contW = PixelsToTwips(picCont->width()), contH = PixelsToTwips(picCont->height());
    const double vsW = PixelsToTwips(vs->width()), hsH = PixelsToTwips(hs->height());
    // The bars cross over: the vertical bar takes room from the width, the horizontal one from the
    // height.
    const PageBoxAxis x = CenterPageAxis(contW, page.width * zoom(), vsW, page.left, true);
    const PageBoxAxis y = CenterPageAxis(contH, page.height * zoom(), hsH, page.top, false);
    // Changing range or value would call hs_Change and vs_Change while the other settings are
    // still old. With the signals blocked, the move at the end places the page instead.
    const QSignalBlocker hb(hs), vb(vs);
    hs->setEnabled(x.scrolls);
    // An axis that fits gets the range 0 to 0 and a disabled bar.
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

void PreviewWindowBase::hs_Change(int value)
{
    // Uses the same margin and bar width as CenterPage(), so scrolling continues from where
    // centring put the page. Only x moves; y is kept.
    const double left = ScrolledPagePosition(value, hs->maximum(), pageFrame().left, PixelsToTwips(vs->width()));
    picDoc->move(TwipsToPixels(left), picDoc->y());
}

void PreviewWindowBase::vs_Change(int value)
{
    // The vertical counterpart, with the horizontal bar's height as the room taken.
    const double top = ScrolledPagePosition(value, vs->maximum(), pageFrame().top, PixelsToTwips(hs->height()));
    picDoc->move(picDoc->x(), TwipsToPixels(top));
}

void PreviewWindowBase::UpdateNavigation()
{
    const long pages = pageTotal();
    // With no pages CurrentPage is still 1, so all four buttons are disabled, as with a single
    // page.
    cmdNavigate[0]->setEnabled(CurrentPage > 1);
    cmdNavigate[1]->setEnabled(CurrentPage > 1);
    cmdNavigate[2]->setEnabled(CurrentPage < pages);
    cmdNavigate[3]->setEnabled(CurrentPage < pages);
}

void PreviewWindowBase::ShowPageNumber()
{
    txtPage->setText(QStringLiteral("%1 / %2").arg(CurrentPage).arg(pageTotal()));
}

void PreviewWindowBase::ShowPageSize()
{
    // The size comes from the page frame without the zoom, so the label stays the same at 50 % and
    // 200 %.
    const PageFrame page = pageFrame();
    lblRecord->setText(QStringLiteral("Record:"));
    lblPageSize->setText(PageSizeText(page.width, page.height));
}

double PreviewWindowBase::FitWidthZoom() const
{
    const PageFrame page = pageFrame();
    // Reads the widths as laid out, so the result is meaningful only after Form_Resize() and must
    // be taken again when the window changes.
    return FitZoom(PixelsToTwips(picCont->width()), PixelsToTwips(vs->width()), page.left, page.width);
}

double PreviewWindowBase::FitHeightZoom() const
{
    const PageFrame page = pageFrame();
    return FitZoom(PixelsToTwips(picCont->height()), PixelsToTwips(hs->height()), page.top, page.height);
}

// The smaller factor lets both directions fit: 0.8 by width and 0.5 by height give 0.5.
double PreviewWindowBase::FitPageZoom() const { return std::min(FitWidthZoom(), FitHeightZoom()); }

void PreviewWindowBase::setZoom(double zoom)
{
    // Written as a negation so that a value that is not a number is refused too.
    if (!(zoom > 0)) // a window too small for any page keeps its zoom
        return;
    storeZoom(zoom);
    ApplyZoom();
}

void PreviewWindowBase::cboZoom_Click(int index)
{
    // Entries are told apart by their text, which must match PreviewZoomEntries(). Others count as
    // percentages: "75" gives 0.75, and text that is no number converts to 0 and changes nothing.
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

void PreviewWindowBase::cboZoom_Enter()
{
    const std::optional<double> percent = TypedZoom(cboZoom->currentText());
    if (!percent)
        return; // no number: nothing changes
    // The box shows the number that was understood; setting the text does not emit activated, so
    // the zoom is applied once, below.
    cboZoom->setEditText(QString::number(*percent));
    setZoom(*percent / 100);
}

void PreviewWindowBase::cmdNavigate_Click(int index)
{
    const long pages = pageTotal();
    switch (index) {
    case 0: CurrentPage = 1; break;
    case 1: CurrentPage -= 1; break;
    case 2: CurrentPage += 1; break;
    default: CurrentPage = pages; break;
    }
    // The method is public and can be called past either end. The upper bound is at least 1
    // because clamp needs ordered limits: with no pages "last" sets 0, which becomes 1.
    CurrentPage = std::clamp(CurrentPage, 1L, std::max(1L, pages));
    UpdateNavigation();
    drawPage(CurrentPage);
}

void PreviewWindowBase::txtPage_Enter()
{
    // CurrentPage changes only when the text names one of the pages; otherwise the drawn page and
    // its number stay in step.
    if (const std::optional<long> page = TypedPage(txtPage->text(), pageTotal())) {
        CurrentPage = *page;
        UpdateNavigation();
        drawPage(CurrentPage);
    } else {
        QApplication::beep(); // no page of this preview: the box shows the page again
        ShowPageNumber();
    }
}

void PreviewWindowBase::sendByEmail(const QString& kind, const QVector<long>& keys, const QVector<QString>& names,
                                    const QDate& from, const QDate& to)
{
    // The request's own key is the first record, or -1 without records; the complete list travels
    // in the presets.
    OpenRequest request{OpenerKind::EmailDocument, keys.isEmpty() ? -1 : keys.first(), false, {}};
    QVariantList keyList;
    for (const long key : keys)
        keyList << qlonglong(key);
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), kind);
    request.presets.insert(QString::fromLatin1(Preset::Keys), keyList);
    request.presets.insert(QString::fromLatin1(Preset::Names), QStringList(names.begin(), names.end()));
    request.presets.insert(QString::fromLatin1(Preset::DateFrom), from);
    request.presets.insert(QString::fromLatin1(Preset::DateTo), to);
    try {
        // A refusal ends here as a message, so the preview stays open and usable.
        OpenWindow(request);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    }
}
