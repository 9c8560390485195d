/*
 * Shows a recordset in a table and keeps the recordset's current record, the view's current index
 * and the tinted row in step. Code moves the recordset and followRecordset carries that to the
 * view; the user moves the view and currentChanged carries that back, with syncing_ set during the
 * first so that it does not trigger the second. The selected rows are rebuilt from the bookmark
 * list by showSelection. Changes of rows, sizes or fonts queue a timer, which lends spare width to
 * the columns in one go.
 */
#include "listgrid.h"

#include "core/base/twips.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <cmath>

namespace {

// Paints the current row with a light tint, as the list's row marker.
class CurrentRowDelegate : public QStyledItemDelegate {
public:
    explicit CurrentRowDelegate(QTableView* view) : QStyledItemDelegate(view), view_(view) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the row is compared, so the tint runs across the columns. A selected row is left to
        // the base class, which paints its highlight. The tint goes down first, at 60 of 255
        // opacity, so that the text is drawn over it.
        if (index.row() == view_->currentIndex().row() && !(option.state & QStyle::State_Selected)) {
            QColor tint = option.palette.color(QPalette::Highlight);
            tint.setAlpha(60);
            painter->fillRect(option.rect, tint);
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    QTableView* view_;
};

// The row marker column, which shows the row numbers. Its width is set, not measured: the view
// asks for its size hint whenever the rows change, and the hint measures the labels of up to
// 200 rows. It is as wide as the number of the list's last row needs at the header's font, at
// least its designed width: the widest digit as many times as that number has digits, in bold
// (a selected row's number is bold), within the style's margins. A font or style that changes
// fits it again.
class RowMarkerHeader : public QHeaderView {
public:
    explicit RowMarkerHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        // as the view's own vertical header
        setSectionsClickable(true);
        setHighlightSections(true);
        fitRowNumbers(0);
    }
    // fitRowNumbers fixes the width, so maximumWidth is the width in use. Without the fit in the
    // constructor it would be QWidget's very large default.
    QSize sizeHint() const override { return {maximumWidth(), defaultSectionSize()}; }

    void fitRowNumbers(int rows)
    {
        rows_ = rows;
        int digits = 1;
        // For 1250 rows n goes 1250, 125, 12, 1, which makes 4 digits; 0 to 9 rows keep 1.
        for (int n = rows; n >= 10; n /= 10)
            ++digits;
        QFont bold = font();
        bold.setBold(true);
        const QFontMetricsF fm(bold);
        QChar widest = QLatin1Char('0');
        for (char d = '1'; d <= '9'; ++d)
            if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest))
                widest = QLatin1Char(d);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        const int needed = int(std::ceil(fm.horizontalAdvance(QString(digits, widest)))) + 2 * margin;
        const int width = std::max(TwipsToPixels(DesignedWidthTwips), needed);
        if (width != maximumWidth() || width != minimumWidth())
            setFixedWidth(width);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QHeaderView::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fitRowNumbers(rows_);
    }

private:
    static constexpr int DesignedWidthTwips = 200;
    int rows_ = 0;
};

} // namespace

ListGrid::ListGrid(QWidget* parent)
    : QTableView(parent), room_(this, [this](int column) {
          // The rows in view: a list may hold many more than it shows.
          const int first = rowAt(0);
          // rowAt gives -1 when the rows end above the bottom edge; the list's last row then
          // closes the range.
          const int last = rowAt(viewport()->height() - 1);
          return ColumnTextsWidth(this, column, first, last < 0 ? model_.rowCount() - 1 : last);
      })
{
    setObjectName("DataGrid1");
    // Has to come before the calls to verticalHeader() below: the cast to RowMarkerHeader relies
    // on it.
    setVerticalHeader(new RowMarkerHeader(this));
    setModel(&model_);
    setItemDelegate(new CurrentRowDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(TwipsToPixels(255));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListGrid::headClicked);
    auto* rowMarker = static_cast<RowMarkerHeader*>(verticalHeader());
    const auto fitRowNumbers = [this, rowMarker] { rowMarker->fitRowNumbers(model_.rowCount()); };
    connect(&model_, &QAbstractItemModel::modelReset, this, fitRowNumbers);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, fitRowNumbers);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, fitRowNumbers);
    // Other rows, other texts: the room is lent anew.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { queueShare(); });
    connect(&model_, &QAbstractItemModel::layoutChanged, this, [this] { queueShare(); });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this] { queueShare(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { queueShare(); });
    // Widths lent by shareRoom also arrive here and are skipped, or they would be taken for the
    // column's own and start another round. Hiding or showing a column reports a size of 0 on one
    // side, so it queues a share without counting as a width that was set.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
        if (room_.lending())
            return;
        // A width set by the program or the user is the column's own, room and all.
        if (oldSize > 0 && newSize > 0)
            room_.takeAsSet(column);
        queueShare();
    });
}

void ListGrid::setColumnsTakeRoom(int first)
{
    takesRoom_ = true;
    room_.setFirst(first);
    queueShare();
}

void ListGrid::queueShare(int delayMs)
{
    // Starting a running timer replaces it, so a burst of changes ends in one share. Nothing
    // starts until setColumnsTakeRoom has been called.
    if (takesRoom_)
        roomTimer_.start(delayMs, this);
}

void ListGrid::shareRoom()
{
    // Nothing is lost by leaving a hidden grid alone: showEvent queues the share again.
    if (!isVisible())
        return;
    // The user holds a heading's edge: the room is lent once it is let go, so that the columns
    // do not move under the mouse.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        queueShare(100);
        return;
    }
    room_.share();
}

void ListGrid::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == roomTimer_.timerId()) {
        // The timer repeats, so it is stopped before the share: shareRoom may start it anew to
        // wait for the mouse, and a stop afterwards would end that wait. Other timers belong to
        // the view and go to the base class.
        roomTimer_.stop();
        shareRoom();
        return;
    }
    QTableView::timerEvent(event);
}

bool ListGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        queueShare();
    return QTableView::viewportEvent(event);
}

void ListGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        queueShare();
    QTableView::changeEvent(event);
}

void ListGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    queueShare();
}

void ListGrid::setRecordset(Recordset* rs, const QVector<ListColumn>& columns)
{
    QVector<GridColumn> grid;
    grid.reserve(columns.size());
    for (const ListColumn& c : columns)
        grid.append(c.gridColumn());
    // The bookmarks belong to the old recordset, so they go first. The columns are applied before
    // followRecordset, which has to know the hidden ones to pick a cell.
    selBookmarks_.clear();
    syncing_ = true;
    model_.setRecordset(rs, grid);
    syncing_ = false;
    applyColumns(columns);
    followRecordset();
}

QVector<ListColumn> ListGrid::columns() const
{
    QVector<ListColumn> out;
    const auto& grid = model_.columns();
    for (int i = 0; i < grid.size(); ++i) {
        ListColumn c;
        c.field = grid[i].field;
        c.caption = grid[i].caption;
        c.format = grid[i].format;
        c.rightAligned = grid[i].alignment.testFlag(Qt::AlignRight);
        c.visible = !isColumnHidden(i);
        // Lent width is taken off, so that a saved layout does not grow: 120 pixels shown with 20
        // lent give 100, or 1500 twips at 96 dpi.
        c.widthTwips = int(std::lround(PixelsToTwips(columnWidth(i) - RoomLent(this, i))));
        out.append(c);
    }
    return out;
}

void ListGrid::applyColumns(const QVector<ListColumn>& columns)
{
    // Columns are matched by position. A shorter list leaves the remaining grid columns as they
    // are, surplus entries are ignored, and a negative width keeps the present one.
    const int n = std::min(int(columns.size()), model_.columnCount());
    for (int i = 0; i < n; ++i) {
        const ListColumn& c = columns[i];
        if (model_.columns()[i].caption != c.caption)
            model_.setHeaderData(i, Qt::Horizontal, c.caption);
        setColumnHidden(i, !c.visible);
        if (c.widthTwips >= 0)
            setColumnWidthTwips(i, c.widthTwips);
    }
}

QString ListGrid::columnCaption(int column) const
{
    return model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void ListGrid::setColumnCaption(int column, const QString& caption)
{
    model_.setHeaderData(column, Qt::Horizontal, caption);
}

QString ListGrid::columnField(int column) const
{
    return column >= 0 && column < model_.columns().size() ? model_.columns()[column].field : QString();
}

void ListGrid::setColumnWidthTwips(int column, int twips) { setColumnWidth(column, TwipsToPixels(twips)); }

int ListGrid::currentRow() const { return model_.currentRow(); }

bool ListGrid::setCurrentRow(int row)
{
    if (!model_.setCurrentRow(row))
        return false;
    followRecordset();
    return true;
}

void ListGrid::followRecordset()
{
    const int row = model_.currentRow();
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // The present column is kept if it can be shown, else the first visible one is taken. With
    // every column hidden the search ends at columnCount, and the view gets no current cell.
    if (column < 0 || column >= model_.columnCount() || isColumnHidden(column)) {
        column = 0;
        while (column < model_.columnCount() && isColumnHidden(column))
            ++column;
    }
    syncing_ = true;
    if (row < 0 || column >= model_.columnCount())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(model_.index(row, column), QItemSelectionModel::NoUpdate);
    syncing_ = false;
    if (row >= 0 && column < model_.columnCount())
        scrollTo(model_.index(row, column));
    showSelection();
    viewport()->update();
    // Sent even when the row is the same as before, with -1 when the recordset stands on no row.
    emit currentRowChanged(row);
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    viewport()->update();
    // Moves made by followRecordset and the loss of the current cell must not push the recordset.
    // A move within the same row, as with the Right key, signals nothing either.
    if (syncing_ || !current.isValid())
        return;
    // The user moved: the recordset follows.
    if (current.row() != model_.currentRow()) {
        model_.setCurrentRow(current.row());
        emit currentRowChanged(current.row());
    }
}

QItemSelectionModel::SelectionFlags ListGrid::selectionCommand(const QModelIndex&, const QEvent*) const
{
    // The selection is the list of bookmarks (mousePressEvent, addSelBookmark): clicks and keys
    // only move the current row.
    return QItemSelectionModel::NoUpdate;
}

void ListGrid::mousePressEvent(QMouseEvent* event)
{
    // A right press stops here, so it changes neither the current row nor the selection.
    if (event->button() == Qt::RightButton) {
        emit rightButtonPressed(event->globalPosition().toPoint());
        return;
    }
    // A Ctrl-click adds the row to the selected rows, or takes it out.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) && index.isValid()) {
        // Without a recordset b is -1, which addSelBookmark ignores, so the list never holds it.
        const Bookmark b = recordset() ? recordset()->bookmarkAt(index.row()) : -1;
        if (isSelected(b))
            removeSelBookmark(b);
        else
            addSelBookmark(b);
    }
    // Called after a Ctrl-click as well, so that row also becomes current; selectionCommand keeps
    // the base class from changing the selection.
    QTableView::mousePressEvent(event);
}

void ListGrid::addSelBookmark(Bookmark b)
{
    if (b < 0 || selBookmarks_.contains(b))
        return;
    selBookmarks_.append(b);
    showSelection();
}

void ListGrid::removeSelBookmark(Bookmark b)
{
    if (selBookmarks_.removeAll(b) > 0)
        showSelection();
}

void ListGrid::clearSelBookmarks()
{
    selBookmarks_.clear();
    showSelection();
}

int ListGrid::rowOfBookmark(Bookmark b) const
{
    const Recordset* rs = model_.recordset();
    if (!rs)
        return -1;
    // Searched from the top for each bookmark, so showSelection with 5 bookmarks in 2000 rows may
    // take 10000 comparisons.
    for (int row = 0; row < model_.rowCount(); ++row)
        if (rs->bookmarkAt(row) == b)
            return row;
    return -1;
}

void ListGrid::showSelection()
{
    QItemSelection selection;
    for (Bookmark b : selBookmarks_) {
        // A bookmark without a row in the model is not drawn but stays in the list.
        const int row = rowOfBookmark(b);
        if (row >= 0)
            selection.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
    }
    syncing_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

int ListGrid::firstVisibleColumn() const
{
    const int column = columnAt(0);
    return column < 0 ? 0 : column;
}

void ListGrid::setFirstVisibleColumn(int column)
{
    if (column < 0 || column >= model_.columnCount())
        return;
    // With scrolling per pixel the bar's value is a pixel offset: after columns of 100 and 80
    // pixels, column 2 starts at 180. The bar stops at its maximum, so one of the last columns may
    // not reach the left edge.
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(column));
}

void ListGrid::setRowHeight(int pixels) { verticalHeader()->setDefaultSectionSize(pixels); }
