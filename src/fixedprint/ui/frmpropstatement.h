#pragma once
#include "printoptionsdialog.h"

// The statements' dialog ("Customer", "Vendor"): its own caption defaults, no character sets;
// cmdFont4 "&Payment Font" edits group 5 and cmdFont5 "Co&mments Font" group 4.
class frmPropStatement : public PrintOptionsDialog {
    Q_OBJECT
public:
    explicit frmPropStatement(QWidget* parent = nullptr);
    static frmPropStatement& Default();

protected:
    int groupOfButton(int button) const override { return button == 4 ? 5 : button == 5 ? 4 : button; }
};
