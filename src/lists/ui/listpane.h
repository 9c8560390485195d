#pragma once
// What the two list panes share (the master list pane CustomerList1 and the document list pane
// InvoiceList1), over the command layer of the list windows: a window the main window hosts
// in its host panel, with the button bar above the grid, the navigator at its lower right
// corner, one key handler whichever button has the focus, the main window's list menu as the
// grid's pop-up, and the main window's entries a pane sets: the Filter check, the sort
// direction (mnuSorting) and the twelve sort entries (mnuByNumber to mnuByGroup2).
//
// Both panes sort by a heading click (the first visible column kept), by the main window's
// direction switch, and by a column number through their own SortByColumn followed by a
// reload; a double-click chooses the row in select mode and runs the pane's command otherwise.
#include "listcommands.h"
#include "core/ui/tabpane.h"

#include <QStyle>
#include <QWidget>

class ListPane : public QWidget, public TabPane, public ListCommands {
    Q_OBJECT
public:
    QWidget* paneWidget() override { return this; }

    void Form_Load() override = 0;
    // The grid layout and placement saved, the rows released; regim cleared, pbCustomer -1.
    void Form_Unload() override;

    void cmdRefresh_Click() override { ListCommands::cmdRefresh_Click(); }
    void cmdFind_Click() override { ListCommands::cmdFind_Click(); }
    void cmdFilter_Click() override { ListCommands::cmdFilter_Click(); }

    // A heading click (and the main window's sort entries): the same column as the stored one
    // turns the order, another one becomes the sort column; the list is read again and its
    // first visible column kept. Failures are quiet; the reload shows its own.
    void DataGrid1_HeadClick(int column) override;
    // The main window's direction switch was toggled: "Des" or "Asc" kept, the list read again.
    void mnuSorting_Click() override;

    // Sorting by column n (the pane's SortByColumn), then the list read again.
    void SortAndReload(int n);
    virtual void SortByColumn(int n) = 0;

    // The double-click: pbInvKey the row's key (-1 on no row); in select mode the pane closes
    // for its opener, otherwise the pane's command for a row (Edit).
    void DataGrid1_DblClick();
    // Select for print (F5): the current row selected, or deselected in place.
    void cmdSelect_Click();
    // Help keeps the pane's help context; no help file ships.
    void cmdHelp_Click() {}

    // The pane's key handler, whichever of its buttons has the focus.
    virtual void KeyDown(int key) = 0;

    // A button of the bar.
    struct PaneButton {
        const char* name;
        const char* tip; // null: set per kind
        QStyle::StandardPixmap icon;
    };

protected:
    ListPane(QWidget* parent, Rows rows);

    // The button bar (its buttons in this order, widthTwips by heightTwips), the grid and its
    // navigator, and what reaches them: the buttons of the pane's commands (New, Edit, Delete,
    // Find, Print List, Filter, Balance, Select, Help, Refresh), heading clicks, the
    // double-click, the pop-up and the keys.
    void buildPane(const QList<PaneButton>& buttons, int widthTwips, int heightTwips);
    // The chain of the button bar: the first button at (left, top), each next one right of the
    // one before, gap twips apart; hidden buttons keep their place.
    void chainButtons(const QList<const char*>& names, int leftTwips, int topTwips, int gapTwips);

    // The Filter button's colour and the main window's Filter check.
    void showFilterState(bool on) override;
    // The main window's direction switch: "Sort Descending" and checked, or "Sort Ascending".
    void showSortDirection(bool descending);
    // The main window's twelve sort entries lose their check marks; the one named gets it.
    void checkSortEntry(const QString& name);

    // Esc: pbInvKey -1, the pane closes.
    void closePane();
    // The field a heading click keeps as SortString; nullopt: the click does nothing.
    virtual std::optional<QString> headingSortString(int column) = 0;
    // The double-click's command outside select mode.
    virtual void doubleClickCommand() { cmdEdit_Click(); }
};
