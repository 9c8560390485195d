#pragma once
// The four-button record navigator of the list windows (objectName "pctNavigator"):
// cmdFirst, cmdPrevious, cmdNext and cmdLast move the current row of its grid. Moving back
// from the first row or on from the last beeps and stays there.
#include <QWidget>

class ListGrid;
class QPushButton;

class ListNavigator : public QWidget {
    Q_OBJECT
public:
    explicit ListNavigator(ListGrid* grid, QWidget* parent = nullptr);

    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();

    QPushButton* cmdFirst;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdLast;

private:
    ListGrid* grid_;
};
