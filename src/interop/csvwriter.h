#pragma once
// Comma-separated text as every export writes it (the lists' "Export to csv", the report
// wizard's "Save as csv."): fields per RFC 4180 (a value holding a comma, a double quote, CR or
// LF is enclosed in double quotes, its quotes doubled; any other value plain), numbers with "."
// and no grouping, Yes/No as 0 and 1, dates ISO ("yyyy-MM-dd", with " HH:mm:ss" when the time
// is not midnight), Null as nothing, UTF-8 without a byte-order mark. Every record ends with
// CR LF.
//
// Formula guard: a text value that a spreadsheet would run as a formula (starting with "=",
// "+", "-", "@", TAB or CR, or with "'"s followed by one of those) gets one more leading "'";
// the CSV reader (csvreader.h, StripFormulaGuard) takes exactly that one off, so every value
// reads back as it was. Numbers are never prefixed.
//
// The file goes through ReplacingFile: it replaces the old file only once it is written whole
// and on the disk; a failure leaves the old file as it was and names the file and the reason.
// Does not: take other separators or encodings, quote every field, or append to a file.
#include "core/base/replacingfile.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Recordset;

// A character that starts a formula in a spreadsheet cell.
bool IsFormulaStart(QChar c);
// The text with the guard's "'" in front when it needs one.
QString GuardFormula(const QString& text);
// One field as written: the value's text (above), guarded when it is text, quoted when needed.
QString CsvField(const QVariant& value);
// Fields joined by ",", without the line end.
QString CsvRecord(const QVector<QVariant>& values);

class CsvWriter {
public:
    explicit CsvWriter(const QString& path);
    ~CsvWriter(); // an uncommitted file is dropped; the old one stays

    // Starts the file. False (errorString) when it cannot be made.
    bool open();
    // One record of texts (captions, field names): written as text values.
    void writeTexts(const QStringList& texts);
    void writeValues(const QVector<QVariant>& values);
    // An empty record: the line end alone.
    void writeLineEnd();
    // Every row of rs in its order (filter and sort applied), each field in order; the cursor
    // does not move.
    void writeRows(Recordset& rs);
    // Writes the file in place of the old one. False (errorString) when anything failed.
    bool commit();
    QString errorString() const;

private:
    void flushBuffer(bool force);
    ReplacingFile file_;
    QString buffer_;
    QString error_;
};

// A list's export: a record of rs's field names, its rows, and one more line end, so a table
// without rows gives the names and two line ends. False with *error when nothing was written.
bool WriteRecordsetCsv(const QString& path, Recordset& rs, QString* error);
