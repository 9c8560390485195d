#pragma once
// The main window: header band, side buttons, navigation lists, menus, the host panel in which
// ChangeTab embeds one pane at a time, and the forwarding of the menu commands to that pane.
// Controls carry the names other windows and the rights find them by (OptionM_0, List1_0,
// Picture2, mnuInvoice, ...).
//
// It does not build the panes (see panefactory.h) nor the database commands of the File menu,
// which other parts wire to the entries found here by name; its own are the dashboard of tab
// 30 (dashboardpanel.h), the Create New commands of the panel and the New menu (createnew.h)
// and the font, mail, security, company, about and help commands (frmmaincommands.cpp). The windows below it reach
// it through MainWindowInterface, which src/app/main.cpp installs.
#include "tabtable.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/openers.h"

#include <QMainWindow>
#include <QPointer>

class CommonDlg;
class DashboardPanel;
class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class StatusLine;
class TabPane;
class TabStrip;

class frmMain : public QMainWindow, public MainWindowInterface {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The tab shown; 0 none. Commands that rebuild or replace the pane unload it with
    // UnloadCurrentPane and set this to 0, so the next ChangeTab builds the pane anew.
    long PrevTabNumber = 0;

    // What ChangeTab did.
    enum class TabResult {
        Ignored,       // the tab is shown already
        Refused,       // the user's rights do not allow the tab; nothing changed
        Hosted,        // the tab is current (with its pane when it has one)
        NotConnected,  // the tab is current without a pane: the connection failed
        Failed,        // building the pane failed; nothing is hosted, the menus are reset
    };
    TabResult ChangeTab(long TabNumber);
    // The navigation list's click (0 "Actions", 1 "Lists").
    void List1_Click(int Index);
    void OptionM_Click(int Index);
    void cmdMainForm_Click();
    // Unloads the hosted pane as a tab change does; leaves PrevTabNumber alone.
    void UnloadCurrentPane();
    // The pane hosted for PrevTabNumber, or null.
    TabPane* CurrentPane() const;

    // Menu commands (also reached through the menus).
    void ForwardMenuItem(MenuItem item);
    void mnuPrintSetup_Click();
    void mnuSorting_Click();
    // Actions (side 0) and Lists (side 1) menu entry: shows tab, selecting its navigation entry
    // when it has one; label is the header text for an entry the navigation list lacks.
    void SelectTabFromMenu(long tab, int side, const QString& label = QString());

    // Offered, though no command of the window calls them: the navigation entry at a position
    // of the Actions list (one the list lacks selects nothing), the Actions menu's entry of a
    // tab by its number (six of them by name), and the sales document editor's new document
    // shown with pbManufacture set.
    void SelectNavigationEntry(int position);
    void SelectEntryOfTab(long tab);
    void SelectReceiving() { SelectEntryOfTab(4); }
    void SelectVendorPayments() { SelectEntryOfTab(5); }
    void SelectReports() { SelectEntryOfTab(11); }
    void SelectShipping() { SelectEntryOfTab(8); }
    void SelectSalesOrders() { SelectEntryOfTab(7); }
    void SelectCustomerPayments() { SelectEntryOfTab(9); }
    OpenResult ShowInvoiceManufacture();

    // Tab 30: fills the dashboard panel.
    void FillDashboard();

    // Commands of the File, New and Help menus and of the contact labels on the host panel.
    void mnuFormFont_Click();
    void mnuFileSend_Click() { Label2_Click(); }
    void Label2_Click();
    void Label3_Click();
    void mnuSecurity_Click();
    void mnuOurCompany_Click();
    void mnuAbout_Click();
    void mnuHelpContent_Click();
    // Offered, but no menu invokes them: the help search, the version box, a second close.
    void HelpSearch() { mnuHelpContent_Click(); }
    void ShowVersion();
    void CloseMainWindow();

    // Controls other windows use.
    QListWidget* List1(int index) const { return index == 1 ? list1_1_ : list1_0_; }
    StatusLine* StatusBar1() const { return statusBar1_; }
    QWidget* Picture2() const { return picture2_; }
    QWidget* Picture3() const { return picture3_; }
    DashboardPanel* Picture4() const { return picture4_; }
    QLabel* Label2() const { return label2_; }
    QLabel* Label3() const { return label3_; }
    QLabel* Label5() const { return label5_; }
    QMenu* mnuInvoice() const { return mnuInvoice_; }
    QAction* menuItem(MenuItem item) const;
    TabStrip* Tabbed() const { return tabbed_; }
    CommonDlg* dlgCommonDialog() const { return dlgCommonDialog_; }
    QPushButton* OptionM(int index) const;

    // The window's own background colour, which the hosted panes take.
    static QColor BackColour();

    // MainWindowInterface.
    void ShowTab(long tab) override;
    void UnloadPane() override { UnloadCurrentPane(); }
    long PreviousTab() const override { return PrevTabNumber; }
    void SetPreviousTab(long tab) override { PrevTabNumber = tab; }
    QObject* Entry(const QString& name) const override;
    void ShowNavigationSide(int side) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void Form_Load();
    void Form_Resize();
    void Picture2_Resize();
    void SetupMenusForTab(long tab);
    void setHeaderColour(const QColor& c);
    // The header names the tab shown, and a side button down is the tab's own (none for a tab
    // without one).
    void nameShownTab(long tab);
    // Selects a row of a navigation list as code does, which runs the list's click.
    void selectListRow(int index, int row, bool save = true);
    TabResult listClick(int index, bool save);
    static int rowOfTab(QListWidget* list, long tab);
    void onSortingTriggered();
    void onTabStripPressed(int side);
    void toolbarCommand(const QString& button, long tab);
    bool hostPane(long tab, TabPane* pane);
    void savePlacement();
    void restorePlacement();
    // Gives each Alt+letter to one control: a shown menu of the bar keeps its letter, then the
    // buttons of the pane shown, then the side buttons, then the Create New buttons; a hidden
    // menu holds none. A control that loses its letter shows its caption without it. Runs
    // whenever one of them is shown, hidden or renamed, and at every tab change.
    void resolveMnemonics();
    void buildContactLabels();
    void placeContactLabels();
    // The hosted pane and the contact labels placed anew; the host as large as the pane needs.
    void fitHostedPane();

    QWidget* central_ = nullptr;
    QWidget* picture1_ = nullptr;
    QWidget* picture2_ = nullptr;
    QWidget* picture3_ = nullptr;
    DashboardPanel* picture4_ = nullptr;
    QWidget* picture5_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QFrame* frame1_ = nullptr;
    QListWidget* list1_0_ = nullptr;
    QListWidget* list1_1_ = nullptr;
    TabStrip* tabbed_ = nullptr;
    StatusLine* statusBar1_ = nullptr;
    QButtonGroup* optionM_ = nullptr;
    CommonDlg* dlgCommonDialog_ = nullptr;

    QMenu* mnuInvoice_ = nullptr;
    QMenu* mnuSortingN_ = nullptr;
    QMenu* mnuReport_ = nullptr;
    QMenu* mnuFonts_ = nullptr;
    QAction* mnuBar12_ = nullptr;

    TabPane* pane_ = nullptr;          // hosted for PrevTabNumber
    QPointer<QWidget> paneWidget_;     // its window, to notice it closing itself
    bool changingTab_ = false;
    bool loaded_ = false;
    bool resolvingMnemonics_ = false;
    QList<QPushButton*> mnemonicButtons_; // side buttons, then Create New buttons
    TabResult lastListResult_ = TabResult::Ignored;
};
