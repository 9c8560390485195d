#pragma once
// The list import's runs over the company database: the destination of a kind (table, row key,
// fields with their kinds and sizes), the transfer of a source value into a field, the name
// defaults, and the three commands ("Update", "Add Products", "&Import"), each in one
// transaction with every value bound. Keys are matched as the databases compare text (folded
// letter case, untrimmed), against the table read once per run.
// Does not: read files (csvreader.h, workbook.h), ask questions or show messages (the window
// does), or touch the settings file (importcolumnmap.h).
#include "columnnumbers.h"
#include "core/data/schemainfo.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class Connection;

struct ImportField {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters for text; 0 when unknown
};

// What a kind's import writes: "Customer", "Vendor", "Product" (and "Invoice0"/"Invoice").
struct ImportTarget {
    QString kind;
    QString table;    // "Customer"
    QString rowKey;   // "CustomerKey"
    QString keyField; // pbKeyField, as the query spells it
    QVector<ImportField> fields; // the destination query's columns, in order

    // Position of a field named in any letter case; -1 when the query has none.
    int fieldIndex(const QString& name) const;
};

// The table and row key of a kind; nullopt for a kind without one.
std::optional<std::pair<QString, QString>> ImportTableOf(const QString& kind);

// The destination of an opening: the fields of the query sql (pbSQLstring) with the schema's
// kinds and sizes. nullopt with *error set when the kind has no table or the query fails.
std::optional<ImportTarget> OpenImportTarget(Connection& db, const QString& kind, const QString& sql,
                                             const QString& keyField, QString* error);

// A source value as it goes into a field: numbers (Integer, Double) 0 when missing or blank, a
// number cell unchanged, text read in the form of its column (ColumnNumber: "12.5" in a column
// of decimal points, "12,5" in one of commas under a locale that writes them; a text alone is
// its own column); Yes/No 0 or 1 from a number or from True/False; text cut to the field's size,
// a number as its shortest form, a date as the short date; a missing text stays null unless
// missingAsEmpty. nullopt (*why set) when the field cannot take the value: a text its column's
// form reads as no number or as two, or a date, for a number or Yes/No field. A text a person
// typed (typed) is read in the locale's form first ("1.500" is 1500 under German), then in the
// plain form.
std::optional<QVariant> TransferValue(const ImportField& field, const QVariant& value, bool missingAsEmpty,
                                      bool typed = false, NumberForm form = NumberForm::Own,
                                      NumberRefusal* why = nullptr);

// By source column, the field that a column named so feeds (a map entry or a caption: one
// holding "Nothing" or naming no field feeds none, -1).
QVector<int> ColumnFeeds(const ImportTarget& target, const QStringList& names);

// The number forms of the source columns that feed number and Yes/No fields (names as for
// ColumnFeeds), each told by its own texts (cells a person typed and cells of other kinds count
// for nothing); a column that nothing of its own decides takes the form every column that told
// its own has, when they agree. The columns still Undecided are listed, with the first of their
// texts that the plain form and the locale's read as two numbers, and those two.
struct SourceNumberForms {
    QVector<NumberForm> columns;
    QVector<int> undecided;
    QString example;
    double asPlain = 0, asLocale = 0;
};
SourceNumberForms DecideNumberForms(const ImportTarget& target, const QVector<QVariantList>& rows,
                                    const QStringList& names, const QList<QSet<int>>& typed = {});

// A key cell as text (a number in its shortest form); null for a missing cell.
QVariant KeyText(const QVariant& value);

// Fills empty descriptions and names of a row (values by field position of target) from its
// other fields, as the kind asks: an item's descriptions from each other and its FullName from
// ProductName, a customer's or vendor's FullName from its number, trimmed as the editors store it.
void ApplyNameDefaults(const ImportTarget& target, QVariantList& row);

// The number made from a candidate (a ListID, or an invoice's number) when a stored row
// already has it: tried as A, A0, A01, A012 ... (invoices A-qb0 ...), counter shared by the
// run; nullopt when the counter reached 1000 or a query failed. Every value is bound.
std::optional<QString> NumberFromCandidate(Connection& db, const QString& kind, const QString& candidate, int& counter);

// A source value that its field cannot take (TransferValue): its row is not stored.
struct RefusedValue {
    int row = 0;    // position among the rows given
    int column = 0; // source column
    QString text;   // the value as the grid shows it
    bool twoNumbers = false; // read as two numbers (asPoint, asComma) and nothing decides which
    double asPoint = 0, asComma = 0;
};

struct ImportOutcome {
    bool ok = false;
    QString error;        // the failure's description when !ok (nothing was written)
    long added = 0;       // pbAdd: rows updated ("Update") or appended
    long updated = 0;     // "Add Products": rows updated
    QString updatedKeys;  // "Add Products": ", K1, K2"
    QVector<int> appendedRows; // "&Import": source rows written (they leave the grid)
    bool keptKeyedRows = false; // "&Import": a row with a key stayed in the grid
    QVector<RefusedValue> refused; // in row order; each row told is neither added nor updated
};

// "Update" (addNew false) and "Add Products" (true): rows of a sheet whose column i feeds the
// field columnMap[i] (entries naming no field feed nothing); keyColumn is the sheet column of
// the key field. Customers and vendors get their FullName (ApplyNameDefaults) even where the
// target's query does not list it. A row holding a value its field cannot take is left as it is
// and told. typed names by row the cells a person typed (ImportRowsModel::typedCells);
// numberForms the form of each column's texts (empty: DecideNumberForms, undecided columns
// left so).
ImportOutcome RunSheetImport(Connection& db, const ImportTarget& target, const QVector<QVariantList>& rows,
                             const QStringList& columnMap, int keyColumn, bool addNew,
                             const QList<QSet<int>>& typed = {}, const QVector<NumberForm>& numberForms = {});

// "&Import": rows whose column i feeds the field named captions[i] (a caption holding
// "Nothing" feeds nothing); rows whose key is blank, in use or repeated in the file stay, and so
// do rows holding a value their field cannot take (told).
ImportOutcome RunCsvAppend(Connection& db, const ImportTarget& target, const QVector<QVariantList>& rows,
                           const QStringList& captions, int keyColumn, const QList<QSet<int>>& typed = {},
                           const QVector<NumberForm>& numberForms = {});

// What a run tells of the rows it left for their values (none: ""): how many, what to do, and the
// first of them as "Row 4, column SalesPrice: "12,5x"" (one read as two numbers: "Row 5, column
// SalesPrice: "1.500" reads as 1,5 or as 1500", in the locale's form), counting rows as the grid
// shows them after the run (the appended rows gone) and naming columns by captions.
QString RefusedValuesText(const ImportOutcome& outcome, const QStringList& captions);

// The grid rows of the append mode from CSV records, from record `first` (0-based) on: column j
// takes value j (a blank value as empty text, any other untrimmed, cut to maxLengths[j] when
// above 0), values beyond the columns are dropped, missing ones null.
QVector<QVariantList> CsvGridRows(const QVector<QStringList>& records, int first, int columns,
                                  const QVector<int>& maxLengths);
