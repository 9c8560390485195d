#pragma once
// The window "On Locations": an item's name in lblProduct over a grid of its quantities per
// location. No command of the program opens it; it keeps its label and grid laid out on resize.
//
// Does not: load anything itself (the opener fills the label and gives the grid a recordset).
#include <QDialog>

class ListGrid;
class QLabel;

class frmOnLocations : public QDialog {
    Q_OBJECT
public:
    explicit frmOnLocations(QWidget* parent = nullptr);

    QLabel* lblProduct() const { return lblProduct_; }
    ListGrid* DataGrid1() const { return grid_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();

    QLabel* lblProduct_ = nullptr;
    ListGrid* grid_ = nullptr;
};
