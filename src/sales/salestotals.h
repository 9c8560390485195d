#pragma once
// The figures of a sales document: each line's price or amount, the amounts of subtotal lines
// and group feet, the discount, subtotal, the two taxes, the total and the balance due. The
// window hands over the lines' values and the header boxes' texts and writes back what comes
// out; header boxes are read with ParseNumber (what they show, "1,250.00"; a text that is no
// number counts as 0).
//
// Does not: touch a recordset or a widget, or round running sums (only the figures written).
#include <QString>
#include <QVector>
#include <optional>

struct TotalsLine {
    double quantity = 0;
    double unitPrice = 0;
    double extention = 0;
    QString taxable;   // "Y" or "y": taxable
    long itemType = 0; // 6 subtotal, 7 group head, 77 group foot
};

struct TotalsHeader {
    bool calcPrice = false; // prices from amounts
    QString discountPercent, discount, shipping, taxRate, taxRate2, tax, tax2; // box texts
    bool calcTax = false, taxShipping = false, calcTax2 = false, taxShipping2 = false;
    double paid = 0;
    bool saleReceipt = false; // balance due always 0
    int priceDecimals = 2;
    int amountDecimals = 2;
};

struct TotalsResult {
    std::optional<double> discount; // set when computed from Discount %; else the typed one stays
    double subTotal = 0, tax = 0, tax2 = 0, shipping = 0, total = 0, balanceDue = 0;
};

class SalesTotals {
public:
    // Rewrites the lines' prices, amounts and subtotal/foot lines in place and returns the
    // header figures.
    static TotalsResult recalc(QVector<TotalsLine>& lines, const TotalsHeader& header);
};
