#pragma once
// Login of the administrator and of the users, password digests, the rights of the user
// logged in, and the SQL Server (PostgreSQL) login window.
//
// Rights are checked in two ways: ApplyUserRights shows and hides the main window's entries
// by their object names, and HasRight / CheckAreaRight refuse what a hidden entry leads to
// when it is reached by another path. The administrator passes every check.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class Connection;
class QFormLayout;
class QLineEdit;
class QMainWindow;
class QPushButton;

// ---------------------------------------------------------------------------------------------
// Password digests: Argon2id strings "$argon2id$..." (salt and parameters inside, at most 128
// characters). A stored value without that prefix is an older plain password.

// The digest of a password; empty only when the system runs out of memory.
QString PasswordDigest(const QString& password);
bool IsPasswordDigest(const QString& stored);
// Whether typed matches stored: a digest is verified, a plain value compared as it stands.
// A malformed digest matches nothing.
bool PasswordMatches(const QString& typed, const QString& stored);

// ---------------------------------------------------------------------------------------------
// Rights

// The Yes/No right columns of table Users.
const QStringList& UserRightColumns();

// The user row kept at login: key and the rights granted.
struct UserRights {
    long userKey = 0;
    QHash<QString, bool> granted; // by right column name
    bool has(const QString& right) const { return granted.value(right, false); }
};

// The rights of the user logged in (used while AdminMode is false).
const UserRights& CurrentUserRights();
void SetCurrentUserRights(const UserRights& rights);

// Whether the current login may use right; the administrator may use all, and an empty right
// name (an area without a right) is always allowed.
bool HasRight(const QString& right);
// HasRight, with "Your user rights do not allow this." shown when refused.
bool CheckRight(const QString& right);

// What a command does to the records of an area.
enum class RightAction {
    Create, // a new record or document: the area's New right
    Change, // editing or deleting a stored one: the area's List right
};
// The right an action on the records of a kind needs ("Vendor", "Invoice", "Warehouse", ...:
// the kinds of the list panes and editors); empty for the lookup lists, which have none.
QString AreaRight(const QString& kind, RightAction action);
// CheckRight(AreaRight(kind, action)).
bool CheckAreaRight(const QString& kind, RightAction action);
// The message of a refusal.
inline const char* const RightsRefusedText = "Your user rights do not allow this.";

// Shows and hides the main window's menu entries, buttons and navigation entries (found by
// object name: QAction, QMenu or QWidget) as the current login allows, and rebuilds the
// navigation list List1_0 (a QListWidget; item data Qt::UserRole = tab number) from the
// visible entries. The administrator gets the entries back as the window's layout had them
// before the first user's rights were applied. Entries the window does not have are skipped.
void ApplyUserRights(QMainWindow* window);

// ---------------------------------------------------------------------------------------------
// Login check (the logic of frmLogin's OK)

enum class LoginOutcome { Admin, User, InvalidPassword, InvalidUserName, Failed };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Failed;
    UserRights rights; // of a user login
    QString error;     // of Failed: the error's description
};

// Checks a typed name and password. The administrator (name equal to adminName in any letter
// case, the name not trimmed) is compared with adminPwd as typed; anyone else with the first
// row of Users by UserKey whose UserName equals the name in any letter case, the passwords
// trimmed. A plain stored password that matched is replaced by its digest, except in source
// mode, which also never reads Users (they would be the company database's users).
// conn: the database being logged into (Users, Company). Writes nothing when the login fails.
LoginResult CheckLogin(Connection* conn, const QString& adminName, const QString& adminPwd,
                       const QString& typedName, const QString& typedPwd, bool sourceMode);

// ---------------------------------------------------------------------------------------------
// Login window

// What the two login windows share: a form of labelled boxes above OK (the default button)
// and Cancel (the cancel button), a fixed border, and the close box counting as Cancel.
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
    LoginDialog(const QString& name, const QString& caption, QWidget* parent);
    // Adds a labelled box to the form; a password box shows "*" for each character.
    QLineEdit* addField(const QString& name, const QString& caption, bool password = false);

private:
    QFormLayout* form_ = nullptr;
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

// Installs ShowAdminLogin as the login step of ConnectDatabase.
void InstallLoginHook();

// ---------------------------------------------------------------------------------------------
// SQL Server (PostgreSQL) login

struct SqlLoginValues {
    QString database;
    QString server;
    QString userId;
    QString password; // as typed
};

// The section frmLoginSQL writes: "InventoryOld" for regim "Old", else "InventoryMain".
QString SqlLoginSection(const QString& regim);
// Writes DatabaseSQL, Server, UserID and the enciphered Password ("" for an empty password)
// to the section of the main settings file and makes the file owner-only. False with the
// error's description when the password cannot be enciphered (nothing written then) or the
// file cannot be written.
bool StoreSqlLogin(const QString& section, const SqlLoginValues& values, QString* error);
// The values stored in InventoryMain at first showing (defaults "sa", "inventory", "").
SqlLoginValues ReadSqlLoginDefaults();

class frmLoginSQL : public LoginDialog {
    Q_OBJECT
public:
    explicit frmLoginSQL(QWidget* parent = nullptr);

    QString pbRegim;          // "Old" writes InventoryOld; cleared when the window hides

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QLineEdit* txtServer = nullptr;

    void cmdOK_Click() override;
    void cmdCancel_Click() override;

protected:
    void hideEvent(QHideEvent* event) override;
};

// The one SQL Server login window of the run (filled from the settings at its creation).
frmLoginSQL& LoginSQLWindow();
// Shows it modally with a caption ("Login SQL Server" when empty) and regim; returns LoginSucceeded.
bool ShowSqlLogin(const QString& caption = QString(), const QString& regim = QString());
