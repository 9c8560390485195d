#pragma once
// The column chooser of the item, customer and vendor lists (caption "List Options"): 26 rows
// of a check box (Check1_<i>, the column shown) and a heading box (Text1_<i>), stored as the
// screen-template text of the list's row of table Template (lists/listtemplate.h), so it holds
// for every user of the database. The first opening of a list adds its row with rows 0 to 10
// ticked, even when cancelled.
// Does not: apply the choice to a grid (the list does that after the window closes).
#include "lists/listtemplate.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmListOptions : public QDialog {
    Q_OBJECT
public:
    static frmListOptions& Default();
    explicit frmListOptions(QWidget* parent = nullptr);

    QString pbRegim;         // the list's name: "ProductList", "CustomerList" or "VendorList"
    bool pbNeedSave = false; // OK stored the choice

    // Loads the list's row (adding it on the first opening), shows the window modally.
    // Database errors are raised as AppError for the opener's error box.
    void Show();
    // The load and activation steps without showing (Show runs them).
    void Form_Load();
    void Form_Activate();
    void OKButton_Click();
    void CancelButton_Click();

    std::array<QCheckBox*, ChooserRowCount> Check1{};
    std::array<QLineEdit*, ChooserRowCount> Text1{};
    std::array<QLabel*, ChooserRowCount> names{}; // the column names left of the boxes
    QLabel* Label1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    bool rowHidden(int row) const;
};
