/*
 * Keeps one process-wide callback per connect step: a setter replaces the previous one, and the
 * getters hand out copies, so a copy already taken keeps running the old callback.
 */
#include "connecthooks.h"

namespace {
VersionCheckFn g_versionCheck;
AdminLoginFn g_adminLogin;
CaptionFn g_caption;
DatabaseOpenedFn g_databaseOpened;
ServerLoginOfferFn g_serverLoginOffer;
} // namespace

void SetVersionCheck(VersionCheckFn fn) { g_versionCheck = std::move(fn); }
void SetAdminLogin(AdminLoginFn fn) { g_adminLogin = std::move(fn); }
void SetCaptionHook(CaptionFn fn) { g_caption = std::move(fn); }
void SetDatabaseOpenedHook(DatabaseOpenedFn fn) { g_databaseOpened = std::move(fn); }
void SetServerLoginOffer(ServerLoginOfferFn fn) { g_serverLoginOffer = std::move(fn); }
// Unlike the two getters below, this has no fallback, so callers must test the result before
// calling it.
ServerLoginOfferFn CurrentServerLoginOffer() { return g_serverLoginOffer; }

VersionCheckFn CurrentVersionCheck()
{
    if (g_versionCheck)
        return g_versionCheck;
    return [](Connection&, long) { return true; };
}

AdminLoginFn CurrentAdminLogin()
{
    if (g_adminLogin)
        return g_adminLogin;
    return [](const QString&, const QString&, bool) { return false; };
}

void ShowCaption(const QString& caption)
{
    // Calling an empty std::function throws std::bad_function_call; this test makes the hook
    // optional.
    if (g_caption)
        g_caption(caption);
}

void TellDatabaseOpened()
{
    if (g_databaseOpened)
        g_databaseOpened();
}
