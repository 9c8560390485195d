/*
 * Builds both forms of the version from the three numbers the build defines.
 */
#include "version.h"

#if !defined(STOCKLANE_VERSION_MAJOR) || !defined(STOCKLANE_VERSION_MINOR) || !defined(STOCKLANE_VERSION_PATCH)
#error "The build gives the version (src/core/base/deps.cmake)."
#endif

QString ProgramVersionStamp()
{
    return QStringLiteral("%1.%2.%3").arg(STOCKLANE_VERSION_MAJOR).arg(STOCKLANE_VERSION_MINOR).arg(STOCKLANE_VERSION_PATCH);
}

long ProgramVersionNumber()
{
    // Version 2.13.4 gives 213004; a minor of 100 would run into the major.
    return long(STOCKLANE_VERSION_MAJOR) * 100000 + long(STOCKLANE_VERSION_MINOR) * 1000 + long(STOCKLANE_VERSION_PATCH);
}
