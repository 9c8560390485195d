#pragma once
// "Bar Code Properties": the barcode dialog of the designer. One instance serves every call
// (Default()); the caller fills its controls, runs it and reads pbChange (True after OK only)
// and the controls. Closing it any other way is Cancel; it is hidden, not destroyed.
#include "designer/barcodeelement.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmBarCode : public QDialog {
    Q_OBJECT
public:
    static frmBarCode& Default();
    explicit frmBarCode(QWidget* parent = nullptr);

    bool pbChange = false;

    // Fills every control: captions of cmbField (its empty first line first) and the values.
    void fill(const QStringList& fieldLines, const BarcodeDialogValues& values);
    // What the controls hold now.
    BarcodeDialogValues values() const;
    // Shows the dialog modally, centred on owner; returns pbChange.
    bool run(QWidget* owner);

    std::array<QRadioButton*, 2> optCodeText{};
    QLineEdit* txtCode;
    QComboBox* cmbField;
    QCheckBox* chkWCode;
    QLineEdit* txtHeight;
    QLineEdit* txtWidth;
    QLineEdit* txtTop;
    QLineEdit* txtLeft;
    QGroupBox* fraType;
    std::array<QRadioButton*, 12> optBarCode{};
    QGroupBox* fraOrientation;
    std::array<QRadioButton*, 2> Option1{};
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

public slots:
    void reject() override;
};
