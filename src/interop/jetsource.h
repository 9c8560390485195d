#pragma once
// Jet 3 and Jet 4 (".mdb") files read as an import source through mdbtools' libmdb.
// The file is checked before libmdb sees it (Jet header, version, at least the pages every Jet
// file has), so a foreign or truncated file is refused with a message; libmdb then opens it
// read-only and every page it reads goes through a guard, so a file that ends before a page it
// needs is refused rather than read as fewer tables or rows.
// Does not: use a database password (a Jet password guards only opening through the Jet
// engine; the pages are not enciphered), read Access 2007 and later (".accdb") files, read
// binary or OLE columns (refused by name), or tell an empty text from Null (libmdb keeps none
// apart: both read as Null). Dates and numbers are read from their stored bytes, not from
// libmdb's text of them, which loses dates outside 1900 to 9999 and digits of doubles.
#include "core/data/sourcedatabase.h"

#include <QDateTime>

#include <optional>

// What the check of a Jet file found.
struct JetFileInfo {
    int version = 0;   // 3 or 4
    int pageSize = 0;  // 2048 or 4096
    qint64 pages = 0;  // whole pages; a tail shorter than a page is never read
};

// Checks the first page and the length of a Jet file; nullopt with *error set when the file
// cannot be read, has no Jet header, is of another version than Jet 3 or Jet 4, or is shorter
// than its first three pages (header, map, table catalogue).
std::optional<JetFileInfo> CheckJetFile(const QString& path, QString* error);

class JetSourceDatabase : public SourceDatabase {
public:
    // Checks and opens the file and reads its table catalogue; nullptr with *errors filled.
    static std::unique_ptr<JetSourceDatabase> open(const QString& path, QList<DbError>* errors);
    ~JetSourceDatabase() override;

    int jetVersion() const;
    QString fileName() const override;
    QStringList tableNames() const override;
    std::optional<QVector<SourceColumn>> columns(const QString& table) override;
    bool readRows(const QString& table, const QStringList& columns, const RowFn& fn) override;

    // The longest value read, in bytes of UTF-8 (a longer memo is refused, not cut).
    static constexpr int MaxValueBytes = 256 * 1024;

private:
    JetSourceDatabase();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A Jet date value: whole days since 1899-12-30 (negative before it), the fraction's absolute
// value the time of day (so -1.25 is 1899-12-29 06:00), rounded to the second. nullopt outside
// Jet's range (years 100 to 9999) or for a value that is no number.
std::optional<QDateTime> JetDateFromDays(double days);

// A Jet single as the double of its shortest decimal form, as Access shows it (0.1, not
// 0.100000001490116), whatever the C locale; nullopt for infinities and NaN.
std::optional<double> JetSingleValue(float value);

// The reader that SetJetSourceReader takes.
std::unique_ptr<SourceDatabase> OpenJetSource(const QString& path, QList<DbError>* errors);
