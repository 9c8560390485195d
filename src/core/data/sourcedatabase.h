#pragma once
// A database that an import reads from, seen the same way whatever its file: its tables by
// name, each table's columns with their kinds, and its rows as typed values. Two readers stand
// behind it, chosen by the file's first bytes: Jet (".mdb") files through a reader that the
// program installs (SetJetSourceReader), and SQLite files through a Connection.
// Read-only: nothing is written, no SQL is run by callers, no keys, indexes or queries of the
// file are offered. Names of tables and columns are matched without regard to letter case.
#include "connection.h"
#include "schemainfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

// The error number of every source failure (the provider's "unspecified error", as a failing
// Jet open reports itself).
constexpr long SourceErrorNumber = -2147467259;

struct SourceColumn {
    QString name;                      // as the file spells it
    FieldType type = FieldType::Text;  // Text, Integer, Double, Boolean, Date or Binary
    int definedSize = 0;               // characters for text (0: no limit, a memo); bytes otherwise
};

class SourceDatabase {
public:
    virtual ~SourceDatabase() = default;

    // The file read.
    virtual QString fileName() const = 0;
    // The user tables, in the file's order (system tables are left out, though they can be
    // read by name).
    virtual QStringList tableNames() const = 0;
    // The columns of a table in the table's order; nullopt when the table is absent or cannot
    // be read (errors() filled).
    virtual std::optional<QVector<SourceColumn>> columns(const QString& table) = 0;

    // Called with each row's values, in the order of the columns asked; false stops reading.
    using RowFn = std::function<bool(const QVariantList& values)>;
    // Reads every row of a table in the file's order and hands the values of `columns` to fn.
    // Each value has its column's kind: qlonglong, double, bool, QDateTime, QString or
    // QByteArray; a Null is a null QVariant of that kind. A text of no characters reads as
    // Null (a Jet file keeps none apart from Null). True after the last row; false when the
    // table or a column is missing, a value cannot be read, or the file turns out damaged
    // (errors() filled, naming the table and column), and false when fn stopped the reading
    // (errors() empty). Rows handed over before a failure are not taken back: a caller that
    // writes them does so in a transaction.
    virtual bool readRows(const QString& table, const QStringList& columns, const RowFn& fn) = 0;

    // The errors of the last failing call; cleared at the start of each call.
    const QList<DbError>& errors() const { return errors_; }

protected:
    void clearErrors() { errors_.clear(); }
    void addError(const QString& description) { errors_.append({SourceErrorNumber, description}); }
    void addErrors(const QList<DbError>& errors) { errors_ += errors; }

private:
    QList<DbError> errors_;
};

// What a file is, by its first bytes.
enum class SourceFileKind { Unknown, Jet, Sqlite };
// Jet: "Standard Jet DB" or "Standard ACE DB" at offset 4; SQLite: "SQLite format 3" and a
// zero byte at offset 0. Unknown also for a file that cannot be read.
SourceFileKind SourceFileKindOf(const QString& path);

// Opens the Jet file at path; nullptr with *errors filled when it cannot be read.
using JetSourceReader = std::function<std::unique_ptr<SourceDatabase>(const QString& path, QList<DbError>* errors)>;
// The Jet reader; src/app/main.cpp installs it (tests install their own). None installed: a
// Jet file is refused.
void SetJetSourceReader(JetSourceReader reader);

// Opens a source file by its first bytes: a Jet file through the installed reader, an SQLite
// file through a Connection. nullptr with *errors filled for any other file or a failure.
std::unique_ptr<SourceDatabase> OpenSourceDatabase(const QString& path, QList<DbError>* errors);

// The kind as a failure message names it ("whole number", "date" ...).
QString SourceKindName(FieldType type);

// A value that a reader got as text, in the kind of its column: an integer or a number in C
// form (a comma taken as the decimal point when no point is present), "0"/"1" for Yes/No,
// "YYYY-MM-DD[ HH:MM:SS]" for a date. No characters give the kind's Null. *ok false (and an
// invalid QVariant) when the text is none of these; Binary is not made from text.
QVariant SourceValueFromText(FieldType type, const QByteArray& text, bool* ok);
