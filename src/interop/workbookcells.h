#pragma once
// The cells of one sheet as a workbook reader finds them, in any order, made into the table of
// an area: the sheet's used area or a named range; and the messages the readers share. Used by the
// workbook readers only.
#include "workbook.h"

#include <vector>

// An area of a sheet, 0-based, edges included.
struct CellArea {
    int top = 0, left = 0, bottom = -1, right = -1;
    qint64 rowCount() const { return qint64(bottom) - top + 1; }
    qint64 columnCount() const { return qint64(right) - left + 1; }
};

// The null value of an empty cell: a null QString.
QVariant EmptyCell();

class WorkbookCells {
public:
    // A cell with a value; null values are not kept (they read as empty anyway). A cell added
    // twice keeps the value added last.
    void add(int row, int column, QVariant value);
    // The same for a value known to be valid and not null (a number, a text that is not empty),
    // spared the test: a reader adds a million of them.
    void addValue(int row, int column, QVariant&& value);
    // The cells added (a cell added twice counts twice).
    qint64 size() const { return count_; }
    // The smallest area holding every cell added; nullopt when none was.
    std::optional<CellArea> usedArea() const;
    // The table of an area: its first row names the columns. nullopt with *error set when the
    // area spans more than Workbook::MaxCells; `what` names the sheet or range in that message.
    std::optional<WorkbookTable> table(const CellArea& area, const QString& what, QString* error) const;
    // The table of a whole sheet (its used area); nullopt with *error set when it has no cells.
    std::optional<WorkbookTable> sheetTable(const QString& sheet, QString* error) const;
    // The table of a named range's area: top -1 for whole columns (down to the last used row),
    // left -1 for whole rows (across to the last used column). nullopt with *error set when that
    // leaves nothing.
    std::optional<WorkbookTable> rangeTable(CellArea area, const QString& range, QString* error) const;

private:
    // Sheets are written row by row, so the cells are kept as the rows of a table from A1 on
    // (gaps filled with empty cells), which become the table's rows without copying. Cells spread
    // so thinly that the gaps would outweigh them are kept as a list instead.
    struct Cell {
        int row, column;
        QVariant value;
    };
    void spread();
    bool spread_ = false;
    std::vector<QVariantList> rows_;  // row r of the sheet, columns from A on
    qint64 slots_ = 0;                // the cells of rows_, gaps included
    std::vector<Cell> cells_;         // once spread, every cell as added
    qint64 count_ = 0;
    CellArea used_{0, 0, -1, -1};
};

// The messages every reader gives alike, naming the file at path: damaged (detail follows "is
// damaged: "), protected by a password of the user's, encrypted by a method it cannot decrypt.
QString WorkbookDamaged(const QString& path, const QString& detail);
QString WorkbookProtected(const QString& path);
QString WorkbookEncryptedBy(const QString& path, const QString& method);

// The names of a reader's sheets or ranges (anything with a `name`), in their order.
template <typename List>
QStringList NamesOf(const List& items)
{
    QStringList names;
    for (const auto& item : items)
        names << item.name;
    return names;
}

// The name a first-row cell gives its column: its text (a number in its shortest form, a Boolean
// "TRUE" or "FALSE", a date "yyyy-MM-dd" with " HH:mm:ss" when it has a time); "F" + position
// (from 1) when that is empty or white space of any kind.
QString ColumnNameOf(const QVariant& cell, int position);
