#include "login.h"

#include "apperror.h"
#include "appstate.h"
#include "connecthooks.h"
#include "connection.h"
#include "dialect.h"
#include "encryption.h"
#include "inifile.h"
#include "presenter.h"
#include "recordset.h"
#include "settings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <sodium.h>

#include <cstdlib>

// ---------------------------------------------------------------------------------------------
// Password digests

namespace {
const char* const DigestPrefix = "$argon2id$";

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

QString PasswordDigest(const QString& password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray pwd = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pwd.constData(), static_cast<unsigned long long>(pwd.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool IsPasswordDigest(const QString& stored) { return stored.startsWith(QLatin1String(DigestPrefix)); }

bool PasswordMatches(const QString& typed, const QString& stored)
{
    if (!IsPasswordDigest(stored))
        return typed == stored;
    const QByteArray digest = stored.toLatin1();
    // The verifier reads a NUL-terminated text of at most crypto_pwhash_STRBYTES bytes.
    if (!sodiumReady() || digest.size() >= int(crypto_pwhash_STRBYTES) || stored.contains(QChar(0)))
        return false;
    const QByteArray pwd = typed.toUtf8();
    return crypto_pwhash_str_verify(digest.constData(), pwd.constData(), static_cast<unsigned long long>(pwd.size())) == 0;
}

// ---------------------------------------------------------------------------------------------
// Rights

namespace {

struct RightRow {
    const char* right;
    QStringList entries;      // hidden when the right is No
    QStringList shownWhenYes; // hidden in the layout, shown when the right is Yes
};

const QList<RightRow>& rightRows()
{
    static const QList<RightRow> rows = {
        {"Company", {"mnuListCompany", "mnuOurCompany", "OptionM_5", "cmdCompany"}, {}},
        {"VendorList", {"mnuListVendor", "OptionM_4", "cmdVendor"}, {}},
        {"VendorNew", {"mnuNewVendor", "cmdNewVendor"}, {}},
        {"ReceiveList", {"mnuListReceiving", "OptionM_1", "cmdReceivers"}, {}},
        {"ReceiveNew", {"cmdnewReceive", "mnuNewReceiver"}, {}},
        {"CustomerList", {"mnuListCustomer", "OptionM_3", "cmdCustomer"}, {}},
        {"CustomerNew", {"cmdNewCustomer", "mnuNewCustomer"}, {}},
        {"InvoiceList", {"cmdInvoice", "mnuListInvoices", "OptionM_2"}, {}},
        {"InvoiceNew", {"cmdnewInvoice", "mnuNewInvoice"}, {}},
        {"ProductList", {"mnuListProduct", "OptionM_0", "cmdProduct"}, {}},
        {"ProductNew", {"cmdNewProduct", "mnuNewProduct"}, {}},
        {"TransferList", {"mnuListTransfers", "OptionM_6"}, {}},
        {"TransferNew", {"mnuNewTransfer"}, {}},
        {"Report", {"mnuListReports", "OptionM_7", "cmdReports"}, {}},
        {"DbBackup", {"mnuBackup"}, {}},
        {"DbRestore", {"mnuRestore"}, {}},
        {"EstimateList", {}, {"mnuListEstimates"}},
        {"EstimateNew", {}, {"mnuNewEstimate"}},
        {"SalesReceiptNew", {"mnuNewSalesReceipt"}, {}},
        {"SalesReceiptList", {"mnuListSalesReceipts"}, {}},
        {"WorkOrderList", {"mnuListWorkOrders"}, {}},
        {"WorkOrderNew", {"mnuNewWorkOrder", "cmdNewManufacture"}, {}},
        {"OrderList", {"mnuListSalesOrders", "cmdSaleOrder"}, {}},
        {"OrderNew", {"mnuNewOrder", "cmdNewOrder"}, {}},
        {"POrderList", {"mnuListPOrders", "cmdOrder"}, {}},
        {"POrderNew", {"mnuNewPOrder", "cmdNewPorder"}, {}},
        {"PayList", {"mnuListPayVendors", "cmdPaymentVen"}, {}},
        {"PayNew", {"mnuNewPay", "cmdNewPay"}, {}},
        {"PaymentList", {"mnuListCustPayments", "cmdPayment"}, {}},
        {"PaymentNew", {"mnuNewPayment", "cmdNewPayment"}, {}},
        {"AdjustingList", {"mnuListAdjusting"}, {}},
        {"AdjustingNew", {}, {}},
    };
    return rows;
}

// The navigation entries of List1(0) after a user login, in order, each shown when its menu
// entry is visible.
struct NavEntry {
    const char* text;
    int tab;
    const char* menu;
    const char* right; // decides when the window has no such menu entry
};
const NavEntry NavEntries[] = {
    {"Receiving", 4, "mnuListReceiving", "ReceiveList"}, {"Shipping", 8, "mnuListInvoices", "InvoiceList"},
    {"Transfers", 23, "mnuListTransfers", "TransferList"}, {"Reports", 11, "mnuListReports", "Report"},
    {"Items", 10, "mnuListProduct", "ProductList"},       {"Vendors", 2, "mnuListVendor", "VendorList"},
    {"Customers", 6, "mnuListCustomer", "CustomerList"}, {"Locations", 1, "mnuListCompany", "Company"},
};

struct AreaRights {
    const char* kind;
    const char* list;
    const char* create;
};
const AreaRights Areas[] = {
    {"Warehouse", "Company", "Company"},          {"Vendor", "VendorList", "VendorNew"},
    {"POrder", "POrderList", "POrderNew"},        {"Receiver", "ReceiveList", "ReceiveNew"},
    {"PaymentVen", "PayList", "PayNew"},          {"Customer", "CustomerList", "CustomerNew"},
    {"Order", "OrderList", "OrderNew"},           {"Invoice", "InvoiceList", "InvoiceNew"},
    {"Payment", "PaymentList", "PaymentNew"},     {"Product", "ProductList", "ProductNew"},
    {"SaleReceipt", "SalesReceiptList", "SalesReceiptNew"}, {"WorkOrder", "WorkOrderList", "WorkOrderNew"},
    {"Transfer", "TransferList", "TransferNew"},  {"Adjustment", "AdjustingList", "AdjustingNew"},
    {"Estimate", "EstimateList", "EstimateNew"},
};

UserRights g_rights;

} // namespace

const QStringList& UserRightColumns()
{
    static const QStringList cols = [] {
        QStringList c;
        for (const RightRow& r : rightRows())
            c << QString::fromLatin1(r.right);
        return c;
    }();
    return cols;
}

const UserRights& CurrentUserRights() { return g_rights; }
void SetCurrentUserRights(const UserRights& rights) { g_rights = rights; }

bool HasRight(const QString& right)
{
    if (AdminMode || right.isEmpty())
        return true;
    return g_rights.has(right);
}

bool CheckRight(const QString& right)
{
    if (HasRight(right))
        return true;
    MsgBox(QString::fromLatin1(RightsRefusedText));
    return false;
}

QString AreaRight(const QString& kind, RightAction action)
{
    for (const AreaRights& a : Areas)
        if (kind.compare(QLatin1String(a.kind), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(action == RightAction::Create ? a.create : a.list);
    return QString();
}

bool CheckAreaRight(const QString& kind, RightAction action) { return CheckRight(AreaRight(kind, action)); }

namespace {

const char* const LayoutVisibleProp = "stocklaneLayoutVisible";
const char* const LayoutItemsProp = "stocklaneLayoutItems";

// The visibility handle of a main-window entry: an action, the action of a menu, or a widget.
struct Entry {
    QAction* action = nullptr;
    QWidget* widget = nullptr;
    QObject* object() const { return action ? static_cast<QObject*>(action) : widget; }
    bool valid() const { return action || widget; }
    bool visible() const { return action ? action->isVisible() : !widget->isHidden(); }
    void setVisible(bool v) const
    {
        if (action)
            action->setVisible(v);
        else
            widget->setHidden(!v);
    }
};

Entry findEntry(QMainWindow* w, const QString& name)
{
    Entry e;
    if (auto* a = w->findChild<QAction*>(name))
        e.action = a;
    else if (auto* m = w->findChild<QMenu*>(name))
        e.action = m->menuAction();
    else if (auto* wid = w->findChild<QWidget*>(name))
        e.widget = wid;
    return e;
}

QStringList allEntryNames()
{
    QStringList names;
    for (const RightRow& r : rightRows())
        names << r.entries << r.shownWhenYes;
    for (const NavEntry& n : NavEntries)
        names << QString::fromLatin1(n.menu);
    names.removeDuplicates();
    return names;
}

// Keeps the layout's visibility of every entry (and the layout's navigation list) the first
// time rights are applied, so that an administrator login can give it back.
void snapshotLayout(QMainWindow* w, QListWidget* nav)
{
    for (const QString& name : allEntryNames()) {
        const Entry e = findEntry(w, name);
        if (e.valid() && !e.object()->property(LayoutVisibleProp).isValid())
            e.object()->setProperty(LayoutVisibleProp, e.visible());
    }
    if (nav && !nav->property(LayoutItemsProp).isValid()) {
        QVariantList items;
        for (int i = 0; i < nav->count(); ++i)
            items << QVariant(QVariantList{nav->item(i)->text(), nav->item(i)->data(Qt::UserRole)});
        nav->setProperty(LayoutItemsProp, items);
    }
}

void restoreLayout(QMainWindow* w)
{
    for (const QString& name : allEntryNames()) {
        const Entry e = findEntry(w, name);
        if (e.valid()) {
            const QVariant v = e.object()->property(LayoutVisibleProp);
            if (v.isValid())
                e.setVisible(v.toBool());
        }
    }
}

void fillNavigation(QListWidget* nav, const QList<QPair<QString, QVariant>>& items)
{
    const QVariant current = nav->currentItem() ? nav->currentItem()->data(Qt::UserRole) : QVariant();
    // Rebuilding is no choice of the user: no click may reach the main window's handlers.
    const bool blocked = nav->blockSignals(true);
    nav->clear();
    for (const auto& it : items) {
        auto* item = new QListWidgetItem(it.first, nav);
        item->setData(Qt::UserRole, it.second);
        if (current.isValid() && it.second == current)
            nav->setCurrentItem(item);
    }
    nav->blockSignals(blocked);
}

} // namespace

void ApplyUserRights(QMainWindow* w)
{
    if (!w)
        return;
    auto* nav = w->findChild<QListWidget*>(QStringLiteral("List1_0"));
    if (AdminMode) {
        // Nothing was changed yet when no user logged in before.
        restoreLayout(w);
        if (nav && nav->property(LayoutItemsProp).isValid()) {
            QList<QPair<QString, QVariant>> items;
            for (const QVariant& v : nav->property(LayoutItemsProp).toList()) {
                const QVariantList pair = v.toList();
                items.append({pair.value(0).toString(), pair.value(1)});
            }
            fillNavigation(nav, items);
        }
        return;
    }
    snapshotLayout(w, nav);
    restoreLayout(w);
    for (const RightRow& r : rightRows()) {
        const bool yes = g_rights.has(QString::fromLatin1(r.right));
        for (const QString& name : (yes ? r.shownWhenYes : r.entries)) {
            const Entry e = findEntry(w, name);
            if (e.valid())
                e.setVisible(yes);
        }
    }
    if (nav) {
        QList<QPair<QString, QVariant>> items;
        for (const NavEntry& n : NavEntries) {
            const Entry e = findEntry(w, QString::fromLatin1(n.menu));
            const bool shown = e.valid() ? e.visible() : g_rights.has(QString::fromLatin1(n.right));
            if (shown)
                items.append({QString::fromLatin1(n.text), QVariant(n.tab)});
        }
        fillNavigation(nav, items);
    }
}

// ---------------------------------------------------------------------------------------------
// Login check

namespace {

QString firstError(Connection& conn, const QString& fallback)
{
    return conn.errors().isEmpty() ? fallback : conn.errors().first().description;
}

// Replaces the administrator's plain password (adminPwd, as read and trimmed) by its digest.
bool replaceAdminPlain(Connection& conn, const QString& adminPwd, const QString& typed, QString* error)
{
    auto rs = conn.query(QStringLiteral("SELECT CompanyKey, AdminPwd FROM Company ORDER BY CompanyKey"));
    if (!rs) {
        *error = firstError(conn, QStringLiteral("Company cannot be read."));
        return false;
    }
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->value(QStringLiteral("AdminPwd")).toString().trimmed() != adminPwd)
            continue;
        const QString digest = PasswordDigest(typed);
        if (digest.isEmpty() || !conn.execute(QStringLiteral("UPDATE Company SET AdminPwd = ? WHERE CompanyKey = ?"),
                                              {digest, rs->value(QStringLiteral("CompanyKey"))})) {
            *error = firstError(conn, QStringLiteral("The password digest cannot be made."));
            return false;
        }
        return true;
    }
    return true;
}

UserRights readRights(const Recordset& rs)
{
    UserRights r;
    r.userKey = rs.value(QStringLiteral("UserKey")).toLongLong();
    for (const QString& col : UserRightColumns()) {
        const int i = rs.fieldIndex(col);
        if (i >= 0) {
            const QVariant v = rs.value(i);
            r.granted.insert(col, !v.isNull() && v.toDouble() != 0);
        }
    }
    return r;
}

} // namespace

LoginResult CheckLogin(Connection* conn, const QString& adminName, const QString& adminPwd,
                       const QString& typedName, const QString& typedPwd, bool sourceMode)
{
    LoginResult res;
    if (typedName.toUpper() == adminName.toUpper()) {
        if (!PasswordMatches(typedPwd, adminPwd)) {
            res.outcome = LoginOutcome::InvalidPassword;
            return res;
        }
        res.outcome = LoginOutcome::Admin;
        QString error;
        // A plain password should not stay on disk once it was typed right.
        if (!sourceMode && conn && !IsPasswordDigest(adminPwd) && !replaceAdminPlain(*conn, adminPwd, typedPwd, &error))
            ShowErrorBox(error);
        return res;
    }
    if (sourceMode || !conn) {
        res.outcome = LoginOutcome::InvalidUserName;
        return res;
    }
    try {
        auto rs = conn->query(QStringLiteral("SELECT * FROM Users WHERE ") + conn->dialect().textEquals(QStringLiteral("UserName")) +
                                  QStringLiteral(" ORDER BY UserKey"),
                              {typedName});
        if (!rs) {
            res.outcome = LoginOutcome::Failed;
            res.error = firstError(*conn, QStringLiteral("Users cannot be read."));
            return res;
        }
        if (rs->eof()) {
            res.outcome = LoginOutcome::InvalidUserName;
            return res;
        }
        const QString stored = rs->value(QStringLiteral("UserPwd")).toString().trimmed();
        if (!PasswordMatches(typedPwd.trimmed(), stored)) {
            res.outcome = LoginOutcome::InvalidPassword;
            return res;
        }
        res.outcome = LoginOutcome::User;
        res.rights = readRights(*rs);
        if (!IsPasswordDigest(stored)) {
            const QString digest = PasswordDigest(typedPwd.trimmed());
            if (digest.isEmpty() || !conn->execute(QStringLiteral("UPDATE Users SET UserPwd = ? WHERE UserKey = ?"),
                                                   {digest, QVariant(qlonglong(res.rights.userKey))}))
                ShowErrorBox(firstError(*conn, QStringLiteral("The password digest cannot be made.")));
        }
    } catch (const AppError& e) {
        res.outcome = LoginOutcome::Failed;
        res.error = e.description();
    }
    return res;
}

// ---------------------------------------------------------------------------------------------
// Login window

namespace {

std::function<void()> g_exitHook;

void defaultExit()
{
    if (DbConnection) {
        DbConnection->close();
        DbConnection.reset();
    }
    std::exit(0);
}

void focusSelected(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

} // namespace

LoginDialog::LoginDialog(const QString& name, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    form_ = new QFormLayout;
    outer->addLayout(form_);
    auto* row = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    outer->addLayout(row);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // The derived window's handlers: connected through the virtual calls.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

QLineEdit* LoginDialog::addField(const QString& name, const QString& caption, bool password)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    }
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    form_->addRow(label, edit);
    return edit;
}

void LoginDialog::reject() { cmdCancel_Click(); }

frmLogin::frmLogin(QWidget* parent) : LoginDialog(QStringLiteral("frmLogin"), QStringLiteral("Login"), parent)
{
    txtUserName = addField(QStringLiteral("txtUserName"), QStringLiteral("&User Name:"));
    txtPassword = addField(QStringLiteral("txtPassword"), QStringLiteral("&Password:"), true);
}

void frmLogin::showEvent(QShowEvent* event)
{
    // A password kept from the last login would let the next person at the screen in.
    txtPassword->clear();
    QDialog::showEvent(event);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmLogin::cmdOK_Click()
{
    Connection* conn = pbSourceMode ? SourceDbConnection.get() : DbConnection.get();
    const LoginResult res = CheckLogin(conn, pbAdminName, pbAdminPwd, txtUserName->text(), txtPassword->text(), pbSourceMode);
    switch (res.outcome) {
    case LoginOutcome::Admin:
        LoginSucceeded = true;
        // The source database's administrator is no login to the company database.
        if (!pbSourceMode) {
            AdminMode = true;
            SetCurrentUserRights(UserRights{});
            ApplyUserRights(MainForm);
        }
        accept();
        return;
    case LoginOutcome::User:
        LoginSucceeded = true;
        AdminMode = false;
        CurrentUserKey = res.rights.userKey;
        SetCurrentUserRights(res.rights);
        ApplyUserRights(MainForm);
        accept();
        return;
    case LoginOutcome::InvalidPassword:
        MsgBox(QStringLiteral("Invalid Password, try again!"), Vb::OKOnly, QStringLiteral("Login"));
        focusSelected(txtPassword);
        return;
    case LoginOutcome::InvalidUserName:
        MsgBox(QStringLiteral("Invalid User Name, try again!"), Vb::OKOnly, QStringLiteral("Login"));
        focusSelected(txtUserName);
        return;
    case LoginOutcome::Failed:
        ShowErrorBox(res.error);
        return;
    }
}

void frmLogin::cmdCancel_Click()
{
    LoginSucceeded = false;
    QDialog::reject();
    if (!pbSourceMode) {
        if (g_exitHook)
            g_exitHook();
        else
            defaultExit();
    }
}

frmLogin& LoginWindow()
{
    static frmLogin* w = new frmLogin;
    return *w;
}

bool ShowAdminLogin(const QString& adminName, const QString& adminPwd, bool sourceMode)
{
    frmLogin& w = LoginWindow();
    w.pbAdminName = adminName;
    w.pbAdminPwd = adminPwd;
    w.pbSourceMode = sourceMode;
    w.LoginSucceeded = false;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    w.exec();
    return w.LoginSucceeded;
}

void SetLoginExitHook(std::function<void()> fn) { g_exitHook = std::move(fn); }

void InstallLoginHook() { SetAdminLogin(&ShowAdminLogin); }

// ---------------------------------------------------------------------------------------------
// SQL Server (PostgreSQL) login

QString SqlLoginSection(const QString& regim)
{
    return regim == QLatin1String("Old") ? QStringLiteral("InventoryOld") : QStringLiteral("InventoryMain");
}

bool StoreSqlLogin(const QString& section, const SqlLoginValues& values, QString* error)
{
    QString cipher;
    if (!values.password.isEmpty()) {
        try {
            cipher = EncryptText(values.password, CipherSettingsKey());
        } catch (const AppError& e) {
            *error = e.description();
            return false;
        }
    }
    const QString path = MainIniPath();
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The cipher alone protects nothing: the file holding it must be readable by its owner only.
    // A new file is made owner-only before anything is written; a replaced one keeps that.
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(ownerOnly)) {
            *error = QStringLiteral("The settings file cannot be written: ") + path;
            return false;
        }
    } else if (!QFile::setPermissions(path, ownerOnly)) {
        *error = QStringLiteral("The settings file cannot be written: ") + path;
        return false;
    }
    IniFile ini = IniFile::load(path);
    const bool set = ini.setValue(section, QStringLiteral("DatabaseSQL"), values.database)
        && ini.setValue(section, QStringLiteral("Server"), values.server)
        && ini.setValue(section, QStringLiteral("UserID"), values.userId)
        && ini.setValue(section, QStringLiteral("Password"), cipher);
    if (!set) {
        *error = QStringLiteral("A value cannot be stored in the settings file.");
        return false;
    }
    if (!ini.save(path)) {
        *error = QStringLiteral("The settings file cannot be written: ") + path;
        return false;
    }
    QFile::setPermissions(path, ownerOnly);
    return true;
}

SqlLoginValues ReadSqlLoginDefaults()
{
    const QString path = MainIniPath();
    const QString section = QStringLiteral("InventoryMain");
    SqlLoginValues v;
    v.userId = ReadIniString(path, section, QStringLiteral("UserID"), QStringLiteral("sa"));
    v.database = ReadIniString(path, section, QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
    v.server = ReadIniString(path, section, QStringLiteral("Server"), QString());
    return v;
}

frmLoginSQL::frmLoginSQL(QWidget* parent)
    : LoginDialog(QStringLiteral("frmLoginSQL"), QStringLiteral("Login SQL Server"), parent)
{
    txtUserID = addField(QStringLiteral("txtUserID"), QStringLiteral("&User Name:"));
    txtPassword = addField(QStringLiteral("txtPassword"), QStringLiteral("&Password:"), true);
    txtDatabase = addField(QStringLiteral("txtDatabase"), QStringLiteral("&Database:"));
    txtServer = addField(QStringLiteral("txtServer"), QStringLiteral("&Server:"));
    const SqlLoginValues v = ReadSqlLoginDefaults();
    txtUserID->setText(v.userId);
    txtDatabase->setText(v.database);
    txtServer->setText(v.server);
}

void frmLoginSQL::cmdOK_Click()
{
    QString error;
    const SqlLoginValues v{txtDatabase->text(), txtServer->text(), txtUserID->text(), txtPassword->text()};
    if (!StoreSqlLogin(SqlLoginSection(pbRegim), v, &error)) {
        ShowErrorBox(error);
        return;
    }
    LoginSucceeded = true;
    accept();
}

void frmLoginSQL::cmdCancel_Click()
{
    LoginSucceeded = false;
    QDialog::reject();
}

void frmLoginSQL::hideEvent(QHideEvent* event)
{
    pbRegim.clear();
    QDialog::hideEvent(event);
}

frmLoginSQL& LoginSQLWindow()
{
    static frmLoginSQL* w = new frmLoginSQL;
    return *w;
}

bool ShowSqlLogin(const QString& caption, const QString& regim)
{
    frmLoginSQL& w = LoginSQLWindow();
    w.setWindowTitle(caption.isEmpty() ? QStringLiteral("Login SQL Server") : caption);
    w.pbRegim = regim;
    w.LoginSucceeded = false;
    w.exec();
    return w.LoginSucceeded;
}
