#pragma once
#include "printoptionsdialog.h"

// The payments' dialog ("Payment", "PaymentVen"): no character sets, no tax fields.
class frmPropPay : public PrintOptionsDialog {
    Q_OBJECT
public:
    explicit frmPropPay(QWidget* parent = nullptr);
    static frmPropPay& Default();
};
