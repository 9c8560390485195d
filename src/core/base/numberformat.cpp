#include "numberformat.h"

#include "localenumberform.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

QString NumberFormatFor(long decimals)
{
    QString f = QStringLiteral("###,##0");
    if (decimals > 0)
        f += QLatin1Char('.') + QString(int(decimals), QLatin1Char('0'));
    return f;
}

QString FormatNumber(double value, const QString& format) { return PreparedNumberFormat(format).format(value); }

PreparedNumberFormat::PreparedNumberFormat(const QString& format) : text_(format)
{
    const int point = format.indexOf(QLatin1Char('.'));
    const QString intFmt = point < 0 ? format : format.left(point);
    const QString decFmt = point < 0 ? QString() : format.mid(point + 1);
    grouping_ = intFmt.contains(QLatin1Char(','));
    minInt_ = int(intFmt.count(QLatin1Char('0')));
    decMax_ = int(decFmt.count(QLatin1Char('0')) + decFmt.count(QLatin1Char('#')));
    decMin_ = int(decFmt.count(QLatin1Char('0')));
    form_ = LocaleNumberForm::of(QLocale());
}

namespace {

// The 15 significant digits of a finite value's magnitude, correctly rounded, and the decimal
// exponent of the first: what QString::number(v, 'e', 14) spells, without its allocations.
int SignificantDigits(double magnitude, char (&digits)[15])
{
    char text[40];
    const auto spelled = [&](const char* end) {
        const char* e = std::find(static_cast<const char*>(text), end, 'e');
        int n = 0;
        for (const char* c = text; c < e && n < 15; ++c)
            if (*c != '.')
                digits[n++] = *c;
        std::fill(digits + n, digits + 15, '0');
        int exp = 0;
        std::from_chars(e + 1 + (e[1] == '+'), end, exp);
        return exp;
    };
    // The shortest text that reads back as the value: when it has 15 digits or fewer, they are
    // its 15-digit rounding.
    const int exp = spelled(std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr);
    const char* e = std::find(text, text + sizeof text, 'e');
    const int shortest = int(e - text) - (e - text > 1 ? 1 : 0);
    if (shortest <= 15)
        return exp;
    // A value of exactly 16 digits ending in 5 is a tie, which the text rounds up and to_chars
    // to even: leave it to the text.
    if (shortest == 16 && e[-1] == '5') {
        const QByteArray sci = QByteArray::number(magnitude, 'e', 14);
        std::copy(sci.constBegin(), sci.constEnd(), text);
        return spelled(text + sci.size());
    }
    return spelled(std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr);
}

} // namespace

QString PreparedNumberFormat::format(double value) const
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The value's 15 significant digits, rounded half away from zero at decMax_ decimals.
    char mantissa[15];
    const int exp = SignificantDigits(std::fabs(value), mantissa);
    // The integer digits and then the fraction's, as far as the mantissa reaches.
    const int intSize = exp >= 0 ? exp + 1 : 1;
    const int leadingZeros = exp >= 0 ? 0 : -exp - 1; // of the fraction
    const int fracSize = exp >= 0 ? std::max(0, 14 - exp) : leadingZeros + 15;
    const auto intAt = [&](int i) { return exp >= 0 && i < 15 ? mantissa[i] : '0'; };
    const auto fracAt = [&](int k) {
        if (k >= fracSize || k < leadingZeros)
            return '0';
        return exp >= 0 ? mantissa[exp + 1 + k] : mantissa[k - leadingZeros];
    };
    std::string all;
    all.reserve(size_t(intSize + decMax_ + 1));
    for (int i = 0; i < intSize; ++i)
        all += intAt(i);
    for (int k = 0; k < decMax_; ++k)
        all += fracAt(k);
    if (fracSize > decMax_ && fracAt(decMax_) >= '5') {
        int i = int(all.size()) - 1;
        while (i >= 0 && all[i] == '9')
            all[i--] = '0';
        if (i >= 0)
            ++all[i];
        else
            all.insert(all.begin(), '1');
    }
    // Integer digits [ipFrom, ipEnd), fraction digits [ipEnd, fpEnd).
    const int ipEnd = int(all.size()) - decMax_;
    int ipFrom = 0;
    while (ipEnd - ipFrom > 1 && all[ipFrom] == '0')
        ++ipFrom;
    int fpEnd = int(all.size());
    while (fpEnd - ipEnd > decMin_ && all[fpEnd - 1] == '0')
        --fpEnd;
    const bool zero = std::all_of(all.begin() + ipFrom, all.begin() + fpEnd, [](char c) { return c == '0'; });
    const bool noInt = ipEnd - ipFrom == 1 && all[ipFrom] == '0' && minInt_ == 0;
    const int digits = noInt ? 0 : ipEnd - ipFrom;
    const int padding = std::max(0, minInt_ - digits);
    const int ipSize = digits + padding;

    // The integer digits with the format's leading zeros.
    char integer[64];
    std::string longInteger;
    char* intDigits = integer;
    if (ipSize > int(sizeof integer)) {
        longInteger.resize(size_t(ipSize));
        intDigits = longInteger.data();
    }
    std::fill(intDigits, intDigits + padding, '0');
    std::copy(all.begin() + ipFrom, all.begin() + ipFrom + digits, intDigits + padding);
    QString out;
    out.reserve(form_->minus.size() + ipSize * 2 + form_->decimal.size() + (fpEnd - ipEnd));
    form_->write(out, value < 0 && !zero, intDigits, ipSize, all.data() + ipEnd, fpEnd - ipEnd, grouping_);
    return out;
}
