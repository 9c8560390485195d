/*
 * Prints the number as decimal digits, settles the rounding on those digits with whole-number
 * arithmetic and reads the result back from text, so binary error plays no part in the decision.
 */
#include "roundhalfeven.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

double RoundHalfEven(double x, int n)
{
    if (!std::isfinite(x) || x == 0)
        return x == 0 ? 0.0 : x;
    n = std::clamp(n, 0, 15);
    // The value as 15 significant digits d0.d1...d14 x 10^e, independent of the C locale.
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    const std::string text(buf, written.ptr);
    const size_t at = text.find('e');
    std::string digits = text.substr(0, at);
    digits.erase(1, 1); // the decimal point
    const int exponent = std::atoi(text.c_str() + at + 1);

    // Digits standing before the cut at 10^-n.
    const int kept = exponent + 1 + n;
    // The cut falls at or after the last of the 15 digits, so their plain reading is already the
    // answer.
    if (kept >= 15) {
        double whole = 0;
        std::from_chars(text.data(), text.data() + text.size(), whole);
        return std::copysign(whole, x);
    }
    if (kept < 0)
        return 0.0;
    // 2.675 at n = 2 gives kept 3, value 267 and next 5 with only zeros behind; 267 is odd, so it
    // becomes 268.
    int64_t value = kept > 0 ? std::stoll(digits.substr(0, size_t(kept))) : 0;
    const int next = digits[size_t(kept)] - '0';
    const bool restNonZero = digits.find_first_not_of('0', size_t(kept) + 1) != std::string::npos;
    if (next > 5 || (next == 5 && (restNonZero || value % 2 != 0)))
        ++value;
    if (value == 0)
        return 0.0;
    const std::string rounded = std::to_string(value) + "e-" + std::to_string(n);
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return std::copysign(result, x);
}
