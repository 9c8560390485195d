#pragma once
// Steps of ConnectDatabase that the schema and login layers provide; installed at start.
#include <QString>
#include <functional>

// The schema version check of a fresh connection; false is a connection failure
// (its errors are in DbConnection's error list or were shown already).
using VersionCheckFn = std::function<bool()>;
// The administrator login of a database whose AdminPwd is not blank. sourceMode is true for
// a database being imported from. Returns true after a successful login, false on Cancel
// (for the company database the login itself ends the program through its exit hook).
using AdminLoginFn = std::function<bool(const QString& adminName, const QString& adminPwd, bool sourceMode)>;

void SetVersionCheck(VersionCheckFn fn);
void SetAdminLogin(AdminLoginFn fn);
VersionCheckFn CurrentVersionCheck();  // a check that passes when none is installed
AdminLoginFn CurrentAdminLogin();      // a login that fails when none is installed
