/*
 * Turns digits into module texts, one character per module, '1' for a bar and '0' for a space.
 * left() and right() look each digit up in the seven-module code tables, and the symbol functions
 * set those runs between guard patterns. Where a symbol mixes sets A and B, a leading digit, check
 * digit or checksum picks the row of a parity table that says which set each digit takes. Nothing
 * is kept between calls.
 */
#include "eansymbols.h"

namespace ean {
namespace {
const char* const kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kSetB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                               "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kSetC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                               "1001110", "1010000", "1000100", "1001000", "1110100"};
// Left-half parities of EAN-13 by leading digit ('0' set A, '1' set B).
const char* const kEan13Parity[10] = {"000000", "001011", "001101", "001110", "010011",
                                      "011001", "011100", "010101", "010110", "011010"};
// UPC-E parities of number system 0 by check digit ('1' set A, '0' set B); system 1 the complement.
const char* const kUpcEParity[10] = {"000111", "001011", "001101", "001110", "010011",
                                     "011001", "011100", "010101", "010110", "011010"};
// Five-digit add-on parities by checksum ('1' set A, '0' set B).
const char* const kAddOn5Parity[10] = {"00111", "01011", "01101", "01110", "10011",
                                       "11001", "11100", "10101", "10110", "11010"};
const char* const kAddOn2Parity[4] = {"11", "10", "01", "00"};

int digit(const QString& s, int i) { return s.at(i).unicode() - '0'; }

// digits[from, to) in set C
QString right(const QString& digits, int from, int to)
{
    QString out;
    for (int i = from; i < to; ++i)
        out += QLatin1String(kSetC[digit(digits, i)]);
    return out;
}

// digits[from, to) in set A ('0' or, with parity, the character naming the set)
QString left(const QString& digits, int from, int to, const char* parity = nullptr, char setA = '0')
{
    QString out;
    for (int i = from; i < to; ++i) {
        // Parity counts from the start of the run, not of the text: in EAN-13 the digit at index 1
        // uses parity[0]. Without a parity text the whole run is in set A.
        const bool a = !parity || parity[i - from] == setA;
        out += QLatin1String(a ? kSetA[digit(digits, i)] : kSetB[digit(digits, i)]);
    }
    return out;
}
} // namespace

int CheckDigit(const QString& digits)
{
    int sum = 0;
    int weight = 3;
    for (int i = digits.size() - 1; i >= 0; --i) {
        sum += weight * digit(digits, i);
        weight = 4 - weight;
    }
    // The outer remainder turns 10 into 0: 1234567 sums to 60, leaving 10 - 0 = 10, so the digit
    // is 0.
    return (10 - sum % 10) % 10;
}

QString ExpandUpcE(const QString& d)
{
    const QString n = d.left(1);
    const QChar last = d.at(6);
    // The last digit tells where the zeros were dropped: 0123453 ends in 3, giving 0, 123, five
    // zeros and 45, so 01230000045.
    switch (last.unicode()) {
    case '0': case '1': case '2':
        return n + d.mid(1, 2) + last + "0000" + d.mid(3, 3);
    case '3':
        return n + d.mid(1, 3) + "00000" + d.mid(4, 2);
    case '4':
        return n + d.mid(1, 4) + "00000" + d.mid(5, 1);
    default:
        return n + d.mid(1, 5) + "0000" + last;
    }
}

QString Ean13Symbol(const QString& d)
{
    return "101" + left(d, 1, 7, kEan13Parity[digit(d, 0)]) + "01010" + right(d, 7, 13) + "101";
}

QString Ean8Symbol(const QString& d) { return "101" + left(d, 0, 4) + "01010" + right(d, 4, 8) + "101"; }

QString UpcASymbol(const QString& d) { return "101" + left(d, 0, 6) + "01010" + right(d, 6, 12) + "101"; }

QString UpcESymbol(const QString& d)
{
    // One table serves both number systems: system 1 passes '0' as the mark of set A, which swaps
    // the sets for the whole row.
    const char* parity = kUpcEParity[digit(d, 7)];
    return "101" + left(d, 1, 7, parity, d.at(0) == '0' ? '1' : '0') + "010101";
}

QString AddOnSymbol(const QString& d, int gap)
{
    const char* parity;
    if (d.size() == 2) {
        parity = kAddOn2Parity[(digit(d, 0) * 10 + digit(d, 1)) % 4];
    } else if (d.size() == 5) {
        // For 52495 this is 3 * (5 + 4 + 5) + 9 * (2 + 9) = 141, so row 1, 01011, is used.
        const int sum = 3 * (digit(d, 0) + digit(d, 2) + digit(d, 4)) + 9 * (digit(d, 1) + digit(d, 3));
        parity = kAddOn5Parity[sum % 10];
    } else {
        return {};
    }
    QString out = QString(gap, '0') + "1011";
    for (int i = 0; i < d.size(); ++i) {
        if (i > 0)
            out += "01";
        out += QLatin1String(parity[i] == '1' ? kSetA[digit(d, i)] : kSetB[digit(d, i)]);
    }
    return out;
}

} // namespace ean
