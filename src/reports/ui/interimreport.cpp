/*
 * Fills a modal, read-only table from a recordset and blocks until it is closed. RecordsetModel
 * turns the rows and the grid columns into a Qt model; for a grouped report GroupOrder sits
 * between that model and the view, dropping rows that belong to no group and putting the others in
 * group order. Window, models and proxy are locals of the one function, so the recordset and the
 * groups are needed just for the length of the call.
 */
#include "interimreport.h"

#include "core/base/twips.h"
#include "core/data/recordset.h"
#include "core/data/recordsetmodel.h"

#include <QDialog>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The rows of the groups, group after group; rows of no group left out.
class GroupOrder : public QSortFilterProxyModel {
public:
    explicit GroupOrder(const QVector<ReportGroup>& groups)
    {
        // A row's rank is the map's size before it goes in: groups {4, 2} and {7} give row 4 rank
        // 0, row 2 rank 1 and row 7 rank 2.
        for (const ReportGroup& g : groups)
            for (int r : g.rows)
                rank_.insert(r, int(rank_.size()));
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override { return rank_.contains(row); }
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override
    {
        return rank_.value(a.row()) < rank_.value(b.row());
    }

private:
    QHash<int, int> rank_;
};

} // namespace

void ShowInterimReport(QWidget* owner, const QString& title, Recordset& rows, const QVector<ReportColumn>& columns,
                       const QVector<ReportGroup>* groups, const QString& groupField)
{
    QDialog window(owner);
    window.setObjectName("InterimReport");
    window.setWindowTitle(title);
    window.resize(TwipsToPixels(9000), TwipsToPixels(6000));
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QTableView(&window);
    view->setObjectName("grdReport");
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(view);

    QVector<GridColumn> grid;
    if (groups)
        grid.append({groupField, groupField, QString(), Qt::AlignLeft | Qt::AlignVCenter});
    for (const ReportColumn& c : columns) {
        const bool right = IsNumberColumn(c.type) || c.type == ColumnType::Date;
        grid.append({c.field, c.caption, QString(), (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter});
    }
    RecordsetModel model;
    model.setRecordset(&rows, grid);
    GroupOrder ordered(groups ? *groups : QVector<ReportGroup>());
    if (groups) {
        ordered.setSourceModel(&model);
        // The column number merely switches the proxy's sorting on: lessThan compares source row
        // numbers, not cell contents.
        ordered.sort(0);
        view->setModel(&ordered);
    } else {
        view->setModel(&model);
    }
    window.exec();
}
