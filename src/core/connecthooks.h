#pragma once
// Steps of ConnectDatabase that layers above the session provide; src/app/main.cpp installs
// them at start, tests their own.
#include <QString>
#include <functional>

class Connection;

// The schema version check of a fresh connection of a provider kind; false is a connection
// failure (its errors are in the connection's error list). None installed: the check passes.
using VersionCheckFn = std::function<bool(Connection& connection, long providerKind)>;
// The administrator login of a database whose AdminPwd is not blank. sourceMode is true for
// a database being imported from. Returns true after a successful login, false on Cancel
// (for the company database the login itself ends the program through its exit hook).
// None installed: the login fails.
using AdminLoginFn = std::function<bool(const QString& adminName, const QString& adminPwd, bool sourceMode)>;
// Shows the main window's caption: "<AppTitle> of <company>" after a connect, AppTitle after
// a failed one. None installed: no caption is shown.
using CaptionFn = std::function<void(const QString& caption)>;
// Told after the company database was opened anew (the first time, or another database), its
// login passed: the main window shows what the login state allows on it. None installed: nothing.
using DatabaseOpenedFn = std::function<void()>;

// Offers the SQL login window for a server database that refused the stored login (why: the
// server's refusal) or whose login may not use its tables (why: Opened), once that was told:
// filled with the login (its password too) and database the connect used, the cursor in the
// box to correct. True when a login was taken and stored, DbConnectionString prepared for it;
// false on Cancel, the settings as they were. None installed: nothing is offered.
struct PgServerLogin;
enum class PgOpenResult;
using ServerLoginOfferFn =
    std::function<bool(const PgServerLogin& login, const QString& database, PgOpenResult why)>;

void SetVersionCheck(VersionCheckFn fn);
void SetServerLoginOffer(ServerLoginOfferFn fn);
ServerLoginOfferFn CurrentServerLoginOffer(); // empty when none is installed
void SetAdminLogin(AdminLoginFn fn);
void SetCaptionHook(CaptionFn fn);
void SetDatabaseOpenedHook(DatabaseOpenedFn fn);
VersionCheckFn CurrentVersionCheck();
AdminLoginFn CurrentAdminLogin();
// Shows the caption through the installed hook.
void ShowCaption(const QString& caption);
// Runs the installed database-opened hook.
void TellDatabaseOpened();
