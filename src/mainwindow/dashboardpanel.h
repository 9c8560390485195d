#pragma once
// The main window's dashboard panel (objectName "Picture4"): four read-only grids DataGrid1 to
// DataGrid4 over the lists of lists/dashboard.h, their captions Label6 to Label9 and the
// button cmdCreatePO. A double click opens the row's record in its editor through the openers
// registry, and re-reads that grid when the editor saved.
//
// Does not: connect (the main window's ChangeTab connects before it fills the panel), or
// follow the data while shown (only a fill or a save re-reads).
#include "lists/dashboard.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class Recordset;
class RecordsetModel;

class DashboardPanel : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPanel(QWidget* parent = nullptr);
    ~DashboardPanel() override;

    // Opens the four recordsets on the shared connection and shows them. The first one that
    // fails shows its error; the grids before it keep their rows, the later ones stay empty.
    void FillDashboard();
    // Lays the panel out for its size; a panel below 200 by 900 twips keeps its layout.
    void Picture4_Resize();
    // Empties the grids and closes their recordsets (the main window's unload).
    void ReleaseRecordsets();

    // A double click on a row (0-based) of grid 1 to 4.
    void DataGrid_DblClick(int grid, int row);

    QTableView* DataGrid(int grid) const { return grids_.at(grid - 1).view; }
    RecordsetModel* GridModel(int grid) const { return grids_.at(grid - 1).model; }
    QLabel* Caption(int grid) const { return grids_.at(grid - 1).caption; }
    QPushButton* cmdCreatePO() const { return cmdCreatePO_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Grid {
        DashboardList list = DashboardList::Reorder;
        QTableView* view = nullptr;
        RecordsetModel* model = nullptr;
        QLabel* caption = nullptr;
        std::unique_ptr<Recordset> rs;
    };
    void setColumns(Grid& g);
    void openRow(Grid& g, int row);

    std::array<Grid, DashboardListCount> grids_;
    QPushButton* cmdCreatePO_ = nullptr;
};
