/*
 * Runs a modal list window from which an opener picks one row, with its own button bar, sort menu
 * and grid. The opener calls Show, which loads the list once, activates it and blocks in exec
 * until the window is hidden; pbInvKey then holds the chosen key, or -1. loaded_ and unloading_
 * govern this life cycle: reading or setting the placement loads the window first, and Unload acts
 * only on a loaded one. While the window is visible it also filters the application's events, to
 * notice clicks outside it.
 */
#include "pickerwindow.h"

#include "listgrid.h"
#include "listnavigator.h"
#include "listwindowtools.h"
#include "core/base/apperror.h"
#include "core/base/filenumber.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/settings.h"
#include "core/ui/formtools.h"
#include "core/ui/frmabout.h"
#include "core/ui/startup.h"
#include "core/ui/wholetexts.h"
#include "core/ui/windowplacement.h"
#include "lists/listsort.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {
double tw(int pixels) { return PixelsToTwips(pixels); }
} // namespace

PickerWindow::PickerWindow(QWidget* parent, Rows rows, bool kept, const QColor& filterOff)
    : QDialog(parent), ListCommands(this, rows), kept_(kept), filterOff_(filterOff)
{
    // A sizable tool window without minimise and maximise buttons and without a taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

// The filter sits on the application, so it is taken off before the members it uses are destroyed.
PickerWindow::~PickerWindow() { StopFilteringEvents(this); }

// Has to run before the load and before the state setters below, which use the grid, buttons and
// menu entries made here without testing for null. The position of a name in entryNames is its
// item number: the click handler passes it to byItemClicked, and markByItem checks by it.
void PickerWindow::buildControls(const QColor& back, const QString& balanceCaption, bool withView,
                                 const QStringList& entryNames)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, back);
    setPalette(palette);
    using Caption = QPair<QString, QString>;
    // The first text is the object name that connections and button() go by, the second only what
    // the user reads. Their order is the order in the bar.
    QList<Caption> buttons = {
        {"cmdSelect", "&Select"}, {"cmdNew", "New "},     {"cmdEdit", "Edit record"},          {"cmdDelete", "Delete "},
        {"cmdFind", "Find"},      {"cmdFilter", "Filter"}, {"cmdCustomerData", balanceCaption}, {"cmdPrint", "Print List"},
    };
    // Placed here, View comes between Print List and Refresh.
    if (withView)
        buttons << Caption("cmdViewInv", "View");
    buttons << Caption("cmdRefresh", "Refresh") << Caption("cmdHelp", "Help") << Caption("cmdClose", "&Close");
    entryNames_ = entryNames;
    SetArrangedByOwner(this);
    grid_ = new ListGrid(this);
    // A picker is for finding one row: its names and descriptions show whole where it has room.
    grid_->setColumnsTakeRoom(-1);
    navigator_ = new ListNavigator(grid_, this);
    picButtons_ = new QWidget(this);
    picButtons_->setObjectName("picButtons");
    auto* layout = new QHBoxLayout(picButtons_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(30));
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(caption, picButtons_);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default, so Enter would press whichever has the focus.
        // Turned off, only the default set in showSelectMode remains.
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    picButtons_->resize(px(7000), px(400));
    navigator_->raise();

    mnuView_ = new QMenu("&Sorting", this);
    mnuView_->setObjectName("mnuView");
    QAction* sorting = mnuView_->addAction("Sort Ascending");
    sorting->setObjectName("mnuSorting");
    sorting->setCheckable(true);
    // triggered comes from a user's click or trigger(), not from setChecked, so showSortOrder can
    // set the check without starting another sort.
    connect(sorting, &QAction::triggered, this, [this](bool checked) {
        showSortOrder(checked);
        sortDirection(checked);
    });
    mnuView_->addSeparator();
    for (int i = 0; i < entryNames.size(); ++i) {
        QAction* a = mnuView_->addAction(entryNames[i]);
        // The name doubles as the visible text and the key for menuItem, so the names must differ
        // from each other and from the fixed entries.
        a->setObjectName(entryNames[i]);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { byItemClicked(i); });
    }
    mnuView_->addSeparator();
    QAction* filter = mnuView_->addAction("&Filter");
    filter->setObjectName("mnuFilter");
    filter->setCheckable(true);
    connect(filter, &QAction::triggered, this, [this] { cmdFilter_Click(); });
    QAction* print = mnuView_->addAction("&Print List");
    print->setObjectName("mnuPrint");
    connect(print, &QAction::triggered, this, [this] { mnuPrint_Click(); });
    QAction* overview = mnuView_->addAction("&Overview");
    overview->setObjectName("mnuOverview");
    overview->setVisible(false);
    connect(overview, &QAction::triggered, this, [this] { cmdHelp_Click(); });

    // cmdViewInv is not among these, so it does nothing until a picker built with withView
    // connects it.
    connectButtons(this, {
                             {"cmdSelect", &PickerWindow::cmdSelect_Click},
                             {"cmdNew", &PickerWindow::cmdNew_Click},
                             {"cmdEdit", &PickerWindow::cmdEdit_Click},
                             {"cmdDelete", &PickerWindow::cmdDelete_Click},
                             {"cmdFind", &PickerWindow::cmdFind_Click},
                             {"cmdFilter", &PickerWindow::cmdFilter_Click},
                             {"cmdCustomerData", &PickerWindow::cmdCustomerData_Click},
                             {"cmdPrint", &PickerWindow::cmdPrint_Click},
                             {"cmdRefresh", &PickerWindow::cmdRefresh_Click},
                             {"cmdHelp", &PickerWindow::cmdHelp_Click},
                             {"cmdClose", &PickerWindow::cmdClose_Click},
                         });
    connect(grid_, &ListGrid::rightButtonPressed, this, [this](const QPoint& pos) { mnuView_->popup(pos); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { cmdSelect_Click(); });
    connect(grid_, &ListGrid::headClicked, this, [this](int column) { DataGrid1_HeadClick(column); });
}

// An empty name would match the first action found, so it gives null. The other methods use the
// result untested and must pass a name set in buildControls.
QAction* PickerWindow::menuItem(const QString& name) const
{
    return name.isEmpty() ? nullptr : mnuView_->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// The setting is kept in twips and turned into pixels here; text that FileNumber cannot read as a
// number falls back to the default.
int PickerWindow::SettingPixels(const QString& key, double defaultTwips)
{
    const std::optional<double> v = FileNumber(GetSetting(key));
    return px(v ? *v : defaultTwips);
}

void PickerWindow::takeKeptSize(double defaultWidthTwips, double defaultHeightTwips)
{
    // A reload while the window is open must not undo a size the user has just dragged, so the
    // kept size counts only while it is hidden.
    if (!isVisible())
        resize(SettingPixels(listName_ + "nWidth", defaultWidthTwips), SettingPixels(listName_ + "nHeight", defaultHeightTwips));
}

void PickerWindow::showSortOrder(bool descending)
{
    QAction* a = menuItem("mnuSorting");
    a->setText(descending ? "Sort Descending" : "Sort Ascending");
    a->setChecked(descending);
}

// Exactly the entry at this index is checked: item 2 marks the third entry and clears the rest. An
// index outside the list, such as -1, clears them all.
void PickerWindow::markByItem(int item)
{
    for (int i = 0; i < entryNames_.size(); ++i)
        menuItem(entryNames_[i])->setChecked(i == item);
}

void PickerWindow::showSelectMode()
{
    button("cmdSelect")->setVisible(pbSelect);
    // Enter picks the row only when the window was opened for selecting; otherwise the hidden
    // button must not stay the default.
    button("cmdSelect")->setDefault(pbSelect);
    button("cmdCustomerData")->hide();
}

void PickerWindow::showFilterState(bool on)
{
    SetButtonColour(button("cmdFilter"), on ? FilterOnColour : filterOff_);
    menuItem("mnuFilter")->setChecked(on);
}

// trigger() flips the check and then emits triggered, so the handler in buildControls gets the new
// direction. setChecked would change the mark without sorting.
void PickerWindow::mnuSorting_Click() { menuItem("mnuSorting")->trigger(); }

// The stored sort string is passed on unchanged, whereas a ListPane derives one from the heading.
void PickerWindow::DataGrid1_HeadClick(int column) { sortByHeading(column, ReadListSort(listName_).sortString); }

void PickerWindow::cmdSelect_Click()
{
    chooseRow(
        pbInvKey,
        [this] {
            clickAway_.stop();
            // A kept picker is hidden, not unloaded: the opener may show it again.
            if (kept_)
                hide();
            else
                Unload();
        },
        [this] { cmdEdit_Click(); });
}

void PickerWindow::cmdHelp_Click() { ShowNoHelpMessage(); }

// Unloads a kept picker too, unlike Select, which only hides it. The next Show therefore reads the
// list afresh after a close, but not after a choice.
void PickerWindow::cmdClose_Click()
{
    pbInvKey = -1;
    clickAway_.stop();
    Unload();
}

// Uses the suffixes that takeKeptSize reads back, so both places must change together.
void PickerWindow::Form_Unload()
{
    regim.clear();
    pbCustomer = -1;
    unloadList(QStringLiteral("nWidth"), QStringLiteral("nHeight"), kept_);
}

void PickerWindow::Load()
{
    if (loaded_)
        return;
    // Loaded even when its load fails, as the window stays up with what it shows.
    loaded_ = true;
    // loaded_ is already true here, so placement calls made during the load return at once from
    // Load instead of starting it again.
    Form_Load();
    // The user-interface font, as the panes and editors take it.
    ApplyMainFont(this);
}

void PickerWindow::Unload()
{
    // unloading_ stops a second call that arrives while Form_Unload is still running.
    if (!loaded_ || unloading_)
        return;
    unloading_ = true;
    // loaded_ stays true until this returns, so asking for the width or height meanwhile does not
    // load the list again. The final hide ends the exec loop in Show.
    Form_Unload();
    loaded_ = false;
    unloading_ = false;
    hide();
}

void PickerWindow::Show()
{
    Load();
    // A list whose rows could not be read (told as the load met it) offers nothing to pick: no
    // window opens, and the next Show loads it afresh.
    if (!listRecordset_) {
        loaded_ = false; // nothing shown, so no layout or placement to keep
        pbInvKey = -1;
        return;
    }
    // Runs at every Show, also for a kept picker whose Load had nothing left to do.
    Form_Activate();
    exec();
}

// Loading first lets the load place the window before it is measured. Top and Left come from
// pos(), which includes the window frame, while Width and Height are those of the area inside it.
double PickerWindow::Top()
{
    Load();
    return tw(pos().y());
}
double PickerWindow::Left()
{
    Load();
    return tw(pos().x());
}
double PickerWindow::Width()
{
    Load();
    return tw(width());
}
double PickerWindow::Height()
{
    Load();
    return tw(height());
}
void PickerWindow::setTop(double twips)
{
    Load();
    // The other coordinate is passed back from pos(), which measures as move() does, so setting
    // one does not shift the other by the frame.
    move(pos().x(), px(twips));
}
void PickerWindow::setLeft(double twips)
{
    Load();
    move(px(twips), pos().y());
}
void PickerWindow::setWidth(double twips)
{
    Load();
    resize(px(twips), height());
}
void PickerWindow::setHeight(double twips)
{
    Load();
    resize(width(), px(twips));
}

// Esc and the title bar's close button arrive here through QDialog. Sending them to cmdClose_Click
// makes them clear pbInvKey and unload as the Close button does; the base version would only hide
// the window.
void PickerWindow::reject() { cmdClose_Click(); }

// Limits the minimum to the screen, side by side: a least size of 800 by 600 with room for 700 by
// 900 becomes 700 by 600. Without a valid room the size is taken as given.
void PickerWindow::keepLeast(const QSize& least)
{
    QSize bounded = least;
    if (const QSize room = RoomOnScreen(this); room.isValid())
        bounded = bounded.boundedTo(room);
    // Set only on a change, as a new minimum can bring another layout request, which event()
    // answers with Form_Resize.
    if (minimumSize() != bounded)
        setMinimumSize(bounded);
}

// The height at which two rows still show: frame at top and bottom, heading, two default rows. A
// frame of 1, a heading of 24 and rows of 20 give 2 + 24 + 40 = 66 pixels.
int PickerWindow::gridLeastHeight() const
{
    return 2 * grid_->frameWidth() + grid_->horizontalHeader()->sizeHint().height() + 2 * grid_->verticalHeader()->defaultSectionSize();
}

bool PickerWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        clickAway_.deactivated();
    // The window arranges its controls itself, so a layout request is answered with Form_Resize,
    // but not before the load has begun.
    if (event->type() == QEvent::LayoutRequest && loaded_)
        Form_Resize();
    return QDialog::event(event);
}

// Sees presses in every window of the application. Both the position and frameGeometry are in
// screen coordinates, so a press on the title bar counts as inside. The press is only observed and
// still reaches its target.
bool PickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton)
            clickAway_.leftButtonPressed(me->globalPosition().toPoint(), frameGeometry());
    }
    return QDialog::eventFilter(watched, event);
}

void PickerWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Pairs with hideEvent, so presses are watched only while the window is up. Installing the
    // same filter again does not make it run twice.
    qApp->installEventFilter(this);
}

void PickerWindow::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}
