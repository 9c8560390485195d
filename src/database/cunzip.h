#pragma once
// Lists and extracts standard zip archives (libzip). Directory lists the entries in archive
// order; Unzip extracts the selected ones into UnzipFolder.
//
// Unzip treats every archive as hostile. It refuses the whole archive, extracting nothing and
// naming the entry, when an entry name is absolute, has a ".." part or a backslash, when an
// entry is a symbolic link, when two file entries have the same name once folders are dropped
// (letter case ignored), when an encrypted entry gets no password from PasswordRequest, or
// when the declared sizes of the selected entries exceed the free space of UnzipFolder's file
// system. While extracting it counts the bytes of each entry and stops with an error when an
// entry gives more or fewer than it declares (the library would read past a lying size);
// what it wrote in that run is removed again. Files are created owner-only and never replace
// a file unless OverwriteExisting is set or the overwrite prompt answers yes.
//
// Names keep "/" between folders. FilePackedSize is FileSize x FileCompressionRatio / 100,
// where the ratio is the packed size in percent of the size (0 for an empty entry).
//
// Options, as Info-ZIP's: ExtractOnlyNewer leaves a file that exists alone unless the entry is
// newer (a newer entry then replaces it under the overwrite rules above); SpaceToUnderScore
// writes the blanks of entry names as "_" (names that then clash refuse the archive);
// ConvertCRToCRLF writes the line ends of text entries (decided on their first megabyte, by
// Info-ZIP's test of database/lineends.h) as CR LF, a lone CR or LF included.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

class cUnzip {
public:
    // Setting the archive empties the entry list.
    QString ZipFile() const { return zipFile_; }
    void setZipFile(const QString& path);
    QString UnzipFolder;

    bool ExtractOnlyNewer = false;
    bool SpaceToUnderScore = false;
    bool PromptToOverwrite = false; // ask OverwritePrompt for a file that exists
    bool TestZip = false;           // read and check the entries, write nothing
    bool UseFolderNames = false;    // keep the entries' folders (else bare names)
    bool OverwriteExisting = false; // replace files that exist without asking
    bool ConvertCRToCRLF = false;
    bool CaseSensitiveFileNames = false; // how selected names pick entries
    int MessageLevel = 0;                // 0: no Message or Progress events

    // The listed entries; index from 1. Out of range: empty values.
    int FileCount() const { return int(entries_.size()); }
    QString FileName(int index) const { return at(index).name; }
    QString FileDirectory(int index) const { return at(index).folder; }
    qint64 FileSize(int index) const { return at(index).size; }
    int FileCompressionRatio(int index) const { return at(index).ratio; }
    quint32 FileCRC(int index) const { return at(index).crc; }
    qint64 FilePackedSize(int index) const { return at(index).size * at(index).ratio / 100; }
    QDateTime FileDate(int index) const { return at(index).date; } // to the minute
    QString FileCompressionMethod(int index) const { return at(index).method; }
    bool FileEncrypted(int index) const { return at(index).encrypted; }
    bool FileSelected(int index) const { return at(index).selected; }
    void setFileSelected(int index, bool selected);

    // Lists the entries (all selected); folder entries are not listed. False on a damaged or
    // missing archive, with LastError() set and the list empty.
    bool Directory();
    // Extracts the selected entries (lists the archive first when it was not listed). True
    // with nothing done when ZipFile is empty. False with LastError() set.
    bool Unzip();
    QString LastError() const { return error_; }

    // The zip library's version; date stays empty (the library gives none).
    struct LibraryVersion {
        int major = 0, minor = 0, revision = 0;
        QString date, extra;
    };
    static LibraryVersion Version();

    // Events; none is answered unless the caller installs it. OverwritePrompt gets the entry
    // name and sets reply nonzero to replace the file; PasswordRequest gets an empty password
    // to fill (a set cancel flag or a blank password refuses); Message and Progress carry the
    // texts of a run (a nonzero Progress reply stops it).
    std::function<void(const QString& fileName, int& reply)> OverwritePrompt;
    std::function<void(QString& password, bool& cancel)> PasswordRequest;
    std::function<void(const QString& text)> Message;
    std::function<void(const QString& text, int& reply)> Progress;

private:
    struct Entry {
        qint64 index = -1; // in the archive
        QString fullName;  // folder + "/" + name
        QString name;
        QString folder;
        qint64 size = 0;
        qint64 packed = 0;
        int ratio = 0;
        quint32 crc = 0;
        QDateTime date;     // to the minute
        QDateTime modified; // as stored, for the extracted file
        QString method;
        bool encrypted = false;
        bool selected = true;
    };
    const Entry& at(int index) const;
    bool fail(const QString& error);
    QString localName(const QString& name) const; // the name a file gets

    QString zipFile_;
    QVector<Entry> entries_;
    bool listed_ = false;
    QString error_;
};
