#pragma once
// The totals of a receipt of goods: each line's amount, the discount, subtotal, one tax and the
// total, then each line's landed unit cost (the price raised or lowered so that the discount and
// the shipping are spread over the lines in proportion to their amounts), and the balance due.
//
// The window hands over what its line set and header boxes hold and writes the result back;
// the routine itself reads and writes nothing. Amounts and the tax round to the amount places,
// costs to the price places, halves to the even neighbour; the running sums are not rounded.
//
// Does not: know line kinds (group heads, feet and members count like any line), or a second
// tax: a receipt has one.
#include <QVariant>
#include <QVector>
#include <optional>

class Recordset;

class RecalcReceiptTotals {
public:
    // One line as stored: quantity received now (ToDayReceiv), the price charged (ReceivPrice)
    // and the tax flag (Taxable; only "Y" is taxable).
    struct Line {
        QVariant quantity;
        QVariant price;
        QVariant taxable;
    };
    // The header as the boxes show it. A box that holds no number is nullopt.
    struct Header {
        std::optional<double> discountPercent; // none or 0: the stored discount stays
        QVariant storedDiscount;
        std::optional<double> shipping;        // none: the stored shipping
        QVariant storedShipping;
        std::optional<double> taxRate;         // none counts as 0
        bool calcTax = false;
        bool taxShipping = false;
        std::optional<double> typedTax;        // the tax box, read when Calc Tax is off
        QVariant storedTax;                    // used when the tax box holds no number
        double paid = 0;                       // paid against the receipt so far
    };
    struct Result {
        QVector<double> amounts;   // Extention of each line
        QVector<QVariant> costs;   // Costs of each line; Null for a line without a price
        std::optional<double> discount; // set when a percent was given
        double subTotal = 0;
        double tax = 0;
        double total = 0;
        double balanceDue = 0;
    };

    RecalcReceiptTotals(int amountDecimals, int priceDecimals);
    Result run(const QVector<Line>& lines, const Header& header) const;

    // The lines of a receipt's line set (fields ToDayReceiv, ReceivPrice, Taxable), read by
    // position without moving its cursor.
    static QVector<Line> linesOf(const Recordset& lines);
    // Writes the amounts and costs into the line set (its current line kept): the pass of a
    // line set that no view shows.
    static void writeLines(Recordset& lines, const Result& result);

private:
    int amountDecimals_;
    int priceDecimals_;
};
