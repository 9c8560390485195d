#pragma once
// Every file the program writes over (databases restored, settings, templates, exports) goes
// through ReplacingFile: the bytes are written beside the target under a temporary name
// ("<name>.XXXXXX.part"), made durable (fsync), and only then renamed over the target in one
// step. At every moment the target's path holds either the whole old file or the whole new one;
// a failure (a full disk, a missing right) removes the temporary and keeps the old file.
//
// Failures name the file and the system's reason ("/x/Stocklane.ini: No space left on
// device"), never a library's "Unknown error". A short write counts as a failure.
//
// A target that is a symbolic link is replaced where the link points. An existing target's
// permission bits are kept; a new file is readable by its owner only.
// Does not: read, append, or lock against other writers (the last rename wins).
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

// The system's reason for an error number, as a sentence part ("No space left on device").
QString SystemReason(int errorNumber);

class ReplacingFile : public QIODevice {
public:
    // Refuse: the file is made only where nothing is (a file, or a link even to nowhere, that
    // appeared meanwhile makes commit fail with "File exists"); a link is not followed.
    enum class Existing { Replace, Refuse };
    explicit ReplacingFile(const QString& target, Existing existing = Existing::Replace);
    ~ReplacingFile() override; // an uncommitted temporary is removed; the target stays

    // Runs with the temporary's name before open() makes it, so a caller can note it
    // somewhere that outlives a kill of the process.
    void setBeforeCreate(std::function<void(const QString& temporary)> noted) { noted_ = std::move(noted); }
    // Makes the temporary file beside the target; only WriteOnly is taken. False (errorString)
    // when it cannot be made.
    bool open(OpenMode mode = WriteOnly) override;
    // Flushes the bytes to the disk, runs beforeRename (which may prepare the swap and return
    // false to call it off, with its reason in *error), then renames the temporary over the
    // target and flushes the folder. False (errorString) when anything failed: the temporary
    // is gone and the target as it was.
    bool commit(const std::function<bool(QString* error)>& beforeRename = {});
    // Removes the temporary; the target stays.
    void cancelWriting();

    // The file replaced (a link's destination) and the temporary beside it (empty until open).
    QString fileName() const { return target_; }
    QString temporaryName() const { return temporary_; }

    // Written where the device stands (seek() works), so writers that go back, such as a
    // PDF writer, can use it.
    qint64 size() const override { return end_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool fail(const QString& path, int errorNumber);
    void closeAndRemove();

    QString target_;
    QString temporary_;
    Existing existing_;
    std::function<void(const QString&)> noted_;
    int fd_ = -1;
    qint64 end_ = 0;
    bool failed_ = false;
};

// The whole of bytes in place of the file at target. False with *error naming the file.
bool ReplaceFileWith(const QString& target, const QByteArray& bytes, QString* error);
// A copy of source in place of the file at target, read and written in pieces; beforeRename
// as for ReplacingFile::commit. False with *error naming the file that failed.
bool ReplaceFileWithCopy(const QString& source, const QString& target, QString* error,
                         const std::function<bool(QString* error)>& beforeRename = {});

// Makes a file that another writer finished (a library writing under a temporary name)
// durable and renames it over target in one step. False with *error naming target.
bool MoveIntoPlace(const QString& finished, const QString& target, QString* error);

// A name beside path of the form ReplacingFile uses ("<path>.XXXXXX.part") that no file has
// yet; empty when none could be found.
QString UnusedNameBeside(const QString& path);
// Whether path has that form: what an interrupted replacement leaves behind.
bool IsReplacementLeftover(const QString& path);
