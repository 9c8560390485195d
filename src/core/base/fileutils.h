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
// Files and folders the program makes hold the user's data: they are readable by their
// owner only (files 0600, folders 0700). Things the user made keep their modes.
// Creates the folder (and its missing parents) when it is missing, the folder itself 0700.
// True when it exists afterwards; else *why holds the system's reason.
bool MakePrivateFolder(const QString& path, QString* why = nullptr);
// Whether a new file can be made in the folder; when not, *why holds the system's reason.
// Tries it (a temporary file, removed at once): permission bits alone do not tell.
bool FolderWritable(const QString& folder, QString* why = nullptr);
// Gives a file the program just made the owner-only mode. False when it could not.
bool MakeFilePrivate(const QString& path);
// Makes every file and folder this process creates from now on owner-only (the process's
// file-creation mask), so files written by libraries get the same modes.
void KeepNewFilesPrivate();

// The system's folder for temporary files, ending in "/"; empty when there is none.
QString TempFolder();

// Returns once seconds have passed on a monotonic clock; the user interface does not respond
// meanwhile. Sleeps in short steps rather than spinning.
void Pause(long seconds);

// The whole file, each line followed by CR LF; empty on any error and for a file larger
// than MaxTextFileBytes.
QString ReadTextFileLines(const QString& path);
// Opens a file or address with the desktop's handler; False when it could not.
bool ShellOpen(const QString& fileOrUrl);
// Creates an empty temporary file in folder (the system's temporary folder when empty), its
// name starting with up to three letters of prefix, and returns its full path in fileName.
// unique is kept for callers; the name is always made unique by the system.
bool MakeTempFileName(const QString& folder, const QString& prefix, long unique, QString& fileName);
