#pragma once
// The balance box CustomData (caption "Customer Balance"): a small read-only window that
// summarises a customer, a vendor or an item (masters/balancebox.h), with one button, "Close",
// which Enter and Esc press.
//
// Opening protocol: set pbRegim and pbCustomerKey, Form_Load(), optionally set label texts
// (an opener's own captions win over the load's), exec(). OpenBalanceBox does that for the
// openers registry (OpenerKind::BalanceBox). A failed load shows the database errors and the
// window opens with what was filled before.
#include "core/ui/openers.h"

#include <QDialog>

class QLabel;

class CustomData : public QDialog {
    Q_OBJECT
public:
    explicit CustomData(QWidget* parent = nullptr);

    QString pbRegim;        // the mode: "InvoiceList", "Customer", "PaymentVen", "Product", ...
    long pbCustomerKey = 0; // the customer's, vendor's or item's key

    void Form_Load();
    void cmdClose_Click();

    // A caption or value label by object name (lblName, lName, LblNomer, lNomer, lblBalance,
    // lBalance, lblInvoice, lInvoice, lblPayment, lPayment, lblPhone, lPhone); null for others.
    QLabel* Label(const QString& name) const;
};

// The registry's opener of OpenerKind::BalanceBox: nothing for a key below 1; else the window
// for the key and the mode Preset::DocumentKind, its labels then set from the presets named
// after them, shown modally. Nothing saved.
OpenResult OpenBalanceBox(const OpenRequest& request);
