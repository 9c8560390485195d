#include "connecthooks.h"

namespace {
VersionCheckFn g_versionCheck;
AdminLoginFn g_adminLogin;
} // namespace

void SetVersionCheck(VersionCheckFn fn) { g_versionCheck = std::move(fn); }
void SetAdminLogin(AdminLoginFn fn) { g_adminLogin = std::move(fn); }

VersionCheckFn CurrentVersionCheck()
{
    if (g_versionCheck)
        return g_versionCheck;
    return [] { return true; };
}

AdminLoginFn CurrentAdminLogin()
{
    if (g_adminLogin)
        return g_adminLogin;
    return [](const QString&, const QString&, bool) { return false; };
}
