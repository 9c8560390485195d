/*
 * Runs the parts that the document windows share: a modal dialog with a header, a line grid,
 * comments and totals, laid out in twips and dressed by a screen template. Show checks the right
 * to open, Form_Load calls the window's own loadDocument, and closeEvent asks about changes,
 * stores the layout and unloads. mbWindowReady keeps handlers quiet while values are filled in,
 * loadFailed_ locks the window after a failed load, and the enabled state of cmdSave_ is the
 * changed mark. A window's save is expected to call markSaved, and reloadUnchanged to show the
 * stored document again.
 */
#include "documenteditorbase.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/bgrcolor.h"
#include "core/base/presenter.h"
#include "core/connect.h"
#include "core/lookups.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/linerecordsetmodel.h"
#include "core/data/recordset.h"
#include "core/settings.h"
#include "core/shareddb.h"
#include "core/ui/calendar.h"
#include "core/ui/combos.h"
#include "core/ui/fixedchoices.h"
#include "core/ui/formtools.h"
#include "core/ui/linegrid.h"
#include "core/ui/listselect.h"
#include "core/ui/mnemonics.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/openers.h"
#include "core/ui/questions.h"
#include "core/ui/rowbinder.h"
#include "core/ui/statusline.h"
#include "core/ui/wholetexts.h"
#include "core/ui/windowplacement.h"
#include "core/userrights.h"
#include "database/ui/commandsteps.h"
#include "documentcontrols.h"
#include "fixedprint/printoptionsection.h"
#include "fixedprint/ui/frmproperties.h"
#include "lists/ui/filter.h"
#include "lists/ui/invoicelist.h"
#include "lists/ui/listwindowtools.h"
#include "sales/lineoperations.h"
#include "sales/documentrows.h"
#include "sales/stockcheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace {

int px(double twips) { return TwipsToPixels(twips); }

// Each edge is converted by itself. A negative width or height, as a very small window can give,
// becomes 0.
QRect toPixels(const QRectF& twips)
{
    return QRect(px(twips.left()), px(twips.top()), qMax(0, px(twips.width())), qMax(0, px(twips.height())));
}

// The focus colour of the template combo: &H00FFFFC0&.
constexpr long TemplateFocusColour = 0x00FFFFC0;

} // namespace

// Toolbar, header and grid toolbar stack down from the top, the status line sits at the bottom,
// comments and totals stand above it, and the grid takes what remains between. With a height of
// 8000, status 300, toolbar 500, header 2000, grid toolbar 400, comments 1500 and both gaps 50,
// the comments start at 6150, the grid at 2900, and the grid is 3200 high. QRectF::bottom() and
// right() are the true edges, so unlike with QRect no 1 is added.
DocumentPanelPlaces ArrangeDocumentPanels(double innerWidth, double innerHeight, const DocumentPanelSizes& sizes,
                                          const DocumentPanelRules& rules)
{
    DocumentPanelPlaces p;
    p.status = QRectF(0, innerHeight - sizes.statusHeight, innerWidth, sizes.statusHeight);
    p.toolBar = QRectF(0, 0, innerWidth, sizes.toolBarHeight);
    p.header = QRectF(rules.headerLeft, p.toolBar.bottom(), innerWidth - rules.headerWidthLess, sizes.headerHeight);
    p.gridToolBar = QRectF(0, p.header.bottom(), innerWidth, sizes.gridToolBarHeight);
    p.comments = QRectF(p.header.left(), p.status.top() - rules.commentsBottomGap - sizes.commentsHeight,
                        sizes.commentsWidth, sizes.commentsHeight);
    const double totalsLeft = p.comments.right() + 10;
    // The totals take the width right of the comments less a margin of 20, but at least 1000, even
    // where that reaches past the window's right edge. arrangePanels repeats the 10, the 20 and
    // the 1000 in its least width, so they must change together.
    p.totals = QRectF(totalsLeft, p.comments.top(), qMax(1000.0, innerWidth - totalsLeft - 20), sizes.commentsHeight);
    const double gridTop = p.gridToolBar.bottom();
    const double space = p.comments.top() - gridTop - rules.gridBottomGap;
    // Below 200 twips of space the grid keeps 200 and reaches into the comments panel instead of
    // vanishing.
    p.grid = QRectF(p.header.left(), gridTop, p.header.width(), space <= 200 ? 200 : space);
    return p;
}

DocumentEditorBase::DocumentEditorBase(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("MenuBar");
    layout->setMenuBar(menuBar_);
    client_ = new QWidget(this);
    client_->setObjectName("Client");
    layout->addWidget(client_);
    // The client's resize and layout events reach eventFilter this way, which places the panels
    // anew. The layout holds nothing but the client; the panels inside it have no layout of their
    // own.
    client_->installEventFilter(this);
    SetArrangedByOwner(client_);

    auto panel = [this](const char* name, bool framed) -> QWidget* {
        QWidget* w = framed ? new QFrame(client_) : new QWidget(client_);
        if (auto* f = qobject_cast<QFrame*>(w))
            f->setFrameShape(QFrame::StyledPanel);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    picture3_ = panel("Picture3", false);
    frame1_ = panel("Frame1", true);
    picture1_ = panel("Picture1", false);
    grid_ = new LineGrid(client_);
    grid_->setObjectName("grdDataGrid");
    // Room to type a document's lines from the start, rather than three of them until the
    // window is enlarged.
    SetOpensWithRows(grid_, 8);
    frame4_ = panel("Frame4", true);
    frame3_ = panel("Frame3", true);
    status_ = new StatusLine(client_);
    status_->setObjectName("StatusLine1");

    cmbTemplate_ = new QComboBox(picture3_);
    cmbTemplate_->setObjectName("cmbTemplate");
    // A template is chosen from the kind's templates; a typed name chose none, but showed.
    SetFixedChoices(cmbTemplate_);
    ColourWhileFocused(cmbTemplate_, BgrToColor(TemplateFocusColour));
    connect(cmbTemplate_, &QComboBox::activated, this, [this] { cmbTemplate_Click(); });

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, picture3_);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdSave_ = button("cmdSave", "&Save");
    // Disabled stands for unchanged: isDirty reads this state, so a new window starts without
    // changes.
    cmdSave_->setEnabled(false);
    cmdClose_ = button("cmdClose", "&Close");
    cmdClose_->setToolTip("Close form");
    cmdSettingPro_ = button("cmdSettingPro", "Op&tions");
    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdSettingPro_, &QPushButton::clicked, this, [this] { cmdSettingPro_Click(); });

    binder_ = new RowBinder(this);
    binder_->setStatusLine(status_);
    // A cell typed into is a change at once, as a box is: a button's key pressed before the
    // cell is left finds Save enabled (and its focus stores the cell first).
    connect(grid_, &LineGrid::cellTyped, this, [this] {
        // Typing counts as a change once loading is over and the load went well; a window locked
        // after a failed load never gets Save enabled from here.
        if (mbWindowReady && !loadFailed_)
            SetDirty(true);
    });
}

DocumentEditorBase::~DocumentEditorBase()
{
    StopFilteringEvents(this);
    NoteActionsEnd();
}

// --- layout

void DocumentEditorBase::setPanelSizes(const DocumentPanelSizes& sizes, const DocumentPanelRules& rules)
{
    // The designed sizes are kept untouched. arrangePanels enlarges a copy, so each call starts
    // from the design again and a panel can shrink back.
    sizes_ = sizes;
    rules_ = rules;
    arrangePanels();
}

// Runs from setPanelSizes, from showEvent and on each resize or layout request of the client. It
// measures in twips, sets the panels' places in pixels, and last decides how small the client may
// become.
void DocumentEditorBase::arrangePanels()
{
    // A panel is as high (the comments panel also as wide) as designed, or as its controls
    // need with a larger font; the totals panel shares the comments panel's height.
    auto least = [](const QWidget* w, double designed, bool height) {
        // A control without a set minimum reports 0, so the designed size wins. The same helper is
        // used below with a designed size of 0 to read the bare minimum.
        return std::max(designed, PixelsToTwips(height ? w->minimumHeight() : w->minimumWidth()));
    };
    DocumentPanelSizes sizes = sizes_;
    sizes.statusHeight = least(status_, sizes_.statusHeight, true);
    sizes.toolBarHeight = least(picture3_, sizes_.toolBarHeight, true);
    sizes.headerHeight = least(frame1_, sizes_.headerHeight, true);
    sizes.gridToolBarHeight = least(picture1_, sizes_.gridToolBarHeight, true);
    sizes.commentsHeight = std::max(least(frame4_, sizes_.commentsHeight, true), least(frame3_, sizes_.commentsHeight, true));
    sizes.commentsWidth = least(frame4_, sizes_.commentsWidth, false);
    const DocumentPanelPlaces p = ArrangeDocumentPanels(PixelsToTwips(client_->width()),
                                                        PixelsToTwips(client_->height()), sizes, rules_);
    status_->setGeometry(toPixels(p.status));
    picture3_->setGeometry(toPixels(p.toolBar));
    frame1_->setGeometry(toPixels(p.header));
    picture1_->setGeometry(toPixels(p.gridToolBar));
    grid_->setGeometry(toPixels(p.grid));
    frame4_->setGeometry(toPixels(p.comments));
    frame3_->setGeometry(toPixels(p.totals));

    // Once a larger font made a panel larger than designed, the client is never smaller than
    // its panels need: nothing then lies under the status line or beyond the window's edge (a
    // pixel more for the rounding of each place), and the grid keeps room for its headings and
    // three lines, and for its columns' texts (its minimum width). At the designed sizes the
    // window may be made as small as the user likes.
    const bool grown = sizes.statusHeight > sizes_.statusHeight || sizes.toolBarHeight > sizes_.toolBarHeight
                       || sizes.headerHeight > sizes_.headerHeight || sizes.gridToolBarHeight > sizes_.gridToolBarHeight
                       || sizes.commentsHeight > sizes_.commentsHeight || sizes.commentsWidth > sizes_.commentsWidth
                       || frame3_->minimumWidth() > px(1000) || frame1_->minimumWidth() > 0
                       || picture3_->minimumWidth() > 0 || picture1_->minimumWidth() > 0 || grid_->minimumWidth() > 0;
    if (!grown) {
        // Takes back a minimum set by an earlier call once no panel needs one.
        client_->setMinimumSize(0, 0);
        return;
    }
    // The widest need of any row decides. The last term follows the comments and totals row of
    // ArrangeDocumentPanels: with headerLeft 100, comments 4000 and totals 1000 it is 100 + 4000 +
    // 10 + 1000 + 20 = 5130. It is a lambda because it is measured a second time after
    // narrowPanels.
    auto leastWidth = [&] {
        return std::max({least(picture3_, 0, false), least(picture1_, 0, false), least(status_, 0, false),
                         least(frame1_, 0, false) + rules_.headerWidthLess, least(grid_, 0, false) + rules_.headerWidthLess,
                         rules_.headerLeft + sizes.commentsWidth + 10 + least(frame3_, 1000, false) + 20});
    };
    double width = leastWidth();
    // Wider than the window's screen has room for: a panel narrower where the window has a
    // narrower arrangement of it (placed anew, its controls are fitted again).
    if (const QSize room = RoomOnScreen(this);
        !narrowed_ && room.isValid() && px(width) + 1 + (this->width() - client_->width()) > room.width()) {
        // Once narrowPanels has answered true it is not asked again for this window. While it
        // answers false, each later call that finds too little room asks anew.
        narrowed_ = narrowPanels();
        if (narrowed_)
            width = leastWidth();
    }
    // The frame above and below, the headings and three rows, in pixels; the sum below converts it
    // to twips and takes no less than the 200 that ArrangeDocumentPanels gives the grid.
    const int lines = 2 * grid_->frameWidth() + grid_->horizontalHeader()->sizeHint().height()
                      + 3 * grid_->verticalHeader()->defaultSectionSize();
    const double height = sizes.toolBarHeight + sizes.headerHeight + sizes.gridToolBarHeight
                          + std::max(200.0, PixelsToTwips(lines)) + rules_.gridBottomGap + sizes.commentsHeight
                          + rules_.commentsBottomGap + sizes.statusHeight;
    client_->setMinimumSize(px(width) + 1, px(height) + 1);
}

// An index already known moves its label and gives the same one back: the caption and panel passed
// are then ignored, so a caption set by the user's settings or a template survives a new
// arrangement. labels_ is also the list from which SaveLayoutSettings and LoadLabelCaptions work.
QLabel* DocumentEditorBase::addLabel(int index, QWidget* panel, const QString& caption, double left, double top,
                                     double width)
{
    QLabel* label = labels_.value(index);
    if (!label) {
        label = new QLabel(caption, panel);
        label->setObjectName(QStringLiteral("lblLabels_") + QString::number(index));
        labels_.insert(index, label);
    }
    label->setGeometry(px(left), px(top), px(width), px(255));
    return label;
}

QMenu* DocumentEditorBase::addMenu(const QString& name, const QString& caption)
{
    QMenu* menu = menuBar_->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction* DocumentEditorBase::addMenuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// An entry without a run function stays in the menu as a place holder: hidden when it says so,
// else greyed. For an entry that has one, the hidden mark is not looked at.
QMenu* DocumentEditorBase::addMenuEntries(const QString& name, const QString& caption, const QList<MenuEntry>& entries)
{
    QMenu* menu = addMenu(name, caption);
    for (const MenuEntry& e : entries) {
        QAction* a = addMenuItem(menu, QString::fromLatin1(e.name), QString::fromLatin1(e.caption));
        if (e.run)
            connect(a, &QAction::triggered, this, e.run);
        else if (e.hidden)
            a->setVisible(false);
        else
            a->setEnabled(false);
    }
    return menu;
}

void DocumentEditorBase::addToolButtons(const QList<ToolButton>& buttons)
{
    for (const ToolButton& b : buttons) {
        QPushButton* button = MakeCommandButton(picture1(), b.name, QString::fromLatin1(b.caption), QString::fromLatin1(b.tip));
        PlaceTwips(button, b.left, 30, b.width, 315);
        connect(button, &QPushButton::clicked, this, b.click);
    }
}

void DocumentEditorBase::restorePlacement()
{
    // The reload after a save finds the window up: it keeps its place, size and state.
    if (isVisible())
        return;
    // By default the frame stands where the main window's does, 500 twips to the right.
    const QWidget* main = MainForm;
    const QPoint corner = main ? main->geometry().topLeft() : QPoint(0, 0);
    RestoreWindowPlacement(this, PlacementKeys{pbRegim},
                           QRectF(PixelsToTwips(corner.x()) + 500, PixelsToTwips(corner.y()), 10000, 8000));
}

// --- opening and loading

bool DocumentEditorBase::Show()
{
    // Both checks come before anything is loaded, and false means that the window never appeared.
    // The result of Form_Load is not used: after a failed load the window still opens, locked, and
    // Show returns true.
    const QString refusal = kindRefusal();
    if (!refusal.isEmpty()) {
        MsgBox(refusal, Vb::Exclamation);
        return false;
    }
    if (!CheckAreaRight(pbRegim, pbNew ? RightAction::Create : RightAction::Change)) {
        // markSaved sets this to true, so an opener that reads it must not find a true left from
        // before.
        pbNeedSave = false;
        return false;
    }
    Form_Load();
    exec();
    return true;
}

bool DocumentEditorBase::Form_Load()
{
    // Loads or reloads the document and tells whether that worked. The mark goes down first, so
    // that filling the controls is not taken for the user's input. On success nothing here raises
    // it again: that is left to the loading window. On failure it is raised here, and setReadOnly
    // locks the window.
    mbWindowReady = false;
    // A reload after a failed load needs the panels and the grid usable again before they are
    // filled.
    if (loadFailed_)
        setReadOnly(false);
    loadFailed_ = false;
    QString failure;
    {
        WaitPointer wait;
        try {
            // Asked here as well as in Show, because reloadUnchanged comes in without passing
            // through Show. The throw takes the refusal down the same path as a database error.
            const QString refusal = kindRefusal();
            if (!refusal.isEmpty())
                throw AppError(5, refusal);
            loadDocument();
        } catch (const std::exception& e) {
            failure = ErrorDescription(e);
            if (failure.isEmpty())
                failure = QStringLiteral("The document could not be loaded.");
        }
    }
    // The message waits in failure until the block above has ended, so the wait pointer is gone
    // before the error box opens.
    if (failure.isEmpty())
        return true;
    mbWindowReady = true;
    setReadOnly(true);
    ShowErrorBox(failure);
    return false;
}

void DocumentEditorBase::setReadOnly(bool readOnly)
{
    loadFailed_ = readOnly;
    // The top bar picture3_ is left out, so Close still works in a locked window.
    for (QWidget* w : {frame1_, frame3_, frame4_, picture1_})
        w->setEnabled(!readOnly);
    grid_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                          | QAbstractItemView::SelectedClicked);
    // Unlocking does not enable Save: that would mark the document as changed. SetDirty decides
    // it.
    if (readOnly)
        cmdSave_->setEnabled(false);
    for (QAction* a : menuBar_->findChildren<QAction*>(QStringLiteral("mnuSave")))
        a->setEnabled(!readOnly);
}

// --- changed state and focus

QStringList DocumentEditorBase::outputButtonNames() const
{
    return {QStringLiteral("cmdPrint"), QStringLiteral("cmdPreview"), QStringLiteral("cmdPaid"),
            QStringLiteral("cmdEmail")};
}

// Enables Save for a changed document and the output buttons for an unchanged one, since those put
// out what is stored. Buttons are found by name, and a name this window does not have is passed
// over. After a failed load Save stays off whatever is asked.
void DocumentEditorBase::SetDirty(bool dirty)
{
    try {
        cmdSave_->setEnabled(dirty && !loadFailed_);
        for (const QString& name : outputButtonNames())
            if (auto* b = findChild<QAbstractButton*>(name))
                b->setEnabled(!dirty);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// There is no flag besides the button, so code that enables or disables cmdSave_ directly also
// changes whether closeEvent asks its question. A window whose load failed reads as unchanged and
// closes without it.
bool DocumentEditorBase::isDirty() const { return cmdSave_->isEnabled(); }

void DocumentEditorBase::FocusFirstField(bool force)
{
    if (!force && focusedOnce_)
        return;
    // showEvent and changeEvent both call this without force, and whichever comes first uses up
    // the turn. Coming back to the window later then leaves the focus where the user had it.
    focusedOnce_ = true;
    // The number box directly: passing the focus through the combos would run their leaving
    // rules (a blank location combo would set the location to 0).
    if (QWidget* box = numberBox(); box && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
}

void DocumentEditorBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SettleMnemonics(this, menuBar_);
    // The filter is set on the whole application, because keys and clicks go to the child controls
    // and not to the dialog. The flag pairs this with the removal in closeEvent and tells
    // eventFilter that the window is up.
    if (!escFilter_) {
        qApp->installEventFilter(this);
        escFilter_ = true;
    }
    arrangePanels();
    FocusFirstField(false);
}

void DocumentEditorBase::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FocusFirstField(false);
}

// --- header values

QVariant DocumentEditorBase::headerValue(const QString& field) const
{
    // Without a current header row the answer is an invalid QVariant, which the callers turn into
    // 0 through NzZero, so this may be called before a document is loaded.
    Recordset* rs = headerRecordset();
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof())
        return {};
    return rs->value(field);
}

void DocumentEditorBase::setHeaderValue(const QString& field, const QVariant& value)
{
    // The binder goes first when it is bound to a recordset; the header row is written directly
    // just when it is not. With neither a bound recordset nor a current row the value is dropped
    // without a message.
    if (binder_->recordset())
        binder_->setValue(field, value);
    else if (Recordset* rs = headerRecordset(); rs && rs->isOpen() && !rs->eof() && !rs->bof())
        rs->setValue(field, value);
}

// --- settings of the kind's section

QStringList DocumentEditorBase::taxRateKeys() const { return {QStringLiteral("TaxRate"), QStringLiteral("TaxRate2")}; }

QStringList DocumentEditorBase::taxSwitchKeys() const
{
    return {QStringLiteral("CalcTax"), QStringLiteral("CalcTax2"), QStringLiteral("TaxShipping"),
            QStringLiteral("TaxShipping2")};
}

// Stores the label captions and the tax values of the shown document as the defaults of this kind,
// which LoadLabelCaptions and LoadTaxDefaults read back. Everything is collected in the section
// and written by one save(). Without a header row the tax defaults stay as they were, while the
// captions are still stored.
void DocumentEditorBase::SaveLayoutSettings()
{
    try {
        PrintOptionSection section(pbRegim);
        for (auto it = labels_.cbegin(); it != labels_.cend(); ++it)
            section.setText(PrintOptionSection::labelKey(it.key()), it.value()->text());
        if (Recordset* rs = headerRecordset(); rs && rs->isOpen() && !rs->bof() && !rs->eof()) {
            for (const QString& key : taxRateKeys())
                section.setNumber(key, ToDouble(NzZero(rs->value(key))));
            for (const QString& key : taxSwitchKeys())
                section.setSwitch(key, ToLong(rs->value(key)) != 0);
        }
        if (!section.save())
            ReportSettingsNotSaved(section.path());
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// The header's present value is handed over as the default, so a key the section does not hold
// leaves the document's value as it is. The values go into the header row, not just onto the
// screen, so the caller has to recalculate the totals.
void DocumentEditorBase::LoadTaxDefaults()
{
    const PrintOptionSection section(pbRegim);
    for (const QString& key : taxRateKeys())
        setHeaderValue(key, section.number(key, ToDouble(NzZero(headerValue(key)))));
    for (const QString& key : taxSwitchKeys())
        setHeaderValue(key, section.boolean(key, ToLong(headerValue(key)) != 0));
}

void DocumentEditorBase::LoadLabelCaptions()
{
    const PrintOptionSection section(pbRegim);
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it)
        it.value()->setText(section.label(it.key(), it.value()->text()));
}

// --- screen template

void DocumentEditorBase::ApplyScreenTemplate()
{
    // The order matters: all columns are hidden, the template's lines bring back those it shows,
    // fixedGridSetup then has the last word over the template, and the user's stored layout is
    // loaded on top. A key whose template text is not found skips the hiding, so the columns do
    // not all disappear; a key of 0 leads straight to the stored layout.
    const long key = ToLong(NzZero(headerValue(QStringLiteral("TemplateKey"))));
    if (key > 0) {
        if (const std::optional<QString> text = ReadScreenTemplate(SharedDb(), key)) {
            grid_->setBoldHeadings(true);
            grid_->hideAllColumns();
            applyScreenLines(ParseScreenTemplate(*text));
        }
        fixedGridSetup();
        grid_->viewport()->update();
    }
    // A stored size that is no number stops at that column; the sizes before it stay.
    grid_->loadLayout(pbRegim);
    // The template shows and hides buttons and may give the paid button a caption.
    SettleMnemonics(this, menuBar_);
}

void DocumentEditorBase::applyScreenLines(const QVector<ScreenTemplateLine>& lines)
{
    const QList<ScreenItemRule>& rules = screenItems();
    for (const ScreenTemplateLine& line : lines) {
        // An item of the template for which this window has no rule is skipped, so a template may
        // name more than the window has.
        const ScreenItemRule* rule = ScreenItemRuleOf(rules, line.item);
        if (!rule)
            continue;
        for (const QString& name : rule->controls)
            if (auto* w = findChild<QWidget*>(name))
                w->setVisible(line.shown);
        if (line.caption)
            for (const ScreenCaptionTarget& target : rule->captions) {
                // One caption can serve several controls, each with its own suffix. A target may
                // be a label or a button, and a label is looked for first.
                const QString caption = *line.caption + target.suffix;
                if (auto* label = findChild<QLabel*>(target.control))
                    label->setText(caption);
                else if (auto* button = findChild<QAbstractButton*>(target.control))
                    button->setText(caption);
            }
        if (rule->gridColumn >= 0) {
            grid_->setColumnHidden(rule->gridColumn, !line.shown);
            if (line.caption)
                grid_->setColumnCaption(rule->gridColumn, *line.caption);
            // A rule can lock its column but does not unlock one, so a lock set elsewhere outlives
            // the template.
            if (rule->lockColumn)
                grid_->setColumnLocked(rule->gridColumn, true);
        }
        if (!rule->checkControl.isEmpty())
            if (auto* box = findChild<QCheckBox*>(rule->checkControl))
                box->setChecked(line.shown);
        // Both sides are compared as yes or no. A stored 1 with a line not shown differs, so false
        // is written and headerSwitchChanged runs; a stored 1 with a line shown does neither. Thus
        // the follow-up work is done for a real change alone.
        if (!rule->headerSwitch.isEmpty() && (ToLong(headerValue(rule->headerSwitch)) != 0) != line.shown) {
            setHeaderValue(rule->headerSwitch, line.shown);
            headerSwitchChanged(rule->headerSwitch);
        }
    }
}

// Each setting is optional, and one left out leaves the column as it is: hidden set to false shows
// a column, while hidden not set does not touch it. The steps run in order, so for the same column
// a later one overrides an earlier one.
void DocumentEditorBase::applyColumnSetup(const QList<LineColumnSetup>& steps)
{
    for (const LineColumnSetup& s : steps) {
        if (s.caption)
            grid_->setColumnCaption(s.column, *s.caption);
        if (s.widthTwips)
            grid_->setColumnWidthTwips(s.column, *s.widthTwips);
        if (s.hidden)
            grid_->setColumnHidden(s.column, *s.hidden);
        if (s.alignRight)
            grid_->setColumnAlignment(s.column, (*s.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (s.format) {
            switch (*s.format) {
            case LineColumnFormat::None: grid_->setColumnFormat(s.column, QString()); break;
            case LineColumnFormat::Price: grid_->setColumnFormat(s.column, PriceFormat); break;
            case LineColumnFormat::Amount: grid_->setColumnFormat(s.column, AmountFormat); break;
            case LineColumnFormat::Fixed2: grid_->setColumnFormat(s.column, QStringLiteral("0.00")); break;
            }
        }
        if (s.locked)
            grid_->setColumnLocked(s.column, *s.locked);
        if (s.button)
            grid_->setColumnButton(s.column, *s.button);
    }
}

// --- template combo and Options

void DocumentEditorBase::fillTemplateCombo()
{
    // Templates start at entry 2. When the header's key selects none, or the text of the chosen
    // entry is found at another position, the first template is taken and its key goes into the
    // header, so that combo and header agree. SetDirty is not called for this. An empty list
    // leaves both alone.
    FillTemplateCombo(cmbTemplate_, pbRegim);
    QVariant key = qlonglong(ToLong(NzZero(headerValue(QStringLiteral("TemplateKey")))));
    SelectComboByKey(cmbTemplate_, key);
    const int chosen = cmbTemplate_->currentIndex();
    const bool named = chosen >= 2 && FindComboText(cmbTemplate_, cmbTemplate_->currentText()) == chosen;
    if (!named && cmbTemplate_->count() > 2) {
        cmbTemplate_->setCurrentIndex(2);
        setHeaderValue(QStringLiteral("TemplateKey"), cmbTemplate_->itemData(2));
    }
}

void DocumentEditorBase::cmbTemplate_Click()
{
    if (!mbWindowReady)
        return;
    // Down while the template is applied, because showing, hiding and recalculating change
    // controls whose handlers would take that for input. It is raised after the catch, so an error
    // does not leave the window deaf, and the change is then marked once.
    mbWindowReady = false;
    try {
        QVariant key = qlonglong(ToLong(NzZero(headerValue(QStringLiteral("TemplateKey")))));
        const long chosen = TemplateComboClick(cmbTemplate_, key, pbRegim, 0, 0);
        setHeaderValue(QStringLiteral("TemplateKey"), qlonglong(chosen));
        ApplyScreenTemplate();
        RecalcTotals();
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    mbWindowReady = true;
    SetDirty(true);
}

void DocumentEditorBase::cmdSettingPro_Click()
{
    const int chosen = cmbTemplate_->currentIndex();
    // Entry 0 is not a template and has no options to show.
    if (chosen < 0 || chosen == 0)
        return;
    OpenRequest request;
    request.kind = OpenerKind::ScreenOptions;
    request.key = ToLong(cmbTemplate_->itemData(chosen));
    request.isNew = false;
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), pbRegim);
    if (!HasOpener(OpenerKind::ScreenOptions)) {
        OpenWindow(request); // says the window is not available yet; nothing changes
        return;
    }
    try {
        OpenWindow(request);
        // The options window may have changed the list, so the combo is filled again and put back
        // on the header's key, and the template is applied anew even when it is still the same
        // one. The mark goes down after the window has closed, not before it opens.
        mbWindowReady = false;
        FillTemplateCombo(cmbTemplate_, pbRegim);
        QVariant key = qlonglong(ToLong(NzZero(headerValue(QStringLiteral("TemplateKey")))));
        SelectComboByKey(cmbTemplate_, key);
        ApplyScreenTemplate();
        RecalcTotals();
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    mbWindowReady = true;
    SetDirty(true);
}

// --- header location combos

void DocumentEditorBase::locationComboClicked(QComboBox* combo, const QString& field)
{
    if (!mbWindowReady || !headerRecordset())
        return;
    try {
        // The header takes the key before the lines are looked at, because lines without a
        // location of their own show the header's. A click that kept the former location counts as
        // a change too.
        setHeaderValue(field, qlonglong(LocationComboClick(combo, ToLong(NzZero(headerValue(field))))));
        showLineLocations();
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    SetDirty(true);
}

void DocumentEditorBase::locationComboLeft(QComboBox* combo, const QString& field)
{
    if (!headerRecordset())
        return;
    // Kept and Refused match neither branch below, so the header's field stays as it was. For
    // Refused the combo is empty and has the focus again; leaving it like that comes back as
    // Blank.
    const LocationLeave left = LeaveLocationCombo(combo, mbWindowReady);
    if (left.outcome == LocationLeave::Blank) {
        // A box its window still has the focus in was not left (another window came up over it):
        // it stays blank for the text typed next.
        if (!blankLocationIsOwn() || combo->window()->focusWidget() == combo) {
            setHeaderValue(field, 0);
            return;
        }
        // Stored at the own location: shown there. A document that named none was to go there
        // already; one that named another has changed.
        const long was = ToLong(NzZero(headerValue(field)));
        // A header that named location 3 has changed by going to 1. One with 0 or 1 ends at 1
        // without enabling Save, so merely passing through a blank box does not raise the question
        // at closing.
        const bool changed = was > 0 && was != 1;
        setHeaderValue(field, 1);
        QVariant own = 1;
        SelectComboByKey(combo, own);
        if (changed && mbWindowReady) {
            showLineLocations();
            SetDirty(true);
        }
    } else if (left.outcome == LocationLeave::Chosen) {
        setHeaderValue(field, qlonglong(left.key));
        showLineLocations();
        SetDirty(true);
    }
}

void DocumentEditorBase::showStoredLineLocations(const LineColumns& c, int nameColumn, long headerLocation,
                                                 bool codesStocked)
{
    // Writes into the name column where the save would put each line that names no location: with
    // header location 2, a stocked line shows the name of location 2 and a service line shows
    // nothing. Lines with a location of their own are skipped, and the location column itself is
    // not written, so the lines keep following the header.
    LineRecordsetModel* m = grid_->lineModel();
    if (!m->recordset() || !m->recordset()->isOpen() || c.warehouse < 0 || nameColumn < 0)
        return;
    std::optional<QString> name; // read once, where a line needs it
    for (int r = 0; r < m->lineCount(); ++r) {
        if (!IsBlankNumber(m->value(r, c.warehouse)))
            continue;
        QVariant type = m->value(r, c.itemType);
        const long t = codesStocked ? StoredStockLineType(type, m->value(r, c.item)) : ToLong(NzZero(type));
        QString shown;
        if (IsStockedItemType(t)) {
            if (!name)
                name = WarehouseNameOf(ToLong(StoredLineLocation(t, QVariant(), true, qlonglong(headerLocation))));
            shown = *name;
        }
        // An equal name is not written again, so a second run over unchanged lines sets no values.
        if (NzText(m->value(r, nameColumn)).toString() != shown)
            m->setValue(r, nameColumn, shown.isEmpty() ? QVariant() : QVariant(shown));
    }
}

// --- output of the stored document

int DocumentEditorBase::currentLine() const
{
    // Gives -1 when no row is current or the current one lies past the last line. returnToLine
    // takes that value and does nothing, so the two can be used as a pair around a window that may
    // move the current cell.
    const int row = grid_->currentRow();
    return row >= 0 && row < grid_->lineCount() ? row : -1;
}

void DocumentEditorBase::returnToLine(int line)
{
    if (line >= 0 && line < grid_->lineCount())
        grid_->setCurrentCell(line, qMax(grid_->currentColumn(), 0));
}

void DocumentEditorBase::previewStoredDocument(const QString& kind, long key, long templateKey,
                                               const QStringList& names)
{
    // The key and names go out twice, in PrintKeys and PrintNames and as presets of the request.
    // When names is empty, PrintNames keeps what an earlier output put there and the request
    // carries no names. The request's own key is the template here; emailStoredDocument passes the
    // document's.
    PrintKeys = {key};
    if (!names.isEmpty())
        PrintNames = names;
    OpenRequest request{OpenerKind::Preview, templateKey, false, {}};
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), kind);
    request.presets.insert(QString::fromLatin1(Preset::Keys), QVariantList{qlonglong(key)});
    if (!names.isEmpty())
        request.presets.insert(QString::fromLatin1(Preset::Names), names);
    OpenWindow(request);
}

void DocumentEditorBase::emailStoredDocument(const QString& kind, long key, const QStringList& names)
{
    PrintKeys = {key};
    if (!names.isEmpty())
        PrintNames = names;
    OpenRequest request{OpenerKind::EmailDocument, key, false, {}};
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), kind);
    request.presets.insert(QString::fromLatin1(Preset::Keys), QVariantList{qlonglong(key)});
    if (!names.isEmpty())
        request.presets.insert(QString::fromLatin1(Preset::Names), names);
    request.presets.insert(QString::fromLatin1(Preset::DateFrom), QDate());
    request.presets.insert(QString::fromLatin1(Preset::DateTo), QDate());
    OpenWindow(request);
}

bool DocumentEditorBase::designChosenTemplate()
{
    // False means that no template was chosen and nothing was opened, so the caller can say so.
    const int chosen = cmbTemplate_->currentIndex();
    if (chosen < 1)
        return false;
    OpenRequest request{OpenerKind::TemplateDesigner, ToLong(NzZero(cmbTemplate_->itemData(chosen))), false, {}};
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), pbRegim);
    request.presets.insert(QString::fromLatin1(Preset::StoredTemplateFile), true);
    OpenWindow(request);
    return true;
}

// --- command slots

void DocumentEditorBase::cmdSave_Click() { NotAvailable(QStringLiteral("Save")); }
// The answers of the base merely say that a command is not available; a window that offers it
// brings its own.
void DocumentEditorBase::cmdPrint_Click() { NotAvailable(QStringLiteral("Print")); }
void DocumentEditorBase::cmdPreview_Click() { NotAvailable(QStringLiteral("Preview")); }
void DocumentEditorBase::cmdEmail_Click() { NotAvailable(QStringLiteral("E-mail")); }
void DocumentEditorBase::cmdTemplate_Click() { NotAvailable(QStringLiteral("Template")); }

void DocumentEditorBase::mnuPageOptions_Click()
{
    try {
        // Stored before the options open, so they start from the captions and tax values on the
        // screen. This has happened even when the options are then cancelled.
        SaveLayoutSettings();
        frmProperties& options = frmProperties::Default();
        options.pbRegim = pbRegim;
        // Cancel leaves the document as it was.
        if (options.Show(this) != QDialog::Accepted)
            return;
        // The window keeps its captions; a changed tax default applies to the document shown.
        LoadTaxDefaults();
        afterPageOptions();
        RecalcTotals();
        SetDirty(true);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- closing

void DocumentEditorBase::cmdClose_Click()
{
    try {
        close();
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// Sends a rejection through close(), so that closeEvent asks about unsaved changes and stores the
// layout in this case too.
void DocumentEditorBase::reject() { close(); }

void DocumentEditorBase::keyPressEvent(QKeyEvent* event)
{
    // Esc is the window's own key (see eventFilter): not the dialog's rejection.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DocumentEditorBase::closeEvent(QCloseEvent* event)
{
    if (isDirty() && !ConfirmCloseWithoutSave()) {
        event->ignore();
        return;
    }
    try {
        WaitPointer wait;
        // This reads the header row and the grid, so it has to come before unloadDocument. An
        // error in this block is shown, but the window closes all the same; what followed the
        // failing step is skipped, which can include the unloading.
        SaveLayoutSettings();
        grid_->saveLayout(pbRegim);
        pbNew = false;
        mbRecalcAllowed = false;
        unloadDocument();
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    if (keepsPlacement())
        SaveWindowPlacement(this, PlacementKeys{pbRegim});
    // Removed here, since the object can live on after closing; left in place, it would go on
    // looking at every event of the application. The next showEvent sets it again.
    if (escFilter_) {
        qApp->removeEventFilter(this);
        escFilter_ = false;
    }
    event->accept();
}

bool DocumentEditorBase::eventFilter(QObject* watched, QEvent* event)
{
    // Covers resizing by the user and controls whose least size changed, as with a larger font.
    // The event goes on to the client.
    if (watched == client_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        arrangePanels();
        return false;
    }
    if (escFilter_) {
        // A click moves the focus before its press is seen here, and the cell it leaves may tell
        // a box then: the action begins at the focus move.
        auto* target = qobject_cast<QWidget*>(watched);
        const bool mine = target && target->window() == this;
        if (mine && event->type() == QEvent::FocusAboutToChange
            && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            NoteActionBegins();
            // Remembers that this click has already begun its action. The press that follows takes
            // the mark back and does not begin a second one, while a click that moves no focus
            // begins its action at the press.
            pressMovedFocus_ = true;
        } else if (mine && event->type() == QEvent::MouseButtonPress) {
            if (!std::exchange(pressMovedFocus_, false))
                NoteActionBegins();
        } else if (mine && event->type() == QEvent::KeyPress) {
            NoteActionBegins();
        }
    }
    if (event->type() == QEvent::KeyPress && escFilter_) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* target = qobject_cast<QWidget*>(watched);
        QWidget* modal = QApplication::activeModalWidget();
        // Esc closes the window just when it is pressed without modifiers in this window, no other
        // modal window is open, and the target is not one of the grid's popup lists, which is left
        // to deal with the key.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && target && target->window() == this
            && isVisible() && (!modal || modal == this) && !grid_->isPopupList(target)) {
            // While a line has just been added, Esc is passed on to the control it was meant for
            // and does not close the window.
            if (mbRowAdded)
                return false;
            cmdClose_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

long DocumentEditorBase::pickDocumentToCopy(const QString& kind)
{
    InvoiceList picker(this);
    picker.regim = kind;
    const QVariant customer = headerValue(QStringLiteral("Customer"));
    // -1 stands for no customer, when the header has none. The same value is put back after the
    // list closes, so the choice does not stay on the picker.
    picker.pbCustomer = customer.isNull() ? -1 : ToLong(customer);
    picker.pbSelect = true;
    Filter::Default().pbFilterIni = false;
    const QPoint below = picture1()->mapToGlobal(QPoint(0, picture1()->height()));
    picker.setTop(PixelsToTwips(below.y()));
    // Lines up the right edges: with this window ending at 12000 twips and a picker 9000 wide, the
    // picker starts at 3000. Its top lies just under the grid's toolbar.
    picker.setLeft(PixelsToTwips(frameGeometry().x() + frameGeometry().width()) - picker.Width());
    picker.Show();
    picker.pbCustomer = -1;
    return picker.pbInvKey;
}

void DocumentEditorBase::startNewHeaderRow(const QStringList& dateColumns)
{
    Recordset* rs = headerRecordset();
    rs->addNew();
    // Field 0 is left as addNew made it. Numbers become 0 and switches false, so that later sums
    // and tests do not meet nulls; texts stay as they are, and of the dates just the named columns
    // get today at midnight. The header recordset must exist before this is called, as it is not
    // checked.
    for (int i = 1; i < rs->fieldCount(); ++i) {
        const FieldType type = rs->field(i).type;
        if (type == FieldType::Integer || type == FieldType::Double)
            rs->setValue(i, 0);
        else if (type == FieldType::Boolean)
            rs->setValue(i, false);
    }
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (const QString& column : dateColumns)
        rs->setValue(column, today);
}

SaveNumericBox DocumentEditorBase::saveCheckBox(int index, const QString& column, const QString& text) const
{
    const Recordset* rs = headerRecordset();
    // A column that is blank or not in the header counts as text, so its box is not marked as
    // numeric.
    const int f = rs && !column.isEmpty() ? rs->fieldIndex(column) : -1;
    const FieldType type = f >= 0 ? rs->field(f).type : FieldType::Text;
    return {index, lblLabels(index) ? lblLabels(index)->text() : QString(), text,
            type == FieldType::Integer || type == FieldType::Double};
}

void DocumentEditorBase::printChosenTemplate(long key, const QStringList& names)
{
    try {
        const int chosen = cmbTemplate_->currentIndex();
        if (chosen < 1) {
            MsgBox(QStringLiteral("Select Template"), Vb::OKOnly, QStringLiteral("Print"));
            return;
        }
        // The current line is noted before the preview and restored afterwards. An error skips the
        // restoring.
        const int line = currentLine();
        previewStoredDocument(pbRegim, key, ToLong(NzZero(cmbTemplate_->itemData(chosen))), names);
        returnToLine(line);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// To be called once the document is stored. Recalculation and change tracking go off here and come
// back in reloadUnchanged, so the two belong together. The signal is sent last, so whoever
// receives it finds the marks already settled.
void DocumentEditorBase::markSaved()
{
    pbNew = false;
    mbRowAdded = false;
    mbTrackChanges = false;
    pbNeedSave = true;
    mbRecalcAllowed = false;
    storeTemplateOption();
    emit saved();
}

// The hooks hold this window's pointer and the addresses of two of its marks, so they must not be
// used after the window is gone. Through the addresses the line commands see and set the present
// state, not a copy of it.
LineCommands::Hooks DocumentEditorBase::documentLineHooks()
{
    LineCommands::Hooks hooks;
    hooks.recalc = [this] { RecalcTotals(); };
    hooks.setDirty = [this](bool dirty) { SetDirty(dirty); };
    hooks.findItem = [](const QString& text) { return FindTypedItem(text); };
    hooks.components = [](long group) { return ReadGroupComponents(group); };
    hooks.status = status_;
    hooks.windowReady = &mbWindowReady;
    hooks.rowAdded = &mbRowAdded;
    return hooks;
}

void DocumentEditorBase::reloadUnchanged()
{
    // Recalculation stays off during the load, so stored totals are shown as they were saved.
    // SetDirty comes last because filling the controls may have enabled Save on the way.
    mbRecalcAllowed = false;
    pbNew = false;
    Form_Load();
    mbRecalcAllowed = true;
    mbTrackChanges = true;
    SetDirty(false);
}

void DocumentEditorBase::appendBlankLine(const LineColumns& c, int numberColumn, const QVariant& number)
{
    LineRecordsetModel* lines = grid_->lineModel();
    const int row = lines->appendLine();
    // The texts start as one blank. warnStockShortage trims the item before testing it, so such a
    // line counts as having none.
    lines->setValue(row, c.item, QStringLiteral(" "));
    lines->setValue(row, c.description, QStringLiteral(" "));
    lines->setValue(row, c.taxable, QStringLiteral(" "));
    lines->setValue(row, numberColumn, number);
    grid_->setCurrentCell(row, c.item);
}

void DocumentEditorBase::warnStockShortage(int row, int column, const LineColumns& c, long location)
{
    if (row < 0 || row >= grid_->lineCount())
        return;
    try {
        const LineRecordsetModel* lines = grid_->lineModel();
        const QString item = NzText(lines->value(row, c.item)).toString().trimmed();
        if (item.isEmpty())
            return;
        // Taken as the cell shows it, because StockShortage expects text: "1,200" asks for 1200,
        // and a text that is no number asks for 1.
        const QString quantity = grid_->model()->index(row, column).data(Qt::DisplayRole).toString();
        // A line added since the load counts as new, whatever the document held.
        const bool stored = ToLong(NzZero(lines->value(row, c.lineKey))) > 0;
        // A line filled from an item names it by its key; its text is looked up as typed.
        const long itemKey = ToLong(NzZero(lines->value(row, c.productKey)));
        // With 3 lying at the location and 5 held there by the stored document, a stored line can
        // ask for up to 8 without a warning, a line added since for up to 3.
        if (const std::optional<QString> warning =
                StockShortage(item, quantity, SharedDb(), location, stored ? &heldStock_ : nullptr, itemKey))
            MsgBox(*warning, Vb::Information, QString::fromLatin1(StockShortageTitle));
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

// --- the grid's floating lists and calendar

QListWidget* DocumentEditorBase::showLineList(const QString& name, int column, double leftOffset, double widthAdded,
                                              long key, bool noneWhenUnlisted)
{
    grid_->showPopupList(name, column, leftOffset, grid_->columnWidthTwips(column) + widthAdded, 5);
    QListWidget* list = grid_->popupList(name);
    // Two ways to treat a key that is not listed: SelectListByKey decides, or the list opens with
    // nothing selected. In the second case a key of 0 is not searched for, because an entry
    // without key data also reads as 0 and would be taken for a match.
    if (!noneWhenUnlisted) {
        SelectListByKey(list, key);
        return list;
    }
    list->setCurrentRow(-1);
    for (int i = 0; key > 0 && i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toLongLong() == key) {
            list->setCurrentRow(i);
            break;
        }
    return list;
}

bool DocumentEditorBase::lineLocationChosen(int keyColumn, int nameColumn)
{
    QListWidget* list = grid_->popupList(QStringLiteral("ListWarehouse"));
    const int row = grid_->currentRow();
    if (row < 0 || row >= grid_->lineCount())
        return false;
    const int top = grid_->currentRowTop();
    try {
        // On false the list stays open and the line is not marked as changed. An error, by
        // contrast, is shown and the list still closes, with true as the result.
        if (!ChooseLineLocation(list, *grid_->lineModel(), row, keyColumn, nameColumn))
            return false;
        SetDirty(true);
        {
            // The block ends the bulk change before the scroll position noted above is put back,
            // since recalculating may move the view.
            LineGrid::BulkChange hidden(grid_);
            RecalcTotals();
        }
        grid_->restoreScroll(top);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    list->hide();
    grid_->setFocus();
    return true;
}

void DocumentEditorBase::taxListChosen(int taxColumn)
{
    QListWidget* list = grid_->popupList(QStringLiteral("List1"));
    const int row = grid_->currentRow();
    const int chosen = list->currentRow();
    // Entry 0 sets "Y" and entry 1 sets "N". With any other choice, or no valid line, the value
    // stays; the totals are still recalculated and the list closes.
    if ((chosen == 0 || chosen == 1) && row >= 0 && row < grid_->lineCount()) {
        grid_->lineModel()->setValue(row, taxColumn, chosen == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        SetDirty(true);
    }
    const int top = grid_->currentRowTop();
    {
        LineGrid::BulkChange hidden(grid_);
        RecalcTotals();
    }
    grid_->restoreScroll(top);
    list->hide();
    grid_->setFocus();
}

bool DocumentEditorBase::pickLineDate(int row, int column)
{
    if (row < 0 || row >= grid_->lineCount())
        return false;
    Calendar calendar(this);
    const QVariant stored = grid_->lineModel()->value(row, column);
    // An empty cell opens the calendar on today.
    calendar.setTekDate(NzText(stored).toString().trimmed().isEmpty() ? QVariant(QDate::currentDate()) : stored);
    calendar.adjustSize();
    // visualRect counts from the viewport's corner, not the grid's, which also has headings; so
    // the viewport has to do the conversion to the screen.
    const QRect cell = grid_->visualRect(grid_->model()->index(row, column));
    calendar.move(CalendarPlace(this, QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size()), calendar.size()));
    calendar.exec();
    if (!calendar.flag)
        return false;
    // Stored as text. The line is not marked as changed here: true tells the caller that there is
    // something to mark.
    grid_->lineModel()->setValue(row, column, VariantText(calendar.TekDate()));
    return true;
}

QWidget* DocumentEditorBase::makeHeaderBox(int index, bool multiLine, bool locked, bool hidden, bool onTotals)
{
    QWidget* w = nullptr;
    // A multi-line box belongs to the comments panel whatever onTotals says, and locked has no
    // effect on it, since SetLocked is applied to single-line boxes alone.
    if (multiLine)
        w = new QPlainTextEdit(frame4_);
    else
        w = new QLineEdit(onTotals ? frame3_ : frame1_);
    w->setObjectName(QStringLiteral("txtFields_") + QString::number(index));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        SetLocked(e, locked);
    if (hidden)
        w->hide();
    return w;
}

void DocumentEditorBase::showSaveRefusal(const SaveRefusal& refusal, QWidget* focus)
{
    MsgBox(refusal.prompt, Vb::OKOnly, refusal.title);
    // Set after the message has closed, so the user lands in the box to correct.
    if (focus)
        focus->setFocus();
}

void DocumentEditorBase::reportUnsaved(const std::optional<SaveRefusal>& refusal, Connection& db)
{
    // No refusal means that the save failed in the database, so the connection's errors are shown
    // in its place.
    if (refusal)
        showSaveRefusal(*refusal, numberBox());
    else
        ShowConnectionErrors(&db); // not again where leaving the open cell for Save told it
}

QComboBox* DocumentEditorBase::makeStatusCombo(QWidget* bar, double left)
{
    auto* status = new QLabel(QStringLiteral("Status"), bar);
    status->setObjectName(QStringLiteral("Label2"));
    PlaceTwips(status, left, 100, 560);
    QComboBox* combo = MakeLookupCombo(bar, "cmbStatus", false);
    PlaceTwips(combo, left + 580, 60, 1300, 330);
    return combo;
}

void DocumentEditorBase::makeTemplateOptions(QWidget* bar)
{
    optSimple_ = new QRadioButton(QStringLiteral("Simple"), bar);
    optSimple_->setObjectName(QStringLiteral("optSimple"));
    optTemplate_ = new QRadioButton(QStringLiteral("Template"), bar);
    optTemplate_->setObjectName(QStringLiteral("optTemplate"));
    // The two buttons are never shown by the code here; they hold the stored choice between
    // loadTemplateOption and storeTemplateOption.
    optSimple_->hide();
    optTemplate_->hide();
}

void DocumentEditorBase::loadTemplateOption()
{
    // Radio buttons with the same parent exclude one another. Simple is set first, so a stored
    // True moves the mark to Template, while False or no entry leaves it on Simple.
    optSimple_->setChecked(true);
    optTemplate_->setChecked(PrintOptionSection(pbRegim).boolean(QStringLiteral("optTemplate"), false));
}

void DocumentEditorBase::storeTemplateOption()
{
    // Written as the words True and False under the section of this kind, where loadTemplateOption
    // reads it back as a switch. markSaved calls this, so closing without saving does not store
    // the choice.
    WriteIniString(MainIniPath(), pbRegim, QStringLiteral("optTemplate"),
                   optTemplate_->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}
