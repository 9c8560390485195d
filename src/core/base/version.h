#pragma once
// This build's name and version. The version is the project's version of the build
// (CMakeLists.txt), defined there once.
#include <QString>

// The program title every run starts with.
inline const char* const DefaultAppTitle = "Wrenfold Inventory System";

// The version as its stamp "major.minor.revision" and as its number major * 100000 +
// minor * 1000 + revision, the form a database's version is compared in.
QString ProgramVersionStamp();
long ProgramVersionNumber();
