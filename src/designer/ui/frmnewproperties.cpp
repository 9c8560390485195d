/*
 * Runs the template designer's window: menus, toolbar, rulers and a scrolled canvas of four bands
 * that carry the elements. design_ holds the template and the widgets are a view of it:
 * LayoutBands places them, redrawDots and DrawRulers draw the grid and rulers, and rebuildElements
 * makes the element widgets anew after a load or a clear. Positions are kept in twips and become
 * pixels when they are applied to a widget. The first show runs Load, which reads the row;
 * SaveTemplateText writes it back, and reject() asks before changes are dropped.
 */
#include "frmnewproperties.h"

#include "pixelrect.h"
#include "pointeroverride.h"
#include "surfacewidgets.h"

#include "core/appstate.h"
#include "core/base/bgrcolor.h"
#include "core/base/fileutils.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/data/connection.h"
#include "core/ui/commondlg.h"
#include "core/ui/formtools.h"
#include "core/ui/questions.h"
#include "designer/fieldcatalog.h"
#include "designer/gridstep.h"
#include "designer/rulers.h"
#include "designer/snapping.h"
#include "designer/templaterow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// Shared by all designer windows: the file last chosen or loaded, which OpenTemplate offers again.
QString frmNewProperties::iFile;
std::array<int, 4> frmNewProperties::NextCatalogEntry{};

namespace {

// A twip is 1/1440 inch, so on a 96 dpi screen the toolbar is 30 pixels high and a ruler 22 pixels
// thick.
constexpr int ToolbarHeight = 450; // twips
constexpr int RulerThickness = 330;
const QString TemplateFilter = QStringLiteral("Template Files (*.dtm)|*.dtm|All Files (*.*)|*.*");

QRect pixels(const QRect& twips) { return PixelRect(twips); }
int twipsOf(int px) { return WholeTwips(px); }

QAction* item(QMenu* menu, const QString& caption, const QString& name = QString())
{
    QAction* a = menu->addAction(caption);
    if (!name.isEmpty())
        a->setObjectName(name);
    return a;
}

} // namespace

frmNewProperties::frmNewProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewProperties"));
    setWindowTitle(QStringLiteral("Invoice Wizard"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    layout->setMenuBar(menuBar);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("picClient"));
    layout->addWidget(client_);
    // Resizes of the client area reach formResize through eventFilter, but only once Load has set
    // loaded_. The resize at the end of this constructor therefore lays nothing out; Load does it.
    client_->installEventFilter(this);
    dlgCommonDialog = new CommonDlg(this);
    dlgCommonDialog->setObjectName(QStringLiteral("dlgCommonDialog"));

    // The toolbar and the surface put their widgets into client_, so it has to exist before these
    // calls.
    buildMenus();
    buildToolbar();
    buildSurface();
    buildHandles();
    resize(TwipsToPixels(11000), TwipsToPixels(8400));
}

frmNewProperties::~frmNewProperties()
{
    // QDialog's destructor hides a shown window: the box with the focus then ends its editing,
    // and no handler of this window may run once this part of it has gone.
    for (QObject* o : findChildren<QObject*>())
        o->disconnect(this);
}

void frmNewProperties::buildMenus()
{
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = item(mnuFile, QStringLiteral("&New"), QStringLiteral("mnuNew"));
    mnuSave = item(mnuFile, QStringLiteral("&Save"), QStringLiteral("mnuSave"));
    mnuSaveAs = item(mnuFile, QStringLiteral("Save &As"), QStringLiteral("mnuSaveAs"));
    mnuExport = item(mnuFile, QStringLiteral("&Export"), QStringLiteral("mnuExport"));
    mnuFile->addSeparator();
    mnuClose = item(mnuFile, QStringLiteral("&Close"), QStringLiteral("mnuClose"));

    mnuEdit = menuBar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuCut = item(mnuEdit, QStringLiteral("Cu&t"), QStringLiteral("mnuCut"));
    mnuCut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    mnuCopy = item(mnuEdit, QStringLiteral("&Copy"), QStringLiteral("mnuCopy"));
    mnuCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuPaste = item(mnuEdit, QStringLiteral("&Paste"), QStringLiteral("mnuPaste"));
    mnuPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    mnuPaste->setEnabled(false);
    mnuDelete = item(mnuEdit, QStringLiteral("&Delete"), QStringLiteral("mnuDelete"));

    buildElementMenus();

    mnuHelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuContents = item(mnuHelp, QStringLiteral("Co&ntents"), QStringLiteral("mnuContents"));
    // Help (and F1) keeps its context, HelpContextID; no help viewer ships, so it opens nothing.
    mnuContents->setShortcut(QKeySequence(Qt::Key_F1));

    connect(mnuNew, &QAction::triggered, this, &frmNewProperties::NewDesign);
    connect(mnuSave, &QAction::triggered, this, &frmNewProperties::SaveTemplateText);
    connect(mnuSaveAs, &QAction::triggered, this, &frmNewProperties::SaveAs);
    connect(mnuExport, &QAction::triggered, this, &frmNewProperties::OpenTemplate);
    // Closing a QDialog calls its reject(), so this item asks about unsaved changes just as Esc
    // does.
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
    connect(mnuCut, &QAction::triggered, this, &frmNewProperties::Cut);
    connect(mnuCopy, &QAction::triggered, this, &frmNewProperties::Copy);
    connect(mnuPaste, &QAction::triggered, this, &frmNewProperties::Paste);
    connect(mnuDelete, &QAction::triggered, this, &frmNewProperties::Delete);
}

void frmNewProperties::buildToolbar()
{
    picToolbar = new QWidget(client_);
    picToolbar->setObjectName(QStringLiteral("picToolbar"));
    auto* row = new QHBoxLayout(picToolbar);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(2);
    const auto button = [&](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(picToolbar);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    cmdNew = button("cmdNew", QStyle::SP_FileIcon, QStringLiteral("New"));
    cmdOpen = button("cmdOpen", QStyle::SP_DialogOpenButton, QStringLiteral("Open"));
    cmdSave = button("cmdSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    cmdSaveAs = button("cmdSaveAs", QStyle::SP_DriveFDIcon, QStringLiteral("Save As"));
    cmdDelete = button("cmdDelete", QStyle::SP_TrashIcon, QStringLiteral("Delete"));
    row->addSpacing(8);

    // The tools of the elements; choosing one names the element the next drag creates.
    struct Tool { const char* caption; QStyle::StandardPixmap icon; const char* tip; const char* word; };
    // The position in this table is also the index in Option1 and the number handed to chooseTool,
    // so rows cannot be reordered on their own. A tool with a caption shows the caption, and its
    // icon entry is not used.
    const Tool tools[] = {
        {"Text", QStyle::SP_CustomBase, "Text Caption", "label"},
        {nullptr, QStyle::SP_TitleBarNormalButton, "Frame", "shape"},
        {nullptr, QStyle::SP_FileDialogContentsView, "Image", "image"},
        {"Data", QStyle::SP_CustomBase, "Data Field", "field"},
        {nullptr, QStyle::SP_ToolBarHorizontalExtensionButton, "Line", "line"},
        {nullptr, QStyle::SP_FileDialogDetailedView, "Bar Code", "barcode"},
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(picToolbar);
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        b->setCheckable(true);
        b->setAutoRaise(true);
        if (tools[i].caption)
            b->setText(QLatin1String(tools[i].caption));
        else
            b->setIcon(style()->standardIcon(tools[i].icon));
        b->setToolTip(QLatin1String(tools[i].tip));
        row->addWidget(b);
        Option1[size_t(i)] = b;
        const QString word = QLatin1String(tools[i].word);
        // The word and the number are captured by value, because the loop's variables are gone by
        // the time of a click.
        connect(b, &QToolButton::clicked, this, [this, word, i] {
            CurrentTool = word;
            chooseTool(i);
        });
    }
    row->addSpacing(8);
    chkGrid = new QCheckBox(QStringLiteral("Snap to grid"), picToolbar);
    chkGrid->setObjectName(QStringLiteral("chkGrid"));
    row->addWidget(chkGrid);
    txtGrid = new QLineEdit(QStringLiteral("2"), picToolbar);
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    txtGrid->setAlignment(Qt::AlignRight);
    txtGrid->setFixedWidth(TwipsToPixels(600));
    row->addWidget(txtGrid);
    lblGridUnit = new QLabel(QStringLiteral("mm"), picToolbar);
    lblGridUnit->setObjectName(QStringLiteral("lblGridUnit"));
    row->addWidget(lblGridUnit);
    row->addSpacing(8);
    // One combo per band at the same place; the selected data field's band shows its own.
    for (int i = 0; i < 4; ++i) {
        auto* c = new QComboBox(picToolbar);
        c->setObjectName(QStringLiteral("cmbField_%1").arg(i));
        // With this size policy the width follows the 24 characters and not the longest field
        // name, so filling a combo does not stretch the toolbar.
        c->setMinimumContentsLength(24);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->hide();
        row->addWidget(c);
        cmbField[size_t(i)] = c;
        // Only choosing an item binds; what the designer shows in it binds nothing.
        connect(c, &QComboBox::activated, this, [this](int n) { BindField(n); });
    }
    row->addStretch();

    connect(cmdNew, &QToolButton::clicked, this, &frmNewProperties::NewDesign);
    connect(cmdOpen, &QToolButton::clicked, this, &frmNewProperties::OpenTemplate);
    connect(cmdSave, &QToolButton::clicked, this, &frmNewProperties::SaveTemplateText);
    connect(cmdSaveAs, &QToolButton::clicked, this, &frmNewProperties::SaveAs);
    connect(cmdDelete, &QToolButton::clicked, this, &frmNewProperties::Delete);
    // Sent on Enter and when the box loses the focus, so a typed step takes effect without a
    // button.
    connect(txtGrid, &QLineEdit::editingFinished, this, &frmNewProperties::commitGrid);
}

void frmNewProperties::buildSurface()
{
    chkInch = new QPushButton(QStringLiteral("inch"), client_);
    chkInch->setObjectName(QStringLiteral("chkInch"));
    chkInch->setCheckable(true);
    // Push buttons of a dialog are auto-default: without this, Enter in the grid box could press
    // this button and switch the ruler unit.
    chkInch->setAutoDefault(false);
    chkInch->setToolTip(QStringLiteral("inch or cm"));
    chkInch->setStyleSheet(QStringLiteral("QPushButton { background-color: #c0c000; padding: 0; font-size: 7pt; }"));
    // Checked means cm, unchecked inch; DrawRulers reads the same state, so the caption and the
    // marks agree.
    connect(chkInch, &QPushButton::toggled, this, [this](bool cm) {
        chkInch->setText(cm ? QStringLiteral("cm") : QStringLiteral("inch"));
        DrawRulers();
    });

    const auto ruler = [&](const char* frameName, const char* stripName, Qt::Orientation o, RulerStrip*& strip) {
        auto* frame = new QFrame(client_);
        frame->setObjectName(QLatin1String(frameName));
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        // The strip is a child of its frame, which clips it: DrawRulers can make it as long as the
        // page and slide it along as the canvas scrolls.
        strip = new RulerStrip(QLatin1String(stripName), o, frame);
        return frame;
    };
    PicBarHor1 = ruler("PicBarHor1", "picBarHor2", Qt::Horizontal, picBarHor2);
    picBarVer1 = ruler("picBarVer1", "picBarVer2", Qt::Vertical, picBarVer2);

    picParent = new QWidget(client_);
    picParent->setObjectName(QStringLiteral("picParent"));
    // picParent is the viewport and clips; picChild is the whole canvas and is moved inside it to
    // scroll. The bands lie on picChild and so move with it.
    picChild = new QWidget(picParent);
    picChild->setObjectName(QStringLiteral("picChild"));

    picHead = new DesignBand(QStringLiteral("picHead"), picChild);
    picItemHead = new DesignBand(QStringLiteral("picItemHead"), picChild);
    picItem = new DesignBand(QStringLiteral("picItem"), picChild);
    picFooter = new DesignBand(QStringLiteral("picFooter"), picChild);
    picDivider1 = new DividerStrip(QStringLiteral("picDivider1"), Qt::Vertical, picChild);
    picDivider2 = new DividerStrip(QStringLiteral("picDivider2"), Qt::Vertical, picChild);
    picDivider3 = new DividerStrip(QStringLiteral("picDivider3"), Qt::Vertical, picChild);
    // This divider and the next are children of the viewport, not of the canvas, so their
    // rectangles are in viewport coordinates. The three band dividers above are in canvas
    // coordinates.
    picDivider4 = new DividerStrip(QStringLiteral("picDivider4"), Qt::Vertical, picParent);
    picDividerVer = new DividerStrip(QStringLiteral("picDividerVer"), Qt::Horizontal, picParent);
    lblDetailHead = new QLabel(QStringLiteral("Detail Head"), picParent);
    lblDetailHead->setObjectName(QStringLiteral("lblDetailHead"));
    lblDetail = new QLabel(QStringLiteral("Detail "), picParent);
    lblDetail->setObjectName(QStringLiteral("lblDetail"));

    const std::pair<DividerStrip*, Divider> dividers[] = {{picDivider1, Divider::Head},
                                                          {picDivider2, Divider::ItemHead},
                                                          {picDivider3, Divider::Item},
                                                          {picDivider4, Divider::Canvas},
                                                          {picDividerVer, Divider::Page}};
    for (const auto& [strip, d] : dividers) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        const Divider which = d;
        connect(strip, &DividerStrip::pressed, this, [this, which](QPoint at) { dividerPressed(which, at); });
        connect(strip, &DividerStrip::moved, this, [this, which](QPoint at) { dividerMoved(which, at); });
        connect(strip, &DividerStrip::released, this, [this, which](QPoint) { dividerReleased(which); });
    }

    HScroll1 = new QScrollBar(Qt::Horizontal, client_);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, client_);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar* s : {HScroll1, VScroll1}) {
        s->setSingleStep(10);
        s->setPageStep(100);
        s->hide();
        // Each change of value moves the canvas through scrolled(), so code that sets a bar itself
        // blocks its signals first.
        connect(s, &QScrollBar::valueChanged, this, &frmNewProperties::scrolled);
    }

    for (DesignBand* band : {picHead, picItemHead, picItem, picFooter}) {
        connect(band, &DesignBand::mousePressed, this,
                [this, band](Qt::MouseButton b, QPoint at, QPoint global) { bandPressed(band, b, at, global); });
        connect(band, &DesignBand::mouseMoved, this, [this, band](Qt::MouseButtons b, QPoint at) { bandMoved(band, b, at); });
        connect(band, &DesignBand::mouseReleased, this, [this, band](Qt::MouseButton b, QPoint at) { bandReleased(band, b, at); });
    }
}

DesignBand* frmNewProperties::bandWidget(TemplateBand band) const
{
    switch (band) {
    case TemplateBand::Head: return picHead;
    case TemplateBand::ItemHead: return picItemHead;
    case TemplateBand::Item: return picItem;
    case TemplateBand::Footer: return picFooter;
    }
    // Reached only by a number cast to TemplateBand that matches none of its names.
    return picHead;
}

void frmNewProperties::showEvent(QShowEvent* e)
{
    // Does its work at the first show only. It comes before the base call, so that the window
    // appears with its template already in place.
    Load();
    QDialog::showEvent(e);
    DrawRulers();
}

void frmNewProperties::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        DrawRulers();
    QDialog::changeEvent(e);
}

bool frmNewProperties::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == client_ && e->type() == QEvent::Resize && loaded_)
        formResize();
    // Anything else watched is looked up among the elements. A negative index means that it
    // belongs to none, and the event then goes on as usual, as it does when textElementEvent does
    // not take it.
    if (watched != client_) {
        const int index = elementIndexOf(watched);
        if (index >= 0 && textElementEvent(index, watched, e))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Reads pbRegim, pbNew and pbKey, once, so the opener has to set them before the first show.
void frmNewProperties::Load()
{
    if (loaded_)
        return;
    // Set before the work and not after it: a step that throws then does not make a later show
    // load again over what the user has drawn.
    loaded_ = true;
    // A failing step ends the load quietly; the window opens with what was done.
    try {
        picToolbar->setGeometry(pixels(QRect(0, 0, 10500, ToolbarHeight)));
        LastTemplateFile.clear();
        GridStep = InitialGridStep;
        txtGrid->setText(QStringLiteral("2"));
        gridText_ = QStringLiteral("2");

        design_ = TemplateDesign(pbRegim);
        // A label is designed on one band, picFooter; the other three, their dividers and their
        // captions are hidden.
        if (design_.isLabel())
            for (QWidget* w : std::initializer_list<QWidget*>{picHead, picItemHead, picItem, picDivider1, picDivider2,
                                                             picDivider3, lblDetailHead, lblDetail})
                w->hide();
        // Has to precede redrawDots, which takes the band sizes from the layout computed in here.
        formResize();
        redrawDots(true);
        FillFieldCombos();

        rowKey_ = pbKey;
        rowFound_ = false;
        rowText_.clear();
        if (pbNew) {
            // SaveTemplateText takes a key of 0 together with pbNew as a row still to be added.
            rowKey_ = 0; // added by the first Save
        } else if (DbConnection && DbConnection->isOpen()) {
            const TemplateRowText row = ReadTemplateRow(*DbConnection, pbKey);
            rowFound_ = row.found;
            rowText_ = row.text;
            templateName_ = row.name;
        }
        // A text of five characters or fewer is not loaded and leaves the design empty. rowText_
        // keeps it all the same, because a save compares the row with exactly what was read.
        if (rowText_.size() > 5)
            LoadTemplateText(rowText_);
    } catch (...) {
    }
    ClearAppPointer();
    chkGrid->setChecked(false);
    FitImageToFrame = true;
    // The design as loaded counts as saved, so closing it untouched asks nothing.
    design_.markSaved();
    // Not the first tool button: a space would start a new design.
    FocusFirstTypingControl(this);
}

void frmNewProperties::LoadTemplateText(const QString& text)
{
    // An empty text ends just below, so the clearing comes first: the old design goes in that case
    // too.
    ClearDesign();
    if (text.trimmed().isEmpty())
        return;
    setWindowTitle(QStringLiteral("Template: ") + templateName_);
    const TemplateDesign::LoadResult r = design_.loadText(text);
    // ClearDesign left no widgets, so the elements just read get theirs here, before the bands are
    // laid out.
    rebuildElements();
    if (r.notLabelTemplate)
        refuseLabelTemplate();
    LayoutBands();
    redrawDots(true);
}

// Replaces the design but leaves rowKey_ and rowText_ alone: the next Save writes the loaded
// file's design into the row this window was opened for.
void frmNewProperties::LoadTemplateFile(const QString& path)
{
    QString error;
    const std::optional<TemplateDesign::LoadResult> r = design_.loadFile(path, &error);
    if (!r) {
        // The design stays as it was.
        ShowErrorBox(error);
        return;
    }
    rebuildElements();
    // Set before the label check, because refuseLabelTemplate clears both names again; in the
    // other order a refused file would be remembered.
    LastTemplateFile = path;
    iFile = path;
    setCaptionFromFile(path);
    if (r->notLabelTemplate)
        refuseLabelTemplate();
    LayoutBands();
    redrawDots(true);
}

void frmNewProperties::setCaptionFromFile(const QString& path)
{
    try {
        setWindowTitle(QStringLiteral("Template: ") + FileNameOfPath(path));
    } catch (...) {
        // A bare file name keeps the caption.
    }
}

// Forgets the file, so that reject() does not record it for the form and OpenTemplate does not
// offer it again.
void frmNewProperties::refuseLabelTemplate()
{
    LastTemplateFile.clear();
    iFile.clear();
    MsgBox(QStringLiteral("It is not label template"), Vb::OKOnly);
}

// Returns true only when the row was written. On each failure the user is told, and the design
// keeps its changed mark, so closing still asks.
bool frmNewProperties::SaveTemplateText()
{
    QString error;
    const std::optional<QString> text = design_.templateText(&error);
    if (!text) {
        ShowErrorBox(error);
        return false;
    }
    if (!DbConnection || !DbConnection->isOpen()) {
        ShowErrorBox(QStringLiteral("The template cannot be saved: the company database is not open."));
        return false;
    }
    // The first save of a new template adds the row. Its key is then kept in rowKey_, so the
    // second save finds a key other than 0 and updates that row.
    const TemplateSaveResult r = pbNew && rowKey_ == 0 ? AddTemplateRow(*DbConnection, pbRegim, *text)
                                                         : SaveTemplateRow(*DbConnection, rowKey_, rowText_, *text);
    if (r.status != TemplateSaveStatus::Saved) {
        ShowErrorBox(r.message);
        return false;
    }
    rowKey_ = r.key;
    // What was just written is what the next save must expect. Opened with A and saved as B, the
    // row holds B; were A still expected, the next save would be refused as another user's change.
    rowText_ = *text;
    rowSaved_ = true;
    design_.markSaved();
    return true;
}

bool frmNewProperties::SaveTemplateFile(const QString& path)
{
    QString error;
    if (!design_.writeFile(path, &error)) {
        ShowErrorBox(error);
        return false;
    }
    return true;
}

void frmNewProperties::SaveAs()
{
    CommonDlg& dlg = *dlgCommonDialog;
    dlg.DialogTitle = QStringLiteral("Save Template");
    dlg.Filter = TemplateFilter;
    dlg.InitialDir = ProgramFolder();
    dlg.DefaultFilename = mbCurrent_Form;
    dlg.DefaultExt = QStringLiteral("dtm");
    dlg.CancelError = false;
    dlg.hOwner = this;
    if (!dlg.ShowSave() || dlg.FileName.isEmpty())
        return;
    const QString path = dlg.FileName.trimmed();
    // The second button, No, is the default, so a hasty Enter does not replace the file.
    if (FileExists(path) &&
        MsgBox(QStringLiteral("Are you sure you want to replace existing file?"), Vb::YesNo | Vb::Question | Vb::DefaultButton2,
               QStringLiteral("Save Template")) != Vb::Yes)
        return;
    // The row is not written: the changed mark stays until Save.
    if (!SaveTemplateFile(path))
        return;
    // Reached only when the file was written, so a failed write leaves the earlier name in place
    // for reject() to record.
    LastTemplateFile = path;
    setCaptionFromFile(path);
}

void frmNewProperties::OpenTemplate()
{
    CommonDlg& dlg = *dlgCommonDialog;
    dlg.DialogTitle = QStringLiteral("Open Template File");
    dlg.Filter = TemplateFilter;
    dlg.FileName = iFile;
    dlg.CancelError = false;
    dlg.hOwner = this;
    if (!dlg.ShowOpen() || dlg.FileName.isEmpty())
        return;
    // Kept even when the file turns out not to load, so the next Open starts from the same choice.
    iFile = dlg.FileName;
    LoadTemplateFile(iFile);
}

// Empties the design but keeps the row's key and expected text: a Save after it writes the empty
// design into the same row.
void frmNewProperties::NewDesign()
{
    ClearDesign();
    LastTemplateFile.clear();
    LayoutBands();
    redrawDots(true);
}

void frmNewProperties::ClearDesign()
{
    // The design goes first, since rebuildElements makes one widget for each element it finds
    // there; with none left, it only removes.
    design_.clear();
    rebuildElements();
}

void frmNewProperties::rebuildElements()
{
    // The selection and the drags name elements that are going away.
    selected_ = -1;
    // An index left from the old list could point past the end of the new one, or at another
    // element.
    LastElementIndex = -1;
    move_ = {};
    resize_ = {};
    ElementDragging = false;
    HandleDragging = false;
    hideAllHandles();
    HideElementMenus();
    qDeleteAll(elementWidgets_);
    // The widgets were deleted just now, so the list is emptied before anything can look one up in
    // it.
    elementWidgets_.clear();
    // Made in the order of design_.elements(), because a widget's position in elementWidgets_ is
    // used as the number of its element, as in SnapTo.
    for (int i = 0; i < design_.elements().size(); ++i)
        makeElementWidget(i);
    // A barcode box shows only its back colour until it is given a drawing, so the barcodes are
    // drawn here, once all widgets have been made.
    for (int i = 0; i < design_.elements().size(); ++i)
        if (design_.elements()[i].element.kind == ElementKind::Barcode)
            DrawBarcodeElement(i);
}

// Fits the viewport into the client area, below the toolbar and the horizontal ruler and right of
// the vertical one, then lays everything out again from the canvas's top left corner.
void frmNewProperties::formResize()
{
    const int inner_w = twipsOf(client_->width()), inner_h = twipsOf(client_->height());
    const int bar = twipsOf(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QRect vp = viewport_;
    vp.moveTo(RulerThickness, ToolbarHeight + RulerThickness);
    // A size that is not positive is never applied: that side keeps its size.
    if (inner_w - bar - 20 > 0)
        vp.setWidth(inner_w - bar - 20);
    if (inner_h - bar - 20 > 0)
        vp.setHeight(inner_h - bar - 20);
    // Takes the ruler off as well. With 11000 twips inside and a scroll bar of 255, the first
    // width is 10725 and this one 11000 - 330 - 255 - 20 = 10395. With only 500 inside, this one
    // would be -105, so the first, 225, stands.
    if (inner_w - vp.left() - bar - 20 > 0)
        vp.setWidth(inner_w - vp.left() - bar - 20);
    if (inner_h - bar - 20 - vp.top() > 0)
        vp.setHeight(inner_h - bar - 20 - vp.top());
    viewport_ = vp;
    picToolbar->setGeometry(pixels(QRect(0, 0, std::max(inner_w, 1), ToolbarHeight)));
    chkInch->setGeometry(pixels(QRect(0, ToolbarHeight, RulerThickness, RulerThickness)));
    PicBarHor1->setGeometry(pixels(QRect(vp.left(), ToolbarHeight, vp.width(), RulerThickness)));
    picBarVer1->setGeometry(pixels(QRect(0, vp.top(), RulerThickness, vp.height())));
    // The canvas goes back to the viewport's corner.
    origin_ = QPoint(0, 0);
    {
        // Unblocked, each setValue could run scrolled() and lay out and draw the surface an extra
        // time before the calls below do it.
        const QSignalBlocker h(HScroll1), v(VScroll1);
        HScroll1->setValue(0);
        VScroll1->setValue(0);
    }
    LayoutBands();
    DrawRulers();
}

// Asks design_ for all rectangles at once and applies them. Call it after any change of the
// design's sizes, of origin_ or of viewport_; it moves the widgets but draws neither the dots nor
// the ruler marks.
void frmNewProperties::LayoutBands()
{
    const SurfaceLayout l = design_.layOut(origin_, viewport_.size());
    // Kept because dividerMoved measures a drag from these dividers, and redrawDots compares these
    // band sizes with those it drew last.
    lastLayout_ = l;
    picParent->setGeometry(pixels(viewport_));
    picChild->setGeometry(pixels(l.canvas));
    const bool label = design_.isLabel();
    // The order has to match that of the bands and dividers in SurfaceLayout, since both are
    // walked with the same index.
    DesignBand* bands[] = {picHead, picItemHead, picItem, picFooter};
    DividerStrip* dividers[] = {picDivider1, picDivider2, picDivider3};
    for (int i = 0; i < 4; ++i)
        bands[i]->setGeometry(pixels(l.bands[size_t(i)]));
    for (int i = 0; i < 3; ++i)
        dividers[i]->setGeometry(pixels(l.dividers[size_t(i)]));
    picDivider4->setGeometry(pixels(l.bottomDivider));
    picDividerVer->setGeometry(pixels(l.pageDivider));
    lblDetailHead->move(TwipsToPixels(l.detailHeadCaption.x()), TwipsToPixels(l.detailHeadCaption.y()));
    lblDetail->move(TwipsToPixels(l.detailCaption.x()), TwipsToPixels(l.detailCaption.y()));
    lblDetailHead->setVisible(!label);
    lblDetail->setVisible(!label);

    const int bar = twipsOf(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    {
        // The ranges follow the canvas, never the other way round.
        const QSignalBlocker h(HScroll1), v(VScroll1);
        // QRect::right() is left + width - 1, so the 1 is added to start just outside the
        // viewport: left 330 and width 10395 give right 10724 and a bar at 10725.
        VScroll1->setGeometry(pixels(QRect(viewport_.right() + 1, viewport_.top(), bar, viewport_.height() - 50)));
        HScroll1->setGeometry(pixels(QRect(viewport_.left(), viewport_.bottom() + 1, viewport_.width(), bar)));
        // A smaller range can force the bar's value down. The blocked signals keep that from
        // running scrolled(), which would call this method again from inside itself.
        VScroll1->setRange(0, std::max(0, l.vScrollMax));
        HScroll1->setRange(0, std::max(0, l.hScrollMax));
        VScroll1->setVisible(l.vScrollShown);
        HScroll1->setVisible(l.hScrollShown);
    }
    PicBarHor1->setGeometry(pixels(QRect(viewport_.left(), ToolbarHeight, viewport_.width(), RulerThickness)));
    picBarVer1->setGeometry(pixels(QRect(0, viewport_.top(), RulerThickness, viewport_.height())));
}

// Draws both rulers at full length and shifts them by origin_, like the canvas. With the
// horizontal bar at 600, origin_.x() is -600 and the strip starts 600 twips left of its frame, so
// its marks stay above the same points of the page.
void frmNewProperties::DrawRulers()
{
    const bool cm = chkInch->isChecked();
    const int horizontal = HorizontalRulerLength(design_.pageWidth());
    picBarHor2->setGeometry(TwipsToPixels(origin_.x()), 0, TwipsToPixels(horizontal), PicBarHor1->height());
    picBarHor2->setMarks(RulerMarks(cm, horizontal, QStringLiteral("|")));
    const int vertical = VerticalRulerLength(design_.canvasHeight());
    picBarVer2->setGeometry(0, TwipsToPixels(origin_.y()), picBarVer1->width(), TwipsToPixels(vertical));
    picBarVer2->setMarks(RulerMarks(cm, vertical, QStringLiteral("-")));
}

// Draws the grid dots anew on the bands that need it: all of them when asked to or when the step
// has changed, otherwise those whose size differs from the last drawing. LayoutBands has to run
// first, since the sizes come from lastLayout_.
void frmNewProperties::redrawDots(bool all)
{
    const bool stepChanged = dotsStep_ != GridStep;
    dotsStep_ = GridStep;
    DesignBand* bands[] = {picHead, picItemHead, picItem, picFooter};
    for (int i = 0; i < 4; ++i) {
        const QSize size = lastLayout_.bands[size_t(i)].size();
        if (all || stepChanged || size != dotsDrawn_[size_t(i)]) {
            bands[i]->redrawDots(size.width(), size.height(), GridStep);
            dotsDrawn_[size_t(i)] = size;
        }
    }
}

void frmNewProperties::commitGrid()
{
    // The message box below takes the focus from txtGrid, which can send editingFinished again;
    // the flag keeps that from opening a second box.
    if (committingGrid_)
        return;
    const std::optional<int> step = GridStepFromText(txtGrid->text());
    if (!step) {
        committingGrid_ = true;
        MsgBox(GridStepRefusal(), Vb::OKOnly | Vb::Exclamation);
        // Goes back to the text accepted last, which is the one GridStep still belongs to.
        txtGrid->setText(gridText_);
        committingGrid_ = false;
        return;
    }
    gridText_ = txtGrid->text();
    GridStep = *step;
    // Nothing is drawn before the new step is stored, because redrawDots takes it from GridStep.
    LayoutBands();
    redrawDots(true);
}

void frmNewProperties::scrolled()
{
    // The canvas moves against the bar: a value of 600 puts its left edge at -600 in the viewport.
    origin_ = QPoint(-HScroll1->value(), -VScroll1->value());
    LayoutBands();
    DrawRulers();
}

void frmNewProperties::dividerPressed(Divider d, QPoint at)
{
    dividerDragging_ = true;
    // Remembers where inside the strip it was gripped, so that the divider does not jump to the
    // pointer at the first move.
    dividerGrab_ = d == Divider::Page ? at.x() : at.y();
}

void frmNewProperties::dividerMoved(Divider d, QPoint at)
{
    if (!dividerDragging_)
        return;
    int own = 0;
    switch (d) {
    case Divider::Head:
    case Divider::ItemHead:
    case Divider::Item: own = lastLayout_.dividers[size_t(int(d))].top(); break;
    case Divider::Canvas: own = lastLayout_.bottomDivider.top(); break;
    case Divider::Page: own = lastLayout_.pageDivider.left(); break;
    }
    // A strip whose top is at 1500, gripped at 30, with the pointer now at 130, gives 1500 + 130 -
    // 30 = 1600. This holds because the strip itself stays put during the drag, so its position
    // and the pointer's keep the same base.
    const int target = own + (d == Divider::Page ? at.x() : at.y()) - dividerGrab_;
    // A refused target changes nothing, and the band keeps its last accepted size.
    if (!design_.dragDivider(d, target, origin_))
        return;
    // The divider stays where it is until the release; the band (or canvas) under it follows.
    const BandSizes s = design_.bandSizes();
    QWidget* changed = picChild;
    switch (d) {
    case Divider::Head:
    case Divider::ItemHead:
    case Divider::Item: {
        // The same number picks the divider's rectangle, the band's widget and its height, so
        // Divider and TemplateBand have to number Head, ItemHead and Item alike.
        const int band = int(d);
        changed = bandWidget(TemplateBand(band));
        changed->resize(changed->width(), TwipsToPixels(s.heights[size_t(band)]));
        break;
    }
    case Divider::Canvas: picChild->resize(picChild->width(), TwipsToPixels(s.canvasHeight)); break;
    case Divider::Page: picChild->resize(TwipsToPixels(s.canvasWidth), picChild->height()); break;
    }
    // The widgets next to it are not moved until the release, so it is brought to the front to let
    // its new edge be seen over them.
    changed->raise();
}

void frmNewProperties::dividerReleased(Divider)
{
    if (!dividerDragging_)
        return;
    // Cleared before the layout; from here the strips move to their new places, and later moves
    // without a press are ignored.
    dividerDragging_ = false;
    LayoutBands();
    // Only bands whose size changed in the drag get new dots.
    redrawDots(false);
    DrawRulers();
}

// Moves an element onto the grid, in the design first and then on the screen. A widget that is not
// an element, or a step below 1, changes nothing.
void frmNewProperties::SnapTo(int intX, int intY, QWidget* picWhere)
{
    const int index = int(elementWidgets_.indexOf(picWhere));
    if (index < 0 || GridStep < 1)
        return;
    // The leading :: picks the free function, which this method's own name would hide. It returns
    // the distance to move, not the new position.
    const QPoint delta = ::SnapTo(intX, intY, GridStep);
    design_.moveElement(index, delta.x(), delta.y());
    // The place is read back from the design and not worked out a second time, so the widget and
    // the stored element agree.
    const TemplateElement& e = design_.elements()[index].element;
    picWhere->move(TwipsToPixels(e.left), TwipsToPixels(e.top));
}

// Called by the text box hook on a right press; opens the menu at the pointer and returns only
// when it has closed.
void frmNewProperties::DoSomething() { mnuDataField->exec(QCursor::pos()); }

bool frmNewProperties::confirmClose() { return !design_.changed() || ConfirmCloseWithoutSave(); }

// The window's close button, Esc and the Close item all come through here. Answering no to the
// question returns before anything is touched, and the window stays open with its design.
void frmNewProperties::reject()
{
    // Once a close has been agreed to, a further call skips the question, the ini entry and the
    // clearing, and only ends the dialog.
    if (!closing_) {
        if (!confirmClose())
            return;
        closing_ = true;
        if (!mbCurrent_Form.isEmpty())
            WriteIniString(MainIniPath(), mbCurrent_Form, QStringLiteral("Template"), LastTemplateFile);
        // Comes after the question has been answered, since it throws the design away.
        ClearDesign();
        ClearAppPointer();
    }
    QDialog::reject();
}
