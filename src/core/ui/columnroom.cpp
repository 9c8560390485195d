/*
 * Widens a grid's columns into the free space right of the last one and undoes that widening. A
 * new loan starts by returning the old one, then measures the space and hands it out column by
 * column. The amounts are kept in a dynamic property of the grid, which the give-back, the
 * take-over and the query all read. While widths change here, lending() is true, so a resize
 * handler can tell these changes from others.
 */
#include "columnroom.h"

#include "wholetexts.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Column -> pixels lent, on the grid, where the grid layout file's writer finds it.
const char* const Lent = "columnRoomLent";

QVariantMap lentOf(const QTableView* grid) { return grid->property(Lent).toMap(); }

} // namespace

ColumnRoom::ColumnRoom(QTableView* grid, std::function<int(int column)> widthForTexts)
    : grid_(grid), widthForTexts_(std::move(widthForTexts))
{
}

void ColumnRoom::giveBack(int column)
{
    QVariantMap lent = lentOf(grid_);
    if (lent.isEmpty())
        return;
    const ProgramColumnWidths byProgram;
    // The former value is restored at the end, so a call made while lending is already on does not
    // switch it off early.
    const bool was = std::exchange(lending_, true);
    for (auto it = lent.begin(); it != lent.end();) {
        const int c = it.key().toInt();
        if (column >= 0 && c != column) {
            ++it;
            continue;
        }
        // A column at 130 with 30 lent returns to 100. The result never falls below 1 pixel.
        grid_->setColumnWidth(c, qMax(1, grid_->columnWidth(c) - it.value().toInt()));
        it = lent.erase(it);
    }
    grid_->setProperty(Lent, lent);
    lending_ = was;
}

void ColumnRoom::takeAsSet(int column)
{
    // Only the record is dropped and the width stays; otherwise the next giveBack would subtract a
    // loan this width does not contain.
    QVariantMap lent = lentOf(grid_);
    if (lent.remove(QString::number(column)) > 0)
        grid_->setProperty(Lent, lent);
}

void ColumnRoom::share()
{
    giveBack();
    const QHeaderView* header = grid_->horizontalHeader();
    int room = grid_->viewport()->width() - header->length();
    if (room <= 0)
        return;
    const int columns = header->count();
    QList<int> order;
    if (first_ >= 0 && first_ < columns)
        order << first_;
    // Visual positions are turned into logical indexes, so columns the user has moved are served
    // as they stand on screen.
    for (int v = 0; v < columns; ++v)
        if (const int c = header->logicalIndex(v); c != first_)
            order << c;
    const QList<int> kept = KeptColumnWidths(grid_);
    const ProgramColumnWidths byProgram;
    lending_ = true;
    QVariantMap lent;
    for (int c : order) {
        if (room <= 0)
            break;
        if (grid_->isColumnHidden(c) || kept.contains(c) || grid_->columnWidth(c) <= 0)
            continue;
        const int lacking = widthForTexts_(c) - grid_->columnWidth(c);
        if (lacking <= 0)
            continue;
        // With 80 free, a first column lacking 50 gets 50, and a second lacking 60 gets the
        // remaining 30.
        const int taken = qMin(lacking, room);
        grid_->setColumnWidth(c, grid_->columnWidth(c) + taken);
        lent.insert(QString::number(c), taken);
        room -= taken;
    }
    grid_->setProperty(Lent, lent);
    lending_ = false;
}

int RoomLent(const QTableView* grid, int column)
{
    return grid ? lentOf(grid).value(QString::number(column)).toInt() : 0;
}

int ColumnTextsWidth(const QTableView* grid, int column, int first, int last, int extra)
{
    // In fractions of a pixel (a text wider by one is elided), within the item's margins and the
    // grid line the cell gives up.
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return 0;
    QStyle* style = grid->style();
    const QHeaderView* header = grid->horizontalHeader();
    auto advance = [](const QFont& font, const QString& text) {
        return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    };
    const QString caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    int needed = caption.isEmpty() ? 0
                                   : advance(header->font(), caption)
                                         + 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // With a focus margin of 2 and the grid shown this is 2 * (2 + 1) + 1 = 7 pixels.
    const int margins =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + (grid->showGrid() ? 1 : 0);
    for (int r = std::max(0, first); r <= last && r < model->rowCount(); ++r) {
        if (grid->isRowHidden(r))
            continue;
        const QModelIndex index = model->index(r, column);
        const QString text = index.data(Qt::DisplayRole).toString().trimmed();
        if (text.isEmpty())
            continue;
        const QVariant own = index.data(Qt::FontRole);
        needed = std::max(needed, advance(own.isValid() ? own.value<QFont>() : grid->font(), text) + margins + extra);
    }
    return needed;
}
