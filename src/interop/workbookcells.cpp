/*
 * Collects the cells a reader finds and cuts tables out of them. Cells go into rows counted from
 * A1 until the gaps cost too much, then for good into a flat list; count_, slots_ and used_ are
 * kept up along the way and decide both the switch and the area of a sheet. sheetTable and
 * rangeTable settle which area is meant, and table builds it from either form, taking the first
 * row for the column names through ColumnNameOf.
 */
#include "workbookcells.h"

#include "core/base/values.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>

// Valid but null, which is how spread() tells a gap from a cell.
QVariant EmptyCell() { return QVariant(QMetaType::fromType<QString>()); }

namespace {

// Rows may hold this many gap cells beyond what the cells themselves take before they are kept as
// a list (a sheet of a few cells far from A1 must not take gigabytes).
constexpr qint64 GapAllowance = 1 << 16;

} // namespace

void WorkbookCells::add(int row, int column, QVariant value)
{
    if (!value.isValid() || value.isNull())
        return;
    addValue(row, column, std::move(value));
}

void WorkbookCells::addValue(int row, int column, QVariant&& value)
{
    // Most cells come in order: the next of the last row begun. It changes no bound but the
    // right and left edges and adds no gap.
    if (!spread_ && column >= 0 && !rows_.empty() && size_t(row) + 1 == rows_.size()
        && column == rows_.back().size()) {
        ++count_;
        ++slots_;
        used_.left = std::min(used_.left, column);
        used_.right = std::max(used_.right, column);
        rows_.back().append(std::move(value));
        return;
    }
    // The first cell sets the area outright, because taking the minimum with the initial zeros
    // would pin top and left to A1.
    if (count_++ == 0) {
        used_ = {row, column, row, column};
    } else {
        used_.top = std::min(used_.top, row);
        used_.bottom = std::max(used_.bottom, row);
        used_.left = std::min(used_.left, column);
        used_.right = std::max(used_.right, column);
    }
    qint64 rowsAdded = 0, cellsAdded = 0;
    if (!spread_) {
        // The cost of storing the cell: with 3 rows held, a cell at row 5, column 2 adds 3 rows
        // and 3 cells. A row counts as a slot even when it stays empty.
        rowsAdded = std::max<qint64>(0, qint64(row) + 1 - qint64(rows_.size()));
        cellsAdded = std::max<qint64>(0, qint64(column) + 1 - (rowsAdded ? 0 : rows_[size_t(row)].size()));
        // count_ already includes this cell. A first cell at row 70000, column 0 would need 70002
        // slots against 2 + 65536 allowed, so it goes to the list.
        if (row < 0 || column < 0 || slots_ + rowsAdded + cellsAdded > 2 * count_ + GapAllowance)
            spread();
    }
    // Tested again rather than in an else, since spread() may just have run and this cell must
    // then join the list.
    if (spread_) {
        cells_.push_back({row, column, std::move(value)});
        return;
    }
    slots_ += rowsAdded + cellsAdded;
    if (rowsAdded) {
        // The last row's width is the guess for the new one, so it has to be read before resize()
        // adds empty rows.
        const qsizetype width = rows_.empty() ? 0 : rows_.back().size();
        rows_.resize(size_t(row) + 1);
        rows_[size_t(row)].reserve(std::max<qsizetype>(width, column + 1));
    }
    QVariantList& r = rows_[size_t(row)];
    if (column < r.size()) {
        r[column] = std::move(value);
        return;
    }
    while (r.size() < column)
        r.append(EmptyCell());
    r.append(std::move(value));
}

// Turns the rows into the list of their cells, gaps left out.
void WorkbookCells::spread()
{
    spread_ = true;
    for (size_t row = 0; row < rows_.size(); ++row) {
        QVariantList& r = rows_[row];
        for (qsizetype column = 0; column < r.size(); ++column) {
            // A null value would be lost here as a gap, hence addValue's demand for values that
            // are not null.
            if (!r[column].isNull())
                cells_.push_back({int(row), int(column), std::move(r[column])});
        }
    }
    rows_ = {};
    slots_ = 0;
}

std::optional<CellArea> WorkbookCells::usedArea() const
{
    if (count_ == 0)
        return std::nullopt;
    return used_;
}

std::optional<WorkbookTable> WorkbookCells::table(const CellArea& area, const QString& what, QString* error) const
{
    const qint64 rows = area.rowCount(), columns = area.columnCount();
    if (rows <= 0 || columns <= 0) {
        *error = QStringLiteral("\"%1\" holds no cells.").arg(what);
        return std::nullopt;
    }
    // Checked before the grid is allocated. The product needs 64 bits: 1,048,576 rows of 16,384
    // columns make 17,179,869,184 cells.
    if (rows * columns > Workbook::MaxCells) {
        *error = QStringLiteral("\"%1\" is too large to load: %2 rows of %3 columns (at most %4 cells).")
                     .arg(what)
                     .arg(rows)
                     .arg(columns)
                     .arg(Workbook::MaxCells);
        return std::nullopt;
    }
    QVector<QVariantList> grid(rows);
    const QVariantList emptyRow(columns, EmptyCell());
    if (spread_) {
        for (QVariantList& r : grid)
            r = emptyRow;
        // The list is in the order of adding as far as repeats go, so a later value for the same
        // cell overwrites the earlier one.
        for (const Cell& c : cells_) {
            if (c.row >= area.top && c.row <= area.bottom && c.column >= area.left && c.column <= area.right)
                grid[c.row - area.top][c.column - area.left] = c.value;
        }
    } else {
        for (qint64 i = 0; i < rows; ++i) {
            const size_t row = size_t(area.top + i);
            // Rows below the last one stored read as empty; a fixed range may reach past the used
            // area.
            const QVariantList* r = row < rows_.size() ? &rows_[row] : nullptr;
            if (r && area.left == 0 && r->size() == columns) {
                grid[i] = *r;  // shared, not copied
            } else if (!r || r->size() <= area.left) {
                grid[i] = emptyRow;
            } else {
                QVariantList& g = grid[i];
                g.reserve(columns);
                // A row of 5 cells cut from column 2 to a width of 6 gives 3 cells, then 3 empty
                // ones.
                const qsizetype taken = std::min<qsizetype>(r->size() - area.left, columns);
                g.append(r->mid(area.left, taken));
                g.append(emptyRow.mid(0, columns - taken));
            }
        }
    }
    WorkbookTable t;
    // The position counts from the area's left edge, not the sheet's: a blank name in column E of
    // a range starting at D becomes "F2".
    for (int i = 0; i < columns; ++i)
        t.columns << ColumnNameOf(grid.front().at(i), i + 1);
    grid.removeFirst();
    t.rows = std::move(grid);
    return t;
}

std::optional<WorkbookTable> WorkbookCells::sheetTable(const QString& sheet, QString* error) const
{
    const auto used = usedArea();
    if (!used) {
        *error = QStringLiteral("The sheet \"%1\" is empty.").arg(sheet);
        return std::nullopt;
    }
    return table(*used, sheet, error);
}

std::optional<WorkbookTable> WorkbookCells::rangeTable(CellArea area, const QString& range, QString* error) const
{
    const auto used = usedArea();
    // Whole columns start at the sheet's first row, even a blank one, which then supplies the
    // names. With the last used row at 9 the area is rows 0 to 9; without cells, bottom -1 leaves
    // no rows and the test below refuses it.
    if (area.top < 0) {
        area.top = 0;
        area.bottom = used ? used->bottom : -1;
    }
    if (area.left < 0) {
        area.left = 0;
        area.right = used ? used->right : -1;
    }
    // An area with fixed edges passes even on a sheet without cells and gives a table of empty
    // values.
    if (area.rowCount() <= 0 || area.columnCount() <= 0) {
        *error = QStringLiteral("The named range \"%1\" is empty.").arg(range);
        return std::nullopt;
    }
    return table(area, range, error);
}

QString ColumnNameOf(const QVariant& cell, int position)
{
    QString name;
    switch (cell.metaType().id()) {
    case QMetaType::Double:
        name = QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::Bool:
        name = cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        break;
    case QMetaType::QDateTime: {
        const QDateTime d = cell.toDateTime();
        // Midnight counts as no time, so a date cell gives "2024-03-01", while 06:30 alone in the
        // 1900 system gives "1899-12-30 06:30:00".
        name = d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                       : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    }
    default:
        name = cell.isNull() ? QString() : cell.toString();
    }
    // Other names keep their surrounding spaces, and equal names are not made distinct.
    return IsAllWhiteSpace(name) ? QStringLiteral("F") + QString::number(position) : name;
}

QString WorkbookDamaged(const QString& path, const QString& detail)
{
    // Both values go into one arg() call, so a "%2" within the path is not taken for a
    // placeholder.
    return QStringLiteral("\"%1\" is damaged: %2.").arg(QDir::toNativeSeparators(path), detail);
}

QString WorkbookProtected(const QString& path)
{
    return QStringLiteral("\"%1\" is protected by a password, so it cannot be read. Save it without a password and try "
                          "again.")
        .arg(QDir::toNativeSeparators(path));
}

QString WorkbookEncryptedBy(const QString& path, const QString& method)
{
    return QStringLiteral("\"%1\" is encrypted by a method the program cannot decrypt (%2), so it cannot be read. Save "
                          "it without a password and try again.")
        .arg(QDir::toNativeSeparators(path), method);
}
