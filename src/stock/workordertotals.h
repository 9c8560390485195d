#pragma once
// The figures of a work order or transfer: each line's amount (or unit price), discount and
// percent lines, subtotal lines and group feet, then the header's discount, sub total, two taxes,
// total and balance due. The window hands over its lines and what the header boxes show
// ("1,250.00" reads as 1250, a text that is no number as 0) and writes back what comes out.
//
// Nothing is rounded: amounts, prices, discount and taxes are kept as computed and only shown
// in the price and amount formats.
//
// Does not: touch widgets; its recordset helpers read and write the line set by position
// without moving its current row.
#include <QString>
#include <QVector>
#include <optional>

class Recordset;

class WorkOrderTotals {
public:
    // Line kinds by ItemType (a blank counts as 0).
    static constexpr long SubtotalLine = 6;
    static constexpr long GroupHead = 7;
    static constexpr long GroupFoot = 77;
    static constexpr long DiscountLine = 8;
    static constexpr long PercentLine = 100;

    struct Line {
        double quantity = 0;
        double unitPrice = 0;
        double extention = 0;
        QString taxable; // "Y" or "y": taxable
        long itemType = 0;
        bool reset = false; // out: a subtotal or foot whose quantity, price and flag were reset
    };
    struct Header {
        bool calcPrice = false; // prices from amounts
        QString discountPercent, discount, shipping, taxRate, taxRate2, tax, tax2, paid; // box texts
        bool calcTax = false, taxShipping = false, calcTax2 = false, taxShipping2 = false;
    };
    struct Result {
        std::optional<double> discount; // computed from the percent; else the typed one stays
        double subTotal = 0;
        std::optional<double> tax;  // computed when Calc Tax is set
        std::optional<double> tax2; // computed when CalcTax2 is set
        double total = 0;
        double balanceDue = 0;
    };

    // Rewrites the lines in place and returns the header figures.
    static Result run(QVector<Line>& lines, const Header& header);

    // The lines of a line set (Quantity, UnitPrice, Extention, Taxable, ItemType).
    static QVector<Line> linesOf(const Recordset& lines);
    // Writes the amounts (prices when calcPrice) and the reset subtotal and foot lines back.
    static void writeLines(Recordset& lines, const QVector<Line>& computed, bool calcPrice);
};
