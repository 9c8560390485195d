#pragma once
// One print-option section of the main settings file ("Stocklane.ini"): the section of a
// document kind, a payment kind or a statement kind ("Invoice", "Receiver", "Payment",
// "Customer", ...), with its captions Label<n>, switches Check<n>, font groups Font<k>..., tax
// defaults and the document windows' own keys. The one reader and writer of these sections.
//
// Reading: the section as the file held it when the object was made, at the last reload() or
// the last save() (keys set and not yet saved are not read back); every reader gets the caller's default for a key that is absent or whose value does not
// convert to what it asks:
// - texts come back as written: a caption keeps its line breaks, backslashes and leading or
//   trailing blanks (see EncodeSettingText), at most 199 characters;
// - numbers are written with "." as the decimal sign in every locale and read only that way;
// - whole numbers (switches, character sets, colours) are read as numbers that have no
//   fraction; a switch counts as set when it reads 1;
// - Booleans are "True" or "False" in any letter case, or a number (0 false, any other true).
//
// Writing: the set... calls collect keys; save() writes all of them into the file at once (the
// file replaced atomically, every other line kept) or, when the file cannot be written, none.
// Does not: know what a key means or its default in each family of kinds (the callers do).
#include "core/base/inifile.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class PrintOptionSection {
public:
    // The section of the main settings file, or of the file at path.
    explicit PrintOptionSection(const QString& section, const QString& path = QString());

    const QString& section() const { return section_; }
    const QString& path() const { return path_; }
    void reload();

    // Whether the key is present.
    bool has(const QString& key) const;
    // A text as written (decoded, at most 199 characters).
    QString text(const QString& key, const QString& defaultValue = QString()) const;
    // The stored value as it stands in the file (a path such as Logo: no decoding).
    QString rawText(const QString& key, const QString& defaultValue = QString()) const;
    double number(const QString& key, double defaultValue) const;
    long wholeNumber(const QString& key, long defaultValue) const;
    bool boolean(const QString& key, bool defaultValue) const;
    // Check<n>-style switches: set when the key reads 1.
    bool isSet(const QString& key, bool defaultValue = false) const;

    // Label<n> and Check<n>.
    QString label(int index, const QString& defaultValue = QString()) const;
    static QString labelKey(int index);
    static QString checkKey(int index);

    // Keys to write at the next save(); a key set twice keeps the last value.
    void setText(const QString& key, const QString& value);
    void setRawText(const QString& key, const QString& value);
    void setNumber(const QString& key, double value);
    void setWholeNumber(const QString& key, long value);
    void setBoolean(const QString& key, bool value); // "True" / "False"
    void setSwitch(const QString& key, bool on);     // "1" / "0"
    bool hasPendingWrites() const { return !pending_.isEmpty(); }

    // Writes every key set since the last save in one replacement of the file; false (and the
    // file as it was, the keys still pending) when it cannot be written or a raw text holds a
    // line break.
    bool save();

private:
    std::optional<QString> stored(const QString& key) const;
    void setStored(const QString& key, const QString& value);

    QString section_;
    QString path_;
    IniFile ini_;                            // the file as read
    QList<QPair<QString, QString>> pending_; // keys to write
};

// A text as it is kept on one line of the settings file: backslash as "\\", line feed as "\n",
// carriage return as "\r"; wrapped in apostrophes when it begins or ends with a blank or is
// itself between apostrophes (the file's reader drops one pair). Decoding the value as the
// file's reader gives it back yields the text exactly; a backslash before any other character
// stays as it is.
QString EncodeSettingText(const QString& text);
QString DecodeSettingText(const QString& stored);
// A number as the sections keep it: "." as decimal sign, no grouping, up to 15 digits (read back
// by FileNumber, which also takes a number the person's locale wrote by hand).
QString SettingNumberText(double value);
