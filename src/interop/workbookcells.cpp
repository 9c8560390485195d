#include "workbookcells.h"

#include "core/base/values.h"

#include <QDateTime>
#include <algorithm>

QVariant EmptyCell() { return QVariant(QMetaType::fromType<QString>()); }

void WorkbookCells::add(int row, int column, const QVariant& value)
{
    if (value.isValid() && !value.isNull())
        cells_.push_back({row, column, value});
}

void WorkbookCells::reserve(qint64 cells) { cells_.reserve(size_t(std::clamp<qint64>(cells, 0, Workbook::MaxCells))); }

std::optional<CellArea> WorkbookCells::usedArea() const
{
    if (cells_.empty())
        return std::nullopt;
    CellArea a{cells_.front().row, cells_.front().column, cells_.front().row, cells_.front().column};
    for (const Cell& c : cells_) {
        a.top = std::min(a.top, c.row);
        a.bottom = std::max(a.bottom, c.row);
        a.left = std::min(a.left, c.column);
        a.right = std::max(a.right, c.column);
    }
    return a;
}

std::optional<WorkbookTable> WorkbookCells::table(const CellArea& area, const QString& what, QString* error) const
{
    const qint64 rows = area.rowCount(), columns = area.columnCount();
    if (rows <= 0 || columns <= 0) {
        *error = QStringLiteral("\"%1\" holds no cells.").arg(what);
        return std::nullopt;
    }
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
    for (QVariantList& r : grid)
        r = emptyRow;
    for (const Cell& c : cells_) {
        if (c.row >= area.top && c.row <= area.bottom && c.column >= area.left && c.column <= area.right)
            grid[c.row - area.top][c.column - area.left] = c.value;
    }
    WorkbookTable t;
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
    if (area.top < 0) {
        area.top = 0;
        area.bottom = used ? used->bottom : -1;
    }
    if (area.left < 0) {
        area.left = 0;
        area.right = used ? used->right : -1;
    }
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
        name = d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                       : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    }
    default:
        name = cell.isNull() ? QString() : cell.toString();
    }
    return TrimBlanks(name).isEmpty() ? QStringLiteral("F") + QString::number(position) : name;
}
