#pragma once
// Reader and writer of the profile format of the settings files: "[section]" lines and
// "key=value" lines. Sections and keys are case-insensitive; the first occurrence of a
// section or key counts; blanks around keys and values are dropped; a value between
// apostrophes loses them on reading; lines starting with ";" and lines without "=" are
// ignored. Files are UTF-8 (a byte-order mark is skipped). Values are read whole.
// Does not: keep a cache (each call reads the file), expand escapes, or join continued lines.
#include <QString>
#include <QStringList>
#include <optional>

class IniFile {
public:
    // Parses a file's text.
    explicit IniFile(const QString& text = QString());
    // Reads a file; a missing or unreadable file reads as an empty one.
    static IniFile load(const QString& path);

    // The value of a key; nullopt when the section or key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets a key, creating the section and the key as needed and keeping every other line.
    // False (nothing changed) for a section name holding "]" or a line break, a key that is
    // empty or holds "=" or a line break, or a value holding a line break: such text would
    // break the lines that follow it.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // The keys of a section in file order.
    QStringList keys(const QString& section) const;

    QString text() const;
    // Writes the text atomically (a temporary file renamed over the old one).
    bool save(const QString& path) const;

private:
    struct Line {
        QString raw;
        QString section; // for a section line: its name
        QString key;     // for a key line: its key
    };
    int sectionLine(const QString& section) const; // -1 when absent
    int sectionEnd(int sectionLine) const;          // index after its last line
    static Line parseLine(const QString& raw);

    QList<Line> lines_;
    QString eol_ = QStringLiteral("\n");
    bool finalEol_ = true;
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
