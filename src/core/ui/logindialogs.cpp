/*
 * Runs two modal login windows built on one shared frame. LoginDialog lays out boxes and buttons
 * and leads OK, Cancel, Esc and the close button to the derived window's handlers. ShowAdminLogin
 * and ShowSqlLogin fill the fields of a window kept for reuse, run exec() and return its
 * LoginSucceeded, so the fields must be set before exec(). frmLogin checks a name and password and
 * sets the program's user state, while frmLoginSQL offers its values to an optional callback and
 * then stores them.
 */
#include "logindialogs.h"

#include "applyuserrights.h"
#include "mainwindowinterface.h"
#include "widgetpresenter.h"
#include "core/appstate.h"
#include "core/base/presenter.h"
#include "core/data/connection.h"
#include "core/login.h"
#include "core/userrights.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// Runs in place of defaultExit when set; an empty function brings defaultExit back.
std::function<void()> g_exitHook;

// Does not return. The connection is closed first because std::exit would otherwise leave it to
// the destruction of the program's static objects.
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
    // Has no size until fitTitle gives it a width; it takes no height, so it only widens the
    // window.
    titleRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    outer->addSpacerItem(titleRoom_);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // Ties the window's size to the layout's size hint, which is how a wider spacer makes a wider
    // window.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // The derived window's handlers: connected through the virtual calls.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    fitTitle();
}

// Keeps the window wide enough for its title. With a title bar needing 300 pixels and margins of
// 11 on each side the spacer gets 278; a title narrower than the margins gives 0.
void LoginDialog::fitTitle()
{
    // The layout's spacing and margins are beside it: the room is the window's width less them.
    const QMargins m = layout()->contentsMargins();
    titleRoom_->changeSize(std::max(0, TitleBarWidth(*this) - m.left() - m.right()), 0, QSizePolicy::Fixed,
                           QSizePolicy::Fixed);
    // At once: the window may be about to show, or be shown, at its earlier size.
    layout()->invalidate();
    layout()->activate();
}

void LoginDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The title set in the constructor sends this event before the spacer exists, hence the test
    // of titleRoom_.
    if (titleRoom_ && (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange))
        fitTitle();
}

// The order of the calls is the order of the rows and of the Tab key. Each call links the new box
// behind the last one and the buttons behind it again: after two calls Tab goes first box, second
// box, OK, Cancel. The buddy lets the caption's & letter put the focus in the box.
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
    // The buttons were made first: the boxes go before them in the tab order.
    if (lastField_)
        setTabOrder(lastField_, edit);
    else
        firstField_ = edit;
    setTabOrder(edit, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    lastField_ = edit;
    return edit;
}

void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Typing goes into the first box at once, and Enter presses OK rather than a button that
    // had the focus before.
    if (firstField_)
        firstField_->setFocus(Qt::ActiveWindowFocusReason);
    cmdOK->setDefault(true);
}

// QDialog calls this for Esc and the close button, so both count as Cancel. The handlers close
// with QDialog::reject() by name; a plain reject() would come back here without end.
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
    LoginDialog::showEvent(event);
    // With the free area's centre at (960, 540) and a window of 300 by 160, whose own centre is
    // (149, 79), the window moves to (811, 461).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Only the Admin and User outcomes close the window. The others return with exec() still running,
// so the user can try again.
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
            // Empty rights replace those of a user logged in before. They are set ahead of
            // ApplyUserRights, which is handed only the window.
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

// In source mode Cancel just returns to the caller with false. Otherwise giving up the login ends
// the program, unless a hook is set and returns; then ShowAdminLogin returns false.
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

// Made at the first call, which needs the QApplication to exist, and never deleted. The user name
// typed last therefore still stands in its box at the next login.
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
    // Override cursors are stacked and each restore removes one, so the loop runs until a busy
    // cursor no longer covers the login. They are not put back afterwards.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    w.exec();
    return w.LoginSucceeded;
}

void SetLoginExitHook(std::function<void()> fn) { g_exitHook = std::move(fn); }

frmLoginSQL::frmLoginSQL(QWidget* parent)
    : LoginDialog(QStringLiteral("frmLoginSQL"), QStringLiteral("Login SQL Server"), parent)
{
    // Where, which database, then who.
    txtServer = addField(QStringLiteral("txtServer"), QStringLiteral("&Server:"));
    txtDatabase = addField(QStringLiteral("txtDatabase"), QStringLiteral("&Database:"));
    txtUserID = addField(QStringLiteral("txtUserID"), QStringLiteral("&User Name:"));
    txtPassword = addField(QStringLiteral("txtPassword"), QStringLiteral("&Password:"), true);
    // Room for a server name with its port.
    const int wide = fontMetrics().horizontalAdvance(QStringLiteral("server.example.com:5432")) + 12;
    for (QLineEdit* box : {txtServer, txtDatabase, txtUserID, txtPassword})
        box->setMinimumWidth(wide);
    // Read once, as the window is made: later showings keep what the boxes held last. The password
    // box gets no default.
    const SqlLoginValues v = ReadSqlLoginDefaults();
    txtUserID->setText(v.userId);
    txtDatabase->setText(v.database);
    txtServer->setText(v.server);
}

void frmLoginSQL::cmdOK_Click()
{
    QString error;
    SqlLoginValues v{txtDatabase->text(), txtServer->text(), txtUserID->text(), txtPassword->text()};
    SqlLoginBox correct = SqlLoginBox::None;
    // A callback returning false stops before anything is stored and keeps the window open, with
    // the cursor in the box it named, or where it was for None.
    if (pbBeforeStore && !pbBeforeStore(v, &correct)) {
        if (QLineEdit* edit = box(correct))
            focusSelected(edit);
        return;
    }
    if (!StoreSqlLogin(SqlLoginSection(pbRegim), v, &error)) {
        if (pbStoreFailed) {
            // Must run before reject(): hiding the window clears this callback. With a callback
            // the failure closes the window as not logged in; without one the error is shown and
            // the window stays open for another try.
            pbStoreFailed(v, error);
            LoginSucceeded = false;
            QDialog::reject();
        } else {
            ShowErrorBox(error);
        }
        return;
    }
    LoginSucceeded = true;
    accept();
}

// Unlike frmLogin's Cancel, this leaves the program running.
void frmLoginSQL::cmdCancel_Click()
{
    LoginSucceeded = false;
    QDialog::reject();
}

// Null for None, so callers test the result before they use it.
QLineEdit* frmLoginSQL::box(SqlLoginBox which) const
{
    switch (which) {
    case SqlLoginBox::Server:
        return txtServer;
    case SqlLoginBox::Database:
        return txtDatabase;
    case SqlLoginBox::UserId:
        return txtUserID;
    case SqlLoginBox::Password:
        return txtPassword;
    case SqlLoginBox::None:
        break;
    }
    return nullptr;
}

void frmLoginSQL::showEvent(QShowEvent* event)
{
    // The base class puts the focus in the first box, so the start box has to be chosen after it.
    // With None the first box keeps the focus.
    LoginDialog::showEvent(event);
    if (QLineEdit* edit = box(pbStartBox))
        focusSelected(edit);
}

// The settings hold for one showing. Dropping the callbacks here also releases whatever they
// captured from the caller. LoginSucceeded is left alone, because ShowSqlLogin reads it after the
// window has hidden.
void frmLoginSQL::hideEvent(QHideEvent* event)
{
    pbStartBox = SqlLoginBox::None;
    pbRegim.clear();
    pbBeforeStore = nullptr;
    pbStoreFailed = nullptr;
    QDialog::hideEvent(event);
}

frmLoginSQL& LoginSQLWindow()
{
    static frmLoginSQL* w = new frmLoginSQL;
    return *w;
}

bool ShowSqlLogin(const QString& caption, const QString& regim, SqlLoginStep beforeStore,
                  SqlLoginStoreFailed storeFailed, SqlLoginBox startBox)
{
    frmLoginSQL& w = LoginSQLWindow();
    // The window is reused, so an empty caption must set the default title again or the previous
    // caller's would remain. The change also refits the width through changeEvent.
    w.setWindowTitle(caption.isEmpty() ? QStringLiteral("Login SQL Server") : caption);
    w.pbRegim = regim;
    w.pbBeforeStore = std::move(beforeStore);
    w.pbStoreFailed = std::move(storeFailed);
    w.pbStartBox = startBox;
    w.LoginSucceeded = false;
    w.exec();
    return w.LoginSucceeded;
}
