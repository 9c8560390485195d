/*
 * Builds the application's main window, its panels and menus, and switches between numbered tabs,
 * hosting one pane at a time. Clicks on side buttons, navigation lists, menus and toolbar end in
 * ChangeTab(), which connects, checks the user's right, builds and hosts the new pane, unloads the
 * old one and then sets menus, header and title. The shared state is PrevTabNumber with pane_ and
 * paneWidget_: menu forwarding, resizing and mnemonics read them to know what is shown. Controls
 * must exist before the menus, and both before Form_Load(), which the first show event runs.
 */
#include "frmmain.h"

#include "createnew.h"
#include "dashboardpanel.h"
#include "panefactory.h"
#include "tabstrip.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/filenumber.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/ui/windowplacement.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/settings.h"
#include "core/ui/applyuserrights.h"
#include "core/ui/commondlg.h"
#include "core/ui/listselect.h"
#include "core/ui/mnemonics.h"
#include "core/ui/startup.h"
#include "core/ui/statusline.h"
#include "core/ui/wholetexts.h"
#include "core/ui/tabpane.h"
#include "core/userrights.h"
#include "database/starterdatabase.h"
#include "database/ui/dbselect.h"
#include "lists/ui/filter.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <cmath>
#include <iterator>
#include <utility>

namespace {
// Sizes of the layout, in twips.
constexpr int HeaderHeight = 480;
constexpr int ListWidth = 1932;     // List1(0), and so the Create New panel
constexpr int ListTop = 900;
constexpr int SidePanelWidth = 2100;
constexpr int SidePanelGap = 50;
constexpr int StatusHeight = 375;
constexpr int CreatePanelHeight = 2700;
constexpr int PaneHeightMargin = 30; // the hosted pane is this much lower than the host

const char* const Section = "InventoryMain";
constexpr long DashboardTab = 30;

// Reads from the InventoryMain section of the main ini file. The value comes back as text, so
// callers turn it into a number and check its range themselves.
QString iniRead(const QString& key, const QString& def)
{
    return ReadIniString(MainIniPath(), Section, key, def);
}

// Works on a copy of the widget's own palette, so its other colours stay. Without the auto fill a
// plain child widget would not paint the colour and its parent would show through.
void setBackground(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Sets the Button role, which toolbarCommand() reads back to learn which toolbar button is
// highlighted. setBackground() sets the Window role and would not do here.
void setButtonColour(QPushButton* b, const QColor& c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
    b->setAutoFillBackground(true);
}

// A caption as a label shows it: the mnemonic markers dropped.
QString plainCaption(QString caption)
{
    // A doubled marker stands for a real ampersand, so it is parked as a control character while
    // the single ones are removed: "A && &B" becomes "A & B". Removing first would lose the real
    // ampersand too.
    caption.replace("&&", QChar(0x1));
    caption.remove('&');
    caption.replace(QChar(0x1), "&");
    return caption;
}

// The caption an entry is designed with; the shown text may lack its mnemonic.
const char* const DesignedCaption = "stocklaneDesignedCaption";

// Falls back to the shown text for an object that resolveMnemonics() has not handled yet, since
// that is where the property is set.
QString designedCaption(const QObject* o, const QString& shown)
{
    const QVariant v = o->property(DesignedCaption);
    return v.isValid() ? v.toString() : shown;
}

int px(double twips) { return TwipsToPixels(twips); }

// A stored position: the default when it is not a number or negative. One beyond the count
// entries is an error that names the setting.
int storedPosition(const QString& key, int count)
{
    // With 9 entries, "abc" and "-3" both give 1, "8" gives 8 and "9" throws, naming the range 0
    // to 8. The text as read goes into the message, so the user can find it in the file.
    const QString text = iniRead(key, "1");
    long pos = FileWholeNumber(text).value_or(1);
    if (pos < 0)
        pos = 1;
    if (pos >= count)
        throw AppError(380, QStringLiteral("%1, section [%2]: %3=%4 names no entry of the navigation list "
                                           "(0 to %5).")
                                .arg(QDir::toNativeSeparators(MainIniPath()), Section, key, text)
                                .arg(count - 1));
    return int(pos);
}

// One menu entry and the tab it opens. A tab of 0 means the entry gets no command, and an entry
// with visible false is still created and can be found by its name.
struct MenuTab {
    const char* name;
    const char* caption;
    long tab;
    bool visible;
};
// The Actions menu, then the Lists menu.
const MenuTab ActionItems[] = {
    {"mnuListReceiving", "&Receiving", 4, true},
    {"mnuListInvoices", "S&hipping", 8, true},
    {"mnuListTransfers", "Trans&fers", 23, true},
    {"mnuListReports", "Repor&ts", 11, true},
    {"mnuListPOrders", "&Purchase Order", 0, false},
    {"mnuListPayVendors", "Payments to &Vendors", 5, false},
    {"mnuListSalesOrders", "&Sales Orders", 7, false},
    {"mnuListCustPayments", "&Customer Payments", 9, false},
    {"mnuListSalesReceipts", "Sales Receipts", 21, false},
    {"mnuListWorkOrders", "&Work Orders", 22, false},
    {"mnuListAdjusting", "&Adjusting Inventory", 24, false},
    {"mnuListEstimates", "&Estimates", 25, false},
};
const MenuTab ListItems[] = {
    {"mnuListCompany", "Company &Location", 1, true},
    {"mnuListProduct", "It&ems", 10, true},
    {"mnuListVendor", "&Vendors", 2, true},
    {"mnuListCustomer", "&Customers", 6, true},
    {"mnuListPaymentTerms", "Payment Terms", 12, false},
    {"mnuListCustomerMessages", "Customer Messages", 13, false},
    {"mnuListCustomerTypes", "Customer Types", 15, false},
    {"mnuListJobTypes", "Job Types", 16, false},
    {"mnuListTaxCode", "Tax Code list", 17, false},
    {"mnuListShipVia", "Ship Via list", 18, false},
    {"mnuListPaymentMethods", "Payment Methods", 19, false},
    {"mnuListVendorTypes", "Vendor Types", 20, false},
};

// The tab is used only by buttons that go through toolbarCommand(); cmdExit and cmdMainForm are
// recognised by name and connected to their own commands.
struct ToolbarButton {
    const char* name;
    const char* tooltip;
    long tab;
};
const ToolbarButton Toolbar[] = {
    {"cmdCompany", "Your  Company", 1},
    {"cmdVendor", "List of Vendors", 2},
    {"cmdOrder", "List of Purchase Orders", 3},
    {"cmdReceivers", "List of the Receiving lists", 4},
    {"cmdPaymentVen", "List of your Payments to Vendors", 5},
    {"cmdCustomer", "List of Customers", 6},
    {"cmdSaleOrder", "List of Sale Orders", 7},
    {"cmdInvoice", "List of Invoices", 8},
    {"cmdPayment", "List of Payments from customers", 9},
    {"cmdProduct", "List of Products", 10},
    {"cmdReports", "Reports Wizard", 11},
    {"cmdMainForm", "Main form", 12},
    {"cmdExit", "", 0},
};

// Doubles as a state: SetupMenusForTab() paints the shown list's toolbar button with it, and
// toolbarCommand() compares against it to see whether the invoice list is already up.
const QColor HighlightColour(0, 255, 0);
} // namespace

QColor frmMain::BackColour() { return QColor(0, 128, 128); }

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("frmMain");
    // The login that the first connection may show applies the user's rights to this window.
    MainForm = this;
    // The order matters: buildMenus() ends by setting the menus for tab 0, which colours the
    // toolbar buttons and reads the mnemonic buttons made in buildControls(). The Create New
    // commands come last because they need the buttons and entries of both.
    buildControls();
    buildMenus();
    InstallCreateNewCommands(*this);
}

frmMain::~frmMain()
{
    // Clears the global only while it still points here, so destroying an older window does not
    // take the pointer away from a newer one.
    if (MainForm == this)
        MainForm = nullptr;
}

// Creates the widgets and places the controls inside their panels. The panels themselves get their
// places in Form_Resize(), so a new panel needs a line there as well as here.
void frmMain::buildControls()
{
    central_ = new QWidget(this);
    central_->setObjectName("frmMainClient");
    setBackground(central_, BackColour());
    QFont windowFont("Arial");
    windowFont.setPointSizeF(7.8);
    windowFont.setBold(true);
    central_->setFont(windowFont);
    setCentralWidget(central_);
    // Its panels are placed on every resize, from the sizes their controls need.
    SetArrangedByOwner(central_);
    // Lets eventFilter() see layout requests of the client area, which is how a larger font or a
    // new minimum size leads to another Form_Resize().
    central_->installEventFilter(this);

    // Host panel.
    picture2_ = new QWidget(central_);
    picture2_->setObjectName("Picture2");
    setBackground(picture2_, BackColour());
    // Resizes and layout requests of the host panel reach eventFilter(), which refits the hosted
    // pane. Without this filter the pane would keep its old size when the window grows.
    picture2_->installEventFilter(this);
    SetArrangedByOwner(picture2_);
    buildContactLabels();

    // Header band.
    picture3_ = new QWidget(central_);
    picture3_->setObjectName("Picture3");
    setBackground(picture3_, QColor(0, 128, 128));
    label5_ = new QLabel(picture3_);
    label5_->setObjectName("Label5");
    QFont headerFont("Arial");
    headerFont.setPointSizeF(13.8);
    headerFont.setBold(true);
    label5_->setFont(headerFont);
    QPalette lp = label5_->palette();
    lp.setColor(QPalette::WindowText, lp.color(QPalette::HighlightedText));
    label5_->setPalette(lp);
    label5_->move(px(144), px(72));
    label5_->resize(px(6000), px(380));

    // Side panel with the side buttons and their icons.
    picture5_ = new QWidget(central_);
    picture5_->setObjectName("Picture5");
    setBackground(picture5_, QColor(255, 255, 192));
    // Each button's id is its index in SideButtons(), so the id that a click delivers can be
    // passed straight to OptionM_Click().
    optionM_ = new QButtonGroup(this);
    optionM_->setExclusive(true);
    static const QStyle::StandardPixmap icons[] = {
        QStyle::SP_FileIcon,         QStyle::SP_ArrowDown,    QStyle::SP_ArrowUp,
        QStyle::SP_DirHomeIcon,      QStyle::SP_DriveNetIcon, QStyle::SP_DirIcon,
        QStyle::SP_BrowserReload,    QStyle::SP_FileDialogDetailedView,
    };
    // The tops are 408 twips apart, from 60 to 2916. This table and the icons above are indexed by
    // the position in SideButtons(), so that list may hold at most eight entries; a longer one
    // needs both tables extended.
    static const int tops[] = {60, 468, 876, 1284, 1692, 2100, 2508, 2916};
    const auto& buttons = SideButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        auto* b = new QPushButton(buttons[i].caption, picture5_);
        b->setObjectName(QString("OptionM_%1").arg(i));
        b->setCheckable(true);
        b->setGeometry(px(600), px(tops[i]), px(1428), px(420));
        setButtonColour(b, QColor(0, 192, 192));
        optionM_->addButton(b, i);
        mnemonicButtons_ << b;
        auto* icon = new QLabel(picture5_);
        icon->setObjectName(QString("ImageM_%1").arg(i));
        icon->setPixmap(style()->standardIcon(icons[i]).pixmap(px(360), px(360)));
        icon->setToolTip(buttons[i].iconTooltip);
        icon->setGeometry(px(120), px(tops[i] + 30), px(360), px(360));
    }
    // idClicked comes from a click and not from setChecked(), so the code below can press a button
    // to match the shown tab without starting another tab change.
    connect(optionM_, &QButtonGroup::idClicked, this, [this](int id) { OptionM_Click(id); });

    // Create New panel; its commands are wired by the Create New commands (createnew.h).
    picture1_ = new QWidget(central_);
    picture1_->setObjectName("Picture1");
    setBackground(picture1_, BackColour());
    auto* label1 = new QLabel("Create New:", picture1_);
    label1->setObjectName("Label1");
    QFont createFont("Arial");
    createFont.setPointSizeF(8.4);
    createFont.setBold(true);
    label1->setFont(createFont);
    QPalette yp = label1->palette();
    yp.setColor(QPalette::WindowText, Qt::yellow);
    label1->setPalette(yp);
    label1->setGeometry(px(180), px(60), px(1605), px(280));
    struct CreateButton {
        const char* name;
        const char* caption;
        bool visible;
    };
    static const CreateButton createButtons[] = {
        {"cmdNewProduct", "Ite&m", true},          {"cmdnewReceive", "&Receiving ", true},
        {"cmdnewInvoice", "&Shipping", true},      {"cmdNewVendor", "&Vendor", true},
        {"cmdNewCustomer", "C&ustomer", true},     {"cmdNewOrder", "Sales &Order", false},
        {"cmdNewManufacture", "&Work Order", false}, {"cmdNewPayment", "Customer Pay&ment", false},
        {"cmdNewPorder", "&Purchase Order", false}, {"cmdNewPay", "Pa&yment  to Vendor", false},
    };
    QFont buttonFont("Arial");
    buttonFont.setPointSize(9);
    buttonFont.setBold(true);
    int row = 0;
    for (const auto& c : createButtons) {
        auto* b = new QPushButton(c.caption, picture1_);
        b->setObjectName(c.name);
        b->setFont(buttonFont);
        setButtonColour(b, QColor(192, 192, 0));
        // Only visible buttons advance the row, so hidden ones leave no gap: Item is at 360,
        // Receiving at 816, Shipping at 1272, Vendor at 1728 and Customer at 2184, which ends at
        // 2580 and fits the panel's 2700. Hidden buttons sit at 360; making one visible needs a
        // new position too.
        b->setGeometry(px(180), px(360 + 456 * (c.visible ? row++ : 0)), px(1605), px(396));
        b->setEnabled(false); // until the Create New commands are connected
        b->setVisible(c.visible);
        mnemonicButtons_ << b;
    }

    // Status line.
    statusBar1_ = new StatusLine(central_);
    statusBar1_->setObjectName("StatusBar1");

    // The hidden tab strip with its two navigation lists, "Actions" and "Lists", one above the
    // other: showing one of them (the strip's side) leaves the window as it looks.
    tabbed_ = new TabStrip(central_);
    // The strip lies at 400 twips and is 2100 high; both lists are its children and share one
    // rectangle, so ShowNavigationSide() only has to show one and hide the other.
    setBackground(tabbed_, BackColour());
    tabbed_->setGeometry(0, px(ListTop - 500), px(ListWidth), px(2100));
    list1_0_ = new QListWidget(tabbed_);
    list1_0_->setObjectName("List1_0");
    list1_0_->setGeometry(px(60), px(500), px(ListWidth - 120), px(1500));
    list1_1_ = new QListWidget(tabbed_);
    list1_1_->setObjectName("List1_1");
    list1_1_->setGeometry(px(60), px(500), px(ListWidth - 120), px(1500));
    connect(tabbed_, &TabStrip::sidePressed, this, &frmMain::onTabStripPressed);

    // A click of the user; code that selects an entry runs the click itself.
    connect(list1_0_, &QListWidget::itemClicked, this, [this] { List1_Click(0); });
    connect(list1_1_, &QListWidget::itemClicked, this, [this] { List1_Click(1); });

    // Hidden toolbar.
    frame1_ = new QFrame(central_);
    frame1_->setObjectName("Frame1");
    setBackground(frame1_, BackColour());
    int x = 0;
    for (const auto& t : Toolbar) {
        auto* b = new QPushButton(frame1_);
        b->setObjectName(t.name);
        b->setToolTip(t.tooltip);
        b->setGeometry(x, 0, px(400), px(400));
        x += px(420);
        const QString name = t.name;
        const long tab = t.tab;
        // The two exceptions go by object name, so renaming them in the table would turn them into
        // ordinary tab buttons, with tab 0 for the exit button.
        if (name == "cmdExit")
            connect(b, &QPushButton::clicked, this, &QWidget::close);
        else if (name == "cmdMainForm")
            connect(b, &QPushButton::clicked, this, &frmMain::cmdMainForm_Click);
        else
            connect(b, &QPushButton::clicked, this, [this, name, tab] { toolbarCommand(name, tab); });
    }
    frame1_->findChild<QPushButton*>("cmdVendor")->hide();
    frame1_->resize(x, px(420));

    // Hidden dashboard panel and the progress display of the database commands.
    picture4_ = new DashboardPanel(central_);
    // Frm2 is the bar's track, 7000 wide; the commands grow the bar Frm1 inside it.
    const int progressLeft = ListWidth + 600, progressTop = 2400;
    auto* lblCreate = new QLabel("Create Database", central_);
    lblCreate->setObjectName("lblCreate");
    lblCreate->setGeometry(px(progressLeft), px(progressTop - 360), px(7000), px(300));
    auto* frm2 = new QFrame(central_);
    frm2->setObjectName("Frm2");
    frm2->setFrameShape(QFrame::Box);
    frm2->setGeometry(px(progressLeft), px(progressTop), px(7000), px(300));
    setBackground(frm2, Qt::white);
    auto* frm1 = new QFrame(frm2);
    frm1->setObjectName("Frm1");
    frm1->setGeometry(0, 0, 0, px(300));
    setBackground(frm1, QColor(0, 0, 128));
    for (QWidget* w : {static_cast<QWidget*>(lblCreate), static_cast<QWidget*>(frm2), static_cast<QWidget*>(frm1)})
        w->hide();

    dlgCommonDialog_ = new CommonDlg(this);
    dlgCommonDialog_->setObjectName("dlgCommonDialog");

    // An explicit hide is needed: a child that was merely not shown yet would appear together with
    // the window.
    for (QWidget* w : {static_cast<QWidget*>(list1_0_), static_cast<QWidget*>(tabbed_),
                       static_cast<QWidget*>(frame1_), static_cast<QWidget*>(picture4_)})
        w->hide();
    // Installed after the buttons got their initial visibility, so building them does not resolve
    // the mnemonics once per button. From here on, showing or hiding one does.
    for (QPushButton* b : mnemonicButtons_)
        b->installEventFilter(this);
}

// Creates the entries with their object names, by which the rest of the program finds them:
// menuItem() and Entry() search by name, so a changed name breaks a command without a compile
// error.
void frmMain::buildMenus()
{
    auto add = [](QMenu* menu, const char* name, const QString& caption, bool visible = true) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        a->setVisible(visible);
        return a;
    };
    // Entries whose commands other parts connect; they stay disabled until then.
    auto pending = [&](QMenu* menu, const char* name, const QString& caption, bool visible = true) {
        // An entry added this way has no connection here, and disabling it keeps it from looking
        // usable. Whoever connects the command has to enable it too.
        add(menu, name, caption, visible)->setEnabled(false);
    };

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    pending(file, "mnuFileNew", "&New Database File");
    pending(file, "mnuNewAccess250", "&MS Access ", false);
    pending(file, "mnuNewAccess", "&MS Access Product description 50 characters", false);
    pending(file, "mnuNewSQL", "New MS S&QL database ", false);
    add(file, "mnuAccess7", "&Open Database");
    add(file, "mnuFileOpen", "&Open Database", false); // a second entry that no command uses
    add(file, "mnuSQL7", "Open SQL", false);
    add(file, "mnuUpgrade", "Update old Database ", false);
    // Offered to the administrator alone, once its commands are connected.
    QMenu* loadOld = file->addMenu("&Import from previous database  ");
    loadOld->setObjectName("mnuLoadOld");
    loadOld->menuAction()->setVisible(false);
    pending(loadOld, "mnuLoadMDB", "Load from &Database file");
    pending(loadOld, "mnuLoadSQLdata", "Load from MS S&QL database");
    pending(file, "mnuImportPendrix", "I&mport from Pennard IS", false); // the administrator's alone, too
    QMenu* backup = file->addMenu("&Backup");
    backup->setObjectName("mnuBackup");
    pending(backup, "mnuFileSaveAs", "&Database file");
    pending(backup, "mnuBackupSQL", "MS S&QL ", false);
    QMenu* restore = file->addMenu("&Restore");
    restore->setObjectName("mnuRestore");
    pending(restore, "mnuRestoreAccess", "&Database file");
    pending(restore, "mnuRestoreSQL", "MS S&QL ", false);
    file->addSeparator();
    connect(add(file, "mnuFormFont", "&Forms Font"), &QAction::triggered, this, &frmMain::mnuFormFont_Click);
    connect(add(file, "mnuFileSend", "Sen&d..."), &QAction::triggered, this, &frmMain::mnuFileSend_Click);
    // The administrator's alone: the login shows and hides it with the other entries.
    connect(add(file, "mnuSecurity", "Securit&y", AdminMode), &QAction::triggered, this, &frmMain::mnuSecurity_Click);
    file->addSeparator();
    QAction* pageSetup = add(file, "mnuFilePageSetup", "Page Set&up...", false);
    connect(pageSetup, &QAction::triggered, this, &frmMain::mnuPrintSetup_Click);
    file->addSeparator();
    connect(add(file, "mnuExit", "E&xit"), &QAction::triggered, this, &QWidget::close);

    QMenu* create = menuBar()->addMenu("&New");
    create->setObjectName("mnuNew");
    pending(create, "mnuNewProduct", "&Item ");
    pending(create, "mnuNewReceiver", "&Receiver");
    pending(create, "mnuNewInvoice", "I&nvoice");
    pending(create, "mnuNewVendor", "&Vendor");
    pending(create, "mnuNewCustomer", "&Customer");
    pending(create, "mnuNewTransfer", "&Transfer");
    pending(create, "mnuNewOrder", "&Sale Order", false);
    pending(create, "mnuNewWorkOrder", "&Work Order", false);
    pending(create, "mnuNewEstimate", "&Estimate", false);
    pending(create, "mnuNewSalesReceipt", "Sales Receipt", false);
    pending(create, "mnuNewPOrder", "&Purchase Order", false);
    pending(create, "mnuNewPay", "P&ayment to Vendor", false);
    pending(create, "mnuNewPayment", "Customer Pa&yment", false);
    create->addSeparator();
    connect(add(create, "mnuOurCompany", "&Our Company"), &QAction::triggered, this, &frmMain::mnuOurCompany_Click);

    auto navigationMenu = [&](const char* name, const QString& caption, const MenuTab* items, int count,
                              int side) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        for (int i = 0; i < count; ++i) {
            const MenuTab& it = items[i];
            QAction* a = add(m, it.name, it.caption, it.visible);
            // An entry with tab 0 stays without a connection, so choosing it does nothing. For the
            // others, the label without its marker travels along and becomes the header text.
            if (it.tab != 0) {
                const long tab = it.tab;
                const QString label = plainCaption(it.caption);
                connect(a, &QAction::triggered, this,
                        [this, tab, side, label] { SelectTabFromMenu(tab, side, label); });
            }
        }
    };
    navigationMenu("mnuActions", "&Actions", ActionItems, int(std::size(ActionItems)), 0);
    navigationMenu("mnuLists", "&Lists", ListItems, int(std::size(ListItems)), 1);

    // Pane-command menu, also the grids' context menu.
    mnuInvoice_ = menuBar()->addMenu("&Invoice");
    mnuInvoice_->setObjectName("mnuInvoice");
    static const QList<QPair<MenuItem, QString>> paneItems = {
        {MenuItem::NewInv, "&New"},
        {MenuItem::Edit, "&Edit"},
        {MenuItem::Delete, "&Delete"},
        {MenuItem::Find, "&Find"},
        {MenuItem::ViewInv, "&View Invoice"},
        {MenuItem::CustList, "C&ustomer Data"},
        {MenuItem::PrintInv, "&Print Invoice"},
        {MenuItem::PrintList, "Print &List"},
        {MenuItem::PrintSetup, "Print &Setup"},
        {MenuItem::Export, "E&xport to csv"},
        {MenuItem::Import, "&Import from csv"},
        {MenuItem::ImportXLS, "I&mport from Excel"},
        {MenuItem::ExportQB, "Expo&rt to QuickBooks"},
        {MenuItem::ImportQuickBooks, "Import from &QuickBooks"},
    };
    // The separator is created while walking the list, just before Export, so its place follows
    // that entry if the list is reordered.
    for (const auto& [item, caption] : paneItems) {
        if (item == MenuItem::Export) {
            mnuBar12_ = mnuInvoice_->addSeparator();
            mnuBar12_->setObjectName("mnuBar12");
        }
        QAction* a = add(mnuInvoice_, MenuItemName(item).toLatin1().constData(), caption);
        // Page setup belongs to the window and works without a pane. The other entries are passed
        // on, and what they do depends on the tab shown at the time of the click.
        if (item == MenuItem::PrintSetup)
            connect(a, &QAction::triggered, this, &frmMain::mnuPrintSetup_Click);
        else
            connect(a, &QAction::triggered, this, [this, item] { ForwardMenuItem(item); });
    }

    mnuSortingN_ = menuBar()->addMenu("&Sorting");
    mnuSortingN_->setObjectName("mnuSortingN");
    QAction* sorting = add(mnuSortingN_, "mnuSorting", "Sorting Ascending");
    sorting->setCheckable(true);
    // Bound to triggered and not to toggled: code that only sets the mark to show a pane's sort
    // order must not cause a new sort.
    connect(sorting, &QAction::triggered, this, &frmMain::onSortingTriggered);
    // The column items: never offered; the list panes check the one of their sort column, and
    // each would sort the pane by its column number.
    static const char* const byItems[][2] = {
        {"mnuByNumber", "By Number"},      {"mnuByDate", "By Date"},       {"mnuByCustomer", "By Customer"},
        {"mnuByBalance", "By Balance"},    {"mnuByTotal", "By Total"},     {"mnuByPaid", "By Paid"},
        {"mnuByGroup", "By Group"},        {"mnuBySaleOrder", "By Sale Order"}, {"mnuBySold", "By Sold"},
        {"mnuBySumBuying", "By Sum buying"}, {"mnuBySumSale", "By Sum Sale"}, {"mnuByGroup2", "By Group"},
    };
    for (int i = 0; i < 12; ++i) {
        QAction* a = add(mnuSortingN_, byItems[i][0], byItems[i][1], false);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] {
            TabPane* p = CurrentPane();
            // The tab is asked whether it sorts at all before the pane is told to. Columns count
            // from 1 here, so By Customer, at index 2, sorts by column 3.
            if (p && ForwardedProcedure(MenuItem::Sorting, PrevTabNumber) != PaneProcedure::None)
                p->DataGrid1_HeadClick(i + 1);
        });
    }
    add(mnuSortingN_, "mnuFilter", "&Filter")->setCheckable(true);

    mnuReport_ = menuBar()->addMenu("R&eport");
    mnuReport_->setObjectName("mnuReport");
    mnuFonts_ = menuBar()->addMenu("F&onts");
    mnuFonts_->setObjectName("mnuFonts");
    static const QList<QPair<MenuItem, QString>> reportItems = {
        {MenuItem::SaveAs, "Save as csv."},
        {MenuItem::RHeader, "Report Header"},
        {MenuItem::Comments, "Report Comments"},
        {MenuItem::RHFont, "Report Header Font"},
        {MenuItem::RFfont, "Report Filter and Comments font"},
        {MenuItem::CHFont, "Column Header Font"},
        {MenuItem::GFont, "Group Font"},
        {MenuItem::DFont, "Data Font"},
        {MenuItem::TOFont, "Total Font"},
    };
    for (const auto& [item, caption] : reportItems) {
        QMenu* m = (item == MenuItem::SaveAs || item == MenuItem::RHeader || item == MenuItem::Comments)
                       ? mnuReport_ : mnuFonts_;
        QAction* a = add(m, MenuItemName(item).toLatin1().constData(), caption);
        connect(a, &QAction::triggered, this, [this, item] { ForwardMenuItem(item); });
    }

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    connect(add(help, "mnuHelpContent", "&Contents"), &QAction::triggered, this, &frmMain::mnuHelpContent_Click);
    connect(add(help, "mnuAbout", "&About"), &QAction::triggered, this, &frmMain::mnuAbout_Click);

    // Needs the toolbar, the pane menu with its separator, the report menus and the sorting menu,
    // so it comes after they are built. The event filter follows it, so that the changes made
    // while building do not each resolve the mnemonics again.
    SetupMenusForTab(0);
    menuBar()->installEventFilter(this);
    resolveMnemonics();
}

QPushButton* frmMain::OptionM(int index) const
{
    return qobject_cast<QPushButton*>(optionM_->button(index));
}

QAction* frmMain::menuItem(MenuItem item) const
{
    // Null when no action bears the name. The callers here use the result unchecked, so an item
    // they ask for must have been created in buildMenus() under exactly its MenuItemName().
    return findChild<QAction*>(MenuItemName(item));
}

TabPane* frmMain::CurrentPane() const
{
    // Both pointers are set together in ChangeTab() and cleared together in UnloadCurrentPane().
    // Null means no pane is hosted, as with the dashboard or after a failed switch, so callers
    // must check.
    return paneWidget_ ? pane_ : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Load, resize, close

void frmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (loaded_)
        return;
    // Set before the load and not after it: the load can open message boxes, and a show event
    // arriving meanwhile must not start a second load.
    loaded_ = true;
    Form_Load();
}

// Runs once, from the first show event. Errors are shown and end here, because an exception must
// not leave a Qt event handler; the window then stays open with whatever was loaded so far.
void frmMain::Form_Load()
{
    try {
        restorePlacement();
        setWindowTitle(AppTitle);
        // The menus were built before start-up made the administrator the one at the screen:
        // show what that allows now. A user's rights come with their login, later.
        if (AdminMode)
            ApplyUserRights(this);

        CopyStarterDatabase();
        QString kind = iniRead("Type", "0");
        PrepareConnection(kind);

        for (const auto& e : NavigationEntries()) {
            auto* item = new QListWidgetItem(e.text, list1_0_);
            // The tab number travels with the item, so nothing relies on the row: the list may be
            // rebuilt in another order and listClick() and rowOfTab() still find the right tab.
            item->setData(Qt::UserRole, qlonglong(e.tab));
        }

        // The saved entry; beyond the last one, or not a number, it is the default.
        const int pos = storedPosition("Action", list1_0_->count());
        selectListRow(0, pos);
        if (lastListResult_ == TabResult::Refused) {
            // The user may not see the saved entry: the first one they may see, not saved.
            for (int row = 0; row < list1_0_->count(); ++row) {
                const long tab = list1_0_->item(row)->data(Qt::UserRole).toLongLong();
                if (HasRight(TabRightColumn(tab))) {
                    // The saved position is left alone, so the same user or another one with more
                    // rights gets the saved entry back at the next start.
                    selectListRow(0, row, false);
                    break;
                }
            }
        }
        statusBar1_->setStext("Main form of Inventory System");
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

namespace {
const PlacementKeys MainPlacement{QStringLiteral("Main")};
} // namespace

void frmMain::restorePlacement()
{
    RestoreWindowPlacement(this, MainPlacement, QRectF(1000, 1000, 10500, 9500));
}

void frmMain::savePlacement() { SaveWindowPlacement(this, MainPlacement); }

void frmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

// Places the panels from the bottom up and the top down. For a client height of 9000 twips the
// status line starts at 8625, Create New at 5925, the side panel at 530 with a height of 5025, and
// the host panel at 480 with a height of 8095, which ends 50 above the status line.
void frmMain::Form_Resize()
{
    const int w = central_->width();
    const int h = central_->height();
    // Each panel as designed, or as large as its controls need with a larger font.
    const int status = std::max(px(StatusHeight), statusBar1_->minimumHeight());
    const int create = std::max(px(CreatePanelHeight), picture1_->minimumHeight());
    const int header = std::max(px(HeaderHeight), picture3_->minimumHeight());
    const int side = std::max(px(SidePanelWidth), picture5_->minimumWidth());
    const int statusTop = h - status;
    statusBar1_->setGeometry(0, statusTop, w, status);
    picture1_->setGeometry(0, statusTop - create, std::max(px(ListWidth), picture1_->minimumWidth()), create);
    picture3_->setGeometry(0, 0, w, header);
    // QRect's bottom() is the last row inside the rectangle, so one is added to get the first row
    // below the header.
    const int sideTop = picture3_->geometry().bottom() + 1 + px(SidePanelGap);
    // In a very low window the difference turns negative; the limit of 0 keeps the geometry valid.
    // The host panel below is limited the same way.
    picture5_->setGeometry(px(40), sideTop, side, std::max(0, picture1_->y() - px(ListTop)));
    const int hostTop = picture3_->geometry().bottom() + 1;
    picture2_->setGeometry(picture5_->width(), hostTop, std::max(0, w - picture5_->width()),
                           std::max(0, statusTop - picture5_->y()));
    // The dashboard shares the host panel's rectangle, so it has to follow its size and stay on
    // top; otherwise the host panel is raised.
    if (picture4_->isVisible()) {
        picture4_->setGeometry(picture2_->geometry());
        picture4_->raise();
    } else {
        picture2_->raise();
    }
    // Once a larger font made a panel larger than designed, never smaller than the panels
    // need, so that none covers another or the status line; as designed, any size.
    const bool grown = status > px(StatusHeight) || create > px(CreatePanelHeight) || header > px(HeaderHeight)
                       || side > px(SidePanelWidth) || picture5_->minimumHeight() > 0 || picture2_->minimumWidth() > 0
                       || picture2_->minimumHeight() > 0 || picture1_->minimumWidth() > px(ListWidth);
    // Lifts an earlier minimum as well, so going back to a smaller font lets the window shrink
    // again.
    if (!grown) {
        central_->setMinimumSize(0, 0);
        return;
    }
    // Solves the side panel's height for the client height. With a needed 4000, 900 above, 2700
    // for Create New and 375 for the status line this gives 7975: Create New then starts at 4900,
    // and 4900 less 900 leaves the 4000. The host panel's need is worked out likewise below, and
    // the larger one counts.
    const int least = picture5_->minimumHeight() + px(ListTop) + create + status;
    central_->setMinimumSize(std::max({picture1_->width(), picture3_->minimumWidth(), statusBar1_->minimumWidth(),
                                       side + picture2_->minimumWidth()}),
                             std::max(least, sideTop + picture2_->minimumHeight() + status));
}

// Passes the hosted pane's minimum on to the host panel, plus the margin that Picture2_Resize()
// takes off again. With no pane the minimum returns to 0. The new minimum makes a visible client
// area ask for a layout, and so Form_Resize() runs.
void frmMain::fitHostedPane()
{
    placeContactLabels();
    Picture2_Resize();
    QSize least(0, 0);
    if (TabPane* pane = CurrentPane())
        least = pane->paneWidget()->minimumSize() + QSize(0, px(PaneHeightMargin));
    picture2_->setMinimumSize(least);
}

// Handles resizing, label clicks and mnemonics for watched widgets. Only a mouse release on the
// two labels is swallowed; other events go on to the base class, so the widgets still get them.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture2_ && event->type() == QEvent::Resize) {
        placeContactLabels();
        Picture2_Resize();
    } else if (watched == picture2_ && event->type() == QEvent::LayoutRequest) {
        fitHostedPane();
    } else if (watched == central_ && event->type() == QEvent::LayoutRequest) {
        Form_Resize();
    } else if (event->type() == QEvent::MouseButtonRelease && (watched == label2_ || watched == label3_)) {
        if (watched == label2_)
            Label2_Click();
        else
            Label3_Click();
        return true;
    }
    const QEvent::Type t = event->type();
    if (t == QEvent::ShowToParent || t == QEvent::HideToParent) {
        // A side button's icon goes and comes with it.
        const int side = optionM_->id(qobject_cast<QAbstractButton*>(watched));
        if (side >= 0)
            if (auto* icon = picture5_->findChild<QLabel*>(QString("ImageM_%1").arg(side)))
                icon->setVisible(t == QEvent::ShowToParent);
    }
    // Changing a caption in resolveMnemonics() itself sends ActionChanged to the menu bar and
    // leads back here; the flag checked at its start stops that loop.
    if ((watched == menuBar() && (t == QEvent::ActionChanged || t == QEvent::ActionAdded || t == QEvent::ActionRemoved))
        || ((t == QEvent::ShowToParent || t == QEvent::HideToParent)
            && mnemonicButtons_.contains(qobject_cast<QPushButton*>(watched))))
        resolveMnemonics();
    return QMainWindow::eventFilter(watched, event);
}

// Only list panes are stretched to the host; other panes keep the size they have. PrevTabNumber
// changes at the end of a switch, so while a new pane is being hosted this still judges by the old
// tab, and hostPane() sets the size itself.
void frmMain::Picture2_Resize()
{
    if (!IsListPaneTab(PrevTabNumber))
        return;
    TabPane* pane = CurrentPane();
    if (!pane)
        return;
    QWidget* w = pane->paneWidget();
    w->setGeometry(0, 0, picture2_->width(), std::max(0, picture2_->height() - px(PaneHeightMargin)));
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // The pane disappears before the window closes; it saves its layout as on a tab change.
    picture2_->hide();
    try {
        // Whatever the pane throws is dropped, so closing goes on to release the connection and
        // save the placement.
        UnloadCurrentPane();
    } catch (...) {
    }
    // The dashboard's recordsets use the shared connection, so they are closed before it is.
    picture4_->ReleaseRecordsets();
    if (DbConnection) {
        if (DbConnection->isOpen())
            DbConnection->close();
        DbConnection.reset();
        setWindowTitle("Inventory System");
    }
    // The placement of a minimized window is not worth restoring, so the one saved earlier stays.
    if (!isMinimized())
        savePlacement();
    e->accept();
}

// ---------------------------------------------------------------------------------------------
// Navigation

void frmMain::OptionM_Click(int Index)
{
    const auto& buttons = SideButtons();
    // An index without a button asks for tab 0 and leaves the header and the buttons to
    // ChangeTab().
    if (Index < 0 || Index >= buttons.size()) {
        ChangeTab(0);
        return;
    }
    QAbstractButton* previous = optionM_->checkedButton();
    OptionM(Index)->setChecked(true);
    const QString label = label5_->text();
    // Set before the switch, because nameShownTab() keeps a header that is already one of the
    // tab's names. Set afterwards, the text would briefly be another one.
    label5_->setText(plainCaption(buttons[Index].caption));
    if (ChangeTab(buttons[Index].tab) == TabResult::Refused) {
        label5_->setText(label);
        if (previous) {
            previous->setChecked(true);
        } else {
            // An exclusive group keeps one button down; none was before.
            optionM_->setExclusive(false);
            OptionM(Index)->setChecked(false);
            optionM_->setExclusive(true);
        }
        return;
    }
    setHeaderColour(buttons[Index].headerColour);
}

void frmMain::cmdMainForm_Click() { ChangeTab(12); }

// Goes through the side button when the tab has one, so its caption and header colour come along.
// Other tabs are switched directly.
void frmMain::ShowTab(long tab)
{
    const auto& buttons = SideButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i].tab == tab) {
            OptionM_Click(i);
            return;
        }
    }
    ChangeTab(tab);
}

QObject* frmMain::Entry(const QString& name) const
{
    // An empty name must stop here: findChild() takes a null string as no restriction and would
    // return the first child of the type.
    if (name.isEmpty())
        return nullptr;
    if (auto* a = findChild<QAction*>(name))
        return a;
    if (auto* m = findChild<QMenu*>(name))
        return m;
    return findChild<QWidget*>(name);
}

void frmMain::toolbarCommand(const QString& button, long tab)
{
    try {
        // The connection comes first, since the login it may show can change what the user is
        // allowed to open.
        if (!ConnectDatabase())
            return;
        auto* b = frame1_->findChild<QPushButton*>(button);
        if (!b || b->isHidden())
            return;
        if (button == "cmdInvoice" && b->palette().color(QPalette::Button) == HighlightColour)
            return;
        ChangeTab(tab);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

// Selects a row from code and runs the click once. The signals are blocked so that the selection
// itself sets off nothing more. Form_Load() reads the stored result to find out whether the entry
// was refused.
void frmMain::selectListRow(int index, int row, bool save)
{
    QListWidget* list = List1(index);
    {
        const QSignalBlocker block(list);
        list->setCurrentRow(row);
    }
    lastListResult_ = listClick(index, save);
}

void frmMain::List1_Click(int Index) { lastListResult_ = listClick(Index, true); }

// Opens the current row's tab with a wait cursor, then repairs the selection, saves the position
// if asked and colours the header. With no current row the tab is 0 and the header is empty until
// ChangeTab() names it.
frmMain::TabResult frmMain::listClick(int index, bool save)
{
    QListWidget* list = List1(index);
    const int row = list->currentRow();
    QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
    const long tab = item ? long(item->data(Qt::UserRole).toLongLong()) : 0;

    const QString label = label5_->text();
    label5_->setText(item ? item->text() : QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TabResult result;
    try {
        result = ChangeTab(tab);
    } catch (...) {
        // Override cursors are stacked, so one set here must be taken off on this path too, or the
        // wait cursor would stay.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();

    if (result == TabResult::Refused) {
        label5_->setText(label);
        const QSignalBlocker block(list);
        // A refusal returns from ChangeTab() before PrevTabNumber changes, so it still names the
        // tab shown. If that tab is not in the list, the row is -1 and the selection is cleared.
        list->setCurrentRow(rowOfTab(list, PrevTabNumber));
        return result;
    }
    // A login during the switch may have rebuilt the list: keep the tab's entry selected.
    if (item == nullptr || list->currentRow() < 0 || list->currentItem() != item) {
        const QSignalBlocker block(list);
        list->setCurrentRow(rowOfTab(list, tab));
    }

    const QColor colour = ListClickHeaderColour(tab);
    // The tab's own connect failed a moment ago and was reported: not a second time.
    if (tab == 10 && (result == TabResult::NotConnected || !ConnectDatabase()))
        return result;
    if (save) {
        // Positions are those of the list as the load fills it, so the next start finds the
        // same entry even when a login rebuilt the list in another order.
        int position = row;
        if (index == 0 && NavigationPosition(tab) >= 0)
            position = NavigationPosition(tab);
        // The second value is not written when the first fails, so a settings file that cannot be
        // written is reported once and not twice.
        if (!WriteIniString(MainIniPath(), Section, "Panel", QString::number(index))
            || !WriteIniString(MainIniPath(), Section, index == 0 ? "Action" : "List", QString::number(position)))
            ReportSettingsNotSaved(MainIniPath());
    }
    if (colour.isValid())
        setHeaderColour(colour);
    return result;
}

// Returns -1 when the list lacks the tab, which setCurrentRow() takes as no selection, so callers
// can pass the result on unchecked.
int frmMain::rowOfTab(QListWidget* list, long tab)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toLongLong() == tab)
            return i;
    return -1;
}

// The side must be 0 or 1, since 1 - side picks the other list.
void frmMain::ShowNavigationSide(int side)
{
    tabbed_->DrawTabs(side);
    List1(side)->show();
    List1(1 - side)->hide();
}

void frmMain::onTabStripPressed(int side)
{
    ShowNavigationSide(side);
    const QString text = iniRead(side == 0 ? "Action" : "List", "1");
    long pos = FileWholeNumber(text).value_or(1);
    if (pos < 0)
        pos = 1;
    // Unlike the load, a saved position past the end is no error here: the list is shown and the
    // current tab stays. A valid one opens its tab and is written back by the click.
    if (pos < List1(side)->count())
        selectListRow(side, int(pos));
}

// Takes one of two ways: a tab in the navigation list is selected there and saved as with a click;
// another is opened directly, with the header text from the menu.
void frmMain::SelectTabFromMenu(long tab, int side, const QString& label)
{
    if (side == 0 && rowOfTab(list1_0_, tab) >= 0) {
        QListWidget* list = list1_0_;
        {
            const QSignalBlocker block(list);
            SelectListByKey(list, tab);
        }
        lastListResult_ = listClick(0, true);
        return;
    }
    if (side == 1 && NavigationPosition(tab) >= 0) {
        // The Lists menu's entries of the navigation list select it as the Actions menu does.
        SelectTabFromMenu(tab, 0, label);
        return;
    }
    // Entries the navigation list does not have: the tab itself, nothing saved.
    tabbed_->DrawTabs(side);
    const QString previous = label5_->text();
    label5_->setText(label);
    if (ChangeTab(tab) == TabResult::Refused) {
        label5_->setText(previous);
        return;
    }
    const QColor colour = ListClickHeaderColour(tab);
    if (colour.isValid())
        setHeaderColour(colour);
}

// A position outside the list only clears the selection, with signals blocked; the shown tab does
// not change.
void frmMain::SelectNavigationEntry(int position)
{
    if (position < 0 || position >= list1_0_->count()) {
        const QSignalBlocker block(list1_0_);
        list1_0_->setCurrentRow(-1);
        return;
    }
    selectListRow(0, position);
}

void frmMain::SelectEntryOfTab(long tab)
{
    // Stays empty for a tab that the Actions menu lacks. The header is then empty only until
    // nameShownTab() finds a name for the tab.
    QString label;
    for (const MenuTab& it : ActionItems)
        if (it.tab == tab)
            label = plainCaption(it.caption);
    SelectTabFromMenu(tab, 0, label);
}

// Without a connection the caller gets an empty result and no window opens. Otherwise the invoice
// editor is asked for a new document with the manufacture preset.
OpenResult frmMain::ShowInvoiceManufacture()
{
    if (!ConnectDatabase())
        return {};
    OpenRequest request;
    request.kind = OpenerKind::Invoice;
    request.key = -1;
    request.isNew = true;
    request.presets.insert(QLatin1String(Preset::DocumentKind), QStringLiteral("Invoice"));
    request.presets.insert(QLatin1String(Preset::Manufacture), true);
    return OpenWindow(request);
}

void frmMain::setHeaderColour(const QColor& c) { setBackground(picture3_, c); }

// ---------------------------------------------------------------------------------------------
// Tab switching

frmMain::TabResult frmMain::ChangeTab(long TabNumber)
{
    const long T = TabNumber;
    // A shown tab is not built again. If its pane is missing or hidden, as after a failed
    // connection, the same number goes through, so the user can retry.
    if (T == PrevTabNumber && CurrentPane() && !CurrentPane()->paneWidget()->isHidden())
        return TabResult::Ignored;
    if (T == PrevTabNumber && T == DashboardTab && !picture4_->isHidden())
        return TabResult::Ignored;
    // Login windows and message boxes run their own event loop, in which another click can arrive.
    // A second switch inside the first would replace the pane while it is being built.
    if (changingTab_)
        return TabResult::Ignored;
    changingTab_ = true;
    // The destructor clears the flag on every way out, an exception included. A flag left set
    // would make later switches be ignored.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{changingTab_};

    picture4_->hide();
    // Connecting comes before the right is checked, because the login shown by the first
    // connection brings the user's rights. Without a connection the right is not asked for.
    const bool connected = ConnectDatabase();
    if (connected && !HasRight(TabRightColumn(T)))
        return TabResult::Refused;

    TabResult result = connected ? TabResult::Hosted : TabResult::NotConnected;
    TabPane* created = nullptr;
    if (connected) {
        try {
            picture2_->show();
            // The new list applies its saved filter without showing the filter window.
            Filter::Default().pbFilterIni = false;
            // The factory may return null for a tab that has no pane, such as the dashboard; the
            // switch then still counts as done.
            created = CreatePaneForTab(T);
            if (created && !hostPane(T, created))
                created = nullptr;
            if (T == DashboardTab) {
                // The panel is the window's own: it lies over the host panel in its place.
                picture4_->setGeometry(picture2_->geometry());
                picture4_->show();
                picture4_->raise();
                FillDashboard();
            }
        } catch (const AppError& e) {
            ShowErrorBox(e.description());
            result = TabResult::Failed;
        } catch (const std::exception& e) {
            ShowErrorBox(QString::fromLocal8Bit(e.what()));
            result = TabResult::Failed;
        }
        // Needed when something after the creation threw. If hostPane() was the one, it has
        // already scheduled the deletion, and Qt accepts a second deleteLater().
        if (result == TabResult::Failed && created) {
            created->paneWidget()->hide();
            created->paneWidget()->deleteLater();
            created = nullptr;
        }
    }

    // The previous pane goes only now, so the new one was built on top of it.
    UnloadCurrentPane();
    // Stored only after the unload, which clears both members; set earlier, the new pane would be
    // unloaded in place of the old one.
    if (created) {
        pane_ = created;
        paneWidget_ = created->paneWidget();
    }

    // Going back to 0 makes a failed tab differ from PrevTabNumber, so choosing it again is a
    // fresh try and menu commands find no tab to act on.
    if (result == TabResult::Failed) {
        SetupMenusForTab(0);
        PrevTabNumber = 0;
    } else {
        SetupMenusForTab(T);
        PrevTabNumber = T;
        nameShownTab(T);
    }
    setWindowTitle(AppTitle + ": " + OurCompanyName);
    return result;
}

namespace {

// The names a tab goes by: its side button's caption, its navigation entry and its menu entry.
QStringList tabNames(long tab)
{
    QStringList names;
    // Tab 0 marks menu entries without a tab, such as mnuListPOrders; without this check they
    // would lend it their names.
    if (tab <= 0)
        return names;
    for (const SideButton& b : SideButtons())
        if (b.tab == tab)
            names << plainCaption(b.caption);
    for (const NavigationEntry& e : NavigationEntries())
        if (e.tab == tab)
            names << e.text.trimmed();
    // A generic lambda, as the two menu tables have different lengths and so different array
    // types.
    auto fromMenu = [&](const auto& items) {
        for (const MenuTab& it : items)
            if (it.tab == tab)
                names << plainCaption(QString::fromLatin1(it.caption));
    };
    fromMenu(ActionItems);
    fromMenu(ListItems);
    return names;
}

} // namespace

void frmMain::nameShownTab(long tab)
{
    // A command that shows a tab by number (the File commands' main form, the toolbar) leaves
    // the header and the side buttons of the list shown before: they follow the tab.
    const QStringList names = tabNames(tab);
    // Any of the tab's names is left standing, so the header keeps the wording of the control that
    // was used. Only a foreign one gives way to the first name, the side button's caption if there
    // is one.
    if (!names.isEmpty() && !names.contains(label5_->text().trimmed()))
        label5_->setText(names.first());
    // The shown list's own button is down (after the load and the database commands too),
    // else none.
    QAbstractButton* checked = optionM_->checkedButton();
    QAbstractButton* own = nullptr;
    const auto& buttons = SideButtons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i].tab == tab)
            own = OptionM(i);
    if (own) {
        own->setChecked(true);
    } else if (checked) {
        // An exclusive group keeps one button down: let go of it for a tab without a button.
        optionM_->setExclusive(false);
        checked->setChecked(false);
        optionM_->setExclusive(true);
    }
}

// Prepares, loads and shows a new pane. It returns true or throws; on an exception the widget is
// hidden and scheduled for deletion first, so the caller has no half-loaded pane on screen.
bool frmMain::hostPane(long tab, TabPane* pane)
{
    const TabInfo info = TabInfoFor(tab);
    QWidget* w = pane->paneWidget();
    try {
        if (info.paneClass == PaneClass::Company) {
            pane->pbInvKey = 2;
            pane->pbNew = false;
        } else {
            // The mode and the customer are set before Form_Load(), so the load can use them. Tabs
            // 8, 21, 22 and 23 keep the customer value the pane already has.
            pane->regim = info.regim;
            if (tab != 8 && tab != 21 && tab != 22 && tab != 23)
                pane->pbCustomer = -1;
        }
        statusBar1_->setStext(info.statusText);

        w->resize(picture2_->width(), std::max(0, picture2_->height() - px(PaneHeightMargin)));
        setBackground(w, BackColour());
        pane->Form_Load();
        // Qt hides a widget when its parent changes, so show() has to come after this line.
        w->setParent(picture2_, Qt::Widget);
        w->move(0, 0);
        ApplyMainFont(w);
        w->show();
        w->raise();
    } catch (...) {
        w->hide();
        w->deleteLater();
        throw;
    }
    return true;
}

void frmMain::UnloadCurrentPane()
{
    TabPane* pane = CurrentPane();
    // Form_Unload() is the pane's own code and may delete the widget; the guarded pointer then
    // becomes null and the clean-up below is skipped.
    QPointer<QWidget> w = paneWidget_;
    // Cleared before the unload, so code that runs during it finds no current pane and cannot
    // unload the same one twice. An error in the unload is shown, and the widget still goes.
    pane_ = nullptr;
    paneWidget_ = nullptr;
    if (!pane || !w)
        return;
    try {
        pane->Form_Unload();
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    if (w) {
        w->hide();
        w->deleteLater();
    }
}

// Applies the table's state for the tab to toolbar and menus. ChangeTab() calls it after the new
// pane has been stored, because the mnemonics at the end depend on the buttons of the pane shown.
void frmMain::SetupMenusForTab(long tab)
{
    const MenuState s = MenuStateForTab(tab);
    for (const QString& name : ToolbarListButtons()) {
        if (auto* b = frame1_->findChild<QPushButton*>(name))
            setButtonColour(b, name == s.highlightedButton ? HighlightColour
                                                           : QApplication::palette().color(QPalette::Button));
    }
    mnuInvoice_->menuAction()->setVisible(s.invoiceMenuVisible);
    if (s.invoiceMenuVisible)
        mnuInvoice_->setTitle(s.invoiceMenuCaption);
    for (MenuItem m : PaneMenuItems()) {
        QAction* a = menuItem(m);
        const MenuState::Item st = s.item(m);
        a->setVisible(st.visible);
        // An empty caption means no change: the text set for an earlier tab stays, so a tab that
        // needs its own wording must give it.
        if (!st.caption.isEmpty())
            a->setText(st.caption);
    }
    mnuBar12_->setVisible(s.bar12Visible);
    mnuReport_->menuAction()->setVisible(s.reportMenusVisible);
    mnuFonts_->menuAction()->setVisible(s.reportMenusVisible);
    // The sorting menu is never offered; its direction item still carries the sort order.
    mnuSortingN_->menuAction()->setVisible(false);
    menuItem(MenuItem::Sorting)->setVisible(false);
    resolveMnemonics();
}

// Hands out the Alt letters in order: visible menus, the pane's buttons, then the side and Create
// New buttons. If the pane has a visible "&Save", the button "&Shipping" shows "Shipping" and gets
// its letter back when the pane is gone. It starts from the designed captions, so repeated runs
// lose nothing.
void frmMain::resolveMnemonics()
{
    if (resolvingMnemonics_ || !menuBar())
        return;
    resolvingMnemonics_ = true;
    auto keyOf = [](const QString& caption) {
        const QKeySequence k = QKeySequence::mnemonic(caption);
        // A caption without a mnemonic gives 0, which the tests below treat as no key.
        return k.isEmpty() ? 0 : k[0].toCombined();
    };
    // The caption to give out: the designed one, or a new one that other code set since.
    auto designed = [](QObject* o, const QString& shown) {
        QString d = designedCaption(o, shown);
        // A shown text equal to the stored caption, with or without its marker, is this method's
        // own work. Anything else was set elsewhere, such as a menu title for another tab, and
        // becomes the new designed caption.
        if (shown != d && shown != WithoutMnemonic(d))
            d = shown;
        o->setProperty(DesignedCaption, d);
        return d;
    };
    QSet<int> taken;
    for (QAction* a : menuBar()->actions()) {
        const QString d = designed(a, a->text());
        // The bar grabs the letters of its hidden menus too.
        const QString want = a->isVisible() ? d : WithoutMnemonic(d);
        // Set only on a difference, since a new text notifies the menu bar and makes it lay itself
        // out again.
        if (a->text() != want)
            a->setText(want);
        if (a->isVisible() && keyOf(d))
            taken.insert(keyOf(d));
    }
    // The commands of the pane shown (the company window's Save) keep their letters: the side
    // and Create New buttons give theirs up.
    if (paneWidget_)
        for (const QAbstractButton* b : paneWidget_->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(this) && keyOf(b->text()))
                taken.insert(keyOf(b->text()));
    for (QPushButton* b : mnemonicButtons_) {
        const QString d = designed(b, b->text());
        const int key = keyOf(d);
        const bool visible = b->isVisibleTo(this);
        const QString want = visible && key && taken.contains(key) ? WithoutMnemonic(d) : d;
        if (b->text() != want)
            b->setText(want);
        // A hidden button keeps its letter but does not reserve it, so a visible one later in the
        // list may use the same.
        if (visible && key)
            taken.insert(key);
    }
    resolvingMnemonics_ = false;
}

// ---------------------------------------------------------------------------------------------
// Menu forwarding

void frmMain::ForwardMenuItem(MenuItem item)
{
    TabPane* p = CurrentPane();
    if (!p)
        return;
    using P = PaneProcedure;
    switch (ForwardedProcedure(item, PrevTabNumber)) {
    case P::None: return;
    case P::cmdNew_Click: p->cmdNew_Click(); return;
    case P::cmdEdit_Click: p->cmdEdit_Click(); return;
    case P::cmdDelete_Click: p->cmdDelete_Click(); return;
    case P::cmdFind_Click: p->cmdFind_Click(); return;
    case P::cmdCustomerData_Click: p->cmdCustomerData_Click(); return;
    case P::cmdPrintLabel_Click: p->cmdPrintLabel_Click(); return;
    case P::cmdBatchPrint_Click: p->cmdBatchPrint_Click(); return;
    case P::cmdPrint_Click: p->cmdPrint_Click(); return;
    case P::mnuExport_Click: p->mnuExport_Click(); return;
    case P::mnuImport_Click: p->mnuImport_Click(); return;
    case P::mnuUpdateXls: p->mnuUpdateXls(); return;
    case P::mnuSorting_Click: p->mnuSorting_Click(); return;
    case P::mnuSaveAs_Click: p->mnuSaveAs_Click(); return;
    case P::mnuRHeader_Click: p->mnuRHeader_Click(); return;
    case P::mnuComments_Click: p->mnuComments_Click(); return;
    case P::mnuRHFont_Click: p->mnuRHFont_Click(); return;
    case P::mnuRFfont_Click: p->mnuRFfont_Click(); return;
    case P::mnuCHFont_Click: p->mnuCHFont_Click(); return;
    case P::mnuGFont_Click: p->mnuGFont_Click(); return;
    case P::mnuDFont_Click: p->mnuDFont_Click(); return;
    case P::mnuTOFont_Click: p->mnuTOFont_Click(); return;
    }
}

// Triggers the action as a click would: the mark flips first, then onSortingTriggered() runs.
// Calling the handler directly would sort again in the old direction.
void frmMain::mnuSorting_Click() { menuItem(MenuItem::Sorting)->trigger(); }

void frmMain::onSortingTriggered()
{
    // The action has flipped its mark; set means descending, and the panes read it as they sort.
    QAction* a = menuItem(MenuItem::Sorting);
    a->setText(a->isChecked() ? "Sort Descending" : "Sort Ascending");
    try {
        // The text and the mark are already changed when the pane sorts, as the pane reads the
        // direction from the mark. An exception ends here and does not turn them back.
        ForwardMenuItem(MenuItem::Sorting);
    } catch (...) {
    }
}

void frmMain::mnuPrintSetup_Click()
{
    try {
        dlgCommonDialog_->DialogTitle = "Page Setup";
        // Makes the dialog report Cancel as an exception, which the handler below takes.
        dlgCommonDialog_->CancelError = true;
        dlgCommonDialog_->ShowPageSetup();
    } catch (...) {
        // Cancel ends the command quietly.
    }
}
