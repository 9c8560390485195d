#pragma once
// Reader and writer of the profile format of the settings files: "[section]" lines and
// "key=value" lines. Sections and keys are case-insensitive; the first occurrence of a
// section or key counts; blanks around keys and values are dropped; a value between
// apostrophes loses them on reading; lines starting with ";" and lines without "=" are
// ignored. Each line is read as UTF-8, or as Windows-1252 when it is no valid UTF-8 (older
// files); a byte-order mark is skipped. Values are read whole.
// Writing a key changes that key's line (or adds one) and keeps every other byte of the file
// as it was, whatever its encoding, line ends or stray binary lines. A changed line is written
// in the file's encoding: Windows-1252 for a file whose non-ASCII lines are no UTF-8, else
// UTF-8 (also for a character Windows-1252 lacks).
// Does not: keep a cache (each call reads the file), expand escapes, or join continued lines.
#include <QString>
#include <QStringList>
#include <optional>

class IniFile {
public:
    // Parses a file's text (as its UTF-8 bytes).
    explicit IniFile(const QString& text = QString());
    // Parses a file's bytes.
    static IniFile fromBytes(const QByteArray& bytes);
    // Reads a file; a missing or unreadable file reads as an empty one. A file larger than
    // any settings file (MaxTextFileBytes) is not read: it reads as empty, with readError().
    static IniFile load(const QString& path);
    // Why load() read nothing of a file that is there (it names the file); empty otherwise.
    QString readError() const { return readError_; }

    // The value of a key; nullopt when the section or key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets a key, creating the section and the key as needed and keeping every other line
    // (a key that holds the value already is left as it is).
    // False (nothing changed) for a section name holding "]" or a line break, a key that is
    // empty or holds "=" or a line break, or a value holding a line break: such text would
    // break the lines that follow it.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // The keys of a section in file order.
    QStringList keys(const QString& section) const;

    // Whether a key took another value, or a key or section was added, since the file was read
    // or made: saving a file that is not modified writes the bytes it holds already.
    bool modified() const { return changed_; }

    QString text() const;
    QByteArray bytes() const;
    // Writes the bytes atomically (ReplacingFile: a temporary file renamed over the old one). A
    // new file is readable and writable by its owner only; a replaced one keeps its permissions.
    // False, the file unchanged, when it fails (*error naming the file and the reason), and for
    // a file that load() could not read: writing it would lose what it holds.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    struct Line {
        QByteArray bytes; // as in the file, without the line end
        QByteArray eol;   // "\r\n", "\n", "\r", or empty on a last line without one
        QString raw;      // decoded
        QString section;  // for a section line: its name
        QString key;      // for a key line: its key
    };
    int sectionLine(const QString& section) const; // -1 when absent
    int sectionEnd(int sectionLine) const;          // index after its last line
    Line makeLine(const QString& raw) const;        // a new line in the file's encoding
    void parse(Line& line) const;
    void insertLine(int at, const QString& raw);

    QList<Line> lines_;
    QByteArray eol_ = QByteArrayLiteral("\n");
    bool legacy_ = false; // Windows-1252 file
    QString readError_;
    bool changed_ = false; // a key set to another value since the file was read or made
};

// True when the text can be stored as a value (one line).
bool IsStorableIniValue(const QString& value);

// The stored value, or the default when the file, section or key is absent; "" on a failure.
// The whole value comes back, however long.
QString ReadIniString(const QString& path, const QString& section, const QString& key, const QString& defaultValue);
// Stores the value, creating the file, section and key as needed and keeping the other lines;
// the file is replaced atomically. False when it could not be written (read-only folder) or
// the text cannot be stored on one line (a line break in the value, "=" in the key, "]" in the
// section); nothing is changed then.
bool WriteIniString(const QString& path, const QString& section, const QString& key, const QString& value);
