#pragma once
// The coordinates box of the template designer: the opener fills the four boxes, runs exec()
// and reads pbOk and the boxes. Only OK in this opening sets pbOk; any other close is Cancel.
#include <QDialog>

class QLineEdit;
class QPushButton;

class frmCoordinates : public QDialog {
    Q_OBJECT
public:
    explicit frmCoordinates(QWidget* parent = nullptr);

    QLineEdit* txtX1;
    QLineEdit* txtY1;
    QLineEdit* txtX2;
    QLineEdit* txtY2;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    bool pbOk = false;

protected:
    void showEvent(QShowEvent* e) override;
};
