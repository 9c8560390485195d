#pragma once
// The read-only grid of the list windows (objectName "DataGrid1"): a QTableView over the grid
// model of a Recordset, with per-column caption, width in twips, visibility, right alignment
// and number format (the columns of lists/columnrules.h), bold headings and one row height.
// Cells are read by row index without moving the recordset; the current row and the
// recordset's current record move together. Selected rows are kept as the recordset's
// bookmarks, in the order they were selected.
//
// Does not: edit, sort by itself (a heading click is only signalled), or own the recordset.
// The grid layout file is read and written with LoadGridLayout / SaveGridLayout
// (core/ui/gridlayout.h), which take this grid as they take any QTableView.
#include "lists/columnrules.h"

#include "core/data/recordset.h"
#include "core/data/recordsetmodel.h"
#include "core/ui/columnroom.h"

#include <QBasicTimer>
#include <QList>
#include <QTableView>

class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    // Shows rs (not owned; it must outlive the grid or be replaced first) with these columns:
    // captions, formats and alignment go to the model, widths and visibility to the grid.
    // The selection is cleared; the current row is the recordset's current record.
    void setRecordset(Recordset* rs, const QVector<ListColumn>& columns);
    Recordset* recordset() const { return model_.recordset(); }
    RecordsetModel* gridModel() { return &model_; }
    const RecordsetModel* gridModel() const { return &model_; }

    // The columns as shown now (captions, widths in twips, visibility).
    QVector<ListColumn> columns() const;
    // Applies captions and visibility of columns (same count and order); widths of columns
    // with a width in twips.
    void applyColumns(const QVector<ListColumn>& columns);
    QString columnCaption(int column) const;
    void setColumnCaption(int column, const QString& caption);
    QString columnField(int column) const;
    void setColumnWidthTwips(int column, int twips);

    // The current row (0-based) and the recordset's current record together; -1 when the
    // recordset stands before the first or after the last row.
    int currentRow() const;
    bool setCurrentRow(int row);
    // Shows the recordset's current record as the current row (after the recordset moved).
    void followRecordset();
    int rowCount() const { return model_.rowCount(); }

    // Selected rows, as bookmarks of the recordset, in the order they were selected.
    const QList<Bookmark>& selBookmarks() const { return selBookmarks_; }
    bool isSelected(Bookmark b) const { return selBookmarks_.contains(b); }
    void addSelBookmark(Bookmark b);
    void removeSelBookmark(Bookmark b);
    void clearSelBookmarks();

    // The first column shown at the left edge (the grid's LeftCol), and scrolling to it.
    int firstVisibleColumn() const;
    void setFirstVisibleColumn(int column);

    // The row height of every row, in pixels.
    void setRowHeight(int pixels);

    // When asked, the room right of the last column goes to the columns that cut a text of the
    // rows in view, column first before the others (ColumnRoom: the room lent is not kept in the
    // grid layout file).
    void setColumnsTakeRoom(int first);

signals:
    // A click on a column heading (its index).
    void headClicked(int column);
    // The right mouse button pressed over the grid (global position).
    void rightButtonPressed(const QPoint& globalPos);
    // The current row changed (by the user or by code).
    void currentRowChanged(int row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void showSelection();
    int rowOfBookmark(Bookmark b) const;

    // The room lent again once the current events are done.
    void queueShare(int delayMs = 0);
    void shareRoom();

    RecordsetModel model_;
    QList<Bookmark> selBookmarks_;
    bool syncing_ = false;
    ColumnRoom room_;
    QBasicTimer roomTimer_;
    bool takesRoom_ = false;
};
