#pragma once
// Writes standard zip archives (libzip): the files named by file specs go into ZipFile,
// deflated. An existing archive is updated as zip archives are: an entry of the same name is
// replaced, the others stay. The archive is written to a temporary file beside ZipFile and
// renamed over it when complete, so a failed run leaves the old archive as it was.
//
// A spec is a file or folder path, relative to BasePath when that is not blank (the process's
// current folder is never changed), whose last part may hold the wildcards * and ?.
// Entry names use "/" between folders; without StoreFolderNames they are bare file names.
// A spec that matches nothing, or two files that would get one entry name, fail the run.
//
// Options, as Info-ZIP's: Encrypt asks PasswordRequest once a run and encrypts every file
// entry with AES-256 under that password (a refused or blank password fails the run);
// IncludeSystemAndHiddenFiles takes hidden files (names starting with ".") and those in hidden
// folders, which are otherwise taken only when named one by one (devices, pipes and sockets
// are never taken); UpdateOnlyIfNewer replaces an entry only with a file newer than it and adds
// the files the archive lacks; FreshenFiles replaces entries with newer files and adds nothing.
// When those two leave the archive as it was, the run fails with "Nothing to do" (Info-ZIP's
// status 12). ConvertLFToCRLF and ConvertCRLFToLF change the line ends of text files (by
// Info-ZIP's test, database/lineends.h; other files are stored as they are); the two exclude
// each other. AllowAppend is accepted: Info-ZIP then grows the archive in
// place, while this writer always writes the archive anew beside it, which gives the same
// archive.
//
// Not supported: StoreVolumeLabel (no volume labels here): Zip and Delete fail, naming it.
#include <QString>
#include <QStringList>
#include <functional>

class cZip {
public:
    QString ZipFile;
    QString BasePath;

    bool Encrypt = false;
    bool Encrpyt() const { return Encrypt; } // the reading name, spelled so
    bool IncludeSystemAndHiddenFiles = false;
    bool StoreVolumeLabel = false;
    bool StoreDirectories = false; // folder entries of their own
    bool StoreFolderNames = false; // entry names keep the folder part of the spec
    bool RecurseSubDirs = false;   // folders and wildcards take their sub-folders too
    bool UpdateOnlyIfNewer = false;
    bool FreshenFiles = false;
    bool AllowAppend = false;
    bool ConvertCRLFToLF = false;
    bool ConvertLFToCRLF = false;

    // 0 quiet, 1 verbose, 2 normal; other values leave the level unchanged.
    int MessageLevel() const { return messageLevel_; }
    void setMessageLevel(int level);

    void ClearFileSpecs() { specs_.clear(); }
    void AddFileSpec(const QString& spec) { specs_.append(spec); }
    int FileSpecCount() const { return int(specs_.size()); }
    // The spec at index (from 1); empty outside the list.
    QString FileSpec(int index) const { return specs_.value(index - 1); }

    // Writes the specs into ZipFile. False on failure, with LastError() set; the archive is
    // then as it was before.
    bool Zip();
    // Removes the entries whose names match a spec (wildcards allowed) from ZipFile.
    bool Delete();
    QString LastError() const { return error_; }

    // Events. Progress reports each file added ("  adding: name", "updating: name",
    // "freshening: name") unless MessageLevel is 0; Cancel is raised before each file, and a set
    // cancel flag stops the run (nothing written). PasswordRequest is raised once a run with
    // Encrypt: the password (trimmed, at most 254 bytes of UTF-8) or a set cancel flag.
    std::function<void(const QString& message, bool& cancel)> Cancel;
    std::function<void(QString& password, bool& cancel)> PasswordRequest;
    std::function<void(const QString& message, int level)> Progress;

private:
    bool fail(const QString& error);
    bool refusedOption();
    QString absolutePattern(const QString& pattern) const;

    QStringList specs_;
    int messageLevel_ = 2;
    QString error_;
};
