#pragma once
// The login windows: the administrator and user login of a database (frmLogin) and the
// SQL Server (PostgreSQL) login (frmLoginSQL). Their logic is core/login.h.
#include <QDialog>
#include <QString>
#include <functional>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpacerItem;

// What the two login windows share: a form of labelled boxes above OK (the default button)
// and Cancel (the cancel button), a fixed border as wide as the whole title needs at least, and
// the close box counting as Cancel.
// The focus starts in the first box at each showing; Tab runs through the boxes in form
// order, then OK and Cancel; Enter in any box presses OK.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    bool LoginSucceeded = false;

    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    virtual void cmdOK_Click() = 0;
    virtual void cmdCancel_Click() = 0;
    void reject() override; // the close box counts as Cancel

protected:
    void showEvent(QShowEvent* event) override;
    // A new title or font: the window is as wide as its whole title needs.
    void changeEvent(QEvent* event) override;
    LoginDialog(const QString& name, const QString& caption, QWidget* parent);
    // Adds a labelled box to the form; a password box shows "*" for each character.
    QLineEdit* addField(const QString& name, const QString& caption, bool password = false);

private:
    void fitTitle();

    QFormLayout* form_ = nullptr;
    QSpacerItem* titleRoom_ = nullptr;
    QLineEdit* firstField_ = nullptr;
    QLineEdit* lastField_ = nullptr;
};

class frmLogin : public LoginDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QString pbAdminName;      // trimmed Company.AdminName of the database
    QString pbAdminPwd;       // trimmed Company.AdminPwd (digest or older plain value)
    bool pbSourceMode = false; // logging into a database being imported from

    QLineEdit* txtUserName = nullptr;

    void cmdOK_Click() override;
    void cmdCancel_Click() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one login window of the run.
frmLogin& LoginWindow();

// Shows the login modally for a database whose administrator password is not blank and
// returns LoginSucceeded. Cancel on the company database runs the exit hook.
bool ShowAdminLogin(const QString& adminName, const QString& adminPwd, bool sourceMode);

// What Cancel of the company database's login does: by default closes the connection and
// ends the program. Tests install their own; an empty function puts the default back.
void SetLoginExitHook(std::function<void()> fn);

// ---------------------------------------------------------------------------------------------
// SQL Server (PostgreSQL) login window

struct SqlLoginValues;
// A box of the window, as an opener's step names the one to correct.
enum class SqlLoginBox { None, Server, Database, UserId, Password };
// What an opener does with the typed values on OK before they are stored (it may change them:
// a database name cut as the server cuts it). False when it told the user why it cannot go on:
// the window then stays open with the text of *correct selected (None: the focus stays) and
// nothing is stored.
using SqlLoginStep = std::function<bool(SqlLoginValues& values, SqlLoginBox* correct)>;
// What an opener says when the login (values, as its step left them) cannot be stored after its
// step did work that stays (a database made): why gives the file and the reason. The window
// then closes as cancelled, as another OK could not do that work again. Without one, the
// reason is shown and the window stays open.
using SqlLoginStoreFailed = std::function<void(const SqlLoginValues& values, const QString& why)>;

class frmLoginSQL : public LoginDialog {
    Q_OBJECT
public:
    explicit frmLoginSQL(QWidget* parent = nullptr);

    QString pbRegim;          // "Old" writes InventoryOld; cleared when the window hides
    SqlLoginStep pbBeforeStore; // the opener's step; cleared when the window hides
    SqlLoginStoreFailed pbStoreFailed; // the opener's word on a failed store; cleared likewise
    // The box with the cursor, its text selected, when the window shows (None: the first box);
    // cleared likewise.
    SqlLoginBox pbStartBox = SqlLoginBox::None;

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QLineEdit* txtServer = nullptr;

    void cmdOK_Click() override;
    void cmdCancel_Click() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* box(SqlLoginBox which) const;
};

// The one SQL Server login window of the run (filled from the settings at its creation).
frmLoginSQL& LoginSQLWindow();
// Shows it modally with a caption ("Login SQL Server" when empty), regim, the opener's step and
// word on a failed store, and the box the cursor starts in; returns LoginSucceeded.
bool ShowSqlLogin(const QString& caption = QString(), const QString& regim = QString(),
                  SqlLoginStep beforeStore = SqlLoginStep(),
                  SqlLoginStoreFailed storeFailed = SqlLoginStoreFailed(), SqlLoginBox startBox = SqlLoginBox::None);
