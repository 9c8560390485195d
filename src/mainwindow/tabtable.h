#pragma once
// What the main window's tab numbers mean: the pane class and kind of each tab, its status
// text, the right that guards it, the per-tab state of the pane-command menus and which pane
// procedure each menu item reaches. Plain data and rules, no widgets.
#include <QColor>
#include <QList>
#include <QString>

// The class of pane a tab hosts.
enum class PaneClass { None, MasterList, DocumentList, ReportWizard, Company, Dashboard };

struct TabInfo {
    PaneClass paneClass = PaneClass::None;
    QString regim;      // the kind given to a list pane before it loads
    QString statusText; // shown in the status line when the pane is built
};

// The row of a tab; tab 14 and numbers not in the table give PaneClass::None.
TabInfo TabInfoFor(long tab);
// Tabs whose hosted pane follows the host panel's size (1 to 13, 15 to 25).
bool IsListPaneTab(long tab);
// The Users column that guards a tab; empty for tabs that no right guards.
QString TabRightColumn(long tab);

// Side buttons OptionM(0..7).
struct SideButton {
    QString caption;
    long tab;
    QColor headerColour;
    QString iconTooltip;
};
const QList<SideButton>& SideButtons();

// The entries of the navigation list List1(0) as the window's load fills it.
struct NavigationEntry {
    QString text;
    long tab;
};
const QList<NavigationEntry>& NavigationEntries();
// Position of a tab in NavigationEntries(), -1 when it has no entry.
int NavigationPosition(long tab);

// Colour the header band takes after a navigation-list click on a tab; invalid when the band
// keeps its colour.
QColor ListClickHeaderColour(long tab);

// Items of the pane-command menu mnuInvoice, the sorting and report menus.
enum class MenuItem {
    NewInv, Edit, Delete, Find, CustList, PrintInv, PrintList, PrintSetup,
    Export, Import, ImportXLS, ViewInv, ExportQB, ImportQuickBooks,
    Sorting,
    SaveAs, RHeader, Comments, RHFont, RFfont, CHFont, GFont, DFont, TOFont,
};
// objectName of an item ("mnuNewInv", ...).
QString MenuItemName(MenuItem item);
// Every item of mnuInvoice, in menu order.
const QList<MenuItem>& PaneMenuItems();
// The items of the report menus mnuReport and mnuFonts.
const QList<MenuItem>& ReportMenuItems();

// Public procedures of the hosted panes that menu items reach.
enum class PaneProcedure {
    None,
    cmdNew_Click, cmdEdit_Click, cmdDelete_Click, cmdFind_Click, cmdCustomerData_Click,
    cmdPrintLabel_Click, cmdBatchPrint_Click, cmdPrint_Click,
    mnuExport_Click, mnuImport_Click, mnuUpdateXls, mnuSorting_Click,
    mnuSaveAs_Click, mnuRHeader_Click, mnuComments_Click, mnuRHFont_Click, mnuRFfont_Click,
    mnuCHFont_Click, mnuGFont_Click, mnuDFont_Click, mnuTOFont_Click,
};
QString PaneProcedureName(PaneProcedure p);
// The procedure an item reaches on a tab; None when the item forwards nothing there.
// Print Setup is the main window's own printer dialog and forwards nothing.
PaneProcedure ForwardedProcedure(MenuItem item, long tab);

// The menus and toolbar highlight of a tab.
struct MenuState {
    QString highlightedButton;   // toolbar button shown in the highlight colour, empty for none
    bool invoiceMenuVisible = false;
    QString invoiceMenuCaption;  // the mnuInvoice caption when shown
    bool reportMenusVisible = false;
    bool bar12Visible = false;   // separator before the csv items
    // Per item of PaneMenuItems(): visible and, when not empty, the caption it takes.
    struct Item {
        bool visible = false;
        QString caption;
    };
    Item item(MenuItem m) const;
    void set(MenuItem m, bool visible, const QString& caption = QString());

private:
    QList<QPair<MenuItem, Item>> items_;
};
// The state SetupMenusForTab applies. Items that the table shows but that forward nothing on a
// tab hosting a list pane are hidden there, so the context menu offers no dead command.
MenuState MenuStateForTab(long tab);

// The twelve toolbar buttons that SetupMenusForTab resets, in toolbar order.
const QList<QString>& ToolbarListButtons();
