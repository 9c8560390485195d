#pragma once
// The display formats of prices and amounts, and numbers formatted by them.

#include <QString>

// The display format of prices or amounts with this many decimals: "###,##0." + that many
// "0", or "###,##0" for none.
QString NumberFormatFor(long decimals);
// Formats a number with a format of the kind "###,##0.000", "#0.00", "#0" using the user's
// locale separators: grouping when the integer part holds ",", as many decimals as the
// format's "0" and "#" after ".", trailing "#" decimals dropped when zero; halves rounded
// away from zero. Does not: literal text, sections for negatives, percent or exponents.
QString FormatNumber(double value, const QString& format);
