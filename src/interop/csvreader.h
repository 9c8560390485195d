#pragma once
// Comma-separated text read as the list import reads it: records per RFC 4180 (a value in
// double quotes holds commas, line breaks and doubled quotes; LF or CR LF ends a record), with
// the counts of the import: a comma at the end of a record adds no value ("a,,b," is a, "", b),
// an empty line is a record of no values, and records count from 1 (a quoted line break does
// not start a new one). Values are untrimmed; each has the export's formula guard taken off
// (StripFormulaGuard). The values are separated by a comma, a semicolon (as spreadsheets write
// CSV where the comma is the decimal sign: "P-1;Widget;12,5") or a tab: the one that splits
// the records into the same number of values; a text that none splits so is refused, saying so.
// The bytes are UTF-8 (a leading byte-order mark dropped) or, when they are not valid UTF-8,
// the Windows code page of the user's settings (AnsiCodePage: 1250 under Polish, as Polish
// Excel saves CSV; 1252 under Western ones).
// Does not: take other separators (a "sep=" line is a record), unquote values that do not start with
// a quote (a quote inside such a value is an ordinary character), or treat a lone CR as the end
// of a record.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The separator of a text's values: of ",", ";" and tab, the one that splits every record
// (outside quotes, the values at a record's end counted even when empty) into as many values
// as the first, or into fewer for less than half of them (rows whose last values were left
// out; for any number of them when no other separator splits a record); of several, the one that gives the most records alike, then the most values, and where
// the comma ties with another, the other when its values hold numbers with a decimal comma
// ("12,5"), else the comma. "," for records of one value. nullopt with *error set, naming a
// record that does not fit (*errorRecord), when none splits the records so.
std::optional<QChar> CsvSeparatorOf(const QString& text, QString* error = nullptr, int* errorRecord = nullptr);

// The records of a text; nullopt with *error set when no separator fits its records
// (CsvSeparatorOf) or a quoted value is never closed (*errorRecord, when given, gets the
// number of the record it starts in).
std::optional<QVector<QStringList>> ParseCsvText(const QString& text, QString* error, int* errorRecord = nullptr);
// The same with a separator given.
std::optional<QVector<QStringList>> ParseCsvText(const QString& text, QChar separator, QString* error,
                                                 int* errorRecord = nullptr);

// The records of a file; nullopt with *error set when it cannot be read, holds no bytes (a
// byte-order mark alone counts as none), has no separator that fits its records, or has a
// quoted value never closed (the message and *errorRecord name the record).
std::optional<QVector<QStringList>> ReadCsvFile(const QString& path, QString* error, int* errorRecord = nullptr);

// The text of a file's bytes: UTF-8 without its byte-order mark, else the code page given.
QString DecodeCsvBytes(const QByteArray& bytes, int codePage = 1252);

// The export writes "'" before a value that starts with "=", "+", "-", "@", TAB or CR, and
// before one that already starts with "'"s followed by one of those, so that no spreadsheet
// runs it as a formula. This takes exactly one "'" off such a value ("'=1+2" -> "=1+2",
// "''=x" -> "'=x", "'-5" -> "-5"); any other value stays as it is ("'abc", "'").
QString StripFormulaGuard(const QString& value);
