#pragma once
#include "printoptionsdialog.h"

// The document kinds' dialog: captions, switches, fonts with character sets, tax defaults.
// Opened for "Receiver" it hides the switches 3, 4, 8, 13, 14, the second tax and captions 23,
// 24 and shows 25 and 26; for "POrder" it shows 26. Hidden controls are stored all the same.
class frmProperties : public PrintOptionsDialog {
    Q_OBJECT
public:
    explicit frmProperties(QWidget* parent = nullptr);
    // The one instance of the run.
    static frmProperties& Default();

    float pbTaxRate = 0; // the first tax rate, set by OK

    void Form_Load() override;
    QLineEdit* TaxRate(int i) const { return i == 1 ? taxRate_[0] : i == 2 ? taxRate_[1] : nullptr; }
    QCheckBox* CalcTax(int i) const { return i == 1 ? calcTax_[0] : i == 2 ? calcTax_[1] : nullptr; }
    QCheckBox* TaxShipping(int i) const { return i == 1 ? taxShipping_[0] : i == 2 ? taxShipping_[1] : nullptr; }
    CommonDlg* dlgCommonDialog() const { return dlgCommonDialog_; }

protected:
    bool offersCharset(int button) const override { return button >= 1 && button <= 5; }
    CommonDlg& fontDialog() override;
    void applySectionRules() override;
    QList<QWidget*> extraMembers(int k) const override;
    void loadExtra(const PrintOptionsForm& form) override;
    void storeExtra(PrintOptionsForm& form) const override;
    QWidget* rateBox(int i) const override;
    void saved(const PrintOptionsSaveResult& result) override { pbTaxRate = float(result.firstRate); }

private:
    std::array<QLineEdit*, 2> taxRate_{};
    QString rateTold_; // the refused rate the status line tells
    std::array<QCheckBox*, 2> calcTax_{};
    std::array<QCheckBox*, 2> taxShipping_{};
    CommonDlg* dlgCommonDialog_ = nullptr;
};
