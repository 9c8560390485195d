#pragma once
// The question box of the record-adding routines and the document editors. The opener sets
// the question in Msg, may rename or show the extra buttons, runs exec() and reads the results.
// Closing the box by its close box or Esc leaves every result as it was.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class dlgYesNo : public QDialog {
    Q_OBJECT
public:
    explicit dlgYesNo(QWidget* parent = nullptr);

    QLabel* Msg;
    QPushButton* YesButton;
    QPushButton* NoButton;
    QPushButton* cmdOnlyAddNew;
    QPushButton* cmdUpdateAll;
    QPushButton* cmdCancel;
    QCheckBox* chkNotAsk;

    bool answ = false;        // Yes was pressed
    bool pbOnlyAdd = false;   // "Add new only" was pressed
    bool pbUpdateAll = false; // "Update all" was pressed
    bool pbCancel = false;    // Cancel was pressed
    int cNotAsk = 0;          // the check box (1 set), taken when Yes is pressed
};
