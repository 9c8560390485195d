#pragma once
// An Excel workbook read as an import source: its sheets and named ranges by name, and one of
// them at a time as a table whose first row names the columns. Told by content, not by name:
// "PK\3\4" is read as ".xlsx" (XlsxWorkbook), D0 CF 11 E0 A1 B1 1A E1 (a compound file) and a
// BOF record (records alone, as Excel 2.x to 4.0 wrote them) as ".xls" (XlsWorkbook), but a
// compound file holding an ".xlsx" encrypted with a password, which is decrypted when Excel's own
// password opens it (packageencryption.h) and read as ".xlsx"; anything else is "not an Excel
// workbook".
//
// Cells keep their own kinds, row by row: text as QString, numbers as double, Booleans as bool,
// cells formatted as dates or times as QDateTime (a time alone on the first day of the
// workbook's date system, 1899-12-30 or 1904-01-01, a duration of more than a day on the days
// after it), and empty or error cells as a null QString. No column-wide guess turns a cell of another kind into Null.
//
// Does not: evaluate formulas (the result the file saved is read), open workbooks protected by
// a password of the user's (they are refused, saying so; Excel's own password for a workbook it
// protects only from changes is no such password), or write anything.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

// One sheet or named range: the names of its columns and its rows, each row as many values as
// there are columns.
struct WorkbookTable {
    QStringList columns;
    QVector<QVariantList> rows;
};

class Workbook {
public:
    // Opens the workbook and reads the list of its sheets and named ranges; nullptr with *error
    // set when the file cannot be read, is empty, is no Excel workbook, is damaged or is
    // protected by a password.
    static std::unique_ptr<Workbook> open(const QString& path, QString* error);
    virtual ~Workbook();

    QString fileName() const { return fileName_; }
    // The sheets in the workbook's order, then the named ranges in the file's order (a range
    // that belongs to one sheet is named "Sheet!Name"). Names are as the file spells them.
    QStringList tableNames() const { return names_; }
    bool isNamedRange(int index) const { return index >= sheetCount_ && index < names_.size(); }

    // The sheet or range at an index of tableNames(). The table spans the cells that hold
    // values (a named range: the cells it names, whole rows and columns cut at the last used
    // cell); its first row names the columns, a blank one "F" + its position from 1; a name
    // taken from a number, Boolean or date cell is its text. nullopt with *error set for an
    // index out of range, a sheet without values, a table larger than MaxCells, or a damaged
    // part of the file.
    virtual std::optional<WorkbookTable> readTable(int index, QString* error) = 0;
    // The first table of that name (exact spelling); nullopt with *error set when none is.
    std::optional<WorkbookTable> readTable(const QString& name, QString* error);

    // The most cells (rows x columns, the name row included) one table may span.
    static constexpr qint64 MaxCells = 10'000'000;

protected:
    Workbook(const QString& fileName, const QStringList& sheets, const QStringList& ranges);

    QString fileName_;
    QStringList names_;
    int sheetCount_ = 0;
};
