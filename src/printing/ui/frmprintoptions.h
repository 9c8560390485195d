#pragma once
// The options frame "Print Options" of the template preview: top, left and bottom margins in
// millimetres, the right one shown for information (locked), the orientation and "Fill whole
// page", with OK and Cancel. It only holds the controls: the preview fills it from its state,
// reads the entry back at OK and decides with the rules of printing/printoptions.h.
#include "printing/printoptions.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPrintOptions : public QGroupBox {
    Q_OBJECT
public:
    explicit frmPrintOptions(QWidget* parent = nullptr);

    // Shows the margins (twips) in millimetres, the room right of the template, the
    // orientation and "Fill whole page".
    void fill(const PreviewPrinterSettings& settings, double rightTwips, bool landscape);
    PrintOptionsEntry entry() const;

    QLineEdit* txtTop = nullptr;
    QLineEdit* txtLeft = nullptr;
    QLineEdit* txtBottom = nullptr;
    QLineEdit* txtRight = nullptr;
    QRadioButton* Option1[2] = {}; // "Portrait", "Landscape"
    QCheckBox* chkWholeDoc = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
