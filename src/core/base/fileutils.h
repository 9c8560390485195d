#pragma once
// File, path and wait routines shared by many windows.
// Routines that "raise" throw AppError; their callers report it with their error box.
#include <QString>

// True when a file (hidden and read-only ones included) exists at path; False for an empty
// path and on any error.
bool FileExists(const QString& path);
// Deletes the file when it exists, read-only or not. Throws AppError when it cannot.
void DeleteFileIfExists(const QString& path);
// Creates or replaces the file with text (UTF-8). The new content replaces the old only once
// fully written: a failed write throws AppError and keeps the old file.
void WriteTextFile(const QString& path, const QString& text);
// The part after / before the last "/" or "\". A path with neither throws AppError 5.
QString FileNameOfPath(const QString& path);
QString FolderOfPath(const QString& path);
// The system's folder for temporary files, ending in "/"; empty when there is none.
QString TempFolder();

// Returns once seconds have passed on a monotonic clock; the user interface does not respond
// meanwhile. Sleeps in short steps rather than spinning.
void Pause(long seconds);

// The whole file, each line followed by CR LF; empty on any error.
QString ReadTextFileLines(const QString& path);
// Opens a file or address with the desktop's handler; False when it could not.
bool ShellOpen(const QString& fileOrUrl);
// Creates an empty temporary file in folder (the system's temporary folder when empty), its
// name starting with up to three letters of prefix, and returns its full path in fileName.
// unique is kept for callers; the name is always made unique by the system.
bool MakeTempFileName(const QString& folder, const QString& prefix, long unique, QString& fileName);
