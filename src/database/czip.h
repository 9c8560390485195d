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
// Not supported: Encrypt, StoreVolumeLabel, IncludeSystemAndHiddenFiles, UpdateOnlyIfNewer,
// FreshenFiles, AllowAppend, ConvertCRLFToLF and ConvertLFToCRLF stay members, but Zip and
// Delete fail, naming the option, when one is set. Hidden files (names starting with ".") are
// taken only when a spec names them.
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

    // Events. Progress reports each file added ("  adding: name") unless MessageLevel is 0;
    // Cancel is raised before each file, and a set cancel flag stops the run (nothing written).
    // PasswordRequest is never raised: archives are not encrypted.
    std::function<void(const QString& message, bool& cancel)> Cancel;
    std::function<void(QString& password, bool& cancel)> PasswordRequest;
    std::function<void(const QString& message, int level)> Progress;

private:
    bool fail(const QString& error);
    bool unsupportedOption();
    QString absolutePattern(const QString& pattern) const;

    QStringList specs_;
    int messageLevel_ = 2;
    QString error_;
};
