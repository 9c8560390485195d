/*
 * Builds the common body of a list pane and routes its buttons, keys and grid signals to the
 * pane's commands. buildPane has to run before anything that uses the grid or a button, because
 * those are created there and not in the constructor. Menu state goes out to the main window's
 * actions, which are looked up by name at each use and skipped when absent. Sorting keeps the new
 * order first and reads the list again afterwards.
 */
#include "listpane.h"

#include "listgrid.h"
#include "listnavigator.h"
#include "listwindowtools.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/ui/formtools.h"
#include "core/ui/mainwindowinterface.h"
#include "lists/documentlist.h"
#include "lists/listsort.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

ListPane::ListPane(QWidget* parent, Rows rows) : QWidget(parent), ListCommands(this, rows) {}

void ListPane::buildPane(const QList<PaneButton>& buttons, int widthTwips, int heightTwips)
{
    // The buttons become children of this bar under their object names, and connectButtons and
    // button() go by those names, so the loop has to finish before the connections are made.
    picButtons_ = new QWidget(this);
    picButtons_->setObjectName("picButtons");
    for (const PaneButton& b : buttons) {
        auto* button = new QPushButton(picButtons_);
        button->setObjectName(b.name);
        if (b.tip)
            button->setToolTip(b.tip);
        button->setIcon(StandardIcon(this, b.icon));
        button->resize(px(widthTwips), px(heightTwips));
        button->setFocusPolicy(Qt::TabFocus);
    }
    grid_ = new ListGrid(this);
    navigator_ = new ListNavigator(grid_, this);
    // Siblings overlap in stacking order; raising the navigator keeps the grid from covering it.
    navigator_->raise();

    connectButtons(this, {
                             {"cmdNew", &ListPane::cmdNew_Click},
                             {"cmdEdit", &ListPane::cmdEdit_Click},
                             {"cmdDelete", &ListPane::cmdDelete_Click},
                             {"cmdFind", &ListPane::cmdFind_Click},
                             {"cmdPrint", &ListPane::cmdPrint_Click},
                             {"cmdFilter", &ListPane::cmdFilter_Click},
                             {"cmdCustomerData", &ListPane::cmdCustomerData_Click},
                             {"cmdSelect", &ListPane::cmdSelect_Click},
                             {"cmdHelp", &ListPane::cmdHelp_Click},
                             {"cmdRefresh", &ListPane::cmdRefresh_Click},
                         });
    connect(grid_, &ListGrid::headClicked, this, [this](int column) { DataGrid1_HeadClick(column); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { DataGrid1_DblClick(); });
    // The menu is fetched at each press, so without a main window or that menu the press simply
    // shows nothing.
    connect(grid_, &ListGrid::rightButtonPressed, this, [](const QPoint& pos) {
        if (QMenu* menu = MainFormMenu("mnuInvoice"))
            menu->popup(pos);
    });
    for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8,
                    Qt::Key_Escape}) {
        auto* s = new QShortcut(QKeySequence(key), this);
        // The key works only while the focus is in this pane or one of its children. The default
        // context would claim it for the whole hosting window.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, key] { KeyDown(key); });
    }
}

// Each position follows from the previous button's geometry: the first name is pinned at (left,
// top), the second goes right of the first, the third right of the second. The buttons therefore
// need their final size, set in buildPane, before this runs, and must be chained again if a width
// changes.
void ListPane::chainButtons(const QList<const char*>& names, int leftTwips, int topTwips, int gapTwips)
{
    QPushButton* previous = nullptr;
    for (const char* name : names) {
        QPushButton* b = button(name);
        if (!previous)
            b->move(px(leftTwips), px(topTwips));
        else
            PlaceRightOf(previous, b, gapTwips);
        previous = b;
    }
}

void ListPane::showFilterState(bool on)
{
    SetButtonColour(button("cmdFilter"), on ? FilterOnColour : FilterOffColour);
    // setChecked emits toggled but not triggered, so showing the state does not run a command that
    // is connected to triggered.
    if (QAction* a = MainFormAction("mnuFilter"))
        a->setChecked(on);
}

void ListPane::showSortDirection(bool descending)
{
    if (QAction* a = MainFormAction("mnuSorting")) {
        a->setText(descending ? "Sort Descending" : "Sort Ascending");
        a->setChecked(descending);
    }
}

void ListPane::checkSortEntry(const QString& name)
{
    // All entries are cleared before one is checked, so a name that matches no action, or an empty
    // one, leaves the menu without a mark.
    for (const QString& entry : DocumentSortEntryNames())
        if (QAction* a = MainFormAction(entry))
            a->setChecked(false);
    if (QAction* a = MainFormAction(name))
        a->setChecked(true);
}

void ListPane::Form_Unload()
{
    regim.clear();
    pbCustomer = -1;
    unloadList(QStringLiteral("Width"), QStringLiteral("Height"), true);
}

void ListPane::DataGrid1_HeadClick(int column)
{
    const std::optional<QString> field = headingSortString(column);
    if (!field)
        return;
    // Read before the sort, since reading the list again can scroll the grid back; the value is
    // put back afterwards.
    const int left = grid_->firstVisibleColumn();
    sortByHeading(column, *field);
    grid_->setFirstVisibleColumn(left);
}

void ListPane::mnuSorting_Click()
{
    const QAction* a = MainFormAction("mnuSorting");
    // By now the action has its new check state, where checked means descending. Without the
    // action the stored order is reversed: a list stored ascending passes true, which asks for
    // descending.
    sortDirection(a ? a->isChecked() : ReadListSort(listName_).ascending());
}

void ListPane::SortAndReload(int n)
{
    SortByColumn(n);
    Form_Load();
}

void ListPane::DataGrid1_DblClick()
{
    // The first callback closes the pane in select mode, the second runs the row's command
    // otherwise. doubleClickCommand is virtual, so a pane can replace Edit there.
    chooseRow(
        pbInvKey,
        [] {
            if (MainWindowInterface* host = MainWindowHost())
                host->UnloadPane();
        },
        [this] { doubleClickCommand(); });
}

void ListPane::cmdSelect_Click() { SelectForPrint(grid_); }

void ListPane::closePane()
{
    // Cleared before the pane goes, so an opener that looks at the key afterwards finds -1, no row
    // chosen.
    pbInvKey = -1;
    if (MainWindowInterface* host = MainWindowHost())
        host->UnloadPane();
}
